#pragma once
// The generated, calculated 24-hour record that the view and report
// benchmarks share (made once per process, on first use).

#include "tools/viewshot/analysed_record.h"

inline AnalysedRecord& BenchDayRecord() {
  static AnalysedRecord* record = [] {
    AnalysedRecordOptions o;
    o.synth.minutes = 24 * 60;
    o.synth.seed = 2024;
    return new AnalysedRecord(o);
  }();
  return *record;
}
