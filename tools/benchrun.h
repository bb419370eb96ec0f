// Shared by the benchmarks: a private run folder, so that nothing a benchmark
// writes (log, settings, progress, scores) lands in the run folder a player
// uses, and the figures a benchmark reports besides its own.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/files.h"

namespace bench {

// Copies the game's data (Files/ and Levels/ beside the program) into a fresh
// temporary folder and makes it current; the folder is removed at exit. The
// player's own settings are left out, so every run starts from the defaults.
inline std::string EnterPrivateRunFolder() {
  namespace fs = std::filesystem;
  static fs::path dir;
  std::random_device rd;
  do {
    dir = fs::temp_directory_path() / ("pelmora-bench-" + std::to_string(rd()));
  } while (!fs::create_directory(dir));
  const fs::path from = PlatExeDir();
  std::error_code ec;
  for (const char* sub : {"Files", "Levels"})
    fs::copy(from / sub, dir / sub, fs::copy_options::recursive, ec);
  fs::remove(dir / "Files" / "Setup.ini", ec);
  std::atexit([] {
    std::error_code e;
    fs::remove_all(dir, e);
  });
  PlatChangeDir(dir.string() + "/");
  return dir.string();
}

// A line of /proc/self/status or /proc/loadavg, as the kernel gives it.
inline std::string ProcLine(const char* file, const std::string& prefix) {
  std::ifstream f(file);
  std::string line;
  while (std::getline(f, line))
    if (line.compare(0, prefix.size(), prefix) == 0) return line.substr(prefix.size());
  return "";
}

// Resident memory of this process, now and at its highest, in MB.
inline double ResidentMB() { return std::atof(ProcLine("/proc/self/status", "VmRSS:").c_str()) / 1024.0; }
inline double PeakResidentMB() { return std::atof(ProcLine("/proc/self/status", "VmHWM:").c_str()) / 1024.0; }

// The 1-, 5- and 15-minute load averages.
inline std::string LoadAverage() {
  const std::string l = ProcLine("/proc/loadavg", "");
  size_t end = 0;
  for (int i = 0; i < 3 && end != std::string::npos; i++) end = l.find(' ', end + 1);
  return l.substr(0, end);
}

}  // namespace bench
