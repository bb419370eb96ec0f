#pragma once
#include <set>
#include <string>

// A fresh empty folder made current for the life of the object; the previous
// folder is restored and the temporary one removed afterwards.
class ScopedTempDir {
 public:
  ScopedTempDir();
  ~ScopedTempDir();
  const std::string& path() const { return path_; }
 private:
  std::string path_, previous_;
};

std::string ReadAll(const std::string& path);
void WriteAll(const std::string& path, const std::string& bytes);
// Every file below a folder, as paths relative to it.
std::set<std::string> FilesBelow(const std::string& root);
// How many lines of the file (a log, say) hold the text.
int LinesWith(const std::string& path, const std::string& text);
// Folder of the laid-out run folder (Files/, Levels/ beside the executable).
std::string RunDir();
// Root of the source tree (for fixtures), from PELMORA_SOURCE.
std::string SourceDir();

// Compares text with the golden file tests/golden/<name>, failing with
// `change` (what a difference means) when they differ. With
// PELMORA_UPDATE_GOLDEN=1 in the environment the file is rewritten from the
// text instead and the test skipped. A test's last check.
void ExpectGoldenText(const std::string& name, const std::string& text, const std::string& change);
