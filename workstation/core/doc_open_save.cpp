// Opening a record, loading and storing its side files ("rep", "z2", "ad",
// "acc"), the night period, closing and restoring the saved analysis.

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "platform/fileio.h"
#include "platform/oletime.h"
#include "platform/text.h"
#include "workstation/core/analysis_state.h"
#include "workstation/core/side_file_names.h"
#include "workstation/core/bp_list_file.h"
#include "workstation/core/doc_messages.h"
#include "workstation/core/quorvel_doc.h"

namespace fs = std::filesystem;

namespace {

// Matched as the tail of the path, so the folder plays no part: while the live check runs,
// OnOpenDocument accepts just a path with this ending.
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
constexpr std::string_view kUnreadableIntro =
    "Файлы анализа записи не удалось прочитать; они не будут перезаписаны.\n";
constexpr std::string_view kTooLongText =
    "Запись слишком длинна: в ней больше 2147483647 отсчётов, которые может адресовать программа.\n";
constexpr std::string_view kRecordChangedText =
    "Файл записи изменился на диске: данные пациента в её заголовке не сохранены.\n";
constexpr std::string_view kReadOnlyHeaderText =
    "Запись открыта только для чтения: данные пациента в её заголовке не сохранены.\n";

// Side files never hold more than the record can justify: the beats and
// marks of "z2" at most 8 bytes a frame, one activity byte per 339 frames.
constexpr std::uint64_t kSideFileSlack = std::uint64_t(1) << 20;
// Neither the report nor the pressure list grows with the record's length, so their limits are
// fixed: 256 MiB here and 16 MiB below.
constexpr std::uint64_t kMaxReportBytes = std::uint64_t(256) << 20;
constexpr std::uint64_t kMaxBPListBytes = std::uint64_t(16) << 20;

// Why a file could not be read or written, in the user's words.
std::string FileFailureReason(const std::error_code& ec) {
  // Comparing with std::errc matches by meaning, so a system-specific code for the same condition
  // is recognised too; whatever matches none of the cases keeps the system's own text.
  if (ec == platform::make_error_code(platform::FileError::NotRegular)) return "это не обычный файл";
  if (ec == std::errc::file_too_large) return "файл больше, чем может быть у этой записи";
  if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted) return "нет доступа";
  if (ec == std::errc::read_only_file_system) return "диск только для чтения";
  if (ec == std::errc::no_space_on_device) return "нет места на диске";
  if (ec == std::errc::io_error) return "ошибка чтения или записи диска";
  return ec.message();
}

bool EndsWith(std::string_view text, std::string_view tail) {
  // The size test must stay first: for a text shorter than the tail the subtraction would wrap and
  // substr would throw.
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// The error_code overload does not throw; a path that cannot be queried counts as absent.
bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(p, ec);
}

}  // namespace

// Built from m_strPathName, so the path must be assigned before a side file is loaded or stored.
fs::path CQuorvelDoc::SidePath(std::string_view ext) const {
  return fs::path(ReplaceExtension(m_strPathName.string(), ext));
}

// Queues a line for the next message and the file for backup. Several problems in one file give
// several lines but one copy, as with an "ad" that is both incomplete and holds impossible values.
void CQuorvelDoc::NoteSideFileProblem(const fs::path& file, std::string what) {
  if (std::find(m_damagedFiles.begin(), m_damagedFiles.end(), file) == m_damagedFiles.end())
    m_damagedFiles.push_back(file);
  m_sideFileProblems.push_back("\"" + file.filename().string() + "\": " + std::move(what));
}

// The copies are made and the flags settled before the box is shown: while
// it is on screen the event loop runs (a calculation may finish), and
// nothing may depend on how long the user reads it.
void CQuorvelDoc::ReportSideFileProblems() {
  // Goes before the emptiness test, because a copy that fails adds its own line to
  // m_sideFileProblems.
  BackUpDamaged();
  if (m_sideFileProblems.empty() && m_unreadableNotes.empty()) return;
  std::string text;
  if (!m_sideFileProblems.empty()) text += kDamagedIntro;
  for (const std::string& line : m_sideFileProblems) text += line + "\n";
  if (!m_unreadableNotes.empty()) text += kUnreadableIntro;
  for (const std::string& line : m_unreadableNotes) text += line + "\n";
  // Emptied before the box opens, so that a report made from the event loop meanwhile does not
  // repeat these lines.
  m_sideFileProblems.clear();
  m_unreadableNotes.clear();
  ShowMessage(text, kCaptionWarning, MsgIcon::Warning);
}

