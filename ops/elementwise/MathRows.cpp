/*
 * Binds each mathematical function's name to its plain and twin class for the floating types. One
 * table holds the functions of one operand, the other those of two, and a single FamilyRows
 * gathers both.
 */
#include "opcore/factory/Families.h"
#include "ops/elementwise/Math.h"

namespace Tarvano::Operation {
namespace {

// The wrapper has to agree with the macro that declared the class: Power10 and Round come from the
// OF_ONE macro and so take UnaryOfOne.
constexpr Row kSameTypeUnary[] = {
    {"Negate", Of<FloatTypes, UnaryOf<CNegate, CNegateNV>>},
    {"Abs", Of<FloatTypes, UnaryOf<CAbs, CAbsNV>>},
    {"Sin", Of<FloatTypes, UnaryOf<CSin, CSinNV>>},
    {"Cos", Of<FloatTypes, UnaryOf<CCos, CCosNV>>},
    {"Tan", Of<FloatTypes, UnaryOf<CTan, CTanNV>>},
    {"ArcSin", Of<FloatTypes, UnaryOf<CArcSin, CArcSinNV>>},
    {"ArcCos", Of<FloatTypes, UnaryOf<CArcCos, CArcCosNV>>},
    {"ArcTan", Of<FloatTypes, UnaryOf<CArcTan, CArcTanNV>>},
    {"Sinh", Of<FloatTypes, UnaryOf<CSinh, CSinhNV>>},
    {"Cosh", Of<FloatTypes, UnaryOf<CCosh, CCoshNV>>},
    {"Tanh", Of<FloatTypes, UnaryOf<CTanh, CTanhNV>>},
    {"Exp", Of<FloatTypes, UnaryOf<CExp, CExpNV>>},
    {"Ln", Of<FloatTypes, UnaryOf<CLn, CLnNV>>},
    {"Log", Of<FloatTypes, UnaryOf<CLog, CLogNV>>},
    {"Sqrt", Of<FloatTypes, UnaryOf<CSqrt, CSqrtNV>>},
    {"Floor", Of<FloatTypes, UnaryOf<CFloor, CFloorNV>>},
    {"Ceil", Of<FloatTypes, UnaryOf<CCeil, CCeilNV>>},
    {"Sign", Of<FloatTypes, UnaryOf<CSign, CSignNV>>},
    {"Power10", Of<FloatTypes, UnaryOfOne<CPower10, CPower10NV>>},
    {"Round", Of<FloatTypes, UnaryOfOne<CRound, CRoundNV>>},
};

// Operand order matters for Angle: (0, -1) gives 360 - 90 = 270, while (-1, 0) gives 180.
constexpr Row kSameTypeBinary[] = {
    {"Power", Of<FloatTypes, BinaryOfOne<CPower, CPowerNV>>},
    {"Angle", Of<FloatTypes, BinaryOf<CAngle, CAngleNV>>},
    {"Radius", Of<FloatTypes, BinaryOf<CRadius, CRadiusNV>>},
};

}  // namespace

constexpr FamilyRows kMathRows{.sameTypeUnary = kSameTypeUnary, .sameTypeBinary = kSameTypeBinary};

}  // namespace Tarvano::Operation
