/*
 * Sets the document up from its profile, passes notices to the registered views and routes command
 * ids to the handlers. The profile and the prompt are optional: without them the defaults stay and
 * questions get a fixed answer. Views are held as plain pointers, so a view has to be removed
 * before it is destroyed.
 */
#include "workstation/core/quorvel_doc.h"

#include <algorithm>

#include "workstation/core/program_identity.h"
#include "workstation/core/doc_messages.h"
#include "workstation/core/lead_names.h"
#include "workstation/core/text_catalogue.h"

CQuorvelDoc::CQuorvelDoc(DocumentServices services) : m_services(services) {
  // Each place starts with its own slot; zero initialisation alone would make all places point at
  // slot 0.
  for (int i = 0; i < kShabSlots; ++i) m_nShabOrder[i] = i;
  if (m_services.profile) {
    const platform::Profile& p = *m_services.profile;
    m_strClinic = p.GetString("Settings", "Clinika");
    m_strDoctor = p.GetString("Settings", "Doctor");
    m_strAssistant = p.GetString("Settings", "Assistent");
    m_strPlace = p.GetString("Settings", "Mesto");
    for (int lead = 0; lead < 3; ++lead) {
      std::string name = p.GetString("Settings", "Ch" + std::to_string(lead));
      m_strLeadName[lead] = name.empty() ? DefaultLeadName(lead) : name;
    }
  }
  LoadOptions();
  // Has to follow the lead names and LoadOptions, since the type names are built from the lead
  // names and the pause thresholds.
  InitMarkTypes();
  SetQen7Edition(IsQen7ExeName(GetExeName()));
}

CQuorvelDoc::~CQuorvelDoc() = default;

bool CQuorvelDoc::SaveSettingTexts() const {
  // Having no profile counts as success, because there is nowhere to write.
  if (!m_services.profile) return true;
  platform::Profile& p = *m_services.profile;
  bool ok = p.WriteString("Settings", "Clinika", m_strClinic);
  // The write stands before "&& ok", so an earlier failure does not skip it: the remaining texts
  // are still written and the result stays false.
  ok = p.WriteString("Settings", "Doctor", m_strDoctor) && ok;
  ok = p.WriteString("Settings", "Assistent", m_strAssistant) && ok;
  ok = p.WriteString("Settings", "Mesto", m_strPlace) && ok;
  for (int lead = 0; lead < 3; ++lead)
    ok = p.WriteString("Settings", "Ch" + std::to_string(lead), m_strLeadName[static_cast<std::size_t>(lead)]) && ok;
  return ok;
}

void CQuorvelDoc::SetFrame(IDocumentFrame* frame, platform::MessageSink* frameSink) {
  m_services.frame = frame;
  m_services.frameSink = frameSink;
}

void CQuorvelDoc::AddView(IDocumentView* view) {
  // Null and repeated views are ignored, so a view gets each notice once.
  if (view && std::find(m_views.begin(), m_views.end(), view) == m_views.end()) m_views.push_back(view);
}

void CQuorvelDoc::RemoveView(IDocumentView* view) { std::erase(m_views, view); }

void CQuorvelDoc::SendToViews(std::uint32_t code, std::int64_t wParam, std::int64_t lParam) {
  // A copy, so that a view may unregister while it handles the notice.
  const std::vector<IDocumentView*> views = m_views;
  // Each view is looked up again in the live list, so one removed by an earlier handler is not
  // called through a stale pointer. A view added during the loop first hears the next notice.
  for (IDocumentView* view : views)
    if (std::find(m_views.begin(), m_views.end(), view) != m_views.end())
      view->OnDocumentMessage(code, wParam, lParam);
}

MsgResult CQuorvelDoc::ShowMessage(std::string_view text, std::string_view caption, MsgIcon icon,
                                   MsgButtons buttons) {
  if (m_services.prompt) return m_services.prompt->MessageBox(text, caption, buttons, icon);
  // With nobody to ask, a yes/no question is answered No, so an action that needs a Yes does not
  // go ahead.
  return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel ? MsgResult::No : MsgResult::Ok;
}

void CQuorvelDoc::InitMarkTypes() {
  MarkTypeNaming naming;
  naming.leadNames = m_strLeadName;
  naming.pause1Ms = thePauseOpt.nPause1;
  naming.pause2Ms = thePauseOpt.nPause2;
  std::string stPrefix = g_arrMessages[78];
  // An empty catalogue text keeps the built-in prefix.
  if (!stPrefix.empty()) naming.stEpisodePrefix = stPrefix;
  ::InitMarkTypes(m_markTypes, naming);
}

// True means that the id belongs to the document, not that the action succeeded: the results of
// the two cuts are dropped, so a declined cut also returns true.
bool CQuorvelDoc::OnCommand(int commandId) {
  switch (commandId) {
    case ID_ISO_FILTER:
    case ID_MIO_FILTER: {
      // The reference picks the flag to flip, so both filters share the toggle and the notice,
      // which does not say which one changed.
      int& flag = commandId == ID_ISO_FILTER ? m_bIsoFilter : m_bMioFilter;
      flag = flag ? 0 : 1;
      SendToViews(UWM_FILTERS_CHANGED, 0, 0);
      return true;
    }
    case ID_MIN_NN:
    case ID_MAX_NN:
    case ID_MIN_HR:
    case ID_MAX_HR:
    case ID_MIN_RR:
    case ID_MAX_RR:
      OnJumpToExtreme(commandId);
      return true;
    case ID_RESTORE_ANALYSIS:
      OnRestoreAnalysis();
      return true;
    case ID_DELETE_FILE_START:
      OnDeleteFileStart();
      return true;
    case ID_DELETE_FILE_END:
      OnDeleteFileEnd();
      return true;
    case ID_GO_TO_TIME:
      OnGoToTime();
      return true;
    case ID_EXPORT_RR:
      OnExportRR();
      return true;
    case ID_EXPORT_ECG:
      OnExportEcg();
      return true;
    case ID_EXPORT_BP:
      // With the trace the blood-pressure view shows, when it shows one.
      OnExportBP(m_bpCurve, m_bpCurve.empty() ? -1 : m_nBpCurveMeasurement);
      return true;
    case ID_TIME_SEQ_ANALYSIS:
      OnTimeSeqAnalysis();
      return true;
    default:
      return false;
  }
}
