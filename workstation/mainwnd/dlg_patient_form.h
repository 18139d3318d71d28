#pragma once
// The patient tab: CDlgPatientFrm hosts the record search CDlgFindPatient
// and the patient attributes CDlgPatient at its centre, one at a time.

#include <QListWidget>
#include <QPointer>
#include <QDateTime>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <vector>

#include "workstation/core/document_view.h"
#include "workstation/mainwnd/patient_form_model.h"
#include "workstation/mainwnd/record_search.h"

class CQuorvelDoc;
class FieldForm;
class IUserPrompt;
class QDateEdit;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimeEdit;

// CRecordListBox: the sorted list of found records, one line each: the
// patient's name, the record start and the anamnesis.
class CRecordListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit CRecordListBox(QWidget* parent);
  void SetSortKey(int key) { m_nSortKey = key; }
  int SortKey() const { return m_nSortKey; }
  void SetNameColumn(int width) { m_nNameWidth = width; }
  // Adds the entry at its place in the order.
  void AddEntry(const StudyListEntry& entry);
  const StudyListEntry* Entry(int row) const;
  int FindPath(const std::filesystem::path& path) const;
  void ClearEntries() {
    clear();
    m_entries.clear();
  }

 protected:
  friend class RecordLineDelegate;
  int m_nSortKey = 0;
  int m_nNameWidth = 160;
  std::vector<StudyListEntry> m_entries;  // in row order
};

// What the search dialog needs of the frame.
struct FindPatientHost {
  std::function<bool(const std::filesystem::path&)> open;    // "Прочитать"
  std::function<std::filesystem::path()> activePath;         // the open record
  std::function<void(bool save)> closeActive;                // code 403, saving first when asked
  std::function<std::filesystem::path()> archiveFolder;
  std::function<std::filesystem::path()> archiver;
  std::function<std::filesystem::path()> startFolder;
};

class CDlgFindPatient : public QWidget {
  Q_OBJECT
 public:
  CDlgFindPatient(IUserPrompt& prompt, FindPatientHost host, QWidget* parent);
  ~CDlgFindPatient() override;

  // "Найти" / "СТОП".
  void OnFind();
  void OnDelete();
  void OnCopy(const std::filesystem::path& destination);
  void OnArchive();
  void OnSort(int key);
  void SetSearchPath(const std::string& paths);
  void UpdateEntry(const std::filesystem::path& path, const StudyListEntry& entry);
  void SelectEntry(const std::filesystem::path& path);
  void AddOpenedRecord(const StudyListEntry& entry);
  bool Running() const { return m_bRunning; }
  CRecordListBox* List() const { return m_list; }
  const std::vector<StudyListEntry>& Results() const { return m_results; }
  QLabel* Status() const { return m_status; }
  QLabel* FileLine() const { return m_fileLine; }
  // Waits (running the event loop) until the search ends; for tests.
  bool WaitDone(int ms);

 private:
  void OnResult(std::uint64_t id, StudyListEntry entry);
  void OnProgress(std::uint64_t id, int matches, int folders);
  void OnDone(std::uint64_t id, int files, int matches, bool limit);
  void Rebuild(const std::filesystem::path& select);
  void UpdateFileLine();
  const StudyListEntry* Selected() const;

  IUserPrompt& m_prompt;
  FindPatientHost m_host;
  RecordSearch m_search;
  bool m_bRunning = false;
  std::vector<StudyListEntry> m_results;  // arrival order
  std::filesystem::path m_copyFolder;
  FieldForm* m_form;
  QPushButton* m_find;
  CRecordListBox* m_list;
  QLabel* m_status;
  QLabel* m_fileLine;
};

class CDlgPatient : public QWidget {
  Q_OBJECT
 public:
  CDlgPatient(CQuorvelDoc& doc, QWidget* parent);
  void LoadFromDoc();
  // Reads and checks the controls and saves into the document; false when
  // a check refused (the message was shown).
  bool SaveToDoc();
  PatientFormModel& Model() { return m_model; }
  FieldForm* Form() const { return m_form; }
  void UpdateSleepPeriod();

 private:
  void Show();
  bool Read();

  CQuorvelDoc& m_doc;
  PatientFormModel m_model;
  FieldForm* m_form;
  QDateEdit* m_birth;
  QDateEdit* m_startDate;
  QTimeEdit* m_startTime;
  QDateTimeEdit* m_sleepStart;
  QDateTimeEdit* m_sleepEnd;
  QLabel* m_age;
  QLabel* m_sleepText;
  QDateTime m_shownSleepStart, m_shownSleepEnd;
};

class CDlgPatientFrm : public QWidget, public IDocumentView {
  Q_OBJECT
 public:
  CDlgPatientFrm(CQuorvelDoc& doc, IUserPrompt& prompt, FindPatientHost host, QWidget* parent);
  ~CDlgPatientFrm() override;
  void ShowPage(int page);
  int Page() const { return m_nPage; }
  CDlgFindPatient* Search() const { return m_search; }
  CDlgPatient* Attributes() const { return m_patient; }
  std::int64_t OnDocumentMessage(std::uint32_t code, std::int64_t wParam, std::int64_t lParam) override;

 private:
  CQuorvelDoc& m_doc;
  CDlgFindPatient* m_search;
  CDlgPatient* m_patient;
  int m_nPage = 1;
};
