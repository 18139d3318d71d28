// The framework archive reader: the input's first bytes are a program of
// reads (what a loader asks for), the rest the archive. Every read either
// yields its value or throws ArchiveError; a count checked against a record
// size never promises more records than the bytes left hold.

#include "fuzz/fuzz_support.h"
#include "platform/archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputSplitter in(data, size);
  const auto program = in.Bytes(in.U8() % 32);
  platform::ArchiveReader ar(in.Rest());
  for (const std::uint8_t op : program) {
    const std::size_t before = ar.Position();
    try {
      switch (op % 13) {
        case 0: ar.ReadU8(); break;
        case 1: ar.ReadU16(); break;
        case 2: ar.ReadI16(); break;
        case 3: ar.ReadU32(); break;
        case 4: ar.ReadI32(); break;
        case 5: ar.ReadI64(); break;
        case 6: ar.ReadF32(); break;
        case 7: ar.ReadF64(); break;
        case 8: {
          const std::size_t record = op / 13;  // 0..19: with and without a record size
          const std::uint32_t n = ar.ReadCount(record);
          if (record != 0) FUZZ_CHECK(std::uint64_t(n) * record <= ar.Remaining());
          break;
        }
        case 9: {
          const std::uint32_t n = ar.ReadCount(128);
          for (std::uint32_t i = 0; i < n; ++i) ar.ReadBytes(128);
          break;
        }
        case 10: ar.ReadBytes(op); break;
        case 11: {
          std::uint8_t raw[48];
          ar.ReadRaw(raw, sizeof raw);
          break;
        }
        case 12: (void)ar.ReadString(); break;
      }
    } catch (const platform::ArchiveError&) {
      return 0;  // a loader stops at the first error
    }
    FUZZ_CHECK(ar.Position() >= before);
  }
  return 0;
}
