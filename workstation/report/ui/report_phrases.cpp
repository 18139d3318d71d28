/*
 * Keeps two stores of ready-made report text, a flat list of keyed phrases and a tree of groups
 * and phrases, and also offers the dialog that picks a trend chart for the report. Each store has
 * its own file, whose path is read and remembered through the functions in PhraseFileSettings. The
 * keyed list is edited in the table of CDlgPhrases, written to its file and read back into the
 * document's m_listPhrases. The tree is edited in place in CViewFRM_TreeView, which inserts a
 * double-clicked phrase into the report and offers to save on closing. Living tree views are kept
 * in one shared list, through which other dialogs get the current tree.
 */
#include "workstation/report/ui/report_phrases.h"

#include <QButtonGroup>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/paths.h"
#include "platform/profile.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/core/text_catalogue.h"
#include "workstation/core/user_prompt.h"
#include "workstation/views/dlg_fragment_format.h"
#include "workstation/views/report_insert.h"
#include "workstation/views/view_registry.h"

namespace {

// The length is passed along, so text with a zero byte inside is not cut short. S() goes back to
// UTF-8, the encoding the files and messages use.
QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string S(const QString& s) { return s.toStdString(); }

constexpr const char* kDefaultTree = "PhrasesDefault.phr";
constexpr const char* kDefaultKeyPhrases = "PhrasesDefaultEx.phr";
constexpr int kMaxTrendComment = 128;

// Without a prompt the message is dropped, so callers also signal failure by their return value.
void Tell(CQuorvelDoc& doc, std::string_view text, std::string_view caption = "kx7",
          MsgIcon icon = MsgIcon::Error) {
  if (IUserPrompt* p = doc.Prompt()) p->MessageBox(text, caption, MsgButtons::Ok, icon);
}

// The tree views alive, newest last (the report tab has one).
std::vector<CViewFRM_TreeView*>& TreeViews() {
  // The pointers are not owned: the constructor of a view adds it and the destructor takes it out,
  // so no entry outlives its view. Being local to the function, the list exists from the first use
  // on.
  static std::vector<CViewFRM_TreeView*> views;
  return views;
}

}  // namespace

// ---------------------------------------------------------------- add trend

CDlgAddTrend::CDlgAddTrend(std::function<void(int, const std::string&)> add, QWidget* parent)
    : QDialog(parent), m_add(std::move(add)) {
  setObjectName("CDlgAddTrend");
  setWindowTitle(QStringLiteral("Добавление графика в отчет "));
  // Not modal, so the user can move the caret in the report between two additions.
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  m_group = new QButtonGroup(this);
  static constexpr const char* kTexts[7] = {
      "Динамика длительности кардиоинтервалов (R-R)", "Динамика ЧСС",
      "Динамика стандартного отклонения длительности циклов N-N (SDANN)",
      "Динамика среднеквадратичной разности N-N интервалов (r-MSSD)", "S - T Ch1", "S - T Ch2", "S - T Ch3"};
  for (int i = 0; i < 7; ++i) {
    auto* r = new QRadioButton(QString::fromUtf8(kTexts[i]), this);
    r->setObjectName(QStringLiteral("trend%1").arg(i));
    // The button id is the trend selector itself, 0 to 6, passed unchanged to the painter.
    // Reordering the texts would therefore change which trend each button draws.
    m_group->addButton(r, i);
    // SDANN and r-MSSD are listed but not offered here; the built report
    // draws those pages.
    r->setEnabled(i != 2 && i != 3);
    layout->addWidget(r);
  }
  // Checking a button from code does not emit idClicked, so Choose() does not run here and the
  // matching comment for entry 0 is filled in separately below.
  m_group->button(0)->setChecked(true);
  layout->addWidget(new QLabel(QStringLiteral("Комментарии"), this));
  m_comment = new QLineEdit(this);
  m_comment->setObjectName("comment");
  m_comment->setMaxLength(kMaxTrendComment);
  layout->addWidget(m_comment);
  auto* row = new QHBoxLayout;
  auto* addButton = new QPushButton(QStringLiteral("Добавить в отчет"), this);
  addButton->setObjectName("add");
  addButton->setDefault(true);
  auto* close = new QPushButton(QStringLiteral("Выход"), this);
  row->addWidget(addButton);
  row->addWidget(close);
  layout->addLayout(row);
  m_comment->setText(Q(g_arrMessages[37]));
  connect(m_group, &QButtonGroup::idClicked, this, [this](int id) { Choose(id); });
  connect(addButton, &QPushButton::clicked, this, [this] { AddToReport(); });
  // Closing only hides the dialog, because the report view keeps it and shows it again.
  connect(close, &QPushButton::clicked, this, &QDialog::hide);
}

