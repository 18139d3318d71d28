/*
 * Decides what the monitor programming dialog allows and shows, with free functions that keep no
 * state between calls. Typed numbers pass through ParseNumberEdit and a range check before they
 * are narrowed to the small types of the card or serial number. A failed field check returns the
 * message of the first broken rule and no value. For scrolling, ScrollOnResize turns window sizes
 * into ranges, and ScrollPosition then moves within them.
 */
#include "monprog/dialog_rules.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace monprog {

// The match is case-sensitive, and a name of no known family leaves every button off.
DeviceButtons ButtonsForDevice(std::string_view name) {
  DeviceButtons b;
  if (name.starts_with("QEN7")) {
    b.bpTest = b.ecgTest = b.writeCard = b.startMonitoring = true;
  } else if (name.starts_with("QEN5")) {
    b.clearBp = true;
    b.ecgTest = b.writeCard = b.startMonitoring = true;
  } else if (name.starts_with("VOLA9")) {
    b.bpTest = b.startMonitoring = true;
  }
  return b;
}

int MonitorNumberOfName(std::string_view name) {
  // Only a small "n" counts, so "QEN7" alone gives 0. from_chars skips no blanks and leaves value
  // at 0 when no digit follows or the number overflows.
  const auto n = name.rfind('n');
  if (n == std::string_view::npos) return 0;
  int value = 0;
  std::from_chars(name.data() + n + 1, name.data() + name.size(), value);
  return value;
}

std::optional<long long> ParseNumberEdit(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // Twelve digits always fit in long long, so the length limit also rules out overflow.
  if (text.empty() || text.size() > 12) return std::nullopt;
  long long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Stopping early means stray characters: "12a" is refused, and so is "+5", as from_chars takes
  // no plus sign.
  if (ec != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

CardCheck CheckCardFields(const CardFields& f) {
  CardCheck r;
  // Each number is checked whole, then narrowed.
  auto number = [](const std::string& text, long long lo, long long hi) -> long long {
    const auto v = ParseNumberEdit(text);
    // -1 can stand for a refusal because every range used below starts above zero.
    return v && *v >= lo && *v <= hi ? *v : -1;
  };
  // Characters, not bytes: the card holds the name in a one-byte code page.
  std::size_t nameChars = 0;
  // Counts the bytes that begin a UTF-8 character: "Иван" has 8 bytes but 4 characters, and so is
  // too short.
  for (unsigned char c : f.name) nameChars += (c & 0xC0) != 0x80;
  const long long night = number(f.nightInterval, 5, 95), day = number(f.dayInterval, 5, 95);
  const long long duration = number(f.duration, 1, 216);
  const long long height = number(f.height, 50, 300), weight = number(f.weight, 2, 500);
  const std::pair<bool, const char*> checks[] = {
      {f.deviceSelected, "Выберите устройство!"},
      {night >= 0, "Ночной интервал между измерениями АД должен быть от 5 до 95 минут!"},
      {day >= 0, "Дневной интервал между измерениями АД должен быть от 5 до 95 минут!"},
      {duration >= 0, "Длительность мониторирования должна быть от 1 до 216 часов!"},
      {nameChars <= 31, "Имя пациента не должно быть длинее 31 символа!"},
      {nameChars >= 5, "Имя пациента должно иметь как минимум 5 символов!"},
      {height >= 0, "Рост пациента должен быть от 50 до 300 см!"},
      {weight >= 0, "Вес пациента должен быть от 2 до 500 кг!"},
  };
  // All rows are already evaluated; the first false one wins, so the order of the table sets which
  // message appears.
  for (const auto& [ok, message] : checks) {
    if (!ok) {
      r.message = message;
      return r;
    }
  }
  r.values = CardValues{std::uint8_t(night), std::uint8_t(day), std::uint8_t(duration), std::uint16_t(height),
                        std::uint16_t(weight)};
  return r;
}

VersionCheck CheckControlVersion(bool callMade, std::int32_t result, std::int32_t ms, std::int32_t ls) {
  VersionCheck c;
  if (!callMade) return c;
  if (result != 0) ms = ls = 0;
  // The high half is the major number and the low half the minor, so 1.7 is refused and 1.8 itself
  // passes.
  if (result == 0 && std::uint32_t(ms) < 0x00010008u) return c;
  c.accepted = true;
  const auto ums = std::uint32_t(ms), uls = std::uint32_t(ls);
  c.startMonitoringAllowed = (ums >> 16) >= 2;
  char buf[80];
  std::snprintf(buf, sizeof buf, "VolaLink.ocx: v%u.%u.%u.%u", ums >> 16, ums & 0xFFFF, uls >> 16, uls & 0xFFFF);
  c.text = buf;
  return c;
}

std::string VoltageText(unsigned mv) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "Напряжение питания: %u.%u В", mv / 1000, (mv % 1000) / 10);
  return buf;
}

