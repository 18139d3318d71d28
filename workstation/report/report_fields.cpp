/*
 * Turns a record's analysis results into numbered texts and writes them into a template.
 * FieldFiller seeds all fields with a visible "?NNN", then runs one section after another; each
 * overwrites its own numbers, mostly from the statistic rows of the mark types. Several sections
 * queue a pair of placeholder numbers for deletion when they have no data. The placement half
 * knows nothing of the record: it deletes the queued stretches, then substitutes in a forward
 * pass, and both steps locate placeholders through FindPlaceholder.
 */
#include "workstation/report/report_fields.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <ctime>

#include "platform/oletime.h"
#include "platform/text.h"
#include "workstation/analysis/rate_stat.h"
#include "workstation/analysis/trend_hrv.h"
#include "workstation/core/program_identity.h"
#include "workstation/core/lead_names.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/report/report_format.h"
#include "workstation/core/text_catalogue.h"

namespace report {
namespace {

std::string Int(std::int64_t v) { return std::to_string(v); }

// A local time of the record's clock as "%d.%m.%Y %H:%M:%S" style text.
std::string LocalText(std::int64_t t, const char* format) { return platform::FormatLocalTime(t, format); }

// Serves one call: it keeps the document by reference, and Run moves the collected fields out. The
// section methods share L, the record length in frames, which Run must set before calling them.
class FieldFiller {
 public:
  FieldFiller(const CQuorvelDoc& doc, bool extended) : d(doc), m_extended(extended) {}
  ReportFields Run();

 private:
  using Row = std::array<std::int32_t, 15>;
  // Columns mean different things to different sections: column 3 is the smallest pause in Pauses
  // but the smallest coupling interval in EctopyIntervals.
  const Row& St(int type) const { return d.m_markStat[static_cast<std::size_t>(type)]; }
  // The last write to a number wins. Run's seeding, the short form in Rhythm and the dashes in
  // ExtrasystoleTable depend on that.
  void Set(int n, std::string text) { f.text[static_cast<std::size_t>(n)] = std::move(text); }
  // Only notes the two placeholder numbers; the template is cut later, in ApplyReportFields.
  void Stretch(int a, int b) { f.stretches.emplace_back(a, b); }
  std::string Time(std::int64_t pos) const { return d.FormatPosTime(pos, true); }
  std::string Dur(std::int64_t frames) const { return FormatSamplesHms(frames); }
  // Heart rate of d frames over n beats.
  static std::string HR(std::int64_t frames, std::int64_t n) {
    if (n <= 0) return "0";
    // A frame lasts 2.5 ms, hence 5 / 2. 240000 frames over 700 beats give 857 ms per beat and a
    // rate of 70; both divisions truncate.
    const std::int64_t ms = frames * 5 / 2 / n;
    return ms > 0 ? Int(60000 / ms) : "0";
  }
  std::string Pct(std::int64_t frames) const {
    // Works in thousandths of the record to get hundredths of a percent: with L 34560000, 8640000
    // frames give 86400000 / 34560 = 2500, printed as 25.0%. A record under 1000 frames prints
    // 0.0% instead of dividing by zero.
    const std::int64_t per = L / 1000;
    const double v = per > 0 ? static_cast<double>(frames * 10 / per) * 0.01 : 0.0;
    return Fmt("(%.1f%%)", v);
  }
  static std::string Cnt(int n, int kind) { return FormatCountNoun(n, kind, 6); }

  void Patient();
  void Rates();
  void Rhythm(int type, int first, int stretchA, int stretchB, int shortPct);
  void Pauses(int type, int first);
  void Ectopy();
  void EctopyIntervals(std::initializer_list<int> types, int first);
  void Allorhythmy(int typeS, int typeV, int first);
  void Populations();
  void SegmentST();
  void ExtrasystoleTable();
  void Circadian();

