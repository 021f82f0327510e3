// Templates behind most element-wise operations: an arity base plus a small
// function object `Op` that computes one sample.
//
//   Op::Apply(a, r)        unary:  r from a
//   Op::Apply(a, b, r)     binary: r from a and b
//
// Apply returns false when the sample has no result (a zero divisor, a
// non-finite function value...); the result cell is then left unchanged.
// Every operand is read before the result is stored, so the result cell may
// be an operand cell.  Each operation class is a distinct template declared
// with TAV_UNARY_OPERATION / TAV_BINARY_OPERATION (or their _OF_ONE forms for
// templates of one type), together with its standard no-value twin C<Name>NV;
// TAV_BINARY_CLASS declares the class alone, for a twin written by hand.
//
// ResultOf and TruthOf make an Op of a plain function object: its value,
// converted to the result's type, or its truth as 1 or 0; both always write.
#pragma once

#include "opcore/ArityBases.h"
#include "opcore/NoValueTwins.h"

namespace Tarvano::Operation {

template <class R, class A, class Op>
class CUnaryFunction : public CUnaryOperation<R, A> {
 public:
  using CUnaryOperation<R, A>::CUnaryOperation;

  bool Execute() override {
    const A a = **this->m_ppOperand;
    R result{};
    if (!Op::Apply(a, result)) return false;
    **this->m_ppResult = result;
    return true;
  }
};

template <class R, class A, class B, class Op>
class CBinaryFunction : public CBinaryOperation<R, A, B> {
 public:
  using CBinaryOperation<R, A, B>::CBinaryOperation;

  bool Execute() override {
    const A a = **this->m_ppOperand1;
    const B b = **this->m_ppOperand2;
    R result{};
    if (!Op::Apply(a, b, result)) return false;
    **this->m_ppResult = result;
    return true;
  }
};

template <class F>
struct ResultOf {
  template <class A, class R>
  static bool Apply(A a, R& r) {
    r = static_cast<R>(F{}(a));
    return true;
  }
  template <class A, class B, class R>
  static bool Apply(A a, B b, R& r) {
    r = static_cast<R>(F{}(a, b));
    return true;
  }
};

template <class Predicate>
struct TruthOf {
  template <class A, class R>
  static bool Apply(A a, R& r) {
    r = Predicate{}(a) ? R(1) : R(0);
    return true;
  }
  template <class A, class B, class R>
  static bool Apply(A a, B b, R& r) {
    r = Predicate{}(a, b) ? R(1) : R(0);
    return true;
  }
};

}  // namespace Tarvano::Operation

// Declares `template <class R, class A> class Name` computing with Op, and
// its twin NameNV.
#define TAV_UNARY_OPERATION(Name, Op)                              \
  template <class R, class A>                                      \
  class Name : public CUnaryFunction<R, A, Op> {                   \
   public:                                                         \
    using CUnaryFunction<R, A, Op>::CUnaryFunction;                \
  };                                                               \
  template <class R, class A>                                      \
  using Name##NV = NoValueTwin<Name<R, A>>

// Declares `template <class R, class A, class B> class Name` computing with
// Op.
#define TAV_BINARY_CLASS(Name, Op)                                 \
  template <class R, class A, class B>                             \
  class Name : public CBinaryFunction<R, A, B, Op> {               \
   public:                                                         \
    using CBinaryFunction<R, A, B, Op>::CBinaryFunction;           \
  }

// Declares `template <class R, class A, class B> class Name` computing with
// Op, and its twin NameNV.
#define TAV_BINARY_OPERATION(Name, Op)                             \
  TAV_BINARY_CLASS(Name, Op);                                      \
  template <class R, class A, class B>                             \
  using Name##NV = NoValueTwin<Name<R, A, B>>

// Declares `template <class T> class Name` over holders (T, T) computing
// with Op, and its twin NameNV.
#define TAV_UNARY_OPERATION_OF_ONE(Name, Op)                       \
  template <class T>                                               \
  class Name : public CUnaryFunction<T, T, Op> {                   \
   public:                                                         \
    using CUnaryFunction<T, T, Op>::CUnaryFunction;                \
  };                                                               \
  template <class T>                                               \
  using Name##NV = NoValueTwin<Name<T>>

// Declares `template <class T> class Name` over holders (T, T, T) computing
// with Op, and its twin NameNV.
#define TAV_BINARY_OPERATION_OF_ONE(Name, Op)                      \
  template <class T>                                               \
  class Name : public CBinaryFunction<T, T, T, Op> {               \
   public:                                                         \
    using CBinaryFunction<T, T, T, Op>::CBinaryFunction;           \
  };                                                               \
  template <class T>                                               \
  using Name##NV = NoValueTwin<Name<T>>
