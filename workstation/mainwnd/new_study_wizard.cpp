/*
 * Guides the user through starting a new study: choosing a recorder, reading it and entering the
 * patient, setting the blood-pressure parameters if the recorder has that module, and starting the
 * monitoring. The controller talks to the recorder and keeps the resulting state, and ShowInfo
 * copies that state into the patient page. The parameters exist twice, as the editable model
 * m_params and as the block m_block sent to the recorder or saved to file, and the two must be
 * changed together. TakeParams moves the fields into both, ShowParams moves the model back into
 * the fields. Request gathers everything for the start, after which the wizard can only be
 * finished.
 */
#include "workstation/mainwnd/new_study_wizard.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <QWizardPage>

#include <ctime>

#include "platform/profile.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/core/user_prompt.h"
#include "workstation/mainwnd/ui_text.h"
#include "workstation/mainwnd/wizard_countdown.h"
#include "workstation/mainwnd/wizard_device_list.h"
#include "workstation/recorder/bt_device_list.h"

namespace fs = std::filesystem;

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
constexpr char kRedText[] = "color: rgb(128, 0, 0);";

// A number field; its range is checked when the page is left, with the
// range's message, so the field itself takes any three digits.
QSpinBox* Spin(const char* id) {
  auto* s = new QSpinBox;
  s->setRange(0, 999);
  s->setObjectName(id);
  return s;
}
}  // namespace

// A page whose Next follows a condition of the wizard.
class NewStudyWizard::Page : public QWizardPage {
 public:
  // The callbacks read the wizard's current state each time Qt asks, so the page stores no state
  // of its own. An empty validate accepts the page.
  Page(std::function<bool()> complete, std::function<int()> next, std::function<bool()> validate = {})
      : m_complete(std::move(complete)), m_next(std::move(next)), m_validate(std::move(validate)) {}
  bool isComplete() const override { return m_complete(); }
  int nextId() const override { return m_next(); }
  bool validatePage() override { return !m_validate || m_validate(); }
  // QWizard asks isComplete again only on this signal. Whoever changes something a complete
  // callback depends on must call it, or the Next or Finish button keeps its old state.
  void Changed() { emit completeChanged(); }

 private:
  std::function<bool()> m_complete;
  std::function<int()> m_next;
  std::function<bool()> m_validate;
};

