// QRS editing and hand-set marks of the ECG strip.

#include <algorithm>

#include "workstation/analysis/interval_meter.h"
#include "workstation/analysis/rematch_supra.h"
#include "workstation/core/doc_messages.h"
#include "workstation/views/strip_model.h"

namespace {

constexpr const char* kProblem = "Проблема";
// Frames are 2.5 ms apart, as the interval arithmetic of the strip model shows, so 76 frames are
// 190 ms, and the widths below, 36 and 54 frames, are 90 and 135 ms.
constexpr SampleIndex kMinBeatGap = 76;    // frames between two complexes, at least
constexpr int kNarrowWidth = 36;           // frames of a hand-inserted QRS
constexpr int kWideWidth = 54;             // ... of class 2 or 4
constexpr std::int32_t kBookmarkFrames = 400;
constexpr int kRematchRefreshMs = 100;

void Tell(CQuorvelDoc& doc, const char* text) {
  if (IUserPrompt* prompt = doc.Prompt()) prompt->MessageBox(text, kProblem, MsgButtons::Ok, MsgIcon::Warning);
}

}  // namespace

// Builds the record that EditQrsAtPoint hands to InsertQrs. Position, class and width are filled
// in before the interval meter gets the beat. The list itself is not touched here.
QrsBeatRecord CStripModel::NewBeatAt(SampleIndex p, std::int32_t beatClass) const {
  CQuorvelDoc& doc = *Doc();
  QrsBeatRecord beat;
  beat.nPos = static_cast<std::int32_t>(p);
  beat.nClass = beatClass;
  beat.nWidth = (beatClass == BeatClass::Blocked || beatClass == BeatClass::Ventricular) ? kWideWidth : kNarrowWidth;
  beat.nFlags = 0;
  beat.nShab = QrsBeatRecord::kShabNone;
  CIntervalMeter meter(&doc);
  meter.Measure(beat);
  // Samples are interleaved by lead: frame f of lead k sits at index f * 3 + k, so frame 100 of
  // lead 2 is element 302.
  const std::span<const std::int16_t> samples = doc.Samples();
  if (p >= 263 && p - 256 < doc.m_nSamples - 200) {
    auto level = [&](SampleIndex frame, int lead) {
      frame = std::clamp<SampleIndex>(frame, 0, doc.m_nSamples - 1);
      return std::int32_t(samples[static_cast<std::size_t>(frame * 3 + lead)]);
    };
    for (int lead = 0; lead < 3; ++lead) {
      beat.nIso[lead] = level(p - 258, lead);
      beat.nJ[lead] = level(p - 256 + beat.nWidth + 8, lead);
      beat.nST[lead] = level(p - 256 + beat.nWidth + 32, lead);
    }
  }
  return beat;
}

// Returns true when the beat list was changed, false on a refusal, a miss or an unknown action.
// Speed index 0 or 1 refuses the whole edit, index 2 refuses insertion alone. The method does not
// call BuildStrip itself, so the visible beat copies are not renewed by it directly.
bool CStripModel::EditQrsAtPoint(int x, int action, int choice) {
  if (!HasRecord()) return false;
  CQuorvelDoc& doc = *Doc();
  if (m_nSpeed < 2) {
    Tell(doc, "Слишком мaленькaя скорость предстaвления ЭКГ.\nОперaция прекрaщенa.");
    return false;
  }
  if (m_nSpeed == 2 && action == kQrsInsert) {
    Tell(doc, "Для зaдaния нaчaлa QRS скорость предстaвления ЭКГ должна быть не менее 50 мм/с, точнее получится.");
    return false;
  }
  const SampleIndex p = SampleAtX(x);
  // The list choice counts from 0 and the beat classes from 1: choice 3 becomes class 4, and a
  // choice of 9 is held at 5 and becomes class 6.
  const std::int32_t beatClass = std::clamp(choice, 0, 5) + 1;
  const char* refusal = nullptr;
  bool changed = false;
  std::size_t prevIndex = 0;
  bool havePrev = false;
  {
    // Only the look-up is under the lock: the document's edit functions
    // take it themselves, and messages are shown after it is released.
    platform::CriticalSectionLock lock(doc.Locks().g_csResults);
    const CQrsList& list = doc.m_listQRS;
    // Needs the list sorted by position. `next` is the first beat starting after p, and the beat
    // before it is the last one starting at or before p, hence the one candidate for containing
    // the point. The end test must come first, because the insertion checks below read next->nPos.
    auto next = std::upper_bound(list.begin(), list.end(), p,
                                 [](SampleIndex pos, const QrsBeatRecord& q) { return pos < q.nPos; });
    if (next == list.end()) return false;
    havePrev = next != list.begin();
    // An index leaves the locked block rather than a pointer, as ReclassQrs and DeleteQrsList take
    // the beat by index. It keeps its initial 0 when there is no previous beat, which matters to
    // insertion alone, and that does not use it.
    if (havePrev) prevIndex = static_cast<std::size_t>(std::prev(next) - list.begin());
    const QrsBeatRecord* prev = havePrev ? &list[prevIndex] : nullptr;
    if (action == kQrsInsert) {
      // Overlap is tested before the gaps so that the more exact message wins. With the previous
      // beat at 1000 and 36 frames wide, a point up to 1036 overlaps, 1037 to 1075 is too close,
      // and 1076 is the first that passes, provided the next beat starts at 1152 or later.
      if (prev && p <= SampleIndex(prev->nPos) + prev->nWidth)
        refusal = "Комплексы QRS пересекaются.\nОперaция прекрaщенa.";
      else if (SampleIndex(next->nPos) - p < kMinBeatGap)
        refusal = "Слишком близко к следующему QRS.\nОперaция прекрaщенa.";
      else if (prev && p - prev->nPos < kMinBeatGap)
        refusal = "Слишком близко к предыдущему QRS.\nОперaция прекрaщенa.";
    } else if (!prev) {
      return false;  // before the first beat: no beat was clicked
    } else if (p > SampleIndex(prev->nPos) + prev->nWidth) {
      refusal = "Для дaнной оперaции точкa должнa нaходиться внутри QRS\n";
    }
  }
  if (refusal) {
    Tell(doc, refusal);
    return false;
  }
  constexpr const char* kNoTemplate = "Нет свободного шaблонa (типa QRS).\nОперaция прекрaщенa.";
  switch (action) {
    case kQrsInsert:
      changed = doc.InsertQrs(NewBeatAt(p, beatClass));
      if (!changed) Tell(doc, kNoTemplate);
      break;
    case kQrsChangeType:
      changed = doc.ReclassQrs(prevIndex, beatClass);
      if (!changed) Tell(doc, kNoTemplate);
      break;
    // No result of the deletion is used. Whether a beat went is read from the list size before and
    // after, so a deletion that removed nothing reports no change.
    case kQrsDelete: {
      const std::size_t before = doc.m_listQRS.size();
      doc.DeleteQrsList({prevIndex});
      changed = doc.m_listQRS.size() != before;
      break;
    }
    default:
      break;
  }
  return changed;
}

