// reportshot: generates and calculates a record, builds its whole report
// in the report view and writes it out three ways: printed to PDF, saved as
// the RTF of the "rep" side file, and the view itself as a PNG.
//
//   reportshot OUT_PREFIX [--minutes M] [--seed S] [--extended] [--frame] [--pages] [--lang FILE.lng]
//
// writes OUT_PREFIX.pdf, OUT_PREFIX.rtf and OUT_PREFIX.png; with --frame
// the PNG shows the whole workstation window on its report tab (the record
// opened as the program opens it, the report built by its command). With
// --pages the analysis pages follow the built report: the seven trend
// graphs, the HRV page, the P-Q and Q-T pages and the blood-pressure
// analysis of a generated measurement every 15 minutes (night 23:00-06:00).

#include <QApplication>
#include <QPrinter>
#include <QTextCursor>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "tools/viewshot/analysed_record.h"
#include "workstation/mainwnd/background_worker_threads.h"
#include "workstation/mainwnd/main_frame.h"
#include "workstation/core/text_catalogue.h"
#include "workstation/mainwnd/quorvel_app.h"
#include "workstation/report/ui/view_report.h"
#include "workstation/views/view_graph_hrv.h"
#include "workstation/views/view_registry.h"

namespace {

// The workstation on the record, its report built on the report tab.
int FrameShot(AnalysedRecord& record, const std::string& out) {
  const std::filesystem::path dir = record.Path().parent_path();
  setenv("VELMORA_PROFILE", (dir / "profile.ini").c_str(), 1);
  setenv("VELMORA_HOME", dir.c_str(), 1);
  record.Doc().OnSaveDocument(record.Path());  // the analysis beside the record
  ViewRegistry registry;
  RegisterAnalysisViews(registry);
  RegisterReportViews(registry);
  BackgroundThreads workers;
  CQuorvelApp::Options options;
  options.workers = &workers;
  options.slotFolder = dir / "slots";
  CQuorvelApp app(registry, options);
  if (!app.InitInstance({record.Path().string()})) return 1;
  CMainFrame* frame = app.MainFrame();
  frame->resize(1400, 950);
  frame->ActivateTab(9);
  QApplication::processEvents();
  frame->Router().Execute(ID_BUILD_REPORT);
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  frame->grab().save(QString::fromStdString(out + "-frame.png"));
  frame->Document().SetModifiedFlag(false);
  return 0;
}

// Measurements every 15 minutes with a day-night rhythm, a night from the
// record's first 23:00 to 06:00, then every analysis page at the end.
void AddAnalysisPages(CQuorvelView& view, CQuorvelDoc& doc) {
  const std::int64_t day = doc.m_timeStart - doc.m_timeStart % 86400;
  doc.m_patient.nSleepStart = static_cast<std::int32_t>(day + 23 * 3600);
  doc.m_patient.nSleepEnd = static_cast<std::int32_t>(day + 30 * 3600);
  for (std::int64_t t = 300; t < doc.m_nDuration; t += 900) {
    const double phase = 2 * M_PI * static_cast<double>(t) / 86400.0;
    S_AD m;
    m.nTime = static_cast<std::int32_t>(t * 400);
    m.nSys = 128 + static_cast<int>(18 * std::cos(phase)) + static_cast<int>(t / 900 % 5) * 4;
    m.nDia = 80 + static_cast<int>(10 * std::cos(phase)) + static_cast<int>(t / 900 % 3) * 3;
    m.nPulsePressure = m.nSys - m.nDia;
    m.nPulse = 72 + static_cast<int>(8 * std::cos(phase));
    m.nProduct = m.nPulse * m.nSys / 100;
    doc.m_listAD.push_back(m);
  }
  view.moveCursor(QTextCursor::End);
  for (int selector = 0; selector <= 6; ++selector) view.InsertTrendPage(selector, "Тренд " + std::to_string(selector));
  CViewGraphH hrv(&doc);
  hrv.OnInitialUpdate();
  ReportSources sources;
  sources.hrvGraphs = [&hrv] { return hrv.ReportGraphs(); };
  view.SetSources(std::move(sources));
  view.OnAddHrvToReport();
  view.AddPqQtReportPage(4);
  view.AddPqQtReportPage(5);
  view.OnAddBpAnalysis();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: reportshot OUT_PREFIX [--minutes M] [--seed S] [--extended] [--frame] [--pages] [--lang FILE.lng]\n");
    return 2;
  }
  const std::string out = argv[1];
  AnalysedRecordOptions o;
  o.synth.minutes = 60;
  o.synth.seed = 7;
  bool extended = false, frame = false, analysisPages = false;
  for (int i = 2; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--minutes" && i + 1 < argc) o.synth.minutes = std::atof(argv[++i]);
    else if (a == "--seed" && i + 1 < argc) o.synth.seed = static_cast<std::uint32_t>(std::atoi(argv[++i]));
    else if (a == "--extended") extended = true;
    else if (a == "--frame") frame = true;
    else if (a == "--pages") analysisPages = true;
    else if (a == "--lang" && i + 1 < argc) {
      // The interface texts of a language file, as the language commands load them.
      TheTextCatalogue().LoadAllMessages(argv[++i]);
      TheTextCatalogue().SetLanguage(1);
    }
  }
  AnalysedRecord record(o);
  CQuorvelDoc& doc = record.Doc();
  doc.m_patient.SetName("Иванов Иван Иванович");
  doc.m_strClinic = "Кардиологический центр";
  doc.m_strDoctor = "Петрова А. С.";
  doc.m_nReportCheck[27] = extended ? 1 : 0;
  if (frame) return FrameShot(record, out);

  CQuorvelView view(doc);
  view.resize(900, 1000);
  view.OnBuildReport(false);
  if (analysisPages) AddAnalysisPages(view, doc);

  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(out + ".pdf"));
  CQuorvelView::SetupPrinter(printer);
  const int pages = view.PrintTo(printer);

  const std::string rtf = view.ReportRtf();
  std::ofstream(out + ".rtf", std::ios::binary).write(rtf.data(), static_cast<std::streamsize>(rtf.size()));

  view.show();
  QApplication::processEvents();
  view.grab().save(QString::fromStdString(out + ".png"));
  std::printf("%d pages, %zu bytes of RTF\n", pages, rtf.size());
  return 0;
}
