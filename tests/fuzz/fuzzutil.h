// Shared set-up of the fuzz targets: the headless platform, no log, and a
// private temporary run folder (Files/003 current, Levels/ beside Files/)
// where each input is written as the file the reader under test opens.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Once per process: makes the folders and enters the game folder.
void FuzzSetUp();
// The input as a string of bytes.
std::string FuzzBytes(const uint8_t* data, size_t size);
// Writes the bytes to a file (path relative to the game folder).
void FuzzWriteFile(const std::string& path, const std::string& bytes);
