// Whole runs of the converter on generated monitor files: argument rules,
// every output's bytes, failures and the patient list.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "monprog/patients/our_fio.h"
#include "platform/archive.h"
#include "platform/fileio.h"
#include "platform/oletime.h"
#include "platform/text.h"
#include "recconv/recconv_run.h"
#include "recconv/tests/test_console.h"
#include "tools/ecgfile/ecg_file_writer.h"
#include "workstation/core/bp_list_file.h"
#include "workstation/core/record_header.h"

namespace {

namespace fs = std::filesystem;

const platform::DateTime kStart{2024, 3, 14, 10, 30, 0};

// A file that can't be read gives an empty vector, so a size check on the result fails instead of
// the helper.
std::vector<std::uint8_t> Bytes(const fs::path& p) { return platform::ReadFileBytes(p).value_or(std::vector<std::uint8_t>{}); }

std::int64_t Local(int y, int mo, int d, int h, int mi, int s = 0) {
  return *platform::MakeLocalTime({y, mo, d, h, mi, s});
}

// Gives each test its own folder with a generated monitor file and a patient list, so no run
// touches a real list. A test changes m_card and m_opt first, then calls Input to write the file
// and Run to convert it. Afterwards it looks at the output files and at the console of the last
// run.
class RecconvRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests that run at the same time apart.
    m_dir = fs::temp_directory_path() /
            ("recconv_run_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
    m_env.patientList = m_dir / "Patients.ini";
    m_card.SetText1("Кардиология");
    // The sleep start is later than the recording's 10:30 start and the sleep end is earlier in
    // the day, so the end has to fall on the next date.
    m_card.SetSleepStart(std::make_pair(22, 0));
    m_card.SetSleepEnd(std::make_pair(7, 0));
  }
  void TearDown() override { fs::remove_all(m_dir); }

  // Frames with distinct values per channel.
  std::vector<std::int16_t> Frames(std::size_t count) const {
    std::vector<std::int16_t> f(count * 3);
    // The values are multiples of 16, so the record's shift by 4 loses nothing: frame 5 has 80,
    // -80 and 1600, stored as 5, -5 and 100 at the reference gain.
    for (std::size_t i = 0; i < count; ++i) {
      f[3 * i] = std::int16_t(16 * (i % 200));
      f[3 * i + 1] = std::int16_t(-16 * (i % 100));
      f[3 * i + 2] = std::int16_t(1600);
    }
    return f;
  }

  // The default is four full blocks, so no padding follows. The name is fixed: a second call
  // replaces the first file, and m_frames holds the frames last written.
  fs::path Input(std::size_t frames = 339 * 4) {
    const fs::path in = m_dir / "monitor.ecg";
    m_frames = Frames(frames);
    EXPECT_TRUE(ecgfile::WriteEcgFile(in, m_frames, kStart, m_card, m_opt));
    return in;
  }

  int Run(std::vector<std::string> args, std::string keys = {}) {
    // A new console for each run: output and key counts never include an earlier run. With no keys
    // given, each key read meets the end of input.
    m_console = ScriptedConsole(std::move(keys));
    return RunRecconv(args, m_console, m_env);
  }

  // Lists folders and dot files too, so a leftover temporary file makes a comparison fail. Sorted
  // because directory order is unspecified.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(m_dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path m_dir;
  RecconvEnvironment m_env;
  PatientCard m_card = ecgfile::DefaultCard();
  ecgfile::EcgFileOptions m_opt;
  std::vector<std::int16_t> m_frames;
  ScriptedConsole m_console;
};

// The closing lines, printed after success and failure alike; the program then waits for a key.
const std::string kEnd = "========================================\nНажмите любую кнопку...\n";

TEST_F(RecconvRun, TooFewArgumentsPrintUsageAndEndWithOne) {
  EXPECT_EQ(Run({"only.ecg"}), 1);
  EXPECT_TRUE(m_console.output.starts_with(
      "Считыватель формата *.ecg\nВерсия 1.8.4\n========================================\n"
      "Недостаточно аргументов для работы!\nПравильный вызов:\n"));
  EXPECT_TRUE(m_console.Printed("  /dACC - отключение вывода данных в файл *.acc ( файл с данными акселерометра )\n"));
  EXPECT_TRUE(m_console.output.ends_with(kEnd));
  // The single read is the wait at the end.
  EXPECT_EQ(m_console.keyReads, 1);
}

