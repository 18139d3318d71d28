/*
 * Produces report texts from the open record. Captions are expanded by plain string search; the
 * interval statistics come from one pass over the beats and one over the marks, and the rhythm
 * search report from the stored result array. The two template-based reports share one scheme: a
 * vector of strings is filled whose index is the placeholder number, and ApplyReportFields puts it
 * into a loaded template. Entries are preset to a visible filler, so a value that was not computed
 * still prints something.
 */
#include "workstation/report/report_texts.h"

#include <algorithm>
#include <climits>

#include "platform/oletime.h"
#include "workstation/core/mark_types.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/core/text_catalogue.h"
#include "workstation/report/report_fields.h"
#include "workstation/report/report_format.h"
#include "workstation/report/report_templates.h"

namespace report {

std::string MakeFragmentText(std::string_view caption, const PhraseList& phrases) {
  std::string out;
  std::size_t pos = 0;
  while (pos < caption.size()) {
    const std::size_t open = caption.find('<', pos);
    // The key runs to the first ">" after the first "<", so "<a<b>" looks up "a<b". When there is
    // no "<", close is npos as well and the loop ends.
    const std::size_t close = open == std::string_view::npos ? open : caption.find('>', open + 1);
    if (close == std::string_view::npos) break;
    out.append(caption.substr(pos, open - pos));
    const std::string_view key = caption.substr(open + 1, close - open - 1);
    const auto it = std::find_if(phrases.begin(), phrases.end(), [&](const auto& p) { return p.first == key; });
    // With the key x standing for "long", "a<x>b" becomes "a long b"; with x unknown it becomes "a
    // b".
    out += it == phrases.end() ? std::string(" ") : " " + it->second + " ";
    pos = close + 1;
  }
  out.append(caption.substr(std::min(pos, caption.size())));
  return out;
}

namespace {

std::string Pct(std::int64_t part, std::int64_t whole) {
  // One of 8 gives "12.50%". An empty whole gives dashes instead of a division by zero.
  return whole > 0 ? Fmt("%.2f%%", 100.0 * static_cast<double>(part) / static_cast<double>(whole)) : "---";
}

// "%s (%.1f%%)" of a time inside [a, b], or the text alone.
std::string WithShare(const std::string& text, std::int64_t frames, std::int64_t span) {
  // A time of zero prints without "(0.0%)", and an empty span is never used as a divisor.
  if (span <= 0 || frames == 0) return text;
  return Fmt("%s (%.1f%%)", text.c_str(), 100.0 * static_cast<double>(frames) / static_cast<double>(span));
}

}  // namespace

std::vector<std::string> IntervalStatFields(const CQuorvelDoc& doc, std::int64_t a, std::int64_t b) {
  std::vector<std::string> f(22, "---");
  f[0].clear();
  const auto when = [&](std::int64_t pos) { return doc.FormatPosTime(pos, true); };

  std::int64_t n = 0, nA = 0, nV = 0, nS = 0, hrSum = 0;
  // The starting values 0 and 1000000 double as "nothing found" and are tested again when the
  // fields are written, so both places must change together.
  std::int32_t maxHR = 0, minHR = 1000000, maxRR = 0, minRR = 1000000, maxNN = 0, minNN = 1000000;
  std::int64_t maxHRPos = 0, minHRPos = 0, maxRRPos = 0, minRRPos = 0, maxNNPos = 0, minNNPos = 0;
  bool prevNormal = false;
  std::int32_t prevRR = 0;
  bool havePrev = false;
  // The background refresh rewrites the beats and marks on its thread.
  platform::CriticalSectionLock results(doc.Locks().g_csResults);
  for (const QrsBeatRecord& q : doc.m_listQRS) {
    // Stopping here relies on the beats being sorted by position.
    if (q.nPos > b) break;
    if (q.nPos < a) continue;
    ++n;
    const std::int32_t c = q.nClass;
    const bool isS = c == BeatClass::Supraventricular || c == BeatClass::SupraventricularUnconfirmed;
    const bool isV = c == BeatClass::Ventricular || c == BeatClass::VentricularUnconfirmed;
    const bool isA = c == BeatClass::Artefact;
    nS += isS;
    nV += isV;
    nA += isA;
    const bool normal = !isS && !isV && !isA;
    // Artefacts and beats with an interval of 20000 or more cannot set an extreme. The strict
    // comparisons below keep the earliest beat when several share the same value.
    if (!isA && q.nRR < 20000) {
      hrSum += q.nHR;
      if (q.nHR > maxHR) maxHR = q.nHR, maxHRPos = q.nPos;
      if (q.nHR < minHR) minHR = q.nHR, minHRPos = q.nPos;
      if (q.nRR > maxRR) maxRR = q.nRR, maxRRPos = q.nPos;
      if (q.nRR < minRR) minRR = q.nRR, minRRPos = q.nPos;
      // An N-N interval needs two normal beats in a row, both inside [a, b], whose R-R values
      // differ little. Previous 800 and current 850 give 0.94 and count; previous 1000 and current
      // 800 give 1.25 and do not. The test for a positive nRR also protects the division.
      if (havePrev && normal && prevNormal && q.nRR > 0) {
        const double ratio = static_cast<double>(prevRR) / q.nRR;
        if (ratio > 0.9 && ratio < 1.1) {
          if (q.nRR > maxNN) maxNN = q.nRR, maxNNPos = q.nPos;
          if (q.nRR < minNN) minNN = q.nRR, minNNPos = q.nPos;
        }
      }
    }
    // Updated for artefacts and ectopic beats as well, so the normal beat right after one of them
    // does not count as N-N.
    havePrev = true;
    prevNormal = normal;
    prevRR = q.nRR;
  }

  std::int64_t tachy = 0, brady = 0, delayed = 0, arrest = 0, missed = 0;
  std::int64_t st[3] = {};
  // Taken while the results lock is still held; both stay held until the function returns. Code
  // needing both locks must take them in this order, or two threads could block each other.
  platform::CriticalSectionLock marks(doc.Locks().g_csMarkList);
  for (const MarkRecord& m : doc.m_listMarks) {
    const std::int64_t s = m.nStart, e = m.End();
    // Skips instead of stopping, so the marks may come in any order.
    if (s > b || e < a) continue;
    // Only the part inside the interval counts: a mark over 100..500 against [300, 1000] adds 200.
    // Pauses below are counted whole as soon as they touch the interval.
    const std::int64_t overlap = std::min(e, b) - std::max(s, a);
    switch (m.nType) {
      case MarkType::Tachycardia: tachy += overlap; break;
      case MarkType::Bradycardia: brady += overlap; break;
      case MarkType::StLead1: st[0] += overlap; break;
      case MarkType::StLead2: st[1] += overlap; break;
      case MarkType::StLead3: st[2] += overlap; break;
      case MarkType::Pause1: ++delayed; break;
      case MarkType::Pause2: ++arrest; break;
      case MarkType::Pause2RR: ++missed; break;
      default: break;
    }
  }

  const std::int64_t span = b - a;
  const std::int64_t t0 = doc.m_timeStart + a / kSampleRate, t1 = doc.m_timeStart + b / kSampleRate;
  // Whole seconds, never negative; 3725 is printed as 01:02:05.
  const std::int64_t secs = std::max<std::int64_t>(0, span / kSampleRate);
  f[1] = platform::FormatLocalTime(t0, "%H:%M:%S") + platform::FormatLocalTime(t1, " - %H:%M:%S") +
         Fmt("  ( %.2d:%.2d:%.2d )", static_cast<int>(secs / 3600), static_cast<int>(secs / 60 % 60),
             static_cast<int>(secs % 60));
  f[2] = Fmt("(Всего %d)", static_cast<int>(n));
  const auto share = [&](std::int64_t k) {
    // Five of 200 beats print as "5 (2.50%)". The whole is every beat in the interval, artefacts
    // included.
    return n > 0 ? Fmt("%d (%s)", static_cast<int>(k), Pct(k, n).c_str()) : std::string("---");
  };
  f[3] = share(nA);
  f[4] = share(nV);
  f[5] = share(nS);
  // The divisor leaves artefacts out. With no other beats the field is empty, not dashes, and the
  // division is not reached.
  f[6] = n - nA >= 1 ? Fmt(g_arrMessages[152], static_cast<int>(hrSum / (n - nA))) : std::string();
  f[7] = WithShare(Fmt(g_arrMessages[153], doc.theRROpt.tachy.nOn, FormatSamplesHms(tachy).c_str()), tachy, span);
  f[11] = WithShare(Fmt(g_arrMessages[284], doc.theRROpt.brady.nOn, FormatSamplesHms(brady).c_str()), brady, span);
  // The caller passes the test against the starting value; when it fails, the unset position 0 is
  // not shown as a time.
  const auto extreme = [&](std::int32_t v, std::int64_t pos, bool found) {
    return found ? Fmt("%d (%s)", v, when(pos).c_str()) : std::string("---");
  };
  f[8] = extreme(maxHR, maxHRPos, maxHR > 0);
  f[12] = extreme(minHR, minHRPos, minHR < 1000000);
  f[9] = extreme(minRR, minRRPos, minRR < 1000000);
  f[13] = extreme(maxRR, maxRRPos, maxRR > 0);
  f[10] = extreme(minNN, minNNPos, minNN < 1000000);
  f[14] = extreme(maxNN, maxNNPos, maxNN > 0);
  f[15] = Fmt("(Всего %d)", static_cast<int>(delayed + arrest + missed));
  f[16] = Fmt("> %d  -  %s", doc.thePauseOpt.nPause1, FormatCountNoun(static_cast<int>(delayed), 0, 2).c_str());
  f[17] = Fmt("> %d  -  %s", doc.thePauseOpt.nPause2, FormatCountNoun(static_cast<int>(arrest), 0, 2).c_str());
  f[18] = Fmt(" -  %s", FormatCountNoun(static_cast<int>(missed), 0, 2).c_str());
  for (int lead = 0; lead < 3; ++lead) {
    const std::string text = Fmt("%s:  %s", doc.m_strLeadName[static_cast<std::size_t>(lead)].c_str(),
                                 FormatSamplesHms(st[lead]).c_str());
    f[static_cast<std::size_t>(19 + lead)] = span >= 1 ? WithShare(text, st[lead], span) : text;
  }
  return f;
}

std::optional<std::pair<std::int64_t, std::int64_t>> CurrentAnalysisInterval(const CQuorvelDoc& doc) {
  // Clamping keeps a stray selection from indexing outside the three stored intervals.
  const int sel = std::clamp(doc.m_nIntervalSel, 0, 2);
  const std::int64_t a = (doc.m_timeIntervalBeg[static_cast<std::size_t>(sel)] - doc.m_timeStart) * kSampleRate;
  const std::int64_t b = (doc.m_timeIntervalEnd[static_cast<std::size_t>(sel)] - doc.m_timeStart) * kSampleRate;
  // Checked before clipping, so an interval wholly before or after the record is refused, not
  // squeezed to its edge. One starting 10 s before the record and ending 60 s into it becomes 0 to
  // 60 s, in frames.
  if (b <= a || b <= 0 || a >= doc.m_nSamples) return std::nullopt;
  return std::pair{std::max<std::int64_t>(0, a), std::min<std::int64_t>(b, doc.m_nSamples)};
}

std::optional<RtfDocument> IntervalStatBlock(const CQuorvelDoc& doc, std::int64_t a, std::int64_t b) {
  std::optional<RtfDocument> block = LoadTemplate(TheTextCatalogue().Language() == 1 ? kTemplateIntervalStatUa
                                                                                       : kTemplateIntervalStat);
  if (!block) return std::nullopt;
  // The statistics templates write placeholders as "#" and three digits, hence the explicit
  // syntax.
  ApplyReportFields(*block, {}, IntervalStatFields(doc, a, b), PlaceholderSyntax{'#', 3});
  return block;
}

namespace {

std::string PerMinute(std::int32_t intervalMs) { return intervalMs > 0 ? Fmt(" %d", 60000 / intervalMs) : "??"; }

}  // namespace

std::optional<RtfDocument> TimeSeqReport(const CQuorvelDoc& doc) {
  const TsResult& r = doc.m_tsResult;
  const auto when = [&](std::int64_t pos) { return doc.FormatPosTime(pos, true); };
  std::vector<std::string> f(20, "???");
  // Kind 0 means no search has run and 2 selects the R-R lengthening report; any other value falls
  // through to the parasystole report.
  if (doc.m_nTsResultKind == 0) return std::nullopt;
  if (doc.m_nTsResultKind == 2) {
    std::optional<RtfDocument> rep = LoadTemplate(kTemplateProlongation);
    if (!rep) return std::nullopt;
    const int threshold = doc.m_nRRJumpSens;
    f[1] = Fmt(" %d", SensitivityFromThreshold(threshold));
    f[2] = "";
    // Placeholders 2 and 4 also serve as cutting points for the shortened reports, so in a full
    // report they are normally filled with nothing.
    f[3] = FormatCountNoun(r[0], 0, 6);
    f[4] = r[0] >= 200 ? "( расчет не полный, случаев более 200)." : "";
    f[6] = Fmt("%d", r[2]);
    f[7] = Fmt("%d", r[9]);
    f[8] = when(r[8]);
    // The clamp keeps 10 + peak within slots 10..137, just below slot 138 that holds the peak
    // itself.
    const std::int32_t peak = std::clamp(r[138], 0, 127);
    f[11] = Fmt("%d", 2 * r[static_cast<std::size_t>(10 + peak)]);
    // At 400 frames a second (8000 frames are 20 s) a bin lasts 30 minutes, so peak 3 covers
    // 01:30:00 to 02:00:00 of the record. The end is cut to the record length for the last,
    // partial bin.
    constexpr std::int64_t kBin = 720000;
    f[12] = "от " + when(peak * kBin) + " до " + when(std::min<std::int64_t>((peak + 1) * kBin, doc.m_nSamples));
    // No case and a single case get a shortened report. The cut has to come before
    // ApplyReportFields, which replaces the placeholders it looks for.
    if (r[0] == 0)
      TruncateAtPlaceholder(*rep, 2,
                            Fmt("\n\tВнезапного удлинения R-R интервала более чем на %d мс не обнаружено.\n", threshold));
    else if (r[0] == 1)
      TruncateAtPlaceholder(*rep, 4, "( " + when(r[8]) + Fmt(",  RR = %d мс ).\n", r[9]));
    ApplyReportFields(*rep, {}, f);
    return rep;
  }
  // Zero means there is no result to report, while a negative count means nothing was found and
  // still yields a short report below.
  if (r[0] == 0) return std::nullopt;
  std::optional<RtfDocument> rep = LoadTemplate(kTemplateParasystole);
  if (!rep) return std::nullopt;
  f[1] = Fmt(" %d", doc.m_nCIVarThreshold);
  f[2] = Fmt(" %d", doc.m_nIEIPairTol);
  f[3] = Fmt(" %d", doc.m_nMinIEI);
  f[4] = f[8] = "";
  // r[2] the shortest base interval, r[3] the longest, r[4] that of the
  // longest episode (ms); each division is guarded by its own divisor.
  f[5] = PerMinute(r[3]);
  // The shortest interval gives the highest rate, so fields 5 and 6 run from the lowest rate to
  // the highest.
  f[6] = PerMinute(r[2]);
  f[7] = FormatCountNoun(r[0], 1, 6);
  f[9] = FormatSamplesHms(r[1]);
  f[10] = doc.m_nSamples > 0 ? Fmt("%.2f", static_cast<double>(r[1]) * 100.0 / static_cast<double>(doc.m_nSamples))
                             : "??";
  f[11] = FormatSamplesHms(r[5]);
  f[12] = when(r[6]);
  f[13] = PerMinute(r[4]);
  f[14] = PerMinute(r[2]);
  f[15] = when(r[8]);
  // The fields above are computed even for a negative count; the cut at placeholder 4 replaces the
  // part of the template that would use them.
  if (r[0] < 0) TruncateAtPlaceholder(*rep, 4, "\n\tПарасистолических последовательностей не обнаружено.\n");
  ApplyReportFields(*rep, {}, f);
  return rep;
}

}  // namespace report
