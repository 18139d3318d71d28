#pragma once
// LiveEcgSession: the live ECG check's use of the link. Start opens the
// link to the recorder, asks for the live stream (command 16, or 28 when
// asked for: reply awaited 1 s, 5 tries) and starts CThread_OSC, which posts the stream to `owner`.
// Stop first stops and joins the thread, so that nothing reads the link
// any more, and only then sends command 17 (2 s, 5 tries) and closes the
// link; a message the thread posted before it ended carries an older
// generation than the next run's.

#include <cstdint>
#include <memory>

#include "platform/messages.h"
#include "workstation/recorder/bt_antenna.h"
#include "workstation/recorder/recorder_commands.h"

class CThread_OSC;

class LiveEcgSession {
 public:
  LiveEcgSession(CBtAntenna& link, platform::MessageSink& owner);
  ~LiveEcgSession();

  // false when the link did not open or the recorder did not answer
  // (" Нет ответа от устройства " is the caller's message then).
  // `onCommand` is the live-ECG-on request: 16, or 28 when the frame's
  // alternative is chosen.
  bool Start(const BtDevice& device, std::uint8_t onCommand = RecCmd::LiveOn);
  void Stop();
  bool Running() const { return m_thread != nullptr; }
  std::uint64_t Generation() const { return m_nGeneration; }

 private:
  CBtAntenna& m_link;
  platform::MessageSink& m_owner;
  std::uint64_t m_nGeneration = 0;
  std::unique_ptr<CThread_OSC> m_thread;
};
