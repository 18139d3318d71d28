/*
 * Editing operations on paragraphs held as lists of formatted spans. Positions are byte offsets
 * into the joined span texts, so the methods walk the spans while keeping a running start offset.
 * Erase and Insert work inside one paragraph; EraseStretch builds on them to join paragraphs, and
 * Append on documents merges tables by shifting row indices.
 */
#include "workstation/report/rtf_document.h"

#include <algorithm>

namespace report {

std::string Paragraph::Text() const {
  std::string text;
  for (const Span& s : spans) text += s.text;
  return text;
}

std::size_t Paragraph::Size() const {
  // Counts bytes, not characters: a picture counts as 3, the UTF-8 length of its object character.
  std::size_t n = 0;
  for (const Span& s : spans) n += s.text.size();
  return n;
}

CharFormat Paragraph::FormatAt(std::size_t pos) const {
  std::size_t start = 0;
  for (const Span& s : spans) {
    // A position on the border of two spans takes the format of the later one. A paragraph without
    // spans yields the default format.
    if (pos < start + s.text.size()) return s.fmt;
    start += s.text.size();
  }
  return spans.empty() ? CharFormat{} : spans.back().fmt;
}

void Paragraph::Erase(std::size_t from, std::size_t to) {
  if (to <= from) return;
  std::size_t start = 0;
  std::vector<Span> kept;
  kept.reserve(spans.size());
  for (Span& s : spans) {
    // Computed before the span may be moved into kept, since its text is gone afterwards.
    const std::size_t end = start + s.text.size();
    if (end <= from || start >= to) {
      kept.push_back(std::move(s));
    } else if (!s.IsPicture()) {
      // The range is translated into the span's own offsets. Erasing [2, 5) from "abc" and "def"
      // leaves "ab" and "f"; the remaining spans are not joined here.
      const std::size_t a = std::max(from, start) - start;
      const std::size_t b = std::min(to, end) - start;
      s.text.erase(a, b - a);
      if (!s.text.empty()) kept.push_back(std::move(s));
    }
    // A picture inside the range goes whole.
    start = end;
  }
  spans = std::move(kept);
}

void Paragraph::Insert(std::size_t pos, std::string_view text, const CharFormat& fmt) {
  if (text.empty()) return;
  std::size_t start = 0;
  for (std::size_t i = 0; i < spans.size(); ++i) {
    Span& s = spans[i];
    const std::size_t end = start + s.text.size();
    // Tried first, so text on a border joins the span on its left when the formats match, and no
    // extra span appears.
    if (pos <= end && !s.IsPicture() && s.fmt == fmt && pos >= start) {
      s.text.insert(pos - start, text);
      return;
    }
    if (pos == start) {
      spans.insert(spans.begin() + static_cast<std::ptrdiff_t>(i), Span{fmt, std::string(text), nullptr});
      return;
    }
    if (pos < end && !s.IsPicture()) {
      // The tail has to be copied before the span is shortened. Inserting at 2 into "abcd" in
      // another format gives "ab", the new text and "cd"; the inner insert returns the tail's
      // place, and the new span goes before it.
      Span tail{s.fmt, s.text.substr(pos - start), nullptr};
      s.text.resize(pos - start);
      const auto at = spans.begin() + static_cast<std::ptrdiff_t>(i) + 1;
      spans.insert(spans.insert(at, std::move(tail)), Span{fmt, std::string(text), nullptr});
      return;
    }
    start = end;
  }
  // Reached for an empty paragraph or a position at or past the end that no span could take.
  spans.push_back(Span{fmt, std::string(text), nullptr});
}

void Paragraph::Append(std::string_view text, const CharFormat& fmt) {
  if (text.empty()) return;
  if (!spans.empty() && !spans.back().IsPicture() && spans.back().fmt == fmt)
    spans.back().text += text;
  else
    spans.push_back(Span{fmt, std::string(text), nullptr});
}

void Paragraph::Normalize() {
  std::vector<Span> out;
  for (Span& s : spans) {
    // Dropping empty spans first lets equal formats on either side of one join.
    if (!s.IsPicture() && s.text.empty()) continue;
    if (!out.empty() && !s.IsPicture() && !out.back().IsPicture() && out.back().fmt == s.fmt)
      out.back().text += s.text;
    else
      out.push_back(std::move(s));
  }
  spans = std::move(out);
}

std::string RtfDocument::PlainText() const {
  std::string text;
  for (std::size_t i = 0; i < paragraphs.size(); ++i) {
    if (i) text += '\n';
    text += paragraphs[i].Text();
  }
  return text;
}

std::size_t RtfDocument::PictureCount() const {
  std::size_t n = 0;
  for (const Paragraph& p : paragraphs)
    for (const Span& s : p.spans) n += s.IsPicture() ? 1 : 0;
  return n;
}

void RtfDocument::Append(const RtfDocument& other) {
  // Read before the rows are added. With 3 rows here, row 1 of the other document becomes row 4;
  // paragraphs outside tables keep -1.
  const int base = static_cast<int>(rows.size());
  rows.insert(rows.end(), other.rows.begin(), other.rows.end());
  for (Paragraph p : other.paragraphs) {
    if (p.row >= 0) p.row += base;
    paragraphs.push_back(std::move(p));
  }
}

bool EraseStretch(RtfDocument& doc, DocPos from, DocPos to) {
  if (to < from || to.para >= doc.paragraphs.size()) return false;
  Paragraph& first = doc.paragraphs[from.para];
  if (from.para == to.para) {
    first.Erase(from.offset, to.offset);
    return true;
  }
  // All paragraphs up to the last are checked before anything changes, so a refusal leaves the
  // document as it was. Outside tables the column is ignored.
  for (std::size_t i = from.para + 1; i <= to.para; ++i) {
    const Paragraph& p = doc.paragraphs[i];
    if (p.row != first.row || (p.row >= 0 && p.col != first.col)) return false;
  }
  // Works on a copy, as the original paragraph is removed below. The joined paragraph keeps the
  // paragraph format and cell of the first one.
  Paragraph last = doc.paragraphs[to.para];
  last.Erase(0, to.offset);
  first.Erase(from.offset, first.Size());
  for (Span& s : last.spans) first.spans.push_back(std::move(s));
  first.Normalize();
  doc.paragraphs.erase(doc.paragraphs.begin() + static_cast<std::ptrdiff_t>(from.para) + 1,
                       doc.paragraphs.begin() + static_cast<std::ptrdiff_t>(to.para) + 1);
  return true;
}

}  // namespace report
