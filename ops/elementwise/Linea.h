// Linearisation: "Linea" and "VLinea" map a Float32 or Float64 input through
// a table of (x, y) points, interpolating linearly between two points and
// holding the end values outside them (CLinea<T>, CVLinea<T>).
//
// Initialize takes the points as x1, y1, x2, y2, ... (doubles); it always
// discards the old table first and refuses an odd or zero count, leaving
// the table empty.  Terminate empties it too; Reset keeps it.  The table
// stays in the given order: the search runs in that order for the first
// point whose x is greater than the input (so a NaN input finds none and
// gives the last y).  An empty table makes Execute return false and write
// nothing.  A Float32 table rounds the slope, the intercept and the result
// to Float32, each computed in double.
//
// Twins: CLineaNV is the standard one.  CVLineaNV evaluates the table at 0
// when the input holds its marker (EqualsNoValue, so a NaN marker matches a
// NaN input); it writes neither the input cell nor the result's marker.  The
// plain CVLinea computes nothing: its Execute returns false.
#pragma once

#include <utility>
#include <vector>

#include "opcore/ArityBases.h"
#include "opcore/NoValueTwins.h"

namespace Tarvano::Operation {

// The no-value test is the unary base's: it writes the result's marker.
template <class T>
class CLinea : public CUnaryOperation<T, T> {
 public:
  using CUnaryOperation<T, T>::CUnaryOperation;

  bool Execute() override { return Interpolate(**this->m_ppOperand); }
  bool Initialize(const char* paramTypes, va_list args) override;
  bool Terminate() override;

 protected:
  // Writes the table's value at v; false, writing nothing, for an empty table.
  bool Interpolate(T v);

  std::vector<std::pair<T, T>> m_Points;  // (x, y), in the given order
};

template <class T>
using CLineaNV = NoValueTwin<CLinea<T>>;

template <class T>
class CVLinea : public CLinea<T> {
 public:
  using CLinea<T>::CLinea;
  bool Execute() override { return false; }
};

template <class T>
class CVLineaNV : public CLinea<T> {
 public:
  using CLinea<T>::CLinea;
  bool Execute() override { return this->Interpolate(InputHoldsMarker() ? T{0} : **this->m_ppOperand); }

 private:
  bool InputHoldsMarker() const {
    return this->OperandIsNoValue();
  }
};

extern template class CLinea<Float32>;
extern template class CLinea<Float64>;

}  // namespace Tarvano::Operation
