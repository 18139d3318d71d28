// The report editor's formatting bar: sizes typed or chosen, and what the
// name and size boxes show for a selection.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFontComboBox>
#include <QTextCursor>
#include <QToolBar>

#include "report_ui_test_support.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/report/ui/font_toolbar.h"
#include "workstation/report/ui/view_report.h"

namespace {

TEST(FontToolBar, SizesAndMixedSelections) {
  reporttest::App();
  SharedLocks locks;
  DocumentServices services;
  services.locks = &locks;
  CQuorvelDoc doc(services);
  CQuorvelView view(doc);
  QToolBar bar;
  CFontToolBar fonts(&bar, &view);

  QTextCharFormat small;
  small.setFontFamilies({"Arial"});
  small.setFontPointSize(9);
  QTextCharFormat large = small;
  large.setFontPointSize(14);
  large.setFontFamilies({"Courier New"});
  QTextCursor c(view.document());
  c.insertText("small", small);
  c.insertText("LARGE", large);

  // Inside one run: its size.
  c.setPosition(2);
  view.setTextCursor(c);
  fonts.UpdateFromSelection();
  EXPECT_EQ(fonts.SizeBox()->currentText(), "9");
  // Across both: empty boxes.
  c.setPosition(1);
  c.setPosition(8, QTextCursor::KeepAnchor);
  view.setTextCursor(c);
  fonts.UpdateFromSelection();
  EXPECT_EQ(fonts.SizeBox()->currentText(), "");
  EXPECT_EQ(fonts.NameBox()->currentIndex(), -1);

  // "0" and text that is no number change nothing; a number sets the size.
  for (const char* text : {"0", "abc", ""}) {
    fonts.ApplySize(text);
    for (int pos : {2, 7}) {
      QTextCursor at(view.document());
      at.setPosition(pos + 1);
      EXPECT_EQ(at.charFormat().fontPointSize(), pos == 2 ? 9 : 14) << text;
    }
  }
  fonts.ApplySize("20");
  QTextCursor at(view.document());
  at.setPosition(3);
  EXPECT_EQ(at.charFormat().fontPointSize(), 20);
  at.setPosition(8);
  EXPECT_EQ(at.charFormat().fontPointSize(), 20);
  at.setPosition(10);  // after the selection
  EXPECT_EQ(at.charFormat().fontPointSize(), 14);
}

}  // namespace
