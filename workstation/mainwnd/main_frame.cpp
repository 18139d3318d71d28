/*
 * Runs the main window from start to close: the constructor wires the document to the frame,
 * registers the commands, builds menus and bars, then the tree of tabs, splitters and panes, and
 * restores the stored placement. Commands are registered by number, and menus, bars and shortcuts
 * get their actions from m_router by that number. The analysis views in m_shared are created once,
 * hidden, for the panes to take. Closing stores the settings and stops timers and workers before
 * the document closes; the destructor takes the views down before the document they are registered
 * with.
 */
#include "workstation/mainwnd/main_frame.h"
#include "workstation/mainwnd/ui_text.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QToolBar>
#include <QUrl>

#include "platform/fileio.h"
#include "platform/paths.h"
#include "platform/gui/message_hook.h"
#include "platform/profile.h"
#include "workstation/analysis/document_hrv.h"
#include "workstation/analysis/document_rate_summary.h"
#include "workstation/analysis/thread_raschet.h"
#include "workstation/core/language.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/mainwnd/dlg_patient_form.h"
#include "workstation/mainwnd/frame_command_rules.h"
#include "workstation/mainwnd/frame_commands.h"
#include "workstation/mainwnd/frame_dialogs.h"
#include "workstation/mainwnd/frame_messages.h"
#include "workstation/mainwnd/hosted_views.h"
#include "workstation/mainwnd/splitter_ratio.h"
#include "workstation/report/report_texts.h"
#include "workstation/report/ui/font_toolbar.h"
#include "workstation/report/ui/report_phrases.h"
#include "workstation/report/ui/view_report.h"
#include "workstation/views/view_lenta.h"
#include "workstation/views/view_list.h"
#include "workstation/views/view_table.h"
#include "workstation/views/view_zebra.h"

namespace fs = std::filesystem;
namespace gui = platform::gui;

namespace {

constexpr char kDevNames[] = "DevNames.vqc";

QString Q(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// A generated toolbar icon: the command's short label in a rounded box.
QIcon GlyphIcon(int id) {
  // The same 40 x 22 pixels as the icon size set in CreateBars, so the label is not scaled.
  QPixmap pm(40, 22);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QColor(90, 110, 140));
  p.setBrush(QColor(232, 238, 247));
  p.drawRoundedRect(QRectF(0.5, 0.5, 39, 21), 4, 4);
  QFont f = p.font();
  f.setPixelSize(11);
  f.setBold(true);
  p.setFont(f);
  p.setPen(QColor(30, 50, 90));
  std::string_view glyph = CommandGlyph(id);
  // A command without a label shows the last three digits of its number: 33942 gives "942".
  p.drawText(QRect(0, 0, 40, 22), Qt::AlignCenter, glyph.empty() ? QString::number(id % 1000) : Q(glyph));
  return QIcon(pm);
}

}  // namespace

// The order of the steps matters. The document comes first, because command handlers and views
// refer to it; the ratios are loaded before OnCreateClient, which hands pointers to them to the
// splitters; the bars are made before the report view's font bar is put into one of them.
// m_workers falls back to m_nullWorkers, so it can be used without a null check.
CMainFrame::CMainFrame(Services services, QWidget* parent)
    : QMainWindow(parent),
      m_services(std::move(services)),
      m_workers(m_services.workers ? m_services.workers : &m_nullWorkers),
      m_prompt(this),
      m_analysis(this, m_services.profile),
      m_timers([this](int id) { OnTimer(id); }, this) {
  setObjectName("CMainFrame");
  // The document gets pointers to members of this frame, so it must be gone before they are; the
  // destructor resets it explicitly.
  DocumentServices ds;
  ds.locks = &m_locks;
  ds.prompt = &m_prompt;
  ds.frameSink = this;
  ds.frame = this;
  ds.analysis = &m_analysis;
  ds.profile = m_services.profile;
  m_pDoc = std::make_unique<CQuorvelDoc>(ds);
  // Read from the document at the time of the call, so the span follows the record that is open
  // then. Sample counts are divided by kSampleRate before they are added to the start time.
  m_prompt.SetDateSpan([this] {
    const CQuorvelDoc& d = *m_pDoc;
    return DateSpan{d.m_timeStart, d.m_timeStart + d.m_nSamples / kSampleRate,
                    d.m_timeStart + d.m_nCurPos / kSampleRate};
  });

  m_prompt.SetTimeSeqHooks(
      [this] {
        const std::optional<report::RtfDocument> rep = report::TimeSeqReport(*m_pDoc);
        // No report is passed on as an empty text.
        return rep ? rep->PlainText() : std::string();
      },
      [this](std::string text) {
        // Zero is the success value of ParseDateTime; any other result leaves the position alone
        // and tells the prompt that the text was refused.
        if (m_pDoc->ParseDateTime(text) != 0) return false;
        PositionTyped();
        return true;
      });

  LoadDeviceList();
  m_fRatio = LoadRatios(*m_services.profile);
  m_scale = LoadScales(*m_services.profile);
  setMinimumSize(700, 500);

  m_router.SetFrame(this);
  RegisterCommands();
  m_pDialogs = std::make_unique<FrameDialogs>(*this);
  m_pDialogs->Install();
  RegisterGraphCommands();
  CreateMenus();
  CreateBars();
  OnCreateClient();
  // The view exists only after OnCreateClient; when its class is not registered an EmptyPane
  // stands there, the cast gives null, and neither the font bar nor the sources are set up.
  if (CQuorvelView* report = ReportView()) {
    new CFontToolBar(m_wndResBar, report);
    ReportSources sources;
    // The sources look up their views at each call instead of keeping pointers, so a view that is
    // absent or of another class gives an empty picture or inserts no tables.
    sources.hrvGraphs = [this] { return HrvReportGraphs(); };
    sources.classifier = [this] {
      auto* zebra = dynamic_cast<CViewZebra2*>(m_shared.zebra2);
      return zebra ? zebra->ReportPicture() : gui::Picture();
    };
    sources.tables = [this](IReportInsert& report) {
      if (auto* table = dynamic_cast<CViewTable*>(ObjectWnd(kPaneTable))) table->InsertChosenTables(report);
    };
    report->SetSources(std::move(sources));
  }

  // Folders (the current directory stays where it is).
  const RecordFolders folders = ResolveRecordFolders(*m_services.profile, m_services.programFolder);
  m_strFolderSearch = folders.search;
  m_strFolderWrite = folders.write;
  m_strFolderArhiv = folders.arhiv;
  // The record search of the patient tab starts at once in the search folder.
  SearchFolderChanged();

  OnTabChanged(kTabPatient, gui::kTabSwitched);
  ApplyStoredPlacement();
  m_router.StartIdleUpdates();
  m_bTitleDone = 0;
  TitleStep();
}

