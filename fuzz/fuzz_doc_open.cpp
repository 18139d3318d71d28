// The whole open of a record as the workstation does it: a record file
// (fuzzed header, a few seconds of frames) with its side files "z2", "ad"
// and "acc" in a folder, opened by the document, with the header's patient
// events added as marks, then saved. A side file that did not read whole
// must survive the save as its ".damaged" copy, byte for byte. With a
// generated ECG in the frames (not all-zero ones), the loaded state is
// then replaced by a calculation of the record, and the statistics of the
// marks and of the blood-pressure list run over what the document holds.

#include <cstring>
#include <optional>

#include "fuzz/fuzz_support.h"
#include "platform/fileio.h"
#include "platform/messages.h"
#include "tools/ecgsynth/synth_model.h"
#include "workstation/analysis/calc_merge.h"
#include "workstation/analysis/document_analysis.h"
#include "workstation/analysis/thread_raschet.h"
#include "workstation/bp/document_bp_statistics.h"
#include "workstation/core/analysis_state.h"
#include "workstation/core/bp_list_file.h"
#include "workstation/core/quorvel_doc.h"

namespace {

std::optional<std::vector<std::uint8_t>> Read(const std::filesystem::path& p) {
  return platform::ReadFileBytes(p);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputSplitter in(data, size);
  const unsigned seconds = in.U8() % 12;  // below 5 s the open refuses the record
  const auto header = in.Part();
  const auto z2 = in.LongPart();
  const auto ad = in.LongPart();
  const auto acc = in.LongPart();
  const std::uint8_t present = in.U8();
  const std::uint8_t ecgSeed = in.U8();
  const bool generatedEcg = in.U8() & 1;

  fuzz::ClearScratch();
  const std::filesystem::path dir = fuzz::ScratchFolder();
  const std::filesystem::path record = dir / "rec.kx7";
  std::vector<std::uint8_t> bytes(kRecordHeaderSize + std::size_t(seconds) * kSampleRate * kFrameBytes, 0);
  std::copy_n(header.begin(), std::min(header.size(), kRecordHeaderSize), bytes.begin());
  if (generatedEcg && seconds > 0) {
    ecgsynth::Options options;
    options.minutes = seconds / 60.0;
    options.seed = ecgSeed;
    options.eventsPerMinute = 20;
    const std::vector<std::int16_t> frames = ecgsynth::RenderAll(ecgsynth::MakeSchedule(options), options);
    std::memcpy(bytes.data() + kRecordHeaderSize, frames.data(),
                std::min(frames.size() * sizeof(std::int16_t), bytes.size() - kRecordHeaderSize));
  }
  fuzz::WriteFile(record, bytes);
  if (present & 1) fuzz::WriteFile(dir / "rec.z2", z2);
  if (present & 2) fuzz::WriteFile(dir / "rec.ad", ad);
  if (present & 4) fuzz::WriteFile(dir / "rec.acc", acc);

  SharedLocks locks;
  CDocumentAnalysis analysis;
  DocumentServices services;
  services.locks = &locks;
  services.analysis = &analysis;
  CQuorvelDoc doc(services);
  if (!doc.OnOpenDocument(record)) return 0;
  if (!doc.HasRecord()) return 0;
  doc.AddHeaderMarks();
  for (const MarkRecord& m : doc.m_listMarks) FUZZ_CHECK(m.nStart >= 0 && m.End() <= doc.m_nSamples);
  for (const QrsBeatRecord& b : doc.m_listQRS) FUZZ_CHECK(b.nPos >= 0 && b.nPos <= doc.m_nSamples);
  (void)doc.FormatPosDateTime(doc.m_nSamples / 2);

  const bool z2Damaged = (present & 1) && ParseAnalysisState(z2).damaged;
  const bool adDamaged = (present & 2) && ParseBPList(ad).damaged;
  FUZZ_CHECK(doc.OnSaveDocument(record));
  if (z2Damaged) {
    const auto kept = Read(dir / "rec.z2.damaged");
    FUZZ_CHECK(kept && std::equal(kept->begin(), kept->end(), z2.begin(), z2.end()));
  }
  if (adDamaged) {
    const auto kept = Read(dir / "rec.ad.damaged");
    FUZZ_CHECK(kept && std::equal(kept->begin(), kept->end(), ad.begin(), ad.end()));
  }
  // What was saved reads back whole.
  const auto saved = Read(dir / "rec.z2");
  FUZZ_CHECK(saved && !ParseAnalysisState(*saved).damaged);

  if (generatedEcg) {
    doc.ResetAnalysis();
    doc.AddHeaderMarks();
    platform::QueuedMessageSink sink;
    CThreadRaschet thread(&doc, &sink, 1);
    thread.Resume();
    thread.Join();
    FUZZ_CHECK(thread.Completed());
    MergeRaschetResults(thread, doc);
    for (std::size_t i = 0; i < doc.m_listQRS.size(); ++i) {
      FUZZ_CHECK(doc.m_listQRS[i].nPos >= 0 && doc.m_listQRS[i].nPos <= doc.m_nSamples);
      FUZZ_CHECK(i == 0 || doc.m_listQRS[i - 1].nPos <= doc.m_listQRS[i].nPos);
    }
  }
  doc.CalcMarkStatistics();
  CalcBPStatistics(doc);
  doc.OnCloseDocument();
  return 0;
}
