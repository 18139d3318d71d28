/*
 * Leads the user through four pages, from choosing a recorder to reading its memory into a record,
 * with ReadStudyController doing the device work. The pages show the controller's Info() through
 * ShowInfo, and each page's condition decides whether Next is enabled. A read runs in the
 * controller while a timer calls Tick, which pumps it, shows progress and, at the end, opens an
 * ECG record through the context's callback. SetReading switches the page between idle and
 * reading, and closing is refused while a read runs.
 */
#include "workstation/mainwnd/read_study_wizard.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWizardPage>

#include <ctime>

#include "workstation/core/quorvel_doc.h"
#include "workstation/core/user_prompt.h"
#include "workstation/mainwnd/dlg_select_folder.h"
#include "workstation/mainwnd/progress_ctrl_text.h"
#include "workstation/mainwnd/progress_text_model.h"
#include "workstation/mainwnd/ui_text.h"
#include "workstation/mainwnd/wizard_countdown.h"
#include "workstation/mainwnd/wizard_device_list.h"
#include "workstation/recorder/bt_device_list.h"

namespace {
constexpr char kCaption[] = "Проблема";
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

// A page whose Next follows a condition of the wizard.
class ReadStudyWizard::StepPage : public QWizardPage {
 public:
  // `complete` is evaluated each time QWizard asks, so it must stay callable as long as the page
  // lives. `next` is a fixed page id, or -1 for the last page.
  StepPage(std::function<bool()> complete, int next) : m_complete(std::move(complete)), m_next(next) {}
  bool isComplete() const override { return m_complete(); }
  int nextId() const override { return m_next; }
  // QWizard does not poll isComplete(); without this signal Next keeps its old state after the
  // condition has changed.
  void Changed() { emit completeChanged(); }

