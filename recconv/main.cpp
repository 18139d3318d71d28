// recconv: converts a monitor file (*.ecg) into a record file (*.kx7) with
// its side files, or into a lead-file set in a folder.

#include <string>
#include <vector>

#include "monprog/patients/our_fio.h"
#include "platform/fileio.h"
#include "platform/paths.h"
#include "recconv/console.h"
#include "recconv/recconv_run.h"

int main(int argc, char** argv) {
  platform::RemoveTemporariesOnSignals();
  TerminalConsole console;
  RecconvEnvironment env;
  env.patientList = platform::ResolveNoCase(platform::ProgramFolder(), kPatientsIniName);
  return RunRecconv(std::vector<std::string>(argv + 1, argv + argc), console, env);
}