// Timers and workers stop first, because their callbacks reach into the views and the document.
// Everything that refers to the document then goes before it does. Left to the base class, the
// remaining child widgets would be destroyed after the members of this class, among them the
// document.
CMainFrame::~CMainFrame() {
  m_timers.KillAll();
  StopWorkerThreads();
  StoreDeviceList();
  m_pDialogs.reset();
  // The views are registered with the document: take them down first.
  m_framework.DestroyAll();
  // A hidden view that went into a pane may already be destroyed along with it; its QPointer is
  // null then, and deleting null does nothing.
  for (QPointer<QWidget>& v : m_hiddenViews) delete v.data();
  m_hiddenViews.clear();
  m_pDoc.reset();
}

// ---- device list ---------------------------------------------------------------

void CMainFrame::LoadDeviceList() {
  const fs::path file = platform::ResolveNoCase(m_services.programFolder, kDevNames);
  if (auto bytes = platform::ReadFileBytes(file)) {
    // Remembers whether the list was really read, since StoreDeviceList overwrites the file only
    // for a list that was loaded or changed.
    m_bDeviceListLoaded = m_devices.Load(*bytes);
  }
  // The stored selection is an index into the list, which may have become shorter since; an empty
  // list gives 0 without asking the profile.
  m_nCurSel = m_devices.m_devices.empty()
                  ? 0
                  : ClampCurSel(m_services.profile->GetInt("Settings", "CurSel", 0), m_devices.m_devices.size());
}

void CMainFrame::StoreDeviceList() {
  // A list that was never loaded nor changed is not written over the
  // user's file. This runs as the frame goes away, with no one left to
  // tell: a list that cannot be written keeps the file as it was (written
  // through a temporary file), and the selection is the profile's
  // convenience.
  if (m_bDeviceListLoaded || m_devices.Changed())
    static_cast<void>(
        platform::WriteFileAtomic(platform::ResolveNoCase(m_services.programFolder, kDevNames), m_devices.Store()));
  static_cast<void>(m_services.profile->WriteInt("Settings", "CurSel", m_nCurSel));
}

RecorderLink& CMainFrame::Link() {
  // Made on first use and then kept, so a run that needs no recorder link does not create one.
  if (!m_pLink) m_pLink = std::make_unique<RecorderLink>(*m_services.profile, m_services.programFolder, &m_prompt);
  return *m_pLink;
}

// ---- commands, menus and bars ---------------------------------------------------------

