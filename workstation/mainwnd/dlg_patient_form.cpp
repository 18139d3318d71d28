/*
 * Shows two pages in one place: a search for stored records with open, delete, copy and archive,
 * and a form of patient attributes tied to the document. Search results come from a worker, are
 * posted to the interface thread and go both to the sorted list box and to m_results, from which
 * the list is rebuilt after a change. Opening and closing records is left to the functions in
 * FindPatientHost. The attribute form moves values between its widgets and m_model in Show and
 * Read, and between m_model and the document in LoadFromDoc and SaveToDoc.
 */
#include "workstation/mainwnd/dlg_patient_form.h"
#include "workstation/mainwnd/ui_text.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <ctime>

#include "platform/oletime.h"
#include "workstation/core/doc_messages.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/core/user_prompt.h"
#include "workstation/core/age_norms.h"
#include "workstation/mainwnd/dlg_select_folder.h"
#include "workstation/mainwnd/field_form.h"

namespace fs = std::filesystem;

namespace {

// Seconds since the epoch are shown as local time; fractions of a second do not survive the way
// back.
QDateTime FromTime(std::int64_t t) { return QDateTime::fromSecsSinceEpoch(t); }
std::int64_t ToTime(const QDateTime& dt) { return dt.toSecsSinceEpoch(); }

// A value that does not convert to a date is shown as today. Read in CDlgPatient compares against
// this same result, so the substitute is not stored by itself.
QDate FromOle(double ole) {
  if (auto dt = platform::FromOleDate(ole)) return QDate(dt->year, dt->month, dt->day);
  return QDate::currentDate();
}

double ToOle(const QDate& d) {
  platform::DateTime dt;
  dt.year = d.year();
  dt.month = d.month();
  dt.day = d.day();
  return platform::ToOleDate(dt);
}

std::string StartText(std::int64_t t) { return platform::FormatLocalTime(t, " %d.%m.%y  %H:%M   "); }

}  // namespace

// ---- record list box ----------------------------------------------------------------------------

class RecordLineDelegate : public QStyledItemDelegate {
 public:
  // Draws a row from the list box's entry and not from the item's own text, so the row number of
  // the item must equal the index in m_entries.
  explicit RecordLineDelegate(CRecordListBox* box) : QStyledItemDelegate(box), m_box(box) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const StudyListEntry* e = m_box->Entry(index.row());
    if (!e) return;
    const bool selected = option.state & QStyle::State_Selected;
    p->fillRect(option.rect, option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
    p->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const QRect r = option.rect;
    // Three columns: the name in a fixed width, the start time in its natural width, the anamnesis
    // in what remains. With the left edge at 0 and a name width of 100, the start time begins at
    // 106.
    const int nameRight = r.left() + 3 + m_box->m_nNameWidth;
    p->drawText(QRect(r.left() + 3, r.top(), m_box->m_nNameWidth, r.height()), Qt::AlignVCenter | Qt::AlignLeft,
                QU(e->name));
    const QString start = QU(StartText(e->start));
    const int startWidth = option.fontMetrics.horizontalAdvance(start);
    p->drawText(QRect(nameRight + 3, r.top(), startWidth, r.height()), Qt::AlignVCenter | Qt::AlignLeft, start);
    p->drawText(QRect(nameRight + 3 + startWidth, r.top(), r.right() - 2 - (nameRight + 3 + startWidth), r.height()),
                Qt::AlignVCenter | Qt::AlignLeft, QU(e->anamnesis));
  }

 private:
  CRecordListBox* m_box;
};

CRecordListBox::CRecordListBox(QWidget* parent) : QListWidget(parent) {
  setObjectName("c155");
  setItemDelegate(new RecordLineDelegate(this));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformItemSizes(true);
}

// Inserts at the sorted place, which requires m_entries to be in the order of m_nSortKey already.
// upper_bound puts an entry after those equal to it, so equal ones keep the order in which they
// arrived.
void CRecordListBox::AddEntry(const StudyListEntry& entry) {
  const auto at = std::upper_bound(m_entries.begin(), m_entries.end(), entry,
                                   [this](const StudyListEntry& a, const StudyListEntry& b) {
                                     return StudyEntryLess(a, b, m_nSortKey);
                                   });
  const int row = static_cast<int>(at - m_entries.begin());
  // The entry goes in before the item, so that the delegate and Entry find the right data as soon
  // as the row exists.
  m_entries.insert(at, entry);
  insertItem(row, QU(entry.name));
}

