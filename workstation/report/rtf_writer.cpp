/*
 * Writes an RtfDocument as RTF text that the reader in this directory takes back. Writer first
 * collects the fonts and colours in use, because the runs refer to them by table number and the
 * tables precede the text. Run then writes the header, the tables and the page size and goes
 * through the paragraphs, taking those of one table row together. Each paragraph sets its format
 * anew and each run sits in a group of its own, so no format leaks into the next. Text passes
 * through EscapeRtfText, pictures go out as hex.
 */
#include "workstation/report/rtf_writer.h"

#include <algorithm>
#include <cstdio>

#include "platform/text.h"

namespace report {
namespace {

// The next code point of `s` at `i` (advanced); malformed bytes give U+FFFD.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
  char32_t c = 0;
  return platform::DecodeUtf8(s, i, c) ? c : char32_t(0xFFFD);
}

// Two digits per byte, with a line break before each 64 bytes.
void AppendHex(std::string& out, const std::vector<std::uint8_t>& bytes) {
  static const char* const kHex = "0123456789abcdef";
  out.reserve(out.size() + bytes.size() * 2 + bytes.size() / 64 + 2);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // The break at i = 0 is needed as well: it ends the control word before the data. Without it
    // the digits 89 after \pichgoal1500 would read as \pichgoal150089.
    if (i % 64 == 0) out += '\n';
    out += kHex[bytes[i] >> 4];
    out += kHex[bytes[i] & 15];
  }
}

// Holds a reference to the document, which has to outlive the Writer. The constructor fills the
// tables, so the index lookups work by the time Run is called.
class Writer {
 public:
  explicit Writer(const RtfDocument& doc) : m_doc(doc) {
    Collect();
  }
  std::string Run(const RtfPage& page);

 private:
  void Collect();
  // Expects a face that Collect has seen; for another one it returns the table's size, a number
  // with no entry.
  int FontIndex(const std::string& face) const {
    return static_cast<int>(std::find(m_fonts.begin(), m_fonts.end(), face) - m_fonts.begin());
  }
  // One is added because the table is written with an empty entry 0, the ';' right after
  // \colortbl.
  int ColorIndex(RtfColor c) const {
    return static_cast<int>(std::find(m_colors.begin(), m_colors.end(), c) - m_colors.begin()) + 1;
  }
  void ParagraphFormat(const Paragraph& p);
  void Spans(const Paragraph& p);
  void Picture(const PictureData& pic);

  const RtfDocument& m_doc;
  std::vector<std::string> m_fonts;
  std::vector<RtfColor> m_colors;
  std::string m_out;
};

void Writer::Collect() {
  // Arial comes first so that it is font 0, the one \deff0 names. The others follow in order of
  // first use, so equal documents give equal tables.
  m_fonts.push_back("Arial");
  m_colors.push_back(RtfColor{0, 0, 0});
  for (const Paragraph& p : m_doc.paragraphs)
    for (const Span& s : p.spans) {
      if (std::find(m_fonts.begin(), m_fonts.end(), s.fmt.face) == m_fonts.end()) m_fonts.push_back(s.fmt.face);
      if (std::find(m_colors.begin(), m_colors.end(), s.fmt.color) == m_colors.end())
        m_colors.push_back(s.fmt.color);
    }
}

// \pard resets what the previous paragraph set, which is why zero values can be left out. The
// closing space ends the last control word, so that text starting with a digit is not read as its
// number.
void Writer::ParagraphFormat(const Paragraph& p) {
  m_out += "\\pard";
  if (p.row >= 0) m_out += "\\intbl";
  switch (p.fmt.align) {
    case Align::Left: m_out += "\\ql"; break;
    case Align::Center: m_out += "\\qc"; break;
    case Align::Right: m_out += "\\qr"; break;
    case Align::Justify: m_out += "\\qj"; break;
  }
  const auto num = [this](const char* word, int v) {
    if (v != 0) m_out += word + std::to_string(v);
  };
  num("\\li", p.fmt.leftIndent);
  num("\\fi", p.fmt.firstIndent);
  num("\\sb", p.fmt.spaceBefore);
  num("\\sa", p.fmt.spaceAfter);
  for (int t : p.fmt.tabStops) m_out += "\\tx" + std::to_string(t);
  m_out += ' ';
}

// The group ends the format at its brace, so bold, italic and underline need no switching off.
void Writer::Spans(const Paragraph& p) {
  for (const Span& s : p.spans) {
    m_out += "{\\f" + std::to_string(FontIndex(s.fmt.face)) + "\\fs" + std::to_string(s.fmt.halfPoints);
    if (s.fmt.bold) m_out += "\\b";
    if (s.fmt.italic) m_out += "\\i";
    if (s.fmt.underline) m_out += "\\ul";
    if (s.fmt.color != RtfColor{}) m_out += "\\cf" + std::to_string(ColorIndex(s.fmt.color));
    m_out += ' ';
    if (s.IsPicture())
      Picture(*s.picture);
    else
      m_out += EscapeRtfText(s.text);
    m_out += '}';
  }
}

void Writer::Picture(const PictureData& pic) {
  if (!pic.vector.empty()) {
    m_out += "{\\*\\qvpicture\\qvlw" + std::to_string(pic.logicalWidth) + "\\qvlh" +
             std::to_string(pic.logicalHeight) + "\\qvpos" + std::to_string(pic.recordPos);
    AppendHex(m_out, pic.vector);
    m_out += "}";
  } else if (pic.recordPos >= 0) {
    // Without a drawing the record position alone is still kept; a negative position writes no
    // private group.
    m_out += "{\\*\\qvpicture\\qvpos" + std::to_string(pic.recordPos) + "}";
  }
  // No scale is written, so the reader applies 100 percent and gets the same twips back.
  m_out += "{\\pict\\pngblip\\picw" + std::to_string(pic.pixelWidth) + "\\pich" + std::to_string(pic.pixelHeight) +
           "\\picwgoal" + std::to_string(pic.widthTwips) + "\\pichgoal" + std::to_string(pic.heightTwips);
  AppendHex(m_out, pic.png);
  m_out += "}";
}

