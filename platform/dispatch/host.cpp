/*
 * Loads a shared library, looks up its exported C functions by symbol name and calls them to
 * create objects or to register classes. CreateObject first turns an identifier into a library
 * path through FindClass, then hands over to CreateObjectFromLibrary. Each step that fails leaves
 * a text naming the library or class concerned.
 */
#include "platform/dispatch/host.h"

#include <dlfcn.h>

#include <vector>

#include "platform/dispatch/module.h"

namespace platform::dispatch {

namespace {

// dlopen, never dlclose: see the header.
void* LoadLibrary(const std::filesystem::path& library, std::string* error) {
  // RTLD_NOW makes an unresolved function symbol fail here, where it can be reported, and not at
  // some later call.
  void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!handle && error) {
    // Reading dlerror also clears it, so the message is fetched once and kept.
    const char* why = ::dlerror();
    *error = "cannot load " + library.string() + ": " + (why ? why : "unknown error");
  }
  return handle;
}

}  // namespace

std::filesystem::path ModulePath(const void* address) {
  Dl_info info{};
  if (::dladdr(address, &info) == 0 || !info.dli_fname) return {};
  std::error_code ec;
  // canonical resolves symbolic links but needs the file to exist; if it fails, the loader's own
  // spelling is returned.
  auto path = std::filesystem::canonical(info.dli_fname, ec);
  return ec ? std::filesystem::path(info.dli_fname) : path;
}

CreatedObject CreateObjectFromLibrary(const std::filesystem::path& library, std::string_view clsid,
                                      const HostServices& host) {
  CreatedObject out;
  void* handle = LoadLibrary(library, &out.error);
  if (!handle) return out;
  auto get = reinterpret_cast<GetClassObjectFn>(::dlsym(handle, kGetClassObjectSymbol));
  if (!get) {
    out.error = library.string() + " exports no class factory";
    return out;
  }
  // A string_view need not end in a null character, which the C function relies on.
  const std::string id(clsid);
  ClassFactory* factory = get(id.c_str());
  if (!factory) {
    out.error = library.string() + " does not serve class " + id;
    return out;
  }
  out.object = factory->CreateInstance(host);
  if (!out.object) out.error = "the class factory of " + id + " created no object";
  return out;
}

CreatedObject CreateObject(std::string_view clsidOrProgId, const HostServices& host,
                           const std::filesystem::path& registrationFile) {
  const auto reg = FindClass(registrationFile, clsidOrProgId);
  if (!reg) {
    CreatedObject out;
    out.error = "class " + std::string(clsidOrProgId) + " is not registered in " +
                registrationFile.string();
    return out;
  }
  // The section's own identifier is passed on, since the caller may have given a program
  // identifier or another letter case.
  return CreateObjectFromLibrary(reg->library, reg->info.clsid, host);
}

int RegisterLibrary(const std::filesystem::path& library, bool unregister,
                    const std::filesystem::path& registrationFile, std::string* error) {
  void* handle = LoadLibrary(library, error);
  if (!handle) return -1;
  auto fn = reinterpret_cast<RegisterServerFn>(
      ::dlsym(handle, unregister ? kUnregisterServerSymbol : kRegisterServerSymbol));
  if (!fn) {
    if (error) *error = library.string() + " exports no registration function";
    return -1;
  }
  const std::string file = registrationFile.string();
  // An empty path becomes null, which asks the module for the default file.
  return fn(file.empty() ? nullptr : file.c_str());
}

InvokeResult Invoke(DispatchObject& object, DispId id, std::initializer_list<Variant> args) {
  // Elements of an initializer_list are const, while the object takes a span it may modify. Copied
  // references still point to the caller's storage.
  std::vector<Variant> list(args);
  InvokeResult r;
  r.status = object.Invoke(id, list, &r.result);
  return r;
}

}  // namespace platform::dispatch