// Returns null for a row out of range, including the -1 of a list without a current row. The
// pointer goes into the vector and is valid only until entries are added or cleared.
const StudyListEntry* CRecordListBox::Entry(int row) const {
  return row >= 0 && row < static_cast<int>(m_entries.size()) ? &m_entries[static_cast<std::size_t>(row)] : nullptr;
}

// Compares paths as written, without resolving them, and returns -1 when none matches.
// setCurrentRow takes that -1 as no selection.
int CRecordListBox::FindPath(const fs::path& path) const {
  for (std::size_t i = 0; i < m_entries.size(); ++i)
    if (m_entries[i].path == path) return static_cast<int>(i);
  return -1;
}

// ---- record search ----------------------------------------------------------------------------

CDlgFindPatient::CDlgFindPatient(IUserPrompt& prompt, FindPatientHost host, QWidget* parent)
    : QWidget(parent), m_prompt(prompt), m_host(std::move(host)), m_form(new FieldForm(this)) {
  setObjectName("CDlgFindPatient");
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(Tr("<b>Поиск записей</b>"), this);
  layout->addWidget(title);
  m_form->AddEdit(1152, Tr("Область поиска"))->setMinimumWidth(420);
  m_form->AddCheck(1156, Tr("ФИО"));
  m_form->AddEdit(1158, Tr(""));
  m_form->AddCheck(1157, Tr("Анамнез"));
  m_form->AddEdit(1159, Tr(""));
  m_form->SetInt(1156, 1);
  layout->addWidget(m_form);

  auto* sort = new QHBoxLayout;
  sort->addWidget(new QLabel(Tr("Сортировка:"), this));
  auto* group = new QButtonGroup(this);
  // The position in this array is the sort key given to OnSort: 0 for the date, 1 for the name, 2
  // for the anamnesis. Key 0 starts checked.
  const std::pair<int, const char*> radios[] = {{2183, "Дата"}, {2182, "ФИО"}, {2184, "Анамнез"}};
  for (int key = 0; key < 3; ++key) {
    auto* r = new QRadioButton(Tr(radios[key].second), this);
    r->setObjectName(Tr("c%1").arg(radios[key].first));
    r->setChecked(key == 0);
    group->addButton(r, key);
    sort->addWidget(r);
    connect(r, &QRadioButton::clicked, this, [this, key] { OnSort(key); });
  }
  sort->addStretch();
  layout->addLayout(sort);

  m_list = new CRecordListBox(this);
  m_list->setMinimumSize(560, 240);
  m_list->SetNameColumn(fontMetrics().horizontalAdvance("Иванов Иван Ивано") + 8);
  layout->addWidget(m_list, 1);
  m_fileLine = new QLabel(this);
  m_fileLine->setObjectName("c1147");
  layout->addWidget(m_fileLine);
  m_status = new QLabel(this);
  m_status->setObjectName("c1160");
  layout->addWidget(m_status);

  auto* buttons = new QHBoxLayout;
  auto* read = new QPushButton(Tr("Прочитать"), this);
  read->setObjectName("c1161");
  read->setDefault(true);
  m_find = new QPushButton(Tr("Найти"), this);
  m_find->setObjectName("c1162");
  auto* del = new QPushButton(Tr("Удалить"), this);
  del->setObjectName("c1163");
  auto* copy = new QPushButton(Tr("Копировать"), this);
  copy->setObjectName("c2342");
  auto* archive = new QPushButton(Tr("Архив"), this);
  archive->setObjectName("c2369");
  for (QPushButton* b : {read, m_find, del, copy, archive}) buttons->addWidget(b);
  layout->addLayout(buttons);

  // Shared by the read button and the double click; without a selection or an open function it
  // does nothing.
  const auto openSelected = [this] {
    if (const StudyListEntry* e = Selected())
      if (m_host.open) m_host.open(e->path);
  };
  connect(read, &QPushButton::clicked, this, openSelected);
  connect(m_list, &QListWidget::itemDoubleClicked, this, openSelected);
  connect(m_find, &QPushButton::clicked, this, [this] { OnFind(); });
  connect(del, &QPushButton::clicked, this, [this] { OnDelete(); });
  connect(copy, &QPushButton::clicked, this, [this] {
    // The destination folder is chosen by the frame's folder dialog.
    if (m_host.startFolder) OnCopy({});
  });
  connect(archive, &QPushButton::clicked, this, [this] { OnArchive(); });
  connect(m_list, &QListWidget::currentRowChanged, this, [this] { UpdateFileLine(); });
  // The host's start folder serves twice, as the first search area and as the first folder offered
  // for copying.
  if (m_host.startFolder) {
    m_copyFolder = m_host.startFolder();
    SetSearchPath(m_copyFolder.string());
  }
}

