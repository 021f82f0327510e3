#include <type_traits>

#include "opcore/factory/BuildPoints.h"
#include "opcore/factory/Families.h"
#include "ops/timed/Edges.h"

namespace Tarvano::Operation {
namespace {

constexpr Row kSameTypeUnary[] = {
    {"PosEdge", Of<BooleanType, BooleanUnaryOf<CPosEdge, CPosEdgeNV>>},
    {"NegEdge", Of<BooleanType, BooleanUnaryOf<CNegEdge, CNegEdgeNV>>},
    {"TFF", Of<BooleanType, BooleanUnaryOf<CTFF, CTFFNV>>},
};

constexpr Row kBooleanUnary[] = {
    {"PosEdge", Of<NineTypes, BooleanUnaryOf<CPosEdge, CPosEdgeNV>>},
    {"NegEdge", Of<NineTypes, BooleanUnaryOf<CNegEdge, CNegEdgeNV>>},
    {"TFF", Of<NineTypes, BooleanUnaryOf<CTFF, CTFFNV>>},
};

// Clock of the data's type; holders result, clock, data.
constexpr Row kSameTypeBinary[] = {
    {"DFF", Of<AllTypes, BinaryOf<CDFF, CDFFNV>>},
};

// CDFF<R,C,R> from holders (R, C, R) for a clock of another type, which is
// UInt16 only together with UInt16 data.
struct DataFlipFlopOf {
  template <class R, class C>
  static COperation* Build(bool twin, void* const* h) {
    if constexpr (!std::is_same_v<R, C> && (!std::is_same_v<C, UInt16> || std::is_same_v<R, UInt16>)) {
      return NewPlainOrTwin<CDFF<R, C, R>, CDFFNV<R, C, R>, R, C, R>(twin, h);
    } else {
      return nullptr;
    }
  }
};

}  // namespace

constexpr FamilyRows kEdgeRows{.sameTypeUnary = kSameTypeUnary,
                               .booleanUnary = kBooleanUnary,
                               .sameTypeBinary = kSameTypeBinary};
constexpr BuildPoint kBuildDFF{"DFF", OfPairs<AllTypes, AllTypes, DataFlipFlopOf>};

}  // namespace Tarvano::Operation
