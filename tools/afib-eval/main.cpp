// afib-eval: the atrial-fibrillation detector measured on truth files.
//
//   afib-eval [--digits N] TRUTH...
//
// Each TRUTH (plain or gzip-compressed; a generator's truth file or a real
// beat series) is calculated as usable beats of class normal at its beat
// positions, through the calculation's detector, its episode rule and the
// merge's follow-up. Prints one line per record and a last "gross" line
// over all of them:
//   NAME dSe=.. dPP=.. dSp=.. eSe=.. ePP=..
// duration sensitivity, positive predictivity and specificity, episode
// sensitivity and positive predictivity (%), the first five minutes of a
// record not scored.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tools/afib-eval/afib_eval.h"

int main(int argc, char** argv) {
  int digits = 1;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--digits" && i + 1 < argc) {
      digits = std::atoi(argv[++i]);
      if (digits < 0 || digits > 6) digits = 1;
    } else if (!a.empty() && a[0] == '-') {
      files.clear();
      break;
    } else {
      files.emplace_back(a);
    }
  }
  if (files.empty()) {
    std::fprintf(stderr, "usage: afib-eval [--digits N] TRUTH...\n");
    return 2;
  }
  afibeval::Tally gross;
  for (const std::string& file : files) {
    std::string error;
    const auto truth = truthfile::ReadTruth(file, &error);
    if (!truth) {
      std::fprintf(stderr, "afib-eval: %s: %s\n", file.c_str(), error.c_str());
      return 1;
    }
    const auto marks = afibeval::MarkAFib(afibeval::TruthBeats(*truth), TrainedAFibWeights());
    const afibeval::Tally t = afibeval::Score(*truth, marks);
    gross += t;
    std::printf("%s\n", afibeval::FormatLine(truthfile::RecordName(file), t, digits).c_str());
  }
  std::printf("%s\n", afibeval::FormatLine("gross", gross, digits).c_str());
  return 0;
}