// Stops the search before the members go. Calls already posted to the interface thread find the
// QPointer from OnFind empty and do nothing.
CDlgFindPatient::~CDlgFindPatient() { m_search.Stop(); }

void CDlgFindPatient::SetSearchPath(const std::string& paths) { m_form->SetText(1152, paths); }

const StudyListEntry* CDlgFindPatient::Selected() const { return m_list->Entry(m_list->currentRow()); }

// Needs calling by hand after a rebuild, because currentRowChanged is not sent when the row number
// stays the same although another record may stand there.
void CDlgFindPatient::UpdateFileLine() {
  const StudyListEntry* e = Selected();
  m_fileLine->setText(e ? Tr("Файл - %1").arg(QU(e->path.string())) : QString());
}

// One button starts and stops. A second press while running stops the search and keeps the results
// found so far; clearing m_bRunning makes OnResult, OnProgress and OnDone drop whatever still
// arrives.
void CDlgFindPatient::OnFind() {
  if (m_bRunning) {
    m_search.Stop();
    m_bRunning = false;
    m_find->setText(Tr("Найти"));
    return;
  }
  SearchCriteria c;
  c.pathList = m_form->Text(1152);
  if (c.pathList.empty()) {
    if (isVisible())
      m_prompt.MessageBox("Не указана область поиска", kCaptionWarning, MsgButtons::Ok, MsgIcon::Warning);
    return;
  }
  int byName = 0, byAnamnesis = 0;
  m_form->GetInt(1156, byName);
  m_form->GetInt(1157, byAnamnesis);
  c.byName = byName != 0;
  c.byAnamnesis = byAnamnesis != 0;
  c.name = m_form->Text(1158);
  c.anamnesis = m_form->Text(1159);
  // Set before Start, since the handlers ignore calls while it is false. The old results are
  // emptied here too, so the new search does not mix with them.
  m_bRunning = true;
  m_list->clear();
  m_results.clear();
  Rebuild({});
  m_find->setText(Tr("СТОП"));
  QPointer<CDlgFindPatient> self(this);
  // The worker's calls come back on the interface thread with the search's
  // number; those of an older search are dropped there.
  const std::uint64_t id = m_search.Current() + 1;
  SearchCallbacks cb;
  // The entry is captured by value, as the reference need not outlive the worker's call. qApp as
  // the context brings the inner function to the interface thread, and self is tested there, where
  // the dialog is also destroyed.
  cb.result = [self, id](const StudyListEntry& e) {
    QMetaObject::invokeMethod(qApp, [self, id, e] {
      if (self) self->OnResult(id, e);
    });
  };
  cb.progress = [self, id](int matches, int folders) {
    QMetaObject::invokeMethod(qApp, [self, id, matches, folders] {
      if (self) self->OnProgress(id, matches, folders);
    });
  };
  cb.missing = [self](const std::string& piece) {
    QMetaObject::invokeMethod(qApp, [self, piece] {
      if (self) self->m_prompt.MessageBox("Путь '" + piece + "' не существует", "", MsgButtons::Ok);
    });
  };
  cb.done = [self, id](int files, int matches, bool limit) {
    QMetaObject::invokeMethod(qApp, [self, id, files, matches, limit] {
      if (self) self->OnDone(id, files, matches, limit);
    });
  };
  m_search.Start(std::move(c), std::move(cb));
}

