#pragma once
// CDlgPatientsList "Список пациентов": the patients who have a monitor, as
// the patient list "Patients.ini" of the program folder holds them. It only
// shows the file.

#include <QDialog>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

class QTableWidget;

// The seven cells of one row: name, sex, visit time, telephone, address,
// birth date, monitor number. Sections without a monitor are left out; a
// missing or damaged date leaves its cell empty.
using PatientRow = std::array<std::string, 7>;
std::vector<PatientRow> PatientRows(const std::filesystem::path& patientsIni);

class CDlgPatientsList : public QDialog {
  Q_OBJECT
 public:
  CDlgPatientsList(const std::filesystem::path& programFolder, QWidget* parent = nullptr);
  QTableWidget* Table() const { return m_table; }

 private:
  QTableWidget* m_table;
};
