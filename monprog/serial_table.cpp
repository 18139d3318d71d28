#include "monprog/serial_table.h"

#include <charconv>
#include <cstdio>
#include <system_error>

#include "platform/fileio.h"
#include "platform/text.h"

namespace monprog {

namespace {

constexpr std::string_view kSeparator = " | ";

std::optional<int> Number(std::string_view s) {
  int v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return v;
}

// "dd.mm.yyyy" with a day that the month has (leap years counted).
bool ParseDate(std::string_view s, SerialTable::Entry& e) {
  if (s.size() != 10 || s[2] != '.' || s[5] != '.') return false;
  const auto d = Number(s.substr(0, 2)), m = Number(s.substr(3, 2)), y = Number(s.substr(6, 4));
  if (!d || !m || !y || *m < 1 || *m > 12 || *y < 1900) return false;
  static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (*y % 4 == 0 && *y % 100 != 0) || *y % 400 == 0;
  if (*d < 1 || *d > kDays[*m - 1] || (*m == 2 && *d == 29 && !leap)) return false;
  e.day = *d;
  e.month = *m;
  e.year = *y;
  return true;
}

}  // namespace

std::optional<SerialTable> SerialTable::Parse(std::string_view text, int* badLine) {
  SerialTable table;
  int lineNo = 0;
  auto fail = [&] {
    if (badLine) *badLine = lineNo;
    return std::nullopt;
  };
  while (!text.empty()) {
    ++lineNo;
    const std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    // Line ends of any editor; a note never ends in a carriage return.
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() && text.empty()) break;  // the last line's feed
    const std::size_t sep = line.find(kSeparator);
    const auto n = Number(line.substr(0, sep));
    if (!n || *n != int(table.m_entries.size()) + 1) return fail();
    Entry e;
    if (sep != std::string_view::npos) {
      std::string_view rest = line.substr(sep + kSeparator.size());
      const std::size_t sep2 = rest.find(kSeparator);
      if (ParseDate(rest.substr(0, sep2), e))
        rest = sep2 == std::string_view::npos ? std::string_view() : rest.substr(sep2 + kSeparator.size());
      e.note = platform::Cp1251ToUtf8(rest);
    }
    table.m_entries.push_back(std::move(e));
  }
  return table;
}

std::string SerialTable::Format() const {
  std::string out;
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    const Entry& e = m_entries[i];
    out += std::to_string(i + 1);
    if (e.Written()) {
      char date[16];
      std::snprintf(date, sizeof date, "%02d.%02d.%04d", e.day, e.month, e.year);
      out += kSeparator;
      out += date;
    }
    if (!e.note.empty()) {
      out += kSeparator;
      out += platform::Utf8ToCp1251(e.note);
    }
    out += '\n';
  }
  return out;
}

bool SerialTable::Written(int number) const {
  return number >= 1 && std::size_t(number) <= m_entries.size() && m_entries[std::size_t(number) - 1].Written();
}

void SerialTable::MarkWritten(int number, int day, int month, int year) {
  if (number < 1) return;
  if (std::size_t(number) > m_entries.size()) m_entries.resize(std::size_t(number));
  Entry& e = m_entries[std::size_t(number) - 1];
  e.day = day;
  e.month = month;
  e.year = year;
}

SerialTableLoad LoadSerialTable(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return {SerialTable(), {}};
  const auto bytes = platform::ReadFileBytes(path, &ec, 4 << 20);
  if (!bytes) return {std::nullopt, "не удалось прочитать файл \"" + path.string() + "\": " + ec.message()};
  int bad = 0;
  auto table = SerialTable::Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), &bad);
  if (!table) return {std::nullopt, "файл \"" + path.string() + "\" повреждён (строка " + std::to_string(bad) + ")"};
  return {std::move(table), {}};
}

bool SaveSerialTable(const SerialTable& table, const std::filesystem::path& path) {
  return platform::WriteFileAtomic(path, table.Format());
}

}  // namespace monprog
