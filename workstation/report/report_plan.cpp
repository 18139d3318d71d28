/*
 * Turns the report settings and mark statistics of a document into a flat list of steps; nothing
 * is drawn or written here. One Planner lives for a single Run, which appends steps to m_steps in
 * report order. Small helpers add one step each, and lambdas inside Run combine them into
 * sections. The shared flag m_marked records whether the list ends at a fresh page, so that a
 * section opening its own page does not add a second mark. Statistics are read from the document
 * by mark type and slot number.
 */
#include "workstation/report/report_plan.h"

#include <cstdio>

#include "workstation/core/lead_names.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/report/report_format.h"
#include "workstation/core/text_catalogue.h"

namespace report {
namespace {

class Planner {
 public:
  explicit Planner(const CQuorvelDoc& doc) : d(doc) {
    // Any nonzero setting becomes 1, so the steps carry plain 0 or 1 flags per lead.
    for (std::size_t i = 0; i < 3; ++i) m_leads[i] = d.m_nOtvShow[i] != 0 ? 1 : 0;
  }
  std::vector<ReportStep> Run();

 private:
  bool On(int item) const { return d.m_nReportCheck[static_cast<std::size_t>(item)] != 0; }
  // Slots read in this file: 0 the number of marks, 1 their total length in samples, 2 a beat
  // count, 9 and 10 start and length of the longest mark, 12 and 13 those of the representative
  // one. The type is used as an index without a range check.
  const std::array<std::int32_t, 15>& St(int type) const { return d.m_markStat[static_cast<std::size_t>(type)]; }
  bool Has(int type) const { return St(type)[0] > 0; }
  void Text(std::string text) {
    ReportStep s;
    s.kind = StepKind::Text;
    s.text = std::move(text);
    m_steps.push_back(std::move(s));
    // Content now follows the last page mark, so the next section that wants a page has to put its
    // own.
    m_marked = false;
  }
  // Leaves m_marked alone. Callers that push a picture or a mark directly must set the flag
  // themselves or follow with Text.
  void Push(StepKind kind) {
    ReportStep s;
    s.kind = kind;
    m_steps.push_back(std::move(s));
  }
  void Mark() { Push(StepKind::PageMark); }
  void MarkIfNeeded() {
    if (!m_marked) Mark();
    m_marked = true;
  }
  void Fragment(std::int64_t centre, std::string caption, int band = 1, int lead = 0) {
    ReportStep s;
    s.kind = StepKind::Fragment;
    s.centre = centre;
    s.text = std::move(caption);
    s.band = band;
    s.lead = lead;
    s.leadsShown = m_leads;
    m_steps.push_back(std::move(s));
    m_marked = false;
  }
  // Centred on the representative mark (slots 12 and 13).
  void Representative(int type, std::string caption) {
    // With r[12] = 1000 and r[13] = 400 the centre is 1200. The start is widened to 64 bits before
    // the addition, so the sum cannot overflow 32 bits.
    const auto& r = St(type);
    Fragment(std::int64_t(r[12]) + r[13] / 2, std::move(caption));
  }
  void EpisodeFragments(int type);
  std::string Msg(int n) const { return g_arrMessages[static_cast<std::size_t>(n)]; }

