/*
 * Runs the main window for programming a monitor: the user picks a device, fills in the patient's
 * fields and starts an operation on the device. Most operations open the link with Connect, make
 * their calls and close the link again. The pressure measurement and the link test stay open
 * instead, and OnResult finishes or continues them when the control reports a result. The factory
 * test keeps its link open too, and a timer polls it. Initialise must run after the constructor,
 * since it creates the control that the device operations need.
 */
#include "monprog/gui/monprog_dialog.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QMenu>
#include <QTimer>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <fstream>

#include "monprog/gui/probe_dialog.h"
#include "monprog/patient_scan.h"
#include "monprog/serial_table.h"
#include "monprog/patients/patient_card.h"
#include "platform/gui/message_box.h"
#include "platform/inifile.h"
#include "platform/oletime.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "volalink/vola_link.h"
#include "volalink/volalink_methods.h"

namespace monprog {

using platform::dispatch::Variant;
using platform::gui::MessageButtons;
using platform::gui::MessageIcon;
using platform::gui::MessageResult;
using platform::gui::ShowMessageBox;
namespace dispid = volalink::dispid;
namespace fs = std::filesystem;

namespace {
// The idle captions and kLinkStop are state as well as text: BpTest, LinkTest and OnResult compare
// the button's caption with them to decide what to do. A caption set from any other string would
// send them down the wrong branch.
constexpr const char* kBpIdle = "Функциональная проба АД";
constexpr const char* kBpStop = "Остановить измерение";
constexpr const char* kLinkIdle = "Тест связи";
constexpr const char* kLinkStop = "Остановить";
constexpr const char* kChooseDevice = "Выберите устройство!";
constexpr const char* kProgramVersion = "1.0.0.0";
constexpr int kFactoryTickMs = 500;

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }
std::string S(const QString& q) { return q.toStdString(); }

// Seconds are always written as 0, so a time stored through here is cut to the whole minute.
double OleOf(const QDate& d, const QTime& t = QTime(0, 0)) {
  return platform::ToOleDate({d.year(), d.month(), d.day(), t.hour(), t.minute(), 0});
}
// A value that is no valid date gives 1 January 2000, so the form always gets a date it can show.
// TimeOf gives midnight in the same way.
QDate DateOf(double ole) {
  const auto dt = platform::FromOleDate(ole);
  return dt ? QDate(dt->year, dt->month, dt->day) : QDate(2000, 1, 1);
}
QTime TimeOf(double ole) {
  const auto dt = platform::FromOleDate(ole);
  return dt ? QTime(dt->hour, dt->minute) : QTime(0, 0);
}

}  // namespace

