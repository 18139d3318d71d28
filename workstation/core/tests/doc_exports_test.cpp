// The text exports, compared byte for byte with the expected files.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/text.h"
#include "record_fixtures.h"

namespace fs = std::filesystem;
using namespace fixtures;

namespace {

// Each test gets a freshly written record of three leads, already opened, and a save dialog that
// answers with out.txt in the same temporary directory. The exports run through the document, and
// Written() gives back what they left on disk.
class Export : public ::testing::Test {
 protected:
  void SetUp() override {
    RecordFileSpec spec;
    spec.startTime = LocalTimeOf(2024, 5, 6, 10, 0);
    // 2400 frames are six seconds at 400 a second. Each value tells its own frame and lead: frame
    // 999 of lead 2 holds 9992. The pattern starts again at frame 1000, which keeps the values
    // within 16 bits.
    std::vector<std::int16_t> samples(2400 * 3);
    for (std::size_t f = 0; f < 2400; ++f)
      for (std::size_t c = 0; c < 3; ++c) samples[f * 3 + c] = static_cast<std::int16_t>((f % 1000) * 10 + c);
    path = dir / "exp.kx7";
    ASSERT_TRUE(WriteRecordFile(path, spec, samples));
    ASSERT_TRUE(doc.OnOpenDocument(path));
    // No analysis file lies beside the record, so opening it asks for a calculation. That request
    // is taken out here, and the messages are cleared, so that a test counts only what its export
    // says.
    h.DispatchCalcRequests();
    h.prompt.messages.clear();
    h.prompt.savePath = dir / "out.txt";
  }
  // Read as raw bytes so that the \r\n line ends are compared too.
  std::string Written() const {
    const std::vector<std::uint8_t> bytes = ReadBytes(dir / "out.txt");
    return std::string(bytes.begin(), bytes.end());
  }

  TempDir dir;
  fs::path path;
  DocHarness h;
  CQuorvelDoc& doc = *h.doc;
};

// The three ST values less their iso values are 6, -3 and 0; the export writes them times five, as
// 30, -15 and 0.
QrsBeatRecord ExportBeat(std::int32_t pos, std::int32_t rr, std::int32_t cls, std::int32_t slot) {
  QrsBeatRecord b = Beat(pos, rr);
  b.nClass = cls;
  b.nShab = slot;
  b.nIso[0] = 4, b.nIso[1] = 6, b.nIso[2] = -2;
  b.nST[0] = 10, b.nST[1] = 3, b.nST[2] = -2;
  return b;
}

}  // namespace

TEST_F(Export, IntervalogramLines) {
  // Positions become seconds at 400 a second, so 1601 is written as 4.003. The interval of 60 on
  // the first beat comes out as 100.
  doc.m_listQRS = {ExportBeat(400, 60, BeatClass::Normal, 0), ExportBeat(800, 1000, BeatClass::Ventricular, 5),
                   ExportBeat(1200, 1000, BeatClass::Normal, 0), ExportBeat(1601, 1002, BeatClass::Artefact, 39),
                   ExportBeat(2000, 998, BeatClass::Supraventricular, QrsBeatRecord::kShabNone)};
  // A noisy beat is written like the artefact: 0 in the OK column and zeros for all three J80
  // values, whatever the beat holds.
  doc.m_listQRS[2].nFlags = QrsBeatRecord::kFlagAllNoisy;
  // The number in the type column is the place in the display order counted from 1, not the slot:
  // slot 5 is written as 01 and slot 0 as 06. A beat without a slot gets 00.
  std::swap(doc.m_nShabOrder[0], doc.m_nShabOrder[5]);  // slot 5 shown first
  doc.OnExportRR();
  EXPECT_EQ(Written(),
            "Time\t R-R\t OK?\t Tip\t J80\t  J80\t  J80\r\n"
            "1.000\t 100\t 1\t ?N_06\t 30\t  -15\t  0\r\n"
            "2.000\t 1000\t 1\t iV_01\t 30\t  -15\t  0\r\n"
            "3.000\t 1000\t 0\t pV_06\t 0\t  0\t  0\r\n"
            "4.003\t 1002\t 0\t NA_40\t 0\t  0\t  0\r\n"
            "5.000\t 998\t 1\t AS_00\t 30\t  -15\t  0\r\n");
}

TEST_F(Export, EcgWindowAroundThePosition) {
  doc.m_nCurPos = 1000;
  // Three frames around position 1000 are 999, 1000 and 1001. The sample pattern restarts at 1000,
  // so the rows begin with 9990, 0 and 10.
  doc.m_nWindow = 3;
  doc.OnExportEcg();
  EXPECT_EQ(Written(),
            "400Hz   200px/mv\r\n"
            "0\t 9990\t 9991\t 9992\t\r\n"
            "1\t 0\t 1\t 2\t\r\n"
            "2\t 10\t 11\t 12\t\r\n");
}

TEST_F(Export, BloodPressureValuesAndTheTraceDumps) {
  ASSERT_EQ(setenv("VELMORA_HOME", dir.path().c_str(), 1), 0);
  // One minute after 10:00 gives 10:01; 3630 seconds give 11:00, as the odd 30 seconds are not
  // written.
  doc.m_listAD = {Measurement(400 * 60, 120, 80), Measurement(400 * 3630, 131, 92)};
  std::vector<std::int16_t> curve;
  // Eighteen values put line breaks after the first and the seventeenth; the closing -2 tests the
  // sign in both dumps.
  for (int i = 1; i <= 18; ++i) curve.push_back(static_cast<std::int16_t>(i == 18 ? -2 : i));
  // Index 2 ends up in the file names as 003, counted from 1.
  doc.OnExportBP(curve, 2);
  EXPECT_EQ(Written(), "06.05.2024 10:01\t 120\t 80\r\n06.05.2024 11:00\t 131\t 92\r\n");
  const std::vector<std::uint8_t> raw = ReadBytes(dir / "exp_003.bp");
  // Two bytes a value, low byte first: 1 is 01 00 and -2 is FE FF.
  ASSERT_EQ(raw.size(), 36u);
  EXPECT_EQ(raw[0], 1);
  EXPECT_EQ(raw[1], 0);
  EXPECT_EQ(raw[34], 0xFE);
  EXPECT_EQ(raw[35], 0xFF);
  const std::vector<std::uint8_t> text = ReadBytes(dir / "exp_003.h");
  EXPECT_EQ(std::string(text.begin(), text.end()), "1,\r\n2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,\r\n-2,");
  // The environment belongs to the whole process, so tests run later would otherwise inherit this
  // directory.
  unsetenv("VELMORA_HOME");
}

TEST_F(Export, NothingToWriteOrNowhereToWrite) {
  // With no measurements the user is told before any save dialog appears.
  doc.OnExportBP();
  ASSERT_EQ(h.prompt.messages.size(), 1u);
  EXPECT_EQ(h.prompt.messages[0].text, "Нет данных артериального давления");
  EXPECT_EQ(h.prompt.saveDialogs, 0);

  // Cancel writes nothing.
  h.prompt.savePath.reset();
  doc.OnExportRR();
  EXPECT_FALSE(fs::exists(dir / "out.txt"));

  // A file that cannot be written.
  h.prompt.savePath = dir / "missing" / "out.txt";
  doc.OnExportEcg();
  // Two messages in all: the one about missing pressure data and this one. The cancelled export
  // between them said nothing.
  ASSERT_EQ(h.prompt.messages.size(), 2u);
  EXPECT_EQ(h.prompt.messages[1].text, "Файл  занят");
  EXPECT_EQ(h.prompt.messages[1].caption, "Проблема");
}