// checkedId() is -1 when no button is checked; that falls back to selector 0.
int CDlgAddTrend::Selector() const { return std::max(0, m_group->checkedId()); }
std::string CDlgAddTrend::Comment() const { return S(m_comment->text()); }

// Replaces the comment on each choice, including one the user has typed. The S - T trends get an
// empty comment, and the report then adds no caption line under the picture.
void CDlgAddTrend::Choose(int selector) {
  if (QAbstractButton* b = m_group->button(selector)) b->setChecked(true);
  switch (selector) {
    case 0: m_comment->setText(Q(g_arrMessages[37])); break;
    case 1: m_comment->setText(Q(g_arrMessages[19])); break;
    // These two have no catalogue text of their own here, so the button's caption serves as the
    // comment.
    case 2:
    case 3: m_comment->setText(m_group->button(selector)->text()); break;
    default: m_comment->clear(); break;
  }
}

// Leaves the dialog open, so several trends can be added one after another.
bool CDlgAddTrend::AddToReport() {
  if (m_add) m_add(Selector(), Comment());
  return true;
}

// ------------------------------------------------------------ phrase files

PhraseFileSettings PhraseFileSettings::Of(CQuorvelDoc& doc) {
  // The two functions hold the bare profile pointer, so the profile must outlive the settings.
  // With no profile, reading gives an empty string, which leads to the default paths, and writing
  // reports false.
  PhraseFileSettings s;
  s.folder = platform::ProgramFolder();
  platform::Profile* profile = doc.ProfileStore();
  s.read = [profile](const char* key) { return profile ? profile->GetString("Settings", key, "") : std::string(); };
  s.write = [profile](const char* key, const std::string& value) {
    return profile && profile->WriteString("Settings", key, value);
  };
  return s;
}

// An empty or unset entry means the default file in the program folder. The path is not checked
// here; OpenKeyPhraseFile does that.
std::filesystem::path PhraseFileSettings::KeyPhrasePath() const {
  const std::string p = read ? read("PhrasesFileEx") : std::string();
  return p.empty() ? folder / kDefaultKeyPhrases : std::filesystem::path(p);
}

bool LoadPhrases(CQuorvelDoc& doc, const PhraseFileSettings& settings) {
  return LoadPhrases(doc, settings.KeyPhrasePath());
}

bool LoadPhrases(CQuorvelDoc& doc, const std::filesystem::path& path) {
  // Cleared before reading, so a failed load leaves an empty list and not the phrases of an
  // earlier file.
  doc.m_listPhrases.clear();
  const std::optional<std::string> bytes = report::ReadPhraseFile(path);
  if (!bytes) return false;
  doc.m_listPhrases = report::ParseKeyPhrases(*bytes);
  return true;
}

