/*
 * Keeps the highest world reached across runs. ReadProgress loads it once at start-up into upto
 * and GameLevel. ProgressStep raises it whenever play enters a higher world and stores it with an
 * atomic write.
 */
#include "game/progress.h"

#include "framework/debuglog.h"
#include "framework/keptfiles.h"
#include "framework/state.h"
#include "platform/files.h"

const std::string ProgressFile = "divuza.dat";

void ReadProgress() {
  upto = 1;
  std::string bytes;
  int32_t stored = 0;
  const PlatReadResult read = PlatReadOwnFile(ProgressFile, bytes);
  if (read == PLAT_READ_FAILED) KeepFile(ProgressFile, PlatLastFileError());
  if (read == PLAT_READ_OK && PlatGetInt(bytes, 0, stored)) upto = stored;
  if (upto < 1) upto = 1;
  if (upto > 20) upto = 20;
  GameLevel = upto;
}

void ProgressStep(int32_t world) {
  // Outside play, or for a world not above upto, nothing changes; upto rises even when the save is
  // skipped or fails, so each world is attempted once.
  if (world <= upto || GameMode != 1) return;
  upto = world;
  if (SaveSkipped(ProgressFile)) return;
  std::string bytes;
  PlatAppendInt(bytes, world);
  const bool ok = PlatAtomicWrite(ProgressFile, bytes);
  SaveReported(ProgressFile, ok, "Progress: cannot write " + ProgressFile + " (" + PlatLastFileError() + ")");
}