void CMainFrame::RegisterCommands() {
  // Each command has a handler and, where its availability varies, an update function that sets
  // the enabled or checked state. The update functions read the document at the time they run, so
  // no state has to be pushed to the menus when a record opens or closes.
  OnCommandId(ID_FILE_OPEN, [this] { OnFileOpen(); });
  OnCommandId(ID_FILE_SAVE, [this] {
    // Tested here as well as in the update function, so the command does nothing without a record
    // even if it is executed some other way.
    if (m_pDoc->HasRecord()) m_pDoc->OnSaveDocument(m_pDoc->PathName());
  });
  OnUpdateId(ID_FILE_SAVE, [this](gui::CommandUi& ui) { ui.Enable(m_pDoc->HasRecord() && !m_pDoc->m_bNoStore); });
  OnCommandId(ID_APP_EXIT, [this] { close(); });
  OnCommandId(ID_APP_ABOUT, [this] {
    if (m_services.about) m_services.about();
  });
  OnCommandId(ID_RECALC_ALL, [this] { OnRecalcAll(); });
  OnCommandId(ID_RECALC_QRS_TYPES, [this] { OnRecalcQrsTypes(); });
  // Captures just the frame pointer, so both commands can share a copy of it. A running
  // calculation blocks a second one.
  const auto calcUpdate = [this](gui::CommandUi& ui) { ui.Enable(!CalculationRunning() && m_pDoc->HasRecord()); };
  OnUpdateId(ID_RECALC_ALL, calcUpdate);
  OnUpdateId(ID_RECALC_QRS_TYPES, calcUpdate);
  // The chosen language is stored at once for the next start; unstored, it
  // is still the one of this run.
  OnCommandId(kCmdLanguageRussian, [this] {
    OnLanguageRussian();
    static_cast<void>(m_pDoc->SaveLanguage());
  });
  OnCommandId(kCmdLanguageUkrainian, [this] {
    OnLanguageUkrainian(m_prompt);
    static_cast<void>(m_pDoc->SaveLanguage());
  });
  OnUpdateId(kCmdLanguageRussian, [](gui::CommandUi& ui) { ui.SetCheck(OnUpdateLanguageRussian()); });
  OnUpdateId(kCmdLanguageUkrainian, [](gui::CommandUi& ui) { ui.SetCheck(OnUpdateLanguageUkrainian()); });
  // The strip's artefact command, from wherever it is given.
  OnCommandId(ID_MARK_ARTEFACT, [this] {
    // Goes to the one shared strip view, whichever page shows it. The cast is null when the view's
    // class was not registered and an EmptyPane was made instead; the command is then dropped.
    if (auto* strip = dynamic_cast<CViewLenta*>(m_shared.lenta)) strip->OnCommand(ID_MARK_ARTEFACT);
  });
  // The Delete key of the strip: the strip deletes the mark it has picked.
  OnCommandId(ID_DELETE_EVENT, [this] {
    if (auto* strip = dynamic_cast<CViewLenta*>(m_shared.lenta)) strip->OnCommand(ID_DELETE_EVENT);
  });
  OnUpdateId(ID_MARK_ARTEFACT,
             [this](gui::CommandUi& ui) { ui.Enable(m_pDoc->HasRecord() && !CalculationRunning()); });
  // Printing is the report view's; enabled while there is one to print.
  for (int id : {ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW}) {
    OnCommandId(id, [this, id] {
      // The pane is looked up at each call, and the cast to CommandTarget lets any view that takes
      // commands serve here. HandlesCommand below decides whether the item is enabled, so an empty
      // pane leaves printing disabled.
      if (auto* report = dynamic_cast<gui::CommandTarget*>(ObjectWnd(kPaneReport))) report->OnCommand(id);
    });
    OnUpdateId(id, [this, id](gui::CommandUi& ui) {
      auto* report = dynamic_cast<gui::CommandTarget*>(ObjectWnd(kPaneReport));
      ui.Enable(report && report->HandlesCommand(id));
    });
  }
  // The document's own commands.
  for (int id : {ID_MIN_NN, ID_MAX_NN, ID_MIN_HR, ID_MAX_HR, ID_MIN_RR, ID_MAX_RR,
                 ID_RESTORE_ANALYSIS, ID_DELETE_FILE_START, ID_DELETE_FILE_END, ID_GO_TO_TIME,
                 ID_TIME_SEQ_ANALYSIS}) {
    OnCommandId(id, [this, id] { m_pDoc->OnCommand(id); });
    OnUpdateId(id, [this](gui::CommandUi& ui) { ui.Enable(m_pDoc->HasRecord() && !CalculationRunning()); });
  }
  for (int id : {ID_EXPORT_RR, ID_EXPORT_ECG, ID_EXPORT_BP}) {
    OnCommandId(id, [this, id] { m_pDoc->OnCommand(id); });
    // The document decides for each export, as each may need different results to be present.
    OnUpdateId(id, [this, id](gui::CommandUi& ui) { ui.Enable(m_pDoc->OnUpdateExport(id)); });
  }
  for (int id : {ID_ISO_FILTER, ID_MIO_FILTER}) {
    OnCommandId(id, [this, id] { m_pDoc->OnCommand(id); });
    OnUpdateId(id, [this, id](gui::CommandUi& ui) {
      ui.Enable(m_pDoc->HasRecord());
      ui.SetCheck((id == ID_ISO_FILTER ? m_pDoc->m_bIsoFilter : m_pDoc->m_bMioFilter) != 0);
    });
  }
  OnCommandId(ID_EXPORT_HRV5MIN, [this] { OnExportHRV5Min(*m_pDoc); });
  OnUpdateId(ID_EXPORT_HRV5MIN, [this](gui::CommandUi& ui) { ui.Enable(m_pDoc->OnUpdateExport(ID_EXPORT_HRV5MIN)); });
  // Relies on consecutive numbers from ID_ST1_MIN to ID_SUPRA_MAX. Those below ID_VENTR_MAX need
  // just a record and no running calculation; from ID_VENTR_MAX on, OnUpdateGoToEctopyMax must
  // agree too.
  for (int id = ID_ST1_MIN; id <= ID_SUPRA_MAX; ++id) {
    OnCommandId(id, [this, id] { OnGoToStExtreme(*m_pDoc, id); });
    OnUpdateId(id, [this, id](gui::CommandUi& ui) {
      const bool ready = m_pDoc->HasRecord() && !CalculationRunning();
      ui.Enable(ready && (id < ID_VENTR_MAX || OnUpdateGoToEctopyMax(*m_pDoc, id)));
    });
  }
  // The report's commands go to the report view.
  for (int id : {ID_BUILD_REPORT, ID_INSERT_NEW_PAGE, ID_GO_TO_SELECTED, ID_REPORT_SETTINGS, ID_FILE_PRINT_DIRECT, 57635,
                 57634, 57637}) {
    OnCommandId(id, [this, id] { SendToReportView(id); });
    OnUpdateId(id, [this, id](gui::CommandUi& ui) {
      CQuorvelView* v = ReportView();
      // Without a report view all of these are disabled, and the code below can use v freely.
      if (!v) return ui.Enable(false);
      if (id == ID_GO_TO_SELECTED) return ui.Enable(v->textCursor().hasSelection());
      const bool needsRecord = id == ID_BUILD_REPORT || (id >= 57607 && id <= 57609);
      // A command that does not depend on the record stays enabled with no record open and during
      // a calculation.
      ui.Enable(!needsRecord || (m_pDoc->HasRecord() && !CalculationRunning()));
    });
  }
  // Twelve fixed numbers are registered once, and the entry is looked up by position when the
  // command is given. The list can have changed or become shorter since the menu was filled, hence
  // the bounds check. ID_FILE_MRU_FIRST + 2 opens entries[2], the third file.
  for (int id = ID_FILE_MRU_FIRST; id < ID_FILE_MRU_FIRST + 12; ++id) {
    OnCommandId(id, [this, id] {
      if (!m_services.recent) return;
      const auto& entries = m_services.recent->Entries();
      const std::size_t i = static_cast<std::size_t>(id - ID_FILE_MRU_FIRST);
      if (i < entries.size() && m_services.openDocument) m_services.openDocument(fs::path(entries[i]));
    });
  }
}

