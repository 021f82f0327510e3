// Keeps docs/formula-language.md true: every keyword of the tokenizer's table
// and every result code of the engine appears on it, and every example it
// shows parses and calculates, sample by sample, to the values it states.
//
// The page's example tables (the layout is explained on the page itself),
// each also with a first column "host settings":
//   | formula | variables | time stamps | results |      samples of a formula
//   | formula | variables | code | position |            refused formulas
// Besides, the table of every keyword states what a call with one argument
// too few and with one too many gives, and the table of limits the sizes a
// parse accepts; both are checked against the engine.  The keywords and
// codes are read from the engine's own sources, so a new keyword or code
// without documentation fails here.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "TavFormula.h"
#include "TavFormulaFormula.h"
#include "TavFormulaWorkspace.h"
#include "formula/parse/Tokenizer.h"
#include "tests/support/EngineState.h"

namespace Tarvano::Formula {
namespace {

using Testing::Bits;

constexpr unsigned short kNoPosition = 0xFFFF;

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

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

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

std::string Join(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

// An example row: its host settings (empty for the defaults), formula,
// variables and the two last cells, from the tables with and without the
// settings column.
struct ExampleRow {
  std::string settings;
  std::string formula;
  std::string variables;
  std::string third;
  std::string fourth;
};

std::vector<ExampleRow> ExampleRows(const std::string& lastColumns) {
  std::vector<ExampleRow> examples;
  for (const bool withSettings : {false, true}) {
    const std::string header = std::string(withSettings ? "| host settings " : "") + "| formula | variables | " +
                               lastColumns + " |";
    for (std::vector<std::string> cells : TableRows(header)) {
      EXPECT_EQ(cells.size(), withSettings ? 5u : 4u) << Join(cells);
      if (!withSettings) cells.insert(cells.begin(), std::string());
      cells.resize(5);
      examples.push_back({cells[0], cells[1], cells[2], cells[3], cells[4]});
    }
  }
  return examples;
}

// The formula of a cell: its code span.
std::wstring FormulaOf(const std::string& cell) {
  EXPECT_TRUE(cell.size() >= 2 && cell.front() == '`' && cell.back() == '`') << cell;
  return Wide(cell.size() >= 2 ? cell.substr(1, cell.size() - 2) : cell);
}

double NumberOf(const std::string& word) {
  char* end = nullptr;
  const double value = std::strtod(word.c_str(), &end);
  EXPECT_EQ(*end, '\0') << "not a number: " << word;
  return value;
}

bool IsNoValue(double value) { return Bits(value) == Bits(CFormulaWorkspace::m_dNoValueValue); }

// A value of the page: a number, "inf", "-inf", "nan" (a NaN that is not the
// no-value) or "nv".
std::optional<double> ValueOf(const std::string& word) {
  if (word == "nv") return std::nullopt;
  return NumberOf(word);
}

// The page's number stands for the value rounded to the digits it shows.
bool Matches(double actual, const std::string& expected) {
  if (expected == "nv") return IsNoValue(actual);
  if (expected == "nan") return std::isnan(actual) && !IsNoValue(actual);
  if (std::isnan(actual)) return false;
  const double value = NumberOf(expected);
  if (!std::isfinite(value)) return actual == value;
  const auto exponentMark = expected.find_first_of("eE");
  const std::string mantissa = expected.substr(0, exponentMark);
  const int exponent = exponentMark == std::string::npos ? 0 : std::stoi(expected.substr(exponentMark + 1));
  const auto point = mantissa.find('.');
  const int decimals = point == std::string::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
  return std::fabs(actual - value) <= 0.5 * std::pow(10.0, exponent - decimals) + 1e-12;
}

std::string Describe(double value) {
  if (IsNoValue(value)) return "nv";
  if (std::isnan(value)) return "nan";
  std::ostringstream text;
  text.precision(17);
  text << value;
  return text.str();
}

struct Variable {
  std::string name;
  std::string alias;                          // empty: none
  std::vector<std::optional<double>> values;  // one for every sample, or one for all
};

// "a = 1 2 3; b alias c = 4" (empty: none).
std::vector<Variable> VariablesOf(const std::string& cell) {
  std::vector<Variable> variables;
  if (cell.empty()) return variables;
  for (const std::string& part : Split(cell, ';')) {
    const auto equals = part.find('=');
    EXPECT_NE(equals, std::string::npos) << cell;
    if (equals == std::string::npos) continue;
    const std::string names = Trim(part.substr(0, equals));
    const auto alias = names.find(" alias ");
    Variable variable{Trim(names.substr(0, alias)), alias == std::string::npos ? "" : Trim(names.substr(alias + 7)),
                      {}};
    for (const std::string& word : Words(part.substr(equals + 1))) variable.values.push_back(ValueOf(word));
    variables.push_back(variable);
  }
  return variables;
}

// The settings of the page's "host settings" column, separated by ";":
// "decimal X", "thousands X" (X a character or "space"), "no-value N",
// "unknown names added".
struct HostSettings {
  std::optional<wchar_t> decimalSeparator;
  std::optional<wchar_t> thousandsSeparator;
  std::optional<double> noValue;
  bool addUnknownNames = false;
};

HostSettings SettingsOf(const std::string& cell) {
  HostSettings settings;
  if (cell.empty()) return settings;
  for (const std::string& part : Split(cell, ';')) {
    const std::vector<std::string> words = Words(part);
    const auto character = [&] {
      if (words.size() == 2 && words[1] == "space") return L' ';
      EXPECT_TRUE(words.size() == 2 && words[1].size() == 1) << part;
      return words.size() == 2 ? static_cast<wchar_t>(words[1][0]) : L'\0';
    };
    if (!words.empty() && words[0] == "decimal") {
      settings.decimalSeparator = character();
    } else if (!words.empty() && words[0] == "thousands") {
      settings.thousandsSeparator = character();
    } else if (words.size() == 2 && words[0] == "no-value") {
      settings.noValue = NumberOf(words[1]);
    } else if (Trim(part) == "unknown names added") {
      settings.addUnknownNames = true;
    } else {
      ADD_FAILURE() << "unknown host setting: " << part;
    }
  }
  return settings;
}

// A workspace holding the example's variables (ids 1, 2, ... in their
// order) under the example's host settings, and one formula parsed against
// it.  The settings are process-wide: they are undone at the end.
class Example {
 public:
  explicit Example(const std::vector<Variable>& variables, const HostSettings& settings = {})
      : m_Variables(variables),
        m_Cells(variables.size(), 0.0),
        m_cDecimalSeparator(CFormulaWorkspace::m_wszDecimalSeparator),
        m_cThousandsSeparator(CFormulaWorkspace::m_wszThousandsSeparator),
        m_dNoValue(CFormulaWorkspace::m_dNoValueValue) {
    EXPECT_EQ(AddWorkspace(&m_lWorkspace), Result::kOk);
    const wchar_t decimalSeparator = settings.decimalSeparator.value_or(m_cDecimalSeparator);
    const wchar_t thousandsSeparator = settings.thousandsSeparator.value_or(m_cThousandsSeparator);
    EXPECT_EQ(ChangeDecimalSeparator(decimalSeparator), Result::kOk);
    EXPECT_EQ(ChangeThousandsSeparator(thousandsSeparator), Result::kOk);
    EXPECT_EQ(ChangeNoValueValueOfWorkspace(m_lWorkspace, settings.noValue.value_or(m_dNoValue)), Result::kOk);
    EXPECT_EQ(SetAddUnknownVariablesToWorkspace(m_lWorkspace, settings.addUnknownNames), Result::kOk);
    for (std::size_t i = 0; i < variables.size(); ++i) {
      const std::wstring name = Wide(variables[i].name);
      const std::wstring alias = Wide(variables[i].alias);
      EXPECT_EQ(SetVariableDoubleInWorkspaceExEx(m_lWorkspace, static_cast<long>(i + 1), name.c_str(), alias.c_str(),
                                                 nullptr, 1.0, &m_Cells[i]),
                Result::kOk);
    }
    EXPECT_EQ(AddFormula(&m_lFormula), Result::kOk);
  }
  ~Example() {
    DeleteFormula(m_lFormula);
    DeleteWorkspace(m_lWorkspace);
    ChangeDecimalSeparator(m_cDecimalSeparator);
    ChangeThousandsSeparator(m_cThousandsSeparator);
    CFormulaWorkspace::m_dNoValueValue = m_dNoValue;
  }
  Example(const Example&) = delete;
  Example& operator=(const Example&) = delete;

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
  std::vector<Variable> m_Variables;
  std::vector<double> m_Cells;
  wchar_t m_cDecimalSeparator;
  wchar_t m_cThousandsSeparator;
  double m_dNoValue;
  long m_lWorkspace = -1;
  long m_lFormula = -1;
};

class LanguageReferenceTest : public Testing::EngineTest {};

TEST_F(LanguageReferenceTest, ExamplesCalculateTheStatedValues) {
  const auto rows = ExampleRows("time stamps | results");
  ASSERT_GT(rows.size(), 20u);
  for (const ExampleRow& row : rows) {
    const std::wstring text = FormulaOf(row.formula);
    SCOPED_TRACE(row.settings + " " + row.formula);
    const std::vector<Variable> variables = VariablesOf(row.variables);
    const std::vector<std::string> times = Words(row.third);
    const std::vector<std::string> results = Words(row.fourth);
    std::size_t samples = 0;
    for (const std::string& result : results) samples += result == "reset" ? 0 : 1;
    ASSERT_GT(samples, 0u);
    ASSERT_TRUE(times.empty() || times.size() == samples) << "one time stamp per sample";
    for (const Variable& variable : variables) {
      ASSERT_TRUE(variable.values.size() == 1 || variable.values.size() == samples) << variable.name;
    }

    Example example(variables, SettingsOf(row.settings));
    unsigned short position = 0;
    ASSERT_EQ(example.Parse(text, position), Result::kOk) << "error position " << position;
    const std::string actual = Join(example.Run(results, times));
    EXPECT_EQ(actual, Join(results));
  }
}

TEST_F(LanguageReferenceTest, RefusedExamplesGiveTheStatedCodeAndPosition) {
  const auto rows = ExampleRows("code | position");
  ASSERT_GT(rows.size(), 10u);
  for (const ExampleRow& row : rows) {
    SCOPED_TRACE(row.settings + " " + row.formula);
    Example example(VariablesOf(row.variables), SettingsOf(row.settings));
    unsigned short position = 0;
    const long code = example.Parse(FormulaOf(row.formula), position);
    EXPECT_EQ(static_cast<std::uint32_t>(code), std::stoul(row.third, nullptr, 16));
    EXPECT_EQ(position, row.fourth == "none" ? kNoPosition : std::stoul(row.fourth));
  }
}

// A keyword's call of the table of every keyword, made from the form of its
// arguments: "F(x;y[;z])" a function, "x F y" an operator between two
// values, "F" an operand.  Empty where the table has no such call.
struct KeywordCalls {
  std::string tooFew;
  std::string tooMany;
};

std::string CallWithOnes(const std::string& keyword, std::size_t arguments) {
  std::string call = keyword + "(";
  for (std::size_t i = 0; i < arguments; ++i) call += i == 0 ? "1" : ";1";
  return call + ")";
}

KeywordCalls CallsOf(const std::string& keyword, const std::string& arguments) {
  if (arguments == keyword) return {"", keyword + "(1)"};
  if (arguments == "x " + keyword + " y") return {"1 " + keyword, ""};
  EXPECT_TRUE(arguments.starts_with(keyword + "(") && arguments.ends_with(")")) << arguments;
  const std::string inside = arguments.substr(keyword.size() + 1, arguments.size() - keyword.size() - 2);
  std::string all = inside;
  std::erase_if(all, [](char c) { return c == '[' || c == ']'; });
  const std::size_t required = Split(inside.substr(0, inside.find('[')), ';').size();
  return {CallWithOnes(keyword, required - 1), CallWithOnes(keyword, Split(all, ';').size() + 1)};
}

// "0xE1000012, element 1", "0xE100000C, character 5", "0xE1000003, none":
// the code and the position; "—" for no call.
void ExpectAnswer(const std::string& call, const std::string& answer) {
  SCOPED_TRACE(call + ": " + answer);
  if (answer == "—") {
    EXPECT_TRUE(call.empty());
    return;
  }
  std::smatch parts;
  ASSERT_TRUE(std::regex_match(answer, parts, std::regex(R"((0x[0-9A-F]{8}), (?:(?:element|character) (\d+)|none))")));
  ASSERT_FALSE(call.empty());
  Example example({});
  unsigned short position = 0;
  EXPECT_EQ(static_cast<std::uint32_t>(example.Parse(Wide(call), position)), std::stoul(parts[1], nullptr, 16));
  EXPECT_EQ(position, parts[2].matched ? std::stoul(parts[2]) : kNoPosition);
}

std::string Unquoted(const std::string& cell) {
  return cell.size() >= 2 && cell.front() == '`' && cell.back() == '`' ? cell.substr(1, cell.size() - 2) : cell;
}

const char* const kKeywordTable = "| keyword | arguments | constant arguments | one too few | one too many |";

TEST_F(LanguageReferenceTest, TheKeywordTableStatesTheArgumentErrors) {
  const auto rows = TableRows(kKeywordTable);
  ASSERT_GT(rows.size(), 50u);
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 5u) << Join(row);
    SCOPED_TRACE(row[0]);
    const KeywordCalls calls = CallsOf(Unquoted(row[0]), Unquoted(row[1]));
    ExpectAnswer(calls.tooFew, row[3]);
    ExpectAnswer(calls.tooMany, row[4]);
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
  std::set<std::string> keywordRows;
  for (const auto& row : TableRows(kKeywordTable)) keywordRows.insert(Unquoted(row.at(0)));
  std::set<std::string> keywords;
  CFormulaWorkspace workspace;
  for (const TableWord& word : words) {
    SCOPED_TRACE(word.text);
    // The words read are the tokenizer's own: a keyword is one token, a
    // refused name none.
    const std::wstring text = Wide(word.text);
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
      if (std::isupper(static_cast<unsigned char>(word.text[0]))) keywords.insert(word.text);
    }
    EXPECT_TRUE(Documented(spans, word.text)) << "no code span `" << word.text << "` on the page";
  }
  EXPECT_EQ(keywordRows, keywords) << "the table of every keyword lists the tokenizer's keywords";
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

// The first number of each row of the table of limits, by the limit's name.
std::map<std::string, unsigned long> StatedLimits() {
  std::map<std::string, unsigned long> limits;
  for (const auto& row : TableRows("| limit | value | when exceeded |")) {
    EXPECT_EQ(row.size(), 3u) << Join(row);
    EXPECT_EQ(row.back(), "`0xE1000004`");
    limits[row.at(0)] = std::stoul(row.at(1));
  }
  return limits;
}

long ParseAlone(const std::wstring& text) {
  Example example({});
  unsigned short position = 0;
  return example.Parse(text, position);
}

std::wstring Chain(unsigned long terms) {
  std::wstring chain = L"1";
  for (unsigned long i = 1; i < terms; ++i) chain += L"+1";
  return chain;
}

TEST_F(LanguageReferenceTest, TheStatedLimitsHold) {
  std::map<std::string, unsigned long> limits = StatedLimits();
  const unsigned long length = limits["length of the formula text"];
  EXPECT_EQ(ParseAlone(L"1" + std::wstring(length - 1, L' ')), Result::kOk);
  EXPECT_EQ(ParseAlone(L"1" + std::wstring(length, L' ')), Result::kTooManyElements);
  EXPECT_EQ(limits["elements"], CElementArray::kMaxSize);  // ParserTest fills the element array
  // The text's own brackets nest one level less than the limit.
  const unsigned long levels = limits["nesting"];
  const auto nested = [](unsigned long depth) { return std::wstring(depth, L'(') + L"1" + std::wstring(depth, L')'); };
  EXPECT_EQ(ParseAlone(nested(levels - 1)), Result::kOk);
  EXPECT_EQ(ParseAlone(nested(levels)), Result::kTooManyElements);
  const unsigned long terms = limits["chain"];
  EXPECT_EQ(ParseAlone(Chain(terms)), Result::kOk);
  EXPECT_EQ(ParseAlone(Chain(terms + 1)), Result::kTooManyElements);
  EXPECT_EQ(limits.size(), 4u);
}

// The page: the engine writes no position for a handle or a text it refuses.
TEST_F(LanguageReferenceTest, ARefusedHandleOrTextLeavesThePositionUnwritten) {
  long workspace = -1;
  long formula = -1;
  ASSERT_EQ(AddWorkspace(&workspace), Result::kOk);
  ASSERT_EQ(AddFormula(&formula), Result::kOk);
  constexpr unsigned short kUntouched = 1234;
  unsigned short position = kUntouched;
  EXPECT_EQ(ParseFormula(formula, workspace + 1, L"1+", &position), Result::kInvalidHandle);
  EXPECT_EQ(ParseFormula(formula + 1, workspace, L"1+", &position), Result::kInvalidHandle);
  EXPECT_EQ(ParseFormula(formula, workspace, nullptr, &position), Result::kNullPointer);
  EXPECT_EQ(position, kUntouched);
}

// The page: adding unknown names is a switch of each workspace.
TEST_F(LanguageReferenceTest, AddingUnknownNamesIsASwitchOfEachWorkspace) {
  long adding = -1;
  long other = -1;
  ASSERT_EQ(AddWorkspace(&adding), Result::kOk);
  ASSERT_EQ(AddWorkspace(&other), Result::kOk);
  ASSERT_EQ(SetAddUnknownVariablesToWorkspace(adding, true), Result::kOk);
  unsigned short position = 0;
  EXPECT_EQ(ParseFormulaOfWorkspace(other, L"\"new\"+1", &position), Result::kUnknownVariable);
  EXPECT_EQ(position, 0);
  EXPECT_EQ(ParseFormulaOfWorkspace(adding, L"\"new\"+1", &position), Result::kOk);
}

// A workspace that adds unknown names, with the host's variable "a" (id 1,
// value 2).
class AddingWorkspace {
 public:
  AddingWorkspace() {
    EXPECT_EQ(AddWorkspace(&workspace), Result::kOk);
    EXPECT_EQ(SetAddUnknownVariablesToWorkspace(workspace, true), Result::kOk);
    EXPECT_EQ(SetVariableDoubleInWorkspace(workspace, 1, L"a", nullptr, &m_a), Result::kOk);
  }
  ~AddingWorkspace() { DeleteWorkspace(workspace); }
  AddingWorkspace(const AddingWorkspace&) = delete;
  AddingWorkspace& operator=(const AddingWorkspace&) = delete;

