#include "workstation/mainwnd/wizard_device_list.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "workstation/mainwnd/ui_text.h"
#include "workstation/recorder/bt_antenna.h"

WizardDeviceList::WizardDeviceList(CBtAntenna* link, CBtDeviceList* devices, int* curSel, QWidget* parent)
    : QWidget(parent), m_pLink(link), m_pDevices(devices), m_pCurSel(curSel) {
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  m_pList = new QListWidget;
  auto* search = new QPushButton(Tr("Поиск приборов"));
  l->addWidget(m_pList);
  l->addWidget(search);
  connect(m_pList, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0 && m_pCurSel) *m_pCurSel = row;
    emit selectionChanged();
  });
  connect(search, &QPushButton::clicked, this, [this] {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_pLink->SearchDevices(*m_pDevices);
    QApplication::restoreOverrideCursor();
    Fill();
  });
  Fill();
}

void WizardDeviceList::Fill() {
  m_pList->clear();
  for (const BtDevice& d : m_pDevices->m_devices) m_pList->addItem(QString::fromStdString(d.Name()));
  const int sel = m_pCurSel ? *m_pCurSel : 0;
  if (sel >= 0 && sel < m_pList->count()) m_pList->setCurrentRow(sel);
  emit selectionChanged();
}

bool WizardDeviceList::Selected(BtDevice& device) const {
  const int row = m_pList->currentRow();
  if (row < 0 || static_cast<std::size_t>(row) >= m_pDevices->m_devices.size()) return false;
  device = m_pDevices->m_devices[static_cast<std::size_t>(row)];
  return true;
}