// Tries the remembered file, then the default one, and creates an empty default only where none
// exists. The path returned has been read or written successfully; nullopt means the user has been
// told why.
std::optional<std::filesystem::path> OpenKeyPhraseFile(CQuorvelDoc& doc, const PhraseFileSettings& settings) {
  std::filesystem::path path = settings.KeyPhrasePath();
  if (!report::ReadPhraseFile(path)) {
    path = settings.folder / kDefaultKeyPhrases;
    if (!report::ReadPhraseFile(path)) {
      std::error_code ec;
      // A default file that is there but cannot be read may still hold
      // phrases: it is left alone.
      if (std::filesystem::exists(path, ec) || ec) {
        Tell(doc, std::string("Не могу открыть файл фраз (") + kDefaultKeyPhrases + ").", "Phrase");
        return std::nullopt;
      }
      if (!report::WritePhraseFile(path, {})) {
        Tell(doc, std::string("Не могу создать файл фраз (") + kDefaultKeyPhrases + ").", "Phrase");
        return std::nullopt;
      }
      Tell(doc, std::string("Создан файл фраз (") + kDefaultKeyPhrases + ").", "Phrase", MsgIcon::Information);
    }
  }
  // The profile only remembers the choice; the file works without it.
  if (settings.write) static_cast<void>(settings.write("PhrasesFileEx", path.string()));
  return path;
}

// ------------------------------------------------------------ long phrases

