#include "workstation/report/bp_report_texts.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/oletime.h"
#include "workstation/bp/bp_analysis.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/core/text_catalogue.h"
#include "workstation/report/report_format.h"

namespace report {
namespace {

std::string Msg(int n) { return g_arrMessages[static_cast<std::size_t>(n)]; }

std::string NormVerdict(int v, int upper, int lower) {
  if (v > upper) return Fmt(Msg(14), upper);
  if (v < lower) return Fmt(Msg(13), lower);
  return Fmt(Msg(15), upper, lower);
}

std::string VarVerdict(int v, int limit, const char* text) {
  return v > limit ? Fmt(Msg(14), limit) : Fmt(std::string(text), limit);
}

std::int32_t KindValue(const S_AD& m, int kind) {
  switch (kind) {
    case 0: return m.nSys;
    case 1: return m.nDia;
    case 2: return m.nSys - m.nDia;
    default: return m.nProduct;
  }
}

}  // namespace

int TimeIndex(std::int64_t secondsBeyond, std::int64_t seconds) {
  if (seconds <= 0) return 0;
  return static_cast<int>((200 * secondsBeyond + seconds) / (2 * seconds));
}

double TimeIndexPercent(std::int64_t secondsBeyond, std::int64_t seconds) {
  return seconds > 0 ? 100.0 * static_cast<double>(secondsBeyond) / static_cast<double>(seconds) : 0.0;
}

BpStatRow FormatBpStatRow(const CQuorvelDoc& doc, const BpStatistics& s, int row, int kind, bool hasNight) {
  BpStatRow out;
  if (kind < 0 || kind > 3 || row < 1 || row > 10) return out;
  const BpKindStatistics& k = s.kind[static_cast<std::size_t>(kind)];
  const AdNormRow& n = doc.m_adNorm;
  const auto extreme = [&](const char* format, const S_AD& m) {
    out.value = Fmt(std::string(format), KindValue(m, kind), m.nSys, m.nDia, m.nPulse);
    out.remark = doc.FormatPosDateTime(m.nTime);
  };
  if (kind <= 1) {
    const bool sys = kind == 0;
    const int period = row <= 4 ? kBpDay : row <= 8 ? kBpNight : kBpAll;
    if (s.nCount[static_cast<std::size_t>(period)] == 0) return out;
    const std::size_t p = static_cast<std::size_t>(period);
    const int hi = period == kBpNight ? (sys ? n.nSysNightHigh : n.nDiaNightHigh) : (sys ? n.nSysDayHigh : n.nDiaDayHigh);
    const int lo = period == kBpNight ? (sys ? n.nSysNightLow : n.nDiaNightLow) : (sys ? n.nSysDayLow : n.nDiaDayLow);
    switch (row) {
      case 1: case 5:
        out.value = Fmt(Msg(12), k.nMean[p]);
        out.remark = NormVerdict(k.nMean[p], hi, lo);
        break;
      case 2:
        out.value = Fmt(Msg(16), k.nSD[p]);
        out.remark = VarVerdict(k.nSD[p], sys ? n.nSysDayVar : n.nDiaDayVar, "Норма ( < %d )");
        break;
      case 6:
        out.value = Fmt(Msg(16), k.nSD[p]);
        out.remark = VarVerdict(k.nSD[p], sys ? n.nSysNightVar : n.nDiaNightVar, sys ? "Норма ( <%d )" : "Норма ( < %d )");
        break;
      case 3: case 7: extreme("MAX %d (%d/%d ЧСС %d)", k.maxRecord[p]); break;
      case 4: case 8: extreme("min %d (%d/%d ЧСС %d)", k.minRecord[p]); break;
      case 9: out.value = Fmt(Msg(12), k.nMean[p]); break;
      case 10: out.value = Fmt(Msg(16), k.nSD[p]); break;
      default: break;
    }
    return out;
  }
  if (row > 8) return out;
  const int period = row <= 3 ? kBpDay : row <= 6 ? kBpNight : kBpAll;
  const std::size_t p = static_cast<std::size_t>(period);
  const bool empty = kind == 2 && row == 4 ? !hasNight : s.nCount[p] == 0;
  if (empty) return out;
  const bool dp = kind == 3;
  switch (row) {
    case 1: out.value = dp ? Fmt(std::string("Среднее %d."), k.nMean[p]) : Fmt(Msg(12), k.nMean[p]); break;
    case 4: case 7: out.value = dp ? Fmt(std::string("Среднее %d"), k.nMean[p]) : Fmt(Msg(12), k.nMean[p]); break;
    case 2: case 5: extreme("MAX  %d (%d/%d ЧСС %d)", k.maxRecord[p]); break;
    case 3: case 6: extreme("min  %d (%d/%d ЧСС %d)", k.minRecord[p]); break;
    case 8: out.value = dp ? Msg(118) + Fmt(std::string(" %d"), k.nSD[p]) : Fmt(Msg(16), k.nSD[p]); break;
    default: break;
  }
  return out;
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

bool NightPresent(const BpAnalysisResult& bp) { return bp.block.load[kLoadNight][kSysAbove].nSeconds != 0; }

int DayOrAll(const BpStatistics& s) { return s.nCount[kBpDay] > 0 ? s.nCount[kBpDay] : s.nCount[kBpAll]; }

// The byte length of the first `chars` characters of UTF-8 text; 0 when it
// is shorter.
std::size_t Utf8Prefix(const std::string& s, int chars) {
  std::size_t i = 0;
  for (int c = 0; c < chars; ++c) {
    if (i >= s.size()) return 0;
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
  const std::string name = Msg(kind == 0 ? 5 : 6);
  const std::string& v = r.value;
  const std::string var = Msg(118);
  std::string row;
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
  const int base = night ? 4 : 0;
  const bool hasNight = doc.m_patient.nSleepStart < doc.m_patient.nSleepEnd;
  const auto row = [&](int r, int kind, const char* joiner) {
    return Named(FormatBpStatRow(doc, bp.stats, base + r, kind, hasNight), kind, joiner);
  };
  std::string s = row(1, 0, "  ") + "\t\t" + row(1, 1, "  ") + "\n";
  s += row(2, 0, varJoiner) + "\t\t" + row(2, 1, varJoiner) + "\n";
  const std::size_t p = night ? kLoadNight : kLoadDay;
  const BpLoad* l = bp.block.load[p];
  s += Fmt(Msg(119), TimeIndexPercent(l[kSysAbove].nSecondsBeyond, l[kSysAbove].nSeconds)) + "\t";
  s += Fmt(Msg(120), TimeIndexPercent(l[kDiaAbove].nSecondsBeyond, l[kDiaAbove].nSeconds)) + "\n";
  s += Fmt(Msg(121), TimeIndexPercent(l[kSysBelow].nSecondsBeyond, l[kSysBelow].nSeconds)) + "\t";
  s += Fmt(Msg(122), TimeIndexPercent(l[kDiaBelow].nSecondsBeyond, l[kDiaBelow].nSeconds)) + "\n";
  return s;
}

// The night fall of a pressure: 100 - night mean x 100 / day mean, and its
// class; "---" without a day mean.
std::string DailyIndex(int message, int day, int night) {
  if (day <= 0) return Fmt(Msg(message), 0, "---");
  const int index = 100 - night * 100 / day;
  const int cls = index < 0 ? 124 : index < 10 ? 125 : index < 20 ? 126 : 127;
  return Fmt(Msg(message), index, Msg(cls).c_str());
}

// The morning rise of a pressure and its speed.
std::string MorningRise(const BpStatistics& st, bool sys) {
  const S_AD& high = st.morning[sys ? BpStatistics::kMorningSysHigh : BpStatistics::kMorningDiaHigh];
  const S_AD& low = st.morning[sys ? BpStatistics::kEarlySysLow : BpStatistics::kEarlyDiaLow];
  const std::int64_t hi = sys ? high.nSys : high.nDia, lo = sys ? low.nSys : low.nDia;
  // A missing record (the minimum still at INT_MAX) gives no rise.
  const std::int64_t rise = lo == INT_MAX ? 0 : hi - lo;
  std::string s = (rise < 1 ? Msg(sys ? 132 : 134) : Fmt(Msg(sys ? 131 : 133), static_cast<int>(rise))) + "\n";
  const std::int64_t t = std::int64_t(high.nTime) - low.nTime;
  if (rise > 0 && t > 0) s += Fmt(Msg(sys ? 135 : 136), static_cast<int>(rise * 1440000 / t)) + "\n";
  return s;
}

}  // namespace

std::string BpSummaryText(const CQuorvelDoc& doc, const BpAnalysisResult& bp) {
  std::string s = Fmt(Msg(117), DayOrAll(bp.stats)) + "\n";
  s += PeriodRows(doc, bp, false, " ");
  if (NightPresent(bp)) {
    s += Fmt(Msg(115), bp.stats.nCount[kBpNight]) + "\n";
    s += PeriodRows(doc, bp, true, "  ");
    s += Msg(123) + "\n";
    const auto& k = bp.stats.kind;
    s += DailyIndex(128, k[0].nMean[kBpDay], k[0].nMean[kBpNight]) + "\n";
    s += DailyIndex(129, k[1].nMean[kBpDay], k[1].nMean[kBpNight]) + "\n";
    s += Msg(130) + "\n";
    s += MorningRise(bp.stats, true);
    s += MorningRise(bp.stats, false);
  }
  s += "\n";
  return s;
}

std::string BpExtremesText(const CQuorvelDoc& doc, const BpAnalysisResult& bp) {
  const bool hasNight = doc.m_patient.nSleepStart < doc.m_patient.nSleepEnd;
  const auto rows = [&](int base) {
    std::string s;
    const int order[4][2] = {{3, 0}, {3, 1}, {4, 0}, {4, 1}};  // row, kind
    static constexpr int kTitles[4] = {111, 112, 113, 114};
    for (int i = 0; i < 4; ++i) {
      const BpStatRow r = FormatBpStatRow(doc, bp.stats, base + order[i][0], order[i][1], hasNight);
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

std::string BpLoadText(const CQuorvelDoc& doc, const BpAnalysisResult& bp) {
  const bool night = NightPresent(bp);
  const AdNormRow& n = doc.m_adNorm;
  const auto block = [&](BpLoadGroup g, bool sys, bool upper, bool last) {
    const BpLoad& all = bp.block.load[kLoadWhole][g];
    const BpLoad& day = bp.block.load[kLoadDay][g];
    const BpLoad& nig = bp.block.load[kLoadNight][g];
    const int dayLimit = sys ? (upper ? n.nSysDayHigh : n.nSysDayLow) : (upper ? n.nDiaDayHigh : n.nDiaDayLow);
    const int nightLimit = sys ? (upper ? n.nSysNightHigh : n.nSysNightLow) : (upper ? n.nDiaNightHigh : n.nDiaNightLow);
    std::string s = Fmt(Msg(sys ? 196 : 201), dayLimit, nightLimit) + "\tмм рт.ст.\n";
    // Each index for 24 hours and the day, then the night column; every
    // quotient guarded against an empty period.
    const auto q = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    const auto line = [&](int message, auto value, const char* ending) {
      std::string t = Fmt(Msg(message), value(all), value(day));
      t += night ? Fmt(std::string("\t%.1f"), value(nig)) : std::string("\t----");
      return t + ending;
    };
    s += line(sys ? 197 : 202, [](const BpLoad& l) { return l.nArea / 3600.0; }, "\n");
    s += line(sys ? 198 : 203, [&](const BpLoad& l) { return q(l.nArea, l.nSeconds); }, "\n");
    s += line(sys ? 199 : 204, [&](const BpLoad& l) { return q(100.0 * l.nSecondsBeyond, l.nSeconds); }, "\t%\n");
    s += line(sys ? 200 : 205, [&](const BpLoad& l) { return q(100.0 * l.nMeasurementsBeyond, l.nMeasurements); },
              last ? "\t%\n" : "\t%\n\n");
    return s;
  };
  std::string s = Msg(195) + "\n" + Msg(178) + "\n";
  s += block(kSysAbove, true, true, false);
  s += block(kDiaAbove, false, true, false);
  s += Msg(206) + "\n" + Msg(178) + "\n";
  s += block(kSysBelow, true, false, false);
  s += block(kDiaBelow, false, false, true);
  return s;
}

std::string BpCosinorText(const CQuorvelDoc& doc, const BpAnalysisResult& bp) {
  const auto& c = bp.block.nCosinor;
  const platform::DateTime t = platform::LocalTime(doc.m_timeStart);
  const std::int64_t t0 = t.hour * 3600 + t.minute * 60;
  const auto acro = [&](int q) {
    const std::int64_t s = ((t0 - std::int64_t(c[q][2]) * 60) % 86400 + 86400) % 86400;
    return Fmt("%.2d:%.2d", static_cast<int>(s / 3600), static_cast<int>(s / 60 % 60));
  };
  std::string s = Msg(106) + "\n";
  s += Fmt(Msg(107), c[kBpSys][0], c[kBpMean][0], c[kBpDia][0]) + "\n";
  s += Fmt(Msg(108), c[kBpSys][1], c[kBpMean][1], c[kBpDia][1]) + "\n";
  s += Fmt(Msg(109), acro(kBpSys).c_str(), acro(kBpMean).c_str(), acro(kBpDia).c_str()) + "\n";
  return s;
}

}  // namespace report
