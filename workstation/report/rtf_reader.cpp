/*
 * Turns RTF source into an RtfDocument in one forward pass. Run scans the characters, saves the
 * current State at each opening brace and brings it back at the closing one. Control words go to
 * ControlWord, which changes the state, adds characters or ends paragraphs and rows, while plain
 * characters are gathered and handed to Text, which routes them by destination. Fonts, colours,
 * row edges and picture data live in the Reader outside the State, so they outlast the group that
 * set them. When the input ends, an unfinished paragraph or row is closed first, and then
 * Canonicalize renumbers the rows and cells.
 */
#include "workstation/report/rtf_reader.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <optional>

#include "platform/text.h"

namespace report {
namespace {

// Tells Text where characters go and ControlWord which words count. It is part of State, so
// closing the group brings back the destination that was in force outside it.
enum class Dest { Normal, Skip, FontTable, ColorTable, Pict, QvPicture };

// What a group saves and restores. Run copies it whole at '{' and puts the copy back at '}', so a
// format or table flag set inside a group ends with it.
struct State {
  Dest dest = Dest::Normal;
  CharFormat fmt;
  ParaFormat pf;
  bool inTable = false;
  int uc = 1;
};

std::string Utf8Of(char32_t c) {
  std::string s;
  platform::AppendUtf8(s, c);
  return s;
}

// Returns -1 for anything but a hex digit, so callers also use it to test whether a character is
// one.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Matches whole words exactly. Skipping "nonshppict" leaves out the second copy of a picture
// already given in \shppict, and skipping "fldinst" drops a field's instruction but not its
// result.
bool IsSkippedDestination(std::string_view w) {
  static constexpr std::array<std::string_view, 24> kSkip = {
      "stylesheet", "info",      "header",    "headerl",   "headerr",   "headerf",
      "footer",     "footerl",   "footerr",   "footerf",   "footnote",  "nonshppict",
      "pntext",     "objdata",   "listtable", "listoverridetable", "xmlnstbl", "themedata",
      "rsidtbl",    "pgdsctbl",  "annotation", "private",  "fldinst",   "datastore"};
  return std::find(kSkip.begin(), kSkip.end(), w) != kSkip.end();
}

class Reader {
 public:
  explicit Reader(std::string_view src) : m_src(src) {}
  RtfReadResult Run();

 private:
  void ControlWord(std::string_view word, bool hasParam, int param);
  void Text(std::string_view utf8);
  void Char(char32_t c) { Text(Utf8Of(c)); }
  void EndParagraph(bool cell);
  void EndRow();
  void PictureEnd(State& closing);
  void Canonicalize();
  // Looks the default font up at the time of the call. Before the font table has been read this
  // gives "Arial", whatever \deff said.
  CharFormat Plain() const {
    CharFormat f;
    f.face = FontName(m_defaultFont);
    f.halfPoints = 24;
    return f;
  }
  std::string FontName(int n) const {
    auto it = m_fonts.find(n);
    return it == m_fonts.end() ? std::string("Arial") : it->second;
  }

  std::string_view m_src;
  std::size_t m_pos = 0;
  std::vector<State> m_stack;
  State m_st;
  RtfDocument m_doc;
  Paragraph m_para;
  bool m_paraStarted = false;  // \pard or text since the last paragraph end
  // Cells ended so far in the current row, which is also the column of the next cell. EndRow sets
  // it back to 0.
  int m_col = 0;
  // Right edges from \cellx. \trowd clears them but EndRow does not, so a row without a definition
  // of its own takes over the previous one.
  std::vector<int> m_rowCells;
  bool m_damaged = false;
  int m_skipChars = 0;  // fallback characters of the last \uN still to skip
  char16_t m_highSurrogate = 0;

  // Font and colour tables.
  std::map<int, std::string> m_fonts;
  int m_defaultFont = 0;
  int m_fontNum = 0;
  std::string m_fontName;
  std::vector<RtfColor> m_colors;
  RtfColor m_color{};
  bool m_colorSet = false;

