/*
 * Keeps the document's 5-minute variability results and exports them as text. The block is created
 * on first request and filled by the engine when its computed flag is 0, so repeated exports reuse
 * one pass. The table is built in UTF-8 with bare line feeds, then given CR LF ends and converted
 * to Windows-1251 as the last step.
 */
#include "workstation/analysis/document_hrv.h"

#include <climits>
#include <cstdio>
#include <memory>

#include "platform/text.h"
#include "workstation/analysis/hrv_engine.h"
#include "workstation/analysis/hrv_results.h"
#include "workstation/core/quorvel_doc.h"

namespace {

constexpr std::string_view kTooShortText = "Запись слишком короткая.";

}  // namespace

HrvResults& DocumentHrv(CQuorvelDoc& doc) {
  if (!doc.m_hrv) {
    doc.m_hrv = std::make_shared<HrvResults>();
    doc.m_hrv->Clear();
  }
  return *doc.m_hrv;
}

HrvResults& EnsureHrv5Min(CQuorvelDoc& doc) {
  HrvResults& results = DocumentHrv(doc);
  // InvalidatePassResults() zeroes this flag to force a new pass.
  if (!results.bComputed) {
    auto engine = std::make_unique<CHrvEngine>();
    engine->SetProps(doc.theHRVProp);
    engine->RaschetHRV5Min(doc, results);
  }
  return results;
}

std::string ExportHrv5MinText(const HrvResults& r) {
  std::string out = " n5Мин \t SDNN \t RMSSD \t pNN50 \t TP \t VLF \t LF \t HF \t LF/HF \t Mode \t Размах\n";
  // A value that could not be computed (INT_MAX, or negative) is written
  // as "---", never as the number that stands for it.
  const auto cell = [](std::int32_t v, bool ratio) {
    if (v == INT_MAX || v < 0) return std::string("---");
    char buf[32];
    // The ratio is stored in hundredths: 150 is printed as 1.50.
    if (ratio)
      std::snprintf(buf, sizeof buf, "%.2f", v / 100.0);
    else
      std::snprintf(buf, sizeof buf, "%d", v);
    return std::string(buf);
  };
  static constexpr int kColumns[] = {HrvSeriesId::SDNN, HrvSeriesId::RMSSD, HrvSeriesId::PNN50, HrvSeriesId::TP,
                                     HrvSeriesId::VLF,  HrvSeriesId::LF,    HrvSeriesId::HF,    HrvSeriesId::LFHF,
                                     HrvSeriesId::Mode, HrvSeriesId::Range};
  for (int i = 0; i < r.nSegments && i < kHrvMaxSegments; ++i) {
    out += std::to_string(i + 1);
    for (int series : kColumns) {
      out += " \t ";
      out += cell(r.series[series].values[i], series == HrvSeriesId::LFHF);
    }
    out += " \n";
  }
  std::string crlf;
  crlf.reserve(out.size() + out.size() / 8);
  // Going byte by byte cannot split a Cyrillic letter, since UTF-8 never uses the line feed byte
  // inside a longer character.
  for (char c : out) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return platform::Utf8ToCp1251(crlf);
}

void OnExportHRV5Min(CQuorvelDoc& doc) {
  if (!doc.HasRecord()) return;
  const HrvResults& results = EnsureHrv5Min(doc);
  if (results.nSegments <= 0) {
    // Without a prompt object, as a headless owner may have it, the export ends silently and no
    // file is written.
    if (IUserPrompt* prompt = doc.Prompt())
      prompt->MessageBox(kTooShortText, kCaptionProblem, MsgButtons::Ok, MsgIcon::Error);
    return;
  }
  doc.SaveExportFile(ExportHrv5MinText(results));
}