// The number rejects an older search, the flag rejects one that was stopped. The list box gets a
// copy in sorted order, m_results keeps the arrival order.
void CDlgFindPatient::OnResult(std::uint64_t id, StudyListEntry entry) {
  if (id != m_search.Current() || !m_bRunning) return;
  m_list->AddEntry(entry);
  m_results.push_back(std::move(entry));
}

void CDlgFindPatient::OnProgress(std::uint64_t id, int matches, int folders) {
  if (id != m_search.Current() || !m_bRunning) return;
  // The folders come first in the text, the reverse of the parameters: 3 matches in 40 folders
  // reads 40 viewed, 3 found.
  m_status->setText(Tr("Просмотрено: %1, найдено: %2").arg(folders).arg(matches));
}

// Ends the search and selects the first row if there is one. The message for an empty result
// appears only while the page is visible; the one for the limit needs at least one match.
void CDlgFindPatient::OnDone(std::uint64_t id, int files, int matches, bool limit) {
  if (id != m_search.Current() || !m_bRunning) return;
  m_bRunning = false;
  m_find->setText(Tr("Найти"));
  if (matches > 0) {
    m_status->setText(Tr("Найдено: %1 пациент(ов) в %2 файле(ах)").arg(matches).arg(files));
    if (limit)
      m_prompt.MessageBox("Найдено более 2000 пациентов.\nДля обозримости результатов измените условия поиска",
                          "Поиск прекращен", MsgButtons::Ok, MsgIcon::Information);
  } else {
    m_status->setText(Tr("Не найдено"));
    if (isVisible())
      m_prompt.MessageBox("Пациенты не найдены при этих условиях поиска", kCaptionInformation, MsgButtons::Ok);
  }
  m_list->setCurrentRow(m_list->count() > 0 ? 0 : -1);
  UpdateFileLine();
}

