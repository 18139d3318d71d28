#include "workstation/views/qrs_info.h"

#include <cmath>
#include <cstdio>

namespace {

std::string Format(const char* format, long long value) {
  char text[48];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

std::string QrsInfoClassName(int beatClass) {
  switch (beatClass) {
    case BeatClass::Normal: return "Norm     ";
    case BeatClass::Blocked: return "Block    ";
    case BeatClass::Supraventricular: return "SVEC     ";
    case BeatClass::Ventricular: return "VEC      ";
    case BeatClass::Fusion: return "Fuse     ";
    case BeatClass::Paced: return "Pase     ";
    case BeatClass::Artefact: return "Arti     ";
    case BeatClass::NormalUnconfirmed: return "?Norm    ";
    case BeatClass::VentricularUnconfirmed: return "?VEC     ";
    case BeatClass::SupraventricularUnconfirmed: return "?SVEC    ";
    case BeatClass::ArtefactUnconfirmed: return "?Arti    ";
    default: return "?          ";
  }
}

std::string QrsInfoInterval(int frames) {
  if (frames == 0) return "    ---";
  return Format("    %lld", FramesToMs(static_cast<long long>(frames)));
}

std::string QrsInfoQTc(const QrsBeatRecord& beat) {
  const double seconds = (static_cast<double>(beat.nRRNext) + beat.nRR) * 0.0005;
  if (beat.nQT == 0 || !(seconds > 0)) return "    ---";
  const double qtMs = FramesToMs(static_cast<double>(beat.nQT));
  return Format("    %lld", static_cast<long long>(qtMs / std::sqrt(seconds)));
}

std::vector<QrsInfoText> QrsInfoTexts(const QrsBeatRecord& b) {
  std::vector<QrsInfoText> t;
  t.push_back({2, 2, QrsInfoClassName(b.nClass), false});
  t.push_back({2, 19, Format("%lld    ", b.nRR), false});
  t.push_back({50, 19, "R-R", false});
  t.push_back({96, 19, Format("    %lld", b.nRRNext), true});
  t.push_back({2, 35, "QRS(mc)", false});
  t.push_back({96, 35, Format("     %lld", FramesToMs(static_cast<long long>(b.nWidth))), true});
  t.push_back({2, 51, "P", false});
  t.push_back({44, 51, QrsInfoInterval(b.nP), true});
  t.push_back({52, 51, "P-Q", false});
  t.push_back({96, 51, QrsInfoInterval(b.nPQ), true});
  t.push_back({2, 67, "Q-T", false});
  t.push_back({44, 67, QrsInfoInterval(b.nQT), true});
  t.push_back({52, 67, "QTc", false});
  t.push_back({96, 67, QrsInfoQTc(b), true});
  const int xs[3] = {44, 70, 96};
  t.push_back({2, 83, "J", false});
  for (int i = 0; i < 3; ++i)
    t.push_back({xs[i], 83, Format("      %lld", (static_cast<long long>(b.nJ[i]) - b.nIso[i]) * 5), true});
  t.push_back({2, 99, "J80", false});
  for (int i = 0; i < 3; ++i)
    t.push_back({xs[i], 99, Format("      %lld", (static_cast<long long>(b.nST[i]) - b.nIso[i]) * 5), true});
  return t;
}