  const CQuorvelDoc& d;
  bool m_extended;
  ReportFields f;
  std::int64_t L = 0;
};

void FieldFiller::Patient() {
  const PatientRecord& p = d.m_patient;
  Set(1, p.Name());
  Set(2, g_arrMessages[p.nSex == 1 ? 34 : 35]);
  Set(3, d.m_nPatientAge < 0 ? "?" : Int(d.m_nPatientAge));
  Set(4, Int(p.nWeight));
  Set(5, Int(p.nHeight));
  Set(6, p.DiseaseCode());
  Set(7, p.Anamnesis());
  // A recorder field filled with 0xFF, or one whose first byte is zero, counts as not entered and
  // prints as a blank line to write on.
  const bool noRecorder = std::all_of(std::begin(p.recorderBytes), std::end(p.recorderBytes),
                                      [](std::uint8_t b) { return b == 0xFF; }) ||
                          p.recorderBytes[0] == 0;
  Set(8, noRecorder ? "_____" : platform::FieldToUtf8(p.recorderBytes, sizeof p.recorderBytes));
  Set(9, "Версия 7.7.07");
  Set(10, p.StudyNumber());
  Set(11, LocalText(d.m_timeStart, "%d.%m.%Y %H:%M:%S"));
  Set(12, Dur(L));
  Set(13, d.m_strClinic);
  Set(14, p.Department());
  Set(15, d.m_strDoctor);
  Set(16, d.m_strAssistant);
  Set(19, d.m_strPlace);
  Set(39, Qen7Edition() ? "QEN7" : "TQ-ROV-51 QuorVel");
  // These option limits take the numbers just before the blocks that Run starts at 41, 61, 106 and
  // 113.
  Set(40, Int(d.theRROpt.tachy.nOn));
  Set(60, Int(d.theRROpt.brady.nOn));
  Set(105, Int(d.thePauseOpt.nPause1));
  Set(112, Int(d.thePauseOpt.nPause2));
}

void FieldFiller::Rates() {
  Set(17, Int(static_cast<std::int64_t>(d.m_listQRS.size())));
  const CRateStat* rs = d.m_rateStat.get();
  // The mean is truncated, not rounded. Circadian repeats the same formula, so change both
  // together or the two places will disagree.
  if (rs && rs->m_nRateCount > 0)
    Set(18, Int(static_cast<std::int64_t>(rs->m_fRateSum / static_cast<double>(rs->m_nRateCount))));
  else
    Set(18, "0");
  const RateSummary& s = d.m_rateSummary;
  // Extremes in command order: min N-N, max N-N, min rate, max rate, min R-R, max R-R.
  const auto& ex = d.m_rateExtremes;
  Set(22, Int(s.nFastestRate[kRateAll]));
  Set(23, Time(ex[3].nPos));
  Set(26, Int(s.nSlowestRate[kRateAll]));
  Set(27, Time(ex[2].nPos));
  Set(30, Int(s.nWindowBeats));
  // Without rate statistics the interval fields 24, 25, 28, 29 and 211 to 214 keep their "?NNN"
  // seed.
  if (rs) {
    // INT_MAX stands for an extreme that was not found and is printed as 0.
    const auto value = [](const CRateStat::Extreme& e) { return e.nValue == INT_MAX ? std::int64_t(0) : e.nValue; };
    Set(24, Int(value(rs->m_minNN)));
    Set(25, Time(rs->m_minNN.nPos));
    Set(28, Int(value(rs->m_maxNN)));
    Set(29, Time(rs->m_maxNN.nPos));
    Set(211, Int(value(rs->m_minRR)));
    Set(212, Time(rs->m_minRR.nPos));
    Set(213, Int(value(rs->m_maxRR)));
    Set(214, Time(rs->m_maxRR.nPos));
  }
  // Normal rhythm (row 0).
  const Row& n = St(0);
  Set(31, Dur(n[1]));
  // With no normal rhythm, fields 32 and 33 keep their seed, and the stretch from 37 to 38 is
  // queued for removal instead.
  if (n[1] != 0) {
    Set(32, Int(n[2]));
    Set(33, HR(n[1], n[2]));
    Set(37, "");
    Set(38, "");
  } else {
    Stretch(37, 38);
  }
}

// Rhythm rows: total, beats, rate; the longest mark, its start and rate;
// the extreme rate and the start of that mark.
void FieldFiller::Rhythm(int type, int first, int stretchA, int stretchB, int shortPct) {
  const Row& r = St(type);
  Set(first, Dur(r[1]));
  if (r[1] != 0) {
    Set(first + 1, Int(r[2]));
    Set(first + 2, HR(r[1], r[2]));
    Set(first + 4, Dur(r[10]));
    Set(first + 5, Time(r[9]));
    Set(first + 6, Int(r[11]));
    // Only these two types have room for an extreme rate. For the others the numbers would run
    // into the stretch markers: 75 + 9 is 84 and 90 + 8 is 98.
    if (type == MarkType::Tachycardia || type == MarkType::Bradycardia) {
      Set(first + 8, Int(r[14]));
      Set(first + 9, Time(r[12]));
    }
    // The markers carry no data of their own. An empty text makes them vanish from the page when
    // the row stays.
    Set(stretchA, "");
    Set(stretchB, "");
  } else {
    Stretch(stretchA, stretchB);
  }
  // Must follow the block above, because a zero total replaces the duration already set in
  // `first`. In the extended form shortPct keeps its seed.
  if (!m_extended) {
    if (r[1] == 0) {
      Set(shortPct, "");
      Set(first, "---\t");
    } else {
      Set(shortPct, Pct(r[1]));
    }
  }
}

void FieldFiller::Pauses(int type, int first) {
  const Row& r = St(type);
  Set(first, Cnt(r[2], 0));
  if (r[2] > 0) {
    // Converts frames to milliseconds before averaging: 3 pauses totalling 2400 frames give 6000 /
    // 3 = 2000. The 64-bit cast keeps the product from overflowing for long totals.
    Set(first + 2, Int(std::int64_t(r[1]) * 5 / 2 / r[2]));
    Set(first + 3, Int(std::int64_t(r[3] == INT_MAX ? 0 : r[3]) * 5 / 2));
    Set(first + 4, Int(std::int64_t(r[4]) * 5 / 2));
    Set(first + 1, "");
    Set(first + 5, "");
  } else {
    Stretch(first + 1, first + 5);
  }
}

// Coupling and post-ectopic intervals over `types` into fields first..first+5:
// mean, smallest, largest coupling; mean, smallest, largest pause.
void FieldFiller::EctopyIntervals(std::initializer_list<int> types, int first) {
  std::int64_t marks = 0, sumCI = 0, sumCP = 0;
  std::int32_t minCI = INT_MAX, maxCI = 0, minCP = INT_MAX, maxCP = 0;
  for (int t : types) {
    const Row& r = St(t);
    // Sums are pooled before dividing, so the mean is weighted by marks: 2 marks summing to 900
    // and 1 mark of 600 give 500, not the 525 of averaging two means. Unlike in Pauses, the values
    // are printed without the 5 / 2 factor.
    marks += r[0];
    sumCI += r[5];
    sumCP += r[8];
    // A type without marks may leave INT_MAX here; it loses against any real value, and if no type
    // has one, 0 is printed below.
    minCI = std::min(minCI, r[3]);
    maxCI = std::max(maxCI, r[4]);
    minCP = std::min(minCP, r[6]);
    maxCP = std::max(maxCP, r[7]);
  }
  // Nothing is written in this case, so callers test their own mark count first and queue a
  // stretch instead.
  if (marks <= 0) return;
  Set(first, Int(sumCI / marks));
  Set(first + 1, Int(minCI == INT_MAX ? 0 : minCI));
  Set(first + 2, Int(maxCI));
  Set(first + 3, Int(sumCP / marks));
  Set(first + 4, Int(minCP == INT_MAX ? 0 : minCP));
  Set(first + 5, Int(maxCP));
}

void FieldFiller::Allorhythmy(int typeS, int typeV, int first) {
  const Row& s = St(typeS);
  const Row& v = St(typeV);
  // Fills six consecutive numbers, which is why the two calls in Ectopy start at 153 and 159 and
  // the next block at 165. The sum is widened first so that two long durations cannot overflow 32
  // bits.
  Set(first, Dur(std::int64_t(s[1]) + v[1]));
  Set(first + 1, Cnt(s[0] + v[0], 1));
  if (s[2] > 0 || v[2] > 0) {
    const Row& longest = v[10] > s[10] ? v : s;  // ties to the supraventricular type
    Set(first + 3, Dur(longest[10]));
    Set(first + 4, Time(longest[9]));
    Set(first + 2, "");
    Set(first + 5, "");
  } else {
    Stretch(first + 2, first + 5);
  }
}

void FieldFiller::Ectopy() {
  // Hourly maximum of ectopic beats.
  const CTrendHRV* tr = d.m_trendHRV.get();
  // The floor of 1 keeps a zero bin length from dividing by zero below.
  const int rowMinutes = tr ? std::max(1, tr->EXMinutes()) : 60;
  // Scales the fullest bin to an hourly figure: 12 beats in a 5-minute bin give 12 * 60 / 5 = 144.
  const std::int64_t perHour = tr ? std::int64_t(tr->m_nMaxEctopic) * 60 / rowMinutes : 0;
  Set(130, Int(perHour));
  // This test also guards tr: without a trend perHour is 0, so the other branch, which
  // dereferences tr, is not reached.
  if (perHour < 11) {
    Stretch(131, 133);
  } else {
    // 24000 frames make a minute, so bin 12 of 5 minutes is 1440000 frames, one hour into the
    // record. This is the start of the bin, whereas ExtrasystoleTable prints its middle.
    Set(132, Time(std::int64_t(tr->m_nMaxEctopicBin) * rowMinutes * 24000));
    Set(131, "");
    Set(133, "");
  }
  // Single beats (20 and 28).
  const Row& s1 = St(MarkType::SvSingle);
  const Row& v1 = St(MarkType::VSingle);
  // The printed figure counts beats (column 2), while the test below counts marks (column 0), the
  // same column EctopyIntervals divides by.
  Set(134, Cnt(s1[2] + v1[2], 0));
  if (s1[0] + v1[0] > 0) {
    EctopyIntervals({MarkType::SvSingle, MarkType::VSingle}, 136);
    Set(135, "");
    Set(143, "");
  } else {
    Stretch(135, 143);
  }
  // Very early beats.
  const Row& ront = St(MarkType::VROnT);
  Set(144, Cnt(ront[0], 0));
  if (ront[0] > 0) {
    EctopyIntervals({MarkType::SvROnT, MarkType::VROnT}, 146);
    Set(145, "");
    Set(152, "");
  } else {
    Stretch(145, 152);
  }
  Allorhythmy(MarkType::SvTrigeminy, MarkType::VTrigeminy, 153);
  Allorhythmy(MarkType::SvBigeminy, MarkType::VBigeminy, 159);
  // A group takes nine numbers: the count, an opening marker, six intervals and a closing marker.
  // The calls below are therefore 9 apart, and adding a field would shift them all.
  const auto group = [&](int typeS, int typeV, int first) {
    const Row& s = St(typeS);
    const Row& v = St(typeV);
    Set(first, Cnt(s[0] + v[0], 0));
    if (s[0] + v[0] > 0) {
      EctopyIntervals({typeS, typeV}, first + 2);
      Set(first + 1, "");
      Set(first + 8, "");
    } else {
      Stretch(first + 1, first + 8);
    }
  };
  group(MarkType::SvCouplet, MarkType::VCouplet, 165);
  group(MarkType::SvTriplet, MarkType::VTriplet, 174);
  group(MarkType::SvRun, MarkType::VRun, 183);
}

void FieldFiller::Populations() {
  std::int64_t all = 0;
  std::array<std::int64_t, 32> byClass{};
  for (const ShabTemplate& t : d.m_shab) {
    all += t.nCount;
    // A template with a class outside 0..31 still counts in `all`, so it lowers every share
    // without appearing under any class.
    if (t.nClass >= 0 && t.nClass < 32) byClass[static_cast<std::size_t>(t.nClass)] += t.nCount;
  }
  const auto share = [&](std::int64_t n, const char* format) {
    return Fmt(format, all > 0 ? 100.0 * static_cast<double>(n) / static_cast<double>(all) : 0.0);
  };
  const std::string none = "- " + g_arrMessages[84];
  // Count and share sit in neighbouring fields. At zero the share is blanked and the count gives
  // way to the "none" text, whose tail carries the punctuation that the share would have supplied.
  const auto pair = [&](int field, std::int64_t n, const std::string& noneTail) {
    if (n > 0) {
      Set(field, " " + Int(n));
      Set(field + 1, share(n, "(%.1f%%),"));
    } else {
      Set(field, none + noneTail);
      Set(field + 1, "");
    }
  };
  const std::int64_t artefacts = byClass[16];
  if (artefacts > 0) {
    Set(20, Int(artefacts));
    Set(21, share(artefacts, "(%.1f%%)."));
  } else {
    Set(20, none + ".\t");
    Set(21, "");
  }
  // Classes are pooled in the same way in ExtrasystoleTable for fields 250 to 252; keep the two in
  // step.
  const std::int64_t v = byClass[4] + byClass[18], s = byClass[3] + byClass[19];
  pair(201, v, ",\t");
  pair(203, s, ",\t");
  pair(205, byClass[5], ",");
  pair(207, byClass[2], ",\t");
  pair(209, byClass[6], ",\t");
  // Normal beats are what is left of the beat list, so beats of a class not subtracted here count
  // as normal. With 1000 beats, 20 in class 16 and 30 in v, 950 remain.
  const std::int64_t normal = static_cast<std::int64_t>(d.m_listQRS.size()) - byClass[16] - byClass[6] - byClass[5] -
                              v - s - byClass[2];
  Set(281, " " + Int(normal));
  Set(282, share(normal, "(%.1f%%),"));
}

void FieldFiller::SegmentST() {
  for (int k = 0; k < 3; ++k) Set(215 + k, d.m_strLeadName[static_cast<std::size_t>(k)]);
  const CTrendHRV* tr = d.m_trendHRV.get();
  const std::int64_t minutes = tr ? std::max(1, tr->STMinutes()) : 1;
  // The number of whole ST bins in the record, which timeOf uses to map a bin index to a position:
  // bin 30 of 60 falls at half the record. A record shorter than one bin gives 0, and the time
  // falls back to the start.
  const std::int64_t points = L / kSampleRate / 60 / minutes;
  const auto timeOf = [&](std::int64_t index) {
    return "(" + Time(points > 0 ? index * L / points : 0) + ")";
  };
  for (int k = 0; k < 3; ++k) {
    // Relies on the three lead types having consecutive numbers.
    const Row& r = St(MarkType::StLead1 + k);
    if (r[1] != 0) {
      Set(218 + 2 * k, Dur(r[1]));
      Set(219 + 2 * k, Pct(r[1]));
    } else {
      Set(218 + 2 * k, "---\t");
      Set(219 + 2 * k, "");
    }
    const std::size_t lead = static_cast<std::size_t>(k);
    // Together with the test for 11 below, values from -10 to 10 are treated as no deviation and
    // print as dashes.
    if (tr && tr->m_nSTMin[lead] < -10) {
      Set(224 + 2 * k, Int(tr->m_nSTMin[lead]));
      Set(225 + 2 * k, timeOf(tr->m_nSTMinBin[lead]));
    } else {
      Set(224 + 2 * k, "---\t\t");
      Set(225 + 2 * k, "");
    }
    Set(230 + 2 * k, "---\t");
    Set(231 + 2 * k, "");
    if (tr && tr->m_nSTMax[lead] >= 11) {
      Set(236 + 2 * k, Int(tr->m_nSTMax[lead]));
      Set(237 + 2 * k, timeOf(tr->m_nSTMaxBin[lead]));
    } else {
      Set(236 + 2 * k, "---\t\t");
      Set(237 + 2 * k, "");
    }
  }
}

void FieldFiller::ExtrasystoleTable() {
  // Dashes go in first; the helpers below write only where there is a value, so an untouched cell
  // reads as empty. This must stay ahead of every other Set in the method.
  for (int n = 250; n <= 279; ++n) Set(n, " -");
  const auto some = [&](int field, std::int64_t v) {
    if (v != 0) Set(field, Int(v));
  };
  std::int64_t vPop = 0, sPop = 0;
  for (const ShabTemplate& t : d.m_shab) {
    if (t.nClass == 4 || t.nClass == 18) vPop += t.nCount;
    if (t.nClass == 3 || t.nClass == 19) sPop += t.nCount;
  }
  some(250, vPop);
  some(251, sPop);
  some(252, vPop + sPop);
  // These cells must be blank rather than dashed. Of them, hourly fills only 254 and 256, the
  // times beside its two counts.
  for (int n : {254, 256, 257, 258, 278}) Set(n, "");
  const CTrendHRV* tr = d.m_trendHRV.get();
  const int rowMinutes = tr ? std::max(1, tr->EXMinutes()) : 60;
  const auto hourly = [&](int groupType, int field, std::int32_t count, std::int32_t bin) {
    // Bit 0 of the group's row state decides whether its maximum is shown; otherwise the dash and
    // the blank time remain.
    if (!tr || !(d.m_markTypes[static_cast<std::size_t>(groupType)].nRowState & 1)) return;
    Set(field, Int(std::int64_t(count) * 60 / rowMinutes) + "/" + g_arrMessages[85]);
    // Gives the middle of the bin in seconds, then in samples: bin 2 of 5 minutes is (120 + 30) *
    // 5 = 750 s, halfway between 10 and 15 minutes.
    Set(field + 1, "(" + Time((std::int64_t(bin) * 60 + 30) * rowMinutes * kSampleRate) + ")");
  };
  if (tr) {
    hourly(MarkType::VGroup, 253, tr->m_nMaxVentr, tr->m_nMaxVentrBin);
    hourly(MarkType::SvGroup, 255, tr->m_nMaxSupra, tr->m_nMaxSupraBin);
  }
  const auto marks = [&](int t) { return St(t)[0]; };
  some(259, marks(MarkType::VSingle) ? St(MarkType::VSingle)[2] : 0);
  some(260, marks(MarkType::SvSingle) ? St(MarkType::SvSingle)[2] : 0);
  some(261, std::int64_t(St(MarkType::VSingle)[2]) + St(MarkType::SvSingle)[2]);
  const auto allo = [&](int field, std::int64_t dur, std::int64_t count) {
    // Tests the duration, not the count, so a zero duration leaves the dash.
    if (dur != 0) Set(field, Dur(dur) + " (" + Cnt(static_cast<int>(count), 1) + " )");
  };
  allo(262, St(MarkType::VBigeminy)[1], marks(MarkType::VBigeminy));
  allo(263, St(MarkType::SvBigeminy)[1], marks(MarkType::SvBigeminy));
  allo(264, std::int64_t(St(MarkType::VBigeminy)[1]) + St(MarkType::SvBigeminy)[1],
       marks(MarkType::VBigeminy) + marks(MarkType::SvBigeminy));
  allo(265, St(MarkType::VTrigeminy)[1], marks(MarkType::VTrigeminy));
  allo(266, St(MarkType::SvTrigeminy)[1], marks(MarkType::SvTrigeminy));
  allo(267, std::int64_t(St(MarkType::VTrigeminy)[1]) + St(MarkType::SvTrigeminy)[1],
       marks(MarkType::VTrigeminy) + marks(MarkType::SvTrigeminy));
  // The ventricular type comes first in each pair, matching the order of the cells: ventricular,
  // supraventricular, sum. Three cells per pair fill 268 to 276.
  const std::array<std::pair<int, int>, 3> groups = {std::pair{MarkType::VCouplet, MarkType::SvCouplet},
                                                     {MarkType::VTriplet, MarkType::SvTriplet},
                                                     {MarkType::VRun, MarkType::SvRun}};
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const int field = 268 + 3 * static_cast<int>(g);
    some(field, marks(groups[g].first));
    some(field + 1, marks(groups[g].second));
    some(field + 2, std::int64_t(marks(groups[g].first)) + marks(groups[g].second));
  }
  some(277, marks(MarkType::VROnT));
  some(279, marks(MarkType::VROnT));
}

void FieldFiller::Circadian() {
  const std::int64_t hours = L / 1440000;
  // 35280000 frames are 24 hours and 1470 - 1440 = 30 minutes.
  const std::int64_t minutes = L / 24000 - hours * 60;
  const CRateStat* rs = d.m_rateStat.get();
  const int meanHR = rs && rs->m_nRateCount > 0 ? static_cast<int>(rs->m_fRateSum / static_cast<double>(rs->m_nRateCount)) : 0;
  // The catalogue text must take three ints in this order, since Fmt passes them straight to
  // snprintf.
  std::string text = Fmt(g_arrMessages[86], static_cast<int>(hours), static_cast<int>(minutes), meanHR);
  const RateSummary& s = d.m_rateSummary;
  if (d.NightInRecord()) {
    const std::int64_t sleep = d.m_nNightEndPos - d.m_nNightBegPos;
    const std::int64_t seconds = sleep / kSampleRate;
    const std::string from = LocalText(d.m_timeStart + d.m_nNightBegPos / kSampleRate, "%H:%M %d.%m");
    const std::string to = LocalText(d.m_timeStart + d.m_nNightEndPos / kSampleRate, "%H:%M %d.%m");
    text += Fmt(g_arrMessages[87], from.c_str(), to.c_str(), static_cast<int>(seconds / 3600),
                static_cast<int>(seconds / 60 % 60));
  }
  // A zero rate means there is none to compare, so the sentence needs both.
  if (s.nNightRate != 0 && s.nDayRate != 0) text += Fmt(g_arrMessages[88], s.nNightRate, s.nDayRate);
  const double index = s.dNightDayRatio;
  // An index of exactly 0 counts as not computed and adds nothing. Below 1.22 a remark is inserted
  // before the norm; a value above 1.44 gets no remark.
  if (index != 0.0) {
    text += Fmt(g_arrMessages[89], index);
    if (index < 1.22) text += g_arrMessages[90];
    text += ". Норма 1.22-1.44.";
  }
  Set(280, text);
}

ReportFields FieldFiller::Run() {
  for (int i = 0; i < kReportFieldCount; ++i) f.text[static_cast<std::size_t>(i)] = Fmt("?%.3d", i);
  // Must precede the sections: Patient prints L, while Pct, SegmentST and Circadian calculate with
  // it.
  L = d.m_nSamples;
  Patient();
  Rates();
  Rhythm(MarkType::Tachycardia, 41, 51, 52, 298);
  Rhythm(MarkType::Bradycardia, 61, 71, 72, 297);
  Rhythm(MarkType::Arrhythmia, 75, 84, 85, 296);
  Rhythm(MarkType::Rigid, 90, 98, 99, 295);
  Pauses(MarkType::Pause1, 106);
  Pauses(MarkType::Pause2, 113);
  Pauses(MarkType::Pause2RR, 119);
  Ectopy();
  Populations();
  SegmentST();
  ExtrasystoleTable();
  Circadian();
  // f is a member, so without the explicit move all the strings would be copied.
  return std::move(f);
}

bool IsWordChar(char c) {
  // Bytes from 0x80 up belong to non-ASCII UTF-8 characters, so a placeholder touching a Cyrillic
  // letter is not a whole word.
  const auto b = static_cast<unsigned char>(c);
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || b >= 0x80;
}

// The next placeholder at or after `from`: its position and number.
bool FindPlaceholder(const RtfDocument& doc, DocPos from, PlaceholderSyntax syntax, int wanted, DocPos& at,
                     int& number) {
  for (std::size_t p = from.para; p < doc.paragraphs.size(); ++p) {
    const std::string text = doc.paragraphs[p].Text();
    // The start offset applies only to the first paragraph searched; later ones are read from
    // their beginning.
    std::size_t i = p == from.para ? from.offset : 0;
    for (; i < text.size(); ++i) {
      if (text[i] != syntax.marker) continue;
      if (i > 0 && IsWordChar(text[i - 1])) continue;
      const std::size_t end = i + 1 + static_cast<std::size_t>(syntax.digits);
      if (end > text.size()) continue;
      int n = 0;
      bool digits = true;
      for (std::size_t k = i + 1; k < end; ++k) {
        if (text[k] < '0' || text[k] > '9') {
          digits = false;
          break;
        }
        n = n * 10 + (text[k] - '0');
      }
      // A longer number is rejected rather than cut: with three digits "%1234" is no match, while
      // "%123," is.
      if (!digits || (end < text.size() && IsWordChar(text[end]))) continue;
      // A negative `wanted` accepts any number, which is how the replacement pass walks through
      // all placeholders.
      if (wanted >= 0 && n != wanted) continue;
      at = DocPos{p, i};
      number = n;
      return true;
    }
  }
  return false;
}

}  // namespace