// The order matters here. The controller is built on the dereferenced link, so context.link must
// not be null. The countdown must exist before the pages, because each Build method adds it to its
// page. ShowParams writes into fields that BuildParamsPage creates.
NewStudyWizard::NewStudyWizard(NewStudyContext context, QWidget* parent)
    : QWizard(parent), m_ctx(std::move(context)), m_block(BPParamBlock::Defaults()) {
  m_controller = std::make_unique<NewStudyController>(*m_ctx.link);
  m_pCountdown = new WizardCountdown(m_controller->countdown, this);
  setWindowTitle(Tr("Новое исследование"));
  setButtonText(QWizard::BackButton, Tr("<  Назад"));
  setButtonText(QWizard::NextButton, Tr("Далее  >"));
  setButtonText(QWizard::CancelButton, Tr("Выход"));
  setButtonText(QWizard::FinishButton, Tr("Готово"));
  setOptions(options() | QWizard::NoBackButtonOnStartPage);
  BuildDevicePage();
  BuildPatientPage();
  BuildParamsPage();
  BuildStartPage();
  setStartId(kDevice);

  // The last used parameters, else the defaults.
  m_block = {};
  BPParamBlock last;
  // Each branch leaves m_params and m_block in agreement: a good file fills the model from the
  // block, the other two fill the block from the model with 48 hours. A bad file also warns the
  // user, then goes on like a missing one.
  switch (LoadMonSet(m_ctx.programFolder / kMonParamLastUse, last)) {
    case MonSetLoad::Ok:
      m_block = last;
      m_params.FromBlock(m_block);
      break;
    case MonSetLoad::Bad:
      Message("В файл данные не похожие на параметры мониторирования.", "Проблемка", MsgIcon::Warning);
      [[fallthrough]];
    case MonSetLoad::Missing:
      m_params.hours = 48;
      m_params.ToBlock(m_block);
      break;
  }
  ShowParams();

  connect(this, &QWizard::currentIdChanged, this, [this](int id) {
    if (id == kBpParams) {
      // The cuff pressure follows the patient's age.
      const int age = PatientAgeNow();
      // Row 0 of the norm table is for age 1 and row 17 for age 18 and over. Age 7 gives row 6,
      // age 40 is clamped to 17, and age 0 would give -1 and is clamped to 0. The document's own
      // table is preferred, and the default one serves when there is no document.
      const int row = std::clamp(age - 1, 0, 17);
      const int b = m_ctx.doc ? m_ctx.doc->theAdNorm[static_cast<std::size_t>(row)].nSysDayHigh
                              : DefaultAdNormTable()[static_cast<std::size_t>(row)].nSysDayHigh;
      // ShowParams below overwrites all fields, so edits from an earlier visit to this page are
      // taken into the model first. This is quiet because the user has not asked to go on yet. If
      // the fields fail the check, the model's last good values come back.
      TakeParams(true);
      m_params.SetAge(age, b);
      m_bParamsShown = true;
      ShowParams();
    }
    if (id == kStart) {
      const StudyRequest r = Request();
      // The summary is written on each entry because the patient data may have changed since, but
      // it stays hidden until the start succeeds. Day and month are padded to two digits, as in
      // 05.04.1962. The name is joined outside the arg chain, so a percent sign followed by a
      // digit in it is not taken for a placeholder.
      m_pCopy->setText(Q(r.name) + QString(", %1, %2.%3.%4, %5 см, %6 кг")
                                       .arg(r.sex ? Tr("мужской") : Tr("женский"))
                                       .arg(r.birthDay, 2, 10, QChar('0'))
                                       .arg(r.birthMonth, 2, 10, QChar('0'))
                                       .arg(r.birthYear)
                                       .arg(r.height)
                                       .arg(r.weight));
      m_pStartState->hide();
    }
  });
}

NewStudyWizard::~NewStudyWizard() = default;

void NewStudyWizard::Message(const std::string& text, const char* caption, MsgIcon icon) {
  if (m_ctx.prompt) m_ctx.prompt->MessageBox(text, caption, MsgButtons::Ok, icon);
}

void NewStudyWizard::BuildDevicePage() {
  // Next is open only while a device is selected, and the selectionChanged connection below makes
  // the wizard ask again.
  m_pDevicePage = new Page([this] { BtDevice d; return SelectedDevice(d); }, [] { return int(kPatient); });
  m_pDevicePage->setTitle(Tr("Шаг 1. Новое исследование. Выбор прибора."));
  auto* l = new QVBoxLayout(m_pDevicePage);
  m_pDevices = new WizardDeviceList(m_ctx.link, m_ctx.devices, m_ctx.curSel);
  l->addWidget(m_pDevices);
  m_pCountdown->AddTo(m_pDevicePage, l);
  connect(m_pDevices, &WizardDeviceList::selectionChanged, this, [this] { m_pDevicePage->Changed(); });
  setPage(kDevice, m_pDevicePage);
}

