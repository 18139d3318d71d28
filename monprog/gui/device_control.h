#pragma once
// The device control as this program hosts it: created by class identifier
// from the registration file (or from a library path), called by dispatch
// identifier, its event ResultOrError delivered on the Qt event loop.

#include <QObject>
#include <QPointer>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "platform/dispatch/host.h"

namespace monprog {

class DeviceControl {
 public:
  // `receiver` owns the queued calls: a task posted after it is gone is
  // dropped. An empty `library` creates by class identifier.
  DeviceControl(QObject* receiver, const std::filesystem::path& library = {});
  bool Ok() const { return m_object != nullptr; }
  const std::string& Error() const { return m_error; }

  void OnResultOrError(std::function<void()> handler);

  // The method's I4 result; -1 when the call cannot be made at all.
  int Call(int dispid, std::initializer_list<platform::dispatch::Variant> args = {});
  std::string LastErrorMessage();

  // The wrapper methods of the connection.
  int InitInterface() { return Call(1, {platform::dispatch::Variant::Bstr("bluetooth")}); }
  int SetBluetoothRadioToConnect(const std::string& name, std::int32_t high, std::int32_t low);
  int SetBluetoothPinCode(const std::string& pin);

 private:
  std::unique_ptr<platform::dispatch::DispatchObject> m_object;
  std::string m_error;
};

}  // namespace monprog
