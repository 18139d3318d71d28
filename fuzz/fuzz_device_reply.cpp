// Every reply of a monitor is outside input. The input's first part checks
// the packet parser on its own: one parse of the bytes in a buffer of a
// given size must agree with the parse of the same bytes arriving in pieces
// through the transport. Then comes a program of method calls (the command
// set's readers, the record transfer, the archive), and the rest plays the
// device behind the control: each raw read takes a size byte (8 n + 1
// bytes) and that piece of the input.

#include <filesystem>

#include "fuzz/fuzz_support.h"
#include "volalink/device_packet.h"
#include "volalink/interface_external.h"
#include "volalink/vola_link.h"

namespace {

// Fuzzes the packet parser and then the whole control from a single input. One splitter feeds
// everything in sequence: the buffer size and parser bytes, the call program, and last the
// replies, which InputDevice draws by reference while the calls run. The program must therefore be
// taken out before the control is opened. Return codes of the calls are ignored, since failure is
// a normal outcome here; returned lengths are checked instead.
class InputDevice : public volalink::interface_external {
 public:
  explicit InputDevice(fuzz::InputSplitter& in) : m_in(in) {}
  int Close() override {
    SetConnected(false);
    return 0;
  }
  int Connect(bool) override {
    SetConnected(true);
    ClearError();
    return 0;
  }
  int Send(const std::uint8_t*, int) override {
    m_nLastError = 0;
    return 0;
  }
  int Receive(std::uint8_t* buffer, int size, int* received) override {
    *received = 0;
    // A size byte of 3 asks for 25 bytes. The added one keeps the request above zero, so with room
    // in the buffer an empty piece means the input has run out.
    const auto piece = m_in.Bytes(std::min<std::size_t>(std::size_t(m_in.U8()) * 8 + 1, std::size_t(size)));
    if (piece.empty()) return Fail(volalink::tx::kReceiveTimeout, "timeout");
    std::copy(piece.begin(), piece.end(), buffer);
    *received = int(piece.size());
    m_nLastError = 0;
    return 0;
  }