  const CQuorvelDoc& d;
  std::array<int, 3> m_leads{};
  std::vector<ReportStep> m_steps;
  bool m_marked = false;
};

void Planner::EpisodeFragments(int type) {
  std::string base;
  int lead = 0;
  switch (type) {
    case MarkType::Tachycardia: base = Msg(70); break;
    case MarkType::Bradycardia: base = Msg(71); break;
    case MarkType::Arrhythmia: base = Msg(72); break;
    case MarkType::Rigid: base = Msg(73); break;
    case MarkType::SvBigeminy: base = Msg(74); break;
    case MarkType::SvTrigeminy: base = Msg(75); break;
    case MarkType::VBigeminy: base = Msg(76); break;
    case MarkType::VTrigeminy: base = Msg(77); break;
    default:
      // Whatever is not listed above is taken for an S-T type, so callers may pass only StLead1
      // and the two types after it; the difference is the lead index 0..2.
      lead = type - MarkType::StLead1;
      base = Msg(78) + d.m_strLeadName[static_cast<std::size_t>(lead)] + " ";
      break;
  }
  const auto& r = St(type);
  const std::int64_t start = r[12], dur = r[13];
  // An episode starting at 10000 and lasting 8000 frames gets pictures centred on 10000, 14000 and
  // 18000, each with its own caption ending. One of 7998 frames gets a single picture at 13999
  // with the bare caption. The middle picture of a long episode drops the extra band except for
  // Arrhythmia.
  if (dur >= kLongEpisodeFrames) {
    Fragment(start, base + Msg(81), 1, lead);
    Fragment(start + dur / 2, base + Msg(82), type == MarkType::Arrhythmia ? 1 : 0, lead);
    Fragment(start + dur, base + Msg(83), 1, lead);
  } else {
    Fragment(start + dur / 2, base, 1, lead);
  }
}

std::vector<ReportStep> Planner::Run() {
  Mark();
  // The leading mark counts as the first page start, so a rhythm section that comes first does not
  // add another.
  m_marked = true;

  if (On(28)) {
    Push(StepKind::Classifier);
    // This text also clears m_marked, which the Classifier push does not do.
    Text("\n");
  }
  const auto trend = [&](int selector, int message) {
    ReportStep s;
    s.kind = StepKind::TrendPage;
    s.selector = selector;
    s.text = Msg(message);
    m_steps.push_back(std::move(s));
    m_marked = false;
  };
  if (On(1)) trend(0, 37);
  if (On(0)) trend(1, 19);
  if (On(32)) {
    Mark();
    Push(StepKind::Tables);
    Mark();
    // The mark after the tables serves as the page start of whatever section comes next.
    m_marked = true;
  }

  // Rate extremes: min N-N, max N-N, min rate, max rate, min R-R, max R-R.
  const auto& ex = d.m_rateExtremes;
  // Middle of an extreme: position plus half the width, computed in 64 bits.
  const auto at = [&](std::size_t i) { return std::int64_t(ex[i].nPos) + ex[i].nWidth / 2; };
  if (On(3)) {
    Fragment(at(0), Msg(39));
    Fragment(at(1), Msg(40));
  }
  if (On(4)) {
    Fragment(std::int64_t(ex[4].nPos) - ex[4].nWidth / 2, Msg(41));
    Fragment(at(5), Msg(42));
  }
  if (On(2)) {
    Fragment(at(3), Msg(43));
    Fragment(at(2), Msg(44));
  }

  // Rhythm episodes.
  const int rhythmTypes[4] = {MarkType::Tachycardia, MarkType::Bradycardia, MarkType::Arrhythmia, MarkType::Rigid};
  // The order of rhythmTypes is tied to settings items 6..9: k = 2 pairs item 8 with Arrhythmia.
  // Reordering one without the other would print the wrong section.
  for (int k = 0; k < 4; ++k) {
    const int type = rhythmTypes[k];
    if (!On(6 + k) || !Has(type)) continue;
    MarkIfNeeded();
    std::string heading;
    if (type == MarkType::Tachycardia) heading = Fmt(Msg(45), d.theRROpt.tachy.nOn);
    else if (type == MarkType::Bradycardia) heading = Fmt(Msg(46), d.theRROpt.brady.nOn);
    else heading = Msg(type == MarkType::Arrhythmia ? 47 : 48);
    Text(heading);
    Text(Fmt(Msg(49), St(type)[0], FormatSamplesHms(St(type)[1]).c_str()));
    EpisodeFragments(type);
  }

  // Pauses, each centred on its longest mark.
  if (On(5) && (Has(MarkType::Pause1) || Has(MarkType::Pause2) || Has(MarkType::Pause2RR))) {
    MarkIfNeeded();
    Text(Msg(50));
    // Pauses use slots 9 and 10 instead of the representative mark. A pause type without marks
    // adds nothing, although the section heading is already out.
    const auto longest = [&](int type, std::string caption) {
      if (!Has(type)) return;
      const auto& r = St(type);
      Fragment(std::int64_t(r[9]) + r[10] / 2, std::move(caption));
    };
    longest(MarkType::Pause1, Fmt(Msg(51), d.thePauseOpt.nPause1));
    longest(MarkType::Pause2, Fmt(Msg(52), d.thePauseOpt.nPause2));
    longest(MarkType::Pause2RR, Msg(53));
  }

  const auto episodes = [&](int type, int message) {
    if (!Has(type)) return;
    Text(Msg(message));
    Text(Fmt(Msg(57), St(type)[0], FormatSamplesHms(St(type)[1]).c_str()));
    EpisodeFragments(type);
  };
  // The singles report slot 2, their beats; couplets, triplets, runs and R-on-T report slot 0, the
  // number of marks.
  const auto counted = [&](int type, int message, bool beats) {
    if (!Has(type)) return;
    Representative(type, Fmt(Msg(message), St(type)[beats ? 2 : 0]));
  };

  // Supraventricular ectopy: the items that have controls (10..15).
  bool anySv = false;
  // The heading needs marks in the group and at least one chosen item; each kind below then checks
  // its own marks again.
  for (int item = 10; item <= 15; ++item) anySv = anySv || On(item);
  if (Has(MarkType::SvGroup) && anySv) {
    MarkIfNeeded();
    Text(Msg(54));
    if (On(10)) counted(MarkType::SvSingle, 55, true);
    if (On(14)) episodes(MarkType::SvBigeminy, 56);
    if (On(15)) episodes(MarkType::SvTrigeminy, 58);
    if (On(11)) counted(MarkType::SvCouplet, 59, false);
    if (On(12)) counted(MarkType::SvTriplet, 60, false);
    if (On(13)) counted(MarkType::SvRun, 61, false);
  }
  bool anyV = false;
  for (int item = 17; item <= 23; ++item) anyV = anyV || On(item);
  if (Has(MarkType::VGroup) && anyV) {
    if (On(17)) counted(MarkType::VSingle, 62, true);
    if (On(23)) counted(MarkType::VROnT, 63, false);
    if (On(21)) episodes(MarkType::VBigeminy, 64);
    if (On(22)) episodes(MarkType::VTrigeminy, 65);
    if (On(18)) counted(MarkType::VCouplet, 66, false);
    if (On(19)) counted(MarkType::VTriplet, 67, false);
    if (On(20)) counted(MarkType::VRun, 68, false);
  }

  // Relies on the three S-T types being consecutive and on items 24..26 following the same lead
  // order.
  for (int k = 0; k < 3; ++k) {
    const int type = MarkType::StLead1 + k;
    if (!On(24 + k) || !Has(type)) continue;
    Text(Msg(69) + d.m_strLeadName[static_cast<std::size_t>(k)] + "\n" +
         Fmt(Msg(57), St(type)[0], FormatSamplesHms(St(type)[1]).c_str()));
    EpisodeFragments(type);
  }
  // A member is not moved implicitly on return, so the move is spelled out. It leaves the planner
  // without its steps, which suits the temporary used below.
  return std::move(m_steps);
}

}  // namespace

std::vector<ReportStep> PlanReportSections(const CQuorvelDoc& doc) {
  return Planner(doc).Run();
}

}  // namespace report