CDlgPhrases::CDlgPhrases(CQuorvelDoc& doc, PhraseFileSettings settings, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_settings(std::move(settings)) {
  setObjectName("CDlgPhrases");
  setWindowTitle(QStringLiteral("Вставка длинных фраз по шаблону"));
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  m_list = new QTableWidget(0, 2, this);
  m_list->setHorizontalHeaderLabels({QStringLiteral("Key"), QStringLiteral("Description")});
  m_list->setColumnWidth(0, 40);
  m_list->horizontalHeader()->setStretchLastSection(true);
  m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
  // The table cannot be edited in place. Rows change only through the two fields below it, so new
  // entries pass through NormaliseKeyPhrase in Add().
  m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  layout->addWidget(m_list);
  m_key = new QLineEdit(this);
  m_key->setMaxLength(static_cast<int>(report::kKeyPhraseKeyMax));
  layout->addWidget(m_key);
  m_text = new QPlainTextEdit(this);
  layout->addWidget(m_text);
  auto* row = new QHBoxLayout;
  auto* add = new QPushButton(QStringLiteral("Добавить"), this);
  auto* del = new QPushButton(QStringLiteral("Удалить"), this);
  auto* ok = new QPushButton(QStringLiteral("Ok"), this);
  row->addWidget(add);
  row->addWidget(del);
  row->addWidget(ok);
  layout->addLayout(row);
  connect(add, &QPushButton::clicked, this, [this] { Add(); });
  connect(del, &QPushButton::clicked, this, [this] { Remove(); });
  connect(ok, &QPushButton::clicked, this, &CDlgPhrases::accept);
  connect(m_list, &QTableWidget::cellClicked, this, [this](int r, int) { Click(r); });
}

bool CDlgPhrases::LoadPhraseFile() { return LoadPhraseFile(m_settings.KeyPhrasePath()); }

bool CDlgPhrases::LoadPhraseFile(const std::filesystem::path& path) {
  // The table is emptied before the read, so an unreadable file leaves it blank. The clicked row
  // is forgotten as well, since its number referred to the old rows.
  m_list->setRowCount(0);
  m_nClicked = -1;
  m_path = path;
  const std::optional<std::string> bytes = report::ReadPhraseFile(m_path);
  if (!bytes) return false;
  for (const auto& [key, text] : report::ParseKeyPhrases(*bytes)) {
    const int r = m_list->rowCount();
    m_list->insertRow(r);
    m_list->setItem(r, 0, new QTableWidgetItem(Q(key)));
    m_list->setItem(r, 1, new QTableWidgetItem(Q(text)));
  }
  return true;
}

// A refused entry leaves both fields as typed, so the user can correct it after reading the
// reason. An accepted one goes to the end of the table and reaches the file only through Save().
bool CDlgPhrases::Add() {
  std::string why;
  const auto entry = report::NormaliseKeyPhrase(S(m_key->text()), S(m_text->toPlainText()), &why);
  if (!entry) {
    Tell(m_doc, why, "Phrase", MsgIcon::Warning);
    return false;
  }
  const int r = m_list->rowCount();
  m_list->insertRow(r);
  m_list->setItem(r, 0, new QTableWidgetItem(Q(entry->first)));
  m_list->setItem(r, 1, new QTableWidgetItem(Q(entry->second)));
  m_key->clear();
  m_text->clear();
  return true;
}

// Copies the row into the fields and remembers it for Remove(). To change a phrase the user clicks
// it, edits the fields, adds the new version and deletes the old row. Because Add() appends at the
// end, the remembered row number still points at the old one.
void CDlgPhrases::Click(int row) {
  if (row < 0 || row >= m_list->rowCount()) return;
  m_key->setText(m_list->item(row, 0)->text());
  m_text->setPlainText(m_list->item(row, 1)->text());
  m_nClicked = row;
}

void CDlgPhrases::Remove() {
  if (m_nClicked >= 0 && m_nClicked < m_list->rowCount()) m_list->removeRow(m_nClicked);
  // Forgotten after each removal. Otherwise, after row 2 is deleted, the former row 3 would move
  // up into its place and a second press would delete that too.
  m_nClicked = -1;
}

// The table is the only copy of the edited phrases. Both cells of a row can be read without a
// check because each place that inserts a row fills both.
report::KeyPhrases CDlgPhrases::Phrases() const {
  report::KeyPhrases out;
  for (int r = 0; r < m_list->rowCount(); ++r) out.emplace_back(S(m_list->item(r, 0)->text()), S(m_list->item(r, 1)->text()));
  return out;
}

bool CDlgPhrases::Save() {
  // No path is set until a file has been loaded, so a save before that goes to the configured
  // file.
  if (m_path.empty()) m_path = m_settings.KeyPhrasePath();
  if (!report::WritePhraseFile(m_path, report::SerializeKeyPhrases(Phrases()))) {
    Tell(m_doc, "Не могу создать файл фраз (" + m_path.filename().string() + ").", "Phrase");
    return false;
  }
  // Read back from the file and not copied from the table, so the document holds what a later
  // start would parse from it.
  static_cast<void>(LoadPhrases(m_doc, m_path));
  return true;
}

void CDlgPhrases::accept() {
  IUserPrompt* p = m_doc.Prompt();
  const MsgResult r = p ? p->MessageBox(" Сохранить\n файл фраз", "Сохранить", MsgButtons::YesNo, MsgIcon::Question)
                        : MsgResult::No;
  // A failed save keeps the dialog open with its rows, so nothing typed is lost. Answering No, or
  // having no prompt, closes it without writing, and the rows are replaced from the file at the
  // next opening.
  if (r == MsgResult::Yes && !Save()) return;
  QDialog::accept();
}

// ------------------------------------------------------------- phrase tree

namespace {

// A null parent means the top level. The item is attached to the tree before its text and flags
// are set, so each of these emits itemChanged; SetTree raises m_bLoading around the call to keep
// that from counting as an edit.
void AddNodes(QTreeWidgetItem* parent, QTreeWidget* tree, const report::PhraseTree& nodes) {
  for (const report::PhraseNode& n : nodes) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    item->setText(0, Q(n.text));
    item->setFlags(item->flags() | Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
    AddNodes(item, tree, n.children);
  }
}

// Copies the item and its children, in the order shown, into a plain node that does not depend on
// the widget.
report::PhraseNode NodeOf(const QTreeWidgetItem* item) {
  report::PhraseNode n{S(item->text(0)), {}};
  for (int i = 0; i < item->childCount(); ++i) n.children.push_back(NodeOf(item->child(i)));
  return n;
}

// True also when the two are the same item. MoveItem uses it to refuse a drop into the item's own
// branch, which would cut that branch off from the tree.
bool Inside(const QTreeWidgetItem* target, const QTreeWidgetItem* item) {
  for (const QTreeWidgetItem* t = target; t; t = t->parent())
    if (t == item) return true;
  return false;
}

}  // namespace

CViewFRM_TreeView::CViewFRM_TreeView(CQuorvelDoc& doc, QWidget* parent, PhraseFileSettings settings)
    : QTreeWidget(parent), m_doc(doc), m_settings(std::move(settings)) {
  setObjectName("CViewFRM_TreeView");
  // Settings without a read function count as not given and are replaced as a whole by those of
  // the document.
  if (!m_settings.read) m_settings = PhraseFileSettings::Of(doc);
  setHeaderHidden(true);
  setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  setDragDropMode(QAbstractItemView::InternalMove);
  setAutoExpandDelay(1000);
  TreeViews().push_back(this);
  connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
    if (m_bLoading) return;
    // A label keeps no leading blanks or line breaks: it must read back
    // from the file at the same depth.
    const QString clean = Q(report::NormalisePhraseLabel(S(item->text(0))));
    m_bChanged = true;
    // Writing the cleaned label emits itemChanged again; the flag makes that nested call return at
    // once. The edit has already been marked as a change above, whether or not the label needed
    // cleaning.
    if (clean != item->text(0)) {
      m_bLoading = true;
      item->setText(0, clean);
      m_bLoading = false;
    }
  });
  RegisterCommands();
  InitialLoad();
}

