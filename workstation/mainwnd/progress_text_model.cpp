/*
 * Integer arithmetic without any state: a position in a range becomes a number of pixels, a
 * percentage, a list of colour bands or a caption. InRange guards the two divisions by the range,
 * and the products are formed in 64 bits so that large ranges do not overflow them.
 */
#include "workstation/mainwnd/progress_text_model.h"

#include <algorithm>
#include <cstdlib>

namespace progress_text {

// Both ends belong to the range. An empty or reversed range holds no position, which also rules
// out a division by zero in the callers.
bool InRange(int pos, int lower, int upper) { return upper > lower && pos >= lower && pos <= upper; }

int FilledLength(int pos, int lower, int upper, int length) {
  if (!InRange(pos, lower, upper) || length <= 0) return 0;
  // Rounds down, so the full length is reached only at `upper`: position 2 of 0 to 3 fills 66 of
  // 100 pixels.
  return static_cast<int>(static_cast<std::int64_t>(length) * (pos - lower) / (static_cast<std::int64_t>(upper) - lower));
}

int Percent(int pos, int lower, int upper) {
  if (!InRange(pos, lower, upper)) return 0;
  return static_cast<int>(static_cast<std::int64_t>(pos - lower) * 100 / (static_cast<std::int64_t>(upper) - lower));
}

std::vector<Band> GradientBands(const std::vector<Rgb>& colours, int fullLength, int filled, bool lowColour) {
  std::vector<Band> bands;
  if (colours.empty() || fullLength <= 0 || filled <= 0) return bands;
  if (colours.size() == 1) {
    bands.push_back({0, std::min(filled, fullLength), colours[0]});
    return bands;
  }
  const int segments = static_cast<int>(colours.size()) - 1;
  for (int s = 0; s < segments; ++s) {
    // Neighbouring segments share the same edge formula and so meet without a gap: 100 pixels in
    // three segments give 0, 33, 66 and 100. The edges depend on the full length, so the colours
    // stay in place while the bar grows.
    const int from = static_cast<int>(static_cast<std::int64_t>(fullLength) * s / segments);
    const int to = static_cast<int>(static_cast<std::int64_t>(fullLength) * (s + 1) / segments);
    if (from >= filled) break;
    const Rgb a = colours[static_cast<std::size_t>(s)], b = colours[static_cast<std::size_t>(s) + 1];
    const int diff = std::max({std::abs(b.r - a.r), std::abs(b.g - a.g), std::abs(b.b - a.b)});
    const int k = lowColour ? 1 : std::max(1, std::min(diff, to - from));
    for (int i = 0; i < k; ++i) {
      const int bf = from + (to - from) * i / k, bt = from + (to - from) * (i + 1) / k;
      if (bf >= filled) break;
      // The end colour is not reached inside its own segment; the next one starts with it. Four
      // bands from 0 to 100 take 0, 25, 50 and 75.
      const Rgb c{a.r + i * (b.r - a.r) / k, a.g + i * (b.g - a.g) / k, a.b + i * (b.b - a.b) / k};
      bands.push_back({bf, std::min(bt, filled), c});
    }
  }
  return bands;
}

std::string BarText(std::string_view format, unsigned style, int pos, int lower, int upper) {
  const bool percent = style & kShowPercent;
  if (!percent && !(style & kShowPosition)) return {};
  if (format.empty()) format = percent ? "%d%%" : "%d";
  // The percentage wins when both style bits are set.
  const int value = percent ? Percent(pos, lower, upper) : pos;
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size()) {
      if (format[i + 1] == 'd') {
        out += std::to_string(value);
        ++i;
        continue;
      }
      if (format[i + 1] == '%') {
        out += '%';
        ++i;
        continue;
      }
    }
    // A '%' before another character, or at the end of the format, is copied as it stands.
    out += format[i];
  }
  return out;
}

}  // namespace progress_text
