// Two small keyless text coders.
#pragma once
#include <string>

// Replaces each character by its XOR with a partner the text itself chooses.
std::string XorEncrypt(const std::string& text);
std::string XorDecrypt(const std::string& text);
// Run-length coding as count letter + character pairs in groups of ten.
std::string QRVrunch(const std::string& text);
std::string QuRVrunch(const std::string& text);
