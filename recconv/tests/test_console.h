#pragma once
// A console for tests: records what is written and answers key reads from a
// script (end of input after it).

#include <string>
#include <string_view>

#include "recconv/console.h"

class ScriptedConsole : public Console {
 public:
  explicit ScriptedConsole(std::string keys = {}) : m_keys(std::move(keys)) {}
  void Write(std::string_view utf8) override { output += utf8; }
  int ReadKey() override {
    ++keyReads;
    if (m_pos >= m_keys.size()) return -1;
    return static_cast<unsigned char>(m_keys[m_pos++]);
  }
  bool Printed(std::string_view text) const { return output.find(text) != std::string::npos; }

  std::string output;
  int keyReads = 0;

 private:
  std::string m_keys;
  std::size_t m_pos = 0;
};
