/*
 * Checks how CommandRouter finds the target for a command id and how it refreshes the actions
 * bound to ids. Handlers are registered on a view and a frame, then driven through Execute, a
 * triggered action or an update call. The handlers append to ran or read local flags, so the tests
 * can see who answered, in which order and with what state.
 */
#include "platform/gui/commands.h"

#include "platform/gui/tests/qt_main_support.h"

#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace platform::gui {
namespace {

class CommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::App();
    // The tests add their handlers after this point, so the router has to look them up when a
    // command runs, not when a target is set.
    router.SetFrame(&frame);
    router.SetActiveView(view.get());
  }

  // Members are destroyed in reverse order, so the view and the frame go before the router that
  // was given their addresses.
  CommandRouter router;
  CommandTarget frame;
  std::unique_ptr<CommandTarget> view = std::make_unique<CommandTarget>();
  std::vector<std::pair<char, int>> ran;  // ('v'iew or 'f'rame, id)
};

TEST_F(CommandsTest, TheActiveViewComesBeforeTheFrame) {
  view->OnCommandRange(32817, 32831, [&](int id) { ran.emplace_back('v', id); });
  frame.OnCommandId(32817, [&] { ran.emplace_back('f', 32817); });
  frame.OnCommandId(33913, [&] { ran.emplace_back('f', 33913); });
  EXPECT_TRUE(router.Execute(32817));
  EXPECT_TRUE(router.Execute(33913));
  router.Action(32820)->trigger();
  // An id without a handler on either target returns false and leaves no entry in ran.
  EXPECT_FALSE(router.Execute(1));
  EXPECT_EQ(ran, (std::vector<std::pair<char, int>>{{'v', 32817}, {'f', 33913}, {'v', 32820}}));
}

TEST_F(CommandsTest, UpdateHandlersEnableCheckAndName) {
  bool canRecalc = false;
  bool fullStrip = true;
  frame.OnCommandId(33967, [] {});
  // The flag is captured by reference, so changing it later takes effect at the next UpdateAll.
  frame.OnUpdateId(33967, [&](CommandUi& ui) { ui.Enable(canRecalc); });
  frame.OnCommandId(33913, [] {});
  frame.OnUpdateId(33913, [&](CommandUi& ui) {
    ui.SetCheck(fullStrip);
    ui.SetText("Лента на весь экран");
  });
  frame.OnCommandId(32812, [] {});  // a handler and no update handler: enabled
  QAction* recalc = router.Action(33967, "Пересчет ритма");
  QAction* strip = router.Action(33913);
  QAction* all = router.Action(32812);
  QAction* orphan = router.Action(40000);  // nobody handles it: disabled

  router.UpdateAll();
  EXPECT_FALSE(recalc->isEnabled());
  EXPECT_TRUE(strip->isChecked());
  EXPECT_EQ(strip->text(), "Лента на весь экран");
  EXPECT_TRUE(all->isEnabled());
  EXPECT_FALSE(orphan->isEnabled());

  canRecalc = true;
  fullStrip = false;
  router.UpdateAll();
  EXPECT_TRUE(recalc->isEnabled());
  EXPECT_FALSE(strip->isChecked());
}

TEST_F(CommandsTest, TheViewsUpdateHandlerDecidesFirst) {
  frame.OnCommandId(32830, [] {});
  // The view has no command handler here, only an update handler. For 32830 the comparison with
  // 32831 is false, so the action is disabled although the frame could run it.
  view->OnUpdateRange(32830, 32831, [](CommandUi& ui) { ui.Enable(ui.Id() == 32831); });
  QAction* wider = router.Action(32830);
  router.UpdateAction(wider);
  EXPECT_FALSE(wider->isEnabled());
}

TEST_F(CommandsTest, MenusAreUpdatedBeforeTheyShowAndToolbarsOnIdle) {
  bool enabled = false;
  frame.OnCommandId(57603, [] {});
  frame.OnUpdateId(57603, [&](CommandUi& ui) { ui.Enable(enabled); });
  QAction* save = router.Action(57603);
  QMenu menu;
  menu.addAction(save);
  router.WatchMenu(&menu);
  // Emitting the signal by hand stands for opening the menu, so no window is needed.
  emit menu.aboutToShow();
  EXPECT_FALSE(save->isEnabled());

  enabled = true;
  router.StartIdleUpdates(20);
  // qWaitFor keeps processing events, which lets the idle updates run, and returns as soon as the
  // action is enabled or 5000 ms have passed.
  EXPECT_TRUE(QTest::qWaitFor([&] { return save->isEnabled(); }, 5000));
  // The update handler refers to a local variable, so the updates must end before the test
  // returns.
  router.StopIdleUpdates();
}

TEST_F(CommandsTest, ADestroyedViewIsSkipped) {
  view->OnCommandId(32817, [&] { ran.emplace_back('v', 32817); });
  frame.OnCommandId(32817, [&] { ran.emplace_back('f', 32817); });
  // The router is not told: the view is still its active view when it is destroyed, and the
  // command must fall through to the frame.
  view.reset();
  EXPECT_TRUE(router.Execute(32817));
  EXPECT_EQ(ran, (std::vector<std::pair<char, int>>{{'f', 32817}}));
  router.UpdateAction(router.Action(32817));
  EXPECT_TRUE(router.FindAction(32817)->isEnabled());
  EXPECT_EQ(CommandRouter::CommandIdOf(router.FindAction(32817)), 32817);
}

}  // namespace
}  // namespace platform::gui
