// markcheck: the marks of a calculated record against the rhythm episodes
// of a generator truth file, per mark type.
//
//   markcheck TRUTH MARKS
//
// MARKS is the output of `kx7-analyze --marks`. Each truth episode stands
// for the mark type that should report it: AF 12; TACHY 10, BRADY 11,
// RIGID 13; STDOWN and STUP 36, 37 and 38 (every lead); PAUSE 16, 15 or
// 17 by its length; COUPLET, a RUN of three and a longer RUN 31, 32, 33
// when ventricular, else 23, 24, 25; BIGEMINY 29, TRIGEMINY 30; and a
// premature beat outside these episodes a single, 28 (ventricular) or 20.
// A truth episode is found when a mark of its type overlaps it (1 s of
// slack either side); a mark that overlaps no truth episode of its type is
// extra. Stretches that cannot be scored (see beatcheck) are left out on
// both sides. Prints one line per type that has truth episodes or marks:
//
//   10 found=3/3 extra=0

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "tools/truthfile/analysis_lists.h"
#include "workstation/core/units.h"

namespace {

constexpr std::int64_t kSlack = 400;
constexpr int kSupra = 3, kVentricular = 4;

struct Span {
  std::int64_t begin, end;
};

// The class of the first truth beat inside [begin, end), 0 when none, and
// how many beats it holds.
std::pair<int, int> BeatsIn(const std::vector<truthfile::Beat>& beats, std::int64_t begin, std::int64_t end) {
  const auto it = std::lower_bound(beats.begin(), beats.end(), begin,
                                   [](const truthfile::Beat& b, std::int64_t p) { return b.pos < p; });
  int n = 0, cls = 0;
  for (auto b = it; b != beats.end() && b->pos < end; ++b, ++n)
    if (n == 0) cls = b->cls;
  return {cls, n};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: markcheck TRUTH MARKS\n");
    return 2;
  }
  std::optional<truthfile::Truth> truth = truthfile::ReadTruth(argv[1]);
  if (!truth) {
    std::fprintf(stderr, "markcheck: cannot read the truth file %s\n", argv[1]);
    return 1;
  }
  const std::optional<std::vector<truthfile::Mark>> marks = truthfile::ReadMarks(argv[2]);
  if (!marks) {
    std::fprintf(stderr, "markcheck: cannot read the mark file %s\n", argv[2]);
    return 1;
  }
  auto& beats = truth->beats;
  std::stable_sort(beats.begin(), beats.end(), [](const auto& a, const auto& b) { return a.pos < b.pos; });
  const truthfile::ScoredStretch stretch(*truth);

  std::map<int, std::vector<Span>> expected;
  std::vector<Span> ectopy;  // episodes whose premature beats are no singles
  for (const truthfile::Episode& e : truth->episodes) {
    const Span span{e.start, e.End()};
    const auto [cls, n] = BeatsIn(beats, e.start, e.End());
    const bool v = cls == kVentricular;
    std::vector<int> types;
    if (e.kind == "AF") types = {12};
    if (e.kind == "TACHY") types = {10};
    if (e.kind == "BRADY") types = {11};
    if (e.kind == "RIGID") types = {13};
    if (e.kind == "STDOWN" || e.kind == "STUP") types = {36, 37, 38};
    if (e.kind == "PAUSE") types = {FramesToMs(e.length) > 3000 ? 16 : FramesToMs(e.length) > 1700 ? 15 : 17};
    if (e.kind == "COUPLET") types = {v ? 31 : 23};
    if (e.kind == "RUN") types = {n <= 3 ? (v ? 32 : 24) : (v ? 33 : 25)};
    if (e.kind == "BIGEMINY") types = {29};
    if (e.kind == "TRIGEMINY") types = {30};
    if (e.kind == "AF" || e.kind == "COUPLET" || e.kind == "RUN" || e.kind == "BIGEMINY" || e.kind == "TRIGEMINY")
      ectopy.push_back(span);
    if (!stretch.Scored(e.start)) continue;
    for (const int t : types) expected[t].push_back(span);
  }
  for (const truthfile::Beat& b : beats) {
    if ((b.cls != kSupra && b.cls != kVentricular) || !stretch.Scored(b.pos)) continue;
    const bool inside = std::any_of(ectopy.begin(), ectopy.end(), [&](const Span& s) {
      return b.pos >= s.begin - kSlack && b.pos < s.end + kSlack;
    });
    if (!inside) expected[b.cls == kVentricular ? 28 : 20].push_back({b.pos, b.pos + 1});
  }

  std::map<int, std::vector<Span>> found;
  for (const truthfile::Mark& m : *marks)
    if (stretch.Scored(m.start)) found[m.type].push_back({m.start, m.start + std::max<std::int64_t>(m.dur, 1)});

  const auto overlaps = [](const Span& a, const Span& b) {
    return a.begin < b.end + kSlack && b.begin < a.end + kSlack;
  };
  std::map<int, bool> types;
  for (const auto& [t, v] : expected) types[t] = true;
  for (const auto& [t, v] : found) types[t] = true;
  for (const auto& [t, unused] : types) {
    const std::vector<Span>& want = expected[t];
    const std::vector<Span>& got = found[t];
    long hit = 0, extra = 0;
    for (const Span& w : want)
      hit += std::any_of(got.begin(), got.end(), [&](const Span& g) { return overlaps(w, g); });
    for (const Span& g : got)
      extra += std::none_of(want.begin(), want.end(), [&](const Span& w) { return overlaps(w, g); });
    std::printf("%d found=%ld/%zu extra=%ld\n", t, hit, want.size(), extra);
  }
  return 0;
}
