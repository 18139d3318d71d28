#pragma once
// One blood-pressure measurement: 132 bytes, little-endian, the same bytes
// in the measurement list and in the side file "ad".
//
//   0   i32      time, frame index from the record start (seconds x 400)
//   4   i32      systolic pressure, mmHg
//   8   i32      diastolic pressure, mmHg
//   12  i32      pulse pressure, systolic - diastolic
//   16  i32      mean pressure, diastolic + (systolic - diastolic) / 3
//   20  i32      pulse rate, per minute
//   24  i32      rate-pressure product, pulse x systolic / 100
//   28  i32      error code (0 = valid)
//   32  i32      flags (kFlag*)
//   36  char[96] comment, Windows-1251, NUL-terminated, at most 95 characters

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct S_AD {
  static constexpr std::size_t kSize = 132;
  static constexpr std::size_t kCommentSize = 96;

  static constexpr std::int32_t kFlagExcluded = 0x01;     // failed or excluded from analysis
  static constexpr std::int32_t kFlagMotion = 0x40;       // motion artefact
  static constexpr std::int32_t kFlagUnscheduled = 0x80;  // outside the schedule

  std::int32_t nTime = 0;
  std::int32_t nSys = 0;
  std::int32_t nDia = 0;
  std::int32_t nPulsePressure = 0;
  std::int32_t nMean = 0;
  std::int32_t nPulse = 0;
  std::int32_t nProduct = 0;
  std::int32_t nError = 0;
  std::int32_t nFlags = 0;
  char szComment[kCommentSize] = {};  // raw Windows-1251 bytes

  bool Valid() const { return (nFlags & kFlagExcluded) == 0; }

  // The comment as UTF-8 (bounded by the field); the setter cuts it to 95
  // bytes of Windows-1251 text.
  std::string Comment() const;
  void SetComment(std::string_view utf8);

  void Encode(std::uint8_t* out) const;
  static S_AD Decode(const std::uint8_t* in);

  bool operator==(const S_AD&) const = default;
};

static_assert(sizeof(S_AD) == S_AD::kSize);
