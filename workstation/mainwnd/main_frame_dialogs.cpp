// The frame's side of its dialogs: the patient tab's pages and the record
// search, the repaints and recalculations that settings changes ask for.

#include <QApplication>

#include "platform/profile.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/mainwnd/dlg_patient_form.h"
#include "workstation/mainwnd/frame_dialogs.h"
#include "workstation/mainwnd/main_frame.h"

namespace fs = std::filesystem;

CDlgPatientFrm* CMainFrame::PatientForm() const { return m_pPatientForm.data(); }

void CMainFrame::ShowPatientPage(int page) {
  CDlgPatientFrm* form = PatientForm();
  if (!form) return;
  // Leaving the attributes page takes the patient's data first.
  if (form->Page() == 0 && page != 0 && m_pDoc->HasRecord() && !form->Attributes()->SaveToDoc()) return;
  if (m_nCurTab != kTabPatient && !ActivateTab(kTabPatient)) return;
  form->ShowPage(page);
}

int CMainFrame::PatientPage() const { return PatientForm() ? PatientForm()->Page() : 1; }

bool CMainFrame::UpdatePatientForm() {
  CDlgPatientFrm* form = PatientForm();
  if (!form || !m_pDoc->HasRecord()) return true;
  if (!form->Attributes()->SaveToDoc()) return false;
  NoteRecordInSearchList(false);
  return true;
}

void CMainFrame::NoteRecordInSearchList(bool add) {
  CDlgPatientFrm* form = PatientForm();
  if (!form || m_pDoc->PathName().empty()) return;
  StudyListEntry e;
  e.name = m_pDoc->m_patient.Name();
  e.anamnesis = m_pDoc->m_patient.Anamnesis();
  e.start = m_pDoc->m_timeStart;
  e.path = m_pDoc->PathName();
  if (add)
    form->Search()->AddOpenedRecord(e);
  else
    form->Search()->UpdateEntry(e.path, e);
}

void CMainFrame::RefreshPatientForm() {
  if (CDlgPatientFrm* form = PatientForm()) form->Attributes()->LoadFromDoc();
}

void CMainFrame::RecalcBloodPressure() {
  // The blood-pressure view recomputes its analysis when it is shown next.
  m_pDoc->m_bADDone = 0;
  if (QWidget* bp = ObjectWnd(kPaneBPGraphLeft)) bp->update();
}

void CMainFrame::RecalcHrvGraphs() {
  if (m_nCurTab == kTabHRV)
    if (QWidget* pane = ObjectWnd(kPaneHRVGraphs)) pane->update();
}

void CMainFrame::InvalidateViews() {
  for (QWidget* w : findChildren<QWidget*>()) w->update();
}

void CMainFrame::SearchFolderChanged() {
  CDlgPatientFrm* form = PatientForm();
  if (!form) return;
  form->Search()->SetSearchPath(m_strFolderSearch.string());
  // A running search stops, otherwise a new one starts.
  form->Search()->OnFind();
}
