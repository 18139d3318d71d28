/*
 * Draws two or three histogram panels and one text pane from the document's P-Q and Q-T results,
 * for two views that share one base class. OnSize picks the layout through the virtual CalcLayout
 * and places the text field; RenderClient draws the panels with DrawPqPanel and the frame around
 * that field. StatPieces supplies the words, which WriteStatText puts into the view's own field or
 * into one passed in. Document messages refill the text and repaint. Without results in the
 * document an empty result set takes their place.
 */
#include "workstation/views/view_graph_pq.h"

#include <QPainter>
#include <QTextEdit>

#include <algorithm>

#include "platform/arith.h"
#include "workstation/analysis/pq_qt_analysis.h"
#include "workstation/core/doc_messages.h"
#include "workstation/core/quorvel_doc.h"

using namespace platform::gui;
using platform::MulDiv;

void InsertStatText(QTextCursor& cursor, const std::vector<std::string>& pieces) {
  QTextCharFormat f;
  f.setFontFamilies({QStringLiteral("Arial")});
  f.setFontPointSize(9);
  f.setFontWeight(QFont::Normal);
  f.setForeground(Qt::black);
  for (const std::string& piece : pieces) cursor.insertText(QString::fromStdString(piece), f);
}

// Coordinates are relative to the origin set by the caller. Pens, brushes, alignment and text
// colour stay changed on return, so RenderClient brackets each call with SaveDC and RestoreDC. A
// panel too small for a plot gets its outlines and nothing else.
void DrawPqPanel(DrawContext& dc, const PqPanelSpec& p, int w, int h, COLORREF brush) {
  const Pen outline{PS_SOLID, 1, RGB(160, 160, 160)};
  dc.SelectFont(Arial(14));
  const int line = 14;  // the font's cell height
  const auto textW = [&dc](const std::string& t) { return dc.GetTextExtent(t).cx; };
  // The modal value's texts left of the plot, which starts after the
  // widest of them.
  const std::string left[4] = {"Макс:", PqModeText(p), std::to_string(p.modeCount), PqModeShareText(p)};
  int plotLeft = 41;
  for (const std::string& t : left) plotLeft = std::max(plotLeft, 5 + textW(t) + 3);
  dc.SelectPen(outline);
  dc.SelectBrush(Brush::Solid(brush));
  dc.RoundRect(3, 3, w - 3, h - 3, 5, 5);
  dc.SelectBrush(Brush::Solid(RGB(255, 255, 255)));
  dc.Rectangle(plotLeft, 19, w - 5, h - 19);
  // The plot's interior runs from row 20 down to y0 inclusive: for h = 200 that is rows 20 to 179,
  // so PH = 160.
  const int PW = w - 5 - plotLeft, PH = h - 40, y0 = h - 21;
  if (PW <= 0 || PH <= 0) return;
  const int N = p.bins;
  if (p.bandLength > 0)
    dc.FillSolidRect(MulDiv(p.bandFirst, PW, N) + plotLeft, 20, MulDiv(p.bandLength, PW, N), PH, RGB(245, 255, 245));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(0, 0, 0));
  dc.SetTextAlign(TA_BOTTOM | TA_LEFT);
  dc.TextOut(22, 18, p.name);
  // The texts stand on rows 56, 70, 84 and 98, and those below the base line are dropped: with h =
  // 100, y0 is 79 and only the first two appear.
  for (int i = 0; i < 4; ++i)
    if (56 + i * line <= y0) dc.TextOut(5, 56 + i * line, left[i]);
  dc.SetTextAlign(TA_TOP | TA_LEFT);
  dc.TextOut(plotLeft, h - 18, p.left);
  dc.SetTextAlign(TA_TOP | TA_RIGHT);
  dc.TextOut(w - 7, h - 18, p.right);
  // Shares: the one above the limit, then the one below it, the rest after
  // a separator. Labels and values in columns as wide as their widest text.
  if (!p.shares.empty() && (!p.qtView || PH > 74)) {
    int labelsW = 0, valuesW = 0;
    for (const PqShare& s : p.shares) {
      labelsW = std::max(labelsW, textW(s.label));
      valuesW = std::max(valuesW, textW(std::to_string(s.value) + "%"));
    }
    const int gap = 8;
    // Q-T view: from the plot's left; else ending at the plot's right.
    const int x0 = p.qtView ? plotLeft + 4 : w - 9 - valuesW - gap - labelsW;
    // Outside the Q-T view this comes to w - 9, whatever the text widths are.
    const int valueRight = x0 + labelsW + gap + valuesW;
    int y = 19;
    for (std::size_t i = 0; i < p.shares.size(); ++i) {
      const PqShare& s = p.shares[i];
      // Only a final share without a label gets the separator line and the 4 extra pixels above
      // it.
      const bool last = i + 1 == p.shares.size() && s.label.empty();
      if (last) {
        dc.SelectPen(outline);
        dc.MoveTo(x0, y + 2);
        dc.LineTo(valueRight + 2, y + 2);
        y += 4;
      }
      if (!s.label.empty()) {
        dc.SetTextAlign(TA_TOP | (s.labelLeft ? TA_LEFT : TA_RIGHT));
        dc.TextOut(s.labelLeft ? x0 : x0 + labelsW, y, s.label);
      }
      dc.SetTextAlign(TA_TOP | TA_RIGHT);
      dc.TextOut(valueRight, y, std::to_string(s.value) + "%");
      y += line;
    }
  }
  if (p.deviation) {
    dc.SelectPen(outline);
    dc.MoveTo(PW / 2 + plotLeft, 19);
    dc.LineTo(PW / 2 + plotLeft, h - 17);
  }
  // The step curve against the modal count (a zero count gives MulDiv's
  // -1: one pixel below the base line).
  dc.SelectPen({PS_SOLID, 1, RGB(0, 0, 255)});
  dc.MoveTo(plotLeft, y0);
  // Each bin draws a riser and a tread. Its right edge uses the same formula as the next bin's
  // left edge, so rounding leaves no gaps between steps.
  for (int i = 0; i < N; ++i) {
    const int idx = p.firstIndex + i;
    // A missing distribution or an index outside 0..255 counts as zero, so a panel may start below
    // index 0 or run past the table.
    const int count = p.dist && idx >= 0 && idx < 256 ? p.dist[idx] : 0;
    // With PH = 160 and a modal count of 80, a count of 20 rises 40 pixels; the clamp keeps a
    // count above the modal one inside the plot.
    const int y = y0 - std::clamp(MulDiv(count, PH, p.modeCount), -1, PH);
    dc.LineTo(MulDiv(i, PW, N) + plotLeft, y);
    dc.LineTo(MulDiv(i + 1, PW, N) + plotLeft, y);
  }
}