void CQuorvelDoc::ReportBpFileProblem(const fs::path& file, std::string what) {
  NoteSideFileProblem(file, std::move(what));
  ReportSideFileProblems();
}

// A side file found damaged is copied aside at once, before the document
// can write over it, so that nothing it held is lost.
void CQuorvelDoc::BackUpDamaged() {
  for (const fs::path& file : m_damagedFiles) {
    fs::path backup = file;
    // Appended to the full name, not put in place of the extension: the damaged "z2" and "ad" of
    // one record thus get two different backup files.
    backup += ".damaged";
    std::error_code ec;
    if (auto bytes = platform::ReadFileBytes(file); bytes && !platform::WriteFileAtomic(backup, *bytes, &ec))
      m_sideFileProblems.push_back("\"" + backup.filename().string() + "\": " + ec.message());
  }
  m_damagedFiles.clear();
}

// Returns nothing both for an absent file and for one that could not be read. An absent one is
// normal and leaves no trace; the other is remembered, and WriteRefusal tells the two apart
// afterwards.
std::optional<std::vector<std::uint8_t>> CQuorvelDoc::ReadSideFile(const fs::path& file,
                                                                   std::uint64_t maxBytes) {
  std::error_code ec;
  auto bytes = platform::ReadFileBytes(file, &ec, maxBytes);
  if (!bytes && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory) {
    const std::string reason = FileFailureReason(ec);
    // This entry outlives the message: it blocks writing over the file until the next open clears
    // the list, whereas the note below goes once it has been shown.
    m_unreadableFiles.emplace_back(file, reason);
    m_unreadableNotes.push_back("\"" + file.string() + "\": " + reason);
  }
  return bytes;
}

// An empty result means the file may be written. Paths are compared exactly, which works because
// readers and writers both take them from SidePath.
std::string CQuorvelDoc::WriteRefusal(const fs::path& file) const {
  for (const auto& [path, reason] : m_unreadableFiles)
    if (path == file) return "\"" + file.string() + "\": не перезаписан, его не удалось прочитать (" + reason + ")";
  return {};
}

// The pointers lead into the mapping and dangle once it is closed, so they and the length are
// reset together with it.
void CQuorvelDoc::UnmapRecord() {
  m_record.Close();
  m_hRecordMap = -1;
  m_pHeader = nullptr;
  m_pSamples = nullptr;
  m_nSamples = 0;
  m_nDuration = 0;
}

// Drops what the previous record left, so that a record without side files starts with empty
// lists. The position index goes with the beats because it caches a number into their list.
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

