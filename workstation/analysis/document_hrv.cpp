#include "workstation/analysis/document_hrv.h"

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
  if (!results.bComputed) {
    auto engine = std::make_unique<CHrvEngine>();
    engine->SetProps(doc.theHRVProp);
    engine->RaschetHRV5Min(doc, results);
  }
  return results;
}

std::string ExportHrv5MinText(const HrvResults& r) {
  std::string out = " n5Мин \t SDNN \t RMSSD \t pNN50 \t TP \t VLF \t LF \t HF \t LF/HF \t Mode \t Размах\n";
  char line[256];
  for (int i = 0; i < r.nSegments && i < kHrvMaxSegments; ++i) {
    auto v = [&](int series) { return r.series[series].values[i]; };
    std::snprintf(line, sizeof line, "%d \t %d \t %d \t %d \t %d \t %d \t %d \t %d \t %.2f \t %d \t %d \n", i + 1,
                  v(HrvSeriesId::SDNN), v(HrvSeriesId::RMSSD), v(HrvSeriesId::PNN50), v(HrvSeriesId::TP),
                  v(HrvSeriesId::VLF), v(HrvSeriesId::LF), v(HrvSeriesId::HF), v(HrvSeriesId::LFHF) / 100.0,
                  v(HrvSeriesId::Mode), v(HrvSeriesId::Range));
    out += line;
  }
  std::string crlf;
  crlf.reserve(out.size() + out.size() / 8);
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
    if (IUserPrompt* prompt = doc.Prompt())
      prompt->MessageBox(kTooShortText, kCaptionProblem, MsgButtons::Ok, MsgIcon::Error);
    return;
  }
  doc.SaveExportFile(ExportHrv5MinText(results));
}