void NewStudyWizard::BuildPatientPage() {
  // The parameters page is visited only when the box is ticked and the selected device has the
  // blood-pressure module. In all other cases the wizard goes straight to the start page.
  const auto next = [this] {
    BtDevice d;
    return m_pBpCheck->isChecked() && SelectedDevice(d) && HasBpModule(d) ? int(kBpParams) : int(kStart);
  };
  const auto validate = [this] {
    const StudyRequest r = Request();
    // Request trims the name, and the trimmed text is put back so that the user sees exactly what
    // is checked and sent.
    m_pName->setText(Q(r.name));
    const std::string error = NewStudyController::CheckPatient(r, m_controller->Info().infoRead);
    if (!error.empty()) {
      Message(error, "Проблема", MsgIcon::Error);
      m_pName->setFocus();
      return false;
    }
    // Taken over only after the patient data passed. OnStartMonitoring and OnClearMemory use this
    // flag, not the check box.
    m_bAdBoard = m_pBpCheck->isChecked();
    return true;
  };
  m_pPatientPage = new Page([this] { return m_controller->Info().nextEnabled; }, next, validate);
  m_pPatientPage->setTitle(Tr("Шаг 2. Новое исследование (Quorvel). Информация о приборе."));
  auto* v = new QVBoxLayout(m_pPatientPage);
  auto* info = new QPushButton(Tr("Информация о приборе"));
  info->setObjectName("1003");
  m_pClear = new QPushButton(Tr("Очистить память"));
  m_pClear->setObjectName("1004");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(info);
  buttons->addWidget(m_pClear);
  buttons->addStretch();
  v->addLayout(buttons);
  auto* f = new QFormLayout;
  f->addRow(Tr("Прибор:"), m_pDevice = new QLabel);
  m_pDevice->setObjectName("1009");
  f->addRow(Tr("Батарея:"), m_pBattery = new QLabel);
  m_pBattery->setObjectName("1002");
  v->addLayout(f);
  v->addWidget(m_pState = new QLabel);
  m_pState->setObjectName("1148");
  v->addWidget(m_pCode = new QLabel);
  m_pCode->setObjectName("2332");
  v->addWidget(m_pBpCheck = new QCheckBox(Tr("Монитор давления")));
  m_pBpCheck->setObjectName("2328");

  auto* g = new QGridLayout;
  // Adds one labelled row and records both widgets in m_patientFields, which lets ShowInfo show,
  // hide and enable the patient block as a whole. A field added without this helper would not
  // follow the recorder's state.
  const auto row = [&](int r, const char* text, const char* labelId, QWidget* w, const char* id) {
    auto* label = new QLabel(Tr(text));
    label->setObjectName(labelId);
    w->setObjectName(id);
    g->addWidget(label, r, 0);
    g->addWidget(w, r, 1);
    m_patientFields << label << w;
  };
  m_pName = new QLineEdit;
  m_pName->setMaxLength(static_cast<int>(kPatientNameMax));
  m_pSex = new QComboBox;
  // The index is stored directly as the sex in the request, 0 for female and 1 for male, so the
  // order of the items must not change.
  m_pSex->addItems({Tr("женский"), Tr("мужской")});
  m_pBirth = new QDateEdit(QDate(1962, 4, 15));
  m_pBirth->setDisplayFormat("dd.MM.yyyy");
  m_pHeight = Spin("1091");
  m_pWeight = Spin("1092");
  row(0, "Фамилия И.О.", "1012", m_pName, "1135");
  row(1, "Пол", "1021", m_pSex, "1033");
  row(2, "Дата рождения", "1020", m_pBirth, "1034");
  row(3, "Рост (см)", "1060", m_pHeight, "1091");
  row(4, "Вес (кг)", "1061", m_pWeight, "1092");
  v->addLayout(g);
  v->addStretch();
  m_pCountdown->AddTo(m_pPatientPage, v);
  connect(info, &QPushButton::clicked, this, &NewStudyWizard::OnDeviceInfo);
  connect(m_pClear, &QPushButton::clicked, this, &NewStudyWizard::OnClearMemory);
  setPage(kPatient, m_pPatientPage);
  // Brings the new widgets into line with the controller's initial state. It has to come last,
  // since it touches the widgets created above.
  ShowInfo();
}

