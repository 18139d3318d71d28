/*
 * Shows the measurements as a list with a comment field and an exclusion button, and edits their
 * values in a dialog. A list item holds only an index; the delegate reads the measurement from the
 * document at each paint, so changed values need a repaint, not a refill. Choosing a row moves the
 * document's position and syncs the views. UpdateExcludeButton goes the other way, from position
 * to row, with m_bFollowing keeping the selection handler quiet. The dialog works on copies,
 * writes to the document's list on Apply and reports back through a callback.
 */
#include "workstation/bp/ui/dlg_ad_list.h"

#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/gui/message_box.h"
#include "workstation/bp/bp_study.h"
#include "workstation/bp/bp_view_model.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/core/units.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Null stands for no document, no row or a row past the end, so callers use it as their validity
// test. The pointer leads into the document's own list and is not to be kept across changes of
// that list.
const S_AD* MeasurementAt(const CQuorvelDoc* doc, int row) {
  if (!doc || row < 0 || row >= static_cast<int>(doc->m_listAD.size())) return nullptr;
  return &doc->m_listAD[static_cast<std::size_t>(row)];
}

// One row of the list: number, time, SBP / DBP, pulse and comment in cells
// measured in the list's font; excluded measurements on a darker ground.
class BpRowDelegate : public QStyledItemDelegate {
 public:
  BpRowDelegate(CBPListBox* list) : QStyledItemDelegate(list), m_list(list) {}

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const CQuorvelDoc* doc = m_list->Document();
    const S_AD* m = MeasurementAt(doc, index.data(Qt::UserRole).toInt());
    if (!m) return;
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& pal = option.palette;
    // Exclusion stays visible in both states: a selected excluded row is grey instead of
    // highlighted, an unselected one is 16 steps darker than the base, 255 becoming 239. The floor
    // at 0 matters for dark palettes.
    QColor back = pal.color(QPalette::Base);
    if (selected)
      back = m->Valid() ? pal.color(QPalette::Highlight) : QColor(128, 128, 128);
    else if (!m->Valid())
      back = QColor(std::max(0, back.red() - 16), std::max(0, back.green() - 16), std::max(0, back.blue() - 16));
    // The view uses the same painter for the other rows, so the pen set here must not outlast this
    // one.
    p->save();
    p->fillRect(option.rect, back);
    p->setPen(selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
    const QFontMetrics fm(option.font);
    auto W = [&](const std::string& s) { return fm.horizontalAdvance(Q(s)); };
    const std::vector<std::string> cells = bpview::ListRowTexts(*m, index.row() + 1, doc->m_timeStart);
    const QRect r = option.rect;
    auto cell = [&](int left, int right, const std::string& text, int align = Qt::AlignLeft) {
      p->drawText(QRect(r.left() + left, r.top(), std::max(0, right - left), r.height()),
                  align | Qt::AlignVCenter | Qt::TextSingleLine, Q(text));
    };
    // Column edges come from sample texts in the list's font, not from the row's own values, so
    // the columns line up from row to row. Only the time column is measured by its own text.
    const int w000 = W("000");
    cell(3, 3 + w000, cells[0]);
    const int timeL = w000 + 7, timeR = w000 + W(cells[1]) + 19;
    cell(timeL, timeR, cells[1]);
    // The systolic value is right-aligned against the slash and the diastolic one starts right
    // behind it, so the pair reads as one even with two digits.
    const int sysR = timeR + W("190 ");
    cell(timeR, sysR, cells[2], Qt::AlignRight);
    const int slashR = sysR + W("/");
    cell(sysR, slashR, cells[3]);
    cell(slashR, slashR + W("100") + 8, cells[4]);
    const int pulseL = slashR + W("100") + 12, pulseR = pulseL + W("ЧСС 128");
    cell(pulseL, pulseR, cells[5]);
    // The comment gets the rest of the row. In a narrow list the width becomes zero, not negative.
    cell(pulseR + 12, r.width(), cells[6]);
    p->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return {100, QFontMetrics(option.font).height() + 2};
  }

