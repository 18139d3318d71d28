// monprog: prepares monitors for a monitoring (patient card, parameters,
// start), runs their function tests and keeps the patient list.

#include <QApplication>

#include "monprog/gui/monprog_dialog.h"
#include "monprog/patients/our_fio.h"
#include "platform/paths.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  monprog::MonprogPaths paths;
  paths.patientsFile = platform::ResolveNoCase(platform::ProgramFolder(), kPatientsIniName);
  monprog::MonprogDlg dialog(paths);
  dialog.Initialise();
  dialog.exec();
  return 0;
}
