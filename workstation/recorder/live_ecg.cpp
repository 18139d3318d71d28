/*
 * Runs one live ECG stream at a time, pairing the link with a reading thread.
 */
#include "workstation/recorder/live_ecg.h"

#include "workstation/recorder/recorder_commands.h"
#include "workstation/recorder/thread_osc.h"

LiveEcgSession::LiveEcgSession(CBtAntenna& link, platform::MessageSink& owner) : m_link(link), m_owner(owner) {}

LiveEcgSession::~LiveEcgSession() { Stop(); }

bool LiveEcgSession::Start(const BtDevice& device, std::uint8_t onCommand) {
  // Ends a previous run first, so its thread no longer reads the link when it is reopened.
  Stop();
  if (!m_link.Open(&device)) return false;
  if (!Exchange(m_link, onCommand, {}, {.budget = 1})) {
    m_link.Close();
    return false;
  }
  m_thread = std::make_unique<CThread_OSC>(m_link, &m_owner, ++m_nGeneration);
  m_thread->Resume();
  return true;
}

void LiveEcgSession::Stop() {
  if (!m_thread) return;
  m_thread->RequestStop();
  m_thread->Join();
  m_thread.reset();
  // The result is ignored: the link is closed even without a reply.
  Exchange(m_link, RecCmd::LiveOff, {}, {.budget = 2});
  m_link.Close();
}
