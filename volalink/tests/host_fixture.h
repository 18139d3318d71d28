#pragma once
// What the control tests share: a host queue that stands for the host's
// event loop (the poster queues, the test's thread runs), a profile file
// that maps COM3 to a simulated monitor's pseudo-terminal, and calls by
// dispatch identifier with default arguments of each method's kinds.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <unistd.h>

#include "platform/dispatch/dispatch_object.h"
#include "platform/profile.h"
#include "tools/simmonitor/monitor_server.h"

namespace volalink::testing {

class HostQueue {
 public:
  platform::dispatch::Poster Poster() {
    return [this](std::function<void()> task) {
      {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
      }
      m_cv.notify_all();
    };
  }
  // Runs queued tasks on the calling thread until `done` holds or the time
  // is up; true when it holds.
  bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      std::function<void()> task;
      {
        std::unique_lock lock(m_mutex);
        if (!m_cv.wait_until(lock, end, [&] { return !m_tasks.empty(); })) return done();
        task = std::move(m_tasks.front());
        m_tasks.pop_front();
      }
      task();
    }
    return true;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_cv;
  std::deque<std::function<void()>> m_tasks;
};

// A private profile (VELMORA_PROFILE) and a simulated monitor on COM3.
class MonitorOnCom3 : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = std::filesystem::temp_directory_path() /
            ("volalink-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(m_dir);
    m_profilePath = m_dir / "profile.ini";
    ::setenv("VELMORA_PROFILE", m_profilePath.c_str(), 1);
    monitor = std::make_unique<simmonitor::PtyMonitor>(model);
    ASSERT_TRUE(monitor->Ok());
    ASSERT_TRUE(platform::Profile(m_profilePath).WriteString("VolaLink", "COM3", monitor->SlavePath()));
  }
  void TearDown() override {
    monitor.reset();
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
  }
  std::filesystem::path Dir() const { return m_dir; }
  platform::Profile Profile() const { return platform::Profile(m_profilePath); }

  simmonitor::MonitorModel model;
  std::unique_ptr<simmonitor::PtyMonitor> monitor;
  HostQueue host;

 private:
  std::filesystem::path m_dir, m_profilePath;
};

// Calls method `id` with zero values and references to scratch storage.
inline int CallWithDefaults(platform::dispatch::DispatchObject& object, int id) {
  using platform::dispatch::Variant;
  using platform::dispatch::VarType;
  static thread_local std::vector<std::uint8_t> scratch(8192);
  static thread_local std::string text;
  static thread_local double date;
  for (const auto& m : object.Methods()) {
    if (m.id != id) continue;
    std::vector<Variant> args;
    for (const auto& p : m.params) {
      switch (p.type) {
        case VarType::I1: args.push_back(Variant::I1(0)); break;
        case VarType::I2:
          args.push_back(p.byRef ? Variant::I2Ref(reinterpret_cast<std::int16_t*>(scratch.data())) : Variant::I2(1));
          break;
        case VarType::I4:
          args.push_back(p.byRef ? Variant::I4Ref(reinterpret_cast<std::int32_t*>(scratch.data() + 4096))
                                 : Variant::I4(0));
          break;
        case VarType::UI1: args.push_back(Variant::UI1Ref(scratch.data())); break;
        case VarType::Bstr: args.push_back(p.byRef ? Variant::BstrRef(&text) : Variant::Bstr("")); break;
        case VarType::Date: args.push_back(p.byRef ? Variant::DateRef(&date) : Variant::Date(0)); break;
        default: break;
      }
    }
    Variant result;
    EXPECT_EQ(object.Invoke(id, args, &result), platform::dispatch::InvokeStatus::Ok) << m.name;
    return result.AsInt();
  }
  ADD_FAILURE() << "no method " << id;
  return -1;
}

}  // namespace volalink::testing
