/*
 * Turns a signature letter into its data type code by one read of a 256-entry table, built at
 * compile time with a slot for every byte value.
 */
#include "opcore/DataType.h"

#include <array>

namespace Tarvano::Operation {
namespace {

constexpr std::array<DataType, 256> MakeLetterTable() {
  std::array<DataType, 256> table{};  // every other byte: Unknown
  table['B'] = DataType::UInt8;
  table['W'] = DataType::UInt16;
  table['L'] = DataType::UInt32;
  table['Q'] = DataType::UInt64;
  table['b'] = DataType::SInt8;
  table['w'] = DataType::SInt16;
  table['l'] = DataType::SInt32;
  table['q'] = DataType::SInt64;
  table['F'] = table['f'] = DataType::Float32;
  table['D'] = table['d'] = DataType::Float64;
  table['S'] = table['s'] = DataType::Reserved;
  return table;
}

constexpr std::array<DataType, 256> kLetterTable = MakeLetterTable();

}  // namespace

DataType DataTypeFromLetter(char letter) {
  // Where char is signed, byte 0xE9 is negative; the cast makes it index 233, inside the table.
  return kLetterTable[static_cast<unsigned char>(letter)];
}

}  // namespace Tarvano::Operation