TEST_F(RecconvRun, MissingInputAndUncreatableOutputs) {
  EXPECT_EQ(Run({(m_dir / "none.ecg").string(), (m_dir / "x.kx7").string()}), 1);
  EXPECT_TRUE(m_console.Printed("Ошибка при открытии файла \"" + (m_dir / "none.ecg").string() + "\"\n"));
  EXPECT_TRUE(m_console.output.ends_with(kEnd));

  const fs::path in = Input();
  // The name ends in ".kx7", so this is record mode, but its folder does not exist.
  EXPECT_EQ(Run({in.string(), (m_dir / "no" / "x.kx7").string()}), 1);
  EXPECT_TRUE(m_console.Printed("Ошибка при открытии файла \"" + (m_dir / "no" / "x.kx7").string() + "\"\n"));
  // Without that ending the name is taken as a folder. The converter does not create it, so
  // opening the first file in it fails.
  EXPECT_EQ(Run({in.string(), (m_dir / "nofolder").string()}), 1);
  EXPECT_TRUE(m_console.Printed("Ошибка при открытии/создании файла \"" +
                                (m_dir / "nofolder" / "PatientData.epo").string() + "\"\n"));
  // Neither an output nor a temporary file stays behind after the failed runs.
  EXPECT_EQ(Files(), (std::vector<std::string>{"monitor.ecg"}));
}

// Record mode needs a name that ends in exactly ".kx7", in lower case, with something before it.
// Other names are folders for the lead files.
TEST_F(RecconvRun, OutputNameDecidesTheMode) {
  const fs::path in = Input();
  const fs::path cwd = fs::current_path();
  struct Case {
    std::string out;
    bool record;
  };
  for (const Case& c : {Case{"a.kx7", true}, Case{"b.KX7", false}, Case{".kx7", false}, Case{"c.kx7x", false}}) {
    const fs::path out = m_dir / c.out;
    // A folder must exist before the run, as the converter does not make one.
    if (!c.record) fs::create_directories(out);
    // A bare ".kx7" becomes a folder name only when given without a folder.
    const std::string arg = c.out == ".kx7" ? ".kx7" : out.string();
    // The bare name is relative, so the working directory has to be the one where the folder was
    // made.
    if (c.out == ".kx7") fs::current_path(m_dir);
    EXPECT_EQ(Run({in.string(), arg}), 0) << c.out;
    EXPECT_EQ(fs::is_regular_file(out), c.record) << c.out;
    EXPECT_EQ(fs::exists(out / "PatientData.epo"), !c.record) << c.out;
  }
  // Restored before TearDown deletes the folder, which would otherwise still be the working
  // directory for later tests.
  fs::current_path(cwd);
}

