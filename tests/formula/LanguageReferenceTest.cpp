// Keeps docs/formula-language.md true: every keyword of the tokenizer's table
// and every result code of the engine appears on it, and every example it
// shows parses and calculates, sample by sample, to the values it states.
//
// The page's example tables (the layout is explained on the page itself):
//   | formula | variables | time stamps | results |      samples of a formula
//   | formula | variables | code | position |            refused formulas
// The keywords and codes are read from the engine's own sources, so a new
// keyword or code without documentation fails here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "TavFormula.h"
#include "TavFormulaWorkspace.h"
#include "formula/parse/Tokenizer.h"
#include "tests/support/EngineState.h"

namespace Tarvano::Formula {
namespace {

using Testing::Bits;

std::string SourcePath(const std::string& relative) {
  const char* root = std::getenv("TAV_SOURCE_DIR");
  return std::string(root != nullptr ? root : ".") + "/" + relative;
}

std::string ReadFile(const std::string& relative) {
  std::ifstream file(SourcePath(relative), std::ios::binary);
  EXPECT_TRUE(file) << "cannot read " << SourcePath(relative);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

const std::string& Page() {
  static const std::string page = ReadFile("docs/formula-language.md");
  return page;
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream stream(text);
  while (std::getline(stream, part, separator)) parts.push_back(part);
  if (!text.empty() && text.back() == separator) parts.emplace_back();
  return parts;
}

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream stream(text);
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

// The texts of the page's code spans.
std::set<std::string> CodeSpans() {
  std::set<std::string> spans;
  const std::regex span("`([^`]+)`");
  for (std::sregex_iterator it(Page().begin(), Page().end(), span), end; it != end; ++it) spans.insert((*it)[1]);
  return spans;
}

// The rows of every table whose header is `header`, cells trimmed.
std::vector<std::vector<std::string>> TableRows(const std::string& header) {
  std::vector<std::vector<std::string>> rows;
  bool inTable = false;
  for (const std::string& raw : Split(Page(), '\n')) {
    const std::string line = Trim(raw);
    if (line == header) {
      inTable = true;
      continue;
    }
    if (!inTable) continue;
    if (line.empty() || line.front() != '|') {
      inTable = false;
      continue;
    }
    if (line.starts_with("|---")) continue;
    std::vector<std::string> cells = Split(line.substr(1, line.size() - 2), '|');
    for (std::string& cell : cells) cell = Trim(cell);
    rows.push_back(cells);
  }
  return rows;
}

// The formula of a cell: its code span.
std::wstring FormulaOf(const std::string& cell) {
  EXPECT_TRUE(cell.size() >= 2 && cell.front() == '`' && cell.back() == '`') << cell;
  const std::string text = cell.size() >= 2 ? cell.substr(1, cell.size() - 2) : cell;
  return std::wstring(text.begin(), text.end());
}

double NumberOf(const std::string& word) {
  char* end = nullptr;
  const double value = std::strtod(word.c_str(), &end);
  EXPECT_EQ(*end, '\0') << "not a number: " << word;
  return value;
}

// A value of the page: a number or "nv".
std::optional<double> ValueOf(const std::string& word) {
  if (word == "nv") return std::nullopt;
  return NumberOf(word);
}

// The page's number stands for the value rounded to the decimals it shows.
bool Matches(double actual, const std::string& expected) {
  if (expected == "nv") return Bits(actual) == Bits(CFormulaWorkspace::m_dNoValueValue);
  if (std::isnan(actual)) return false;
  const auto point = expected.find('.');
  const int decimals = point == std::string::npos ? 0 : static_cast<int>(expected.size() - point - 1);
  return std::fabs(actual - NumberOf(expected)) <= 0.5 * std::pow(10.0, -decimals) + 1e-12;
}

struct Variable {
  std::string name;
  std::vector<std::optional<double>> values;  // one for every sample, or one for all
};

// "a = 1 2 3; b = 4" (empty: none).
std::vector<Variable> VariablesOf(const std::string& cell) {
  std::vector<Variable> variables;
  if (cell.empty()) return variables;
  for (const std::string& part : Split(cell, ';')) {
    const auto equals = part.find('=');
    EXPECT_NE(equals, std::string::npos) << cell;
    if (equals == std::string::npos) continue;
    Variable variable{Trim(part.substr(0, equals)), {}};
    for (const std::string& word : Words(part.substr(equals + 1))) variable.values.push_back(ValueOf(word));
    variables.push_back(variable);
  }
  return variables;
}

// A workspace holding the example's variables (ids 1, 2, ... in their
// order) and one formula parsed against it.
class Example {
 public:
  Example(const std::vector<Variable>& variables) : m_Variables(variables), m_Cells(variables.size(), 0.0) {
    EXPECT_EQ(AddWorkspace(&m_lWorkspace), Result::kOk);
    for (std::size_t i = 0; i < variables.size(); ++i) {
      const std::wstring name(variables[i].name.begin(), variables[i].name.end());
      EXPECT_EQ(SetVariableDoubleInWorkspace(m_lWorkspace, static_cast<long>(i + 1), name.c_str(), nullptr,
                                             &m_Cells[i]),
                Result::kOk);
    }
    EXPECT_EQ(AddFormula(&m_lFormula), Result::kOk);
  }
  ~Example() {
    DeleteFormula(m_lFormula);
    DeleteWorkspace(m_lWorkspace);
  }

  long Parse(const std::wstring& text, unsigned short& position) {
    return ParseFormula(m_lFormula, m_lWorkspace, text.c_str(), &position);
  }

  // The results of the samples; "reset" resets the formula between two.
  std::vector<std::string> Run(const std::vector<std::string>& results, const std::vector<std::string>& times) {
    std::vector<std::string> actual;
    std::size_t sample = 0;
    for (const std::string& expected : results) {
      if (expected == "reset") {
        EXPECT_EQ(ResetFormula(m_lFormula), Result::kOk);
        actual.push_back("reset");
        continue;
      }
      for (std::size_t i = 0; i < m_Variables.size(); ++i) {
        const auto& values = m_Variables[i].values;
        const std::optional<double> value = values.size() == 1 ? values[0] : values.at(sample);
        m_Cells[i] = value.value_or(CFormulaWorkspace::m_dNoValueValue);
      }
      if (!times.empty()) SetTimeStampOfWorkspace(m_lWorkspace, NumberOf(times.at(sample)));
      double value = 0.0;
      EXPECT_EQ(CalculateFormula(m_lFormula, &value), Result::kOk);
      actual.push_back(Matches(value, expected) ? expected : Describe(value));
      ++sample;
    }
    return actual;
  }

 private:
  static std::string Describe(double value) {
    if (Bits(value) == Bits(CFormulaWorkspace::m_dNoValueValue)) return "nv";
    std::ostringstream text;
    text.precision(12);
    text << value;
    return text.str();
  }

  std::vector<Variable> m_Variables;
  std::vector<double> m_Cells;
  long m_lWorkspace = -1;
  long m_lFormula = -1;
};

std::string Join(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

class LanguageReferenceTest : public Testing::EngineTest {};

TEST_F(LanguageReferenceTest, ExamplesCalculateTheStatedValues) {
  const auto rows = TableRows("| formula | variables | time stamps | results |");
  ASSERT_GT(rows.size(), 20u);
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 4u) << Join(row);
    const std::wstring text = FormulaOf(row[0]);
    SCOPED_TRACE(row[0]);
    const std::vector<Variable> variables = VariablesOf(row[1]);
    const std::vector<std::string> times = Words(row[2]);
    const std::vector<std::string> results = Words(row[3]);
    std::size_t samples = 0;
    for (const std::string& result : results) samples += result == "reset" ? 0 : 1;
    ASSERT_GT(samples, 0u);
    ASSERT_TRUE(times.empty() || times.size() == samples) << "one time stamp per sample";
    for (const Variable& variable : variables) {
      ASSERT_TRUE(variable.values.size() == 1 || variable.values.size() == samples) << variable.name;
    }

    Example example(variables);
    unsigned short position = 0;
    ASSERT_EQ(example.Parse(text, position), Result::kOk) << "error position " << position;
    const std::string actual = Join(example.Run(results, times));
    EXPECT_EQ(actual, Join(results));
  }
}

TEST_F(LanguageReferenceTest, RefusedExamplesGiveTheStatedCodeAndPosition) {
  const auto rows = TableRows("| formula | variables | code | position |");
  ASSERT_GT(rows.size(), 10u);
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 4u) << Join(row);
    SCOPED_TRACE(row[0]);
    Example example(VariablesOf(row[1]));
    unsigned short position = 0;
    const long code = example.Parse(FormulaOf(row[0]), position);
    EXPECT_EQ(static_cast<std::uint32_t>(code), std::stoul(row[2], nullptr, 16));
    EXPECT_EQ(position, row[3] == "none" ? 0xFFFF : std::stoul(row[3]));
  }
}