  // Pictures.
  std::string m_hex;
  // Bytes of a \bin picture; when there are any, PictureEnd takes them instead of m_hex.
  std::vector<std::uint8_t> m_bin;
  bool m_pictSupported = false;
  // Pixel size, wanted size in twips and scale in percent, as the \pict group gives them.
  int m_picw = 0, m_pich = 0, m_goalw = 0, m_goalh = 0, m_scalex = 100, m_scaley = 100;
  PictureData m_pending;  // from the private group before the picture
  bool m_hasPending = false;
};

// Pairs up the hex digits and passes over everything else, so line breaks may fall even inside a
// byte. A last digit without a partner is dropped: "4a 4" gives the single byte 0x4A.
std::vector<std::uint8_t> DecodeHex(const std::string& hex) {
  std::vector<std::uint8_t> out;
  out.reserve(hex.size() / 2);
  int hi = -1;
  for (char c : hex) {
    const int v = HexValue(c);
    if (v < 0) continue;
    if (hi < 0) {
      hi = v;
    } else {
      out.push_back(static_cast<std::uint8_t>(hi * 16 + v));
      hi = -1;
    }
  }
  return out;
}

// Handles UTF-8 text according to the current destination. One name or run may arrive in several
// calls, so the font and picture cases add to what is already there.
void Reader::Text(std::string_view utf8) {
  if (utf8.empty()) return;
  switch (m_st.dest) {
    case Dest::Normal: {
      // Control codes (but the tab) and object characters without their
      // object have no place in the text.
      std::string clean;
      clean.reserve(utf8.size());
      for (std::size_t i = 0; i < utf8.size(); ++i) {
        // Unsigned, because with a signed char the bytes of non-ASCII characters would be negative
        // and be dropped as control codes.
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x20 && b != '\t') continue;
        // In the document this character stands for a picture span that PictureEnd adds. Near the
        // end of the text substr returns a shorter piece, which simply does not match.
        if (utf8.substr(i, kObjectChar.size()) == kObjectChar) {
          // One less than the length, since the loop adds the last step itself.
          i += kObjectChar.size() - 1;
          continue;
        }
        clean += utf8[i];
      }
      m_para.Append(clean, m_st.fmt);
      m_paraStarted = true;
      break;
    }
    case Dest::FontTable:
      for (char c : utf8) {
        if (c == ';') {
          // The name goes under the number the latest \f gave: "{\f0\fnil Arial;}" sets m_fonts[0]
          // to "Arial".
          m_fonts[m_fontNum] = m_fontName;
          m_fontName.clear();
        } else {
          m_fontName += c;
        }
      }
      break;
    case Dest::ColorTable:
      for (char c : utf8)
        if (c == ';') {
          // Each ';' closes an entry, even an empty one. The ';' that opens a table therefore
          // makes entry 0 the default colour, and the first \red \green \blue triple becomes entry
          // 1, as \cf counts them.
          m_colors.push_back(m_colorSet ? m_color : RtfColor{});
          m_color = {};
          m_colorSet = false;
        }
      break;
    case Dest::Pict:
    case Dest::QvPicture:
      m_hex.append(utf8);
      break;
    case Dest::Skip:
      break;
  }
}

// Closes the current paragraph with the paragraph format in force now, at its end, not the one at
// its start. With `cell` set it also ends the cell: two \cell words in a fresh row give columns 0
// and 1 and leave m_col at 2.
void Reader::EndParagraph(bool cell) {
  m_para.fmt = m_st.pf;
  if (m_st.inTable || cell) {
    // The row is not stored yet; this is the index EndRow will give it. If no row follows,
    // Canonicalize finds the index out of range and makes the paragraph an ordinary one.
    m_para.row = static_cast<int>(m_doc.rows.size());
    m_para.col = m_col;
  }
  m_para.Normalize();
  m_doc.paragraphs.push_back(std::move(m_para));
  // A moved-from paragraph has unspecified content, so it is replaced before new text is added.
  m_para = Paragraph{};
  m_paraStarted = false;
  if (cell) ++m_col;
}

// Stores the finished row. With one \cellx3000 and three cells the edges become 3000, 5000 and
// 7000; with none at all they start at 2000.
void Reader::EndRow() {
  TableRow row;
  row.cellRight = m_rowCells;
  // A row that defines fewer cells than it holds gets equal cells.
  while (static_cast<int>(row.cellRight.size()) < m_col)
    row.cellRight.push_back((row.cellRight.empty() ? 0 : row.cellRight.back()) + 2000);
  const int index = static_cast<int>(m_doc.rows.size());
  m_doc.rows.push_back(std::move(row));
  // Cell paragraphs of this row were given its index already.
  (void)index;
  m_col = 0;
}

// Called after Run has restored the outer state, so m_st holds the format around the picture and
// `closing` the group that ended. A private group is only stored in m_pending here; the next \pict
// group picks it up.
void Reader::PictureEnd(State& closing) {
  if (closing.dest == Dest::QvPicture) {
    m_pending.vector = DecodeHex(m_hex);
    m_hasPending = true;
    m_hex.clear();
    return;
  }
  std::vector<std::uint8_t> data = m_bin.empty() ? DecodeHex(m_hex) : std::move(m_bin);
  m_hex.clear();
  m_bin.clear();
  // A picture of another format, or one without data, leaves no span in the paragraph.
  if (m_pictSupported && !data.empty()) {
    auto pic = std::make_shared<PictureData>(m_hasPending ? m_pending : PictureData{});
    pic->png = std::move(data);
    pic->pixelWidth = m_picw;
    pic->pixelHeight = m_pich;
    // A goal of 3000 twips at 50 percent gives 1500; the division drops fractions.
    pic->widthTwips = m_goalw * m_scalex / 100;
    pic->heightTwips = m_goalh * m_scaley / 100;
    // The picture sits in the run format of its surrounding group.
    m_para.spans.push_back(Span{m_st.fmt, std::string(kObjectChar), std::move(pic)});
    m_paraStarted = true;
  }
  // Cleared even if the picture was not kept, or the drawing would be attached to a later,
  // unrelated picture.
  m_pending = PictureData{};
  m_hasPending = false;
}

// Tests run from the outside in: words that open a destination, then the words known inside the
// current one, then document words. Each destination branch returns, so \f in the font table
// cannot change the text format. Unknown words fall through without effect.
void Reader::ControlWord(std::string_view w, bool hasParam, int param) {
  State& s = m_st;
  // A switch without a number means on: \b gives 1 and \b0 gives 0. `param` itself is 0 when the
  // number is missing.
  const int v = hasParam ? param : 1;
  // Comes before the destination words, so that a \pict inside a skipped group cannot bring
  // reading back on.
  if (s.dest == Dest::Skip) return;
  // Destinations.
  if (w == "fonttbl") { s.dest = Dest::FontTable; return; }
  if (w == "colortbl") { s.dest = Dest::ColorTable; return; }
  if (w == "pict") {
    s.dest = Dest::Pict;
    // These fields belong to the Reader, not to the State, so values of an earlier picture would
    // otherwise carry over.
    m_pictSupported = false;
    m_picw = m_pich = m_goalw = m_goalh = 0;
    m_scalex = m_scaley = 100;
    m_hex.clear();
    m_bin.clear();
    return;
  }
  if (w == "qvpicture") {
    s.dest = Dest::QvPicture;
    m_pending = PictureData{};
    m_hex.clear();
    return;
  }
  if (IsSkippedDestination(w)) { s.dest = Dest::Skip; return; }

  if (s.dest == Dest::FontTable) {
    if (w == "f") m_fontNum = param;
    return;
  }
  if (s.dest == Dest::ColorTable) {
    if (w == "red") { m_color.r = static_cast<std::uint8_t>(param); m_colorSet = true; }
    if (w == "green") { m_color.g = static_cast<std::uint8_t>(param); m_colorSet = true; }
    if (w == "blue") { m_color.b = static_cast<std::uint8_t>(param); m_colorSet = true; }
    return;
  }
  if (s.dest == Dest::QvPicture) {
    if (w == "qvlw") m_pending.logicalWidth = param;
    else if (w == "qvlh") m_pending.logicalHeight = param;
    else if (w == "qvpos") m_pending.recordPos = param;
    return;
  }
  if (s.dest == Dest::Pict) {
    if (w == "pngblip" || w == "jpegblip") m_pictSupported = true;
    else if (w == "picw") m_picw = param;
    else if (w == "pich") m_pich = param;
    else if (w == "picwgoal") m_goalw = param;
    else if (w == "pichgoal") m_goalh = param;
    else if (w == "picscalex") m_scalex = param;
    else if (w == "picscaley") m_scaley = param;
    else if (w == "bin" && param > 0) {
      // m_pos is already past the word and its delimiting space. The count is cut to what is left
      // of the source, so a wrong length cannot read past the end.
      const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(param), m_src.size() - m_pos);
      m_bin.assign(m_src.begin() + static_cast<std::ptrdiff_t>(m_pos),
                   m_src.begin() + static_cast<std::ptrdiff_t>(m_pos + n));
      // Steps over the raw bytes; a brace or backslash among them must not be parsed as RTF.
      m_pos += n;
    }
    return;
  }

