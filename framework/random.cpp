#include "framework/random.h"

#include "framework/wrap.h"

int32_t RandomState = 4660;

static void Step() {
  int32_t q = RandomState / 44488;
  int32_t r = RandomState % 44488;
  int32_t s = r * 48271 - q * 3399;  // stays within 32 bits for any valid state
  if (s < 0) s += 2147483647;
  RandomState = s;
}

void SeedRandom(int32_t seed) {
  int32_t s = seed & 0x7FFFFFFF;
  if (s == 0 || s == 2147483647) s = 4660;
  RandomState = s;
}

double RandomUnit() {
  Step();
  double a = static_cast<double>(RandomState & 0x1FFFFFFC);
  Step();
  double b = static_cast<double>(RandomState & 0x1FFFFFF8);
  return (a + b / 134217728.0) / 536870912.0;
}

int32_t RandomInt(int32_t lo, int32_t hi) {
  int32_t d = WrapSub(hi, lo);
  double u = RandomUnit();
  // The product can pass 2^31 when the bounds are far apart; go through 64
  // bits and wrap as the original 32-bit arithmetic did.
  double span = d > 0 ? static_cast<double>(d) + 1.0 : 1.0 - static_cast<double>(d);
  int32_t step = static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(u * span)));
  return WrapAdd(d > 0 ? lo : hi, step);
}

double RandomFloat(double lo, double hi) {
  double u = RandomUnit();
  if (hi > lo) return lo + u * (hi - lo);
  return hi + u * (lo - hi);
}
