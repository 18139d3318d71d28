// The profile store's file (the settings of the workstation and monprog):
// every value it holds is read as the programs read it, the recent-file
// list is loaded, and a write of one value keeps every other one.

#include <map>

#include "fuzz/fuzz_support.h"
#include "platform/inifile.h"
#include "platform/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ClearScratch();
  const std::filesystem::path path = fuzz::ScratchFolder() / "profile.ini";
  fuzz::WriteFile(path, {data, size});

  platform::Profile profile(path);
  const platform::IniFile ini = platform::IniFile::Parse(fuzz::AsText({data, size}));
  std::map<std::pair<std::string, std::string>, std::string> before;
  for (const std::string& section : ini.SectionNames()) {
    for (const std::string& key : ini.KeyNames(section)) {
      (void)profile.GetInt(section, key, 0);
      (void)profile.GetBinary(section, key);
      std::uint8_t block[16];
      (void)profile.GetBinaryExact(section, key, block, sizeof block);
      before.emplace(std::pair(section, key), profile.GetString(section, key));
    }
  }
  platform::RecentFileList recent(profile);
  recent.Load();
  FUZZ_CHECK(recent.Entries().size() <= platform::RecentFileList::kMaxEntries);

  if (ini.HasSection("Fuzz Added")) return 0;
  if (!profile.WriteInt("Fuzz Added", "Value", 17)) return 0;
  FUZZ_CHECK(profile.GetInt("Fuzz Added", "Value", 0) == 17);
  // The file is written back as UTF-8; every other value reads back as it was.
  for (const auto& [where, value] : before) FUZZ_CHECK(profile.GetString(where.first, where.second) == value);
  return 0;
}
