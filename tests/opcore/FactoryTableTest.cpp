// The factory against the table of every accepted combination
// (FactoryTable.golden, written from the documentation of the operations,
// not from the code): each row builds its class and its twin; every other
// name and signature is refused with one message, or silently where the
// factory says so.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "TavOperation.h"
#include "tests/support/ClassName.h"
#include "tests/support/MessageCapture.h"

namespace {

using Tarvano::Testing::ClassName;
using Tarvano::Testing::MessageCapture;

// One line of the golden file. The plain class is expected for nvMode 0 and the twin class for the
// other modes.
struct GoldenRow {
  std::string family, name, signature, plainClass, twinClass;
};

// Fields are split at white space, so none may be empty or contain a blank. A file that cannot be
// opened gives no rows and no error here; the row count in the first test catches that.
std::vector<GoldenRow> ReadGolden() {
  std::ifstream in(TAV_FACTORY_GOLDEN);
  std::vector<GoldenRow> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    GoldenRow row;
    fields >> row.family >> row.name >> row.signature >> row.plainClass >> row.twinClass;
    rows.push_back(row);
  }
  return rows;
}

// The file is read once, and the rows stay in place until the program ends, so the sweep can keep
// pointers to them.
const std::vector<GoldenRow>& Golden() {
  static const std::vector<GoldenRow> rows = ReadGolden();
  return rows;
}

// Holders for any signature: every holder points at its own zeroed cell,
// wide and aligned enough for every data type.
class AnyHolders {
 public:
  // The holders point into this same object, so a copy would still refer to the cells of its
  // source.
  AnyHolders() {
    for (std::size_t i = 0; i < m_holders.size(); ++i) m_holders[i] = &m_cells[i];
  }
  OperationHandle Create(std::uint8_t nvMode, const std::string& name, const std::string& sig) {
    auto h = [this](std::size_t i) { return &m_holders[i]; };
    // All 17 holders are passed whatever the signature; a shorter one leaves the rest unread. A
    // signature of 18 letters has to be refused before its last holder is fetched.
    return ::Create(nvMode, name.c_str(), sig.c_str(), h(0), h(1), h(2), h(3), h(4), h(5), h(6), h(7), h(8),
                    h(9), h(10), h(11), h(12), h(13), h(14), h(15), h(16));
  }

 private:
  std::array<std::uint64_t, 17> m_cells{};
  std::array<void*, 17> m_holders{};
};

// Guards the other tests: with an empty file the loop over the rows would pass without checking
// anything.
TEST(FactoryTable, GoldenFileHoldsEveryCombination) {
  std::set<std::string> names;
  for (const GoldenRow& row : Golden()) names.insert(row.name);
  EXPECT_EQ(Golden().size(), 777u);
  EXPECT_EQ(names.size(), 95u);
}

TEST(FactoryTable, EveryRowBuildsItsClassAndTwin) {
  MessageCapture capture;
  AnyHolders holders;
  for (const GoldenRow& row : Golden()) {
    SCOPED_TRACE(row.name + " " + row.signature);
    // 255 shows that every nonzero mode tried, not just 1, selects the twin.
    for (std::uint8_t nvMode : {0, 1, 255}) {
      capture.Clear();
      OperationHandle h = holders.Create(nvMode, row.name, row.signature);
      EXPECT_EQ(ClassName(h), nvMode == 0 ? row.plainClass : row.twinClass);
      EXPECT_TRUE(capture.All().empty());
      Dispose(h);
    }
  }
}

bool IsSpecialName(const std::string& name) {
  // These names report a wrong parameter count themselves, so five or more letters do not silence
  // them.
  static const std::set<std::string> kSpecial = {"Gangermittlung", "UpperLimit",    "LowerLimit",
                                                 "Linea",          "VLinea",        "Extract8Bits",
                                                 "Extract16Bits",  "Statistics"};
  return kSpecial.count(name) != 0;
}

// S counts as invalid here although it maps to a reserved type.
bool IsInvalidLetter(char c) { return std::string("BWLQbwlqFfDd").find(c) == std::string::npos; }

// The two refusals without a message.
bool RefusedSilently(const std::string& name, const std::string& sig) {
  if (sig.size() >= 5 && !IsSpecialName(name)) return true;
  return name == "If" && sig.size() == 4 && sig[1] == 'W' && sig[2] == sig[0] &&
         sig[3] == sig[0] && IsInvalidLetter(sig[0]);
}

// Builds all strings of one to four letters from an alphabet of 12, 12 + 144 + 1728 + 20736 =
// 22620, and adds eight longer ones around the lengths of the bit extractions. The alphabet omits
// f and d, which name the same types as F and D, and x serves as an unknown letter. The empty
// signature is only the seed and is not swept.
std::vector<std::string> SweepSignatures() {
  const std::string letters = "BWLQbwlqFDSx";
  std::vector<std::string> sigs;
  std::vector<std::string> shorter = {""};
  for (int length = 1; length <= 4; ++length) {
    std::vector<std::string> next;
    for (const std::string& s : shorter) {
      for (char c : letters) next.push_back(s + c);
    }
    sigs.insert(sigs.end(), next.begin(), next.end());
    shorter = next;
  }
  for (const char* special : {"WWWWWWWWB", "WWWWWWWWW", "BWWWWWWWW", "WWWWWWWWWWWWWWWWW",
                              "WWWWWWWWWWWWWWWWB", "WWWWWWWWWWWWWWWWWW", "ddddd", "SSSSS"}) {
    sigs.push_back(special);
  }
  return sigs;
}

TEST(FactoryTable, SweepBuildsExactlyTheGoldenRows) {
  std::set<std::string> names = {"plus", "Foo", "", "PlusPlus"};
  std::map<std::pair<std::string, std::string>, const GoldenRow*> built;
  for (const GoldenRow& row : Golden()) {
    names.insert(row.name);
    built[{row.name, row.signature}] = &row;
  }
  const std::vector<std::string> sigs = SweepSignatures();
  MessageCapture capture;
  AnyHolders holders;
  std::size_t failures = 0;
  for (const std::string& name : names) {
    for (const std::string& sig : sigs) {
      // Odd lengths ask for the twin and even ones for the plain class, which exercises both
      // without doubling the sweep.
      const std::uint8_t nvMode = sig.size() % 2;
      capture.Clear();
      OperationHandle h = holders.Create(nvMode, name, sig);
      const auto row = built.find({name, sig});
      bool ok;
      if (row != built.end()) {
        ok = h != nullptr && capture.All().empty() &&
             ClassName(h) == (nvMode ? row->second->twinClass : row->second->plainClass);
      } else if (RefusedSilently(name, sig)) {
        ok = h == nullptr && capture.All().empty();
      } else {
        const auto& messages = capture.All();
        ok = h == nullptr && messages.size() == 1 &&
             (messages[0].level == 2 || messages[0].level == 4 || messages[0].level == 8) &&
             messages[0].text.rfind("TavOperation.dll : ", 0) == 0;
      }
      Dispose(h);
      // All failures are counted, but only the first 20 are printed, since the sweep covers
      // millions of combinations.
      if (!ok && ++failures <= 20) ADD_FAILURE() << "\"" << name << "\" \"" << sig << "\"";
    }
  }
  EXPECT_EQ(failures, 0u);
}

}  // namespace
