/*
 * Holds one process-wide edition flag and the name test that decides it; a caller joins the two by
 * passing GetExeName's result through the test.
 */
#include "workstation/core/program_identity.h"

#include <atomic>

#include "platform/paths.h"
#include "platform/text.h"

std::string GetExeName() { return platform::ExecutablePath().filename().string(); }

namespace {
std::atomic<bool> g_qen7Edition{false};
}  // namespace

// Relaxed order is enough because the flag publishes no other data.
bool Qen7Edition() { return g_qen7Edition.load(std::memory_order_relaxed); }

void SetQen7Edition(bool edition) { g_qen7Edition.store(edition, std::memory_order_relaxed); }

bool IsQen7ExeName(std::string_view exeName) {
  constexpr std::string_view kSuffix = ".exe";
  if (exeName.size() > kSuffix.size() &&
      platform::Utf8EqualsNoCase(exeName.substr(exeName.size() - kSuffix.size()), kSuffix)) {
    exeName.remove_suffix(kSuffix.size());
  }
  return platform::Utf8EqualsNoCase(exeName, "Velmora");
}
