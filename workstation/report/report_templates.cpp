/*
 * Looks up an embedded template by number, converts its UTF-8 source to pure ASCII RTF and, on
 * request, parses that into a document. An empty string is the sign for "no such template" between
 * TemplateRtf and LoadTemplate.
 */
#include "workstation/report/report_templates.h"

#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/text.h"
#include "workstation/report/rtf_reader.h"

namespace report {

// Generated from templates/*.rtf (embed_templates.cmake).
const std::vector<std::pair<int, std::string_view>>& TemplateSources();

namespace {

// The sources are UTF-8; the resource is 8-bit RTF, so every non-ASCII
// character becomes \'hh of its Windows-1251 byte (\uN? when it has none).
std::string ToRtfBytes(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    if (static_cast<unsigned char>(utf8[i]) < 0x80) {
      out += utf8[i++];
      continue;
    }
    const std::size_t start = i;
    char32_t c = 0;
    // The loop ends only because decoding moves i past the character, which must hold for
    // malformed input too.
    if (!platform::DecodeUtf8(utf8, i, c)) c = '?';
    const std::string one = platform::Utf8ToCp1251(utf8.substr(start, i - start), '\0');
    char buf[16];
    if (one.size() == 1 && one[0] != '\0')
      std::snprintf(buf, sizeof buf, "\\'%02x", static_cast<unsigned char>(one[0]));
    else
      std::snprintf(buf, sizeof buf, "\\u%d?", static_cast<int>(static_cast<std::int16_t>(c)));
    out += buf;
  }
  return out;
}

}  // namespace

std::string TemplateRtf(int id) {
  for (const auto& [n, text] : TemplateSources())
    if (n == id) return ToRtfBytes(text);
  return {};
}

std::optional<RtfDocument> LoadTemplate(int id) {
  const std::string rtf = TemplateRtf(id);
  if (rtf.empty()) return std::nullopt;
  return ReadRtf(rtf).doc;
}

int TitleTemplateId(int language, bool extended) {
  // Any language value other than 1 gets the Russian templates.
  if (language == 1) return extended ? kTemplateTitleExtendedUa : kTemplateTitleShortUa;
  return extended ? kTemplateTitleExtended : kTemplateTitleShort;
}

}  // namespace report
