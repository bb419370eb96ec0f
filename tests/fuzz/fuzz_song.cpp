// Song files of the music generator: the reader, then a song started from
// what it read (its first pattern generated from the song's lines) and
// stopped again. The first byte picks the seed and the tempo.
#include "fuzz/fuzzutil.h"
#include "music/qrvm.h"
#include "platform/files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp();
  static const bool folder = PlatMakeDir("music");
  (void)folder;
  if (size < 1) return 0;
  const std::string bytes = FuzzBytes(data + 1, size - 1);
  QRVM_ParseSong(bytes);
  FuzzWriteFile("music/fuzz.ini", bytes);
  QRVM_NewSong("fuzz", data[0], 60 + data[0]);
  QRVM_Stop();
  return 0;
}
