/*
 * Runs the frame commands that open dialogs, wizards or external programs, and passes others on to
 * the view of a pane. Install registers the handlers and many of their update rules; the handlers
 * then work on the frame's shared state, such as the current tab, the ratio table, the folders and
 * the document. A settings command fills a model from the document, lets a modal dialog edit it,
 * stores it back and then calls StoreSettings. A record that was read goes through the
 * openDocument service, and a posted kNotifyRecordRead follows when it opened.
 */
#include "workstation/mainwnd/frame_dialogs.h"
#include "workstation/mainwnd/ui_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <fstream>

#include "platform/paths.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "workstation/core/program_identity.h"
#include "workstation/analysis/trend_hrv.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/mainwnd/dlg_analiz_sheet.h"
#include "workstation/mainwnd/dlg_interval.h"
#include "workstation/mainwnd/dlg_navigation.h"
#include "workstation/mainwnd/dlg_palette.h"
#include "workstation/mainwnd/dlg_patients_list.h"
#include "workstation/mainwnd/dlg_read_qen7.h"
#include "workstation/mainwnd/dlg_select_folder.h"
#include "workstation/mainwnd/dlg_settings.h"
#include "workstation/mainwnd/frame_command_rules.h"
#include "workstation/mainwnd/frame_commands.h"
#include "workstation/mainwnd/frame_messages.h"
#include "workstation/mainwnd/hosted_views.h"
#include "workstation/mainwnd/main_frame.h"
#include "workstation/mainwnd/new_study_wizard.h"
#include "workstation/mainwnd/view_input.h"
#include "workstation/recorder/live_ecg.h"
#include "workstation/mainwnd/read_study_wizard.h"
#include "workstation/mainwnd/splitter_ratio.h"
#include "workstation/views/dlg_split_template.h"
#include "workstation/views/template_commands.h"
#include "workstation/views/view_lenta.h"
#include "workstation/views/view_list.h"
#include "workstation/views/view_zebra.h"

namespace fs = std::filesystem;
namespace gui = platform::gui;

namespace {

constexpr std::string_view kNoMonprog =
    " Программа для программирования монитора отсутствует.\n monprog.exe необходимо поместить в каталог Quorvel.exe";
constexpr std::string_view kNoTapeload =
    " Программа для регистратора отсутствует.\n tapeload.exe необходимо поместить в каталог Quorvel.exe";
constexpr std::string_view kNoRecconv =
    " Программа чтения отсутствует.\n recconv.exe необходимо поместить в каталог Quorvel.exe";
constexpr std::string_view kLinkBusy = "Проблема, Канал связи занят: чтение исследования.";

// Both filters are label|pattern pairs closed by "||" and offer the same three entries. Only the
// order differs: records come first for the search folder, folders alone for the other two.
constexpr char kFilterSearch[] = "Файлы Холтер (*.kx7)|*.kx7|Показать только каталоги|.|Все файлы (*.*)|*.*||";
constexpr char kFilterOther[] = "Показать только каталоги|.|Файлы Холтер (*.kx7)|*.kx7|Все файлы (*.*)|*.*||";

// A picture of electrode places: the chest with the numbered places.
class ElectrodePicture : public QWidget {
 public:
  ElectrodePicture(bool alternative, QWidget* parent) : QWidget(parent), m_alt(alternative) {
    setMinimumSize(426, 296);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(255, 255, 255));
    for (int half = 0; half < 2; ++half) {
      // The widget is split into two equal halves, chest on the left and back on the right, each
      // with a margin of 10. At the minimum width of 426 each box is 213 - 20 = 193 wide.
      const QRectF box(half * width() / 2.0 + 10, 10, width() / 2.0 - 20, height() - 20);
      p.setPen(QPen(QColor(120, 120, 120), 2));
      p.setBrush(QColor(250, 236, 222));
      p.drawRoundedRect(box.adjusted(box.width() * 0.15, 0, -box.width() * 0.15, 0), 40, 40);
      p.setPen(QColor(60, 60, 60));
      p.drawText(box.adjusted(0, 4, 0, 0), Qt::AlignHCenter | Qt::AlignTop, half ? "спина" : "грудь");
      // The back stays without places in the standard picture; the alternative one marks both
      // halves.
      if (half == 1 && !m_alt) continue;
      // Three bipolar leads: red (+) and white (-) pairs, green (ground).
      const QPointF c = box.center();
      const std::pair<QPointF, QColor> places[] = {
          {c + QPointF(-30, -70), QColor(230, 230, 230)}, {c + QPointF(-30, 30), QColor(220, 40, 40)},
          {c + QPointF(30, -70), QColor(230, 230, 230)},  {c + QPointF(45, 40), QColor(220, 40, 40)},
          {c + QPointF(0, -40), QColor(230, 230, 230)},   {c + QPointF(0, 60), QColor(220, 40, 40)},
          {c + QPointF(50, 85), QColor(40, 160, 60)}};
      // Restarts for each half, so the places are numbered 1 to 7 on either side.
      int n = 1;
      for (const auto& [at, colour] : places) {
        p.setBrush(colour);
        p.setPen(QColor(40, 40, 40));
        p.drawEllipse(at, 9, 9);
        p.drawText(QRectF(at.x() - 9, at.y() - 9, 18, 18), Qt::AlignCenter, QString::number(n++));
      }
    }
  }

