#pragma once
// The table of serial numbers written to monitors, kept in a text file
// beside the program so that a number written in an earlier session is
// still known: one line per number 1..n, "n", then " | " and the date
// ("dd.mm.yyyy") when the number was written, then " | " and a note when
// there is one. The file is in code page 1251, as the program's other files.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace monprog {

inline constexpr const char* kSerialTableName = "SerialNumbers.txt";

class SerialTable {
 public:
  struct Entry {
    int day = 0, month = 0, year = 0;  // all 0: not written
    std::string note;                  // UTF-8
    bool Written() const { return year != 0; }
  };

  // The table from the file's text; nullopt with the number of the first
  // line that is not in the form (numbers out of order, a bad date).
  static std::optional<SerialTable> Parse(std::string_view cp1251, int* badLine = nullptr);
  std::string Format() const;  // 1251

  bool Written(int number) const;
  // Records `number` as written on the date; the table grows to it.
  void MarkWritten(int number, int day, int month, int year);
  const std::vector<Entry>& Entries() const { return m_entries; }  // entry i is number i + 1

 private:
  std::vector<Entry> m_entries;
};

// The table of `path`: empty when the file does not exist; nullopt with a
// message when it cannot be read or is damaged (it is then left as it is).
struct SerialTableLoad {
  std::optional<SerialTable> table;
  std::string error;
};
SerialTableLoad LoadSerialTable(const std::filesystem::path& path);
// Written through a temporary file and a rename.
[[nodiscard]] bool SaveSerialTable(const SerialTable& table, const std::filesystem::path& path);

}  // namespace monprog
