#pragma once
// The converter's console: texts are UTF-8 in memory and go to the terminal
// in its encoding; "press a key" waits read one key without echo and end at
// the end of input, so the converter never hangs without a console (the
// workstation starts it with standard input at end of file).

#include <string>
#include <string_view>

class Console {
 public:
  virtual ~Console() = default;
  virtual void Write(std::string_view utf8) = 0;
  // One key, or -1 at the end of input.
  virtual int ReadKey() = 0;

  void Line(std::string_view utf8 = {}) {
    Write(utf8);
    Write("\n");
  }
};

// Standard output and input. Output is converted to Windows-1251 when the
// locale's code set is 1251 and written as UTF-8 otherwise; on a terminal a
// key is read in non-canonical mode without echo.
class TerminalConsole : public Console {
 public:
  TerminalConsole();
  void Write(std::string_view utf8) override;
  int ReadKey() override;

 private:
  bool m_cp1251 = false;
};
