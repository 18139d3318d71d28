/*
 * Streams three ECG channels from a monitor to a chart, with two threads meeting at one mutex.
 * Open connects, settles the sampling rate, starts the stream and then the reader thread and the
 * timer. The reader decodes signal parts into the rings; Tick, on the GUI thread, takes samples
 * out and plots them on a time axis in days. Gains and the 1-mV request travel the other way, as
 * arguments of the next read.
 */
#include "monprog/gui/probe_dialog.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <chrono>

#include "platform/gui/message_box.h"
#include "volalink/device_commands.h"
#include "volalink/volalink_methods.h"

namespace monprog {

using platform::dispatch::Variant;
namespace dispid = volalink::dispid;

namespace {
constexpr const char* kWaiting = "Функциональная проба запущена. Ожидание сигнала (2 секунды)";
constexpr double kYFrom = -5, kYTo = 15;
}  // namespace

FunctionalProbeDialog::FunctionalProbeDialog(std::string deviceName, std::string pin, QWidget* parent,
                                             std::filesystem::path library, IChart* chart)
    : QDialog(parent), m_name(std::move(deviceName)), m_pin(std::move(pin)), m_library(std::move(library)) {
  setWindowTitle(QString::fromUtf8("Функциональная проба ЭКГ"));
  if (!chart) {
    // As a member, m_ownChart is destroyed before the QDialog base deletes its children, and a
    // dying widget leaves its parent's child list, so the chart is deleted once.
    m_ownChart = std::make_unique<ChartWidget>(this);
    chart = m_ownChart.get();
  }
  m_chart = chart;
  if (QWidget* w = m_chart->Widget()) w->setParent(this);
  const char* titles[3] = {"Канал 1", "Канал 2", "Канал 3"};
  const char* gains[3] = {"КУ = 0,5", "КУ = 1", "КУ = 2"};
  for (int c = 0; c < 3; ++c) {
    m_groups[c] = new QGroupBox(QString::fromUtf8(titles[c]), this);
    for (int g = 0; g < 3; ++g) {
      // Each channel's buttons form one exclusive group: the box is their parent.
      m_gain[c][g] = new QRadioButton(QString::fromUtf8(gains[g]), m_groups[c]);
      // Index g runs from 0 to 2 but the stored gain from 1 to 3, so the first button stores 1.
      // The lock is needed because the reader passes m_gains to the device.
      connect(m_gain[c][g], &QRadioButton::clicked, this, [this, c, g] {
        std::lock_guard lock(m_mutex);
        m_gains[c] = std::int8_t(g + 1);
      });
    }
  }
  m_showMv = new QPushButton(QString::fromUtf8("Показать 1мВ"), this);
  m_pause = new QPushButton(QString::fromUtf8("Пауза"), this);
  m_exit = new QPushButton(QString::fromUtf8("Выход"), this);
  m_exit->setDefault(true);
  m_statusLabel = new QLabel(this);
  connect(m_showMv, &QPushButton::clicked, this, [this] {
    std::lock_guard lock(m_mutex);
    m_oneMv = true;
  });
  connect(m_pause, &QPushButton::clicked, this, [this] { PauseOrRun(); });
  connect(m_exit, &QPushButton::clicked, this, &QDialog::accept);
  connect(&m_timer, &QTimer::timeout, this, [this] { Tick(); });
  if (QScreen* s = QGuiApplication::primaryScreen()) resize(s->availableGeometry().size());
}

FunctionalProbeDialog::~FunctionalProbeDialog() { StopReader(); }

void FunctionalProbeDialog::ShowError() {
  platform::gui::ShowMessageBox(m_io ? m_io->LastErrorMessage() : std::string(), "", platform::gui::MessageButtons::Ok,
                                platform::gui::MessageIcon::Error, this);
}

// The six-second window holds 6 × 128 = 768 samples per channel at 128 Hz, or 1200 at 200 Hz.
void FunctionalProbeDialog::SetWindow(double start) {
  m_windowStart = start;
  m_windowEnd = start + kProbeWindowDays;
  m_chart->SetRange(m_windowStart, m_windowEnd, kYFrom, kYTo);
}

void FunctionalProbeDialog::Open() {
  m_io = std::make_unique<DeviceControl>(this, m_library);
  if (!m_io->Ok()) {
    platform::gui::ShowMessageBox(m_io->Error(), "", platform::gui::MessageButtons::Ok,
                                  platform::gui::MessageIcon::Error, this);
    return;
  }
  m_io->Call(dispid::SetTimeouts, {Variant::I4(100)});
  m_io->SetBluetoothRadioToConnect(m_name, 0, 0);
  if (!m_pin.empty()) m_io->SetBluetoothPinCode(m_pin);
  if (m_io->InitInterface() != 0) {
    ShowError();
    return;
  }
  m_chart->SetChannels(3);
  m_chart->SetColour(0, QColor(255, 0, 0));
  m_chart->SetColour(1, QColor(0, 0, 0));
  m_chart->SetColour(2, QColor(0, 0, 255));
  SetWindow(0);
  m_rate = 128;
  if (m_name.starts_with("QEN5")) {
    std::int16_t info[256] = {};
    std::int32_t written = 0;
    if (m_io->Call(dispid::ReadMonitorInfo, {Variant::I2Ref(info), Variant::I4(512), Variant::I4Ref(&written)}) != 0) {
      ShowError();
      return;
    }
    // Bit 0x08 is tested first and wins: 0x0C gives 200 Hz, 0x04 keeps 128, and 0x00 ends Open
    // with a message.
    const auto byte27 = reinterpret_cast<const std::uint8_t*>(info)[27];
    if (byte27 & 0x08) {
      m_rate = 200;
    } else if (!(byte27 & 0x04)) {
      platform::gui::ShowMessageBox("Устройство не поддерживает частоты дискретизации 128 или 200 Гц!", "",
                                    platform::gui::MessageButtons::Ok, platform::gui::MessageIcon::Error, this);
      return;
    }
  }
  // Both periods cover about 16 samples: 200 × 0.080 = 16 and 128 × 0.127 = 16.3.
  m_periodMs = m_rate == 200 ? 80 : 127;
  {
    std::lock_guard lock(m_mutex);
    m_rings.Reset();
    m_status = kWaiting;
    if (m_io->Call(dispid::StartECGFunctionalProbe, {Variant::I2(std::int16_t(m_rate))}) != 0) {
      m_status.clear();
      ShowError();
      return;
    }
  }
  StartReader();
  m_streaming = true;
  m_timer.start(m_periodMs);
  // setChecked does not emit clicked, so this only shows the middle gain, 2, that m_gains starts
  // with.
  for (int c = 0; c < 3; ++c) m_gain[c][1]->setChecked(true);
}

void FunctionalProbeDialog::StartReader() {
  m_stop = false;
  m_reader = std::thread([this] { ReaderLoop(); });
}

// The flag changes under the mutex so that the reader cannot test it and then miss the wake-up.
// The lock is released before join, since the reader needs it to leave its wait. A repeated call
// finds nothing to join.
void FunctionalProbeDialog::StopReader() {
  {
    std::lock_guard lock(m_mutex);
    m_stop = true;
  }
  m_wake.notify_all();
  if (m_reader.joinable()) m_reader.join();
}

// Holds the mutex through the device call and gives it up only in wait_for. Pause and resume take
// the same mutex, so their calls on m_io never overlap a read.
void FunctionalProbeDialog::ReaderLoop() {
  std::unique_lock lock(m_mutex);
  while (!m_stop) {
    if (!m_paused) {
      std::int16_t buffer[512] = {};
      std::int32_t written = 0;
      const int rc = m_io->Call(dispid::ReadRealtimeECGSignalPart,
                                {Variant::I2Ref(buffer), Variant::I4(1024), Variant::I4Ref(&written),
                                 Variant::I1(m_gains[0]), Variant::I1(m_gains[1]), Variant::I1(m_gains[2]),
                                 Variant::I1(m_oneMv ? 1 : 0)});
      if (rc != 0) {
        m_status = m_io->LastErrorMessage();
      } else if (written > 0) {
        const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(buffer), std::size_t(written));
        if (const auto part = volalink::ProbeSignalPart::Decode(bytes)) {
          // The 1-mV request is dropped only once a part has been decoded, so a failed, empty or
          // undecodable read sends it again.
          m_oneMv = false;
          if (auto text = m_rings.Accept(part->packetNumber, part->samples)) m_status = std::move(*text);
        }
      }
    }
    m_wake.wait_for(lock, std::chrono::milliseconds(100), [this] { return m_stop; });
  }
}

