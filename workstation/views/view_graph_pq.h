#pragma once
// CViewGraphPQ and CViewGraphQT: the middle row of the "P-Q,P" and "Q-T"
// tabs. Step histograms of the P-Q pass (P-Q interval, P wave) or the Q-T
// pass (QTc, Q-T, deviation from the expected Q-T) with their normal bands,
// modes and shares, and a read-only text with the record's worded
// statistics, which the report takes too.

#include <QTextCursor>

#include <string>
#include <vector>

#include "platform/gui/draw_context.h"
#include "workstation/core/document_view.h"
#include "workstation/views/pq_graphs_model.h"
#include "workstation/views/view_base.h"

class QTextEdit;

// The statistics pieces at `cursor` in Arial 9 pt, black (the view's own
// text and the report's).
void InsertStatText(QTextCursor& cursor, const std::vector<std::string>& pieces);
// One histogram panel of w x h at the painter's origin.
void DrawPqPanel(platform::gui::DrawContext& dc, const PqPanelSpec& p, int w, int h, platform::gui::COLORREF brush);

class CViewGraphPQ : public CViewBase00, public IDocumentView {
  Q_OBJECT

 public:
  explicit CViewGraphPQ(CQuorvelDoc* doc, QWidget* parent = nullptr);
  ~CViewGraphPQ() override;

  void OnInitialUpdate() override;
  void OnSize(int cx, int cy) override;
  std::int64_t OnDocumentMessage(std::uint32_t code, std::int64_t wParam, std::int64_t lParam) override;
  virtual void CalcLayout();
  // The statistics into `edit`: all of it replaced (the view's own text,
  // caret at the start) or inserted at the caret (the report).
  virtual std::vector<std::string> StatPieces() const;
  void WriteStatText(QTextEdit* edit, bool replaceAll) const;
  void RefreshStatText();

  const PqGraphsLayout& Layout() const { return m_layout; }
  QTextEdit* StatEdit() const { return m_pStatEdit; }
  // The selected text of the statistics (command 33963).
  std::string SelectedText() const;
  QImage RenderClient();

 protected:
  virtual bool IsQT() const { return false; }
  void paintEvent(QPaintEvent* event) override;

  PqGraphsLayout m_layout;
  QTextEdit* m_pStatEdit = nullptr;
  bool m_bRegistered = false;
};

class CViewGraphQT : public CViewGraphPQ {
  Q_OBJECT

 public:
  explicit CViewGraphQT(CQuorvelDoc* doc, QWidget* parent = nullptr) : CViewGraphPQ(doc, parent) {}
  void CalcLayout() override;
  std::vector<std::string> StatPieces() const override;

 protected:
  bool IsQT() const override { return true; }
};
