#pragma once
// What a shared library of dispatch classes exports, and the helpers it
// uses to implement that. A module exports three C functions:
//
//   ClassFactory* DispatchGetClassObject(const char* clsid);
//       the factory of a class it serves, or null;
//   int DispatchRegisterServer(const char* registrationFile);
//   int DispatchUnregisterServer(const char* registrationFile);
//       write or remove its classes in the registration file (null: the
//       default file); 0 on success, else a non-zero code.
//
// The module's own path for the registration comes from ModulePath().

#include <filesystem>
#include <memory>

#include "platform/dispatch/dispatch_object.h"

namespace platform::dispatch {

class ClassFactory {
 public:
  virtual ~ClassFactory() = default;
  virtual std::unique_ptr<DispatchObject> CreateInstance(const HostServices& host) = 0;
};

inline constexpr const char* kGetClassObjectSymbol = "DispatchGetClassObject";
inline constexpr const char* kRegisterServerSymbol = "DispatchRegisterServer";
inline constexpr const char* kUnregisterServerSymbol = "DispatchUnregisterServer";

using GetClassObjectFn = ClassFactory* (*)(const char* clsid);
using RegisterServerFn = int (*)(const char* registrationFile);

// Absolute path of the shared object (or executable) that holds `address`;
// empty when it cannot be found.
std::filesystem::path ModulePath(const void* address);

}  // namespace platform::dispatch

#define DISPATCH_EXPORT extern "C" __attribute__((visibility("default")))