// Only builds the form and wires its signals; no control exists yet. The handlers that talk to the
// device therefore test m_io before using it or go through Connect, which does.
MonprogDlg::MonprogDlg(MonprogPaths paths, QWidget* parent) : QDialog(parent), m_paths(std::move(paths)) {
  auto* content = new QWidget;
  auto* grid = new QGridLayout(content);
  auto* card = new QGroupBox(Q("Пациент"));
  auto* form = new QFormLayout(card);
  name = new QLineEdit;
  birth = new QDateEdit(QDate(1970, 1, 1));
  birth->setDisplayFormat("dd.MM.yyyy");
  heightCm = new QLineEdit("170");
  weightKg = new QLineEdit("70");
  male = new QCheckBox(Q("Мужской пол"));
  male->setChecked(true);
  phone = new QLineEdit;
  address = new QLineEdit;
  form->addRow(Q("ФИО"), name);
  form->addRow(Q("Дата рождения"), birth);
  form->addRow(Q("Рост, см"), heightCm);
  form->addRow(Q("Вес, кг"), weightKg);
  form->addRow(male);
  form->addRow(Q("Тел."), phone);
  form->addRow(Q("Адрес"), address);

  auto* mon = new QGroupBox(Q("Мониторирование"));
  auto* mform = new QFormLayout(mon);
  rate = new QComboBox;
  rate->addItems({"400", "800", "128"});
  duration = new QLineEdit("24");
  channels = new QComboBox;
  channels->addItems({"3", "2", "1"});
  bp = new QCheckBox(Q("Измерять АД"));
  bp->setChecked(true);
  sleepStart = new QTimeEdit(QTime(22, 0));
  sleepEnd = new QTimeEdit(QTime(7, 0));
  sleepStart->setDisplayFormat("HH:mm");
  sleepEnd->setDisplayFormat("HH:mm");
  dayInterval = new QLineEdit("15");
  nightInterval = new QLineEdit("30");
  beep = new QCheckBox(Q("Подавать звуковой сигнал\n перед измерением"));
  beep->setChecked(true);
  visitDate = new QDateEdit(QDate::currentDate().addDays(1));
  visitDate->setDisplayFormat("dd.MM.yyyy");
  visitTime = new QTimeEdit(QTime(9, 0));
  visitTime->setDisplayFormat("HH:mm");
  auto* sleep = new QHBoxLayout;
  sleep->addWidget(sleepStart);
  sleep->addWidget(sleepEnd);
  auto* visit = new QHBoxLayout;
  visit->addWidget(visitDate);
  visit->addWidget(visitTime);
  mform->addRow(Q("Частота дискретизации, Гц"), rate);
  mform->addRow(Q("Длительность (1 - 48 часов)"), duration);
  mform->addRow(Q("Количество записываемых каналов"), channels);
  mform->addRow(bp);
  mform->addRow(Q("Сон"), sleep);
  mform->addRow(Q("Дневной интервал (5 - 95 мин)"), dayInterval);
  mform->addRow(Q("Ночной интервал (5 - 95 мин)"), nightInterval);
  mform->addRow(beep);
  mform->addRow(Q("Повторный\nвизит"), visit);

  auto* list = new QGroupBox(Q("Существующий пациент"));
  auto* lv = new QVBoxLayout(list);
  search = new QLineEdit;
  search->setPlaceholderText(Q("Поиск фамилии"));
  patients = new QListWidget;
  deletePatient = new QPushButton(Q("Удалить пациента"));
  lv->addWidget(search);
  lv->addWidget(patients);
  lv->addWidget(deletePatient);

  auto* dev = new QGroupBox(Q("Устройство"));
  auto* dv = new QVBoxLayout(dev);
  searchButton = new QPushButton(Q("    Поиск\nустройств"));
  devices = new QListWidget;
  // Sorting means a row number says nothing about the order of discovery, so a device is always
  // looked up by its text.
  devices->setSortingEnabled(true);
  pin = new QLineEdit;
  // The PIN is a secret: masked, from the profile setting.
  pin->setEchoMode(QLineEdit::Password);
  pin->setText(QString::fromStdString(volalink::BluetoothPinSetting(platform::Profile(platform::Profile::DefaultPath()))));
  ecgButton = new QPushButton(Q("Функциональная проба ЭКГ"));
  bpButton = new QPushButton(Q(kBpIdle));
  writeCard = new QPushButton(Q("Записать карту пациента"));
  startButton = new QPushButton(Q("Запустить мониторирование"));
  // These four stay off until a device is chosen; DeviceChosen then decides which of them apply to
  // it.
  for (QPushButton* b : {ecgButton, bpButton, writeCard, startButton}) b->setEnabled(false);
  version = new QLabel;
  voltage = new QLabel;
  voltage->setAlignment(Qt::AlignRight);
  dv->addWidget(searchButton);
  dv->addWidget(devices);
  dv->addWidget(new QLabel(Q("ПИН код устройства")));
  dv->addWidget(pin);
  for (QWidget* w : {static_cast<QWidget*>(ecgButton), static_cast<QWidget*>(bpButton),
                     static_cast<QWidget*>(writeCard), static_cast<QWidget*>(startButton),
                     static_cast<QWidget*>(version), static_cast<QWidget*>(voltage)})
    dv->addWidget(w);

  auto* svc = new QGroupBox(Q("Сервис"));
  auto* sv = new QGridLayout(svc);
  service = new QPlainTextEdit;
  service->setReadOnly(true);
  factory = new QCheckBox(Q("Заводской тест"));
  serial = new QLineEdit;
  serialButton = new QPushButton(Q("Записать серийный номер ->"));
  linkButton = new QPushButton(Q(kLinkIdle));
  sv->addWidget(service, 0, 0, 1, 4);
  sv->addWidget(factory, 1, 0);
  sv->addWidget(serialButton, 1, 1);
  sv->addWidget(serial, 1, 2);
  sv->addWidget(linkButton, 1, 3);

  grid->addWidget(card, 0, 0);
  grid->addWidget(mon, 1, 0);
  grid->addWidget(list, 0, 1, 2, 1);
  grid->addWidget(dev, 0, 2, 2, 1);
  grid->addWidget(svc, 2, 0, 1, 3);

  scroll = new QScrollArea(this);
  scroll->setWidget(content);
  scroll->setWidgetResizable(true);
  scroll->horizontalScrollBar()->setSingleStep(kScrollStep);
  scroll->verticalScrollBar()->setSingleStep(kScrollStep);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(scroll);
  setSizeGripEnabled(true);
  // Taken once the contents are complete. Initialise sizes the window from it, and resizeEvent
  // compares the later window size with it.
  m_initialSize = content->sizeHint();

  // clicked comes only from the user, not from setChecked, so code that changes this box has to
  // call RefreshBp itself.
  connect(bp, &QCheckBox::clicked, this, [this] { RefreshBp(); });
  connect(searchButton, &QPushButton::clicked, this, [this] { SearchDevices(); });
  connect(devices, &QListWidget::currentRowChanged, this, [this] { DeviceChosen(); });
  connect(writeCard, &QPushButton::clicked, this, [this] { WritePatientCard(); });
  connect(startButton, &QPushButton::clicked, this, [this] { StartMonitoring(); });
  connect(ecgButton, &QPushButton::clicked, this, [this] { EcgTest(); });
  connect(bpButton, &QPushButton::clicked, this, [this] { BpTest(); });
  connect(linkButton, &QPushButton::clicked, this, [this] { LinkTest(); });
  connect(serialButton, &QPushButton::clicked, this, [this] { WriteSerialNumber(); });
  connect(deletePatient, &QPushButton::clicked, this, [this] { DeletePatient(); });
  // Because clicked is used here, FactoryTest can clear the box when a start fails without being
  // called again and closing a link that was never opened.
  connect(factory, &QCheckBox::clicked, this, [this](bool checked) { FactoryTest(checked); });
  m_factoryTimer = new QTimer(this);
  m_factoryTimer->setInterval(kFactoryTickMs);
  connect(m_factoryTimer, &QTimer::timeout, this, [this] { FactoryTick(); });
  connect(patients, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { PatientActivated(patients->row(item)); });
  // Selects the first patient whose line begins with the typed text, ignoring case. Without a
  // match the current row stays, and an emptied field matches the first row.
  connect(search, &QLineEdit::textEdited, this, [this](const QString& text) {
    for (int i = 0; i < patients->count(); ++i)
      if (patients->item(i)->text().startsWith(text, Qt::CaseInsensitive)) {
        patients->setCurrentRow(i);
        return;
      }
  });
  RefreshBp();
}