TEST_F(RecconvRun, RecordFileBytes) {
  m_opt.deviceText = "QEN7";
  m_opt.deviceNumber = 4021;
  m_opt.gain = 40960;  // twice the reference gain
  m_opt.eventFrames = {339 * 2};
  m_opt.gaps = {{3, 400}};  // one second missing before block 3
  const fs::path in = Input(339 * 4);
  const fs::path out = m_dir / "study.kx7";
  // Of the four switches two take effect: "/d2" turns channel 2 off and "/dF" the filter. "/D1"
  // and "/d3x" are passed over without an error.
  ASSERT_EQ(Run({in.string(), out.string(), "/d2", "/dF", "/D1", "/d3x"}), 0);

  const auto rec = Bytes(out);
  // Four blocks and the 400 inserted frames make 1756 frames of 6 bytes each.
  ASSERT_EQ(rec.size(), kRecordHeaderSize + (339 * 4 + 400) * 6);
  EXPECT_EQ(rec[0], 0xFF);
  // Device text and number each stand in the header twice, as 12 bytes filled up with zeros.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&rec[64]), 12), std::string("QEN7\0\0\0\0\0\0\0\0", 12));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&rec[96]), 12), std::string("4021\0\0\0\0\0\0\0\0", 12));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&rec[576]), 12), std::string("4021\0\0\0\0\0\0\0\0", 12));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&rec[592]), 12), std::string("QEN7\0\0\0\0\0\0\0\0", 12));
  EXPECT_EQ(rec[512], 2);
  EXPECT_EQ(rec[513], 1);
  // Header bytes that nothing is written to stay 0xFF; the indexes lie at the edges of the written
  // fields.
  for (std::size_t i : {1u, 63u, 76u, 95u, 108u, 511u, 514u, 575u, 604u, 607u, 764u, 1023u})
    EXPECT_EQ(rec[i], 0xFF) << i;
  // Event table: AA 00, one entry (block 2 starts at 678 samples: 1 s -> 0 units).
  EXPECT_EQ(rec[0x400], 0xAA);
  EXPECT_EQ(rec[0x401], 0x00);
  EXPECT_EQ(std::vector<int>(rec.begin() + 0x402, rec.begin() + 0x407), (std::vector<int>{0xAA, 2, 0, 0, 0}));
  // The byte after the one entry is still fill, so the table ends here.
  EXPECT_EQ(rec[0x407], 0xFF);
  EXPECT_EQ(rec[0x3BFF], 0xFF);
  EXPECT_EQ(platform::LoadU16(&rec[0x3C04]), 5);

  // Samples: channel 1 scaled (v * 40960 / 20480) >> 4, channel 2 off ("/d2"),
  // channel 3 on (the other switches differ in case or length).
  const std::int16_t* s = reinterpret_cast<const std::int16_t*>(&rec[kRecordHeaderSize]);
  // Frame 1 of channel 1 is 16: doubled by the gain to 32, then shifted to 2. Channel 3 is 1600,
  // giving 3200 and then 200.
  for (std::size_t i = 0; i < 339 * 3; ++i) {
    ASSERT_EQ(s[3 * i], std::int16_t((m_frames[3 * i] * 2) >> 4)) << i;
    ASSERT_EQ(s[3 * i + 1], 0);
    ASSERT_EQ(s[3 * i + 2], 200);
  }
  for (std::size_t i = 339 * 3; i < 339 * 3 + 400; ++i)
    for (int c = 0; c < 3; ++c) ASSERT_EQ(s[3 * i + std::size_t(c)], 0) << i;  // the gap
  // The first frame of block 3, directly behind the gap: frame 1017 + 400 = 1417.
  EXPECT_EQ(s[3 * (339 * 3 + 400) + 2], 200);

  EXPECT_TRUE(m_console.Printed("Считано блоков ЭКГ: 4\nСчитано отметок пациента: 1\nПотерянных отсчетов: 400\n"));
  EXPECT_TRUE(m_console.Printed("Активность пациента сохранена в файле: " + (m_dir / "study.acc").string() + "\n"));
  // The card has blood pressure off, so the BP stage is not run and no "ad" file appears below.
  EXPECT_FALSE(m_console.Printed("Начало разбора АД"));
  EXPECT_EQ(Files(), (std::vector<std::string>{"monitor.ecg", "study.acc", "study.kx7"}));
}