 private:
  bool m_alt;
};

QDialog* MakeElectrodeWindow(QWidget* parent, const QString& caption, bool alternative) {
  auto* dlg = new QDialog(parent);
  dlg->setObjectName(alternative ? "CDlgElectrodesAlt" : "CDlgElectrodes");
  dlg->setWindowTitle(caption);
  auto* layout = new QVBoxLayout(dlg);
  layout->addWidget(new ElectrodePicture(alternative, dlg));
  auto* ok = new QPushButton(Tr("OK"), dlg);
  // OK hides the window and does not destroy it, because the same window is shown again by the
  // next OnElectrodes.
  QObject::connect(ok, &QPushButton::clicked, dlg, &QDialog::hide);
  layout->addWidget(ok, 0, Qt::AlignRight);
  dlg->hide();
  return dlg;
}

void CentreOn(QWidget* w, QWidget* on) {
  // The size has to be settled first, as the move below reads width() and height().
  w->adjustSize();
  const QPoint c = on->geometry().center();
  w->move(c.x() - w->width() / 2, c.y() - w->height() / 2);
}

}  // namespace

FrameDialogs::FrameDialogs(CMainFrame& frame) : m_frame(frame) {
  // The electrode windows of the edition, created hidden.
  m_pDlgElectrodes = MakeElectrodeWindow(&frame,
                                         Qen7Edition() ? "Расположение электродов" : "Расположение электродов мужчина",
                                         false);
  m_pDlgElectrodesAlt = MakeElectrodeWindow(&frame, "", true);
  // The menu handlers reach the wizards and the import through these members and test them before
  // the call, so one can be replaced or emptied without touching OnNewStudy or OnReadStudy.
  readStudyWizard = [this] { RunReadStudyWizard(); };
  newStudyWizard = [this] { RunNewStudyWizard(); };
  importMonitorFiles = [this] { RunMonitorImport(); };
}

// Opens a record that was just read and returns whether that worked. The frame is notified only
// after a successful open; without an openDocument service nothing is opened and the result is
// false.
bool FrameDialogs::OpenReadRecord(const fs::path& record) {
  CMainFrame& f = m_frame;
  if (!f.m_services.openDocument || !f.m_services.openDocument(record)) return false;
  platform::WindowMessage m;
  m.code = UWM_FRAME_NOTIFY;
  m.wParam = kNotifyRecordRead;
  f.Post(std::move(m));
  return true;
}

void FrameDialogs::RunMonitorImport() {
  CMainFrame& f = m_frame;
  platform::Profile& profile = *f.m_services.profile;
  const std::optional<fs::path> recconv = FindProgram(f.m_services.programFolder, "recconv");
  // Ends without a message, because OnReadStudy has already looked for recconv and told the user
  // when it is not there.
  if (!recconv) return;
  std::string search = profile.GetString("Settings", "QEN7FolderRead", "");
  // With no stored search folder the search starts in the program folder.
  CDlgReadQen7 dlg(*recconv, search.empty() ? f.m_services.programFolder : fs::path(search), f.m_strFolderWrite,
                   f.m_prompt, &f);
  dlg.open = [this](const fs::path& record) { return OpenReadRecord(record); };
  dlg.searchFolderChanged = [&profile](const fs::path& folder) {
    // A folder that cannot be stored does not disturb the dialog, so the result is dropped on
    // purpose.
    static_cast<void>(profile.WriteString("Settings", "QEN7FolderRead", folder.string()));
  };
  if (wizardHook) wizardHook(&dlg);
  dlg.exec();
}

void FrameDialogs::RunReadStudyWizard() {
  CMainFrame& f = m_frame;
  ReadStudyContext ctx;
  // The context carries pointers to the frame's own device list, selection, document and prompt,
  // so the wizard works on the live objects. They outlast it, since exec returns before this
  // method does.
  ctx.link = f.Link().antenna.get();
  ctx.devices = &f.m_devices;
  ctx.curSel = &f.m_nCurSel;
  ctx.programFolder = f.m_services.programFolder;
  ctx.folder = f.m_strFolderWrite;
  ctx.doc = &f.Document();
  ctx.prompt = &f.m_prompt;
  ctx.open = [this](const fs::path& record) { return OpenReadRecord(record); };
  ReadStudyWizard wizard(std::move(ctx), &f);
  if (wizardHook) wizardHook(&wizard);
  // Raised only around exec. The wizard's event loop keeps the frame's commands alive, and
  // meanwhile command 32811 shows as checked and OfferTapeload refuses with the busy message. The
  // decrement must follow on every way out, or the link would count as busy from then on.
  ++f.m_bReading;
  wizard.exec();
  --f.m_bReading;
}

