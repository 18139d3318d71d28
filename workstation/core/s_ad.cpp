/*
 * Converts a measurement to and from its 132 bytes, and its comment between UTF-8 and the stored
 * field.
 */
#include "workstation/core/s_ad.h"

#include <cstring>

#include "platform/archive.h"
#include "platform/text.h"

using namespace platform;

std::string S_AD::Comment() const { return FieldToUtf8(szComment, kCommentSize); }
void S_AD::SetComment(std::string_view utf8) { Utf8ToField(utf8, szComment, kCommentSize); }

void S_AD::Encode(std::uint8_t* out) const {
  const std::int32_t fields[9] = {nTime, nSys, nDia, nPulsePressure, nMean, nPulse, nProduct, nError, nFlags};
  for (int i = 0; i < 9; ++i) StoreI32(out + 4 * i, fields[i]);
  std::memcpy(out + 36, szComment, kCommentSize);
}

S_AD S_AD::Decode(const std::uint8_t* in) {
  S_AD a;
  // Must keep the field order of the array in Encode: the index alone gives the offset, so entry
  // 5, nPulse, is read from byte 20.
  std::int32_t* fields[9] = {&a.nTime, &a.nSys, &a.nDia, &a.nPulsePressure, &a.nMean,
                             &a.nPulse, &a.nProduct, &a.nError, &a.nFlags};
  for (int i = 0; i < 9; ++i) *fields[i] = LoadI32(in + 4 * i);
  std::memcpy(a.szComment, in + 36, kCommentSize);
  return a;
}
