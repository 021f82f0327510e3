/*
 * Binds the trigger names to their class templates, each paired with an NV twin, over BooleanType
 * alone. One-input triggers sit in the unary table and two-input ones in the binary table; a
 * single constant hands both on.
 */
#include "opcore/factory/Families.h"
#include "ops/timed/Triggers.h"

namespace Tarvano::Operation {
namespace {

constexpr Row kSameTypeUnary[] = {
    {"StartOnlyTrigger", Of<BooleanType, UnaryOf<CStartOnlyTrigger, CStartOnlyTriggerNV>>},
    {"StopOnlyTrigger", Of<BooleanType, UnaryOf<CStopOnlyTrigger, CStopOnlyTriggerNV>>},
    {"StartNotStopTriggerPuls", Of<BooleanType, UnaryOf<CStartNotStopTriggerPuls, CStartNotStopTriggerPulsNV>>},
};

constexpr Row kSameTypeBinary[] = {
    {"StartStopTrigger", Of<BooleanType, BinaryOf<CStartStopTrigger, CStartStopTriggerNV>>},
    {"StartNotStopTrigger", Of<BooleanType, BinaryOf<CStartNotStopTrigger, CStartNotStopTriggerNV>>},
};

}  // namespace

constexpr FamilyRows kTriggerRows{.sameTypeUnary = kSameTypeUnary, .sameTypeBinary = kSameTypeBinary};

}  // namespace Tarvano::Operation
