// The progress file reader.
#include "framework/state.h"
#include "framework/keptfiles.h"
#include "fuzz/fuzzutil.h"
#include "game/progress.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp();
  ForgetKeptFiles();
  FuzzWriteFile(ProgressFile, FuzzBytes(data, size));
  ReadProgress();
  // Whatever the input bytes, the reader must leave upto within 1 to 20 and GameLevel equal to it,
  // or the run traps.
  if (upto < 1 || upto > 20 || GameLevel != upto) __builtin_trap();
  return 0;
}