TEST_F(RecconvRun, PatientBlockFromTheCard) {
  const fs::path in = Input();
  const fs::path out = m_dir / "p.kx7";
  ASSERT_EQ(Run({in.string(), out.string()}), 0);
  const auto rec = Bytes(out);
  // The patient block starts at byte 608 of the record header.
  const PatientRecord p = PatientRecord::Decode(&rec[608]);
  EXPECT_EQ(p.Name(), "Тестовый Пациент");
  EXPECT_EQ(p.Department(), "Кардиология");
  EXPECT_EQ(p.Anamnesis(), "");
  EXPECT_EQ(p.nSex, 1);
  EXPECT_EQ(p.nStartTime, Local(2024, 3, 14, 10, 30));
  EXPECT_EQ(p.dtBirth, platform::ToOleDate({1970, 1, 1, 0, 0, 0}));
  EXPECT_EQ(p.nHeight, 175);
  EXPECT_EQ(p.nWeight, 80);
  EXPECT_EQ(p.nSleepStart, Local(2024, 3, 14, 22, 0));
  // 07:00 comes before the 22:00 start, so it is placed on the following day.
  EXPECT_EQ(p.nSleepEnd, Local(2024, 3, 15, 7, 0));
  // These thirty bytes must be zeros, unlike the 0xFF fill in other unused parts of the header.
  EXPECT_EQ(std::vector<int>(rec.begin() + 608 + 118, rec.begin() + 608 + 148), std::vector<int>(30, 0));

  // The workstation's decoder reads it as a layout-P block.
  PatientRecord decoded = DocumentDefaultPatient();
  // Read through the workstation's own header reader as well, which has to recognise the block's
  // layout by itself.
  ReadRecordHeader(rec, decoded);
  EXPECT_EQ(decoded.Name(), "Тестовый Пациент");
  EXPECT_EQ(decoded.nStartTime, p.nStartTime);
}

TEST_F(RecconvRun, SampleRateOfZeroEndsWithOneAndLeavesNoOutput) {
  m_card.SetSampleRate(0);
  const fs::path in = Input();
  EXPECT_EQ(Run({in.string(), (m_dir / "r.kx7").string()}), 1);
  EXPECT_TRUE(m_console.Printed("Частота дискретизации 0 Гц в карте пациента не поддерживается\n"));
  EXPECT_TRUE(m_console.output.ends_with(kEnd));
  // The refusal leaves neither a record nor a temporary file.
  EXPECT_EQ(Files(), (std::vector<std::string>{"monitor.ecg"}));
}

// These runs don't pass "/dF": with no coefficients for the rate the filter is left out, and the
// conversion still succeeds. Each sample must then be exactly the input shifted by 4.
TEST_F(RecconvRun, RatesWithoutAFilterAreConvertedUnfiltered) {
  for (std::uint16_t rate : {250, 128, 1000}) {
    m_card.SetSampleRate(rate);
    const fs::path in = Input();
    const fs::path out = m_dir / "r.kx7";
    ASSERT_EQ(Run({in.string(), out.string()}), 0) << rate;
    const auto rec = Bytes(out);
    ASSERT_EQ(rec.size(), kRecordHeaderSize + m_frames.size() * 2) << rate;
    for (std::size_t i = 0; i < m_frames.size(); ++i)
      ASSERT_EQ(platform::LoadI16(&rec[kRecordHeaderSize + 2 * i]), m_frames[i] >> 4) << rate << " " << i;
  }
}

TEST_F(RecconvRun, NoUsableEcgBlockEndsWithOneAndLeavesNothing) {
  // Blood pressure is on and has an entry, to show that no BP file is left either when the ECG
  // gives nothing.
  m_card.bytes[PatientCard::kOffBpOn] = 1;
  m_opt.bp = {{500, 70, 120, 80, 0, 1}};
  m_opt.monitoringId = 0x1111;
  // Header and card agree, so the identifier warning does not come up; the blocks alone are
  // changed to another identifier below.
  m_opt.cardMonitoringId = 0x1111;
  std::vector<std::uint8_t> file = ecgfile::BuildEcgFile(Frames(339 * 6), kStart, m_card, m_opt);
  for (std::size_t k = 0; k < 6; ++k) platform::StoreU16(&file[ecgfile::EcgBlockOffset(k)], 0x2222);
  const fs::path in = m_dir / "monitor.ecg";
  ASSERT_TRUE(platform::WriteFileAtomic(in, file));
  fs::create_directories(m_dir / "leads");
  // Record mode and folder mode must both clean up.
  for (const fs::path& out : {m_dir / "r.kx7", m_dir / "leads"}) {
    EXPECT_EQ(Run({in.string(), out.string()}), 1) << out;
    EXPECT_TRUE(m_console.Printed("Неправильный идентификатор мониторирования блока: 2222 вместо 1111\n"));
    EXPECT_TRUE(m_console.Printed("В файле нет пригодных блоков ЭКГ"));
    EXPECT_FALSE(m_console.Printed("Готово"));
    EXPECT_TRUE(m_console.output.ends_with(kEnd));
  }
  // The folder was there before the run, so it stays, but with no files in it.
  EXPECT_EQ(Files(), (std::vector<std::string>{"leads", "monitor.ecg"}));
  EXPECT_TRUE(fs::is_empty(m_dir / "leads"));
}

