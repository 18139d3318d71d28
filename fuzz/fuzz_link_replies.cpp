// Bytes from the antenna: the frame parser, and every reply record decoded
// from the frames it completes (status, patient area, identity, parameter
// block, the texts shown of them, the blood-pressure block-total rules).

#include "fuzz/fuzz_support.h"
#include "workstation/recorder/link_frame.h"
#include "workstation/recorder/recorder_commands.h"
#include "workstation/recorder/thread_ad.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  LinkRx rx;
  BpTotalScan scan;
  for (std::size_t i = 0; i < size; ++i) {
    if (!ParsePacket(data[i], rx)) continue;
    FUZZ_CHECK(rx.nPayload <= kKeptPayload);
    FUZZ_CHECK(rx.nPayload == std::min<std::size_t>(rx.Length(), kKeptPayload));
    const std::span<const std::uint8_t> p = rx.Payload();
    if (auto s = RecorderStatus::Parse(p)) {
      FUZZ_CHECK(!StatusStateText(*s).empty());
      (void)StatusStartText(*s);
      (void)StatusDurationText(*s);
      (void)BatteryTextRead(s->battery);
      (void)BatteryTextNewStudy(s->battery);
    }
    if (auto a = RecorderPatientArea::Parse(p)) FUZZ_CHECK(a->Name().size() <= 23 * 3);
    if (auto id = RecorderIdentity::Parse(p)) (void)id->FirmwareTime();
    if (p.size() >= kParamBlockSize) {
      BPParamBlock b;
      std::copy_n(p.begin(), kParamBlockSize, b.b.begin());
      const NightPeriod n = NightPeriod::FromParams(b);
      FUZZ_CHECK(n.begH >= 0 && n.begH <= 23 && n.endH >= 0 && n.endH <= 23);
      FUZZ_CHECK(n.begM >= 0 && n.begM <= 59 && n.endM >= 0 && n.endM <= 59);
      FUZZ_CHECK(b.Hours() >= 1 && b.Hours() <= 48);
    }
    if (p.size() >= 2 + 512) {
      for (std::int64_t total : scan.Block((p[0] << 8) | p[1], p.data() + 2))
        FUZZ_CHECK(total >= 1 && total <= 32767);
    }
  }
  return 0;
}
