/*
 * Gives each variant kind its name as text, which matches the enumerator's name in upper case.
 */
#include "platform/dispatch/variant.h"

namespace platform::dispatch {

const char* VarTypeName(VarType type) {
  switch (type) {
    case VarType::Empty: return "EMPTY";
    case VarType::I1: return "I1";
    case VarType::I2: return "I2";
    case VarType::I4: return "I4";
    case VarType::UI1: return "UI1";
    case VarType::Bool: return "BOOL";
    case VarType::Bstr: return "BSTR";
    case VarType::Date: return "DATE";
  }
  // Reached only by a value outside the enumeration.
  return "?";
}

}  // namespace platform::dispatch
