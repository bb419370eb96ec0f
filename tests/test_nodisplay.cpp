// The real backend with no display to reach: SDL would carry on with its
// offscreen driver and the game would run with no window and no error;
// instead no display opens and the log says why.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/log.h"
#include "platform/sdlinit.h"
#include "platform/video.h"

namespace {

std::vector<std::string> logged;
void Keep(const std::string& line) { logged.push_back(line); }

TEST(NoDisplay, RealBackendOpensNoWindowAndSaysWhy) {
  PlatUseHeadless(false);
  setenv("DISPLAY", ":65500", 1);  // no server there
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  PlatSetLogSink(Keep);
  EXPECT_FALSE(PlatOpenDisplay(800, 600, 0, 60));
  EXPECT_FALSE(PlatDisplayOpen());
  PlatSetLogSink(nullptr);
  bool said = false;
  for (const std::string& l : logged) said = said || l.find("could not reach a display (DISPLAY is \":65500\")") != std::string::npos;
  EXPECT_TRUE(said) << "no log line names the display";
  PlatSdlQuit();  // SDL's session-bus link goes with it
  PlatUseHeadless(true);
}

}  // namespace
