#pragma once
// The simulated antenna and recorders, in process, for tests and
// demonstration. SimAntenna is a LinkPort: it keeps a virtual clock (reads
// that wait and the link's pauses advance it instead of sleeping), tracks
// the baud rate (a 0x00 at 300 baud is the break back to command mode),
// answers the antenna's own commands (inquiry, name request, connect,
// transparent, disconnect) and in transparent mode hands every frame to
// the connected SimRecorder, whose replies (type 'B', the command echoed)
// come back after their delays.
//
// SimRecorder answers every recorder command from its state: clock,
// patient area, state bits, battery, stop reason, duration, identity,
// parameter block, the blood-pressure module (when it has one), the ECG
// memory image (command 20: a frame, then the chunk and its CRC, either
// straight after the frame or after a gap) and the blood-pressure memory
// (command 44), and the live stream after command 16 (or 28). Fault knobs make it
// stay silent, answer late or short, corrupt a CRC or a frame, announce the
// wrong chunk or cut a chunk short.

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "workstation/recorder/link_frame.h"
#include "workstation/recorder/link_port.h"
#include "workstation/recorder/recorder_commands.h"

namespace simrecorder {

struct Faults {
  // Memory reading: chunk data straight after its frame, or after a gap
  // (and requests answered only after `requestDelayMs`).
  enum class Timing { Direct, Gap };
  Timing timing = Timing::Direct;
  int gapMs = 150;
  int requestDelayMs = 5;
  // The next chunk follows unasked after each one.
  bool streamChunks = false;
  // The next requests of a command that go unanswered (counts down).
  std::map<int, int> silentTries;
  // Replies sent late (ms, every time) and replies cut to a payload length.
  std::map<int, int> lateReplyMs;
  std::map<int, int> shortReply;
  // Once each: a bad CRC, a wrong chunk number announced, a chunk cut
  // short, a frame with a bad check byte.
  std::set<int> badCrcChunks, wrongAnnounceChunks, shortChunks, badCrcBlocks;
  std::set<int> badFrameOnce;  // commands
  // Chunks from this number on are never answered (-1: all are).
  int silentFromChunk = -1;
  // Time the clear commands take.
  int clearEcgMs = 15000;
  int clearBpMs = 2500;
};

struct RecorderState {
  std::array<std::uint8_t, 6> address{0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
  std::string name = "QUORVEL-7 AD";  // Windows-1251 bytes
  bool inReach = true;
  std::array<std::uint8_t, 8> clock{};
  std::array<std::uint8_t, 32> patientArea{};
  std::array<std::uint8_t, 7> startClock{0, 30, 9, 1, 3, 0xD9, 0x07};
  std::uint8_t bits = 0;
  std::uint16_t battery = 1800;
  std::uint8_t stopReason = 2;
  std::uint16_t duration5s = 0xFFFF;
  std::uint16_t serial = 1234;
  std::string version = "v7.12";
  std::array<int, 3> firmwareDate{15, 6, 2009};  // day, month, year
  std::uint16_t firmwareUnits = 0;
  BPParamBlock params = BPParamBlock::Defaults();
  bool bpModule = true;
  std::array<std::uint8_t, 32> modulePatient{};
  std::array<std::uint8_t, 8> moduleClock{};
  int maxCuff = 0;
  std::vector<std::uint8_t> ecgImage;  // whole 512-byte blocks
  std::vector<std::uint8_t> bpImage;   // whole 512-byte blocks
  bool live = false;
  // The live stream's samples (interleaved, looped, 12-bit range); empty:
  // a built-in ECG-like trace at 75 beats a minute.
  std::vector<std::int16_t> liveSignal;
  std::vector<int> received;           // every command answered or not, in order
};

class SimRecorder {
 public:
  SimRecorder();
  RecorderState state;
  Faults faults;

  struct Emission {
    std::int64_t delayMs = 0;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Emission> Handle(std::uint8_t command, std::span<const std::uint8_t> payload);
  // Live stream bytes for the instants from `fromInstant` up to `toInstant`.
  std::vector<std::uint8_t> LiveBytes(std::int64_t fromInstant, std::int64_t toInstant);
  // The sample of `channel` the live stream sends at `instant`.
  std::int16_t LiveSample(std::int64_t instant, int channel) const;

 private:
  std::vector<Emission> Chunk(int chunk, std::int64_t delayMs);
};

// A frame of type `type`, any payload length.
std::vector<std::uint8_t> ReplyFrame(std::uint8_t type, std::uint8_t command, std::span<const std::uint8_t> payload);

class SimAntenna : public LinkPort {
 public:
  explicit SimAntenna(std::string serial = "PLRBT001");
  ~SimAntenna() override;

  // Recorders in the air; the antenna does not own them.
  void AddRecorder(SimRecorder* recorder);
  // No FTDI device at all, or devices of other serials only.
  void SetPresent(bool present) { m_present = present; }
  void SetOtherSerials(std::vector<std::string> serials) { m_other = std::move(serials); }
  bool Transparent() const;
  int OpenCount() const;
  // The live stream comes at the recorder's own pace in real time (for a
  // window that shows it), not as fast as it is read.
  void SetRealTimeLive(bool on);

  std::vector<std::string> ListSerials() override;
  bool Open(const std::string& serial) override;
  void Close() override;
  bool IsOpen() const override;
  bool SetBaudRate(int baud) override;
  bool SetLine8N1(bool rtsCts) override;
  void SetTimeouts(int readMs, int writeMs) override;
  int ReadTimeout() const override;
  std::size_t Read(std::uint8_t* buffer, std::size_t n) override;
  std::size_t Write(const std::uint8_t* bytes, std::size_t n) override;
  void Purge() override;
  std::int64_t NowMs() override;
  void SleepMs(int ms) override;

 private:
  struct Segment {
    std::int64_t at = 0;
    std::vector<std::uint8_t> bytes;
    std::size_t pos = 0;
  };
  void HandleFrame();
  void Emit(std::int64_t delayMs, std::vector<std::uint8_t> bytes);
  void GenerateLive();
  SimRecorder* Find(std::span<const std::uint8_t> address);

  mutable std::mutex m_mutex;
  std::string m_serial;
  std::vector<std::string> m_other;
  bool m_present = true;
  bool m_open = false;
  int m_baud = 0;
  int m_readMs = 200;
  bool m_commandMode = true;
  std::int64_t m_now = 0;
  std::deque<Segment> m_out;
  LinkRx m_rx;
  std::vector<SimRecorder*> m_recorders;
  SimRecorder* m_connected = nullptr;
  std::int64_t m_liveStartMs = 0, m_liveInstants = 0;
  int m_openCount = 0;
  bool m_realTimeLive = false;
};

}  // namespace simrecorder
