/*
 * Changes single measurements or the whole list, and looks measurements up by time. The edits that
 * write pressures into a measurement finish with UpdateDerivedValues, so pulse pressure and
 * product keep matching them. The lookups take the first hit in scan order, so they find the
 * nearest measurement only in a list sorted by time.
 */
#include "workstation/bp/bp_editing.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "platform/text.h"

namespace {

std::string CommentBytes(const S_AD& m) {
  std::size_t n = 0;
  while (n < S_AD::kCommentSize && m.szComment[n] != 0) ++n;
  return std::string(m.szComment, n);
}

void SetCommentBytes(S_AD& m, std::string_view cp1251) {
  const std::size_t n = std::min(cp1251.size(), S_AD::kCommentSize - 1);
  // Clearing the whole field removes the rest of a longer old comment and, with one byte held back
  // above, leaves the text zero-terminated.
  std::fill(std::begin(m.szComment), std::end(m.szComment), 0);
  std::copy_n(cp1251.data(), n, m.szComment);
}

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

}  // namespace

void ToggleMeasurementExclusion(S_AD& m) {
  // Flipped first, so Valid() below tells the new state.
  m.nFlags ^= S_AD::kFlagExcluded;
  std::string comment = CommentBytes(m);
  if (!m.Valid()) {
    comment = platform::Utf8ToCp1251(kExcludedPrefix) + comment;
  } else {
    // Searched without the last byte of the prefix, so the mark is still found when that byte is
    // gone; leading spaces are trimmed afterwards.
    const std::string mark = platform::Utf8ToCp1251(kExcludedPrefix.substr(0, kExcludedPrefix.size() - 1));
    const std::size_t at = comment.find(mark);
    if (at != std::string::npos) {
      comment.erase(at, mark.size());
      const std::size_t first = comment.find_first_not_of(' ');
      comment.erase(0, first == std::string::npos ? comment.size() : first);
    }
  }
  SetCommentBytes(m, comment);
}

S_AD EditDefaults(S_AD m) {
  if (m.nSys == 0) m.nSys = 120;
  if (m.nDia == 0) m.nDia = 80;
  // With no SBP and a DBP of 130, SBP becomes 120 and DBP drops to 90.
  if (m.nDia >= m.nSys) m.nDia -= 40;
  return m;
}

void BpCorrection::Recompute() {
  const int ds = DeltaSys(), dd = DeltaDia();
  for (int i = 0; i < 2; ++i) {
    // Each value is checked on its own; one that would leave the range keeps its previous
    // corrected value.
    if (InRange(nDeviceSys[i] - ds, kEditSysMin, kEditSysMax)) nNewSys[i] = nDeviceSys[i] - ds;
    if (InRange(nDeviceDia[i] - dd, kEditDiaMin, kEditDiaMax)) nNewDia[i] = nDeviceDia[i] - dd;
  }
}

void UpdateDerivedValues(S_AD& m) {
  m.nPulsePressure = m.nSys - m.nDia;
  m.nProduct = m.nPulse * m.nSys / 100;
  // A mean of 0 stays 0 instead of being filled in.
  if (m.nMean != 0) m.nMean = m.nDia + (m.nSys - m.nDia) / 3;
}

BpEditError ApplyMeasurementEdit(S_AD& m, int sys, int dia, int pulse) {
  // All checks come before the first write, so a refused edit leaves the measurement unchanged.
  if (!InRange(sys, kEditSysMin, kEditSysMax)) return BpEditError::SysRange;
  if (!InRange(dia, kEditDiaMin, kEditDiaMax)) return BpEditError::DiaRange;
  if (!InRange(pulse, kEditPulseMin, kEditPulseMax)) return BpEditError::PulseRange;
  if (dia >= sys) return BpEditError::SysNotAboveDia;
  m.nSys = sys;
  m.nDia = dia;
  m.nPulse = pulse;
  UpdateDerivedValues(m);
  return BpEditError::None;
}

bool ApplyCorrectionToAll(std::vector<S_AD>& list, int deltaSys, int deltaDia) {
  bool changed = false;
  for (S_AD& m : list) {
    bool touched = false;
    // SBP and DBP move independently, in excluded measurements too; a pressure of 0 or one that
    // would leave the range stays as it is.
    if (m.nSys > 0 && InRange(m.nSys - deltaSys, kEditSysMin, kEditSysMax) && deltaSys != 0) {
      m.nSys -= deltaSys;
      touched = true;
    }
    if (m.nDia > 0 && InRange(m.nDia - deltaDia, kEditDiaMin, kEditDiaMax) && deltaDia != 0) {
      m.nDia -= deltaDia;
      touched = true;
    }
    if (touched) {
      UpdateDerivedValues(m);
      changed = true;
    }
  }
  return changed;
}

std::optional<std::size_t> NextValidMeasurement(const std::vector<S_AD>& list, SampleIndex pos) {
  // A measurement exactly at pos is passed over, so repeated steps move on.
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].Valid() && list[i].nTime > pos) return i;
  return std::nullopt;
}

std::optional<std::size_t> PreviousValidMeasurement(const std::vector<S_AD>& list, SampleIndex pos) {
  for (std::size_t i = list.size(); i-- > 0;)
    if (list[i].Valid() && list[i].nTime < pos) return i;
  return std::nullopt;
}

int MeasurementRowForPosition(const std::vector<S_AD>& list, SampleIndex pos) {
  if (list.empty()) return -1;
  // Excluded measurements count here, and a position past the end gives the last row. With times
  // 100, 200 and 300, position 150 gives row 1 and 400 gives row 2.
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].nTime >= pos) return int(i);
  return int(list.size()) - 1;
}