// Has to run the event loop while waiting, because OnDone itself arrives as a posted call. Returns
// true also when the search was stopped or none was running.
bool CDlgFindPatient::WaitDone(int ms) {
  QElapsedTimer t;
  t.start();
  while (m_bRunning && t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
  // One more pass after the loop may still deliver OnDone, so the flag is read after it.
  QApplication::processEvents();
  return !m_bRunning;
}

// Refills the list from m_results, which applies the current sort key. An empty path, or one no
// longer present, leaves nothing selected.
void CDlgFindPatient::Rebuild(const fs::path& select) {
  // The list box sorts a fresh copy of the results (kept in arrival order).
  m_list->ClearEntries();
  for (const StudyListEntry& e : m_results) m_list->AddEntry(e);
  m_list->setCurrentRow(select.empty() ? -1 : m_list->FindPath(select));
  UpdateFileLine();
}

// Re-sorting means refilling, as AddEntry only sorts while inserting. The new key has to be set
// first.
void CDlgFindPatient::OnSort(int key) {
  m_list->SetSortKey(key);
  if (m_results.empty()) return;
  const StudyListEntry* e = Selected();
  // The selection is carried over by path, since the row number changes with the order. The
  // conditional yields a copy of the path, which outlives the entries that Rebuild clears.
  Rebuild(e ? e->path : fs::path());
}

void CDlgFindPatient::UpdateEntry(const fs::path& path, const StudyListEntry& entry) {
  // Takes over name, anamnesis and start time for the first result with this path; the path itself
  // is the key and stays. Any of the three can move the row, hence the rebuild.
  for (StudyListEntry& e : m_results)
    if (e.path == path) {
      e.name = entry.name;
      e.anamnesis = entry.anamnesis;
      e.start = entry.start;
      break;
    }
  const StudyListEntry* sel = Selected();
  Rebuild(sel ? sel->path : path);
}

void CDlgFindPatient::SelectEntry(const fs::path& path) {
  m_list->setCurrentRow(m_list->FindPath(path));
  UpdateFileLine();
}

// A record already listed is refreshed instead of added again, so opening it twice leaves one row.
// Either way it ends up selected.
void CDlgFindPatient::AddOpenedRecord(const StudyListEntry& entry) {
  if (m_list->FindPath(entry.path) >= 0) {
    UpdateEntry(entry.path, entry);
  } else {
    m_results.push_back(entry);
    m_list->AddEntry(entry);
  }
  SelectEntry(entry.path);
}

void CDlgFindPatient::OnDelete() {
  const StudyListEntry* e = Selected();
  if (!e) return;
  // Copied because e points into the list's entries, which Rebuild replaces, and the path is still
  // needed for removing the result.
  const fs::path path = e->path;
  const int index = m_list->currentRow();
  if (m_host.activePath && m_host.activePath() == path) {
    // The open record is this one: it is closed first, saved when wanted.
    if (m_prompt.MessageBox("Файл занят приложением.   Удалить?", "kx7", MsgButtons::YesNo, MsgIcon::Question) !=
        MsgResult::Yes)
      return;
    if (m_host.closeActive) m_host.closeActive(true);
  } else if (m_prompt.MessageBox("Удалить " + path.filename().string() + "?", "kx7", MsgButtons::YesNo,
                                 MsgIcon::Question) != MsgResult::Yes) {
    return;
  }
  // The function passed in moves a file to the trash instead of erasing it. On failure the row
  // stays in the list.
  if (!DeleteRecordSet(path, [](const fs::path& p) { return QFile::moveToTrash(QU(p.string())); })) {
    m_prompt.MessageBox("ошибка при удаление файла\n Попробуйте закрыть программу \nи удалите файл вручную",
                        kCaptionError, MsgButtons::Ok, MsgIcon::Error);
    return;
  }
  std::erase_if(m_results, [&](const StudyListEntry& r) { return r.path == path; });
  Rebuild({});
  // Selects the record that moved into the freed place. Deleting row 4 of five leaves four rows
  // and selects row 3; deleting the only one gives -1, no selection.
  m_list->setCurrentRow(std::min(index, m_list->count() - 1));
  UpdateFileLine();
  m_status->setText(Tr(". . ."));
}

// An empty destination asks the user for the folder, and cancelling that ends the copy.
void CDlgFindPatient::OnCopy(const fs::path& destination) {
  const StudyListEntry* e = Selected();
  fs::path folder = destination;
  if (folder.empty()) {
    std::optional<fs::path> chosen =
        SelectFolder(this, m_prompt, "Выбор каталога для копирования ", m_copyFolder,
                     "Файлы Холтер (*.kx7)|*.kx7|Показать только каталоги|.|Все файлы (*.*)|*.*||");
    if (!chosen) return;
    folder = *chosen;
  }
  // Remembered before the selection is tested, so the folder is offered next time even when there
  // was nothing to copy.
  m_copyFolder = folder;
  if (!e) return;
  WaitCursor wait(&m_prompt);
  CopyRecordSet(e->path, folder, m_prompt);
}

void CDlgFindPatient::OnArchive() {
  const StudyListEntry* e = Selected();
  if (!e) {
    m_prompt.MessageBox("Выберите запись для чтения", ".kx7", MsgButtons::Ok, MsgIcon::Information);
    return;
  }
  // Copied because closing the record or rebuilding the list can replace the entry behind e, while
  // the path is needed up to the reopening at the end.
  const fs::path path = e->path;
  bool reopen = false;
  if (m_host.activePath && m_host.activePath() == path) {
    if (m_prompt.MessageBox("Файл занят приложением. Продолжить?", "kx7", MsgButtons::YesNo, MsgIcon::Question) !=
        MsgResult::Yes)
      return;
    if (m_host.closeActive) m_host.closeActive(true);
    reopen = true;
  }
  const fs::path archiver = m_host.archiver ? m_host.archiver() : fs::path();
  const fs::path folder = m_host.archiveFolder ? m_host.archiveFolder() : fs::path();
  ArchiveResult r;
  {
    // The inner block ends the wait cursor before any of the message boxes below appears.
    WaitCursor wait(&m_prompt);
    r = ArchiveRecordSet(path, folder, archiver, [](const fs::path& p) { return QFile::moveToTrash(QU(p.string())); });
  }
  if (r == ArchiveResult::NoArchiver) {
    m_prompt.MessageBox(" Ошибка архивирования.\n Возможно нет программы Rar.exe.\n ", kCaptionProblem, MsgButtons::Ok,
                        MsgIcon::Error);
  } else if (r == ArchiveResult::Failed) {
    m_prompt.MessageBox(" Ошибка архивирования.\n Запись не удалена.", kCaptionProblem, MsgButtons::Ok, MsgIcon::Error);
  } else {
    // The row is removed only after success; both failures leave the list as it was.
    std::erase_if(m_results, [&](const StudyListEntry& x) { return x.path == path; });
    Rebuild({});
    m_status->setText(Tr(". . ."));
  }
  std::error_code ec;
  // A record closed for archiving is opened again if its file is still there, as after a failure.
  // The error_code form of exists reports trouble as false instead of throwing.
  if (reopen && fs::exists(path, ec) && m_host.open) m_host.open(path);
}

// ---- patient attributes --------------------------------------------------------------------------

CDlgPatient::CDlgPatient(CQuorvelDoc& doc, QWidget* parent) : QWidget(parent), m_doc(doc), m_form(new FieldForm(this)) {
  setObjectName("CDlgPatient");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(Tr("<b>Атрибуты пациента</b>"), this));
  m_form->AddEdit(1036, Tr("ФИО"))->setMinimumWidth(300);
  m_form->AddCombo(1035, Tr("Пол"), {"женский", "мужской"});
  m_birth = new QDateEdit(this);
  m_birth->setObjectName("c1034");
  m_birth->setDisplayFormat("dd.MM.yyyy");
  m_birth->setCalendarPopup(true);
  m_form->AddWidget(m_birth, Tr("Дата рождения"));
  m_age = new QLabel(this);
  m_age->setObjectName("c2188");
  m_form->AddWidget(m_age);
  m_form->AddEdit(1091, Tr("Рост, см"));
  m_form->AddEdit(1092, Tr("Вес, кг"));
  m_startDate = new QDateEdit(this);
  m_startDate->setObjectName("c1032");
  m_startDate->setDisplayFormat("dd.MM.yyyy");
  m_form->AddWidget(m_startDate, Tr("Дата исследования"));
  m_startTime = new QTimeEdit(this);
  m_startTime->setObjectName("c1033");
  m_startTime->setDisplayFormat("HH:mm:ss");
  m_form->AddWidget(m_startTime, Tr("Время начала исслед."));
  m_form->AddEdit(1129, Tr("Номер исследования"));
  m_form->AddEdit(1037, Tr("Анамнез"));
  m_form->AddEdit(1128, Tr("Код заболевания"));
  m_form->AddEdit(1038, Tr("Отделение"));
  m_sleepStart = new QDateTimeEdit(this);
  m_sleepStart->setObjectName("c2226");
  m_sleepStart->setDisplayFormat("dd.MM.yyyy HH:mm");
  m_form->AddWidget(m_sleepStart, Tr("Сон начало"));
  m_sleepEnd = new QDateTimeEdit(this);
  m_sleepEnd->setObjectName("c2227");
  m_sleepEnd->setDisplayFormat("dd.MM.yyyy HH:mm");
  m_form->AddWidget(m_sleepEnd, Tr("Пробуждение"));
  m_sleepText = new QLabel(this);
  m_sleepText->setObjectName("c2229");
  auto* sleepRow = new QWidget(this);
  auto* sleepButtons = new QHBoxLayout(sleepRow);
  sleepButtons->setContentsMargins(0, 0, 0, 0);
  auto* night = new QPushButton(Tr("22:30 - 6:30"), sleepRow);
  night->setObjectName("c1149");
  auto* none = new QPushButton(Tr("без сна"), sleepRow);
  none->setObjectName("c2230");
  sleepButtons->addWidget(m_sleepText);
  sleepButtons->addWidget(night);
  sleepButtons->addWidget(none);
  m_form->AddWidget(sleepRow);
  layout->addWidget(m_form);
  layout->addStretch();
  // Read comes first so that typed fields reach the model before Show rewrites the form from it.
  // The button for no sleep works the same way.
  connect(night, &QPushButton::clicked, this, [this] {
    Read();
    m_model.DefaultSleep();
    Show();
  });
  connect(none, &QPushButton::clicked, this, [this] {
    Read();
    m_model.NoSleep();
    Show();
  });
  // Connected after the pickers are built. Show blocks these signals, so UpdateSleepPeriod runs
  // for the user's changes and not for its filling.
  for (QDateTimeEdit* e : {static_cast<QDateTimeEdit*>(m_sleepStart), m_sleepEnd})
    connect(e, &QDateTimeEdit::dateTimeChanged, this, [this] { UpdateSleepPeriod(); });
  connect(m_birth, &QDateEdit::dateChanged, this, [this] {
    Read();
    // The age is counted at the start of the study, not today. Below 1 the label stays empty.
    m_model.age = AgeInYears(m_model.recordStart, m_model.birth);
    m_age->setText(m_model.age >= 1 ? Tr("Полных лет - ") + QString::number(m_model.age) : QString());
  });
  // Values for the time before a document is loaded: birth today, the study starting now, and a
  // sleep period of zero length.
  m_model.birth = ToOle(QDate::currentDate());
  m_model.recordStart = ToTime(QDateTime::currentDateTime());
  m_model.sleepStart = m_model.sleepEnd = m_model.recordStart;
  Show();
}