void CMainFrame::CreateMenus() {
  // Every item takes its caption from the command table.
  const auto action = [this](int id) { return m_router.Action(id, Tr(CommandText(id))); };
  // A 0 in the list stands for a separator. A leading or trailing 0 sets the group off from a
  // submenu added before or after it. The menu is watched so that the router refreshes its items.
  const auto add = [&](QMenu* menu, std::initializer_list<int> ids) {
    for (int id : ids) {
      if (id == 0)
        menu->addSeparator();
      else
        menu->addAction(action(id));
    }
    m_router.WatchMenu(menu);
  };
  m_pFileMenu = menuBar()->addMenu(Tr("&Файл"));
  m_pFileMenu->addAction(action(ID_FILE_OPEN));        // 0
  m_pFileMenu->addAction(action(ID_FILE_SAVE));        // 1
  m_pFileMenu->addSeparator();                         // 2
  m_pFileMenu->addAction(action(ID_RECALC_ALL));       // 3
  m_pFileMenu->addAction(action(ID_RECALC_QRS_TYPES)); // 4
  m_pFileMenu->addAction(action(ID_RESTORE_ANALYSIS)); // 5
  m_pFileMenu->addSeparator();                         // 6
  m_pFileMenu->addAction(action(ID_FILE_PRINT));       // 7
  m_pFileMenu->addAction(action(ID_FILE_PRINT_PREVIEW));  // 8
  m_pRecentMenu = new QMenu(Tr("Последние файлы"), m_pFileMenu);
  m_pRecentAction = m_pFileMenu->addMenu(m_pRecentMenu);  // 9
  m_pFileMenu->addSeparator();
  m_pFileMenu->addAction(action(33942));
  m_pFileMenu->addAction(action(33943));
  m_pFileMenu->addSeparator();
  m_pFileMenu->addAction(action(ID_APP_EXIT));
  // This menu is not given to WatchMenu: OnInitFileMenu refreshes it instead, since the recent
  // files must be rebuilt before the item states are updated.
  connect(m_pFileMenu, &QMenu::aboutToShow, this, [this] { OnInitFileMenu(); });

  QMenu* analysis = menuBar()->addMenu(Tr("&Анализ"));
  add(analysis, {ID_MARK_ARTEFACT, 0, ID_MIN_NN, ID_MAX_NN, ID_MIN_HR, ID_MAX_HR, ID_MIN_RR, ID_MAX_RR});
  QMenu* st = analysis->addMenu(Tr("S-T, эктопия"));
  add(st, {ID_ST1_MIN, ID_ST1_MIN + 1, ID_ST1_MIN + 2, ID_ST1_MIN + 3, ID_ST1_MIN + 4, ID_ST1_MIN + 5,
           ID_VENTR_MAX, ID_SUPRA_MAX});
  add(analysis, {0, 32816, 33999, ID_GO_TO_TIME, ID_TIME_SEQ_ANALYSIS, 0, 33967, 33968, 0, ID_DELETE_FILE_START,
                 ID_DELETE_FILE_END});
  QMenu* exports = analysis->addMenu(Tr("Экспорт"));
  add(exports, {ID_EXPORT_RR, ID_EXPORT_ECG, ID_EXPORT_BP, ID_EXPORT_HRV5MIN, ID_EXPORT_EXCEL});

  QMenu* report = menuBar()->addMenu(Tr("&Отчет"));
  add(report, {32793, 33925, 32794, 32796, 32795, 0, 33960, 33971, 33974, 33985, 33996, 0, 33997});
  QMenu* phrases = report->addMenu(Tr("Фразы"));
  add(phrases, {33900, 33899, 33907, 0, 33902, 33903, 33906, 0, 33909, 33910});
  // The report view's own commands.
  report->addSeparator();
  report->addAction(action(ID_BUILD_REPORT));
  QAction* newPage = action(ID_INSERT_NEW_PAGE);
  newPage->setShortcut(QKeySequence("Alt+G"));
  report->addAction(newPage);

  QMenu* view = menuBar()->addMenu(Tr("&Вид"));
  add(view, {33923, 32786, 32811, 34015, 0, ID_STRIP_FULL, 32886, 32887, 32888, 0, 33955});

  QMenu* settings = menuBar()->addMenu(Tr("&Настройки"));
  add(settings, {32801, 32798, 32802, 32799, 32800, 0, 32803, 32804, 33998, 0});
  // An action has to be checkable before a check set by its update function can show. Asking the
  // router for the number again gives the action already placed in the menus above.
  for (int id : {32886, 32887, 32888, ID_STRIP_FULL, 33923, 32786, 32811}) action(id)->setCheckable(true);
  QMenu* language = settings->addMenu(Tr("Язык"));
  for (int id : {kCmdLanguageRussian, kCmdLanguageUkrainian}) {
    QAction* a = action(id);
    a->setCheckable(true);
    language->addAction(a);
  }
  m_router.WatchMenu(language);
  m_router.WatchMenu(settings);

  QMenu* help = menuBar()->addMenu(Tr("&Справка"));
  add(help, {ID_ELECTRODES, ID_APP_ABOUT});

  // Keyboard accelerators (F1 is taken by the window's key hook).
  for (const auto& [id, key] : FrameAccelerators()) {
    QAction* a = action(id);
    a->setShortcut(QKeySequence(Q(key)));
    a->setShortcutContext(Qt::WindowShortcut);
    // Qt fires a shortcut only for an action that belongs to some widget; adding it to the frame
    // makes it work for commands that are in no menu as well.
    addAction(a);
  }
}

// Fills the bar from a list of command numbers in which one 0 is a separator and two in a row end
// the list: {5, 0, 7, 0, 0, 9} gives 5, a separator and 7. At most 64 entries are read, separators
// included. Earlier contents are cleared, so the bar can be refilled.
void CMainFrame::FillToolBar(QToolBar* bar, const std::vector<int>& ids) {
  bar->clear();
  for (std::size_t i = 0; i < ids.size() && i < 64; ++i) {
    const int id = ids[i];
    if (id == 0) {
      if (i + 1 < ids.size() && ids[i + 1] == 0) break;
      bar->addSeparator();
      continue;
    }
    QAction* a = m_router.Action(id, Tr(CommandText(id)));
    // A command can stand in several bars; its icon is drawn the first time and reused after that.
    if (a->icon().isNull()) a->setIcon(GlyphIcon(id));
    if (a->toolTip().isEmpty() || a->toolTip() == a->text()) a->setToolTip(a->text());
    bar->addAction(a);
  }
  // New buttons take their enabled and checked states at once instead of waiting for the next idle
  // update.
  m_router.UpdateAll();
}

void CMainFrame::CreateBars() {
  // Makes a left-hand bar that starts hidden. Two of the three are filled here from fixed lists;
  // the first is left empty.
  const auto make = [this](const char* name, const QString& title) {
    auto* bar = new QToolBar(title, this);
    bar->setObjectName(name);
    bar->setIconSize(QSize(40, 22));
    bar->setMovable(true);
    addToolBar(Qt::LeftToolBarArea, bar);
    bar->hide();
    return bar;
  };
  m_wndToolBar = make("ToolBar128", Tr("Панель инструментов"));
  m_wndToolBarBP = make("ToolBar260", Tr("АД"));
  m_wndToolBarReport = make("ToolBar268", Tr("Отчет"));
  FillToolBar(m_wndToolBarBP, ToolbarBP());
  FillToolBar(m_wndToolBarReport, ToolbarReport());
  m_wndResBar = new QToolBar(Tr("Управление редактором"), this);
  m_wndResBar->setObjectName("ResBar132");
  addToolBar(Qt::TopToolBarArea, m_wndResBar);
  m_wndFontBar = new QToolBar(Tr("Редактор фраз"), this);
  m_wndFontBar->setObjectName("FontBar212");
  addToolBar(Qt::TopToolBarArea, m_wndFontBar);
  m_wndResBar->hide();
  m_wndFontBar->hide();
}

void CMainFrame::OnInitFileMenu() {
  // Comes before UpdateMenu, so that the states are set on the entries that are about to be shown.
  RebuildRecentMenu();
  const bool any = m_services.recent && !m_services.recent->Entries().empty();
  m_pRecentAction->setEnabled(any);
  m_pRecentMenu->setEnabled(any);
  m_router.UpdateMenu(m_pFileMenu);
}

