// Opening a record, loading and storing its side files ("rep", "z2", "ad",
// "acc"), the night period, closing and restoring the saved analysis.

#include <algorithm>
#include <system_error>

#include "platform/fileio.h"
#include "platform/oletime.h"
#include "platform/text.h"
#include "workstation/core/analysis_state.h"
#include "workstation/core/app_helpers.h"
#include "workstation/core/bp_list_file.h"
#include "workstation/core/doc_messages.h"
#include "workstation/core/quorvel_doc.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kLiveCheckFile = "KontrolECG.tmp";
constexpr std::string_view kLinkBusyText = "Во время связи с регистратором выход запрещен.\n";
constexpr std::string_view kLiveCheckOpenText = "Невозможно открыть файл во время контроля ЭКГ.\n";
constexpr std::string_view kShortRecordText =
    "    Файл короткий, (меньше пяти секунд).\nОтображаются только файлы более 5 секунд.\n";
constexpr std::string_view kNotFoundCaption = "File не найден";
constexpr std::string_view kReportStoreFailed = "Не могу создать файл отчета";
constexpr std::string_view kSaveFailed = "Не удалось сохранить документ.";
constexpr std::string_view kDamagedIntro =
    "Файлы анализа записи повреждены; загружено то, что удалось прочесть.\n"
    "Повреждённые файлы сохранены с расширением \".damaged\".\n";

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(p, ec);
}

}  // namespace

fs::path CQuorvelDoc::SidePath(std::string_view ext) const {
  return fs::path(ReplaceExtension(m_strPathName.string(), ext));
}

void CQuorvelDoc::NoteSideFileProblem(const fs::path& file, std::string what) {
  if (std::find(m_damagedFiles.begin(), m_damagedFiles.end(), file) == m_damagedFiles.end())
    m_damagedFiles.push_back(file);
  m_sideFileProblems.push_back("\"" + file.filename().string() + "\": " + std::move(what));
}

void CQuorvelDoc::ReportSideFileProblems() {
  if (m_sideFileProblems.empty()) return;
  std::string text(kDamagedIntro);
  for (const std::string& line : m_sideFileProblems) text += line + "\n";
  m_sideFileProblems.clear();
  ShowMessage(text, kCaptionWarning, MsgIcon::Warning);
}

// A side file found damaged is copied aside once before the document first
// writes over it, so that nothing it held is lost.
void CQuorvelDoc::BackUpDamaged(const fs::path& file) {
  auto it = std::find(m_damagedFiles.begin(), m_damagedFiles.end(), file);
  if (it == m_damagedFiles.end()) return;
  fs::path backup = file;
  backup += ".damaged";
  if (auto bytes = platform::ReadFileBytes(file)) platform::WriteFileAtomic(backup, *bytes);
  m_damagedFiles.erase(it);
}

void CQuorvelDoc::UnmapRecord() {
  m_record.Close();
  m_hRecordMap = -1;
  m_pHeader = nullptr;
  m_pSamples = nullptr;
  m_nSamples = 0;
  m_nDuration = 0;
}

void CQuorvelDoc::ClearOpenResults() {
  {
    platform::CriticalSectionLock lock(m_services.locks->g_csMarkList);
    m_listMarks.clear();
  }
  m_listAD.clear();
  m_listQRS.clear();
  m_posIndex.Clear();
  ResetAnalysis();
  m_actTrend.Clear();
  m_bADDone = 0;
  m_bADListBuilt = 0;
}