TEST_F(RecconvRun, BlocksLeftUnreadAfterTheBadRunAreCounted) {
  // The 25 blocks divide into 2 good, 11 bad and 12 unread. The eleventh bad block in a row ends
  // the stage, and the bad ones are not part of the unread count.
  std::vector<std::uint8_t> file = ecgfile::BuildEcgFile(Frames(339 * 25), kStart, m_card, m_opt);
  // Eleven bad blocks after two good ones end the stage; twelve follow.
  for (std::size_t k = 2; k < 13; ++k) platform::StoreU16(&file[ecgfile::EcgBlockOffset(k)], 0);
  const fs::path in = m_dir / "monitor.ecg";
  ASSERT_TRUE(platform::WriteFileAtomic(in, file));
  ASSERT_EQ(Run({in.string(), (m_dir / "r.kx7").string()}), 0);
  EXPECT_TRUE(m_console.Printed("Считано блоков ЭКГ: 2\nНе прочитано блоков ЭКГ после сбойных: 12\n"));

  // With nothing left unread, the line is not printed at all.
  ASSERT_EQ(Run({Input(339 * 3).string(), (m_dir / "r.kx7").string()}), 0);
  EXPECT_FALSE(m_console.Printed("Не прочитано"));
}

TEST_F(RecconvRun, SavedLineOnlyAfterTheActivityFileWasWritten) {
  const fs::path in = Input();
  // A folder with the activity file's name lets the temporary file be written but not moved into
  // place.
  fs::create_directories(m_dir / "r.acc");  // the rename over it fails
  // A failed activity file does not fail the run: the result is 0 and the record is kept.
  ASSERT_EQ(Run({in.string(), (m_dir / "r.kx7").string()}), 0);
  EXPECT_FALSE(m_console.Printed("Активность пациента сохранена"));
  EXPECT_TRUE(m_console.Printed("Ошибка при создании файла \"" + (m_dir / "r.acc").string() + "\""));
  // "r.acc" is the folder made above; the temporary activity file is gone.
  EXPECT_EQ(Files(), (std::vector<std::string>{"monitor.ecg", "r.acc", "r.kx7"}));
}

TEST_F(RecconvRun, StaleTemporariesOfTheTargetsAreRemoved) {
  const fs::path in = Input();
  // A temporary name is a dot, the target's name, ".tmp-" and a suffix. The first two belong to
  // this run's targets; the third belongs to another record and must stay.
  for (const char* name : {".r.kx7.tmp-0123456789abcdef", ".r.acc.tmp-00000000000000aa", ".other.kx7.tmp-1"})
    ASSERT_TRUE(platform::WriteFileAtomic(m_dir / name, std::string(100, 'x')));
  ASSERT_EQ(Run({in.string(), (m_dir / "r.kx7").string()}), 0);
  EXPECT_EQ(Files(), (std::vector<std::string>{".other.kx7.tmp-1", "monitor.ecg", "r.acc", "r.kx7"}));
}

TEST_F(RecconvRun, TruncatedMonitorFileIsRefused) {
  const fs::path in = m_dir / "short.ecg";
  // Device header and patient card take 1024 bytes, so 700 bytes end inside the card.
  ASSERT_TRUE(platform::WriteFileAtomic(in, std::string(700, '\0')));
  EXPECT_EQ(Run({in.string(), (m_dir / "r.kx7").string()}), 1);
  EXPECT_TRUE(m_console.Printed("не является файлом монитора"));
  EXPECT_EQ(Files(), (std::vector<std::string>{"short.ecg"}));
}

