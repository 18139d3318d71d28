// Text exports of the record's lists: the R-R intervalogram, the ECG of the
// shown window and the blood-pressure values (with the dumps of the shown
// pressure trace). Files are Windows-1251 text with CR LF line ends, written
// through a temporary file so that a failed export never leaves half a file.

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "platform/fileio.h"
#include "platform/oletime.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "workstation/core/doc_messages.h"
#include "workstation/core/quorvel_doc.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFileBusyText = "Файл  занят";
constexpr std::string_view kNoBpText = "Нет данных артериального давления";

// UTF-8 text with "\n" line ends -> the bytes of the file.
std::string ToFileText(std::string_view utf8) {
  // Input must use a bare "\n", since an existing CR LF would come out as CR CR LF.
  std::string crlf;
  crlf.reserve(utf8.size() + utf8.size() / 16);
  for (char c : utf8) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return platform::Utf8ToCp1251(crlf);
}

// Formats one piece of at most 255 characters onto `out`; longer output is cut. snprintf returns
// the length it would have needed, hence the min, and a negative result on error appends nothing.
template <class... Args>
void Append(std::string& out, const char* format, Args... args) {
  char line[256];
  const int n = std::snprintf(line, sizeof line, format, args...);
  if (n > 0) out.append(line, static_cast<std::size_t>(std::min<int>(n, sizeof line - 1)));
}

// Confirmed and unconfirmed forms share a letter, so the export does not tell them apart.
char ClassLetter(std::int32_t beatClass) {
  switch (beatClass) {
    case BeatClass::Normal: case BeatClass::NormalUnconfirmed: return 'N';
    case BeatClass::Blocked: return 'B';
    case BeatClass::Supraventricular: case BeatClass::SupraventricularUnconfirmed: return 'S';
    case BeatClass::Ventricular: case BeatClass::VentricularUnconfirmed: return 'V';
    case BeatClass::Fusion: return 'F';
    case BeatClass::Paced: return 'P';
    case BeatClass::Artefact: case BeatClass::ArtefactUnconfirmed: return 'A';
    default: return '?';
  }
}

// Names the step from one beat to the next. Going from N into V or S gives "iV" or "iS", coming
// back gives "pV" or "pS", and other pairs are the two letters as they stand, such as "VV".
std::string PairText(char prev, char cur) {
  std::string pair{prev, cur};
  if (pair == "NV") return "iV";
  if (pair == "VN") return "pV";
  if (pair == "NS") return "iS";
  if (pair == "SN") return "pS";
  return pair;
}

}  // namespace

std::string CQuorvelDoc::ExportRRText() const {
  std::string out = "Time\t R-R\t OK?\t Tip\t J80\t  J80\t  J80\n";
  out.reserve(out.size() + m_listQRS.size() * 48);
  // The first beat has no predecessor, so a normal one there is labelled "?N".
  char prev = '?';
  for (const QrsBeatRecord& q : m_listQRS) {
    const bool ok = q.nClass != BeatClass::Artefact && q.nClass != BeatClass::ArtefactUnconfirmed &&
                    (q.nFlags & QrsBeatRecord::kFlagsUnusable) == 0;
    const char cur = ClassLetter(q.nClass);
    // The template number is the 1-based place of the beat's slot in m_nShabOrder, not the slot
    // itself; 0 means the beat has no valid slot.
    int shown = 0;
    if (q.nShab >= 0 && q.nShab < kShabSlots) {
      auto it = std::find(m_nShabOrder.begin(), m_nShabOrder.end(), q.nShab);
      if (it != m_nShabOrder.end()) shown = 1 + static_cast<int>(it - m_nShabOrder.begin());
    }
    // Unusable beats keep zeros in these columns; for the others a difference of 20 prints as 100.
    int j80[3] = {};
    if (ok)
      for (int l = 0; l < 3; ++l) j80[l] = (q.nST[l] - q.nIso[l]) * 5;
    // One frame is 1/400 s, so position 4000 prints as 10.000. An R-R under 100 is raised to 100.
    Append(out, "%.3f\t %d\t %d\t %s_%.2d\t %d\t  %d\t  %d\n", q.nPos * 0.0025, std::max(q.nRR, 100), ok ? 1 : 0,
           PairText(prev, cur).c_str(), shown, j80[0], j80[1], j80[2]);
    prev = cur;
  }
  return ToFileText(out);
}

