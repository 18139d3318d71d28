#include "volalink/all_ax_errors.h"

#include "volalink/transport_codes.h"

namespace volalink {

namespace {

const char* Text(int code) {
  switch (code) {
    case 0: return "Ошибок нет. Результаты можно получить вызывая Get*() методы";
    case 1: return "Истекло максимально допустимое время накачивания";
    case 2: return "Истекло максимально допустимое время стравливания";
    case 3: return "Процесс измерения прерван нажатием кнопки";
    case 4: return "Процесс измерения прерван из-за обнаружения низкого напряжения батареи";
    case 5: return "Процесс измерения прерван из-за обнаружения аварийно высокого давления в манжете";
    case 6: return "Критерий начала подсчета пульса не обнаружен";
    case 7: return "Критерий диастолического давления не обнаружен";
    case 8: return "Критерий систолического давления не обнаружен";
    case 9: return "Указанный результат измерения неправилен";
    case 10: return "Переполнение массива пульсаций";
    case 11: return "Переполнение приращения давления от пульсации до пульсации";
    case 12: return "При измерении обнаружена необходимость подкачки";
    case 13: return "Сработал таймер защиты пациента";
    case 14: return "Прибор еще не готов к новому измерению после окончания предыдущего измерения";
    case 15: return "Ошибка теста";
    case 16: return "Превышено максимальное время измерения (120 с)";
    case 17: return "Слишком большой уровень помех, вызванных движениями пациента";
    case 256: return "Метод InitInterface() был вызван с параметром COM_port_name отличным от COM1 - COM4";
    case 257: return "Большинство методов требуют инициализации COM порта перед вызовом";
    case 258: return "Выбранный COM порт не может быть открыт";
    case 259: return "Возникла ошибка при передаче пакета к устройству или в обратном направлении";
    case 260:
      return "Команда не может быть выполнена, т.к. прибор находится в режиме измерения или тестирования линии";
    case 261: return "Нельзя прервать операцию, которая не начиналась!";
    case 262: return "Преобразование ascii <-> hex произошло с ошибкой";
    case 263: return "Выбран неверный индекс в архиве изменений";
    case 264: return "Тип выбранной операции не поддерживается прибором";
    case 265: return "Параметры пациента не были записаны при программировании";
    case 266: return "В зоне радиосвязи существуют несколько устройств";
    case 267: return "В зоне радиосвязи нет устройств";
    case 268: return "Ошибка выполнения требуемой операции. Возможные причины: отсутствие или сбой карты памяти";
    default: return nullptr;
  }
}

}  // namespace

std::string ErrorText(int code) {
  const char* t = code >= 0 && code <= 511 ? Text(code) : nullptr;
  return t ? t : "Неизвестная ошибка";
}

int MapTransportError(bool haveTransport, int e) {
  if (!haveTransport) return ERR_ABPM_AX_BAD_INTERFACE_TYPE;
  switch (e) {
    case tx::kOk: return ERR_ABPM_ALL_OK;
    case tx::kNotConnected: return ERR_ABPM_AX_INTERFACE_NOT_INITIALIZED;
    case tx::kDeviceNotFound:
    case tx::kConnect: return ERR_ABPM_AX_NO_DEVICE_IN_RANGE;
    case tx::kOpenPort: return ERR_ABPM_AX_RS232_OPEN_COM_PORT;
    case tx::kNoDeviceNamed: return ERR_ABPM_AX_USER_MUST_CHOOSE_DEVICE;
    default: return ERR_ABPM_AX_INTERFACE_ERROR;
  }
}

}  // namespace volalink
