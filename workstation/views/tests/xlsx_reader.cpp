/*
 * Unpacks a zip file held wholly in memory, then pulls cell texts out of the workbook XML by plain
 * string searches, with no XML parser. ReadZip walks the central directory, and its name-to-bytes
 * map is the input of ReadSheetCells. The shared strings are collected before the cells, because a
 * shared cell holds only an index into them.
 */
#include "workstation/views/tests/xlsx_reader.h"

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace viewtest {

namespace {

// Little-endian value of up to four bytes: 50 4B 01 02 reads as 0x02014b50. The caller must have
// checked that the bytes lie inside the string.
std::uint32_t Le(const std::string& s, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
  return v;
}

std::optional<std::string> Inflate(const std::string& data, std::size_t size) {
  std::string out(size, '\0');
  z_stream z{};
  // Negative window bits select raw deflate, since zip entries carry no zlib header or checksum
  // trailer.
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return std::nullopt;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  // One call must finish the stream, as the output buffer already has the full size; data that
  // unpacks to more or less than that gives nullopt.
  const int rc = inflate(&z, Z_FINISH);
  inflateEnd(&z);
  if (rc != Z_STREAM_END || z.total_out != size) return std::nullopt;
  return out;
}

std::string Unescape(std::string s) {
  // The ampersand comes last, so that "&amp;lt;" ends as the text "&lt;" and not as "<".
  const std::pair<const char*, const char*> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (const auto& [from, to] : entities)
    for (std::size_t p = 0; (p = s.find(from, p)) != std::string::npos; p += std::char_traits<char>::length(to))
      s.replace(p, std::char_traits<char>::length(from), to);
  return s;
}

// The texts of all <t> elements between `begin` and `end` of `xml`.
std::string TextsIn(const std::string& xml, std::size_t begin, std::size_t end) {
  std::string text;
  for (std::size_t p = begin; (p = xml.find("<t", p)) != std::string::npos && p < end;) {
    const std::size_t open = xml.find('>', p);
    if (open == std::string::npos || open > end) break;
    // Passes over an empty <t/> and longer tag names that merely begin with t.
    if (xml[open - 1] == '/' || (xml[p + 2] != '>' && xml[p + 2] != ' ')) {
      p = open;
      continue;
    }
    const std::size_t close = xml.find("</t>", open);
    if (close == std::string::npos) break;
    text += Unescape(xml.substr(open + 1, close - open - 1));
    p = close;
  }
  return text;
}

}  // namespace

std::optional<std::map<std::string, std::string>> ReadZip(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string z((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // 22 bytes is the end record without its comment; a file that can't be opened reads as empty and
  // fails here too.
  if (z.size() < 22) return std::nullopt;
  const std::size_t eocd = z.rfind(std::string("PK\x05\x06", 4));
  if (eocd == std::string::npos || eocd + 22 > z.size()) return std::nullopt;
  const std::uint32_t entries = Le(z, eocd + 10, 2);
  std::size_t p = Le(z, eocd + 16, 4);
  std::map<std::string, std::string> out;
  for (std::uint32_t i = 0; i < entries; ++i) {
    if (p + 46 > z.size() || Le(z, p, 4) != 0x02014b50) return std::nullopt;
    const std::uint32_t method = Le(z, p + 10, 2);
    const std::uint32_t csize = Le(z, p + 20, 4), usize = Le(z, p + 24, 4);
    const std::uint32_t nlen = Le(z, p + 28, 2), xlen = Le(z, p + 30, 2), clen = Le(z, p + 32, 2);
    const std::uint32_t local = Le(z, p + 42, 4);
    const std::string name = z.substr(p + 46, nlen);
    p += 46 + nlen + xlen + clen;
    if (local + 30 > z.size() || Le(z, local, 4) != 0x04034b50) return std::nullopt;
    // The local header's own name and extra lengths count here, as its extra field may differ in
    // length from the directory's.
    const std::size_t data = local + 30 + Le(z, local + 26, 2) + Le(z, local + 28, 2);
    if (data + csize > z.size()) return std::nullopt;
    const std::string raw = z.substr(data, csize);
    if (method == 0) {
      out[name] = raw;
    } else if (method == 8) {
      auto inflated = Inflate(raw, usize);
      if (!inflated) return std::nullopt;
      out[name] = *inflated;
    } else {
      return std::nullopt;
    }
  }
  return out;
}

std::map<std::string, std::string> ReadSheetCells(const std::map<std::string, std::string>& zip) {
  std::vector<std::string> shared;
  if (auto it = zip.find("xl/sharedStrings.xml"); it != zip.end()) {
    const std::string& x = it->second;
    // Even an empty item takes a slot, which keeps the indexes right; the runs of a rich text are
    // joined.
    for (std::size_t p = 0; (p = x.find("<si>", p)) != std::string::npos;) {
      const std::size_t end = x.find("</si>", p);
      shared.push_back(TextsIn(x, p, end));
      p = end;
    }
  }
  std::map<std::string, std::string> cells;
  auto sheet = zip.find("xl/worksheets/sheet1.xml");
  if (sheet == zip.end()) return cells;
  const std::string& x = sheet->second;
  // The space after "<c" keeps out <col> and <cols>.
  for (std::size_t p = 0; (p = x.find("<c ", p)) != std::string::npos;) {
    const std::size_t tagEnd = x.find('>', p);
    const std::string tag = x.substr(p, tagEnd - p);
    const std::size_t r = tag.find("r=\"");
    const std::string ref = tag.substr(r + 3, tag.find('"', r + 3) - r - 3);
    const bool sharedString = tag.find("t=\"s\"") != std::string::npos;
    // A self-closing cell ends at its own tag, otherwise the search would run on to the next
    // cell's </c>.
    const std::size_t end = tag.back() == '/' ? tagEnd : x.find("</c>", tagEnd);
    if (sharedString) {
      const std::size_t v = x.find("<v>", tagEnd);
      if (v != std::string::npos && v < end) {
        const std::size_t idx = std::stoul(x.substr(v + 3, x.find("</v>", v) - v - 3));
        cells[ref] = idx < shared.size() ? shared[idx] : "?";
      }
    } else {
      // Only <t> texts count, so a cell with just a number in <v> is entered with an empty text.
      cells[ref] = TextsIn(x, tagEnd, end);
    }
    p = end;
  }
  return cells;
}

}  // namespace viewtest