TEST_F(RecconvRun, AllChannelsOffStillWriteThreeChannelsAndNoActivityFileWithoutValues) {
  m_opt.blockType = ecgfile::kType45;  // blocks without activity values
  // Type 0x45 holds 340 frames in a block, so two blocks are full and need no padding.
  const fs::path in = Input(340 * 2);
  const fs::path out = m_dir / "z.kx7";
  ASSERT_EQ(Run({in.string(), out.string(), "/d1", "/d2", "/d3"}), 0);
  const auto rec = Bytes(out);
  // A channel that is off is stored as zeros, not left out: 680 frames still take 6 bytes each.
  ASSERT_EQ(rec.size(), kRecordHeaderSize + 340 * 2 * 6);
  EXPECT_TRUE(std::all_of(rec.begin() + kRecordHeaderSize, rec.end(), [](std::uint8_t b) { return b == 0; }));
  EXPECT_EQ(Files(), (std::vector<std::string>{"monitor.ecg", "z.kx7"}));
  EXPECT_FALSE(m_console.Printed("Активность"));
}

TEST_F(RecconvRun, ActivityAndBpSideFiles) {
  m_card.bytes[PatientCard::kOffBpOn] = 1;
  // Counters in the file start at 100, so the BP time of 500 becomes 400 in the record.
  m_opt.startCounter = 100;
  // The second entry has error 7 and start flags 4, so it counts as an error, as unscheduled and
  // as patient motion, once in each total.
  m_opt.bp = {{500, 70, 120, 80, 0, 1}, {2000, 66, 140, 95, 7, 4}};
  // 300 is above a byte and would be limited to 255, but the BP stage later sets this value to 0.
  m_opt.activity = {3, 300, 5, 6};
  m_opt.blockType = ecgfile::kType1;  // 339 x 3 channels, u16 activity
  const fs::path in = Input(339 * 4);
  const fs::path out = m_dir / "bp.kx7";
  ASSERT_EQ(Run({in.string(), out.string()}), 0);

  const auto acc = Bytes(m_dir / "bp.acc");
  // A fixed part of 1536 bytes, then one byte for each of the four blocks.
  ASSERT_EQ(acc.size(), 1536u + 4);
  const auto ecg = Bytes(in);
  // The first 1024 bytes are the monitor file's own header and card, copied unchanged.
  EXPECT_TRUE(std::equal(acc.begin(), acc.begin() + 1024, ecg.begin()));
  EXPECT_EQ(std::string(acc.begin() + 1024, acc.begin() + 1036), "accelerometr");
  EXPECT_EQ(acc[1036], 1);
  EXPECT_EQ(platform::LoadU32(&acc[1040]), 339u);
  EXPECT_TRUE(std::all_of(acc.begin() + 1044, acc.begin() + 1536, [](std::uint8_t b) { return b == 0; }));
  // Both measurements lie in the first five blocks: values 1..19 become 0.
  EXPECT_EQ(std::vector<int>(acc.begin() + 1536, acc.end()), (std::vector<int>{3, 0, 0, 0}));

  const BPListLoad list = ParseBPList(Bytes(m_dir / "bp.ad"));
  ASSERT_FALSE(list.damaged);
  ASSERT_EQ(list.list.size(), 2u);
  EXPECT_EQ(list.list[0].nTime, 400);
  EXPECT_EQ(list.list[1].nFlags, S_AD::kFlagExcluded | S_AD::kFlagUnscheduled | S_AD::kFlagMotion);
  EXPECT_TRUE(m_console.Printed("Начало разбора АД\n"));
  EXPECT_TRUE(m_console.Printed("Считано измерений АД: 2\nИз них:\nИзмерений с ошибками: 1\n"
                                "Вне плана: 1\nC наличием движения пациента: 1\n"));
}

