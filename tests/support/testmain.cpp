// Every test program runs on the headless backend with the fake clock, but
// for a run with PELMORA_REAL_DISPLAY set (under an X server), whose display
// is a real window with the accelerated renderer.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/backend.h"

int main(int argc, char** argv) {
  PlatUseHeadless(std::getenv("PELMORA_REAL_DISPLAY") == nullptr);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