void CMainFrame::RebuildRecentMenu() {
  m_pRecentMenu->clear();
  if (!m_services.recent) return;
  const auto& entries = m_services.recent->Entries();
  // The limit of 12 matches the number of commands registered for recent files; a further entry
  // would have no handler.
  for (std::size_t i = 0; i < entries.size() && i < 12; ++i) {
    QAction* a = m_router.Action(ID_FILE_MRU_FIRST + static_cast<int>(i));
    // The path is put in last, so a percent sign followed by a digit in a file name is not taken
    // for a placeholder.
    a->setText(Tr("&%1 %2").arg(i + 1).arg(QString::fromStdString(fs::path(entries[i]).string())));
    m_pRecentMenu->addAction(a);
  }
}

void CMainFrame::OnFileOpen() {
  const QString file = QFileDialog::getOpenFileName(this, Tr("Открыть"), QString::fromStdString(m_strFolderSearch.string()),
                                                    "Записи ЭКГ (*.kx7 *.KX7);;Все файлы (*)");
  // A cancelled dialog returns an empty name.
  if (!file.isEmpty() && m_services.openDocument) m_services.openDocument(fs::path(file.toStdString()));
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
  for (const QUrl& url : event->mimeData()->urls()) {
    // Links to other places are skipped, and the first local file ends the loop: one drop opens
    // one document, even when several files are dropped.
    if (!url.isLocalFile()) continue;
    event->acceptProposedAction();
    if (m_services.openDocument) m_services.openDocument(fs::path(url.toLocalFile().toStdString()));
    return;
  }
}

// ---- the tree ----------------------------------------------------------------------------

CSplitterRatio* CMainFrame::SplitterOf(int id) const {
  // Null for a number that has no splitter. Code that can run outside the building of the tree
  // tests for it.
  auto it = m_splitters.find(id);
  return it == m_splitters.end() ? nullptr : it->second.data();
}

// Creates a shared view as a hidden child of the frame with no size, so that it does not show in a
// corner of the window before a pane takes it. The list entry lets the destructor delete it if no
// pane has done so.
QWidget* CMainFrame::CreateHiddenView(const std::string& className) {
  QWidget* v = CreateHostedView(*m_services.registry, className, *m_pDoc, this);
  v->setGeometry(0, 0, 0, 0);
  v->hide();
  m_hiddenViews.emplace_back(v);
  return v;
}

gui::TabTree::PaneFactory CMainFrame::PaneFactory(const std::string& className) {
  // Nothing is created here: the returned function runs when the tree builds the pane, so it keeps
  // its own copy of the class name. It tries the pane frames first, then the two classes made
  // directly, and leaves everything else to the view registry. The callbacks put into the context
  // read the frame's members when called, so a pane sees the current tab and modes and not those
  // from the time it was built.
  return [this, className](int, QWidget* parent) -> QWidget* {
    PaneContext ctx;
    ctx.doc = m_pDoc.get();
    ctx.registry = m_services.registry;
    ctx.shared = &m_shared;
    ctx.isActiveView = [this](const QWidget* view) {
      const QWidget* focus = QApplication::focusWidget();
      // The focus may be on a child of the view, such as a scroll area's viewport, so ancestors
      // count too; a view in an inactive window does not.
      return focus && view && (focus == view || view->isAncestorOf(focus)) && isActiveWindow();
    };
    ctx.stripFull = [this] { return m_bStripFull != 0; };
    ctx.activeTab = [this] { return m_nCurTab; };
    ctx.liveCheck = [this] { return m_bLiveEcg != 0; };
    ctx.frameCommand = [this](int id) { m_router.Execute(id); };
    ctx.startFonRefresh = [this](int mode) { StartFonRefresh(mode); };
    // Each mark group sets its own flag, and RecordOpened clears both, so permission given for one
    // record does not carry over to the next.
    ctx.allowRecount = [this](int parentType) {
      if (parentType == MarkType::Rhythm) m_bRhythmRecalcOk = 1;
      if (parentType == MarkType::StGroup) m_bSTRecalcOk = 1;
    };
    ctx.stripRowFit = [this] {
      for (int id : {kPageQrsTypes, kPageBP})
        if (CSplitterRatio* s = SplitterOf(id)) s->ApplyStripRowFit();
    };
    if (CViewFRM_Base* pane = CreatePaneFrame(className, ctx, parent)) return pane;
    if (className == "CViewDel") return new CViewDel(parent);
    if (className == "CDlgPatientFrm") {
      FindPatientHost host;
      host.open = [this](const fs::path& path) {
        return m_services.openDocument && m_services.openDocument(path);
      };
      host.activePath = [this] { return m_pDoc->HasRecord() ? m_pDoc->PathName() : fs::path(); };
      host.closeActive = [this](bool save) {
        // SaveModified returning false means the record must stay open, so the close is abandoned.
        if (save && !m_pDoc->SaveModified()) return;
        // Closing takes the same route as a notice from a worker, which keeps a single path for
        // closing a record.
        OnWorkerNotify(kNotifyCloseRecord, 0, platform::WindowMessage{});
      };
      // Read from the profile at each call, so a folder changed in the settings is used without
      // rebuilding the form.
      host.archiveFolder = [this] { return fs::path(m_services.profile->GetString("Settings", "FolderArhiv")); };
      host.archiver = [this] { return ArchiverPath(*m_services.profile); };
      host.startFolder = [this] { return m_strFolderSearch; };
      auto* form = new CDlgPatientFrm(*m_pDoc, m_prompt, std::move(host), parent);
      m_pPatientForm = form;
      return form;
    }
    return CreateHostedView(*m_services.registry, className, *m_pDoc, parent);
  };
}

