/*
 * Keeps one constant table row for each built-in operator type and answers from it what the
 * parser, the element queries and the catalogue export ask about a type. A type id is used
 * directly as the row index, which a compile-time check of the id column makes possible.
 * NewOperator picks a row by id and calls its creation function; the new element's constructor
 * looks up the same row by the id its class passes on, takes the slot count from it and serves its
 * later getters from it. The separator has no row and is created apart. The export builds a
 * short-lived sample element and copies its texts through those getters, symbol first, then
 * description.
 */
#include "formula/operators/OperatorsCatalogue.h"

#include <iterator>
#include <memory>

#include "formula/operators/StructuralElements.h"
#include "formula/operators/bindings/OperatorsFilters.h"
#include "formula/operators/bindings/OperatorsLinearisation.h"
#include "formula/operators/bindings/OperatorsStateful.h"
#include "formula/operators/bindings/OperatorsStateless.h"
#include "formula/text/StringTable.h"
#include "formula/text/TextCopy.h"

namespace Tarvano::Formula {
namespace {

// Gives every operator class a creation function of one common signature, so that its address can
// stand in a constant table row. T needs a default constructor, and converting its pointer to
// COperator* lets callers work without knowing the class.
template <class T>
COperator* New() {
  // Ownership passes to the caller. The element has its empty argument slots at this point but no
  // operation, as only Init creates one, and only once the element is marked used.
  return new T;
}

// Short names for the kind column, to keep each row on one line. Both brackets have 0 slots, so
// NewSlots returns null for them and they carry no slot array.
constexpr ElementKind kOpen = ElementKind::BracketOpen;
constexpr ElementKind kClose = ElementKind::BracketClose;
// Infix rows state 1 slot although the operator takes two operands: the count covers slots 1 to n,
// and the left operand goes to the extra slot 0. For a + b, a lies in slot 0 and b in slot 1, so a
// row with 2 slots would accept a second right operand.
constexpr ElementKind kInfix = ElementKind::Infix;
// For a function the slot count is the largest number of arguments it takes, and it can't be read
// off the symbol: LIN(;;;;) shows four separators but has 33 slots, and PREV() shows none but has
// 2. SetNextElement refuses an argument beyond this count with kTooManyArguments.
constexpr ElementKind kFunction = ElementKind::Function;

// A null tree name reads as the symbol.  The description texts are in the
// string table (formula/text/StringTable.cpp).
// clang-format off
constexpr OperatorTypeRow kCatalogue[] = {
    // id                        class                                    symbol               tree name         slots kind       priority               description traits
    {kBracketOpen,               New<COperatorBracketOpen>,               L"(",                nullptr,          0,    kOpen,     Priority::kBracket,    101,        kNoTraits},
    {kBracketClose,              New<COperatorBracketClose>,              L")",                nullptr,          0,    kClose,    Priority::kBracket,    102,        kNoTraits},
    {kAdd,                       New<COperatorAdd>,                       L"+",                L"Add",           1,    kInfix,    Priority::kSum,        103,        kNoTraits},
    {kSubtract,                  New<COperatorSubtract>,                  L"-",                L"Sub",           1,    kInfix,    Priority::kSum,        104,        kNoTraits},
    {kMultiply,                  New<COperatorMultiply>,                  L"*",                L"Mul",           1,    kInfix,    Priority::kProduct,    105,        kNoTraits},
    {kRaise,                     New<COperatorRaise>,                     L"^",                L"Raise",         1,    kInfix,    Priority::kRaise,      153,        kNoTraits},
    {kDivide,                    New<COperatorDivide>,                    L"/",                L"Div",           1,    kInfix,    Priority::kProduct,    106,        kNoTraits},
    {kModulo,                    New<COperatorModulo>,                    L"MOD",              L"MOD",           1,    kInfix,    Priority::kProduct,    107,        kNoTraits},
    {kAbs,                       New<COperatorAbs>,                       L"ABS()",            L"ABS",           1,    kFunction, Priority::kFunction,   108,        kNoTraits},
    {kSign,                      New<COperatorSign>,                      L"SIGN()",           L"SIGN",          1,    kFunction, Priority::kFunction,   109,        kNoTraits},
    {kNegate,                    New<COperatorNegate>,                    L"NEG()",            L"NEG",           1,    kFunction, Priority::kFunction,   158,        kNoTraits},
    {kPrev,                      New<COperatorPrev>,                      L"PREV()",           L"PREV",          2,    kFunction, Priority::kFunction,   110,        kStateful | kUsesLeadingArguments},
    {kPrevN,                     New<COperatorPrevN>,                     L"PREVN(;)",         L"PREVN",         3,    kFunction, Priority::kFunction,   179,        kStateful | kUsesLeadingArguments},
    {kNot,                       New<COperatorNot>,                       L"NOT()",            L"NOT",           1,    kFunction, Priority::kFunction,   111,        kNoTraits},
    {kEqual,                     New<COperatorEqual>,                     L"=",                L"Equal",         1,    kInfix,    Priority::kComparison, 112,        kNoTraits},
    {kUnequal,                   New<COperatorUnequal>,                   L"<>",               L"Unequal",       1,    kInfix,    Priority::kComparison, 113,        kNoTraits},
    {kLess,                      New<COperatorLess>,                      L"<",                L"Less",          1,    kInfix,    Priority::kComparison, 114,        kNoTraits},
    {kLessOrEqual,               New<COperatorLessOrEqual>,               L"<=",               L"LessOrEqual",   1,    kInfix,    Priority::kComparison, 115,        kNoTraits},
    {kLarger,                    New<COperatorLarger>,                    L">",                L"Larger",        1,    kInfix,    Priority::kComparison, 116,        kNoTraits},
    {kLargerOrEqual,             New<COperatorLargerOrEqual>,             L">=",               L"LargerOrEqual", 1,    kInfix,    Priority::kComparison, 117,        kNoTraits},
    {kAnd,                       New<COperatorAnd>,                       L"AND",              L"AND",           1,    kInfix,    Priority::kAnd,        118,        kDecidesOnNoValue},
    {kOr,                        New<COperatorOr>,                        L"OR",               L"OR",            1,    kInfix,    Priority::kOr,         119,        kDecidesOnNoValue},
    {kXor,                       New<COperatorXor>,                       L"XOR",              L"XOR",           1,    kInfix,    Priority::kOr,         120,        kNoTraits},
    {kShiftLeft,                 New<COperatorShiftLeft>,                 L"SHL",              L"SHL",           1,    kInfix,    Priority::kShift,      121,        kNoTraits},
    {kShiftRight,                New<COperatorShiftRight>,                L"SHR",              L"SHR",           1,    kInfix,    Priority::kShift,      122,        kNoTraits},
    {kSine,                      New<COperatorSine>,                      L"SIN()",            L"SIN",           1,    kFunction, Priority::kFunction,   123,        kNoTraits},
    {kCosine,                    New<COperatorCosine>,                    L"COS()",            L"COS",           1,    kFunction, Priority::kFunction,   124,        kNoTraits},
    {kTangens,                   New<COperatorTangens>,                   L"TAN()",            L"TAN",           1,    kFunction, Priority::kFunction,   125,        kNoTraits},
    {kSineH,                     New<COperatorSineH>,                     L"SINH()",           L"SINH",          1,    kFunction, Priority::kFunction,   126,        kNoTraits},
    {kCosineH,                   New<COperatorCosineH>,                   L"COSH()",           L"COSH",          1,    kFunction, Priority::kFunction,   127,        kNoTraits},
    {kTangensH,                  New<COperatorTangensH>,                  L"TANH()",           L"TANH",          1,    kFunction, Priority::kFunction,   128,        kNoTraits},
    {kASine,                     New<COperatorASine>,                     L"ASIN()",           L"ASIN",          1,    kFunction, Priority::kFunction,   129,        kNoTraits},
    {kACosine,                   New<COperatorACosine>,                   L"ACOS()",           L"ACOS",          1,    kFunction, Priority::kFunction,   130,        kNoTraits},
    {kATangens,                  New<COperatorATangens>,                  L"ATAN()",           L"ATAN",          1,    kFunction, Priority::kFunction,   131,        kNoTraits},
    {kExp,                       New<COperatorExp>,                       L"EXP()",            L"EXP",           1,    kFunction, Priority::kFunction,   132,        kNoTraits},
    {kLog,                       New<COperatorLog>,                       L"LOG()",            L"LOG",           1,    kFunction, Priority::kFunction,   133,        kNoTraits},
    {kLn,                        New<COperatorLn>,                        L"LN()",             L"LN",            1,    kFunction, Priority::kFunction,   134,        kNoTraits},
    {kSqrt,                      New<COperatorSqrt>,                      L"SQRT()",           L"SQRT",          1,    kFunction, Priority::kFunction,   135,        kNoTraits},
    {kIf,                        New<COperatorIf>,                        L"IF(;;)",           L"IF",            3,    kFunction, Priority::kFunction,   152,        kDecidesOnNoValue},
    {kAndB,                      New<COperatorAndB>,                      L"ANDB",             nullptr,          1,    kInfix,    Priority::kAnd,        147,        kNoTraits},
    {kOrB,                       New<COperatorOrB>,                       L"ORB",              nullptr,          1,    kInfix,    Priority::kOr,         148,        kNoTraits},
    {kXorB,                      New<COperatorXorB>,                      L"XORB",             nullptr,          1,    kInfix,    Priority::kOr,         149,        kNoTraits},
    {kNotB,                      New<COperatorNotB>,                      L"NOTB()",           L"NOTB",          1,    kFunction, Priority::kFunction,   150,        kNoTraits},
    {kTestbit,                   New<COperatorTestbit>,                   L"TESTBIT(;)",       nullptr,          2,    kFunction, Priority::kFunction,   142,        kUsesLeadingArguments},
    {kTestmask,                  New<COperatorTestmask>,                  L"TESTMASK()",       nullptr,          2,    kFunction, Priority::kFunction,   141,        kUsesLeadingArguments},
    {kTestmasks,                 New<COperatorTestmasks>,                 L"TESTMASKS(;)",     nullptr,          2,    kFunction, Priority::kFunction,   140,        kUsesLeadingArguments},
    {kTimer,                     New<COperatorTimer>,                     L"TIMER(;)",         nullptr,          2,    kFunction, Priority::kFunction,   137,        kStateful},
    {kMin,                       New<COperatorMin>,                       L"MIN()",            L"MIN",           2,    kFunction, Priority::kFunction,   155,        kStateful | kUsesLeadingArguments | kDecidesOnNoValue},
    {kMax,                       New<COperatorMax>,                       L"MAX()",            L"MAX",           2,    kFunction, Priority::kFunction,   157,        kStateful | kUsesLeadingArguments | kDecidesOnNoValue},
    {kMean,                      New<COperatorMean>,                      L"MEAN()",           L"MEAN",          3,    kFunction, Priority::kFunction,   159,        kStateful | kUsesLeadingArguments | kDecidesOnNoValue},
    {kMinor,                     New<COperatorMinor>,                     L"MINOR(;)",         L"MINOR",         2,    kFunction, Priority::kFunction,   160,        kNoTraits},
    {kMajor,                     New<COperatorMajor>,                     L"MAJOR(;)",         L"MAJOR",         2,    kFunction, Priority::kFunction,   156,        kNoTraits},
    {kValid,                     New<COperatorValid>,                     L"VALID()",          L"VALID",         2,    kFunction, Priority::kFunction,   161,        kUsesLeadingArguments | kDecidesOnNoValue},
    {kFloor,                     New<COperatorFloor>,                     L"FLOOR()",          L"FLOOR",         1,    kFunction, Priority::kFunction,   162,        kNoTraits},
    {kCeil,                      New<COperatorCeil>,                      L"CEIL()",           L"CEIL",          1,    kFunction, Priority::kFunction,   163,        kNoTraits},
    {kRound,                     New<COperatorRound>,                     L"ROUND()",          L"ROUND",         1,    kFunction, Priority::kFunction,   165,        kNoTraits},
    {kIntegral,                  New<COperatorIntegral>,                  L"INT()",            L"INT",           1,    kFunction, Priority::kFunction,   164,        kStateful},
    {kAddIntegral,               New<COperatorAddIntegral>,               L"INT_ADD()",        L"INT_ADD",       1,    kFunction, Priority::kFunction,   180,        kStateful},
    {kUpperIntegral,             New<COperatorUpperIntegral>,             L"INT_UP()",         L"INT_UP",        1,    kFunction, Priority::kFunction,   166,        kStateful},
    {kDifferential,              New<COperatorDifferential>,              L"DIFF()",           L"DIFF",          1,    kFunction, Priority::kFunction,   167,        kStateful},
    {kTime,                      New<COperatorTime>,                      L"TIME()",           L"TIME",          1,    kFunction, Priority::kFunction,   171,        kStateful},
    {kLin,                       New<COperatorLin>,                       L"LIN(;;;;)",        L"LIN",           33,   kFunction, Priority::kFunction,   168,        kUsesLeadingArguments},
    {kPosEdge,                   New<COperatorPosEdge>,                   L"EDGE_POS()",       L"EDGE_POS",      3,    kFunction, Priority::kFunction,   169,        kStateful | kUsesLeadingArguments},
    {kNegEdge,                   New<COperatorNegEdge>,                   L"EDGE_NEG()",       L"EDGE_NEG",      3,    kFunction, Priority::kFunction,   170,        kStateful | kUsesLeadingArguments},
    {kFlipFlopT,                 New<COperatorFlipFlopT>,                 L"TFF()",            L"TFF",           1,    kFunction, Priority::kFunction,   175,        kStateful},
    {kFlipFlopD,                 New<COperatorFlipFlopD>,                 L"DFF(;)",           L"DFF",           2,    kFunction, Priority::kFunction,   174,        kStateful},
    {kMonoFlop,                  New<COperatorMonoFlop>,                  L"MF(;)",            L"MF",            3,    kFunction, Priority::kFunction,   178,        kStateful | kUsesLeadingArguments},
    {kCounter,                   New<COperatorCounter>,                   L"COUNT(;)",         L"COUNT",         2,    kFunction, Priority::kFunction,   176,        kStateful},
    {kTimeDiff,                  New<COperatorTimeDiff>,                  L"TIMEDIFF(;)",      L"TIMEDIFF",      2,    kFunction, Priority::kFunction,   177,        kStateful},
    {kSecond,                    New<COperatorSecond>,                    L"SECOND()",         L"SECOND",        1,    kFunction, Priority::kFunction,   181,        kNoTraits},
    {kMinute,                    New<COperatorMinute>,                    L"MINUTE()",         L"MINUTE",        1,    kFunction, Priority::kFunction,   182,        kNoTraits},
    {kHour,                      New<COperatorHour>,                      L"HOUR()",           L"HOUR",          1,    kFunction, Priority::kFunction,   183,        kNoTraits},
    {kFilterButterworthHighPass, New<COperatorFilterButterworthHighPass>, L"FILT_BW_HP(;;;)",  L"FILT_BW_HP",    4,    kFunction, Priority::kFunction,   185,        kStateful},
    {kFilterButterworthLowPass,  New<COperatorFilterButterworthLowPass>,  L"FILT_BW_LP(;;;)",  L"FILT_BW_LP",    4,    kFunction, Priority::kFunction,   186,        kStateful},
    {kFilterButterworthBandPass, New<COperatorFilterButterworthBandPass>, L"FILT_BW_BP(;;;;)", L"FILT_BW_BP",    5,    kFunction, Priority::kFunction,   187,        kStateful},
    {kFilterButterworthBandStop, New<COperatorFilterButterworthBandStop>, L"FILT_BW_BS(;;;;)", L"FILT_BW_BS",    5,    kFunction, Priority::kFunction,   188,        kStateful},
    {kAngle,                     New<COperatorAngle>,                     L"ANGLE(;)",         L"ANGLE",         2,    kFunction, Priority::kFunction,   189,        kNoTraits},
    {kRadius,                    New<COperatorRadius>,                    L"RADIUS(;)",        L"RADIUS",        2,    kFunction, Priority::kFunction,   190,        kNoTraits},
    {kIsNoValue,                 New<COperatorIsNoValue>,                 L"IS_NOVALUE()",     L"IS_NOVALUE",    3,    kFunction, Priority::kFunction,   191,        kStateful | kUsesLeadingArguments | kDecidesOnNoValue},
};
// clang-format on

constexpr bool RowsAreInIdOrder() {
  // Walks the rows in table order and compares each position with the id stored there. If the rows
  // of types 2 and 3 were swapped, the loop would stop at position 2, where it finds id 3.
  for (long id = 0; id < static_cast<long>(std::size(kCatalogue)); ++id) {
    // A row left out in the middle is caught here too, because every later row then sits one
    // position below its id.
    if (kCatalogue[id].id != id) return false;
  }
  // The loop can't notice rows missing at the end, since it only visits those present. The count
  // closes that gap: the last id is 78, so 79 rows are needed.
  return std::size(kCatalogue) == kBuiltInOperatorTypeCount;
}
// A new type therefore needs its enum value, a higher kBuiltInOperatorTypeCount and its row at the
// matching position, or the build stops. Only the id column is checked. The class in a row has to
// be kept in step by hand, because the element finds its row through the id its own class passes
// to the constructor, not through the row that created it.
static_assert(RowsAreInIdOrder());

}  // namespace

// There is no range check, so the type must be 0 to 78; kExternalOperation (80) and kSeparator
// (81) have no row. The table has static storage, so the reference stays valid for the whole run.
const OperatorTypeRow& OperatorTypeRowOf(long type) { return kCatalogue[type]; }

// The row is looked up twice because the base class is constructed before m_Type: the slot count
// has to be known while m_Type is not yet initialised. For LIN the base receives 33 and allocates
// 34 entries, slot 0 included.
CBuiltInOperator::CBuiltInOperator(long type)
    : COperator(OperatorTypeRowOf(type).slots), m_Type(OperatorTypeRowOf(type)) {}

// The traits are bits joined with |, so one row can carry several: PREV is both kStateful and
// kUsesLeadingArguments, and a test for either one answers true. A row with kNoTraits answers
// false to each of the traits tested here.
bool CBuiltInOperator::Has(OperatorTrait trait) const { return (m_Type.traits & trait) != 0; }

// An id of 0 would mean that the type has no description, which is how CopyCatalogueEntry reads
// it.
unsigned short CBuiltInOperator::GetDescriptionId() const { return m_Type.descriptionId; }
// The trait is stated the other way round from the answer. Types such as AND, OR, IF and VALID
// carry it and answer 0, as they may still give a value when an argument is the no-value. XOR and
// the arithmetic operators don't carry it and answer 1.
int CBuiltInOperator::NoValueReturnsNoValue() const { return Has(kDecidesOnNoValue) ? 0 : 1; }
// COperator::HasPreviousElement relies on this: only a row of the infix kind makes an element take
// a left operand.
ElementKind CBuiltInOperator::GetElementKind() const { return m_Type.kind; }
unsigned long CBuiltInOperator::GetPriority() const { return m_Type.priority; }
// The symbol is the catalogue's notation, with brackets and separators for a function: ABS()
// rather than ABS. The tree name is the form without them.
const wchar_t* CBuiltInOperator::GetName() const { return m_Type.symbol; }
// ANDB, ORB, XORB, TESTBIT, TESTMASK, TESTMASKS, TIMER and the two brackets have no tree name of
// their own. The fallback gives their full symbol, so TIMER reads as TIMER(;) here while COUNT(;)
// reads as COUNT.
const wchar_t* CBuiltInOperator::GetTreeName() { return m_Type.treeName != nullptr ? m_Type.treeName : GetName(); }
// Equals the id given to NewOperator as long as the row names the class that is bound to the same
// id.
long CBuiltInOperator::GetOperatorType() const { return m_Type.id; }
// Some types are stateful whatever their arguments, such as INT or COUNT, while for MIN or MAX the
// flag holds for the type as a whole, however many arguments are given. SECOND, MINUTE and HOUR
// don't carry it.
bool CBuiltInOperator::IsStateful() const { return Has(kStateful); }

// SetNextElement fills the slots from 1 upwards without gaps, so the leading arguments are all the
// arguments that were given.
long CBuiltInOperator::GetUsedOperandCount() const {
  // LIN with five arguments answers 5, not its 33 slots. A type without the trait answers its full
  // slot count even when trailing slots are empty: TIMER with one argument still answers 2.
  return Has(kUsesLeadingArguments) ? CountLeadingArguments() : GetOperandCount();
}

// The caller owns the element and must expect null for an id that has no class here.
COperator* NewOperator(long type) {
  // The id is signed, so the lower bound has to be tested as well before it can serve as an index.
  // Ids 0 to 78 pass.
  if (type >= 0 && type < kBuiltInOperatorTypeCount) return kCatalogue[type].create();
  // The separator's id 81 lies beyond the table, which has to stay free of gaps, so it is handled
  // by itself. Ids 79 and 80 and negative ones end here with null.
  return type == kSeparator ? new COperatorSeparator : nullptr;
}

// Meant to be called with 0, 1, 2 and so on; kFail for the index 79 marks the end of the built-in
// types, though a symbol buffer that is too small gives the same code.
long GetBuiltInOperatorTypeInfo(unsigned long index, wchar_t* symbol, unsigned long symbolSize,
                                wchar_t* description, unsigned long descriptionSize) {
  // This test must come before the element is created: it guarantees that NewOperator returns an
  // element, which is dereferenced without a null test below. The index is unsigned, so a negative
  // number passed by a caller arrives as a very large one and is refused too.
  if (index >= kBuiltInOperatorTypeCount) return Result::kFail;
  // A sample is built, although the row holds the same texts, so that the copying goes through the
  // element's getters and can be shared with elements that have no row. It is never linked or
  // initialised, and the pointer deletes it on return.
  const std::unique_ptr<COperator> element(NewOperator(static_cast<long>(index)));
  return CopyCatalogueEntry(*element, symbol, symbolSize, description, descriptionSize);
}

// Takes any element, not just a built-in operator, and uses nothing but its name and description
// id. It keeps no pointer to the element, which may be deleted right after the call.
long CopyCatalogueEntry(const CElement& element, wchar_t* symbol, unsigned long symbolSize,
                        wchar_t* description, unsigned long descriptionSize) {
  // The symbol comes first because its failure ends the call before the description buffer is
  // touched. It has to fit whole, with its terminator: ABS() needs room for six characters.
  if (!CopyText(element.GetName(), symbol, symbolSize)) return Result::kFail;
  // With an id of 0 the description buffer keeps what it held, so a caller who reuses a buffer
  // should empty it first.
  if (const unsigned short id = element.GetDescriptionId(); id != 0) {
    // The result of the load is not looked at: a description that is cut short doesn't turn the
    // answer into a failure, unlike a symbol that doesn't fit.
    LoadTableString(id, description, descriptionSize);
  }
  return Result::kOk;
}

}  // namespace Tarvano::Formula
