// Record truncation: cutting off the start of the record before the current
// position, or its end from the current position on, in the record file
// itself.
//
// The start cut writes the kept frames behind the unchanged header into a
// temporary file that replaces the record only once it is complete; the end
// cut shortens the file and maps it again. Either way a failure leaves the
// record file and the document as they were, apart from a failed remapping
// after the replacement, which leaves the document without a record.

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "platform/fileio.h"
#include "workstation/core/doc_messages.h"
#include "workstation/core/quorvel_doc.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTooShortText = "Невозможно усечь файл, t<1 мин.";
constexpr std::string_view kQuestionCaption = " Информация";
constexpr std::string_view kStartQuestion = "Информация будет удалена до текущей позиции.\nПродолжить?";
constexpr std::string_view kEndQuestion = "Начиная с текущей позиции информация будет удалена\nПродолжить?";
constexpr std::string_view kStateBusyText = "Файл *.z2 не может быть удален (занят приложением)";
constexpr std::string_view kCutFailedText = "Не удалось усечь файл записи: ";
constexpr std::string_view kRemapFailedText = "Усечённый файл записи не удалось открыть заново: ";
constexpr std::string_view kFileInUseText = "файл открыт другой программой";
constexpr std::string_view kReadOnlyRecordText = "запись открыта только для чтения";

// A cut must leave at least a minute of record.
constexpr SampleIndex kMinKeptFrames = SampleIndex(60) * kSampleRate;

// A busy file gets the document's own wording; for any other error the system's message is shown
// as it is.
std::string Reason(const std::error_code& ec) {
  return ec == std::errc::device_or_resource_busy ? std::string(kFileInUseText) : ec.message();
}

}  // namespace

// Succeeds when there is no z2 file beside the record or when it could be removed. False comes
// back only after the user has seen the message.
bool CQuorvelDoc::RemoveStateFile() {
  const fs::path z2 = SidePath("z2");
  std::error_code ec;
  if (!fs::exists(z2, ec)) return true;
  if (fs::remove(z2, ec)) return true;
  ShowMessage(kStateBusyText, kCaptionProblem, MsgIcon::Error);
  return false;
}

// Queues UWM_CALC and returns at once, so callers can finish their own work first. Without a frame
// sink nothing is queued.
void CQuorvelDoc::PostCalculation() {
  if (!m_services.frameSink) return;
  platform::WindowMessage msg;
  msg.code = UWM_CALC;
  m_services.frameSink->Post(std::move(msg));
}

// Views are notified synchronously and may read the position while they handle a notice, so
// m_nCurPos is set before each send. After a start cut newPos is 0, and the two notices then
// differ only in their last argument.
void CQuorvelDoc::AfterCut(SampleIndex newPos) {
  m_nCurPos = 0;
  SendToViews(UWM_POSITION, 0, kPositionAfterOpen);
  m_nCurPos = newPos;
  SendToViews(UWM_POSITION, m_nCurPos, 0);
}

