/*
 * Turns the flags and error code of a measurement into a readable comment. MakeMeasurementComments
 * first drops measurements outside the record, then joins the flag texts and the text from
 * MeasurementErrorText for those with an empty comment. The message source is passed in as a
 * function, with CatalogueMessages supplying the process-wide one.
 */
#include "workstation/bp/measurement_comments.h"

#include "workstation/bp/bp_list_builder.h"
#include "workstation/core/text_catalogue.h"

namespace {

struct ErrorText {
  int code;
  int catalogue;        // entry with the edition switch set
  const char* builtin;  // text with the switch clear
};

constexpr ErrorText kErrorTexts[] = {
    {1, 154, "Время накачивания истекло."},
    {2, 155, "Не понятная ошибка."},
    {3, 156, "Нажатие кнопки. Измерение прервано."},
    {4, 157, "Низкое напряжение батареи. Измерение прервано."},
    {5, 158, "Высокое давления в манжете. Измерение прервано."},
    {6, 159, "Не найден пульс."},
    {7, 160, "Не найдено диастолическое давление."},
    {8, 161, "Не найдено систолическое давление."},
    {9, 162, "Результат измерения не верный."},
    {10, 163, "Не понятная ошибка."},
    {11, 164, "Не понятная ошибка."},
    {12, 165, "Не понятная ошибка."},
    {13, 166, "Не понятная ошибка."},
    {14, 167, "Не понятная ошибка."},
    {32, 169, "Переполнение памяти прибора."},
    {33, 168, "Шумный сигнал колокола."},
    {34, 169, "Не растет давление в манжете. Измерение прервано."},
};
constexpr int kUnknownCatalogue = 169;
constexpr const char* kUnknownBuiltin = "Не понятная ошибка.";

}  // namespace

MessageLookup CatalogueMessages() {
  // The index is not checked against the catalogue, and the entry is read at each call, not when
  // the function is made.
  return [](int n) { return g_arrMessages[std::size_t(n)]; };
}

std::string MeasurementErrorText(int code, bool edition, const MessageLookup& messages) {
  for (const ErrorText& e : kErrorTexts) {
    if (e.code == code) return edition ? messages(e.catalogue) : std::string(e.builtin);
  }
  // A code outside the table, such as 20, ends here.
  return edition ? messages(kUnknownCatalogue) : std::string(kUnknownBuiltin);
}

void MakeMeasurementComments(std::vector<S_AD>& list, SampleIndex frames, bool edition,
                             const MessageLookup& messages) {
  DropMeasurementsOutsideRecord(list, frames);
  for (S_AD& m : list) {
    // MeasureOscillogram empties the comment of a record it measures, so a later run here writes a
    // new one.
    if (m.szComment[0] != 0) continue;
    std::string text;
    // Flag texts come from the catalogue whatever the edition switch says. Both flags with error 6
    // and the switch set join entries 170, 171 and 159, with no separator added.
    if (m.nFlags & S_AD::kFlagUnscheduled) text += messages(170);
    if (m.nFlags & S_AD::kFlagMotion) text += messages(171);
    if (m.nError != 0) text += MeasurementErrorText(m.nError, edition, messages);
    m.SetComment(text);  // cut to the field: 95 bytes and the NUL
  }
}
