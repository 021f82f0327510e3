/*
 * Turns an operation name and a type signature into a built operation, or into a message and a
 * null result. CreateOperation converts the letters to data-type codes, lets Decide choose an
 * Outcome, and then acts on it. The Decide functions work on the name and codes alone: they read
 * no holder and send no message, so the order of their tests fixes which message a host gets.
 * Names in the special table are settled first, and the rest go by operand count. The caller's
 * holders are read after a builder has been chosen, and result cells are checked before that
 * builder runs.
 */
#include "opcore/factory/Factory.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "opcore/Messages.h"
#include "opcore/factory/BuildPoints.h"
#include "opcore/factory/Rows.h"

namespace Tarvano::Operation {
namespace {

// Message texts, exactly as hosts see them after the prefix.
constexpr char kTooLessParameters[] = "Too less parameter (%zu) for operation %s\n";
constexpr char kWrongParameterCount[] = "Wrong number of parameters for operation %s ";
constexpr char kWrongParameterTypes[] = "Wrong parametertypes for operation %s ";
constexpr char kUnsupportedDatatype[] = "Unknown or unsupported datatype for operation %s ";
constexpr char kSystemTimeResult[] = "Unknown or unsupported result datatype for SystemTime operation";
constexpr char kLocalTimeResult[] = "Unknown or unsupported result datatype for LocalTime operation";
constexpr char kConstOperation[] = "Unknown or unsupported const operation";
// The ## is literal text and no conversion, so this format goes through Report without the
// operation's name.
constexpr char kNameFormat[] = "Unknown or unsupported datatype for ##name operation\n";
constexpr char kUnaryOperation[] = "Unknown or unsupported unary operation %s";
constexpr char kUInt8UnaryOperation[] = "Unknown or unsupported UInt8 unary operation %s";
constexpr char kUnaryOperandUInt16[] = "Unknown or unsupported unary operation %s with operand type UInt16";
constexpr char kUnaryResultUInt16[] = "Unknown or unsupported unary operation %s with result type UInt16";
constexpr char kUnaryDatatype[] = "Unknown or unsupported datatype for unary operation %s";
constexpr char kCastResult[] = "Unknown or unsupported result datatype for cast operation";
constexpr char kMaskAndShiftResult[] = "Unknown or unsupported result datatype for MaskAndShift operation";
constexpr char kBinaryDatatype[] = "Unknown or unsupported datatype for binary operation";
constexpr char kBinaryDatatypeOf[] = "Unknown or unsupported datatype for binary operation %s";
constexpr char kDifferentDatatypes[] = "Different datatypes for binary operation %s";
constexpr char kBooleanResultDatatype[] = "Unknown or unsupported datatype for binary operation %s with boolean result";
constexpr char kUnknownBinary[] = "Unknown binary operation %s";
constexpr char kFloat32BooleanOperand[] = "Unknown or unsupported Float32 binary operation %s with boolean operand1";
constexpr char kFloat64BooleanOperand[] = "Unknown or unsupported Float64 binary operation %s with boolean operand1";
constexpr char kBooleanOperandDatatype[] = "Unknown or unsupported datatype for binary operation %s with boolean operand1";
constexpr char kTernaryOperation[] = "Unknown or unsupported ternary operation %s";
constexpr char kTernaryDatatype[] = "Unknown or unsupported datatype for ternary operation %s";

// Miss texts of the two binary lists, indexed by data-type code.
constexpr std::array<const char*, 11> kSameTypeBinaryMiss = {
    nullptr,
    "Unknown or unsupported UInt8 binary operation %s",
    "Unknown or unsupported UInt16 binary operation %s",
    "Unknown or unsupported UInt32 binary operation %s",
    "Unknown or unsupported UInt64 binary operation %s",
    "Unknown or unsupported SInt8 binary operation %s",
    "Unknown or unsupported SInt16 binary operation %s",
    "Unknown or unsupported SInt32 binary operation %s",
    "Unknown or unsupported SInt64 binary operation %s",
    "Unknown or unsupported Float32 binary operation %s",
    "Unknown or unsupported Float64 binary operation %s",
};
// Indexed by the operand type, not by the result. DecideTwoOperands checks IsValid before
// indexing, which keeps the code within 1 to 10; Reserved (11) would lie past the end.
constexpr std::array<const char*, 11> kBooleanBinaryMiss = {
    nullptr,
    "Unknown or unsupported UInt8 binary operation %s with boolean result",
    nullptr,  // cannot occur: the operands differ from the UInt16 result
    "Unknown or unsupported UInt32 binary operation %s with boolean result",
    "Unknown or unsupported UInt64 binary operation %s with boolean result",
    "Unknown or unsupported SInt8 binary operation %s with boolean result",
    "Unknown or unsupported SInt16 binary operation %s with boolean result",
    "Unknown or unsupported SInt32 binary operation %s with boolean result",
    "Unknown or unsupported SInt64 binary operation %s with boolean result",
    "Unknown or unsupported Float32 binary operation %s with boolean result",
    "Unknown or unsupported Float64 binary operation %s with boolean result",
};

// The converted signature: the result's code and one code per operand.
struct Signature {
  DataType result;
  // An unknown letter still takes a place here as Unknown, so the count always follows the length
  // of the signature.
  std::vector<DataType> operands;