std::string FormatCountNoun(int n, int kind, int width) {
  char num[32];
  std::snprintf(num, sizeof num, "%d ", n);
  std::string text = num;
  // The width includes the blank after the number: 21 at width 6 becomes three blanks, "21" and a
  // blank.
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  if (n < 0) return text;
  int message;
  // Tested before the last digit, because 11 to 14 would otherwise take the forms for 1 to 4: for
  // kind 0, 12 gives message 24 but 22 gives 27.
  if (n >= 11 && n <= 19)
    message = kind == 0 ? 24 : 25;
  else if (n % 10 == 1)
    message = kind == 0 ? 26 : 28;
  else if (n % 10 >= 2 && n % 10 <= 4)
    message = kind == 0 ? 27 : 29;
  else
    message = kind == 0 ? 24 : 25;
  return text + g_arrMessages[static_cast<std::size_t>(message)];
}

ReportFields FillReportFields(const CQuorvelDoc& doc, bool extended) {
  return FieldFiller(doc, extended).Run();
}

int ApplyReportFields(RtfDocument& doc, const std::vector<std::pair<int, int>>& stretches,
                      const std::vector<std::string>& texts, PlaceholderSyntax syntax) {
  const std::size_t width = 1 + static_cast<std::size_t>(syntax.digits);
  for (auto [a, b] : stretches) {
    DocPos first, second;
    int n = 0;
    // Each search starts at the top of the document, since an earlier deletion may have moved
    // everything after it.
    if (!FindPlaceholder(doc, DocPos{}, syntax, a, first, n)) continue;
    if (!FindPlaceholder(doc, DocPos{first.para, first.offset + width}, syntax, b, second, n)) continue;
    EraseStretch(doc, first, DocPos{second.para, second.offset + width});
  }
  int replaced = 0;
  DocPos pos{};
  DocPos at;
  int n = 0;
  while (FindPlaceholder(doc, pos, syntax, -1, at, n)) {
    Paragraph& para = doc.paragraphs[at.para];
    if (n < 0 || static_cast<std::size_t>(n) >= texts.size()) {
      // Stepping past an unknown number leaves it in the text and keeps the loop from finding it
      // again.
      pos = DocPos{at.para, at.offset + width};
      continue;
    }
    // Read before the erase, which removes the character that carries the format.
    const CharFormat fmt = para.FormatAt(at.offset);
    para.Erase(at.offset, at.offset + width);
    const std::string& text = texts[static_cast<std::size_t>(n)];
    para.Insert(at.offset, text, fmt);
    ++replaced;
    // Continue after the replacement: it is never searched.
    pos = DocPos{at.para, at.offset + text.size()};
  }
  return replaced;
}

bool TruncateAtPlaceholder(RtfDocument& doc, int number, std::string_view replacement, PlaceholderSyntax syntax) {
  DocPos at;
  int n = 0;
  // The only failure exit, taken before anything has been changed.
  if (!FindPlaceholder(doc, DocPos{}, syntax, number, at, n)) return false;
  Paragraph& para = doc.paragraphs[at.para];
  const CharFormat fmt = para.FormatAt(at.offset);
  para.Erase(at.offset, para.Size());
  // Dropping the later paragraphs only shrinks the vector, so the reference `para` stays valid for
  // the insert.
  doc.paragraphs.resize(at.para + 1);
  para.Insert(at.offset, replacement, fmt);
  return true;
}

int ApplyReportFields(RtfDocument& doc, const ReportFields& fields) {
  // Uses the default syntax, "%" and three digits. The texts are copied, so `fields` can be
  // applied to several templates.
  return ApplyReportFields(doc, fields.stretches, std::vector<std::string>(fields.text.begin(), fields.text.end()));
}

}  // namespace report
