/*
 * Converts in both directions between the paragraph and row lists of the report model and the
 * block and table structure of a Qt document. Going in, InsertRtfDocument walks the paragraphs,
 * turns runs of row paragraphs into tables and lets InsertSpans write the text and pictures.
 * Coming out, ExtractRtfDocument walks the root frame and rebuilds rows, column edges and
 * paragraphs, with SpansOf collecting the text. The format helpers come in pairs that must stay
 * inverse to each other, or a report would change each time it is loaded and saved.
 */
#include "workstation/report/ui/report_bridge.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <cmath>

#include "workstation/report/ui/report_picture.h"

namespace {

constexpr double kTwipsPerUnit = 15.0;

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QTextBlockFormat BlockToQt(const report::ParaFormat& p) {
  QTextBlockFormat b;
  switch (p.align) {
    case report::Align::Left: b.setAlignment(Qt::AlignLeft); break;
    case report::Align::Center: b.setAlignment(Qt::AlignHCenter); break;
    case report::Align::Right: b.setAlignment(Qt::AlignRight); break;
    case report::Align::Justify: b.setAlignment(Qt::AlignJustify); break;
  }
  QList<QTextOption::Tab> tabs;
  // 720 twips become 48 units here. BlockFromQt multiplies by 15 and rounds, so whole twips
  // survive the round trip.
  for (int t : p.tabStops) tabs.append(QTextOption::Tab(t / kTwipsPerUnit, QTextOption::LeftTab));
  b.setTabPositions(tabs);
  b.setLeftMargin(p.leftIndent / kTwipsPerUnit);
  b.setTextIndent(p.firstIndent / kTwipsPerUnit);
  b.setTopMargin(p.spaceBefore / kTwipsPerUnit);
  b.setBottomMargin(p.spaceAfter / kTwipsPerUnit);
  return b;
}

report::ParaFormat BlockFromQt(const QTextBlockFormat& b) {
  report::ParaFormat p;
  // The vertical alignment bits are masked off first. A block with no horizontal flag set falls
  // through to Left.
  const Qt::Alignment a = b.alignment() & Qt::AlignHorizontal_Mask;
  p.align = (a & Qt::AlignHCenter) ? report::Align::Center
            : (a & Qt::AlignRight) ? report::Align::Right
            : (a & Qt::AlignJustify) ? report::Align::Justify
                                     : report::Align::Left;
  for (const QTextOption::Tab& t : b.tabPositions()) p.tabStops.push_back(static_cast<int>(std::lround(t.position * kTwipsPerUnit)));
  p.leftIndent = static_cast<int>(std::lround(b.leftMargin() * kTwipsPerUnit));
  p.firstIndent = static_cast<int>(std::lround(b.textIndent() * kTwipsPerUnit));
  p.spaceBefore = static_cast<int>(std::lround(b.topMargin() * kTwipsPerUnit));
  p.spaceAfter = static_cast<int>(std::lround(b.bottomMargin() * kTwipsPerUnit));
  return p;
}

void InsertSpans(QTextCursor& c, const report::Paragraph& p) {
  for (const report::Span& s : p.spans) {
    const QTextCharFormat f = ToQt(s.fmt);
    if (s.IsPicture()) {
      InsertReportPicture(c, PictureFromStored(s.picture), f);
      continue;
    }
    // A line feed inside a span (a field of several lines) starts a block.
    QString text = Q(s.text);
    text.replace(QChar(0x2028), QChar::LineSeparator);
    const QStringList lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
      // The new block takes over the format of the current one, so the later lines of a field keep
      // its indents and tab stops: "a\nb" gives two blocks formatted alike.
      if (i) c.insertBlock(c.blockFormat(), f);
      if (!lines[i].isEmpty()) c.insertText(lines[i], f);
    }
  }
}

