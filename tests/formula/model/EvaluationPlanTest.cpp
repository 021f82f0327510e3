// The evaluation plan against the element-tree walk it stands in for: every
// formula text of the formula tests, of the benchmarks and of the fuzz
// corpus, parsed twice, one copy calculated through CalculateFormula (the
// plan) and the other through its start element (the tree), over a sample
// sequence with no-value samples, a reset and a change of the no-value
// marker; the results must agree bit for bit.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "TavFormula.h"
#include "TavFormulaFormula.h"
#include "formula/model/EngineTables.h"
#include "tests/formula/external/ExternalOperationSupport.h"
#include "tests/support/FakeClock.h"

namespace Tarvano::Formula {
namespace {

namespace fs = std::filesystem;
using Testing::Bits;

fs::path SourceDir() { return fs::path(TAV_PROJECT_SOURCE_DIR); }

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The string literals of a C++ source whose escapes are only \" and \\.
void AddLiterals(const std::string& source, std::set<std::wstring>& texts) {
  for (std::size_t i = 0; i < source.size(); ++i) {
    if (source[i] != '"') continue;
    std::wstring text;
    bool plain = true;
    std::size_t j = i + 1;
    for (; j < source.size() && source[j] != '"' && source[j] != '\n'; ++j) {
      if (source[j] == '\\') {
        const char next = j + 1 < source.size() ? source[j + 1] : '\0';
        plain = plain && (next == '"' || next == '\\');
        text.push_back(static_cast<unsigned char>(next));
        ++j;
      } else {
        text.push_back(static_cast<unsigned char>(source[j]));
      }
    }
    if (plain && !text.empty()) texts.insert(text);
    i = j;
  }
}

// A fuzz input's formula text: after four header bytes, one Latin-1
// character per byte, byte 255 and the next four bytes one character.
std::wstring FuzzText(const std::string& input) {
  std::wstring text;
  for (std::size_t i = 4; i < input.size(); ++i) {
    const auto b = static_cast<unsigned char>(input[i]);
    if (b != 255) {
      text.push_back(b);
      continue;
    }
    std::uint32_t c = 0;
    for (int k = 0; k < 4; ++k) {
      c |= static_cast<std::uint32_t>(i + 1 < input.size() ? static_cast<unsigned char>(input[++i]) : 0) << (8 * k);
    }
    text.push_back(static_cast<wchar_t>(c));
  }
  return text;
}

// Formulas the plan treats specially: folded constants, IF branches with
// and without state, empty slots, the live no-value.
const wchar_t* const kPlanFormulas[] = {
    L"1/0+\"x\"",
    L"2*3+\"x\"",
    L"IF(\"x\">0;\"y\"*2;\"y\"/0)",
    L"IF(\"x\">0;INT(\"y\");\"y\"*2)",
    L"IF(\"x\";IF(\"y\";1;SIN(\"x\"));PREV(\"y\"))+COUNT(\"x\";1)",
    L"IF(1;\"x\";\"y\")",
    L"MINOR(\"x\";\"y\")-MAJOR(\"y\";0)*ANGLE(\"x\";\"y\")+RADIUS(\"y\";\"x\")",
    L"ROUND(\"x\")+FLOOR(\"y\")+CEIL(\"x\")+SIGN(\"y\")+ABS(\"x\")-\"y\"",
    L"(\"x\"=\"y\")+(\"x\"<>\"y\")+(\"x\"<\"y\")+(\"x\"<=\"y\")+(\"x\">\"y\")+(\"x\">=\"y\")",
    L"\"x\" MOD \"y\"+\"x\"^\"y\"+LN(\"x\")+LOG(\"y\")+EXP(\"x\")+SQRT(\"y\")",
    L"TAN(\"x\")+ASIN(\"y\")+ACOS(\"x\")+ATAN(\"y\")+SINH(\"x\")+COSH(\"y\")+TANH(\"x\")",
    L"\"x\"",
    L"PI",
    L"myfn(\"x\")+2*myobj(\"y\")",
    // Integer and logic operations over engine-computed arguments.
    L"(\"x\"+1 AND \"y\")+(\"x\" OR \"y\"*2)+(\"x\" XOR \"y\"-1)",
    L"(\"x\"*4 SHL 2)+(\"y\"+9 SHR 1)+(\"x\" ANDB \"y\"+3)+(\"x\" ORB 5)+(\"y\" XORB \"x\")",
    L"IS_NOVALUE(\"x\"*2)+TESTBIT(\"x\"+8;1)+TESTMASK(\"y\")",
    // Stateful operators whose arguments the engine computes, and IF around them.
    L"INT(\"x\"*2)+DIFF(\"y\"-\"x\")+INT_UP(\"x\"+1)+INT_ADD(\"y\"/2)",
    L"MIN(\"x\"+\"y\")+MAX(\"x\"*\"y\")+MEAN(\"x\"-1)",
    L"IF(\"x\">\"y\";COUNT(\"x\">0;1);EDGE_POS(\"y\">0))+TFF(\"x\">1)+DFF(\"x\">0;\"y\">0)",
    L"TIMER(\"x\">0;\"y\")+MF(\"x\">0;2)*TIMEDIFF(\"x\"+1;\"y\")",
    // Steps that compute an operand's operation themselves, on either side,
    // over variables, constants and the operation's own refusals.
    L"\"x\"/\"y\"-\"y\"^\"x\"*(\"x\"+2)/(\"y\"-\"x\")",
    L"(\"x\"/0+\"y\")*(\"x\"-\"y\"^0.5)-(3*\"x\")/(\"y\"*\"x\")",
    L"IF(\"x\"<\"y\";\"x\"*\"y\"+1;2-\"x\"/\"y\")+IF(\"y\";\"x\";\"y\"*2)",
    L"IF(\"x\"*2>\"y\"+1;\"x\";\"y\"-1)+IF(\"x\"=\"y\";PREV(\"x\");\"y\")*(\"x\"<=1)",
    L"SIN(\"x\"^2)-COS(PREV(\"y\")^0.5)+\"x\"^\"y\"/\"y\"^-1",
    // One formula for each exclusion of the fusion rule, of that shape, over
    // stateful operands and the operations' refusals: a pair admitted by
    // mistake is run here by its new handler.  A power and MOD read their
    // operands, MOD is computed by its own step:
    L"(\"x\"+1)^(\"y\"*2)-PREV(\"x\")^(\"y\"/0)+(\"x\"-\"y\")^PREV(\"y\")",
    L"(\"x\"-1) MOD (\"y\"/2)+PREV(\"x\") MOD (\"y\"+1)-(\"x\"*\"y\") MOD 0",
    L"1+\"x\" MOD 2*ABS(\"y\" MOD PREV(\"x\"))-PREV(\"y\") MOD \"x\"/3",
    // comparisons and the functions of two arguments read their operands:
    L"(\"x\"*2<\"y\"-1)+MINOR(\"x\"/0;PREV(\"y\")+1)-ANGLE(\"x\"^2;\"y\"*\"x\")*RADIUS(\"y\";PREV(\"x\")-1)",
    // a comparison is computed inside an IF's condition only, not inside
    // arithmetic, a function or a branch:
    L"(\"x\">\"y\")*2+ABS(\"x\"=PREV(\"y\"))-(1<\"x\"/\"y\")",
    L"IF(\"x\";PREV(\"y\")>\"x\";2)",
    L"IF(\"y\"<0;\"x\"<>\"y\";PREV(\"x\")<=1)+IF(\"x\">=\"y\";1;\"y\"=2)",
    // functions and IFs are computed by their own steps:
    L"SIN(\"x\")*2+\"y\"/EXP(PREV(\"x\"))-SQRT(LN(\"y\"))+MAJOR(\"x\";\"y\")*IF(\"x\">0;\"y\";1)",
    // an IF computes only a comparison condition:
    L"IF(\"x\"*2;\"y\";1)+IF(PREV(\"x\")-\"y\";1;2)+IF(\"x\"/0;1;2)",
    // an operand that computes one of its own operands is not computed inside:
    L"(\"x\"*\"y\"+1)*2-SQRT((\"x\"-\"y\")/2+PREV(\"y\"))+(PREV(\"x\")*\"y\"+1)/(\"x\"-\"y\"^2)",
};

std::vector<std::wstring> AllFormulas() {
  std::set<std::wstring> texts(std::begin(kPlanFormulas), std::end(kPlanFormulas));
  const fs::path root = SourceDir();
  for (const char* dir : {"tests/formula", "bench"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / dir)) {
      if (entry.path().extension() == ".cpp") AddLiterals(ReadFile(entry.path()), texts);
    }
  }
  for (const auto& entry : fs::directory_iterator(root / "fuzz/corpus/formula")) {
    texts.insert(FuzzText(ReadFile(entry.path())));
  }
  return {texts.begin(), texts.end()};
}

// The quoted names of a text, each becoming a variable.
std::set<std::wstring> QuotedNames(const std::wstring& text) {
  std::set<std::wstring> names;
  for (std::size_t open = text.find(L'"'); open != std::wstring::npos;) {
    const std::size_t close = text.find(L'"', open + 1);
    if (close == std::wstring::npos) break;
    if (close > open + 1 && close - open < 64) names.insert(text.substr(open + 1, close - open - 1));
    open = text.find(L'"', close + 1);
  }
  return names;
}

constexpr double kOtherNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kChangedMarker = -1.0;

class EvaluationPlanTest : public Testing::ExternalOperationTest {
 protected:
  void SetUp() override {
    ExternalOperationTest::SetUp();
    Testing::RegisterScaleFunction(L"myfn(;;)");
    Testing::RegisterScaleObject(L"myobj(;)", L"obj-key");
    ASSERT_EQ(AddExternalOperation(L"ext(;)", L"ext key", L"without library", 0), Result::kOk);
  }

