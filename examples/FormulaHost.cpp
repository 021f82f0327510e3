// A small host of the formula engine: reads measured channels from a CSV
// file (a time column in seconds, then one column per channel; lines end in
// LF or CRLF), calculates one channel per formula text sample by sample and
// writes them as CSV to standard output: the time, then one column per
// formula, headed by its text.  An empty cell has no value: its variable holds the engine's
// no-value, which this host leaves at its default (kDefaultNoValue), and a
// formula without value gives an empty cell.  A formula text the engine
// refuses is reported on standard error with the meaning of its result code
// and its error position, and left out.
//
//   formula_host channels.csv '"speed"*3.6' 'IF("rpm">3000;1;0)'
//
// Exit status: 0, 1 when a formula was refused, 2 for a wrong call or an
// unreadable file.
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TavFormula.h"

namespace {

namespace Result = Tarvano::Formula::Result;

struct Channels {
  std::vector<std::string> names;         // the channels, without the time column
  std::vector<std::vector<double>> rows;  // time first, then one value per channel
};

std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream stream(line);
  std::string field;
  while (std::getline(stream, field, ',')) fields.push_back(field);
  if (!line.empty() && line.back() == ',') fields.emplace_back();
  return fields;
}

// A line without its end: a CRLF file leaves the "\r" to getline.
bool ReadLine(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

bool ReadChannels(const char* path, Channels& channels) {
  std::ifstream file(path);
  std::string line;
  if (!ReadLine(file, line)) return false;
  std::vector<std::string> header = SplitFields(line);
  if (header.size() < 2) return false;
  channels.names.assign(header.begin() + 1, header.end());
  while (ReadLine(file, line)) {
    if (line.empty()) continue;
    const std::vector<std::string> fields = SplitFields(line);
    if (fields.size() != header.size() || fields[0].empty()) return false;
    std::vector<double> row;
    for (const std::string& field : fields) {
      row.push_back(field.empty() ? Tarvano::Formula::kDefaultNoValue : std::atof(field.c_str()));
    }
    channels.rows.push_back(row);
  }
  return !channels.rows.empty();
}

std::wstring Widen(const std::string& text) {
  std::wstring wide(text.size() + 1, L'\0');
  const std::size_t length = std::mbstowcs(wide.data(), text.c_str(), wide.size());
  wide.resize(length == static_cast<std::size_t>(-1) ? 0 : length);
  return wide;
}

std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

const char* Meaning(long code) {
  struct Entry {
    std::uint32_t pattern;
    const char* meaning;
  };
  static const Entry kEntries[] = {
      {0xE1000001, "no token, keyword or external operation begins here"},
      {0xE1000002, "unknown variable name or id"},
      {0xE1000003, "structure error (misplaced \";\", an argument left over, or an operation refused its parameters)"},
      {0xE1000004, "the formula is too long or nested too deeply"},
      {0xE1000005, "a \")\" is missing"},
      {0xE1000006, "a \")\" too many"},
      {0xE1000009, "\"(\" directly after \")\""},
      {0xE100000A, "\"(\" directly after an operand"},
      {0xE100000B, "\")\" at the start"},
      {0xE100000C, "\")\" directly after \"(\""},
      {0xE100000D, "\")\" directly after an operator or function"},
      {0xE100000E, "an operator without left operand, or a function after \")\""},
      {0xE100000F, "an operator after an operator, or a function after an operand"},
      {0xE1000010, "an operand directly after \")\""},
      {0xE1000011, "an operand directly after an operand"},
      {0xE1000012, "a required argument is missing"},
      {0xE1000013, "a function must be followed by \"(\""},
      {0xE1000015, "a malformed number"},
      {0xE1000016, "the thousands separator inside a number"},
      {0xE1000018, "an argument must be constant or is out of range"},
      {0xE100001A, "too many arguments"},
      {0xE100001B, "a surplus argument"},
      {0xE100001C, "a comment without its closing \"#\""},
      {0x80004005, "an argument of an argument is wrong"},
  };
  for (const Entry& entry : kEntries) {
    if (Result::Code(entry.pattern) == code) return entry.meaning;
  }
  return "formula error";
}

void ReportRefused(const std::string& text, long code, unsigned short position) {
  std::fprintf(stderr, "refused: %s\n  %s (0x%08X)", text.c_str(), Meaning(code),
               static_cast<unsigned>(static_cast<std::uint32_t>(code)));
  if (position == 0xFFFF) {
    std::fprintf(stderr, ", no position\n");
    return;
  }
  // The caret stands under the position in the text printed after "refused: ".
  std::fprintf(stderr, " at position %u\n         %s^\n", position, std::string(position, ' ').c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <channels.csv> <formula>...\n", argv[0]);
    return 2;
  }
  std::setlocale(LC_CTYPE, "");  // formula texts arrive in the terminal's encoding
  Channels channels;
  if (!ReadChannels(argv[1], channels)) {
    std::fprintf(stderr, "cannot read channels from %s\n", argv[1]);
    return 2;
  }

  long workspace = -1;
  AddWorkspace(&workspace);
  const double sampleRate = channels.rows.size() > 1 ? 1.0 / (channels.rows[1][0] - channels.rows[0][0]) : 1.0;
  std::vector<double> cells(channels.names.size());
  for (std::size_t i = 0; i < channels.names.size(); ++i) {
    SetVariableDoubleInWorkspaceEx(workspace, static_cast<long>(i + 1), Widen(channels.names[i]).c_str(), nullptr,
                                   sampleRate, &cells[i]);
  }

  std::vector<long> formulas;
  std::string header = "time";
  int status = 0;
  for (int i = 2; i < argc; ++i) {
    long formula = -1;
    AddFormula(&formula);
    unsigned short position = 0;
    const long parsed = ParseFormula(formula, workspace, Widen(argv[i]).c_str(), &position);
    if (parsed != Result::kOk) {
      ReportRefused(argv[i], parsed, position);
      DeleteFormula(formula);
      status = 1;
      continue;
    }
    formulas.push_back(formula);
    header += ',';
    header += Quoted(argv[i]);
  }

  std::printf("%s\n", header.c_str());
  for (const std::vector<double>& row : channels.rows) {
    for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = row[i + 1];
    SetTimeStampOfWorkspace(workspace, row[0]);
    std::printf("%g", row[0]);
    for (const long formula : formulas) {
      double value = 0.0;
      CalculateFormula(formula, &value);
      if (std::isnan(value)) {
        std::printf(",");  // no value, or another NaN (ANGLE(0;0) gives one)
      } else {
        std::printf(",%g", value);
      }
    }
    std::printf("\n");
  }

  for (const long formula : formulas) DeleteFormula(formula);
  DeleteWorkspace(workspace);
  return status;
}
