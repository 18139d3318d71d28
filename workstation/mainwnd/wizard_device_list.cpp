/*
 * Keeps three things in step: the rows of the list widget, the entries of the borrowed
 * CBtDeviceList and the caller's selection index. Row i stands for entry i, so a search or removal
 * changes both sides. Changes made by code block the widget's signals and then call OnSelect()
 * once, which stores the row, refreshes the texts and emits selectionChanged().
 */
#include "workstation/mainwnd/wizard_device_list.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "workstation/mainwnd/ui_text.h"
#include "workstation/recorder/bt_antenna.h"

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
QLabel* Text(const char* id, const QString& text = {}) {
  auto* l = new QLabel(text);
  l->setObjectName(id);
  l->setWordWrap(true);
  return l;
}
}  // namespace

WizardDeviceList::WizardDeviceList(CBtAntenna* link, CBtDeviceList* devices, int* curSel, QWidget* parent)
    : QWidget(parent), m_pLink(link), m_pDevices(devices), m_pCurSel(curSel) {
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  auto* top = new QHBoxLayout;
  m_pList = new QListWidget;
  m_pList->setObjectName("1004");
  top->addWidget(m_pList, 1);
  auto* buttons = new QVBoxLayout;
  auto* search = new QPushButton(Tr("Найти прибор"));
  search->setObjectName("1005");
  auto* remove = new QPushButton(Tr("Удалить из списка"));
  remove->setObjectName("1006");
  buttons->addWidget(search);
  buttons->addWidget(remove);
  buttons->addStretch();
  top->addLayout(buttons);
  l->addLayout(top, 1);
  l->addWidget(Text("1063", Tr("Убедитесь в том, что на приборе включен канал связи")));
  l->addWidget(m_pPress = Text("1064"));
  l->addWidget(m_pChannel = Text("1065"));
  l->addWidget(m_pIdle = Text("1066"));
  l->addWidget(m_pChoice = Text("1148"));
  m_pChannel->hide();
  connect(m_pList, &QListWidget::currentRowChanged, this, &WizardDeviceList::OnSelect);
  connect(search, &QPushButton::clicked, this, &WizardDeviceList::OnSearch);
  connect(remove, &QPushButton::clicked, this, &WizardDeviceList::OnRemove);
  // Comes last because OnSelect() writes to the labels created above. Its selectionChanged() fires
  // before an owner can connect, so the owner has to ask Selected() for the initial state.
  Fill();
}

void WizardDeviceList::Fill() {
  // Taken before clear(). Without the blocker, clearing would report row -1 to OnSelect() and
  // overwrite the stored selection. An index outside the list, such as 2 with two entries, becomes
  // -1.
  const int sel = m_pCurSel ? *m_pCurSel : 0;
  {
    const QSignalBlocker block(m_pList);
    m_pList->clear();
    for (const BtDevice& d : m_pDevices->m_devices) m_pList->addItem(Q(d.Name()));
    m_pList->setCurrentRow(sel >= 0 && sel < m_pList->count() ? sel : -1);
  }
  OnSelect();
}

void WizardDeviceList::OnSelect() {
  const int row = m_pList->currentRow();
  if (m_pCurSel) *m_pCurSel = row;
  BtDevice d;
  // With nothing chosen the hints keep their previous texts; the choice line and the stored index
  // are still updated.
  if (Selected(d)) {
    const DeviceHints h = HintsFor(d);
    m_pPress->setText(Q(h.pressHint));
    m_pChannel->setText(Q(h.channelHint));
    m_pChannel->setVisible(h.showChannelHint);
    m_pIdle->setText(Q(h.idleHint));
  }
  m_pChoice->setText(Q(DeviceChoiceText(*m_pDevices, row)));
  emit selectionChanged();
}

void WizardDeviceList::OnSearch() {
  CBtAntenna::SearchUi ui;
  // The status texts show in the choice line while the search blocks.
  ui.status = [this](const std::string& text) {
    m_pChoice->setText(Q(text));
    // The search blocks the event loop, so a queued update would not show until it ended;
    // repaint() draws at once.
    m_pChoice->repaint();
  };
  ui.deviceAdded = [this](const BtDevice& d) {
    const QSignalBlocker block(m_pList);
    m_pList->addItem(Q(d.Name()));
    m_pList->repaint();
  };
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_pLink->SearchDevices(*m_pDevices, ui);
  QApplication::restoreOverrideCursor();
  // Rows were appended as devices were found; a differing count means the widget and the list
  // disagree, and the rows are rebuilt.
  if (m_pList->count() != static_cast<int>(m_pDevices->m_devices.size())) Fill();
  if (m_pList->currentRow() < 0 && m_pList->count() > 0) {
    const QSignalBlocker block(m_pList);
    m_pList->setCurrentRow(0);
  }
  // Also replaces the last search status in the choice line with the current choice.
  OnSelect();
}

void WizardDeviceList::OnRemove() {
  const int row = m_pList->currentRow();
  if (row < 0) return;
  // The entry leaves the list first, then its row leaves the widget with signals blocked, since
  // takeItem() can move the current row while the two are being matched. takeItem() hands over
  // ownership, hence the delete.
  const int next = RemoveDevice(*m_pDevices, row);
  {
    const QSignalBlocker block(m_pList);
    delete m_pList->takeItem(row);
    m_pList->setCurrentRow(next);
  }
  OnSelect();
}

bool WizardDeviceList::Selected(BtDevice& device) const {
  const int row = m_pList->currentRow();
  if (row < 0 || static_cast<std::size_t>(row) >= m_pDevices->m_devices.size()) return false;
  device = m_pDevices->m_devices[static_cast<std::size_t>(row)];
  return true;
}

bool WizardDeviceList::OwnRecorderSelected() const {
  BtDevice d;
  return Selected(d) && IsOwnRecorder(d);
}