TEST_F(RecconvRun, FolderModeLeadFilesAndAbpmCsv) {
  m_card.bytes[PatientCard::kOffBpOn] = 1;
  // Times are 90 s, one hour and two hours after 10:30. They lie beyond the three ECG blocks and
  // are listed all the same.
  m_opt.bp = {{400 * 90, 70, 120, 80, 0, 1}, {400 * 3600, 66, 140, 95, 0, 4}, {400 * 7200, 0, 0, 0, 12, 1}};
  m_opt.gaps = {{1, 100}};
  const fs::path in = Input(339 * 3);
  const fs::path folder = m_dir / "leads";
  fs::create_directories(folder);
  ASSERT_EQ(Run({in.string(), folder.string(), "/d2"}), 0);
  // A channel that is off gets no file here, while a record keeps it as zeros.
  EXPECT_FALSE(fs::exists(folder / "LeadData2.epo"));

  const auto pd = Bytes(folder / "PatientData.epo");
  ASSERT_EQ(pd.size(), 440u);
  EXPECT_EQ(platform::LoadU32(&pd[0]), 0xF01u);
  EXPECT_EQ(platform::LoadU32(&pd[4]), 1u);
  // The name is UTF-16 from byte 8. It has 16 characters, so the terminator is at 8 + 2 * 16 = 40.
  EXPECT_EQ(platform::LoadU16(&pd[8]), u'Т');
  EXPECT_EQ(platform::LoadU16(&pd[8 + 2 * 16]), 0);
  EXPECT_EQ(platform::LoadF64(&pd[408]), platform::ToOleDate({1970, 1, 1, 0, 0, 0}));
  EXPECT_EQ(pd[416], 1);
  EXPECT_EQ(pd[417], 2);
  EXPECT_EQ(platform::LoadU16(&pd[418]), 400);
  EXPECT_EQ(platform::LoadU16(&pd[420]), 16);
  EXPECT_EQ(platform::LoadU32(&pd[424]), 20480u);
  // The length counts the inserted gap: 1017 + 100 = 1117 samples per lead.
  EXPECT_EQ(platform::LoadU32(&pd[428]), 339u * 3 + 100);
  EXPECT_EQ(std::int64_t(platform::LoadU32(&pd[432])), Local(2024, 3, 14, 10, 30));
  EXPECT_EQ(platform::LoadU32(&pd[436]), 0u);

  for (int ch : {1, 3}) {
    const auto lead = Bytes(folder / ("LeadData" + std::to_string(ch) + ".epo"));
    // A 24-byte header, then 2 bytes per sample.
    ASSERT_EQ(lead.size(), 24u + (339 * 3 + 100) * 2) << ch;
    EXPECT_EQ(platform::LoadU32(&lead[0]), 0xF02u);
    EXPECT_EQ(platform::LoadU32(&lead[4]), 1u);
    EXPECT_EQ(platform::LoadU16(&lead[8]), 400);
    EXPECT_EQ(platform::LoadU16(&lead[10]), 16);
    EXPECT_EQ(platform::LoadU32(&lead[12]), 20480u);
    EXPECT_EQ(platform::LoadU32(&lead[16]), 339u * 3 + 100);
    // The files keep the channel's own number; 3 does not become 2 when channel 2 is off.
    EXPECT_EQ(platform::LoadU16(&lead[20]), ch);
    EXPECT_EQ(platform::LoadU16(&lead[22]), 0);
    // Filtered samples without gain: channel 3 is a constant 1600 after the
    // filter settles; the gap after block 0 is zeros.
    EXPECT_EQ(platform::LoadI16(&lead[24 + 2 * 339]), 0);
    // The gap covers samples 339 to 438. Its last sample is 0 as well as its first, so the
    // filter's decay does not run into it.
    EXPECT_EQ(platform::LoadI16(&lead[24 + 2 * (339 + 99)]), 0);
    if (ch == 3) {
      EXPECT_NEAR(platform::LoadI16(&lead[24 + 2 * 300]), 1600, 1);
    }
  }

  // Tab-separated UTF-16 with a byte order mark and CRLF line ends. Seconds are cut off, so
  // 10:31:30 is shown as 10:31. An entry without a remark has a single space, and a failed
  // measurement keeps its zeros beside its error number.
  std::u16string expected =
      u"\uFEFFДата\tВремя\tСист\tДиаст\tЧСС\tПримечание\r\n"
      u"14.03.2024\t10:31\t120\t80\t70\t \r\n"
      u"14.03.2024\t11:30\t140\t95\t66\tВнеочередной запуск. Двигательные помехи.\r\n"
      u"14.03.2024\t12:30\t0\t0\t0\tОшибка №12\r\n";
  std::vector<std::uint8_t> expectedBytes;
  // The low byte goes first, so the mark U+FEFF is written as FF FE.
  for (char16_t c : expected) {
    expectedBytes.push_back(std::uint8_t(c & 0xFF));
    expectedBytes.push_back(std::uint8_t(c >> 8));
  }
  EXPECT_EQ(Bytes(folder / "ABPM.csv"), expectedBytes);
}

