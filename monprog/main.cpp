// monprog: prepares monitors for a monitoring (patient card, parameters,
// start), runs their function tests and keeps the patient list.
//
//   monprog [--service]   (--service: the workshop's link test, factory test
//                          and serial number)

#include <QApplication>

#include <cstring>

#include "monprog/gui/monprog_dialog.h"
#include "monprog/serial_table.h"
#include "monprog/patients/our_fio.h"
#include "platform/paths.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  monprog::MonprogPaths paths;
  paths.patientsFile = platform::ResolveNoCase(platform::ProgramFolder(), kPatientsIniName);
  paths.serialsFile = platform::ResolveNoCase(platform::ProgramFolder(), monprog::kSerialTableName);
  monprog::MonprogDlg dialog(paths);
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--service") == 0) dialog.SetServiceMode(true);
  dialog.Initialise();
  dialog.exec();
  return 0;
}
