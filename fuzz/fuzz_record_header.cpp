// The record header: patient block, layouts, recorder clocks and both event
// tables, as the document decodes them when it opens a record. The first
// four input bytes give the record length in frames, the rest is the header.

#include <cstring>

#include "fuzz/fuzz_support.h"
#include "workstation/core/record_header.h"

namespace {

bool HasNul(const char* field, std::size_t size) { return std::memchr(field, 0, size) != nullptr; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputSplitter in(data, size);
  const SampleIndex frames = SampleIndex(in.U32() & 0x7FFFFFFF);
  const std::span<const std::uint8_t> header = in.Rest();

  (void)DetectHeaderLayout(header);

  PatientRecord patient = DocumentDefaultPatient();
  ReadRecordHeader(header.first(std::min(header.size(), kRecordHeaderDecodeSize)), patient);
  FUZZ_CHECK(HasNul(patient.szName, sizeof patient.szName));
  FUZZ_CHECK(HasNul(patient.szDepartment, sizeof patient.szDepartment));
  FUZZ_CHECK(HasNul(patient.szAnamnesis, sizeof patient.szAnamnesis));
  FUZZ_CHECK(HasNul(patient.szDiseaseCode, sizeof patient.szDiseaseCode));
  FUZZ_CHECK(HasNul(patient.szStudyNumber, sizeof patient.szStudyNumber));
  (void)patient.Name();
  (void)patient.Department();
  (void)patient.StudyNumber();

  const std::vector<HeaderEvent> events = ReadHeaderEvents(header);
  FUZZ_CHECK(events.size() <= kRecordHeaderSize / kEventEntrySizeA);
  for (const MarkRecord& m : HeaderEventMarks(header, frames)) {
    FUZZ_CHECK(m.nStart >= 0);
    FUZZ_CHECK(SampleIndex(m.nStart) < frames - 800);
    FUZZ_CHECK(m.End() <= frames);
  }
  return 0;
}
