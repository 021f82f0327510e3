/*
 * Holds element pointers in a growable array that tracks its size apart from its allocated slots.
 * Destruction frees only the buffer, so an owner that wants the elements gone calls DeleteContent
 * first. ReplaceAt and DeleteAt also delete the element they displace, whereas SetAt just
 * overwrites the pointer.
 */
#include <algorithm>

#include "TavFormulaElement.h"
#include "formula/model/SlotResize.h"

namespace Tarvano::Formula {

CElementArray::CElementArray() : m_ppElements(nullptr), m_wSize(0), m_wAllocated(0) {}

CElementArray::~CElementArray() { delete[] m_ppElements; }

long CElementArray::SetSize(unsigned short n) {
  ResizeSlots(m_ppElements, m_wSize, m_wAllocated, n);
  return Result::kOk;
}

long CElementArray::Add(CElement* element) {
  // Tested before the addition, because the 16-bit size would wrap to 0.
  if (m_wSize == kMaxSize) return Result::kFail;
  const unsigned short slot = m_wSize;
  SetSize(static_cast<unsigned short>(slot + 1));
  m_ppElements[slot] = element;
  return Result::kOk;
}

unsigned short CElementArray::GetSize() const { return m_wSize; }

CElement* CElementArray::GetAt(unsigned short i) const { return i < m_wSize ? m_ppElements[i] : nullptr; }

long CElementArray::SetAt(unsigned short i, CElement* element) {
  // The limit is the allocation, not the size; GetAt answers null for a slot filled beyond the
  // size.
  if (i >= m_wAllocated) return Result::kFail;
  m_ppElements[i] = element;
  return Result::kOk;
}

long CElementArray::ReplaceAt(unsigned short i, CElement* element) {
  if (i >= m_wAllocated) return Result::kFail;
  delete m_ppElements[i];
  m_ppElements[i] = element;
  return Result::kOk;
}

long CElementArray::InsertAt(unsigned short i, CElement* element) {
  if (i > m_wSize || m_wSize == kMaxSize) return Result::kFail;
  SetSize(static_cast<unsigned short>(m_wSize + 1));
  // The size has already grown here. Inserting at 1 into three elements makes it 4 and moves slots
  // 1 and 2 to 2 and 3, last one first so that none is overwritten.
  std::copy_backward(m_ppElements + i, m_ppElements + m_wSize - 1, m_ppElements + m_wSize);
  m_ppElements[i] = element;
  return Result::kOk;
}

long CElementArray::DeleteAt(unsigned short i) {
  if (i >= m_wSize) return Result::kFail;
  delete m_ppElements[i];
  std::copy(m_ppElements + i + 1, m_ppElements + m_wSize, m_ppElements + i);
  --m_wSize;
  m_ppElements[m_wSize] = nullptr;  // the vacated slot must not keep a second pointer
  return Result::kOk;
}

void CElementArray::DeleteContent() {
  for (unsigned short i = 0; i < m_wSize; ++i) {
    delete m_ppElements[i];
    m_ppElements[i] = nullptr;
  }
  m_wSize = 0;
}

}  // namespace Tarvano::Formula