// Goes the same way as RunReadStudyWizard, m_bReading included, but hands over the profile in
// place of a target folder and an open callback, since this wizard gets no record to open.
void FrameDialogs::RunNewStudyWizard() {
  CMainFrame& f = m_frame;
  NewStudyContext ctx;
  ctx.link = f.Link().antenna.get();
  ctx.devices = &f.m_devices;
  ctx.curSel = &f.m_nCurSel;
  ctx.programFolder = f.m_services.programFolder;
  ctx.doc = &f.Document();
  ctx.prompt = &f.m_prompt;
  ctx.profile = f.m_services.profile;
  NewStudyWizard wizard(std::move(ctx), &f);
  if (wizardHook) wizardHook(&wizard);
  ++f.m_bReading;
  wizard.exec();
  --f.m_bReading;
}

FrameDialogs::~FrameDialogs() {
  // The stream thread ends before the view it posts to.
  m_pLive.reset();
  // The windows are children of the frame, and Qt may have deleted them with it already. A
  // QPointer is null by then and deleting null does nothing, so neither order of destruction
  // deletes a window twice.
  for (QPointer<QWidget> w : {QPointer<QWidget>(m_pDlgElectrodes), QPointer<QWidget>(m_pDlgElectrodesAlt),
                              m_pDlgMinMax, m_pDlgCorrectRR})
    delete w.data();
}

QWidget* FrameDialogs::MinMaxWindow() const { return m_pDlgMinMax.data(); }
QWidget* FrameDialogs::CorrectRRWindow() const { return m_pDlgCorrectRR.data(); }
QWidget* FrameDialogs::ElectrodesWindow() const { return m_pDlgElectrodes.data(); }

