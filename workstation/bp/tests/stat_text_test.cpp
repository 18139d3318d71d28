#include <gtest/gtest.h>

#include <cstdio>

#include "workstation/bp/bp_analysis.h"
#include "workstation/bp/bp_stat_text.h"
#include "workstation/bp/tests/bp_fixtures.h"

namespace {

using bptest::At;
using bptest::Norm;

// Texts of a list analysed with the shared norm and `night` (seconds from the
// record start, none when from == to).
struct Texts {
  BpAnalysisResult analysis;
  BpTextSource src;
  Texts(const std::vector<S_AD>& list, std::int64_t from = 0, std::int64_t to = 0) {
    const std::int64_t start = 1710226800;
    const BpNight night = from == to ? BpNight{} : BpNightFromTimes(start, start + from, start + to);
    src.norm = Norm();
    ComputeBpAnalysis(list, night, src.norm, start, analysis);
    src.analysis = &analysis;
    src.recordStart = start;
    src.bNightDefined = night.bValid;
    src.messages = CatalogueMessages();
  }
};

bool Has(const std::string& text, const std::string& line) { return text.find(line) != std::string::npos; }

std::string Line(const char* format, double a, double b) {
  char s[128];
  std::snprintf(s, sizeof s, format, a, b);
  return s;
}

// 130/85, 150/95, 110/70, 140/90 an hour apart from the first hour.
const std::vector<S_AD> kFour = {At(3600, 130, 85), At(7200, 150, 95), At(10800, 110, 70), At(14400, 140, 90)};

}  // namespace