  std::size_t Count() const { return operands.size(); }
  // i must lie in 1 to Count(); the pattern tests rely on the operand count having been checked
  // before.
  DataType Operand(std::size_t i) const { return operands[i - 1]; }  // 1-based
};

// Needs length of at least 1, since length - 1 would wrap for 0. The signature "bWWW" gives one
// result code and three operand codes.
Signature Convert(const char* typeSig, std::size_t length) {
  Signature s{DataTypeFromLetter(typeSig[0]), {}};
  s.operands.reserve(length - 1);
  for (std::size_t i = 1; i < length; ++i) s.operands.push_back(DataTypeFromLetter(typeSig[i]));
  return s;
}

// What one call of Create ends in.
struct Outcome {
  // Build carries a builder, Report and ReportName carry a level and a format, and Silent ends in
  // a null result without any message.
  enum class Kind { Build, Report, ReportName, Silent };
  Kind kind;
  // Borrowed, not owned: it points into a row or a build point and must stay valid until
  // CreateOperation has called it.
  const Builder* builder = nullptr;
  // The one or two type keys handed to the builder. Their meaning depends on the class: (result,
  // operand) for a cast, but (first operand, second operand) for kBuildTimeout2.
  DataType first = DataType::Unknown;
  DataType second = DataType::Unknown;
  std::int32_t level = 0;
  const char* format = nullptr;
  // The default of 1 covers the ordinary operations; DecideSpecial replaces it for classes that
  // write several results.
  std::size_t outputs = 1;  // the first holders, of result cells

