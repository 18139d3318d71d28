#pragma once
// The patient's age in completed years, which picks the row of the
// blood-pressure norm table.

#include <cstdint>

// Completed years at `recordStart` (time_t, local time) of a patient born
// on the OLE date `birthOle`; -1 for a birth date that cannot be read.
int AgeInYears(std::int64_t recordStart, double birthOle);

// Row of the norm table for `age`: age - 1, limited to 0..17.
int AgeGroupOf(int age);
