// viewshot: generates a record with normal, supraventricular and
// ventricular beats, calculates it, shows the time ruler, the ECG strip and
// the QRS information panel of it in one window and saves the window as a
// PNG.
//
//   viewshot OUT.png [--minutes M] [--seed S] [--width W] [--height H]
//                    [--speed 0..4] [--ampl 0..4] [--pos FRAME] [--mark TYPE]
//                    [--letters] [--edit]
//
// Without --pos the strip is centred on a ventricular beat that has a
// supraventricular one within a few seconds, so that one window shows all
// three classes; --mark centres it on the first mark of that type.

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/viewshot/analysed_record.h"
#include "workstation/views/dlg_qrs_type.h"
#include "workstation/views/view_lenta.h"
#include "workstation/views/view_qrs_info.h"
#include "workstation/views/view_time.h"

namespace {

// Host that the strip talks to: it shows caliper readings in the label and passes beats to the QRS
// panel. It owns neither widget.
class ShotHost : public IStripHost {
 public:
  ShotHost(CViewQRSIno* panel, QLabel* readout) : m_panel(panel), m_readout(readout) {}
  void OnCaliper(int uv, int ms) override {
    // The text starts empty, so a reading with ms equal to -1 clears the label.
    char text[64] = "";
    if (ms != -1) std::snprintf(text, sizeof text, "A=%dmkv  T=%dms", uv, ms);
    m_readout->setText(QString::fromUtf8(text));
  }
  void UpdateBar(const StripBarState& bar) override { m_caption = bar.caption; }
  bool QrsInfoShown() const override { return m_panel->isVisible(); }
  void ToggleQrsInfo() override { m_panel->setVisible(!m_panel->isVisible()); }
  void ShowQrsInfo(const QrsBeatRecord& beat) override { m_panel->SetBeat(beat); }