struct TableWord {
  std::string text;
  bool refused;
};

// The words of the tokenizer's table, read from its source.  Every string
// of the table must be one of them, so a new form of entry fails here.
std::vector<TableWord> TokenizerWords() {
  const std::string source = ReadFile("formula/parse/Tokenizer.cpp");
  const auto begin = source.find("kWords[] = {");
  const auto end = source.find("};", begin);
  EXPECT_NE(begin, std::string::npos);
  const std::string table = source.substr(begin, end - begin);
  std::vector<TableWord> words;
  const std::regex entry(R"((Op\(|Refused\(|\{)L"([^"]+)\")");
  for (std::sregex_iterator it(table.begin(), table.end(), entry), last; it != last; ++it) {
    words.push_back({(*it)[2], (*it)[1] == "Refused("});
  }
  const std::regex anyString(R"(L"[^"]*")");
  EXPECT_EQ(words.size(), static_cast<std::size_t>(std::distance(
                              std::sregex_iterator(table.begin(), table.end(), anyString), std::sregex_iterator())));
  return words;
}

// Documented: a code span of the word alone or of the word with its arguments.
bool Documented(const std::set<std::string>& spans, const std::string& word) {
  const auto first = spans.lower_bound(word);
  for (auto it = first; it != spans.end() && it->starts_with(word); ++it) {
    if (*it == word || (*it)[word.size()] == '(') return true;
  }
  return false;
}

TEST_F(LanguageReferenceTest, EveryWordOfTheTokenizerIsDocumented) {
  const std::vector<TableWord> words = TokenizerWords();
  ASSERT_GT(words.size(), 60u);
  const std::set<std::string> spans = CodeSpans();
  CFormulaWorkspace workspace;
  for (const TableWord& word : words) {
    SCOPED_TRACE(word.text);
    // The words read are the tokenizer's own: a keyword is one token, a
    // refused name none.
    const std::wstring text(word.text.begin(), word.text.end());
    CElement* element = nullptr;
    unsigned short length = 0;
    const long result = ReadToken({&workspace, nullptr, true}, text.c_str(), static_cast<unsigned short>(text.size()),
                                  &element, length);
    delete element;
    if (word.refused) {
      EXPECT_EQ(result, Result::kUnknownToken);
    } else {
      EXPECT_EQ(result, Result::kOk);
      EXPECT_EQ(length, text.size());
    }
    EXPECT_TRUE(Documented(spans, word.text)) << "no code span `" << word.text << "` on the page";
  }
}

TEST_F(LanguageReferenceTest, EveryResultCodeIsDocumented) {
  const std::string header = ReadFile("include/TavFormula.h");
  const auto begin = header.find("namespace Tarvano::Formula::Result {");
  const auto end = header.find("}  // namespace Tarvano::Formula::Result", begin);
  ASSERT_NE(begin, std::string::npos);
  const std::string block = header.substr(begin, end - begin);
  const std::regex constant(R"(inline constexpr long (k\w+) = (?:Code\(0x([0-9A-Fa-f]{8})\)|(0));)");
  std::size_t found = 0;
  const std::set<std::string> spans = CodeSpans();
  for (std::sregex_iterator it(block.begin(), block.end(), constant), last; it != last; ++it, ++found) {
    const std::string code = (*it)[2].matched ? "0x" + (*it)[2].str() : (*it)[3].str();
    EXPECT_TRUE(spans.count(code) == 1) << (*it)[1] << ": no code span `" << code << "` on the page";
  }
  const std::regex anyConstant("inline constexpr long k");
  EXPECT_EQ(found, static_cast<std::size_t>(std::distance(
                       std::sregex_iterator(block.begin(), block.end(), anyConstant), std::sregex_iterator())));
  EXPECT_GT(found, 30u);
}

}  // namespace
}  // namespace Tarvano::Formula