 private:
  std::function<bool()> m_complete;
  int m_next;
};

ReadStudyWizard::ReadStudyWizard(ReadStudyContext context, QWidget* parent)
    : QWizard(parent), m_ctx(std::move(context)) {
  // `link` must not be null, as it is dereferenced here. The controller comes before the widgets
  // because the countdown is built on its member and the page conditions call it.
  m_controller = std::make_unique<ReadStudyController>(*m_ctx.link, m_ctx.programFolder);
  m_pCountdown = new WizardCountdown(m_controller->countdown, this);
  setWindowTitle(Tr("Чтение исследование"));
  setButtonText(QWizard::BackButton, Tr("<  Назад"));
  setButtonText(QWizard::NextButton, Tr("Далее  >"));
  setButtonText(QWizard::CancelButton, Tr("Выход"));
  setOptions(options() | QWizard::NoBackButtonOnStartPage);

  // Step 1: the recorder.
  m_pDevicePage = new StepPage([this] { BtDevice d; return SelectedDevice(d); }, kInfo);
  m_pDevicePage->setTitle(Tr("Шаг 1. Чтение. Выбор прибора."));
  {
    auto* l = new QVBoxLayout(m_pDevicePage);
    m_pDevices = new WizardDeviceList(m_ctx.link, m_ctx.devices, m_ctx.curSel);
    l->addWidget(m_pDevices);
    m_pCountdown->AddTo(m_pDevicePage, l);
    // The first page's condition is the list's selection, so each change of selection has to
    // refresh Next.
    connect(m_pDevices, &WizardDeviceList::selectionChanged, this, [this] { m_pDevicePage->Changed(); });
  }
  setPage(kDevice, m_pDevicePage);

  // Step 2: device information.
  m_pInfoPage = new StepPage([this] { return m_controller->Info().infoRead; }, kPatient);
  m_pInfoPage->setTitle(Tr("Шаг 2. Чтение (Quorvel). Информация о приборе."));
  {
    auto* f = new QFormLayout(m_pInfoPage);
    auto* info = new QPushButton(Tr("Информация о приборе"));
    f->addRow(info);
    f->addRow(Tr("Прибор:"), m_pDevice = new QLabel);
    f->addRow(Tr("Заводской номер:"), m_pSerial = new QLabel);
    f->addRow(Tr("Напряжение батареи:"), m_pBattery = new QLabel);
    f->addRow(Tr("Версия, дата:"), m_pVersion = new QLabel);
    f->addRow(m_pCode = new QLabel);
    m_pCountdown->AddTo(m_pInfoPage, f);
    connect(info, &QPushButton::clicked, this, &ReadStudyWizard::OnDeviceInfo);
  }
  setPage(kInfo, m_pInfoPage);

  // Step 3: patient and recording.
  m_pPatientPage = new StepPage([this] { return m_controller->CanRead(); }, kRead);
  m_pPatientPage->setTitle(Tr("Шаг 3. Чтение (Quorvel). Информация о пациенте."));
  {
    auto* f = new QFormLayout(m_pPatientPage);
    f->addRow(Tr("ФИО"), m_pName = new QLabel);
    f->addRow(Tr("Пол"), m_pSex = new QLabel);
    f->addRow(Tr("Дата рождения"), m_pBirth = new QLabel);
    f->addRow(Tr("Рост"), m_pHeight = new QLabel);
    f->addRow(Tr("Вес"), m_pWeight = new QLabel);
    f->addRow(Tr("Дата записи"), m_pStart = new QLabel);
    f->addRow(Tr("Продолжительность записи"), m_pDuration = new QLabel);
    f->addRow(m_pState = new QLabel);
    f->addRow(m_pStop = new QPushButton(Tr("Стоп мониторирования")));
    m_pCountdown->AddTo(m_pPatientPage, f);
    connect(m_pStop, &QPushButton::clicked, this, &ReadStudyWizard::OnStopMonitoring);
  }
  setPage(kPatient, m_pPatientPage);

  // Step 4: reading.
  auto* read = new StepPage([] { return false; }, -1);
  read->setTitle(Tr("Шаг 4. Чтение (Quorvel). Информация о пациенте."));
  // This page's condition is constantly false, so Finish stays disabled and the user leaves
  // through the exit button, which ends in reject().
  read->setFinalPage(true);
  {
    auto* v = new QVBoxLayout(read);
    auto* f = new QFormLayout;
    f->addRow(Tr("ФИО: "), m_pPatient = new QLineEdit);
    m_pPatient->setMaxLength(23);
    auto* folder = new QHBoxLayout;
    folder->addWidget(m_pFolder = new QLabel(Q(m_ctx.folder.string())), 1);
    m_pFolder->setObjectName("1003");
    folder->addWidget(m_pChooseFolder = new QPushButton(Tr("Выбор каталога")));
    m_pChooseFolder->setObjectName("1144");
    f->addRow(Tr("Каталог:"), folder);
    connect(m_pChooseFolder, &QPushButton::clicked, this, &ReadStudyWizard::OnChooseFolder);
    f->addRow(Tr("Файл: "), m_pFile = new QLabel);
    v->addLayout(f);
    v->addWidget(new QLabel(Tr("Порядок чтения. Нажать кнопку \" Чтение АД \"  потом кнопку \" Чтение записи \"")));
    auto* b = new QHBoxLayout;
    b->addWidget(m_pReadBp = new QPushButton(Tr("Чтение АД")));
    b->addWidget(m_pReadEcg = new QPushButton(Tr("Чтение записи")));
    b->addWidget(m_pStopRead = new QPushButton(Tr("Остановить чтение")));
    v->addLayout(b);
    v->addWidget(m_pProgress = new CProgressCtrlText);
    m_pProgress->setObjectName("2340");
    m_pProgress->setRange(0, 100);
    m_pProgress->setMinimumHeight(22);
    // The page's colours: menu colours around a dark blue bar.
    m_pProgress->m_clrBackground = m_pProgress->m_clrTextOnBar = palette().color(QPalette::Window);
    m_pProgress->m_clrTextOnBackground = palette().color(QPalette::WindowText);
    m_pProgress->SetBarColours(QColor(0, 0, 127), QColor(0, 0, 127));
    m_pProgress->SetMargins(2, 2, 2, 2);
    m_pProgress->SetBarText("             %d%%", progress_text::kShowPercent);
    v->addWidget(m_pReadState = new QLabel);
    m_pCountdown->AddTo(read, v);
    m_pStopRead->setEnabled(false);
    // The file name follows the patient's name as it is typed. StartRead takes the name from the
    // label, so this connection decides what the record is called.
    connect(m_pPatient, &QLineEdit::textChanged, this, &ReadStudyWizard::UpdateFileName);
    connect(m_pReadBp, &QPushButton::clicked, this, &ReadStudyWizard::OnReadBp);
    connect(m_pReadEcg, &QPushButton::clicked, this, &ReadStudyWizard::OnReadEcg);
    connect(m_pStopRead, &QPushButton::clicked, this, &ReadStudyWizard::OnStopReading);
  }
  setPage(kRead, read);
  setStartId(kDevice);

  // Entering the read page copies the name from the patient page again, which replaces an earlier
  // edit if the user went back and returned. The blood pressure button appears just for a recorder
  // that has the module.
  connect(this, &QWizard::currentIdChanged, this, [this](int id) {
    if (id == kRead) {
      m_pPatient->setText(m_pName->text().trimmed());
      BtDevice d;
      m_pReadBp->setVisible(SelectedDevice(d) && HasBpModule(d));
    }
  });
  m_pTimer = new QTimer(this);
  // 20 ms gives up to 50 polls a second; the timer runs only between SetReading(true) and
  // SetReading(false).
  m_pTimer->setInterval(20);
  connect(m_pTimer, &QTimer::timeout, this, &ReadStudyWizard::Tick);
  // Without a prompt `chooseFolder` stays empty and OnChooseFolder does nothing. The member is
  // public, so a caller can put its own chooser here.
  if (m_ctx.prompt)
    chooseFolder = [this](const std::filesystem::path& start) {
      return SelectFolder(this, *m_ctx.prompt, "Выбор каталога для временной записи", start,
                          "Показать только каталоги|.|Файлы Холтер (*.kx7)|*.kx7|Все файлы (*.*)|*.*||");
    };
  // Must come after the pages are built, because it writes to their labels and signals two of
  // them. It also sets the initial state of the stop button.
  ShowInfo();
}

ReadStudyWizard::~ReadStudyWizard() {
  // The override cursor belongs to the whole application, so a wizard destroyed during a read
  // would otherwise leave the busy cursor behind.
  if (m_bBusyCursor) QApplication::restoreOverrideCursor();
  // The controller stops and joins a running read.
}

bool ReadStudyWizard::SelectedDevice(BtDevice& device) const { return m_pDevices->Selected(device); }

// Copies the controller's whole Info() to the labels, and is called after each device command,
// successful or not, so the pages match what the controller knows.
void ReadStudyWizard::ShowInfo() {
  const ReadStudyInfo& i = m_controller->Info();
  m_pDevice->setText(Q(i.device));
  m_pSerial->setText(Q(i.serial));
  m_pBattery->setText(Q(i.battery));
  m_pVersion->setText(Q(i.version));
  m_pCode->setText(Q(i.code));
  m_pName->setText(Q(i.name));
  m_pSex->setText(Q(i.sex));
  m_pBirth->setText(Q(i.birth));
  m_pHeight->setText(Q(i.height));
  m_pWeight->setText(Q(i.weight));
  m_pStart->setText(Q(i.start));
  m_pDuration->setText(Q(i.duration));
  m_pState->setText(Q(i.state));
  // Dark red marks a recorder that is still monitoring or a command that failed.
  const bool red = i.running || i.commandFailed;
  m_pState->setStyleSheet(red ? "color: rgb(128, 0, 0);" : "");
  m_pStop->setEnabled(i.running);
  // The conditions of both pages depend on the controller's state, which may just have changed.
  m_pInfoPage->Changed();
  m_pPatientPage->Changed();
}

// The command runs in the interface thread, so the window does not react until it returns; the
// wait cursor covers that time. It is restored before the message box, which would otherwise
// appear under a wait cursor.
void ReadStudyWizard::OnDeviceInfo() {
  BtDevice d;
  if (!SelectedDevice(d)) return;
  m_pCountdown->Hide();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const std::string error = m_controller->DeviceInfo(d, HasBpModule(d), m_ctx.doc);
  QApplication::restoreOverrideCursor();
  ShowInfo();
  if (!error.empty() && m_ctx.prompt) m_ctx.prompt->MessageBox(error, kCaption, MsgButtons::Ok, MsgIcon::Error);
}

void ReadStudyWizard::OnStopMonitoring() {
  BtDevice d;
  if (!SelectedDevice(d)) return;
  // Disabled for the duration of the command; ShowInfo then sets the button again from the running
  // state.
  m_pStop->setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool ok = m_controller->StopMonitoring(d);
  QApplication::restoreOverrideCursor();
  ShowInfo();
  // After a failed stop the wizard goes back to its first page.
  if (!ok) restart();
}

// Builds the name from the text as typed and today's local date, so it can change if the text is
// edited after midnight.
void ReadStudyWizard::UpdateFileName() {
  const std::time_t now = std::time(nullptr);
  std::tm day{};
  localtime_r(&now, &day);
  m_pFile->setText(Q(ReadStudyController::RecordFileName(m_pPatient->text().toStdString(), day)));
}

bool ReadStudyWizard::StartChecks() {
  // Trimming first makes a name of spaces count as empty. If it changes the text, textChanged also
  // rebuilds the file name, so StartRead sees the trimmed form.
  m_pPatient->setText(m_pPatient->text().trimmed());
  if (m_pPatient->text().isEmpty()) {
    if (m_ctx.prompt)
      m_ctx.prompt->MessageBox(
          "  Проблема.      Не введена фамилия.\n Без фамилии пациента дальнейшая работа невозможна.", kCaption,
          MsgButtons::Ok, MsgIcon::Error);
    m_pPatient->setFocus();
    return false;
  }
  return true;
}

// Sets the controls, timer and cursor together for both states. Qt keeps override cursors on a
// stack, so m_bBusyCursor makes sure that one push is matched by one pop even if the same state is
// set twice.
void ReadStudyWizard::SetReading(bool reading) {
  m_pReadBp->setEnabled(!reading);
  m_pReadEcg->setEnabled(!reading);
  m_pPatient->setEnabled(!reading);
  m_pChooseFolder->setEnabled(!reading);  // the record's folder stays while it is written
  m_pStopRead->setEnabled(reading);
  // Going back during a read would allow another recorder to be chosen or commanded.
  if (QAbstractButton* back = button(QWizard::BackButton)) back->setEnabled(!reading);
  if (reading) {
    m_pProgress->setValue(0);
    m_pTimer->start();
    if (!m_bBusyCursor) QApplication::setOverrideCursor(Qt::BusyCursor);
    m_bBusyCursor = true;
  } else {
    m_pTimer->stop();
    if (m_bBusyCursor) QApplication::restoreOverrideCursor();
    m_bBusyCursor = false;
  }
}

void ReadStudyWizard::OnReadBp() { StartRead(false); }
void ReadStudyWizard::OnReadEcg() { StartRead(true); }

// Both kinds of read start here. The name and device are checked before the user is asked to save,
// so a missing name does not lead to a needless question. SetReading comes last: after a refused
// start the page remains ready for another try.
void ReadStudyWizard::StartRead(bool ecg) {
  BtDevice d;
  if (!StartChecks() || !SelectedDevice(d)) return;
  // An ECG read ends by opening its record in place of the current document, so unsaved changes
  // are settled first; cancelling that question cancels the read.
  if (m_ctx.doc && !m_ctx.doc->SaveModified()) return;
  const std::string file = m_pFile->text().toStdString();
  const std::string error =
      ecg ? m_controller->StartEcgRead(d, m_ctx.folder, file) : m_controller->StartBpRead(d, m_ctx.folder, file);
  if (!error.empty()) {
    if (m_ctx.prompt) m_ctx.prompt->MessageBox(error, kCaption, MsgButtons::Ok, MsgIcon::Error);
    return;
  }
  // The new record takes the night period read from the recorder.
  if (ecg && m_ctx.doc && HasBpModule(d)) m_ctx.doc->m_bNightFromRecorder = 1;
  SetReading(true);
}

void ReadStudyWizard::OnChooseFolder() {
  if (!chooseFolder) return;
  const std::optional<std::filesystem::path> chosen = chooseFolder(m_ctx.folder);
  if (!chosen) return;
  // For this reading only; the frame's folder for new records stays.
  m_ctx.folder = *chosen;
  m_pFolder->setText(Q(m_ctx.folder.string()));
}

// Leaves the page as it is; the controls return to idle in Tick, once Pump() reports that the read
// has ended.
void ReadStudyWizard::OnStopReading() { m_controller->Stop(); }

QString ReadStudyWizard::StateText() const { return m_pReadState->text(); }

void ReadStudyWizard::Tick() {
  // The end of an ECG read waits here for the decompressor to finish the
  // record (the busy cursor stays until then).
  const bool running = m_controller->Pump();
  const ReadProgress& p = m_controller->Progress();
  // Keeps the value inside the bar's range: 104 is shown as 100, and QProgressBar would ignore a
  // value outside it.
  m_pProgress->setValue(std::clamp(p.percent, 0, 100));
  m_pReadState->setText(Q(p.text));
  if (running) return;
  // The timer is stopped before the record is opened. If opening shows a dialog with its own event
  // loop, Tick cannot be entered again from there, and the busy cursor is already gone.
  SetReading(false);
  const std::optional<ReadStudyEnd> end = m_controller->TakeEnd();
  if (!end) return;
  QString text = Q(end->text);
  // A blood pressure read, or an end without a record, just shows its text. The result of the open
  // is kept in m_bOpened, which reject() consults.
  if (!end->bp && !end->record.empty() && m_ctx.open) {
    m_bOpened = m_ctx.open(end->record);
    text += m_bOpened ? Tr(" Запись открыта.") : Tr(" Запись не открыта.");
  }
  m_pReadState->setText(text);
}

// During a read this never closes the wizard, even after Yes: that asks the controller to stop,
// and the user leaves again once the read has ended. Without a prompt the read simply goes on.
void ReadStudyWizard::reject() {
  if (m_controller->Running()) {
    if (m_ctx.prompt && m_ctx.prompt->MessageBox("Информация прочитана не полностью.\nПрервать чтение?", " Информация",
                                                 MsgButtons::YesNo, MsgIcon::Question) == MsgResult::Yes)
      m_controller->Stop();
    return;  // the wizard stays open until the read has ended
  }
  // StartRead set this mark for a record to come; if none was opened, it must not stay on the
  // document.
  if (m_ctx.doc && !m_bOpened) m_ctx.doc->m_bNightFromRecorder = 0;
  QWizard::reject();
}

// The caller provides the rhythm; the wizard's own timer serves reading alone.
void ReadStudyWizard::CountdownTick() { m_pCountdown->Tick(); }
