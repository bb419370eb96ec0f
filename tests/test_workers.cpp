// Work spread over worker processes: every job answered once, with the text
// it gives here, whatever the number of workers; a job's changes stay in its
// worker.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/workers.h"

namespace {

int touched = 0;

std::string Job(int i) {
  touched++;
  return std::string(static_cast<size_t>(i % 7), 'x') + std::to_string(i * i);
}

TEST(Workers, EveryJobAnsweredOnceWithItsOwnText) {
  for (int workers : {1, 3, 8, 40}) {
    std::map<int, std::string> got;
    int calls = 0;
    touched = 0;
    EXPECT_TRUE(PlatRunInWorkers(25, workers, Job, [&](int i, const std::string& text) {
      calls++;
      got[i] = text;
    }));
    EXPECT_EQ(calls, 25) << workers << " workers";
    ASSERT_EQ(got.size(), 25u) << workers << " workers";
    for (const auto& [i, text] : got) EXPECT_EQ(text, Job(i)) << "job " << i;
    // With several workers the jobs ran elsewhere: only the checks above
    // counted here.
    EXPECT_EQ(touched, workers == 1 ? 50 : 25) << workers << " workers";
  }
}

TEST(Workers, NoJobsAndLongAnswers) {
  int calls = 0;
  EXPECT_TRUE(PlatRunInWorkers(0, 4, Job, [&](int, const std::string&) { calls++; }));
  EXPECT_EQ(calls, 0);
  const std::string big(1 << 20, 'q');
  std::string got;
  PlatRunInWorkers(1, 2, [&](int) { return big; }, [&](int, const std::string& t) { got = t; });
  EXPECT_EQ(got, big);
}

}  // namespace
