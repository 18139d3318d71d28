/*
 * Each test runs in a temporary folder of its own, which holds the profile, the monitor's socket
 * and the two list file paths. SetUp writes the profile before it starts the simulated monitor,
 * because the profile names the socket on which that monitor listens. TearDown stops the monitor
 * and then deletes the folder.
 */
#pragma once
// What the window tests share: a simulated monitor behind the control's
// Bluetooth side on a private profile, message boxes answered and kept, and
// a chart that records what it is given.

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "monprog/gui/chart.h"
#include "monprog/gui/monprog_dialog.h"
#include "platform/gui/message_box.h"
#include "platform/gui/tests/qt_main_support.h"
#include "platform/profile.h"
#include "tools/simmonitor/monitor_server.h"
#include "volalink/simulated_radio.h"

namespace monprog {

namespace fs = std::filesystem;
using platform::gui::MessageRequest;
using platform::gui::MessageResult;

class RecordingChart : public IChart {
 public:
  struct Point {
    double x, y;
    int channel;
  };
  void SetChannels(int count) override { channels = count; }
  void SetColour(int, QColor) override {}
  // Keeps the horizontal bounds only, so a test cannot check the vertical ones.
  void SetRange(double x0, double x1, double, double) override { ranges.push_back({x0, x1}); }
  void AddPoint(double x, double y, int channel) override { points.push_back({x, y, channel}); }
  // Counts the call but leaves points and ranges in place, so a test still sees what was drawn
  // before a clear.
  void Clear() override { ++clears; }
  QWidget* Widget() override { return nullptr; }
  int channels = 0, clears = 0;
  std::vector<std::pair<double, double>> ranges;
  std::vector<Point> points;
};

class MonprogWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::gui::testing::App();
    // Process id and test name keep folders apart: process 4321 running a test called Opens uses
    // "mp-4321-Opens".
    dir = fs::temp_directory_path() /
          ("mp-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
    ::setenv("VELMORA_PROFILE", (dir / "profile.ini").c_str(), 1);
    platform::Profile profile(dir / "profile.ini");
    ASSERT_TRUE(profile.WriteString("VolaLink", volalink::kSimulatedRadioKey, (dir / "mon.sock").string()));
    ASSERT_TRUE(profile.WriteString("VolaLink", volalink::kSimulatedRadioNameKey, "QEN7 n123"));
    monitor = std::make_unique<simmonitor::SocketMonitor>(model, (dir / "mon.sock").string());
    ASSERT_TRUE(monitor->Ok());
    paths.patientsFile = dir / "Patients.ini";
    paths.serialsFile = dir / "SerialNumbers.txt";
    paths.library = VOLALINK_LIBRARY;
  }
  void TearDown() override {
    monitor.reset();
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing out of TearDown.
    fs::remove_all(dir, ec);
  }
  // Answers every box with `answer` and keeps what was asked.
  platform::gui::ScopedMessageResponder Responder(MessageResult answer = MessageResult::Ok) {
    // The lambda captures the fixture, so the responder must not outlive it.
    return platform::gui::ScopedMessageResponder([this, answer](const MessageRequest& r) {
      asked.push_back(r.text);
      return answer;
    });
  }
  void Find(MonprogDlg& dlg) {
    QTest::mouseClick(dlg.searchButton, Qt::LeftButton);
    // A failed assertion here leaves only this helper; the calling test goes on with no row
    // chosen.
    ASSERT_EQ(dlg.devices->count(), 1);
    dlg.devices->setCurrentRow(0);
  }

  fs::path dir;
  simmonitor::MonitorModel model;
  std::unique_ptr<simmonitor::SocketMonitor> monitor;
  MonprogPaths paths;
  std::vector<std::string> asked;
};

}  // namespace monprog
