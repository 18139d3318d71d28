/*
 * Checks that ReplaceExtension takes as an extension only what follows a dot in the last path
 * component, past its first character, with both slash and backslash as separators.
 */
#include "workstation/core/side_file_names.h"

#include <gtest/gtest.h>


namespace {

TEST(ReplaceExtension, Cases) {
  struct Case {
    const char* path;
    const char* ext;
    const char* expected;
  };
  const Case cases[] = {
      {"/data/rec.kx7", "z2", "/data/rec.z2"},
      {"C:\\data\\rec.kx7", "rep", "C:\\data\\rec.rep"},
      {"rec.kx7", "ad", "rec.ad"},
      {"a.b.kx7", "acc", "a.b.acc"},
      {"rec.", "z2", "rec.z2"},
      // No extension: "." and the extension are appended.
      {"rec", "z2", "rec.z2"},
      {"/home/u.v/rec", "z2", "/home/u.v/rec.z2"},
      {"C:\\dir.x\\rec", "z2", "C:\\dir.x\\rec.z2"},
      {"/data.d/sub/", "z2", "/data.d/sub/.z2"},
      // A "." that opens the name is not an extension.
      {".kx7", "z2", ".kx7.z2"},
      {"/data/.hidden", "z2", "/data/.hidden.z2"},
      {"/data/.hidden.kx7", "z2", "/data/.hidden.z2"},
      {"", "z2", ".z2"},
  };
  for (const Case& c : cases) {
    // A failed row does not stop the loop, so the path is printed to tell the rows apart.
    EXPECT_EQ(ReplaceExtension(c.path, c.ext), c.expected) << c.path;
  }
}

}  // namespace