// Overwrites the form with the document's values, including fields typed but not saved.
void CDlgPatient::LoadFromDoc() {
  m_model.LoadFromDoc(m_doc);
  Show();
}

void CDlgPatient::Show() {
  // Without the blockers, setting the birth date would call Read in the middle of filling, when
  // height, weight and later fields still hold old values, and Read would store those in the
  // model.
  const QSignalBlocker b1(m_sleepStart), b2(m_sleepEnd), b3(m_birth);
  m_form->SetText(1036, m_model.name);
  m_form->SetInt(1035, m_model.sex);
  m_birth->setDate(FromOle(m_model.birth));
  m_form->SetInt(1091, m_model.height);
  m_form->SetInt(1092, m_model.weight);
  m_startDate->setDate(FromTime(m_model.recordStart).date());
  m_startTime->setTime(FromTime(m_model.recordStart).time());
  m_form->SetText(1129, m_model.studyNumber);
  m_form->SetText(1037, m_model.anamnesis);
  m_form->SetText(1128, m_model.diseaseCode);
  m_form->SetText(1038, m_model.department);
  m_sleepStart->setDateTime(FromTime(m_model.sleepStart));
  m_sleepEnd->setDateTime(FromTime(m_model.sleepEnd));
  // Keeps what the pickers return after being set, so later comparisons detect a change by the
  // user and not a difference in the stored form.
  m_shownSleepStart = m_sleepStart->dateTime();
  m_shownSleepEnd = m_sleepEnd->dateTime();
  // Sleep times can be edited only with a record open; Read skips them under the same condition.
  m_sleepStart->setEnabled(m_model.recordOpen);
  m_sleepEnd->setEnabled(m_model.recordOpen);
  m_sleepText->setText(QU(m_model.SleepText()));
  m_age->setText(m_model.age >= 1 ? Tr("Полных лет - ") + QString::number(m_model.age) : QString());
}