MonprogDlg::~MonprogDlg() {
  // A factory test still running ends with the window: its timer first,
  // then the link.
  if (m_factoryTimer) m_factoryTimer->stop();
  if (factory && factory->isChecked() && m_io && m_io->Ok()) m_io->Call(dispid::CloseInterface);
}

// Each step needs the one before it: the control, its event handler, the version check, then the
// patient list. A control that cannot be created or a refused version ends the method early, with
// the list still empty.
void MonprogDlg::Initialise() {
  char title[160];
  std::snprintf(title, sizeof title, "Программирование мониторов QEN (v%s)", kProgramVersion);
  setWindowTitle(QString::fromUtf8(title));
  // 590 pixels wide; as high as the contents, at most the screen's height.
  int screenHeight = m_initialSize.height() + 4;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) screenHeight = screen->availableGeometry().height();
  resize(590, std::min(m_initialSize.height() + 4, screenHeight));
  // The dialog is the receiver of the control's posted tasks, so none of them runs once the dialog
  // is gone.
  m_io = std::make_unique<DeviceControl>(this, m_paths.library);
  if (!m_io->Ok()) {
    ShowMessageBox("Не удалось создать экземпляр компонента \"VolaLink.ocx\"", "", MessageButtons::Ok,
                   MessageIcon::Error, this);
    return;
  }
  m_io->OnResultOrError([this] { OnResult(); });
  std::int32_t ms = 0, ls = 0;
  const int rc = m_io->Call(dispid::GetVersion, {Variant::I4Ref(&ms), Variant::I4Ref(&ls)});
  // Call gives -1 when the call could not be made, so the first argument tells the check whether
  // there was an answer at all.
  const VersionCheck v = CheckControlVersion(rc != -1, rc, ms, ls);
  if (!v.accepted) {
    ShowMessageBox("Версия компонента \"VolaLink.ocx\" должна быть выше 1.8!", "", MessageButtons::Ok,
                   MessageIcon::Error, this);
    return;
  }
  if (!v.startMonitoringAllowed) startButton->setEnabled(false);
  version->setText(QString::fromStdString(v.text));
  FillPatientList();
  for (QWidget* w : {static_cast<QWidget*>(factory), static_cast<QWidget*>(service), static_cast<QWidget*>(serial),
                     static_cast<QWidget*>(serialButton), static_cast<QWidget*>(linkButton)})
    w->setEnabled(m_service);
}

void MonprogDlg::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  menu.addSeparator();
  menu.addAction(Q("&About monprog..."), this, [this] { ShowAbout(); });
  menu.exec(event->globalPos());
}

void MonprogDlg::ShowAbout() {
  QDialog box(this);
  box.setWindowTitle(Q("About monprog"));
  auto* layout = new QVBoxLayout(&box);
  layout->addWidget(new QLabel(Q("<b>monprog</b>"), &box));
  layout->addWidget(new QLabel(Q("Программирование мониторов QEN, версия ") + Q(kProgramVersion), &box));
  // The label is filled only after Initialise has accepted the control's version, so without one
  // the line is left out.
  if (!version->text().isEmpty()) layout->addWidget(new QLabel(version->text(), &box));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
  connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
  layout->addWidget(buttons);
  box.exec();
}