void NewStudyWizard::BuildParamsPage() {
  m_pParamsPage = new Page([] { return true; }, [] { return int(kStart); }, [this] {
    if (!TakeParams(false)) return false;
    return true;
  });
  m_pParamsPage->setTitle(Tr("Шаг 3. Новое исследование (VOLA). Параметры мониторирования"));
  auto* v = new QVBoxLayout(m_pParamsPage);
  auto* f = new QFormLayout;
  f->addRow(Tr("Пауза между измерениями днём (мин.)"), m_pDayPause = Spin("1037"));
  f->addRow(Tr("Пауза между измерениями ночью (мин.)"), m_pNightPause = Spin("1039"));
  auto* sleep = new QHBoxLayout;
  sleep->addWidget(m_pSleepH = Spin("1040"));
  sleep->addWidget(m_pSleepM = Spin("1041"));
  f->addRow(Tr("Начало ночи (ч:мин)"), sleep);
  auto* wake = new QHBoxLayout;
  wake->addWidget(m_pWakeH = Spin("1042"));
  wake->addWidget(m_pWakeM = Spin("1044"));
  f->addRow(Tr("Конец ночи (ч:мин)"), wake);
  f->addRow(m_pSignal = new QCheckBox(Tr("Сигнал перед измерением днём")));
  m_pSignal->setObjectName("1038");
  f->addRow(Tr("Время мониторирования (ч.)"), m_pHours = Spin("1036"));
  // The duration is only displayed here, but TakeParams still reads it back from the field.
  m_pHours->setEnabled(false);
  f->addRow(m_pAge = new QLabel);
  m_pAge->setObjectName("2188");
  auto* cuff = new QHBoxLayout;
  cuff->addWidget(m_pCuff = Spin("2351"));
  cuff->addWidget(m_pEditCuff = new QCheckBox(Tr("Редактировать")));
  m_pEditCuff->setObjectName("2328");
  f->addRow(Tr("Максимальное давление в манжете (мм рт. ст.)"), cuff);
  v->addLayout(f);
  auto* b = new QHBoxLayout;
  auto* fromDevice = new QPushButton(Tr("Прочитать из прибора"));
  fromDevice->setObjectName("1047");
  auto* fromFile = new QPushButton(Tr("Прочитать из файла"));
  fromFile->setObjectName("1051");
  auto* toFile = new QPushButton(Tr("Сохранить в файле"));
  toFile->setObjectName("1050");
  b->addWidget(fromDevice);
  b->addWidget(fromFile);
  b->addWidget(toFile);
  v->addLayout(b);
  v->addStretch();
  m_pCountdown->AddTo(m_pParamsPage, v);
  connect(fromDevice, &QPushButton::clicked, this, &NewStudyWizard::OnReadParams);
  const QString filter = Tr("Файлы параметров (*.vq1);;Все файлы (*.*)");
  connect(fromFile, &QPushButton::clicked, this, [this, filter] {
    const QString path = QFileDialog::getOpenFileName(this, QString(), Q((m_ctx.programFolder / "*.vq1").string()), filter);
    if (!path.isEmpty()) LoadParamsFile(path.toStdString());
  });
  connect(toFile, &QPushButton::clicked, this, [this, filter] {
    // Wrong values are reported before the file dialog opens, so the user does not pick a name for
    // nothing.
    if (!TakeParams(false)) return;
    QString path = QFileDialog::getSaveFileName(this, QString(), Q((m_ctx.programFolder / "MyParam_1").string()), filter);
    if (path.isEmpty()) return;
    if (!path.contains('.')) path += ".vq1";
    SaveParamsFile(path.toStdString());
  });
  // Ticking the box opens the cuff field in child mode only. ShowParams applies the same rule, and
  // the two must stay alike.
  connect(m_pEditCuff, &QCheckBox::toggled, this, [this](bool on) { m_pCuff->setEnabled(on && m_params.childMode); });
  setPage(kBpParams, m_pParamsPage);
}

