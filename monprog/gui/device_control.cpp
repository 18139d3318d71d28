/*
 * Creates the device control, passes calls to it and brings its event back to the Qt event loop.
 * The constructor gives the control a way to post tasks through the receiver. If creation fails,
 * m_object stays null, each later call returns -1 and the stored creation error serves as the last
 * error message.
 */
#include "monprog/gui/device_control.h"

#include <QMetaObject>

#include "volalink/volalink_methods.h"

namespace monprog {

using platform::dispatch::Variant;

DeviceControl::DeviceControl(QObject* receiver, const std::filesystem::path& library) {
  platform::dispatch::HostServices host;
  QPointer<QObject> guard(receiver);
  host.post = [guard](std::function<void()> task) {
    QObject* r = guard.data();
    if (!r) return;
    // The queued task checks the guard once more when it runs, because the receiver may go between
    // posting and running.
    QMetaObject::invokeMethod(
        r, [guard, task = std::move(task)] { if (guard) task(); }, Qt::QueuedConnection);
  };
  auto created = library.empty() ? platform::dispatch::CreateObject(volalink::kVolaLinkClsid, host)
                                 : platform::dispatch::CreateObjectFromLibrary(library, volalink::kVolaLinkClsid, host);
  m_object = std::move(created.object);
  m_error = created.error;
}

void DeviceControl::OnResultOrError(std::function<void()> handler) {
  if (!m_object) return;
  m_object->Advise([handler = std::move(handler)](int eventId) {
    if (eventId == volalink::kResultOrError && handler) handler();
  });
}

int DeviceControl::Call(int dispid, std::initializer_list<Variant> args) {
  if (!m_object) return -1;
  const auto r = platform::dispatch::Invoke(*m_object, dispid, args);
  // A dispatch that fails also gives -1, so callers cannot tell it from a missing control.
  return r.status == platform::dispatch::InvokeStatus::Ok ? r.result.AsInt() : -1;
}

std::string DeviceControl::LastErrorMessage() {
  if (!m_object) return m_error;
  const auto r = platform::dispatch::Invoke(*m_object, volalink::dispid::GetLastErrorMessage);
  return r.result.AsBstr();
}

int DeviceControl::SetBluetoothRadioToConnect(const std::string& name, std::int32_t high, std::int32_t low) {
  return Call(volalink::dispid::SetBluetoothRadioToConnect, {Variant::Bstr(name), Variant::I4(high), Variant::I4(low)});
}

int DeviceControl::SetBluetoothPinCode(const std::string& pin) {
  return Call(volalink::dispid::SetBluetoothPinCode, {Variant::Bstr(pin)});
}

}  // namespace monprog