  static Outcome Build(const Builder& b, DataType first, DataType second = DataType::Unknown) {
    return {Kind::Build, &b, first, second};
  }
  // Forwards the member itself, so the stored address lies inside the build point and not in a
  // temporary copy.
  static Outcome Build(const BuildPoint& p, DataType first, DataType second = DataType::Unknown) {
    return Build(p.builder, first, second);
  }
  // A format without conversions.
  static Outcome Report(std::int32_t level, const char* format) {
    return {Kind::Report, nullptr, DataType::Unknown, DataType::Unknown, level, format};
  }
  // A format with one %s for the operation's name.
  static Outcome ReportName(std::int32_t level, const char* format) {
    return {Kind::ReportName, nullptr, DataType::Unknown, DataType::Unknown, level, format};
  }
  static Outcome Silent() { return {Kind::Silent}; }
  // Answers a name that was recognised but whose types do not fit, such as a cast from an Unknown
  // operand.
  static Outcome UnsupportedName() { return Report(MessageLevelUnsupported, kNameFormat); }
};

bool Is(const char* name, const char* candidate) { return std::strcmp(name, candidate) == 0; }

bool Names(const char* name, const BuildPoint& point) { return Is(name, point.name); }

// The key serves twice: it selects the row together with the name, and on a hit it becomes the
// builder's first type. The second type stays Unknown.
Outcome LookUpOr(RowList list, const char* name, DataType key, std::int32_t level,
                 const char* missFormat) {
  if (const Builder* b = LookUp(list, name, key)) return Outcome::Build(*b, key);
  return Outcome::ReportName(level, missFormat);
}

// ---- Special operations: settled by name, whatever the count. ----

bool AllOperandsAre(const Signature& s, DataType t) {
  // An empty operand list passes, so callers settle the count first.
  for (DataType o : s.operands) {
    if (o != t) return false;
  }
  return true;
}

// The first operand sets the value type and the others must equal it: a UInt16 result with two
// Float32 operands matches, Float32 with Float64 does not.
bool IsLimitPattern(const Signature& s) {
  return s.result == DataType::UInt16 && IsFloat(s.Operand(1)) && AllOperandsAre(s, s.Operand(1));
}

bool IsFloatPair(const Signature& s) { return IsFloat(s.result) && s.Operand(1) == s.result; }

bool IsGearPattern(const Signature& s) {
  return s.result == DataType::SInt8 && AllOperandsAre(s, DataType::UInt16);
}

// The result and operands 1 to 7 are the eight UInt16 output cells, which agrees with the 8
// outputs in the table; operand 8 is the UInt8 input.
bool IsExtract8Pattern(const Signature& s) {
  if (s.result != DataType::UInt16 || s.Operand(8) != DataType::UInt8) return false;
  for (std::size_t i = 1; i < 8; ++i) {
    if (s.Operand(i) != DataType::UInt16) return false;
  }
  return true;
}

// The result and the first 15 operands make up the 16 outputs; the sixteenth operand is the input.
bool IsExtract16Pattern(const Signature& s) {
  return s.result == DataType::UInt16 && AllOperandsAre(s, DataType::UInt16);
}

// Also passes when all letters are Unknown or all Reserved, which is why DecideSpecial tests the
// validity of this operation separately.
bool IsStatisticsPattern(const Signature& s) { return AllOperandsAre(s, s.result); }

// Both build points of one operation answer to the same name.
struct SpecialOperation {
  std::size_t count;           // the operand count it accepts,
  std::size_t otherCount;      // and a second one (or the same again)
  // Counted from the result onwards, so 3 means the result and the first two operands.
  std::size_t outputs;         // holders of result cells, first in the signature
  bool (*matches)(const Signature&);
  const BuildPoint* point;       // for `count`
  const BuildPoint* otherPoint;  // for `otherCount`
};

// Holds addresses of build points rather than copies, so it does not depend on when the build
// points of other source files are initialised.
const SpecialOperation kSpecialOperations[] = {
    {3, 3, 1, IsGearPattern, &kBuildGearDetection, &kBuildGearDetection},
    {2, 3, 1, IsLimitPattern, &kBuildUpperLimit, &kBuildUpperLimit2},
    {2, 3, 1, IsLimitPattern, &kBuildLowerLimit, &kBuildLowerLimit2},
    {1, 1, 1, IsFloatPair, &kBuildLinea, &kBuildLinea},
    {1, 1, 1, IsFloatPair, &kBuildVLinea, &kBuildVLinea},
    {8, 8, 8, IsExtract8Pattern, &kBuildExtract8Bits, &kBuildExtract8Bits},
    {16, 16, 16, IsExtract16Pattern, &kBuildExtract16Bits, &kBuildExtract16Bits},
    {3, 3, 3, IsStatisticsPattern, &kBuildStatistics, &kBuildStatistics},
};

const SpecialOperation* FindSpecial(const char* name) {
  for (const SpecialOperation& special : kSpecialOperations) {
    // Compares the name of `point` alone, so `otherPoint` must carry the same name to be in step
    // with it.
    if (Names(name, *special.point)) return &special;
  }
  return nullptr;
}

// The count is tested before the pattern because patterns index fixed operands, up to Operand(8).
// A special name with a wrong count or wrong types ends here and is not retried as an ordinary
// operation.
Outcome DecideSpecial(const SpecialOperation& special, const Signature& s) {
  const std::size_t n = s.Count();
  if (n != special.count && n != special.otherCount) {
    return Outcome::ReportName(MessageLevelParameter, kWrongParameterCount);
  }
  if (!special.matches(s)) return Outcome::ReportName(MessageLevelParameter, kWrongParameterTypes);
  // The other patterns demand concrete types, so this is the one that can let an invalid code
  // through.
  if (special.point == &kBuildStatistics && !IsValid(s.result)) {
    return Outcome::ReportName(MessageLevelUnsupported, kUnsupportedDatatype);
  }
  // For a limit, two operands take the first build point and three the second. Where both counts
  // are equal the first is taken.
  const BuildPoint& b = n == special.count ? *special.point : *special.otherPoint;
  // Keyed by the value type (the last operand's); fixed classes ignore it.
  Outcome build = Outcome::Build(b, s.Operand(n));
  build.outputs = special.outputs;
  return build;
}

// ---- Ordinary operations, by operand count. ----

Outcome DecideNoOperand(const char* name, const Signature& s) {
  const DataType r = s.result;
  const bool clockType = r == DataType::UInt64 || IsFloat(r);
  if (Names(name, kBuildSystemTime)) {
    return clockType ? Outcome::Build(kBuildSystemTime, r)
                     : Outcome::Report(MessageLevelUnsupported, kSystemTimeResult);
  }
  if (Names(name, kBuildLocalTime)) {
    return clockType ? Outcome::Build(kBuildLocalTime, r)
                     : Outcome::Report(MessageLevelUnsupported, kLocalTimeResult);
  }
  return Outcome::Report(MessageLevelUnsupported, kConstOperation);
}

// Floating, Unknown and Reserved codes belong to neither group, so a pair containing one of them
// gives false.
bool SameSignedness(DataType a, DataType b) {
  return (IsUnsigned(a) && IsUnsigned(b)) || (IsSigned(a) && IsSigned(b));
}

// Floating results are settled first, then equal types, then the conversions by name, and last the
// UInt16 results. Each later branch relies on the earlier ones having returned.
Outcome DecideOneOperand(const char* name, const Signature& s) {
  const DataType r = s.result;
  const DataType a = s.Operand(1);
  constexpr std::int32_t level = MessageLevelUnsupported;

  if (IsFloat(r)) {
    // Tested before the equal-type lookup, so Float32 to Float32 reaches this build point too.
    if (Names(name, kBuildPhysToFloat)) {
      return IsValid(a) ? Outcome::Build(kBuildPhysToFloat, r, a) : Outcome::UnsupportedName();
    }
    // Comes before the cast test: a cast between equal types is looked up in the unary rows and
    // does not reach kBuildCast, which is meant for differing types.
    if (a == r) return LookUpOr(RowList::SameTypeUnary, name, r, level, kUnaryOperation);
    if (Names(name, kBuildCast)) {
      return IsValid(a) ? Outcome::Build(kBuildCast, r, a) : Outcome::UnsupportedName();
    }
    if (Names(name, kBuildMaskAndShift)) return Outcome::Report(level, kMaskAndShiftResult);
    if (a == DataType::UInt16) {
      return Names(name, kBuildCondTime) ? Outcome::Build(kBuildCondTime, r)
                                                 : Outcome::ReportName(level, kUnaryOperandUInt16);
    }
    return Outcome::ReportName(level, kUnaryOperation);
  }

  // From here the result is not floating. Two unrecognised letters both become Unknown and compare
  // equal, hence the validity test inside.
  if (r == a) {
    if (!IsValid(r)) return Outcome::ReportName(level, kUnaryDatatype);
    return LookUpOr(RowList::SameTypeUnary, name, r, level,
                    r == DataType::UInt8 ? kUInt8UnaryOperation : kUnaryOperation);
  }

  if (Names(name, kBuildCast)) {
    if (!IsValid(r)) return Outcome::Report(level, kCastResult);
    return IsValid(a) ? Outcome::Build(kBuildCast, r, a) : Outcome::UnsupportedName();
  }
  if (Names(name, kBuildMaskAndShift)) {
    if (!IsInteger(r)) return Outcome::Report(level, kMaskAndShiftResult);
    // UInt8 from UInt32 is accepted; UInt8 from SInt32 is refused because the signedness differs.
    return SameSignedness(r, a) ? Outcome::Build(kBuildMaskAndShift, r, a) : Outcome::UnsupportedName();
  }
  if (r == DataType::UInt16) {
    if (!IsValid(a)) return Outcome::ReportName(level, kUnaryDatatype);
    // Keyed by the operand, since the result is UInt16 for all rows of this list.
    return LookUpOr(RowList::BooleanUnary, name, a, level, kUnaryResultUInt16);
  }
  return Outcome::ReportName(level, a == DataType::UInt16 ? kUnaryDatatype : kUnaryOperation);
}

// The branches split by which of the three types are equal, before most names are looked at. A
// signature whose types do not fit is therefore reported by its types even when the name is known.
Outcome DecideTwoOperands(const char* name, const Signature& s) {
  const DataType r = s.result;
  const DataType a = s.Operand(1);
  const DataType b = s.Operand(2);
  constexpr std::int32_t level = MessageLevelUnsupported;
  constexpr DataType boolean = DataType::UInt16;

  // Three UInt16 types land here and use the same-type rows, so the boolean-result branch below
  // sees only operands that differ from UInt16.
  if (r == a) {
    if (r != b) return Outcome::ReportName(level, kDifferentDatatypes);
    // Also guards the table index in the lookup below.
    if (!IsValid(r)) return Outcome::Report(level, kBinaryDatatype);
    return LookUpOr(RowList::SameTypeBinary, name, r, level,
                    kSameTypeBinaryMiss[static_cast<std::size_t>(r)]);
  }
  if (r == boolean) {
    if (a == b) {
      if (!IsValid(a)) return Outcome::ReportName(level, kBooleanResultDatatype);
      // Keyed by the operand type: a UInt16 result from two Float32 operands looks up the Float32
      // row.
      return LookUpOr(RowList::BooleanBinary, name, a, level,
                      kBooleanBinaryMiss[static_cast<std::size_t>(a)]);
    }
    if (b == boolean) {
      if (!Names(name, kBuildDFF)) return Outcome::ReportName(level, kUnknownBinary);
      return IsValid(a) ? Outcome::Build(kBuildDFF, r, a) : Outcome::UnsupportedName();
    }
    return Outcome::ReportName(level, kDifferentDatatypes);
  }
  // The result is known not to be UInt16 at this point, so b == r and b == boolean exclude each
  // other.
  if (a == boolean) {
    if (b == r) {
      if (r == DataType::Float32 || r == DataType::Float64) {
        if (Names(name, kBuildCondTime2)) return Outcome::Build(kBuildCondTime2, r);
        return Outcome::ReportName(
            level, r == DataType::Float32 ? kFloat32BooleanOperand : kFloat64BooleanOperand);
      }
      return Outcome::ReportName(level, kBooleanOperandDatatype);
    }
    if (b == boolean) {
      if (IsFloat(r) && Names(name, kBuildTimeDiff)) return Outcome::Build(kBuildTimeDiff, r);
      if (IsFloat(r) && Names(name, kBuildCount)) return Outcome::Build(kBuildCount, r);
      // Unlike the other messages of this function, this one is sent at MessageLevelTernary; hosts
      // that sort by level see it there.
      return Outcome::ReportName(MessageLevelTernary, kBinaryDatatypeOf);
    }
    return Outcome::ReportName(level, kDifferentDatatypes);
  }
  // Neither the result nor the first operand is UInt16 here, and they differ. What remains is the
  // form R C R, for example Float32, SInt32, Float32, built with the keys (Float32, SInt32).
  if (b != r) return Outcome::ReportName(level, kDifferentDatatypes);
  if (!Names(name, kBuildDFF)) return Outcome::ReportName(level, kUnknownBinary);
  if (!IsValid(r)) return Outcome::ReportName(level, kBinaryDatatypeOf);
  return IsValid(a) ? Outcome::Build(kBuildDFF, r, a) : Outcome::UnsupportedName();
}

Outcome DecideThreeOperands(const char* name, const Signature& s) {
  const DataType r = s.result;
  const DataType a = s.Operand(1);
  const DataType b = s.Operand(2);
  const DataType c = s.Operand(3);
  constexpr std::int32_t level = MessageLevelTernary;
  constexpr DataType boolean = DataType::UInt16;

  if (Names(name, kBuildIf)) {
    if (a != boolean || b != r || c != r) return Outcome::ReportName(level, kTernaryOperation);
    // The result and both branches agree but may share an invalid code; that case returns null
    // without a message.
    return IsValid(r) ? Outcome::Build(kBuildIf, r) : Outcome::Silent();
  }
  if (Names(name, kBuildTimeDiff2)) {
    if (a == boolean && b == boolean && c == r && IsFloat(r)) return Outcome::Build(kBuildTimeDiff2, r);
    return Outcome::ReportName(level, kTernaryDatatype);
  }
  if (Names(name, kBuildTimeout2)) {
    // Keyed by the two operand types, because the result is fixed to UInt16.
    if (r == boolean && IsValid(a) && b == c && IsFloat(b)) return Outcome::Build(kBuildTimeout2, a, b);
    return Outcome::ReportName(level, kTernaryDatatype);
  }
  return Outcome::ReportName(level, kTernaryOperation);
}

// The special table has to come first: its operations accept counts from 1 to 16, which the switch
// would otherwise treat as ordinary or drop silently.
Outcome Decide(const char* name, const Signature& s) {
  if (const SpecialOperation* special = FindSpecial(name)) return DecideSpecial(*special, s);
  switch (s.Count()) {
    case 0: return DecideNoOperand(name, s);
    case 1: return DecideOneOperand(name, s);
    case 2: return DecideTwoOperands(name, s);
    case 3: return DecideThreeOperands(name, s);
    // An ordinary name with four or more operands yields null and no message.
    default: return Outcome::Silent();
  }
}

// Whether each of the first `count` holders, all of the result's type, points
// at a cell: the operation reads its marker there while it is constructed.
bool ResultHoldersPointAtCells(DataType result, void* const* holders, std::size_t count) {
  // DispatchType supplies T so that each holder is read as a T**. A result code outside AllTypes
  // leaves its default, false.
  return DispatchType<bool>(AllTypes{}, result, [&]<class T>() {
    return std::none_of(holders, holders + count, [](void* holder) { return *static_cast<T**>(holder) == nullptr; });
  });
}

}  // namespace

// Returns null on every refusal. A built operation belongs to the caller, who releases it through
// Dispose.
COperation* CreateOperation(std::uint8_t nvMode, const char* opName, const char* typeSig,
                            va_list holderArgs) {
  if (opName == nullptr || typeSig == nullptr) return nullptr;
  const std::size_t length = std::strlen(typeSig);
  if (length == 0) {
    ReportMessage(MessageLevelParameter, kTooLessParameters, length, opName);
    return nullptr;
  }

  const Signature signature = Convert(typeSig, length);
  const Outcome outcome = Decide(opName, signature);
  switch (outcome.kind) {
    case Outcome::Kind::Build: {
      // Only now, and exactly as many as the class takes (the special
      // operations build for at most 16 operands).
      std::array<void*, kMaxHolders> holders{};
      // One holder per signature letter, the result's first. Reading more than the caller passed
      // would be undefined, so the loop follows the signature length, which the decision has
      // already limited.
      for (std::size_t i = 0; i < length; ++i) holders[i] = va_arg(holderArgs, void*);
      // Has to precede the cell check, which dereferences the holders.
      if (std::find(holders.begin(), holders.begin() + length, nullptr) != holders.begin() + length) return nullptr;
      // Covers the result cells alone; operand cells are not examined here.
      if (!ResultHoldersPointAtCells(signature.result, holders.data(), outcome.outputs)) return nullptr;
      // The array is local to this call, so a builder must copy the pointers it wants to keep. Any
      // nonzero nvMode counts as true.
      return outcome.builder->build(outcome.first, outcome.second, nvMode != 0, holders.data());
    }
    case Outcome::Kind::Report: ReportMessage(outcome.level, outcome.format); break;
    case Outcome::Kind::ReportName: ReportMessage(outcome.level, outcome.format, opName); break;
    case Outcome::Kind::Silent: break;
  }
  return nullptr;
}

}  // namespace Tarvano::Operation
