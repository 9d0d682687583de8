// The log file and the list log.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>

#include "core/support_address.h"
#include "test_support.h"

namespace {
struct LogTest : ::testing::Test {
  std::string folder = MakeTempFolder("log");
  ScopedFolder inFolder{folder};
  void SetUp() override {
    StartCleanEngine();
    CopyField(TheEngine().title, "Tobrask - Pellix");
    TheEngine().WriteLogHeader();
  }
  std::string Body() {
    std::string text = ReadFile("Log.txt");
    return text.substr(text.find("OS----") + 6);
  }
};

TEST_F(LogTest, HeaderNamesTheTitleAndTheSupportAddress) {
  std::string text = ReadFile("Log.txt");
  EXPECT_EQ(text.find("----This is the log file for Tobrask - Pellix----\n"), 0u);
  EXPECT_NE(text.find(std::string("Please send this file to ") + kSupportAddress + " along with"),
            std::string::npos);
  EXPECT_EQ(text.find(".example"), std::string::npos) << "no made-up address";
  EXPECT_EQ(text.back(), '-');  // no line end after the second line
}

TEST_F(LogTest, MarkersAndContinuationLines) {
  struct Case {
    const char* message;
    const char* file;
    const char* listLog;
  } cases[] = {
      {"Creating Window...", "\nCreating Window...", "\nCreating Window..."},
      {" Done", " Done", " Done"},
      {":fFailed to start DirectX", "\nFATAL ERROR: Failed to start DirectX", "\n: Failed to start DirectX"},
      {":sBad line", "\nSETTINGS FILE ERROR: Bad line", "\n: Bad line"},
      {":xFailed to set 2 Render States.", "\nDIRECTX ERROR: Failed to set 2 Render States.",
       "\n: Failed to set 2 Render States."},
      {":qquiet", "", "\n:qquiet"},
  };
  for (const Case& c : cases) {
    StartCleanEngine();
    TheEngine().WriteLogHeader();
    TheEngine().Log(c.message);
    EXPECT_EQ(Body(), c.file) << c.message;
    EXPECT_STREQ(TheEngine().ListLog, c.listLog) << c.message;
  }
}

TEST_F(LogTest, LogModeZeroKeepsTheFileButFillsTheListLog) {
  TheEngine().logMode = 0;
  TheEngine().Log(":fnot written");
  EXPECT_EQ(Body(), "");
  EXPECT_STREQ(TheEngine().ListLog, "\n:fnot written");  // the marker letter stays
}

TEST_F(LogTest, OnlyMessagesUnder300CharactersReachTheListLog) {
  std::string m299(299, 'a'), m300(300, 'b');
  TheEngine().Log(m299.c_str());
  TheEngine().Log(m300.c_str());
  EXPECT_EQ(std::string(TheEngine().ListLog), "\n" + m299);
  EXPECT_NE(Body().find(m300), std::string::npos);
}

TEST(ListLog, DropsTheOldestTextWhenFull) {
  StartCleanEngine();
  Engine& e = TheEngine();
  // U + L one below 9000: a plain append.
  std::string fill(8899, 'x');
  std::memcpy(e.ListLog, fill.data(), fill.size());
  std::string t100(100, 'y');
  e.AppendListLog(t100.c_str());
  EXPECT_EQ(std::strlen(e.ListLog), 8999u);
  // U + L exactly 9000: the first L + 300 characters go, leaving U - 300.
  StartCleanEngine();
  std::string fill2 = std::string(500, 'a') + std::string(8400, 'b');
  std::memcpy(e.ListLog, fill2.data(), fill2.size());
  e.AppendListLog(t100.c_str());
  std::string result = e.ListLog;
  EXPECT_EQ(result.size(), 8900u - 300u);
  EXPECT_EQ(result.substr(0, 100), std::string(100, 'a'));  // 400 of the 500 dropped
  EXPECT_EQ(result.substr(result.size() - 100), t100);
}
// A write that fails (here a file-size limit) stops the file for the rest of the run, so
// a full disk cannot take the game down; the list log goes on, and says so.
TEST_F(LogTest, AFailedWriteStopsTheFileUntilTheNextHeader) {
  const size_t header = ReadFile("Log.txt").size();
  struct rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  struct rlimit small = saved;
  small.rlim_cur = header;  // not one more byte
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  TheEngine().Log("lost in the file");
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  TheEngine().Log("after the disk has room again");
  EXPECT_EQ(ReadFile("Log.txt").size(), header);
  EXPECT_STREQ(TheEngine().ListLog,
               "\nLog.txt could not be written: no more is written to it"
               "\nlost in the file\nafter the disk has room again");
  TheEngine().WriteLogHeader();  // the next run
  TheEngine().Log("written");
  EXPECT_EQ(Body(), "\nwritten");
}

// A Log.txt that is a link is neither written through nor emptied.
TEST_F(LogTest, ALinkNamedLogIsNotFollowed) {
  WriteFile("target.txt", "kept");
  unlink("Log.txt");
  ASSERT_EQ(symlink("target.txt", "Log.txt"), 0);
  TheEngine().WriteLogHeader();
  TheEngine().Log("not written");
  EXPECT_EQ(ReadFile("target.txt"), "kept");
  EXPECT_NE(std::string(TheEngine().ListLog).find("\nLog.txt is a symbolic link: no more is written to it"),
            std::string::npos);
}
}  // namespace
