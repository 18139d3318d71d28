// A monitor file (*.ecg) through the converter's stages, as recconv runs
// them: device header and patient card, the record header filled from
// them, the ECG blocks (validation, gaps, samples, events, activity), the
// blood-pressure blocks, and the side files built from the results.

#include <array>

#include "fuzz/fuzz_support.h"
#include "recconv/byte_source.h"
#include "recconv/ecg_stage.h"
#include "recconv/record_file_writer.h"
#include "recconv/record_patient.h"
#include "recconv/side_files.h"
#include "workstation/core/record_header.h"

namespace {

// Takes what a record writer would write, and checks the amounts.
class CountingSink : public EcgSampleSink {
 public:
  bool Samples(const std::int16_t* frames, int n) override {
    FUZZ_CHECK(n > 0 && n <= kMaxSamplesPerBlock);
    for (int i = 0; i < 3 * n; ++i) sum += frames[i];
    total += std::uint64_t(n);
    return true;
  }
  bool Gap(std::uint32_t n) override {
    // Gaps are filled up to a minute at the highest rate, else one block.
    FUZZ_CHECK(n <= 60u * 800u || n <= std::uint32_t(kMaxSamplesPerBlock));
    total += n;
    return true;
  }
  std::uint64_t total = 0;
  std::int64_t sum = 0;
};

class SilentConsole : public Console {
 public:
  void Write(std::string_view) override {}
  int ReadKey() override { return -1; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Inputs of odd length are read from a file as the converter reads them,
  // the others from memory (faster, same decoder).
  MemoryByteSource memory({data, size});
  FileByteSource file;
  ByteSource* source = &memory;
  if (size % 2 != 0) {
    fuzz::ClearScratch();
    const std::filesystem::path path = fuzz::ScratchFolder() / "monitor.ecg";
    fuzz::WriteFile(path, {data, size});
    FUZZ_CHECK(file.Open(path));
    source = &file;
  }
  ByteSource& input = *source;
  MonitorHeader header;
  PatientCard card;
  if (input.ReadAt(0, header.bytes) < kMonitorHeaderSize ||
      input.ReadAt(kMonitorCardOffset, card.bytes) < PatientCard::kSize)
    return 0;
  const unsigned rate = card.SampleRate();
  if (rate != 400 && rate != 800 && rate != 128) return 0;

  const std::int64_t now = 1700000000;
  std::array<std::uint8_t, kRecordHeaderSize> record{};
  FillRecordHeader(record, header, RecordPatientFromCard(card, now));

  SilentConsole console;
  CountingSink sink;
  EcgStageOptions options;
  options.collectActivity = true;
  options.filter = size % 4 < 2;
  EcgStageResult ecg = RunEcgStage(input, header, card, options, sink, console);
  FUZZ_CHECK(ecg.samplesPerChannel == sink.total);
  FUZZ_CHECK(ecg.events.size() <= kMaxEventEntries);
  FillRecordEvents(record, ecg.events);
  FUZZ_CHECK(ReadHeaderEvents(record).size() <= ecg.events.size());

  const std::size_t activityBefore = ecg.activity.size();
  BpStageResult bp = RunBpStage(input, header, card, ecg.lastSamplesPerBlock, ecg.activity);
  FUZZ_CHECK(ecg.activity.size() == activityBefore);
  FUZZ_CHECK(bp.measurements.size() <= (kMonitorEcgOffset - kMonitorBpOffset) / kMonitorBpBlockSize *
                                           kMonitorBpEntries);
  (void)BuildBpFile(bp.measurements);
  if (!ecg.activity.empty()) (void)BuildActivityFile(header, card, ecg.lastSamplesPerBlock, ecg.activity);
  return 0;
}
