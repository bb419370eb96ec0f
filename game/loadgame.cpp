#include "game/loadgame.h"

#include <string>

#include "framework/enginetest.h"
#include "framework/helpers.h"
#include "framework/media.h"
#include "music/qrvm.h"
#include "platform/video.h"

int32_t gamelogo = 0;
int32_t topg[25] = {};
int32_t botg[25] = {};
int32_t buttons = 0;
int32_t gfx = 0;
int32_t alert = 0;

namespace {
constexpr int kMaskedFiltered = PLAT_IMG_MASKED | PLAT_IMG_FILTERED;
// File number of each backdrop pair: pairs 2 and 3 swap their files.
constexpr int kPairFile[11] = {0, 1, 3, 2, 4, 5, 6, 7, 8, 9, 10};
}  // namespace

int32_t LoadGame() {
  AimFor(60, 2);
  QRVM_Load();
  ReplaceImage(gamelogo, PlatLoadImage("logo.png", kMaskedFiltered));
  for (int n = 1; n <= 10; n++) {
    const std::string nn = Right("00" + std::to_string(kPairFile[n]), 2);
    ReplaceImage(topg[n], PlatLoadImage("top_" + nn + "-hd.png", kMaskedFiltered));
    ReplaceImage(botg[n], PlatLoadImage("bot_" + nn + "-hd.png", kMaskedFiltered));
  }
  ReplaceImage(buttons, PlatLoadAnimImage("buttons.png", 256, 256, 0, 16, kMaskedFiltered));
  // The sprite sheet takes the drawing layer's default flags, which are
  // masked and filtered.
  ReplaceImage(gfx, PlatLoadAnimImage("gfx_01.png", 32, 32, 0, 256, kMaskedFiltered));
  ReplaceImage(alert, PlatLoadImage("warn-hd.png", kMaskedFiltered));
  return 0;
}
