// kx7-analyze: calculates a record without a window, as the workstation
// does (the same document, calculation thread and merge), and prints the
// number of beats, the wall time of the calculation and frames a second.
//
//   kx7-analyze RECORD.kx7 [--beats FILE [--intervals]] [--marks FILE] [--hrv FILE]
//
// --beats writes one line per stored beat: the frame of the QRS complex in
// the signal (stored position less the detector's fixed delay), class code,
// template slot, flags; with --intervals followed by the P width, P-Q, QRS
// width and Q-T in frames (0 = not measured), to compare by `intervalcheck`. --marks writes one line per mark: type, start,
// duration, beats (atrial-fibrillation episodes are type 12). --hrv writes
// one line per 5-minute segment of the heart-rate-variability pass: start
// frame (the segment's first beat), SDNN, RMSSD, pNN50, TP, VLF, LF, HF and
// LF/HF x 100, as the document holds them; "-" for a value that cannot be
// computed. Compare the beats with a truth file by `beatcheck`.

#include <algorithm>
#include <chrono>
#include <memory>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>

#include "platform/arith.h"
#include "platform/fileio.h"
#include "platform/messages.h"
#include "workstation/analysis/calc_merge.h"
#include "workstation/analysis/calc_messages.h"
#include "workstation/analysis/detect_qrs.h"
#include "workstation/analysis/document_analysis.h"
#include "workstation/analysis/hrv_engine.h"
#include "workstation/analysis/hrv_results.h"
#include "workstation/analysis/thread_raschet.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/core/user_prompt.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
  std::fprintf(stderr, "usage: kx7-analyze RECORD.kx7 [--beats FILE [--intervals]] [--marks FILE] [--hrv FILE]\n");
  return 2;
}

// Prints the document's messages on standard error instead of showing them.
class ConsolePrompt : public IUserPrompt {
 public:
  MsgResult MessageBox(std::string_view text, std::string_view caption, MsgButtons, MsgIcon) override {
    std::fprintf(stderr, "kx7-analyze: %.*s: %.*s\n", int(caption.size()), caption.data(), int(text.size()),
                 text.data());
    return MsgResult::Ok;
  }
};

}  // namespace

int main(int argc, char** argv) {
  fs::path record, beatsFile, marksFile, hrvFile;
  bool intervals = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--intervals")
      intervals = true;
    else if (a == "--beats" && i + 1 < argc)
      beatsFile = argv[++i];
    else if (a == "--marks" && i + 1 < argc)
      marksFile = argv[++i];
    else if (a == "--hrv" && i + 1 < argc)
      hrvFile = argv[++i];
    else if (!a.empty() && a[0] != '-' && record.empty())
      record = a;
    else
      return Usage();
  }
  if (record.empty() || (intervals && beatsFile.empty())) return Usage();

  SharedLocks locks;
  ConsolePrompt prompt;
  platform::QueuedMessageSink frame;
  CDocumentAnalysis analysis(&frame);
  DocumentServices services;
  services.locks = &locks;
  services.prompt = &prompt;
  services.frameSink = &frame;
  services.analysis = &analysis;
  CQuorvelDoc doc(services);
  if (!doc.OnOpenDocument(record) || !doc.HasRecord()) {
    std::fprintf(stderr, "kx7-analyze: %s cannot be calculated\n", record.c_str());
    return 1;
  }
  frame.DispatchPosted();  // the document's own notices (no frame here)

  // Start of the calculation as the frame does it.
  doc.ResetAnalysis();
  doc.AddHeaderMarks();
  const auto t0 = std::chrono::steady_clock::now();
  CThreadRaschet thread(&doc, &frame, 1);
  bool done = false;
  frame.SetHandler([&](const platform::WindowMessage& m) -> std::int64_t {
    if (m.generation != thread.Generation()) return 0;
    if (m.code == UWM_FRAME_NOTIFY && m.wParam == kNotifyThreadExit) done = true;
    return 0;
  });
  thread.Resume();
  while (!done) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    MergeRaschetResults(thread, doc);
    frame.DispatchPosted();
  }
  thread.Join();
  MergeRaschetResults(thread, doc);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

  std::printf("beats %zu marks %zu time %.3f s frames/s %.0f\n", doc.m_listQRS.size(), doc.m_listMarks.size(),
              seconds, seconds > 0 ? static_cast<double>(doc.m_nSamples) / seconds : 0.0);

  std::error_code ec;
  if (!beatsFile.empty()) {
    std::string text;
    text.reserve(doc.m_listQRS.size() * 24);
    char line[96];
    for (const QrsBeatRecord& b : doc.m_listQRS) {
      std::snprintf(line, sizeof line, "%d %d %d %d", b.nPos - CDetectQRS::kFiducialDelay, b.nClass, b.nShab,
                    b.nFlags);
      text += line;
      if (intervals) {
        std::snprintf(line, sizeof line, " %d %d %d %d", b.nP, b.nPQ, b.nQRS, b.nQT);
        text += line;
      }
      text += '\n';
    }
    if (!platform::WriteFileAtomic(beatsFile, text, &ec)) {
      std::fprintf(stderr, "kx7-analyze: cannot write %s: %s\n", beatsFile.c_str(), ec.message().c_str());
      return 1;
    }
  }
  if (!marksFile.empty()) {
    std::string text;
    char line[96];
    for (const MarkRecord& m : doc.m_listMarks) {
      std::snprintf(line, sizeof line, "%d %d %d %d\n", m.nType, m.nStart, m.nDur, m.nBeats);
      text += line;
    }
    if (!platform::WriteFileAtomic(marksFile, text, &ec)) {
      std::fprintf(stderr, "kx7-analyze: cannot write %s: %s\n", marksFile.c_str(), ec.message().c_str());
      return 1;
    }
  }
  if (!hrvFile.empty()) {
    auto engine = std::make_unique<CHrvEngine>();
    auto results = std::make_unique<HrvResults>();
    results->Clear();
    engine->SetProps(doc.theHRVProp);
    engine->RaschetHRV5Min(doc, *results);
    std::string text;
    char line[160];
    const auto value = [](std::int32_t v) {
      // INT_MAX and negative values are "not computable".
      return v == platform::kNotComputed || v < 0 ? std::string("-") : std::to_string(v);
    };
    static constexpr int kColumns[] = {HrvSeriesId::SDNN, HrvSeriesId::RMSSD, HrvSeriesId::PNN50,
                                       HrvSeriesId::TP,   HrvSeriesId::VLF,   HrvSeriesId::LF,
                                       HrvSeriesId::HF,   HrvSeriesId::LFHF};
    const int segments = std::min(results->nSegments, kHrvMaxSegments);
    for (int s = 0; s < segments; ++s) {
      const std::int32_t first = results->segFirst[s];
      const std::int32_t start =
          first >= 0 && static_cast<std::size_t>(first) < doc.m_listQRS.size() ? doc.m_listQRS[first].nPos : 0;
      std::string row = std::to_string(start);
      for (const int c : kColumns) row += " " + value(results->series[c].values[s]);
      std::snprintf(line, sizeof line, "%s\n", row.c_str());
      text += line;
    }
    if (!platform::WriteFileAtomic(hrvFile, text, &ec)) {
      std::fprintf(stderr, "kx7-analyze: cannot write %s: %s\n", hrvFile.c_str(), ec.message().c_str());
      return 1;
    }
  }
  return 0;
}
