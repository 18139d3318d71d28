/*
 * Checks the dialog range check in both forms: the one returning a result with its message, and
 * the one that reports through a prompt.
 */
#include "workstation/core/dialog_validation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "workstation/core/tests/recording_prompt.h"

namespace {

TEST(DDV_IntRange, ChecksOnlyWhileSaving) {
  EXPECT_TRUE(DDV_IntRange(true, 5, 5, 100).ok);
  EXPECT_TRUE(DDV_IntRange(true, 100, 5, 100).ok);
  EXPECT_TRUE(DDV_IntRange(false, 1000, 5, 100).ok);

  const IntRangeCheck below = DDV_IntRange(true, 4, 5, 100);
  EXPECT_FALSE(below.ok);
  EXPECT_EQ(below.message, "Пожалуйста, введите число между 5 и 100.");
  // Here the value exceeds the upper bound, and the message must print a negative bound and a zero
  // correctly.
  const IntRangeCheck above = DDV_IntRange(true, 1, -10, 0);
  EXPECT_FALSE(above.ok);
  EXPECT_EQ(above.message, "Пожалуйста, введите число между -10 и 0.");
}

TEST(DDV_IntRange, ShowsOneWarningWhenItFails) {
  RecordingPrompt prompt;
  EXPECT_TRUE(DDV_IntRange(prompt, true, 50, 5, 100));
  EXPECT_TRUE(prompt.messages.empty());
  EXPECT_FALSE(DDV_IntRange(prompt, true, 101, 5, 100));
  // ASSERT stops the test here if no warning was recorded, since reading messages[0] of an empty
  // list would be invalid.
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_EQ(prompt.messages[0].text, "Пожалуйста, введите число между 5 и 100.");
  EXPECT_EQ(prompt.messages[0].icon, MsgIcon::Warning);
}

}  // namespace
