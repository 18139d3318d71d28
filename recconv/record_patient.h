#pragma once
// The record's patient block and times as the converter derives them from
// the patient card.

#include <cstdint>

#include "monprog/patients/patient_card.h"
#include "workstation/core/patient_record.h"

inline constexpr std::string_view kNameNoCard = "Запуск с монитора";

// Monitoring start from the card's date of writing, seconds since 1970 in
// local time: the current time (`now`) when the date is not a valid date,
// 0 for a date before 1900.
std::int64_t CardStartTime(const PatientCard& card, std::int64_t now);

// The card's birth date as an OLE date, or `now` (as an OLE date with its
// time of day) when the card holds no valid date.
double CardBirthDate(const PatientCard& card, std::int64_t now);

// The PatientRecord of a converted record (zero first): the card's name
// ("Неизвестный" when empty), texts, sex, height (50..240, else 170),
// weight (5..240, else 70) and birth date when the card holds patient data
// (offset 15 = 1), else the name "Запуск с монитора" and default values;
// the start and the sleep period from the card's date and sleep times in
// both cases. Texts are cut to 31 bytes and terminated.
PatientRecord RecordPatientFromCard(const PatientCard& card, std::int64_t now);
