// An operation created through the exported functions over cells and
// holders owned by the test: the cells' values at construction are the
// markers; Run() writes the operand cells and executes once.
#pragma once

#include <cstdint>
#include <tuple>

#include "TavOperation.h"

namespace Tarvano::Testing {

// Tag: Create runs while every operand holder is null, so no operand has a
// marker; the holders point at the cells from then on.
struct WithoutOperandMarkers {};

template <class R, class... Operands>
class TypedOperation {
 public:
  // Every cell starts at zero: the markers are zeros.
  TypedOperation(std::uint8_t nvMode, const char* name, const char* typeSig)
      : TypedOperation(nvMode, name, typeSig, R{}, Operands{}...) {}
  TypedOperation(std::uint8_t nvMode, const char* name, const char* typeSig, R resultMarker,
                 Operands... markers)
      : m_result(resultMarker), m_operands(markers...) {
    PointHoldersAtCells();
    CreateOverHolders(nvMode, name, typeSig);
  }
  TypedOperation(WithoutOperandMarkers, std::uint8_t nvMode, const char* name, const char* typeSig,
                 R resultMarker = R{})
      : m_result(resultMarker) {
    CreateOverHolders(nvMode, name, typeSig);
    PointHoldersAtCells();
  }
  ~TypedOperation() { Dispose(m_handle); }
  TypedOperation(const TypedOperation&) = delete;
  TypedOperation& operator=(const TypedOperation&) = delete;

  OperationHandle Handle() const { return m_handle; }
  bool Built() const { return m_handle != nullptr; }

  bool Run(Operands... values) {
    m_operands = std::make_tuple(values...);
    return Execute(m_handle);
  }
  R Result() const { return m_result; }
  void SetResult(R value) { m_result = value; }

  template <std::size_t I>
  auto& OperandHolder() { return std::get<I>(m_operandHolders); }

 private:
  void PointHoldersAtCells() {
    m_operandHolders = std::apply([](Operands&... cells) { return std::make_tuple(&cells...); }, m_operands);
  }
  void CreateOverHolders(std::uint8_t nvMode, const char* name, const char* typeSig) {
    m_resultHolder = &m_result;
    m_handle = std::apply(
        [&](Operands*&... holders) { return Create(nvMode, name, typeSig, &m_resultHolder, &holders...); },
        m_operandHolders);
  }

  R m_result;
  std::tuple<Operands...> m_operands{};
  R* m_resultHolder = nullptr;
  std::tuple<Operands*...> m_operandHolders{};
  OperationHandle m_handle = nullptr;
};

}  // namespace Tarvano::Testing
