// The message of the day of a log-in reply, read into MOTD[1..motds].
#include <cstdlib>

#include "app/title.h"
#include "framework/state.h"
#include "fuzz/fuzzutil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp();
  const std::string bytes = FuzzBytes(data, size);
  ReadLoginMessage(bytes);
  if (motds < 0 || motds > 19) std::abort();
  motds = 0;
  ParseMOTD(bytes);
  if (motds < 0 || motds > 19) std::abort();
  motds = 0;
  return 0;
}
