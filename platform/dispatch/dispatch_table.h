#pragma once
// The dispatch table of a class, built from one list of (dispatch
// identifier, name, member function). The argument and result kinds are
// read off each member function's signature, so the list is the only place
// a method is named:
//
//   int32_t          I4        int32_t*      I4 by reference
//   int16_t          I2        int16_t*      I2 by reference (also a buffer)
//   int8_t           I1        uint8_t*      UI1 by reference (a buffer)
//   bool             BOOL      double*       DATE by reference
//   double           DATE      std::string*  BSTR by reference
//   const std::string&  BSTR
//
// Invoke checks the count and kinds of the arguments before it calls.

#include <cstdint>
#include <string>
#include <tuple>
#include <utility>

#include "platform/dispatch/dispatch_object.h"

namespace platform::dispatch {

template <class T>
struct ArgKind;
template <> struct ArgKind<std::int8_t> {
  static constexpr ParamKind kind{VarType::I1, false};
  static std::int8_t Get(const Variant& v) { return std::int8_t(v.AsInt()); }
};
template <> struct ArgKind<std::int16_t> {
  static constexpr ParamKind kind{VarType::I2, false};
  static std::int16_t Get(const Variant& v) { return std::int16_t(v.AsInt()); }
};
template <> struct ArgKind<std::int32_t> {
  static constexpr ParamKind kind{VarType::I4, false};
  static std::int32_t Get(const Variant& v) { return v.AsInt(); }
};
template <> struct ArgKind<bool> {
  static constexpr ParamKind kind{VarType::Bool, false};
  static bool Get(const Variant& v) { return v.AsBool(); }
};
template <> struct ArgKind<double> {
  static constexpr ParamKind kind{VarType::Date, false};
  static double Get(const Variant& v) { return v.AsDate(); }
};
template <> struct ArgKind<const std::string&> {
  static constexpr ParamKind kind{VarType::Bstr, false};
  static const std::string& Get(const Variant& v) { return v.AsBstr(); }
};
template <class P, VarType T>
struct RefKind {
  static constexpr ParamKind kind{T, true};
  static P* Get(const Variant& v) { return static_cast<P*>(v.RefPointer()); }
};
template <> struct ArgKind<std::int8_t*> : RefKind<std::int8_t, VarType::I1> {};
template <> struct ArgKind<std::int16_t*> : RefKind<std::int16_t, VarType::I2> {};
template <> struct ArgKind<std::int32_t*> : RefKind<std::int32_t, VarType::I4> {};
template <> struct ArgKind<std::uint8_t*> : RefKind<std::uint8_t, VarType::UI1> {};
template <> struct ArgKind<double*> : RefKind<double, VarType::Date> {};
template <> struct ArgKind<std::string*> : RefKind<std::string, VarType::Bstr> {};

template <class R>
struct ResultKind;
template <> struct ResultKind<std::int32_t> {
  static constexpr VarType type = VarType::I4;
  static Variant Make(std::int32_t v) { return Variant::I4(v); }
};
template <> struct ResultKind<bool> {
  static constexpr VarType type = VarType::Bool;
  static Variant Make(bool v) { return Variant::Bool(v); }
};
template <> struct ResultKind<std::string> {
  static constexpr VarType type = VarType::Bstr;
  static Variant Make(std::string v) { return Variant::Bstr(std::move(v)); }
};

template <class Obj>
class DispatchTable {
 public:
  using Thunk = InvokeStatus (*)(Obj&, std::span<Variant>, Variant*);

  struct Entry {
    MethodInfo info;
    Thunk thunk;
  };

  template <auto Fn>
  static Entry Method(DispId id, const char* name) {
    return MakeEntry<Fn>(id, name, Fn);
  }

  explicit DispatchTable(std::initializer_list<Entry> entries) {
    for (const Entry& e : entries) {
      m_infos.push_back(e.info);
      m_thunks.push_back(e.thunk);
    }
  }

  const std::vector<MethodInfo>& Methods() const { return m_infos; }

  InvokeStatus Invoke(Obj& obj, DispId id, std::span<Variant> args, Variant* result) const {
    for (std::size_t i = 0; i < m_infos.size(); ++i) {
      if (m_infos[i].id != id) continue;
      const MethodInfo& info = m_infos[i];
      if (args.size() != info.params.size()) return InvokeStatus::BadParamCount;
      for (std::size_t k = 0; k < args.size(); ++k) {
        if (!args[k].Is(info.params[k].type, info.params[k].byRef)) return InvokeStatus::TypeMismatch;
        if (info.params[k].byRef && args[k].RefPointer() == nullptr) return InvokeStatus::TypeMismatch;
      }
      return m_thunks[i](obj, args, result);
    }
    return InvokeStatus::UnknownMember;
  }

 private:
  template <auto Fn, class R, class... A>
  static Entry MakeEntry(DispId id, const char* name, R (Obj::*)(A...)) {
    Entry e;
    e.info.id = id;
    e.info.name = name;
    e.info.params = {ArgKind<A>::kind...};
    e.info.result = ResultKind<R>::type;
    e.thunk = [](Obj& obj, std::span<Variant> args, Variant* result) {
      R r = Call<Fn, R, A...>(obj, args, std::index_sequence_for<A...>{});
      if (result) *result = ResultKind<R>::Make(std::move(r));
      return InvokeStatus::Ok;
    };
    return e;
  }
  template <auto Fn, class R, class... A, std::size_t... I>
  static R Call(Obj& obj, [[maybe_unused]] std::span<Variant> args, std::index_sequence<I...>) {
    return (obj.*Fn)(ArgKind<A>::Get(args[I])...);
  }

  std::vector<MethodInfo> m_infos;
  std::vector<Thunk> m_thunks;
};

}  // namespace platform::dispatch
