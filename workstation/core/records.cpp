/*
 * Turns beats, marks and QRS templates into bytes and back, one field at a time, and maps class
 * codes to panel names and fixed template slots to classes. Encode and Decode of a type visit the
 * same fields in the same order, which is what makes a round trip lossless: beats share one field
 * walk, marks use explicit offsets, templates a running offset. No length is checked, so the
 * caller must supply kSize bytes.
 */
#include "workstation/core/records.h"

#include "platform/archive.h"

using platform::LoadI16;
using platform::LoadI32;
using platform::LoadI64;
using platform::StoreI16;
using platform::StoreI32;
using platform::StoreI64;

// The views point at string literals, so they stay valid after the call. None (0) and the gap 7 to
// 15 take the empty default.
std::string_view BeatClassShortName(std::int32_t beatClass) {
  switch (beatClass) {
    case BeatClass::Normal: return "Norm";
    case BeatClass::Blocked: return "Block";
    case BeatClass::Supraventricular: return "SVEC";
    case BeatClass::Ventricular: return "VEC";
    case BeatClass::Fusion: return "Fuse";
    case BeatClass::Paced: return "Pase";
    case BeatClass::Artefact: return "Arti";
    case BeatClass::NormalUnconfirmed: return "?Norm";
    case BeatClass::VentricularUnconfirmed: return "?VEC";
    case BeatClass::SupraventricularUnconfirmed: return "?SVEC";
    case BeatClass::ArtefactUnconfirmed: return "?Arti";
    default: return {};
  }
}

// Slot order differs from class order, so arithmetic cannot replace the table: slots 35, 36 and 37
// give classes 18, 19 and 17. Learned and out-of-range slots both give 0.
std::int32_t FixedShabClass(int slot) {
  switch (slot) {
    case kShabSlotVentricularUnconfirmed: return BeatClass::VentricularUnconfirmed;
    case kShabSlotSupraventricularUnconfirmed: return BeatClass::SupraventricularUnconfirmed;
    case kShabSlotNormalUnconfirmed: return BeatClass::NormalUnconfirmed;
    case kShabSlotArtefactUnconfirmed: return BeatClass::ArtefactUnconfirmed;
    case kShabSlotArtefact: return BeatClass::Artefact;
    default: return 0;
  }
}

namespace {

// The 32 int32 fields of a beat, in file order.
template <class Beat, class F>
void ForEachBeatField(Beat& b, F&& f) {
  // Call order fixes the file offsets: six values fill bytes 0 to 23, the reserved seven 24 to 51,
  // nRhythm starts at 52 and nShab at 124. Moving a call would misread existing files, yet a round
  // trip would still match.
  f(b.nPos); f(b.nRR); f(b.nP); f(b.nWidth); f(b.nQRS); f(b.nQT);
  for (auto& v : b.nReserved24) f(v);
  f(b.nRhythm);
  for (auto& v : b.nIso) f(v);
  for (auto& v : b.nJ) f(v);
  for (auto& v : b.nST) f(v);
  f(b.nRRNext); f(b.nHR); f(b.nFlags); f(b.nEctopy); f(b.nPassed); f(b.nVisit); f(b.nPQ);
  f(b.nClass); f(b.nShab);
}

}  // namespace

void QrsBeatRecord::Encode(std::uint8_t* out) const {
  std::size_t at = 0;
  ForEachBeatField(*this, [&](const std::int32_t& v) { StoreI32(out + at, v); at += 4; });
}

QrsBeatRecord QrsBeatRecord::Decode(const std::uint8_t* in) {
  QrsBeatRecord b;
  std::size_t at = 0;
  ForEachBeatField(b, [&](std::int32_t& v) { v = LoadI32(in + at); at += 4; });
  return b;
}

void MarkRecord::Encode(std::uint8_t* out) const {
  StoreI32(out + 0, nStart);
  StoreI32(out + 4, nDur);
  StoreI32(out + 8, nBeats);
  StoreI32(out + 12, nHRSum);
  StoreI32(out + 16, nReserved16);
  StoreI32(out + 20, nMaxPos);
  StoreI32(out + 24, nMaxHR);
  StoreI32(out + 28, nMinPos);
  StoreI32(out + 32, nMinHR);
  StoreI16(out + 36, nType);
  StoreI16(out + 38, nExtra);
  StoreI16(out + 40, nState);
  // The reserved values must be carried too: the first holds the origin tag that
  // FromRhythmSearch() tests. They end at 42 + 3 x 2 = 48.
  for (int i = 0; i < 3; ++i) StoreI16(out + 42 + 2 * i, nReserved42[i]);
}

MarkRecord MarkRecord::Decode(const std::uint8_t* in) {
  MarkRecord m;
  m.nStart = LoadI32(in + 0);
  m.nDur = LoadI32(in + 4);
  m.nBeats = LoadI32(in + 8);
  m.nHRSum = LoadI32(in + 12);
  m.nReserved16 = LoadI32(in + 16);
  m.nMaxPos = LoadI32(in + 20);
  m.nMaxHR = LoadI32(in + 24);
  m.nMinPos = LoadI32(in + 28);
  m.nMinHR = LoadI32(in + 32);
  m.nType = LoadI16(in + 36);
  m.nExtra = LoadI16(in + 38);
  m.nState = LoadI16(in + 40);
  for (int i = 0; i < 3; ++i) m.nReserved42[i] = LoadI16(in + 42 + 2 * i);
  return m;
}

void ShabTemplate::Encode(std::uint8_t* out) const {
  std::size_t at = 0;
  auto put32 = [&](std::int32_t v) { StoreI32(out + at, v); at += 4; };
  // Samples take 3 x 512 x 4 = 6144 bytes, nZero and the cached sums 4 + 12 + 24, the last four
  // fields 16: 6200 in all.
  for (const auto& lead : nAccum)
    for (std::int32_t v : lead) put32(v);
  put32(nZero);
  for (std::int32_t v : nCachedSum) put32(v);
  for (std::int64_t v : nCachedSumSq) { StoreI64(out + at, v); at += 8; }
  put32(nCount);
  put32(bSelected);
  put32(nClass);
  put32(nReserved);
}

ShabTemplate ShabTemplate::Decode(const std::uint8_t* in) {
  ShabTemplate t;
  std::size_t at = 0;
  auto get32 = [&]() { std::int32_t v = LoadI32(in + at); at += 4; return v; };
  for (auto& lead : t.nAccum)
    for (std::int32_t& v : lead) v = get32();
  t.nZero = get32();
  for (std::int32_t& v : t.nCachedSum) v = get32();
  for (std::int64_t& v : t.nCachedSumSq) { v = LoadI64(in + at); at += 8; }
  t.nCount = get32();
  t.bSelected = get32();
  t.nClass = get32();
  t.nReserved = get32();
  return t;
}
