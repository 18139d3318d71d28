// The fragment dialog: how phrases join the comment, the phrase tree, the
// comment's limit, and the strip's "Добавить фрагмент в отчет" through it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

#include "platform/gui/message_box.h"
#include "view_test_support.h"
#include "workstation/views/dlg_fragment_format.h"
#include "workstation/views/fragment_picture.h"
#include "workstation/views/report_insert.h"
#include "workstation/views/strip_host.h"
#include "workstation/views/view_lenta.h"
#include "workstation/views/view_table.h"

using namespace viewtest;

namespace {

// A blank is put in only when there is text before the phrase: the empty comment takes it as it
// is, while "ЧСС 70" gets one blank first. Both append modes must give the same text, and replace
// drops the old comment.
TEST(FragmentPhrases, JoinTheComment) {
  struct Case {
    const char* comment;
    int mode;
    const char* result;
  } cases[] = {
      {"", kPhraseAppend, "ритм синусовый"},
      {"ЧСС 70", kPhraseAppend, "ЧСС 70 ритм синусовый"},
      {"ЧСС 70", kPhraseAppendFromTree, "ЧСС 70 ритм синусовый"},
      {"ЧСС 70", kPhraseReplace, "ритм синусовый"},
  };
  for (const Case& c : cases) EXPECT_EQ(ApplyPhrase(c.comment, "ритм синусовый", c.mode), c.result) << c.mode;
  // The same phrase twice: twice, each after one blank.
  EXPECT_EQ(ApplyPhrase(ApplyPhrase("А", "б", kPhraseAppend), "б", kPhraseAppend), "А б б");
}

TEST(FragmentDialog, PhraseTreeAddsLeavesOnly) {
  App();
  const std::vector<PhraseNode> phrases = {{"Ритм", {{"синусовый", {}}, {"мерцание", {}}}}, {"норма", {}}};
  CDlgFragmentFormat dlg({"I", "II", "III"}, phrases, nullptr);
  ASSERT_EQ(dlg.tree->topLevelItemCount(), 2);
  EXPECT_EQ(dlg.tree->topLevelItem(0)->child(1)->text(0).toStdString(), "мерцание");
  EXPECT_FALSE(dlg.Expanded());
  // The dialog is never shown in this test, so the tree is checked with isHidden(), which does not
  // depend on the dialog being on screen; isVisible() would be false in both states.
  EXPECT_TRUE(dlg.tree->isHidden());
  dlg.expand->click();
  EXPECT_TRUE(dlg.Expanded());
  EXPECT_FALSE(dlg.tree->isHidden());
  // A node: opened by "Добавить", nothing added; a double click adds nothing.
  dlg.tree->setCurrentItem(dlg.tree->topLevelItem(0));
  dlg.AddSelectedPhrase(kPhraseAppendFromTree);
  EXPECT_TRUE(dlg.comment->text().isEmpty());
  dlg.add->click();
  EXPECT_TRUE(dlg.tree->topLevelItem(0)->isExpanded());
  EXPECT_TRUE(dlg.comment->text().isEmpty());
  dlg.tree->setCurrentItem(dlg.tree->topLevelItem(0)->child(0));
  dlg.add->click();
  // The button and the direct call each append the leaf once, so the same phrase stands twice with
  // one blank between: repeats are not filtered.
  dlg.AddSelectedPhrase(kPhraseAppendFromTree);
  EXPECT_EQ(dlg.comment->text().toStdString(), "синусовый синусовый");
  dlg.expand->click();
  EXPECT_TRUE(dlg.tree->isHidden());
}

// Frame of the strip and receiver of its insertions in one object. Entry i of pictures and entry i
// of drawn come from the same call, so a position can be checked against its picture. RTF and page
// breaks are dropped, so tests on this frame do not notice them.
class RecordingReportFrame : public QWidget, public IReportInsert {
 public:
  void InsertPicture(const platform::gui::Picture& p, std::int64_t pos) override {
    pictures.push_back(pos);
    drawn.push_back(p);
  }
  void InsertText(const std::string& text) override { texts.push_back(text); }
  void InsertRtf(const std::string&) override {}
  void InsertPageBreak() override {}
  std::vector<std::int64_t> pictures;
  std::vector<platform::gui::Picture> drawn;
  std::vector<std::string> texts;
};

// Three rounds run on one strip and one frame, so m_frag carries over from round to round and the
// frame's lists only grow; the text checks therefore read back(). Each answer is set up before
// OnCommand, which returns only when its dialog is done.
TEST(FragmentDialog, StripSendsTheFragmentOnlyWithALead) {
  App();
  auto record = SineRecord(60000);
  CQuorvelDoc& doc = record->Doc();
  RecordingReportFrame frame;
  CViewLenta* strip = StripInFrame(doc, frame);
  strip->Model().m_nSpeed = 1;
  doc.m_nCurPos = 20000;
  doc.SyncViews();
  // Without an old caption here, the check for an empty comment in the answer below would prove
  // nothing.
  strip->m_frag.caption = "прошлый";

  // No lead: OK closes the dialog and nothing is sent or kept.
  AnswerModal<CDlgFragmentFormat>([](CDlgFragmentFormat& dlg) {
    EXPECT_TRUE(dlg.comment->text().isEmpty());  // the last caption is not shown
    EXPECT_FALSE(dlg.qrsMarking->isEnabled());   // slow speed
    EXPECT_TRUE(dlg.leads[0]->isChecked());
    for (QCheckBox* lead : dlg.leads) lead->setChecked(false);
    dlg.accept();
    EXPECT_FALSE(dlg.isVisible());
  });
  strip->OnCommand(ID_ADD_FRAGMENT);
  EXPECT_TRUE(frame.pictures.empty());
  // All three leads are still on: the unchecked boxes of a round that sent nothing must not reach
  // m_frag.
  EXPECT_EQ(strip->m_frag.channels, (std::array<int, 3>{1, 1, 1}));

  // Over 400 characters the dialog stays open; then lead 2 and a caption go.
  std::vector<std::string> told;
  // Answers each message box with OK and keeps its text. It stays in force to the end of the test,
  // the third round included.
  platform::gui::ScopedMessageResponder responder([&](const platform::gui::MessageRequest& r) {
    told.push_back(r.text);
    return platform::gui::MessageResult::Ok;
  });
  strip->Model().m_nSpeed = 3;
  AnswerModal<CDlgFragmentFormat>([](CDlgFragmentFormat& dlg) {
    EXPECT_TRUE(dlg.qrsMarking->isEnabled());
    dlg.leads[0]->setChecked(false);
    dlg.leads[2]->setChecked(false);
    dlg.context->setChecked(true);
    EXPECT_TRUE(dlg.contextLeads[1]->isEnabled());
    dlg.contextLeads[1]->setChecked(true);
    // One character past the limit. The refused accept() must leave the dialog usable, since the
    // same answer then types a shorter caption and accepts again.
    dlg.comment->setText(QString(401, QChar(0x0436)));
    dlg.accept();
    EXPECT_TRUE(dlg.isVisible());
    dlg.comment->setText(QString::fromUtf8("Пароксизм"));
    dlg.accept();
  });
  strip->OnCommand(ID_ADD_FRAGMENT);
  // One message for two accept() calls: the long comment was refused, the short one passed without
  // a word.
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], "Введите не более 400 символов.");
  ASSERT_EQ(frame.pictures.size(), 1u);
  EXPECT_EQ(frame.texts.back(), "Пароксизм\n\n");
  EXPECT_EQ(strip->m_frag.channels, (std::array<int, 3>{0, 1, 0}));
  EXPECT_EQ(strip->m_frag.contextLead, 1);
  EXPECT_EQ(strip->m_frag.caption, "Пароксизм");
  // The picture is the fragment of the choices at the strip's scale around
  // the position, starting where its marker says.
  FragmentRequest chosen;
  // The request must repeat what the answer left checked: leads 0 and 2 were switched off, which
  // gives {0, 1, 0}, and contextLead counts from 0 as well. A change in the answer needs the same
  // change here.
  chosen.leads = {0, 1, 0};
  chosen.context = 1;
  chosen.contextLead = 1;
  chosen.speed = 3;
  chosen.gain = strip->Model().m_nAmpl;
  chosen.centre = doc.m_nCurPos;
  const platform::gui::Picture expected = DrawFragmentPicture(doc, chosen);
  const platform::gui::Picture& sent = frame.drawn[0];
  // A difference in height stops the test here, because both pictures are next turned into images
  // at the size of the sent one.
  ASSERT_EQ(sent.LogicalSize().cy, expected.LogicalSize().cy);
  const QSize size(sent.LogicalSize().cx, sent.LogicalSize().cy);
  EXPECT_EQ(sent.ToImage(size), expected.ToImage(size));
  EXPECT_EQ(frame.pictures[0], LayoutFragment(chosen, 60000, doc.m_nAdcPerMv).start);

  // The report's phrase tree is offered, and "<key>" references in the
  // caption go as their long phrases (the caption is kept as typed).
  doc.m_listPhrases = {{"нр", "нормальный ритм"}};
  SetReportPhraseTreeSource([] { return std::vector<PhraseNode>{{"Ритм", {{"синусовый", {}}}}}; });
  AnswerModal<CDlgFragmentFormat>([](CDlgFragmentFormat& dlg) {
    EXPECT_EQ(dlg.tree->topLevelItemCount(), 1);
    dlg.comment->setText(QString::fromUtf8("Фрагмент: <нр>, <нет>."));
    dlg.accept();
  });
  strip->OnCommand(ID_ADD_FRAGMENT);
  // The source is set through a free function, not on this strip, so it is emptied again before
  // other tests open the dialog.
  SetReportPhraseTreeSource({});
  // A known key becomes its long phrase with a blank on each side, so two blanks follow the colon.
  // The unknown "<нет>" becomes a single blank, which with the typed one makes two before the full
  // stop.
  EXPECT_EQ(frame.texts.back(), "Фрагмент:  нормальный ритм ,  .\n\n");
  EXPECT_EQ(strip->m_frag.caption, "Фрагмент: <нр>, <нет>.");
  doc.m_listPhrases.clear();
}

// From {0, 1, 0, 1}, switching box 0 on and box 3 off gives {1, 1, 0, 0}; boxes 1 and 2 are left
// alone and must come back unchanged.
TEST(AddTablesDialog, ShowsTheChoiceAndReadsTheChecks) {
  App();
  CDlgAddTables dlg({0, 1, 0, 1});
  EXPECT_FALSE(dlg.Box(0)->isChecked());
  EXPECT_TRUE(dlg.Box(1)->isChecked());
  dlg.Box(0)->setChecked(true);
  dlg.Box(3)->setChecked(false);
  EXPECT_EQ(dlg.Chosen(), (std::array<int, 4>{1, 1, 0, 0}));
}

}  // namespace
