/*
 * Builds the calculation-parameter sheet from the model's field tables and moves values between
 * the forms and the model. Control ids tie the two together: ReadPage copies a form into the model
 * and validates it, ShowPage writes the model back and refreshes which controls are enabled.
 * Handlers that change several values run read, model call and show in that order, so typed
 * entries reach the model before it recomputes and the form then shows the outcome. Apply and OK
 * both require every page to read and validate.
 */
#include "workstation/mainwnd/dlg_analiz_sheet.h"
#include "workstation/mainwnd/ui_text.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "workstation/mainwnd/field_form.h"

CDlgAnaliz_Sheet::CDlgAnaliz_Sheet(AnalizSheetModel& model, std::function<void()> apply, QWidget* parent, int page)
    : QDialog(parent), m_model(model), m_applyHook(std::move(apply)), m_tabs(new QTabWidget(this)) {
  setObjectName("CDlgAnaliz_Sheet");
  setWindowTitle(Tr("Параметры расчета"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_tabs);
  for (int p = 0; p < kSheetPages; ++p) {
    const auto sp = static_cast<SheetPage>(p);
    auto* form = new FieldForm(m_tabs);
    form->setObjectName(Tr("page%1").arg(p));
    for (const SheetField& f : AnalizSheetModel::Fields(sp)) {
      switch (f.kind) {
        case SheetField::Edit: form->AddEdit(f.control, QU(f.label)); break;
        case SheetField::Check: form->AddCheck(f.control, QU(f.label)); break;
        case SheetField::Combo: form->AddCombo(f.control, QU(f.label), f.items); break;
        case SheetField::Radio: form->AddRadio(f.control, QU(f.label), QU(f.items[0]), QU(f.items[1])); break;
        case SheetField::Hidden: break;
      }
      if (f.disabled) form->SetEnabled(f.control, false);
    }
    // The second radio button is disabled in the templates.
    if (QWidget* second = form->findChild<QWidget*>(sp == SheetPage::HR ? "c1022" : "c168")) second->setEnabled(false);
    if (sp == SheetPage::ST) form->AddWidget(new QLabel(Tr("*Уровень S-T [мкв]"), form));
    if (sp == SheetPage::Shab) {
      auto* base = new QPushButton(Tr("Базовые установки"), form);
      base->setObjectName("c2370");
      connect(base, &QPushButton::clicked, this, [this] {
        // A refused page stops here, so the base values do not overwrite an entry the user still
        // has to correct.
        if (!ReadPage(SheetPage::Shab)) return;
        m_model.ShabBaseValues();
        ShowPage(SheetPage::Shab);
      });
      form->AddWidget(base);
    }
    if (sp == SheetPage::AD) {
      m_adBounds = new QLabel(form);
      m_adBounds->setObjectName("c2366");
      form->AddWidget(m_adBounds);
      m_adBaseAge = new QPushButton(form);
      m_adBaseAge->setObjectName("c1149");
      connect(m_adBaseAge, &QPushButton::clicked, this, [this] {
        if (!ReadPage(SheetPage::AD)) return;
        m_model.AdBaseForAge();
        ShowPage(SheetPage::AD);
      });
      form->AddWidget(m_adBaseAge);
      auto* all = new QPushButton(Tr("Базовые значения для всех"), form);
      all->setObjectName("c2364");
      connect(all, &QPushButton::clicked, this, [this] {
        if (!ReadPage(SheetPage::AD)) return;
        m_model.AdBaseForAll();
        ShowPage(SheetPage::AD);
      });
      form->AddWidget(all);
    }
    if (sp == SheetPage::HRV) {
      auto* base = new QPushButton(Tr("Установить базовые значения"), form);
      base->setObjectName("c1149");
      connect(base, &QPushButton::clicked, this, [this] {
        ReadPage(SheetPage::HRV);
        m_model.HrvBaseValues();
        ShowPage(SheetPage::HRV);
      });
      form->AddWidget(base);
    }
    connect(form, &FieldForm::Changed, this, [this, sp](int id) { OnChanged(sp, id); });
    m_pages[static_cast<std::size_t>(p)] = form;
    m_tabs->addTab(form, Tr(AnalizSheetModel::PageCaption(sp)));
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
  buttons->button(QDialogButtonBox::Cancel)->setText(Tr("Отмена"));
  m_apply = buttons->button(QDialogButtonBox::Apply);
  m_apply->setText(Tr("Применить"));
  m_apply->setObjectName("c12321");
  m_apply->setEnabled(false);
  connect(buttons, &QDialogButtonBox::accepted, this, &CDlgAnaliz_Sheet::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CDlgAnaliz_Sheet::reject);
  connect(m_apply, &QPushButton::clicked, this, &CDlgAnaliz_Sheet::OnApply);
  layout->addWidget(buttons);
  // Shown only now, when all pages and the AD label and button exist; ShowPage uses them without a
  // null check.
  for (int p = 0; p < kSheetPages; ++p) ShowPage(static_cast<SheetPage>(p));
  m_tabs->setCurrentIndex(page);
}

// Values go into the model field by field, and the range check follows on the whole page. A false
// return can therefore leave earlier fields already stored: if the third is no integer, the first
// two have been taken. A caller that needs an old value must save it first.
bool CDlgAnaliz_Sheet::ReadPage(SheetPage page) {
  FieldForm* form = Page(page);
  for (const SheetField& f : AnalizSheetModel::Fields(page)) {
    if (f.kind == SheetField::Hidden) continue;
    int* value = m_model.Value(page, f.control);
    if (!value) continue;
    int v = *value;
    if (!form->GetInt(f.control, v)) {
      m_tabs->setCurrentWidget(form);
      form->Refuse(f.control, NotAnIntegerText());
      return false;
    }
    // The age lists are handled by their own handlers.
    if (f.control != 2362) *value = v;
  }
  if (FieldCheck failure = m_model.Validate(page)) {
    m_tabs->setCurrentWidget(form);
    form->Refuse(failure->control, failure->message);
    return false;
  }
  return true;
}

void CDlgAnaliz_Sheet::ShowPage(SheetPage page) {
  FieldForm* form = Page(page);
  for (const SheetField& f : AnalizSheetModel::Fields(page))
    if (const int* value = m_model.Value(page, f.control)) form->SetInt(f.control, *value);
  if (page == SheetPage::AD) {
    m_adBounds->setText(QU(m_model.AdBoundsText()));
    // The translated prefix is joined to the rest of the model's text, which is cut by the byte
    // length of the same prefix. That text must start with exactly this prefix; if it were
    // shorter, substr would throw.
    m_adBaseAge->setText(Tr("Базовые значения для возраста ") + QU(m_model.AdBaseButtonText().substr(std::string("Базовые значения для возраста ").size())));
  }
  UpdateEnables();
}

// Covers every page with dependent controls, whichever page was shown, so that enabling follows
// the model alone. A mode other than 0 or 1 disables both fields of its pair.
void CDlgAnaliz_Sheet::UpdateEnables() {
  FieldForm* hr = Page(SheetPage::HR);
  if (!hr) return;
  hr->SetEnabled(1019, m_model.tachy.nAvgMode == 0);
  hr->SetEnabled(1020, m_model.tachy.nAvgMode == 1);
  for (int id : {1023, 1024, 1026, 1027}) hr->SetEnabled(id, m_model.ThresholdsEnabled());
  hr->SetEnabled(2526, !m_model.ThresholdsEnabled());
  if (FieldForm* rr = Page(SheetPage::RR)) {
    rr->SetEnabled(169, m_model.arrhythmia.nAvgMode == 0);
    rr->SetEnabled(170, m_model.arrhythmia.nAvgMode == 1);
  }
  if (FieldForm* shab = Page(SheetPage::Shab)) {
    shab->SetEnabled(1014, !m_model.shab.bSameForAll);
    shab->SetEnabled(1015, !m_model.shab.bSameForAll);
  }
  if (FieldForm* ad = Page(SheetPage::AD)) ad->SetEnabled(2362, m_model.nAdChild != 0);
}

void CDlgAnaliz_Sheet::OnChanged(SheetPage page, int id) {
  FieldForm* form = Page(page);
  if (AnalizSheetModel::PageSetsModified(page)) m_apply->setEnabled(true);
  switch (page) {
    case SheetPage::HR:
      if (id == 2525 || id == 2526) {
        // ReadPage overwrites nChildBox, so the old value is kept to put both the box and the
        // model back when the page is refused.
        const int oldBox = m_model.nChildBox;
        if (!ReadPage(page)) {
          form->SetInt(2525, oldBox);
          m_model.nChildBox = oldBox;
          return;
        }
        if (id == 2525)
          m_model.OnChildBox(true);
        else
          m_model.OnAgeClass(m_model.nAgeClass);
        ShowPage(page);
      } else if (id == 1021) {
        // Only the mode is read: a full ReadPage would complain about entries the user has not
        // finished.
        form->GetInt(1021, m_model.tachy.nAvgMode);
        UpdateEnables();
      }
      break;
    case SheetPage::RR:
      if (id == 167) {
        form->GetInt(167, m_model.arrhythmia.nAvgMode);
        UpdateEnables();
      }
      break;
    case SheetPage::Shab:
      if (id == 2172 || id == 1013) {
        int same = 0;
        form->GetInt(2172, same);
        m_model.shab.bSameForAll = same;
        int ch1 = m_model.shab.nSimilarity[0];
        // An entry that is no integer leaves nSimilarity[0] unchanged.
        if (form->GetInt(1013, ch1)) m_model.shab.nSimilarity[0] = ch1;
        m_model.OnSameForAll();
        ShowPage(page);
      }
      break;
    case SheetPage::AD:
      if (id == 2363) {
        form->GetInt(2363, m_model.nAdChild);
        m_model.OnAdChildBox();
        ShowPage(page);
      } else if (id == 2362) {
        int age = m_model.nAdRow;
        form->GetInt(2362, age);
        // The page is read while the model is still on the old row, and the switch follows only if
        // it passes. Otherwise the list goes back to the old row, whose refused entry is still on
        // view.
        if (!ReadPage(page)) {
          form->SetInt(2362, m_model.nAdRow);
          return;
        }
        m_model.OnAdAgeChanged(age);
        ShowPage(page);
      }
      break;
    default:
      break;
  }
}

void CDlgAnaliz_Sheet::OnApply() {
  const auto page = static_cast<SheetPage>(m_tabs->currentIndex());
  // The page in front goes first, so its own error is reported before another page's error can
  // switch tabs.
  if (!ReadPage(page)) return;
  for (int p = 0; p < kSheetPages; ++p)
    if (static_cast<SheetPage>(p) != page && !ReadPage(static_cast<SheetPage>(p))) return;
  if (m_applyHook) m_applyHook();
  m_apply->setEnabled(false);
}

void CDlgAnaliz_Sheet::accept() {
  // Every page is checked, including ones never opened. The apply hook does not run here; the
  // caller has the dialog result to act on.
  for (int p = 0; p < kSheetPages; ++p)
    if (!ReadPage(static_cast<SheetPage>(p))) return;
  QDialog::accept();
}
