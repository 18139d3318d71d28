#pragma once
// The BP measurement table for the report: the title line, then one row of
// the program's table-row template per measurement (excluded ones too),
// its markers "#1".."#5" filled with the number, the clock time, the
// pressures, the pulse and the comment. The texts are escaped, so nothing
// a user typed into a comment becomes markup.

#include <cstdint>
#include <string>
#include <vector>

#include "workstation/core/s_ad.h"

// The RTF of the table; empty for an empty list or without the template.
std::string BuildMeasurementTableRtf(const std::vector<S_AD>& list, std::int64_t recordStart,
                                     const std::string& title);