void FrameDialogs::Install() {
  CMainFrame& f = m_frame;
  // f and doc are references, so a handler that captures them by reference refers to the frame and
  // the document themselves and stays valid after Install returns. An id, by contrast, has to be
  // captured by value, because the loop variable is gone by the time the command runs.
  CQuorvelDoc& doc = f.Document();
  // Shared update rule: the command is greyed while no record is open. Many handlers test
  // HasRecord again, as the rule governs only how the command is shown.
  const auto needRecord = [&doc](gui::CommandUi& ui) { ui.Enable(doc.HasRecord()); };

  f.OnCommandId(32798, [this] { OnCalcParams(); });
  f.OnCommandId(32801, [this] { OnClinic(); });
  f.OnCommandId(32802, [this] { OnLeads(); });
  f.OnCommandId(32799, [this] { OnTrendParams(); });
  for (int id : {32803, 32804, 33998}) f.OnCommandId(id, [this, id] { OnFolder(id); });

  f.OnCommandId(ID_STRIP_FULL, [this] { OnStripFull(); });
  f.OnUpdateId(ID_STRIP_FULL, [&f](gui::CommandUi& ui) {
    ui.Enable(!f.LiveCheckRunning());
    ui.SetCheck(f.m_bStripFull != 0);
  });
  f.OnCommandId(ID_ELECTRODES, [this] { OnElectrodes(); });
  f.OnCommandId(34015, [this] { OnPatientsList(); });
  f.OnCommandId(33942, [this] { OnNewStudy(); });
  f.OnCommandId(33943, [this] { OnReadStudy(); });
  f.OnCommandId(32787, [this] { OnEcgControl(); });
  // Starting the live ECG is open only while none runs and never in the Qen7 edition; 32788 below
  // is its counterpart and is enabled only while one runs.
  f.OnUpdateId(32787, [&f](gui::CommandUi& ui) { ui.Enable(!f.LiveCheckRunning() && !Qen7Edition()); });
  f.OnCommandId(34016, [&f] { f.m_bLiveOnAlt = f.m_bLiveOnAlt ? 0 : 1; });
  f.OnUpdateId(34016, [&f](gui::CommandUi& ui) { ui.SetCheck(f.m_bLiveOnAlt != 0); });
  f.OnCommandId(32788, [this] { OnEcgStop(); });
  f.OnUpdateId(32788, [&f](gui::CommandUi& ui) { ui.Enable(f.LiveCheckRunning()); });

  // The lead switches of the full-disclosure pane.
  for (int lead = 0; lead < 3; ++lead) {
    const int id = 32886 + lead;
    f.OnCommandId(id, [this, lead] {
      // This may also switch on another lead, so the check marks of all three commands are read
      // from m_listLeads and not kept per command. The list pane is told only after the array has
      // changed.
      ToggleLeadShown(m_listLeads, lead);
      SendToView(m_frame.m_shared.list, UWM_BAR_COMMAND, 32821, 0);
    });
    f.OnUpdateId(id, [this, lead](gui::CommandUi& ui) { ui.SetCheck(m_listLeads[static_cast<std::size_t>(lead)] != 0); });
  }

  // Report commands: the views that own them build the pieces.
  f.OnCommandId(32793, [&f, &doc] {
    if (doc.HasRecord())
      if (auto* strip = dynamic_cast<CViewLenta*>(f.m_shared.lenta)) strip->OnCommand(32793);
  });
  f.OnUpdateId(32793, needRecord);
  f.OnCommandId(33925, [&f, &doc] {
    if (doc.HasRecord())
      if (auto* zebra = dynamic_cast<CViewZebra2*>(f.m_shared.zebra2)) zebra->OnCommand(ID_ZEBRA_TO_REPORT);
  });
  f.OnUpdateId(33925, needRecord);

  // The template tab: class, delete and split commands over what the
  // template views have selected; the strip's "find the template" shows
  // the tab before it selects there.
  for (int id : {ID_SHAB_UNCLASSIFIED, ID_SHAB_NORMAL, ID_SHAB_BLOCKED, ID_SHAB_SUPRA, ID_SHAB_VENTRICULAR,
                 ID_SHAB_FUSION, ID_SHAB_ARTEFACT, ID_SHAB_DELETE, ID_SHAB_SPLIT}) {
    f.OnCommandId(id, [&f, &doc, id] {
      // Not while a calculation or the QRS-type recalculation fills the templates.
      if (!f.CalculationRunning() && !f.m_workers->RecalcShanlonRunning()) RunTemplateCommand(doc, id, &f);
    });
    f.OnUpdateId(id, needRecord);
  }
  f.OnCommandId(ID_FIND_QRS_TEMPLATE, [&f] {
    // The full strip is left before the tab changes, because OnStripFull picks the scale slot and
    // splitter from the current tab. After ActivateTab it would restore the scale of a different
    // tab.
    if (f.m_bStripFull) f.m_router.Execute(ID_STRIP_FULL);
    f.ActivateTab(kTabQrsTypes);
  });
  // The sheet at the height the add-sheet dialog gives (the frame keeps
  // the last choice; the sheet view holds it through SetSheetChoice).
  f.OnCommandId(32795, [&f, &doc] {
    if (doc.HasRecord())
      if (auto* list = dynamic_cast<CViewList*>(f.m_shared.list)) list->OnCommand(ID_SHEET_TO_REPORT);
  });
  f.OnUpdateId(32795, needRecord);
  // The report builder's operations run in the report view.
  // The interval statistics: the interval dialog, then the report's part
  // (33953 comes here when no HRV graph is the active view).
  for (int id : {33953, 33996}) {
    f.OnCommandId(id, [&f, &doc] {
      if (!doc.HasRecord()) return;
      CDlgInterval dlg(doc, &f);
      // A cancelled interval dialog leaves the report untouched. Once it is accepted, both
      // commands end as 33996 in the report view.
      if (dlg.exec() != QDialog::Accepted) return;
      if (auto* report = dynamic_cast<gui::CommandTarget*>(f.ObjectWnd(kPaneReport))) report->OnCommand(33996);
    });
    f.OnUpdateId(id, needRecord);
  }
  for (int id : {32794, 32796, 33971, 33974, 33981, 33997, 33933, 33959, 33960}) {
    f.OnCommandId(id, [&f, id, &doc] {
      // 33997 is the one command of this list that works without a record, so it also gets no
      // update rule below.
      if (!doc.HasRecord() && id != 33997) return;
      // "Добавить в отчет" of the BP, P-Q and Q-T tabs adds that tab's analysis.
      int command = id;
      // The one menu command turns into the tab's own: 33933 on the BP tab, 33971 on P-Q, 33974 on
      // Q-T. On other tabs 33981 itself goes to the report view.
      if (id == 33981)
        command = f.m_nCurTab == kTabBP ? 33933 : f.m_nCurTab == kTabPQ ? 33971 : f.m_nCurTab == kTabQT ? 33974 : id;
      if (auto* report = dynamic_cast<gui::CommandTarget*>(f.ObjectWnd(kPaneReport))) report->OnCommand(command);
    });
    if (id != 33997) f.OnUpdateId(id, needRecord);
  }
  // The phrase tree's commands, wherever the focus is.
  for (int id : {33899, 33900, 33902, 33903, 33906, 33907, 33909, 33910})
    f.OnCommandId(id, [&f, id] {
      // The pane is looked up at each press; when it is absent or takes no commands, the cast
      // gives null and the press has no effect.
      if (auto* tree = dynamic_cast<gui::CommandTarget*>(f.ObjectWnd(kPaneReportTree))) tree->OnCommand(id);
    });
  // "Показать ЭКГ": the strip row of the BP tab shown (a half) or hidden.
  f.OnCommandId(33975, [&f] {
    auto& pair = f.m_fRatio[7];
    CSplitterRatio* s = f.SplitterOf(kPageBP);
    // The exact float comparison holds because hiding the strip stores precisely 1.0f. Any other
    // first ratio counts as shown, which is also what the check mark below tests. The pair is
    // changed even when the page has no splitter yet.
    if (pair[0] == 1.0f) {
      pair = {0.5f, 0.5f};
      if (s) s->ApplyStripRowFit();
    } else {
      pair = {1.0f, 0.0f};
      if (s) s->ApplyRatioRows(pair);
    }
  });
  f.OnUpdateId(33975, [&f, &doc](gui::CommandUi& ui) {
    ui.Enable(doc.HasRecord());
    ui.SetCheck(f.m_fRatio[7][0] != 1.0f);
  });
  // The BP toolbar's step and recalculation commands, the by-time mode and
  // the measurement table for the report belong to the BP view.
  for (int id : {33976, 33977, 33978, 33979, 33980, 33985}) {
    f.OnCommandId(id, [&f, id] {
      if (auto* bp = dynamic_cast<gui::CommandTarget*>(f.ObjectWnd(kPaneBPGraphLeft))) bp->OnCommand(id);
    });
    f.OnUpdateId(id, [&f](gui::CommandUi& ui) {
      auto* bp = dynamic_cast<gui::CommandTarget*>(f.ObjectWnd(kPaneBPGraphLeft));
      // The BP view decides the state itself. When the pane is absent or leaves the request
      // unanswered, the button is disabled.
      if (!bp || !bp->OnUpdateCommandUi(ui)) ui.Enable(false);
    });
  }

  // Recalculations of the rhythm and S-T passes.
  f.OnCommandId(33967, [&f] {
    // Clearing the flag greys the command through the rule below, so the recalculation cannot be
    // asked for again until the flag is set. 33968 does the same with the S-T flag.
    f.m_bRhythmRecalcOk = 0;
    f.StartFonRefresh(0);
  });
  f.OnUpdateId(33967, [&f](gui::CommandUi& ui) { ui.Enable(f.m_bRhythmRecalcOk != 0); });
  f.OnCommandId(33968, [&f] {
    f.m_bSTRecalcOk = 0;
    f.StartFonRefresh(0);
  });
  f.OnUpdateId(33968, [&f](gui::CommandUi& ui) { ui.Enable(f.m_bSTRecalcOk != 0); });

  // The patient form's pages.
  f.OnCommandId(33923, [&f] { f.ShowPatientPage(0); });
  f.OnUpdateId(33923, [&f](gui::CommandUi& ui) { ui.SetCheck(f.m_nCurTab == kTabPatient && f.PatientPage() == 0); });
  f.OnCommandId(32786, [&f] { f.ShowPatientPage(1); });
  f.OnUpdateId(32786, [&f](gui::CommandUi& ui) { ui.SetCheck(f.m_nCurTab == kTabPatient && f.PatientPage() == 1); });
  // Reading the recorder: the patient's attributes are taken first (a
  // refusal stops here), the patient tab shows the search list that the
  // record read joins, then the read command runs. Checked while the link
  // reads a study.
  f.OnCommandId(32811, [this, &f] {
    f.ShowPatientPage(1);
    // ShowPatientPage returns nothing that is used here, so a refusal is recognised by the tab or
    // page not being the one asked for.
    if (f.m_nCurTab != kTabPatient || f.PatientPage() != 1) return;
    OnReadStudy();
  });
  f.OnUpdateId(32811, [&f](gui::CommandUi& ui) { ui.SetCheck(f.m_bReading != 0); });

  // Navigation windows.
  f.OnCommandId(32816, [this, &doc] {
    if (!doc.HasRecord()) return;
    // The cast is sound because only the CDlgMinMax created below is ever put into this pointer.
    // The window is made at first use and kept, and the QPointer turns null if it is deleted,
    // which leads to a new one.
    auto* dlg = static_cast<CDlgMinMax*>(m_pDlgMinMax.data());
    if (!dlg) {
      dlg = new CDlgMinMax(doc, [this](int id) { m_frame.Router().Execute(id); }, &m_frame);
      m_pDlgMinMax = dlg;
      // Called for its adjustSize: the next line needs the final width and replaces the centred
      // position. With the frame's right edge at 1919 and a window 300 wide, x becomes 1919 - 100
      // - 300 = 1519.
      CentreOn(dlg, &m_frame);
      dlg->move(m_frame.geometry().right() - 100 - dlg->width(), m_frame.geometry().top());
    }
    // Refilled at each call, since the window is reused and its list may be older than the
    // document's present state.
    dlg->FillList();
    dlg->show();
    dlg->GoToSelected();
  });
  f.OnUpdateId(32816, needRecord);
  f.OnCommandId(33999, [this, &doc] {
    if (!doc.HasRecord()) return;
    auto* dlg = static_cast<CDlgCorrectRR*>(m_pDlgCorrectRR.data());
    if (!dlg) {
      dlg = new CDlgCorrectRR(doc, &m_frame);
      m_pDlgCorrectRR = dlg;
      CentreOn(dlg, &m_frame);
    }
    dlg->show();
    dlg->ShowCurrent();
  });
  f.OnUpdateId(33999, needRecord);

  // The colour scales of the HRV zebra.
  f.OnCommandId(33955, [this] {
    auto* holder = dynamic_cast<IPaletteHolder*>(m_frame.m_shared.zebraH);
    // Without a zebra view that holds palettes the dialog starts from the default table.
    PaletteTable table = holder ? holder->Palettes() : DefaultPaletteTable();
    CDlgColorSet dlg(table, [this](const PaletteTable& t) {
      platform::WindowMessage m;
      m.code = UWM_PALETTE;
      m.lParam = 1;
      // The message carries its own copy of the table, so it does not depend on the dialog's
      // lifetime.
      m.payload = t;
      m_frame.Send(std::move(m));
    }, &m_frame);
    dlg.exec();
  });

}

