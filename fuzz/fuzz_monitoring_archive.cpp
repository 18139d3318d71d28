// The monitoring archive reader: the input is the archive file's text. Every
// record it yields, written into a new archive, reads back the same.

#include "fuzz/fuzz_support.h"
#include "platform/inifile.h"
#include "volalink/file_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto ini = platform::IniFile::Parse(fuzz::AsText({data, size}));
  const auto archive = volalink::ReadMonitoringArchive(ini);
  FUZZ_CHECK(archive.records.size() <= ini.SectionNames().size());
  volalink::CFileArchive copy("unused.ini");
  for (const auto& r : archive.records) {
    FUZZ_CHECK(r.results.size() == 12);
    std::vector<std::uint8_t> record = {std::uint8_t(r.samplingRate), std::uint8_t(r.samplingRate >> 8)};
    record.insert(record.end(), r.signal.begin(), r.signal.end());
    record.insert(record.end(), r.results.begin(), r.results.end());
    record.insert(record.end(), 4, 0);
    FUZZ_CHECK(copy.AppendRecord(record));
  }
  const auto again = volalink::ReadMonitoringArchive(copy.Contents());
  FUZZ_CHECK(again.records.size() == archive.records.size());
  for (std::size_t i = 0; i < again.records.size(); ++i) {
    FUZZ_CHECK(again.records[i].signal == archive.records[i].signal);
    FUZZ_CHECK(again.records[i].samplingRate == archive.records[i].samplingRate);
  }
  return 0;
}
