//===- CEnumValue.h - Reading an enumeration passed from C ------*- C++ -*-===//
//
// C lets a caller pass any int for an enumeration parameter; C++ gives the
// same enumeration type only the range of its enumerators, so reading an
// out-of-range value as the enumeration is undefined. The entry points read
// the parameter's bytes as its underlying integer instead, then check it.
//
//===----------------------------------------------------------------------===//

#ifndef OSTREL_LIB_CAPI_CENUMVALUE_H
#define OSTREL_LIB_CAPI_CENUMVALUE_H

#include <cstring>
#include <type_traits>

namespace vantric::ostrel::capi {

/// The integer a C caller passed as `value`, whatever it is.
template <typename CEnum>
std::underlying_type_t<CEnum> getCEnumValue(const CEnum &value) {
  std::underlying_type_t<CEnum> raw;
  std::memcpy(&raw, &value, sizeof(raw));
  return raw;
}

} // namespace vantric::ostrel::capi

#endif // OSTREL_LIB_CAPI_CENUMVALUE_H