bool CQuorvelDoc::OnOpenDocument(const fs::path& path) {
  IDocumentFrame* frame = m_services.frame;
  if (frame) frame->HideAuxiliaryPane();
  const bool liveCheck = frame && frame->LiveCheckRunning();
  if (liveCheck && !EndsWith(path.string(), kLiveCheckFile)) {
    ShowMessage(kLiveCheckOpenText, kCaptionProblem, MsgIcon::Error);
    return false;
  }
  if (frame) frame->StopWorkerThreads();

  m_damagedFiles.clear();
  m_sideFileProblems.clear();
  m_bZ2Loaded = false;
  m_bADFromFile = false;
  ClearOpenResults();

  // The framework's open: the document takes the path and loads the side
  // files; a record that cannot be read fails the open.
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    ShowMessage(path.string(), kNotFoundCaption, MsgIcon::Error);
    return false;
  }
  m_strPathName = path;
  m_strTitle = path.filename().string();
  Serialize(false);

  UnmapRecord();
  platform::MappedFile record;
  if (!record.Open(path, platform::MappedFile::Mode::ReadWrite)) {
    ShowMessage(path.string(), kNotFoundCaption, MsgIcon::Error);
    return false;
  }
  const SampleIndex frames = FramesForFileSize(record.size());
  m_nSamples = frames;
  m_nDuration = frames / kSampleRate;

  // Activity beside the record.
  if (auto acc = platform::ReadFileBytes(SidePath("acc"))) {
    if (acc->size() < kActivityHeaderSize)
      NoteSideFileProblem(SidePath("acc"), "файл активности короче своего заголовка");
    m_actTrend = ComputeActivityTrend(*acc, frames);
  }

  CheckLoadedLists();

  if (m_nDuration < 5) {
    if (frame) frame->DisableAnalysisTabs();
    ShowMessage(kShortRecordText, kCaptionProblem, MsgIcon::Error);
    m_nSamples = 0;
    m_nDuration = 0;
    ReportSideFileProblems();
    m_bModified = false;
    return true;
  }

  m_record = std::move(record);
  m_hRecordMap = 1;
  m_pHeader = m_record.data();
  m_pSamples = reinterpret_cast<const std::int16_t*>(m_record.data() + kRecordHeaderSize);

  if (m_services.analysis) m_services.analysis->RebuildTemplates(*this);
  CalcNightPeriod();

  if (m_patient.Name() == kUnknownPatientName) {
    // The file name without its folder and extension, cut to 23 characters.
    std::string name = path.filename().string();
    name = name.size() > 4 ? name.substr(0, name.size() - 4) : std::string();
    m_patient.SetName(platform::Utf8TruncateCp1251(name, 23));
  }

  m_nCurPos = 0;
  if (!m_listMarks.empty() && frame) frame->StartFonRefresh(1);
  SendToViews(UWM_POSITION, 0, kPositionAfterOpen);

  const bool bpTab = Exists(SidePath("adf")) || Exists(SidePath("ad"));
  if (frame) frame->ApplyLayoutAfterOpen(bpTab, liveCheck);
  m_bNoStore = 0;

  SelectAgeNorms();
  ReportSideFileProblems();
  m_bModified = false;
  return true;
}

void CQuorvelDoc::CheckLoadedLists() {
  RecordRepairs z2;
  {
    platform::CriticalSectionLock lock(m_services.locks->g_csResults);
    z2 = CheckBeats(m_listQRS, m_nSamples);
    m_posIndex.Clear();
  }
  {
    platform::CriticalSectionLock lock(m_services.locks->g_csMarkList);
    z2 += CheckMarks(m_listMarks, m_nSamples);
  }
  if (z2.Any())
    NoteSideFileProblem(SidePath("z2"), "отброшено записей: " + std::to_string(z2.dropped) +
                                            ", исправлено: " + std::to_string(z2.repaired));
  const std::size_t droppedAD = ClampBPTimes(m_listAD, m_nSamples);
  if (droppedAD != 0)
    NoteSideFileProblem(SidePath("ad"), "отброшено измерений: " + std::to_string(droppedAD));
}

void CQuorvelDoc::Serialize(bool bStoring) {
  if (bStoring)
    StoreSideFiles();
  else
    LoadSideFiles();
}