void NewStudyWizard::BuildStartPage() {
  // The page is complete only once the monitoring runs, which keeps Finish closed until then. The
  // next id of -1 tells QWizard that no page follows.
  m_pStartPage = new Page([this] { return m_bStarted; }, [] { return -1; });
  m_pStartPage->setTitle(Tr("Шаг 3. Новое исследование (Quorvel). Старт мониторирования."));
  m_pStartPage->setFinalPage(true);
  auto* v = new QVBoxLayout(m_pStartPage);
  v->addWidget(m_pDelayed = new QRadioButton(Tr("Отложеный старт мониторирования.")));
  m_pDelayed->setObjectName("1051");
  v->addWidget(m_pNow = new QRadioButton(Tr("Старт мониторирования прямо сейчас .")));
  m_pNow->setObjectName("1052");
  // The start mode of the last successful start is preselected: 1 chooses the immediate start, and
  // any other value, or no profile, the delayed one.
  const int mode = m_ctx.profile ? m_ctx.profile->GetInt("Settings", "AutoStart", 0) : 0;
  (mode == 1 ? m_pNow : m_pDelayed)->setChecked(true);
  v->addWidget(m_pAutoOff = new QCheckBox(Tr("Авто выключение прибора")));
  m_pAutoOff->setObjectName("1035");
  auto* h = new QHBoxLayout;
  h->addWidget(m_pStartHoursLabel = new QLabel(Tr("Время мониторирования (ч.)")));
  m_pStartHoursLabel->setObjectName("1054");
  h->addWidget(m_pStartHours = Spin("1036"));
  h->addStretch();
  m_pStartHours->setValue(48);
  v->addLayout(h);
  // The hours matter only with automatic switch-off, so the field stays hidden until that box is
  // ticked.
  m_pStartHoursLabel->hide();
  m_pStartHours->hide();
  connect(m_pAutoOff, &QCheckBox::toggled, this, [this](bool on) {
    m_pStartHoursLabel->setVisible(on);
    m_pStartHours->setVisible(on);
    if (on) m_pStartHours->setFocus();
  });
  v->addWidget(m_pCopy = new QLabel);
  m_pCopy->setEnabled(false);
  m_pCopy->hide();
  m_pStart = new QPushButton(Tr("Старт мониторирования"));
  m_pStart->setObjectName("1001");
  v->addWidget(m_pStart, 0, Qt::AlignLeft);
  v->addWidget(m_pStartState = new QLabel);
  m_pStartState->setObjectName("1148");
  m_pStartState->setWordWrap(true);
  v->addStretch();
  m_pCountdown->AddTo(m_pStartPage, v);
  connect(m_pStart, &QPushButton::clicked, this, &NewStudyWizard::OnStartMonitoring);
  setPage(kStart, m_pStartPage);
}

bool NewStudyWizard::SelectedDevice(BtDevice& device) const { return m_pDevices->Selected(device); }

// The one place that carries the controller's state into the patient page. Call it after every
// controller operation. The closing Changed call matters as much as the texts, because Next
// depends on nextEnabled in the same state.
void NewStudyWizard::ShowInfo() {
  const NewStudyInfo& i = m_controller->Info();
  m_pState->setText(Q(i.state));
  m_pState->setStyleSheet(i.stateWarning ? kRedText : "");
  m_pDevice->setText(Q(i.device));
  m_pBattery->setText(Q(i.battery));
  m_pCode->setText(Q(i.code));
  m_pClear->setVisible(i.showClear);
  for (QWidget* w : m_patientFields) {
    w->setVisible(i.showPatient);
    w->setEnabled(i.patientEnabled);
  }
  m_pPatientPage->Changed();
}

// Reads the selected recorder and fills the patient page from the answer. The call blocks, hence
// the wait cursor. OnClearMemory also uses it to show the recorder after erasing.
void NewStudyWizard::OnDeviceInfo() {
  BtDevice d;
  if (!SelectedDevice(d)) return;
  m_pCountdown->Hide();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool adName = HasBpModule(d);
  m_controller->DeviceInfo(d, adName);
  QApplication::restoreOverrideCursor();
  const NewStudyInfo& i = m_controller->Info();
  // The fields are overwritten only after a successful read, so a failed one leaves what the user
  // has typed.
  if (i.infoRead) {
    const StudyRequest& p = i.patient;
    m_pName->setText(Q(p.name));
    m_pSex->setCurrentIndex(p.sex ? 1 : 0);
    m_pBirth->setDate(QDate(p.birthYear, p.birthMonth, p.birthDay));
    m_pHeight->setValue(p.height);
    m_pWeight->setValue(p.weight);
    if (i.patientEnabled && !i.running) m_pName->setFocus();
  }
  // The box is offered, and ticked, only if the module really answered. Otherwise it is hidden and
  // unticked, which makes the next callback skip the parameters page.
  m_pBpCheck->setVisible(i.moduleAnswered);
  m_pBpCheck->setChecked(i.moduleAnswered);
  m_bAdBoard = i.moduleAnswered;
  ShowInfo();
}

