// Every exported function of both libraries, as the version scripts list
// them, called with each of its pointer arguments null in turn.  A null that
// the function needs is refused (kNullPointer from the engine, the failure
// result from the operation library) and changes nothing: no output is
// written and the engine's tables answer as before.  A null that the function
// gives a meaning of its own (an optional output, a text at registration, a
// null handle of Reset, a null message callback) is not refused.  A new export
// without a row here fails the walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "TavFormula.h"
#include "TavFormulaFormula.h"
#include "TavOperation.h"
#include "tests/support/EngineState.h"

namespace Tarvano::Formula {
namespace {

using Testing::Bits;

// What a null in one place of a call gives.
enum class Null { Refused, Kept };

// The pointer arguments of one call, numbered in the order the call takes
// them: number `nullAt` is passed as null; every other points at cells of its
// own (the outputs hold a sentinel) that outlive the call.
class Arguments {
 public:
  // A nullAt of -1 matches no place, because the numbers start at 0. The call then gets all its
  // pointers, and Count tells how many it has.
  explicit Arguments(int nullAt) : m_nullAt(nullAt) {}

  // Fills every cell with 90, so a text buffer starts without a terminator and a write of another
  // value shows in Untouched. The null parameter states what a null in this place is expected to
  // give; Refused is the default, so an optional output has to be marked Kept by its row.
  template <class T>
  T* Out(std::size_t count = 1, Null null = Null::Refused) {
    return Place<T>(count, [](std::size_t) { return static_cast<T>(90); }, null);
  }
  // Copies the value into a cell of its own. With a pointer value, as in the "Create" row, T is
  // itself a pointer type and the callee gets a pointer to that copied pointer.
  template <class T>
  T* In(T value, Null null = Null::Refused) {
    return Place<T>(1, [&](std::size_t) { return value; }, null);
  }
  // Copies the text with its terminator, which is what the + 1 is for: "ddd" takes four cells.
  // Working on a copy lets Untouched also notice a write into an input.
  template <class C>
  const C* Text(const C* text, Null null = Null::Refused) {
    return Place<C>(std::char_traits<C>::length(text) + 1, [&](std::size_t i) { return text[i]; }, null);
  }
  // A pointer the caller owns (a handle, a callback).
  template <class P>
  P Pass(P pointer, Null null = Null::Refused) {
    // Takes a number like the other places but makes no block, so Untouched says nothing about
    // what this pointer points at.
    return Present(null) ? pointer : nullptr;
  }

  // Meaningful only after the row's call has run, since the places are counted as its arguments
  // are evaluated.
  int Count() const { return m_count; }
  // Stays Refused until the null has been handed out, so read it after the call.
  Null NullGives() const { return m_nullGives; }
  // Compares inputs as well as outputs, and is true when the call had no cells at all.
  bool Untouched() const {
    return std::ranges::all_of(m_cells, [](const auto& cells) { return cells->Untouched(); });
  }

 private:
  // A base without the element type, so that one vector can own blocks of long, double, wchar_t
  // and so on. The virtual destructor is needed because the blocks are deleted through this type.
  struct Cells {
    virtual ~Cells() = default;
    virtual bool Untouched() const = 0;
  };

  // Holds the same content twice: the callee gets `current`, while `initial` is never handed out
  // and serves as the reference.
  template <class T>
  struct Block final : Cells {
    // `fill` gives the value for each index and is used only inside this constructor, so the
    // lambdas in In and Text may capture their arguments by reference.
    template <class Fill>
    Block(std::size_t n, Fill fill) : count(n), initial(std::make_unique<T[]>(n)), current(std::make_unique<T[]>(n)) {
      for (std::size_t i = 0; i < n; ++i) initial[i] = current[i] = fill(i);
    }
    bool Untouched() const override { return std::equal(initial.get(), initial.get() + count, current.get()); }
    std::size_t count;
    std::unique_ptr<T[]> initial;
    std::unique_ptr<T[]> current;
  };

