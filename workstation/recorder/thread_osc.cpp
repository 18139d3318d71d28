/*
 * Runs the live ECG reader: a worker loop that turns fixed-size reads into UWM_LIVE_ECG messages
 * stamped with the owner's generation, until a stop is requested.
 */
#include "workstation/recorder/thread_osc.h"

#include <vector>

#include "workstation/recorder/bt_antenna.h"
#include "workstation/recorder/recorder_messages.h"

CThread_OSC::CThread_OSC(CBtAntenna& link, platform::MessageSink* owner, std::uint64_t generation)
    : m_link(link), m_pOwner(owner), m_nGeneration(generation) {}

CThread_OSC::~CThread_OSC() {
  RequestStop();
  Join();
}

void CThread_OSC::Run() {
  LinkPort& port = m_link.Port();
  port.SetTimeouts(200, 500);
  std::size_t offset = 0;
  std::vector<std::uint8_t> piece(kLivePiece);
  while (!StopRequested()) {
    if (port.Read(piece.data(), piece.size()) != kLivePiece) continue;
    // The offset posted is the end of this piece: the first is 128, and 32640 + 128 wraps to 0.
    offset = (offset + kLivePiece) % kLiveRing;
    PostReadMessage(m_pOwner, UWM_LIVE_ECG, 1, static_cast<std::int64_t>(offset), piece, m_nGeneration);
  }
  m_nExitCode.store(222, std::memory_order_release);
}