// Starting asks for confirmation, sets the timeout, connects and only then starts the timer, so
// the first tick finds an open link. Every way out before that clears the check box again, which
// keeps the box equal to the real state; the destructor relies on it to know whether a link is
// open.
void MonprogDlg::FactoryTest(bool checked) {
  if (!m_io || !m_io->Ok()) {
    factory->setChecked(false);
    return;
  }
  QPushButton* const held[] = {searchButton, writeCard, bpButton, ecgButton};
  if (!checked) {
    // The timer stops before the link is closed, so no tick asks for data over a closed link.
    m_factoryTimer->stop();
    m_io->Call(dispid::CloseInterface);
    searchButton->setEnabled(true);
    // The other three follow the chosen device's family again.
    DeviceChosen();
    return;
  }
  if (ShowMessageBox("Запуск заводского теста?", "", MessageButtons::YesNo, MessageIcon::Question, this) !=
      MessageResult::Yes) {
    factory->setChecked(false);
    return;
  }
  m_io->Call(dispid::SetTimeouts, {Variant::I4(100)});
  if (!Connect()) {
    factory->setChecked(false);
    return;
  }
  // The other operations would open or close the same link during the test, so their buttons are
  // held until it ends.
  for (QPushButton* b : held) b->setEnabled(false);
  service->clear();
  m_serviceText.clear();
  m_factoryTimer->start();
}

void MonprogDlg::FactoryTick() {
  // One byte of the 1024-byte buffer is kept for the end of the text, so at
  // most 1023 are asked for and none that arrive is dropped.
  std::uint8_t buffer[1024] = {};
  std::int16_t count = 1023;
  // count goes in as the room in the buffer and comes back as the number of bytes received. A
  // failed or empty read leaves the text as it is, and the next tick tries again.
  if (m_io->Call(dispid::GetRawData, {Variant::UI1Ref(buffer), Variant::I2Ref(&count)}) != 0 || count <= 0) return;
  // The code page has one byte per character, so a block that ends anywhere in the text still
  // converts correctly by itself.
  m_serviceText += platform::Cp1251ToUtf8(
      std::string_view(reinterpret_cast<const char*>(buffer), std::size_t(std::min<int>(count, 1023))));
  // Only the last lines are shown; the rest need not be kept.
  m_serviceText = LastLines(m_serviceText, 15);
  ShowService(m_serviceText);
}

// Builds m_list from the list file first and then from the record folders, and fills the widget
// from it in the same order. Row i of the widget must stay entry i of m_list, because
// PatientActivated and DeletePatient use the row as the index; sorting the widget would break
// that.
void MonprogDlg::FillPatientList() {
  m_list.clear();
  patients->clear();
  std::error_code ec;
  if (fs::exists(m_paths.patientsFile, ec)) {
    // This load only tests whether the file can be read; its result is dropped. A file that does
    // not exist is no error and just adds nobody.
    platform::IniFile::Load(m_paths.patientsFile, &ec);
    if (ec)
      ShowMessageBox("Не удалось прочитать список пациентов \"" + m_paths.patientsFile.string() + "\": " + ec.message(),
                     "", MessageButtons::Ok, MessageIcon::Warning, this);
    else
      MergeListFile(m_list, m_paths.patientsFile);
  }
  const platform::Profile profile(platform::Profile::DefaultPath());
  for (const fs::path& folder :
       ScanFolders(profile.GetString("Settings", "FolderWrite"), profile.GetString("Settings", "PrevSearchPath")))
    ScanRecordFolder(m_list, folder, m_default);
  for (const OurFIO& p : m_list) patients->addItem(QString::fromStdString(PatientLine(p)));
}

void MonprogDlg::RefreshBp() {
  const bool on = bp->isChecked();
  for (QWidget* w : {static_cast<QWidget*>(beep), static_cast<QWidget*>(nightInterval),
                     static_cast<QWidget*>(dayInterval), static_cast<QWidget*>(sleepStart),
                     static_cast<QWidget*>(sleepEnd)})
    w->setEnabled(on);
}

// An empty string stands for no selection, and callers test for it.
std::string MonprogDlg::SelectedDevice() const {
  const QListWidgetItem* item = devices->currentItem();
  return item ? S(item->text()) : std::string();
}

// Asks the control for its latest error, so the callers run this before CloseInterface or any
// further call.
void MonprogDlg::Error() {
  ShowMessageBox(m_io ? m_io->LastErrorMessage() : std::string(), "", MessageButtons::Ok, MessageIcon::Error, this);
}

