// "Сформировать отчет": the title page from its template with the fields
// filled, then the sections of the plan with their texts, page marks and
// pictures.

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
#include "workstation/views/fragment_picture.h"

namespace {

constexpr int kPictureWidth = 1801;  // 0.1 mm
constexpr std::string_view kTooFewQrs = "Слишком мало QRS комплексов зафиксировано.\nОперaция прекрaщенa.";
constexpr std::string_view kReplaceQuestion = " Данные отчета будут потеряны.\n Заменить?";
constexpr std::string_view kNotViewed = "Не просмотрен";

// An ECG fragment of the record centred on `step.centre`, drawn as the
// strip sends its fragments: the shown leads (all when none is chosen) at
// the step's speed and gain, the step's lead in the context band.
platform::gui::Picture DrawFragment(CQuorvelDoc& doc, const report::ReportStep& step) {
  FragmentRequest r;
  r.leads = step.leadsShown;
  if (std::all_of(r.leads.begin(), r.leads.end(), [](int v) { return v == 0; })) r.leads = {1, 1, 1};
  r.context = step.band != 0;
  r.contextLead = std::clamp(step.lead, 0, 2);
  r.speed = std::clamp(step.speed, 0, 4);
  r.gain = std::clamp(step.gain, 0, 4);
  r.centre = step.centre;
  return DrawFragmentPicture(doc, r);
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
