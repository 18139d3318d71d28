#pragma once
// One run of the record converter: the command line, the console texts,
// the conversion and the patient list update. main() only wires the
// terminal to it.

#include <filesystem>
#include <string>
#include <vector>

#include "recconv/console.h"

struct RecconvEnvironment {
  // The patient list to update; by default "Patients.ini" in the program
  // folder.
  std::filesystem::path patientList;
};

// args: the arguments after the program name. Returns the exit code: 0
// after a run that reached the summary, 1 after a failure at start-up.
int RunRecconv(const std::vector<std::string>& args, Console& console,
               const RecconvEnvironment& env);
