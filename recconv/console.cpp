/*
 * Sends UTF-8 text to standard output, recoding it when the locale chosen at construction uses
 * code set 1251, and reads single keys from standard input.
 */
#include "recconv/console.h"

#include <clocale>
#include <cstdio>
#include <cstring>
#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include "platform/text.h"

TerminalConsole::TerminalConsole() {
  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  m_cp1251 = codeset && (std::strstr(codeset, "1251") != nullptr);
}

void TerminalConsole::Write(std::string_view utf8) {
  const std::string text = m_cp1251 ? platform::Utf8ToCp1251(utf8) : std::string(utf8);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

int TerminalConsole::ReadKey() {
  unsigned char c = 0;
  if (::isatty(STDIN_FILENO)) {
    termios saved{};
    if (::tcgetattr(STDIN_FILENO, &saved) == 0) {
      termios raw = saved;
      // Without ICANON the read returns after one byte instead of waiting for Enter; VMIN 1 with
      // VTIME 0 makes it block until that byte arrives.
      raw.c_lflag &= ~tcflag_t(ICANON | ECHO);
      raw.c_cc[VMIN] = 1;
      raw.c_cc[VTIME] = 0;
      ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
      const ssize_t got = ::read(STDIN_FILENO, &c, 1);
      ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
      return got == 1 ? int(c) : -1;
    }
  }
  const ssize_t got = ::read(STDIN_FILENO, &c, 1);
  return got == 1 ? int(c) : -1;
}
