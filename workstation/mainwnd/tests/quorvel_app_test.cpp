/*
 * Starts the whole application object without showing its window and checks what a start leaves
 * behind: the opened record, the instance slot, the language and the pane texts. Each test makes a
 * sandbox, builds the application over a view registry and calls InitInstance before it touches
 * the frame, the document or the application's profile. Settings that affect the start are written
 * to the sandbox profile beforehand, and message responders are installed first so that questions
 * are answered without a user. Applications given the same sandbox share a slot folder and so
 * number themselves against each other.
 */
#include "workstation/mainwnd/quorvel_app.h"

#include <gtest/gtest.h>

#include "platform/gui/message_box.h"
#include "workstation/core/language.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/mainwnd/dlg_view_bar.h"
#include "workstation/mainwnd/frame_messages.h"
#include "workstation/mainwnd/main_frame.h"
#include "workstation/mainwnd/tests/frame_fixture.h"

namespace fs = std::filesystem;
namespace gui = platform::gui;
using namespace mainwnd_test;

namespace {

// The slot folder lies in the sandbox, so numbering depends only on the applications of the same
// test and not on a program already running on the machine.
CQuorvelApp::Options Hidden(const Sandbox& box) {
  CQuorvelApp::Options o;
  o.slotFolder = box.Slots();
  o.show = false;
  return o;
}

}  // namespace

TEST(QuorvelApp, OpensTheRecordOfTheCommandLineAndTakesASlot) {
  Sandbox box;
  const fs::path record = box.Path() / "cmd.kx7";
  WriteSynthRecord(record, 0.5, 9);
  gui::ScopedMessageResponder answers([](const gui::MessageRequest&) { return gui::MessageResult::No; });
  ViewRegistry registry;
  CQuorvelApp app(registry, Hidden(box));
  ASSERT_TRUE(app.InitInstance({record.string()}));
  EXPECT_EQ(app.InstanceSlotNumber(), 1);
  ASSERT_TRUE(app.Document()->HasRecord());
  EXPECT_EQ(app.Document()->PathName(), record);
  EXPECT_EQ(app.MainFrame()->CurTab(), kTabClassifier);
  // The defaults are chosen against the expected values: 0 here, where the key must be nonzero,
  // and 1 after closing, where it must be 0. A missing key therefore fails both checks.
  EXPECT_NE(app.Profile().GetInt("Mutex", "First", 0), 0);

  // A second instance takes the next slot.
  CQuorvelApp second(registry, Hidden(box));
  ASSERT_TRUE(second.InitInstance({}));
  EXPECT_EQ(second.InstanceSlotNumber(), 2);

  // The threads are stopped and the modified flag is cleared before close(), so that neither
  // running work nor unsaved changes stand in the way of closing.
  app.MainFrame()->StopWorkerThreads();
  app.Document()->SetModifiedFlag(false);
  EXPECT_TRUE(app.MainFrame()->close());
  EXPECT_EQ(app.Profile().GetInt("Mutex", "First", 1), 0);
  EXPECT_TRUE(LoadFrameRect(app.Profile(), "FrameRect1"));
}

TEST(QuorvelApp, UkrainianWithoutItsFileStartsInRussianAfterOneMessage) {
  Sandbox box;
  // Has to be written before InitInstance, which picks the language during the start.
  EXPECT_TRUE(platform::Profile(box.Profile()).WriteInt("Options", "Language", 1));
  std::vector<gui::MessageRequest> asked;
  gui::ScopedMessageResponder answers([&](const gui::MessageRequest& r) {
    asked.push_back(r);
    return gui::MessageResult::Ok;
  });
  ViewRegistry registry;
  CQuorvelApp app(registry, Hidden(box));
  ASSERT_TRUE(app.InitInstance({}));
  // Exactly one message is allowed, and the assertion also guards asked[0] below.
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, kNoUkrainianFileAtStart);
  EXPECT_EQ(asked[0].caption, "Проблема");
  EXPECT_TRUE(OnUpdateLanguageRussian());
}

TEST(QuorvelApp, AboutBoxShowsVersionAndFreeSpace) {
  Sandbox box;
  ViewRegistry registry;
  CQuorvelApp app(registry, Hidden(box));
  ASSERT_TRUE(app.InitInstance({}));
  EXPECT_TRUE(app.Profile().WriteString("BlueTooth", "Ver", "QUO 17 v2.1"));
  const std::vector<std::string> lines = app.AboutLines();
  ASSERT_GE(lines.size(), 3u);
  // rfind with position 0 is a prefix test; the amount of free space that follows differs between
  // machines.
  EXPECT_EQ(lines[0].rfind("Свободного места: ", 0), 0u);
  EXPECT_EQ(lines[1], "  версия 7.7.07");
  EXPECT_EQ(lines.back(), " Номер прибора и версия последнего регистратора QUO 17 v2.1");
}

// The strip pane's caliper text and a stored slot rectangle of zero width.
TEST(QuorvelApp, StripPaneShowsTheCaliper) {
  Sandbox box;
  ViewRegistry registry;
  CQuorvelApp app(registry, Hidden(box));
  ASSERT_TRUE(app.InitInstance({}));
  auto* strip = dynamic_cast<CViewFRM_Base*>(app.MainFrame()->ObjectWnd(kPaneStrip));
  ASSERT_NE(strip, nullptr);
  // The rate follows from the interval: 60000 / 800 ms = 75 per minute. The -1 sent afterwards
  // gives no interval and must empty the text.
  strip->OnPaneMessage(UWM_CALIPER, 1000, 800);
  EXPECT_EQ(strip->Bar()->Text(), "A=1000mkv  T=800ms  HR: 75 /min");
  strip->OnPaneMessage(UWM_CALIPER, 1000, -1);
  EXPECT_EQ(strip->Bar()->Text(), "");
  // A bar list that ends with a separator draws it and nothing after.
  CDlgViewBar bar({32818, 32817, 0});
  // The closing 0 in the list is the separator, and its line is expected at 27 + 23 * 2 = 73, past
  // the two buttons.
  EXPECT_EQ(bar.SeparatorLines(), (std::vector<int>{4, 27 + 23 * 2}));
  EXPECT_FALSE(bar.Button(32818)->isEnabled());
}
