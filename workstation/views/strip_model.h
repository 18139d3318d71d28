#pragma once
// CStripModel: everything the ECG strip (CViewLenta) shows, built without a
// window. A window of the record around the current position is filtered
// and compressed to one minimum/maximum pair per screen column for each of
// the three channels; the beats, mark labels and noise stretches of the
// window are copied beside it, and the bar commands, the bar's enables, the
// R-R band values, the caliper readout and the range selection are computed
// here. The strip widget (view_lenta.h) feeds it events and draws it with
// the strip renderer (strip_renderer.h).
//
// The model reads the view's metrics (cell size, drawing width, label
// column) from the ViewBaseMetrics it is given, which the widget owns.
// Every buffer is bounded by its size: at most kMaxColumns columns are
// built and drawn whatever the drawing width, and a drawing width of 0 or
// less builds nothing.
//
// Locks: the mark list is read under g_csMarkList; the beats of the window
// are copied under g_csResults and nothing is held while drawing.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "workstation/core/quorvel_doc.h"
#include "workstation/views/strip_host.h"
#include "workstation/views/view_metrics.h"

// One 16-byte item of the strip's mark label and noise lists.
struct LentaItem {
  std::int32_t nX = 0;    // x of a label, or start frame of a noise stretch
  std::int32_t nDur = 0;  // frames
  std::int32_t nType = 0;
  std::int32_t nSpare = 0;
  bool operator==(const LentaItem&) const = default;
};
using CLentaItemList = std::vector<LentaItem>;

struct StripPoint {
  int x = 0;
  int y = 0;
};

// The scale tables of the strip, by speed or amplitude index 0..4.
namespace StripScale {
inline constexpr int kSamplesPerCell[5] = {800, 400, 160, 80, 40};
inline constexpr int kSpeedMmPerSec[5] = {5, 10, 25, 50, 100};
inline constexpr int kAmplMmPerMv[5] = {2, 5, 10, 20, 40};
inline constexpr int kColumnStep[5] = {2000000, 1000000, 400000, 200000, 100000};
inline constexpr int kMsPerCellFifths[5] = {400, 200, 80, 40, 20};
inline constexpr int kCaliperMicrovolts[5] = {5000, 2000, 1000, 500, 250};
// Pixels per millivolt of amplitude index `ampl` for a cell of `cellH`.
int PxPerMv(int ampl, int cellH);
}  // namespace StripScale

// The strip's title for a stretch starting at `start`: date and time, the
// scale of amplitude index `ampl` and speed index `speed`, the filters on.
std::string StripTitleText(const CQuorvelDoc& doc, SampleIndex start, int ampl, int speed);

// One value of the R-R band, centred between two beats.
struct BandValue {
  int x = 0;  // centre, drawing-area coordinates
  std::string text;
};

struct BandSummary {
  std::vector<BandValue> values;
  std::int64_t sum = 0;  // frames between beats of any class but artefact
  int count = 0;
  // "ЧСС: %d /мин" of the mean, or empty when it cannot be computed.
  std::string MeanRateText() const;
};

class CStripModel {
 public:
  static constexpr int kMaxColumns = 2000;
  static constexpr int kMaxPoints = 2 * kMaxColumns;
  static constexpr int kSettleFrames = 512;
  static constexpr int kExtraFrames = 400;

  explicit CStripModel(ViewBaseMetrics& metrics);

  CQuorvelDoc* Doc() const { return m_metrics.m_pDoc; }
  bool HasRecord() const { return Doc() && Doc()->HasRecord(); }
  const ViewBaseMetrics& Metrics() const { return m_metrics; }
  void SetHost(IStripHost* host) { m_host = host; }
  IStripHost* Host() const { return m_host; }
  // The view that owns the model, skipped when the position is broadcast.
  void SetSelf(IDocumentView* self) { m_self = self; }

  // --- Building.
  void BuildStrip();
  SampleIndex CalcWindowSamples();
  int XToMs(int x) const;
  // Sets m_nPxPerMv and returns the content height of the scroll view.
  int UpdateScrollSizes();
  int TotalHeight() const { return m_nTotalH; }
  // Columns the polylines use: m_nColumns or the drawing width, bounded by
  // the buffer and by what the last build wrote.
  int VisibleColumns() const;
  int ColumnsBuilt() const { return m_nColumnsBuilt; }

