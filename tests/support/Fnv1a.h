#pragma once

// FNV-1a over 64 bits: the signatures that reduce a fixed-seed run to one number.

#include <cstddef>
#include <cstdint>

struct TFnv1a {
  static constexpr uint64_t OffsetBasis = 14695981039346656037ull;
  static constexpr uint64_t Prime = 1099511628211ull;

  uint64_t Value = OffsetBasis;

  void Byte(uint8_t B) { Value = (Value ^ B) * Prime; }
  // The eight bytes of V, lowest first.
  void Word(uint64_t V) {
    for (int b = 0; b < 8; ++b) Byte(uint8_t(V >> (8 * b)));
  }
  // The bytes of V as they lie in memory.
  template <class T>
  void Add(const T &V) {
    const auto *bytes = reinterpret_cast<const unsigned char *>(&V);
    for (size_t i = 0; i < sizeof(T); ++i) Byte(bytes[i]);
  }
};