// The checks common to both cuts. An empty result means the cut must not go on, and `refusal` then
// holds what the command returns; otherwise `refusal` is left alone and the value tells whether a
// calculation was running. Callers must therefore test the optional itself before reading the bool
// in it.
std::optional<bool> CQuorvelDoc::BeginCut(SampleIndex kept, std::string_view question, TruncateResult& refusal) {
  // Exactly kMinKeptFrames is enough; one frame less is refused.
  if (kept < kMinKeptFrames) {
    ShowMessage(kTooShortText, kCaptionProblem, MsgIcon::Error);
    refusal = TruncateResult::TooShort;
    return std::nullopt;
  }
  // Tested before the question, so the user is not asked to confirm a cut that cannot be made.
  if (m_record.mode() != platform::MappedFile::Mode::ReadWrite) {
    ShowMessage(std::string(kCutFailedText) + std::string(kReadOnlyRecordText), kCaptionProblem, MsgIcon::Error);
    refusal = TruncateResult::Failed;
    return std::nullopt;
  }
  if (ShowMessage(question, kQuestionCaption, MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes) {
    refusal = TruncateResult::Declined;
    return std::nullopt;
  }
  // Shortening a file that another process maps would crash that process.
  if (!m_record.ExclusiveLock()) {
    ShowMessage(std::string(kCutFailedText) + std::string(kFileInUseText), kCaptionProblem, MsgIcon::Error);
    refusal = TruncateResult::Failed;
    return std::nullopt;
  }
  // Read before the workers are stopped, because afterwards the answer would be lost. The caller
  // needs it to ask for the calculation again.
  const bool calculating = m_services.frame && m_services.frame->CalculationRunning();
  // Comes last, so a refused cut leaves the workers running. From here on no worker can touch the
  // document, which lets the callers replace the mapping and edit the lists.
  if (m_services.frame) m_services.frame->StopWorkerThreads();
  return calculating;
}

// Frame numbers count from the start of the record, so this cut moves every one that remains.
// Blood-pressure times are shifted, while beats, marks and the position index are emptied and left
// to a new calculation. Nothing in the document changes until the new file is committed.
TruncateResult CQuorvelDoc::OnDeleteFileStart() {
  if (!HasRecord()) return TruncateResult::NoRecord;
  // With the position at frame 100000 of 500000, cut is 100000 and kept is 400000. The clamp keeps
  // both from going negative or past the record.
  const SampleIndex cut = std::clamp<SampleIndex>(m_nCurPos, 0, m_nSamples);
  const SampleIndex kept = m_nSamples - cut;
  TruncateResult refusal = TruncateResult::Done;
  const std::optional<bool> started = BeginCut(kept, kStartQuestion, refusal);
  if (!started) return refusal;
  WaitCursor wait(m_services.prompt);
  const bool calculating = *started;

  // The new record: the header as it is, then the kept frames.
  const fs::path path = m_strPathName;
  {
    // The kept frames are written straight from the current mapping, so the record must stay
    // mapped until this block is done.
    platform::AtomicFileWriter out(path);
    std::error_code ec;
    const std::uint8_t* base = m_record.data();
    // The casts come before the multiplication, so byte offsets are computed in std::size_t. A
    // frame is one 16-bit sample per channel: frame n starts n * kChannels * 2 bytes after the
    // header.
    const std::size_t from = kRecordHeaderSize + static_cast<std::size_t>(cut) * kChannels * sizeof(std::int16_t);
    const std::size_t bytes = static_cast<std::size_t>(kept) * kChannels * sizeof(std::int16_t);
    // The chain stops at the first step that fails, so ec holds the reason of that step.
    if (!out.Open(&ec) || !out.Write(std::span<const std::uint8_t>(base, kRecordHeaderSize), &ec) ||
        !out.Write(std::span<const std::uint8_t>(base + from, bytes), &ec) || !out.Commit(&ec)) {
      ShowMessage(std::string(kCutFailedText) + Reason(ec), kCaptionProblem, MsgIcon::Error);
      // BeginCut stopped the calculation, and the record is unchanged, so it is asked for again.
      if (calculating) PostCalculation();
      return TruncateResult::Failed;
    }
  }

  // Shift first, then drop what became negative. After a cut of 100000 a measurement at 100500
  // moves to 500, one at 100000 moves to 0 and stays, and one at 99000 becomes -1000 and goes.
  for (S_AD& m : m_listAD) m.nTime -= static_cast<std::int32_t>(cut);
  std::erase_if(m_listAD, [](const S_AD& m) { return m.nTime < 0; });
  ResetAnalysis();
  RemoveStateFile();
  // Whole seconds only: a cut of two and a half seconds moves the start time by 2.
  m_timeStart += cut / kSampleRate;

  UnmapRecord();
  std::error_code ec;
  // Opened as a local and moved into m_record only on success, so a failed open never reaches the
  // member.
  platform::MappedFile record;
  if (!record.Open(path, platform::MappedFile::Mode::ReadWrite, &ec)) {
    ShowMessage(std::string(kRemapFailedText) + ec.message(), kCaptionProblem, MsgIcon::Error);
    // The beats, marks and index still hold frame numbers of the old record, so they are emptied
    // on this path too.
    m_listQRS.clear();
    {
      // The mark list is changed only under this lock, in a scope of its own so that it is
      // released before the views are notified.
      platform::CriticalSectionLock lock(m_services.locks->g_csMarkList);
      m_listMarks.clear();
    }
    m_posIndex.Clear();
    AfterCut(0);
    return TruncateResult::Failed;
  }
  m_record = std::move(record);
  m_hRecordMap = 1;
  // Both pointers lead into the mapping and have to be set again whenever it is replaced.
  m_pHeader = m_record.data();
  m_pSamples = reinterpret_cast<const std::int16_t*>(m_record.data() + kRecordHeaderSize);
  // The count comes from the real file size; the division drops an incomplete last frame.
  m_nSamples = static_cast<SampleIndex>((m_record.size() - kRecordHeaderSize) / (kChannels * sizeof(std::int16_t)));
  m_nDuration = m_nSamples / m_nSampleRate;

  m_listQRS.clear();
  m_listQRS.shrink_to_fit();
  {
    platform::CriticalSectionLock lock(m_services.locks->g_csMarkList);
    m_listMarks.clear();
  }
  m_posIndex.Clear();
  // Points the classifier at the new samples (the slots are empty).
  if (m_services.analysis) m_services.analysis->RebuildTemplates(*this);
  // Posted whether or not a calculation was running, since the beat and mark lists are now empty.
  PostCalculation();
  AfterCut(0);
  SetModifiedFlag();
  SendToViews(UWM_PATIENT_CHANGED, 0, 0);
  return TruncateResult::Done;
}

// Frames before the cut keep their numbers, so the lists are trimmed here instead of being emptied
// as in the start cut.
TruncateResult CQuorvelDoc::OnDeleteFileEnd() {
  if (!HasRecord()) return TruncateResult::NoRecord;
  const SampleIndex kept = std::clamp<SampleIndex>(m_nCurPos, 0, m_nSamples);
  TruncateResult refusal = TruncateResult::Done;
  const std::optional<bool> started = BeginCut(kept, kEndQuestion, refusal);
  if (!started) return refusal;
  WaitCursor wait(m_services.prompt);
  const bool calculating = *started;

  std::error_code ec;
  const std::size_t size = kRecordHeaderSize + static_cast<std::size_t>(kept) * kChannels * sizeof(std::int16_t);
  if (!m_record.Resize(size, &ec)) {
    // The old mapping stays valid: the record is as it was.
    ShowMessage(std::string(kCutFailedText) + Reason(ec), kCaptionProblem, MsgIcon::Error);
    if (calculating) PostCalculation();
    return TruncateResult::Failed;
  }
  // The mapping may have moved while it was resized, so pointers taken before must not be used.
  m_pHeader = m_record.data();
  m_pSamples = reinterpret_cast<const std::int16_t*>(m_record.data() + kRecordHeaderSize);
  m_nSamples = static_cast<SampleIndex>((m_record.size() - kRecordHeaderSize) / (kChannels * sizeof(std::int16_t)));
  m_nDuration = m_nSamples / m_nSampleRate;
  RemoveStateFile();

  while (!m_listQRS.empty() && m_listQRS.back().nPos > m_nSamples) m_listQRS.pop_back();
  m_posIndex.Clear();
  if (m_services.analysis) m_services.analysis->RebuildTemplates(*this);
  {
    platform::CriticalSectionLock lock(m_services.locks->g_csMarkList);
    // Marks that start past the new end go; those reaching over it are shortened. With 50000
    // frames left, a mark from 49000 to 52000 gets nDur 1000.
    std::erase_if(m_listMarks, [this](const MarkRecord& m) { return m.nStart > m_nSamples; });
    for (MarkRecord& m : m_listMarks)
      if (m.End() > m_nSamples) m.nDur = static_cast<std::int32_t>(m_nSamples - m.nStart);
  }
  AfterCut(m_nSamples);
  // Only an interrupted calculation is asked for again; the results of a finished one still hold
  // for the frames that were kept.
  if (calculating) PostCalculation();
  std::erase_if(m_listAD, [this](const S_AD& m) { return m.nTime > m_nSamples; });
  if (m_services.frame) m_services.frame->ActivateClassifierTab();
  m_bADDone = 0;
  SetModifiedFlag();
  if (m_services.frame) m_services.frame->StartFonRefresh(0);
  SendToViews(UWM_PATIENT_CHANGED, 0, 0);
  return TruncateResult::Done;
}
