/*
 * Takes a record from its side files to a measurement list, statistics, comments and one displayed
 * trace. Two document flags steer it: m_bADListBuilt keeps the files from being read again while
 * it is set, and m_bADDone guards the statistics. MarkBpListChanged clears only the second, so an
 * edited list is analysed again without being rebuilt. The mapping opened while building stays
 * with the document, and trace selection later reads oscillograms through it.
 */
#include "workstation/bp/bp_study.h"

#include "platform/fileio.h"
#include "workstation/bp/bp_list_builder.h"
#include "workstation/bp/measurement_comments.h"
#include "workstation/core/program_identity.h"
#include "workstation/core/side_file_names.h"
#include "workstation/core/quorvel_doc.h"

BPMemoryImage BpStudy::Image(CQuorvelDoc& doc) const {
  if (doc.m_hAdfMap == -1 || !doc.m_adfMap.IsOpen() || doc.m_adfMap.data() == nullptr) return {};
  return BPMemoryImage({doc.m_adfMap.data(), doc.m_adfMap.size()});
}

namespace {

void BuildList(CQuorvelDoc& doc, BpStudy& study, bool loadStoredList) {
  doc.m_listAD.clear();
  doc.m_adfMap.Close();
  doc.m_hAdfMap = -1;
  study.trace.clear();
  // Forgetting the loaded index makes SelectMeasurementTrace load again even when the same row is
  // asked for after the rebuild.
  study.nLoadedIndex = -1;

  std::optional<std::vector<std::uint8_t>> stored;
  if (loadStoredList && !doc.m_strAdfPath.empty())
    stored = platform::ReadFileBytes(ReplaceExtension(doc.m_strAdfPath, "ad"));

  // A failed open leaves m_hAdfMap at -1, so Image gives an empty image and the build goes on with
  // the stored bytes, if there are any.
  if (!doc.m_strAdfPath.empty() &&
      doc.m_adfMap.Open(doc.m_strAdfPath, platform::MappedFile::Mode::ReadWrite))
    doc.m_hAdfMap = 1;
  BPMemoryImage image = study.Image(doc);
  if (const std::size_t damaged = image.DamagedEntries(); damaged != 0)
    doc.ReportBpFileProblem(doc.m_strAdfPath, "файл неполон или повреждён (измерений без полного сигнала: " +
                                                  std::to_string(damaged) + ")");
  study.nFileFormat = image.FileFormat();
  study.nFormat = '8';

  std::optional<std::span<const std::uint8_t>> storedBytes;
  if (stored) storedBytes = std::span<const std::uint8_t>(*stored);
  const BpListBuildResult result =
      BuildMeasurementList(doc.m_listAD, storedBytes, image, doc.m_nSamples, study.ctx, study.buffers);
  // The mapping is shared with the file: a fix that cannot be flushed now
  // still reaches the file when the mapping is written back or closed.
  if (result.bFormatFixed) static_cast<void>(doc.m_adfMap.Flush());
  if (result.bFromTable) doc.SetModifiedFlag();
  doc.m_bADListBuilt = 1;
}

}  // namespace

void RaschetAD(CQuorvelDoc& doc, BpStudy& study, bool loadStoredList) {
  if (doc.m_bADDone) return;
  study.analysis.block = BpAnalysisBlock{};
  if (!doc.m_bADListBuilt) BuildList(doc, study, loadStoredList);
  // An empty list leaves m_bADDone clear, but the block was already reset above, so no figures of
  // an earlier list remain in it.
  if (doc.m_listAD.empty()) return;
  const BpNight night = BpNightFromTimes(doc.m_timeStart, doc.m_patient.nSleepStart, doc.m_patient.nSleepEnd);
  ComputeBpAnalysis(doc.m_listAD, night, doc.m_adNorm, doc.m_timeStart, study.analysis);
  MakeMeasurementComments(doc.m_listAD, doc.m_nSamples, Qen7Edition(), CatalogueMessages());
  doc.m_bADDone = 1;
}

bool SelectMeasurementTrace(CQuorvelDoc& doc, BpStudy& study, std::size_t index) {
  if (study.nLoadedIndex == int(index)) return false;
  const BPMemoryImage image = study.Image(doc);
  if (image.Empty()) return false;
  // Set before the lookup, so a measurement without an image entry is not searched for again on
  // the next call.
  study.nLoadedIndex = int(index);
  study.trace.clear();
  study.display = OscDisplay{};
  if (index < doc.m_listAD.size()) {
    if (const auto entry = image.FindEntryByTime(doc.m_listAD[index].nTime))
      study.trace = LoadOscillogram(image, *entry).samples;
  }
  MeasureOscillogram(study.ctx, study.trace, nullptr, study.buffers, &study.display, image.IsOldLayout());
  return true;
}

void MarkBpListChanged(CQuorvelDoc& doc) {
  doc.m_bADDone = 0;
  doc.SetModifiedFlag();
}