void NewStudyWizard::OnClearMemory() {
  if (m_ctx.prompt && m_ctx.prompt->MessageBox("Запись в регистраторе будет удалена. Продолжить?", "Вопрос",
                                               MsgButtons::YesNo, MsgIcon::Question) != MsgResult::Yes)
    return;
  BtDevice d;
  if (!SelectedDevice(d)) return;
  m_pState->setText(Tr("Очистка может занять около 20 секунд."));
  m_pState->setStyleSheet("");
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_controller->ClearMemory(d, m_bAdBoard, HasBpModule(d));
  QApplication::restoreOverrideCursor();
  // After erasing, the patient data and state on the page are out of date, so the recorder is read
  // again. If the controller has no valid information, its message is shown as it stands.
  if (m_controller->Info().infoRead) {
    OnDeviceInfo();  // shows the recorder as it now is
    return;
  }
  ShowInfo();
}

// Patient data comes straight from the widgets, but the cuff pressure and the block come from the
// stored model. Edits on the parameters page therefore count only after TakeParams has accepted
// them, which that page's validation does on Next.
StudyRequest NewStudyWizard::Request() const {
  StudyRequest r;
  r.name = m_pName->text().trimmed().toStdString();
  r.sex = m_pSex->currentIndex();
  const QDate b = m_pBirth->date();
  r.birthDay = b.day(), r.birthMonth = b.month(), r.birthYear = b.year();
  r.height = m_pHeight->value();
  r.weight = m_pWeight->value();
  r.maxCuffPressure = m_params.maxCuff;
  r.params = m_block;
  return r;
}

// Uses the local calendar date, so the age changes at local midnight on the birthday.
int NewStudyWizard::PatientAgeNow() const {
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  const QDate b = m_pBirth->date();
  return PatientAge(b.day(), b.month(), b.year(), today);
}

// Overwrites every parameter field from the model. Edits not yet taken by TakeParams are lost, so
// callers that want to keep them must take them first.
void NewStudyWizard::ShowParams() {
  const BpParamsModel& m = m_params;
  m_pDayPause->setValue(m.dayPause);
  m_pNightPause->setValue(m.nightPause);
  m_pSleepH->setValue(m.sleepH);
  m_pSleepM->setValue(m.sleepM);
  m_pWakeH->setValue(m.wakeH);
  m_pWakeM->setValue(m.wakeM);
  m_pSignal->setChecked(m.signal != 0);
  m_pHours->setValue(m.hours);
  m_pCuff->setValue(m.maxCuff);
  m_pAge->setText(Q(m.ageText));
  m_pEditCuff->setVisible(m.childMode);
  m_pCuff->setEnabled(m.childMode && m_pEditCuff->isChecked());
}

// Works on a copy and commits only when the whole set passes the check, so m_params and m_block
// are never left half changed. The copy starts from m_params to keep what has no field of its own,
// such as childMode and the age text. With quiet set, a failure is told only by the return value.
bool NewStudyWizard::TakeParams(bool quiet) {
  BpParamsModel m = m_params;
  m.dayPause = m_pDayPause->value();
  m.nightPause = m_pNightPause->value();
  m.sleepH = m_pSleepH->value();
  m.sleepM = m_pSleepM->value();
  m.wakeH = m_pWakeH->value();
  m.wakeM = m_pWakeM->value();
  m.signal = m_pSignal->isChecked() ? 1 : 0;
  m.hours = m_pHours->value();
  m.maxCuff = m_pCuff->value();
  const std::string error = m.Check();
  if (!error.empty()) {
    if (!quiet) Message(error, "Проблема", MsgIcon::Error);
    return false;
  }
  m_params = m;
  m_params.ToBlock(m_block);
  return true;
}

void NewStudyWizard::OnReadParams() {
  BtDevice d;
  if (!SelectedDevice(d)) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The parameters are read through a separate session on the same link, not through the
  // controller.
  RecorderSession session(*m_ctx.link);
  const std::optional<BPParamBlock> block = session.ReadMonParams(d);
  QApplication::restoreOverrideCursor();
  // An empty result means no answer. The old parameters then stay, and ShowParams puts them back
  // in the fields.
  if (block) {
    m_block = *block;
    m_params.FromBlock(m_block);
  } else {
    Message("Ошибка чтения, нет ответа \n", "Проблема", MsgIcon::Error);
  }
  ShowParams();
  m_controller->countdown.Set(174);
}

