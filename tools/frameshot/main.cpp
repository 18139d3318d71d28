// frameshot: starts the workstation in a scratch profile on a generated
// record (or the one given), waits for its calculation and saves pictures
// of the window: every tab, the patient form, the record search and the
// calculation parameter sheet; on the BP tab every page of the BP view and
// the measurement edit dialog; the classifier with every row open and the
// HRV zebra with its heart-rate, SDNN and periodogram rows open.
// A generated record gets a blood-pressure memory image beside it with one
// measurement every `--bp-every` seconds (0: none).
//
//   frameshot OUT_FOLDER [--lang ru|uk] [--record FILE.kx7] [--minutes M]
//                        [--width W] [--height H] [--bp-every S]
//
// The program folder (language files) is the one of the workstation built
// beside it unless VELMORA_HOME says otherwise.

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/profile.h"
#include "platform/fileio.h"
#include "tools/cuffsynth/adf_builder.h"
#include "tools/ecgsynth/synth_record.h"
#include "workstation/bp/ui/dlg_ad_list.h"
#include "workstation/bp/ui/view_graph_ad_left.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/mainwnd/analiz_sheet_model.h"
#include "workstation/mainwnd/background_worker_threads.h"
#include "workstation/mainwnd/dlg_analiz_sheet.h"
#include "workstation/mainwnd/dlg_patient_form.h"
#include "workstation/mainwnd/frame_panes.h"
#include "workstation/mainwnd/main_frame.h"
#include "workstation/mainwnd/quorvel_app.h"
#include "workstation/views/view_zebra.h"
#include "workstation/views/view_zebra_hrv.h"
#include "workstation/views/view_registry.h"

namespace fs = std::filesystem;

