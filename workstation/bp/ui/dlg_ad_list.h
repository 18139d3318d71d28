#pragma once
// The BP measurement list panel beside the BP pages (CDlgADList): every
// measurement as an owner-drawn row (CBPListBox), the selected one's
// comment, "Исключить"/"Восстановить" and "Изменить" (the edit dialog,
// CDlgEditAD). The panel works on the document's measurement list; after
// any change it calls its change callback (the BP view recomputes and
// redraws).

#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimeEdit>

#include <functional>

#include "workstation/bp/bp_editing.h"
#include "workstation/core/s_ad.h"

class CQuorvelDoc;

class CBPListBox : public QListWidget {
  Q_OBJECT

 public:
  CBPListBox(CQuorvelDoc* doc, QWidget* parent);
  CQuorvelDoc* Document() const { return m_pDoc; }

 private:
  CQuorvelDoc* m_pDoc;
};

class CDlgADList : public QWidget {
  Q_OBJECT

 public:
  CDlgADList(CQuorvelDoc* doc, QWidget* parent = nullptr);

  // One row per measurement; the item data is the measurement's index.
  void FillList();
  // Selects `index` and acts as a selection by the user.
  void SelectMeasurement(int index);
  // Lets the selection follow the document's position without moving it;
  // the selected row, or -1 without a record or measurements.
  int UpdateExcludeButton();
  int CurrentRow() const;
  void SetChangeCallback(std::function<void()> changed) { m_changed = std::move(changed); }

  // "Исключить" / "Восстановить" on the selected row.
  void OnExclude();
  // The comment edit lost the focus.
  void OnCommentDone();
  // "Изменить": the edit dialog for the selected row.
  void OnEdit();

  CBPListBox* List() const { return m_pList; }
  QLineEdit* CommentEdit() const { return m_pComment; }
  QPushButton* ExcludeButton() const { return m_pExclude; }
  QPushButton* EditButton() const { return m_pEdit; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void OnSelectionChange();
  void ShowRow(int row);
  void Changed();

  CQuorvelDoc* m_pDoc;
  CBPListBox* m_pList;
  QLineEdit* m_pComment;
  QPushButton* m_pExclude;
  QPushButton* m_pEdit;
  std::string m_strCommentShown;
  bool m_bFollowing = false;
  std::function<void()> m_changed;
};

// "Редактировать значения АД": the values of one measurement and the
// correction of all measurements by a physician's readings.
class CDlgEditAD : public QDialog {
  Q_OBJECT

 public:
  // `index` -1 (or outside the list): the dialog shows zeros and writes
  // nothing. `changed` runs after every write to the list.
  CDlgEditAD(CQuorvelDoc* doc, int index, std::function<void()> changed, QWidget* parent = nullptr);

  int Index() const { return m_nIndex; }
  // Apply; false when a field is out of range or SBP is not above DBP
  // (the message was shown and the dialog stays).
  bool OnApply();
  void OnApplyToAll();
  void OnStep(int delta);
  void accept() override;

  QLineEdit* Field(int control) const;  // 2197 SBP, 2198 DBP, 2293 pulse, 2199..2210 correction
  QDateEdit* DatePicker() const { return m_pDate; }
  QTimeEdit* TimePicker() const { return m_pTime; }
  const BpCorrection& Correction() const { return m_corr; }

 private:
  QLineEdit* AddField(int control, bool readOnly);
  void ShowMeasurement();
  void ReadDoctorFields();
  void ShowCorrection();
  void RecomputeCorrection();
  void CopyFromList(bool defaults);
  // The physician's fields start from the measurement and its follower.
  void DoctorFromCopies();
  bool InList() const;

  CQuorvelDoc* m_pDoc;
  int m_nIndex;
  S_AD m_cur, m_next;
  BpCorrection m_corr;
  bool m_bRecomputing = false;
  std::function<void()> m_changed;
  std::vector<std::pair<int, QLineEdit*>> m_fields;
  QDateEdit* m_pDate = nullptr;
  QTimeEdit* m_pTime = nullptr;
};
