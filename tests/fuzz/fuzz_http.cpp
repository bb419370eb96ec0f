// The score client's reply framing: the bytes a server sent made into the
// reply text, and the body taken from that text; with the URL coder on the
// same bytes. Each step is checked against what its callers rely on.
#include <cstdlib>

#include "fuzz/fuzzutil.h"
#include "online/http.h"
#include "online/server.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp();
  const std::string bytes = FuzzBytes(data, size);
  const std::string text = HttpReplyText(bytes);
  // CR and NUL never reach the text, which is never longer than the bytes.
  if (text.size() > bytes.size() || text.find_first_of(std::string("\r\0", 2)) != std::string::npos) std::abort();
  const std::string body = ReplyBody(text);
  if (body.size() > text.size()) std::abort();
  Thttp::UrlDecode(bytes);
  if (Thttp::UrlDecode(Thttp::UrlEncode(bytes)) != bytes) std::abort();
  return 0;
}
