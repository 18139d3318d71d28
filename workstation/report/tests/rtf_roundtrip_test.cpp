// The RTF writer and reader: a document survives the round trip with its
// text, formats, tables, page marks and pictures; outside text never turns
// into markup; damaged files are told apart and keep what was read.

#include <gtest/gtest.h>

#include "workstation/report/rtf_reader.h"
#include "workstation/report/rtf_writer.h"

namespace report {
namespace {

// Sizes are in half-points, as in RTF's \fs, so 20 is 10 pt.
CharFormat Fmt(std::string face, int halfPoints, bool b, bool i, bool u, RtfColor c) {
  CharFormat f;
  f.face = std::move(face);
  f.halfPoints = halfPoints;
  f.bold = b;
  f.italic = i;
  f.underline = u;
  f.color = c;
  return f;
}

// Row and column keep their defaults, which is a paragraph outside any table; cells set both
// afterwards.
Paragraph Para(std::vector<Span> spans, Align align = Align::Left, std::vector<int> tabs = {}) {
  Paragraph p;
  p.fmt.align = align;
  p.fmt.tabStops = std::move(tabs);
  p.spans = std::move(spans);
  return p;
}

// One document with each feature the round trip has to keep. The test of damaged input cuts it in
// half and expects the first paragraph to survive, so that one should stay short and in front.
RtfDocument Sample() {
  RtfDocument doc;
  const CharFormat plain = Fmt("Arial", 20, false, false, false, {});
  const CharFormat heading = Fmt("Book Antiqua", 24, true, false, false, {0, 0, 128});
  doc.paragraphs.push_back(Para({{heading, "СУТОЧНОЕ МОНИТОРИРОВАНИЕ", nullptr}}, Align::Center));
  doc.paragraphs.push_back(Para({{plain, "ФИО:\tІван Їжак {x} \\y", nullptr},
                                 {Fmt("Times New Roman", 18, false, true, true, {200, 0, 0}), " 心 ∑", nullptr}},
                                Align::Left, {567, 1134, 4000}));
  // The page mark. The writer adds \page after it, and the reader must not make another paragraph
  // of that, or the paragraph counts compared below would differ.
  doc.paragraphs.push_back(Para({{Fmt("Arial", 10, true, false, false, {128, 128, 128}), "new page", nullptr}}));
  // Values are the right edges of the cells, so the first row has three cells of 2000 and the
  // second two of 3000. Differing rows show that edges are kept per row.
  doc.rows.push_back(TableRow{{2000, 4000, 6000}});
  doc.rows.push_back(TableRow{{3000, 6000}});
  for (int c = 0; c < 3; ++c) {
    Paragraph p = Para({{plain, "r0c" + std::to_string(c), nullptr}}, c ? Align::Center : Align::Left);
    // Index into doc.rows; together with col it ties the paragraph to its cell.
    p.row = 0;
    p.col = c;
    doc.paragraphs.push_back(p);
  }
  for (int c = 0; c < 2; ++c) {
    Paragraph p = Para({{plain, "ячейка " + std::to_string(c), nullptr}});
    p.row = 1;
    p.col = c;
    doc.paragraphs.push_back(p);
  }
  auto pic = std::make_shared<PictureData>();
  // Writer and reader treat these bytes as opaque. Zero and 255 are included so that a reader
  // stopping at a null or mixing up signs would fail.
  pic->png = {0x89, 'P', 'N', 'G', 0, 1, 2, 255};
  pic->vector = {1, 2, 3, 4, 5, 0xAB};
  pic->pixelWidth = 600;
  pic->pixelHeight = 200;
  pic->widthTwips = 10210;
  pic->heightTwips = 3402;
  pic->logicalWidth = 1801;
  pic->logicalHeight = 601;
  // Well beyond 16 bits, so the position must come back with all its digits.
  pic->recordPos = 34'000'123;
  // The picture span carries kObjectChar as its text, so a picture takes up a place in Text() and
  // the text comparison covers its position.
  doc.paragraphs.push_back(Para({{plain, std::string(kObjectChar), pic}, {plain, " подпись", nullptr}}));
  // An empty last paragraph is easily lost at the end of a file; it has to come back too.
  doc.paragraphs.push_back(Para({}));
  return doc;
}

TEST(RtfRoundTrip, KeepsTextFormatsTablesPageMarksAndPictures) {
  const RtfDocument doc = Sample();
  const std::string rtf = WriteRtf(doc);
  // Pure 7-bit output: Cyrillic as \'hh, the rest as \uN.
  for (char c : rtf) ASSERT_LT(static_cast<unsigned char>(c), 0x80);
  EXPECT_NE(rtf.find("\\pngblip"), std::string::npos);
  EXPECT_NE(rtf.find("new page}\\par\\page"), std::string::npos);

  const RtfReadResult back = ReadRtf(rtf);
  // Fatal checks, since the loop below indexes the result by the sizes of the source document.
  ASSERT_FALSE(back.damaged);
  ASSERT_EQ(back.doc.paragraphs.size(), doc.paragraphs.size());
  ASSERT_EQ(back.doc.rows.size(), 2u);
  EXPECT_EQ(back.doc.rows[0].cellRight, doc.rows[0].cellRight);
  EXPECT_EQ(back.doc.rows[1].cellRight, doc.rows[1].cellRight);
  for (std::size_t i = 0; i < doc.paragraphs.size(); ++i) {
    const Paragraph& a = doc.paragraphs[i];
    const Paragraph& b = back.doc.paragraphs[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(b.Text(), a.Text());
    EXPECT_EQ(b.fmt, a.fmt);
    EXPECT_EQ(b.row, a.row);
    EXPECT_EQ(b.col, a.col);
    // Equal counts mean that neighbouring spans were neither merged nor split.
    ASSERT_EQ(b.spans.size(), a.spans.size());
    for (std::size_t k = 0; k < a.spans.size(); ++k) {
      EXPECT_EQ(b.spans[k].fmt, a.spans[k].fmt);
      // Checked before the pictures are dereferenced, so that both pointers are known to be set.
      ASSERT_EQ(b.spans[k].IsPicture(), a.spans[k].IsPicture());
      if (!a.spans[k].IsPicture()) continue;
      const PictureData& pa = *a.spans[k].picture;
      const PictureData& pb = *b.spans[k].picture;
      EXPECT_EQ(pb.png, pa.png);
      EXPECT_EQ(pb.vector, pa.vector);
      EXPECT_EQ(pb.recordPos, pa.recordPos);
      EXPECT_EQ(pb.widthTwips, pa.widthTwips);
      EXPECT_EQ(pb.heightTwips, pa.heightTwips);
      EXPECT_EQ(pb.logicalWidth, pa.logicalWidth);
      EXPECT_EQ(pb.logicalHeight, pa.logicalHeight);
    }
  }
  // A second round trip writes the same bytes.
  EXPECT_EQ(WriteRtf(back.doc), rtf);
}

TEST(RtfRoundTrip, UserTextNeverBecomesMarkup) {
  RtfDocument doc;
  // Unescaped, this would close the group, switch on bold, end the paragraph, decode a character
  // and open a picture. The checks below look for those effects.
  doc.paragraphs.push_back(Para({{CharFormat{}, "}{\\rtf1 \\b bold} \\par \\'e0 {\\pict}", nullptr}}));
  const RtfReadResult back = ReadRtf(WriteRtf(doc));
  ASSERT_FALSE(back.damaged);
  ASSERT_EQ(back.doc.paragraphs.size(), 1u);
  EXPECT_EQ(back.doc.paragraphs[0].Text(), doc.paragraphs[0].Text());
  EXPECT_FALSE(back.doc.paragraphs[0].spans[0].fmt.bold);
  EXPECT_EQ(back.doc.PictureCount(), 0u);
}

TEST(RtfReader, ReadsWhatWordProcessorsWrite) {
  // Headers, a style sheet, \uN with its fallback, a field result, a
  // metafile alternative beside a PNG and \line.
  const std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}{\\f1\\froman Times New Roman;}}"
      "{\\colortbl;\\red255\\green0\\blue0;}{\\stylesheet{\\s0 Normal;}}{\\info{\\title t}}"
      "{\\*\\generator x;}\\pard\\plain\\f1\\fs28 \\'cf\\'f0\\u1080?\\uc2\\u1074??\\cf1 red\\line next\\par"
      "{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt link}}"
      "{\\*\\shppict{\\pict\\pngblip\\picw2\\pich1\\picwgoal40\\pichgoal20 0102}}{\\nonshppict{\\pict\\wmetafile8 ff}}"
      "\\par}";
  const RtfReadResult r = ReadRtf(rtf);
  ASSERT_FALSE(r.damaged);
  ASSERT_EQ(r.doc.paragraphs.size(), 2u);
  EXPECT_EQ(r.doc.paragraphs[0].Text(), "Прив" "red\xE2\x80\xA8" "next");
  EXPECT_EQ(r.doc.paragraphs[0].spans[0].fmt.face, "Times New Roman");
  EXPECT_EQ(r.doc.paragraphs[0].spans[0].fmt.halfPoints, 28);
  // The colour table starts with an empty entry for the automatic colour, so \cf1 is the red one.
  EXPECT_EQ(r.doc.paragraphs[0].spans.back().fmt.color, (RtfColor{255, 0, 0}));
  // A field keeps its result and drops its instruction.
  EXPECT_EQ(r.doc.paragraphs[1].Text(), std::string("link") + std::string(kObjectChar));
  // The metafile is an alternative to the same picture; reading both would count it twice.
  ASSERT_EQ(r.doc.PictureCount(), 1u);
  EXPECT_EQ(r.doc.paragraphs[1].spans.back().picture->png, (std::vector<std::uint8_t>{1, 2}));
}

TEST(RtfReader, DamagedInputIsToldAndKeepsWhatWasRead) {
  // Input without an RTF header is damaged, and so is an empty string.
  EXPECT_TRUE(ReadRtf(std::string("plain text, no RTF")).damaged);
  EXPECT_TRUE(ReadRtf(std::string()).damaged);
  RtfDocument doc = Sample();
  const std::string rtf = WriteRtf(doc);
  // The cut leaves groups open, which is reported as damage, while paragraphs completed before it
  // stay in the result.
  const RtfReadResult cut = ReadRtf(rtf.substr(0, rtf.size() / 2));
  EXPECT_TRUE(cut.damaged);
  ASSERT_FALSE(cut.doc.paragraphs.empty());
  EXPECT_EQ(cut.doc.paragraphs[0].Text(), doc.paragraphs[0].Text());
  // Unbalanced closing braces after the document end nothing.
  EXPECT_FALSE(ReadRtf(rtf + "}}").damaged);
}

}  // namespace
}  // namespace report