void SpansOf(const QTextBlock& block, report::Paragraph& p) {
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment frag = it.fragment();
    if (!frag.isValid()) continue;
    const QTextCharFormat f = frag.charFormat();
    const report::CharFormat rf = FromQt(f);
    if (auto pic = ReportPictureOf(f)) {
      const QString text = frag.text();
      // Qt joins neighbouring characters of equal format into one fragment, so the same picture
      // placed twice in a row arrives as two characters. Each character becomes a span of its own,
      // or the second picture would be lost.
      for (qsizetype k = 0; k < text.size(); ++k)
        p.spans.push_back(report::Span{rf, std::string(report::kObjectChar), StoredPicture(*pic)});
      continue;
    }
    QString text = frag.text();
    text.replace(QChar::LineSeparator, QChar(0x2028));
    // An object character left at this point belongs to no report picture and has no form in the
    // model, so it is dropped.
    text.remove(QChar::ObjectReplacementCharacter);
    p.Append(text.toStdString(), rf);
  }
}

}  // namespace

QTextCharFormat ToQt(const report::CharFormat& f) {
  QTextCharFormat q;
  q.setFontFamilies({Q(f.face)});
  // The model counts in half points: 21 becomes 10.5 pt, and FromQt doubles and rounds it back to
  // 21.
  q.setFontPointSize(f.halfPoints / 2.0);
  q.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
  q.setFontItalic(f.italic);
  q.setFontUnderline(f.underline);
  q.setForeground(QColor(f.color.r, f.color.g, f.color.b));
  return q;
}

report::CharFormat FromQt(const QTextCharFormat& q) {
  report::CharFormat f;
  const QStringList families = q.fontFamilies().toStringList();
  if (!families.isEmpty()) f.face = families.front().toStdString();
  else if (!q.font().family().isEmpty()) f.face = q.font().family().toStdString();
  const double pt = q.fontPointSize() > 0 ? q.fontPointSize() : q.font().pointSizeF();
  // A font sized in pixels reports no point size (-1); the text then gets 20 half points, which is
  // 10 pt.
  f.halfPoints = pt > 0 ? static_cast<int>(std::lround(pt * 2)) : 20;
  // The model knows only bold or not bold, so a semi-bold weight comes back from a round trip as
  // full bold.
  f.bold = q.fontWeight() >= QFont::DemiBold;
  f.italic = q.fontItalic();
  f.underline = q.fontUnderline();
  // Text without a foreground brush has no colour of its own and is stored as black.
  const QColor c = q.foreground().style() == Qt::NoBrush ? QColor(Qt::black) : q.foreground().color();
  f.color = report::RtfColor{static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                             static_cast<std::uint8_t>(c.blue())};
  return f;
}

// The edit block makes the whole insertion a single undo step. The first plain paragraph goes into
// the block the cursor already stands in and replaces that block's format; each later one opens a
// new block, except directly after a table.
void InsertRtfDocument(QTextCursor& c, const report::RtfDocument& doc) {
  c.beginEditBlock();
  c.removeSelectedText();
  const auto& paras = doc.paragraphs;
  bool first = true;
  for (std::size_t i = 0; i < paras.size();) {
    const report::Paragraph& p = paras[i];
    // A row number outside the row list is treated like -1, so the paragraph is kept as plain text
    // and the list is never indexed out of range.
    if (p.row < 0 || p.row >= static_cast<int>(doc.rows.size())) {
      if (!first) c.insertBlock(BlockToQt(p.fmt));
      else c.setBlockFormat(BlockToQt(p.fmt));
      InsertSpans(c, p);
      first = false;
      ++i;
      continue;
    }
    // Consecutive rows with the same number of cells make one table.
    const int cells = std::max<int>(1, static_cast<int>(doc.rows[static_cast<std::size_t>(p.row)].cellRight.size()));
    // Holds the model's row numbers in table order, so that the position of a number in it is the
    // row of the Qt table. The paragraphs of one row must stand together in the list for this to
    // hold.
    std::vector<int> rowIds;
    std::size_t j = i;
    while (j < paras.size() && paras[j].row >= 0 && paras[j].row < static_cast<int>(doc.rows.size()) &&
           static_cast<int>(doc.rows[static_cast<std::size_t>(paras[j].row)].cellRight.size()) == cells) {
      if (rowIds.empty() || rowIds.back() != paras[j].row) rowIds.push_back(paras[j].row);
      ++j;
    }
    QTextTableFormat tf;
    tf.setBorder(0.5);
    tf.setBorderBrush(Qt::black);
    tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    tf.setCellSpacing(0);
    tf.setCellPadding(2);
    QList<QTextLength> widths;
    int left = 0;
    for (int right : doc.rows[static_cast<std::size_t>(rowIds.front())].cellRight) {
      // cellRight holds right edges, not widths: edges 3000 and 7500 give columns of 200 and 300
      // units. Edges that do not increase still give a column 10 twips wide. The first row sets
      // the widths of the whole table.
      widths.append(QTextLength(QTextLength::FixedLength, std::max(10, right - left) / kTwipsPerUnit));
      left = right;
    }
    tf.setColumnWidthConstraints(widths);
    // A table follows the block the cursor is in; a block with text is
    // ended first (an empty one is the paragraph before the table).
    if (!first && !c.block().text().isEmpty()) c.insertBlock();
    QTextTable* table = c.insertTable(static_cast<int>(rowIds.size()), cells, tf);
    for (std::size_t k = i; k < j; ++k) {
      const report::Paragraph& cp = paras[k];
      const int r = static_cast<int>(std::find(rowIds.begin(), rowIds.end(), cp.row) - rowIds.begin());
      if (cp.col >= cells) continue;
      // Taking the last position in the cell puts a further paragraph of the same cell after the
      // earlier ones.
      QTextCursor cc = table->cellAt(r, cp.col).lastCursorPosition();
      if (k > i && paras[k - 1].row == cp.row && paras[k - 1].col == cp.col)
        cc.insertBlock(BlockToQt(cp.fmt));
      else
        cc.setBlockFormat(BlockToQt(cp.fmt));
      InsertSpans(cc, cp);
    }
    c = table->lastCursorPosition();
    // One step past the last cell leads into the block after the table; without it the following
    // text would land inside that cell.
    c.movePosition(QTextCursor::NextCharacter);
    first = false;
    i = j;
    // Text after a table continues in the block that follows it.
    if (i < paras.size() && (paras[i].row < 0)) {
      c.setBlockFormat(BlockToQt(paras[i].fmt));
      InsertSpans(c, paras[i]);
      ++i;
    }
  }
  c.endEditBlock();
}

