// The parameter list of an external operation: per parameter a descriptor
// that says whether it is an operand (computed per sample, required or
// optional) or an initialisation parameter (a constant argument with a type
// and a default), in registration order.
//
// The type of an initialisation parameter limits the constants an argument
// may give it: types 0 and 1 take integers 0..255, 2 -128..127, 3 0..65535,
// 4 -32768..32767, 5 the signed and 6 the unsigned 32-bit range, 7 and 8 the
// unsigned and signed 64-bit range where a double holds the integer exactly;
// type 9 takes the single-precision range (no infinity) and a NaN; any other
// type takes any value.  For types 0 to 8 a NaN is never acceptable.
//
// CExternalParameterArray owns its descriptors; its copy clones each of them.
#pragma once

#include <memory>
#include <vector>

namespace Tarvano::Formula {

class CExternalParameter {
 public:
  CExternalParameter() = default;
  CExternalParameter(const CExternalParameter&) = default;
  CExternalParameter& operator=(const CExternalParameter&) = delete;
  virtual ~CExternalParameter() = default;

  virtual std::unique_ptr<CExternalParameter> Clone() const = 0;
  virtual bool IsInitParameter() const { return false; }
  virtual bool IsOperand() const { return false; }
  virtual bool IsOptional() const { return false; }
};

class CExternalInitParameter : public CExternalParameter {
 public:
  bool IsInitParameter() const override { return true; }
};

class CExternalInitParameterDouble final : public CExternalInitParameter {
 public:
  CExternalInitParameterDouble(long type, double defaultValue) : m_nType(type), m_dDefault(defaultValue) {}

  std::unique_ptr<CExternalParameter> Clone() const override;
  long GetType() const { return m_nType; }
  double GetDefault() const { return m_dDefault; }
  // Whether an argument may give the parameter this constant.
  bool Accepts(double value) const;

 private:
  long m_nType;
  double m_dDefault;
};

class CExternalOperand : public CExternalParameter {
 public:
  bool IsOperand() const override { return true; }
};

class CExternalOperandDouble final : public CExternalOperand {
 public:
  explicit CExternalOperandDouble(bool optional) : m_bOptional(optional) {}

  std::unique_ptr<CExternalParameter> Clone() const override;
  bool IsOptional() const override { return m_bOptional; }

 private:
  bool m_bOptional;
};

class CExternalParameterArray {
 public:
  CExternalParameterArray() = default;
  CExternalParameterArray(const CExternalParameterArray& source);
  CExternalParameterArray& operator=(const CExternalParameterArray&) = delete;

  void Add(std::unique_ptr<CExternalParameter> parameter);
  long GetSize() const { return static_cast<long>(m_Parameters.size()); }
  const CExternalParameter& GetAt(long index) const { return *m_Parameters[static_cast<std::size_t>(index)]; }
  // The parameter at `index` when it is an initialisation parameter, else null.
  const CExternalInitParameterDouble* GetInitParameterAt(long index) const;
  // The number of operand and of initialisation parameters.
  long CountOperands() const;
  long CountInitParameters() const;

 private:
  std::vector<std::unique_ptr<CExternalParameter>> m_Parameters;
};

}  // namespace Tarvano::Formula