void FunctionalProbeDialog::Tick() {
  std::lock_guard lock(m_mutex);
  if (!m_rings.Started()) {
    m_chartTime = 0;
  } else {
    // The plot turns pages instead of sliding: once the time has passed the right edge, a new
    // window starts at the current time.
    if (m_chartTime < m_windowStart || m_chartTime > m_windowEnd) SetWindow(m_chartTime);
    const double step = (1.0 / 86400.0) / m_rate;
    for (const auto& frame : m_rings.Take(m_rings.PointsThisTick())) {
      for (int c = 0; c < 3; ++c) m_chart->AddPoint(m_chartTime, ProbeY(c, frame[std::size_t(c)]), c);
      m_chartTime += step;
    }
  }
  m_statusLabel->setText(QString::fromStdString(m_status));
}

QString FunctionalProbeDialog::StatusText() const { return m_statusLabel->text(); }

void FunctionalProbeDialog::PauseOrRun() {
  if (!m_io || !m_io->Ok()) return;
  std::lock_guard lock(m_mutex);
  if (!m_paused) {
    // Nothing changes unless this call succeeds, so after a failed pause the reader and the timer
    // go on.
    if (m_io->Call(dispid::BreakCurrentOperation) != 0) {
      ShowError();
      return;
    }
    m_pause->setText(QString::fromUtf8("Пуск"));
    m_paused = true;
    m_timer.stop();
    return;
  }
  if (m_io->Call(dispid::StartECGFunctionalProbe, {Variant::I2(std::int16_t(m_rate))}) != 0) {
    ShowError();
    return;
  }
  // Resuming starts a new stream, so the rings, the drawing and the time axis all begin again.
  m_rings.Reset();
  m_status = kWaiting;
  m_chart->Clear();
  m_chartTime = 0;
  SetWindow(0);
  m_pause->setText(QString::fromUtf8("Пауза"));
  m_paused = false;
  m_timer.start(m_periodMs);
}

