// PNG loading (the pixel map reader over libpng).
#include "fuzz/fuzzutil.h"
#include "platform/video.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp();
  FuzzWriteFile("fuzz.png", FuzzBytes(data, size));
  const int pm = PlatLoadPixmap("fuzz.png");
  if (pm != 0) PlatFreePixmap(pm);
  return 0;
}