  // A workspace with a variable for each quoted name of `text`, its cell in
  // `cells`, by name order.
  static void AddWorkspaceFor(const std::wstring& text, std::vector<double>& cells, long& workspace) {
    const std::set<std::wstring> names = QuotedNames(text);
    cells.assign(names.size(), 0.0);
    ASSERT_EQ(AddWorkspace(&workspace), Result::kOk);
    long id = 1;
    for (const std::wstring& name : names) {
      SetVariableDoubleInWorkspace(workspace, id, name.c_str(), nullptr, &cells[id - 1]);
      ++id;
    }
  }

  // The value of variable `v` at `sample`: ordinary values, zeros of both
  // signs, a NaN that is not the marker, infinities, the marker itself, and
  // after the change the new marker.
  static double SampleValue(std::size_t v, int sample) {
    const double values[] = {1.5, -2.0, 0.0, 0.25, -0.0, 3.0, kOtherNaN, 7.0, kInfinity, 0.75, -1e-310, 1e308};
    const int k = static_cast<int>((sample + 5 * v) % 14);
    if (k == 12) return CFormulaWorkspace::m_dNoValueValue;
    if (k == 13) return kChangedMarker;
    return values[k];
  }
};

TEST_F(EvaluationPlanTest, CalculatesEveryFormulaAsTheTreeDoes) {
  Tarvano::Testing::FakeTickCounter ticks(1000);
  Tarvano::Testing::FakeCalendarClock clock;
  int compared = 0;
  for (const std::wstring& text : AllFormulas()) {
    CFormulaWorkspace::m_dNoValueValue = std::bit_cast<double>(Testing::kNoValueBits);
    std::vector<double> cells;
    long workspace = -1;
    ASSERT_NO_FATAL_FAILURE(AddWorkspaceFor(text, cells, workspace));
    long plan = -1;
    long tree = -1;
    ASSERT_EQ(AddFormula(&plan), Result::kOk);
    ASSERT_EQ(AddFormula(&tree), Result::kOk);
    const long parsed = ParseFormula(plan, workspace, text.c_str(), nullptr);
    ASSERT_EQ(ParseFormula(tree, workspace, text.c_str(), nullptr), parsed);
    CFormula* reference = g_Formulas.GetAt(tree);
    if (parsed >= 0 && reference->GetStartElement() != nullptr) {
      ++compared;
      EXPECT_EQ(PrepareFormula(plan), PrepareFormula(tree));
      for (int sample = 0; sample < 28; ++sample) {
        if (sample == 9) {
          EXPECT_EQ(ResetFormula(plan), ResetFormula(tree));
        }
        if (sample == 16) ChangeNoValueValueOfWorkspace(workspace, kChangedMarker);
        for (std::size_t v = 0; v < cells.size(); ++v) cells[v] = SampleValue(v, sample);
        SetTimeStampOfWorkspace(workspace, sample * 0.01);
        ticks.Advance(10);
        double fast = 0.0;
        ASSERT_EQ(CalculateFormula(plan, &fast), Result::kOk);
        const double walked = reference->GetStartElement()->Calculate();
        ASSERT_EQ(Bits(fast), Bits(walked)) << "sample " << sample << " of " << std::string(text.begin(), text.end());
      }
    }
    EXPECT_EQ(DeleteFormula(plan), Result::kOk);
    EXPECT_EQ(DeleteFormula(tree), Result::kOk);
    EXPECT_EQ(DeleteWorkspace(workspace), Result::kOk);
  }
  EXPECT_GT(compared, 200);
}

// The formulas written for this test are compared only if they parse: one
// that no longer does would drop its shape from the comparison unseen.
TEST_F(EvaluationPlanTest, ItsOwnFormulasAllParse) {
  for (const std::wstring text : kPlanFormulas) {
    std::vector<double> cells;
    long workspace = -1;
    ASSERT_NO_FATAL_FAILURE(AddWorkspaceFor(text, cells, workspace));
    long formula = -1;
    ASSERT_EQ(AddFormula(&formula), Result::kOk);
    EXPECT_GE(ParseFormula(formula, workspace, text.c_str(), nullptr), 0) << std::string(text.begin(), text.end());
    EXPECT_EQ(DeleteFormula(formula), Result::kOk);
    EXPECT_EQ(DeleteWorkspace(workspace), Result::kOk);
  }
}

}  // namespace
}  // namespace Tarvano::Formula