  // The name, description and id of the variable in `slot`, as "new DUMMY -1".
  std::string Slot(long slot) const {
    wchar_t name[16] = L"";
    wchar_t description[16] = L"";
    if (GetVariableInfoOfWorkspace(workspace, slot, name, 16, description, 16) != Result::kOk) return "none";
    long formula = -1;
    EXPECT_EQ(AddFormula(&formula), Result::kOk);
    const std::wstring quoted = L"\"" + std::wstring(name) + L"\"";
    EXPECT_EQ(ParseFormula(formula, workspace, quoted.c_str(), nullptr), Result::kOk);
    long id = 0;
    EXPECT_EQ(GetVariableDoubleOfFormula(formula, 1, &id, nullptr), Result::kOk);
    DeleteFormula(formula);
    const std::wstring text = std::wstring(name) + L" " + description + L" ";
    return std::string(text.begin(), text.end()) + std::to_string(id);
  }

  long workspace = -1;

 private:
  double m_a = 2.0;
};

// The page: every parse adds the unknown names it meets, the syntax check
// and a parse that fails after the name included.
TEST_F(LanguageReferenceTest, EveryParseAddsTheUnknownNamesItMeets) {
  using ParseCall = long (*)(long workspace, const wchar_t* text);
  const auto parseFormula = [](long ws, const wchar_t* text) {
    long formula = -1;
    EXPECT_EQ(AddFormula(&formula), Result::kOk);
    const long parsed = ParseFormula(formula, ws, text, nullptr);
    EXPECT_EQ(DeleteFormula(formula), Result::kOk);
    return parsed;
  };
  const auto syntaxCheck = [](long ws, const wchar_t* text) { return ParseFormulaOfWorkspace(ws, text, nullptr); };
  const auto collecting = [](long ws, const wchar_t* text) {
    unsigned short count = 0;
    return ParseFormulaOfWorkspaceEx(ws, text, nullptr, &count, nullptr);
  };
  const auto calculating = [](long ws, const wchar_t* text) {
    double result = 0.0;
    wchar_t parsed[CFormula::kParsedFormulaLength];
    return ParseAndCalculateFormulaOfWorkspace(ws, text, nullptr, &result, parsed);
  };
  struct Parse {
    const char* call;
    ParseCall parse;
    const wchar_t* text;
    long code;
  };
  const Parse parses[] = {
      {"ParseFormula", parseFormula, L"\"new\"+1", Result::kOk},
      {"ParseFormula", parseFormula, L"\"new\"+", Result::kMissingArgument},
      {"ParseFormulaOfWorkspace", syntaxCheck, L"\"new\"+1", Result::kOk},
      {"ParseFormulaOfWorkspace", syntaxCheck, L"\"new\"+", Result::kMissingArgument},
      {"ParseFormulaOfWorkspaceEx", collecting, L"\"new\"+1", Result::kOk},
      {"ParseAndCalculateFormulaOfWorkspace", calculating, L"\"new\"+1", Result::kOk},
  };
  for (const Parse& parse : parses) {
    SCOPED_TRACE(parse.call);
    const AddingWorkspace host;
    EXPECT_EQ(parse.parse(host.workspace, parse.text), parse.code);
    EXPECT_EQ(host.Slot(1), "new DUMMY -1");
    EXPECT_EQ(host.Slot(2), "none");
  }
}

// The page: an added name gets a value once the host deletes the added
// variables (id -1), sets the names anew under ids of its own with their
// cells and parses again; a cell under the id -1, or the names set under
// other ids without the deletion, leave the formula without value.
TEST_F(LanguageReferenceTest, AddedNamesGetAValueThroughTheStatedProcedure) {
  struct Cells {
    double p = 3.0;
    double q = 4.0;
  };
  struct Procedure {
    const char* what;
    void (*give)(long workspace, Cells& cells);
    const char* value;  // of "p"+"q"+"a" after the new parse
  };
  const Procedure procedures[] = {
      {"deleted, set under own ids",
       [](long ws, Cells& cells) {
         while (DeleteVariableDoubleFromWorkspace(ws, -1) == Result::kOk) {
         }
         EXPECT_EQ(SetVariableDoubleInWorkspace(ws, 2, L"p", nullptr, &cells.p), Result::kOk);
         EXPECT_EQ(SetVariableDoubleInWorkspace(ws, 3, L"q", nullptr, &cells.q), Result::kOk);
       },
       "9"},
      {"set under the id -1",
       [](long ws, Cells& cells) {
         EXPECT_EQ(SetVariableDoubleInWorkspace(ws, -1, L"p", nullptr, &cells.p), Result::kOk);
         EXPECT_EQ(SetVariableDoubleInWorkspace(ws, -1, L"q", nullptr, &cells.q), Result::kOk);
       },
       "nv"},
      {"set under own ids, not deleted",
       [](long ws, Cells& cells) {
         EXPECT_EQ(SetVariableDoubleInWorkspace(ws, 2, L"p", nullptr, &cells.p), Result::kOk);
         EXPECT_EQ(SetVariableDoubleInWorkspace(ws, 3, L"q", nullptr, &cells.q), Result::kOk);
       },
       "nv"},
  };
  for (const Procedure& procedure : procedures) {
    SCOPED_TRACE(procedure.what);
    const AddingWorkspace host;
    long formula = -1;
    ASSERT_EQ(AddFormula(&formula), Result::kOk);
    const wchar_t* const text = L"\"p\"+\"q\"+\"a\"";
    ASSERT_EQ(ParseFormula(formula, host.workspace, text, nullptr), Result::kOk);
    EXPECT_EQ(host.Slot(1), "p DUMMY -1");
    EXPECT_EQ(host.Slot(2), "q DUMMY -1");
    double value = 0.0;
    ASSERT_EQ(CalculateFormula(formula, &value), Result::kOk);
    EXPECT_EQ(Describe(value), "nv");

    Cells cells;
    procedure.give(host.workspace, cells);
    ASSERT_EQ(CalculateFormula(formula, &value), Result::kOk);
    EXPECT_EQ(Describe(value), "nv") << "the formula sees the change only at its next parse";
    ASSERT_EQ(ParseFormula(formula, host.workspace, text, nullptr), Result::kOk);
    ASSERT_EQ(CalculateFormula(formula, &value), Result::kOk);
    EXPECT_EQ(Describe(value), procedure.value);
    EXPECT_EQ(DeleteFormula(formula), Result::kOk);
  }
}

}  // namespace
}  // namespace Tarvano::Formula