TEST_F(RecconvRun, CardWithoutPatientGetsTheDefaults) {
  m_opt.patientPresent = false;
  const fs::path in = Input();
  ASSERT_EQ(Run({in.string(), (m_dir / "n.kx7").string()}), 0);
  const PatientRecord p = PatientRecord::Decode(&Bytes(m_dir / "n.kx7")[608]);
  EXPECT_EQ(p.Name(), "Запуск с монитора");
  EXPECT_EQ(p.Department(), "");
  EXPECT_EQ(p.nSex, 0);
  EXPECT_EQ(p.nHeight, 170);
  EXPECT_EQ(p.nWeight, 70);

  fs::create_directories(m_dir / "f");
  ASSERT_EQ(Run({in.string(), (m_dir / "f").string()}), 0);
  const auto pd = Bytes(m_dir / "f" / "PatientData.epo");
  std::u16string name;
  // Reads two bytes at a time from byte 8 up to the zero that ends the name.
  for (std::size_t i = 8; platform::LoadU16(&pd[i]) != 0; i += 2) name.push_back(char16_t(platform::LoadU16(&pd[i])));
  EXPECT_EQ(name, u"Ручной старт");
}

TEST_F(RecconvRun, IdentifierMismatchWarnsWithALineBreakAndWaits) {
  // The card's identifier now differs from that of the ECG blocks. This is a warning and not a
  // refusal, so the run goes on and returns 0.
  m_opt.cardMonitoringId = 0x1111;
  const fs::path in = Input();
  ASSERT_EQ(Run({in.string(), (m_dir / "m.kx7").string()}), 0);
  EXPECT_TRUE(m_console.Printed("Идентификатор пациента не совпадает с данными ЭКГ!\nВозможно карта пациента была записана повторно, или\n"
                                "мониторирование не было запущено?\nНажмите любую кнопку для продолжения\n" + kEnd +
                                "Начало разбора ЭКГ\n"));
  // One read at the warning and one at the end of the run.
  EXPECT_EQ(m_console.keyReads, 2);
}

TEST_F(RecconvRun, ListedPatientReleasesTheMonitor) {
  OurFIO listed;
  listed.strName = "Тестовый Пациент";
  listed.dtBirth = platform::ToOleDate({1970, 1, 1, 0, 0, 0});
  // Both listed patients have monitor 12 and the same birth date and differ in name alone, so the
  // release must not go by number or date.
  listed.nMonitorNumber = 12;
  listed.strAddress = "ул. Садовая, 5";
  ASSERT_TRUE(WriteToIni(listed, m_env.patientList));
  OurFIO other = listed;
  other.strName = "Другой";
  ASSERT_TRUE(WriteToIni(other, m_env.patientList));

  const fs::path in = Input();
  ASSERT_EQ(Run({in.string(), (m_dir / "l.kx7").string()}), 0);
  OurFIO back;
  // Entries are numbered from 1 in the order they were written.
  ASSERT_TRUE(ReadFromIni(back, m_env.patientList, 1));
  EXPECT_EQ(back.nMonitorNumber, 0);
  // The entry is updated in place: the monitor number is cleared and the address is kept.
  EXPECT_EQ(back.strAddress, "ул. Садовая, 5");
  ASSERT_TRUE(ReadFromIni(back, m_env.patientList, 2));
  EXPECT_EQ(back.nMonitorNumber, 12);
}

}  // namespace
