// Every test program runs on the headless backend with the fake clock.
#include <gtest/gtest.h>

#include "platform/backend.h"

int main(int argc, char** argv) {
  PlatUseHeadless(true);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