  bool Present(Null null) {
    // The count goes up whether or not the place is the null one, so numbering does not depend on
    // nullAt. With nullAt 1, the first place compares 0 and is present, the second compares 1 and
    // is null, the third compares 2 and is present. C++ leaves the evaluation order of function
    // arguments open, so number 0 need not be the leftmost argument. The expectation is recorded
    // together with the null and so fits whichever place got it.
    if (m_count++ != m_nullAt) return true;
    m_nullGives = null;
    return false;
  }

  template <class T, class Fill>
  T* Place(std::size_t count, Fill fill, Null null) {
    // The number has to be used up before the early return. A null place gets no block.
    if (!Present(null)) return nullptr;
    auto block = std::make_unique<Block<T>>(count, fill);
    // Read before the block is moved into the vector. The array lives on the heap, so the address
    // stays valid when the vector grows.
    T* data = block->current.get();
    m_cells.push_back(std::move(block));
    return data;
  }

  int m_nullAt;
  int m_count = 0;
  Null m_nullGives = Null::Refused;
  // Owns the cells until Arguments itself is destroyed, which is later than the end of the row's
  // lambda.
  std::vector<std::unique_ptr<Cells>> m_cells;
};

// The names a version script exports as plain C symbols.
std::set<std::string> ExportedNames(const char* mapFile) {
  // Has to match a whole line: "  AddFormula;" gives AddFormula, while "global:", "};", wildcard
  // lines and qualified C++ names give nothing. Two names on one line would be skipped too.
  static const std::regex kPlainName(R"(\s*([A-Za-z_]\w*);\s*)");
  std::ifstream in(mapFile);
  // An ASSERT cannot be used in a function that returns a value. With an unreadable file the set
  // stays empty, and the comparison in the caller fails as well.
  EXPECT_TRUE(in.good()) << mapFile;
  std::set<std::string> names;
  std::smatch match;
  for (std::string line; std::getline(in, line);) {
    // `match` points into `line`, so the name is copied into the set before the next getline
    // overwrites it.
    if (std::regex_match(line, match, kPlainName)) names.insert(match[1]);
  }
  return names;
}

// Serves both row types, as each has a `name`. Being a set, it hides a name that two rows share.
template <class Row, std::size_t N>
std::set<std::string> NamesOf(const Row (&rows)[N]) {
  std::set<std::string> names;
  for (const Row& row : rows) names.insert(row.name);
  return names;
}

// What the engine answers about its tables; a refused call leaves it as it was.
struct Snapshot {
  // Kept as the integer from Bits, so the defaulted comparison never compares floating-point
  // values.
  std::uint64_t value;
  unsigned long variables;
  unsigned long operatorTypes;
  // The number the next AddWorkspace would give. A refused call that still used up a place would
  // show here or in nextFormula.
  long nextWorkspace;
  long nextFormula;
  bool operator==(const Snapshot&) const = default;
};

// For one call: a workspace with the variable x (id 5), the formula "\"x\"+1"
// parsed against it (elements "(" x "+" 1 ")"), and an external operation.
class Engine {
 public:
  // The order matters: the variable needs the workspace, and the formula is parsed against a
  // workspace that must already know x. The checks are EXPECT because an ASSERT does not compile
  // in a constructor.
  Engine() {
    EXPECT_EQ(AddWorkspace(&workspace), Result::kOk);
    EXPECT_EQ(SetVariableDoubleInWorkspace(workspace, 5, L"x", L"input", &m_x), Result::kOk);
    EXPECT_EQ(AddFormula(&formula), Result::kOk);
    EXPECT_EQ(ParseFormula(formula, workspace, L"\"x\"+1", nullptr), Result::kOk);
    EXPECT_EQ(AddExternalOperation(L"ext(", L"key", L"an operation", 0), Result::kOk);
  }
  // The tables are global and the next Engine adds the same variable id and the same operation
  // name again, so everything is emptied here. Formulas go before the workspaces they were parsed
  // against.
  ~Engine() {
    g_Formulas.DeleteContent();
    g_Workspaces.DeleteContent();
    DeleteExternalOperations();
  }
  // The workspace was given the address of m_x, and the destructor empties global tables, so a
  // copy would be wrong on both counts.
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Const for the object, yet it works on the global tables: it adds a workspace and a formula to
  // learn their numbers and deletes each at once. The tests take it twice around a call and rely
  // on those probes leaving no trace. Return codes are not looked at; a field whose call writes
  // nothing stays 0.
  Snapshot Take() const {
    Snapshot s{};
    double value = 0.0;
    CalculateFormula(formula, &value);
    s.value = Bits(value);
    GetVariableCountOfWorkspace(workspace, &s.variables);
    GetOperatorTypeCount(&s.operatorTypes);
    AddWorkspace(&s.nextWorkspace);
    DeleteWorkspace(s.nextWorkspace);
    AddFormula(&s.nextFormula);
    DeleteFormula(s.nextFormula);
    return s;
  }