  // --- Handlers (the widget calls them; each returns whether to repaint).
  bool OnPosition(std::int64_t pos, std::int64_t width);
  void OnBarCommand(int id, int lParam = 0);
  StripBarState BarUpdate();
  void ApplySavedScale();
  void ClearMeasure();
  void UpdateQrsInfo(int x);
  bool OnBeatsAdded();
  // Sample (frame index) under a client x.
  SampleIndex SampleAtX(int x) const;
  // The caliper readout for the current m_caliper: microvolts and ms.
  std::pair<int, int> CaliperReadout() const;
  // Ends a drag from x0 to x1: a range selection when more than 20 frames.
  bool SelectDraggedRange(int x0, int x1);
  // Double-click: the first mark containing the sample under x, if its type
  // is selected with its length.
  bool SelectMarkAt(int x);
  // The beat shown in the panel for a client x, or nullptr.
  const QrsBeatRecord* BeatForInfo(int x) const;

  // --- QRS editing (strip_edit.cpp). Edit mode is m_bEditQrs.
  enum QrsEditAction { kQrsInsert = 0, kQrsChangeType = 1, kQrsDelete = 2 };
  // A left click in edit mode at client x with the QRS type dialog's action
  // and class choice (0..5, class = choice + 1). A refusal is told to the
  // user (caption "Проблема") and changes nothing; returns whether the
  // document's beats changed.
  bool EditQrsAtPoint(int x, int action, int choice);
  // The beat that would be inserted at frame p (R-R, width, levels and
  // intervals measured from the record).
  QrsBeatRecord NewBeatAt(SampleIndex p, std::int32_t beatClass) const;

  // --- Marks set by hand from the context menu (strip_edit.cpp).
  // What the menu was opened on: 0 nothing, 1 the dragged range, 2 the
  // picked mark (frame a under the menu point).
  int MenuContext(SampleIndex a) const;
  // The menu opens at frame a: with no pending mark, m_pending is prepared.
  void OpenContextMenu(SampleIndex a);
  // The entries of the context menu, in order (a separator has id 0 and no
  // text; an entry with a non-empty `submenu` belongs to that submenu).
  struct MenuEntry {
    std::string text;
    int id = 0;
    bool enabled = true;
    bool checked = false;
    std::string submenu;
  };
  std::vector<MenuEntry> ContextMenuEntries(bool qrsDialogShown, bool infoShown) const;
  // Command 32842 + type; returns whether a mark was added.
  bool OnMarkType(int type);
  // Command 32836: drops the pending mark.
  void CancelPendingMark() { m_bNoPending = 1; }
  bool MarkPending() const { return m_bNoPending == 0; }

  // The "info" box at the left of the R-R band, in client coordinates: the
  // band stays at the bottom of the client however the strip is scrolled.
  bool InInfoBox(int x, int y) const;

  // --- Geometry while drawing (sy: vertical scroll position).
  int ChannelRefY(int channel, int sy) const;
  // Content y of a channel's calibration reference (the top of its pulse).
  int ChannelTop(int channel) const { return ChannelRefY(channel, 0); }
  int PolylineOriginY(int channel, int sy) const;
  int BeatX(std::int64_t relativePos) const;
  // Column of a frame offset from m_nStart.
  int ColumnOfOffset(std::int64_t frames) const;
  BandSummary BandValues(int minTextWidth) const;

  // --- Texts.
  std::string FormatTitle(SampleIndex start) const;
  // The text of a mark label (long name, and the duration for marks that
  // are not selected with their length).
  std::string MarkLabelText(const LentaItem& item) const;
  bool SelectedWithLength(int type) const;

  // ===== Members of the strip =====
  std::array<std::array<StripPoint, kMaxPoints>, 3> m_pts{};
  int m_bRRinMs = 1;
  int m_nChanSpacing = 6;
  CQrsList m_listVisQrs;
  int m_bEditQrs = 0;
  int m_bAtLastMark = 0, m_bAtFirstMark = 0;
  int m_nSpeed = 2, m_nAmpl = 1;
  SampleIndex m_nStart = 0;
  SampleIndex m_nLen = 0;
  SampleIndex m_nLastPos = 0;
  int m_nColumns = 0;
  MarkRecord m_sel;
  MarkRecord m_pending;
  int m_bNoPending = 1;
  int m_bClassLetters = 0;
  CLentaItemList m_listMarkLabels;
  CLentaItemList m_listNoise;
  std::array<int, 3> m_nChanMin{}, m_nChanMax{}, m_nChanExcess{};
  std::array<int, 4> m_caliper{4, 4, 20, 20};
  StripScaleRecord* m_pSavedScale = nullptr;
  int m_nPxPerMv = 10;
  SampleIndex m_nMenuPos = 0;  // frame under the last context-menu point

 private:
  void BroadcastPosition();
  bool NavMarkCounts(const MarkRecord& mark) const;
  void GoToMark(bool next);
  void RefreshBar();

  ViewBaseMetrics& m_metrics;
  IStripHost* m_host = nullptr;
  IDocumentView* m_self = nullptr;
  int m_nColumnsBuilt = 0;
  int m_nTotalH = 100;
};
