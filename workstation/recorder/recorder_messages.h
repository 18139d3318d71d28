#pragma once
// Messages of the reading threads to their owner (the reading step of the
// read wizard, or the live ECG view). Each is posted with the generation
// of the run that sent it and carries its data as an owned copy, so the
// thread never waits for its owner and the owner can join it at any time.
//
//   UWM_ECG_READ  1        reading starts
//                 2        lParam chunk number; payload std::vector<uint8_t>
//                          of the chunk's 16384 data bytes (CRC checked)
//                 6        the thread ends
//   UWM_BP_READ   1        reading starts
//                 2        lParam block number; payload the 512 data bytes
//                 3        lParam the total number of blocks (may come more
//                          than once; the last one counts)
//                 6        the thread ends
//   UWM_LIVE_ECG  1        lParam the new write offset in the 32 KB ring;
//                          payload the 128 bytes that end before it

#include <cstdint>

#include "platform/messages.h"

inline constexpr std::uint32_t UWM_ECG_READ = platform::WM_USER + 19;
inline constexpr std::uint32_t UWM_LIVE_ECG = platform::WM_USER + 21;
inline constexpr std::uint32_t UWM_BP_READ = platform::WM_USER + 26;

namespace ReadCode {
inline constexpr std::int64_t Start = 1;
inline constexpr std::int64_t Data = 2;
inline constexpr std::int64_t Total = 3;
inline constexpr std::int64_t End = 6;
}  // namespace ReadCode

inline constexpr std::size_t kEcgChunkData = 16384;
inline constexpr std::size_t kEcgChunkBytes = kEcgChunkData + 2;  // data and CRC, low byte first
inline constexpr int kBlocksPerChunk = 32;
inline constexpr std::size_t kBpBlockData = 512;
inline constexpr std::size_t kBpBlockPayload = 2 + kBpBlockData + 2;  // number (BE), data, CRC (BE)
// Posts one message of a reading thread to `owner` (none: dropped).
void PostReadMessage(platform::MessageSink* owner, std::uint32_t code, std::int64_t wParam, std::int64_t lParam,
                     std::any payload, std::uint64_t generation);

// The used-block count of chunk 0 (u24 at 0x3C00): 0 counts as 1, more
// than this is cut to it.
inline constexpr std::uint32_t kMaxUsedBlocks = 0x1FFFC;
inline constexpr std::int64_t kBpDefaultTotal = 8192;

// Posts one message of a reading thread to `owner` (none: dropped).
void PostReadMessage(platform::MessageSink* owner, std::uint32_t code, std::int64_t wParam, std::int64_t lParam,
                     std::any payload, std::uint64_t generation);

// The used-block count of chunk 0, with 0 counted as 1 and the cap applied.
std::int64_t UsedBlocksOfChunk0(const std::uint8_t* chunk);
