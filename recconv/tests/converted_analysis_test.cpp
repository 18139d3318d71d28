// A generated ECG written as a monitor file, converted and calculated gives
// the record it was generated from and the same beats.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <unistd.h>

#include "platform/fileio.h"
#include "platform/messages.h"
#include "recconv/recconv_run.h"
#include "recconv/record_file_writer.h"
#include "recconv/tests/test_console.h"
#include "tools/ecgfile/ecg_file_writer.h"
#include "tools/ecgsynth/synth_model.h"
#include "tools/ecgsynth/synth_monitor_file.h"
#include "workstation/analysis/thread_raschet.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/core/shared_locks.h"

namespace {

namespace fs = std::filesystem;

std::vector<QrsBeatRecord> Calculate(const std::int16_t* samples, SampleIndex frames) {
  SharedLocks locks;
  DocumentServices services;
  services.locks = &locks;
  CQuorvelDoc doc(services);
  doc.m_pSamples = samples;
  doc.m_nSamples = frames;
  platform::QueuedMessageSink sink;
  CThreadRaschet thread(&doc, &sink, 1);
  thread.Resume();
  thread.Join();
  EXPECT_TRUE(thread.Completed());
  std::vector<QrsBeatRecord> beats;
  std::vector<MarkRecord> marks;
  thread.TakeResults(beats, marks);
  return beats;
}

TEST(MonitorSample, ConvertsBackToTheRecordSampleAtEveryGain) {
  for (std::uint16_t gain : {20480, 10240, 30000, 40960, 65535}) {
    for (int r = -2000; r <= 2000; r += 7) {
      const std::int16_t v = ecgfile::MonitorSample(std::int16_t(r), gain);
      // Out of the monitor's range the sample is limited, never wrapped.
      const int limit = (32767 * int(gain) / 20480) >> 4;
      EXPECT_EQ(RecordSample(v, gain), std::clamp(r, -limit - 1, limit)) << gain << " " << r;
    }
  }
}

std::vector<std::int16_t> RecordSamples(const fs::path& record) {
  const auto bytes = platform::ReadFileBytes(record);
  EXPECT_TRUE(bytes && bytes->size() >= kRecordHeaderSize);
  if (!bytes || bytes->size() < kRecordHeaderSize) return {};
  std::vector<std::int16_t> samples((bytes->size() - kRecordHeaderSize) / 2);
  std::memcpy(samples.data(), bytes->data() + kRecordHeaderSize, samples.size() * 2);
  return samples;
}

// The generator's two outputs of one schedule: its samples (as its record
// writer stores them), and a monitor file that the converter turns into a
// record. Twelve minutes cross the generator's rendering pieces.
TEST(ConvertedMonitorFile, AnalysesLikeTheGeneratedRecord) {
  const fs::path dir = fs::temp_directory_path() / ("recconv_e2e_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);

  ecgsynth::Options options;
  options.minutes = 12;
  options.seed = 5;
  const ecgsynth::Schedule schedule = ecgsynth::MakeSchedule(options);
  const fs::path monitor = dir / "study.ecg";
  ASSERT_TRUE(ecgsynth::WriteSynthMonitorFile(monitor, schedule, options, {2024, 3, 12, 9, 0, 0}));

  ScriptedConsole console;
  RecconvEnvironment env;
  env.patientList = dir / "Patients.ini";
  const fs::path converted = dir / "study.kx7";
  ASSERT_EQ(RunRecconv({monitor.string(), converted.string(), "/dF"}, console, env), 0);

  const std::vector<std::int16_t> expected = ecgsynth::RenderAll(schedule, options, ecgsynth::kRecordPieceFrames);
  std::vector<std::int16_t> got = RecordSamples(converted);
  // The last block is padded to its full length with zero frames.
  ASSERT_GE(got.size(), expected.size());
  EXPECT_TRUE(std::all_of(got.begin() + std::ptrdiff_t(expected.size()), got.end(), [](std::int16_t v) { return v == 0; }));
  got.resize(expected.size());
  std::size_t differing = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) differing += got[i] != expected[i];
  EXPECT_EQ(differing, 0u);

  const auto beatsDirect = Calculate(expected.data(), schedule.frames);
  const auto beatsConverted = Calculate(got.data(), schedule.frames);
  ASSERT_GT(beatsDirect.size(), schedule.beats.size() * 9 / 10);
  ASSERT_EQ(beatsConverted.size(), beatsDirect.size());
  for (std::size_t i = 0; i < beatsDirect.size(); ++i) {
    EXPECT_EQ(beatsConverted[i].nPos, beatsDirect[i].nPos) << i;
    EXPECT_EQ(beatsConverted[i].nClass, beatsDirect[i].nClass) << i;
  }
  fs::remove_all(dir);
}

}  // namespace