 private:
  CBPListBox* m_list;
};

}  // namespace

CBPListBox::CBPListBox(CQuorvelDoc* doc, QWidget* parent) : QListWidget(parent), m_pDoc(doc) {
  setObjectName("2317");
  // Row height depends on the font alone, so Qt may measure one row and use the result for all.
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // The view does not take ownership of a delegate; it is freed because the list is its parent.
  setItemDelegate(new BpRowDelegate(this));
}

CDlgADList::CDlgADList(CQuorvelDoc* doc, QWidget* parent) : QWidget(parent), m_pDoc(doc) {
  setObjectName("CDlgADList");
  m_pList = new CBPListBox(doc, this);
  m_pComment = new QLineEdit(this);
  m_pComment->setObjectName("2303");
  m_pComment->setMaxLength(92);
  m_pExclude = new QPushButton(QString::fromUtf8("Исключить"), this);
  m_pExclude->setObjectName("2321");
  m_pEdit = new QPushButton(QString::fromUtf8("Изменить"), this);
  m_pEdit->setObjectName("2322");
  connect(m_pList, &QListWidget::currentRowChanged, this, [this](int) {
    if (!m_bFollowing) OnSelectionChange();
  });
  connect(m_pExclude, &QPushButton::clicked, this, [this] { OnExclude(); });
  connect(m_pEdit, &QPushButton::clicked, this, [this] { OnEdit(); });
  // This signal comes both on Enter and when the field loses focus, so OnCommentDone has to cope
  // with calls where nothing changed.
  connect(m_pComment, &QLineEdit::editingFinished, this, [this] { OnCommentDone(); });
}

void CDlgADList::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int w = width(), h = height();
  // The heights are counted up from the bottom. With h = 300 the list covers 4 to 246, the comment
  // 252 to 272 and the buttons 274 to 296.
  m_pList->setGeometry(4, 4, std::max(0, w - 10), std::max(0, h - 58));
  m_pComment->setGeometry(4, h - 48, std::max(0, w - 8), 20);
  m_pExclude->setGeometry(4, h - 26, 84, 22);
  m_pEdit->setGeometry(w - 88, h - 26, 84, 22);
}

void CDlgADList::FillList() {
  // Clearing and filling can change the current row. Unguarded, that would move the document's
  // position as if the user had clicked.
  m_bFollowing = true;
  m_pList->clear();
  if (m_pDoc)
    for (std::size_t i = 0; i < m_pDoc->m_listAD.size(); ++i) {
      // Creating the item with the list as its parent already appends it.
      auto* item = new QListWidgetItem(m_pList);
      item->setData(Qt::UserRole, static_cast<int>(i));
    }
  m_bFollowing = false;
  ShowRow(-1);
}

int CDlgADList::CurrentRow() const { return m_pList->currentRow(); }

// The button names the action, not the state, so an excluded measurement offers to be restored.
// The comment is remembered as shown, which lets OnCommentDone tell a real edit from a mere loss
// of focus.
void CDlgADList::ShowRow(int row) {
  const S_AD* m = MeasurementAt(m_pDoc, row);
  m_strCommentShown = m ? m->Comment() : std::string();
  m_pComment->setText(Q(m_strCommentShown));
  m_pExclude->setText(QString::fromUtf8(m && !m->Valid() ? "Восстановить" : "Исключить"));
}

void CDlgADList::OnSelectionChange() {
  const int row = CurrentRow();
  ShowRow(row);
  const S_AD* m = MeasurementAt(m_pDoc, row);
  // With no row the fields are cleared above and the document stays where it is.
  if (!m) return;
  m_pDoc->m_nCurPos = m->nTime;
  m_pDoc->SyncViews();
}

void CDlgADList::SelectMeasurement(int index) {
  if (index < 0 || index >= m_pList->count()) return;
  // Qt sends no change signal when the row is already current, so the handler is called directly.
  if (index == CurrentRow()) {
    OnSelectionChange();
    return;
  }
  m_pList->setCurrentRow(index);  // the change handler acts as for the user
}

