#pragma once
// CVolaLink behind the dispatch interface: the table built from
// VOLALINK_METHODS, and the object a host gets from the class factory.

#include <memory>

#include "platform/dispatch/dispatch_object.h"
#include "volalink/vola_link.h"

namespace volalink {

class VolaLinkObject : public platform::dispatch::DispatchObject {
 public:
  explicit VolaLinkObject(const platform::dispatch::HostServices& host, CVolaLink::Options options = {});

  const std::vector<platform::dispatch::MethodInfo>& Methods() const override;
  platform::dispatch::InvokeStatus Invoke(platform::dispatch::DispId id, std::span<platform::dispatch::Variant> args,
                                          platform::dispatch::Variant* result) override;
  void Advise(platform::dispatch::EventHandler handler) override { m_control.Advise(std::move(handler)); }

  CVolaLink& Control() { return m_control; }

 private:
  CVolaLink m_control;
};

}  // namespace volalink
