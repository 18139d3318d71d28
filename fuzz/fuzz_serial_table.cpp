// The table of serial numbers written to monitors, read back from its text
// file. A table that reads must write back to text that reads as the same
// table, and writing that again changes nothing.

#include <string_view>

#include "fuzz/fuzz_support.h"
#include "monprog/serial_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  int bad = 0;
  const auto table = monprog::SerialTable::Parse(text, &bad);
  if (!table) {
    FUZZ_CHECK(bad >= 1);
    return 0;
  }
  const std::string once = table->Format();
  const auto again = monprog::SerialTable::Parse(once);
  FUZZ_CHECK(again.has_value());
  FUZZ_CHECK(again->Entries().size() == table->Entries().size());
  for (std::size_t i = 0; i < table->Entries().size(); ++i)
    FUZZ_CHECK(again->Written(int(i) + 1) == table->Written(int(i) + 1));
  FUZZ_CHECK(again->Format() == once);
  return 0;
}
