// The conversions between the engine's doubles and the typed cells of the
// operations an operator element drives.
//
// A double is the no-value when its eight bytes equal those of the current
// CFormulaWorkspace::m_dNoValueValue: a bit comparison, so a NaN that is not
// the no-value is an ordinary value.  Each cell type has its engine no-value
// (the statics of CFormulaWorkspace) and its signature letter.
//
// Input rules turn an argument's double into an operation input; each maps
// the no-value to its cell type's no-value:
//   AsDouble          the double unchanged
//   AsFlag<Truth>     a UInt16 1 or 0 by a truth rule: GreaterThanZero
//                     (AND, OR, XOR, the IF condition), NotZero (NOT, TFF),
//                     AtLeastHalf (COUNT, TIMEDIFF, TIME)
//   AsTruncated<T>    UInt32, UInt64 or SInt64 truncated toward zero
// Every double-to-integer conversion of the engine goes through
// TruncateTowardZero, which is range-checked: a NaN or a value outside the
// type's range gives a fixed value (see opcore/Conversions.h), never
// undefined behaviour.
#pragma once

#include <bit>
#include <cstdint>
#include <type_traits>

#include "TavFormulaWorkspace.h"
#include "opcore/Conversions.h"

namespace Tarvano::Formula {

inline bool IsNoValue(double x) {
  return std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(CFormulaWorkspace::m_dNoValueValue);
}

template <class T>
constexpr T TruncateTowardZero(double x) {
  static_assert(std::is_integral_v<T>);
  return Operation::CastValue<T>(x);
}

// The signature letter and the engine no-value of each cell type.
template <class T>
struct CellType;

template <>
struct CellType<double> {
  static constexpr char kLetter = 'd';
  static double NoValue() { return CFormulaWorkspace::m_dNoValueValue; }
};
template <>
struct CellType<std::uint16_t> {
  static constexpr char kLetter = 'W';
  static std::uint16_t NoValue() { return CFormulaWorkspace::m_wNoValueValue; }
};
template <>
struct CellType<std::uint32_t> {
  static constexpr char kLetter = 'L';
  static std::uint32_t NoValue() { return CFormulaWorkspace::m_dwNoValueValue; }
};
template <>
struct CellType<std::uint64_t> {
  static constexpr char kLetter = 'Q';
  static std::uint64_t NoValue() { return CFormulaWorkspace::m_ddwNoValueValue; }
};
template <>
struct CellType<std::int64_t> {
  static constexpr char kLetter = 'q';
  static std::int64_t NoValue() { return CFormulaWorkspace::m_sqwNoValueValue; }
};

// An integer result as the engine's double: its type's no-value gives the
// double no-value, any other value converts exactly (64-bit values round to
// the nearest double).
template <class T>
double ResultToDouble(T value) {
  return value == CellType<T>::NoValue() ? CFormulaWorkspace::m_dNoValueValue : static_cast<double>(value);
}

struct AsDouble {
  using Cell = double;
  static double Convert(double x) { return x; }
};

template <class Truth>
struct AsFlag {
  using Cell = std::uint16_t;
  static std::uint16_t Convert(double x) {
    if (IsNoValue(x)) return CellType<Cell>::NoValue();
    return Truth{}(x) ? 1 : 0;
  }
};

// A NaN that is not the no-value is false under these two rules...
struct GreaterThanZero {
  bool operator()(double x) const { return x > 0.0; }
};
struct AtLeastHalf {
  bool operator()(double x) const { return x >= 0.5; }
};
// ...and true under this one.
struct NotZero {
  bool operator()(double x) const { return !(x == 0.0); }
};

template <class T>
struct AsTruncated {
  using Cell = T;
  static T Convert(double x) { return IsNoValue(x) ? CellType<T>::NoValue() : TruncateTowardZero<T>(x); }
};

}  // namespace Tarvano::Formula
