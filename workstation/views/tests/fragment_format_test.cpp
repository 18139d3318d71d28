// The fragment format dialog: phrases from the tree into the caption, and
// the strip's fragment sent with its caption's long phrases expanded.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QTreeWidget>

#include "view_test_support.h"
#include "workstation/views/dlg_fragment_format.h"
#include "workstation/views/report_insert.h"
#include "workstation/views/strip_host.h"
#include "workstation/views/view_lenta.h"

namespace {

using viewtest::App;
using viewtest::SineRecord;

const report::PhraseTree kTree{{"Группа", {{"первая", {}}, {"вторая", {}}}}};

// The number passed to AddSelected and AppendPhrase is the way of joining: 1 and 3 append, 2
// replaces. On a group, 1 opens it and 3 leaves the comment alone.
TEST(FragmentFormat, PhrasesAppendToTheCommentAndGroupsAddNothing) {
  App();
  CDlgFragmentFormat dlg({"I", "II", "III"}, kTree);
  ASSERT_EQ(dlg.Tree()->topLevelItemCount(), 1);
  EXPECT_FALSE(dlg.Expanded());
  dlg.SetExpanded(true);
  // isVisibleTo() asks whether the tree would show if the dialog did, so the test needs no window
  // on screen.
  EXPECT_TRUE(dlg.Tree()->isVisibleTo(&dlg));
  QTreeWidgetItem* group = dlg.Tree()->topLevelItem(0);
  dlg.Tree()->setCurrentItem(group);
  dlg.AddSelected(3);  // a double click on a group adds nothing
  EXPECT_EQ(dlg.m_strComment, "");
  dlg.AddSelected(1);  // "Добавить" on a group expands it
  EXPECT_TRUE(group->isExpanded());
  dlg.Tree()->setCurrentItem(group->child(0));
  dlg.AddSelected(1);
  dlg.AddSelected(3);
  EXPECT_EQ(dlg.m_strComment, "первая первая");
  // The member and the edit field must hold the same text after a phrase is added.
  EXPECT_EQ(dlg.CommentEdit()->text(), "первая первая");
  dlg.AppendPhrase("вторая", 2);
  EXPECT_EQ(dlg.m_strComment, "вторая");
}

class FragmentReport : public QWidget, public IReportInsert {
 public:
  void InsertPicture(const platform::gui::Picture&, std::int64_t) override { ++pictures; }
  // Texts are joined in the order they arrive, so the line breaks around a caption are checked
  // too.
  void InsertText(const std::string& t) override { text += t; }
  void InsertRtf(const std::string&) override {}
  void InsertPageBreak() override {}
  int pictures = 0;
  std::string text;
};

TEST(FragmentFormat, StripSendsTheFragmentWithItsPhrasesExpanded) {
  App();
  auto record = SineRecord(60000);
  CQuorvelDoc& doc = record->Doc();
  doc.m_listPhrases = {{"нр", "нормальный ритм"}};
  FragmentReport report;
  report.resize(1100, 400);
  // The report owns the strip as its Qt parent. It is declared after the record, so it is
  // destroyed first and the strip never outlives its document.
  auto* strip = new CViewLenta(&doc, &report);
  strip->setGeometry(0, 0, 1078, 300);
  strip->OnInitialUpdate();
  report.show();
  strip->OnSize(strip->width(), strip->height());
  strip->m_frag.caption = "прошлая подпись";
  // The "?" shows whether the hook ran at all: if no dialog opened, it would still be here at the
  // check for an empty comment.
  std::string shownComment = "?";
  strip->SetDialogHook([&](QDialog* d) {
    // The cast holds only while ID_ADD_FRAGMENT opens this dialog and no other.
    auto* dlg = static_cast<CDlgFragmentFormat*>(d);
    shownComment = dlg->CommentEdit()->text().toStdString();
    dlg->CommentEdit()->setText("Фрагмент: <нр>, <нет>.");
    dlg->accept();
  });
  strip->OnCommand(ID_ADD_FRAGMENT);
  EXPECT_EQ(shownComment, "");  // opens with an empty comment
  EXPECT_EQ(report.pictures, 1);
  EXPECT_EQ(report.text, "\nФрагмент:  нормальный ритм ,  .\n\n");
  // No lead chosen: nothing is added.
  strip->SetDialogHook([&](QDialog* d) {
    // Lead boxes are picked by the start of their object name, so the other check boxes keep their
    // state.
    for (QCheckBox* c : d->findChildren<QCheckBox*>())
      if (c->objectName().startsWith("c100")) c->setChecked(false);
    d->accept();
  });
  strip->OnCommand(ID_ADD_FRAGMENT);
  EXPECT_EQ(report.pictures, 1);
}

}  // namespace