CViewFRM_TreeView::~CViewFRM_TreeView() { std::erase(TreeViews(), this); }

// The context menu and SaveOnClose reach these actions through the same ids, so an id changed here
// must change there too.
void CViewFRM_TreeView::RegisterCommands() {
  OnCommandId(33900, [this] { OnNewPhrase(); });
  OnCommandId(33899, [this] { OnNewGroup(); });
  OnCommandId(33907, [this] { OnDelete(); });
  OnCommandId(33909, [this] { expandAll(); });
  OnCommandId(33910, [this] { collapseAll(); });
  OnCommandId(33906, [this] { RestoreDefault(); });
  OnCommandId(33902, [this] {
    // The save dialog starts at the file last loaded or saved. The path is empty when only the
    // built-in tree is shown, and then the default file is proposed.
    const QString start = Q((m_path.empty() ? m_settings.folder / kDefaultTree : m_path).string());
    const QString file = QFileDialog::getSaveFileName(this, QString(), start,
                                                      QStringLiteral("Файлы фраз (*.phr);;All Files (*)"));
    if (file.isEmpty()) return;
    std::filesystem::path path = S(file);
    // Added only where no extension was typed: "cardio" becomes "cardio.phr", while "cardio.txt"
    // stays as it is.
    if (!path.has_extension()) path += ".phr";
    SaveFile(path);
  });
  OnCommandId(33903, [this] {
    const QString file = QFileDialog::getOpenFileName(this, QString(), Q(m_settings.folder.string()),
                                                      QStringLiteral("Файлы фраз (*.phr);;All Files (*)"));
    // A cancelled dialog gives an empty name and ends without a message. A failed load leaves the
    // present tree on screen.
    if (!file.isEmpty() && !LoadFile(S(file))) Tell(m_doc, "Не могу открыть файл фраз.");
  });
}

report::PhraseTree CViewFRM_TreeView::Tree() const {
  report::PhraseTree out;
  for (int i = 0; i < topLevelItemCount(); ++i) out.push_back(NodeOf(topLevelItem(i)));
  return out;
}

// Building the items emits itemChanged for each one, so the loading flag covers both clearing and
// filling. The changed flag is left to the caller, since a fresh load and a restore treat it
// differently.
void CViewFRM_TreeView::SetTree(const report::PhraseTree& tree) {
  m_bLoading = true;
  clear();
  AddNodes(nullptr, this, tree);
  m_bLoading = false;
  if (topLevelItemCount() > 0) setCurrentItem(topLevelItem(0));
}

