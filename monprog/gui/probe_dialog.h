#pragma once
// "Функциональная проба ЭКГ": the monitor's live ECG in three channels. Its
// own device control connects to the chosen monitor and starts the probe
// stream; a reader thread fetches signal parts every 100 ms into the rings,
// a timer plots them. Gains per channel, the 1-mV mark and pause/run.

#include <QDialog>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "monprog/gui/chart.h"
#include "monprog/gui/device_control.h"
#include "monprog/probe_rings.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QGroupBox;

namespace monprog {

inline constexpr double kProbeWindowDays = 6.0 / 86400.0;

class FunctionalProbeDialog : public QDialog {
 public:
  // `chart` replaces the window's own chart (tests); null: a ChartWidget.
  FunctionalProbeDialog(std::string deviceName, std::string pin, QWidget* parent = nullptr,
                        std::filesystem::path library = {}, IChart* chart = nullptr);
  ~FunctionalProbeDialog() override;

  // Connects and starts the stream (called once, when the window opens).
  void Open();

  int SamplingRate() const { return m_rate; }
  bool Streaming() const { return m_streaming; }
  QString StatusText() const;
  QPushButton* PauseButton() const { return m_pause; }
  QRadioButton* GainButton(int channel, int gain) const { return m_gain[channel][gain - 1]; }
  void Tick();  // one timer period

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void done(int r) override;

 private:
  void StartReader();
  void StopReader();
  void ReaderLoop();
  void PauseOrRun();
  void ShowError();
  void SetWindow(double start);

  std::string m_name, m_pin;
  std::filesystem::path m_library;
  std::unique_ptr<DeviceControl> m_io;
  std::unique_ptr<ChartWidget> m_ownChart;
  IChart* m_chart;
  int m_rate = 128;
  int m_periodMs = 127;
  bool m_streaming = false;
  bool m_paused = false;

  // Shared with the reader thread, under m_mutex.
  std::mutex m_mutex;
  ProbeRings m_rings;
  std::string m_status;
  std::int8_t m_gains[3] = {2, 2, 2};
  bool m_oneMv = false;
  double m_chartTime = 0;
  double m_windowStart = 0, m_windowEnd = kProbeWindowDays;

  std::thread m_reader;
  std::condition_variable m_wake;
  bool m_stop = false;

  QTimer m_timer;
  QLabel* m_statusLabel = nullptr;
  QPushButton* m_exit = nullptr;
  QPushButton* m_pause = nullptr;
  QPushButton* m_showMv = nullptr;
  QGroupBox* m_groups[3] = {};
  QRadioButton* m_gain[3][3] = {};
};

}  // namespace monprog
