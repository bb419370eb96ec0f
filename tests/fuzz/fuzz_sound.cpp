// Sound loading: WAV and Ogg Vorbis decoding to the mixer's samples.
#include "fuzz/fuzzutil.h"
#include "platform/audio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp();
  FuzzWriteFile("fuzz.snd", FuzzBytes(data, size));
  const int s = PlatLoadSound("fuzz.snd");
  if (s != 0) PlatFreeSound(s);
  return 0;
}
