// A converted record opened by the workstation's record document: patient,
// start, events, samples, measurements and activity.

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "platform/oletime.h"
#include "recconv/recconv_run.h"
#include "recconv/tests/test_console.h"
#include "tools/ecgfile/ecg_file_writer.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/core/shared_locks.h"

namespace {

namespace fs = std::filesystem;

// Follows one small recording through the converter and into the document, so writer and reader
// must agree on the header, the sample order and the side files. The frame count is 142 full
// blocks of 339, so no padding is added to the expected length.
TEST(ConvertedRecord, OpensInTheDocument) {
  const fs::path dir = fs::temp_directory_path() / ("recconv_doc_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);

  // Two minutes at 400 Hz, a patient event at 60 s, two BP results.
  constexpr std::size_t kFrames = 339 * 142;
  std::vector<std::int16_t> frames(kFrames * 3);
  for (std::size_t i = 0; i < kFrames; ++i) {
    // Channel 1 has an 8-frame pulse at the start of each second. Frame 10 is therefore 0 and
    // frame 400 is high again.
    frames[3 * i] = std::int16_t((i % 400) < 8 ? 16000 : 0);
    frames[3 * i + 1] = std::int16_t(-3200);
    frames[3 * i + 2] = std::int16_t(1600);
  }
  PatientCard card = ecgfile::DefaultCard();
  card.bytes[PatientCard::kOffBpOn] = 1;
  ecgfile::EcgFileOptions opt;
  opt.eventFrames = {400 * 60};
  // Each entry holds counter, pulse, systolic, diastolic, error code and start flags.
  opt.bp = {{400 * 30, 64, 118, 76, 0, 1}, {400 * 90, 70, 131, 85, 0, 1}};
  const fs::path in = dir / "m.ecg";
  ASSERT_TRUE(ecgfile::WriteEcgFile(in, frames, {2024, 5, 20, 9, 15, 0}, card, opt));

  ScriptedConsole console;
  RecconvEnvironment env;
  env.patientList = dir / "Patients.ini";
  const fs::path record = dir / "study.kx7";
  // "/dF" turns the filter off, so the samples below can be compared exactly.
  ASSERT_EQ(RunRecconv({in.string(), record.string(), "/dF"}, console, env), 0);

  SharedLocks locks;
  DocumentServices services;
  services.locks = &locks;
  CQuorvelDoc doc(services);
  ASSERT_TRUE(doc.OnOpenDocument(record));
  ASSERT_TRUE(doc.HasRecord());
  EXPECT_EQ(doc.m_patient.Name(), "Тестовый Пациент");
  EXPECT_EQ(doc.m_timeStart, *platform::MakeLocalTime({2024, 5, 20, 9, 15, 0}));
  // The count is in frames, while Samples() is indexed by 3 * frame + channel.
  EXPECT_EQ(doc.m_nSamples, SampleIndex(kFrames));
  const auto samples = doc.Samples();
  EXPECT_EQ(samples[0], 1000);   // 16000 >> 4
  EXPECT_EQ(samples[1], -200);
  EXPECT_EQ(samples[2], 100);
  EXPECT_EQ(samples[3 * 10], 0);
  EXPECT_EQ(samples[3 * 400], 1000);

  ASSERT_EQ(doc.m_listAD.size(), 2u);
  EXPECT_EQ(doc.m_listAD.front().nTime, 400 * 30);
  EXPECT_EQ(doc.m_listAD.back().nSys, 131);

  // Cleared first, so that the one mark counted below comes from AddHeaderMarks.
  doc.m_listMarks.clear();
  doc.AddHeaderMarks();
  // 2000 samples are five seconds at 400 Hz, so the mark lies at 22000, up to five seconds before
  // the block's start.
  ASSERT_EQ(doc.m_listMarks.size(), 1u);
  // Block 70 holds frame 24000; its counter 23730 is 59.3 s: 11 five-second units.
  EXPECT_EQ(doc.m_listMarks[0].nStart, 11 * 2000);
  EXPECT_EQ(doc.m_listMarks[0].nType, 2);

  EXPECT_TRUE(doc.m_actTrend.bPresent);
  doc.OnCloseDocument();
  fs::remove_all(dir);
}

}  // namespace
