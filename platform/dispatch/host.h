#pragma once
// The host side: create a dispatch object by class identifier (or program
// identifier) from the registration file, call it by dispatch identifier
// with variants, and receive its events on the host's thread.
//
//   platform::dispatch::HostServices host;
//   host.post = [receiver](std::function<void()> task) {   // a Qt host
//     QMetaObject::invokeMethod(receiver, std::move(task), Qt::QueuedConnection);
//   };
//   auto created = platform::dispatch::CreateObject("{668339C6-...}", host);
//   if (!created.object) { show created.error; }
//   created.object->Advise([](int eventId) { ... read the results ... });
//   std::int16_t count = 0;
//   auto r = Invoke(*created.object, 25, {Variant::I2Ref(&count)});
//   // r.status == InvokeStatus::Ok, r.result.AsInt() is the method's result
//
// The library is loaded once and stays loaded for the life of the process,
// so a task an object posted never outlives its code.

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dispatch/dispatch_object.h"
#include "platform/dispatch/registration.h"

namespace platform::dispatch {

struct CreatedObject {
  std::unique_ptr<DispatchObject> object;  // null on failure
  std::string error;                       // why, in English, for the log or a message
};

CreatedObject CreateObject(std::string_view clsidOrProgId, const HostServices& host,
                           const std::filesystem::path& registrationFile = DefaultRegistrationFile());

// Loads the library at `library` and asks it for the class directly (used
// by the registration tool and by tests that know the path).
CreatedObject CreateObjectFromLibrary(const std::filesystem::path& library, std::string_view clsid,
                                      const HostServices& host);

// Calls a module's DispatchRegisterServer or DispatchUnregisterServer.
// Returns the module's code, or -1 with `error` set when it cannot be loaded.
int RegisterLibrary(const std::filesystem::path& library, bool unregister,
                    const std::filesystem::path& registrationFile, std::string* error = nullptr);

struct InvokeResult {
  InvokeStatus status = InvokeStatus::Ok;
  Variant result;
};

// Invoke with an argument list in parameter order; by-reference arguments
// write through to the caller's storage.
InvokeResult Invoke(DispatchObject& object, DispId id, std::initializer_list<Variant> args = {});

}  // namespace platform::dispatch