// Builds the whole client area: shared views, then the description of the tree, then the widgets,
// and last the splitters' limits, ratios and hooks. The later steps use SplitterOf without a null
// check, so each number they name must have been added to the tree above and created through the
// splitter factory.
void CMainFrame::OnCreateClient() {
  // The hidden views first: the panes take them as they are built.
  m_shared.lenta = CreateHiddenView("CViewLenta");        // 70
  m_shared.list = CreateHiddenView("CViewList");          // 71
  // The list keeps pointers to these two frame members, which must therefore outlive it.
  if (auto* list = dynamic_cast<CViewList*>(m_shared.list)) list->SetSheetChoice(&m_nSheetSize, &m_nSheetHeight);
  m_shared.pqBase = CreateHiddenView("CViewPQ_Base");     // 72
  m_shared.shabShow = CreateHiddenView("CViewShabShow");  // 73
  m_shared.shabList = CreateHiddenView("CViewShabList");  // 74
  m_shared.zebraH = CreateHiddenView("CViewZebraH");      // 75
  m_shared.zebra2 = CreateHiddenView("CViewZebra2");      // 75

  gui::TabTree& t = m_framework;
  // Set before anything is added, so that each splitter the tree makes is entered in m_splitters,
  // where SplitterOf finds it.
  t.SetSplitterFactory([this](int id, Qt::Orientation orientation, QWidget* parent) {
    auto* s = new CSplitterRatio(id, orientation, parent);
    m_splitters[id] = s;
    return s;
  });
  // The numbers after the name are rows and columns: the time ruler is in row 0 and the tab window
  // in row 1.
  t.AddRootSplitter(kSplitterRoot, "Test", 2, 1);
  t.AddPane(kPaneTimeRuler, kSplitterRoot, 0, 0, PaneFactory("CViewTime"), {0, 190});
  t.AddTabWindow(kTabWindow, kSplitterRoot, 1, 0);
  t.AddTab(kPagePatient, kTabWindow, TrU8("Пациент"), PaneFactory("CDlgPatientFrm"));
  t.AddTabSplitter(kPageClassifier, kTabWindow, TrU8("Классификатор"), 3, 1);
  t.AddTabSplitter(kPageQrsTypes, kTabWindow, TrU8("Типы QRS"), 2, 1);
  t.AddTabSplitter(kPageST, kTabWindow, TrU8("S-T"), 2, 1);
  t.AddTabSplitter(kPagePQ, kTabWindow, TrU8("P-Q,P"), 3, 1);
  t.AddTabSplitter(kPageQT, kTabWindow, TrU8("Q-T"), 3, 1);
  t.AddTabSplitter(kPageHRV, kTabWindow, TrU8("R-R вар"), 3, 1);
  t.AddTabSplitter(kPageTables, kTabWindow, TrU8("Таблицы"), 2, 1);
  t.AddTabSplitter(kPageBP, kTabWindow, TrU8("АД"), 2, 1);
  t.AddTabSplitter(kPageReport, kTabWindow, TrU8("Отчет"), 1, 2);
  // The arguments after the parent are row and column. The strip has a real pane on this page
  // alone; the other analysis pages have a CViewDel placeholder in the row meant for it. That row
  // must agree with the one given to SetStripRow below, for example 1 for S-T and 2 for P-Q.
  t.AddPane(kPaneClassifierZebra, kPageClassifier, 0, 0, PaneFactory("CViewFRM_Zebra"), {88, 180});
  t.AddPane(kPaneStrip, kPageClassifier, 1, 0, PaneFactory("CViewFRM_Lenta"), {1688, 180});
  t.AddPane(kPaneBeatList, kPageClassifier, 2, 0, PaneFactory("CViewFRM_List"), {88, 180});
  t.AddPane(kPaneQrsTypesStripSlot, kPageQrsTypes, 1, 0, PaneFactory("CViewDel"), {8, 180});
  // A splitter inside a splitter: the upper row of the page is divided into two columns, the
  // template list and the template display.
  t.AddPaneSplitter(kSplitterTemplates, kPageQrsTypes, 0, 0, 1, 2);
  t.AddPane(kPaneTemplateList, kSplitterTemplates, 0, 0, PaneFactory("CViewFRM_ShabList"), {200, 50});
  t.AddPane(kPaneTemplateShow, kSplitterTemplates, 0, 1, PaneFactory("CViewFRM_ShabShow"), {200, 50});
  t.AddPane(kPaneSTGraph, kPageST, 0, 0, PaneFactory("CViewGraph2"), {88, 180});
  t.AddPane(kPaneSTStripSlot, kPageST, 1, 0, PaneFactory("CViewDel"), {1688, 180});
  t.AddPane(kPanePQZebra, kPagePQ, 0, 0, PaneFactory("CViewFRM_ZebPQ"), {88, 180});
  t.AddPane(kPanePQGraph, kPagePQ, 1, 0, PaneFactory("CViewGraphPQ"), {1688, 180});
  t.AddPane(kPanePQStripSlot, kPagePQ, 2, 0, PaneFactory("CViewDel"), {1688, 180});
  t.AddPane(kPaneQTZebra, kPageQT, 0, 0, PaneFactory("CViewFRM_ZebQT"), {88, 180});
  t.AddPane(kPaneQTGraph, kPageQT, 1, 0, PaneFactory("CViewGraphQT"), {1688, 180});
  t.AddPane(kPaneQTStripSlot, kPageQT, 2, 0, PaneFactory("CViewDel"), {1688, 180});
  t.AddPane(kPaneHRVZebra, kPageHRV, 0, 0, PaneFactory("CViewFRM_ZebHRV"), {88, 180});
  t.AddPane(kPaneHRVGraphs, kPageHRV, 1, 0, PaneFactory("CViewFRM_HRV_Gr"), {1688, 180});
  t.AddPane(kPaneHRVStripSlot, kPageHRV, 2, 0, PaneFactory("CViewDel"), {1688, 180});
  t.AddPane(kPaneTable, kPageTables, 0, 0, PaneFactory("CViewTable"), {88, 180});
  t.AddPane(kPaneTablesStripSlot, kPageTables, 1, 0, PaneFactory("CViewDel"), {1688, 180});
  t.AddPane(kPaneBPStripSlot, kPageBP, 1, 0, PaneFactory("CViewDel"), {8, 180});
  t.AddPaneSplitter(kSplitterBP, kPageBP, 0, 0, 1, 2);
  t.AddPane(kPaneBPGraphLeft, kSplitterBP, 0, 0, PaneFactory("CViewGraphADLeft"), {200, 50});
  t.AddPaneSplitter(kSplitterBPRight, kSplitterBP, 0, 1, 2, 1);
  t.AddPane(kPaneBPRightUpper, kSplitterBPRight, 0, 0, PaneFactory("CDlgADList"), {200, 50});
  t.AddPane(kPaneBPRightLower, kSplitterBPRight, 1, 0, PaneFactory("CViewADStatText"), {200, 50});
  t.AddPane(kPaneReport, kPageReport, 0, 1, PaneFactory("CQuorvelView"), {88, 180});
  t.AddPane(kPaneReportTree, kPageReport, 0, 0, PaneFactory("CViewFRM_TreeView"), {160, 180});
  for (auto [id, key] : {std::pair{kPagePatient, '1'}, {kPaneClassifierZebra, '2'}, {kPaneQrsTypesStripSlot, '3'},
                         {kPaneSTGraph, '4'}, {kPanePQZebra, '5'}, {kPaneHRVGraphs, '6'}, {kPaneTable, '7'}})
    t.SetHotKey(id, QChar(key));

  QWidget* root = t.Create(this);
  setCentralWidget(root);
  // The placeholders start hidden, except that of the QRS types page.
  for (int id : {kPaneSTStripSlot, kPanePQStripSlot, kPaneHRVStripSlot, kPaneTablesStripSlot, kPaneBPStripSlot,
                 kPaneQTStripSlot})
    if (QWidget* w = t.GetObjectWnd(id)) w->hide();
  t.InstallKeyHook(this);

  m_pRootSplitter = SplitterOf(kSplitterRoot);
  m_pRootSplitter->SetLive(false);
  m_pRootSplitter->SetRowGap(2);
  // Each page points at its own pair in m_fRatio, the array that OnClose stores. Pair 1 has no
  // page here, since the QRS types page sizes its rows by the strip fit; pair 8 is set further
  // down.
  for (auto [id, pair] : {std::pair{kPageClassifier, 0}, {kPageST, 2}, {kPagePQ, 3}, {kPageQT, 4}, {kPageHRV, 5},
                          {kPageTables, 6}, {kPageBP, 7}})
    SplitterOf(id)->SetRatio(&m_fRatio[static_cast<std::size_t>(pair)]);
  for (auto [id, rows] : {std::pair{kPageClassifier, 3}, {kPageQrsTypes, 2}, {kPageST, 2}, {kPagePQ, 3}, {kPageQT, 3},
                          {kPageHRV, 3}, {kPageTables, 2}, {kPageBP, 2}, {kSplitterBPRight, 2}})
    SplitterOf(id)->SetRows(rows);
  SplitterOf(kPageQrsTypes)->SetLive(false);
  SplitterOf(kPageQrsTypes)->SetRowGap(3);
  SplitterOf(kPageBP)->SetLive(false);
  SplitterOf(kPageBP)->SetRowGap(3);
  // The strip's own height: its three channels at the scale in use.
  const auto stripHeight = [this] {
    if (auto* strip = dynamic_cast<CViewLenta*>(m_shared.lenta))
      if (strip->Model().TotalHeight() > 0) return strip->Model().TotalHeight();
    const int hint = m_shared.lenta ? m_shared.lenta->sizeHint().height() : -1;
    return hint > 0 ? hint : 200;
  };
  for (int id : {kPageQrsTypes, kPageBP}) SplitterOf(id)->SetStripHeightSource(stripHeight);
  for (auto [id, row] : {std::pair{kPageClassifier, 1}, {kPageST, 1}, {kPagePQ, 2}, {kPageQT, 2}, {kPageHRV, 2},
                         {kPageTables, 1}}) {
    // These pages follow their stored ratios, but still need to know which row is the strip's and
    // how tall it would like to be.
    SplitterOf(id)->SetStripHeightSource(stripHeight);
    SplitterOf(id)->SetStripRow(row);
  }
  SplitterOf(kPageQrsTypes)->SetResizeHook([](CSplitterRatio& s) { s.ApplyStripRowFit(); });
  SplitterOf(kPageBP)->SetResizeHook([this](CSplitterRatio& s) {
    // Exactly 1.0 stands for a lower row pushed out of view (see RatioRows). Fitting the strip row
    // here would bring it back at each resize, so the ratio is applied instead.
    if (m_fRatio[7][0] == 1.0f)
      s.ApplyRatioRows(m_fRatio[7]);
    else
      s.ApplyStripRowFit();
  });
  // Comes after the tree is built, so that the nested splitters get the hook as well as the pages.
  for (auto& [id, s] : m_splitters)
    if (s) s->SetDragEndHook([this] {
        OnSyncListAfterDrag();
        update();
      });

  const int w = std::max(0, width() - 48);
  const int h = height();
  CSplitterRatio* s40 = SplitterOf(kSplitterBP);
  s40->SetMinColumns(250, 250);
  s40->SetColumn0(300, 0);
  s40->SetRowGap(3);
  CSplitterRatio* s42 = SplitterOf(kSplitterBPRight);
  s42->SetMinRows(88, 88);
  // The 1 keeps the row from becoming zero or negative in a low window; a height of 500 gives 188.
  s42->SetRow0(std::max(1, (h - 124) / 2), h);
  s42->SetRowGap(6);
  // Overrides whatever was loaded for this pair, so the two right-hand panes start as equal halves
  // in each run.
  m_fRatio[8] = {0.5f, 0.5f};
  s42->SetRatio(&m_fRatio[8]);
  CSplitterRatio* s17 = SplitterOf(kSplitterTemplates);
  s17->SetMinColumns(88, 88);
  s17->SetColumn0(std::max(1, w / 2), 0);

  // Every tab but the patient tab is closed until RecordOpened enables it.
  for (int tab = kTabClassifier; tab < kTabCount; ++tab) EnableTab(tab, false);
  // Installed after the tree is built, so tab changes during the building do not reach
  // OnTabChanged; the constructor makes the first call itself.
  t.GetTabWindow(kTabWindow)->SetChangeHandler([this](int index, int mode) { return OnTabChanged(index, mode); });
  m_timers.SetTimer(IDT_TITLE, kTitleIntervalMs);

  // F1 anywhere: the electrode placement.
  new gui::MessageHook(this, [this](QWidget*, QEvent* e) {
    // Returning true keeps the key from the widget that has the focus; all other events pass
    // through.
    if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_F1) return false;
    m_router.Execute(ID_ELECTRODES);
    return true;
  }, this);
}