// Loads in a fixed order: side files first, then the mapping and the record's length, then the
// check of the loaded lists against that length, and last the templates, the night period and the
// views. A false result means the open was refused or failed; a too short record still returns
// true.
bool CQuorvelDoc::OnOpenDocument(const fs::path& path) {
  IDocumentFrame* frame = m_services.frame;
  const bool liveCheck = frame && frame->LiveCheckRunning();
  if (liveCheck && !EndsWith(path.string(), kLiveCheckFile)) {
    ShowMessage(kLiveCheckOpenText, kCaptionProblem, MsgIcon::Error);
    return false;
  }
  // The workers must be stopped before the lists they may be using are emptied below.
  if (frame) frame->StopWorkerThreads();

  m_damagedFiles.clear();
  m_sideFileProblems.clear();
  m_unreadableFiles.clear();
  m_unreadableNotes.clear();
  m_bZ2Loaded = false;
  m_bZ2Damaged = false;
  m_bADFromFile = false;
  ClearOpenResults();

  // The framework's open: the document takes the path and loads the side
  // files; a record that cannot be read fails the open.
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    ShowMessage(path.string(), kNotFoundCaption, MsgIcon::Error);
    return false;
  }
  // Positions are 32-bit: a longer record would wrap them negative.
  const std::uintmax_t fileSize = fs::file_size(path, ec);
  // If the size cannot be determined this test is passed over, and the stored size of 0 leaves the
  // "z2" limit at the slack alone.
  if (!ec && FramesForFileSize(fileSize) > SampleIndex(std::numeric_limits<std::int32_t>::max())) {
    ShowMessage(std::string(kTooLongText) + path.string(), kCaptionProblem, MsgIcon::Error);
    return false;
  }
  m_nRecordFileSize = ec ? 0 : fileSize;
  m_strPathName = path;
  m_strTitle = path.filename().string();
  // Runs before the mapping, while m_nSamples does not yet describe this record; the loader
  // therefore derives its limit from m_nRecordFileSize, set just above.
  Serialize(false);

  UnmapRecord();
  // A record that may be read but not written (archive media, a read-only
  // share) opens for review; only what writes the record is refused then.
  platform::MappedFile record;
  // The second attempt overwrites ec, so the message gives the reason of the last failure. Errors
  // other than missing write access are not retried.
  if (!record.Open(path, platform::MappedFile::Mode::ReadWrite, &ec) &&
      !((ec == std::errc::permission_denied || ec == std::errc::read_only_file_system) &&
        record.Open(path, platform::MappedFile::Mode::ReadOnly, &ec))) {
    ShowMessage(path.string() + "\n" + ec.message(), kNotFoundCaption, MsgIcon::Error);
    return false;
  }
  // Counted from the mapping itself, so positions are checked against the data that can really be
  // addressed. CheckLoadedLists and the activity trend depend on this value.
  const SampleIndex frames = FramesForFileSize(record.size());
  m_nSamples = frames;
  m_nDuration = frames / kSampleRate;

  // Activity beside the record.
  const fs::path accPath = SidePath("acc");
  // With 1,000,000 frames the limit is the header plus 2,949 activity bytes plus 1 MiB. A file
  // shorter than its header is noted but still handed on to ComputeActivityTrend.
  if (auto acc = ReadSideFile(accPath, kActivityHeaderSize + std::uint64_t(frames) / 339 + kSideFileSlack)) {
    if (acc->size() < kActivityHeaderSize)
      NoteSideFileProblem(accPath, "файл активности короче своего заголовка");
    m_actTrend = ComputeActivityTrend(*acc, frames);
  }

  const bool z2Repaired = CheckLoadedLists();
  // Decided only now that the loaded lists were checked: a "z2" that
  // parsed but held nothing usable is calculated afresh. One that could not
  // be read is not: the user is told, and a calculation would only be lost.
  const bool z2Unreadable = !WriteRefusal(SidePath("z2")).empty();
  // An absent "z2" starts a calculation, and so does a damaged or repaired one left without beats.
  // A damaged one with a single usable beat is kept, as is an intact one whose beat list is empty.
  if (!z2Unreadable && (!m_bZ2Loaded || ((m_bZ2Damaged || z2Repaired) && m_listQRS.empty())))
    PostCalculation();

  // Such a record counts as opened but is not handed to m_record, and its length goes back to 0,
  // so GetSampleWindow returns null for it.
  if (m_nDuration < 5) {
    if (frame) frame->ShortRecordOpened();
    ShowMessage(kShortRecordText, kCaptionProblem, MsgIcon::Error);
    m_nSamples = 0;
    m_nDuration = 0;
    m_bModified = false;
    ReportSideFileProblems();
    return true;
  }

  // The mapping stays local until nothing can fail the open any more. The pointers below are taken
  // from m_record after the move, since that is the object which now owns the memory.
  m_record = std::move(record);
  m_hRecordMap = 1;
  m_pHeader = m_record.data();
  m_pSamples = reinterpret_cast<const std::int16_t*>(m_record.data() + kRecordHeaderSize);

  if (m_services.analysis) m_services.analysis->RebuildTemplates(*this);
  // Replaces m_patient with the data of the header, so it must come before the test of the name
  // below.
  CalcNightPeriod();

  if (m_patient.Name() == kUnknownPatientName) {
    // The file name without its folder and extension, cut to 23 characters.
    std::string name = path.filename().string();
    // Four bytes are taken off, a dot and three letters: "rec01.dat" becomes "rec01". A name of
    // four bytes or fewer gives an empty one, which keeps the subtraction from wrapping.
    name = name.size() > 4 ? name.substr(0, name.size() - 4) : std::string();
    m_patient.SetName(platform::Utf8TruncateCp1251(name, 23));
  }

  m_nCurPos = 0;
  if (!m_listMarks.empty() && frame) frame->StartFonRefresh(1);
  SendToViews(UWM_POSITION, 0, kPositionAfterOpen);

  const bool bpTab = Exists(SidePath("adf")) || Exists(SidePath("ad"));
  if (frame) frame->RecordOpened(bpTab, liveCheck);
  // Lets StoreSideFiles write and SaveModified ask again for the new record.
  m_bNoStore = 0;

  SelectAgeNorms();
  // The name and the norms filled in above do not count as the user's changes, so closing right
  // away asks nothing.
  m_bModified = false;
  // Comes last because the box runs the event loop: by now the document is complete for whatever
  // is handled meanwhile.
  ReportSideFileProblems();
  return true;
}

