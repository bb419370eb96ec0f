/*
 * File and environment helpers shared by the tests: whole-file reads and writes, file listings,
 * line counts, the run and source folders, a temporary current folder per object, and golden-file
 * comparison. Relative paths resolve against the current folder, which ScopedTempDir changes, so
 * the run folder is captured once during static initialisation, before any test runs.
 */
#include "support/testutil.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <random>

#include <gtest/gtest.h>

#include "platform/files.h"

static std::string runDirAtStart = PlatCurrentDir();

ScopedTempDir::ScopedTempDir() {
  previous_ = PlatCurrentDir();
  std::random_device rd;
  std::filesystem::path base = std::filesystem::temp_directory_path();
  std::filesystem::path dir;
  do {
    // Retries with fresh random names until create_directory makes a folder that did not exist
    // before.
    dir = base / ("pelmora-test-" + std::to_string(rd()));
  } while (!std::filesystem::create_directory(dir));
  path_ = dir.string() + "/";
  PlatChangeDir(path_);
}

ScopedTempDir::~ScopedTempDir() {
  // The folder is left before it is removed, and errors are ignored so destruction never throws.
  PlatChangeDir(previous_);
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string ReadAll(const std::string& path) {
  // A missing file gives an empty string, which ExpectGoldenText treats as a missing golden file.
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

int LinesWith(const std::string& path, const std::string& text) {
  int n = 0;
  // Each matching line counts once, however often it holds the text.
  for (const std::string& line : PlatSplitLines(ReadAll(path))) n += line.find(text) != std::string::npos;
  return n;
}

void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << bytes;
}

std::set<std::string> FilesBelow(const std::string& root) {
  std::set<std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root))
    if (e.is_regular_file()) out.insert(std::filesystem::relative(e.path(), root).string());
  return out;
}

std::string RunDir() { return runDirAtStart; }

std::string SourceDir() {
  const char* s = std::getenv("PELMORA_SOURCE");
  // When the variable is unset the prefix is empty, so fixture paths resolve against the current
  // folder.
  return s ? std::string(s) + "/" : "";
}

void ExpectGoldenText(const std::string& name, const std::string& text, const std::string& change) {
  const std::string path = SourceDir() + "tests/golden/" + name;
  const char* update = std::getenv("PELMORA_UPDATE_GOLDEN");
  // Only the exact value "1" rewrites the file.
  if (update && std::strcmp(update, "1") == 0) {
    WriteAll(path, text);
    GTEST_SKIP() << "golden file rewritten: " << path;
  }
  const std::string want = ReadAll(path);
  // The ASSERT returns from this function, so a missing or empty golden file fails without any
  // comparison.
  ASSERT_FALSE(want.empty()) << "missing golden file " << path;
  EXPECT_EQ(text, want) << change << "; review and, if intended, rerun with PELMORA_UPDATE_GOLDEN=1";
}