std::string LinkTestText(const LinkCounters& c) {
  // 200 sent and 197 received give 3 lost, or 1.5%.
  const int lost = c.sent - c.received;
  // No packet sent yet: nothing lost.
  const double percent = c.sent != 0 ? double(lost) * 100.0 / c.sent : 0.0;
  char buf[400];
  std::snprintf(buf, sizeof buf,
                "Отправлено: %i\r\nПолучено: %i\r\nПотеряно: %i (%.2g%%)\r\nОбрывов связи: %i\r\nПовторов: %i\r\n"
                "Битых пакетов: %i\r\nСкорость байт/с: %i\r\n",
                c.sent, c.received, lost, percent, c.reconnections, c.repeats, c.badPackets, c.bytesPerSecond);
  return buf;
}

SerialCheck CheckSerialNumber(std::string_view text) {
  SerialCheck r;
  if (text.empty()) {
    r.message = "Введите серийный номер!";
    return r;
  }
  const auto v = ParseNumberEdit(text);
  // A field of blanks is not empty, so it gets this message rather than the one above.
  if (!v || *v < 1 || *v > 9999) {
    r.message = "Серийный номер может быть от 1 до 9999";
    return r;
  }
  r.number = std::uint16_t(*v);
  return r;
}

std::string LastLines(std::string_view text, int lines) {
  std::size_t pos = text.size();
  // A final line break ends the last line rather than opening another.
  if (pos > 0 && text[pos - 1] == '\n') --pos;
  for (int i = 0; i < lines; ++i) {
    // Searching from pos - 1 steps past the break already found. For two lines of "a\nb\nc\n", pos
    // goes 5, 3, 1 and the result is "b\nc\n".
    const auto nl = text.rfind('\n', pos == 0 ? 0 : pos - 1);
    if (nl == std::string_view::npos || pos == 0) return std::string(text);
    pos = nl;
  }
  return std::string(text.substr(pos + 1));
}

ScrollState ScrollOnResize(int initialWidth, int initialHeight, int width, int height, bool maximised) {
  ScrollState s;
  // Division drops part steps: 29 pixels short need no scrolling, 60 need two steps.
  s.neededH = (initialWidth - width) / kScrollStep;
  s.neededV = (initialHeight - height) / kScrollStep;
  s.gripVisible = !(s.neededH > 0 || s.neededV > 0 || maximised);
  s.rangeH = std::max(s.neededH, 0);
  s.rangeV = std::max(s.neededV, 0);
  return s;
}

int ScrollPosition(const ScrollState& s, bool vertical, ScrollRequest request, int position, int thumb) {
  const int range = vertical ? s.rangeV : s.rangeH;
  int delta = 0;
  switch (request) {
    case ScrollRequest::LineBack: delta = -1; break;
    case ScrollRequest::LineForward: delta = 1; break;
    // A vertical page covers the whole needed distance, at least one step; a horizontal one is
    // always 30 steps.
    case ScrollRequest::PageBack: delta = vertical ? -std::max(s.neededV, 1) : -30; break;
    case ScrollRequest::PageForward: delta = vertical ? std::max(s.neededV, 1) : 30; break;
    case ScrollRequest::Thumb: delta = thumb - position; break;
    case ScrollRequest::Start: delta = -position; break;
    case ScrollRequest::End: delta = range - position; break;
    case ScrollRequest::Other: break;
  }
  // ScrollOnResize keeps ranges at zero or above, which clamp needs for its limits to be in order.
  return std::clamp(position + delta, 0, range);
}

}  // namespace monprog