 private:
  fuzz::InputSplitter& m_in;
};

// Feeds the parser directly, then lets ReceivePacket read the same bytes from Replay into a second
// buffer of equal size. The parser's final status must map to success, malformed reply or timeout;
// empty input stays at NeedMore and so expects the timeout.
void ParserAgreesUnderSplitReads(std::span<const std::uint8_t> bytes, int bufferSize) {
  const std::size_t n = std::size_t(bufferSize);
  std::vector<std::uint8_t> whole(n), pieced(n);
  volalink::PacketParser parser(whole);
  auto status = volalink::PacketParser::Status::NeedMore;
  for (std::uint8_t b : bytes) {
    status = parser.Feed(b);
    if (status != volalink::PacketParser::Status::NeedMore) break;
  }
  class Replay : public volalink::interface_external {
   public:
    explicit Replay(std::span<const std::uint8_t> b) : m_bytes(b) {}
    int Close() override { return 0; }
    int Connect(bool) override { return 0; }
    int Send(const std::uint8_t*, int) override { return 0; }
    int Receive(std::uint8_t* buffer, int size, int* received) override {
      // The piece length follows from the position, which keeps runs repeatable: with room in the
      // buffer the pieces are 1, 2, 4 and 3 bytes, then 1 again at position 10.
      const std::size_t n = std::min({m_bytes.size() - m_pos, std::size_t(size), std::size_t(1 + m_pos % 5)});
      if (n == 0) return Fail(volalink::tx::kReceiveTimeout, "timeout");
      std::copy_n(m_bytes.begin() + std::ptrdiff_t(m_pos), n, buffer);
      m_pos += n;
      *received = int(n);
      m_nLastError = 0;
      return 0;
    }

   private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_pos = 0;
  } replay(bytes);
  const int rc = replay.ReceivePacket(pieced.data(), bufferSize);
  if (status == volalink::PacketParser::Status::Done) {
    FUZZ_CHECK(rc == 0);
    // The body and the two or four bytes counted beyond it must fit: a 4-byte buffer can hold a
    // long form only with an empty body.
    FUZZ_CHECK(parser.BodyLength() + (parser.LongForm() ? 4 : 2) <= n);
    FUZZ_CHECK(std::equal(whole.begin(), whole.begin() + std::ptrdiff_t(parser.BodyLength()), pieced.begin()));
  } else if (status == volalink::PacketParser::Status::Error) {
    FUZZ_CHECK(rc == volalink::tx::kMalformedReply);
  } else {
    FUZZ_CHECK(rc == volalink::tx::kReceiveTimeout);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputSplitter in(data, size);
  const int bufferSize = 4 + in.U16() % 1100;
  ParserAgreesUnderSplitReads(in.Part(), bufferSize);

  // Pairs of (method, length / 300), then the device's reads.
  const auto program = in.Bytes(2 * (in.U8() % 24));
  volalink::CVolaLink::Options options;
  options.serialGapMs = 0;
  // Each transport made reads on from the same splitter, so a new one continues the reply stream
  // instead of replaying it. The splitter is declared before the control and outlives it.
  options.transport = [&in](const std::string&) { return std::make_unique<InputDevice>(in); };
  volalink::CVolaLink vl(nullptr, options);
  vl.SetTimeouts(1);
  vl.InitInterface("COM1");
  std::vector<std::uint8_t> buffer(70000);
  auto* b16 = reinterpret_cast<std::int16_t*>(buffer.data());
  std::int16_t s[11];
  std::int32_t l[6];
  double d[2];
  std::string text;
  for (std::size_t k = 0; k + 1 < program.size(); k += 2) {
    const std::uint8_t op = program[k];
    const std::int32_t length = std::int32_t(program[k + 1]) * 300;
    // Cleared so that a call which fails before writing its length is not judged by the value a
    // former call left.
    l[0] = 0;
    switch (op % 18) {
      case 0: vl.GetCurrentDateTime(&d[0]); break;
      case 1: vl.GetCurrentPatientNames(&text); break;
      case 2: vl.GetCurrentMonitoringParameters(&s[0], &s[1], &s[2], &s[3], &s[4], &s[5], &s[6], &s[7], &s[8], &s[9], &s[10]); break;
      case 3: vl.GetMeasurementCount(&s[0]); break;
      // Lengths above 32767 wrap in the cast, so negative indexes are tried too: 110 * 300 = 33000
      // becomes -32536.
      case 4: vl.GetMeasurementResults(std::int16_t(length), &d[0], &s[0], &s[1], &s[2], &s[3], &s[4]); break;
      case 5: vl.GetCurrentPatientParameters(&l[0], &l[1], &s[0], &d[0], &d[1]); break;
      case 6: vl.GetDeviceParameters(&text, &s[0], &s[1]); break;
      case 7: vl.GetSignalRecordsNum(&s[0]); break;
      case 8: vl.GetSignalRecordLen(std::int16_t(op / 18), &l[0]); break;
      // The quotient picks record 0 to 14: an op of 45 gives method 9 and record 2.
      case 9:
        vl.GetSignalRecord(std::int16_t(op / 18), b16, length, &l[0]);
        FUZZ_CHECK(l[0] >= 0 && l[0] <= length);
        break;
      case 10:
        vl.ReadPatientCard(b16, length, &l[0]);
        FUZZ_CHECK(l[0] <= length);
        break;
      case 11: vl.ReadMonitorInfo(b16, length, &l[0]); break;
      case 12: vl.ReadRealtimeECGSignalPart(b16, length, &l[0], 1, 1, 1, 0); break;
      case 13: vl.GetBatteryVoltageMillivolts(&s[0]); break;
      case 14: FUZZ_CHECK(vl.GetDeviceAnswerStr().size() <= 510); break;
      case 15: {
        // The count goes in as the room offered and must not come back larger; a length of 2100
        // offers 100.
        std::int16_t count = std::int16_t(length % 2000);
        vl.GetRawData(buffer.data(), &count);
        FUZZ_CHECK(count >= 0 && count <= length % 2000);
        break;
      }
      case 16:
        vl.SaveMonitoringArchiveToFile((fuzz::ScratchFolder() / "archive.ini").string());
        fuzz::ClearScratch();
        break;
      case 17: vl.GetLastErrorMessage(); break;
    }
  }
  return 0;
}
