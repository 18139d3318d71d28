#include "platform/gui/tests/qt_main_support.h"

#include <cstdlib>

namespace platform::gui::testing {

QApplication& App() {
  // Kept for the life of the process (never destroyed: widgets of static
  // fixtures may outlive main's return).
  static QApplication* app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "platform_gui_test";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  return *app;
}

}  // namespace platform::gui::testing

// Leaks inside fontconfig (its pattern cache lives until the process ends)
// are not ours; keep LeakSanitizer quiet about them in every test of this
// folder without a change to the test command. Same list as lsan.supp.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:QFontconfigDatabase\n";
}