report::RtfDocument ExtractRtfDocument(const QTextDocument& doc) {
  report::RtfDocument out;
  QTextFrame* root = doc.rootFrame();
  for (auto it = root->begin(); !it.atEnd(); ++it) {
    if (QTextFrame* frame = it.currentFrame()) {
      auto* table = qobject_cast<QTextTable*>(frame);
      if (!table) continue;
      const QList<QTextLength> widths = table->format().columnWidthConstraints();
      std::vector<int> rights;
      int x = 0;
      for (int col = 0; col < table->columns(); ++col) {
        // A column without a fixed width gets an equal share of 660 units: in a table of three,
        // 220 units or 3300 twips. x adds the widths up, since the model stores right edges.
        const double w = col < widths.size() && widths[col].type() == QTextLength::FixedLength ? widths[col].rawValue()
                                                                                                 : 660.0 / table->columns();
        x += static_cast<int>(std::lround(w * kTwipsPerUnit));
        rights.push_back(x);
      }
      for (int r = 0; r < table->rows(); ++r) {
        // Taken before the row is added, so it is the index the new row gets and the one its
        // paragraphs refer to.
        const int rowIndex = static_cast<int>(out.rows.size());
        out.rows.push_back(report::TableRow{rights});
        for (int col = 0; col < table->columns(); ++col) {
          const QTextTableCell cell = table->cellAt(r, col);
          if (cell.row() != r || cell.column() != col) continue;  // covered by a merged cell
          // Each block of a cell becomes a paragraph with the same row and column, which is how
          // InsertRtfDocument recognises the continuation of a cell.
          for (QTextBlock b = cell.firstCursorPosition().block(); b.isValid() && b.position() <= cell.lastPosition();
               b = b.next()) {
            report::Paragraph p;
            p.fmt = BlockFromQt(b.blockFormat());
            p.row = rowIndex;
            p.col = col;
            SpansOf(b, p);
            out.paragraphs.push_back(std::move(p));
          }
        }
      }
      continue;
    }
    const QTextBlock b = it.currentBlock();
    if (!b.isValid()) continue;
    report::Paragraph p;
    p.fmt = BlockFromQt(b.blockFormat());
    SpansOf(b, p);
    out.paragraphs.push_back(std::move(p));
  }
  return out;
}