std::string CQuorvelDoc::ExportEcgText() const {
  std::string out = "400Hz   200px/mv\n";
  // Centres the window on the current position: 8000 with a window of 4000 starts at 6000.
  SampleIndex pos = m_nCurPos - m_nWindow / 2;
  SampleIndex width = m_nWindow;
  // Samples are interleaved three to a frame. If no window is available, the text is just its
  // heading line.
  if (const std::int16_t* s = GetSampleWindow(pos, width)) {
    for (SampleIndex i = 0; i < width; ++i)
      Append(out, "%d\t %d\t %d\t %d\t\n", static_cast<int>(i), s[i * 3], s[i * 3 + 1], s[i * 3 + 2]);
  }
  return ToFileText(out);
}

std::string CQuorvelDoc::ExportBPText() const {
  std::string out;
  for (const S_AD& m : m_listAD) {
    // nTime counts frames; the division drops the part below one second before the start time is
    // added.
    const platform::DateTime t = platform::LocalTime(m_timeStart + m.nTime / kSampleRate);
    char when[32];
    std::snprintf(when, sizeof when, "%.2d.%.2d.%d %.2d:%.2d", t.day, t.month, t.year, t.hour, t.minute);
    Append(out, "%s\t %d\t %d\n", when, m.nSys, m.nDia);
  }
  return ToFileText(out);
}

// The pressure export stays enabled without a record because OnExportBP reports an empty list
// itself.
bool CQuorvelDoc::OnUpdateExport(int commandId) const {
  switch (commandId) {
    case ID_EXPORT_RR: case ID_EXPORT_ECG: case ID_EXPORT_EXCEL:
      return HasRecord();
    default:
      return true;
  }
}

// Also returns false when the user cancels, but only a failed write shows a message.
bool CQuorvelDoc::SaveExportFile(std::string_view bytes) {
  if (!m_services.prompt) return false;
  const std::optional<fs::path> path = m_services.prompt->ChooseSaveFile();
  if (!path) return false;
  if (!platform::WriteFileAtomic(*path, bytes)) {
    ShowMessage(kFileBusyText, kCaptionProblem, MsgIcon::Error);
    return false;
  }
  return true;
}

void CQuorvelDoc::OnExportRR() {
  if (HasRecord()) SaveExportFile(ExportRRText());
}

void CQuorvelDoc::OnExportEcg() {
  if (HasRecord()) SaveExportFile(ExportEcgText());
}

void CQuorvelDoc::OnExportBP(std::span<const std::int16_t> curve, int measurement) {
  if (m_listAD.empty()) {
    ShowMessage(kNoBpText, kCaptionProblem, MsgIcon::Error);
    return;
  }
  // Cancelling or failing the first file skips the trace dumps too, as does a negative
  // `measurement`.
  if (!SaveExportFile(ExportBPText()) || measurement < 0) return;

  // The shown pressure trace, raw and as text, in the program folder.
  char suffix[16];
  // `measurement` counts from 0, so the first one gives "_001".
  std::snprintf(suffix, sizeof suffix, "_%.3d", measurement + 1);
  const fs::path base = platform::ProgramFolder() / (m_strPathName.stem().string() + suffix);
  std::string raw;
  std::string text;
  raw.reserve(curve.size() * 2);
  for (std::size_t i = 0; i < curve.size(); ++i) {
    // Going through unsigned gives a well-defined low byte first: -2 is written as FE FF.
    const auto v = static_cast<std::uint16_t>(curve[i]);
    raw += static_cast<char>(v & 0xFF);
    raw += static_cast<char>(v >> 8);
    Append(text, "%d,", curve[i]);
    if (i % 16 == 0) text += '\n';
  }
  fs::path bp = base;
  // Appending keeps a dot inside the record's name, where replacing the extension would cut the
  // name there.
  bp += ".bp";
  fs::path h = base;
  h += ".h";
  // If the raw file fails, the text file is not tried, so at most one message appears.
  if (!platform::WriteFileAtomic(bp, raw) || !platform::WriteFileAtomic(h, ToFileText(text)))
    ShowMessage(kFileBusyText, kCaptionProblem, MsgIcon::Error);
}
