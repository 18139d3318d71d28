/*
 * Turns invoke statuses into English text and finds a method's dispatch identifier by scanning the
 * list that the object publishes through Methods().
 */
#include "platform/dispatch/dispatch_object.h"

#include "platform/text.h"

namespace platform::dispatch {

const char* InvokeStatusText(InvokeStatus status) {
  switch (status) {
    case InvokeStatus::Ok: return "ok";
    case InvokeStatus::UnknownMember: return "unknown member";
    case InvokeStatus::BadParamCount: return "bad parameter count";
    case InvokeStatus::TypeMismatch: return "type mismatch";
  }
  return "?";
}

DispId DispatchObject::IdOfName(std::string_view name) const {
  // If two names are equal, the first in list order wins.
  for (const MethodInfo& m : Methods())
    if (Utf8EqualsNoCase(m.name, name)) return m.id;
  return -1;
}

}  // namespace platform::dispatch
