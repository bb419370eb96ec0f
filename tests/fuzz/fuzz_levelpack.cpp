// The level pack reader (group and level lines, the level string decoder)
// and PutLevel's rewrite of a pack.
#include "fuzz/fuzzutil.h"
#include "game/game.h"
#include "game/level.h"
#include "game/packs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp();
  const std::string bytes = FuzzBytes(data, size);
  for (int32_t L : {1, 5, 6, 42, 100}) {
    std::string text;
    FindPackLevel(bytes, L, text);
    level = L;
    GetLevel(text);
  }
  FuzzWriteFile(PackPath("Fuzz"), bytes);
  levdat = PadLevel(bytes.substr(0, 120));
  PutLevel("Fuzz", size > 0 ? 1 + data[0] % 100 : 1);
  return 0;
}
