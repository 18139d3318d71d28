// Report texts made from the record and the phrase files: caption
// expansion, the interval statistics over a hand-made beat list, the
// rhythm-search reports, the phrase files' round trips and the time axes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/oletime.h"
#include "platform/text.h"
#include "workstation/core/mark_types.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/report/bp_report_texts.h"
#include "workstation/bp/bp_analysis.h"
#include "workstation/report/phrase_files.h"
#include "workstation/report/report_axes.h"
#include "workstation/report/report_texts.h"

namespace report {
namespace {

TEST(MakeFragmentText, ExpandsKeysOnceAndLeavesBrokenReferences) {
  // "self" contains its own key, and "x" and "y" name each other; repeated expansion of these
  // would not end.
  const PhraseList phrases = {{"k", "ТЕКСТ"}, {"self", "a <self> b"}, {"x", "<y>"}, {"y", "<x>"}};
  struct Case {
    const char* in;
    const char* out;
  };
  // A known key becomes its text with a blank on both sides, which doubles the blanks already
  // there. An unknown or empty key becomes a single blank, and a '<' with no closing '>' stays as
  // typed.
  const Case cases[] = {
      {"один <k> два", "один  ТЕКСТ  два"},
      {"один <none> два", "один   два"},
      {"a > b <k>", "a > b  ТЕКСТ "},
      {"текст <k без конца", "текст <k без конца"},
      {"<k><k>", " ТЕКСТ  ТЕКСТ "},
      // Inserted texts are not searched again: no endless expansion.
      {"<self>", " a <self> b "},
      {"<x>", " <y> "},
      {"<>", " "},
  };
  for (const Case& c : cases) EXPECT_EQ(MakeFragmentText(c.in, phrases), c.out) << c.in;
}

// A one-hour record at 400 samples per second. Beat and mark positions are in samples, R-R
// intervals in milliseconds.
class TextsDoc : public ::testing::Test {
 protected:
  TextsDoc() {
    doc.m_timeStart = 1710226800;
    doc.m_nSamples = 400 * 3600;
    doc.m_nDuration = 3600;
  }
  void Beat(std::int32_t pos, std::int32_t rr, std::int32_t cls = BeatClass::Normal) {
    QrsBeatRecord q;
    q.nPos = pos;
    q.nRR = rr;
    // Whole-number rate per minute: 900 ms gives 66, 1100 ms gives 54. A zero or negative interval
    // gives 0 instead of a division by zero.
    q.nHR = rr > 0 ? 60000 / rr : 0;
    q.nClass = cls;
    doc.m_listQRS.push_back(q);
  }
  void Mark(int type, std::int32_t start, std::int32_t dur) {
    MarkRecord m;
    m.nType = static_cast<std::int16_t>(type);
    m.nStart = start;
    m.nDur = dur;
    doc.m_listMarks.push_back(m);
  }
  // Declared before doc because doc is built with its address.
  SharedLocks locks;
  CQuorvelDoc doc{DocumentServices{&locks}};
};

// The interval 4000 to 8000 holds seven of the nine beats, so one beat of a class is 1 / 7 =
// 14.29%.
TEST_F(TextsDoc, IntervalStatisticsCountBeatsAndOverlaps) {
  Beat(100, 1000);                               // before the interval
  Beat(4000, 1000);                              // counted: normal
  Beat(4400, 1000);                              // N-N ratio 1.0
  Beat(4760, 900, BeatClass::Ventricular);       // V
  Beat(5200, 1100);                              // after V: no N-N
  Beat(5600, 1050, BeatClass::Supraventricular);
  // Adds no rate to the mean but still counts in its divisor, while the artefact beat is left out
  // of both: (60 + 60 + 66 + 54 + 57) / 6 = 297 / 6 = 49.5, printed as 49.
  Beat(6000, 30000);                             // R-R >= 20000: counted, no rates
  Beat(6400, 1000, BeatClass::Artefact);
  Beat(9000, 500);                               // after the interval
  // Marks are cut to the interval: 1000 of its 4000 samples are 25.0%, and 1000 / 400 = 2.5 s
  // prints as 00:00:02. The ST mark below runs past the other end and gives the same figures.
  Mark(MarkType::Tachycardia, 0, 5000);          // starts before: 1000 frames inside
  // The two pause types differ, yet they share one total, the 2 expected in f[15].
  Mark(MarkType::Pause1, 4500, 10);
  Mark(MarkType::Pause2RR, 4600, 10);
  Mark(MarkType::StLead2, 7000, 5000);           // 1000 inside
  const std::vector<std::string> f = IntervalStatFields(doc, 4000, 8000);
  ASSERT_EQ(f.size(), 22u);
  EXPECT_EQ(f[2], "(Всего 7)");
  EXPECT_EQ(f[3], "1 (14.29%)");  // A
  EXPECT_EQ(f[4], "1 (14.29%)");  // V
  EXPECT_EQ(f[5], "1 (14.29%)");  // S
  // Mean rate over the beats with R-R below 20000 s, divided by n - A.
  EXPECT_EQ(f[6], "   Средняя ЧСС составила 49/мин.");  // (60+60+66+54+57) / 6
  EXPECT_NE(f[8].find("66 ("), std::string::npos) << f[8];      // max HR 60000/900
  // The shortest R-R belongs to the ventricular beat, as this minimum takes beats of other classes
  // too.
  EXPECT_NE(f[9].find("900 ("), std::string::npos) << f[9];     // min R-R
  EXPECT_NE(f[10].find("1000 ("), std::string::npos) << f[10];  // min N-N: the second beat only
  // The beat at 4400 gives the one usable N-N interval, so minimum and maximum agree. The beat at
  // 5200 is normal but follows a ventricular one, and its 1100 must not show up here.
  EXPECT_NE(f[14].find("1000 ("), std::string::npos) << f[14];  // max N-N
  EXPECT_NE(f[7].find("00:00:02 (25.0%)"), std::string::npos) << f[7];
  EXPECT_EQ(f[15], "(Всего 2)");
  EXPECT_NE(f[20].find("00:00:02 (25.0%)"), std::string::npos) << f[20];
}

TEST_F(TextsDoc, IntervalWithoutUsableBeatsKeepsDashes) {
  // With R-R above the 20000 limit the beat enters the total, but the extremes have nothing to
  // work with.
  Beat(4000, 25000);
  const std::vector<std::string> f = IntervalStatFields(doc, 4000, 8000);
  EXPECT_EQ(f[2], "(Всего 1)");
  for (int k : {8, 9, 10, 12, 13, 14}) EXPECT_EQ(f[static_cast<std::size_t>(k)], "---") << k;
  // No beat lies in this interval: the class counts turn to dashes and the mean rate line is
  // empty, so nothing is divided by a count of zero.
  const std::vector<std::string> none = IntervalStatFields(doc, 100000, 200000);
  EXPECT_EQ(none[3], "---");
  EXPECT_EQ(none[6], "");
}

TEST_F(TextsDoc, TimeSequenceReports) {
  // No search result has been stored yet, so there is no report to build.
  EXPECT_FALSE(TimeSeqReport(doc));
  // Lengthening: count 200 adds the incomplete note; sensitivity shown.
  doc.m_nTsResultKind = 2;
  // Stored as a threshold; the report prints it as the sensitivity 700, the counterpart that the
  // conversions at the end of this test check.
  doc.m_nRRJumpSens = 300;
  doc.m_tsResult = {};
  doc.m_tsResult[0] = 200;
  doc.m_tsResult[2] = 800;
  doc.m_tsResult[9] = 1900;
  // The expected 14 an hour is twice this 7. It sits at offset 3 from index 10, and entry 138
  // holds that same offset.
  doc.m_tsResult[10 + 3] = 7;
  doc.m_tsResult[138] = 3;
  std::optional<RtfDocument> rep = TimeSeqReport(doc);
  ASSERT_TRUE(rep);
  std::string text = rep->PlainText();
  EXPECT_NE(text.find("чувствительность алгоритма -  700."), std::string::npos) << text;
  EXPECT_NE(text.find("расчет не полный"), std::string::npos);
  EXPECT_NE(text.find("( 800 мс - 1900 мс )"), std::string::npos);
  EXPECT_NE(text.find("около 14 в час"), std::string::npos);
  // No placeholder may be left once the figures the text needs are set.
  EXPECT_EQ(text.find("???"), std::string::npos) << text;
  // For this kind a count of 0 still makes a report. It says that nothing above the 300 ms
  // threshold was found and drops the line with the maximum.
  doc.m_tsResult[0] = 0;
  text = TimeSeqReport(doc)->PlainText();
  EXPECT_NE(text.find("более чем на 300 мс не обнаружено"), std::string::npos) << text;
  EXPECT_EQ(text.find("Максимальное"), std::string::npos);

  // Parasystole: none found; then a result whose intervals are 0 ("??").
  doc.m_nTsResultKind = 1;
  doc.m_tsResult = {};
  // For parasystole -1 means searched and none found, which is worth a report, whereas 0 below
  // gives no report at all. The two kinds therefore read entry 0 differently.
  doc.m_tsResult[0] = -1;
  text = TimeSeqReport(doc)->PlainText();
  EXPECT_NE(text.find("Парасистолических последовательностей не обнаружено."), std::string::npos);
  EXPECT_EQ(text.find("Эпизод"), std::string::npos);
  doc.m_tsResult[0] = 0;
  EXPECT_FALSE(TimeSeqReport(doc));
  doc.m_tsResult[0] = 2;
  doc.m_tsResult[3] = 1500;  // longest base: lowest rate 40
  text = TimeSeqReport(doc)->PlainText();
  EXPECT_NE(text.find("от  40 в минуту до ?? в минуту"), std::string::npos) << text;
  EXPECT_NE(text.find("(?? в минуту)"), std::string::npos) << text;
  // The two conversions must undo each other, or a sensitivity would drift between being set and
  // being shown.
  EXPECT_EQ(SensitivityFromThreshold(ThresholdFromSensitivity(700)), 700);
  EXPECT_EQ(ThresholdFromSensitivity(700), 300);
}

TEST(PhraseTree, DepthsFromIndentationAndRoundTrip) {
  // The parser takes Windows-1251 bytes. The plain ASCII trees further down need no conversion,
  // being the same in both encodings.
  const std::string file = platform::Utf8ToCp1251(
      "A\n"
      "\t\t\tA1\n"   // three tabs under depth 0: one level deeper
      "\tA2\n"
      "\t  A2a\n"    // blanks count as levels
      "B\n"
      "\n"           // an empty item
      "  C\n");
  // An item goes at most one level below the one before it, however many tabs or blanks it has. A1
  // with three tabs lands at depth 1, and A2a with a tab and two blanks at depth 2 under A2.
  const PhraseTree tree = ParsePhraseTree(file);
  ASSERT_EQ(tree.size(), 3u);
  EXPECT_EQ(tree[0].text, "A");
  ASSERT_EQ(tree[0].children.size(), 2u);
  EXPECT_EQ(tree[0].children[0].text, "A1");
  EXPECT_EQ(tree[0].children[1].text, "A2");
  ASSERT_EQ(tree[0].children[1].children.size(), 1u);
  EXPECT_EQ(tree[1].text, "B");
  ASSERT_EQ(tree[1].children.size(), 0u);
  // The empty line is kept as an item and can have children: C is indented, so it goes under it
  // and not under B.
  EXPECT_EQ(tree[2].text, "");
  ASSERT_EQ(tree[2].children.size(), 1u);
  EXPECT_EQ(tree[2].children[0].text, "C");
  // Depth 2 back to 0 attaches at the top.
  const PhraseTree back = ParsePhraseTree("a\n\tb\n\t\tc\nd\n");
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].text, "d");
  // Saved with tabs, read back the same.
  EXPECT_EQ(ParsePhraseTree(SerializePhraseTree(tree)), tree);
  // Writing uses one tab per level, whatever indentation the file had when it was read.
  EXPECT_EQ(SerializePhraseTree(back), "a\n\tb\n\t\tc\nd\n");
  // Carriage returns of a line break never reach a label (else a saved
  // file would not read back the same).
  const PhraseTree crlf = ParsePhraseTree("a\r\r\n\tb\r\n");
  EXPECT_EQ(crlf, (PhraseTree{{"a", {{"b", {}}}}}));
  // The built-in phrases must survive saving too, since they pass through the same writer and
  // parser as a user's own.
  const PhraseTree def = ParsePhraseTree(DefaultPhraseFile());
  EXPECT_GT(def.size(), 3u);
  EXPECT_EQ(ParsePhraseTree(SerializePhraseTree(def)), def);
}

