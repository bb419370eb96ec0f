// The score file reader (with Unscramble on every line) and, for what it
// read, the writer and a second read.
#include "fuzz/fuzzutil.h"
#include "framework/keptfiles.h"
#include "scores/scorefile.h"
#include "scores/scores.h"
#include "scores/scramble.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp();
  static const bool keyed = (GetUniqueKey(), true);
  (void)keyed;
  const std::string bytes = FuzzBytes(data, size);
  Unscramble(bytes, RegKey);
  Unscramble(bytes, "");
  FuzzWriteFile("nuscores.dat", bytes);
  for (int pass = 0; pass < 2; pass++) {
    ForgetKeptFiles();
    ForgetScoresLoaded();
    Highscores.clear();
    LoadScores();
    if (pass == 0) SaveScores();
  }
  Highscores.clear();
  return 0;
}