// Returns the row that belongs to the document's position, or -1 without a record or a matching
// row.
int CDlgADList::UpdateExcludeButton() {
  if (!m_pDoc || !m_pDoc->HasRecord()) return -1;
  const int row = MeasurementRowForPosition(m_pDoc->m_listAD, m_pDoc->m_nCurPos);
  if (row < 0 || row >= m_pList->count()) return -1;
  if (row != CurrentRow()) {
    // The handler must stay quiet here: it would set the position to the start of the measurement,
    // overriding the place the user moved to.
    m_bFollowing = true;
    m_pList->setCurrentRow(row);
    m_bFollowing = false;
    // With the handler silenced the fields have to be refreshed by hand. This happens only on a
    // change of row, so a comment being typed is not overwritten while the row stays the same.
    ShowRow(row);
  }
  return row;
}

void CDlgADList::Changed() {
  m_pList->viewport()->update();
  if (m_changed) m_changed();
}

void CDlgADList::OnExclude() {
  const int row = CurrentRow();
  if (!MeasurementAt(m_pDoc, row)) return;
  ToggleMeasurementExclusion(m_pDoc->m_listAD[static_cast<std::size_t>(row)]);
  MarkBpListChanged(*m_pDoc);
  Changed();
  // The next row; the last row stays selected.
  SelectMeasurement(std::min(row + 1, m_pList->count() - 1));
}

void CDlgADList::OnCommentDone() {
  const int row = CurrentRow();
  if (!MeasurementAt(m_pDoc, row)) return;
  const std::string text = m_pComment->text().toStdString();
  // Leaving the field without an edit must not mark the document as modified.
  if (text == m_strCommentShown) return;
  m_pDoc->m_listAD[static_cast<std::size_t>(row)].SetComment(text);
  // The text is read back from the measurement, so the next comparison is with what was stored,
  // not with what was typed.
  m_strCommentShown = m_pDoc->m_listAD[static_cast<std::size_t>(row)].Comment();
  // A comment does not enter the statistics, so the modified flag is enough and MarkBpListChanged
  // is not called.
  m_pDoc->SetModifiedFlag();
  m_pList->viewport()->update();
}

void CDlgADList::OnEdit() {
  CDlgEditAD dlg(m_pDoc, CurrentRow(), [this] { Changed(); }, this);
  dlg.exec();
  // Needed after Cancel too, because Apply may already have changed the list while the dialog was
  // open.
  ShowRow(CurrentRow());
}

// ---- CDlgEditAD -------------------------------------------------------------

namespace {

// An empty or non-numeric text gives 0 with `ok` false, so callers have to look at `ok` before
// using the value.
int FieldValue(const QLineEdit* e, bool* ok) {
  return e->text().trimmed().toInt(ok);
}

}  // namespace

