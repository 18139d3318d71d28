#pragma once
// A dispatch object: methods called by dispatch identifier with variant
// arguments, and events fired back to the host.
//
// Arguments are passed in the order of the method's parameter list (not
// reversed as some dispatch conventions have it). The host supplies a poster
// when it creates an object: a function that runs a task on the host's own
// thread (for a Qt host a queued call on its event loop). Objects whose
// worker threads end an operation post through it, so that the event
// handler always runs on the host's thread.

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dispatch/variant.h"

namespace platform::dispatch {

using DispId = int;

enum class InvokeStatus {
  Ok,
  UnknownMember,  // no method of that dispatch identifier
  BadParamCount,  // argument count differs from the parameter list
  TypeMismatch,   // an argument's kind (or by-reference flag) differs
};

const char* InvokeStatusText(InvokeStatus status);

struct ParamKind {
  VarType type = VarType::Empty;
  bool byRef = false;
};

struct MethodInfo {
  DispId id = 0;
  std::string name;
  std::vector<ParamKind> params;
  VarType result = VarType::Empty;
};

// Runs `task` on the host's thread, later; callable from any thread.
using Poster = std::function<void(std::function<void()> task)>;

// Receives the object's events (dispatch identifier of the event) on the
// host's thread.
using EventHandler = std::function<void(DispId eventId)>;

struct HostServices {
  Poster post;
};

class DispatchObject {
 public:
  virtual ~DispatchObject() = default;

  virtual const std::vector<MethodInfo>& Methods() const = 0;
  virtual InvokeStatus Invoke(DispId id, std::span<Variant> args, Variant* result) = 0;
  // Connects the event handler (one; a new one replaces the old).
  virtual void Advise(EventHandler handler) = 0;

  // The dispatch identifier of a method name (compared without regard to
  // case), or -1.
  DispId IdOfName(std::string_view name) const;
};

}  // namespace platform::dispatch
