// The storage of a sliding window: per position a sample of T and a wide
// sum (WideSum.h), addressed by the position's number in the stream.
// Positions [first, end) are live; the window's owner keeps those numbers.
//
// The store is a ring of chunks of C positions each; a position lives in
// chunk (position / C) mod K.  Reserve(capacity) fixes C and K so that any
// `capacity` consecutive positions have chunks of their own: C about the
// square root of the capacity (at least 16), so neither the table of K
// chunk pointers nor a chunk is large.  Chunks are allocated as positions
// first reach them and are used round again after that, so a full window
// allocates nothing more and no access costs more than an index
// computation: nothing here ever passes over the window, except Reserve
// when it must grow a store that holds samples (it moves them into the new
// layout).
//
// Bytes per position: one Entry, the sample and its sum (two doubles and
// the scale), at most three doubles beside the sample: 32 for Float64, 24
// for Float32.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "ops/statistics/WideSum.h"

namespace Tarvano::Operation {

template <class T>
class WindowStore {
 public:
  struct Entry {
    double hi;
    double lo;
    T sample;
    bool scaled;

    WideSum Sum() const { return {hi, scaled, lo}; }
    void SetSum(WideSum sum) {
      hi = sum.hi;
      lo = sum.lo;
      scaled = sum.scaled;
    }
  };
  static_assert(sizeof(Entry) <= sizeof(T) + 3 * sizeof(double));

  std::uint64_t Capacity() const { return m_Chunks.empty() ? 0 : m_ddwChunkMask << m_dwShift; }

  // Room for `capacity` live positions; the live [first, end) keep theirs.
  void Reserve(std::uint64_t capacity, std::uint64_t first, std::uint64_t end) {
    if (capacity <= Capacity()) return;
    WindowStore grown;
    grown.m_dwShift = std::max<std::uint32_t>(4, (std::bit_width(capacity - 1) + 1) / 2);
    grown.m_ddwSlotMask = (std::uint64_t{1} << grown.m_dwShift) - 1;
    const std::uint64_t chunks = std::bit_ceil(((capacity - 1) >> grown.m_dwShift) + 2);
    grown.m_ddwChunkMask = chunks - 1;
    grown.m_Chunks.resize(chunks);
    for (std::uint64_t i = first; i != end; ++i) {
      grown.Prepare(i);
      // A byte copy: the owner may not have written every live sum yet.
      std::memcpy(&grown.At(i), &At(i), sizeof(Entry));
    }
    *this = std::move(grown);
  }

  // Gives position i its chunk; called before i is first written.
  void Prepare(std::uint64_t i) {
    std::unique_ptr<Entry[]>& chunk = ChunkOf(i);
    if (!chunk) chunk = std::make_unique_for_overwrite<Entry[]>(m_ddwSlotMask + 1);
  }

  Entry& At(std::uint64_t i) { return ChunkOf(i)[i & m_ddwSlotMask]; }
  const Entry& At(std::uint64_t i) const { return m_Chunks[(i >> m_dwShift) & m_ddwChunkMask][i & m_ddwSlotMask]; }

  // Releases every chunk and the table.
  void Clear() { *this = WindowStore{}; }

 private:
  std::unique_ptr<Entry[]>& ChunkOf(std::uint64_t i) { return m_Chunks[(i >> m_dwShift) & m_ddwChunkMask]; }

  std::uint32_t m_dwShift = 0;                     // C = 2^m_dwShift
  std::uint64_t m_ddwSlotMask = 0;                 // C - 1
  std::uint64_t m_ddwChunkMask = 0;                // K - 1
  std::vector<std::unique_ptr<Entry[]>> m_Chunks;  // K, a power of two
};

}  // namespace Tarvano::Operation
