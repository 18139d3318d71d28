#pragma once
// "Чтение исследование": the read-study wizard over ReadStudyController
// (workstation/recorder/read_study.h). Step 1 chooses the recorder, step 2
// reads its information, step 3 shows the patient and recording and can
// stop a running monitoring, step 4 reads the memory into a new record
// and opens it as the document.

#include <QWizard>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "workstation/recorder/read_study.h"

class CBtDeviceList;
class CQuorvelDoc;
class IUserPrompt;
class QLabel;
class QLineEdit;
class WizardDeviceList;
class CProgressCtrlText;
class QPushButton;
class QTimer;
class WizardCountdown;

struct ReadStudyContext {
  CBtAntenna* link = nullptr;
  CBtDeviceList* devices = nullptr;
  int* curSel = nullptr;                 // the chosen entry, kept by the frame
  std::filesystem::path programFolder;   // "RegZip.tmp"
  std::filesystem::path folder;          // new records
  CQuorvelDoc* doc = nullptr;
  IUserPrompt* prompt = nullptr;
  // Opens a record as the document; true when it opened.
  std::function<bool(const std::filesystem::path&)> open;
};

class ReadStudyWizard : public QWizard {
  Q_OBJECT
 public:
  enum PageId { kDevice = 236, kInfo = 235, kPatient = 231, kRead = 151 };
  ReadStudyWizard(ReadStudyContext context, QWidget* parent = nullptr);
  ~ReadStudyWizard() override;

  ReadStudyController& Controller() { return *m_controller; }
  // The chosen device; false when none is chosen.
  bool SelectedDevice(BtDevice& device) const;

  // The pages' buttons (also driven by tests).
  void OnDeviceInfo();
  void OnStopMonitoring();
  void OnReadBp();
  void OnReadEcg();
  void OnStopReading();
  // "Выбор каталога": the folder dialog (starting at the page's folder)
  // through `chooseFolder`; the chosen folder holds this reading's record.
  void OnChooseFolder();
  std::function<std::optional<std::filesystem::path>(const std::filesystem::path&)> chooseFolder;
  QString StateText() const;
  bool RecordOpened() const { return m_bOpened; }

  // The one-second tick of the idle countdown.
  void CountdownTick();

  void reject() override;

 private:
  void ShowInfo();
  void UpdateFileName();
  void SetReading(bool reading);
  void Tick();
  bool StartChecks();
  void StartRead(bool ecg);

  ReadStudyContext m_ctx;
  std::unique_ptr<ReadStudyController> m_controller;
  WizardDeviceList* m_pDevices = nullptr;
  QLabel *m_pDevice = nullptr, *m_pSerial = nullptr, *m_pBattery = nullptr, *m_pVersion = nullptr, *m_pCode = nullptr;
  QLabel *m_pName = nullptr, *m_pSex = nullptr, *m_pBirth = nullptr, *m_pStart = nullptr, *m_pDuration = nullptr,
         *m_pState = nullptr, *m_pHeight = nullptr, *m_pWeight = nullptr;
  QPushButton* m_pStop = nullptr;
  QLineEdit* m_pPatient = nullptr;
  QLabel *m_pFolder = nullptr, *m_pFile = nullptr, *m_pReadState = nullptr;
  QPushButton *m_pChooseFolder = nullptr, *m_pReadBp = nullptr, *m_pReadEcg = nullptr, *m_pStopRead = nullptr;
  CProgressCtrlText* m_pProgress = nullptr;
  QTimer* m_pTimer = nullptr;
  WizardCountdown* m_pCountdown = nullptr;
  class StepPage;
  StepPage *m_pInfoPage = nullptr, *m_pPatientPage = nullptr, *m_pDevicePage = nullptr;
  bool m_bBusyCursor = false;
  bool m_bOpened = false;
};