void CQuorvelDoc::LoadSideFiles() {
  m_adfMap.Close();
  m_hAdfMap = -1;
  m_strAdfPath = SidePath("adf").string();

  if (m_services.report) {
    const fs::path repPath = SidePath("rep");
    if (auto rep = platform::ReadFileBytes(repPath); rep && !m_services.report->LoadReport(*rep))
      NoteSideFileProblem(repPath, "отчет поврежден, сформируйте его заново");
  }

  bool calculate = false;
  const fs::path z2Path = SidePath("z2");
  if (auto z2 = platform::ReadFileBytes(z2Path)) {
    AnalysisStateLoad load = ParseAnalysisState(*z2);
    {
      platform::CriticalSectionLock lock(m_services.locks->g_csResults);
      m_listQRS = std::move(load.state.beats);
      m_posIndex.Clear();
    }
    {
      platform::CriticalSectionLock lock(m_services.locks->g_csMarkList);
      m_listMarks = std::move(load.state.marks);
    }
    if (load.damaged) {
      NoteSideFileProblem(z2Path, "файл неполон или повреждён (загружено QRS: " +
                                      std::to_string(m_listQRS.size()) +
                                      ", событий: " + std::to_string(m_listMarks.size()) + ")");
      // Nothing usable: the record is calculated afresh.
      calculate = m_listQRS.empty();
    }
    m_bZ2Loaded = true;
  } else {
    calculate = true;
  }

  const fs::path adPath = SidePath("ad");
  if (auto ad = platform::ReadFileBytes(adPath)) {
    BPListLoad load = ParseBPList(*ad);
    m_listAD = std::move(load.list);
    if (load.damaged)
      NoteSideFileProblem(adPath, "файл неполон или повреждён (загружено измерений: " +
                                      std::to_string(m_listAD.size()) + ")");
    m_bADFromFile = true;
  }

  if (calculate && m_services.frameSink) {
    platform::WindowMessage msg;
    msg.code = UWM_CALC;
    m_services.frameSink->Post(std::move(msg));
  }
}

void CQuorvelDoc::StoreSideFiles() {
  if (!HasRecord() || m_bNoStore) return;

  if (m_services.report) {
    if (auto rep = m_services.report->StoreReport()) {
      const fs::path repPath = SidePath("rep");
      BackUpDamaged(repPath);
      if (!platform::WriteFileAtomic(repPath, *rep))
        ShowMessage(kReportStoreFailed, {}, MsgIcon::None);
    }
  }

  std::vector<std::uint8_t> z2;
  {
    platform::CriticalSectionLock results(m_services.locks->g_csResults);
    platform::CriticalSectionLock marks(m_services.locks->g_csMarkList);
    z2 = SerializeAnalysisState(m_listQRS, m_listMarks);
  }
  const fs::path z2Path = SidePath("z2");
  BackUpDamaged(z2Path);
  std::error_code ec;
  if (!platform::WriteFileAtomic(z2Path, z2, &ec)) throw std::system_error(ec, z2Path.string());

  // An emptied list is stored too, so that deleting every measurement
  // persists; an "ad" that never existed is not created for an empty list.
  const fs::path adPath = SidePath("ad");
  if (!m_listAD.empty() || Exists(adPath)) {
    BackUpDamaged(adPath);
    if (!platform::WriteFileAtomic(adPath, SerializeBPList(m_listAD), &ec))
      throw std::system_error(ec, adPath.string());
  }

  StorePatientBlock(std::span<std::uint8_t>(m_pHeader, kRecordHeaderDecodeSize), m_patient, m_timeStart);
  m_record.Flush();
}

bool CQuorvelDoc::OnSaveDocument(const fs::path& path) {
  if (m_services.frame && !m_services.frame->UpdatePatientForm()) return false;
  // The side files belong to the open record, whatever name the framework
  // passes; the record itself is never rewritten through a save.
  (void)path;
  if (m_services.prompt) m_services.prompt->BeginWaitCursor();
  bool ok = true;
  try {
    Serialize(true);
  } catch (const std::exception&) {
    ok = false;
  }
  if (m_services.prompt) m_services.prompt->EndWaitCursor();
  if (!ok) {
    ShowMessage(kSaveFailed, kCaptionError, MsgIcon::Error);
    return false;
  }
  m_bModified = false;
  return true;
}

void CQuorvelDoc::OnCloseDocument() {
  m_adfMap.Close();
  m_hAdfMap = -1;
  UnmapRecord();
  m_strPathName.clear();
  m_strTitle.clear();
  m_bModified = false;
}

