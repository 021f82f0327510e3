// Data types of the operation library.
//
// Ten value types with codes 1 to 10; code 0 stands for any letter the table
// does not know and code 11 (S/s) is recognised but accepted by no operation.
// The type layer maps codes to C++ types and back at compile time, and
// dispatches a runtime code over a compile-time list of types, so only the
// combinations a list names are ever instantiated.
#pragma once

#include <cstdint>
#include <type_traits>

namespace Tarvano::Operation {

using UInt8 = std::uint8_t;
using UInt16 = std::uint16_t;
using UInt32 = std::uint32_t;
using UInt64 = std::uint64_t;
using SInt8 = std::int8_t;
using SInt16 = std::int16_t;
using SInt32 = std::int32_t;
using SInt64 = std::int64_t;
using Float32 = float;
using Float64 = double;

enum class DataType : std::uint8_t {
  Unknown = 0,
  UInt8 = 1,
  UInt16 = 2,
  UInt32 = 3,
  UInt64 = 4,
  SInt8 = 5,
  SInt16 = 6,
  SInt32 = 7,
  SInt64 = 8,
  Float32 = 9,
  Float64 = 10,
  Reserved = 11,
};

// The code of one signature letter; a signed byte, so 0x80-0xFF are Unknown.
DataType DataTypeFromLetter(char letter);

constexpr bool IsValid(DataType t) { return t >= DataType::UInt8 && t <= DataType::Float64; }
constexpr bool IsInteger(DataType t) { return t >= DataType::UInt8 && t <= DataType::SInt64; }
constexpr bool IsUnsigned(DataType t) { return t >= DataType::UInt8 && t <= DataType::UInt64; }
constexpr bool IsSigned(DataType t) { return t >= DataType::SInt8 && t <= DataType::SInt64; }
constexpr bool IsFloat(DataType t) { return t == DataType::Float32 || t == DataType::Float64; }

template <class T> struct CodeOfT;
template <> struct CodeOfT<UInt8> { static constexpr DataType value = DataType::UInt8; };
template <> struct CodeOfT<UInt16> { static constexpr DataType value = DataType::UInt16; };
template <> struct CodeOfT<UInt32> { static constexpr DataType value = DataType::UInt32; };
template <> struct CodeOfT<UInt64> { static constexpr DataType value = DataType::UInt64; };
template <> struct CodeOfT<SInt8> { static constexpr DataType value = DataType::SInt8; };
template <> struct CodeOfT<SInt16> { static constexpr DataType value = DataType::SInt16; };
template <> struct CodeOfT<SInt32> { static constexpr DataType value = DataType::SInt32; };
template <> struct CodeOfT<SInt64> { static constexpr DataType value = DataType::SInt64; };
template <> struct CodeOfT<Float32> { static constexpr DataType value = DataType::Float32; };
template <> struct CodeOfT<Float64> { static constexpr DataType value = DataType::Float64; };

template <class T> inline constexpr DataType CodeOf = CodeOfT<T>::value;

template <class... Ts> struct TypeList {};

using AllTypes = TypeList<UInt8, UInt16, UInt32, UInt64, SInt8, SInt16, SInt32, SInt64, Float32, Float64>;
using IntegerTypes = TypeList<UInt8, UInt16, UInt32, UInt64, SInt8, SInt16, SInt32, SInt64>;
using FloatTypes = TypeList<Float32, Float64>;
using UInt64AndFloatTypes = TypeList<UInt64, Float32, Float64>;
// All ten but UInt16: the operand types of boolean-result operations whose
// UInt16 form has a list of its own.
using NineTypes = TypeList<UInt8, UInt32, UInt64, SInt8, SInt16, SInt32, SInt64, Float32, Float64>;
using SevenIntegerTypes = TypeList<UInt8, UInt32, UInt64, SInt8, SInt16, SInt32, SInt64>;
using BooleanType = TypeList<UInt16>;

// One bit per data-type code of a list.
template <class... Ts>
constexpr std::uint16_t TypeMask(TypeList<Ts...>) {
  return static_cast<std::uint16_t>((0u | ... | (1u << static_cast<unsigned>(CodeOf<Ts>))));
}

constexpr bool InMask(std::uint16_t mask, DataType t) {
  return (mask >> static_cast<unsigned>(t)) & 1u;
}

// Calls f.template operator()<T>() for the T of the list whose code is `code`;
// returns Result{} when the list has no such type.
template <class Result, class... Ts, class F>
Result DispatchType(TypeList<Ts...>, DataType code, F&& f) {
  Result result{};
  (void)((CodeOf<Ts> == code ? (result = f.template operator()<Ts>(), true) : false) || ...);
  return result;
}

}  // namespace Tarvano::Operation
