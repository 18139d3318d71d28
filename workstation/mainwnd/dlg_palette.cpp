/*
 * Edits a table of colour scales, one scale per parameter, through a form, four colour buttons and
 * a painted preview. Data moves in two directions: Read checks the typed fields and stores them in
 * the scale that m_nEntry selects, and Show fills the controls and the preview from that scale.
 * Changing the entry, saving and applying all call Read first and stop when it refuses. The table
 * belongs to the caller and is edited in place, so m_apply only hands over what is already stored
 * there.
 */
#include "workstation/mainwnd/dlg_palette.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/arith.h"
#include "platform/fileio.h"
#include "platform/gui/message_box.h"
#include "workstation/mainwnd/field_form.h"
#include "workstation/mainwnd/ui_text.h"

namespace {

// The position in this list is the entry number. The type list in PaletteTypeOfEntry must keep the
// same order and length, or a name would edit another parameter's scale.
const std::vector<std::string> kEntries = {"ЧСС",
                                           "Врем.пар.    SDNN",
                                           "Врем.пар.    RMSSD",
                                           "Врем.пар.    pNN50",
                                           "Частот.пар. Периодограмма",
                                           "Частот.пар. TP",
                                           "Частот.пар. VLF",
                                           "Частот.пар. LF",
                                           "Частот.пар. HF",
                                           "Частот.пар. LF/HF",
                                           "Стат.пар.     Mode",
                                           "Стат.пар.     A Mode",
                                           "Стат.пар.     Размах",
                                           "Скаттерограмма"};
constexpr char kFilter[] = "Файлы цвет. наборов (*.vq2);;Все файлы (*)";

// Red is the lowest byte, so 0x0000FF is pure red and 0xFF0000 pure blue. Alpha is carried in
// neither direction.
QColor FromColorRef(std::int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
std::int32_t ToColorRef(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

}  // namespace

// Entries and scale types are numbered differently: entry 10 is type 12, and the last entry, 13,
// is type 1. Clamping keeps the array index in bounds for a stray entry.
int PaletteTypeOfEntry(int entry) {
  constexpr int kTypes[14] = {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 1};
  return kTypes[std::clamp(entry, 0, 13)];
}

// 255 becomes 99 and 0 stays 0. There are fewer percent steps than thresholds, so a threshold can
// come back slightly changed after Show and Read.
int ThresholdToPercent(int threshold) { return platform::MulDiv(threshold, 99, 255); }
// 99 percent gives 255; 1 percent gives 3, which is also the lower limit of the clamp.
int PercentToThreshold(int percent) { return std::clamp(platform::MulDiv(percent, 255, 99), 3, 255); }

CViewColorSet::CViewColorSet(QWidget* parent) : QWidget(parent) {
  setObjectName("CViewColorSet");
  setMinimumSize(40, 200);
}

void CViewColorSet::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int h = height();
  // Rows are filled from the bottom up. At a height of 200, n = 100 paints y = 99 with scale
  // position 128 - 1 = 127.
  for (int n = 0; n < h; ++n) {
    const std::uint32_t c = ColourScaleValue(m_palette, platform::MulDiv(n, 256, h) - 1);
    p.fillRect(0, h - 1 - n, width(), 1, FromColorRef(static_cast<std::int32_t>(c)));
  }
}

CDlgColorSet::CDlgColorSet(PaletteTable& table, std::function<void(const PaletteTable&)> apply, QWidget* parent)
    : QDialog(parent), m_table(table), m_apply(std::move(apply)), m_form(new FieldForm(this)) {
  setObjectName("CDlgColorSet");
  setWindowTitle(Tr("Настройка цвета"));
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  auto* list = m_form->AddCombo(2265, "", kEntries);
  // Qt sends activated for a user's choice only, so Show setting the combo does not come back
  // here. Read stores the typed values under the old entry before the selection moves.
  connect(list, &QComboBox::activated, this, [this](int entry) {
    if (Read()) SelectEntry(entry);
  });
  const char* labels[4] = {"Максимум", "Средний 2", "Средний 1", "Минимум"};
  // The order maximum, middle 2, middle 1, minimum is shared by the labels, the fields in the
  // click handler and the colours in Show. The buttons are named c2257 down to c2254.
  for (int i = 0; i < 4; ++i) {
    m_colour[i] = new QPushButton(Tr(labels[i]), this);
    m_colour[i]->setObjectName(QString("c%1").arg(2257 - i));
    m_form->AddWidget(m_colour[i]);
    connect(m_colour[i], &QPushButton::clicked, this, [this, i] {
      // The pointers are collected at the click, because Current() depends on the entry selected
      // at that moment.
      std::int32_t* fields[4] = {&Current().crMax, &Current().crMid2, &Current().crMid1, &Current().crMin};
      const QColor c = QColorDialog::getColor(FromColorRef(*fields[i]), this);
      if (!c.isValid()) return;
      *fields[i] = ToColorRef(c);
      Show();
    });
    if (i == 0) m_form->AddEdit(2258, "Максимум");
    if (i == 1) {
      m_form->AddCheck(2262, "Средний 2");
      m_form->AddEdit(2259, "Средний 2, %");
      m_form->AddEdit(2267, "");
    }
    if (i == 2) {
      m_form->AddCheck(2263, "Средний 1");
      m_form->AddEdit(2260, "Средний 1, %");
      m_form->AddEdit(2268, "");
    }
  }
  m_form->AddEdit(2261, "Минимум");
  // These fields show derived values, the two thresholds in the parameter's units and a fixed 0
  // for the minimum. Show fills them and Read ignores them.
  for (int id : {2267, 2268, 2261}) m_form->SetEnabled(id, false);
  connect(m_form, &FieldForm::Changed, this, [this](int id) {
    if (id == 2262 || id == 2263) {
      Read();
      Show();
    }
  });
  row->addWidget(m_form, 1);
  m_preview = new CViewColorSet(this);
  row->addWidget(m_preview);
  layout->addLayout(row);
  auto* buttons = new QHBoxLayout;
  auto* defaults = new QPushButton(Tr("Цвет. схема по умолчанию"), this);
  auto* load = new QPushButton(Tr("Прочитать из файла"), this);
  auto* save = new QPushButton(Tr("Сохранить в файле"), this);
  auto* applyButton = new QPushButton(Tr("Применить"), this);
  for (QPushButton* b : {defaults, load, save, applyButton}) buttons->addWidget(b);
  layout->addLayout(buttons);
  connect(defaults, &QPushButton::clicked, this, [this] {
    // Reading first makes a full scale that was just typed the one passed on to the preset.
    if (!Read()) return;
    ColourScalePreset(PaletteTypeOfEntry(m_nEntry), Current(), Current().nFullScale);
    Show();
  });
  connect(load, &QPushButton::clicked, this, [this] {
    const QString file = QFileDialog::getOpenFileName(this, {}, {}, Tr(kFilter));
    if (!file.isEmpty()) LoadFile(file);
  });
  connect(save, &QPushButton::clicked, this, [this] {
    if (!Read()) return;
    QString file = QFileDialog::getSaveFileName(this, {}, "ColorSet_1.vq2", Tr(kFilter));
    if (file.isEmpty()) return;
    // A name such as "a" becomes "a.vq2", while "A.VQ2" is kept as typed.
    if (!file.endsWith(".vq2", Qt::CaseInsensitive)) file += ".vq2";
    SaveFile(file);
  });
  connect(applyButton, &QPushButton::clicked, this, [this] {
    if (Read() && m_apply) m_apply(m_table);
  });
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  box->button(QDialogButtonBox::Cancel)->setText(Tr("Отмена"));
  connect(box, &QDialogButtonBox::accepted, this, &CDlgColorSet::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(box);
  Show();
}

ColorPalette& CDlgColorSet::Current() { return m_table[static_cast<std::size_t>(PaletteTypeOfEntry(m_nEntry))]; }

// Does not read the form: values typed but not yet taken by Read are overwritten by Show.
void CDlgColorSet::SelectEntry(int entry) {
  m_nEntry = std::clamp(entry, 0, 13);
  Show();
}

void CDlgColorSet::Show() {
  const ColorPalette& p = Current();
  m_form->SetInt(2265, m_nEntry);
  m_form->SetInt(2258, p.nFullScale);
  m_form->SetInt(2262, p.bMid2);
  m_form->SetInt(2263, p.bMid1);
  const int pct2 = ThresholdToPercent(p.nMid2), pct1 = ThresholdToPercent(p.nMid1);
  m_form->SetInt(2259, pct2);
  m_form->SetInt(2260, pct1);
  // A full scale of 200 at 66 percent shows 132. The product is formed in long long because a full
  // scale near 2147483647 times a percent does not fit an int.
  m_form->SetInt(2267, static_cast<int>(static_cast<long long>(p.nFullScale) * pct2 / 100));
  m_form->SetInt(2268, static_cast<int>(static_cast<long long>(p.nFullScale) * pct1 / 100));
  m_form->SetInt(2261, 0);
  m_form->SetEnabled(2259, p.bMid2 != 0);
  m_form->SetEnabled(2260, p.bMid1 != 0);
  const std::int32_t colours[4] = {p.crMax, p.crMid2, p.crMid1, p.crMin};
  for (int i = 0; i < 4; ++i)
    m_colour[i]->setStyleSheet(QString("background-color: %1").arg(FromColorRef(colours[i]).name()));
  m_preview->m_palette = p;
  m_preview->update();
}

// Collects the values in a copy and stores it only at the end, so a refused field leaves the scale
// as it was. The colours pass through unchanged, since the buttons write them directly.
bool CDlgColorSet::Read() {
  ColorPalette p = Current();
  int full = p.nFullScale, pct2 = 0, pct1 = 0;
  for (auto [id, v] : {std::pair{2258, &full}, {2259, &pct2}, {2260, &pct1}})
    if (!m_form->GetInt(id, *v)) {
      m_form->Refuse(id, TrU8("Введите целое число."));
      return false;
    }
  if (full < 1) {
    m_form->Refuse(2258, "Введите целое число от 1 до 2147483647.");
    return false;
  }
  m_form->GetInt(2262, p.bMid2);
  m_form->GetInt(2263, p.bMid1);
  p.nFullScale = full;
  // Percents outside 1..99 are pulled in rather than refused: 150 counts as 99 and gives 255, 0
  // counts as 1 and gives 3.
  p.nMid2 = PercentToThreshold(std::clamp(pct2, 1, 99));
  p.nMid1 = PercentToThreshold(std::clamp(pct1, 1, 99));
  Current() = p;
  return true;
}

// Replaces the scales of all entries, not just the one shown. A file that cannot be read and one
// that cannot be parsed give the same warning, and the table then stays unchanged.
bool CDlgColorSet::LoadFile(const QString& path) {
  const auto bytes = platform::ReadFileBytes(path.toStdString());
  const std::optional<PaletteTable> table = bytes ? ParseColorSetFile(*bytes) : std::nullopt;
  if (!table) {
    platform::gui::ShowMessageBox(TrU8("В файл данные не похожие на наборы цветов."), TrU8("Проблемка"),
                                  platform::gui::MessageButtons::Ok, platform::gui::MessageIcon::Warning, this);
    return false;
  }
  m_table = *table;
  Show();
  return true;
}

// Writes the table as stored, so typed values must have gone through Read before, as the save
// button sees to.
bool CDlgColorSet::SaveFile(const QString& path) {
  return platform::WriteFileAtomic(path.toStdString(), ColorSetFileBytes(m_table));
}

// A refused field keeps the dialog open with nothing applied.
void CDlgColorSet::accept() {
  if (!Read()) return;
  // OK applies the table as "Применить" does.
  if (m_apply) m_apply(m_table);
  QDialog::accept();
}