bool CViewFRM_TreeView::LoadFile(const std::filesystem::path& path) {
  const std::optional<std::string> bytes = report::ReadPhraseFile(path);
  if (!bytes) return false;  // the tree keeps what it shows
  SetTree(report::ParsePhraseTree(*bytes));
  m_path = path;
  // Remembered only after a successful read, so an unreadable file never becomes the one opened at
  // the next start.
  if (m_settings.write) static_cast<void>(m_settings.write("PhrasesFile", path.string()));
  m_bChanged = false;
  return true;
}

// Tries the file named in the profile, then the default file, then a default file newly written
// from the built-in tree. Each success goes through LoadFile, which also makes that file the
// remembered one. False means that the built-in tree is shown with no file behind it.
bool CViewFRM_TreeView::InitialLoad() {
  const std::string fromProfile = m_settings.read ? m_settings.read("PhrasesFile") : std::string();
  const std::filesystem::path def = m_settings.folder / kDefaultTree;
  if (!fromProfile.empty() && LoadFile(fromProfile)) return true;
  if (LoadFile(def)) return true;
  // The built-in tree is written only where no file is: a default file that
  // cannot be read now (rights, a share away) may hold the user's edits.
  std::error_code ec;
  const bool missing = !std::filesystem::exists(def, ec) && !ec;
  if (missing && report::WritePhraseFile(def, report::DefaultPhraseFile()) && LoadFile(def)) return true;
  // The built-in tree is still shown; only saving needs a file.
  SetTree(report::ParsePhraseTree(report::DefaultPhraseFile()));
  Tell(m_doc, "Не могу открыть файл фраз (PhrasesDefault.phr).");
  return false;
}

// The path and the changed flag move on only after the write has succeeded. After a failure the
// edits still count as unsaved and SaveOnClose will ask about them.
bool CViewFRM_TreeView::SaveFile(const std::filesystem::path& path) {
  if (!report::WritePhraseFile(path, report::SerializePhraseTree(Tree()))) {
    Tell(m_doc, "Не могу создать файл фраз.");
    return false;
  }
  m_path = path;
  if (m_settings.write) static_cast<void>(m_settings.write("PhrasesFile", path.string()));
  m_bChanged = false;
  return true;
}

// Overwrites the default file with the built-in phrases and shows what is read back from it. If
// the write or the read fails, the tree on screen is left alone.
bool CViewFRM_TreeView::RestoreDefault() {
  const std::filesystem::path def = m_settings.folder / kDefaultTree;
  if (!report::WritePhraseFile(def, report::DefaultPhraseFile())) {
    Tell(m_doc, "Не могу создать файл фраз.");
    return false;
  }
  const std::optional<std::string> bytes = report::ReadPhraseFile(def);
  if (!bytes) {
    Tell(m_doc, "Не могу создать файл фраз.");
    return false;
  }
  // The profile's path and the changed flag stay as they are.
  const bool changed = m_bChanged;
  SetTree(report::ParsePhraseTree(*bytes));
  m_bChanged = changed;
  return true;
}

// Puts the phrase right after the selected item, at the same level: with child 1 of a group
// selected, it becomes child 2. It is never placed inside the selected item.
void CViewFRM_TreeView::OnNewPhrase() {
  QTreeWidgetItem* sel = currentItem();
  QTreeWidgetItem* parentItem = sel ? sel->parent() : nullptr;
  auto* item = new QTreeWidgetItem;
  item->setText(0, QStringLiteral("Новая фраза"));
  // Only the editable flag has to be added, as a new QTreeWidgetItem can already be dragged and
  // dropped on. The item is not in the tree yet, so these calls emit no itemChanged and the change
  // is marked by hand below.
  item->setFlags(item->flags() | Qt::ItemIsEditable);
  // Without a selection the phrase goes last at the top level.
  if (parentItem) parentItem->insertChild(parentItem->indexOfChild(sel) + 1, item);
  else insertTopLevelItem(sel ? indexOfTopLevelItem(sel) + 1 : topLevelItemCount(), item);
  setCurrentItem(item);
  m_bChanged = true;
}

