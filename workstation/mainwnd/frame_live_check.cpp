// The frame's live ECG check: the recorder streams its ECG into the live
// view, which takes the frame's main area until the check is stopped; the
// recording "KontrolECG.tmp" then opens as the document.

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "workstation/core/program_identity.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/mainwnd/frame_commands.h"
#include "workstation/mainwnd/frame_dialogs.h"
#include "workstation/mainwnd/main_frame.h"
#include "workstation/mainwnd/recorder_link.h"
#include "workstation/mainwnd/ui_text.h"
#include "workstation/mainwnd/view_input.h"
#include "workstation/mainwnd/wizard_device_list.h"
#include "workstation/recorder/bt_device_list.h"
#include "workstation/recorder/live_ecg.h"
#include "workstation/recorder/live_input.h"
#include "workstation/recorder/recorder_commands.h"

namespace fs = std::filesystem;

namespace {

constexpr char kLiveBusy[] = "Проблема, Канал связи занят: чтение исследования.";
constexpr char kNoAnswer[] = " Нет ответа от устройства ";

}  // namespace

CViewInput* FrameDialogs::LiveView() const { return m_pLiveView.data(); }

void FrameDialogs::OnEcgControl() {
  CMainFrame& f = m_frame;
  if (f.m_bLiveEcg) return;
  CQuorvelDoc& doc = f.Document();
  // The previous check's record goes without a question; any other asks.
  if (!doc.m_bNoStore && !doc.SaveModified()) return;
  if (f.m_bReading) {
    f.m_prompt.MessageBox(kLiveBusy, "Проблема", MsgButtons::Ok, MsgIcon::Error);
    return;
  }
  // One recorder of ours is taken at once; otherwise the user chooses.
  const std::vector<BtDevice>& list = f.m_devices.m_devices;
  int own = -1, ownCount = 0;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (IsOwnRecorder(list[i])) {
      own = static_cast<int>(i);
      ++ownCount;
    }
  if (ownCount == 1) {
    f.m_nCurSel = own;
  } else {
    // The device-choice sheet: the wizards' device page; Finish takes one
    // of our own recorders.
    QDialog dlg(&f);
    dlg.setObjectName("CSheet_ECG");
    dlg.setWindowTitle(Tr("Контроль ЭКС"));
    auto* v = new QVBoxLayout(&dlg);
    auto* title = new QLabel(Tr("Контроль ЭКС. Выбор прибора."));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    v->addWidget(title);
    auto* devices = new WizardDeviceList(f.Link().antenna.get(), &f.m_devices, &f.m_nCurSel);
    v->addWidget(devices, 1);
    auto* buttons = new QDialogButtonBox;
    QPushButton* finish = buttons->addButton(Tr("Готово"), QDialogButtonBox::AcceptRole);
    buttons->addButton(Tr("Выход"), QDialogButtonBox::RejectRole);
    v->addWidget(buttons);
    const auto enableFinish = [finish, devices] { finish->setEnabled(devices->OwnRecorderSelected()); };
    enableFinish();
    QObject::connect(devices, &WizardDeviceList::selectionChanged, finish, enableFinish);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    dlg.resize(520, 380);
    if (wizardHook) wizardHook(&dlg);
    if (dlg.exec() != QDialog::Accepted || !devices->OwnRecorderSelected()) return;
  }
  if (f.m_nCurSel < 0 || static_cast<std::size_t>(f.m_nCurSel) >= list.size()) return;
  const BtDevice device = list[static_cast<std::size_t>(f.m_nCurSel)];

  auto view = std::make_unique<CViewInput>(&doc, f.m_services.programFolder / kLiveRecordFile);
  auto live = std::make_unique<LiveEcgSession>(*f.Link().antenna, view->Sink());
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool started = live->Start(device, f.m_bLiveOnAlt ? RecCmd::LiveOnAlt : RecCmd::LiveOn);
  QApplication::restoreOverrideCursor();
  if (!started) {
    f.m_prompt.MessageBox(kNoAnswer, "", MsgButtons::Ok, MsgIcon::Warning);
    return;
  }
  // The open record is released before the recording starts: it may be
  // the previous check's file, which is about to be written again.
  const fs::path record = f.m_services.programFolder / kLiveRecordFile;
  std::error_code ec;
  if (doc.m_bNoStore || (doc.HasRecord() && fs::equivalent(doc.PathName(), record, ec))) doc.OnCloseDocument();
  doc.m_listQRS.clear();
  doc.m_listMarks.clear();
  // The view takes the main area; the tab tree waits aside.
  m_pRootWidget = f.takeCentralWidget();
  if (m_pRootWidget) m_pRootWidget->hide();
  view->SetGeneration(live->Generation());
  m_pLiveView = view.release();
  f.setCentralWidget(m_pLiveView);
  m_pLiveView->show();
  m_pLiveView->StartCheck();
  m_pLive = std::move(live);
  f.m_bLiveEcg = 1;
  f.m_nTabCmd = TabToolbarCommands(kTabPatient, true, Qen7Edition());
  f.FillToolBar(f.m_wndToolBar, f.m_nTabCmd);
}

void FrameDialogs::OnEcgStop() {
  CMainFrame& f = m_frame;
  if (!f.m_bLiveEcg) return;
  // The thread ends before command 17 and the closing of the link.
  if (m_pLive) m_pLive->Stop();
  m_pLive.reset();
  if (m_pLiveView) {
    m_pLiveView->StopCheck();
    QWidget* view = f.takeCentralWidget();
    delete view;
  }
  if (m_pRootWidget) {
    f.setCentralWidget(m_pRootWidget);
    m_pRootWidget->show();
  }
  f.m_bLiveEcg = 0;
  f.m_nTabCmd = TabToolbarCommands(f.m_nCurTab, false, Qen7Edition());
  f.FillToolBar(f.m_wndToolBar, f.m_nTabCmd);
  // The recording opens as a record that is not to be stored.
  CQuorvelDoc& doc = f.Document();
  doc.m_bNoStore = 1;
  const bool opened = doc.OnOpenDocument(f.m_services.programFolder / kLiveRecordFile);
  doc.m_bNoStore = 1;
  f.m_bTitleDone = 0;
  f.TitleStep();
  if (opened) {
    f.ActivateTab(kTabPatient);
    f.ShowPatientPage(0);
  }
}
