// The classifier as a picture for the report: every mark type that has a
// row there, its long name, its value, its marks over the whole record and,
// for rows with a graph, the graph; the time strip at the top and bottom.

#include <algorithm>
#include <cstdio>

#include "platform/arith.h"
#include "platform/gui/picture.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/views/report_insert.h"
#include "workstation/views/view_zebra.h"

using namespace platform::gui;
using platform::MulDiv;

namespace {

constexpr int kPictureW = 1801;  // 0.1 mm
constexpr int kUnitH = 50;       // half a centimetre, as long as the picture fits
constexpr int kMaxHeight = 2550;
constexpr int kNamesRight = 200;
constexpr int kValuesLeft = 1680;
constexpr int kMarksLeft = 204;
constexpr int kMarksW = 1472;
constexpr COLORREF kInk = RGB(0, 0, 0);

}  // namespace

bool CViewZebra2::AddToReport() {
  IReportInsert* report = FindReportInsert(this);
  if (!report) return false;
  const Picture picture = ReportPicture();
  if (picture.IsEmpty()) return false;
  report->InsertPicture(picture, -1);
  report->InsertText("\n");
  return true;
}

Picture CViewZebra2::ReportPicture() {
  if (!m_pDoc || !m_pDoc->HasRecord() || m_pDoc->m_nSamples <= 0) return {};
  m_pDoc->CalcRateSummary();
  const CQuorvelDoc& doc = *m_pDoc;
  const auto& types = doc.m_markTypes;
  int units = 0;
  for (int t = 0; t < kMarkTypeCount; ++t) units += ZebraReportUnits(doc, t);
  // At most 25.5 cm: a longer table gets lower rows.
  const int unitH = units * kUnitH <= kMaxHeight ? kUnitH : std::max(1, kMaxHeight / std::max(1, units));
  const int height = units * unitH;
  PictureRecorder recorder({kPictureW, height + 1});
  DrawContext& dc = recorder.Dc();
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(kInk);
  dc.SelectBrush(Brush::Hollow());
  dc.SelectPen({PS_SOLID, 2, kInk});
  dc.Rectangle(0, 0, kPictureW, height + 1);
  auto markX = [&](SampleIndex pos) {
    return kMarksLeft + MulDiv(static_cast<int>(std::clamp<SampleIndex>(pos, 0, doc.m_nSamples)), kMarksW,
                               static_cast<int>(doc.m_nSamples));
  };

  std::lock_guard lock(m_pDoc->Locks().g_csMarkList);
  int y = 0;
  int lastParent = -1;
  for (int t = 0; t < kMarkTypeCount && y < height; ++t) {
    const int u = ZebraReportUnits(doc, t);
    if (u == 0) continue;
    const CMarkType& type = types[static_cast<std::size_t>(t)];
    const int rowH = u * unitH;
    const bool graph = u == 4;
    // A heavier line above the graphs, the first and last rows and where
    // the group changes (not between the rows of an ectopy group).
    const bool inEctopy = type.nParent == MarkType::SvGroup || type.nParent == MarkType::VGroup;
    if (y > 0 && (graph || t == MarkType::Patient || t == MarkType::Last || (type.nParent != lastParent && !inEctopy))) {
      dc.SelectPen({PS_SOLID, 4, kInk});
      dc.MoveTo(0, y);
      dc.LineTo(kPictureW, y);
    }
    lastParent = type.nParent;
    dc.SelectPen({PS_SOLID, 1, kInk});
    if (t == MarkType::Time || t == MarkType::Last) {
      // The time strip: a tick and the time at every full hour.
      dc.SelectFont(Arial(30));
      const std::string first = doc.FormatPosTime(0, false);
      const int minutes = std::atoi(first.substr(3, 2).c_str()), seconds = std::atoi(first.substr(6, 2).c_str());
      const SampleIndex hour = SampleIndex(3600) * doc.m_nSampleRate;
      for (SampleIndex pos = SampleIndex((3600 - minutes * 60 - seconds) % 3600) * doc.m_nSampleRate;
           pos < doc.m_nSamples; pos += hour) {
        const int x = markX(pos);
        dc.MoveTo(x, y + rowH - 12);
        dc.LineTo(x, y + rowH);
        dc.TextOut(x - 35, y + 6, doc.FormatPosTime(pos, false).substr(0, 5));
      }
    } else {
      std::string name = type.strLong.empty() || type.strLong == "..." ? type.strShort : type.strLong;
      if (t == MarkType::HeartRate) name += ", 1/мин";
      if (t >= MarkType::StLead1 && t <= MarkType::StLead3) name += ",";
      const int indent = type.nParent != 0 ? 24 : 4;
      // A long name in a smaller font, clipped at the column at worst.
      int fontH = 34;
      for (; fontH > 24; fontH -= 2) {
        dc.SelectFont(Arial(fontH));
        if (indent + 4 + dc.GetTextExtent(name).cx <= kNamesRight - 4) break;
      }
      dc.SelectFont(Arial(fontH));
      dc.SaveDC();
      dc.IntersectClipRect(0, y, kNamesRight - 2, y + rowH);
      dc.TextOut(indent + 4, y + 2, name);
      if (t >= MarkType::StLead1 && t <= MarkType::StLead3) dc.TextOut(indent + 4, y + 40, " мкВ");
      dc.RestoreDC(-1);
      dc.SelectFont(Arial(34));
      dc.TextOut(kValuesLeft + 4, y + 2, ValueText(t));
      if (graph && m_nDrawW > 0) {
        // The graph as the screen draws it, stretched over the row.
        QImage image(kLabelW + m_nDrawW, CZebraModel::kGraphH + 1, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
          QPainter painter(&image);
          DrawContext gdc(painter, ImageMetrics(image));
          gdc.SelectFont(Arial(26 * CZebraModel::kGraphH / rowH + 8));
          gdc.SetBkMode(TRANSPARENT);
          DrawGraph(gdc, t, 0);
        }
        dc.StretchImage({kMarksLeft, y + 4, kMarksLeft + kMarksW, y + rowH - 4}, image.copy(kLabelW, 0, m_nDrawW, image.height()));
      } else {
        // The marks of the type (and of the types under it).
        const int tickH = unitH * 4 / 10;
        for (const MarkRecord& m : doc.m_listMarks) {
          if (!IsValidMarkType(m.nType)) continue;
          if (m.nType != t && types[static_cast<std::size_t>(m.nType)].nParent != t) continue;
          const int x0 = markX(m.nStart);
          const int top = y + (rowH - tickH) / 2;
          dc.MoveTo(x0, top);
          dc.LineTo(x0, top + tickH);
          if (!type.bByCount || (t >= MarkType::StLead1 && t <= MarkType::StLead3)) {
            const int x1 = std::max(markX(m.End()), x0 + 1);
            dc.MoveTo(x1, top);
            dc.LineTo(x1, top + tickH);
            dc.MoveTo(x0, top + tickH / 2);
            dc.LineTo(x1, top + tickH / 2);
          }
        }
      }
    }
    y += rowH;
    dc.SelectPen({PS_SOLID, 1, kInk});
    dc.MoveTo(0, y);
    dc.LineTo(kPictureW, y);
  }
  dc.SelectPen({PS_SOLID, 2, kInk});
  dc.MoveTo(kNamesRight, 0);
  dc.LineTo(kNamesRight, height);
  dc.MoveTo(kValuesLeft, 0);
  dc.LineTo(kValuesLeft, height);
  Picture picture = recorder.Finish();
  picture.SetPhysicalSize({kPictureW * 10, (height + 1) * 10});
  return picture;
}