// Adds the group as the last one at the selected item's level, not directly after the selection as
// OnNewPhrase does.
void CViewFRM_TreeView::OnNewGroup() {
  QTreeWidgetItem* sel = currentItem();
  QTreeWidgetItem* parentItem = sel ? sel->parent() : nullptr;
  auto* group = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(this);
  group->setText(0, QStringLiteral("Новая группа"));
  group->setFlags(group->flags() | Qt::ItemIsEditable);
  // The group starts with one phrase because an item without children is treated as a phrase
  // itself: double-clicking it would insert its name into the report.
  auto* phrase = new QTreeWidgetItem(group);
  phrase->setText(0, QStringLiteral("Новая фраза"));
  phrase->setFlags(phrase->flags() | Qt::ItemIsEditable);
  group->setExpanded(true);
  // With the inner phrase current, the next new phrase lands inside this group.
  setCurrentItem(phrase);
  m_bChanged = true;
}

void CViewFRM_TreeView::OnDelete() {
  QTreeWidgetItem* sel = currentItem();
  if (!sel) return;
  if (sel->childCount() > 0) {
    IUserPrompt* p = m_doc.Prompt();
    // A group with content is deleted only after a Yes, so without a prompt it stays. A single
    // phrase goes without a question.
    if (!p || p->MessageBox("Раздел содержит элементы. \nВы уверены, что хотите удалить его?", "kx7", MsgButtons::YesNo,
                            MsgIcon::Question) != MsgResult::Yes)
      return;
  }
  // Deleting the item also takes it out of the tree and destroys everything below it.
  delete sel;
  m_bChanged = true;
}

// Groups are ignored, since their text is a title. The blank added after the phrase separates it
// from the one inserted next.
void CViewFRM_TreeView::InsertSelected() {
  QTreeWidgetItem* sel = currentItem();
  if (!sel || sel->childCount() > 0) return;
  if (IReportInsert* report = FindReportInsert(this)) report->InsertText(S(sel->text(0)) + " ");
}

// Moves the item with its whole branch to the end of the target's children. False means nothing
// was moved: one of the two is missing, or the target is the item itself or lies inside it.
bool CViewFRM_TreeView::MoveItem(QTreeWidgetItem* item, QTreeWidgetItem* target) {
  if (!item || !target || Inside(target, item)) return false;
  // Taking an item out does not delete it. It belongs to nobody until addChild hands it to the
  // target, so no return may come between the two steps.
  QTreeWidgetItem* taken = item->parent() ? item->parent()->takeChild(item->parent()->indexOfChild(item))
                                          : takeTopLevelItem(indexOfTopLevelItem(item));
  target->addChild(taken);
  target->setExpanded(true);
  setCurrentItem(taken);
  m_bChanged = true;
  return true;
}

// The tree's column of the report tab is as wide as it was last time
// ("Sizes"/"ReportLeft", 200 pixels at first, never below 80).
void CViewFRM_TreeView::showEvent(QShowEvent* event) {
  QTreeWidget::showEvent(event);
  // The stored width is applied at the first showing only; later ones must not undo the user's own
  // move of the splitter.
  if (m_bWidthSet) return;
  m_bWidthSet = true;
  const platform::Profile* profile = m_doc.ProfileStore();
  const int width = std::max(80, profile ? profile->GetInt("Sizes", "ReportLeft", 200) : 200);
  QWidget* child = this;
  for (QWidget* p = parentWidget(); p; child = p, p = p->parentWidget())
    if (auto* splitter = qobject_cast<QSplitter*>(p)) {
      // The splitter knows only its direct children, so the loop carries along the ancestor just
      // below it and looks that one up, not the tree itself.
      const int index = splitter->indexOf(child);
      QList<int> sizes = splitter->sizes();
      if (index < 0 || sizes.size() < 2) return;
      int total = 0;
      for (int v : sizes) total += v;
      sizes[index] = width;
      // The other panes share the rest equally. With a total of 1000, a width of 200 and three
      // panes, each of the other two gets 400. The lower limit of 1 keeps a pane from being set to
      // zero, which would collapse it.
      const int others = static_cast<int>(sizes.size()) - 1;
      for (int i = 0; i < sizes.size(); ++i)
        if (i != index) sizes[i] = std::max(1, (total - width) / others);
      splitter->setSizes(sizes);
      return;
    }
}

