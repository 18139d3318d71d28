#pragma once
// The report as rich text, without a window: paragraphs of formatted runs
// and pictures, some of them cells of simple tables. The RTF reader and
// writer (rtf_reader.h, rtf_writer.h) turn it into the bytes of a "rep"
// file or a template and back; the report view converts it to and from its
// editor's document; the report builder fills the fields of a template in
// it before the template reaches the editor.
//
// Units: font sizes in half points, indents, tab stops and cell edges in
// twips (1/1440 inch), picture sizes on paper in twips.
//
// Text is UTF-8. Inside a paragraph a tab is '\t'; a picture is one span
// whose text is kObjectChar (U+FFFC), so positions count it as one
// character as the editor does. Positions inside a paragraph are byte
// offsets into Paragraph::Text().

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace report {

inline constexpr std::string_view kObjectChar = "\xEF\xBF\xBC";  // U+FFFC
// The text of the page mark; printing ends a page at it.
inline constexpr std::string_view kPageMarkText = "new page";

struct RtfColor {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const RtfColor&, const RtfColor&) = default;
};

struct CharFormat {
  std::string face = "Arial";
  int halfPoints = 20;  // 10 pt
  bool bold = false, italic = false, underline = false;
  RtfColor color{};
  friend bool operator==(const CharFormat&, const CharFormat&) = default;
};

enum class Align { Left, Center, Right, Justify };

struct ParaFormat {
  Align align = Align::Left;
  std::vector<int> tabStops;  // twips from the left margin, ascending
  int leftIndent = 0, firstIndent = 0, spaceBefore = 0, spaceAfter = 0;
  friend bool operator==(const ParaFormat&, const ParaFormat&) = default;
};

// A picture of the report. `png` is what other word processors show;
// `vector` is the program's own recorded drawing (opaque bytes here), with
// its logical frame; `recordPos` the record frame it shows, -1 for none.
struct PictureData {
  std::vector<std::uint8_t> png;
  std::vector<std::uint8_t> vector;
  int pixelWidth = 0, pixelHeight = 0;      // of the PNG
  int widthTwips = 0, heightTwips = 0;      // on paper
  int logicalWidth = 0, logicalHeight = 0;  // of the vector drawing
  std::int64_t recordPos = -1;
};

struct Span {
  CharFormat fmt;
  std::string text;
  std::shared_ptr<const PictureData> picture;  // set: text is kObjectChar
  bool IsPicture() const { return picture != nullptr; }
};

struct Paragraph {
  ParaFormat fmt;
  std::vector<Span> spans;
  int row = -1;  // index into RtfDocument::rows, -1 outside tables
  int col = 0;   // cell of that row

  std::string Text() const;
  std::size_t Size() const;
  // The format of the character at `pos` (the last span's at the end).
  CharFormat FormatAt(std::size_t pos) const;
  // Removes [from, to).
  void Erase(std::size_t from, std::size_t to);
  // Inserts plain text at `pos` in `fmt`.
  void Insert(std::size_t pos, std::string_view text, const CharFormat& fmt);
  // Appends text in `fmt`, joining the last span when its format is equal.
  void Append(std::string_view text, const CharFormat& fmt);
  // Joins neighbouring spans of equal format.
  void Normalize();
};

struct TableRow {
  std::vector<int> cellRight;  // right edge of every cell, twips
};

struct RtfDocument {
  std::vector<Paragraph> paragraphs;
  std::vector<TableRow> rows;

  // The whole text, paragraphs joined by '\n'.
  std::string PlainText() const;
  std::size_t PictureCount() const;
  // Appends the paragraphs of `other` (its rows renumbered after ours).
  void Append(const RtfDocument& other);
};

// A position in a document: paragraph index and byte offset in its text.
struct DocPos {
  std::size_t para = 0;
  std::size_t offset = 0;
  friend auto operator<=>(const DocPos&, const DocPos&) = default;
};

// Removes [from, to) of `doc`, joining the first and the last paragraph.
// Refused (false) when the stretch would join paragraphs of different
// table cells or run backwards.
bool EraseStretch(RtfDocument& doc, DocPos from, DocPos to);

}  // namespace report