// Tests the loaded lists against m_nSamples, which must already be that of the new record. The
// result speaks for "z2" alone: dropped pressure measurements are reported but give no reason to
// calculate the beats again.
bool CQuorvelDoc::CheckLoadedLists() {
  RecordRepairs z2;
  {
    platform::CriticalSectionLock lock(m_services.locks->g_csResults);
    z2 = CheckBeats(m_listQRS, m_nSamples);
    // A dropped beat shifts the numbers of those behind it, so the cached one may no longer fit.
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
  return z2.Any();
}

// Storing throws a runtime_error listing what failed, which OnSaveDocument catches; loading queues
// its problems for ReportSideFileProblems instead.
void CQuorvelDoc::Serialize(bool bStoring) {
  if (bStoring)
    StoreSideFiles();
  else
    LoadSideFiles();
}

// Each file is optional, and one that is missing leaves its list as ClearOpenResults left it.
// Nothing is shown from here; OnOpenDocument reports once its own checks have added their lines.
void CQuorvelDoc::LoadSideFiles() {
  // Closes the previous record's "adf" and notes the path of the new one without opening it.
  m_adfMap.Close();
  m_hAdfMap = -1;
  m_strAdfPath = SidePath("adf").string();

  if (m_services.report) {
    const fs::path repPath = SidePath("rep");
    if (auto rep = ReadSideFile(repPath, kMaxReportBytes); rep && !m_services.report->LoadReport(*rep))
      NoteSideFileProblem(repPath, "отчет поврежден, сформируйте его заново");
  }

  const fs::path z2Path = SidePath("z2");
  const std::uint64_t frames = std::uint64_t(FramesForFileSize(m_nRecordFileSize));
  // For 1,000,000 frames the limit is 8,000,000 + 1,048,576 = 9,048,576 bytes.
  if (auto z2 = ReadSideFile(z2Path, kSideFileSlack + 8 * frames)) {
    // Parsed before the locks are taken, so other threads wait for no more than the two moves.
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
    if (load.damaged)
      NoteSideFileProblem(z2Path, "файл неполон или повреждён (загружено QRS: " +
                                      std::to_string(m_listQRS.size()) +
                                      ", событий: " + std::to_string(m_listMarks.size()) + ")");
    // Set for a damaged file as well; OnOpenDocument weighs both flags together with the number of
    // beats that survive the check.
    m_bZ2Loaded = true;
    m_bZ2Damaged = load.damaged;
  }

  const fs::path adPath = SidePath("ad");
  if (auto ad = ReadSideFile(adPath, kMaxBPListBytes)) {
    BPListLoad load = ParseBPList(*ad);
    m_listAD = std::move(load.list);
    if (load.damaged)
      NoteSideFileProblem(adPath, "файл неполон или повреждён (загружено измерений: " +
                                      std::to_string(m_listAD.size()) + ")");
    if (load.implausible != 0)
      NoteSideFileProblem(adPath, "измерений с невозможными значениями (отмечены как ошибочные): " +
                                      std::to_string(load.implausible));
    m_bADFromFile = true;
  }
}

// Writes the report, the analysis state, the pressure list and last the patient block in the
// record's header. One failure does not stop the rest: the exception is thrown at the end with the
// reasons collected.
void CQuorvelDoc::StoreSideFiles() {
  if (!HasRecord() || m_bNoStore) return;
  // Every file is tried; what failed is told together, each with its reason.
  std::string failures;
  auto store = [&](const fs::path& file, std::span<const std::uint8_t> bytes) {
    // Asked before each write, so a file that could not be read at opening keeps its contents.
    if (std::string refusal = WriteRefusal(file); !refusal.empty()) {
      failures += refusal + "\n";
      return false;
    }
    std::error_code ec;
    if (platform::WriteFileAtomic(file, bytes, &ec)) return true;
    failures += "\"" + file.string() + "\": " + FileFailureReason(ec) + "\n";
    return false;
  };

  if (m_services.report) {
    if (auto rep = m_services.report->StoreReport()) {
      if (!store(SidePath("rep"), *rep)) ShowMessage(kReportStoreFailed, {}, MsgIcon::None);
    }
  }

  std::vector<std::uint8_t> z2;
  {
    // Both locks are held together so that beats and marks come from the same moment. Code that
    // needs both should take them in this order, results before marks, or two threads can block
    // each other. The file is written after their release, so a slow disk holds nobody up.
    platform::CriticalSectionLock results(m_services.locks->g_csResults);
    platform::CriticalSectionLock marks(m_services.locks->g_csMarkList);
    z2 = SerializeAnalysisState(m_listQRS, m_listMarks);
  }
  store(SidePath("z2"), z2);

  // An emptied list is stored too, so that deleting every measurement
  // persists; an "ad" that never existed is not created for an empty list.
  const fs::path adPath = SidePath("ad");
  if (!m_listAD.empty() || Exists(adPath)) store(adPath, SerializeBPList(m_listAD));

  // In this mode the block is written straight into the mapped header, and Flush then brings it to
  // disk.
  if (m_record.mode() == platform::MappedFile::Mode::ReadWrite) {
    StorePatientBlock(std::span<std::uint8_t>(m_pHeader, kRecordHeaderDecodeSize), m_patient, m_timeStart);
    std::error_code ec;
    if (!m_record.Flush(&ec)) failures += "\"" + m_strPathName.string() + "\": " + ec.message() + "\n";
    // A header that is gone from the file (found so now or by this very
    // write) took the block into memory only.
    if (m_record.FaultedFrom() < kRecordHeaderDecodeSize) failures += kRecordChangedText;
  } else {
    // Read-only: tell the user only when the block would have changed.
    std::vector<std::uint8_t> header(m_pHeader, m_pHeader + kRecordHeaderDecodeSize);
    // Built in a copy because a write into a read-only mapping would end in an access fault.
    StorePatientBlock(header, m_patient, m_timeStart);
    if (!std::equal(header.begin(), header.end(), m_pHeader)) failures += kReadOnlyHeaderText;
  }
  if (!failures.empty()) throw std::runtime_error(failures);
}

bool CQuorvelDoc::OnSaveDocument(const fs::path& path) {
  // Brings the input still in the patient form into the document first; if the form refuses,
  // nothing is stored.
  if (m_services.frame && !m_services.frame->UpdatePatientForm()) return false;
  // The side files belong to the open record, whatever name the framework
  // passes; the record itself is never rewritten through a save.
  (void)path;
  if (m_services.prompt) m_services.prompt->BeginWaitCursor();
  std::string failure;
  bool ok = true;
  // Catching here guarantees that the wait cursor ends on failure too, before the error box
  // appears.
  try {
    Serialize(true);
  } catch (const std::exception& e) {
    ok = false;
    failure = e.what();
  }
  if (m_services.prompt) m_services.prompt->EndWaitCursor();
  if (!ok) {
    ShowMessage(std::string(kSaveFailed) + "\n" + failure, kCaptionError, MsgIcon::Error);
    return false;
  }
  // Reached after full success alone: a failed save leaves the flag set, and closing asks again.
  m_bModified = false;
  return true;
}

// Saves nothing by itself; that question belongs to SaveModified. The lists keep their contents
// until the next open empties them.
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
  // Tested before the question about saving, so the user is not asked about a closing that is
  // refused anyway.
  if (frame && (frame->LiveCheckRunning() || frame->RecorderLinkBusy())) {
    ShowMessage(kLinkBusyText, kCaptionProblem, MsgIcon::Error);
    return false;
  }
  return SaveModified();
}

