#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <thread>
#include <tuple>

#include "TavOperation.h"
#include "tests/support/MessageCapture.h"

namespace {

TEST(Exports, NullHandles) {
  EXPECT_FALSE(Initialize(nullptr, ""));
  EXPECT_FALSE(Execute(nullptr));
  EXPECT_FALSE(Terminate(nullptr));
  EXPECT_TRUE(Reset(nullptr));
  EXPECT_TRUE(Dispose(nullptr));
}

TEST(Exports, VersionAndBuildText) {
  EXPECT_EQ(GetDLLVersion(), 0x00010800u);
  const char* text = GetDLLBuildNumber();
  EXPECT_STREQ(text, "Beta Build 25107");
  EXPECT_EQ(std::strlen(text), 16u);
  // The same pointer from a second thread shows that the text is shared, not kept per thread.
  const char* fromThread = nullptr;
  std::thread([&] { fromThread = GetDLLBuildNumber(); }).join();
  EXPECT_EQ(fromThread, text);
}

TEST(Exports, LifecycleOfAParameterlessOperation) {
  double result = 0, a = 0, b = 0;
  double *pr = &result, *pa = &a, *pb = &b;
  OperationHandle h = Create(0, "Plus", "ddd", &pr, &pa, &pb);
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(Initialize(h, "dd", 1.0, 2.0));  // ignored
  EXPECT_TRUE(Initialize(h, ""));
  // The operands change after Create and Initialize, so 3.5 shows that Execute reads them through
  // the pointers when it runs.
  a = 1.5;
  b = 2.0;
  EXPECT_TRUE(Execute(h));
  EXPECT_EQ(result, 3.5);
  EXPECT_TRUE(Reset(h));
  EXPECT_TRUE(Terminate(h));
  EXPECT_TRUE(Dispose(h));
}

TEST(Exports, NullNameOrSignatureYieldsNull) {
  // No holders follow the signature, so the refusal has to come before one is read.
  EXPECT_EQ(Create(0, nullptr, "ddd"), nullptr);
  EXPECT_EQ(Create(0, "Plus", nullptr), nullptr);
}

// Create over cells of type T, with the holder at `nowhere` null; whether
// it built an operation.  Every call passes 17 holder addresses, as many as
// the widest signature takes.
template <class T>
bool BuildsWithHolderAtNoCell(const char* name, const char* typeSig, std::size_t nowhere) {
  std::array<T, 17> cells{};
  std::array<T*, 17> holders{};
  for (std::size_t i = 0; i < holders.size(); ++i) holders[i] = &cells[i];
  holders[nowhere] = nullptr;
  const OperationHandle h = std::apply([&](auto&... holder) { return Create(0, name, typeSig, &holder...); }, holders);
  Dispose(h);
  return h != nullptr;
}

TEST(Exports, ResultHolderAtNoCellYieldsNullWithoutMessage) {
  struct Row {
    const char* name;
    const char* typeSig;
    std::size_t nowhere;  // the holder that points at no cell
    bool (*builds)(const char*, const char*, std::size_t);
    bool built;
  };
  const Row kRows[] = {
      {"SystemTime", "d", 0, &BuildsWithHolderAtNoCell<double>, false},
      {"Abs", "dd", 0, &BuildsWithHolderAtNoCell<double>, false},
      {"Plus", "ddd", 0, &BuildsWithHolderAtNoCell<double>, false},
      {"Min", "dd", 0, &BuildsWithHolderAtNoCell<double>, false},  // the windowed minimum
      {"Statistics", "dddd", 0, &BuildsWithHolderAtNoCell<double>, false},
      {"Statistics", "dddd", 1, &BuildsWithHolderAtNoCell<double>, false},
      {"Statistics", "dddd", 2, &BuildsWithHolderAtNoCell<double>, false},
      {"Extract16Bits", "WWWWWWWWWWWWWWWWW", 15, &BuildsWithHolderAtNoCell<std::uint16_t>, false},
      // An operand holder at no cell: an operand without no-value marker.
      {"Abs", "dd", 1, &BuildsWithHolderAtNoCell<double>, true},
      {"Plus", "ddd", 2, &BuildsWithHolderAtNoCell<double>, true},
      {"Min", "dd", 1, &BuildsWithHolderAtNoCell<double>, true},
      {"Statistics", "dddd", 3, &BuildsWithHolderAtNoCell<double>, true},
      {"Extract16Bits", "WWWWWWWWWWWWWWWWW", 16, &BuildsWithHolderAtNoCell<std::uint16_t>, true},
  };
  const Tarvano::Testing::MessageCapture messages;
  for (const Row& r : kRows) {
    SCOPED_TRACE(testing::Message() << r.name << " " << r.typeSig << " holder " << r.nowhere);
    EXPECT_EQ(r.builds(r.name, r.typeSig, r.nowhere), r.built);
  }
  EXPECT_TRUE(messages.All().empty());
}

}  // namespace
