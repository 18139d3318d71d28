#include "workstation/mainwnd/dlg_read_qen7.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <ctime>

#include "workstation/core/user_prompt.h"
#include "workstation/mainwnd/dlg_select_folder.h"
#include "workstation/mainwnd/ui_text.h"
#include "workstation/recorder/monitor_import.h"

namespace fs = std::filesystem;

CDlgReadQen7::CDlgReadQen7(fs::path recconv, fs::path searchFolder, fs::path newFolder, IUserPrompt& prompt,
                           QWidget* parent)
    : QDialog(parent), m_recconv(std::move(recconv)), m_search(std::move(searchFolder)), m_new(std::move(newFolder)),
      m_prompt(prompt) {
  setWindowTitle(Tr("Чтение QEN7"));
  auto* v = new QVBoxLayout(this);
  v->addWidget(new QLabel(Tr("Каталог для поиска записей ...")));
  auto* row = new QHBoxLayout;
  row->addWidget(m_pFolder = new QLineEdit);
  m_pFolder->setReadOnly(true);
  auto* choose = new QPushButton(Tr("Выбор каталога"));
  row->addWidget(choose);
  v->addLayout(row);
  v->addWidget(m_pFiles = new QListWidget);
  auto* group = new QGroupBox(Tr("Файл пациента"));
  auto* g = new QVBoxLayout(group);
  g->addWidget(m_pName = new QLineEdit);
  v->addWidget(group);
  auto* read = new QPushButton(Tr("Чтение сигнала"));
  v->addWidget(read);
  connect(m_pFiles, &QListWidget::currentRowChanged, this, &CDlgReadQen7::OnSelect);
  connect(read, &QPushButton::clicked, this, &CDlgReadQen7::OnRead);
  connect(choose, &QPushButton::clicked, this, [this] {
    const std::optional<fs::path> chosen =
        SelectFolder(this, m_prompt, "Выбор каталога для новых записей", m_search,
                     "Показать только каталоги|.|Файлы Холтер (*.kx7)|*.kx7|Все файлы (*.*)|*.*||");
    if (!chosen) return;
    m_search = *chosen;
    if (searchFolderChanged) searchFolderChanged(m_search);
    Fill();
  });
  Fill();
}

void CDlgReadQen7::Fill() {
  m_pFolder->setText(QString::fromStdString(m_search.string()));
  m_pFiles->clear();
  for (const std::string& n : ListMonitorFiles(m_search)) m_pFiles->addItem(QString::fromStdString(n));
  if (m_pFiles->count() > 0) m_pFiles->setCurrentRow(0);
  OnSelect();
}

void CDlgReadQen7::OnSelect() {
  const QListWidgetItem* item = m_pFiles->currentItem();
  const std::time_t now = std::time(nullptr);
  std::tm day{};
  localtime_r(&now, &day);
  m_pName->setText(QString::fromStdString(ProposedRecordName(item ? item->text().toStdString() : "", day)));
}

void CDlgReadQen7::OnRead() {
  const QListWidgetItem* item = m_pFiles->currentItem();
  const std::string name = m_pName->text().trimmed().toStdString();
  if (!item || name.empty()) {
    m_prompt.MessageBox("Выберите запись для чтения", ".kx7", MsgButtons::Ok, MsgIcon::Information);
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const ImportResult r = ImportMonitorFile(m_recconv, m_search / item->text().toStdString(), m_new, name);
  QApplication::restoreOverrideCursor();
  if (!r.ok) {
    m_prompt.MessageBox(r.error, "Проблема", MsgButtons::Ok, MsgIcon::Error);
    return;
  }
  if (open) open(r.record);
  accept();
}
