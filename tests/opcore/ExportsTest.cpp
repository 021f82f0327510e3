/*
 * Drives the exported functions through the life of an operation, from Create to Dispose, and
 * checks what they return for null arguments.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "TavOperation.h"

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

}  // namespace
