// Font loading (TrueType through FreeType, rasterised into the game's glyph
// sheet) and text measuring with the loaded font. The first byte picks the
// pixel size.
#include "fuzz/fuzzutil.h"
#include "platform/video.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp();
  if (size < 1) return 0;
  FuzzWriteFile("fuzz.ttf", FuzzBytes(data + 1, size - 1));
  const int f = PlatLoadFont("fuzz.ttf", 1 + data[0] % 128);
  if (f != 0) {
    PlatSetFont(f);
    PlatTextWidth("Pelmora \xA3\xFF 0123");
    PlatFontHeight();
    PlatFreeFont(f);
  }
  return 0;
}