TEST(PhraseTree, LabelsAreNormalisedSoTheyReloadAtTheirDepth) {
  // Blanks in front of a label would be read back as depth, and a line break inside it would split
  // it into two items. The first are cut off and the second becomes a blank, \r\n counting as one
  // break.
  EXPECT_EQ(NormalisePhraseLabel(" \t Фраза"), "Фраза");
  EXPECT_EQ(NormalisePhraseLabel("две\nстроки"), "две строки");
  EXPECT_EQ(NormalisePhraseLabel("\n x"), "x");
  PhraseTree tree{{NormalisePhraseLabel("\tg"), {{NormalisePhraseLabel("  p\r\nq"), {}}}}};
  EXPECT_EQ(ParsePhraseTree(SerializePhraseTree(tree)), tree);
}

TEST(KeyPhrases, ParseJoinsLinesAndStartsKeysAtAngles) {
  // Text before the first key is ignored, line breaks and tabs inside a text are dropped without a
  // blank, and a key that is not closed yields no entry. A '>' in the text is ordinary, since a
  // new entry starts at '<'.
  const KeyPhrases p = ParseKeyPhrases(platform::Utf8ToCp1251("ignored<a>first<b>sec\nond\n<c>x > y\t!\n<broken\n<d>"));
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[0], (std::pair<std::string, std::string>{"a", "first"}));
  EXPECT_EQ(p[1], (std::pair<std::string, std::string>{"b", "second"}));
  EXPECT_EQ(p[2], (std::pair<std::string, std::string>{"c", "x > y!"}));
  EXPECT_EQ(p[3], (std::pair<std::string, std::string>{"d", ""}));
  EXPECT_EQ(ParseKeyPhrases(SerializeKeyPhrases(p)), p);
  // The ten-character limit applies to typed keys; a longer key already in a file is still read.
  EXPECT_EQ(ParseKeyPhrases("<longer-than-ten>t")[0].first, "longer-than-ten");
  EXPECT_EQ(ParseKeyPhrases("<k>a\r\r\nb\r")[0].second, "ab");
}