void CMainFrame::EnableTab(int tab, bool enable) {
  // A number outside the tabs is ignored, which also protects the index into kTabPage.
  if (tab >= 0 && tab < kTabCount) m_framework.EnableTab(kTabPage[static_cast<std::size_t>(tab)], enable);
}

bool CMainFrame::IsTabEnabled(int tab) const {
  const gui::TabWindow* tabs = m_framework.GetTabWindow(kTabWindow);
  // Asks the tab window by position, not through kTabPage, so the tab numbers must follow the
  // order in which OnCreateClient adds the tabs.
  return tabs && tabs->isTabEnabled(tab);
}

bool CMainFrame::ActivateTab(int tab) {
  return tab >= 0 && tab < kTabCount && m_framework.ActivateTab(kTabPage[static_cast<std::size_t>(tab)]);
}

void CMainFrame::DisableAnalysisTabs() {
  for (int tab = kTabClassifier; tab < kTabCount; ++tab) EnableTab(tab, false);
}

// Opens the analysis tabs for a new record and fits their rows. The blood pressure tab is enabled
// only when the record has such data.
void CMainFrame::RecordOpened(bool bloodPressure, bool) {
  for (int tab = kTabClassifier; tab < kTabCount; ++tab) EnableTab(tab, tab != kTabBP || bloodPressure);
  for (int id : {kPageQrsTypes, kPageBP})
    if (CSplitterRatio* s = SplitterOf(id)) s->ApplyStripRowFit();
  // Every tab's page has the size of the page shown now.
  const gui::TabWindow* tabs = m_framework.GetTabWindow(kTabWindow);
  // A page that has not been shown yet may not have its final height, so the height of the visible
  // page is used for all of them; -1 says that there is none.
  const int pageHeight = tabs && tabs->currentWidget() ? tabs->currentWidget()->height() : -1;
  for (int id : {kPageClassifier, kPageST, kPagePQ, kPageQT, kPageHRV, kPageTables})
    if (CSplitterRatio* s = SplitterOf(id)) {
      // Clamping comes first, so that ratios stored for a taller window do not squeeze a row below
      // its minimum when they are applied.
      s->ClampRowRatios(pageHeight);
      s->ApplyRatios();
    }
  m_bRhythmRecalcOk = 0;
  m_bSTRecalcOk = 0;
}

