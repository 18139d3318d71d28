#pragma once
// The device-choice page body of every recorder wizard ("Шаг 1"): the
// frame's list of recorders (list box 1004), the search of the air for new
// ones (1005 "Найти прибор"), the removal of an entry (1006 "Удалить из
// списка"), the hints for the chosen kind of device (1063..1066) and the
// current choice (1148, which also shows the search's status texts). The
// chosen entry is kept in the frame's current selection (-1 = none).

#include <QWidget>

#include "workstation/recorder/bt_device_list.h"

class CBtAntenna;
class QLabel;
class QListWidget;
class QPushButton;

class WizardDeviceList : public QWidget {
  Q_OBJECT
 public:
  WizardDeviceList(CBtAntenna* link, CBtDeviceList* devices, int* curSel, QWidget* parent = nullptr);
  // The chosen device; false when none is chosen.
  bool Selected(BtDevice& device) const;
  // The chosen device is one of our own recorders.
  bool OwnRecorderSelected() const;

  // The page's buttons (also driven by tests).
  void OnSearch();
  void OnRemove();

 signals:
  void selectionChanged();

 private:
  void Fill();
  void OnSelect();
  CBtAntenna* m_pLink;
  CBtDeviceList* m_pDevices;
  int* m_pCurSel;
  QListWidget* m_pList;
  QLabel *m_pPress = nullptr, *m_pChannel = nullptr, *m_pIdle = nullptr, *m_pChoice = nullptr;
};
