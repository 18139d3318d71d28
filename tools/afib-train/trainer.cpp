/*
 * Turns labelled windows into network inputs, fits the weights by gradient descent, scores them
 * and prints them as C++ source. Train generates examples of all rhythms and hands them to
 * TrainOn, which also accepts examples from elsewhere. MakeExample applies the same preparation to
 * both kinds of data. Evaluate goes through the detector instead of the training loop's forward
 * pass, so its scores include the decisions made without the network.
 */
#include "tools/afib-train/trainer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "workstation/analysis/afib_detector.h"

namespace afibtrain {

namespace {

double Logistic(double v) { return 1.0 / (1.0 + std::exp(-v)); }

// Adam optimiser state over the 169 parameters, laid out as AFibWeights.
constexpr int kParams = kAFibHidden * kAFibFeatures + kAFibHidden + kAFibHidden + 1;
// Params walks the whole struct as one flat array, which needs it to hold nothing but these
// doubles: 12 * 12 + 12 + 12 + 1 = 169.
static_assert(sizeof(AFibWeights) == kParams * sizeof(double));

double* Params(AFibWeights& w) { return &w.hidden[0][0]; }

}  // namespace

// Works on a copy, so the caller's window keeps its outlier. `out` is left untouched when the
// result is false.
bool MakeExample(const AFibWindowRR& window, double target, Example& out) {
  AFibWindowRR rr = window;
  AFibRepairOutlier(rr);
  const AFibFeatureVector f = AFibFeatures(rr);
  if (f[11] >= kAFibRegularDiffs) return false;
  out.x = AFibNormalise(f);
  out.y = target;
  return true;
}

std::vector<Example> GeneratedExamples(const std::vector<Rhythm>& rhythms, int perRhythm, std::uint32_t seed) {
  std::vector<Example> data;
  // Windows of all rhythms are drawn and the unwanted ones dropped afterwards, so a rhythm's
  // windows are the same for a given seed whichever others are selected.
  for (const Sample& s : MakeWindows(perRhythm, seed)) {
    if (std::find(rhythms.begin(), rhythms.end(), s.rhythm) == rhythms.end()) continue;
    Example e;
    if (MakeExample(s.rr, IsAF(s.rhythm) ? 1.0 : 0.0, e)) data.push_back(e);
  }
  return data;
}

AFibWeights Train(const TrainOptions& options) {
  std::vector<Rhythm> all;
  for (int k = 0; k < kRhythmCount; ++k) all.push_back(static_cast<Rhythm>(k));
  return TrainOn(GeneratedExamples(all, options.perRhythm, options.seed), options.seed, options.epochs,
                 options.learningRate);
}

// The result depends only on the arguments, including the order of `data`. With no examples the
// random initial weights come back unchanged.
AFibWeights TrainOn(const std::vector<Example>& data, std::uint32_t seed, int epochs, double learningRate,
                    double negativeWeight) {
  // The changed seed separates these draws from those that generated the data with the same seed.
  Random rng(seed ^ 0x5eedu);
  AFibWeights w{};
  double* p = Params(w);
  // Random values make the hidden units differ; equal ones would receive equal gradients and stay
  // identical.
  for (int i = 0; i < kParams; ++i) p[i] = rng.Normal() * 0.5;

  std::vector<double> m(kParams, 0.0), v(kParams, 0.0);
  AFibWeights g{};
  double* gp = Params(g);
  const int batch = 64;
  long step = 0;
  std::vector<std::size_t> order(data.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  for (int epoch = 0; epoch < epochs; ++epoch) {
    // Fisher-Yates shuffle, continuing from the order of the previous epoch.
    for (std::size_t i = order.size(); i > 1; --i)
      std::swap(order[i - 1], order[static_cast<std::size_t>(rng.Below(static_cast<int>(i)))]);
    // With 60 epochs, 0..44 run at the full rate and 45..59 at a fifth.
    const double lr = learningRate * (epoch < epochs * 3 / 4 ? 1.0 : 0.2);
    for (std::size_t b0 = 0; b0 < order.size(); b0 += batch) {
      // Cleared in place, so `gp` keeps pointing at the current sums.
      g = AFibWeights{};
      const std::size_t b1 = std::min(order.size(), b0 + batch);
      for (std::size_t bi = b0; bi < b1; ++bi) {
        const Example& e = data[order[bi]];
        double h[kAFibHidden];
        double out = w.outBias;
        for (int j = 0; j < kAFibHidden; ++j) {
          double s = w.hiddenBias[j];
          for (int i = 0; i < kAFibFeatures; ++i) s += w.hidden[j][i] * e.x[i];
          h[j] = Logistic(s);
          out += w.out[j] * h[j];
        }
        const double y = Logistic(out);
        // Cross-entropy with a logistic output, weighted by the target.
        const double dOut = (y - e.y) * (e.y + (1 - e.y) * negativeWeight);
        // `dOut` is the gradient before the output logistic, whose slope cancels against the
        // cross-entropy. With negativeWeight 2, a target of 0.5 scales the error by 0.5 + 0.5 * 2
        // = 1.5.
        g.outBias += dOut;
        for (int j = 0; j < kAFibHidden; ++j) {
          g.out[j] += dOut * h[j];
          // Reads the weights of the forward pass; they change only after the whole batch is
          // summed.
          const double dh = dOut * w.out[j] * h[j] * (1 - h[j]);
          g.hiddenBias[j] += dh;
          for (int i = 0; i < kAFibFeatures; ++i) g.hidden[j][i] += dh * e.x[i];
        }
      }
      ++step;
      // The last batch may be short: 130 examples give 64, 64 and 2, each averaged over its own
      // size.
      const double n = static_cast<double>(b1 - b0);
      // Both averages start at zero and are scaled up to compensate: at step 1 this is 0.1, which
      // turns 0.1 * gi back into gi.
      const double b1c = 1 - std::pow(0.9, static_cast<double>(step));
      const double b2c = 1 - std::pow(0.999, static_cast<double>(step));
      for (int i = 0; i < kParams; ++i) {
        const double gi = gp[i] / n;
        m[static_cast<std::size_t>(i)] = 0.9 * m[static_cast<std::size_t>(i)] + 0.1 * gi;
        v[static_cast<std::size_t>(i)] = 0.999 * v[static_cast<std::size_t>(i)] + 0.001 * gi * gi;
        p[i] -= lr * (m[static_cast<std::size_t>(i)] / b1c) / (std::sqrt(v[static_cast<std::size_t>(i)] / b2c) + 1e-8);
      }
    }
  }
  return w;
}

// Pools the windows of the three AF rhythms; without any the result is 0.
double Score::Sensitivity() const {
  int n = 0, pos = 0;
  for (int k = 0; k < kRhythmCount; ++k)
    if (IsAF(static_cast<Rhythm>(k))) n += windows[k], pos += positive[k];
  return n ? double(pos) / n : 0.0;
}

double Score::Specificity() const {
  int n = 0, neg = 0;
  for (int k = 0; k < kRhythmCount; ++k)
    if (!IsAF(static_cast<Rhythm>(k))) n += windows[k], neg += windows[k] - positive[k];
  return n ? double(neg) / n : 0.0;
}

Score Evaluate(const AFibWeights& weights, const std::vector<Sample>& samples) {
  CAFibDetector detector;
  detector.InitWeights(weights);
  Score score;
  for (const Sample& s : samples) {
    const int k = static_cast<int>(s.rhythm);
    ++score.windows[k];
    score.positive[k] += detector.Evaluate(s.rr);
  }
  return score;
}

// The values are emitted in the member order of AFibWeights, because the generated initialiser is
// positional. `%a` writes each double exactly.
std::string WeightsSource(const AFibWeights& w, const std::vector<std::string>& header) {
  std::string s;
  // Limits each formatted piece; header lines are appended directly and may be longer.
  char buf[160];
  const auto line = [&](const char* fmt, auto... args) {
    std::snprintf(buf, sizeof buf, fmt, args...);
    s += buf;
  };
  for (const std::string& h : header) s += "// " + h + "\n";
  s += "\n#include \"workstation/analysis/afib_features.h\"\n\n";
  s += "const AFibWeights& TrainedAFibWeights() {\n  static const AFibWeights weights = {\n      {\n";
  for (int j = 0; j < kAFibHidden; ++j) {
    s += "          {";
    for (int i = 0; i < kAFibFeatures; ++i) line("%s%a", i ? ", " : "", w.hidden[j][i]);
    s += "},\n";
  }
  s += "      },\n      {";
  for (int j = 0; j < kAFibHidden; ++j) line("%s%a", j ? ", " : "", w.hiddenBias[j]);
  s += "},\n      {";
  for (int j = 0; j < kAFibHidden; ++j) line("%s%a", j ? ", " : "", w.out[j]);
  line("},\n      %a,\n  };\n  return weights;\n}\n", w.outBias);
  return s;
}

}  // namespace afibtrain
