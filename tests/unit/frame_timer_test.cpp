// The frame timer on a counter the test sets.
#include <gtest/gtest.h>

#include "core/frame_timer.h"
#include "test_support.h"

namespace {
int64_t s_frequency = 600;
int64_t s_counter = 0;
int64_t Frequency() { return s_frequency; }
int64_t Counter() { return s_counter; }

struct FrameTimerTest : ::testing::Test {
  PlatformBackend backend;
  FrameTimer timer{};
  void SetUp() override {
    StartCleanEngine();
    backend = *g_platform;
    backend.CounterFrequency = Frequency;
    backend.CounterRead = Counter;
    g_platform = &backend;
    s_frequency = 600;
    s_counter = 0;
    timer.Clear();
  }
};

TEST_F(FrameTimerTest, TenTicksAt600PerSecondIs60Fps) {
  ASSERT_EQ(timer.Start(), 0);
  s_counter = 1000;
  timer.Tick();
  s_counter = 1010;
  EXPECT_FLOAT_EQ(timer.Tick(), 60.0f);
  // The same counter value again leaves the rate as it was.
  EXPECT_FLOAT_EQ(timer.Tick(), 60.0f);
}

TEST_F(FrameTimerTest, OnlyTheLow32BitsOfTheGapCount) {
  timer.Start();
  s_counter = 0;
  timer.Tick();
  s_counter = (int64_t(1) << 32) + 10;  // the gap reads as 10
  EXPECT_FLOAT_EQ(timer.Tick(), 60.0f);
  s_counter += int64_t(1) << 31;  // reads as a negative gap
  EXPECT_LT(timer.Tick(), 0.0f);
}

TEST_F(FrameTimerTest, DeadlinesInHundredths) {
  EXPECT_EQ(timer.SetDeadline(8), 0);  // not started: nothing changes
  EXPECT_EQ(timer.deadline, 0);
  EXPECT_EQ(timer.PastDeadline(), 0);
  ASSERT_EQ(timer.Start(), 0);
  s_counter = 1000;
  EXPECT_EQ(timer.PastDeadline(), 166);  // no deadline yet: counts from 0, due at once
  EXPECT_EQ(timer.SetDeadline(8), 1000);
  EXPECT_EQ(timer.deadline, 1048);
  s_counter = 1048 + 5;  // less than a hundredth (6 ticks) after it
  EXPECT_EQ(timer.PastDeadline(), 0);
  s_counter = 1048 + 6;
  EXPECT_EQ(timer.PastDeadline(), 1);
  s_counter = 1000;
  EXPECT_EQ(timer.PastDeadline(), -8);
}

// A nanosecond counter that reads far from the deadline: a machine up for years, or a
// clock moved by faketime, against a fresh timer's deadline 0.
TEST_F(FrameTimerTest, AFarDeadlineCountsWithoutOverflow) {
  s_frequency = 1000000000;
  ASSERT_EQ(timer.Start(), 0);
  s_counter = int64_t(1833677124) * 1000000000 + 656000000;  // 1833677124.656 s
  EXPECT_EQ(timer.PastDeadline(), int64_t(183367712465));
  timer.SetDeadline(8);
  s_counter += 90000000;  // 9 hundredths later: one past the deadline
  EXPECT_EQ(timer.PastDeadline(), 1);
}

TEST_F(FrameTimerTest, NoCounterMeansNotStarted) {
  s_frequency = 0;
  EXPECT_EQ(timer.Start(), static_cast<int32_t>(0x80004005));
  EXPECT_EQ(timer.started, 0);
  EXPECT_FLOAT_EQ(timer.Tick(), 0.0f);
}
}  // namespace