  // Document.
  if (w == "deff") { m_defaultFont = param; return; }
  if (w == "uc") { s.uc = std::max(0, param); return; }
  if (w == "u") {
    const char16_t unit = static_cast<char16_t>(static_cast<std::uint16_t>(param));
    if (unit >= 0xD800 && unit < 0xDC00) {
      m_highSurrogate = unit;
    } else if (unit >= 0xDC00 && unit < 0xE000 && m_highSurrogate) {
      // Joins the halves: 0xD83D and 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      Char(0x10000 + ((char32_t(m_highSurrogate) - 0xD800) << 10) + (unit - 0xDC00));
      m_highSurrogate = 0;
    } else {
      Char(unit);
      m_highSurrogate = 0;
    }
    m_skipChars = s.uc;
    return;
  }
  // Characters.
  if (w == "par") { EndParagraph(false); return; }
  if (w == "cell" || w == "nestcell") { EndParagraph(true); return; }
  if (w == "row" || w == "nestrow") { EndRow(); return; }
  if (w == "line") { Char(0x2028); return; }
  if (w == "tab") { Text("\t"); return; }
  if (w == "emdash") { Char(0x2014); return; }
  if (w == "endash") { Char(0x2013); return; }
  if (w == "bullet") { Char(0x2022); return; }
  if (w == "lquote") { Char(0x2018); return; }
  if (w == "rquote") { Char(0x2019); return; }
  if (w == "ldblquote") { Char(0x201C); return; }
  if (w == "rdblquote") { Char(0x201D); return; }
  // Character format.
  if (w == "plain") { s.fmt = Plain(); return; }
  // Resolved to a face name at once, so the font table has to come before the text that uses it.
  if (w == "f") { s.fmt.face = FontName(param); return; }
  if (w == "fs") { s.fmt.halfPoints = hasParam && param > 0 ? param : 24; return; }
  if (w == "b") { s.fmt.bold = v != 0; return; }
  if (w == "i") { s.fmt.italic = v != 0; return; }
  if (w == "ul") { s.fmt.underline = v != 0; return; }
  if (w == "ulnone") { s.fmt.underline = false; return; }
  if (w == "cf") {
    // A number outside the table leaves the default colour instead of the previous one.
    s.fmt.color = RtfColor{};
    if (param >= 0 && static_cast<std::size_t>(param) < m_colors.size()) s.fmt.color = m_colors[static_cast<std::size_t>(param)];
    return;
  }
  // Paragraph format.
  if (w == "pard") {
    s.pf = ParaFormat{};
    // \pard takes the paragraph out of the table, so \intbl must come after it, which is the order
    // the writer uses.
    s.inTable = false;
    // Lets an empty last paragraph survive: the writer gives it a \pard but no \par, and Run ends
    // it at the closing brace because of this flag.
    m_paraStarted = true;
    return;
  }
  if (w == "intbl") { s.inTable = true; return; }
  if (w == "ql") { s.pf.align = Align::Left; return; }
  if (w == "qc") { s.pf.align = Align::Center; return; }
  if (w == "qr") { s.pf.align = Align::Right; return; }
  if (w == "qj") { s.pf.align = Align::Justify; return; }
  if (w == "li") { s.pf.leftIndent = param; return; }
  if (w == "fi") { s.pf.firstIndent = param; return; }
  if (w == "sb") { s.pf.spaceBefore = param; return; }
  if (w == "sa") { s.pf.spaceAfter = param; return; }
  if (w == "tx") { s.pf.tabStops.push_back(param); std::sort(s.pf.tabStops.begin(), s.pf.tabStops.end()); return; }
  // Tables.
  if (w == "trowd") { m_rowCells.clear(); return; }
  if (w == "cellx") { m_rowCells.push_back(param); return; }
}