// ---- marks --------------------------------------------------------------------------

namespace {

CStripModel::MenuEntry Entry(std::string text = {}, int id = 0, bool enabled = true, bool checked = false,
                             std::string submenu = {}) {
  return {std::move(text), id, enabled, checked, std::move(submenu)};
}

}  // namespace

// Gives 0 for a position outside the selection or with none, 1 inside a dragged range and 2 inside
// a selected mark. Both ends count as inside. OpenContextMenu and ContextMenuEntries share this
// code, so the entries offered agree with what m_pending was loaded with.
int CStripModel::MenuContext(SampleIndex a) const {
  if (m_sel.nType == kSelectionNone) return 0;
  if (a < m_sel.nStart || a > m_sel.End()) return 0;
  return m_sel.nType == kSelectionRange ? 1 : 2;
}

void CStripModel::OpenContextMenu(SampleIndex a) {
  // The position is stored even while a mark waits for its second click, since OnMarkType uses it
  // as the other end. m_pending must then stay as it is: it holds the first click and the chosen
  // type.
  m_nMenuPos = a;
  if (MarkPending()) return;
  const int c = MenuContext(a);
  m_pending = MarkRecord{};
  m_pending.nStart = static_cast<std::int32_t>(a);
  if (c != 0) {
    m_pending.nType = m_sel.nType;
    m_pending.nStart = m_sel.nStart;
    m_pending.nDur = m_sel.nDur;
    m_pending.nBeats = c == 1 ? 1 : m_sel.nBeats;
  }
}