void CViewFRM_TreeView::dropEvent(QDropEvent* event) {
  QTreeWidgetItem* target = itemAt(event->position().toPoint());
  QTreeWidgetItem* item = currentItem();
  // The move is done by MoveItem, not by Qt. If the drag ended as a move action, the view would
  // then remove the dragged rows itself and the item just moved could be lost. A drop on empty
  // space has no target and changes nothing.
  event->setDropAction(Qt::IgnoreAction);
  event->accept();
  MoveItem(item, target);
}

void CViewFRM_TreeView::mouseDoubleClickEvent(QMouseEvent* event) {
  QTreeWidget::mouseDoubleClickEvent(event);
  InsertSelected();
}

void CViewFRM_TreeView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  const std::pair<int, const char*> entries[] = {{33900, "Добавить фразу"},          {33899, "Добавить группу"},
                                                 {33907, "Удалить группу или фразу"}, {0, nullptr},
                                                 {33902, "Сохранить файл фраз"},      {33903, "Открыть файл фраз"},
                                                 {33906, "Восстановить файл фраз"},   {0, nullptr},
                                                 {33909, "Развернуть все"},           {33910, "Свернуть все"}};
  for (const auto& [id, text] : entries) {
    // An entry without text stands for a separator, and its id is not used.
    if (!text) {
      menu.addSeparator();
      continue;
    }
    QAction* a = menu.addAction(QString::fromUtf8(text));
    // The id is copied into the handler because the loop variable is gone by the time an entry is
    // chosen.
    connect(a, &QAction::triggered, this, [this, id = id] { OnCommand(id); });
  }
  menu.exec(event->globalPos());
}

// Answering Yes runs the save command with its file dialog, so the user can still cancel there and
// leave the changes unsaved. Without a prompt nothing is asked or saved. The tree's width is
// stored under the key that showEvent reads.
void CViewFRM_TreeView::SaveOnClose() {
  IUserPrompt* p = m_doc.Prompt();
  if (m_bChanged && p &&
      p->MessageBox("\x43тандартные фразы были изменены.\nВы хотите сохранить файл фраз?", "kx7", MsgButtons::YesNo,
                    MsgIcon::Question) == MsgResult::Yes)
    OnCommand(33902);
  // The width is only a convenience: a profile that cannot take it leaves
  // the default next time.
  if (platform::Profile* profile = m_doc.ProfileStore()) static_cast<void>(profile->WriteInt("Sizes", "ReportLeft", width()));
}

// Takes the newest living view and returns a copy of its tree as shown, unsaved edits included.
// With no view open the result is empty.
report::PhraseTree CurrentPhraseTree() {
  auto& views = TreeViews();
  return views.empty() ? report::PhraseTree{} : views.back()->Tree();
}

namespace {

// Converts the report's nodes, level by level, into the separate PhraseNode type that the phrase
// source has to deliver.
std::vector<PhraseNode> ForDialog(const report::PhraseTree& tree) {
  std::vector<PhraseNode> out;
  for (const report::PhraseNode& n : tree) out.push_back(PhraseNode{n.text, ForDialog(n.children)});
  return out;
}

}  // namespace

void RegisterPhraseViews(ViewRegistry& registry) {
  // The source builds the tree anew at each request, so a dialog gets the phrases as they stand
  // then and not as they were at registration.
  SetReportPhraseTreeSource([] { return ForDialog(CurrentPhraseTree()); });
  registry.Register("CViewFRM_TreeView",
                    [](CQuorvelDoc& doc, QWidget* parent) { return new CViewFRM_TreeView(doc, parent); });
}