bool NewStudyWizard::LoadParamsFile(const fs::path& path) {
  // Reads into a copy, so a missing or bad file leaves the current parameters untouched. A missing
  // file is reported only by the result, a bad one also by a message.
  BPParamBlock block = m_block;
  const MonSetLoad r = LoadMonSet(path, block);
  if (r == MonSetLoad::Missing) return false;
  if (r == MonSetLoad::Bad) {
    Message("В файл данные не похожие на параметры мониторирования.", "Проблемка", MsgIcon::Warning);
    return false;
  }
  m_block = block;
  m_params.FromBlock(m_block);
  ShowParams();
  return true;
}

bool NewStudyWizard::SaveParamsFile(const fs::path& path) {
  // The fields are taken first so that the file holds what is on the screen. If they fail the
  // check, nothing is written.
  if (!TakeParams(false)) return false;
  if (SaveMonSet(path, m_block)) return true;
  Message("Файл параметров не записан: " + path.string(), "Проблема", MsgIcon::Error);
  return false;
}

void NewStudyWizard::OnStartMonitoring() {
  BtDevice d;
  if (!SelectedDevice(d)) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool now = m_pNow->isChecked();
  // Without automatic switch-off the hidden field is ignored and 48 hours is used, which always
  // passes the test below. The field itself takes 0 to 999, so entries such as 0 or 73 are refused
  // here.
  const int hours = m_pAutoOff->isChecked() ? m_pStartHours->value() : 48;
  if (hours < 1 || hours > 72) {
    QApplication::restoreOverrideCursor();
    Message("Введите целое число от 1 до 72.", "Проблема", MsgIcon::Error);
    return;
  }
  const StartOutcome r =
      m_controller->Start(d, Request(), m_bAdBoard && HasBpModule(d), now, hours, static_cast<std::int64_t>(std::time(nullptr)));
  QApplication::restoreOverrideCursor();
  m_pStartState->setText(Q(r.state));
  m_pStartState->setStyleSheet(r.ok ? "" : kRedText);
  m_pStartState->setVisible(!r.state.empty());
  // A failed start leaves all controls enabled, so the user can read the message and try again.
  if (!r.ok) return;
  // From here the recorder is running. The flag completes the page and makes reject do nothing,
  // and the controls are locked so that a second start or a changed mode is impossible.
  m_bStarted = true;
  m_pCopy->show();
  m_pStart->setEnabled(false);
  m_pDelayed->setEnabled(false);
  m_pNow->setEnabled(false);
  m_pAutoOff->setEnabled(false);
  setOption(QWizard::DisabledBackButtonOnLastPage, true);
  if (QAbstractButton* cancel = button(QWizard::CancelButton)) cancel->setEnabled(false);
  // The mode is remembered only after a successful start. Failing to store it does not affect the
  // study, so the note is added to the state text and the start still counts.
  if (m_ctx.profile && !m_ctx.profile->WriteInt("Settings", "AutoStart", now ? 1 : 0))
    m_pStartState->setText(m_pStartState->text() + Tr("\n(Режим старта не сохранён в настройках.)"));
  // Lets the wizard see m_bStarted and enable Finish.
  m_pStartPage->Changed();
}

void NewStudyWizard::CountdownTick() { m_pCountdown->Tick(); }

// Escape and the window's close button also arrive here in a QDialog, so they are ignored after
// the start as well.
void NewStudyWizard::reject() {
  if (m_bStarted) return;  // after the start only Finish closes the wizard
  QWizard::reject();
}

// Finishing and cancelling both end here, so the parameters are kept even when the study was not
// started. They are saved only if the parameters page was shown, which leaves the file alone for
// studies without blood pressure. Fields that fail the check are silently not saved, and a failed
// write gives a message but does not stop the wizard from closing.
void NewStudyWizard::done(int result) {
  // The parameters of this study are the next one's defaults.
  if (m_bParamsShown && TakeParams(true))
    if (!SaveMonSet(m_ctx.programFolder / kMonParamLastUse, m_block))
      Message("Файл параметров не записан: " + (m_ctx.programFolder / kMonParamLastUse).string(), "Проблема", MsgIcon::Error);
  QWizard::done(result);
}
