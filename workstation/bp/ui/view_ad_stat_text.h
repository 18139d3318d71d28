#pragma once
// CViewADStatText: the statistics text beside the BP pages, lines with tab
// columns in 9-point Arial; the BP view rewrites it for the page shown.
// The user may add to it; the next page change writes it anew.

#include <QTextEdit>

#include <string>

class CViewADStatText : public QTextEdit {
  Q_OBJECT

 public:
  explicit CViewADStatText(QWidget* parent = nullptr);
  // Replaces the whole text (UTF-8 lines, tabs between columns) and puts
  // the caret at its start.
  void SetStatText(const std::string& utf8);
};
