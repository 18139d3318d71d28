// Date and time entry: a typed date and time becomes the current position.

#include <cctype>

#include "platform/oletime.h"
#include "workstation/core/quorvel_doc.h"

namespace {

constexpr std::string_view kBadDateText = "Не понятный формат даты";

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The leading digits of text[pos, pos + len) as a number (0 when there are
// none, as atoi reads them).
int Number(const std::string& text, std::size_t pos, std::size_t len) {
  int v = 0;
  for (std::size_t i = pos; i < pos + len && i < text.size() && IsDigit(text[i]); ++i) v = v * 10 + (text[i] - '0');
  return v;
}

bool At(const std::string& text, std::size_t i, char c) { return i < text.size() && text[i] == c; }

}  // namespace

int CQuorvelDoc::ParseDateTime(std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos)
    text.clear();
  else
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  while (text.size() >= 8 && !IsDigit(text.front())) text.erase(0, 1);
  while (text.size() >= 8 && !IsDigit(text.back())) text.pop_back();
  // Time first ("hh:mm dd.mm.yy"): the time goes behind the date.
  if (At(text, 2, ':') && At(text, 5, ' ')) text = text.substr(6) + " " + text.substr(0, 5) + ":00";

  auto refuse = [this] {
    ShowMessage(kBadDateText, kCaptionProblem, MsgIcon::Error);
    return 1;
  };
  if (text.size() < 8 || text.size() > 63) return refuse();

  platform::DateTime dt;
  auto dots = [&] { return At(text, 2, '.') || At(text, 5, '.'); };
  if (dots() && Number(text, 6, 2) == 20 && text.size() > 8 && IsDigit(text[8]))
    text.erase(6, 2);  // a four-digit year "20yy": read as "yy"
  const bool dateForm = dots() && (At(text, 11, ':') || At(text, 14, ':'));
  if (dateForm) {
    dt.year = 2000 + Number(text, 6, 2);
    dt.day = Number(text, 0, 2);
    dt.month = Number(text, 3, 2);
    dt.hour = Number(text, 9, 2);
    dt.minute = Number(text, 12, 2);
    dt.second = Number(text, 15, 2);
  } else if (At(text, 2, ':') || At(text, 5, ':')) {
    const platform::DateTime start = platform::LocalTime(m_timeStart);
    dt.day = start.day;
    dt.month = start.month;
    dt.year = start.year;
    dt.hour = Number(text, 0, 2);
    dt.minute = Number(text, 3, 2);
    dt.second = Number(text, 6, 2);
  } else {
    return refuse();
  }
  if (dt.day < 1 || dt.day > 31 || dt.month < 1 || dt.month > 12 || dt.year < 2000 || dt.year > 2088 ||
      dt.hour < 0 || dt.hour > 23 || dt.minute < 0 || dt.minute > 59 || dt.second < 0 || dt.second > 59)
    return refuse();
  std::optional<std::int64_t> t = platform::MakeLocalTime(dt);
  if (!t) return refuse();
  if (*t < m_timeStart) *t += 86400;
  // 64-bit, so that a date far from the record cannot wrap into it; the
  // broadcast clamps the position to the record.
  m_nCurPos = (*t - m_timeStart) * kSampleRate;
  SyncViews();
  if (m_services.frame) m_services.frame->PositionTyped();
  return 0;
}

void CQuorvelDoc::OnGoToTime() {
  if (!m_services.prompt) return;
  if (std::optional<std::string> text = m_services.prompt->AskDateTime()) ParseDateTime(*text);
}
