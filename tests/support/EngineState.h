// Test support for the formula engine: a fixture that starts and ends every
// test with empty process-wide tables and the settings of a fresh load, and
// a minimal element whose kind and lifetime a test controls.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "TavFormulaWorkspace.h"
#include "formula/model/EngineTables.h"

namespace Tarvano::Formula::Testing {

inline std::uint64_t Bits(double value) { return std::bit_cast<std::uint64_t>(value); }

inline constexpr std::uint64_t kNoValueBits = 0x7FFFFFFFFFFFFFFF;

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { Restore(); }
  void TearDown() override { Restore(); }

 private:
  static void Restore() {
    g_Formulas.DeleteContent();
    g_Workspaces.DeleteContent();
    CFormulaWorkspace::m_dNoValueValue = std::bit_cast<double>(kNoValueBits);
    CFormulaWorkspace::m_wszDecimalSeparator = L'.';
    CFormulaWorkspace::m_wszThousandsSeparator = L'\0';
  }
};

// An element of any kind that counts its destructions.
class ProbeElement final : public CElement {
 public:
  explicit ProbeElement(ElementKind kind = ElementKind::Operand, int* deletions = nullptr)
      : m_Kind(kind), m_pDeletions(deletions) {}
  ~ProbeElement() override {
    if (m_pDeletions != nullptr) ++*m_pDeletions;
  }
  ElementKind GetElementKind() const override { return m_Kind; }
  unsigned long GetPriority() const override { return Priority::kOperand; }
  double Calculate() override { return 0.0; }
  const wchar_t* GetName() const override { return L"probe"; }

 private:
  ElementKind m_Kind;
  int* m_pDeletions;
};

}  // namespace Tarvano::Formula::Testing