std::string Writer::Run(const RtfPage& page) {
  m_out = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl";
  for (std::size_t i = 0; i < m_fonts.size(); ++i)
    m_out += "{\\f" + std::to_string(i) + "\\fnil\\fcharset204 " + EscapeRtfText(m_fonts[i]) + ";}";
  m_out += "}\n{\\colortbl;";
  for (RtfColor c : m_colors)
    m_out += "\\red" + std::to_string(c.r) + "\\green" + std::to_string(c.g) + "\\blue" + std::to_string(c.b) + ";";
  m_out += "}\n";
  m_out += "\\paperw" + std::to_string(page.paperWidth) + "\\paperh" + std::to_string(page.paperHeight) +
           "\\margl" + std::to_string(page.left) + "\\margr" + std::to_string(page.right) + "\\margt" +
           std::to_string(page.top) + "\\margb" + std::to_string(page.bottom) + "\n";

  const auto& paras = m_doc.paragraphs;
  for (std::size_t i = 0; i < paras.size(); ++i) {
    const Paragraph& p = paras[i];
    if (p.row < 0 || p.row >= static_cast<int>(m_doc.rows.size())) {
      ParagraphFormat(p);
      Spans(p);
      // The closing brace ends the last paragraph, and the reader completes it there, so it gets
      // no \par.
      const bool last = i + 1 == paras.size();
      if (!last) m_out += "\\par";
      const std::string text = p.Text();
      // The length is checked first, as the subtraction on the next line would wrap around for a
      // shorter text.
      if (!last && text.size() >= kPageMarkText.size() &&
          text.compare(text.size() - kPageMarkText.size(), kPageMarkText.size(), kPageMarkText) == 0)
        m_out += "\\page";
      m_out += '\n';
      continue;
    }
    // One table row: its definition, then every cell's paragraphs.
    const int row = p.row;
    const TableRow& def = m_doc.rows[static_cast<std::size_t>(row)];
    m_out += "\\trowd\\trgaph70";
    for (int right : def.cellRight)
      m_out += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10\\cellx" +
               std::to_string(right);
    m_out += '\n';
    const int cells = static_cast<int>(def.cellRight.size());
    std::size_t j = i;
    // Takes the cells in rising column order, the order in which the reader numbers them.
    for (int col = 0; col < cells; ++col) {
      bool any = false;
      while (j < paras.size() && paras[j].row == row && paras[j].col == col) {
        // \par separates paragraphs within a cell; the last one is ended by \cell.
        if (any) m_out += "\\par ";
        ParagraphFormat(paras[j]);
        Spans(paras[j]);
        any = true;
        ++j;
      }
      // An empty cell still needs its \cell, or the cells after it would move one column to the
      // left.
      if (!any) m_out += "\\pard\\intbl ";
      m_out += "\\cell\n";
    }
    // Paragraphs of the row that name a cell beyond its definition are
    // dropped rather than written out of order.
    while (j < paras.size() && paras[j].row == row) ++j;
    m_out += "\\row\n";
    // The loop's own ++i moves on to j. At least paragraph i was consumed, so j - 1 is not less
    // than i.
    i = j - 1;
  }
  m_out += "}";
  return m_out;
}

}  // namespace

std::string EscapeRtfText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size() + 8);
  std::size_t i = 0;
  while (i < utf8.size()) {
    const std::size_t start = i;
    const char32_t c = NextCodePoint(utf8, i);
    if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\t') {
      // The space ends the control word and is not part of the text.
      out += "\\tab ";
    } else if (c == '\n') {
      out += "\\par\n";
    } else if (c == 0x2028) {
      out += "\\line ";
    } else if (c == '\r') {
      // dropped: '\n' ends the paragraph
    } else if (c < 0x20) {
      // other control codes have no place in the text
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c == 0xFFFC) {
      // an object character without its object
    } else {
      // '\0' is the substitute for characters the code page lacks, so the test below tells a real
      // translation from a missing one.
      const std::string one = platform::Utf8ToCp1251(utf8.substr(start, i - start), '\0');
      if (one.size() == 1 && one[0] != '\0') {
        char hex[8];
        // U+0430 becomes \'e0: four characters and the terminator, which fit the buffer.
        std::snprintf(hex, sizeof hex, "\\'%02x", static_cast<unsigned char>(one[0]));
        out += hex;
      } else if (c <= 0xFFFF) {
        out += "\\u" + std::to_string(static_cast<int>(static_cast<std::int16_t>(static_cast<std::uint16_t>(c)))) + "?";
      } else {
        // Outside the basic plane: a surrogate pair.
        const char32_t v = c - 0x10000;
        const auto hi = static_cast<std::uint16_t>(0xD800 + (v >> 10));
        const auto lo = static_cast<std::uint16_t>(0xDC00 + (v & 0x3FF));
        out += "\\u" + std::to_string(static_cast<std::int16_t>(hi)) + "?\\u" +
               std::to_string(static_cast<std::int16_t>(lo)) + "?";
      }
    }
  }
  return out;
}

std::string WriteRtf(const RtfDocument& doc, const RtfPage& page) {
  Writer w(doc);
  return w.Run(page);
}

}  // namespace report