CViewGraphPQ::CViewGraphPQ(CQuorvelDoc* doc, QWidget* parent) : CViewBase00(doc, parent) {}

CViewGraphPQ::~CViewGraphPQ() {
  if (m_bRegistered && m_pDoc) m_pDoc->RemoveView(this);
}

// The text field must exist before OnSize, which returns early without it and would leave the
// layout uncalculated. The flag keeps a repeated call from registering the view twice.
void CViewGraphPQ::OnInitialUpdate() {
  CViewBase00::OnInitialUpdate();
  if (m_pDoc && m_pDoc->m_pqqt) m_nWheelStep = m_pDoc->m_pqqt->nPQBinLen;
  if (!m_pStatEdit) {
    m_pStatEdit = new QTextEdit(this);
    m_pStatEdit->setReadOnly(true);
    m_pStatEdit->setGeometry(0, 0, 10, 10);
    m_pStatEdit->show();
  }
  if (m_pDoc && !m_bRegistered) {
    m_pDoc->AddView(this);
    m_bRegistered = true;
  }
  SetScrollSizes(10);
  OnSize(ClientWidth(), height());
  RefreshStatText();
}

void CViewGraphPQ::CalcLayout() { m_layout = CalcLayoutPQ(m_nWidth, m_nHeight); }

void CViewGraphQT::CalcLayout() { m_layout = CalcLayoutQT(m_nWidth, m_nHeight); }

void CViewGraphPQ::OnSize(int cx, int cy) {
  CViewBase00::OnSize(cx, cy);
  if (!m_pStatEdit) return;
  CalcLayout();
  m_pStatEdit->setVisible(cy >= 100);
  // The origins hold one entry per panel and then the text pane, so index 2 or 3 must equal the
  // panel count that RenderClient uses for the frame. The inset of 8 keeps the field inside the
  // frame's inner rectangle at 7.
  const auto& o = m_layout.origin[IsQT() ? 3 : 2];
  m_pStatEdit->setGeometry(o[0] + 8, o[1] + 8, std::max(1, m_layout.textW - 16), std::max(1, m_layout.textH - 16));
  update();
}

