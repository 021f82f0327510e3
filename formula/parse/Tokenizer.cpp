/*
 * Reads one token from the front of a formula text and makes the element for it. ReadToken picks a
 * reader by the first character: white space and comments yield only a length, a quote or "@"
 * leads to a variable lookup in the workspace, a digit or permitted minus to a number, and the
 * rest to the word table. Each reader sets the length only on success, so a caller can advance
 * only after kOk. Nothing about earlier tokens is remembered here; whether a minus can begin a
 * number comes in through the context.
 */
#include "formula/parse/Tokenizer.h"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "formula/operands/Operands.h"
#include "formula/operands/VariableOperand.h"
#include "formula/operators/OperatorsCatalogue.h"

namespace Tarvano::Formula {
namespace {

// Pi and LocalTime are keywords that yield operands, so they carry no operator type. Refused words
// take part in the matching but end in kUnknownToken.
enum class Meaning { Operator, Pi, LocalTime, Refused };

struct Word {
  std::wstring_view text;
  Meaning meaning;
  long type;  // the operator type of Meaning::Operator
};

constexpr Word Op(std::wstring_view text, OperatorType type) { return {text, Meaning::Operator, type}; }
// The type 0 is never read: ReadWord returns before NewWordElement for these words.
constexpr Word Refused(std::wstring_view text) { return {text, Meaning::Refused, 0}; }

// The symbols and keywords of the language.  The refused names are listed by
// the catalogues but have no keyword: a text that begins like one of them is
// an unknown token even where a shorter keyword would fit ("MINUTE" is not
// MIN, "PREVN" is not PREV).
// clang-format off
constexpr Word kWords[] = {
    Op(L"(", kBracketOpen), Op(L")", kBracketClose), Op(L";", kSeparator), Op(L"+", kAdd),
    Op(L"-", kSubtract), Op(L"*", kMultiply), Op(L"/", kDivide), Op(L"^", kRaise), Op(L"%", kModulo),
    Op(L"=", kEqual), Op(L"==", kEqual), Op(L"<>", kUnequal), Op(L"!=", kUnequal), Op(L"<", kLess),
    Op(L"<=", kLessOrEqual), Op(L">", kLarger), Op(L">=", kLargerOrEqual), Op(L"<<", kShiftLeft),
    Op(L">>", kShiftRight),
    Op(L"ABS", kAbs), Op(L"ACOS", kACosine), Op(L"AND", kAnd), Op(L"ANDB", kAndB), Op(L"ANGLE", kAngle),
    Op(L"ASIN", kASine), Op(L"ATAN", kATangens), Op(L"CEIL", kCeil), Op(L"COS", kCosine),
    Op(L"COSH", kCosineH), Op(L"COUNT", kCounter), Op(L"DFF", kFlipFlopD), Op(L"DIFF", kDifferential),
    Op(L"EDGE_NEG", kNegEdge), Op(L"EDGE_POS", kPosEdge), Op(L"EXP", kExp), Op(L"FLOOR", kFloor),
    Op(L"IF", kIf), Op(L"INT", kIntegral), Op(L"INT_ADD", kAddIntegral), Op(L"INT_UP", kUpperIntegral),
    Op(L"IS_NOVALUE", kIsNoValue), Op(L"LN", kLn), {L"LOCALTIME", Meaning::LocalTime, 0}, Op(L"LOG", kLog),
    Op(L"MAJOR", kMajor), Op(L"MAX", kMax), Op(L"MEAN", kMean), Op(L"MF", kMonoFlop), Op(L"MIN", kMin),
    Op(L"MINOR", kMinor), Op(L"MOD", kModulo), Op(L"OR", kOr), Op(L"ORB", kOrB), {L"PI", Meaning::Pi, 0},
    Op(L"PREV", kPrev), Op(L"RADIUS", kRadius), Op(L"ROUND", kRound), Op(L"SHL", kShiftLeft),
    Op(L"SHR", kShiftRight), Op(L"SIGN", kSign), Op(L"SIN", kSine), Op(L"SINH", kSineH), Op(L"SQRT", kSqrt),
    Op(L"TAN", kTangens), Op(L"TANH", kTangensH), Op(L"TESTBIT", kTestbit), Op(L"TESTMASK", kTestmask),
    Op(L"TESTMASKS", kTestmasks), Op(L"TFF", kFlipFlopT), Op(L"TIME", kTime), Op(L"TIMEDIFF", kTimeDiff),
    Op(L"TIMER", kTimer), Op(L"XOR", kXor), Op(L"XORB", kXorB),
    Refused(L"NEG"), Refused(L"NOT"), Refused(L"NOTB"), Refused(L"PREVN"), Refused(L"VALID"),
    Refused(L"LIN"), Refused(L"SECOND"), Refused(L"MINUTE"), Refused(L"HOUR"), Refused(L"FILT_BW_HP"),
    Refused(L"FILT_BW_LP"), Refused(L"FILT_BW_BP"), Refused(L"FILT_BW_BS"), Refused(L"SYSTEMRATE"),
    Refused(L"SYSTEMTIME"), Refused(L"SAMPLERATE"), Refused(L"SAMPLETIME"),
};
// clang-format on

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// The word the text begins with: its characters are followed as long as some
// word goes on with the next one, and the word so reached is the token.
const Word* MatchWord(std::wstring_view text) {
  // Traced for "MINUS": M, I, N, then U because MINUTE goes on with it; S fits no word, so "MINU"
  // is reached, which is no entry, and the result is null. MIN is not tried again.
  std::size_t matched = 0;
  const auto goesOn = [&](const Word& word) {
    // The size test here and the loop condition below ensure that both prefixes really have
    // matched + 1 characters.
    return word.text.size() > matched && word.text.substr(0, matched + 1) == text.substr(0, matched + 1);
  };
  while (matched < text.size() && std::any_of(std::begin(kWords), std::end(kWords), goesOn)) ++matched;
  const std::wstring_view reached = text.substr(0, matched);
  // The exact comparison turns down a mere beginning such as "!", and the empty text left when no
  // word starts with the first character.
  const Word* word =
      std::find_if(std::begin(kWords), std::end(kWords), [&](const Word& w) { return w.text == reached; });
  return word != std::end(kWords) ? word : nullptr;
}

CElement* NewWordElement(const Word& word) {
  switch (word.meaning) {
    case Meaning::Pi:
      return new COperandConstantDoublePi();
    case Meaning::LocalTime:
      return new COperandLocalTime();
    case Meaning::Operator:
    // ReadWord has turned Refused words away before this, so only operators go on to NewOperator.
    case Meaning::Refused:
      break;
  }
  return NewOperator(word.type);
}

long ReadWord(std::wstring_view text, CElement** element, unsigned short& length) {
  const Word* word = MatchWord(text);
  if (word == nullptr || word->meaning == Meaning::Refused) return Result::kUnknownToken;
  *element = NewWordElement(*word);
  // The table's spelling equals the text matched, so its size is the token's length.
  length = static_cast<unsigned short>(word->text.size());
  return Result::kOk;
}

// The whole text as a double, as the C locale reads it whatever the process
// locale: out of range it is an infinity or zero, like the runtime's input.
bool ConvertNumber(const std::string& text, double& value) {
  // Built on the first call and reused afterwards, so converting a number does not create a locale
  // each time.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
  char* end = nullptr;
  value = strtod_l(text.c_str(), &end, cLocale);
  // Anything left over is an error: of "1E" or "1E+" the conversion takes only "1", so the end
  // falls short of the text.
  return end == text.c_str() + text.size();
}

// A number: a digit or "-" first, then digits, one decimal point and one
// exponent mark with its sign, collected in the form the conversion reads.
long ReadNumber(std::wstring_view text, CElement** element, unsigned short& length) {
  // The caller has checked that this is a digit or "-", so narrowing it loses nothing.
  std::string collected(1, static_cast<char>(text[0]));
  bool point = false;
  bool exponent = false;
  std::size_t i = 1;
  for (; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (IsDigit(c)) {
      collected += static_cast<char>(c);
    } else if (c == CFormulaWorkspace::m_wszDecimalSeparator || c == L'.' || c == L',') {
      // "1,234.5" ends here, since its comma has already counted as the decimal point. This branch
      // is tested before the thousands separator, so a host that groups with "." or "," still gets
      // a decimal point.
      if (point) return Result::kMalformedNumber;
      point = true;
      collected += '.';
    } else if (c == L'E' || c == L'e') {
      if (exponent) return Result::kMalformedNumber;
      exponent = true;
      collected += 'E';
    } else if ((c == L'+' || c == L'-') && collected.back() == 'E') {
      // Only directly after the mark: "1E-3" is one number, while in "1-3" the minus ends the
      // number and is left for the next token.
      collected += static_cast<char>(c);
    } else if (c == CFormulaWorkspace::m_wszThousandsSeparator) {
      return Result::kThousandsSeparatorInNumber;
    } else {
      break;
    }
  }
  double value = 0.0;
  // The loop lets "1E5.2" through, with its one point and one mark; the conversion stops at the
  // point and so refuses it.
  if (!ConvertNumber(collected, value)) return Result::kMalformedNumber;
  *element = new COperandConstantDouble(value);
  length = static_cast<unsigned short>(i);
  return Result::kOk;
}

// The text between the opening character and the next `close`; false when
// there is no closing one.
bool Enclosed(std::wstring_view text, wchar_t close, std::wstring_view& inside) {
  // Searching from 1 passes over the opening character, which is the same as the closing one. For
  // "Flow"+1 the quote is found at 5, so the inside has 4 characters and the token takes 6.
  const std::size_t end = text.find(close, 1);
  if (end == std::wstring_view::npos) return false;
  inside = text.substr(1, end - 1);
  return true;
}

// The element is a copy, so the caller can own it while the variable found or collected stays
// where it is. The 2 added to the length are the enclosing characters.
long Hand(const CElement* variable, std::wstring_view inside, CElement** element, unsigned short& length) {
  *element = new COperandVariableDouble(*AsVariable(variable));
  length = static_cast<unsigned short>(inside.size() + 2);
  return Result::kOk;
}

long ReadQuotedName(const TokenContext& context, std::wstring_view text, CElement** element, unsigned short& length) {
  std::wstring_view inside;
  if (!Enclosed(text, L'"', inside)) return Result::kUnknownVariable;
  // The view ends at the closing quote without a terminating zero, so the lookup needs a string of
  // its own.
  const std::wstring name(inside);
  CElement* variable = context.workspace->FindVariableDoubleByName(name.c_str());
  if (variable == nullptr) {
    if (context.unknownVariables == nullptr) return Result::kUnknownVariable;
    variable = new COperandVariableDouble(-1, name.c_str(), nullptr, nullptr, 1.0, nullptr);
    // Once added, the variable is left to the collection and the token gets a copy; if adding
    // fails nothing else holds it, so it is deleted here.
    if (context.unknownVariables->Add(variable) != Result::kOk) {
      delete variable;
      return Result::kTooManyElements;
    }
  }
  return Hand(variable, inside, element, length);
}

long ReadIdReference(const TokenContext& context, std::wstring_view text, CElement** element, unsigned short& length) {
  std::wstring_view inside;
  long id = 0;
  if (!Enclosed(text, L'@', inside) || !ReadVariableId(inside, id)) return Result::kUnknownVariable;
  const CElement* variable = context.workspace->FindVariableDoubleById(id);
  // Unlike an unknown name, an unknown id is an error even when unknown variables are being
  // collected.
  if (variable == nullptr) return Result::kUnknownVariable;
  return Hand(variable, inside, element, length);
}

long SkipComment(std::wstring_view text, unsigned short& length) {
  std::wstring_view inside;
  if (!Enclosed(text, L'#', inside)) return Result::kUnclosedComment;
  length = static_cast<unsigned short>(inside.size() + 2);
  return Result::kOk;
}

}  // namespace

// At least one character must be available, because the first is read without a test.
long ReadToken(const TokenContext& context, const wchar_t* text, unsigned short available, CElement** element,
               unsigned short& length) {
  *element = nullptr;
  const std::wstring_view rest(text, available);
  const wchar_t first = rest.front();
  switch (first) {
    case L'\n':
    case L'\r':
    case L' ':
      length = 1;
      return Result::kOk;
    case L'#':
      return SkipComment(rest, length);
    case L'"':
      return ReadQuotedName(context, rest, element, length);
    case L'@':
      return ReadIdReference(context, rest, element, length);
    default:
      break;
  }
  // At the start of a formula "-2" is one number; in "3-2" the context forbids that and the minus
  // goes to the word table as kSubtract, as it does in "- 2". The size test keeps rest[1] in
  // range.
  const bool negative = first == L'-' && context.negativeNumberMayStart && rest.size() > 1 && IsDigit(rest[1]);
  if (IsDigit(first) || negative) return ReadNumber(rest, element, length);
  return ReadWord(rest, element, length);
}

// Leaves id untouched on failure. One sign is removed at most, so "+-5" fails at the minus, and a
// sign alone fails as empty.
bool ReadVariableId(std::wstring_view text, long& id) {
  const bool negative = !text.empty() && text.front() == L'-';
  if (!text.empty() && (text.front() == L'-' || text.front() == L'+')) text.remove_prefix(1);
  if (text.empty()) return false;
  // 2147483648 is valid only with a minus; the test after the loop refuses it as a positive id.
  constexpr std::int64_t kLargestMagnitude = std::int64_t{1} << 31;
  std::int64_t magnitude = 0;
  for (const wchar_t c : text) {
    if (!IsDigit(c)) return false;
    magnitude = magnitude * 10 + (c - L'0');
    // Tested after each digit, so the next step starts from 2^31 at most and ten times that still
    // fits 64 bits, however long the text.
    if (magnitude > kLargestMagnitude) return false;
  }
  if (!negative && magnitude == kLargestMagnitude) return false;
  id = static_cast<long>(negative ? -magnitude : magnitude);
  return true;
}

}  // namespace Tarvano::Formula
