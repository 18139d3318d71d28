// The exports of the shared library VolaLink: the class factory of the
// control and its registration into the registration file.

#include <cstring>
#include <string>

#include "platform/dispatch/module.h"
#include "platform/dispatch/registration.h"
#include "platform/text.h"
#include "volalink/volalink_methods.h"
#include "volalink/volalink_object.h"

namespace {

// Makes a new control at each call and hands its ownership to the caller.
class Factory : public platform::dispatch::ClassFactory {
 public:
  std::unique_ptr<platform::dispatch::DispatchObject> CreateInstance(
      const platform::dispatch::HostServices& host) override {
    return std::make_unique<volalink::VolaLinkObject>(host);
  }
};

// A null or empty path selects the default registration file. Registering and unregistering both
// go through here, so the same argument reaches the same file.
std::filesystem::path FileOrDefault(const char* file) {
  return file && *file ? std::filesystem::path(file) : platform::dispatch::DefaultRegistrationFile();
}

// Codes of a failed registration.
constexpr int kRegisterFailed = 0x80040201;

}  // namespace

DISPATCH_EXPORT platform::dispatch::ClassFactory* DispatchGetClassObject(const char* clsid) {
  // The one factory is built on the first call and belongs to the library: the pointer handed out
  // is borrowed, and a caller must not delete it.
  static Factory factory;
  if (!clsid || !platform::Utf8EqualsNoCase(clsid, volalink::kVolaLinkClsid)) return nullptr;
  return &factory;
}

DISPATCH_EXPORT int DispatchRegisterServer(const char* registrationFile) {
  // The function's own address marks the module to look up, so the path found is that of this
  // library and not of the host program.
  const auto self = platform::dispatch::ModulePath(reinterpret_cast<const void*>(&DispatchRegisterServer));
  if (self.empty()) return kRegisterFailed;
  const platform::dispatch::ClassInfo info{volalink::kVolaLinkClsid, volalink::kVolaLinkProgId,
                                           volalink::kVolaLinkName, "1.0"};
  return platform::dispatch::RegisterClass(FileOrDefault(registrationFile), info, self) ? 0 : kRegisterFailed;
}

DISPATCH_EXPORT int DispatchUnregisterServer(const char* registrationFile) {
  return platform::dispatch::UnregisterClass(FileOrDefault(registrationFile), volalink::kVolaLinkClsid)
             ? 0
             : kRegisterFailed;
}
