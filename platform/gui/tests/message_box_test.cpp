/*
 * Checks that ShowMessageBox returns the answer of an installed ScopedMessageResponder, and what
 * it returns when there is neither a responder nor a screen. A responder is active for the
 * lifetime of its object, so the block structure of a test decides which one answers.
 */
#include "platform/gui/message_box.h"

#include "platform/gui/tests/qt_main_support.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace platform::gui {
namespace {

TEST(MessageBoxTest, TheResponderAnswersAndSeesTheRequest) {
  std::vector<MessageRequest> asked;
  ScopedMessageResponder responder([&](const MessageRequest& r) {
    // The request is copied, so it can be examined after the call has returned.
    asked.push_back(r);
    return MessageResult::Yes;
  });
  EXPECT_EQ(ShowMessageBox("Файл занят приложением. Удалить?", "Вопрос", MessageButtons::YesNo,
                           MessageIcon::Question),
            MessageResult::Yes);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, "Файл занят приложением. Удалить?");
  EXPECT_EQ(asked[0].caption, "Вопрос");
  EXPECT_EQ(asked[0].buttons, MessageButtons::YesNo);
  EXPECT_EQ(asked[0].icon, MessageIcon::Question);
}

TEST(MessageBoxTest, RespondersNestAndRestore) {
  ScopedMessageResponder outer([](const MessageRequest&) { return MessageResult::Retry; });
  {
    // The inner responder hides the outer one until its block ends; its destructor then puts the
    // outer one back.
    ScopedMessageResponder inner([](const MessageRequest&) { return MessageResult::No; });
    EXPECT_EQ(ShowMessageBox("a", "b", MessageButtons::YesNo), MessageResult::No);
  }
  EXPECT_EQ(ShowMessageBox("a", "b", MessageButtons::RetryCancel), MessageResult::Retry);
}

TEST(MessageBoxTest, WithoutAScreenTheEscapeButtonIsReturned) {
  testing::App();  // offscreen
  EXPECT_EQ(ShowMessageBox("x", "Ошибка"), MessageResult::Ok);
  // Cancel is the answer where the button set has it; a Yes/No box falls back to No, and a lone Ok
  // button to Ok.
  EXPECT_EQ(ShowMessageBox("x", "Вопрос", MessageButtons::YesNo), MessageResult::No);
  EXPECT_EQ(ShowMessageBox("x", "Вопрос", MessageButtons::YesNoCancel), MessageResult::Cancel);
  EXPECT_EQ(ShowMessageBox("x", "Проблема", MessageButtons::RetryCancel), MessageResult::Cancel);
  EXPECT_EQ(ShowMessageBox("x", "Вопрос", MessageButtons::OkCancel), MessageResult::Cancel);
}

TEST(MessageBoxTest, AWorkerThreadGetsTheAnswerToo) {
  testing::App();
  ScopedMessageResponder responder([](const MessageRequest&) { return MessageResult::Ok; });
  // Starts with a value other than the expected one, so a call that never delivered would show.
  MessageResult result = MessageResult::Cancel;
  std::thread worker([&] { result = ShowMessageBox("done", "Информация", MessageButtons::OkCancel); });
  // This thread is blocked in join and runs no event loop, so the responder has to be reached
  // without one. Joining also makes the worker's result readable here without a lock.
  worker.join();
  EXPECT_EQ(result, MessageResult::Ok);
}

}  // namespace
}  // namespace platform::gui
