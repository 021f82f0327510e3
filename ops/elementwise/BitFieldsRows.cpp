/*
 * Offers the mask extraction to the factory twice, as a same-type row and as a build point for
 * mixed integer pairs, and each bit splitter as a build point selected by its input type.
 */
#include <type_traits>

#include "opcore/NoValueTwins.h"
#include "opcore/factory/BuildPoints.h"
#include "opcore/factory/Families.h"
#include "ops/elementwise/BitFields.h"

namespace Tarvano::Operation {
namespace {

constexpr Row kSameTypeUnary[] = {
    {"MaskAndShift", Of<IntegerTypes, UnaryOf<CMaskAndShift, CMaskAndShiftNV>>},
};

// Two different integer types of one signedness (equal types are a row).
template <class R, class A>
struct OtherTypeOfOneSignedness
    : std::bool_constant<!std::is_same_v<R, A> && std::is_signed_v<R> == std::is_signed_v<A>> {};

// The outputs' holders (one per bit), then the input's.
template <class Splitter, class Input, std::size_t... K>
constexpr Builder SplitterBuilder(std::index_sequence<K...>) {
  // Repeat turns each index into one UInt16, so indices 0 to 7 give eight UInt16 holders and then
  // Input, the order the splitter's constructor takes.
  return {TypeMask(TypeList<Input>{}),
          &BuildFixed<Splitter, NoValueTwin<Splitter>, Repeat<K, UInt16>..., Input>};
}

}  // namespace

constexpr FamilyRows kBitFieldRows{.sameTypeUnary = kSameTypeUnary};
constexpr BuildPoint kBuildMaskAndShift{
    "MaskAndShift",
    OfPairs<IntegerTypes, IntegerTypes, PairOf<CMaskAndShift, CMaskAndShiftNV, OtherTypeOfOneSignedness>>};
// The sequence length must equal the input's bit count, as CBitSplit takes one output per bit.
constexpr BuildPoint kBuildExtract8Bits{"Extract8Bits", SplitterBuilder<CExtract8Bits, UInt8>(std::make_index_sequence<8>{})};
constexpr BuildPoint kBuildExtract16Bits{"Extract16Bits", SplitterBuilder<CExtract16Bits, UInt16>(std::make_index_sequence<16>{})};

}  // namespace Tarvano::Operation