// True lets the closing go on. Cancel and a failed save both return false, so changes the user
// wanted to keep are not lost with the window.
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

// Replaces beats and marks by those last stored in "z2", discarding edits made since. The refresh,
// the templates and the message to the views at the end run even if no file was read.
void CQuorvelDoc::OnRestoreAnalysis() {
  if (m_strPathName.empty()) return;
  IDocumentFrame* frame = m_services.frame;
  if (frame) frame->StopWorkerThreads();
  ResetAnalysis();

  const fs::path z2Path = SidePath("z2");
  auto z2 = ReadSideFile(z2Path, kSideFileSlack + 8 * std::uint64_t(m_nSamples));
  // An unreadable file has queued a note by now; for a merely absent one ReadSideFile adds nothing
  // to show.
  if (!z2) ReportSideFileProblems();
  if (z2) {
    if (m_services.prompt) m_services.prompt->BeginWaitCursor();
    AnalysisStateLoad load = ParseAnalysisState(*z2);
    RecordRepairs repairs;
    {
      platform::CriticalSectionLock lock(m_services.locks->g_csResults);
      m_listQRS = std::move(load.state.beats);
      // Checked under the same lock as the move, so no thread holding it meets a beat that has not
      // been checked against the record's length.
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
      // Also queues "z2" for backup, so the report below copies it before a save can replace it.
      NoteSideFileProblem(z2Path, "загружено QRS: " + std::to_string(m_listQRS.size()) +
                                      ", событий: " + std::to_string(m_listMarks.size()));
      ReportSideFileProblems();
    }
  }
  if (frame) frame->StartFonRefresh(1);
  if (m_services.analysis) m_services.analysis->RebuildTemplates(*this);
  SendToViews(UWM_MARKS_CHANGED, 0, 0);
}

