// Test support for external operations: a workspace with the variables x
// (id 1) and y (id 2), one formula, registrations of the fixture library's
// operations, and the cleaning up of the registry and the fixture's call log
// after each test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FixtureLog.h"
#include "TavFormula.h"
#include "tests/support/EngineState.h"

namespace Tarvano::Formula::Testing {

inline const std::wstring kFixturePath = [] {
  const std::string path = TAV_USER_OPERATION_FIXTURE;  // a build path in ASCII
  return std::wstring(path.begin(), path.end());
}();

class ExternalOperationTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_EQ(AddWorkspace(&m_lWorkspace), Result::kOk);
    ASSERT_EQ(SetVariableDoubleInWorkspace(m_lWorkspace, 1, L"x", nullptr, &m_dX), Result::kOk);
    ASSERT_EQ(SetVariableDoubleInWorkspace(m_lWorkspace, 2, L"y", nullptr, &m_dY), Result::kOk);
    ASSERT_EQ(AddFormula(&m_lFormula), Result::kOk);
    FixtureLogClear();
  }
  void TearDown() override {
    EngineTest::TearDown();  // deletes the formulas first, as a host must
    EXPECT_EQ(DeleteExternalOperations(), Result::kOk);
    FixtureLogClear();
  }

  long Parse(const wchar_t* text) {
    unsigned short position = 0;
    return ParseFormula(m_lFormula, m_lWorkspace, const_cast<wchar_t*>(text), &position);
  }
  double Calculate() {
    double result = 0.0;
    EXPECT_EQ(CalculateFormula(m_lFormula, &result), Result::kOk);
    return result;
  }
  // Deletes the formula, so that its external operations end their use, and
  // starts a new empty one.
  void RenewTheFormula() {
    ASSERT_EQ(DeleteFormula(m_lFormula), Result::kOk);
    ASSERT_EQ(AddFormula(&m_lFormula), Result::kOk);
  }

  long m_lWorkspace = -1;
  long m_lFormula = -1;
  double m_dX = 2.0;
  double m_dY = 5.0;
};

// The fixture's function style under `name`: an operand and the
// initialisation parameters scale (type 5, default 1) and offset (type 9,
// default 0.5).
inline void RegisterScaleFunction(const wchar_t* name, const wchar_t* init = L"FnInit",
                                  const wchar_t* exit = L"FnExit", const wchar_t* calc = L"FnCalc") {
  ASSERT_EQ(AddUserFunction(name, L"fn-key", L"Scaling", kFixturePath.c_str(), init, exit, calc), Result::kOk);
  ASSERT_EQ(AddParameterToExternalOperator(0x10, 0, 0.0), Result::kOk);
  ASSERT_EQ(AddParameterToExternalOperator(0, 5, 1.0), Result::kOk);
  ASSERT_EQ(AddParameterToExternalOperator(0, 9, 0.5), Result::kOk);
}

// The fixture's object style with the same parameters.
struct ObjectNames {
  const wchar_t* create = L"ObjCreate";
  const wchar_t* destroy = L"ObjDestroy";
  const wchar_t* init = L"ObjInit";
  const wchar_t* exit = L"ObjExit";
  const wchar_t* calc = L"ObjCalc";
  const wchar_t* reset = L"ObjReset";
};

inline void RegisterScaleObject(const wchar_t* name, const wchar_t* key, const ObjectNames& names = {}) {
  ASSERT_EQ(AddUserObject(name, key, L"Scaling object", kFixturePath.c_str(), names.create, names.destroy,
                          names.init, names.exit, names.calc, names.reset),
            Result::kOk);
  ASSERT_EQ(AddParameterToExternalOperator(0x10, 0, 0.0), Result::kOk);
  ASSERT_EQ(AddParameterToExternalOperator(0, 5, 1.0), Result::kOk);
  ASSERT_EQ(AddParameterToExternalOperator(0, 9, 0.5), Result::kOk);
}

}  // namespace Tarvano::Formula::Testing
