/*
 * Interpolates linearly between the points given to Initialize and holds the first or last y
 * outside them.
 */
#include "ops/elementwise/Linea.h"

#include "opcore/Conversions.h"
#include "opcore/Parameters.h"

namespace Tarvano::Operation {

template <class T>
bool CLinea<T>::Initialize(const char* paramTypes, va_list args) {
  ParameterReader parameters(paramTypes, args);
  // Cleared before the count is checked, so a refused call leaves no points and Interpolate then
  // returns false.
  m_Points.clear();
  const std::size_t count = parameters.Count();
  if (count == 0 || count % 2 != 0) return false;
  m_Points.reserve(count / 2);
  for (std::size_t i = 0; i < count / 2; ++i) {
    // Separate statements fix the reading order, x before y.
    const T x = CastValue<T>(parameters.Double());
    const T y = CastValue<T>(parameters.Double());
    m_Points.emplace_back(x, y);
  }
  return true;
}

template <class T>
bool CLinea<T>::Terminate() {
  m_Points.clear();
  return true;
}

template <class T>
bool CLinea<T>::Interpolate(T v) {
  if (m_Points.empty()) return false;
  // Finds the first point with x above v, which relies on ascending x; a NaN v passes them all and
  // yields the last y.
  std::size_t i = 0;
  while (i < m_Points.size() && !(m_Points[i].first > v)) ++i;
  T result;
  if (i == 0) {
    result = m_Points.front().second;
  } else if (i == m_Points.size()) {
    result = m_Points.back().second;
  } else {
    const auto [x0, y0] = m_Points[i - 1];
    const auto [x1, y1] = m_Points[i];
    // Each step rounds to T: a no-op for Float64.
    const T slope = CastValue<T>((double{y1} - double{y0}) / (double{x1} - double{x0}));
    // Points (2, 10) and (4, 30) give slope 10 and intercept 30 - 40 = -10, so v = 3 yields 20.
    const T intercept = CastValue<T>(double{y1} - double{slope} * double{x1});
    result = CastValue<T>(double{slope} * double{v} + double{intercept});
  }
  **this->m_ppResult = result;
  return true;
}

template class CLinea<Float32>;
template class CLinea<Float64>;

}  // namespace Tarvano::Operation
