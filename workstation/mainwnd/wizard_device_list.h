#pragma once
// The device choice of a recorder wizard's first page: the frame's list of
// recorders, the button "Поиск приборов" that searches the air for them,
// and the chosen entry (kept in the frame's current selection).

#include <QWidget>

#include "workstation/recorder/bt_device_list.h"

class CBtAntenna;
class QListWidget;

class WizardDeviceList : public QWidget {
  Q_OBJECT
 public:
  WizardDeviceList(CBtAntenna* link, CBtDeviceList* devices, int* curSel, QWidget* parent = nullptr);
  // The chosen device; false when none is chosen.
  bool Selected(BtDevice& device) const;

 signals:
  void selectionChanged();

 private:
  void Fill();
  CBtAntenna* m_pLink;
  CBtDeviceList* m_pDevices;
  int* m_pCurSel;
  QListWidget* m_pList;
};
