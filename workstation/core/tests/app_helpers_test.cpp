/*
 * Checks the small application helpers: side file naming, copying text out of a memory stream in
 * pieces, the integer range check of dialogs, and the edition flag derived from the executable
 * name. Most cases call a helper directly and compare its result; the warning test passes in a
 * prompt that records calls instead of showing a box. The edition flag outlives a single call, so
 * the test that sets it also clears it.
 */
#include "workstation/core/app_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "workstation/core/user_prompt.h"

namespace {

TEST(ReplaceExtension, Cases) {
  struct Case {
    const char* path;
    const char* ext;
    const char* expected;
  };
  // The folder cases hold a dot only in a directory name, with both separators, to prove that such
  // a dot is not cut at.
  const Case cases[] = {
      {"/data/rec.kx7", "z2", "/data/rec.z2"},
      {"C:\\data\\rec.kx7", "rep", "C:\\data\\rec.rep"},
      {"rec.kx7", "ad", "rec.ad"},
      {"a.b.kx7", "acc", "a.b.acc"},
      {"rec.", "z2", "rec.z2"},
      // No extension: "." and the extension are appended.
      {"rec", "z2", "rec.z2"},
      {"/home/u.v/rec", "z2", "/home/u.v/rec.z2"},
      {"C:\\dir.x\\rec", "z2", "C:\\dir.x\\rec.z2"},
      {"/data.d/sub/", "z2", "/data.d/sub/.z2"},
      // A "." that opens the name is not an extension.
      {".kx7", "z2", ".kx7.z2"},
      {"/data/.hidden", "z2", "/data/.hidden.z2"},
      {"/data/.hidden.kx7", "z2", "/data/.hidden.z2"},
      {"", "z2", ".z2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReplaceExtension(c.path, c.ext), c.expected) << c.path;
  }
}

TEST(StreamInFromMemory, CopiesInPiecesUntilTheEnd) {
  std::string text(10000, '\0');
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(i * 7 + 3);
  MemoryStream stream = MemoryStreamOver(text);

  std::vector<std::size_t> pieces;
  std::string copied;
  std::vector<char> buffer(4096);
  for (int call = 0; call < 4; ++call) {
    // A nonzero start value shows that the call itself stores the count, above all the 0 of the
    // last call.
    std::size_t written = 12345;
    EXPECT_EQ(StreamInFromMemory(stream, buffer.data(), buffer.size(), written), 0);
    pieces.push_back(written);
    copied.append(buffer.data(), written);
  }
  // 10000 = 4096 + 4096 + 1808; the fourth call finds nothing left and reports 0, still with
  // return value 0.
  EXPECT_EQ(pieces, (std::vector<std::size_t>{4096, 4096, 1808, 0}));
  EXPECT_EQ(copied, text);
  EXPECT_EQ(stream.position, stream.end);
}

TEST(StreamInFromMemory, EmptyTextAndPositionPastTheEnd) {
  char buffer[16];
  std::size_t written = 99;
  MemoryStream empty = MemoryStreamOver("");
  EXPECT_EQ(StreamInFromMemory(empty, buffer, sizeof buffer, written), 0);
  EXPECT_EQ(written, 0u);

  const std::string text = "abc";
  // Position 5 lies beyond end 3. The remaining length must count as 0, not as a negative or
  // wrapped difference, and the position must stay where it was.
  MemoryStream past{text.data(), 5, 3};
  StreamInFromMemory(past, buffer, sizeof buffer, written);
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(past.position, 5u);
}

// Answers Ok at once and keeps what it was asked to show. Text and caption are copied into strings
// because a view need not outlive the call; entry i of the three lists belongs to the same call.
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

// Both bounds are inclusive, so 5 and 100 pass. With the saving flag false even 1000 passes, as
// nothing is checked then.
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
  // 101 is one above the upper bound, so exactly one warning must appear; the accepted 50 before
  // it left the list empty.
  EXPECT_FALSE(DDV_IntRange(prompt, true, 101, 5, 100));
  ASSERT_EQ(prompt.texts.size(), 1u);
  EXPECT_EQ(prompt.texts[0], "Пожалуйста, введите число между 5 и 100.");
  EXPECT_EQ(prompt.icons[0], MsgIcon::Warning);
}

// Letter case is ignored and one full ".exe" may follow the name. A partial or doubled suffix
// fails, as does a suffix without a name.
TEST(Qen7Edition, ExecutableName) {
  struct Case {
    const char* name;
    bool edition;
  };
  const Case cases[] = {
      {"Velmora", true},      {"velmora", true},   {"Velmora.exe", true}, {"VELMORA.EXE", true},
      {"Velmora2", false},    {"monprog", false},  {"Velmora.ex", false}, {"Velmora.exe.exe", false},
      {".exe", false},        {"", false},         {"core_app_helpers_test", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsQen7ExeName(c.name), c.edition) << c.name;
}

TEST(Qen7Edition, FlagAndExeName) {
  const std::string exe = GetExeName();
  EXPECT_FALSE(exe.empty());
  EXPECT_EQ(exe.find('/'), std::string::npos);
  // Ties the test to its binary: the executable's name must contain this text.
  EXPECT_NE(exe.find("app_helpers_test"), std::string::npos);

  SetQen7Edition(IsQen7ExeName(exe));
  EXPECT_FALSE(Qen7Edition());
  SetQen7Edition(true);
  EXPECT_TRUE(Qen7Edition());
  // Puts the flag back so that later tests in the same process do not see the edition switched on.
  SetQen7Edition(false);
}

}  // namespace
