// The whole open of a record as the workstation does it: a record file
// (fuzzed header, a few seconds of frames) with its side files "z2", "ad"
// and "acc" in a folder, opened by the document, with the header's patient
// events added as marks, then saved. A side file that did not read whole
// must survive the save as its ".damaged" copy, byte for byte.

#include <optional>

#include "fuzz/fuzz_support.h"
#include "platform/fileio.h"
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

  fuzz::ClearScratch();
  const std::filesystem::path dir = fuzz::ScratchFolder();
  const std::filesystem::path record = dir / "rec.kx7";
  std::vector<std::uint8_t> bytes(kRecordHeaderSize + std::size_t(seconds) * kSampleRate * kFrameBytes, 0);
  std::copy_n(header.begin(), std::min(header.size(), kRecordHeaderSize), bytes.begin());
  fuzz::WriteFile(record, bytes);
  if (present & 1) fuzz::WriteFile(dir / "rec.z2", z2);
  if (present & 2) fuzz::WriteFile(dir / "rec.ad", ad);
  if (present & 4) fuzz::WriteFile(dir / "rec.acc", acc);

  SharedLocks locks;
  DocumentServices services;
  services.locks = &locks;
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
  doc.OnCloseDocument();
  return 0;
}
