#pragma once

// MT19937 with the improved initialisation: seeding by one word or by an array of
// words. The simulator's "Mersenne Twister" series draws one val32 per spin.

#include <array>
#include <cstdint>
#include <span>

class Tmt19937 {
 public:
  explicit Tmt19937(uint32_t s);
  // A key of 1 to 32767 words; an empty or longer key throws std::invalid_argument.
  explicit Tmt19937(std::span<const uint32_t> Key);

  void init_genrand(uint32_t s);
  void init_by_ary(std::span<const uint32_t> Key);

  uint32_t val32();
  int32_t val31() { return int32_t(val32() >> 1); }
  double real1() { return val32() * (1.0 / 4294967295.0); }
  double real2() { return val32() * (1.0 / 4294967296.0); }
  double real3() { return (double(val32()) + 0.5) * (1.0 / 4294967296.0); }
  double res53();

  static constexpr int N = 624;

 private:
  void Regenerate();

  int16_t M = 397;
  int16_t mti = N + 1;  // never seeded
  std::array<uint32_t, N> Mt{};
  bool firsttime = true;
};
