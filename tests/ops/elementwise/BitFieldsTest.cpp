/*
 * Checks two ways of taking bits out of an integer: MaskAndShift cuts one contiguous field, while
 * Extract8Bits and Extract16Bits split an operand into one output per bit. A field test creates
 * the operation, hands it a 64-bit mask through Initialize and then runs it; until a mask is
 * accepted the result is 0. The splitter tests go through a local class that owns the cells, the
 * holders and the handle, because the markers must be in place before Create and the addresses
 * must stay valid until Dispose.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "TavOperation.h"
#include "opcore/DataType.h"
#include "tests/support/Letters.h"
#include "tests/support/TypedOperation.h"

namespace {

using namespace Tarvano::Operation;
using Tarvano::Testing::Signature;
using Tarvano::Testing::TypedOperation;

// One sample through "MaskAndShift" after Initialize with `mask`.
template <class R, class A>
R Field(std::uint64_t mask, A input) {
  const std::string sig = Signature<R, A>();
  TypedOperation<R, A> op(0, "MaskAndShift", sig.c_str());
  // The mask is passed as 64 bits whatever the operand's width, to go with the letter Q.
  EXPECT_TRUE(Initialize(op.Handle(), "Q", mask)) << sig;
  EXPECT_TRUE(op.Run(input)) << sig;
  return op.Result();
}

TEST(MaskAndShift, CutsShiftsAndSignExtendsTheField) {
  // 0xABCD & 0x0FF0 is 0x0BC0, and shifting by the mask's 4 trailing zeros gives 0xBC. In the
  // signed row below, the top bit of that 8-bit field is set, so it becomes 0xBC - 0x100, which is
  // -68.
  EXPECT_EQ((Field<UInt16, UInt16>(0x0FF0, 0xABCD)), 0xBC);
  EXPECT_EQ((Field<SInt32, SInt16>(0x0FF0, static_cast<SInt16>(0xABCD))), -68);
  EXPECT_EQ((Field<SInt32, SInt16>(0x0FF0, 0x0BC0 - 0x0800)), 0x3C);  // sign bit clear
  // The field is 1001 in binary; as a signed 4-bit number that is 9 - 16, or -7.
  EXPECT_EQ((Field<SInt8, SInt8>(0xF0, static_cast<SInt8>(0x90))), -7);
  EXPECT_EQ((Field<SInt64, SInt64>(0x000000FFFFFFFFFF, 0x0000008000000000)), -549755813888);
  // In a one-bit signed field the bit is its own sign, so a set bit reads as -1, while the
  // unsigned row below gives 1.
  EXPECT_EQ((Field<SInt64, SInt64>(0x8000000000000000, std::numeric_limits<SInt64>::min())), -1);
  EXPECT_EQ((Field<UInt64, UInt64>(0x8000000000000000, ~0ull)), 1u);
  EXPECT_EQ((Field<UInt64, UInt64>(~0ull, ~0ull)), ~0ull);
  EXPECT_EQ((Field<SInt64, SInt64>(~0ull, -5)), -5);
}

TEST(MaskAndShift, ResultTypeKeepsLowBitsOrExtends) {
  // The field is 0x3456 and the 8-bit result keeps its low byte.
  EXPECT_EQ((Field<UInt8, UInt32>(0x00FFFF00, 0x12345678)), 0x56);
  EXPECT_EQ((Field<UInt64, UInt8>(0xFF, 0xFE)), 0xFEu);
  EXPECT_EQ((Field<SInt64, SInt8>(0x0F, 0x0F)), -1);  // a 4-bit field of all ones
  // The 12-bit field is 0x7FF with its top bit clear, so it is positive; the -1 comes from keeping
  // the low byte 0xFF in a signed 8-bit result.
  EXPECT_EQ((Field<SInt8, SInt32>(0x0FFF0, 0x07FF0)), -1);
}

TEST(MaskAndShift, MaskBitsAboveTheOperandCountForPositionNotForTheAnd) {
  // A 9-bit field: no sign bit inside an 8-bit operand, which passes whole.
  EXPECT_EQ((Field<UInt8, UInt8>(0x1FF, 0xA5)), 0xA5);
  EXPECT_EQ((Field<SInt8, SInt8>(0x1FF, -91)), -91);
  // Bits 4 to 8 of an 8-bit operand: shift 4, the field's top bit lies outside.
  EXPECT_EQ((Field<SInt8, SInt8>(0x1F0, static_cast<SInt8>(0xF0))), -1);
  // The same operand bits as in the signed row above, but without a sign to copy down, so zeros
  // fill the top.
  EXPECT_EQ((Field<UInt16, UInt8>(0x1F0, 0xF0)), 0x0F);
  // The whole field lies above the operand: every sample gives 0.
  EXPECT_EQ((Field<UInt8, UInt8>(0x100, 0xFF)), 0);
  // The operand -1 is not widened to meet the mask, or its copied sign bits would give a nonzero
  // field.
  EXPECT_EQ((Field<SInt16, SInt16>(0xFFFF0000, -1)), 0);
}

TEST(MaskAndShift, RefusedMaskLeavesThePreviousOneInForce) {
  TypedOperation<UInt16, UInt16> op(0, "MaskAndShift", "WW");
  EXPECT_TRUE(op.Run(0xFFFF));
  EXPECT_EQ(op.Result(), 0);  // no mask yet
  EXPECT_FALSE(Initialize(op.Handle(), "Q", std::uint64_t{0x0F0F}));  // a hole
  EXPECT_TRUE(op.Run(0xFFFF));
  EXPECT_EQ(op.Result(), 0);

  ASSERT_TRUE(Initialize(op.Handle(), "Q", std::uint64_t{0x00F0}));
  for (const char* refusal : {"", "QQ"}) {
    // The mask offered here would cut 0xA from 0xABCD, whereas the accepted 0x00F0 cuts 0xC, so
    // the last result tells which one is in force.
    EXPECT_FALSE(Initialize(op.Handle(), refusal, std::uint64_t{0xF000}, std::uint64_t{0xF000}));
  }
  EXPECT_FALSE(Initialize(op.Handle(), "Q", std::uint64_t{0}));
  // Two separate bits do not form a contiguous field, and the zero mask above has no field at all.
  EXPECT_FALSE(Initialize(op.Handle(), "Q", std::uint64_t{0x8001}));
  // Reset leaves the mask in place, as the run after it shows.
  Reset(op.Handle());
  EXPECT_TRUE(op.Run(0xABCD));
  EXPECT_EQ(op.Result(), 0xC);
}

TEST(MaskAndShift, RefusedMaskKeepsTheSignExtension) {
  TypedOperation<SInt16, SInt16> op(0, "MaskAndShift", "ww");
  ASSERT_TRUE(Initialize(op.Handle(), "Q", std::uint64_t{0x00F0}));
  EXPECT_FALSE(Initialize(op.Handle(), "Q", std::uint64_t{0xF0F0}));
  EXPECT_TRUE(op.Run(0x0080));
  // The field is 1000 in binary, 8 - 16 as a signed 4-bit number. What was derived from the old
  // mask, shift and sign bit included, must survive the refusal together with it.
  EXPECT_EQ(op.Result(), -8);
}

TEST(MaskAndShift, TwinWritesTheResultMarker) {
  TypedOperation<UInt32, UInt16> twin(1, "MaskAndShift", "LW", 0xDEAD, 0xFFFF);
  ASSERT_TRUE(Initialize(twin.Handle(), "Q", std::uint64_t{0xFF}));
  // The whole operand is compared with the marker before masking; the field 0xFF alone would have
  // been a valid result.
  EXPECT_FALSE(twin.Run(0xFFFF));
  EXPECT_EQ(twin.Result(), 0xDEADu);
  EXPECT_TRUE(twin.Run(0x1234));
  EXPECT_EQ(twin.Result(), 0x34u);
}

// The outputs' cells and holders of a splitter, then the input's.
template <class Input, std::size_t N>
class Splitter {
 public:
  // Output k's cell starts at markers[k]; the input's at inputMarker, or
  // its holder is null at Create.
  Splitter(std::uint8_t nvMode, const std::array<UInt16, N>& markers, const Input* inputMarker) {
    // The cells must hold their markers before Create, which is where an operation picks them up.
    m_outputs = markers;
    void* holders[N + 1];
    for (std::size_t k = 0; k < N; ++k) {
      m_outputHolders[k] = &m_outputs[k];
      // The operation receives the address of the pointer, not of the cell. Neither the holders
      // nor the cells may move while the handle is alive.
      holders[k] = &m_outputHolders[k];
    }
    if (inputMarker != nullptr) m_input = *inputMarker;
    m_inputHolder = inputMarker != nullptr ? &m_input : nullptr;
    holders[N] = &m_inputHolder;
    // One W per output, then the input's letter. N has to be 8 or 16, since CreateSixteen reads 17
    // entries; for N == 8 that call is compiled but not evaluated.
    m_handle = N == 8 ? Create(nvMode, "Extract8Bits", "WWWWWWWWB", holders[0], holders[1], holders[2], holders[3],
                               holders[4], holders[5], holders[6], holders[7], holders[8])
                      : CreateSixteen(nvMode, holders);
    // A null holder serves only to create the operation without an input marker. Execute needs the
    // real cell, where Run puts the sample.
    m_inputHolder = &m_input;
  }
  ~Splitter() { Dispose(m_handle); }

  bool Run(Input input) {
    m_input = input;
    return Execute(m_handle);
  }
  const std::array<UInt16, N>& Outputs() const { return m_outputs; }
  bool Built() const { return m_handle != nullptr; }

 private:
  static OperationHandle CreateSixteen(std::uint8_t nvMode, void* const* h) {
    return Create(nvMode, "Extract16Bits", "WWWWWWWWWWWWWWWWW", h[0], h[1], h[2], h[3], h[4], h[5], h[6], h[7], h[8],
                  h[9], h[10], h[11], h[12], h[13], h[14], h[15], h[16]);
  }

  std::array<UInt16, N> m_outputs{};
  std::array<UInt16*, N> m_outputHolders{};
  Input m_input{};
  Input* m_inputHolder = nullptr;
  OperationHandle m_handle = nullptr;
};

TEST(ExtractBits, EachOutputTakesItsBit) {
  const std::uint8_t marker8 = 0;
  Splitter<UInt8, 8> eight(0, {}, &marker8);
  ASSERT_TRUE(eight.Built());
  EXPECT_TRUE(eight.Run(0xA5));
  EXPECT_EQ(eight.Outputs(), (std::array<UInt16, 8>{1, 0, 1, 0, 0, 1, 0, 1}));

  const std::uint16_t marker16 = 0;
  Splitter<UInt16, 16> sixteen(0, {}, &marker16);
  ASSERT_TRUE(sixteen.Built());
  EXPECT_TRUE(sixteen.Run(0x8001));
  EXPECT_EQ(sixteen.Outputs(), (std::array<UInt16, 16>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
}

TEST(ExtractBits, TwinWritesEachOutputsOwnMarker) {
  const std::array<UInt16, 8> markers = {10, 11, 12, 13, 14, 15, 16, 17};
  const std::uint8_t inputMarker = 0xFF;
  Splitter<UInt8, 8> twin(1, markers, &inputMarker);
  EXPECT_TRUE(twin.Run(0x01));
  // This fixes the order: the lowest bit goes to the first output. 0xA5 and 0x8001 read the same
  // from both ends.
  EXPECT_EQ(twin.Outputs(), (std::array<UInt16, 8>{1, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_FALSE(twin.Run(0xFF));
  // The markers differ from one another, so a marker written to the wrong output would show.
  EXPECT_EQ(twin.Outputs(), markers);

  Splitter<UInt8, 8> plain(0, markers, &inputMarker);
  EXPECT_TRUE(plain.Run(0xFF));
  EXPECT_EQ(plain.Outputs(), (std::array<UInt16, 8>{1, 1, 1, 1, 1, 1, 1, 1}));
}

TEST(ExtractBits, SixteenBitTwinWithoutInputMarkerAlwaysSplits) {
  std::array<UInt16, 16> markers{};
  // Outputs start at 7, so the zeros below must come from the split itself.
  markers.fill(7);
  Splitter<UInt16, 16> twin(1, markers, nullptr);
  EXPECT_TRUE(twin.Run(0));
  std::array<UInt16, 16> zeros{};
  EXPECT_EQ(twin.Outputs(), zeros);
}

TEST(ExtractBits, SixteenBitTwinWithMarker) {
  std::array<UInt16, 16> markers{};
  for (std::size_t k = 0; k < 16; ++k) markers[k] = static_cast<UInt16>(100 + k);
  const std::uint16_t inputMarker = 0x5555;
  Splitter<UInt16, 16> twin(1, markers, &inputMarker);
  EXPECT_FALSE(twin.Run(0x5555));
  EXPECT_EQ(twin.Outputs(), markers);
}

}  // namespace