bool CQuorvelDoc::CanCloseFrame() {
  IDocumentFrame* frame = m_services.frame;
  if (frame && (frame->LiveCheckRunning() || frame->RecorderLinkBusy())) {
    ShowMessage(kLinkBusyText, kCaptionProblem, MsgIcon::Error);
    return false;
  }
  return SaveModified();
}

bool CQuorvelDoc::SaveModified() {
  if (m_bNoStore || !m_bModified) return true;
  if (!m_services.prompt) return true;
  const std::string text = "Сохранить изменения в " + m_strTitle + "?";
  switch (m_services.prompt->MessageBox(text, kCaptionQuestion, MsgButtons::YesNoCancel,
                                        MsgIcon::Question)) {
    case MsgResult::Cancel: return false;
    case MsgResult::Yes: return OnSaveDocument(m_strPathName);
    default: return true;
  }
}

void CQuorvelDoc::OnRestoreAnalysis() {
  if (m_strPathName.empty()) return;
  IDocumentFrame* frame = m_services.frame;
  if (frame) frame->StopWorkerThreads();
  ResetAnalysis();

  const fs::path z2Path = SidePath("z2");
  if (auto z2 = platform::ReadFileBytes(z2Path)) {
    if (m_services.prompt) m_services.prompt->BeginWaitCursor();
    AnalysisStateLoad load = ParseAnalysisState(*z2);
    RecordRepairs repairs;
    {
      platform::CriticalSectionLock lock(m_services.locks->g_csResults);
      m_listQRS = std::move(load.state.beats);
      repairs = CheckBeats(m_listQRS, m_nSamples);
      m_posIndex.Clear();
    }
    {
      platform::CriticalSectionLock lock(m_services.locks->g_csMarkList);
      m_listMarks = std::move(load.state.marks);
      repairs += CheckMarks(m_listMarks, m_nSamples);
    }
    if (m_services.prompt) m_services.prompt->EndWaitCursor();
    if (load.damaged || repairs.Any()) {
      NoteSideFileProblem(z2Path, "загружено QRS: " + std::to_string(m_listQRS.size()) +
                                      ", событий: " + std::to_string(m_listMarks.size()));
      ReportSideFileProblems();
    }
  }
  if (frame) frame->StartFonRefresh(1);
  if (m_services.analysis) m_services.analysis->RebuildTemplates(*this);
  if (frame) frame->RebuildClassifierZebra();
}

void CQuorvelDoc::CalcNightPeriod() {
  // Every record starts from the document's defaults, so nothing of the
  // previous record's patient carries over.
  m_patient = DocumentDefaultPatient();
  if (HasRecord())
    ReadRecordHeader(std::span<const std::uint8_t>(m_pHeader, kRecordHeaderDecodeSize), m_patient);
  m_timeStart = m_patient.nStartTime;

  std::int64_t sleepStart = m_patient.nSleepStart;
  std::int64_t sleepEnd = m_patient.nSleepEnd;
  if (m_bNightFromRecorder) {
    platform::DateTime day = platform::LocalTime(m_timeStart);
    day.hour = day.minute = day.second = 0;
    const std::int64_t midnight = platform::MakeLocalTime(day).value_or(m_timeStart);
    sleepStart = midnight + m_nNightBegH * 3600 + m_nNightBegM * 60;
    sleepEnd = midnight + m_nNightEndH * 3600 + m_nNightEndM * 60;
    if (sleepEnd < sleepStart) sleepEnd += 86400;
    m_bNightFromRecorder = 0;
  }
  if (sleepEnd < sleepStart) sleepStart = sleepEnd = m_timeStart;
  m_patient.nSleepStart = static_cast<std::int32_t>(sleepStart);
  m_patient.nSleepEnd = static_cast<std::int32_t>(sleepEnd);

  m_nNightBegPos = m_nNightEndPos = 0;
  if (sleepEnd > sleepStart) {
    const SampleIndex beg = (sleepStart - m_timeStart) * kSampleRate;
    const SampleIndex end = beg + (sleepEnd - sleepStart) * kSampleRate;
    m_nNightBegPos = std::clamp<SampleIndex>(beg, 0, m_nSamples);
    m_nNightEndPos = std::clamp<SampleIndex>(end, 0, m_nSamples);
  }
}
