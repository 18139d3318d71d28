/*
 * Hands the tests one QApplication, created on first use, and reads a PDF's text back through a
 * pipe from pdftotext.
 */
#include "report_ui_test_support.h"

#include <cstdio>
#include <cstdlib>

namespace reporttest {

QApplication& App() {
  static QApplication* app = [] {
    // The final 0 leaves a platform already set in the environment in force.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // QApplication keeps references to argc and argv, so both must outlive this lambda.
    static int argc = 1;
    static char name[] = "report_ui_test";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  return *app;
}

std::string PdfText(const std::string& pdf) {
  std::string out;
  if (FILE* p = popen(("pdftotext -layout '" + pdf + "' - 2>/dev/null").c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

}  // namespace reporttest

// Leaks inside fontconfig and Qt's font database are not ours.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:QFontconfigDatabase\n";
}