// ---- settings -------------------------------------------------------------------------

// The document writes nothing when it goes away: what the user confirmed is
// written now. What cannot be written is in use all the same, for this run.
void FrameDialogs::StoreSettings() {
  CQuorvelDoc& doc = m_frame.Document();
  bool stored = doc.SaveOptions();
  // The call stands left of `&&` so that it runs even when an earlier save failed; the other way
  // round, one failure would skip the remaining writes.
  stored = doc.SaveSettingTexts() && stored;
  // The trends object may not exist, and then there are no properties of it to write. Otherwise
  // its three current property sets are handed back to SetProps.
  if (CTrendHRV* trends = doc.m_trendHRV.get())
    stored = trends->SetProps(trends->m_props[0], trends->m_props[1], trends->m_props[2]) && stored;
  static_cast<void>(stored);
}

// The sheet edits a local model, and the document changes only in OnCalcParamsApply or
// OnCalcParamsOk, which reach the frame's recalculations through the hooks. Cancel skips the final
// step but does not take back what Apply has stored.
void FrameDialogs::OnCalcParams() {
  CQuorvelDoc& doc = m_frame.Document();
  AnalizSheetModel model;
  model.FillFromDoc(doc);
  SheetHooks hooks;
  hooks.startRefresh = [this] { m_frame.StartFonRefresh(0); };
  hooks.recalcBp = [this] { m_frame.RecalcBloodPressure(); };
  hooks.hrvChanged = [this] { m_frame.RecalcHrvGraphs(); };
  hooks.invalidateViews = [this] { m_frame.InvalidateViews(); };
  CDlgAnaliz_Sheet sheet(
      model,
      [&] {
        OnCalcParamsApply(model, doc, hooks);
        StoreSettings();
      },
      &m_frame);
  if (sheet.exec() != QDialog::Accepted) return;
  OnCalcParamsOk(model, doc, hooks);
  StoreSettings();
}