// On true the link is open and the caller has to end it with CloseInterface. On false the user has
// already been told why, except when there is no control.
bool MonprogDlg::Connect() {
  const std::string device = SelectedDevice();
  if (device.empty()) {
    ShowMessageBox(kChooseDevice, "", MessageButtons::Ok, MessageIcon::Warning, this);
    return false;
  }
  if (!m_io || !m_io->Ok()) return false;
  // Connect by the address discovery found for this name.
  const auto it = m_addresses.find(device);
  const std::uint64_t a = it == m_addresses.end() ? 0 : it->second;
  // The 64-bit address goes over as two signed halves: 0x001122334455 becomes high 0x0011 and low
  // 0x22334455. A name without a stored address is sent with both halves 0.
  m_io->SetBluetoothRadioToConnect(device, std::int32_t(a >> 32), std::int32_t(std::uint32_t(a)));
  m_io->SetBluetoothPinCode(S(pin->text()));
  if (m_io->InitInterface() != 0) {
    Error();
    return false;
  }
  return true;
}

// Discovery uses the same call as connecting, but with an empty name and a zero address. The old
// list and its addresses go first, so a search that finds nothing leaves no device to choose.
void MonprogDlg::SearchDevices() {
  devices->clear();
  m_addresses.clear();
  if (!m_io || !m_io->Ok()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_io->SetBluetoothRadioToConnect("", 0, 0);
  const int rc = m_io->InitInterface();
  // Both 266 and 0 pass without a message here, unlike in Connect, where only 0 counts as success.
  // After an error the count is still asked for, and it stays 0 if that call fails.
  if (rc != 266 && rc != 0) Error();
  std::int16_t count = 0;
  m_io->Call(dispid::GetBluetoothRadiosCount, {Variant::I2Ref(&count)});
  for (int i = count - 1; i >= 0; --i) {
    std::string n;
    std::int32_t high = 0, low = 0;
    // A radio whose details cannot be read is skipped, and the rest are still listed.
    if (m_io->Call(dispid::GetBluetoothRadioInfo,
                   {Variant::I2(std::int16_t(i)), Variant::BstrRef(&n), Variant::I4Ref(&high), Variant::I4Ref(&low)}) != 0)
      continue;
    // Each half goes through an unsigned type first. A low half of 0xA2334455 is negative as a
    // signed number, and widening it directly would set all the upper 32 bits and wipe out the
    // high half.
    m_addresses[n] = (std::uint64_t(std::uint32_t(high)) << 32) | std::uint32_t(low);
    devices->addItem(QString::fromStdString(n));
  }
  QApplication::restoreOverrideCursor();
}

// All four buttons go off first, then the rules for the chosen device switch on those that apply.
// OnResult and FactoryTest also call this to restore the buttons after an operation that held
// them.
void MonprogDlg::DeviceChosen() {
  for (QPushButton* b : {bpButton, ecgButton, writeCard, startButton}) b->setEnabled(false);
  const DeviceButtons d = ButtonsForDevice(SelectedDevice());
  if (d.clearBp) bp->setChecked(false);
  bpButton->setEnabled(d.bpTest);
  ecgButton->setEnabled(d.ecgTest);
  writeCard->setEnabled(d.writeCard);
  startButton->setEnabled(d.startMonitoring);
  // Needed because setChecked above does not emit clicked, so the interval and sleep fields would
  // otherwise not follow the box.
  RefreshBp();
}

// Checks the fields, builds the card and the list record, and only then connects, so a wrong entry
// never opens the link. The patient list is changed after the device has accepted the card, so a
// failed write leaves no record of it.
void MonprogDlg::WritePatientCard() {
  CardFields f;
  f.deviceSelected = !SelectedDevice().empty();
  f.nightInterval = S(nightInterval->text());
  f.dayInterval = S(dayInterval->text());
  f.duration = S(duration->text());
  f.name = S(name->text());
  f.height = S(heightCm->text());
  f.weight = S(weightKg->text());
  const CardCheck check = CheckCardFields(f);
  if (!check.values) {
    ShowMessageBox(check.message, "", MessageButtons::Ok, MessageIcon::Warning, this);
    return;
  }
  const CardValues& v = *check.values;
  // The clock is read once, so the write time on the card and the start time in the list come from
  // the same moment. The list keeps it without the seconds.
  const QDateTime now = QDateTime::currentDateTime();
  PatientCardInput in;
  in.name = f.name;
  in.birthYear = birth->date().year();
  in.birthMonth = birth->date().month();
  in.birthDay = birth->date().day();
  in.weightKg = v.weight;
  in.heightCm = v.height;
  in.male = male->isChecked();
  in.durationHours = v.durationHours;
  in.sampleRate = std::uint16_t(rate->currentText().toInt());
  in.channels = channels->currentText().toInt();
  in.bpOn = bp->isChecked();
  in.bpDayIntervalMin = v.dayInterval;
  in.bpNightIntervalMin = v.nightInterval;
  in.beep = beep->isChecked();
  in.sleepStart = std::pair(sleepStart->time().hour(), sleepStart->time().minute());
  in.sleepEnd = std::pair(sleepEnd->time().hour(), sleepEnd->time().minute());
  in.writeTime = {now.date().year(), now.date().month(), now.date().day(),
                  now.time().hour(), now.time().minute(), now.time().second()};
  const auto built = BuildPatientCard(in);
  if (!built) return;
  OurFIO record;
  record.strName = f.name;
  record.nHeight = v.height;
  record.nWeight = v.weight;
  record.nSex = male->isChecked() ? 1 : 0;
  record.dtBirth = OleOf(birth->date());
  record.strTelephone = S(phone->text());
  record.strAddress = S(address->text());
  record.nMonitoringDuration = v.durationHours;
  record.dtMonitoringStart = OleOf(now.date(), now.time());
  // The two fixed dates only put the end on the day after the start: 22:00 and 07:00 lie nine
  // hours apart across midnight. PatientActivated reads back just the time of day.
  record.dtSleepStart = platform::ToOleDate({2000, 1, 1, sleepStart->time().hour(), sleepStart->time().minute(), 0});
  record.dtSleepEnd = platform::ToOleDate({2000, 1, 2, sleepEnd->time().hour(), sleepEnd->time().minute(), 0});
  record.dtTimeToVisit = OleOf(visitDate->date(), visitTime->time());
  record.nMonitorNumber = MonitorNumberOfName(SelectedDevice());
  if (!Connect()) return;
  std::int16_t mv = 0;
  // The voltage is only for display: if it cannot be read, the label keeps its text and the card
  // is written all the same.
  if (m_io->Call(dispid::GetBatteryVoltageMillivolts, {Variant::I2Ref(&mv)}) == 0)
    voltage->setText(QString::fromStdString(VoltageText(std::uint16_t(mv))));
  std::int16_t cardWords[PatientCard::kSize / 2];
  // Copies the bytes as they stand into the 16-bit words the call takes, so their order in memory
  // is the one BuildPatientCard made.
  std::memcpy(cardWords, built->bytes.data(), PatientCard::kSize);
  if (m_io->Call(dispid::WritePatientCard, {Variant::I2Ref(cardWords), Variant::I4(512)}) != 0) {
    Error();
    m_io->Call(dispid::CloseInterface);
    return;
  }
  ShowMessageBox("Карта пациента записана успешно! Не забудьте запустить мониторирование.", "", MessageButtons::Ok,
                 MessageIcon::Information, this);
  // A list file that cannot be read is kept as it is, not written over.
  std::error_code ec;
  if (fs::exists(m_paths.patientsFile, ec)) platform::IniFile::Load(m_paths.patientsFile, &ec);
  // A list file that does not exist yet leaves ec clear, so the first patient can still be
  // written. The card is already on the device by now, so a failure here is only a warning.
  if (ec || !WriteToIni(record, m_paths.patientsFile))
    ShowMessageBox("Не удалось записать список пациентов \"" + m_paths.patientsFile.string() + "\"", "",
                   MessageButtons::Ok, MessageIcon::Warning, this);
  FillPatientList();
  m_io->Call(dispid::CloseInterface);
}

// Success means no more than that the command was handed over; the recorder itself shows whether
// it started. The link is closed after either outcome.
void MonprogDlg::StartMonitoring() {
  if (!Connect()) return;
  if (m_io->Call(dispid::StartMonitoring) == 0)
    ShowMessageBox("Команда передана в регистратор. Результат запуска индицируется регистратором!", "",
                   MessageButtons::Ok, MessageIcon::Information, this);
  else
    Error();
  m_io->Call(dispid::CloseInterface);
}

void MonprogDlg::EcgTest() {
  const std::string device = SelectedDevice();
  if (device.empty()) {
    ShowMessageBox(kChooseDevice, "", MessageButtons::Ok, MessageIcon::Warning, this);
    return;
  }
  // The probe dialog gets the device name, PIN and library path instead of m_io, so this window
  // gives up its own link before the probe opens.
  if (m_io && m_io->Ok()) m_io->Call(dispid::CloseInterface);
  FunctionalProbeDialog probe(device, S(pin->text()), this, m_paths.library);
  probe.Open();
  probe.exec();
}

// One button starts and stops the measurement, and its caption tells which press this is. After a
// successful start the link stays open and the method returns at once; OnResult shows the values,
// closes the link and restores the buttons.
void MonprogDlg::BpTest() {
  if (!m_io || !m_io->Ok()) return;
  if (bpButton->text() == Q(kBpIdle)) {
    m_io->Call(dispid::CloseInterface);
    if (!Connect()) return;
    if (m_io->Call(dispid::SingleMeasurementStart, {Variant::I4(295)}) != 0) {
      Error();
      m_io->Call(dispid::CloseInterface);
      return;
    }
    for (QPushButton* b : {ecgButton, writeCard, searchButton}) b->setEnabled(false);
    bpButton->setText(Q(kBpStop));
  } else {
    // Break first; the link is closed once the measurement's end arrives.
    if (m_io->Call(dispid::BreakCurrentOperation) != 0) Error();
  }
}

void MonprogDlg::ShowService(const std::string& text) {
  service->setPlainText(QString::fromStdString(LastLines(text, 15)));
  // setPlainText puts the cursor back at the start, so it is moved to the end to keep the newest
  // lines in view.
  service->moveCursor(QTextCursor::End);
}

// One event serves both the link test and the pressure measurement, and the link button's caption
// tells them apart: anything but the idle caption means that a link test is running.
void MonprogDlg::OnResult() {
  if (linkButton->text() != Q(kLinkIdle)) {
    std::int32_t c[6] = {};
    m_io->Call(dispid::GetTestSequenceResultsEx, {Variant::I4Ref(&c[0]), Variant::I4Ref(&c[1]), Variant::I4Ref(&c[2]),
                                                 Variant::I4Ref(&c[3]), Variant::I4Ref(&c[4]), Variant::I4Ref(&c[5])});
    ShowService(LinkTestText({c[0], c[1], c[2], c[3], c[4], c[5]}));
    // While the caption still offers to stop, the next sequence starts right after the results are
    // shown, so the test repeats until the user ends it. With the caption LinkTest sets on
    // stopping, this was the last result, and the link is closed.
    if (linkButton->text() == Q(kLinkStop)) {
      m_io->Call(dispid::TestSequenceStart);
    } else {
      linkButton->setText(Q(kLinkIdle));
      linkButton->setEnabled(true);
      m_io->Call(dispid::CloseInterface);
    }
    return;
  }
  std::string text;
  // A nonzero code gives the error text in place of the readings; otherwise the line reads like
  // "120 / 80, ЧСС: 65".
  if (m_io->Call(dispid::GetLastErrorCode) != 0) {
    text = "Ошибка: " + m_io->LastErrorMessage();
  } else {
    char buf[80];
    std::snprintf(buf, sizeof buf, "%u / %u, ЧСС: %u", unsigned(m_io->Call(dispid::GetSystolicPressure)),
                  unsigned(m_io->Call(dispid::GetDiastolicPressure)), unsigned(m_io->Call(dispid::GetPulseRate)));
    text = buf;
  }
  // The link is closed before the message box, which waits for the user, so it is not held open
  // meanwhile.
  m_io->Call(dispid::CloseInterface);
  ShowMessageBox(text, "Результаты измерения АД", MessageButtons::Ok, MessageIcon::Information, this);
  for (QPushButton* b : {ecgButton, writeCard, searchButton}) b->setEnabled(true);
  // Comes after the loop above, so that the ECG and card buttons end up as the chosen device
  // allows and not simply enabled.
  DeviceChosen();
  searchButton->setEnabled(true);
  bpButton->setText(Q(kBpIdle));
}

void MonprogDlg::LinkTest() {
  if (!m_io || !m_io->Ok()) return;
  if (linkButton->text() == Q(kLinkIdle)) {
    if (!Connect()) return;
    if (m_io->Call(dispid::TestSequenceStart) == 0) {
      linkButton->setText(Q(kLinkStop));
      service->clear();
    } else {
      Error();
    }
  } else if (m_io->Call(dispid::BreakCurrentOperation) == 0) {
    // This caption is neither the idle one nor kLinkStop, which is how OnResult knows not to start
    // another sequence. The button stays disabled until that result arrives; if the break fails,
    // the test goes on and can be stopped again.
    linkButton->setText(Q("Остановка..."));
    linkButton->setEnabled(false);
  }
}

// Everything that can refuse the number comes before the link is opened: the confirmation, the
// check of the text, the table of used numbers and the question about a repeated one. Without a
// readable table a repeat could not be noticed, so the write is cancelled.
void MonprogDlg::WriteSerialNumber() {
  if (ShowMessageBox("Записать серийный номер?", "", MessageButtons::YesNo, MessageIcon::Question, this) !=
      MessageResult::Yes)
    return;
  const SerialCheck check = CheckSerialNumber(S(serial->text()));
  if (!check.number) {
    ShowMessageBox(check.message, "", MessageButtons::Ok, MessageIcon::Warning, this);
    return;
  }
  const int n = *check.number;
  // The table of numbers written before, in this session or an earlier one.
  SerialTableLoad loaded = LoadSerialTable(m_paths.serialsFile);
  if (!loaded.table) {
    ShowMessageBox("Таблица серийных номеров: " + loaded.error + ". Запись серийного номера отменена.", "",
                   MessageButtons::Ok, MessageIcon::Error, this);
    return;
  }
  SerialTable& table = *loaded.table;
  if (table.Written(n) &&
      ShowMessageBox("Серийный номер уже присутствует в файле с серийными номерами. Продолжить запись?", "",
                     MessageButtons::YesNo, MessageIcon::Question, this) != MessageResult::Yes)
    return;
  if (!Connect()) return;
  if (m_io->Call(dispid::SetSerialNumber, {Variant::I2(std::int16_t(n))}) != 0) {
    Error();
  } else {
    const QDate today = QDate::currentDate();
    // Marked only once the monitor has taken the number, so a failed write does not use it up in
    // the table.
    table.MarkWritten(n, today.day(), today.month(), today.year());
    if (!SaveSerialTable(table, m_paths.serialsFile))
      ShowMessageBox("Серийный номер записан в монитор, но таблицу серийных номеров \"" + m_paths.serialsFile.string() +
                         "\" записать не удалось.",
                     "", MessageButtons::Ok, MessageIcon::Warning, this);
    ShowMessageBox("Запись серийного номера прошла успешно!", "", MessageButtons::Ok, MessageIcon::Information, this);
  }
  m_io->Call(dispid::CloseInterface);
}

// Copies a stored patient into the form. The sampling rate, the channels and the pressure settings
// are not touched and keep what the form shows.
void MonprogDlg::PatientActivated(int row) {
  if (row < 0 || std::size_t(row) >= m_list.size()) return;
  const OurFIO& p = m_list[std::size_t(row)];
  name->setText(QString::fromStdString(p.strName));
  birth->setDate(DateOf(p.dtBirth));
  heightCm->setText(QString::number(p.nHeight));
  weightKg->setText(QString::number(p.nWeight));
  male->setChecked(p.nSex == 1);
  phone->setText(QString::fromStdString(p.strTelephone));
  address->setText(QString::fromStdString(p.strAddress));
  duration->setText(QString::number(p.nMonitoringDuration));
  sleepStart->setTime(TimeOf(p.dtSleepStart));
  sleepEnd->setTime(TimeOf(p.dtSleepEnd));
  visitDate->setDate(DateOf(p.dtTimeToVisit));
  visitTime->setTime(TimeOf(p.dtTimeToVisit));
}

void MonprogDlg::DeletePatient() {
  const int row = patients->currentRow();
  if (row < 0 || std::size_t(row) >= m_list.size()) return;
  // A copy, so the entry does not depend on m_list while the questions are open and the list
  // changes.
  const OurFIO p = m_list[std::size_t(row)];
  if (ShowMessageBox("Вы уверены, что хотите удалить информацию о пациенте \"" + p.strName + "\"?", "",
                     MessageButtons::YesNo, MessageIcon::Question, this) != MessageResult::Yes)
    return;
  bool deleteFiles = false;
  if (!p.recordFiles.empty())
    deleteFiles = ShowMessageBox(p.recordFiles.size() == 1
                                     ? "У пациента имеется одно мониторирование на диске - удалить?"
                                     : "У пациента имеются несколько мониторирований на диске - удалить?",
                                 "", MessageButtons::YesNo, MessageIcon::Question, this) == MessageResult::Yes;
  // A patient known only from record files has no entry in the list file, so there is nothing to
  // delete there.
  if (p.nListed) DeletePatientFromIni(m_paths.patientsFile, p.strName, p.dtBirth);
  if (deleteFiles)
    for (const std::string& record : p.recordFiles)
      for (const fs::path& file : RecordCompanionFiles(record)) {
        std::error_code ec;
        // The error code overload does not throw, so one file that cannot be removed does not stop
        // the others.
        fs::remove(file, ec);
      }
  m_list.erase(m_list.begin() + row);
  // With the records deleted, removing the one row is enough. Otherwise the list is built again,
  // and a patient whose records were kept can reappear from the folder scan.
  if (deleteFiles) {
    // takeItem hands the item over to the caller, who has to delete it.
    delete patients->takeItem(row);
  } else {
    FillPatientList();
  }
  // Keeps the selection in place: after removing row 4 of five rows, row 3 is the last and becomes
  // current. An empty list gives -1, which means no current row.
  patients->setCurrentRow(std::min(row, patients->count() - 1));
}

// Only the size grip is set here; the scroll area looks after its own bars.
void MonprogDlg::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  const ScrollState s = ScrollOnResize(m_initialSize.width(), m_initialSize.height(), width(), height(),
                                       isMaximized());
  setSizeGripEnabled(s.gripVisible);
}

}  // namespace monprog
