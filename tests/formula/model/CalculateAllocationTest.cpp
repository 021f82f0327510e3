// Calculating a parsed formula allocates nothing.  This test binary replaces
// the global allocation functions to count the allocations of a stretch of
// code.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "TavFormula.h"

namespace {

// Counts for the whole test binary, GoogleTest included, so only the difference between two
// readings means anything.
long g_Allocations = 0;

}  // namespace

void* operator new(std::size_t size) {
  ++g_Allocations;
  // A request for zero bytes asks for one, since malloc(0) may return null and would then be taken
  // for exhausted memory.
  if (void* memory = std::malloc(size != 0 ? size : 1)) return memory;
  throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

TEST(CalculateAllocation, CalculatingAllocatesNothing) {
  long workspace = -1;
  long formula = -1;
  double speed = 1.0;
  double gear = 2.0;
  ASSERT_EQ(AddWorkspace(&workspace), 0);
  ASSERT_EQ(SetVariableDoubleInWorkspace(workspace, 1, L"speed", nullptr, &speed), 0);
  ASSERT_EQ(SetVariableDoubleInWorkspace(workspace, 2, L"gear", nullptr, &gear), 0);
  ASSERT_EQ(AddFormula(&formula), 0);
  ASSERT_EQ(
      ParseFormula(formula, workspace,
                   L"IF(\"speed\">3 AND \"gear\"<>0;SIN(\"speed\")^2+COS(\"gear\")/2;\"speed\" MOD 3)-1.5", nullptr),
      0);
  double result = 0.0;
  // Read after parsing, so only allocations made inside the loop show up, those of its assertions
  // included.
  const long before = g_Allocations;
  for (int sample = 0; sample < 100; ++sample) {
    // Sample 13 (speed 3.25, gear 1) takes the first IF branch and sample 16 (gear 0) the second,
    // so both are covered.
    speed = sample * 0.25;
    gear = sample % 4;
    ASSERT_EQ(SetTimeStampOfWorkspace(workspace, sample * 0.01), 0);
    ASSERT_EQ(CalculateFormula(formula, &result), 0);
  }
  EXPECT_EQ(g_Allocations, before);
  EXPECT_EQ(DeleteFormula(formula), 0);
  EXPECT_EQ(DeleteWorkspace(workspace), 0);
}

}  // namespace
