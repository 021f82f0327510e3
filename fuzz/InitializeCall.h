// InitializeCall: calls the variadic Initialize with parameters chosen at run
// time, each passed as the C type its letter names (the default argument
// promotions of TavOperation.h), so the variable list is exactly what a host
// following the contract would pass.
//
// Mixed lists take up to kMaxMixedParameters parameters (every combination of
// argument types is instantiated once); lists of doubles only, which the
// linearisation tables need, take up to kMaxDoubleParameters.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <utility>

#include "TavOperation.h"

namespace Tarvano::Fuzz {

// The C type a parameter travels as.
enum class ParameterClass : std::uint8_t { Int, UInt32, Int64, UInt64, Double };

inline constexpr std::size_t kMaxMixedParameters = 4;
inline constexpr std::size_t kMaxDoubleParameters = 16;

// "B", "W", "b", "w", "l" and letters that name no type travel as int.
inline ParameterClass ClassOfLetter(char letter) {
  switch (letter) {
    case 'L': return ParameterClass::UInt32;
    case 'q': return ParameterClass::Int64;
    case 'Q': return ParameterClass::UInt64;
    case 'F': case 'f': case 'D': case 'd': return ParameterClass::Double;
    default: return ParameterClass::Int;
  }
}

struct Parameter {
  ParameterClass kind;
  std::uint64_t bits;  // the value: the low bits for the integers, the pattern of a double
};

namespace detail {

inline double AsDouble(std::uint64_t bits) { return std::bit_cast<double>(bits); }

template <class... Args>
bool CallMixed(OperationHandle h, const char* letters, std::span<const Parameter> rest, Args... args) {
  if (rest.empty()) return Initialize(h, letters, args...);
  if constexpr (sizeof...(Args) < kMaxMixedParameters) {
    const Parameter p = rest.front();
    const std::span<const Parameter> tail = rest.subspan(1);
    switch (p.kind) {
      case ParameterClass::Int: return CallMixed(h, letters, tail, args..., static_cast<int>(p.bits));
      case ParameterClass::UInt32: return CallMixed(h, letters, tail, args..., static_cast<std::uint32_t>(p.bits));
      case ParameterClass::Int64: return CallMixed(h, letters, tail, args..., static_cast<std::int64_t>(p.bits));
      case ParameterClass::UInt64: return CallMixed(h, letters, tail, args..., p.bits);
      case ParameterClass::Double: return CallMixed(h, letters, tail, args..., AsDouble(p.bits));
    }
  }
  return false;  // more parameters than the caller allows: never called so
}

template <std::size_t... I>
bool CallDoubles(OperationHandle h, const char* letters, const std::array<double, sizeof...(I)>& values,
                 std::index_sequence<I...>) {
  return Initialize(h, letters, values[I]...);
}

template <std::size_t N>
bool CallDoublesUpTo(OperationHandle h, const char* letters, std::span<const Parameter> parameters) {
  if (parameters.size() == N) {
    std::array<double, N> values{};
    for (std::size_t i = 0; i < N; ++i) values[i] = AsDouble(parameters[i].bits);
    return CallDoubles(h, letters, values, std::make_index_sequence<N>{});
  }
  if constexpr (N < kMaxDoubleParameters) return CallDoublesUpTo<N + 1>(h, letters, parameters);
  return false;
}

}  // namespace detail

// Calls Initialize(h, letters, ...) with `parameters` as its variable list.
// Their count must not exceed kMaxMixedParameters, or kMaxDoubleParameters
// when all are doubles.  A null `letters` passes no parameter.
inline bool CallInitialize(OperationHandle h, const char* letters, std::span<const Parameter> parameters) {
  bool allDoubles = true;
  for (const Parameter& p : parameters) allDoubles = allDoubles && p.kind == ParameterClass::Double;
  if (allDoubles && parameters.size() > kMaxMixedParameters) {
    return detail::CallDoublesUpTo<kMaxMixedParameters + 1>(h, letters, parameters);
  }
  return detail::CallMixed(h, letters, parameters);
}

}  // namespace Tarvano::Fuzz
