#pragma once
// The main dialog of monprog: the patient card and monitoring parameters,
// the patient list (list file and records on disk), device search and the
// device commands, in a scrollable, resizable window.

#include <QDialog>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "monprog/dialog_rules.h"
#include "monprog/gui/device_control.h"
#include "monprog/patients/our_fio.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTimeEdit;
class QTimer;

namespace monprog {

struct MonprogPaths {
  std::filesystem::path patientsFile;  // the list file
  std::filesystem::path serialsFile;   // the serial-number table (serial_table.h)
  std::filesystem::path library;       // empty: the control by class identifier
};

class MonprogDlg : public QDialog {
 public:
  explicit MonprogDlg(MonprogPaths paths, QWidget* parent = nullptr);
  ~MonprogDlg() override;

  // The service functions (link test, factory test, serial number) are for
  // the workshop: available only when the program is started with
  // "--service"; set before Initialise.
  void SetServiceMode(bool on) { m_service = on; }

  // Start-up: the control, its version, the patient list.
  void Initialise();
  void FillPatientList();

  // Commands.
  void SearchDevices();
  void DeviceChosen();
  void WritePatientCard();
  void StartMonitoring();
  void EcgTest();
  void BpTest();
  void LinkTest();
  void WriteSerialNumber();
  void FactoryTest(bool checked);
  void FactoryTick();
  void ShowAbout();
  void DeletePatient();
  void PatientActivated(int row);

  // The controls, for tests.
  QLineEdit *name = nullptr, *phone = nullptr, *address = nullptr, *search = nullptr, *pin = nullptr;
  QLineEdit *duration = nullptr, *dayInterval = nullptr, *nightInterval = nullptr, *heightCm = nullptr,
            *weightKg = nullptr, *serial = nullptr;
  QDateEdit *birth = nullptr, *visitDate = nullptr;
  QTimeEdit *sleepStart = nullptr, *sleepEnd = nullptr, *visitTime = nullptr;
  QCheckBox *male = nullptr, *bp = nullptr, *beep = nullptr, *factory = nullptr;
  QComboBox *rate = nullptr, *channels = nullptr;
  QListWidget *patients = nullptr, *devices = nullptr;
  QPushButton *deletePatient = nullptr, *searchButton = nullptr, *ecgButton = nullptr, *bpButton = nullptr,
              *writeCard = nullptr, *startButton = nullptr, *serialButton = nullptr, *linkButton = nullptr;
  QLabel *version = nullptr, *voltage = nullptr;
  QPlainTextEdit* service = nullptr;
  QScrollArea* scroll = nullptr;

  const std::vector<OurFIO>& PatientList() const { return m_list; }
  DeviceControl* Control() { return m_io.get(); }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void RefreshBp();
  bool Connect();
  void Error();
  void OnResult();
  void ShowService(const std::string& text);
  std::string SelectedDevice() const;

  MonprogPaths m_paths;
  std::unique_ptr<DeviceControl> m_io;
  std::vector<OurFIO> m_list;
  OurFIO m_default;
  std::map<std::string, std::uint64_t> m_addresses;  // discovered devices
  QSize m_initialSize;
  bool m_service = false;
  QTimer* m_factoryTimer = nullptr;
  std::string m_serviceText;  // what the factory test has sent so far (its last lines)
};

}  // namespace monprog
