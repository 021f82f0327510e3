// The bracketing step of the parse.  Equal priorities group from the right,
// so every bracket group of a plane that holds two or more operators has its
// most tightly binding operator (the rightmost among equals) bracketed with
// its operands, the rightmost such group first, until no group holds two.
//
// The groups work on a linked copy of the element sequence: an insertion
// costs the operands it encloses, not the length of the formula, and each
// group's operators are ordered once.  The elements go back into the array,
// with the new brackets, by MoveTo.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "TavFormulaElement.h"

namespace Tarvano::Formula {

class BracketGroups {
 public:
  // A copy of the sequence of `elements`: balanced brackets, framed by an
  // outer pair.
  explicit BracketGroups(const CElementArray& elements);

  // Brackets the most tightly binding operator of the rightmost group of
  // `plane` that holds two or more operators: 1, or 0 when no group of the
  // plane needs it, or Result::kTooManyElements when the pair would not fit
  // into an element array.  Planes are taken in increasing order, each until
  // it gives 0.
  long AddBrackets(unsigned short plane);

  // The deepest plane of the sequence as it now stands.
  unsigned short GetDeepestPlane() const { return m_wDeepestPlane; }

  // Puts the sequence into `elements`; `newBracket` makes the brackets added.
  void MoveTo(CElementArray& elements, const std::function<CElement*(long type)>& newBracket) const;

 private:
  using NodeId = std::uint32_t;

  struct Node {
    CElement* element;  // null for a bracket added here
    ElementKind kind;
    NodeId previous, next;
    NodeId partner;         // of a bracket: its matching bracket
    unsigned short height;  // of a "(": the planes its group spans, 1 without inner groups
    bool enclosed;          // of an operator: moved into a new group since its group was read
  };

  bool IsGroup(NodeId node) const { return m_Nodes[node].kind == ElementKind::BracketOpen; }
  bool IsOperator(NodeId node) const {
    return m_Nodes[node].kind == ElementKind::Infix || m_Nodes[node].kind == ElementKind::Function;
  }
  // The units of a group's content are its elements and its inner groups.
  NodeId UnitEnd(NodeId unit) const { return IsGroup(unit) ? m_Nodes[unit].partner : unit; }
  NodeId NextUnit(NodeId unit) const { return m_Nodes[UnitEnd(unit)].next; }
  NodeId PreviousUnit(NodeId unit) const;
  template <class Visit>
  void ForEachUnit(NodeId group, Visit visit) const;

  void EnterPlane(unsigned short plane);
  void ReadOperators(NodeId group);
  NodeId NextCandidate();
  void Enclose(NodeId candidate, unsigned short plane);
  NodeId AddNode(ElementKind kind);
  void Link(NodeId left, NodeId right);

  // The copied elements keep their positions as ids; the brackets added
  // follow them.
  std::vector<Node> m_Nodes;
  NodeId m_dwFirstAdded;
  unsigned short m_wPlane;
  unsigned short m_wDeepestPlane;
  std::vector<NodeId> m_Groups;     // the groups of the plane, left to right
  std::size_t m_nGroupsLeft;        // the groups not yet read, counted from the left
  NodeId m_dwGroup;                 // the group being bracketed
  std::vector<NodeId> m_Operators;  // its operators, the next candidate last
  std::size_t m_nOperatorCount;     // those still directly in it
};

}  // namespace Tarvano::Formula
