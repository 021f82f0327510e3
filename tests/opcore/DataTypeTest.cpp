/*
 * Pins the mapping from signature letters to data types, the numeric codes of those types and the
 * helpers that classify and dispatch on them.
 */
#include <gtest/gtest.h>

#include <map>

#include "opcore/DataType.h"

namespace Tarvano::Operation {
namespace {

TEST(DataTypeFromLetter, MapsEveryByte) {
  const std::map<char, DataType> known = {
      {'B', DataType::UInt8},   {'W', DataType::UInt16},  {'L', DataType::UInt32},
      {'Q', DataType::UInt64},  {'b', DataType::SInt8},   {'w', DataType::SInt16},
      {'l', DataType::SInt32},  {'q', DataType::SInt64},  {'F', DataType::Float32},
      {'f', DataType::Float32}, {'D', DataType::Float64}, {'d', DataType::Float64},
      {'S', DataType::Reserved}, {'s', DataType::Reserved},
  };
  // The counter is an int because a char could not reach 256; the cast also covers the bytes that
  // are negative where char is signed.
  for (int byte = 0; byte < 256; ++byte) {
    const char letter = static_cast<char>(byte);
    const auto it = known.find(letter);
    const DataType expected = it != known.end() ? it->second : DataType::Unknown;
    EXPECT_EQ(DataTypeFromLetter(letter), expected) << "byte " << byte;
  }
}

TEST(DataType, CodesAreOrderedAndClassified) {
  EXPECT_EQ(static_cast<int>(DataType::Float64), 10);
  EXPECT_EQ(static_cast<int>(DataType::Reserved), 11);
  EXPECT_TRUE(IsInteger(DataType::SInt64));
  EXPECT_FALSE(IsInteger(DataType::Float32));
  EXPECT_FALSE(IsValid(DataType::Unknown));
  EXPECT_FALSE(IsValid(DataType::Reserved));
  // The mask has one bit per type, at the position of its code: Float32 is 9 and Float64 is 10.
  EXPECT_EQ(TypeMask(FloatTypes{}), (1u << 9) | (1u << 10));
  // UInt16 is not in the list, so the lambda is not called and the result is 0.
  EXPECT_EQ(DispatchType<int>(NineTypes{}, DataType::UInt16, []<class T>() { return 1; }), 0);
  EXPECT_EQ(DispatchType<int>(NineTypes{}, DataType::SInt16, []<class T>() { return int(sizeof(T)); }), 2);
}

}  // namespace
}  // namespace Tarvano::Operation