namespace {

void Pump(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// A left click as the user gives it, at a point of the widget.
void Click(QWidget* w, QPoint at) {
  const QPointF local(at), global(w->mapToGlobal(at));
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

void Save(QWidget* w, const fs::path& file) {
  Pump(150);
  if (w->grab().save(QString::fromStdString(file.string())))
    std::cout << file.string() << "\n";
  else
    std::cerr << "cannot write " << file.string() << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: frameshot OUT_FOLDER [--lang ru|uk] [--record FILE.kx7] [--minutes M] [--width W] "
                 "[--height H]\n";
    return 2;
  }
  const fs::path out = argv[1];
  std::string lang = "ru";
  fs::path record;
  double minutes = 20;
  int width = 1280, height = 860;
  int bpEvery = 120;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--lang") lang = argv[i + 1];
    else if (a == "--record") record = argv[i + 1];
    else if (a == "--minutes") minutes = std::atof(argv[i + 1]);
    else if (a == "--width") width = std::atoi(argv[i + 1]);
    else if (a == "--height") height = std::atoi(argv[i + 1]);
    else if (a == "--bp-every") bpEvery = std::atoi(argv[i + 1]);
  }
  fs::create_directories(out);
  const fs::path scratch = out / ".frameshot";
  fs::remove_all(scratch);
  fs::create_directories(scratch);
  const fs::path profileFile = scratch / "profile.ini";
  ::setenv("VELMORA_PROFILE", profileFile.c_str(), 1);
  if (!std::getenv("VELMORA_HOME")) {
    const fs::path beside = fs::canonical("/proc/self/exe").parent_path() / "../../workstation/app";
    ::setenv("VELMORA_HOME", fs::weakly_canonical(beside).c_str(), 1);
  }
  {
    platform::Profile profile(profileFile);
    if (!profile.WriteInt("Options", "Language", lang == "uk" ? 1 : 0) ||
        !profile.WriteString("Settings", "PrevSearchPath", scratch.string() + "/")) {
      std::fprintf(stderr, "frameshot: cannot write %s\n", profileFile.string().c_str());
      return 1;
    }
  }
  if (record.empty()) {
    record = scratch / "record.kx7";
    ecgsynth::Options o;
    o.minutes = minutes;
    o.seed = 11;
    o.rhythmEpisodes = true;  // rate and S-T episodes and a sleep period: the day and night rows show
    std::error_code ec;
    if (!ecgsynth::WriteSynthRecord(record, ecgsynth::MakeSchedule(o), o, 1710226800, &ec)) {
      std::cerr << "cannot write the record: " << ec.message() << "\n";
      return 1;
    }
    const int seconds = static_cast<int>(minutes * 60);
    if (bpEvery > 0 && seconds > 120) {
      // The monitor's table holds 256 measurements: a long record spreads
      // at most 200 of them over its length instead.
      const int wanted = std::max(1, (seconds - 120) / bpEvery + 1);
      const int count = std::min(wanted, 200);
      const std::uint32_t span =
          count < wanted ? std::uint32_t(seconds - 120) : std::uint32_t((count - 1) * bpEvery);
      const auto image = cuffsynth::BuildAdfImage(cuffsynth::MakeDailyBpSeries(count, 30, span, 5));
      fs::path adf = record;
      adf.replace_extension("adf");
      if (!platform::WriteFileAtomic(adf, image)) {
        std::cerr << "cannot write " << adf.string() << "\n";
        return 1;
      }
    }
  }

  QApplication qt(argc, argv);
  ViewRegistry registry;
  RegisterAnalysisViews(registry);
  RegisterBpViews(registry);
  BackgroundThreads workers;
  CQuorvelApp::Options options;
  options.workers = &workers;
  options.show = true;
  CQuorvelApp app(registry, options);
  if (!app.InitInstance({})) return 1;
  CMainFrame& frame = *app.MainFrame();
  frame.showNormal();
  frame.resize(width, height);
  Pump(300);
  if (!app.OpenDocumentFile(record)) {
    std::cerr << "cannot open " << record.string() << "\n";
    return 1;
  }
  QElapsedTimer t;
  t.start();
  while ((frame.CalcGeneration() == 0 || frame.CalculationRunning()) && t.elapsed() < 60000)
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  Pump(500);

  const std::string suffix = "_" + lang + ".png";
  for (int tab = 1; tab <= 8; ++tab) {
    if (!frame.IsTabEnabled(tab)) continue;
    frame.ActivateTab(tab);
    Save(&frame, out / ("tab" + std::to_string(tab) + suffix));
    if (auto* bp = dynamic_cast<CViewGraphADLeft*>(frame.ObjectWnd(kPaneBPGraphLeft)); bp && tab == 8) {
      for (int page = 0; page < bp->PageCount(); ++page) {
        bp->SelectPage(page);
        Save(&frame, out / ("bp_page" + std::to_string(page) + suffix));
      }
      bp->SelectPage(0);
      CDlgEditAD edit(&frame.Document(), 0, {}, &frame);
      edit.show();
      Save(&edit, out / ("bp_edit" + suffix));
      edit.hide();
    }
  }
  if (frame.IsTabEnabled(kTabClassifier))
    if (auto* zebra = frame.findChild<CViewZebra2*>()) {
      frame.ActivateTab(kTabClassifier);
      zebra->OnCommand(ID_ZEBRA_EXPAND_ALL);
      Save(&frame, out / ("classifier_open" + suffix));
      zebra->OnCommand(ID_ZEBRA_COLLAPSE_ALL);
    }
  if (frame.IsTabEnabled(kTabHRV))
    if (auto* zebra = frame.findChild<CViewZebraH*>()) {
      frame.ActivateTab(kTabHRV);
      Pump(100);
      // The graph switch of a row lies at x = 76; rows are taken from the
      // bottom up so that the tops above stay where they are.
      for (int row : {5, 2, 0}) {
        const int top = zebra->Model().m_rows[row].top;
        if (top >= 0) Click(zebra, QPoint(78, top + 8));
      }
      Save(&frame, out / ("hrv_open" + suffix));
    }
  frame.ActivateTab(0);
  frame.ShowPatientPage(1);
  Save(&frame, out / ("search" + suffix));
  frame.ShowPatientPage(0);
  Save(&frame, out / ("patient" + suffix));

  AnalizSheetModel model;
  model.FillFromDoc(frame.Document());
  CDlgAnaliz_Sheet sheet(model, {}, &frame);
  sheet.show();
  Save(&sheet, out / ("sheet_hr" + suffix));
  sheet.Tabs()->setCurrentIndex(static_cast<int>(SheetPage::AD));
  Save(&sheet, out / ("sheet_ad" + suffix));
  sheet.hide();
  frame.Document().SetModifiedFlag(false);
  return 0;
}
