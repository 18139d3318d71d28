<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="uk_UA" sourcelanguage="ru_RU">
<context>
    <name>Velmora</name>
    <message>
        <source>Открыть...</source>
        <translation>Відкрити...</translation>
    </message>
    <message>
        <source>интервалограмму ...</source>
        <translation>інтервалограму ...</translation>
    </message>
    <message>
        <source>электрокардиограмму ...</source>
        <translation>електрокардіограму ...</translation>
    </message>
    <message>
        <source>Добавить фрагмент в отчет</source>
        <translation>Додати фрагмент до звіту</translation>
    </message>
    <message>
        <source>Добавить тренд в отчет</source>
        <translation>Додати тренд до звіту</translation>
    </message>
    <message>
        <source>Добавить лист в отчет</source>
        <translation>Додати аркуш до звіту</translation>
    </message>
    <message>
        <source>Добавить таблицы в отчет</source>
        <translation>Додати таблиці до звіту</translation>
    </message>
    <message>
        <source>Параметры расчета ...</source>
        <translation>Параметри розрахунку ...</translation>
    </message>
    <message>
        <source>Параметры трендов ...</source>
        <translation>Параметри трендів ...</translation>
    </message>
    <message>
        <source>Настройка отчета ...</source>
        <translation>Налаштування звіту ...</translation>
    </message>
    <message>
        <source>Реквизиты клиники ...</source>
        <translation>Реквізити клініки ...</translation>
    </message>
    <message>
        <source>Отведения ...</source>
        <translation>Відведення ...</translation>
    </message>
    <message>
        <source>Каталог для поиска записей ...</source>
        <translation>Каталог для пошуку записів ...</translation>
    </message>
    <message>
        <source>Каталог для новых записей ...</source>
        <translation>Каталог для нових записів ...</translation>
    </message>
    <message>
        <source>Минимальный N-N</source>
        <translation>Мінімальний N-N</translation>
    </message>
    <message>
        <source>Максимальный N-N</source>
        <translation>Максимальний N-N</translation>
    </message>
    <message>
        <source>Минимальный R-R</source>
        <translation>Мінімальний R-R</translation>
    </message>
    <message>
        <source>Максимальный R-R</source>
        <translation>Максимальний R-R</translation>
    </message>
    <message>
        <source>Чтение регистратора</source>
        <translation>Читання реєстратора</translation>
    </message>
    <message>
        <source>Окно поиска (Мин/Макс) ...</source>
        <translation>Вікно пошуку (Мін/Макс) ...</translation>
    </message>
    <message>
        <source>Артефакт</source>
        <translation>Артефакт</translation>
    </message>
    <message>
        <source>Удалить окончание файла</source>
        <translation>Видалити закінчення файлу</translation>
    </message>
    <message>
        <source>Добавить классификатор в отчет</source>
        <translation>Додати класифікатор до звіту</translation>
    </message>
    <message>
        <source>таблицу в Excel ...</source>
        <translation>таблицю в Excel ...</translation>
    </message>
    <message>
        <source>значения АД</source>
        <translation>значення АТ</translation>
    </message>
    <message>
        <source>Добавить анализ АД в отчет</source>
        <translation>Додати аналіз АТ до звіту</translation>
    </message>
    <message>
        <source>MAX желудочковая</source>
        <translation>MAX шлуночкова</translation>
    </message>
    <message>
        <source>MAX наджелудочковая</source>
        <translation>MAX надшлуночкова</translation>
    </message>
    <message>
        <source>Настройка палитры цветов</source>
        <translation>Налаштування палітри кольорів</translation>
    </message>
    <message>
        <source>вариабельность R-R (5-и минутки)</source>
        <translation>варіабельність R-R (5-хвилинки)</translation>
    </message>
    <message>
        <source>Анализ временных последовательностей</source>
        <translation>Аналіз часових послідовностей</translation>
    </message>
    <message>
        <source>Перерасчет Ритма</source>
        <translation>Перерахунок ритму</translation>
    </message>
    <message>
        <source>Перерасчет S-T сегмента</source>
        <translation>Перерахунок S-T сегмента</translation>
    </message>
    <message>
        <source>Добавить P-Q, P Анализ в отчет</source>
        <translation>Додати P-Q, P аналіз до звіту</translation>
    </message>
    <message>
        <source>Добавить Q-T Анализ в отчет</source>
        <translation>Додати Q-T аналіз до звіту</translation>
    </message>
    <message>
        <source>Статистическая обработка</source>
        <translation>Статистична обробка</translation>
    </message>
    <message>
        <source>Перерасчет параметров АД</source>
        <translation>Перерахунок параметрів АТ</translation>
    </message>
    <message>
        <source>Удалить начало файла</source>
        <translation>Видалити початок файлу</translation>
    </message>
    <message>
        <source>Добавить таблицу измерений АД в отчет</source>
        <translation>Додати таблицю вимірювань АТ до звіту</translation>
    </message>
    <message>
        <source>Добавить статистику интервала</source>
        <translation>Додати статистику інтервалу</translation>
    </message>
    <message>
        <source>Длинные фразы</source>
        <translation>Довгі фрази</translation>
    </message>
    <message>
        <source>Каталог для архива записей ...</source>
        <translation>Каталог для архіву записів ...</translation>
    </message>
    <message>
        <source>Коррекция Мин/Maкс значений R-R...</source>
        <translation>Корекція Мін/Макс значень R-R...</translation>
    </message>
    <message>
        <source>Восстановить предыдущий сеанс</source>
        <translation>Відновити попередній сеанс</translation>
    </message>
    <message>
        <source>Пациенты на мониторировании </source>
        <translation>Пацієнти на моніторуванні </translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Зберегти</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>Про програму</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Вихід</translation>
    </message>
    <message>
        <source>Перерасчет всего сигнала</source>
        <translation>Перерахунок усього сигналу</translation>
    </message>
    <message>
        <source>Перерасчет типов QRS</source>
        <translation>Перерахунок типів QRS</translation>
    </message>
    <message>
        <source>Расположение электродов</source>
        <translation>Розташування електродів</translation>
    </message>
    <message>
        <source>Раскрыть ЭКГ на все окно</source>
        <translation>Розгорнути ЕКГ на все вікно</translation>
    </message>
    <message>
        <source>Стабилизация изолинии</source>
        <translation>Стабілізація ізолінії</translation>
    </message>
    <message>
        <source>Фильтрация мышечных помех</source>
        <translation>Фільтрація м'язових завад</translation>
    </message>
    <message>
        <source>Поиск пациента</source>
        <translation>Пошук пацієнта</translation>
    </message>
    <message>
        <source>Контроль ЭКС</source>
        <translation>Контроль ЕКС</translation>
    </message>
    <message>
        <source>СТОП ввод ЭКС</source>
        <translation>СТОП введення ЕКС</translation>
    </message>
    <message>
        <source>Минимальная ЧСС</source>
        <translation>Мінімальна ЧСС</translation>
    </message>
    <message>
        <source>Максимальная ЧСС</source>
        <translation>Максимальна ЧСС</translation>
    </message>
    <message>
        <source>Атрибуты пациента</source>
        <translation>Атрибути пацієнта</translation>
    </message>
    <message>
        <source>Новое исследование</source>
        <translation>Нове дослідження</translation>
    </message>
    <message>
        <source>Чтение исследования</source>
        <translation>Читання дослідження</translation>
    </message>
    <message>
        <source>Удалить выделенные QRS</source>
        <translation>Видалити виділені QRS</translation>
    </message>
    <message>
        <source>Неклассифицированные QRS</source>
        <translation>Некласифіковані QRS</translation>
    </message>
    <message>
        <source>Нормальные QRS</source>
        <translation>Нормальні QRS</translation>
    </message>
    <message>
        <source>Блокированные QRS</source>
        <translation>Блоковані QRS</translation>
    </message>
    <message>
        <source>Наджелудочковые QRS</source>
        <translation>Надшлуночкові QRS</translation>
    </message>
    <message>
        <source>Желудочковые QRS</source>
        <translation>Шлуночкові QRS</translation>
    </message>
    <message>
        <source>Сливные QRS</source>
        <translation>Зливні QRS</translation>
    </message>
    <message>
        <source>Артефакты</source>
        <translation>Артефакти</translation>
    </message>
    <message>
        <source>Разделить шаблоны</source>
        <translation>Розділити шаблони</translation>
    </message>
    <message>
        <source>Переход к минимальному значению</source>
        <translation>Перехід до мінімального значення</translation>
    </message>
    <message>
        <source>Переход к максимальному значению</source>
        <translation>Перехід до максимального значення</translation>
    </message>
    <message>
        <source>Временные параметры</source>
        <translation>Часові параметри</translation>
    </message>
    <message>
        <source>Статистические параметры</source>
        <translation>Статистичні параметри</translation>
    </message>
    <message>
        <source>Частотные параметры</source>
        <translation>Частотні параметри</translation>
    </message>
    <message>
        <source>Сравнение разных интервалов</source>
        <translation>Порівняння різних інтервалів</translation>
    </message>
    <message>
        <source>24 часа (весь период)</source>
        <translation>24 години (весь період)</translation>
    </message>
    <message>
        <source>День</source>
        <translation>День</translation>
    </message>
    <message>
        <source>Ночь</source>
        <translation>Ніч</translation>
    </message>
    <message>
        <source>5 мин. интервал</source>
        <translation>5 хв. інтервал</translation>
    </message>
    <message>
        <source>Задание интервала</source>
        <translation>Задання інтервалу</translation>
    </message>
    <message>
        <source>Импорт графиков HRV</source>
        <translation>Імпорт графіків HRV</translation>
    </message>
    <message>
        <source>Показать обработанную ритмограмму</source>
        <translation>Показати оброблену ритмограму</translation>
    </message>
    <message>
        <source>Показать интервалограмму</source>
        <translation>Показати інтервалограму</translation>
    </message>
    <message>
        <source>Переход по выделенному</source>
        <translation>Перехід за виділеним</translation>
    </message>
    <message>
        <source>Переход к заданному времени</source>
        <translation>Перехід до заданого часу</translation>
    </message>
    <message>
        <source>Показать ЭКГ</source>
        <translation>Показати ЕКГ</translation>
    </message>
    <message>
        <source>Предыдущее измерение АД</source>
        <translation>Попереднє вимірювання АТ</translation>
    </message>
    <message>
        <source>Следующее измерение АД</source>
        <translation>Наступне вимірювання АТ</translation>
    </message>
    <message>
        <source>Перерасчет АД</source>
        <translation>Перерахунок АТ</translation>
    </message>
    <message>
        <source>Добавить в отчет</source>
        <translation>Додати до звіту</translation>
    </message>
    <message>
        <source>Печать...</source>
        <translation>Друк...</translation>
    </message>
    <message>
        <source>Просмотр печати</source>
        <translation>Перегляд друку</translation>
    </message>
    <message>
        <source>Копировать</source>
        <translation>Копіювати</translation>
    </message>
    <message>
        <source>Вырезать</source>
        <translation>Вирізати</translation>
    </message>
    <message>
        <source>Вставить</source>
        <translation>Вставити</translation>
    </message>
    <message>
        <source>Русский</source>
        <translation>Російська</translation>
    </message>
    <message>
        <source>Украинский</source>
        <translation>Українська</translation>
    </message>
    <message>
        <source>Новорож.</source>
        <translation>Новонар.</translation>
    </message>
    <message>
        <source>6 мес.</source>
        <translation>6 міс.</translation>
    </message>
    <message>
        <source>1 год</source>
        <translation>1 рік</translation>
    </message>
    <message>
        <source>2 года</source>
        <translation>2 роки</translation>
    </message>
    <message>
        <source>3 года</source>
        <translation>3 роки</translation>
    </message>
    <message>
        <source>4 года</source>
        <translation>4 роки</translation>
    </message>
    <message>
        <source>5 лет</source>
        <translation>5 років</translation>
    </message>
    <message>
        <source>6 лет</source>
        <translation>6 років</translation>
    </message>
    <message>
        <source>7 лет</source>
        <translation>7 років</translation>
    </message>
    <message>
        <source>8 лет</source>
        <translation>8 років</translation>
    </message>
    <message>
        <source>9 лет</source>
        <translation>9 років</translation>
    </message>
    <message>
        <source>10 лет</source>
        <translation>10 років</translation>
    </message>
    <message>
        <source>11 лет</source>
        <translation>11 років</translation>
    </message>
    <message>
        <source>12 лет</source>
        <translation>12 років</translation>
    </message>
    <message>
        <source>13 лет</source>
        <translation>13 років</translation>
    </message>
    <message>
        <source>14 лет</source>
        <translation>14 років</translation>
    </message>
    <message>
        <source>15 лет</source>
        <translation>15 років</translation>
    </message>
    <message>
        <source>&gt;15 лет</source>
        <translation>&gt;15 років</translation>
    </message>
    <message>
        <source>Среднее ЧСС за ...</source>
        <translation>Середня ЧСС за ...</translation>
    </message>
    <message>
        <source>секунд (5 - 600)</source>
        <translation>секунд (5 - 600)</translation>
    </message>
    <message>
        <source>Тахикардия (75-200)  Нач.</source>
        <translation>Тахікардія (75-200)  Поч.</translation>
    </message>
    <message>
        <source>Тахикардия  Оконч</source>
        <translation>Тахікардія  Закінч.</translation>
    </message>
    <message>
        <source>Тахикардия  Мин. длительность, сек (5 - 600)</source>
        <translation>Тахікардія  Мін. тривалість, сек (5 - 600)</translation>
    </message>
    <message>
        <source>Брадикардия (30-70)  Нач.</source>
        <translation>Брадикардія (30-70)  Поч.</translation>
    </message>
    <message>
        <source>Брадикардия  Оконч</source>
        <translation>Брадикардія  Закінч.</translation>
    </message>
    <message>
        <source>Брадикардия  Мин. длительность, сек (5 - 600)</source>
        <translation>Брадикардія  Мін. тривалість, сек (5 - 600)</translation>
    </message>
    <message>
        <source>Использовать детские нормы</source>
        <translation>Використовувати дитячі норми</translation>
    </message>
    <message>
        <source>Возраст</source>
        <translation>Вік</translation>
    </message>
    <message>
        <source>Ригидный (1-8)%  Нач.</source>
        <translation>Ригідний (1-8)%  Поч.</translation>
    </message>
    <message>
        <source>Ригидный  Оконч</source>
        <translation>Ригідний  Закінч.</translation>
    </message>
    <message>
        <source>Ригидный  Мин. длительность, сек (5 - 600)</source>
        <translation>Ригідний  Мін. тривалість, сек (5 - 600)</translation>
    </message>
    <message>
        <source>Относительно среднего за ...</source>
        <translation>Відносно середнього за ...</translation>
    </message>
    <message>
        <source>Пауза 1, мс</source>
        <translation>Пауза 1, мс</translation>
    </message>
    <message>
        <source>Пауза 2, мс</source>
        <translation>Пауза 2, мс</translation>
    </message>
    <message>
        <source>Относительно среднего за ...  R-R (4 - 8)</source>
        <translation>Відносно середнього за ...  R-R (4 - 8)</translation>
    </message>
    <message>
        <source>Укорочение RR на  % (15 - 45)</source>
        <translation>Скорочення RR на  % (15 - 45)</translation>
    </message>
    <message>
        <source>Точка ST = J +  мс</source>
        <translation>Точка ST = J +  мс</translation>
    </message>
    <message>
        <source>Мин. длительность, сек (10 - 120)</source>
        <translation>Мін. тривалість, сек (10 - 120)</translation>
    </message>
    <message>
        <source>Среднее ST за ...  циклов</source>
        <translation>Середнє ST за ...  циклів</translation>
    </message>
    <message>
        <source>Ch1  Депрессия*</source>
        <translation>Ch1  Депресія*</translation>
    </message>
    <message>
        <source>Ch1  уровень депрессии</source>
        <translation>Ch1  рівень депресії</translation>
    </message>
    <message>
        <source>Ch1  Наклон 0 или "-" </source>
        <translation>Ch1  Нахил 0 або "-" </translation>
    </message>
    <message>
        <source>Ch1  Элевация</source>
        <translation>Ch1  Елевація</translation>
    </message>
    <message>
        <source>Ch1  уровень элевации</source>
        <translation>Ch1  рівень елевації</translation>
    </message>
    <message>
        <source>Ch2  Депрессия</source>
        <translation>Ch2  Депресія</translation>
    </message>
    <message>
        <source>Ch2  уровень депрессии</source>
        <translation>Ch2  рівень депресії</translation>
    </message>
    <message>
        <source>Ch2  Наклон 0 или "-" </source>
        <translation>Ch2  Нахил 0 або "-" </translation>
    </message>
    <message>
        <source>Ch2  Элевация</source>
        <translation>Ch2  Елевація</translation>
    </message>
    <message>
        <source>Ch2  уровень элевации</source>
        <translation>Ch2  рівень елевації</translation>
    </message>
    <message>
        <source>Ch3  Депрессия</source>
        <translation>Ch3  Депресія</translation>
    </message>
    <message>
        <source>Ch3  уровень депрессии</source>
        <translation>Ch3  рівень депресії</translation>
    </message>
    <message>
        <source>Ch3  Наклон 0 или "-" </source>
        <translation>Ch3  Нахил 0 або "-" </translation>
    </message>
    <message>
        <source>Ch3  Элевация</source>
        <translation>Ch3  Елевація</translation>
    </message>
    <message>
        <source>Ch3  уровень элевации</source>
        <translation>Ch3  рівень елевації</translation>
    </message>
    <message>
        <source>Равная для всех каналов</source>
        <translation>Однакова для всіх каналів</translation>
    </message>
    <message>
        <source>Степень идентичности (%)  CH1</source>
        <translation>Ступінь ідентичності (%)  CH1</translation>
    </message>
    <message>
        <source>Ширина окна анализа (мс)  Время до Q (40-120)</source>
        <translation>Ширина вікна аналізу (мс)  Час до Q (40-120)</translation>
    </message>
    <message>
        <source>Время после Q(160-200)</source>
        <translation>Час після Q(160-200)</translation>
    </message>
    <message>
        <source>Режим "дети"</source>
        <translation>Режим "діти"</translation>
    </message>
    <message>
        <source>Возраст лет:</source>
        <translation>Вік років:</translation>
    </message>
    <message>
        <source>САД  День верхний предел</source>
        <translation>САТ  День верхня межа</translation>
    </message>
    <message>
        <source>САД  День нижний предел</source>
        <translation>САТ  День нижня межа</translation>
    </message>
    <message>
        <source>САД  Ночь верхний предел</source>
        <translation>САТ  Ніч верхня межа</translation>
    </message>
    <message>
        <source>САД  Ночь нижний предел</source>
        <translation>САТ  Ніч нижня межа</translation>
    </message>
    <message>
        <source>САД  День вариабельность</source>
        <translation>САТ  День варіабельність</translation>
    </message>
    <message>
        <source>САД  Ночь вариабельность</source>
        <translation>САТ  Ніч варіабельність</translation>
    </message>
    <message>
        <source>ДАД  День верхний предел</source>
        <translation>ДАТ  День верхня межа</translation>
    </message>
    <message>
        <source>ДАД  День нижний предел</source>
        <translation>ДАТ  День нижня межа</translation>
    </message>
    <message>
        <source>ДАД  Ночь верхний предел</source>
        <translation>ДАТ  Ніч верхня межа</translation>
    </message>
    <message>
        <source>ДАД  Ночь нижний предел</source>
        <translation>ДАТ  Ніч нижня межа</translation>
    </message>
    <message>
        <source>ДАД  День вариабельность</source>
        <translation>ДАТ  День варіабельність</translation>
    </message>
    <message>
        <source>ДАД  Ночь вариабельность</source>
        <translation>ДАТ  Ніч варіабельність</translation>
    </message>
    <message>
        <source>Максимальное давление</source>
        <translation>Максимальний тиск</translation>
    </message>
    <message>
        <source>Спектральный анализ - окно </source>
        <translation>Спектральний аналіз - вікно </translation>
    </message>
    <message>
        <source>Нет окна</source>
        <translation>Без вікна</translation>
    </message>
    <message>
        <source>Гистограмма - шаг для 5 мин</source>
        <translation>Гістограма - крок для 5 хв</translation>
    </message>
    <message>
        <source>Гистограмма - минимальное кол-во RR</source>
        <translation>Гістограма - мінімальна кількість RR</translation>
    </message>
    <message>
        <source>Процент при вычислении размаха RR</source>
        <translation>Відсоток при обчисленні розмаху RR</translation>
    </message>
    <message>
        <source>Гистограмма - шаг для длинных интервалов</source>
        <translation>Гістограма - крок для довгих інтервалів</translation>
    </message>
    <message>
        <source>ЧСС</source>
        <translation>ЧСС</translation>
    </message>
    <message>
        <source>Экст.</source>
        <translation>Екст.</translation>
    </message>
    <message>
        <source>Типы QRS</source>
        <translation>Типи QRS</translation>
    </message>
    <message>
        <source>АД</source>
        <translation>АТ</translation>
    </message>
    <message>
        <source>Параметры расчета</source>
        <translation>Параметри розрахунку</translation>
    </message>
    <message>
        <source>*Уровень S-T [мкв]</source>
        <translation>*Рівень S-T [мкВ]</translation>
    </message>
    <message>
        <source>Базовые установки</source>
        <translation>Базові налаштування</translation>
    </message>
    <message>
        <source>Базовые значения для всех</source>
        <translation>Базові значення для всіх</translation>
    </message>
    <message>
        <source>Установить базовые значения</source>
        <translation>Встановити базові значення</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Скасувати</translation>
    </message>
    <message>
        <source>Применить</source>
        <translation>Застосувати</translation>
    </message>
    <message>
        <source>Настройка реквизитов клиники</source>
        <translation>Налаштування реквізитів клініки</translation>
    </message>
    <message>
        <source>Клиника</source>
        <translation>Клініка</translation>
    </message>
    <message>
        <source>Место исследования</source>
        <translation>Місце дослідження</translation>
    </message>
    <message>
        <source>Врач</source>
        <translation>Лікар</translation>
    </message>
    <message>
        <source>Ассистент</source>
        <translation>Асистент</translation>
    </message>
    <message>
        <source>Обозначение отведений</source>
        <translation>Позначення відведень</translation>
    </message>
    <message>
        <source>Исключить из расчета</source>
        <translation>Виключити з розрахунку</translation>
    </message>
    <message>
        <source>Отображать отведение</source>
        <translation>Відображати відведення</translation>
    </message>
    <message>
        <source>Настройка генератора рядов</source>
        <translation>Налаштування генератора рядів</translation>
    </message>
    <message>
        <source>ЧСС (RR): Фильтрация артефактов</source>
        <translation>ЧСС (RR): Фільтрація артефактів</translation>
    </message>
    <message>
        <source>Рассчитывать за ... циклов (2 -32 )</source>
        <translation>Розраховувати за ... циклів (2 -32 )</translation>
    </message>
    <message>
        <source>Результат усреднять за ... мин (1 - 10)</source>
        <translation>Результат усереднювати за ... хв (1 - 10)</translation>
    </message>
    <message>
        <source>ST: Фильтрация артефактов</source>
        <translation>ST: Фільтрація артефактів</translation>
    </message>
    <message>
        <source>Рассчитывать S-T за ... циклов (4 -32 )</source>
        <translation>Розраховувати S-T за ... циклів (4 -32 )</translation>
    </message>
    <message>
        <source>Количество экстрасистол: результат рассчитывать каждые ... мин (10 - 60)</source>
        <translation>Кількість екстрасистол: результат розраховувати кожні ... хв (10 - 60)</translation>
    </message>
    <message>
        <source>&lt;b&gt;Поиск записей&lt;/b&gt;</source>
        <translation>&lt;b&gt;Пошук записів&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Область поиска</source>
        <translation>Область пошуку</translation>
    </message>
    <message>
        <source>ФИО</source>
        <translation>ПІБ</translation>
    </message>
    <message>
        <source>Анамнез</source>
        <translation>Анамнез</translation>
    </message>
    <message>
        <source>Сортировка:</source>
        <translation>Сортування:</translation>
    </message>
    <message>
        <source>Дата</source>
        <translation>Дата</translation>
    </message>
    <message>
        <source>Прочитать</source>
        <translation>Прочитати</translation>
    </message>
    <message>
        <source>Найти</source>
        <translation>Знайти</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Видалити</translation>
    </message>
    <message>
        <source>Архив</source>
        <translation>Архів</translation>
    </message>
    <message>
        <source>Файл - %1</source>
        <translation>Файл - %1</translation>
    </message>
    <message>
        <source>Не указана область поиска</source>
        <translation>Не вказано область пошуку</translation>
    </message>
    <message>
        <source>СТОП</source>
        <translation>СТОП</translation>
    </message>
    <message>
        <source>Просмотрено: %1, найдено: %2</source>
        <translation>Переглянуто: %1, знайдено: %2</translation>
    </message>
    <message>
        <source>Найдено: %1 пациент(ов) в %2 файле(ах)</source>
        <translation>Знайдено: %1 пацієнт(ів) у %2 файлі(ах)</translation>
    </message>
    <message>
        <source>Найдено более 2000 пациентов.