void FrameDialogs::OnClinic() {
  CQuorvelDoc& doc = m_frame.Document();
  ClinicModel model;
  model.FillFromDoc(doc);
  CDlgClinic dlg(model, &m_frame);
  // On Cancel the model is simply dropped, and the document keeps its old texts.
  if (dlg.exec() != QDialog::Accepted) return;
  model.StoreToDoc(doc);
  StoreSettings();
}

void FrameDialogs::OnLeads() {
  CQuorvelDoc& doc = m_frame.Document();
  LeadsModel model;
  model.FillFromDoc(doc);
  CDlgLeads dlg(model, &m_frame);
  if (dlg.exec() != QDialog::Accepted) return;
  model.StoreToDoc(doc);
  StoreSettings();
  // Comes after the store, so that the views repaint with the new lead names.
  m_frame.InvalidateViews();
}

void FrameDialogs::OnTrendParams() {
  CQuorvelDoc& doc = m_frame.Document();
  TrendParamsModel model;
  model.FillFromDoc(doc);
  CDlgTrendParams dlg(
      model,
      [&] {
        // The values go into the document before the refresh starts, which would otherwise begin
        // on the old ones. The OK path below repeats the same three steps, so OK after Apply
        // starts the refresh once more.
        model.StoreToDoc(doc);
        StoreSettings();
        m_frame.StartFonRefresh(0);
      },
      &m_frame);
  if (dlg.exec() != QDialog::Accepted) return;
  model.StoreToDoc(doc);
  StoreSettings();
  m_frame.StartFonRefresh(0);
}

