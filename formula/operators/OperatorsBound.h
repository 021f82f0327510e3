// CBoundOperator: a built-in operator type bound to one operation of the
// operation library, generated from one line of a binding table: type id,
// operation name, type signature, input rules, result cell, argument check,
// Initialize parameters and no-value mode.
//
// Init (after a successful link only: an unused element creates nothing and
// answers 0) sets every input cell to its type's engine no-value, creates
// the operation over the result holder and the input holders, in signature
// order, so the no-values of this moment become its markers, then passes the
// parameters, computed once from constant arguments or defaults.  It answers
// whether the operation exists and accepted its parameters.
//
// Calculate computes every input argument in slot order (an empty slot
// counts as the no-value), converts each into the input's member cell, the
// time-stamp input copying the workspace's time stamp, and executes the
// operation.  A refused sample gives the double no-value; otherwise the
// result cell is returned (an integer result equal to its type's no-value
// gives the double no-value, except a Truth result).  The holders point at
// the member cells for the element's lifetime, so the operation never
// follows a pointer to a dead local; nothing is allocated per sample.
//
// Input slots: an infix type's inputs read slots 0 and 1, a function's read
// slots 1, 2, ...; a FromTimeStamp input, always last, reads no slot.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <tuple>
#include <type_traits>
#include <utility>

#include "TavFormulaWorkspace.h"
#include "formula/operators/OperatorConversions.h"
#include "formula/operators/OperatorsCatalogue.h"
#include "formula/operators/OperatorsChecks.h"

namespace Tarvano::Formula {

// An operation name or a type signature given as a template argument.
template <std::size_t N>
struct FixedText {
  constexpr FixedText(const char (&text)[N]) { std::copy_n(text, N, m_szText); }
  char m_szText[N];
};

// The no-value modes of Create: the plain class or its no-value twin.
inline constexpr std::uint8_t kPlainOperation = 0;
inline constexpr std::uint8_t kNoValueTwin = 1;

template <class... Rules>
struct Inputs {};

// The workspace's time stamp of this sample, in seconds.
struct FromTimeStamp {
  using Cell = double;
};

// TESTMASK's mask: a UInt64 input that an empty slot sets to 2^63 - 1.
struct AsMaskOrAllButTopBit : AsTruncated<std::uint64_t> {
  static std::uint64_t Absent() { return 0x7FFFFFFFFFFFFFFF; }
};

// Result cells: COperator's m_dResult, m_wResult (reported with the
// no-value test, or as it stands for a Truth), or an own cell of type T.
struct DoubleResult {
  using Cell = double;
};
struct BooleanResult {
  using Cell = std::uint16_t;
};
struct TruthResult {
  using Cell = std::uint16_t;
};
template <class T>
struct OwnResult {
  using Cell = T;
};

// Initialize parameters, each with its letter and the C type it travels as.
template <class... Sources>
struct Parameters {};

// Slot's constant, or kDefault when the slot is empty.
template <long Slot, double kDefault>
struct ArgumentOr {
  static constexpr char kLetter = 'd';
  static double Value(const COperator& op) {
    CElement* argument = op.GetArgument(Slot);
    return argument != nullptr ? argument->Calculate() : kDefault;
  }
};

// Slot's constant, or the current double no-value when the slot is empty.
template <long Slot>
struct Argument {
  static constexpr char kLetter = 'd';
  static double Value(const COperator& op) {
    CElement* argument = op.GetArgument(Slot);
    return argument != nullptr ? argument->Calculate() : CFormulaWorkspace::m_dNoValueValue;
  }
};

struct NoValueDouble {
  static constexpr char kLetter = 'd';
  static double Value(const COperator&) { return CFormulaWorkspace::m_dNoValueValue; }
};

template <double kValue>
struct Fixed {
  static constexpr char kLetter = 'd';
  static double Value(const COperator&) { return kValue; }
};

template <std::uint32_t kValue>
struct FixedCount {
  static constexpr char kLetter = 'L';
  static std::uint32_t Value(const COperator&) { return kValue; }
};

// Slot's constant truncated to T, or kDefault when the slot is empty; it
// travels as a 32-bit unsigned integer under the letter of T.
template <long Slot, class T, T kDefault = 0>
struct TruncatedArgumentOr {
  static_assert(sizeof(T) <= sizeof(std::uint32_t));
  static constexpr char kLetter = CellType<T>::kLetter;
  static std::uint32_t Value(const COperator& op) {
    CElement* argument = op.GetArgument(Slot);
    return argument != nullptr ? TruncateTowardZero<T>(argument->Calculate()) : kDefault;
  }
};

// Whether a type signature names the cells Cells..., the result's first.
template <FixedText kSignature, class... Cells>
constexpr bool SignatureNames() {
  constexpr char letters[] = {CellType<Cells>::kLetter..., '\0'};
  return std::equal(std::begin(letters), std::end(letters), std::begin(kSignature.m_szText),
                    std::end(kSignature.m_szText));
}

// A value cell and the pointer holder the operation follows; neither moves.
template <class T>
struct OperandCell {
  OperandCell() = default;
  OperandCell(const OperandCell&) = delete;
  OperandCell& operator=(const OperandCell&) = delete;

