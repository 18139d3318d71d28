#pragma once
// Variants of the dispatch interface: the argument and result kinds the
// methods of a dispatch object use. A variant holds a value (I1, I2, I4,
// BOOL, BSTR, DATE) or a reference to the caller's storage (the same kinds
// and UI1), through which a method returns an out-parameter or fills a
// caller's buffer.
//
// A BSTR is UTF-8 text in memory; a DATE is an OLE date (days since
// 1899-12-30 as a double). A reference points into the caller's memory,
// which must outlive the call; a buffer passed as an I2 or UI1 reference is
// as long as the length argument beside it says (in bytes).

#include <cstdint>
#include <string>
#include <utility>

namespace platform::dispatch {

enum class VarType : std::uint8_t { Empty, I1, I2, I4, UI1, Bool, Bstr, Date };

const char* VarTypeName(VarType type);

class Variant {
 public:
  Variant() = default;

  static Variant I1(std::int8_t v) { return Scalar(VarType::I1, v); }
  static Variant I2(std::int16_t v) { return Scalar(VarType::I2, v); }
  static Variant I4(std::int32_t v) { return Scalar(VarType::I4, v); }
  static Variant Bool(bool v) { return Scalar(VarType::Bool, v ? 1 : 0); }
  static Variant Date(double v) {
    Variant r;
    r.m_type = VarType::Date;
    r.m_date = v;
    return r;
  }
  static Variant Bstr(std::string v) {
    Variant r;
    r.m_type = VarType::Bstr;
    r.m_text = std::move(v);
    return r;
  }
  static Variant I1Ref(std::int8_t* p) { return Ref(VarType::I1, p); }
  static Variant I2Ref(std::int16_t* p) { return Ref(VarType::I2, p); }
  static Variant I4Ref(std::int32_t* p) { return Ref(VarType::I4, p); }
  static Variant UI1Ref(std::uint8_t* p) { return Ref(VarType::UI1, p); }
  static Variant BoolRef(bool* p) { return Ref(VarType::Bool, p); }
  static Variant DateRef(double* p) { return Ref(VarType::Date, p); }
  static Variant BstrRef(std::string* p) { return Ref(VarType::Bstr, p); }

  VarType Type() const { return m_type; }
  bool IsRef() const { return m_ref != nullptr; }
  bool Is(VarType type, bool byRef) const { return m_type == type && IsRef() == byRef; }

  // Values; 0, false or empty when the variant is of another kind.
  std::int32_t AsInt() const { return IsRef() ? 0 : std::int32_t(m_int); }
  bool AsBool() const { return !IsRef() && m_type == VarType::Bool && m_int != 0; }
  double AsDate() const { return IsRef() || m_type != VarType::Date ? 0.0 : m_date; }
  const std::string& AsBstr() const { return m_text; }
  // The referenced storage (null for a value).
  void* RefPointer() const { return m_ref; }

 private:
  static Variant Scalar(VarType type, std::int64_t v) {
    Variant r;
    r.m_type = type;
    r.m_int = v;
    return r;
  }
  static Variant Ref(VarType type, void* p) {
    Variant r;
    r.m_type = type;
    r.m_ref = p;
    return r;
  }
  VarType m_type = VarType::Empty;
  std::int64_t m_int = 0;
  double m_date = 0;
  std::string m_text;
  void* m_ref = nullptr;
};

}  // namespace platform::dispatch