CDlgEditAD::CDlgEditAD(CQuorvelDoc* doc, int index, std::function<void()> changed, QWidget* parent)
    : QDialog(parent), m_pDoc(doc), m_nIndex(index), m_changed(std::move(changed)) {
  setWindowTitle(QString::fromUtf8("Редактировать значения АД"));
  auto* top = new QVBoxLayout(this);
  auto* values = new QGridLayout;
  const char* names[3] = {"САД", "ДАД", "ЧСС"};
  const int ids[3] = {2197, 2198, 2293};
  for (int i = 0; i < 3; ++i) {
    values->addWidget(new QLabel(QString::fromUtf8(names[i]), this), 0, i);
    values->addWidget(AddField(ids[i], false), 1, i);
  }
  m_pDate = new QDateEdit(this);
  m_pDate->setObjectName("2325");
  m_pDate->setDisplayFormat("dd.MM.yyyy");
  m_pTime = new QTimeEdit(this);
  m_pTime->setObjectName("2324");
  m_pTime->setDisplayFormat("HH:mm:ss");
  m_pTime->setEnabled(false);
  values->addWidget(m_pDate, 1, 3);
  values->addWidget(m_pTime, 1, 4);
  top->addLayout(values);

  auto* steps = new QHBoxLayout;
  auto button = [this](int id, const char* text) {
    auto* b = new QPushButton(QString::fromUtf8(text), this);
    b->setObjectName(QString::number(id));
    // Push buttons in a dialog are auto-default, and Enter would press whichever has the focus.
    // Switching that off leaves Enter to the Apply button.
    b->setAutoDefault(false);
    return b;
  };
  QPushButton* apply = button(1090, "Применить");
  apply->setDefault(true);
  QPushButton* prev = button(2327, "<--  Предыдущий");
  QPushButton* next = button(2326, "Следующий  -->");
  steps->addWidget(prev);
  steps->addWidget(apply);
  steps->addWidget(next);
  top->addLayout(steps);

  auto* group = new QGroupBox(QString::fromUtf8("Коррекция всех значений"), this);
  auto* grid = new QGridLayout(group);
  const char* heads[3] = {"Прибор", "Врач", "Новые значения"};
  // Each heading spans the two columns of its pair, at columns 1, 3 and 5.
  for (int c = 0; c < 3; ++c) grid->addWidget(new QLabel(QString::fromUtf8(heads[c]), group), 0, 1 + 2 * c, 1, 2);
  // Rows 1 and 2: SBP / DBP of the recorder, the physician, the new values.
  const int device[2][2] = {{2203, 2204}, {2205, 2206}};
  const int doctor[2][2] = {{2199, 2200}, {2201, 2202}};
  const int fresh[2][2] = {{2207, 2208}, {2209, 2210}};
  // The upper row belongs to the current measurement, the lower one to its follower.
  for (int r = 0; r < 2; ++r)
    for (int k = 0; k < 2; ++k) {
      grid->addWidget(AddField(device[r][k], true), 1 + r, 1 + k);
      grid->addWidget(AddField(doctor[r][k], false), 1 + r, 3 + k);
      grid->addWidget(AddField(fresh[r][k], true), 1 + r, 5 + k);
    }
  QPushButton* all = button(1091, "Применить ко всем");
  grid->addWidget(all, 3, 5, 1, 2);
  top->addWidget(group);

  auto* ends = new QHBoxLayout;
  QPushButton* ok = button(1, "OK");
  QPushButton* cancel = button(2, "Отмена");
  ends->addStretch();
  ends->addWidget(ok);
  ends->addWidget(cancel);
  top->addLayout(ends);

  connect(apply, &QPushButton::clicked, this, [this] { OnApply(); });
  connect(all, &QPushButton::clicked, this, [this] { OnApplyToAll(); });
  connect(next, &QPushButton::clicked, this, [this] { OnStep(1); });
  connect(prev, &QPushButton::clicked, this, [this] { OnStep(-1); });
  connect(ok, &QPushButton::clicked, this, [this] { accept(); });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  // textEdited reports typing only, not setText, so the values written by ShowCorrection do not
  // start another round.
  for (int id = 2199; id <= 2202; ++id)
    connect(Field(id), &QLineEdit::textEdited, this, [this] { RecomputeCorrection(); });

  // Opening: the measurement and its follower with the defaults of a
  // failed measurement; the physician starts from the recorder's values.
  CopyFromList(true);
  if (InList()) DoctorFromCopies();
  ShowMeasurement();
  ShowCorrection();
  RecomputeCorrection();
}

// In the correction arrays index 0 is the current measurement and index 1 its follower.
void CDlgEditAD::DoctorFromCopies() {
  m_corr.nDoctorSys[0] = m_cur.nSys;
  m_corr.nDoctorDia[0] = m_cur.nDia;
  m_corr.nDoctorSys[1] = m_next.nSys;
  m_corr.nDoctorDia[1] = m_next.nDia;
}

QLineEdit* CDlgEditAD::AddField(int control, bool readOnly) {
  auto* e = new QLineEdit(this);
  e->setObjectName(QString::number(control));
  e->setReadOnly(readOnly);
  e->setMaximumWidth(64);
  m_fields.push_back({control, e});
  return e;
}

