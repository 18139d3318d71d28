// Velmora, the workstation: the application object over Qt's event loop.

#include <QApplication>

#include <string>
#include <vector>

#include "workstation/bp/ui/view_graph_ad_left.h"
#include "workstation/mainwnd/background_worker_threads.h"
#include "workstation/mainwnd/quorvel_app.h"
#include "workstation/report/ui/view_report.h"
#include "workstation/views/view_registry.h"

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  QApplication::setApplicationName("Velmora");
  QApplication::setOrganizationName("Pellaris");

  ViewRegistry registry;
  RegisterAnalysisViews(registry);
  RegisterReportViews(registry);
  RegisterBpViews(registry);

  std::vector<std::string> args;
  const QStringList arguments = QApplication::arguments();
  for (qsizetype i = 1; i < arguments.size(); ++i) args.push_back(arguments[i].toStdString());

  // Declared before the application, so the frame stops and joins the
  // workers before they are destroyed.
  BackgroundThreads workers;
  CQuorvelApp::Options options;
  options.workers = &workers;
  CQuorvelApp app(registry, options);
  if (!app.InitInstance(args)) return app.StartExitCode();
  return QApplication::exec();
}
