// Velmora, the workstation: the application object over Qt's event loop.

#include <QApplication>

#include <string>
#include <vector>

#include "workstation/mainwnd/quorvel_app.h"
#include "workstation/views/view_registry.h"

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  QApplication::setApplicationName("Velmora");
  QApplication::setOrganizationName("Pellaris");

  ViewRegistry registry;
  RegisterAnalysisViews(registry);

  std::vector<std::string> args;
  const QStringList arguments = QApplication::arguments();
  for (qsizetype i = 1; i < arguments.size(); ++i) args.push_back(arguments[i].toStdString());

  CQuorvelApp app(registry);
  if (!app.InitInstance(args)) return 1;
  return QApplication::exec();
}
