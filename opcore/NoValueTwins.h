// The no-value twins C<Name>NV, one policy a row: what a twin does with a
// sample in which an operand it tests has no value (the operand's cell
// matches the marker captured at construction, Operation.h), and what the
// next sample with values then does.  Every family takes its policies from
// here; a twin with a rule of its own is written in its family's header
// (the last row).
//
//   policy          a sample without value                 the next valid sample
//   --------------  -------------------------------------  --------------------------------------
//   NoValueTwin     the class's CheckNoValue (the arity    computes as the plain class does, on
//   (the standard)  bases' writes the result's marker);    the state from before the gap
//                   false; Execute changes no state
//   HoldingTwin     as the standard twin                   as the standard twin; when it writes
//                                                          no result itself, the last result
//                                                          written returns (HeldResult.h), so a
//                                                          true Execute never leaves a marker
//   RestartingTwin  CheckNoValue as the standard twin's,   the first sample after a Reset
//                   then Reset; false
//   RepeatingTwin   no sample: CheckNoValue only tests;    taken as the plain class takes it;
//                   the current result(s) are written      the gap has left no trace
//                   again, if any (Plain::WriteCurrent),
//                   and Execute answers as it then would
//   UntestedPlain   the standard policy with the class tree reversed, where the tree is fixed
//                   (the Butterworth filters): the twin is the base and tests first in its own
//                   Execute; the plain class UntestedPlain<Twin> finds every sample valid
//   own rule        in the class's header: the three-valued logic, the If that tests only the
//                   branch it takes, the no-value tests and alarm, two triggers, VLinea
//
// A family declares a standard twin as an alias,
//   template <class R, class A> using CNameNV = NoValueTwin<CName<R, A>>;
// any other policy P as TAV_NAMED_TWIN(CName, P), which gives the twin its
// own class name CNameNV; and a reversed plain class over its twin CNameNV
// as TAV_UNTESTED_PLAIN(CName).  A policy adds no data, takes its base's
// constructor and overrides only what its row names.
#pragma once

#include "opcore/HeldResult.h"

namespace Tarvano::Operation {

template <class Plain>
class NoValueTwin : public Plain {
 public:
  using Plain::Plain;

  bool Execute() override {
    if (!this->CheckNoValue()) return false;
    return Plain::Execute();
  }
};

// Plain's result is a protected HeldResult m_Output.
template <class Plain>
class HoldingTwin : public Plain {
 public:
  using Plain::Plain;

  bool Execute() override {
    if (!this->CheckNoValue()) {
      this->m_Output.Cover();
      return false;
    }
    const bool executed = Plain::Execute();
    this->m_Output.Uncover(this->m_ppResult);
    return executed;
  }
};

template <class Plain>
class RestartingTwin : public Plain {
 public:
  using Plain::Plain;

  bool Execute() override {
    if (!this->CheckNoValue()) {
      this->Reset();
      return false;
    }
    return Plain::Execute();
  }
};

// Plain has one input (OperandIsNoValue) and a protected WriteCurrent()
// that writes its current result(s) and answers as Execute would.
template <class Plain>
class RepeatingTwin : public Plain {
 public:
  using Plain::Plain;

  bool CheckNoValue() override { return !this->OperandIsNoValue(); }
  bool Execute() override { return this->CheckNoValue() ? Plain::Execute() : this->WriteCurrent(); }
};

// Twin's Execute runs CheckNoValue first.
template <class Twin>
class UntestedPlain : public Twin {
 public:
  using Twin::Twin;

  bool CheckNoValue() override { return true; }
};

}  // namespace Tarvano::Operation

// Declares the class template Name<T...> as Policy<Base<T...>>, under its own
// name and with Base's constructor.
#define TAV_NAMED_POLICY(Name, Policy, Base)          \
  template <class... T>                               \
  class Name : public Policy<Base<T...>> {            \
   public:                                            \
    using Policy<Base<T...>>::Policy;                 \
  }

#define TAV_NAMED_TWIN(Name, Twin) TAV_NAMED_POLICY(Name##NV, Twin, Name)
#define TAV_UNTESTED_PLAIN(Name) TAV_NAMED_POLICY(Name, UntestedPlain, Name##NV)
