// "Сформировать отчет": the title page from its template with the fields
// filled, then the sections of the plan with their texts, page marks and
// pictures.

#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <climits>
#include <cmath>

#include "workstation/analysis/trend_hrv.h"
#include "workstation/core/lead_names.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/core/text_catalogue.h"
#include "workstation/report/report_fields.h"
#include "workstation/report/report_plan.h"
#include "workstation/report/report_templates.h"
#include "workstation/report/ui/report_bridge.h"
#include "workstation/report/ui/report_charts.h"
#include "workstation/report/ui/report_picture.h"
#include "workstation/report/ui/view_report.h"

namespace {

constexpr int kPictureWidth = 1801;  // 0.1 mm
constexpr std::string_view kTooFewQrs = "Слишком мало QRS комплексов зафиксировано.\nОперaция прекрaщенa.";
constexpr std::string_view kReplaceQuestion = " Данные отчета будут потеряны.\n Заменить?";
constexpr std::string_view kNotViewed = "Не просмотрен";

// An ECG fragment of the record centred on `step.centre`: the shown leads
// at the step's speed and gain on millimetre paper, the start time above.
platform::gui::Picture DrawFragment(const CQuorvelDoc& doc, const report::ReportStep& step) {
  static constexpr int kSpeedMm[5] = {5, 10, 25, 50, 100};
  static constexpr int kGainMm[5] = {2, 5, 10, 20, 40};
  const int speed = kSpeedMm[std::clamp(step.speed, 0, 4)];
  const int gain = kGainMm[std::clamp(step.gain, 0, 4)];
  int leads = 0;
  for (int s : step.leadsShown) leads += s != 0;
  if (leads == 0) leads = 3;
  const int laneH = 150, top = 40;
  const int height = top + leads * laneH + (step.band ? 15 : 0);
  // Frames across the picture: 180.1 mm at `speed` mm/s.
  const std::int64_t span = std::int64_t(kPictureWidth) * kSampleRate / (10 * speed);
  std::int64_t start = std::max<std::int64_t>(0, step.centre - span / 2);
  if (doc.m_nSamples > span) start = std::min(start, doc.m_nSamples - span);

  platform::gui::PictureRecorder rec({kPictureWidth, height});
  QPainter& p = rec.Dc().Painter();
  p.setPen(QPen(QColor(255, 200, 200), 1));
  for (int x = 0; x <= kPictureWidth; x += 50) p.drawLine(x, top, x, height);
  for (int y = top; y <= height; y += 50) p.drawLine(0, y, kPictureWidth, y);
  p.setPen(QPen(Qt::black, 2));
  p.drawRect(0, top, kPictureWidth - 1, height - top - 1);
  QFont font("Arial");
  font.setPixelSize(28);
  p.setFont(font);
  p.drawText(QPointF(5, 28), QString::fromStdString(doc.FormatPosTime(start, true) + "   " + std::to_string(speed) +
                                                    " мм/с, " + std::to_string(gain) + " мм/мВ"));
  const std::span<const std::int16_t> samples = doc.Samples();
  const std::int64_t frames = static_cast<std::int64_t>(samples.size() / 3);
  const double unitsPerAdc = gain * 10.0 / doc.m_nAdcPerMv;
  int lane = 0;
  for (int lead = 0; lead < 3; ++lead) {
    if (step.leadsShown[static_cast<std::size_t>(lead)] == 0 && leads != 3) continue;
    const double base = top + lane * laneH + laneH * 0.6;
    p.setPen(Qt::black);
    p.drawText(QPointF(8, top + lane * laneH + 30), QString::fromStdString(doc.m_strLeadName[static_cast<std::size_t>(lead)]));
    p.setPen(QPen(QColor(0, 0, 120), 2.5));
    // One point per picture unit (0.1 mm) is finer than any printer shows.
    QPolygon line;
    const std::int64_t end = std::min(frames, start + span);
    for (int x = 0; x < kPictureWidth; ++x) {
      const std::int64_t f = start + std::int64_t(x) * span / kPictureWidth;
      if (f >= end) break;
      const double y = base - samples[static_cast<std::size_t>(f * 3 + lead)] * unitsPerAdc;
      line << QPoint(x, static_cast<int>(std::lround(std::clamp(y, double(top), double(height)))));
    }
    p.drawPolyline(line);
    ++lane;
  }
  return rec.Finish();
}

}  // namespace