  long workspace = -1;
  long formula = -1;

 private:
  // The cell behind x. With 2.0 in it the formula "\"x\"+1" gives 3, the value that Take records.
  double m_x = 2.0;
};

// One export and a call of it. The walk runs `call` once with all pointers present and then once
// per pointer, with a new Engine each time, so a row may delete or change what it is given.
struct FormulaRow {
  const char* name;
  std::function<long(Arguments&, const Engine&)> call;
};

constexpr Null kKept = Null::Kept;

// Rows without a pointer argument run only in the counting pass. They are still needed, because
// the names here must equal the exported ones exactly.
const FormulaRow kFormulaRows[] = {
    {"AddWorkspace", [](Arguments& a, const Engine&) { return AddWorkspace(a.Out<long>()); }},
    {"DeleteWorkspace", [](Arguments&, const Engine& e) { return DeleteWorkspace(e.workspace); }},
    {"ChangeDecimalSeparator", [](Arguments&, const Engine&) { return ChangeDecimalSeparator(L'.'); }},
    {"ChangeThousandsSeparator", [](Arguments&, const Engine&) { return ChangeThousandsSeparator(L'\0'); }},
    {"ChangeNoValueValueOfWorkspace",
     [](Arguments&, const Engine& e) {
       return ChangeNoValueValueOfWorkspace(e.workspace, CFormulaWorkspace::m_dNoValueValue);
     }},
    {"ChangeSystemRateOfWorkspace",
     [](Arguments&, const Engine& e) { return ChangeSystemRateOfWorkspace(e.workspace, 100.0); }},
    {"SetTimeStampOfWorkspace", [](Arguments&, const Engine& e) { return SetTimeStampOfWorkspace(e.workspace, 1.0); }},
    {"SetAddUnknownVariablesToWorkspace",
     [](Arguments&, const Engine& e) { return SetAddUnknownVariablesToWorkspace(e.workspace, false); }},
    {"GetAddUnknownVariablesToWorkspace",
     [](Arguments& a, const Engine& e) { return GetAddUnknownVariablesToWorkspace(e.workspace, a.Out<bool>()); }},
    // A null name is kFail, a null description none, a null cell a variable without cell.
    {"SetVariableDoubleInWorkspace",
     [](Arguments& a, const Engine& e) {
       // Kept only promises a result other than kNullPointer, so the kFail for a null name passes
       // here; ANullNameIsAFailure checks that code itself. The id 6 keeps clear of x, which has
       // 5.
       return SetVariableDoubleInWorkspace(e.workspace, 6, a.Text(L"y", kKept), a.Text(L"why", kKept),
                                           a.In(1.0, kKept));
     }},
    {"SetVariableDoubleInWorkspaceEx",
     [](Arguments& a, const Engine& e) {
       return SetVariableDoubleInWorkspaceEx(e.workspace, 6, a.Text(L"y", kKept), a.Text(L"why", kKept), 2.0,
                                             a.In(1.0, kKept));
     }},
    {"SetVariableDoubleInWorkspaceExEx",
     [](Arguments& a, const Engine& e) {
       return SetVariableDoubleInWorkspaceExEx(e.workspace, 6, a.Text(L"y", kKept), a.Text(L"v", kKept),
                                               a.Text(L"why", kKept), 2.0, a.In(1.0, kKept));
     }},
    {"DeleteVariableDoubleFromWorkspace",
     [](Arguments&, const Engine& e) { return DeleteVariableDoubleFromWorkspace(e.workspace, 5); }},
    {"ClearVariablesOfWorkspace", [](Arguments&, const Engine& e) { return ClearVariablesOfWorkspace(e.workspace); }},
    {"GetVariableCountOfWorkspace",
     [](Arguments& a, const Engine& e) { return GetVariableCountOfWorkspace(e.workspace, a.Out<unsigned long>()); }},
    {"GetVariableInfoOfWorkspace",
     [](Arguments& a, const Engine& e) {
       // Index 0 is x, the one variable of the workspace. Each length passed equals the number of
       // cells behind its buffer.
       return GetVariableInfoOfWorkspace(e.workspace, 0, a.Out<wchar_t>(16), 16, a.Out<wchar_t>(16), 16);
     }},
    {"GetVariableInfoOfWorkspaceEx",
     [](Arguments& a, const Engine& e) {
       return GetVariableInfoOfWorkspaceEx(e.workspace, 0, a.Out<wchar_t>(16), 16, a.Out<wchar_t>(16), 16,
                                           a.Out<wchar_t>(16), 16);
     }},
    {"AddFormula", [](Arguments& a, const Engine&) { return AddFormula(a.Out<long>()); }},
    {"DeleteFormula", [](Arguments&, const Engine& e) { return DeleteFormula(e.formula); }},
    {"ParseFormula",
     [](Arguments& a, const Engine& e) {
       return ParseFormula(e.formula, e.workspace, a.Text(L"\"x\"*2"), a.Out<unsigned short>(1, kKept));
     }},
    {"PrepareFormula", [](Arguments&, const Engine& e) { return PrepareFormula(e.formula); }},
    {"ResetFormula", [](Arguments&, const Engine& e) { return ResetFormula(e.formula); }},
    {"CalculateFormula", [](Arguments& a, const Engine& e) { return CalculateFormula(e.formula, a.Out<double>()); }},
    {"ParseFormulaOfWorkspace",
     [](Arguments& a, const Engine& e) {
       return ParseFormulaOfWorkspace(e.workspace, a.Text(L"\"x\"*2"), a.Out<unsigned short>(1, kKept));
     }},
    {"ParseFormulaOfWorkspaceEx",
     [](Arguments& a, const Engine& e) {
       // The 4 passed by pointer equals the number of long cells after it. Each of the two is null
       // in a run of its own while the other is present.
       return ParseFormulaOfWorkspaceEx(e.workspace, a.Text(L"\"x\"*2"), a.Out<unsigned short>(1, kKept),
                                        a.In<unsigned short>(4, kKept), a.Out<long>(4, kKept));
     }},
    {"ParseFormulaOfWorkspaceCheckConstant",
     [](Arguments& a, const Engine& e) {
       return ParseFormulaOfWorkspaceCheckConstant(e.workspace, a.Text(L"\"x\"*2"), a.Out<unsigned short>(1, kKept),
                                                   a.In<unsigned short>(4, kKept), a.Out<long>(4, kKept),
                                                   a.Out<long>());
     }},
    {"ParseAndCalculateFormulaOfWorkspace",
     [](Arguments& a, const Engine& e) {
       // This call passes no length for the last buffer, so the buffer gets the full
       // kParsedFormulaLength cells.
       return ParseAndCalculateFormulaOfWorkspace(e.workspace, a.Text(L"\"x\"*2"), a.Out<unsigned short>(1, kKept),
                                                  a.Out<double>(), a.Out<wchar_t>(CFormula::kParsedFormulaLength));
     }},
    {"GetVisibleFormulaFromFormulaOfWorkspace",
     [](Arguments& a, const Engine& e) {
       // The 5 between the @ signs is the id under which Engine stored x.
       return GetVisibleFormulaFromFormulaOfWorkspace(e.workspace, a.Text(L"@5@+1"), a.Out<wchar_t>(16), 16);
     }},
    {"GetStartElementOfFormula",
     [](Arguments& a, const Engine& e) { return GetStartElementOfFormula(e.formula, a.Out<long>()); }},
    {"GetElementCountOfFormulaElement",
     [](Arguments& a, const Engine& e) {
       // Element numbers start at 0 with "(", so 1 is x, 2 is "+" and 3 is the constant 1. The
       // rows below use the same numbers.
       return GetElementCountOfFormulaElement(e.formula, 2, a.Out<unsigned long>());
     }},
    {"GetElementIndexOfFormulaElement",
     [](Arguments& a, const Engine& e) { return GetElementIndexOfFormulaElement(e.formula, 2, 0, a.Out<long>()); }},
    {"GetElementTypeOfFormula",
     [](Arguments& a, const Engine& e) { return GetElementTypeOfFormula(e.formula, 1, a.Out<long>()); }},
    {"GetConstantDoubleOfFormula",
     [](Arguments& a, const Engine& e) { return GetConstantDoubleOfFormula(e.formula, 3, a.Out<double>()); }},
    {"GetInternalDoubleOfFormula",
     [](Arguments& a, const Engine& e) { return GetInternalDoubleOfFormula(e.formula, 3, a.Out<long>()); }},
    {"GetVariableDoubleOfFormula",
     [](Arguments& a, const Engine& e) {
       return GetVariableDoubleOfFormula(e.formula, 1, a.Out<long>(), a.Out<double>(1, kKept));
     }},
    {"GetVariableDoubleOfFormulaWithName",
     [](Arguments& a, const Engine& e) {
       return GetVariableDoubleOfFormulaWithName(e.formula, 1, a.Out<long>(), a.Out<double>(1, kKept),
                                                 a.Out<wchar_t>(8, kKept), 8);
     }},
    {"GetOperatorOfFormula",
     [](Arguments& a, const Engine& e) { return GetOperatorOfFormula(e.formula, 2, a.Out<long>()); }},
    {"GetOperatorTypeCount", [](Arguments& a, const Engine&) { return GetOperatorTypeCount(a.Out<unsigned long>()); }},
    {"GetOperatorTypeInfo",
     [](Arguments& a, const Engine&) {
       return GetOperatorTypeInfo(2, a.Out<wchar_t>(32), 32, a.Out<wchar_t>(64), 64);
     }},
    {"GetConstantTypeCount", [](Arguments& a, const Engine&) { return GetConstantTypeCount(a.Out<unsigned long>()); }},
    {"GetConstantTypeInfo",
     [](Arguments& a, const Engine&) {
       return GetConstantTypeInfo(0, a.Out<wchar_t>(32), 32, a.Out<wchar_t>(64), 64);
     }},
    // A null name is kFail, the other null texts count as empty or none.
    {"AddExternalOperation",
     [](Arguments& a, const Engine&) {
       return AddExternalOperation(a.Text(L"twice(", kKept), a.Text(L"k", kKept), a.Text(L"d", kKept), 0);
     }},
    {"AddUserFunction",
     [](Arguments& a, const Engine&) {
       return AddUserFunction(a.Text(L"twice(", kKept), a.Text(L"k", kKept), a.Text(L"d", kKept),
                              a.Text(L"lib.so", kKept), a.Text(L"Init", kKept), a.Text(L"Exit", kKept),
                              a.Text(L"Calc", kKept));
     }},
    {"AddUserObject",
     [](Arguments& a, const Engine&) {
       return AddUserObject(a.Text(L"twice(", kKept), a.Text(L"k", kKept), a.Text(L"d", kKept),
                            a.Text(L"lib.so", kKept), a.Text(L"Create", kKept), a.Text(L"Destroy", kKept),
                            a.Text(L"Init", kKept), a.Text(L"Exit", kKept), a.Text(L"Calc", kKept),
                            a.Text(L"Reset", kKept));
     }},
    {"AddParameterToExternalOperator",
     [](Arguments&, const Engine&) { return AddParameterToExternalOperator(0x10, 0, 0.0); }},
    {"DeleteExternalOperations", [](Arguments&, const Engine&) { return DeleteExternalOperations(); }},
    {"GetExternalOperatorOfFormula",
     [](Arguments& a, const Engine& e) {
       // Element 1 is the variable x and no external operation, yet a null buffer must still give
       // kNullPointer, so the null has to be noticed before the kind of element decides the
       // result. One length, 16, covers both buffers.
       return GetExternalOperatorOfFormula(e.formula, 1, a.Out<wchar_t>(16), a.Out<wchar_t>(16), 16);
     }},
};

// A "Plus" over double cells, created for one call.
class Operation {
 public:
  // Members are initialized in the order of their declaration, so cells and holders are filled
  // before Create receives the holders' addresses. `handle` must stay declared after them.
  Operation() : handle(Create(0, "Plus", "ddd", &holders[0], &holders[1], &holders[2])) {}
  // Also runs with a null handle, after the "Dispose" row has given the operation away.
  ~Operation() { Dispose(handle); }
  // A copy would dispose the same handle twice, and its holders would point into the other
  // object's cells.
  Operation(const Operation&) = delete;
  Operation& operator=(const Operation&) = delete;