// Every run of consecutive paragraphs of one row becomes a row of its own
// whose cells are numbered 0, 1, ... in order, one cell per change of the
// cell, and whose definition has exactly that many cells: so that writing
// the document and reading it again gives it back unchanged, whatever
// order the file put its rows and cells in.
void Reader::Canonicalize() {
  std::vector<TableRow> rows;
  auto& paras = m_doc.paragraphs;
  for (std::size_t i = 0; i < paras.size();) {
    const int row = paras[i].row;
    if (row < 0 || row >= static_cast<int>(m_doc.rows.size())) {
      paras[i].row = -1;
      paras[i].col = 0;
      ++i;
      continue;
    }
    // The edges are looked up by the column number from the file, so they must be read before
    // `col` is overwritten below.
    const std::vector<int>& source = m_doc.rows[static_cast<std::size_t>(row)].cellRight;
    const int index = static_cast<int>(rows.size());
    TableRow out;
    int lastCol = -1, cell = -1;
    std::size_t j = i;
    // `row` keeps the file's number; paragraphs already passed carry the new one, those ahead
    // still the old.
    for (; j < paras.size() && paras[j].row == row; ++j) {
      if (paras[j].col != lastCol) {
        lastCol = paras[j].col;
        ++cell;
        const int prev = out.cellRight.empty() ? 0 : out.cellRight.back();
        int right = lastCol >= 0 && lastCol < static_cast<int>(source.size()) ? source[static_cast<std::size_t>(lastCol)]
                                                                               : prev + 2000;
        // Edges have to grow from left to right: 3000 followed by 2500 becomes 3000 and 3200.
        if (right <= prev) right = prev + 200;
        out.cellRight.push_back(right);
      }
      paras[j].row = index;
      paras[j].col = cell;
    }
    rows.push_back(std::move(out));
    i = j;
  }
  m_doc.rows = std::move(rows);
}

