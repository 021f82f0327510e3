// A "Statistics" operation over cells owned by the test; the cells' values
// at Create are the markers.  ExpectSteps() runs a table of samples with
// what each of the three outputs then holds (see AggregateSteps.h).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>

#include "TavOperation.h"
#include "tests/ops/statistics/AggregateSteps.h"
#include "tests/support/Letters.h"

namespace Tarvano::Testing {

template <class T>
class StatisticsCells {
 public:
  // The input cell gets its marker in the initialiser list, ahead of the body, because Create()
  // runs there and takes the marker from the cell. The output cells are zero at that point.
  // Create() is given the addresses of the holder pointers, not of the cells.
  explicit StatisticsCells(std::uint8_t nvMode, T inputMarker = T{}, const std::string& sig = Signature<T, T, T, T>())
      : m_input(inputMarker) {
    m_handle = Create(nvMode, "Statistics", sig.c_str(), &m_minimumHolder, &m_maximumHolder, &m_meanHolder,
                      &m_inputHolder);
  }
  ~StatisticsCells() { Dispose(m_handle); }
  // The holders point at cells of this very object and the destructor disposes of the handle, so a
  // copy would watch the wrong cells and dispose twice.
  StatisticsCells(const StatisticsCells&) = delete;
  StatisticsCells& operator=(const StatisticsCells&) = delete;

  OperationHandle Handle() const { return m_handle; }

  bool Init(std::uint32_t length, T lower = std::numeric_limits<T>::lowest(),
            T upper = std::numeric_limits<T>::max()) {
    return Initialize(m_handle, "Ldd", length, Argument(lower), Argument(upper));
  }

  bool Run(T input) {
    m_input = input;
    return Execute(m_handle);
  }
  T Mean() const { return m_mean; }

  struct Step {
    double input;
    std::optional<double> minimum, maximum, mean;  // none: not written
    bool result;
  };

  void ExpectSteps(std::initializer_list<Step> steps) {
    int index = 0;
    for (const Step& step : steps) {
      SCOPED_TRACE(::testing::Message() << "step " << index++ << ", input " << step.input);
      // Filling the outputs anew before each step tells an output that was left alone from one
      // rewritten with its old value. The operation is not reset, so one table carries on where
      // the last one ended.
      m_minimum = m_maximum = m_mean = static_cast<T>(kUnwritten);
      m_input = static_cast<T>(step.input);
      EXPECT_EQ(Execute(m_handle), step.result);
      ExpectCell("minimum", m_minimum, step.minimum);
      ExpectCell("maximum", m_maximum, step.maximum);
      ExpectCell("mean", m_mean, step.mean);
    }
  }

 private:
  static void ExpectCell(const char* role, T cell, std::optional<double> written) {
    const T expected = static_cast<T>(written.value_or(kUnwritten));
    // Unary plus promotes 8-bit cells to int, so that they print as numbers and not as characters.
    EXPECT_TRUE(Same(cell, expected)) << role << " " << +cell << " instead of " << +expected;
  }

  T m_minimum{}, m_maximum{}, m_mean{}, m_input;
  T* m_minimumHolder = &m_minimum;
  T* m_maximumHolder = &m_maximum;
  T* m_meanHolder = &m_mean;
  T* m_inputHolder = &m_input;
  OperationHandle m_handle = nullptr;
};

}  // namespace Tarvano::Testing
