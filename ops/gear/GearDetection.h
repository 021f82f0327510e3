// Gear detection "Gangermittlung": the engaged gear from two speeds, looked
// up by their ratio in a table of gear ratios read from a file.
//
// CGangermittlung (SInt8** gear, UInt16** gate, UInt16** divisor,
// UInt16** dividend).  Execute: with the gate and the divisor nonzero,
// r = dividend / divisor (in double, rounded to Float32); the first entry
// whose window ratio - tolerance < r < ratio + tolerance holds (strict, the
// bounds in double) has its gear written and Execute returns true.  Every
// other sample returns false and writes nothing; so does every sample while
// the tolerance is 0, negative or NaN.  The plain class computes with
// markers like any value; CGangermittlungNV first tests the gate, divisor
// and dividend in that order and, for one holding its marker, writes the
// result's marker and returns false.
//
// Initialize(paramTypes, tolerance, path): exactly two letters, else false
// and nothing changes.  The tolerance (a double, kept as Float32) is stored
// even when the file then fails.  Only a regular file is read (a directory
// or FIFO is refused without blocking).  The file is a sequence of 80-byte
// records (a shorter tail is ignored); a record's text ends at its first NUL
// or after 80 bytes and reads "<ratio>=<gear>": the ratio is the whole text
// before the first "=" and the gear the text after it, both read in the C
// locale whatever the process locale (the ratio as by strtod, the gear as
// by a 32-bit strtol, saturated, whose low 8 bits are the gear: 300 gives
// 44, 99999999999 gives -1); a text without "=" adds nothing.  The file's
// entries join the table, in record order, only once all of it was read;
// an entry equal to one the table already holds or to an earlier one of the
// file (the same ratio bits and gear) is not added again.  The file is read
// in blocks of records and duplicates are found by sorting, so Initialize
// takes time n log n in the entries held and read, whatever the file holds.
// True when the file was read, even without entries.  The table only grows;
// Reset keeps it and the tolerance.
//
// The holders, markers and no-value test are those of the ternary base.
#pragma once

#include <vector>

#include "opcore/ArityBases.h"
#include "opcore/NoValueTwins.h"

namespace Tarvano::Operation {

struct GearRatioEntry {
  Float32 ratio;
  SInt8 gear;
};

class CGangermittlung : public CTernaryOperation<SInt8, UInt16, UInt16, UInt16> {
 public:
  using CTernaryOperation::CTernaryOperation;

  bool Execute() override;
  bool Initialize(const char* paramTypes, va_list args) override;

 private:
  Float32 m_Tolerance = 0;
  std::vector<GearRatioEntry> m_GearTable;
};

using CGangermittlungNV = NoValueTwin<CGangermittlung>;

}  // namespace Tarvano::Operation