 private:
  CViewQRSIno* m_panel;
  QLabel* m_readout;
  std::string m_caption;
};

// Returns the midpoint of the closest ventricular and supraventricular pair. With beats at 10000
// and 10600 the gap is 600 and the position 10300. Every ventricular beat is compared with every
// supraventricular one, so the time grows with the product of their numbers.
SampleIndex MixedBeatsPosition(const CQuorvelDoc& doc, SampleIndex window) {
  (void)window;
  const CQrsList& beats = doc.m_listQRS;
  // The window with a ventricular and a supraventricular beat closest together.
  SampleIndex best = -1, bestGap = doc.m_nSamples;
  for (const QrsBeatRecord& v : beats) {
    if (v.nClass != BeatClass::Ventricular) continue;
    for (const QrsBeatRecord& s : beats) {
      if (s.nClass != BeatClass::Supraventricular) continue;
      const SampleIndex gap = std::abs(SampleIndex(s.nPos) - v.nPos);
      if (gap < bestGap) {
        bestGap = gap;
        best = (SampleIndex(s.nPos) + v.nPos) / 2;
      }
    }
  }
  // When no pair was found, this prints the record's length, the value the gap started with.
  std::printf("closest V-S gap %lld frames\n", static_cast<long long>(bestGap));
  // Without a pair the first ventricular beat is used, and without one of those the middle of the
  // record.
  if (best >= 0) return best;
  for (const QrsBeatRecord& b : beats)
    if (b.nClass == BeatClass::Ventricular) return b.nPos;
  return doc.m_nSamples / 2;
}

// Returns the exit code, so that main can end with `return Usage()`.
int Usage() {
  std::fprintf(stderr,
               "usage: viewshot OUT.png [--minutes M] [--seed S] [--width W] [--height H] [--speed 0..4] "
               "[--ampl 0..4] [--pos FRAME] [--mark TYPE] [--letters] [--edit]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::string out;
  AnalysedRecordOptions options;
  options.synth.minutes = 20;
  options.synth.seed = 11;
  options.synth.eventsPerMinute = 4;
  int width = 1400, height = 420, speed = 2, ampl = 1;
  long long pos = -1;
  int markType = -1;
  bool letters = false;
  bool edit = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    // Takes the following argument as the value and moves `i` past it. At the end of the list it
    // returns nullptr, which makes the option's condition false; the chain then falls through to
    // Usage, as a word starting with '-' is not taken as the output name.
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    if (a == "--letters") letters = true;
    else if (a == "--edit") edit = true;
    else if (a == "--minutes" && (v = next())) options.synth.minutes = std::atof(v);
    else if (a == "--seed" && (v = next())) options.synth.seed = static_cast<std::uint32_t>(std::atoi(v));
    else if (a == "--width" && (v = next())) width = std::atoi(v);
    else if (a == "--height" && (v = next())) height = std::atoi(v);
    else if (a == "--speed" && (v = next())) speed = std::atoi(v);
    else if (a == "--ampl" && (v = next())) ampl = std::atoi(v);
    else if (a == "--pos" && (v = next())) pos = std::atoll(v);
    else if (a == "--mark" && (v = next())) markType = std::atoi(v);
    else if (!a.empty() && a[0] != '-' && out.empty()) out = a;
    else return Usage();
  }
  // A second plain word has already led to Usage in the loop, so here only a missing output name
  // is left to catch.
  if (out.empty()) return Usage();

  // Generates, opens and calculates the record before any widget exists, since the views below
  // take the document.
  AnalysedRecord record(options);
  CQuorvelDoc& doc = record.Doc();

  QWidget window;
  window.setWindowTitle("viewshot");
  auto* column = new QVBoxLayout(&window);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(1);
  auto* ruler = new CViewTime(&doc, &window);
  ruler->setFixedHeight(22);
  column->addWidget(ruler);
  auto* row = new QHBoxLayout;
  row->setSpacing(1);
  auto* panel = new CViewQRSIno(&window);
  panel->setFixedWidth(110);
  row->addWidget(panel, 0, Qt::AlignTop);
  panel->setFixedHeight(118);
  auto* strip = new CViewLenta(&doc, &window);
  // Stretch 1 gives the strip the width that the fixed-width panel leaves.
  row->addWidget(strip, 1);
  column->addLayout(row, 1);
  auto* readout = new QLabel(&window);
  readout->setFixedHeight(20);
  column->addWidget(readout);
  ShotHost host(panel, readout);
  strip->SetHost(&host);
  // A local that the strip's model keeps a pointer to, so it has to stay alive as long as the
  // model may use it; ApplySavedScale is called further down.
  StripScaleRecord scale{6, speed, ampl};
  strip->Model().m_pSavedScale = &scale;
  strip->Model().m_bClassLetters = letters ? 1 : 0;

  window.resize(width, height);
  window.show();
  // Lets Qt process the show and layout events, so that the widgets have their real sizes before
  // the initial updates.
  app.processEvents();
  ruler->OnInitialUpdate();
  strip->OnInitialUpdate();
  panel->OnInitialUpdate();
  app.processEvents();
  // --pos wins over --mark. A mark starting at 1000 and lasting 400 centres the strip on 1200; if
  // no mark has the type, pos stays -1 and the mixed-beats position is used.
  if (pos < 0 && markType >= 0) {
    for (const MarkRecord& m : doc.m_listMarks)
      if (m.nType == markType) {
        pos = m.nStart + m.nDur / 2;
        break;
      }
  }
  doc.m_nCurPos = pos >= 0 ? pos : MixedBeatsPosition(doc, strip->CalcWindowSamples() * 3 / 4);
  strip->ApplySavedScale();
  doc.SyncViews();
  // The middle of the drawing area, counted from the strip's left edge: with a label column of 40
  // and a drawing width of 1200 this is 640.
  strip->UpdateQrsInfo(strip->m_nLabelW + strip->m_nDrawW / 2);
  app.processEvents();

  std::size_t all[21] = {};
  // Classes outside 0 to 20 are left out of this tally, which also keeps the index within the
  // array.
  for (const QrsBeatRecord& b : doc.m_listQRS)
    if (b.nClass >= 0 && b.nClass <= 20) ++all[b.nClass];
  std::printf("classes:");
  for (int c = 0; c <= 20; ++c)
    if (all[c]) std::printf(" %d:%zu", c, all[c]);
  std::printf("\n");
  // Indexed by class, so element 0 stays unused. Class 2 is counted but not printed; the line
  // below shows 1, 3 and 4 as N, S and V.
  std::size_t counts[5] = {};
  for (const QrsBeatRecord& b : strip->Model().m_listVisQrs)
    if (b.nClass >= 1 && b.nClass <= 4) ++counts[b.nClass];
  std::printf("record %lld frames, %zu beats, %zu marks; window at %lld: %zu beats (N %zu, S %zu, V %zu)\n",
              static_cast<long long>(doc.m_nSamples), doc.m_listQRS.size(), doc.m_listMarks.size(),
              static_cast<long long>(doc.m_nCurPos), strip->Model().m_listVisQrs.size(), counts[1], counts[3],
              counts[4]);
  if (edit) {
    // The QRS edit mode with its dialog, saved beside the shot.
    strip->OnCommand(ID_QRS_EDIT);
    app.processEvents();
    // The dialog may be null, and then no second picture is made. Otherwise its name is the full
    // output name with a suffix: "a.png" gives "a.png.dialog.png".
    if (CDlgQRSType* dlg = strip->QrsDialog()) {
      dlg->SetAction(CStripModel::kQrsDelete);
      app.processEvents();
      dlg->grab().save(QString::fromStdString(out + ".dialog.png"));
    }
  }
  // An unwritable picture ends with 1, which scripts can tell from the 2 of a usage error.
  if (!window.grab().save(QString::fromStdString(out))) {
    std::fprintf(stderr, "viewshot: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