// Null when something other than the report view is in the pane. The senders and inserters below
// test for this and then do nothing.
CQuorvelView* CMainFrame::ReportView() const { return qobject_cast<CQuorvelView*>(ObjectWnd(kPaneReport)); }

void CMainFrame::SendToReportView(int commandId) {
  if (CQuorvelView* v = ReportView()) v->OnCommand(commandId);
}

void CMainFrame::InsertPicture(const platform::gui::Picture& picture, std::int64_t recordPos) {
  if (CQuorvelView* v = ReportView()) v->InsertPicture(picture, recordPos);
}
void CMainFrame::InsertText(const std::string& utf8) {
  if (CQuorvelView* v = ReportView()) v->InsertText(utf8);
}
void CMainFrame::InsertRtf(const std::string& rtf) {
  if (CQuorvelView* v = ReportView()) v->InsertRtf(rtf);
}
void CMainFrame::InsertPageBreak() {
  if (CQuorvelView* v = ReportView()) v->InsertPageBreak();
}

void CMainFrame::RebuildClassifierZebra() {
  if (m_shared.zebra2) m_shared.zebra2->update();
}

void CMainFrame::OnSyncListAfterDrag() {
  // After a drag the list may show a different number of beats, so it is sent the current position
  // again. SendToView returns 0 without effect for a view that is not a document view.
  SendToView(m_shared.list, UWM_POSITION, m_pDoc->m_nCurPos, 0);
}

// ---- placement and close -------------------------------------------------------------------

FrameRect CMainFrame::CurrentRect() const {
  const QRect g = frameGeometry();
  // Right and bottom are one past the last pixel, unlike QRect::right(): left 100 and width 800
  // give 900, not 899, so that the width is the plain difference.
  return FrameRect{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

void CMainFrame::ApplyStoredPlacement() {
  QScreen* screen = QGuiApplication::primaryScreen();
  const QSize size = screen ? screen->size() : QSize(0, 0);
  std::optional<FrameRect> rect = LoadFrameRect(*m_services.profile, "FrameRect");
  // A rectangle that fails the screen test, for instance after a monitor was removed, is dropped
  // in favour of four fifths of the screen: 1920 x 1080 gives 1536 x 864. With no screen the size
  // is 0 and the minimum of 700 x 500 applies.
  if (rect && FrameRectOnScreen(*rect, size.width(), size.height())) {
    setGeometry(rect->left, rect->top, rect->Width(), rect->Height());
  } else {
    resize(std::max(700, size.width() * 4 / 5), std::max(500, size.height() * 4 / 5));
  }
  // The instance slot's own rectangle wins when it is usable.
  const int slot = m_services.instanceSlot;
  // Slot 0 means that the instance got no slot, so it has no rectangle of its own.
  if (slot >= 1 && slot <= 4) {
    if (auto slotRect = LoadFrameRect(*m_services.profile, SlotRectKey(slot));
        slotRect && slotRect->Width() > 0 && slotRect->Height() > 0)
      setGeometry(slotRect->left, slotRect->top, slotRect->Width(), slotRect->Height());
  }
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // The document can refuse, and nothing has been stored or stopped by then, so work goes on as
  // before.
  if (!m_pDoc->CanCloseFrame()) {
    event->ignore();
    return;
  }
  OnClose();
  event->accept();
}

void CMainFrame::OnClose() {
  m_bClosing = true;
  // The window's placement, row ratios and strip scales: what cannot be
  // stored only starts from the defaults next time, so the close goes on.
  platform::Profile& p = *m_services.profile;
  bool stored = p.WriteInt("Sizes", "Maximized", isMaximized() ? 1 : 0);
  const FrameRect rect = CurrentRect();
  // A maximized or minimized window keeps the earlier rectangle in the profile, so the normal size
  // is not lost. The call stands to the left of && here and below so that each value is written
  // even after an earlier one has failed.
  if (!isMaximized() && !isMinimized()) stored = StoreFrameRect(p, "FrameRect", rect) && stored;
  stored = StoreRatios(p, m_fRatio) && stored;
  stored = StoreScales(p, m_scale) && stored;
  const int slot = m_services.instanceSlot;
  if (slot >= 1 && slot <= 4) {
    stored = p.WriteInt("Mutex", SlotName(slot), 0) && stored;
    stored = StoreFrameRect(p, SlotRectKey(slot), rect) && stored;
  }
  static_cast<void>(stored);
  // Must run while the phrase tree still exists, as the destructor takes the panes down.
  if (auto* phrases = dynamic_cast<CViewFRM_TreeView*>(ObjectWnd(kPaneReportTree))) phrases->SaveOnClose();
  // Nothing may work on the record while it closes, so timers and workers end before
  // OnCloseDocument. The destructor stops them again for a frame that is destroyed without a close
  // event.
  m_timers.KillAll();
  StopWorkerThreads();
  m_pDoc->OnCloseDocument();
}