// Scans the whole source and builds the result. Input that does not start with "{\rtf" after
// optional white space returns at once, empty and damaged.
RtfReadResult Reader::Run() {
  m_colors.clear();
  std::size_t start = m_pos;
  while (start < m_src.size() && (m_src[start] == ' ' || m_src[start] == '\r' || m_src[start] == '\n' ||
                                  m_src[start] == '\t'))
    ++start;
  if (m_src.substr(start, 5) != "{\\rtf") {
    RtfReadResult r;
    r.damaged = true;
    return r;
  }
  m_st.fmt = Plain();
  m_pos = start;
  bool closed = false;
  std::string text;
  // Gathered text must go out before anything that changes the state, or it would get the format
  // or destination of what follows it.
  const auto flush = [&] {
    if (!text.empty()) {
      Text(text);
      text.clear();
    }
  };
  while (m_pos < m_src.size()) {
    const char c = m_src[m_pos];
    if (c == '{') {
      flush();
      m_stack.push_back(m_st);
      ++m_pos;
      continue;
    }
    if (c == '}') {
      flush();
      ++m_pos;
      if (m_stack.empty()) {
        m_damaged = true;
        break;
      }
      if (m_stack.size() == 1) {
        // The document's own group ends: what follows the last paragraph
        // end is a paragraph in the formats still in force.
        if (m_paraStarted || !m_para.spans.empty()) EndParagraph(false);
        closed = true;
        break;
      }
      State closing = m_st;
      m_st = m_stack.back();
      m_stack.pop_back();
      // Compares with the outer destination, because a group nested in a picture inherits Pict and
      // its end must not finish the picture.
      if ((closing.dest == Dest::Pict || closing.dest == Dest::QvPicture) && m_st.dest != closing.dest)
        PictureEnd(closing);
      // Keeps a last font name that has no ';' after it.
      if (closing.dest == Dest::FontTable && m_st.dest != Dest::FontTable && !m_fontName.empty()) {
        m_fonts[m_fontNum] = m_fontName;
        m_fontName.clear();
      }
      continue;
    }
    if (c == '\r' || c == '\n') {
      // Line breaks in the source only wrap it and are not text; paragraphs come from \par.
      ++m_pos;
      continue;
    }
    if ((m_st.dest == Dest::Pict || m_st.dest == Dest::QvPicture) && HexValue(c) >= 0) {
      // Picture data: the run of hex digits and line breaks at once.
      flush();
      const std::size_t from = m_pos;
      while (m_pos < m_src.size() && (HexValue(m_src[m_pos]) >= 0 || m_src[m_pos] == '\n' || m_src[m_pos] == '\r'))
        ++m_pos;
      m_hex.append(m_src.substr(from, m_pos - from));
      continue;
    }
    if (c != '\\') {
      if (m_skipChars > 0) {
        --m_skipChars;
        ++m_pos;
        continue;
      }
      const auto b = static_cast<unsigned char>(c);
      if (b < 0x80) {
        if (c != '\t' && b >= 0x20) text += c;
      } else {
        text += platform::Cp1251ToUtf8(std::string_view(&c, 1));
      }
      ++m_pos;
      continue;
    }
    // A control word or symbol.
    flush();
    ++m_pos;
    if (m_pos >= m_src.size()) break;
    const char n = m_src[m_pos];
    if ((n >= 'a' && n <= 'z') || (n >= 'A' && n <= 'Z')) {
      const std::size_t ws = m_pos;
      while (m_pos < m_src.size() && ((m_src[m_pos] >= 'a' && m_src[m_pos] <= 'z') ||
                                      (m_src[m_pos] >= 'A' && m_src[m_pos] <= 'Z')))
        ++m_pos;
      const std::string_view word = m_src.substr(ws, m_pos - ws);
      bool hasParam = false;
      long param = 0;
      bool neg = false;
      if (m_pos < m_src.size() && m_src[m_pos] == '-') {
        neg = true;
        ++m_pos;
      }
      while (m_pos < m_src.size() && m_src[m_pos] >= '0' && m_src[m_pos] <= '9') {
        hasParam = true;
        // Past this size the value stops growing, but the digits are still consumed so that they
        // do not turn into text.
        if (param < 100000000000L) param = param * 10 + (m_src[m_pos] - '0');
        ++m_pos;
      }
      if (neg) param = -param;
      // One space ends the word and belongs to it; a second one is text.
      if (m_pos < m_src.size() && m_src[m_pos] == ' ') ++m_pos;
      const int p = static_cast<int>(std::clamp<long>(param, -2147483647L, 2147483647L));
      // A control word consumes one fallback character of \uN as well.
      if (m_skipChars > 0 && word != "u") {
        --m_skipChars;
        continue;
      }
      ControlWord(word, hasParam, p);
      continue;
    }
    ++m_pos;
    switch (n) {
      case '\'': {
        // The source ends before both digits, so the result is marked damaged and the loop is
        // brought to its end.
        if (m_pos + 2 > m_src.size()) {
          m_damaged = true;
          m_pos = m_src.size();
          break;
        }
        const int hi = HexValue(m_src[m_pos]), lo = HexValue(m_src[m_pos + 1]);
        // Both characters are consumed even when they are not hex digits; such an escape adds
        // nothing.
        m_pos += 2;
        if (m_skipChars > 0) {
          --m_skipChars;
          break;
        }
        if (hi >= 0 && lo >= 0) {
          const char byte = static_cast<char>(hi * 16 + lo);
          Text(platform::Cp1251ToUtf8(std::string_view(&byte, 1)));
        }
        break;
      }
      case '\\': case '{': case '}':
        // An escaped brace or backslash counts as one fallback character, like a plain one.
        if (m_skipChars > 0) --m_skipChars; else Text(std::string(1, n));
        break;
      case '~': Char(0xA0); break;
      case '_': Text("-"); break;
      case '-': break;
      case '*':
        // After \* just two names are let through. \qvpicture stays in the source for ControlWord
        // to handle; \shppict is stepped over, so that the \pict inside it is read as usual. Any
        // other group is skipped up to its closing brace.
        if (m_pos + 10 <= m_src.size() && m_src.substr(m_pos, 10) == "\\qvpicture") break;
        if (m_pos + 8 <= m_src.size() && m_src.substr(m_pos, 8) == "\\shppict") {
          m_pos += 8;
          break;
        }
        m_st.dest = Dest::Skip;
        break;
      // A backslash before a line break means the same as \par.
      case '\r': case '\n': EndParagraph(false); break;
      default: break;
    }
  }
  flush();
  if (!closed) {
    m_damaged = true;
    // A file that ends inside the document keeps its last paragraph.
    if (m_paraStarted || !m_para.spans.empty()) EndParagraph(false);
  }
  // Cells of a row that never ended.
  if (m_col > 0) EndRow();
  // Must follow the last EndRow, because it treats paragraphs whose row is not stored as lying
  // outside any table.
  Canonicalize();
  RtfReadResult r;
  r.doc = std::move(m_doc);
  r.damaged = m_damaged;
  return r;
}

}  // namespace

RtfReadResult ReadRtf(std::string_view rtf) {
  Reader reader(rtf);
  return reader.Run();
}

}  // namespace report