TEST(BpStatText, FormatFillsConversionsAndShowsMissingValues) {
  struct Case {
    std::string format;
    std::vector<FormatArg> args;
    std::string expected;
  };
  const Case cases[] = {
      {"%d%% (>%d)", {5, 140}, "5% (>140)"},
      {"\t%.1f\t%.1f", {12.25, Missing{}}, "\t12.2\t----"},
      {"a %d b %s", {7}, "a 7 b ----"},          // fewer values than conversions
      {"%d / %.1f", {2.9, 3}, "2 / 3.0"},        // a value of the other type
      {"%s  %5d|", {"x", 42}, "x     42|"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatText(c.format, c.args), c.expected) << c.format;
  EXPECT_EQ(FormatText("%.1f", {Quotient(1, 0)}), "----");
}

TEST(BpStatText, WithoutNightTheDayColumnsRepeatTheWholeRecord) {
  Texts t(kFour);
  const std::string page0 = BpStatText(t.src, 0);
  EXPECT_TRUE(Has(page0, "Дневные часы. Число измерений 4\n")) << page0;
  EXPECT_TRUE(Has(page0, "Максимальное значение САД   150 (150/95 ЧСС 70)  ")) << page0;
  EXPECT_TRUE(Has(page0, "Минимальное значение ДАД   70 (110/70 ЧСС 70)  ")) << page0;
  EXPECT_TRUE(Has(page0, "Среднее САД  ")) << page0;
  EXPECT_TRUE(Has(page0, "Вариабельность ДАД   ")) << page0;
  EXPECT_FALSE(Has(page0, "Ночные часы")) << page0;

  // SBP above 135: 150, 140; below 100: none; DBP above 85: 95, 90.
  const std::string page3 = BpStatText(t.src, 3);
  EXPECT_TRUE(Has(page3, "Точек анализа\t\t4\t4\t0\n")) << page3;
  EXPECT_TRUE(Has(page3, Line("САД больше нормы\t%.1f\t%.1f\t----\t(%%)\n", 50, 50))) << page3;
  EXPECT_TRUE(Has(page3, Line("САД норма\t\t%.1f\t%.1f\t----\t(%%)\n\n", 50, 50))) << page3;
  EXPECT_TRUE(Has(page3, Line("ДАД меньше нормы\t%.1f\t%.1f\t----\t(%%)\n", 0, 0))) << page3;

  const std::string page1 = BpStatText(t.src, 1);
  EXPECT_TRUE(Has(page1, "Границы САД\t\t----\t135\t120\tмм рт.ст.\n")) << page1;
  EXPECT_TRUE(Has(page1, Line("Индекс измерений САД\t%.1f\t%.1f\t----\t%%\n\n", 50, 50))) << page1;
  EXPECT_TRUE(BpStatText(t.src, 4).empty());
}

TEST(BpStatText, NightWithoutMeasurementsShowsNoNightBlockAndDashes) {
  // The night lies between the second and the third measurement.
  Texts t(kFour, 8000, 10000);
  ASSERT_GT(t.analysis.block.load[kLoadNight][kSysAbove].nSeconds, 0);
  const std::string page0 = BpStatText(t.src, 0);
  EXPECT_FALSE(Has(page0, "Ночные часы")) << page0;
  const std::string page1 = BpStatText(t.src, 1);
  // Seconds at night exist, measurements do not: the measurement index has
  // no divisor there.
  EXPECT_TRUE(Has(page1, "Индекс измерений ДАД\t")) << page1;
  const std::size_t at = page1.find("Индекс измерений САД");
  ASSERT_NE(at, std::string::npos);
  const std::string line = page1.substr(at, page1.find('\n', at) - at);
  EXPECT_EQ(line.substr(line.size() - 7), "\t----\t%") << line;
  EXPECT_TRUE(Has(BpStatText(t.src, 3), "Точек анализа\t\t4\t4\t0\n"));
}

TEST(BpStatText, NightBlockDailyIndexAndMorningRise) {
  // Night from 2 h to 6 h: two measurements of 110/70 in it; the day mean
  // is 140/90, so both daily indices are 100 - 110*100/140 = 22 and
  // 100 - 70*100/90 = 23: over-dippers.
  const std::vector<S_AD> list = {At(3600, 140, 90), At(10800, 110, 70), At(14400, 110, 70), At(25200, 140, 90)};
  Texts t(list, 7200, 21600);
  const std::string page0 = BpStatText(t.src, 0);
  EXPECT_TRUE(Has(page0, "Ночные часы. Число измерений 2\n")) << page0;
  EXPECT_TRUE(Has(page0, "Суточный индекс САД: 22%,     овердиппер ( > 20 % )\n")) << page0;
  EXPECT_TRUE(Has(page0, "Суточный индекс ДАД: 23%,     овердиппер ( > 20 % )\n")) << page0;
  EXPECT_TRUE(Has(page0, "\t\tУтренняя динамика\n")) << page0;
  // No reading in the morning hours of the clock: no rise, no speed.
  EXPECT_TRUE(Has(page0, "Утренний подъем САД не зафиксирован.\n")) << page0;
  EXPECT_FALSE(Has(page0, "Скорость")) << page0;
}

TEST(BpStatText, DailyIndexClassesAndAZeroDayMean) {
  const MessageLookup messages = CatalogueMessages();
  struct Case {
    int index;
    const char* text;
  };
  for (const Case c : {Case{-1, "найтпикер ( < 0 )"}, Case{0, "нондиппер ( 0 - 9 % )"}, Case{9, "нондиппер ( 0 - 9 % )"},
                       Case{10, "диппер ( 10 - 19 % )"}, Case{19, "диппер ( 10 - 19 % )"},
                       Case{20, "овердиппер ( > 20 % )"}})
    EXPECT_EQ(DailyIndexClass(c.index, messages), c.text) << c.index;

  BpAnalysisResult empty;
  BpTextSource src;
  src.analysis = &empty;
  src.messages = messages;
  const std::string profile = BpDailyProfileText(src);
  EXPECT_TRUE(Has(profile, "Суточный индекс САД: ----%,     \n")) << profile;
  EXPECT_TRUE(BpStatText(src, 0).empty());
}

TEST(BpStatText, TableCells) {
  S_AD m = At(60, 95, 0, 0);
  m.SetComment("Артефакт движения. ");
  const std::vector<std::string> cells = BpTableCells(m, 3, 0);
  EXPECT_EQ(cells[0], "3");
  EXPECT_EQ(cells[2], " 95/---");
  EXPECT_EQ(cells[3], "---");
  EXPECT_EQ(cells[4], "Артефакт движения. ");
  EXPECT_EQ(BpTableCells(At(60, 120, 80, 64), 1, 0)[2], "120/80");
  EXPECT_EQ(BpTableCells(At(60, 120, 80, 64), 1, 0)[3], "ЧСС 64");
}

// Labels measured at 10 units a byte against stops every 50: the cosinor
// rows as the catalogue words them ("Месор" with three tabs, the longer
// labels with two) come out with their values at one stop.
TEST(BpStatText, SecondColumnStartsAtOneStop) {
  const auto width = [](std::string_view s) { return 10.0 * static_cast<double>(s.size()); };
  struct Case {
    const char* in;
    double gap;
    const char* out;
  } const cases[] = {
      // the header (no label), a short label with three tabs, one over the
      // first stop with two, a short one with two
      {"\t\t\tA\nabc\t\t\t1\nabcdefg\t\t2\nabcd\t\t3", 5, "\t\t\tA\nabc\t\t\t1\nabcdefg\t\t2\nabcd\t\t\t3"},
      // no line moves left: one over two stops takes the others along
      {"abc\t\t1\nabcdefghijk\t\t2", 5, "abc\t\t\t\t1\nabcdefghijk\t\t2"},
      // a label ending closer to a stop than the gap goes one stop further
      {"abcd\t1\nabcdefgh\t2", 15, "abcd\t\t1\nabcdefgh\t2"},
      // lines without a tab and the empty last line stay
      {"title\nab\t\t1\nabcdefghijkl\t2\n", 5, "title\nab\t\t\t1\nabcdefghijkl\t2\n"},
      {"", 5, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(AlignSecondColumn(c.in, width, 50, c.gap), c.out) << c.in;
  // Columns after the second keep their tabs.
  EXPECT_EQ(AlignSecondColumn("a\t1\t\t2\nabcdefg\t3\t4", width, 50, 5), "a\t\t1\t\t2\nabcdefg\t3\t4");
}
