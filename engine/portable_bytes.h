#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace kestravin {

/// The CRC-32 of bytes (the polynomial of zlib and PNG), continuing from `crc` (0 to start).
std::uint32_t crc32(std::string_view bytes, std::uint32_t crc = 0);

/// Writes fixed-width values little-endian, floats as their IEEE-754 bit patterns: the same
/// bytes on every machine, whatever its word size or byte order.
class PortableWriter {
 public:
  explicit PortableWriter(std::string& out) : out_(out) {}
  void u8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void u16(std::uint16_t v) { le(v, 2); }
  void u32(std::uint32_t v) { le(v, 4); }
  void u64(std::uint64_t v) { le(v, 8); }
  void i16(std::int16_t v) { u16(static_cast<std::uint16_t>(v)); }
  void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
  void i64(std::int64_t v) { u64(static_cast<std::uint64_t>(v)); }
  void f32(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    u32(bits);
  }
  void raw(std::string_view bytes) { out_.append(bytes); }

 private:
  void le(std::uint64_t v, int n) {
    char b[8];
    for (int k = 0; k < n; ++k) b[k] = static_cast<char>((v >> (8 * k)) & 0xFFu);
    out_.append(b, static_cast<std::size_t>(n));
  }
  std::string& out_;
};

/// Reads what a PortableWriter wrote. Running past the end is not an error here: it sets
/// isShort() and gives zeros, so that a caller checks once where it suits it.
class PortableReader {
 public:
  explicit PortableReader(std::string_view bytes) : bytes_(bytes) {}
  std::uint8_t u8() { return static_cast<std::uint8_t>(le(1)); }
  std::uint16_t u16() { return static_cast<std::uint16_t>(le(2)); }
  std::uint32_t u32() { return static_cast<std::uint32_t>(le(4)); }
  std::uint64_t u64() { return le(8); }
  std::int16_t i16() { return static_cast<std::int16_t>(u16()); }
  std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
  std::int64_t i64() { return static_cast<std::int64_t>(u64()); }
  float f32() {
    const std::uint32_t bits = u32();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  /// The next n bytes, or an empty view (and isShort()) when fewer are left.
  std::string_view raw(std::size_t n) {
    if (n > bytes_.size()) return fail();
    const std::string_view out = bytes_.substr(0, n);
    bytes_.remove_prefix(n);
    return out;
  }
  std::size_t left() const { return bytes_.size(); }
  bool isShort() const { return short_; }

 private:
  std::uint64_t le(std::size_t n) {
    const std::string_view b = raw(n);
    std::uint64_t v = 0;
    for (std::size_t k = 0; k < b.size(); ++k)
      v |= std::uint64_t{static_cast<std::uint8_t>(b[k])} << (8 * k);
    return v;
  }
  std::string_view fail() {
    short_ = true;
    bytes_ = {};
    return {};
  }
  std::string_view bytes_;
  bool short_ = false;
};

}  // namespace kestravin
