// The result of an operation that writes its result cell only on events and
// leaves it alone in the other steps (the flip-flops, the mono-flops, the
// time differences).
//
// HeldResult remembers the last value written, so that the operation's
// no-value twin (HoldingTwin, NoValueTwins.h) can put it back after a gap:
// for a sample without value the twin writes the result's marker and returns
// false; the next valid step that writes nothing itself rewrites the held
// value, so a true Execute never leaves the gap's marker in the cell.  The
// held value starts as the owner says (the result's marker, or a mono-flop's
// idle 0) and survives Reset, which never writes the cell.  It holds no
// holder: the operation passes its own at each call.
#pragma once

namespace Tarvano::Operation {

template <class R>
class HeldResult {
 public:
  explicit HeldResult(R initial) : m_Held(initial) {}

  void Write(R** cell, R value) {
    **cell = value;
    m_Held = value;
    m_bCovered = false;
  }
  // The marker has just been written over the held value.
  void Cover() { m_bCovered = true; }
  // Writes the held value back while the marker still covers it.
  void Uncover(R** cell) {
    if (!m_bCovered) return;
    **cell = m_Held;
    m_bCovered = false;
  }

 private:
  R m_Held;
  bool m_bCovered = false;
};

}  // namespace Tarvano::Operation
