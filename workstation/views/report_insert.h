#pragma once
// Where the views put what the user sends to the report: a strip fragment,
// a full-disclosure sheet, a graph page, a table. The report view implements
// it and inserts at its caret; nothing passes through the user's clipboard.
//
// A view finds the insertion by walking up its parent windows to the first
// one that implements this interface (the main frame), as it finds its pane
// through IPaneFrame. Without a report (tests, a frame not built yet) the
// look-up gives nullptr and the view's report command does nothing.

#include <cstdint>
#include <string>

#include "platform/gui/picture.h"

class QWidget;

class IReportInsert {
 public:
  virtual ~IReportInsert() = default;

  // A picture in its logical units (0.1 mm) at the caret. `recordPos` is
  // the record frame the picture starts at (a sheet's first frame, a
  // fragment's start), kept with the picture so that a click on it in the
  // report can go there; -1 when the picture shows no single position.
  virtual void InsertPicture(const platform::gui::Picture& picture, std::int64_t recordPos) = 0;
  // Plain text (UTF-8) at the caret; never read as markup.
  virtual void InsertText(const std::string& utf8) = 0;
  // A piece of RTF built by the program (its own templates and tables),
  // never text typed by a user or read from a patient's file unescaped.
  virtual void InsertRtf(const std::string& rtf) = 0;
  // A "new page" mark at the caret.
  virtual void InsertPageBreak() = 0;
};

// The report insertion reachable from `widget`, or nullptr.
IReportInsert* FindReportInsert(QWidget* widget);
