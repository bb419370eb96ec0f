// The online score table reader: the rows of a table download's reply, then
// what the game does with them (the upload text of each, the sort).
#include <cstdlib>

#include "app/title.h"
#include "fuzz/fuzzutil.h"
#include "scores/scores.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp();
  ScoreList rows = ReadOnlineTable(FuzzBytes(data, size));
  if (rows.size() > 30) std::abort();
  for (const ScoreRef& row : rows) UploadRecordText(*row);
  SortScores(rows);
  return 0;
}