std::vector<CStripModel::MenuEntry> CStripModel::ContextMenuEntries(bool qrsDialogShown, bool infoShown) const {
  std::vector<MenuEntry> menu;
  if (!HasRecord()) return menu;
  const MarkTypeTable& types = Doc()->m_markTypes;
  auto name = [&](int type, bool shortName) {
    const CMarkType& t = types[static_cast<std::size_t>(type)];
    return shortName ? t.strShort : t.strLong;
  };
  // With a mark half set, the menu offers just its completion or its cancelling. The type was kept
  // in nBeats by OnMarkType and is clamped here because it indexes the type table directly.
  if (MarkPending()) {
    const int type = std::clamp<int>(m_pending.nBeats, 0, kMarkTypeCount - 1);
    menu.push_back(Entry(name(type, false) + " - конец метки", kSetMarkCommandBase + type));
    menu.push_back(Entry("Отменить метку", ID_CANCEL_MARK));
    return menu;
  }
  const int c = MenuContext(m_nMenuPos);
  if (c == 2 && IsValidMarkType(m_sel.nType)) menu.push_back(Entry("Удалить   " + name(m_sel.nType, false), ID_DELETE_EVENT));
  // Outside a selection this mark takes two clicks, which the text announces; on a dragged range
  // one command is enough. On a selected mark the entry is greyed.
  menu.push_back(Entry(name(MarkType::Artefact, true) + (c != 0 ? "\tF11" : " - начало и конец"),
                  kSetMarkCommandBase + MarkType::Artefact, c != 2));
  menu.push_back(Entry());
  menu.push_back(Entry("Добавить/Изменить/Удалить QRS ...", ID_QRS_EDIT, true, qrsDialogShown));
  menu.push_back(Entry());
  // The rhythm and S-T types are offered where nothing is selected, so they are set by two clicks.
  // The loops rely on the type numbers of each group being consecutive.
  if (c == 0) {
    for (int t = MarkType::Tachycardia; t <= MarkType::Rigid; ++t)
      menu.push_back(Entry(name(t, true), kSetMarkCommandBase + t, true, false, name(MarkType::Rhythm, true)));
    for (int t = MarkType::StLead1; t <= MarkType::StLead3; ++t)
      menu.push_back(Entry(name(t, true), kSetMarkCommandBase + t, true, false, name(MarkType::StGroup, true)));
  }
  menu.push_back(Entry(name(MarkType::Bookmark, true), kSetMarkCommandBase + MarkType::Bookmark));
  menu.push_back(Entry(name(MarkType::Other, true), kSetMarkCommandBase + MarkType::Other, c == 1));
  menu.push_back(Entry());
  menu.push_back(Entry("Параметры QRS комплекса", ID_QRS_INFO_PANEL, true, infoShown));
  menu.push_back(Entry("Найти тип QRS (шаблон)", ID_FIND_QRS_TEMPLATE));
  menu.push_back(Entry("Добавить фрагмент в отчет ...", ID_ADD_FRAGMENT));
  return menu;
}

// Sets a mark in one of three ways: from the dragged range, as a bookmark at the menu position, or
// from two clicks. The return value is false after the first of the two clicks, as nothing has
// been added yet, and true once a mark went to the document.
bool CStripModel::OnMarkType(int type) {
  if (!HasRecord() || !IsValidMarkType(type)) return false;
  CQuorvelDoc& doc = *Doc();
  // A bookmark chosen on a dragged range must not take the range's length. Clearing the type sends
  // it past the range branch to the fixed 400 frames, one second, at the menu position.
  if (type == MarkType::Bookmark && !MarkPending()) m_pending.nType = 0;
  MarkRecord mark;
  if (!MarkPending() && m_pending.nType == kSelectionRange) {
    // The menu was opened on a dragged range: the range becomes the mark.
    mark.nType = static_cast<std::int16_t>(type);
    mark.nStart = m_pending.nStart;
    mark.nDur = m_pending.nDur;
    mark.nBeats = m_pending.nBeats;
    m_pending.nType = 0;
  } else if (!MarkPending()) {
    if (type == MarkType::Bookmark) {
      mark.nType = MarkType::Bookmark;
      mark.nStart = static_cast<std::int32_t>(m_nMenuPos);
      mark.nDur = kBookmarkFrames;
      mark.nBeats = 1;
    } else {
      // The first of two clicks: its position and the type are kept.
      m_bNoPending = 0;
      // While the mark is pending, the fields have a second use: nDur holds the first position,
      // not a length, and nBeats holds the type, not a count.
      m_pending.nDur = static_cast<std::int32_t>(m_nMenuPos);
      m_pending.nBeats = type;
      return false;
    }
  } else {
    m_bNoPending = 1;
    const SampleIndex a = m_pending.nDur, b = m_nMenuPos;
    // The type comes from the first click; the `type` argument is ignored here. The clicks may
    // come in either order: 5000 and then 4200 give start 4200 and length 800.
    mark.nType = static_cast<std::int16_t>(m_pending.nBeats);
    mark.nStart = static_cast<std::int32_t>(std::min(a, b));
    mark.nDur = static_cast<std::int32_t>(std::abs(b - a));
    mark.nBeats = 0;  // counted by the document
    m_pending = MarkRecord{};
  }
  doc.AddHandMark(mark);
  if (mark.nType == MarkType::Arrhythmia) {
    RematchSupraventricular(doc, mark);
    doc.SendToViews(UWM_BEATS_EDITED, kRematchRefreshMs, 0);
  }
  if (mark.nType == MarkType::Artefact) doc.MarkRangeArtefact(mark.nStart, mark.nDur);
  // Completing a mark whose parent is the rhythm or the S-T group tells the host, if there is one.
  // Other types leave the recounts alone.
  if (IsValidMarkType(mark.nType) && m_host) {
    const int parent = doc.m_markTypes[static_cast<std::size_t>(mark.nType)].nParent;
    if (parent == MarkType::Rhythm || parent == MarkType::StGroup) m_host->AllowRecount(parent);
  }
  // Comes after the document edits because BuildStrip copies marks and beats out of the document;
  // built earlier, the strip would lack the new mark.
  BuildStrip();
  return true;
}

bool CStripModel::InInfoBox(int x, int y) const {
  // The box is 32 by 14 pixels with both edges included. At height 400 and label height 20 it
  // covers y from 380 to 393.
  const int top = m_metrics.m_nHeight - m_metrics.m_nLabelH;
  return x >= 2 && x <= 33 && y >= top && y <= top + 13;
}