// Both accept and reject end here. PauseOrRun toggles, so it is called only while running; when
// paused it would restart the stream. The reader is joined before CloseInterface because it uses
// m_io.
void FunctionalProbeDialog::done(int r) {
  if (m_streaming && !m_paused) PauseOrRun();
  StopReader();
  m_timer.stop();
  if (m_io && m_io->Ok()) m_io->Call(dispid::CloseInterface);
  QDialog::done(r);
}

void FunctionalProbeDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  const int w = width(), h = height();
  const int columnWidth = 140;
  const int x = w - 5 - columnWidth;
  for (int c = 0; c < 3; ++c) {
    m_groups[c]->setGeometry(x, c * 80, columnWidth, 78);
    for (int g = 0; g < 3; ++g) m_gain[c][g]->setGeometry(8, 20 + g * 20, columnWidth - 16, 20);
  }
  // The buttons stack up from the bottom edge: at h = 600 their tops are 565, 525 and 485.
  m_exit->setGeometry(x, h - 5 - 30, columnWidth, 30);
  m_pause->setGeometry(x, h - 5 - 30 - 40, columnWidth, 30);
  m_showMv->setGeometry(x, h - 5 - 30 - 80, columnWidth, 30);
  const int statusH = 20;
  m_statusLabel->setGeometry(5, h - 5 - statusH, x - 15, statusH);
  if (QWidget* chart = m_chart->Widget()) chart->setGeometry(5, 0, x - 10 - 5, h - 5 - statusH - 5);
}

}  // namespace monprog
