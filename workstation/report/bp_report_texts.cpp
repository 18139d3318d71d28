/*
 * Builds the blood-pressure texts of the report by filling numbered catalogue messages with values
 * from the document and a finished analysis. ComputeReportBpAnalysis() supplies that analysis,
 * which all page texts but the header need. TextSource() packs both for the shared formatters
 * outside this namespace. Named() and BpExtremesText() then cut the formatted rows apart by their
 * opening words and rename them, so a change in the wording of those rows has to be matched here.
 */
#include "workstation/report/bp_report_texts.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/oletime.h"
#include "workstation/bp/bp_analysis.h"
#include "workstation/bp/bp_stat_text.h"
#include "workstation/bp/measurement_comments.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/core/text_catalogue.h"
#include "workstation/report/report_format.h"

namespace report {
namespace {

std::string Msg(int n) { return g_arrMessages[static_cast<std::size_t>(n)]; }

// What the blood-pressure texts read, for the report.
BpTextSource TextSource(const CQuorvelDoc& doc, const BpAnalysisResult& bp, bool reportClasses = false) {
  // The source keeps a pointer to bp, so it must not outlive it; the callers here pass it straight
  // to a formatter.
  BpTextSource src;
  src.analysis = &bp;
  src.norm = doc.m_adNorm;
  // The limits are derived in the copy; the document's norm row stays as it is.
  DeriveMeanPressureLimits(src.norm);
  src.recordStart = doc.m_timeStart;
  // Equal sleep times mean that no night is defined.
  src.bNightDefined = doc.m_patient.nSleepStart < doc.m_patient.nSleepEnd;
  // The plain lookup. With reportClasses it is replaced by one that moves numbers 172..175 down by
  // 48, so a request for 173 yields message 125.
  src.messages = CatalogueMessages();
  // The report names the daily-index classes with their long texts.
  if (reportClasses)
    src.messages = [](int n) { return g_arrMessages[static_cast<std::size_t>(n >= 172 && n <= 175 ? n - 48 : n)]; };
  return src;
}

}  // namespace

int TimeIndex(std::int64_t secondsBeyond, std::int64_t seconds) {
  if (seconds <= 0) return 0;
  // Integer rounding: adding half the divisor before dividing rounds halves up. 1 s of 8 s is 12.5
  // %, and (200 + 8) / 16 gives 13.
  return static_cast<int>((200 * secondsBeyond + seconds) / (2 * seconds));
}

double TimeIndexPercent(std::int64_t secondsBeyond, std::int64_t seconds) {
  return seconds > 0 ? 100.0 * static_cast<double>(secondsBeyond) / static_cast<double>(seconds) : 0.0;
}

BpStatRow FormatBpStatRow(const CQuorvelDoc& doc, const BpAnalysisResult& bp, int row, int kind) {
  auto [value, remark] = ::FormatBpStatRow(TextSource(doc, bp), row, kind);
  return BpStatRow{std::move(value), std::move(remark)};
}

BpAnalysisResult ComputeReportBpAnalysis(const CQuorvelDoc& doc) {
  BpAnalysisResult r;
  AdNormRow norm = doc.m_adNorm;
  const BpNight night = BpNightFromTimes(doc.m_timeStart, doc.m_patient.nSleepStart, doc.m_patient.nSleepEnd);
  ComputeBpAnalysis(doc.m_listAD, night, norm, doc.m_timeStart, r);
  return r;
}

std::string BpHeaderText(const CQuorvelDoc& doc) {
  const PatientRecord& pt = doc.m_patient;
  // The age stays "?" unless the birth status is 0 and the date converts; otherwise it is the
  // start year of the record minus the birth year.
  std::string age = "?";
  if (pt.nBirthStatus == 0)
    if (const auto birth = platform::FromOleDate(pt.dtBirth))
      age = std::to_string(platform::LocalTime(doc.m_timeStart).year - birth->year);
  std::string s = Fmt(Msg(100), pt.Name().c_str(), Msg(pt.nSex == 1 ? 34 : 35).c_str(), age.c_str(),
                      static_cast<int>(pt.nWeight), static_cast<int>(pt.nHeight));
  s += Fmt(Msg(101), platform::FormatLocalTime(doc.m_timeStart, "%d.%m.%Y   %H:%M").c_str(),
           FormatSamplesHms(doc.m_nSamples).c_str());
  s += "\n";
  std::size_t valid = 0;
  for (const S_AD& m : doc.m_listAD) valid += m.Valid();
  const std::size_t all = doc.m_listAD.size();
  // An empty list has a validity of 0 %.
  const double validity = all > 0 ? static_cast<double>(valid) * 100.0 / static_cast<double>(all) : 0.0;
  s += Fmt(Msg(102), static_cast<int>(all), static_cast<int>(valid), validity);
  s += "\n";
  return s;
}

namespace {

// Decided by the time the night load covers, not by the sleep times: a night set in the patient
// data but without covered time gets no section.
bool NightPresent(const BpAnalysisResult& bp) { return bp.block.load[kLoadNight][kSysAbove].nSeconds != 0; }

// Without any day measurement the heading shows the count of the whole record instead of 0.
int DayOrAll(const BpStatistics& s) { return s.nCount[kBpDay] > 0 ? s.nCount[kBpDay] : s.nCount[kBpAll]; }

// The byte length of the first `chars` characters of UTF-8 text; 0 when it
// is shorter.
std::size_t Utf8Prefix(const std::string& s, int chars) {
  std::size_t i = 0;
  for (int c = 0; c < chars; ++c) {
    if (i >= s.size()) return 0;
    // Steps over one lead byte; the loop after it skips the continuation bytes (10xxxxxx). The
    // eight characters of "Среднее " make 15 bytes, two for each of the seven letters and one for
    // the blank.
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return i;
}

// A statistics row renamed with the parameter's short name: a mean row
// "Среднее " + name + "  " + the rest; a variability row catalogue 118 +
// name + joiner + the rest; a maximum or minimum row catalogue 111..114 +
// joiner + the text after "MAX " / "min "; then "  " and the remark.
std::string Named(const BpStatRow& r, int kind, const char* joiner) {
  if (r.value.empty()) return {};
  // Kind 0 selects one set of names and any other kind the second set, so only kinds 0 and 1 make
  // sense here.
  const std::string name = Msg(kind == 0 ? 5 : 6);
  const std::string& v = r.value;
  const std::string var = Msg(118);
  std::string row;
  // The mean row comes last because it is known only by having at least eight characters, which
  // the other rows can have as well.
  if (v.rfind("MAX ", 0) == 0)
    row = Msg(kind == 0 ? 111 : 112) + joiner + v.substr(4);
  else if (v.rfind("min ", 0) == 0)
    row = Msg(kind == 0 ? 113 : 114) + joiner + v.substr(4);
  else if (v.rfind(var, 0) == 0)
    row = var + name + joiner + v.substr(var.size());
  else if (const std::size_t cut = Utf8Prefix(v, 8); cut > 0)  // "Среднее "
    row = v.substr(0, cut) + name + "  " + v.substr(cut);
  else
    row = v;
  return r.remark.empty() ? row : row + "  " + r.remark;
}

std::string PeriodRows(const CQuorvelDoc& doc, const BpAnalysisResult& bp, bool night, const char* varJoiner) {
  // Night rows follow the day rows at a distance of four: row 2 of the day is row 6 of the night.
  const int base = night ? 4 : 0;
  const auto row = [&](int r, int kind, const char* joiner) {
    return Named(FormatBpStatRow(doc, bp, base + r, kind), kind, joiner);
  };
  // The tabs are written even when a row is empty, so the right-hand value stays in its column.
  std::string s = row(1, 0, "  ") + "\t\t" + row(1, 1, "  ") + "\n";
  s += row(2, 0, varJoiner) + "\t\t" + row(2, 1, varJoiner) + "\n";
  const std::size_t p = night ? kLoadNight : kLoadDay;
  const BpLoad* l = bp.block.load[p];
  // Shares of time above the limits go on the first line and those below on the second, systolic
  // left of diastolic.
  s += Fmt(Msg(119), TimeIndexPercent(l[kSysAbove].nSecondsBeyond, l[kSysAbove].nSeconds)) + "\t";
  s += Fmt(Msg(120), TimeIndexPercent(l[kDiaAbove].nSecondsBeyond, l[kDiaAbove].nSeconds)) + "\n";
  s += Fmt(Msg(121), TimeIndexPercent(l[kSysBelow].nSecondsBeyond, l[kSysBelow].nSeconds)) + "\t";
  s += Fmt(Msg(122), TimeIndexPercent(l[kDiaBelow].nSecondsBeyond, l[kDiaBelow].nSeconds)) + "\n";
  return s;
}

}  // namespace

std::string BpSummaryText(const CQuorvelDoc& doc, const BpAnalysisResult& bp, const TabMeasure* tabs) {
  const auto rows = [&](bool night, const char* varJoiner) {
    const std::string s = PeriodRows(doc, bp, night, varJoiner);
    return tabs ? AlignSecondColumn(s, *tabs) : s;
  };
  std::string s = Fmt(Msg(117), DayOrAll(bp.stats)) + "\n";
  s += rows(false, " ");
  // Without a night the daily profile text is left out together with the night rows.
  if (NightPresent(bp)) {
    s += Fmt(Msg(115), bp.stats.nCount[kBpNight]) + "\n";
    s += rows(true, "  ");
    s += BpDailyProfileText(TextSource(doc, bp, true));
  }
  s += "\n";
  return s;
}

std::string BpExtremesText(const CQuorvelDoc& doc, const BpAnalysisResult& bp) {
  const auto rows = [&](int base) {
    std::string s;
    // Entry i belongs to title i: {4, 0} at index 2 is printed under message 113. Reordering one
    // table means reordering the other.
    const int order[4][2] = {{3, 0}, {3, 1}, {4, 0}, {4, 1}};  // row, kind
    static constexpr int kTitles[4] = {111, 112, 113, 114};
    for (int i = 0; i < 4; ++i) {
      const BpStatRow r = FormatBpStatRow(doc, bp, base + order[i][0], order[i][1]);
      // A row without a value gets no line. The cut below is limited to the length of the value
      // because substr() throws when it starts past the end.
      if (r.value.empty()) continue;
      // "MAX 165 (165/75 ЧСС 73)" becomes "Максимальное значение САД  165 (...)".
      const std::string value = Msg(kTitles[i]) + " " + r.value.substr(std::min<std::size_t>(4, r.value.size()));
      s += Fmt(Msg(116), value.c_str(), r.remark.c_str()) + "\n";
    }
    return s;
  };
  std::string s = Fmt(Msg(110), DayOrAll(bp.stats)) + "\n" + rows(0);
  if (NightPresent(bp)) s += Fmt(Msg(115), bp.stats.nCount[kBpNight]) + "\n" + rows(4);
  return s;
}

std::string BpLoadPageText(const CQuorvelDoc& doc, const BpAnalysisResult& bp) {
  return ::BpLoadText(TextSource(doc, bp), 1);
}

std::string BpCosinorText(const CQuorvelDoc& doc, const BpAnalysisResult& bp) {
  const auto& c = bp.block.nCosinor;
  const platform::DateTime t = platform::LocalTime(doc.m_timeStart);
  // Start of the record in seconds after midnight, cut to the whole minute.
  const std::int64_t t0 = t.hour * 3600 + t.minute * 60;
  const auto acro = [&](int q) {
    // The phase is in minutes and is subtracted from the start. A start at 10:00 (36000 s) and a
    // phase of 660 give -3600 s; the remainder of a negative number is negative in C++, so a day
    // is added and the result is 82800 s, 23:00. The outer remainder brings sums of a full day or
    // more back into range.
    const std::int64_t s = ((t0 - std::int64_t(c[q][2]) * 60) % 86400 + 86400) % 86400;
    return Fmt("%.2d:%.2d", static_cast<int>(s / 3600), static_cast<int>(s / 60 % 60));
  };
  std::string s = Msg(106) + "\n";
  // Each line passes systolic, mean, diastolic in this order, which the placeholders of the
  // messages must follow.
  s += Fmt(Msg(107), c[kBpSys][0], c[kBpMean][0], c[kBpDia][0]) + "\n";
  s += Fmt(Msg(108), c[kBpSys][1], c[kBpMean][1], c[kBpDia][1]) + "\n";
  s += Fmt(Msg(109), acro(kBpSys).c_str(), acro(kBpMean).c_str(), acro(kBpDia).c_str()) + "\n";
  return s;
}

}  // namespace report
