// afib-train: trains the atrial-fibrillation detector's network on
// generated R-R windows and writes the weights as a source file.
//
//   afib-train [--seed N] [--per-rhythm N] [--epochs N] [--out FILE]
//
// Without --out it only trains and prints the scores. The held-out set is
// drawn with seed + 1 and is never seen by the training.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/fileio.h"
#include "tools/afib-train/trainer.h"

int main(int argc, char** argv) {
  afibtrain::TrainOptions options;
  std::string out;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--seed" && hasValue)
      options.seed = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    else if (a == "--per-rhythm" && hasValue)
      options.perRhythm = std::atoi(argv[++i]);
    else if (a == "--epochs" && hasValue)
      options.epochs = std::atoi(argv[++i]);
    else if (a == "--out" && hasValue)
      out = argv[++i];
    else {
      std::fprintf(stderr, "usage: afib-train [--seed N] [--per-rhythm N] [--epochs N] [--out FILE]\n");
      return 2;
    }
  }
  if (options.perRhythm < 100 || options.epochs < 1) {
    std::fprintf(stderr, "afib-train: --per-rhythm must be at least 100, --epochs at least 1\n");
    return 2;
  }

  const AFibWeights weights = afibtrain::Train(options);
  const std::uint32_t heldSeed = options.seed + 1;
  const auto heldOut = afibtrain::MakeWindows(4000, heldSeed);
  const afibtrain::Score score = afibtrain::Evaluate(weights, heldOut);
  for (int k = 0; k < afibtrain::kRhythmCount; ++k) {
    const auto r = static_cast<afibtrain::Rhythm>(k);
    std::printf("%-18s windows %5d  decided AF %5.1f %%\n", std::string(afibtrain::RhythmName(r)).c_str(),
                score.windows[k], 100.0 * score.positive[k] / score.windows[k]);
  }
  std::printf("held-out sensitivity %.4f specificity %.4f\n", score.Sensitivity(), score.Specificity());

  if (!out.empty()) {
    const std::string text = afibtrain::WeightsSource(weights, options, score, heldSeed);
    if (!platform::WriteFileAtomic(out, std::string_view(text))) {
      std::fprintf(stderr, "afib-train: cannot write %s\n", out.c_str());
      return 1;
    }
    std::printf("wrote %s\n", out.c_str());
  }
  return 0;
}
