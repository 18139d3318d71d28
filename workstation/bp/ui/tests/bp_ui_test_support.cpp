// Leaks inside fontconfig (its pattern cache lives until the process ends)
// are not ours; keep LeakSanitizer quiet about them in every test of this
// folder.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:QFontconfigDatabase\n";
}