// Works on a copy of the model and commits it only when every check has passed, so a refused field
// leaves m_model untouched. The copy also keeps members that have no field here, such as
// recordOpen.
bool CDlgPatient::Read() {
  PatientFormModel typed = m_model;
  typed.name = m_form->Text(1036);
  m_form->GetInt(1035, typed.sex);
  // A picker left as shown keeps the exact value it was given.
  if (m_birth->date() != FromOle(m_model.birth)) typed.birth = ToOle(m_birth->date());
  if (!m_form->GetInt(1091, typed.height)) {
    m_form->Refuse(1091, NotAnIntegerText());
    return false;
  }
  if (!m_form->GetInt(1092, typed.weight)) {
    m_form->Refuse(1092, NotAnIntegerText());
    return false;
  }
  // Date and time have separate pickers but form one start value, so changing either replaces the
  // whole.
  const QDateTime start(m_startDate->date(), m_startTime->time());
  if (start != FromTime(m_model.recordStart)) typed.recordStart = ToTime(start);
  typed.studyNumber = m_form->Text(1129);
  typed.anamnesis = m_form->Text(1037);
  typed.diseaseCode = m_form->Text(1128);
  typed.department = m_form->Text(1038);
  if (typed.recordOpen) {
    // Changes signalled by the pickers have already reached the model through UpdateSleepPeriod,
    // which also moved the shown value, so they compare equal here and the model's time stands.
    if (m_sleepStart->dateTime() != m_shownSleepStart) typed.sleepStart = ToTime(m_sleepStart->dateTime());
    if (m_sleepEnd->dateTime() != m_shownSleepEnd) typed.sleepEnd = ToTime(m_sleepEnd->dateTime());
  }
  // Checks that need the whole set of values run last. The failure names the control, so the
  // refusal points at the right field.
  if (FieldCheck failure = typed.Validate()) {
    m_form->Refuse(failure->control, failure->message);
    return false;
  }
  m_model = typed;
  return true;
}

