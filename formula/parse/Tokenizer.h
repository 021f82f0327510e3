// The tokenizer of the formula language: reads one token of a formula text
// and makes the element that stands for it.
//
// Lexical rules.  Line feed, carriage return and space are skipped; "#...#"
// is a comment.  Symbols: ( ) ; + - * / ^ % = == <> != < <= > >= << >>.
// Keywords are upper case and matched as prefixes, committing to a longer
// keyword as soon as its next letter follows, without going back ("TIMEX"
// reads TIME and then fails at X; "TIMED", "INT_" and "MINO" are unknown
// tokens).  A number starts with a digit, or with "-" directly followed by a
// digit where an operand may start (the caller says so); "." and "," are
// always decimal points, as is the host's decimal separator, and the host's
// thousands separator inside a number is an error.  A variable is named by its
// name or alias between double quotes, or by its id between "@".  Every other
// character begins an unknown token.
//
// A token that makes an element hands a new element to the caller, who owns
// it; variables are copies of the workspace's variables.  A token without
// element (white space, a comment) hands over null.  On an error nothing is
// handed over and the token length is not meaningful.
#pragma once

#include <string_view>

#include "TavFormulaWorkspace.h"

namespace Tarvano::Formula {

struct TokenContext {
  CFormulaWorkspace* workspace;
  // Null for an ordinary parse; otherwise quoted names that match no variable
  // are collected here (id -1, no cell) and the parse goes on.
  CElementArray* unknownVariables;
  // Whether "-" directly followed by a digit starts a negative number: at the
  // start of a formula and after "(", ";", an infix operator or a function.
  bool negativeNumberMayStart;
};

// Reads the token at `text`, of which `available` characters remain before
// the terminating zero.  On success *element receives the new element (or
// null) and `length` the characters the token takes.  The results:
//   kUnknownToken (no token begins here), kUnknownVariable (an unknown name,
//   an id that is not a 32-bit number or names no variable, a name or id
//   without its closing quote or "@"), kMalformedNumber,
//   kThousandsSeparatorInNumber, kUnclosedComment, kTooManyElements (the
//   collection of unknown names is full).
long ReadToken(const TokenContext& context, const wchar_t* text, unsigned short available, CElement** element,
               unsigned short& length);

// The variable id an id text stands for: the whole text must be a 32-bit
// integer, optionally signed.  False otherwise.
bool ReadVariableId(std::wstring_view text, long& id);

}  // namespace Tarvano::Formula