std::vector<std::string> CViewGraphPQ::StatPieces() const {
  static const PqQtResults empty;
  const PqQtResults& r = m_pDoc && m_pDoc->m_pqqt ? *m_pDoc->m_pqqt : empty;
  const int n = m_pDoc ? static_cast<int>(m_pDoc->m_listQRS.size()) : 0;
  const CQuorvelDoc* doc = m_pDoc;
  // The statistics code gets positions turned into date and time text through this callback, so it
  // needs no document itself.
  return PqStatPieces(r, n, [doc](std::int64_t p) { return doc ? doc->FormatPosDateTime(p) : std::string(); });
}

std::vector<std::string> CViewGraphQT::StatPieces() const {
  static const PqQtResults empty;
  const PqQtResults& r = m_pDoc && m_pDoc->m_pqqt ? *m_pDoc->m_pqqt : empty;
  const int n = m_pDoc ? static_cast<int>(m_pDoc->m_listQRS.size()) : 0;
  const CQuorvelDoc* doc = m_pDoc;
  return QtStatPieces(r, n, [doc](std::int64_t p) { return doc ? doc->FormatPosDateTime(p) : std::string(); });
}

void CViewGraphPQ::WriteStatText(QTextEdit* edit, bool replaceAll) const {
  if (!edit) return;
  QTextCursor c = edit->textCursor();
  if (replaceAll) {
    edit->clear();
    c = QTextCursor(edit->document());
  } else {
    // Moving the caret to the selection's end drops the selection; insertText would otherwise
    // replace the selected text.
    c.setPosition(c.selectionEnd());
  }
  InsertStatText(c, StatPieces());
  if (replaceAll) c.setPosition(0);
  edit->setTextCursor(c);
}

void CViewGraphPQ::RefreshStatText() { WriteStatText(m_pStatEdit, true); }

std::string CViewGraphPQ::SelectedText() const {
  // The limit is 63 UTF-16 units, not bytes: 63 Cyrillic letters become 126 bytes of UTF-8.
  return m_pStatEdit ? m_pStatEdit->textCursor().selectedText().left(63).toStdString() : std::string();
}

std::int64_t CViewGraphPQ::OnDocumentMessage(std::uint32_t code, std::int64_t, std::int64_t lParam) {
  // Ordinary position moves are ignored, since the statistics cover the whole record; only the
  // position message sent after opening refills the text.
  if (code == UWM_BEATS_ADDED || code == UWM_BEATS_EDITED || (code == UWM_POSITION && lParam == kPositionAfterOpen)) {
    RefreshStatText();
    update();
  }
  return 0;
}

QImage CViewGraphPQ::RenderClient() {
  QImage image(std::max(1, m_nWidth), std::max(1, m_nHeight), QImage::Format_RGB32);
  image.fill(Qt::white);
  if (m_nHeight < 90) return image;
  QPainter painter(&image);
  DrawContext dc(painter, ImageMetrics(image));
  static const PqQtResults empty;
  const PqQtResults& r = m_pDoc && m_pDoc->m_pqqt ? *m_pDoc->m_pqqt : empty;
  const std::vector<PqPanelSpec> panels = IsQT() ? QtPanels(r) : PqPanels(r);
  const COLORREF brush = IsQT() ? RGB(250, 250, 255) : RGB(255, 255, 245);
  for (std::size_t i = 0; i < panels.size(); ++i) {
    dc.SaveDC();
    dc.SetViewportOrg(m_layout.origin[i][0], m_layout.origin[i][1]);
    DrawPqPanel(dc, panels[i], m_layout.panelW, m_layout.panelH, brush);
    dc.RestoreDC(-1);
  }
  const auto& o = m_layout.origin[panels.size()];
  dc.SetViewportOrg(o[0], o[1]);
  dc.SelectPen({PS_SOLID, 1, RGB(160, 160, 160)});
  dc.SelectBrush(Brush::Solid(brush));
  dc.RoundRect(3, 3, m_layout.textW - 3, m_layout.textH - 3, 5, 5);
  dc.SelectBrush(Brush::Hollow());
  dc.Rectangle(7, 7, m_layout.textW - 7, m_layout.textH - 7);
  return image;
}

void CViewGraphPQ::paintEvent(QPaintEvent*) {
  const QImage image = RenderClient();
  QPainter p(this);
  p.drawImage(0, 0, image);
}
