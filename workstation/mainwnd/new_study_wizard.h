#pragma once
// "Новое исследование": the new-study wizard over NewStudyController
// (workstation/recorder/new_study.h). Step 1 chooses the recorder, step 2
// reads its state and battery, clears its memory and takes the patient,
// the blood-pressure step (recorders with the module) edits the monitoring
// parameters and their files, the last step writes everything into the
// recorder and starts the monitoring.

#include <QWizard>

#include <filesystem>
#include <memory>

#include "workstation/core/user_prompt.h"
#include "workstation/recorder/new_study.h"

class CBtDeviceList;
class CQuorvelDoc;
class IUserPrompt;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class WizardDeviceList;
class QPushButton;
class QRadioButton;
class QSpinBox;
class WizardCountdown;
namespace platform {
class Profile;
}

struct NewStudyContext {
  CBtAntenna* link = nullptr;
  CBtDeviceList* devices = nullptr;
  int* curSel = nullptr;
  std::filesystem::path programFolder;  // "MonParamLastUse.vq0"
  CQuorvelDoc* doc = nullptr;           // the norm table of the cuff pressure
  IUserPrompt* prompt = nullptr;
  platform::Profile* profile = nullptr; // "Settings"/"AutoStart"
};

class NewStudyWizard : public QWizard {
  Q_OBJECT
 public:
  enum PageId { kDevice = 236, kPatient = 233, kBpParams = 238, kStart = 144 };
  NewStudyWizard(NewStudyContext context, QWidget* parent = nullptr);
  ~NewStudyWizard() override;

  NewStudyController& Controller() { return *m_controller; }
  bool SelectedDevice(BtDevice& device) const;

  // The pages' buttons (also driven by tests).
  void OnDeviceInfo();
  void OnClearMemory();
  void OnReadParams();
  bool LoadParamsFile(const std::filesystem::path& path);
  bool SaveParamsFile(const std::filesystem::path& path);
  void OnStartMonitoring();
  // The one-second tick of the idle countdown.
  void CountdownTick();

  // The request the start step writes (from step 2 and the parameters).
  StudyRequest Request() const;
  int PatientAgeNow() const;
  bool Started() const { return m_bStarted; }
  const BpParamsModel& Params() const { return m_params; }
  BPParamBlock& Block() { return m_block; }

  void reject() override;
  void done(int result) override;

 private:
  class Page;
  void BuildDevicePage();
  void BuildPatientPage();
  void BuildParamsPage();
  void BuildStartPage();
  void ShowInfo();
  void ShowParams();
  bool TakeParams(bool quiet);
  void Message(const std::string& text, const char* caption, MsgIcon icon);

  NewStudyContext m_ctx;
  std::unique_ptr<NewStudyController> m_controller;
  BpParamsModel m_params;
  BPParamBlock m_block;
  bool m_bAdBoard = false, m_bStarted = false, m_bParamsShown = false;

  Page *m_pDevicePage = nullptr, *m_pPatientPage = nullptr, *m_pParamsPage = nullptr, *m_pStartPage = nullptr;
  WizardDeviceList* m_pDevices = nullptr;
  // Step 2.
  QLabel *m_pState = nullptr, *m_pDevice = nullptr, *m_pBattery = nullptr, *m_pCode = nullptr;
  QPushButton* m_pClear = nullptr;
  QCheckBox* m_pBpCheck = nullptr;
  QLineEdit* m_pName = nullptr;
  QComboBox* m_pSex = nullptr;
  QDateEdit* m_pBirth = nullptr;
  QSpinBox *m_pHeight = nullptr, *m_pWeight = nullptr;
  QList<QWidget*> m_patientFields;
  // Blood-pressure step.
  QSpinBox *m_pDayPause = nullptr, *m_pNightPause = nullptr, *m_pSleepH = nullptr, *m_pSleepM = nullptr,
           *m_pWakeH = nullptr, *m_pWakeM = nullptr, *m_pHours = nullptr, *m_pCuff = nullptr;
  QCheckBox *m_pSignal = nullptr, *m_pEditCuff = nullptr;
  QLabel* m_pAge = nullptr;
  // Last step.
  QRadioButton *m_pDelayed = nullptr, *m_pNow = nullptr;
  QCheckBox* m_pAutoOff = nullptr;
  QSpinBox* m_pStartHours = nullptr;
  QLabel *m_pStartHoursLabel = nullptr, *m_pStartState = nullptr, *m_pCopy = nullptr;
  QPushButton* m_pStart = nullptr;
  WizardCountdown* m_pCountdown = nullptr;
};
