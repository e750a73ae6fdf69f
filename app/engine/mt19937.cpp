/*
 * Generates 32-bit pseudo-random words from a 624-word state: init_genrand or init_by_ary fill Mt,
 * Regenerate reworks the whole array once every N draws, and val32 tempers one word per call, with
 * the real and res53 helpers built on it. mti is the read position, and N+1 marks a generator
 * never seeded, whose first draw seeds itself with a fixed word.
 */
#include "mt19937.h"

#include <algorithm>
#include <stdexcept>

namespace {
constexpr uint32_t MATRIX_A = 0x9908B0DFu;
constexpr uint32_t UPPER_MASK = 0x80000000u;
constexpr uint32_t LOWER_MASK = 0x7FFFFFFFu;
constexpr uint32_t mag01[2] = {0u, MATRIX_A};
// The key counters of the reference are 16-bit signed.
constexpr size_t MaxKeyLength = 32767;
}  // namespace

Tmt19937::Tmt19937(uint32_t s) { init_genrand(s); }

Tmt19937::Tmt19937(std::span<const uint32_t> Key) {
  init_genrand(19650218u);
  // Clearing firsttime keeps init_by_ary from seeding again over the state just set; it is set
  // back so that later init_by_ary calls seed afresh.
  firsttime = false;
  init_by_ary(Key);
  firsttime = true;
}

void Tmt19937::init_genrand(uint32_t s) {
  Mt[0] = s;
  for (int i = 1; i < N; ++i) Mt[i] = 1812433253u * (Mt[i - 1] ^ (Mt[i - 1] >> 30)) + uint32_t(i);
  mti = N;
}

void Tmt19937::init_by_ary(std::span<const uint32_t> Key) {
  if (Key.empty() || Key.size() > MaxKeyLength)
    throw std::invalid_argument("Mersenne Twister key must hold 1 to 32767 words");
  if (firsttime) init_genrand(19650218u);
  const int L = int(Key.size());
  int i = 1, j = 0;
  // Runs max(N, key length) rounds, so every key word and every state word takes part; when i
  // reaches N it wraps to 1 after copying the last word into Mt[0].
  for (int k = std::max(N, L); k > 0; --k) {
    Mt[i] = (Mt[i] ^ ((Mt[i - 1] ^ (Mt[i - 1] >> 30)) * 1664525u)) + Key[j] + uint32_t(j);
    ++i;
    ++j;
    if (i >= N) {
      Mt[0] = Mt[N - 1];
      i = 1;
    }
    if (j >= L) j = 0;
  }
  for (int k = N - 1; k > 0; --k) {
    Mt[i] = (Mt[i] ^ ((Mt[i - 1] ^ (Mt[i - 1] >> 30)) * 1566083941u)) - uint32_t(i);
    ++i;
    if (i >= N) {
      Mt[0] = Mt[N - 1];
      i = 1;
    }
  }
  Mt[0] = 0x80000000u;  // the state is never all zero
}

void Tmt19937::Regenerate() {
  if (mti == N + 1) init_genrand(5489u);
  for (int k = 0; k < N - 1; ++k) {
    const uint32_t y = (Mt[k] & UPPER_MASK) | (Mt[k + 1] & LOWER_MASK);
    Mt[k] = Mt[(k + M) % N] ^ (y >> 1) ^ mag01[y & 1u];
  }
  const uint32_t y = (Mt[N - 1] & UPPER_MASK) | (Mt[0] & LOWER_MASK);
  Mt[N - 1] = Mt[M - 1] ^ (y >> 1) ^ mag01[y & 1u];
  mti = 0;
}

uint32_t Tmt19937::val32() {
  if (mti >= N) Regenerate();
  uint32_t y = Mt[mti++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

double Tmt19937::res53() {
  const uint32_t a = val32() >> 5;
  const uint32_t b = val32() >> 6;
  return (a * 67108864.0 + b) * (1.0 / 9007199254740992.0);
}
