// The factory's lists of operation names, as tables of rows.
//
// Create consults four lists by name (the other build points of its steps
// are in BuildPoints.h).  Each family contributes its rows to the lists in
// one FamilyRows object; a row pairs a name with the builder of its class
// over the data types it accepts:
//
//   SameTypeUnary   TT    one operand of the result's type
//   BooleanUnary    WA    UInt16 result, one operand of another type A
//   SameTypeBinary  TTT   two operands of the result's type
//   BooleanBinary   WAA   UInt16 result, two operands of one other type A
//
// The shapes below say how a row's class templates take the list's types;
// a class without twin names itself twice.
#pragma once

#include <span>
#include <type_traits>

#include "opcore/factory/Builder.h"

namespace Tarvano::Operation {

struct Row {
  const char* name;
  Builder builder;
};

struct FamilyRows {
  std::span<const Row> sameTypeUnary = {};
  std::span<const Row> booleanUnary = {};
  std::span<const Row> sameTypeBinary = {};
  std::span<const Row> booleanBinary = {};
};

enum class RowList { SameTypeUnary, BooleanUnary, SameTypeBinary, BooleanBinary };

// The first row of `list` named `name` that accepts `key`, or nullptr.
const Builder* LookUp(RowList list, const char* name, DataType key);

// C<T,T> from holders (T, T).
template <template <class, class> class Plain, template <class, class> class Twin>
struct UnaryOf {
  template <class T>
  static COperation* Build(bool twin, void* const* h) {
    return NewPlainOrTwin<Plain<T, T>, Twin<T, T>, T, T>(twin, h);
  }
};

// C<T> from holders (T, T).
template <template <class> class Plain, template <class> class Twin>
struct UnaryOfOne {
  template <class T>
  static COperation* Build(bool twin, void* const* h) {
    return NewPlainOrTwin<Plain<T>, Twin<T>, T, T>(twin, h);
  }
};

// C<T,T,T> from holders (T, T, T).
template <template <class, class, class> class Plain, template <class, class, class> class Twin>
struct BinaryOf {
  template <class T>
  static COperation* Build(bool twin, void* const* h) {
    return NewPlainOrTwin<Plain<T, T, T>, Twin<T, T, T>, T, T, T>(twin, h);
  }
};

// C<T> from holders (T, T, T).
template <template <class> class Plain, template <class> class Twin>
struct BinaryOfOne {
  template <class T>
  static COperation* Build(bool twin, void* const* h) {
    return NewPlainOrTwin<Plain<T>, Twin<T>, T, T, T>(twin, h);
  }
};

// C<UInt16,A> from holders (UInt16, A).
template <template <class, class> class Plain, template <class, class> class Twin>
struct BooleanUnaryOf {
  template <class A>
  static COperation* Build(bool twin, void* const* h) {
    return NewPlainOrTwin<Plain<UInt16, A>, Twin<UInt16, A>, UInt16, A>(twin, h);
  }
};

// C<UInt16,A,A> from holders (UInt16, A, A).
template <template <class, class, class> class Plain, template <class, class, class> class Twin>
struct BooleanBinaryOf {
  template <class A>
  static COperation* Build(bool twin, void* const* h) {
    return NewPlainOrTwin<Plain<UInt16, A, A>, Twin<UInt16, A, A>, UInt16, A, A>(twin, h);
  }
};

// C<R,A> from holders (R, A), for a build point keyed by two types (OfPairs);
// a pair that Admits<R,A>::value refuses is never asked for and builds nothing.
template <class, class>
struct AnyPair : std::true_type {};

template <template <class, class> class Plain, template <class, class> class Twin,
          template <class, class> class Admits = AnyPair>
struct PairOf {
  template <class R, class A>
  static COperation* Build(bool twin, void* const* h) {
    if constexpr (Admits<R, A>::value) {
      return NewPlainOrTwin<Plain<R, A>, Twin<R, A>, R, A>(twin, h);
    } else {
      return nullptr;
    }
  }
};

}  // namespace Tarvano::Operation
