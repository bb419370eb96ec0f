#include "fuzz/fuzzutil.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/backend.h"
#include "platform/files.h"

void FuzzSetUp() {
  static bool done = false;
  if (done) return;
  done = true;
  PlatUseHeadless(true);
  std::random_device rd;
  std::filesystem::path run;
  do {
    run = std::filesystem::temp_directory_path() / ("pelmora-fuzz-" + std::to_string(rd()));
  } while (!std::filesystem::create_directory(run));
  std::filesystem::create_directories(run / "Files" / "003");
  std::filesystem::create_directories(run / "Files" / "Common");
  std::filesystem::create_directories(run / "Levels");
  if (!PlatChangeDir((run / "Files" / "003").string() + "/")) std::abort();
  // The folder goes when the fuzzer ends normally.
  static const std::string keep = run.string();
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(keep, ec);
  });
}

std::string FuzzBytes(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

void FuzzWriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