// Converts only the picker that changed, so the other keeps the model's exact time. Nothing is
// validated here; that waits for Read.
void CDlgPatient::UpdateSleepPeriod() {
  if (m_sleepStart->dateTime() != m_shownSleepStart) m_model.sleepStart = ToTime(m_sleepStart->dateTime());
  if (m_sleepEnd->dateTime() != m_shownSleepEnd) m_model.sleepEnd = ToTime(m_sleepEnd->dateTime());
  m_shownSleepStart = m_sleepStart->dateTime();
  m_shownSleepEnd = m_sleepEnd->dateTime();
  m_sleepText->setText(QU(m_model.SleepText()));
}

// The document is touched only after Read has accepted the form; otherwise the result is false and
// the refusal is already shown.
bool CDlgPatient::SaveToDoc() {
  if (!Read()) return false;
  m_model.SaveToDoc(m_doc);
  Show();
  return true;
}

// ---- the form --------------------------------------------------------------------------------------

CDlgPatientFrm::CDlgPatientFrm(CQuorvelDoc& doc, IUserPrompt& prompt, FindPatientHost host, QWidget* parent)
    : QWidget(parent), m_doc(doc) {
  setObjectName("CDlgPatientFrm");
  auto* layout = new QGridLayout(this);
  // Both pages share the middle cell of a three by three grid, and ShowPage shows one at a time.
  // The stretch on the outer rows and columns keeps the page centred.
  m_search = new CDlgFindPatient(prompt, std::move(host), this);
  m_patient = new CDlgPatient(doc, this);
  layout->addWidget(m_search, 1, 1);
  layout->addWidget(m_patient, 1, 1);
  layout->setRowStretch(0, 1);
  layout->setRowStretch(2, 1);
  layout->setColumnStretch(0, 1);
  layout->setColumnStretch(2, 1);
  doc.AddView(this);
  ShowPage(1);
}

// Leaves the document's views before the base class deletes the child pages, so no message can
// reach a deleted m_patient. The document must outlive this form.
CDlgPatientFrm::~CDlgPatientFrm() { m_doc.RemoveView(this); }

// 0 is the patient page and any other number the search page, so 5 counts as 1. The focus goes to
// the name field or to the list.
void CDlgPatientFrm::ShowPage(int page) {
  m_nPage = page == 0 ? 0 : 1;
  m_search->setVisible(m_nPage == 1);
  m_patient->setVisible(m_nPage == 0);
  if (m_nPage == 0) {
    if (QWidget* name = m_patient->Form()->Control(1036)) name->setFocus();
  } else {
    m_search->List()->setFocus();
  }
}

// Reloads the patient page once a record has been opened, whichever page is showing. Other codes
// and other position changes are ignored, so they do not overwrite what is being typed.
std::int64_t CDlgPatientFrm::OnDocumentMessage(std::uint32_t code, std::int64_t, std::int64_t lParam) {
  if (code == UWM_POSITION && lParam == kPositionAfterOpen) m_patient->LoadFromDoc();
  return 0;
}
