/*
 * Hands out long indexes for objects it owns, kept in an array of pointers where null marks a free
 * slot. Add takes the lowest free slot and grows the array only when there is none. DeleteAt
 * leaves a hole, so the other indexes stay valid.
 */
#include <limits>

#include "TavFormulaFormula.h"
#include "TavFormulaWorkspace.h"
#include "formula/model/RequirePointers.h"
#include "formula/model/SlotResize.h"

namespace Tarvano::Formula {

template <class T>
CHandleTable<T>::CHandleTable() : m_ppData(nullptr), m_lSize(0), m_lAllocated(0) {}

template <class T>
CHandleTable<T>::~CHandleTable() {
  DeleteContent();
  delete[] m_ppData;
}

template <class T>
long CHandleTable<T>::Add(T* object, long* index) {
  if (const long refused = RequirePointers(index)) return refused;
  long slot = 0;
  while (slot < m_lSize && m_ppData[slot] != nullptr) ++slot;
  if (slot == m_lSize) {
    // Tested first because m_lSize + 1 would overflow; the object is not stored.
    if (m_lSize == std::numeric_limits<long>::max()) return Result::kFail;
    SetSize(m_lSize + 1);
  }
  m_ppData[slot] = object;
  *index = slot;
  return Result::kOk;
}

template <class T>
long CHandleTable<T>::DeleteAt(long index) {
  if (index < 0 || index >= m_lSize) return Result::kFail;
  delete m_ppData[index];
  m_ppData[index] = nullptr;
  return Result::kOk;
}

template <class T>
void CHandleTable<T>::DeleteContent() {
  for (long i = 0; i < m_lSize; ++i) {
    delete m_ppData[i];
    m_ppData[i] = nullptr;
  }
  // The array itself stays allocated for later use; only the destructor frees it here.
  m_lSize = 0;
}

template <class T>
long CHandleTable<T>::SetSize(long n) {
  ResizeSlots(m_ppData, m_lSize, m_lAllocated, n);
  return Result::kOk;
}

// The members are defined in this source file, so a further object type needs its own
// instantiation.
template class CHandleTable<CFormulaWorkspace>;
template class CHandleTable<CFormula>;

CFormulaWorkspaceArray::CFormulaWorkspaceArray() = default;
CFormulaWorkspaceArray::~CFormulaWorkspaceArray() = default;

CFormulaArray::CFormulaArray() = default;
CFormulaArray::~CFormulaArray() = default;

}  // namespace Tarvano::Formula
