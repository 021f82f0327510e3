// ByteReader: hands out a fuzz input front to back as the values a target
// needs.  Past the end every read yields zeros, so each input, however
// short, describes one complete run and a shorter input is a prefix of the
// same run.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace Tarvano::Fuzz {

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

  bool AtEnd() const { return m_next >= m_bytes.size(); }

  std::uint8_t Byte() { return AtEnd() ? 0 : m_bytes[m_next++]; }

  // Little-endian, as many bytes as T has.
  template <class T>
  T Bits() {
    std::uint8_t raw[sizeof(T)] = {};
    for (std::uint8_t& b : raw) b = Byte();
    T value;
    std::memcpy(&value, raw, sizeof(T));
    return value;
  }

  // A number below `count` (which must not be 0).
  std::size_t Below(std::size_t count) { return Byte() % count; }

  // The next `count` bytes, fewer at the end of the input.
  std::span<const std::uint8_t> Take(std::size_t count) {
    const std::size_t n = AtEnd() ? 0 : std::min(count, m_bytes.size() - m_next);
    std::span<const std::uint8_t> taken = m_bytes.subspan(m_next, n);
    m_next += n;
    return taken;
  }

  // Everything not read yet.
  std::span<const std::uint8_t> Rest() { return Take(m_bytes.size()); }

 private:
  std::span<const std::uint8_t> m_bytes;
  std::size_t m_next = 0;
};

}  // namespace Tarvano::Fuzz