// Gives null for an unknown number. Callers use the result directly, so each number they ask for
// has to be created in the constructor.
QLineEdit* CDlgEditAD::Field(int control) const {
  for (const auto& [id, e] : m_fields)
    if (id == control) return e;
  return nullptr;
}

bool CDlgEditAD::InList() const {
  return m_pDoc && m_nIndex >= 0 && m_nIndex < static_cast<int>(m_pDoc->m_listAD.size());
}

void CDlgEditAD::CopyFromList(bool defaults) {
  if (!InList()) {
    m_cur = m_next = S_AD{};
    return;
  }
  const std::size_t i = static_cast<std::size_t>(m_nIndex);
  const CBPList& list = m_pDoc->m_listAD;
  m_cur = list[i];
  // The last measurement has no follower and stands in for it itself: in a list of five, index 4
  // gives min(5, 4) = 4.
  m_next = list[std::min(i + 1, list.size() - 1)];
  // The defaults go into the copies only; the list keeps its values until they are applied.
  if (defaults) {
    m_cur = EditDefaults(m_cur);
    m_next = EditDefaults(m_next);
  }
}

// Also copies the recorder's values into the correction, so it has to run before ShowCorrection.
void CDlgEditAD::ShowMeasurement() {
  Field(2197)->setText(QString::number(m_cur.nSys));
  Field(2198)->setText(QString::number(m_cur.nDia));
  Field(2293)->setText(QString::number(m_cur.nPulse));
  m_corr.nDeviceSys[0] = m_cur.nSys;
  m_corr.nDeviceDia[0] = m_cur.nDia;
  m_corr.nDeviceSys[1] = m_next.nSys;
  m_corr.nDeviceDia[1] = m_next.nDia;
  if (m_pDoc) {
    const QDateTime t = QDateTime::fromSecsSinceEpoch(m_pDoc->m_timeStart + m_cur.nTime / kSampleRate);
    m_pTime->setTime(t.time());
    m_pDate->setDate(t.date());
  }
}

void CDlgEditAD::ShowCorrection() {
  // The numbers and the value pointers below are parallel tables; a row changed in one has to be
  // changed in the other.
  const int ids[6][2] = {{2203, 2204}, {2205, 2206}, {2199, 2200}, {2201, 2202}, {2207, 2208}, {2209, 2210}};
  const int* values[6][2] = {{&m_corr.nDeviceSys[0], &m_corr.nDeviceDia[0]}, {&m_corr.nDeviceSys[1], &m_corr.nDeviceDia[1]},
                             {&m_corr.nDoctorSys[0], &m_corr.nDoctorDia[0]}, {&m_corr.nDoctorSys[1], &m_corr.nDoctorDia[1]},
                             {&m_corr.nNewSys[0], &m_corr.nNewDia[0]}, {&m_corr.nNewSys[1], &m_corr.nNewDia[1]}};
  for (int r = 0; r < 6; ++r)
    for (int k = 0; k < 2; ++k) {
      QLineEdit* e = Field(ids[r][k]);
      const QString text = QString::number(*values[r][k]);
      // Writing an unchanged text would still move the cursor to the end of the field the user is
      // typing in.
      if (e->text() != text) e->setText(text);
    }
}

void CDlgEditAD::ReadDoctorFields() {
  // The physician's fields as typed; a field that is not a number keeps the
  // value before (the range checks wait for Apply).
  bool ok = false;
  const int ids[4] = {2199, 2200, 2201, 2202};
  int* targets[4] = {&m_corr.nDoctorSys[0], &m_corr.nDoctorDia[0], &m_corr.nDoctorSys[1], &m_corr.nDoctorDia[1]};
  for (int i = 0; i < 4; ++i) {
    const int v = FieldValue(Field(ids[i]), &ok);
    if (ok) *targets[i] = v;
  }
}

void CDlgEditAD::RecomputeCorrection() {
  // Keeps the function from entering itself again through changes to the fields it fills.
  if (m_bRecomputing) return;
  m_bRecomputing = true;
  ReadDoctorFields();
  m_corr.Recompute();
  ShowCorrection();
  m_bRecomputing = false;
}