Для обозримости результатов измените условия поиска</source>
        <translation>Знайдено понад 2000 пацієнтів.
Для оглядовості результатів змініть умови пошуку</translation>
    </message>
    <message>
        <source>Поиск прекращен</source>
        <translation>Пошук припинено</translation>
    </message>
    <message>
        <source>Не найдено</source>
        <translation>Не знайдено</translation>
    </message>
    <message>
        <source>Пациенты не найдены при этих условиях поиска</source>
        <translation>Пацієнтів не знайдено за цих умов пошуку</translation>
    </message>
    <message>
        <source>Файл занят приложением.   Удалить?</source>
        <translation>Файл зайнятий програмою.   Видалити?</translation>
    </message>
    <message>
        <source>Выбор каталога для копирования </source>
        <translation>Вибір каталогу для копіювання </translation>
    </message>
    <message>
        <source>Выберите запись для чтения</source>
        <translation>Виберіть запис для читання</translation>
    </message>
    <message>
        <source>Файл занят приложением. Продолжить?</source>
        <translation>Файл зайнятий програмою. Продовжити?</translation>
    </message>
    <message>
        <source> Ошибка архивирования.
 Возможно нет программы Rar.exe.
 </source>
        <translation> Помилка архівування.
 Можливо, немає програми Rar.exe.
 </translation>
    </message>
    <message>
        <source> Ошибка архивирования.
 Запись не удалена.</source>
        <translation> Помилка архівування.
 Запис не видалено.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Атрибуты пациента&lt;/b&gt;</source>
        <translation>&lt;b&gt;Атрибути пацієнта&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Пол</source>
        <translation>Стать</translation>
    </message>
    <message>
        <source>женский</source>
        <translation>жіноча</translation>
    </message>
    <message>
        <source>мужской</source>
        <translation>чоловіча</translation>
    </message>
    <message>
        <source>Дата рождения</source>
        <translation>Дата народження</translation>
    </message>
    <message>
        <source>Рост, см</source>
        <translation>Зріст, см</translation>
    </message>
    <message>
        <source>Вес, кг</source>
        <translation>Вага, кг</translation>
    </message>
    <message>
        <source>Дата исследования</source>
        <translation>Дата дослідження</translation>
    </message>
    <message>
        <source>Время начала исслед.</source>
        <translation>Час початку досл.</translation>
    </message>
    <message>
        <source>Номер исследования</source>
        <translation>Номер дослідження</translation>
    </message>
    <message>
        <source>Код заболевания</source>
        <translation>Код захворювання</translation>
    </message>
    <message>
        <source>Отделение</source>
        <translation>Відділення</translation>
    </message>
    <message>
        <source>Сон начало</source>
        <translation>Сон початок</translation>
    </message>
    <message>
        <source>Пробуждение</source>
        <translation>Пробудження</translation>
    </message>
    <message>
        <source>без сна</source>
        <translation>без сну</translation>
    </message>
    <message>
        <source>Поиск мин.макс-ных эпизодов</source>
        <translation>Пошук мін./макс. епізодів</translation>
    </message>
    <message>
        <source>ЧСС, RR</source>
        <translation>ЧСС, RR</translation>
    </message>
    <message>
        <source>S-T,  ЭКС</source>
        <translation>S-T,  ЕКС</translation>
    </message>
    <message>
        <source>Спрятать</source>
        <translation>Сховати</translation>
    </message>
    <message>
        <source>Коррекция экстремальных значений R-R</source>
        <translation>Корекція екстремальних значень R-R</translation>
    </message>
    <message>
        <source>Поиск MAX R-R</source>
        <translation>Пошук MAX R-R</translation>
    </message>
    <message>
        <source>Поиск min R-R</source>
        <translation>Пошук min R-R</translation>
    </message>
    <message>
        <source>Пропустить RR</source>
        <translation>Пропустити RR</translation>
    </message>
    <message>
        <source>Следующий Max</source>
        <translation>Наступний Max</translation>
    </message>
    <message>
        <source>Следующий min</source>
        <translation>Наступний min</translation>
    </message>
    <message>
        <source>Предыдущий Max</source>
        <translation>Попередній Max</translation>
    </message>
    <message>
        <source>Предыдущий min</source>
        <translation>Попередній min</translation>
    </message>
    <message>
        <source>%1 R-R в Артефакты</source>
        <translation>%1 R-R в артефакти</translation>
    </message>
    <message>
        <source>Удалить %1 R-R</source>
        <translation>Видалити %1 R-R</translation>
    </message>
    <message>
        <source>Всего RR интервалов %1</source>
        <translation>Усього RR інтервалів %1</translation>
    </message>
    <message>
        <source>Всего %1, хороших %2</source>
        <translation>Усього %1, хороших %2</translation>
    </message>
    <message>
        <source>Список пациентов</source>
        <translation>Список пацієнтів</translation>
    </message>
    <message>
        <source>       ФИО </source>
        <translation>       ПІБ </translation>
    </message>
    <message>
        <source>Время визита</source>
        <translation>Час візиту</translation>
    </message>
    <message>
        <source>Телефон</source>
        <translation>Телефон</translation>
    </message>
    <message>
        <source>Адрес</source>
        <translation>Адреса</translation>
    </message>
    <message>
        <source>Номер рег.</source>
        <translation>Номер реєстр.</translation>
    </message>
    <message>
        <source>Папка:</source>
        <translation>Тека:</translation>
    </message>
    <message>
        <source>Выбор:</source>
        <translation>Вибір:</translation>
    </message>
    <message>
        <source>Тип файлов:</source>
        <translation>Тип файлів:</translation>
    </message>
    <message>
        <source>Выбор</source>
        <translation>Вибір</translation>
    </message>
    <message>
        <source> Программа для программирования монитора отсутствует.
 monprog.exe необходимо поместить в каталог Quorvel.exe</source>
        <translation> Програма для програмування монітора відсутня.
 monprog.exe необхідно помістити в каталог Quorvel.exe</translation>
    </message>
    <message>
        <source> Программа для регистратора отсутствует.
 tapeload.exe необходимо поместить в каталог Quorvel.exe</source>
        <translation> Програма для реєстратора відсутня.
 tapeload.exe необхідно помістити в каталог Quorvel.exe</translation>
    </message>
    <message>
        <source> Программа чтения отсутствует.
 recconv.exe необходимо поместить в каталог Quorvel.exe</source>
        <translation> Програма читання відсутня.
 recconv.exe необхідно помістити в каталог Quorvel.exe</translation>
    </message>
    <message>
        <source>Проблема, Канал связи занят: чтение исследования.</source>
        <translation>Проблема, канал зв'язку зайнятий: читання дослідження.</translation>
    </message>
    <message>
        <source>спина</source>
        <translation>спина</translation>
    </message>
    <message>
        <source>грудь</source>
        <translation>груди</translation>
    </message>
    <message>
        <source>Расположение электродов мужчина</source>
        <translation>Розташування електродів чоловік</translation>
    </message>
    <message>
        <source>Настройка отчета</source>
        <translation>Налаштування звіту</translation>
    </message>
    <message>
        <source>Раздел %1</source>
        <translation>Розділ %1</translation>
    </message>
    <message>
        <source>Выбор каталога для поиска записей</source>
        <translation>Вибір каталогу для пошуку записів</translation>
    </message>
    <message>
        <source>Выбор каталога для новых записей</source>
        <translation>Вибір каталогу для нових записів</translation>
    </message>
    <message>
        <source>Выбор каталога для архива записей</source>
        <translation>Вибір каталогу для архіву записів</translation>
    </message>
    <message>
        <source>Запустить tapeload.exe</source>
        <translation>Запустити tapeload.exe</translation>
    </message>
    <message>
        <source>&amp;Файл</source>
        <translation>&amp;Файл</translation>
    </message>
    <message>
        <source>Последние файлы</source>
        <translation>Останні файли</translation>
    </message>
    <message>
        <source>&amp;Анализ</source>
        <translation>&amp;Аналіз</translation>
    </message>
    <message>
        <source>S-T, эктопия</source>
        <translation>S-T, ектопія</translation>
    </message>
    <message>
        <source>Экспорт</source>
        <translation>Експорт</translation>
    </message>
    <message>
        <source>&amp;Отчет</source>
        <translation>&amp;Звіт</translation>
    </message>
    <message>
        <source>&amp;Вид</source>
        <translation>&amp;Вигляд</translation>
    </message>
    <message>
        <source>&amp;Настройки</source>
        <translation>&amp;Налаштування</translation>
    </message>
    <message>
        <source>Язык</source>
        <translation>Мова</translation>
    </message>
    <message>
        <source>&amp;Справка</source>
        <translation>&amp;Довідка</translation>
    </message>
    <message>
        <source>Панель инструментов</source>
        <translation>Панель інструментів</translation>
    </message>
    <message>
        <source>Отчет</source>
        <translation>Звіт</translation>
    </message>
    <message>
        <source>Управление редактором</source>
        <translation>Керування редактором</translation>
    </message>
    <message>
        <source>Редактор фраз</source>
        <translation>Редактор фраз</translation>
    </message>
    <message>
        <source>Открыть</source>
        <translation>Відкрити</translation>
    </message>
    <message>
        <source>Пациент</source>
        <translation>Пацієнт</translation>
    </message>
    <message>
        <source>Классификатор</source>
        <translation>Класифікатор</translation>
    </message>
    <message>
        <source>R-R вар</source>
        <translation>R-R вар</translation>
    </message>
    <message>
        <source>Таблицы</source>
        <translation>Таблиці</translation>
    </message>
    <message>
        <source>Время</source>
        <translation>Час</translation>
    </message>
    <message>
        <source>Парасистолия: эктопических комплексов в серии, не менее</source>
        <translation>Парасистолія: ектопічних комплексів у серії, не менше</translation>
    </message>
    <message>
        <source>Дисперсия интервала сцепления, мс², не менее</source>
        <translation>Дисперсія інтервалу зчеплення, мс², не менше</translation>
    </message>
    <message>
        <source>Допуск кратности межэктопических интервалов, мс</source>
        <translation>Допуск кратності міжектопічних інтервалів, мс</translation>
    </message>
    <message>
        <source>Старт поиск</source>
        <translation>Старт пошук</translation>
    </message>
    <message>
        <source>Удлинение R-R: чувствительность, мс</source>
        <translation>Подовження R-R: чутливість, мс</translation>
    </message>
    <message>
        <source>Поиск парасистолии выполнен.</source>
        <translation>Пошук парасистолії виконано.</translation>
    </message>
    <message>
        <source>Поиск удлинений R-R выполнен.</source>
        <translation>Пошук подовжень R-R виконано.</translation>
    </message>
    <message>
        <source>На диске для копирования мало свободного места.
 Копирование не возможно.</source>
        <translation>На диску для копіювання мало вільного місця.
 Копіювання неможливе.</translation>
    </message>
    <message>
        <source>Файл существует.   Копировать?</source>
        <translation>Файл існує.   Копіювати?</translation>
    </message>
    <message>
        <source>Ошибка копирования файла</source>
        <translation>Помилка копіювання файлу</translation>
    </message>
    <message>
        <source>Пожалуйста, введите число между %1 и %2.</source>
        <translation>Будь ласка, введіть число між %1 і %2.</translation>
    </message>
    <message>
        <source>Введите целое число от %1 до %2.</source>
        <translation>Введіть ціле число від %1 до %2.</translation>
    </message>
    <message>
        <source>Введите целое число.</source>
        <translation>Введіть ціле число.</translation>
    </message>
    <message>
        <source>Для расчета необходимо минимум одно отведение.</source>
        <translation>Для розрахунку необхідне щонайменше одне відведення.</translation>
    </message>
    <message>
        <source>Необходимо отображать минимум одно отведение.</source>
        <translation>Необхідно відображати щонайменше одне відведення.</translation>
    </message>
    <message>
        <source>Проблема</source>
        <translation>Проблема</translation>
    </message>
    <message>
        <source>Информация</source>
        <translation>Інформація</translation>
    </message>
    <message>
        <source>Предупреждение</source>
        <translation>Попередження</translation>
    </message>
    <message>
        <source>Вопрос</source>
        <translation>Питання</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Помилка</translation>
    </message>
    <message>
        <source>Сохранить изменения в %1?</source>
        <translation>Зберегти зміни в %1?</translation>
    </message>
    <message>
        <source>Перемещение по записи</source>
        <translation>Переміщення по запису</translation>
    </message>
    <message>
        <source>Увеличить временную развертку</source>
        <translation>Збільшити часову розгортку</translation>
    </message>
    <message>
        <source>Уменьшить временную развертку</source>
        <translation>Зменшити часову розгортку</translation>
    </message>
    <message>
        <source>Уменьшить масштаб представления</source>
        <translation>Зменшити масштаб подання</translation>
    </message>
    <message>
        <source>Увеличить масштаб представления</source>
        <translation>Збільшити масштаб подання</translation>
    </message>
    <message>
        <source>Основной масштаб</source>
        <translation>Основний масштаб</translation>
    </message>
    <message>
        <source>Разметка R-R (мс)</source>
        <translation>Розмітка R-R (мс)</translation>
    </message>
    <message>
        <source>Разметка ЧСС (1/мин)</source>
        <translation>Розмітка ЧСС (1/хв)</translation>
    </message>
    <message>
        <source>Сместиться на шаг просмотра назад</source>
        <translation>Зміститися на крок перегляду назад</translation>
    </message>
    <message>
        <source>Сместиться на окно просмотра назад</source>
        <translation>Зміститися на вікно перегляду назад</translation>
    </message>
    <message>
        <source>Сместиться на шаг просмотра вперед</source>
        <translation>Зміститися на крок перегляду вперед</translation>
    </message>
    <message>
        <source>Сместиться на окно просмотра вперед</source>
        <translation>Зміститися на вікно перегляду вперед</translation>
    </message>
    <message>
        <source>Увеличить зазор между кривыми</source>
        <translation>Збільшити проміжок між кривими</translation>
    </message>
    <message>
        <source>Уменьшить зазор между кривыми</source>
        <translation>Зменшити проміжок між кривими</translation>
    </message>
    <message>
        <source>Тест</source>
        <translation>Тест</translation>
    </message>
    <message>
        <source>По курсору</source>
        <translation>За курсором</translation>
    </message>
    <message>
        <source>+5 мин</source>
        <translation>+5 хв</translation>
    </message>
    <message>
        <source>Заданный интервал меньше 5 минут.</source>
        <translation>Заданий інтервал менший за 5 хвилин.</translation>
    </message>
    <message>
        <source>Настройка цвета</source>
        <translation>Налаштування кольору</translation>
    </message>
    <message>
        <source>Максимум</source>
        <translation>Максимум</translation>
    </message>
    <message>
        <source>Средний 2</source>
        <translation>Середній 2</translation>
    </message>
    <message>
        <source>Средний 1</source>
        <translation>Середній 1</translation>
    </message>
    <message>
        <source>Минимум</source>
        <translation>Мінімум</translation>
    </message>
    <message>
        <source>Средний 2, %</source>
        <translation>Середній 2, %</translation>
    </message>
    <message>
        <source>Средний 1, %</source>
        <translation>Середній 1, %</translation>
    </message>
    <message>
        <source>Цвет. схема по умолчанию</source>
        <translation>Кольор. схема за замовчуванням</translation>
    </message>
    <message>
        <source>Прочитать из файла</source>
        <translation>Прочитати з файлу</translation>
    </message>
    <message>
        <source>Сохранить в файле</source>
        <translation>Зберегти у файлі</translation>
    </message>
    <message>
        <source>Файлы цвет. наборов (*.vq2);;Все файлы (*)</source>
        <translation>Файли кольор. наборів (*.vq2);;Усі файли (*)</translation>
    </message>
    <message>
        <source>В файл данные не похожие на наборы цветов.</source>
        <translation>У файлі дані не схожі на набори кольорів.</translation>
    </message>
    <message>
        <source>Проблемка</source>
        <translation>Проблемка</translation>
    </message>
    <message>
        <source>Врем.пар.    SDNN</source>
        <translation>Час.пар.    SDNN</translation>
    </message>
    <message>
        <source>Врем.пар.    RMSSD</source>
        <translation>Час.пар.    RMSSD</translation>
    </message>
    <message>
        <source>Врем.пар.    pNN50</source>
        <translation>Час.пар.    pNN50</translation>
    </message>
    <message>
        <source>Частот.пар. Периодограмма</source>
        <translation>Частот.пар. Періодограма</translation>
    </message>
    <message>
        <source>Частот.пар. TP</source>
        <translation>Частот.пар. TP</translation>
    </message>
    <message>
        <source>Частот.пар. VLF</source>
        <translation>Частот.пар. VLF</translation>
    </message>
    <message>
        <source>Частот.пар. LF</source>
        <translation>Частот.пар. LF</translation>
    </message>
    <message>
        <source>Частот.пар. HF</source>
        <translation>Частот.пар. HF</translation>
    </message>
    <message>
        <source>Частот.пар. LF/HF</source>
        <translation>Частот.пар. LF/HF</translation>
    </message>
    <message>
        <source>Стат.пар.     Mode</source>
        <translation>Стат.пар.     Mode</translation>
    </message>
    <message>
        <source>Стат.пар.     A Mode</source>
        <translation>Стат.пар.     A Mode</translation>
    </message>
    <message>
        <source>Стат.пар.     Размах</source>
        <translation>Стат.пар.     Розмах</translation>
    </message>
    <message>
        <source>Скаттерограмма</source>
        <translation>Скатерограма</translation>
    </message>
    <message>
        <source>Базовые значения для возраста </source>
        <translation>Базові значення для віку </translation>
    </message>
    <message>
        <source>Полных лет - </source>
        <translation>Повних років - </translation>
    </message>
</context>
</TS>
