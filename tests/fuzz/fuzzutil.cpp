#include "fuzz/fuzzutil.h"

#include <cstdio>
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
  // The name's length is fixed, so no run takes other paths than another
  // through a longer folder name.
  std::random_device rd;
  std::filesystem::path run;
  do {
    char name[32];
    std::snprintf(name, sizeof(name), "pelmora-fuzz-%08x", static_cast<unsigned>(rd()));
    run = std::filesystem::temp_directory_path() / name;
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
