// dispreg: registers a shared library of dispatch classes (VolaLink) in the
// registration file, or removes it again.
//
//   dispreg [-u] [--file CLASSES.ini] LIBRARY.so

#include <cstdio>
#include <string>

#include "platform/dispatch/host.h"
#include "platform/dispatch/registration.h"

// Exit code 2 means wrong usage, 1 a failed registration. An unknown option, a second library or a
// trailing --file without a value clears the library and ends the loop, so all of these reach the
// usage message.
int main(int argc, char** argv) {
  bool unregister = false;
  std::filesystem::path file = platform::dispatch::DefaultRegistrationFile();
  std::filesystem::path library;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "-u") unregister = true;
    else if (a == "--file" && i + 1 < argc) file = argv[++i];
    else if (library.empty() && a[0] != '-') library = a;
    else library.clear(), i = argc;
  }
  if (library.empty()) {
    std::fprintf(stderr, "usage: dispreg [-u] [--file CLASSES.ini] LIBRARY.so\n");
    return 2;
  }
  std::error_code ec;
  // The path handed on should not depend on the current directory; if it cannot be made absolute,
  // it is passed as given.
  const auto absolute = std::filesystem::absolute(library, ec);
  std::string error;
  const int rc = platform::dispatch::RegisterLibrary(ec ? library : absolute, unregister, file, &error);
  if (rc != 0) {
    std::fprintf(stderr, "dispreg: %s\n", error.empty() ? "the library's registration failed" : error.c_str());
    return 1;
  }
  std::printf("%s %s in %s\n", unregister ? "unregistered" : "registered", library.c_str(), file.c_str());
  return 0;
}