// The record counts as viewed once its report is made or printed.
void CQuorvelView::MarkViewed() {
  if (m_doc.m_patient.Anamnesis() != kNotViewed) return;
  // The patient form reads the document's patient when it is shown.
  m_doc.m_patient.SetAnamnesis("");
  m_doc.SetModifiedFlag();
}

void CQuorvelView::RunStep(const report::ReportStep& step) {
  using report::StepKind;
  switch (step.kind) {
    case StepKind::Text:
      AppendText(step.text, ReportTextFormat());
      break;
    case StepKind::PageMark: {
      // A mark stands on a line of its own.
      QTextCursor c = EndCursor();
      if (!c.block().text().isEmpty()) c.insertBlock();
      c.insertText(QStringLiteral("new page"), ReportPageMarkFormat());
      c.insertBlock();
      break;
    }
    case StepKind::Classifier:
      if (m_sources.classifier) {
        setTextCursor(EndCursor());
        InsertPicture(m_sources.classifier(), -1);
      }
      break;
    case StepKind::Tables:
      if (m_sources.tables) {
        setTextCursor(EndCursor());
        m_sources.tables(*this);
      }
      break;
    case StepKind::TrendPage:
    case StepKind::Fragment: {
      const bool fragment = step.kind == StepKind::Fragment;
      const platform::gui::Picture pic =
          fragment ? DrawFragment(m_doc, step)
                   : report::RecordReportPicture(600, 6010, [&](platform::gui::DrawContext& dc) {
                       report::DrawTrendPage(dc, m_doc, 601, step.selector);
                     });
      QTextCursor c = EndCursor();
      const std::int64_t span = std::int64_t(kPictureWidth) * kSampleRate / 250;
      InsertReportPicture(c, MakeReportPicture(pic, fragment ? std::max<std::int64_t>(0, step.centre - span / 2) : -1),
                          ReportCaptionFormat());
      c.insertBlock(QTextBlockFormat(), ReportCaptionFormat());
      if (!step.text.empty()) {
        c.insertText(QString::fromStdString(step.text), ReportCaptionFormat());
        c.insertBlock(QTextBlockFormat(), ReportCaptionFormat());
        c.insertBlock(QTextBlockFormat(), ReportCaptionFormat());
      }
      break;
    }
  }
}

void CQuorvelView::OnBuildReport(bool askReplace) {
  if (!m_doc.HasRecord()) return;
  IUserPrompt* prompt = m_doc.Prompt();
  if (m_doc.m_listQRS.size() <= 2) {
    if (prompt) prompt->MessageBox(kTooFewQrs, kCaptionProblem, MsgButtons::Ok, MsgIcon::Error);
    return;
  }
  bool replace = true;
  if (askReplace && document()->characterCount() > 3) {
    const MsgResult r =
        prompt ? prompt->MessageBox(kReplaceQuestion, "kx7", MsgButtons::YesNoCancel, MsgIcon::Question) : MsgResult::Yes;
    if (r == MsgResult::Cancel) return;
    replace = r == MsgResult::Yes;
  }
  MarkViewed();

  WaitCursor wait(prompt);
  setUpdatesEnabled(false);
  m_doc.CalcMarkStatistics();
  const bool extended = m_doc.m_nReportCheck[27] != 0;
  std::optional<report::RtfDocument> title = report::LoadTemplate(report::TitleTemplateId(TheTextCatalogue().Language(), extended));
  if (replace) clear();
  QTextCursor c = EndCursor();
  if (!replace && !document()->isEmpty()) c.insertBlock();
  if (title) {
    report::ApplyReportFields(*title, report::FillReportFields(m_doc, extended));
    InsertRtfDocument(c, *title);
  }
  // Sections whose pictures no view gives here write nothing, so page marks
  // that would follow one another with nothing between are written once.
  bool lastWasMark = false;
  for (const report::ReportStep& step : report::PlanReportSections(m_doc)) {
    if (step.kind == report::StepKind::Tables && !m_sources.tables) continue;
    if (step.kind == report::StepKind::Classifier && !m_sources.classifier) continue;
    const bool mark = step.kind == report::StepKind::PageMark;
    if (mark && lastWasMark) continue;
    RunStep(step);
    lastWasMark = mark;
  }
  // The stored form of the pictures (their PNG) is made now, on several
  // threads, so that saving the report later is quick.
  PrepareStoredPictures(*document());
  moveCursor(QTextCursor::Start);
  setUpdatesEnabled(true);
  m_bLoaded = true;
  document()->setModified(true);
  m_doc.SetModifiedFlag();
}