void FrameDialogs::OnFolder(int id) {
  CMainFrame& f = m_frame;
  platform::Profile& profile = *f.m_services.profile;
  // Points at the frame's own member, so the assignment further down changes the folder in use.
  // The three id choices in this method must agree: 32803 is the search folder, 32804 the one for
  // new records, and what remains, 33998, the archive.
  fs::path* folder = id == 32803 ? &f.m_strFolderSearch : id == 32804 ? &f.m_strFolderWrite : &f.m_strFolderArhiv;
  const char* title = id == 32803   ? "Выбор каталога для поиска записей"
                      : id == 32804 ? "Выбор каталога для новых записей"
                                    : "Выбор каталога для архива записей";
  std::optional<fs::path> chosen =
      SelectFolder(&f, f.m_prompt, title, *folder, id == 32803 ? kFilterSearch : kFilterOther);
  // Cancel leaves both the folder and the profile as they were.
  if (!chosen) return;
  *folder = *chosen;
  const char* key = id == 32803 ? "PrevSearchPath" : id == 32804 ? "FolderWrite" : "FolderArhiv";
  // Unstored, the folder is still the one of this run.
  static_cast<void>(profile.WriteString("Settings", key, chosen->string()));
  // Only the search folder has a follow-up in the frame; the other two are just read when needed.
  if (id == 32803) f.SearchFolderChanged();
}

// ---- layout -----------------------------------------------------------------------------

void FrameDialogs::OnStripFull() {
  // Toggles between the strip filling its page and the former layout. Going in saves the ratio
  // table and the strip's scale, coming out restores them, and both ways end by applying the
  // ratios and refreshing the strip.
  CMainFrame& f = m_frame;
  auto* strip = dynamic_cast<CViewLenta*>(f.m_shared.lenta);
  const StripFullTarget target = StripFullTargetOf(f.m_nCurTab);
  // Indexes both the scales and the ratio pairs. Tab 4, for example, gives pair 3 and splitter 23
  // with the strip in row 2.
  const auto c = static_cast<std::size_t>(target.pair);
  // Flipped first, so from here on the flag names the state being entered.
  f.m_bStripFull = f.m_bStripFull ? 0 : 1;
  if (!f.m_bStripFull) {
    if (strip) {
      strip->SetSavedScale(&f.m_scale[c]);
      strip->ApplySavedScale();
    }
    // The whole table comes back, not just this tab's pair.
    f.m_fRatio = f.m_fRatioSaved;
  } else {
    // Must precede the change to m_fRatio[c] below, or the full-window ratios would be saved as
    // the ones to return to.
    f.m_fRatioSaved = f.m_fRatio;
    if (strip) {
      // Read before the strip gets its full-window speed and amplitude, for the same reason.
      f.m_scale[c].nSpeed = strip->Model().m_nSpeed;
      f.m_scale[c].nAmpl = strip->Model().m_nAmpl;
    }
    f.m_fRatio[c] = target.stripInRow2 ? std::array<float, 2>{0.0f, 0.0f} : std::array<float, 2>{0.0f, 1.0f};
    if (strip) {
      strip->Model().m_nSpeed = 4;
      strip->Model().m_nAmpl = 3;
    }
  }
  // Runs for both directions, as by now m_fRatio[c] holds either the full-window or the restored
  // pair. The strip is told afterwards, when its new size is set, and then positioned at the
  // document's current place.
  if (CSplitterRatio* s = f.SplitterOf(target.splitter)) s->ApplyRatioRows(f.m_fRatio[c]);
  SendToView(f.m_shared.lenta, UWM_BAR_COMMAND, 0, 777);
  SendToView(f.m_shared.lenta, UWM_POSITION, f.Document().m_nCurPos, 0);
}

void FrameDialogs::OnElectrodes() {
  // Both windows are needed, as showing the one hides the other.
  if (!m_pDlgElectrodes || !m_pDlgElectrodesAlt) return;
  m_pDlgElectrodesAlt->hide();
  CentreOn(m_pDlgElectrodes, &m_frame);
  m_pDlgElectrodes->show();
  m_pDlgElectrodes->raise();
}

void FrameDialogs::OnPatientsList() {
  CDlgPatientsList dlg(m_frame.m_services.programFolder, &m_frame);
  dlg.exec();
}

void FrameDialogs::ForwardToView(QWidget* view, int id) {
  // A null view or one that takes no commands makes the cast null, and the command is dropped.
  if (auto* target = dynamic_cast<gui::CommandTarget*>(view)) target->OnCommand(id);
}

