/*
 * Tells the edition from the name of the executable and keeps the answer in a flag set by
 * SetQen7Edition. The name matches in any letter case, with or without one ".exe".
 */
#include "workstation/core/program_identity.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Qen7Edition, ExecutableName) {
  struct Case {
    const char* name;
    bool edition;
  };
  const Case cases[] = {
      {"Velmora", true},      {"velmora", true},   {"Velmora.exe", true}, {"VELMORA.EXE", true},
      {"Velmora2", false},    {"monprog", false},  {"Velmora.ex", false}, {"Velmora.exe.exe", false},
      {".exe", false},        {"", false},         {"core_program_identity_test", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsQen7ExeName(c.name), c.edition) << c.name;
}

TEST(Qen7Edition, FlagAndExeName) {
  const std::string exe = GetExeName();
  EXPECT_FALSE(exe.empty());
  EXPECT_EQ(exe.find('/'), std::string::npos);
  EXPECT_NE(exe.find("program_identity_test"), std::string::npos);

  SetQen7Edition(IsQen7ExeName(exe));
  EXPECT_FALSE(Qen7Edition());
  SetQen7Edition(true);
  EXPECT_TRUE(Qen7Edition());
  // The flag is shared by the whole process, so it is put back for tests that run later.
  SetQen7Edition(false);
}

}  // namespace
