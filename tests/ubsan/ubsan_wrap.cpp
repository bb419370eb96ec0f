// Runs the wrap-around helpers and the generator at their extremes under
// -fsanitize=undefined; any signed overflow aborts the program.
#include <cstdio>
#include <cstdint>
#include <initializer_list>

#include "framework/random.h"
#include "framework/wrap.h"

static int failures = 0;
static void Check(bool ok, const char* what) {
  if (!ok) {
    std::printf("FAILED: %s\n", what);
    failures++;
  }
}

int main() {
  Check(WrapAdd(INT32_MAX, 1) == INT32_MIN, "add wraps");
  Check(WrapSub(INT32_MIN, 1) == INT32_MAX, "sub wraps");
  // 0x10000 squared is 2^32, which wraps to 0 in 32 bits; INT32_MAX * 2 wraps to -2.
  Check(WrapMul(0x10000, 0x10000) == 0, "mul wraps");
  Check(WrapMul(INT32_MAX, 2) == -2, "mul wraps negative");
  // INT32_MIN has no positive counterpart, so its negation wraps to itself.
  Check(WrapNeg(INT32_MIN) == INT32_MIN, "neg of min");
  Check(WrapShl(1, 31) == INT32_MIN, "shift into sign");
  // From INT32_MAX - 5 it takes 5 steps to INT32_MAX, 1 to INT32_MIN and 4 more, 10 in all.
  Check(MsSince(INT32_MIN + 4, INT32_MAX - 5) == 10, "elapsed across wrap");
  // The results are discarded; only the sanitizer checks the generator's arithmetic, with the
  // bounds also given reversed.
  for (int32_t seed : {INT32_MIN, INT32_MAX, -1, 0, 1, 2147483646}) {
    SeedRandom(seed);
    for (int i = 0; i < 1000; i++) {
      RandomInt(INT32_MIN, INT32_MAX);
      RandomInt(INT32_MAX, INT32_MIN);
      RandomInt(-5, 5);
    }
  }
  Check(RandomState >= 1 && RandomState <= 2147483646, "state in range");
  std::printf("%s\n", failures ? "wrap helpers failed" : "wrap helpers ok");
  return failures ? 1 : 0;
}
