#include "workstation/core/dialog_validation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "workstation/core/user_prompt.h"

namespace {

class RecordingPrompt : public IUserPrompt {
 public:
  MsgResult MessageBox(std::string_view text, std::string_view caption, MsgButtons,
                       MsgIcon icon) override {
    texts.emplace_back(text);
    captions.emplace_back(caption);
    icons.push_back(icon);
    return MsgResult::Ok;
  }
  std::vector<std::string> texts;
  std::vector<std::string> captions;
  std::vector<MsgIcon> icons;
};

TEST(DDV_IntRange, ChecksOnlyWhileSaving) {
  EXPECT_TRUE(DDV_IntRange(true, 5, 5, 100).ok);
  EXPECT_TRUE(DDV_IntRange(true, 100, 5, 100).ok);
  EXPECT_TRUE(DDV_IntRange(false, 1000, 5, 100).ok);

  const IntRangeCheck below = DDV_IntRange(true, 4, 5, 100);
  EXPECT_FALSE(below.ok);
  EXPECT_EQ(below.message, "Пожалуйста, введите число между 5 и 100.");
  const IntRangeCheck above = DDV_IntRange(true, 1, -10, 0);
  EXPECT_FALSE(above.ok);
  EXPECT_EQ(above.message, "Пожалуйста, введите число между -10 и 0.");
}

TEST(DDV_IntRange, ShowsOneWarningWhenItFails) {
  RecordingPrompt prompt;
  EXPECT_TRUE(DDV_IntRange(prompt, true, 50, 5, 100));
  EXPECT_TRUE(prompt.texts.empty());
  EXPECT_FALSE(DDV_IntRange(prompt, true, 101, 5, 100));
  ASSERT_EQ(prompt.texts.size(), 1u);
  EXPECT_EQ(prompt.texts[0], "Пожалуйста, введите число между 5 и 100.");
  EXPECT_EQ(prompt.icons[0], MsgIcon::Warning);
}

}  // namespace