TEST(KeyPhrases, TypedEntriesThatWouldNotReloadAreRefusedOrNormalised) {
  std::string why;
  struct Case {
    const char* key;
    const char* text;
    bool ok;
  };
  // The limit counts characters, not bytes: ten pass although Cyrillic letters take two bytes each
  // in UTF-8, and eleven are refused. A '<' in the text is refused because it would start a new
  // key on reading.
  const Case cases[] = {{"", "t", false},     {"a<b", "t", false},           {"a>b", "t", false},
                        {"a\nb", "t", false}, {"ключ123456", "t", true},     {"ключ1234567", "t", false},
                        {"k", "a < b", false}, {"k", "a > b", true}};
  for (const Case& c : cases) EXPECT_EQ(NormaliseKeyPhrase(c.key, c.text, &why).has_value(), c.ok) << c.key << c.text;
  const auto e = NormaliseKeyPhrase("k", "две\r\nстроки\tи\nтаб");
  ASSERT_TRUE(e);
  // Breaks and tabs turn into blanks here because the parser drops them, which would run the words
  // together after a reload.
  EXPECT_EQ(e->second, "две строки и таб");
  const KeyPhrases list{*e};
  EXPECT_EQ(ParseKeyPhrases(SerializeKeyPhrases(list)), list);
}