  double cells[3] = {0.0, 1.0, 2.0};
  double* holders[3] = {&cells[0], &cells[1], &cells[2]};
  OperationHandle handle;
};

// A callback that is not null, for the runs in which the "SetMessageCallback" row passes one.
void IgnoreMessage(std::int32_t, const char*) {}

// Whether the call gave its failure result.
struct OperationRow {
  const char* name;
  // True means failure, so rows over functions that return success negate the result.
  std::function<bool(Arguments&, Operation&)> refused;
};

const OperationRow kOperationRows[] = {
    {"Create",
     [](Arguments& a, Operation& o) {
       // Creates a second operation beside o.handle, from copies of the holders. The three letters
       // of "ddd" go with the three holders.
       const OperationHandle h = Create(0, a.Text("Plus"), a.Text("ddd"), a.In(o.holders[0]), a.In(o.holders[1]),
                                        a.In(o.holders[2]));
       // Runs for a null h too, which Dispose does not treat as a failure.
       Dispose(h);
       return h == nullptr;
     }},
    // A null paramTypes passes no parameter, which "Plus" accepts.
    {"Initialize", [](Arguments& a, Operation& o) { return !Initialize(a.Pass(o.handle), a.Text("d", kKept), 1.0); }},
    {"Execute", [](Arguments& a, Operation& o) { return !Execute(a.Pass(o.handle)); }},
    {"Reset", [](Arguments& a, Operation& o) { return !Reset(a.Pass(o.handle, kKept)); }},
    {"Terminate", [](Arguments& a, Operation& o) { return !Terminate(a.Pass(o.handle)); }},
    {"Dispose",
     [](Arguments& a, Operation& o) {
       const OperationHandle given = a.Pass(o.handle, kKept);
       // Once the real handle is given away, ~Operation must not dispose it again. When the null
       // was passed instead, o.handle keeps the operation and the destructor frees it.
       if (given != nullptr) o.handle = nullptr;
       return !Dispose(given);
     }},
    {"SetMessageCallback",
     [](Arguments& a, Operation&) {
       SetMessageCallback(a.Pass(&IgnoreMessage, kKept));
       // Removes the callback again, so that it does not stay set for later rows.
       SetMessageCallback(nullptr);
       // The function gives no result to judge, so the row only shows that the call returns.
       return false;
     }},
    {"GetDLLVersion", [](Arguments&, Operation&) { return GetDLLVersion() == 0; }},
    {"GetDLLBuildNumber", [](Arguments&, Operation&) { return GetDLLBuildNumber() == nullptr; }},
};

class NullPointerTest : public Testing::EngineTest {};

TEST_F(NullPointerTest, EveryFormulaExportRefusesANullItNeeds) {
  // Set equality works both ways: an export without a row fails, and so does a row whose name the
  // version script does not list.
  EXPECT_EQ(NamesOf(kFormulaRows), ExportedNames(TAV_FORMULA_MAP));
  for (const FormulaRow& row : kFormulaRows) {
    SCOPED_TRACE(row.name);
    // Learns how many pointers the row passes. ParseFormulaOfWorkspaceCheckConstant, for example,
    // has five, so the loop below runs with nullAt 0 to 4.
    Arguments counting(-1);
    {
      // The inner scope ends this Engine before the next one is built. Were two alive together,
      // they would share the global tables, and the destructor of one would empty them under the
      // other.
      const Engine engine;
      EXPECT_NE(row.call(counting, engine), Result::kNullPointer);
    }
    for (int nullAt = 0; nullAt < counting.Count(); ++nullAt) {
      SCOPED_TRACE(testing::Message() << "null pointer number " << nullAt << " in the order the call takes them");
      // Declared before the Engine and therefore destroyed after it: a cell that the call
      // registered as a variable stays alive until the Engine has emptied the tables.
      Arguments arguments(nullAt);
      const Engine engine;
      const Snapshot before = engine.Take();
      const long result = row.call(arguments, engine);
      // A call that accepts the null may write its outputs and change the tables, so neither is
      // compared here.
      if (arguments.NullGives() == Null::Kept) {
        EXPECT_NE(result, Result::kNullPointer);
        continue;
      }
      EXPECT_EQ(result, Result::kNullPointer);
      EXPECT_TRUE(arguments.Untouched());
      // Catches a call that returns the right code but has already stored or deleted something, or
      // parsed a new text into the formula.
      EXPECT_TRUE(engine.Take() == before);
    }
  }
}

TEST_F(NullPointerTest, EveryOperationExportGivesItsFailureForANullItNeeds) {
  EXPECT_EQ(NamesOf(kOperationRows), ExportedNames(TAV_OPERATION_MAP));
  for (const OperationRow& row : kOperationRows) {
    SCOPED_TRACE(row.name);
    Arguments counting(-1);
    {
      Operation operation;
      // An ASSERT, because without a handle the rows would be tested with a null they did not
      // choose.
      ASSERT_NE(operation.handle, nullptr);
      EXPECT_FALSE(row.refused(counting, operation));
    }
    for (int nullAt = 0; nullAt < counting.Count(); ++nullAt) {
      SCOPED_TRACE(testing::Message() << "null pointer number " << nullAt << " in the order the call takes them");
      Arguments arguments(nullAt);
      Operation operation;
      const bool refused = row.refused(arguments, operation);
      // Checks both directions: a needed null must fail, and a null with a meaning of its own must
      // not.
      EXPECT_EQ(refused, arguments.NullGives() == Null::Refused);
      // Only a refused call has to leave its cells alone; an accepted one may use them.
      if (refused) {
        EXPECT_TRUE(arguments.Untouched());
      }
    }
  }
}

// The calls a host with its own bugs made first.
TEST_F(NullPointerTest, TheFirstReportedCallsAnswerWithTheCode) {
  // These two run before any Engine exists in this test.
  EXPECT_EQ(AddFormula(nullptr), Result::kNullPointer);
  EXPECT_EQ(AddWorkspace(nullptr), Result::kNullPointer);
  const Engine engine;
  EXPECT_EQ(CalculateFormula(engine.formula, nullptr), Result::kNullPointer);
  unsigned short position = 0;
  double result = 0.0;
  // Only the last pointer is null. The parse and the calculation could have succeeded, and result
  // would then be 3, so the 0.0 checked below shows that nothing was written before the refusal.
  EXPECT_EQ(ParseAndCalculateFormulaOfWorkspace(engine.workspace, L"1+2", &position, &result, nullptr),
            Result::kNullPointer);
  EXPECT_EQ(position, 0);
  EXPECT_EQ(result, 0.0);
}

// The exceptions the README and the header name: a null name of a variable
// or an external operation is kFail, and nothing is stored.
TEST_F(NullPointerTest, ANullNameIsAFailure) {
  const Engine engine;
  const Snapshot before = engine.Take();
  const long ws = engine.workspace;
  double cell = 1.0;
  // The elements of a braced list are evaluated from left to right, so all six calls have run
  // before the first result is checked.
  const long results[] = {
      SetVariableDoubleInWorkspace(ws, 6, nullptr, L"why", &cell),
      SetVariableDoubleInWorkspaceEx(ws, 6, nullptr, L"why", 2.0, &cell),
      SetVariableDoubleInWorkspaceExEx(ws, 6, nullptr, L"v", L"why", 2.0, &cell),
      AddExternalOperation(nullptr, L"k", L"d", 0),
      AddUserFunction(nullptr, L"k", L"d", L"lib.so", L"Init", L"Exit", L"Calc"),
      AddUserObject(nullptr, L"k", L"d", L"lib.so", L"Create", L"Destroy", L"Init", L"Exit", L"Calc", L"Reset"),
  };
  // One snapshot after the loop covers all six calls: a stored variable would raise the variable
  // count above 1, and a registered operation is looked for in the operator type count.
  for (const long result : results) EXPECT_EQ(result, Result::kFail);
  EXPECT_TRUE(engine.Take() == before);
}

// The exported classes' members whose buffers a host passes.
TEST_F(NullPointerTest, ExportedClassesRefuseANullBufferTheyNeed) {
  CFormulaWorkspace workspace;
  double cell = 1.0;
  ASSERT_EQ(workspace.AddVariableDouble(1, L"x", L"speed", &cell, 1.0, nullptr), Result::kOk);
  wchar_t text[8] = L"kept";
  // Each of the two calls leaves out one outer buffer and passes `text` as the other. That `text`
  // still reads "kept" afterwards shows that the buffer which was present stayed unwritten in
  // both.
  EXPECT_EQ(workspace.GetVariableDoubleInfo(0, nullptr, 8, nullptr, 0, text, 8), Result::kNullPointer);
  EXPECT_EQ(workspace.GetVariableDoubleInfo(0, text, 8, nullptr, 0, nullptr, 8), Result::kNullPointer);
  EXPECT_EQ(std::wstring(text), L"kept");
  EXPECT_EQ(CFormula::GetVisibleFormulaFromFormula(&workspace, L"@1@", nullptr, 8), Result::kNullPointer);
  CFormulaArray formulas;
  CFormula formula;
  EXPECT_EQ(formulas.Add(&formula, nullptr), Result::kNullPointer);
  // The refusal must come before the formula is stored, so the array still has nothing at 0.
  // `formula` is a local object and is destroyed before the array.
  EXPECT_EQ(formulas.GetAt(0), nullptr);
}

}  // namespace
}  // namespace Tarvano::Formula
