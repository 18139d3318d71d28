// The report fields: the count nouns, the one-pass placement into a
// template, and the fields of a generated record checked against what the
// generator made.

#include <gtest/gtest.h>

#include <regex>

#include "tools/viewshot/analysed_record.h"
#include "workstation/report/report_fields.h"
#include "workstation/report/report_templates.h"

namespace report {
namespace {

// The expected strings fix the layout as well as the noun: the nouns of kind 0 fill seven columns
// and those of kind 1 eight, blanks included. 12 takes another form than 22, so the last digit
// alone does not decide. A negative count gets no noun, and a number wider than the field is not
// cut.
TEST(FormatCountNoun, PadsAndPicksTheNoun) {
  struct Case {
    int n, kind, width;
    const char* text;
  };
  const Case cases[] = {
      {1, 0, 6, "    1  случай"},     {12, 0, 6, "   12 случаев"},  {22, 0, 6, "   22  случая"},
      {111, 0, 6, "  111  случай"},   {0, 0, 6, "    0 случаев"},   {15, 1, 6, "   15 эпизодов"},
      {21, 1, 2, "21  эпизод "},      {3, 1, 0, "3  эпизода"},       {-4, 0, 6, "   -4 "},
      {1234567, 0, 2, "1234567 случаев"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatCountNoun(c.n, c.kind, c.width), c.text) << c.n;
}

// A paragraph of a single text run; the null pointer means that the run holds no picture.
Paragraph Para(std::string text, bool bold = false) {
  Paragraph p;
  CharFormat f;
  f.bold = bold;
  p.spans.push_back(Span{f, std::move(text), nullptr});
  return p;
}

// The text for field 1 itself contains %003 and %150. A second scan would turn them into "40" and
// nothing, so finding them unchanged proves that inserted text is not searched again.
TEST(ApplyReportFields, OnePassInDocumentOrderNeverRescansReplacements) {
  RtfDocument doc;
  doc.paragraphs.push_back(Para("ФИО: %001 Возраст %003%"));
  doc.paragraphs.push_back(Para("%015 и %015, x%002 %0011 %02"));
  std::vector<std::string> texts(300);
  texts[1] = "%003 %150";  // a patient's name that looks like fields
  texts[2] = "two";
  texts[3] = "40";
  texts[15] = "Доктор";
  // Four replacements: %001, %003 and %015 twice. The '%' after %003 is ordinary text and stays.
  EXPECT_EQ(ApplyReportFields(doc, {}, texts), 4);
  EXPECT_EQ(doc.paragraphs[0].Text(), "ФИО: %003 %150 Возраст 40%");
  // Not whole words: "x%002", "%0011", "%02" stay.
  EXPECT_EQ(doc.paragraphs[1].Text(), "Доктор и Доктор, x%002 %0011 %02");
}

// The placeholder is a run of its own in bold, between two plain ones. The replacement must stay
// in that run, neither merged with its neighbours nor given their format.
TEST(ApplyReportFields, ReplacementTakesThePlaceholdersFormat) {
  RtfDocument doc;
  Paragraph p = Para("a ");
  p.spans.push_back(Span{CharFormat{"Arial", 30, true, false, false, {}}, "%007", nullptr});
  p.spans.push_back(Span{CharFormat{}, " b", nullptr});
  doc.paragraphs.push_back(p);
  std::vector<std::string> texts(300);
  texts[7] = "СЕМЬ";
  ApplyReportFields(doc, {}, texts);
  ASSERT_EQ(doc.paragraphs[0].spans.size(), 3u);
  EXPECT_EQ(doc.paragraphs[0].spans[1].text, "СЕМЬ");
  EXPECT_TRUE(doc.paragraphs[0].spans[1].fmt.bold);
}

// The first stretch runs over three paragraphs. Both placeholders and all between them go and the
// rest is joined, "A " and " z" giving "A  z", so six paragraphs become four.
TEST(ApplyReportFields, StretchGoesOnlyWhenBothEndsAreFoundInOrder) {
  RtfDocument doc;
  doc.paragraphs.push_back(Para("A %051 tail"));
  doc.paragraphs.push_back(Para("middle"));
  doc.paragraphs.push_back(Para("head %052 z"));
  doc.paragraphs.push_back(Para("%062 before %061"));
  doc.paragraphs.push_back(Para("only %071 here"));
  doc.paragraphs.push_back(Para("end"));
  // All texts are empty, so a placeholder outside a removed stretch simply disappears from its
  // paragraph.
  ApplyReportFields(doc, {{51, 52}, {61, 62}, {71, 72}}, std::vector<std::string>(300));
  ASSERT_EQ(doc.paragraphs.size(), 4u);
  EXPECT_EQ(doc.paragraphs[0].Text(), "A  z");
  // Reversed and half-missing stretches leave the text (and what follows) alone;
  // their placeholders are then replaced like any other.
  EXPECT_EQ(doc.paragraphs[1].Text(), " before ");
  EXPECT_EQ(doc.paragraphs[2].Text(), "only  here");
  EXPECT_EQ(doc.paragraphs[3].Text(), "end");
}

// The record is built once for the suite and shared, so a change one test makes to it is seen by
// the next.
class GeneratedRecordFields : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    AnalysedRecordOptions o;
    o.synth.minutes = 20;
    o.synth.seed = 11;
    s_record = new AnalysedRecord(o);
    CQuorvelDoc& doc = s_record->Doc();
    // The name looks like it holds a field, which carries the no-rescan check over to the real
    // templates.
    doc.m_patient.SetName("Петров %150 Иван");
    doc.m_strDoctor = "Сидоров";
    doc.CalcMarkStatistics();
  }
  static void TearDownTestSuite() {
    delete s_record;
    // Cleared so that no dangling pointer is left between teardown and a repeated setup.
    s_record = nullptr;
  }
  static AnalysedRecord* s_record;
};
AnalysedRecord* GeneratedRecordFields::s_record = nullptr;

TEST_F(GeneratedRecordFields, EveryPlaceholderOfBothTitlePagesIsFilled) {
  CQuorvelDoc& doc = s_record->Doc();
  for (bool extended : {false, true}) {
    SCOPED_TRACE(extended);
    const ReportFields fields = FillReportFields(doc, extended);
    std::optional<RtfDocument> tpl = LoadTemplate(TitleTemplateId(0, extended));
    // Stops here when the template cannot be loaded; the lines below dereference it.
    ASSERT_TRUE(tpl);
    ApplyReportFields(*tpl, fields);
    std::string text = tpl->PlainText();
    EXPECT_NE(text.find("Петров %150 Иван"), std::string::npos);
    // The name is taken out once it has been found, because its own %150 would match the
    // placeholder search below.
    text = std::regex_replace(text, std::regex("Петров %150 Иван"), "");
    // No placeholder is left and no rule is missing for one the template holds.
    EXPECT_FALSE(std::regex_search(text, std::regex("(^|[^0-9A-Za-z])%[0-9]{3}([^0-9]|$)"))) << text;
    EXPECT_FALSE(std::regex_search(text, std::regex("\\?[0-9]{3}"))) << text;
    // 20 minutes of record.
    EXPECT_NE(text.find("00:20:00"), std::string::npos);
  }
}

// Compares the report with the beats the generator placed, not with a stored result. The beat
// count may differ by 2 percent and the rate by 8.
TEST_F(GeneratedRecordFields, CountsAndRatesAgreeWithTheGenerator) {
  CQuorvelDoc& doc = s_record->Doc();
  const ReportFields f = FillReportFields(doc, false);
  const auto& truth = s_record->Schedule().beats;
  const int beats = std::stoi(f.text[17]);
  EXPECT_NEAR(beats, static_cast<int>(truth.size()), 0.02 * static_cast<double>(truth.size()));
  // The mean rate from the generator's beats.
  const double seconds = static_cast<double>(truth.back().pos - truth.front().pos) / 400.0;
  // n beats enclose n - 1 intervals: 1201 beats over 1200 seconds are 60 per minute.
  const double meanRate = 60.0 * static_cast<double>(truth.size() - 1) / seconds;
  EXPECT_NEAR(std::stoi(f.text[18]), meanRate, 0.08 * meanRate);
  EXPECT_EQ(f.text[15], "Сидоров");
  EXPECT_EQ(f.text[12], "00:20:00");
}

}  // namespace
}  // namespace report