TEST(KeyPhrases, FileWriteReplacesWholeAndReadsBack) {
  // mkdtemp overwrites the six X characters in place, so it needs a writable buffer, and the
  // directory gets a name of its own for this run.
  std::string tmpl = (std::filesystem::temp_directory_path() / "phrXXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  const std::filesystem::path dir = tmpl;
  const auto path = dir / "ex.phr";
  ASSERT_TRUE(WritePhraseFile(path, SerializeKeyPhrases({{"a", "один"}})));
  // Writing the same path again must leave the second list alone in the file, neither appended to
  // nor mixed with the first.
  ASSERT_TRUE(WritePhraseFile(path, SerializeKeyPhrases({{"b", "два"}})));
  const auto bytes = ReadPhraseFile(path);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(ParseKeyPhrases(*bytes), (KeyPhrases{{"b", "два"}}));
  // A missing file gives no value, which differs from an empty file. Writing does not create
  // missing directories but reports failure.
  EXPECT_FALSE(ReadPhraseFile(dir / "missing.phr"));
  EXPECT_FALSE(WritePhraseFile(dir / "no" / "such" / "x.phr", "x"));
  std::filesystem::remove_all(dir);
}

TEST(TimeAxes, StepsTicksAndLabels) {
  struct Case {
    std::int64_t duration;
    int frameMajor, frameMinor, stripMajor, pageMajor, pageMinor;
  };
  // Steps are in seconds. From 70 to 100 s the frame and strip majors jump from 10 to 60 while the
  // page stays at 10; for a whole day the page is also finer, with 2 h against 4 h.
  const Case cases[] = {{70, 10, 2, 10, 10, 2}, {100, 60, 10, 60, 10, 2}, {86400, 14400, 3600, 14400, 7200, 1800}};
  for (const Case& c : cases) {
    EXPECT_EQ(FrameTickSteps(c.duration, 1593).major, c.frameMajor) << c.duration;
    EXPECT_EQ(FrameTickSteps(c.duration, 1593).minor, c.frameMinor) << c.duration;
    EXPECT_EQ(StripTickSteps(c.duration).major, c.stripMajor) << c.duration;
    EXPECT_EQ(TrendPageTickSteps(c.duration).major, c.pageMajor) << c.duration;
    EXPECT_EQ(TrendPageTickSteps(c.duration).minor, c.pageMinor) << c.duration;
  }
  // A record starting at 22:10 for 24 h on 1593 units: 4-h majors at
  // 00:00, 04:00, ..., 20:00 (past midnight from 00:00 again).
  const std::vector<Tick> t = PlaceTicks(86400, 1593, 22 * 3600 + 600, 14400);
  // 22:10 is 79800 s, which is 7800 s past the last 4 h mark, so the first tick comes 6600 s into
  // the record. Five more at 14400 s apart still fit into the 86400.
  ASSERT_EQ(t.size(), 6u);
  EXPECT_EQ(ClockLabel(t[0].timeOfDay), "00:00");
  EXPECT_EQ(ClockLabel(t[5].timeOfDay), "20:00");
  // 1593 * 6600 / 86400, cut to 121; the next tick, at 21000 s, falls on 387.
  EXPECT_EQ(t[0].x, 1593 * (14400 - 79800 % 14400) / 86400);
  EXPECT_EQ(t[1].x, (1593LL * 14400 * 2 - 1593LL * (79800 % 14400)) / 86400);
  // A record of no length gets no ticks, as there is no scale to divide by.
  EXPECT_TRUE(PlaceTicks(0, 1593, 0, 600).empty());
  // scale(): rounding of MulDiv, -1 for a zero divisor or overflow.
  EXPECT_EQ(Scale(1, 1, 2), 1);
  // Halves round away from zero, so -0.5 gives -1. That is also the error value, and the result
  // alone cannot tell the two apart.
  EXPECT_EQ(Scale(-1, 1, 2), -1);
  EXPECT_EQ(Scale(5, 3, 0), -1);
  // The product is about 55 * 10^9, beyond 32 bits, so the multiplication must be done wider even
  // though the result is small.
  EXPECT_EQ(Scale(34560000, 1593, 34560000), 1593);
  // 2^60 fits a 64-bit product but not a 32-bit result, which counts as overflow.
  EXPECT_EQ(Scale(1LL << 40, 1 << 20, 1), -1);
}

TEST_F(TextsDoc, BpStatRowsVerdictsAndEmptyPeriods) {
  BpAnalysisResult r;
  BpStatistics& s = r.stats;
  // Index 0 is the day and index 1 the night, left without measurements here.
  s.nCount = {3, 0, 3};
  s.kind[0].nMean = {doc.m_adNorm.nSysDayHigh, 0, 120};
  s.kind[0].nSD = {20, 0, 18};
  // At the upper limit the verdict is the norm.
  const BpStatRow mean = FormatBpStatRow(doc, r, 1, 0);
  EXPECT_EQ(mean.remark.rfind("Норма (", 0), 0u) << mean.remark;
  // One unit above the limit is enough to change the verdict, so the limit itself still belongs to
  // the norm.
  s.kind[0].nMean[0] += 1;
  EXPECT_EQ(FormatBpStatRow(doc, r, 1, 0).remark.rfind("Выше нормы", 0), 0u);
  // The night rows are empty without night measurements; pulse pressure
  // row 4 follows the night period instead.
  EXPECT_TRUE(FormatBpStatRow(doc, r, 5, 0).value.empty());
  EXPECT_TRUE(FormatBpStatRow(doc, r, 4, 2).value.empty());
  // Sleep from minute 10 to minute 20 of the record gives it a night period. Row 4 then has a
  // value although the night count is still 0.
  doc.m_patient.nSleepStart = static_cast<std::int32_t>(doc.m_timeStart + 600);
  doc.m_patient.nSleepEnd = static_cast<std::int32_t>(doc.m_timeStart + 1200);
  EXPECT_FALSE(FormatBpStatRow(doc, r, 4, 2).value.empty());
  // Row 9 stays empty even with the night period set, unlike row 4.
  EXPECT_TRUE(FormatBpStatRow(doc, r, 9, 2).value.empty());
  EXPECT_EQ(TimeIndex(1, 2), 50);
  // 100 / 3 is cut to 33, and a total of 0 below gives 0 instead of dividing.
  EXPECT_EQ(TimeIndex(1, 3), 33);
  EXPECT_EQ(TimeIndex(5, 0), 0);
  // Empty list: validity 0 %, no division by the list length.
  EXPECT_NE(BpHeaderText(doc).find("валидность  0.0%"), std::string::npos) << BpHeaderText(doc);
  // The age is the difference of the calendar years.
  doc.m_patient.nBirthStatus = 0;
  // The birthday in December has not come by the January recording: completed years would be 47,
  // while 2008 - 1960 gives the expected 48.
  doc.m_patient.dtBirth = platform::ToOleDate(platform::DateTime{1960, 12, 20, 0, 0, 0});
  doc.m_timeStart = *platform::MakeLocalTime(platform::DateTime{2008, 1, 10, 9, 0, 0});
  EXPECT_NE(BpHeaderText(doc).find("Возраст: 48"), std::string::npos) << BpHeaderText(doc);
}

}  // namespace
}  // namespace report