  T m_Value{};
  T* m_pHolder = &m_Value;
};

template <class Result>
struct OwnResultCell {};  // the shared cells of COperator
template <class T>
struct OwnResultCell<OwnResult<T>> : OperandCell<T> {
  OwnResultCell() { this->m_Value = CellType<T>::NoValue(); }
};

template <long Id, long FirstSlot, FixedText kOperation, FixedText kSignature, class InputList, class Result,
          ArgumentCheck kCheck = NoArgumentCheck, class ParameterList = Parameters<>, std::uint8_t kNvMode = kNoValueTwin>
class CBoundOperator;

template <long Id, long FirstSlot, FixedText kOperation, FixedText kSignature, class... Rules, class Result,
          ArgumentCheck kCheck, class... Sources, std::uint8_t kNvMode>
class CBoundOperator<Id, FirstSlot, kOperation, kSignature, Inputs<Rules...>, Result, kCheck,
                     Parameters<Sources...>, kNvMode> : public CBuiltInOperator {
 public:
  CBoundOperator() : CBuiltInOperator(Id) {}

  long CheckParameters() override { return kCheck(*this); }

  int Init() override {
    if (!BeginInit()) return 0;
    std::apply([](auto&... cell) { ((cell.m_Value = NoValueOf(cell.m_Value)), ...); }, m_Inputs);
    m_hOperation = std::apply(
        [this](auto&... cell) {
          return Create(kNvMode, kOperation.m_szText, kSignature.m_szText, ResultHolder(), &cell.m_pHolder...);
        },
        m_Inputs);
    if (m_hOperation == nullptr) return 0;
    if constexpr (sizeof...(Sources) == 0) {
      return 1;
    } else {
      static constexpr char kLetters[] = {Sources::kLetter..., '\0'};
      // Braced initialisation computes the values in parameter order.
      const std::tuple values{Sources::Value(*this)...};
      return std::apply([this](auto... value) { return Initialize(m_hOperation, kLetters, value...); }, values)
                 ? 1
                 : 0;
    }
  }

  double Calculate() override {
    return LoadAndExecute() ? ReadResult() : CFormulaWorkspace::m_dNoValueValue;
  }

 protected:
  // The two halves of Calculate: the inputs of this sample into the cells
  // and one Execute, whose answer it returns; then the result cell as the
  // engine's double.
  bool LoadAndExecute() {
    LoadInputs(std::index_sequence_for<Rules...>{});
    return Execute(m_hOperation);
  }

  double ReadResult() const {
    if constexpr (std::is_same_v<Result, DoubleResult>) {
      return m_dResult;
    } else if constexpr (std::is_same_v<Result, BooleanResult>) {
      return ResultToDouble(m_wResult);
    } else if constexpr (std::is_same_v<Result, TruthResult>) {
      return m_wResult;
    } else {
      return ResultToDouble(m_OwnResult.m_Value);
    }
  }

 private:
  static_assert(SignatureNames<kSignature, typename Result::Cell, typename Rules::Cell...>(),
                "the type signature must name the result and input cells");

  template <class T>
  static T NoValueOf(const T&) {
    return CellType<T>::NoValue();
  }

  auto ResultHolder() {
    if constexpr (std::is_same_v<Result, DoubleResult>) {
      return &m_pResult;
    } else if constexpr (std::is_same_v<Result, BooleanResult> || std::is_same_v<Result, TruthResult>) {
      return &UseUInt16Result();
    } else {
      return &m_OwnResult.m_pHolder;
    }
  }

  template <std::size_t... I>
  void LoadInputs(std::index_sequence<I...>) {
    (Load<Rules>(std::get<I>(m_Inputs).m_Value, FirstSlot + static_cast<long>(I)), ...);
  }

  template <class Rule, class T>
  void Load(T& cell, long slot) {
    if constexpr (std::is_same_v<Rule, FromTimeStamp>) {
      cell = m_pWorkspace != nullptr ? m_pWorkspace->GetTimeStamp() : CFormulaWorkspace::m_dNoValueValue;
    } else if (CElement* argument = GetArgument(slot); argument != nullptr) {
      cell = Rule::Convert(argument->Calculate());
    } else if constexpr (requires { Rule::Absent(); }) {
      cell = Rule::Absent();
    } else {
      cell = Rule::Convert(CFormulaWorkspace::m_dNoValueValue);
    }
  }

  [[no_unique_address]] OwnResultCell<Result> m_OwnResult;
  std::tuple<OperandCell<typename Rules::Cell>...> m_Inputs;
};

// Short names of the input rules in the binding tables.
namespace in {
using D = AsDouble;
using WGreaterThanZero = AsFlag<GreaterThanZero>;
using WNotZero = AsFlag<NotZero>;
using WAtLeastHalf = AsFlag<AtLeastHalf>;
using L = AsTruncated<std::uint32_t>;
using Q = AsTruncated<std::uint64_t>;
using q = AsTruncated<std::int64_t>;
using Mask = AsMaskOrAllButTopBit;
using Time = FromTimeStamp;
}  // namespace in

// What a binding is made of, for the evaluation plan's compile-time check of
// the operations it computes itself (formula/model/PlanSteps.cpp): a step
// may stand in for a binding's element only where the binding creates its
// operation's no-value twin without parameters, over the cells the step
// computes, reading its inputs and reporting its result as the step does.
template <class Binding>
struct BindingParts;

template <long Id, long FirstSlot, FixedText kOperation, FixedText kSignature, class... Rules, class Result,
          ArgumentCheck kCheck, class... Sources, std::uint8_t kNvMode>
struct BindingParts<CBoundOperator<Id, FirstSlot, kOperation, kSignature, Inputs<Rules...>, Result, kCheck,
                                   Parameters<Sources...>, kNvMode>> {
  static constexpr long kType = Id;
  static constexpr long kFirstSlot = FirstSlot;
  using InputRules = Inputs<Rules...>;
  using ResultRule = Result;
  static constexpr bool kIsParameterlessTwin = kNvMode == kNoValueTwin && sizeof...(Sources) == 0;
  template <class... Cells>
  static constexpr bool kSignatureNames = SignatureNames<kSignature, Cells...>();
};

// The two shapes of the binding tables: infix operands in slots 0 and 1,
// function arguments from slot 1.
template <long Id, FixedText kOperation, FixedText kSignature, class InputList, class Result>
using CInfixOperator = CBoundOperator<Id, 0, kOperation, kSignature, InputList, Result>;

template <long Id, FixedText kOperation, FixedText kSignature, class InputList, class Result,
          ArgumentCheck kCheck = NoArgumentCheck, class ParameterList = Parameters<>, std::uint8_t kNvMode = kNoValueTwin>
using CFunctionOperator =
    CBoundOperator<Id, 1, kOperation, kSignature, InputList, Result, kCheck, ParameterList, kNvMode>;

}  // namespace Tarvano::Formula
