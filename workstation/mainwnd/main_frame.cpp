#include "workstation/mainwnd/main_frame.h"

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
#include "workstation/mainwnd/frame_commands.h"
#include "workstation/mainwnd/frame_messages.h"
#include "workstation/mainwnd/hosted_views.h"
#include "workstation/mainwnd/splitter_ratio.h"
#include "workstation/views/view_lenta.h"

namespace fs = std::filesystem;
namespace gui = platform::gui;

namespace {

constexpr char kDevNames[] = "DevNames.vqc";

QString Q(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// A generated toolbar icon: the command's short label in a rounded box.
QIcon GlyphIcon(int id) {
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
  p.drawText(QRect(0, 0, 40, 22), Qt::AlignCenter, glyph.empty() ? QString::number(id % 1000) : Q(glyph));
  return QIcon(pm);
}

}  // namespace

CMainFrame::CMainFrame(Services services, QWidget* parent)
    : QMainWindow(parent),
      m_services(std::move(services)),
      m_workers(m_services.workers ? m_services.workers : &m_nullWorkers),
      m_prompt(this),
      m_analysis(this, m_services.profile),
      m_timers([this](int id) { OnTimer(id); }, this) {
  setObjectName("CMainFrame");
  DocumentServices ds;
  ds.locks = &m_locks;
  ds.prompt = &m_prompt;
  ds.frameSink = this;
  ds.frame = this;
  ds.analysis = &m_analysis;
  ds.profile = m_services.profile;
  m_pDoc = std::make_unique<CQuorvelDoc>(ds);

  LoadDeviceList();
  m_fRatio = LoadRatios(*m_services.profile);
  m_scale = LoadScales(*m_services.profile);
  setMinimumSize(700, 500);

  m_router.SetFrame(this);
  RegisterCommands();
  CreateMenus();
  CreateBars();
  OnCreateClient();

  // Folders (the current directory stays where it is).
  const RecordFolders folders = ResolveRecordFolders(*m_services.profile, m_services.programFolder);
  m_strFolderSearch = folders.search;
  m_strFolderWrite = folders.write;
  m_strFolderArhiv = folders.arhiv;

  OnTabChanged(kTabPatient, gui::kTabSwitched);
  ApplyStoredPlacement();
  m_router.StartIdleUpdates();
  m_bTitleDone = 0;
  TitleStep();
}

CMainFrame::~CMainFrame() {
  m_timers.KillAll();
  StopWorkerThreads();
  StoreDeviceList();
  // The views are registered with the document: take them down first.
  m_framework.DestroyAll();
  for (QPointer<QWidget>& v : m_hiddenViews) delete v.data();
  m_hiddenViews.clear();
  m_pDoc.reset();
}

// ---- device list ---------------------------------------------------------------

void CMainFrame::LoadDeviceList() {
  const fs::path file = platform::ResolveNoCase(m_services.programFolder, kDevNames);
  if (auto bytes = platform::ReadFileBytes(file)) {
    m_bDeviceListLoaded = m_devices.Load(*bytes);
  }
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
  if (!m_pLink) m_pLink = std::make_unique<RecorderLink>(*m_services.profile, m_services.programFolder, &m_prompt);
  return *m_pLink;
}

// ---- commands, menus and bars ---------------------------------------------------------

void CMainFrame::RegisterCommands() {
  OnCommandId(ID_FILE_OPEN, [this] { OnFileOpen(); });
  OnCommandId(ID_FILE_SAVE, [this] {
    if (m_pDoc->HasRecord()) m_pDoc->OnSaveDocument(m_pDoc->PathName());
  });
  OnUpdateId(ID_FILE_SAVE, [this](gui::CommandUi& ui) { ui.Enable(m_pDoc->HasRecord() && !m_pDoc->m_bNoStore); });
  OnCommandId(ID_APP_EXIT, [this] { close(); });
  OnCommandId(ID_APP_ABOUT, [this] {
    if (m_services.about) m_services.about();
  });
  OnCommandId(ID_RECALC_ALL, [this] { OnRecalcAll(); });
  OnCommandId(ID_RECALC_QRS_TYPES, [this] { OnRecalcQrsTypes(); });
  const auto calcUpdate = [this](gui::CommandUi& ui) { ui.Enable(!CalculationRunning() && m_pDoc->HasRecord()); };
  OnUpdateId(ID_RECALC_ALL, calcUpdate);
  OnUpdateId(ID_RECALC_QRS_TYPES, calcUpdate);
  OnCommandId(kCmdLanguageRussian, [] { OnLanguageRussian(); });
  OnCommandId(kCmdLanguageUkrainian, [this] { OnLanguageUkrainian(m_prompt); });
  OnUpdateId(kCmdLanguageRussian, [](gui::CommandUi& ui) { ui.SetCheck(OnUpdateLanguageRussian()); });
  OnUpdateId(kCmdLanguageUkrainian, [](gui::CommandUi& ui) { ui.SetCheck(OnUpdateLanguageUkrainian()); });
  // The strip's artefact command, from wherever it is given.
  OnCommandId(ID_MARK_ARTEFACT, [this] {
    if (auto* strip = dynamic_cast<CViewLenta*>(m_shared.lenta)) strip->OnCommand(ID_MARK_ARTEFACT);
  });
  OnUpdateId(ID_MARK_ARTEFACT,
             [this](gui::CommandUi& ui) { ui.Enable(m_pDoc->HasRecord() && !CalculationRunning()); });
  // Printing is the report view's; enabled while there is one to print.
  for (int id : {ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW}) {
    OnCommandId(id, [this, id] {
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
  for (int id = ID_ST1_MIN; id <= ID_SUPRA_MAX; ++id) {
    OnCommandId(id, [this, id] { OnGoToStExtreme(*m_pDoc, id); });
    OnUpdateId(id, [this, id](gui::CommandUi& ui) {
      const bool ready = m_pDoc->HasRecord() && !CalculationRunning();
      ui.Enable(ready && (id < ID_VENTR_MAX || OnUpdateGoToEctopyMax(*m_pDoc, id)));
    });
  }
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
  const auto action = [this](int id, std::string_view text = {}) {
    QAction* a = m_router.Action(id, Q(text.empty() ? CommandText(id) : text));
    return a;
  };
  m_pFileMenu = menuBar()->addMenu("&Файл");
  m_pFileMenu->addAction(action(ID_FILE_OPEN));                       // 0
  m_pFileMenu->addAction(action(ID_FILE_SAVE));                       // 1
  m_pFileMenu->addSeparator();                                        // 2
  m_pFileMenu->addAction(action(ID_RECALC_ALL));                      // 3
  m_pFileMenu->addAction(action(ID_RECALC_QRS_TYPES));                // 4
  m_pFileMenu->addAction(action(34001, "Восстановить предыдущий сеанс"));  // 5
  m_pFileMenu->addSeparator();                                        // 6
  m_pFileMenu->addAction(action(57607));                              // 7
  m_pFileMenu->addAction(action(57609));                              // 8
  m_pRecentMenu = new QMenu("Последние файлы", m_pFileMenu);
  m_pRecentAction = m_pFileMenu->addMenu(m_pRecentMenu);             // 9
  m_pFileMenu->addSeparator();
  m_pFileMenu->addAction(action(ID_APP_EXIT));
  connect(m_pFileMenu, &QMenu::aboutToShow, this, [this] { OnInitFileMenu(); });

  QMenu* analysis = menuBar()->addMenu("&Анализ");
  analysis->addAction(action(32840, "Артефакт"));
  analysis->addSeparator();
  analysis->addAction(action(32805, "Минимальный N-N"));
  analysis->addAction(action(32806, "Максимальный N-N"));
  analysis->addAction(action(32807));
  analysis->addAction(action(32808));
  analysis->addAction(action(32809, "Минимальный R-R"));
  analysis->addAction(action(32810, "Максимальный R-R"));
  QMenu* st = analysis->addMenu("S-T, эктопия");
  const char* const stTexts[] = {"Ch1   min", "Ch1   MAX", "Ch2   min", "Ch2   MAX",
                                 "Ch3   min", "Ch3   MAX", "MAX желудочковая", "MAX наджелудочковая"};
  for (int id = ID_ST1_MIN; id <= ID_SUPRA_MAX; ++id) st->addAction(action(id, stTexts[id - ID_ST1_MIN]));
  m_router.WatchMenu(st);
  analysis->addSeparator();
  analysis->addAction(action(ID_GO_TO_TIME, "Переход к заданному времени"));
  analysis->addAction(action(ID_TIME_SEQ_ANALYSIS, "Анализ временных последовательностей"));
  analysis->addSeparator();
  analysis->addAction(action(ID_DELETE_FILE_START, "Удалить начало файла"));
  analysis->addAction(action(ID_DELETE_FILE_END, "Удалить окончание файла"));
  QMenu* exports = analysis->addMenu("Экспорт");
  exports->addAction(action(ID_EXPORT_RR, "интервалограмму ..."));
  exports->addAction(action(ID_EXPORT_ECG, "электрокардиограмму ..."));
  exports->addAction(action(ID_EXPORT_BP, "значения АД"));
  exports->addAction(action(ID_EXPORT_HRV5MIN, "вариабельность R-R (5-и минутки)"));
  m_router.WatchMenu(exports);
  m_router.WatchMenu(analysis);

  QMenu* settings = menuBar()->addMenu("&Настройки");
  QMenu* language = settings->addMenu("Язык");
  for (int id : {kCmdLanguageRussian, kCmdLanguageUkrainian}) {
    QAction* a = action(id);
    a->setCheckable(true);
    language->addAction(a);
  }
  m_router.WatchMenu(language);

  QMenu* help = menuBar()->addMenu("&Справка");
  help->addAction(action(ID_ELECTRODES));
  help->addAction(action(ID_APP_ABOUT));
  m_router.WatchMenu(help);
}

void CMainFrame::FillToolBar(QToolBar* bar, const std::vector<int>& ids) {
  bar->clear();
  for (std::size_t i = 0; i < ids.size() && i < 64; ++i) {
    const int id = ids[i];
    if (id == 0) {
      if (i + 1 < ids.size() && ids[i + 1] == 0) break;
      bar->addSeparator();
      continue;
    }
    QAction* a = m_router.Action(id, Q(CommandText(id)));
    if (a->icon().isNull()) a->setIcon(GlyphIcon(id));
    if (a->toolTip().isEmpty() || a->toolTip() == a->text()) a->setToolTip(a->text());
    bar->addAction(a);
  }
  m_router.UpdateAll();
}

void CMainFrame::CreateBars() {
  const auto make = [this](const char* name, const QString& title) {
    auto* bar = new QToolBar(title, this);
    bar->setObjectName(name);
    bar->setIconSize(QSize(40, 22));
    bar->setMovable(true);
    addToolBar(Qt::LeftToolBarArea, bar);
    bar->hide();
    return bar;
  };
  m_wndToolBar = make("ToolBar128", "Панель инструментов");
  m_wndToolBarBP = make("ToolBar260", "АД");
  m_wndToolBarReport = make("ToolBar268", "Отчет");
  FillToolBar(m_wndToolBarBP, ToolbarBP());
  FillToolBar(m_wndToolBarReport, ToolbarReport());
  m_wndResBar = new QToolBar("Управление редактором", this);
  m_wndResBar->setObjectName("ResBar132");
  addToolBar(Qt::TopToolBarArea, m_wndResBar);
  m_wndFontBar = new QToolBar("Редактор фраз", this);
  m_wndFontBar->setObjectName("FontBar212");
  addToolBar(Qt::TopToolBarArea, m_wndFontBar);
  m_wndResBar->hide();
  m_wndFontBar->hide();
}

void CMainFrame::OnInitFileMenu() {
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
  for (std::size_t i = 0; i < entries.size() && i < 12; ++i) {
    QAction* a = m_router.Action(ID_FILE_MRU_FIRST + static_cast<int>(i));
    a->setText(QString("&%1 %2").arg(i + 1).arg(QString::fromStdString(fs::path(entries[i]).string())));
    m_pRecentMenu->addAction(a);
  }
}

void CMainFrame::OnFileOpen() {
  const QString file = QFileDialog::getOpenFileName(this, "Открыть", QString::fromStdString(m_strFolderSearch.string()),
                                                    "Записи ЭКГ (*.kx7 *.KX7);;Все файлы (*)");
  if (!file.isEmpty() && m_services.openDocument) m_services.openDocument(fs::path(file.toStdString()));
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
  for (const QUrl& url : event->mimeData()->urls()) {
    if (!url.isLocalFile()) continue;
    event->acceptProposedAction();
    if (m_services.openDocument) m_services.openDocument(fs::path(url.toLocalFile().toStdString()));
    return;
  }
}

// ---- the tree ----------------------------------------------------------------------------

CSplitterRatio* CMainFrame::SplitterOf(int id) const {
  auto it = m_splitters.find(id);
  return it == m_splitters.end() ? nullptr : it->second.data();
}

QWidget* CMainFrame::CreateHiddenView(const std::string& className) {
  QWidget* v = CreateHostedView(*m_services.registry, className, *m_pDoc, this);
  v->setGeometry(0, 0, 0, 0);
  v->hide();
  m_hiddenViews.emplace_back(v);
  return v;
}

gui::TabTree::PaneFactory CMainFrame::PaneFactory(const std::string& className) {
  return [this, className](int, QWidget* parent) -> QWidget* {
    PaneContext ctx;
    ctx.doc = m_pDoc.get();
    ctx.registry = m_services.registry;
    ctx.shared = &m_shared;
    ctx.isActiveView = [this](const QWidget* view) {
      const QWidget* focus = QApplication::focusWidget();
      return focus && view && (focus == view || view->isAncestorOf(focus)) && isActiveWindow();
    };
    ctx.stripFull = [this] { return m_bStripFull != 0; };
    ctx.activeTab = [this] { return m_nCurTab; };
    ctx.liveCheck = [this] { return m_bLiveEcg != 0; };
    ctx.frameCommand = [this](int id) { m_router.Execute(id); };
    ctx.startFonRefresh = [this](int mode) { StartFonRefresh(mode); };
    ctx.stripRowFit = [this] {
      for (int id : {kPageQrsTypes, kPageBP})
        if (CSplitterRatio* s = SplitterOf(id)) s->ApplyStripRowFit();
    };
    if (CViewFRM_Base* pane = CreatePaneFrame(className, ctx, parent)) return pane;
    if (className == "CViewDel") return new CViewDel(parent);
    return CreateHostedView(*m_services.registry, className, *m_pDoc, parent);
  };
}

void CMainFrame::OnCreateClient() {
  // The hidden views first: the panes take them as they are built.
  m_shared.lenta = CreateHiddenView("CViewLenta");        // 70
  m_shared.list = CreateHiddenView("CViewList");          // 71
  m_shared.pqBase = CreateHiddenView("CViewPQ_Base");     // 72
  m_shared.shabShow = CreateHiddenView("CViewShabShow");  // 73
  m_shared.shabList = CreateHiddenView("CViewShabList");  // 74
  m_shared.zebraH = CreateHiddenView("CViewZebraH");      // 75
  m_shared.zebra2 = CreateHiddenView("CViewZebra2");      // 75

  gui::TabTree& t = m_framework;
  t.SetSplitterFactory([this](int id, Qt::Orientation orientation, QWidget* parent) {
    auto* s = new CSplitterRatio(id, orientation, parent);
    m_splitters[id] = s;
    return s;
  });
  t.AddRootSplitter(kSplitterRoot, "Test", 2, 1);
  t.AddPane(kPaneTimeRuler, kSplitterRoot, 0, 0, PaneFactory("CViewTime"), {0, 190});
  t.AddTabWindow(kTabWindow, kSplitterRoot, 1, 0);
  t.AddTab(kPagePatient, kTabWindow, "Пациент", PaneFactory("CDlgPatientFrm"));
  t.AddTabSplitter(kPageClassifier, kTabWindow, "Классификатор", 3, 1);
  t.AddTabSplitter(kPageQrsTypes, kTabWindow, "Типы QRS", 2, 1);
  t.AddTabSplitter(kPageST, kTabWindow, "S-T", 2, 1);
  t.AddTabSplitter(kPagePQ, kTabWindow, "P-Q,P", 3, 1);
  t.AddTabSplitter(kPageQT, kTabWindow, "Q-T", 3, 1);
  t.AddTabSplitter(kPageHRV, kTabWindow, "R-R вар", 3, 1);
  t.AddTabSplitter(kPageTables, kTabWindow, "Таблицы", 2, 1);
  t.AddTabSplitter(kPageBP, kTabWindow, "АД", 2, 1);
  t.AddTabSplitter(kPageReport, kTabWindow, "Отчет", 1, 2);
  t.AddPane(kPaneClassifierZebra, kPageClassifier, 0, 0, PaneFactory("CViewFRM_Zebra"), {88, 180});
  t.AddPane(kPaneStrip, kPageClassifier, 1, 0, PaneFactory("CViewFRM_Lenta"), {1688, 180});
  t.AddPane(kPaneBeatList, kPageClassifier, 2, 0, PaneFactory("CViewFRM_List"), {88, 180});
  t.AddPane(kPaneQrsTypesStripSlot, kPageQrsTypes, 1, 0, PaneFactory("CViewDel"), {8, 180});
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
  t.AddPane(kPaneBPRightUpper, kSplitterBPRight, 0, 0, PaneFactory("CViewDel"), {200, 50});
  t.AddPane(kPaneBPRightLower, kSplitterBPRight, 1, 0, PaneFactory("CViewDel"), {200, 50});
  t.AddPane(kPaneReport, kPageReport, 0, 1, PaneFactory("CQuorvelView"), {88, 180});
  t.AddPane(kPaneReportTree, kPageReport, 0, 0, PaneFactory("CViewFRM_TreeView"), {160, 180});
  for (auto [id, key] : {std::pair{kPagePatient, '1'}, {kPaneClassifierZebra, '2'}, {kPaneQrsTypesStripSlot, '3'},
                         {kPaneSTGraph, '4'}, {kPanePQZebra, '5'}, {kPaneHRVGraphs, '6'}, {kPaneTable, '7'}})
    t.SetHotKey(id, QChar(key));

  QWidget* root = t.Create(this);
  setCentralWidget(root);
  for (int id : {kPaneSTStripSlot, kPanePQStripSlot, kPaneHRVStripSlot, kPaneTablesStripSlot, kPaneBPStripSlot,
                 kPaneQTStripSlot})
    if (QWidget* w = t.GetObjectWnd(id)) w->hide();
  t.InstallKeyHook(this);

  m_pRootSplitter = SplitterOf(kSplitterRoot);
  m_pRootSplitter->SetLive(false);
  m_pRootSplitter->SetRowGap(2);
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
  const auto stripHeight = [this] {
    const int hint = m_shared.lenta ? m_shared.lenta->sizeHint().height() : -1;
    return hint > 0 ? hint : 200;
  };
  for (int id : {kPageQrsTypes, kPageBP}) SplitterOf(id)->SetStripHeightSource(stripHeight);
  SplitterOf(kPageQrsTypes)->SetResizeHook([](CSplitterRatio& s) { s.ApplyStripRowFit(); });
  SplitterOf(kPageBP)->SetResizeHook([this](CSplitterRatio& s) {
    if (m_fRatio[7][0] == 1.0f)
      s.ApplyRatioRows(m_fRatio[7]);
    else
      s.ApplyStripRowFit();
  });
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
  s42->SetRow0(std::max(1, (h - 124) / 2), h);
  s42->SetRowGap(6);
  m_fRatio[8] = {0.5f, 0.5f};
  s42->SetRatio(&m_fRatio[8]);
  CSplitterRatio* s17 = SplitterOf(kSplitterTemplates);
  s17->SetMinColumns(88, 88);
  s17->SetColumn0(std::max(1, w / 2), 0);

  for (int tab = kTabClassifier; tab < kTabCount; ++tab) EnableTab(tab, false);
  t.GetTabWindow(kTabWindow)->SetChangeHandler([this](int index, int mode) { return OnTabChanged(index, mode); });
  m_timers.SetTimer(IDT_TITLE, kTitleIntervalMs);

  // F1 anywhere: the electrode placement.
  new gui::MessageHook(this, [this](QWidget*, QEvent* e) {
    if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_F1) return false;
    m_router.Execute(ID_ELECTRODES);
    return true;
  }, this);
}

void CMainFrame::EnableTab(int tab, bool enable) {
  if (tab >= 0 && tab < kTabCount) m_framework.EnableTab(kTabPage[static_cast<std::size_t>(tab)], enable);
}

bool CMainFrame::IsTabEnabled(int tab) const {
  const gui::TabWindow* tabs = m_framework.GetTabWindow(kTabWindow);
  return tabs && tabs->isTabEnabled(tab);
}

bool CMainFrame::ActivateTab(int tab) {
  return tab >= 0 && tab < kTabCount && m_framework.ActivateTab(kTabPage[static_cast<std::size_t>(tab)]);
}

void CMainFrame::DisableAnalysisTabs() {
  for (int tab = kTabClassifier; tab < kTabCount; ++tab) EnableTab(tab, false);
}

void CMainFrame::RecordOpened(bool bloodPressure, bool) {
  for (int tab = kTabClassifier; tab < kTabCount; ++tab) EnableTab(tab, tab != kTabBP || bloodPressure);
  for (int id : {kPageQrsTypes, kPageBP})
    if (CSplitterRatio* s = SplitterOf(id)) s->ApplyStripRowFit();
  // Every tab's page has the size of the page shown now.
  const gui::TabWindow* tabs = m_framework.GetTabWindow(kTabWindow);
  const int pageHeight = tabs && tabs->currentWidget() ? tabs->currentWidget()->height() : -1;
  for (int id : {kPageClassifier, kPageST, kPagePQ, kPageQT, kPageHRV, kPageTables})
    if (CSplitterRatio* s = SplitterOf(id)) {
      s->ClampRowRatios(pageHeight);
      s->ApplyRatios();
    }
  m_bRhythmRecalcOk = 0;
  m_bSTRecalcOk = 0;
}

void CMainFrame::RebuildClassifierZebra() {
  if (m_shared.zebra2) m_shared.zebra2->update();
}

void CMainFrame::OnSyncListAfterDrag() {
  SendToView(m_shared.list, UWM_POSITION, m_pDoc->m_nCurPos, 0);
}

// ---- placement and close -------------------------------------------------------------------

FrameRect CMainFrame::CurrentRect() const {
  const QRect g = frameGeometry();
  return FrameRect{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

void CMainFrame::ApplyStoredPlacement() {
  QScreen* screen = QGuiApplication::primaryScreen();
  const QSize size = screen ? screen->size() : QSize(0, 0);
  std::optional<FrameRect> rect = LoadFrameRect(*m_services.profile, "FrameRect");
  if (rect && FrameRectOnScreen(*rect, size.width(), size.height())) {
    setGeometry(rect->left, rect->top, rect->Width(), rect->Height());
  } else {
    resize(std::max(700, size.width() * 4 / 5), std::max(500, size.height() * 4 / 5));
  }
  // The instance slot's own rectangle wins when it is usable.
  const int slot = m_services.instanceSlot;
  if (slot >= 1 && slot <= 4) {
    if (auto slotRect = LoadFrameRect(*m_services.profile, SlotRectKey(slot));
        slotRect && slotRect->Width() > 0 && slotRect->Height() > 0)
      setGeometry(slotRect->left, slotRect->top, slotRect->Width(), slotRect->Height());
  }
}

void CMainFrame::closeEvent(QCloseEvent* event) {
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
  if (!isMaximized() && !isMinimized()) stored = StoreFrameRect(p, "FrameRect", rect) && stored;
  stored = StoreRatios(p, m_fRatio) && stored;
  stored = StoreScales(p, m_scale) && stored;
  const int slot = m_services.instanceSlot;
  if (slot >= 1 && slot <= 4) {
    stored = p.WriteInt("Mutex", SlotName(slot), 0) && stored;
    stored = StoreFrameRect(p, SlotRectKey(slot), rect) && stored;
  }
  static_cast<void>(stored);
  m_timers.KillAll();
  StopWorkerThreads();
  m_pDoc->OnCloseDocument();
}