// ---- external programs -------------------------------------------------------------------

std::optional<int> FrameDialogs::RunProgram(std::string_view name, std::string_view missingText) {
  // Starts a program of the program folder and waits for it to end. The result is its exit code,
  // or empty when it did not start; a missing program and a failed start show the same message.
  const fs::path folder = m_frame.m_services.programFolder;
  std::optional<fs::path> program = FindProgram(folder, name);
  platform::ChildProcess child;
  if (!program || !child.Start(*program, {})) {
    m_frame.m_prompt.MessageBox(missingText, kCaptionProblem, MsgButtons::Ok, MsgIcon::Error);
    return std::nullopt;
  }
  // Waits without limit, the window answering meanwhile but taking no input.
  m_frame.setEnabled(false);
  std::optional<int> code;
  QEventLoop loop;
  QTimer poll;
  // WaitFor with zero time returns at once and leaves `code` empty while the program runs. Asking
  // every 50 ms from a timer keeps the event loop free, so the frame still repaints; a blocking
  // wait here would freeze it.
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    code = child.WaitFor(std::chrono::milliseconds(0));
    if (code) loop.quit();
  });
  poll.start(50);
  loop.exec();
  // Input has to come back before the caller goes on, since RunTapeload opens a record next.
  m_frame.setEnabled(true);
  return code;
}

// The exit code is ignored, as monprog leaves nothing here to pick up.
void FrameDialogs::RunMonprog() { RunProgram("monprog", kNoMonprog); }

void FrameDialogs::RunTapeload() {
  // The open record is replaced: it is saved first when the user wants.
  if (!m_frame.Document().SaveModified()) return;
  // Tests whether there is a code, not its value: an exit code of 0 still counts as a run and goes
  // on to the note.
  if (!RunProgram("tapeload", kNoTapeload)) return;
  const fs::path folder = m_frame.m_services.programFolder;
  // tapeload reports its result through this text file, whose first line is the path of the
  // record. The name is matched in either case.
  const fs::path note = platform::ResolveNoCase(folder, "main_tapeload.txt");
  std::string line;
  {
    std::ifstream in(note);
    // No note means that no record was delivered, and the open one stays.
    if (!in) return;
    // getline removes the '\n' but keeps the '\r' of a Windows line end, which would make the path
    // name no file; the loop further down strips it. The inner block closes the file before it is
    // removed.
    std::getline(in, line);
  }
  std::error_code ec;
  // Removed before the path is judged, so that a note is used once and not found again after a
  // later run.
  fs::remove(note, ec);
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  // An empty line, or a path that is no regular file, ends the command without a message.
  if (line.empty() || !fs::is_regular_file(line, ec)) return;
  if (m_frame.m_services.openDocument && m_frame.m_services.openDocument(fs::path(line)))
  {
    platform::WindowMessage m;
    m.code = UWM_FRAME_NOTIFY;
    m.wParam = kNotifyRecordRead;
    m_frame.Post(std::move(m));
  }
}

// Returns true only when the caller should go on to its wizard: tapeload is not there, or the user
// declined it. False means that the link is busy or that tapeload was run in the wizard's place.
bool FrameDialogs::OfferTapeload() {
  if (m_frame.m_bReading) {
    m_frame.m_prompt.MessageBox(kLinkBusy, kCaptionProblem, MsgButtons::Ok, MsgIcon::Error);
    return false;
  }
  if (FindProgram(m_frame.m_services.programFolder, "tapeload") &&
      m_frame.m_prompt.MessageBox("Запустить tapeload.exe", "tapeload", MsgButtons::YesNo, MsgIcon::Question) ==
          MsgResult::Yes) {
    RunTapeload();
    return false;
  }
  return true;
}

void FrameDialogs::OnNewStudy() {
  // The Qen7 edition has no wizard here; its monitor is programmed by monprog.
  if (Qen7Edition()) {
    RunMonprog();
    return;
  }
  if (!OfferTapeload()) return;
  if (newStudyWizard) newStudyWizard();
}

void FrameDialogs::OnReadStudy() {
  // Asked before anything else, since reading replaces the open record; a refusal leaves all as it
  // was.
  if (!m_frame.Document().SaveModified()) return;
  if (Qen7Edition()) {
    // Looked up here so that the user gets a message; RunMonitorImport searches again for the path
    // itself.
    if (!FindProgram(m_frame.m_services.programFolder, "recconv")) {
      m_frame.m_prompt.MessageBox(kNoRecconv, kCaptionProblem, MsgButtons::Ok, MsgIcon::Error);
      return;
    }
    if (importMonitorFiles) importMonitorFiles();
    return;
  }
  // Only the other edition gets here, so tapeload is never offered in the Qen7 one.
  if (!OfferTapeload()) return;
  if (readStudyWizard) readStudyWizard();
}
