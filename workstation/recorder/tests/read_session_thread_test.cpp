// A whole read without a window: the simulated recorder's blood-pressure
// and ECG memory read into a .adf and a .kx7, the record opened by the
// document and compared sample for sample with what the recorder was
// given, over both chunk timings and the link's faults.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/archive.h"
#include "platform/fileio.h"
#include "recorder_fixtures.h"
#include "tools/cuffsynth/adf_builder.h"
#include "tools/simrecorder/sim_memory.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/core/shared_locks.h"
#include "workstation/recorder/memory_read.h"

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

namespace {

// What the simulated recorder is loaded with. `ecg` carries both the memory image and the samples
// that must come out of it; `bp` is the blood-pressure image.
struct Memory {
  simrecorder::EcgMemory ecg;
  Bytes bp;
};

const Memory& TestMemory() {
  // Built once, on first use, and shared by the tests as a constant. A test that needs another
  // image edits a copy.
  static const Memory m = [] {
    Memory mem;
    simrecorder::EcgMemorySpec spec;
    spec.samples = recfix::TestSignal(400 * 150);  // 2.5 minutes: 3 chunks and a part
    spec.start = {5, 10, 8, 14, 3, 2024, 24};
    spec.patientName = "Петрова";
    spec.buttonEvents = {12};
    spec.droppedGroups = {3};
    mem.ecg = simrecorder::BuildEcgMemory(spec);
    cuffsynth::AdfImageSpec bp;
    for (int i = 0; i < 3; ++i) {
      cuffsynth::AdfMeasurement m;
      m.startSeconds = 60u * static_cast<std::uint32_t>(i + 1);
      // A flat trace at a level of its own for each measurement, 0, 100 and 200, so blocks stored
      // in the wrong order would show up in the comparison.
      m.samples.assign(900, static_cast<std::int16_t>(100 * i));
      bp.measurements.push_back(m);
    }
    mem.bp = cuffsynth::BuildAdfImage(bp);
    return mem;
  }();
  return m;
}

struct ReadResult {
  std::vector<ReadOutcome> outcomes;
  Bytes adf;
  std::vector<std::int16_t> samples;
  Bytes header;
};

// Loads the recorder, runs the read and collects what ended up on disk. The ECG samples come
// through the document's own opening code, so a record the workstation could not open leaves them
// empty and fails the checks.
ReadResult Read(recfix::SimLink& s, const recfix::TempFolder& dir) {
  const Memory& mem = TestMemory();
  s.recorder.state.ecgImage = mem.ecg.image;
  s.recorder.state.bpImage = mem.bp;
  ReadResult r;
  const fs::path adf = dir.Path() / "14_03_2024_Petrova.adf";
  const fs::path kx7 = dir.Path() / "14_03_2024_Petrova.kx7";
  r.outcomes = RunHeadlessRead(s.link, s.Device(), dir.Path(), adf, kx7, "1234", 1300000000);
  if (auto bytes = platform::ReadFileBytes(adf)) r.adf = *bytes;
  // Declared before the document, which holds a pointer to it, so that it is destroyed after the
  // document.
  SharedLocks locks;
  CQuorvelDoc doc(DocumentServices{.locks = &locks});
  if (fs::exists(kx7) && doc.OnOpenDocument(kx7)) {
    const auto samples = doc.Samples();
    // Copied while the document is still alive, as it goes out of scope before the result is used.
    r.samples.assign(samples.begin(), samples.end());
    auto bytes = platform::ReadFileBytes(kx7);
    // 15872 bytes are 31 blocks of 512, the header in front of the coded stream.
    r.header.assign(bytes->begin(), bytes->begin() + 15872);
  }
  return r;
}

// The ASSERT lines leave only this function, so after a failure the caller still goes on to its
// remaining checks and cases.
void ExpectTheRecordersMemory(const ReadResult& r, const std::string& what) {
  const Memory& mem = TestMemory();
  // Two outcomes in a fixed order: blood pressure first, then ECG.
  ASSERT_EQ(r.outcomes.size(), 2u) << what;
  EXPECT_TRUE(r.outcomes[0].bp && r.outcomes[0].complete && r.outcomes[0].written) << what;
  EXPECT_TRUE(!r.outcomes[1].bp && r.outcomes[1].complete && r.outcomes[1].written) << what << r.outcomes[1].error;
  // The .adf: the blocks of the table's total, in order (erased memory
  // past the image reads 0xFF).
  ASSERT_EQ(r.adf.size(), static_cast<std::size_t>(r.outcomes[0].total) * 512) << what;
  EXPECT_TRUE(std::equal(mem.bp.begin(), mem.bp.end(), r.adf.begin())) << what;
  EXPECT_TRUE(std::all_of(r.adf.begin() + static_cast<std::ptrdiff_t>(mem.bp.size()), r.adf.end(),
                          [](std::uint8_t b) { return b == 0xFF; }))
      << what;
  // The record: the recorder's header with its serial at 0x240, and the
  // samples the recorder was given, as coded.
  ASSERT_EQ(r.header.size(), 15872u) << what;
  Bytes header(mem.ecg.image.begin(), mem.ecg.image.begin() + 15872);
  // Eight bytes are copied: the four digits and four zeros, so the whole field is overwritten and
  // nothing of the image's own content is left in it.
  std::memcpy(&header[0x240], "1234\0\0\0\0", 8);
  EXPECT_EQ(r.header, header) << what;
  ASSERT_GE(r.samples.size(), mem.ecg.expected.size()) << what;
  // The decoded record may run on past the given samples, by at most 4 * 84 = 336 values. The
  // samples that were given must all be there, unchanged and at the front.
  EXPECT_LE(r.samples.size(), mem.ecg.expected.size() + 4 * 84) << what;
  EXPECT_TRUE(std::equal(mem.ecg.expected.begin(), mem.ecg.expected.end(), r.samples.begin())) << what;
}

// The expected result is the same in each case: a fault may cost repeats, but it must not change a
// byte of the .adf or a sample of the record.
TEST(ReadSessionThread, ReadsTheRecordersMemoryOverEveryTimingAndFault) {
  using F = simrecorder::Faults;
  struct Case {
    const char* what;
    std::function<void(F&)> set;
  } cases[] = {
      {"data straight after the frame", [](F&) {}},
      {"data after a gap, late answers", [](F& f) { f.timing = F::Timing::Gap; }},
      {"next chunk unasked", [](F& f) { f.streamChunks = true; }},
      {"gap and unasked chunks", [](F& f) { f.timing = F::Timing::Gap, f.streamChunks = true; }},
      {"bad CRC on chunks 0 and 2", [](F& f) { f.badCrcChunks = {0, 2}; }},
      {"wrong chunk announced", [](F& f) { f.wrongAnnounceChunks = {1}; }},
      {"short chunk", [](F& f) { f.shortChunks = {2}; }},
      {"short chunk with gap", [](F& f) { f.timing = F::Timing::Gap, f.shortChunks = {0}; }},
      {"bad CRC on blood-pressure blocks", [](F& f) { f.badCrcBlocks = {0, 1, 5}; }},
      {"silent first tries", [](F& f) { f.silentTries = {{20, 2}, {44, 3}}; }},
  };
  for (const Case& c : cases) {
    recfix::SimLink s;
    recfix::TempFolder dir;
    c.set(s.recorder.faults);
    ExpectTheRecordersMemory(Read(s, dir), c.what);
    EXPECT_FALSE(s.link.IsOpen()) << c.what;
    // The closing command has to go out even after a read with faults, and as the last one.
    EXPECT_EQ(s.recorder.state.received.back(), 19) << c.what;  // end of reading
  }
}

// Each case edits the image so that another rule sets the number of blocks to read. The count in
// an 8B image is taken as it stands, low byte first: 7, 0 gives 7. A total of -1 means the
// expected number is worked out from the table.
TEST(ReadSessionThread, BloodPressureTotalRules) {
  struct Case {
    const char* what;
    std::function<void(Bytes&)> edit;
    std::int64_t total;
  } cases[] = {
      {"table end", [](Bytes&) {}, -1},
      {"8B with a count", [](Bytes& b) { b[5] = 'B', b[496] = 7, b[497] = 0; }, 7},
      {"first value ends the table", [](Bytes& b) { std::fill(b.begin() + 512, b.begin() + 1024, 0xFF); }, 11},
      {"value too large", [](Bytes& b) { platform::StoreU32(&b[512 + 16 * 2 + 4], 4194304); }, 8191},
  };
  for (const Case& c : cases) {
    recfix::SimLink s;
    recfix::TempFolder dir;
    // A copy, because the shared image must stay as built for the other tests.
    Bytes bp = TestMemory().bp;
    c.edit(bp);
    s.recorder.state.bpImage = bp;
    const fs::path adf = dir.Path() / "x.adf";
    // An empty .kx7 path leaves out the ECG part, hence the single outcome.
    const auto out = RunHeadlessRead(s.link, s.Device(), dir.Path(), adf, {}, "", 0);
    ASSERT_EQ(out.size(), 1u);
    // Entries are 16 bytes long and begin at byte 512, so the end of the third is read at 512 + 32
    // + 4 = 548. For the oversized value the same sum would give 4194304 / 512 + 2 = 8194, but the
    // total is 8191.
    const std::int64_t expected =
        c.total >= 0 ? c.total : platform::LoadU32(&bp[512 + 16 * 2 + 4]) / 512 + 2;  // end of entry 2
    EXPECT_EQ(out[0].total, expected) << c.what;
    EXPECT_EQ(out[0].done, expected) << c.what;
    EXPECT_EQ(platform::ReadFileBytes(adf)->size(), static_cast<std::size_t>(expected) * 512) << c.what;
  }
}

// A read cut short still ends in a usable record: `complete` is false while `written` is true.
TEST(ReadSessionThread, ARecorderThatFallsSilentGivesAnIncompleteRecord) {
  recfix::SimLink s;
  recfix::TempFolder dir;
  s.recorder.state.ecgImage = TestMemory().ecg.image;
  // Chunks 0 and 1 still arrive. At 32 blocks each they make up the 64 blocks counted as done.
  s.recorder.faults.silentFromChunk = 2;
  const fs::path kx7 = dir.Path() / "r.kx7";
  const auto out = RunHeadlessRead(s.link, s.Device(), dir.Path(), {}, kx7, "1", 0);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_FALSE(out[0].complete);
  EXPECT_EQ(out[0].done, 64);
  EXPECT_EQ(out[0].total, static_cast<std::int64_t>(TestMemory().ecg.image.size() / 512));
  // 77 requests for chunk 2 (the first by the reading step).
  EXPECT_EQ(std::count(s.recorder.state.received.begin(), s.recorder.state.received.end(), 20), 2 + 76);
  // What was read is a record.
  EXPECT_TRUE(out[0].written);
  // Of the 64 blocks the first 31 are header, which leaves 33 * 512 * 8 = 135168 bits of coded
  // stream. At 2000 bits a frame that is 67, so more than 67 frames must have been decoded.
  const std::int64_t streamBits = (64 - 31) * 512 * 8;
  EXPECT_GT(out[0].frames, streamBits / 2000);
  // An existing record is never replaced.
  EXPECT_TRUE(RunHeadlessRead(s.link, s.Device(), dir.Path(), {}, kx7, "1", 0).empty());
}

}  // namespace
