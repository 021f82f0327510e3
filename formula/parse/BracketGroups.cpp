#include "formula/parse/BracketGroups.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

#include "formula/operators/OperatorsCatalogue.h"

namespace Tarvano::Formula {
namespace {

constexpr std::uint32_t kNoNode = std::numeric_limits<std::uint32_t>::max();

bool IsOneOf(ElementKind kind, ElementKind a, ElementKind b, ElementKind c) {
  return kind == a || kind == b || kind == c;
}

}  // namespace

BracketGroups::BracketGroups(const CElementArray& elements)
    : m_dwFirstAdded(elements.GetSize()),
      m_wPlane(0),
      m_wDeepestPlane(0),
      m_nGroupsLeft(0),
      m_dwGroup(0),
      m_nOperatorCount(0) {
  const unsigned short size = elements.GetSize();
  m_Nodes.reserve(size);
  // The open groups, each with the tallest group closed inside it so far.
  std::vector<std::pair<NodeId, unsigned short>> open;
  for (unsigned short i = 0; i < size; ++i) {
    CElement* element = elements.GetAt(i);
    const NodeId node = i;
    const NodeId previous = i == 0 ? kNoNode : node - 1;
    const NodeId next = node + 1 == size ? kNoNode : node + 1;
    m_Nodes.push_back({element, element->GetElementKind(), previous, next, node, 0, false});
    if (m_Nodes[node].kind == ElementKind::BracketOpen) open.emplace_back(node, 0);
    if (m_Nodes[node].kind != ElementKind::BracketClose) continue;
    const auto [opening, inner] = open.back();
    open.pop_back();
    m_Nodes[opening].partner = node;
    m_Nodes[node].partner = opening;
    m_Nodes[opening].height = static_cast<unsigned short>(inner + 1);
    if (!open.empty()) open.back().second = std::max(open.back().second, m_Nodes[opening].height);
  }
  m_wDeepestPlane = m_Nodes[0].height;
}

long BracketGroups::AddBrackets(unsigned short plane) {
  if (plane != m_wPlane) EnterPlane(plane);
  while (m_nOperatorCount < 2) {
    if (m_nGroupsLeft == 0) return 0;
    ReadOperators(m_Groups[--m_nGroupsLeft]);
  }
  if (m_Nodes.size() > CElementArray::kMaxSize - 2) return Result::kTooManyElements;
  Enclose(NextCandidate(), plane);
  return 1;
}

void BracketGroups::MoveTo(CElementArray& elements, const std::function<CElement*(long type)>& newBracket) const {
  // Made before the array changes, so that a failure leaves it as it was.
  std::vector<std::unique_ptr<CElement>> added;
  for (NodeId node = m_dwFirstAdded; node < m_Nodes.size(); ++node) {
    added.emplace_back(newBracket(IsGroup(node) ? kBracketOpen : kBracketClose));
  }
  elements.SetSize(static_cast<unsigned short>(m_Nodes.size()));
  unsigned short slot = 0;
  for (NodeId node = 0; node != kNoNode; node = m_Nodes[node].next) {
    CElement* element = node < m_dwFirstAdded ? m_Nodes[node].element : added[node - m_dwFirstAdded].release();
    elements.SetAt(slot++, element);
  }
}

BracketGroups::NodeId BracketGroups::PreviousUnit(NodeId unit) const {
  const NodeId previous = m_Nodes[unit].previous;
  return m_Nodes[previous].kind == ElementKind::BracketClose ? m_Nodes[previous].partner : previous;
}

template <class Visit>
void BracketGroups::ForEachUnit(NodeId group, Visit visit) const {
  const NodeId close = m_Nodes[group].partner;
  for (NodeId unit = m_Nodes[group].next; unit != close; unit = NextUnit(unit)) visit(unit);
}

// The groups of a plane are the inner groups of the plane above it, which
// no longer changes.
void BracketGroups::EnterPlane(unsigned short plane) {
  for (; m_wPlane < plane; ++m_wPlane) {
    std::vector<NodeId> inner;
    if (m_wPlane == 0) inner.push_back(0);
    for (const NodeId group : m_Groups) {
      ForEachUnit(group, [&](NodeId unit) {
        if (IsGroup(unit)) inner.push_back(unit);
      });
    }
    m_Groups = std::move(inner);
  }
  m_nGroupsLeft = m_Groups.size();
  m_nOperatorCount = 0;
}

// The group's operators, ordered so that the candidate is last: the most
// tightly binding (the smallest priority), the rightmost among equals.
void BracketGroups::ReadOperators(NodeId group) {
  m_dwGroup = group;
  m_Operators.clear();
  ForEachUnit(group, [&](NodeId unit) {
    if (!IsOperator(unit)) return;
    m_Nodes[unit].enclosed = false;
    m_Operators.push_back(unit);
  });
  // Operators are copied elements, so their ids give their order.
  std::sort(m_Operators.begin(), m_Operators.end(), [&](NodeId a, NodeId b) {
    const unsigned long x = m_Nodes[a].element->GetPriority();
    const unsigned long y = m_Nodes[b].element->GetPriority();
    return x != y ? x > y : a < b;
  });
  m_nOperatorCount = m_Operators.size();
}

BracketGroups::NodeId BracketGroups::NextCandidate() {
  while (m_Nodes[m_Operators.back()].enclosed) m_Operators.pop_back();
  return m_Operators.back();
}

// The new group reaches rightward up to the first infix operator or ";" of
// the group, or its end, taking in at most one inner group; leftward from
// the candidate to the first operand, function or inner group (for a
// function, the candidate itself).
void BracketGroups::Enclose(NodeId candidate, unsigned short plane) {
  const NodeId close = m_Nodes[m_dwGroup].partner;
  NodeId last = candidate;
  for (NodeId unit = NextUnit(candidate);
       unit != close && m_Nodes[unit].kind != ElementKind::Infix && m_Nodes[unit].kind != ElementKind::Separator;
       unit = NextUnit(unit)) {
    last = UnitEnd(unit);
    if (IsGroup(unit)) break;
  }
  NodeId first = candidate;
  while (first != m_dwGroup &&
         !IsOneOf(m_Nodes[first].kind, ElementKind::BracketOpen, ElementKind::Function, ElementKind::Operand)) {
    first = PreviousUnit(first);
  }
  if (first == m_dwGroup) first = m_Nodes[m_dwGroup].next;  // a "(" before the group's own is the same text

  unsigned short inner = 0;
  for (NodeId unit = first;; unit = NextUnit(unit)) {
    if (IsGroup(unit)) inner = std::max(inner, m_Nodes[unit].height);
    if (IsOperator(unit)) {
      m_Nodes[unit].enclosed = true;
      --m_nOperatorCount;
    }
    if (UnitEnd(unit) == last) break;
  }
  const NodeId before = m_Nodes[first].previous;
  const NodeId after = m_Nodes[last].next;
  const NodeId opening = AddNode(ElementKind::BracketOpen);
  const NodeId closing = AddNode(ElementKind::BracketClose);
  Link(before, opening);
  Link(opening, first);
  Link(last, closing);
  Link(closing, after);
  m_Nodes[opening].partner = closing;
  m_Nodes[closing].partner = opening;
  m_Nodes[opening].height = static_cast<unsigned short>(inner + 1);
  m_wDeepestPlane = std::max(m_wDeepestPlane, static_cast<unsigned short>(plane + inner + 1));
}

BracketGroups::NodeId BracketGroups::AddNode(ElementKind kind) {
  m_Nodes.push_back({nullptr, kind, kNoNode, kNoNode, kNoNode, 0, false});
  return static_cast<NodeId>(m_Nodes.size() - 1);
}

void BracketGroups::Link(NodeId left, NodeId right) {
  m_Nodes[left].next = right;
  m_Nodes[right].previous = left;
}

}  // namespace Tarvano::Formula