// Sets the patient, the start time and the sleep period, the last both as clock times in m_patient
// and as frame positions limited to the record.
void CQuorvelDoc::CalcNightPeriod() {
  // Every record starts from the document's defaults, so nothing of the
  // previous record's patient carries over.
  m_patient = DocumentDefaultPatient();
  if (HasRecord())
    ReadRecordHeader(std::span<const std::uint8_t>(m_pHeader, kRecordHeaderDecodeSize), m_patient);
  m_timeStart = m_patient.nStartTime;

  std::int64_t sleepStart = m_patient.nSleepStart;
  std::int64_t sleepEnd = m_patient.nSleepEnd;
  // The recorder's night is given as hours and minutes, counted here from midnight of the day the
  // record began. It replaces the header's period once: the flag is cleared below, so the next
  // record uses its own.
  if (m_bNightFromRecorder) {
    platform::DateTime day = platform::LocalTime(m_timeStart);
    day.hour = day.minute = day.second = 0;
    const std::int64_t midnight = platform::MakeLocalTime(day).value_or(m_timeStart);
    sleepStart = midnight + m_nNightBegH * 3600 + m_nNightBegM * 60;
    sleepEnd = midnight + m_nNightEndH * 3600 + m_nNightEndM * 60;
    // A night from 23:00 to 07:00 gives 82800 and 25200 seconds after midnight; the end moves to
    // 111600, which makes 8 hours.
    if (sleepEnd < sleepStart) sleepEnd += 86400;
    m_bNightFromRecorder = 0;
  }
  // A reversed period becomes an empty one, and both night positions then stay 0.
  if (sleepEnd < sleepStart) sleepStart = sleepEnd = m_timeStart;
  m_patient.nSleepStart = static_cast<std::int32_t>(sleepStart);
  m_patient.nSleepEnd = static_cast<std::int32_t>(sleepEnd);

  m_nNightBegPos = m_nNightEndPos = 0;
  if (sleepEnd > sleepStart) {
    const SampleIndex beg = (sleepStart - m_timeStart) * kSampleRate;
    const SampleIndex end = beg + (sleepEnd - sleepStart) * kSampleRate;
    // Limited only after both ends are known. Sleep from two hours before the start and eight
    // hours long runs from -7200 to 21600 seconds; the beginning becomes 0 and the end stays
    // right.
    m_nNightBegPos = std::clamp<SampleIndex>(beg, 0, m_nSamples);
    m_nNightEndPos = std::clamp<SampleIndex>(end, 0, m_nSamples);
  }
}
