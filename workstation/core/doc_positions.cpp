// Positions: the broadcast of the current position, sample windows, clock
// texts and the beat at the current position.

#include <algorithm>
#include <cstdio>

#include "platform/oletime.h"
#include "workstation/core/doc_messages.h"
#include "workstation/core/quorvel_doc.h"

namespace {

std::string TwoDigits(int v) {
  char text[8];
  // The remainder shortens a year such as 2024 to "24" and keeps the text within its buffer.
  std::snprintf(text, sizeof text, "%.2d", v % 100);
  return text;
}

}  // namespace

std::span<const std::int16_t> CQuorvelDoc::Samples() const {
  if (!HasRecord() || !m_pSamples) return {};
  // Counts single values, not frames: each frame holds kChannels of them.
  return {m_pSamples, static_cast<std::size_t>(m_nSamples) * kChannels};
}

int CQuorvelDoc::SyncViews() {
  // The upper limit is m_nSamples itself, one past the last frame; FindQrsAtPos treats that
  // position as the last beat.
  m_nCurPos = std::clamp<SampleIndex>(m_nCurPos, 0, m_nSamples);
  SendToViews(UWM_POSITION, m_nCurPos, m_nWindow);
  return 0;
}

// Corrects pos and width in place, so the caller must go on with the changed values. Null means
// there is nothing to draw from.
const std::int16_t* CQuorvelDoc::GetSampleWindow(SampleIndex& pos, SampleIndex& width) const {
  if (!HasRecord() || !m_pSamples || m_nSamples <= 0) return nullptr;
  if (pos < 0) pos = 0;
  // A window wider than the record would reach past the mapping.
  width = std::clamp<SampleIndex>(width, 0, m_nSamples);
  // A window past the end moves back by its width and 512 frames more. With 10000 frames, position
  // 9800 and width 1000 it starts at 8488; with width 9900 it starts at 0.
  if (pos + width > m_nSamples) pos = m_nSamples - std::min<SampleIndex>(width + 512, m_nSamples);
  return m_pSamples + pos * kChannels;
}

std::string CQuorvelDoc::FormatPosTime(SampleIndex pos, bool withDate) const {
  // A position before the start shows the start time, and the max keeps a rate of 0 from dividing
  // by zero.
  const std::int64_t seconds = pos > 0 ? pos / std::max(1, m_nSampleRate) : 0;
  const platform::DateTime t = platform::LocalTime(m_timeStart + seconds);
  std::string text;
  if (withDate)
    text = TwoDigits(t.day) + "." + TwoDigits(t.month) + "." + TwoDigits(t.year) + " ";
  return text + TwoDigits(t.hour) + ":" + TwoDigits(t.minute) + ":" + TwoDigits(t.second);
}

std::string CQuorvelDoc::FormatPosDateTime(SampleIndex pos) const {
  const std::int64_t seconds = pos > 0 ? pos / std::max(1, m_nSampleRate) : 0;
  const platform::DateTime t = platform::LocalTime(m_timeStart + seconds);
  return TwoDigits(t.hour) + ":" + TwoDigits(t.minute) + " " + TwoDigits(t.day) + "." +
         TwoDigits(t.month) + "." + TwoDigits(t.year);
}

// A duration, not a clock time: hours run on past 24, so 90061 seconds give "25:01:01".
std::string FormatSamplesHms(SampleIndex frames) {
  const std::int64_t seconds = frames > 0 ? FramesToMs(frames) / 1000 : 0;
  const std::int64_t hours = seconds / 3600;
  char text[48];
  std::snprintf(text, sizeof text, "%.2lld:%.2lld:%.2lld", static_cast<long long>(hours),
                static_cast<long long>(seconds / 60 - hours * 60), static_cast<long long>(seconds % 60));
  return text;
}

// Empty only when there are no beats. The last answer is cached by position, so whoever changes
// the beat list has to clear m_posIndex.
std::optional<std::size_t> CQuorvelDoc::FindQrsAtPos() {
  const std::size_t n = m_listQRS.size();
  if (n == 0) {
    m_posIndex.Clear();
    return std::nullopt;
  }
  // While the whole record is being calculated the list keeps growing.
  if (m_services.frame && m_services.frame->CalculationRunning()) {
    m_posIndex.cachedPos = m_nCurPos;
    m_posIndex.cachedBeat = 0;
    return 0;
  }
  if (m_nCurPos == m_nSamples) {
    m_posIndex.cachedPos = m_nCurPos;
    m_posIndex.cachedBeat = n - 1;
    return n - 1;
  }
  if (m_nCurPos == m_posIndex.cachedPos) {
    // The bound is tested because the list may have become shorter since the number was cached.
    if (m_posIndex.cachedBeat && *m_posIndex.cachedBeat < n) return m_posIndex.cachedBeat;
    return 0;
  }
  m_posIndex.cachedPos = m_nCurPos;
  // The first beat after the current position, else the last beat.
  auto it = std::upper_bound(m_listQRS.begin(), m_listQRS.end(), m_nCurPos,
                             [](SampleIndex pos, const QrsBeatRecord& b) { return pos < b.nPos; });
  std::size_t index = it == m_listQRS.end() ? n - 1 : static_cast<std::size_t>(it - m_listQRS.begin());
  m_posIndex.cachedBeat = index;
  return index;
}

std::optional<MarkRecord> CQuorvelDoc::ArtefactMarkFor(const MarkRecord& sel) const {
  const bool range = sel.nType == kSelectionRange;
  // The type is validated before it serves as an index into m_markTypes.
  const bool countedMark = sel.nType >= 2 && IsValidMarkType(sel.nType) && m_markTypes[sel.nType].bByCount;
  if (!range && !countedMark) return std::nullopt;
  MarkRecord pending = sel;
  // Widens the range by 2 frames in front and 4 behind: start 100 with duration 50 becomes 98 with
  // 56, ending at 154 instead of 150.
  pending.nStart = sel.nStart - 2;
  pending.nDur = sel.nDur + 6;
  pending.nType = kSelectionRange;
  return pending;
}

void CQuorvelDoc::OnJumpToExtreme(int commandId) {
  if (!HasRecord() || commandId < ID_MIN_NN || commandId > ID_MAX_RR) return;
  CalcRateSummary();
  // Relies on the six command codes being consecutive and in the order of m_rateExtremes: 32805
  // gives 0 and 32810 gives 5.
  const RateExtreme extreme = m_rateExtremes[commandId - ID_MIN_NN];
  m_nCurPos = extreme.nPos;
  SyncViews();
  // Adds 200 frames on either side: an extreme at 5000 of width 300 selects 700 frames from 4800.
  SendToViews(UWM_SELECT_RANGE, extreme.nPos - 200, extreme.nWidth + 400);
}
