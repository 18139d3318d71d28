/*
 * Puts the control behind the dispatch interface: one table, generated from the shared method
 * list, maps identifiers to member functions, and each object passes its own control to it when a
 * call arrives.
 */
#include "volalink/volalink_object.h"

#include "platform/dispatch/dispatch_table.h"
#include "volalink/volalink_methods.h"

namespace volalink {

namespace {

using Table = platform::dispatch::DispatchTable<CVolaLink>;

const Table& TheTable() {
#define VOLALINK_ENTRY(id, name) Table::Method<&CVolaLink::name>(id, #name),
  // Built once, on first use, and shared by all objects. A name in the list without a member of
  // that name in CVolaLink stops the build.
  static const Table table{VOLALINK_METHODS(VOLALINK_ENTRY)};
#undef VOLALINK_ENTRY
  return table;
}

}  // namespace

VolaLinkObject::VolaLinkObject(const platform::dispatch::HostServices& host, CVolaLink::Options options)
    : m_control(host.post, std::move(options)) {}

const std::vector<platform::dispatch::MethodInfo>& VolaLinkObject::Methods() const { return TheTable().Methods(); }

platform::dispatch::InvokeStatus VolaLinkObject::Invoke(platform::dispatch::DispId id,
                                                        std::span<platform::dispatch::Variant> args,
                                                        platform::dispatch::Variant* result) {
  return TheTable().Invoke(m_control, id, args, result);
}

}  // namespace volalink