bool CDlgEditAD::OnApply() {
  struct Check {
    int control, low, high;
  };
  int v[3] = {};
  const Check checks[3] = {{2197, kEditSysMin, kEditSysMax}, {2198, kEditDiaMin, kEditDiaMax},
                           {2293, kEditPulseMin, kEditPulseMax}};
  const Check doctor[4] = {{2199, kEditSysMin, kEditSysMax}, {2200, kEditDiaMin, kEditDiaMax},
                           {2201, kEditSysMin, kEditSysMax}, {2202, kEditDiaMin, kEditDiaMax}};
  // The limits themselves are allowed. On a bad value the user is told the range and put back in
  // the field with its text selected. `out` may be null where only the range matters.
  auto check = [this](const Check& c, int* out) {
    bool ok = false;
    const int value = FieldValue(Field(c.control), &ok);
    if (ok && value >= c.low && value <= c.high) {
      if (out) *out = value;
      return true;
    }
    platform::gui::ShowMessageBox(
        "Введите целое число от " + std::to_string(c.low) + " до " + std::to_string(c.high) + ".", "",
        platform::gui::MessageButtons::Ok, platform::gui::MessageIcon::Warning, this);
    Field(c.control)->setFocus();
    Field(c.control)->selectAll();
    return false;
  };
  // All checks come before the first write, so a refused entry leaves the measurement untouched.
  // The first bad field ends the round, and the user sees one message at a time.
  for (int i = 0; i < 3; ++i)
    if (!check(checks[i], &v[i])) return false;
  // The physician's fields are not written by Apply, yet a value out of range there still stops
  // it.
  for (const Check& c : doctor)
    if (!check(c, nullptr)) return false;
  // Equal pressures are refused as well: 80 over 80 does not pass.
  if (v[1] >= v[0]) {
    platform::gui::ShowMessageBox(std::string(kSysNotAboveDia), "Проблема", platform::gui::MessageButtons::Ok,
                                  platform::gui::MessageIcon::Error, this);
    Field(2197)->setFocus();
    return false;
  }
  if (InList()) {
    S_AD& m = m_pDoc->m_listAD[static_cast<std::size_t>(m_nIndex)];
    if (ApplyMeasurementEdit(m, v[0], v[1], v[2]) == BpEditError::None) {
      MarkBpListChanged(*m_pDoc);
      if (m_changed) m_changed();
    }
  }
  return true;
}

// OK applies first and closes the dialog only if the checks passed; otherwise it stays open at the
// field in question.
void CDlgEditAD::accept() {
  if (OnApply()) QDialog::accept();
}

void CDlgEditAD::OnStep(int delta) {
  if (!m_pDoc) return;
  const int index = m_nIndex + delta;
  // Stepping stops at both ends of the list and does not wrap round.
  if (index < 0 || index >= static_cast<int>(m_pDoc->m_listAD.size())) return;
  m_nIndex = index;
  m_cur = m_pDoc->m_listAD[static_cast<std::size_t>(index)];
  // This overwrites the edit fields, so values typed but not applied are dropped on a step.
  ShowMeasurement();
  ShowCorrection();
  // The position moves along, so the other views show the measurement being edited.
  m_pDoc->m_nCurPos = m_cur.nTime;
  m_pDoc->SyncViews();
}

void CDlgEditAD::OnApplyToAll() {
  if (!m_pDoc) return;
  // The fields are read once more so that both differences come from what is on screen now.
  ReadDoctorFields();
  // The whole list changed: its statistics are computed again and the
  // record is to be saved, as after Apply.
  if (ApplyCorrectionToAll(m_pDoc->m_listAD, m_corr.DeltaSys(), m_corr.DeltaDia())) MarkBpListChanged(*m_pDoc);
  m_pDoc->SyncViews();
  // The copies are taken again from the shifted list, this time without defaults. The physician's
  // values are then set equal to them, so the next correction starts from the new pressures and
  // not from the old entries.
  CopyFromList(false);
  DoctorFromCopies();
  ShowMeasurement();
  ShowCorrection();
  RecomputeCorrection();
  if (m_changed) m_changed();
}
