// The whole program where a run is cut short or shares its folder: temporary files left
// by a killed writer, a second copy in the same folder, no frame at all, a file-size
// limit, and a Log.txt that is a link.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../unit/test_support.h"
#include "platform/files.h"
#include "platform/folder_lock.h"

namespace {
// A sanitizer maps shadow memory and keeps freed blocks a while, so limits and peaks of
// memory mean nothing under one.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// A valid PNG of the largest sides, one colour: a small file (its rows compress to almost
// nothing) that decodes to 256 MB.
void WriteLargestPng(const std::string& path) {
  constexpr uint32_t kSide = 8192;
  std::string png("\x89PNG\r\n\x1a\n", 8);
  auto chunk = [&png](const char* type, const std::string& data) {
    const uint32_t length = static_cast<uint32_t>(data.size());
    for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>(length >> shift);
    const std::string body = std::string(type, 4) + data;
    png += body;
    const uint32_t crc = static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
    for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>(crc >> shift);
  };
  std::string header;
  for (uint32_t side : {kSide, kSide})
    for (int shift = 24; shift >= 0; shift -= 8) header += static_cast<char>(side >> shift);
  header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA
  chunk("IHDR", header);
  std::string row(1 + kSide * 4, '\0');
  for (uint32_t x = 0; x < kSide; ++x) row.replace(1 + x * 4, 4, "\xc8\x1e\x1e\xff", 4);
  z_stream z{};
  ASSERT_EQ(deflateInit(&z, 6), Z_OK);
  std::string packed;
  char out[1 << 16];
  for (uint32_t y = 0; y <= kSide; ++y) {
    z.next_in = reinterpret_cast<Bytef*>(row.data());
    z.avail_in = y < kSide ? static_cast<uInt>(row.size()) : 0;
    do {
      z.next_out = reinterpret_cast<Bytef*>(out);
      z.avail_out = sizeof(out);
      deflate(&z, y < kSide ? Z_NO_FLUSH : Z_FINISH);
      packed.append(out, sizeof(out) - z.avail_out);
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  chunk("IDAT", packed);
  chunk("IEND", "");
  WriteFile(path, png);
}

// Runs the game and gives its exit status and the most memory it held (kB resident).
int RunMeasured(const std::vector<std::string>& arguments, long* maxResidentKb) {
  std::vector<char*> argv{const_cast<char*>(PELLIX_BINARY)};
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execv(PELLIX_BINARY, argv.data());
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (child < 0 || wait4(child, &status, 0, &usage) != child) return -1;
  *maxResidentKb = usage.ru_maxrss;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct ReliabilityScenario : ::testing::Test {
  std::string dir = MakeTempFolder("reliability");
  void SetUp() override { CopyShippedContent(dir); }
  int Run(const std::string& extra, std::string* out = nullptr) {
    return RunPellixBinary("--headless --data " + dir + " --fps 60 --state " + dir + "/state.json " + extra,
                           out);
  }
  std::string At(const std::string& name) { return dir + "/" + name; }
};

// A save killed between writing and renaming leaves its temporary file: the next start
// neither loads it as a board set nor keeps it.
TEST_F(ReliabilityScenario, TemporaryFilesOfAKilledSaveAreNeitherLoadedNorKept) {
  const std::string board = "`tb10,Half saved,,\nboard`B,,\n";
  const std::string own = At(std::string("Boards/") + kTemporaryFilePrefix + "aB3dE9");
  const std::string older = At("Boards/Boardsaved.brd.tmp-x1Y2z3");
  WriteFile(own, board);
  WriteFile(older, board);
  WriteFile(At(std::string(kTemporaryFilePrefix) + "Qw12Er"), "Highscore file\n");
  std::string out;
  ASSERT_EQ(Run("--frames 2", &out), 0) << out;
  EXPECT_EQ(ReadFile(At("state.json")).find("Half saved"), std::string::npos);
  EXPECT_NE(access(own.c_str(), F_OK), 0);
  EXPECT_NE(access(older.c_str(), F_OK), 0);
  EXPECT_NE(access(At(std::string(kTemporaryFilePrefix) + "Qw12Er").c_str(), F_OK), 0);
  EXPECT_NE(
      ReadFile(At("Log.txt")).find("Boardsaved.brd.tmp-x1Y2z3' was left by an interrupted save: removed"),
      std::string::npos);
}

// While one copy runs in a folder a second one says so and ends at once, writing nothing:
// the first copy's log, scores and boards stay as they are.
TEST_F(ReliabilityScenario, ASecondCopyInTheSameFolderDoesNotStart) {
  WriteFile(At("Log.txt"), "the first copy's log");
  WriteFile(At("Highscore.txt"), "Highscore file\nsetboardset`Tutorial,\nhighscore`First,70,\n");
  const int held = open(At(kFolderLockFile).c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);  // what the first copy holds
  std::string out;
  EXPECT_EQ(Run("--frames 2", &out), 1);
  EXPECT_NE(out.find("another copy of the game is running in this folder"), std::string::npos) << out;
  EXPECT_EQ(ReadFile(At("Log.txt")), "the first copy's log");
  EXPECT_EQ(ReadFile(At("Highscore.txt")), "Highscore file\nsetboardset`Tutorial,\nhighscore`First,70,\n");
  EXPECT_NE(access(At("state.json").c_str(), F_OK), 0);

  close(held);  // the first copy ended (also by a crash): the next start goes ahead
  ASSERT_EQ(Run("--frames 2", &out), 0) << out;
  EXPECT_NE(ReadFile(At("Log.txt")).find("Entering Message Loop"), std::string::npos);
}

// Something else under the lock file's name (a folder, a link, dangling or not, a FIFO)
// would let a second copy start beside the first one: the copy does not start, says
// why, and writes nothing.
TEST_F(ReliabilityScenario, ALockFileThatIsNoPlainFileKeepsTheCopyFromStarting) {
  struct Case {
    const char* what;
    int (*plant)(const char* path);
  } cases[] = {
      {"a folder", [](const char* path) { return mkdir(path, 0755); }},
      {"a dangling link", [](const char* path) { return symlink("nowhere/lock", path); }},
      {"a link to a file", [](const char* path) { return symlink("Highscore.txt", path); }},
      {"a FIFO", [](const char* path) { return mkfifo(path, 0644); }},
  };
  const std::string scores = "Highscore file\nsetboardset`Tutorial,\nhighscore`First,70,\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(At("Log.txt"), "the other copy's log");
    WriteFile(At("Highscore.txt"), scores);
    ASSERT_EQ(c.plant(At(kFolderLockFile).c_str()), 0);
    std::string out;
    EXPECT_EQ(Run("--frames 2", &out), 1);
    EXPECT_NE(out.find("'.pellix-lock' is not a plain file: the folder cannot be locked"), std::string::npos)
        << out;
    EXPECT_TRUE(ReadFile(At("Log.txt")) == "the other copy's log");  // untouched
    EXPECT_EQ(ReadFile(At("Highscore.txt")), scores);
    EXPECT_NE(access(At("state.json").c_str(), F_OK), 0);
    ASSERT_EQ(std::system(("rm -r " + At(kFolderLockFile)).c_str()), 0);
  }
  std::string out;
  ASSERT_EQ(Run("--frames 2", &out), 0) << out;  // with the name free again the game starts
}

// A Replays/ that is a link points at someone else's files: a recorded game is neither
// written there nor are the old replays there pruned or their temporary files removed,
// and the log says so.
TEST_F(ReliabilityScenario, ALinkedReplaysFolderIsNeitherWrittenNorPruned) {
  const std::string target = MakeTempFolder("reliability-replays");
  for (int n = 1; n <= 30; ++n) {
    char name[32];
    std::snprintf(name, sizeof(name), "game-%06d.pxr", n);
    WriteFile(target + "/" + name, "pellix replay 1\nversion 1.0.0\nboardset Tutorial\nboardhash 0\nscore " +
                                       std::to_string(n) + "\nframes 0\nframes\nend of replay\n");
  }
  WriteFile(target + "/" + kTemporaryFilePrefix + "Ab12Cd", "theirs");
  const std::string before = ReadFile(target + "/game-000001.pxr");
  ASSERT_EQ(symlink(target.c_str(), At("Replays").c_str()), 0);
  // New Game on the main menu (the panels standing still), then some play.
  std::string settings = ReadFile(At("settings.txt"));
  settings.replace(settings.find("PannAnim=1;"), 11, "PannAnim=0;");
  WriteFile(At("settings.txt"), settings);
  WriteFile(At("input.txt"),
            "100 mouse 511 345\n102 button 0 down\n105 button 0 up\n150 key 32 down\n"
            "152 key 32 up\n");
  std::string out;
  ASSERT_EQ(Run("--frames 400 --input " + At("input.txt"), &out), 0) << out;
  const std::string log = ReadFile(At("Log.txt"));
  EXPECT_NE(log.find("Message 'rlives;' processed"), std::string::npos) << "no game was played";
  EXPECT_NE(log.find("'Replays' is a symbolic link: nothing is written or removed through it"),
            std::string::npos);
  EXPECT_NE(log.find("could not be written"), std::string::npos);
  int32_t files = 0;
  if (DIR* folder = opendir(target.c_str())) {
    while (dirent* entry = readdir(folder))
      files += std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0;
    closedir(folder);
  }
  EXPECT_EQ(files, 31);  // the 30 replays and the temporary file, no more and no fewer
  EXPECT_EQ(ReadFile(target + "/game-000001.pxr"), before);
  EXPECT_EQ(ReadFile(target + "/" + kTemporaryFilePrefix + "Ab12Cd"), "theirs");
}

// --frames 0 runs no frame: it quits at once, as Escape before the first frame would.
TEST_F(ReliabilityScenario, NoFramesQuitsAtOnce) {
  std::string out;
  ASSERT_EQ(Run("--frames 0", &out), 0) << out;
  EXPECT_NE(ReadFile(At("state.json")).find("\"frameCount64\":0,"), std::string::npos);
  EXPECT_NE(ReadFile(At("Log.txt")).find("Saving Highscore File Done"), std::string::npos);
}

// A file-size limit (or a full disk) stops Log.txt where it is, and the game goes on to
// a clean end: the scores still reach Highscore.txt, which fits.
TEST_F(ReliabilityScenario, AFileSizeLimitStopsTheLogNotTheGame) {
  WriteFile(At("Highscore.txt"), "Highscore file\nsetboardset`Tutorial,\nhighscore`Kept,70,\n");
  const std::string limited = "sh -c 'ulimit -f 4 && exec " + std::string(PELLIX_BINARY) +
                              " --headless --data " + dir + " --fps 60 --frames 30'; echo status $?";
  FILE* pipe = popen((limited + " 2>&1").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char buffer[4096];
  std::string out;
  while (size_t n = std::fread(buffer, 1, sizeof(buffer), pipe)) out.append(buffer, n);
  pclose(pipe);
  EXPECT_NE(out.find("status 0"), std::string::npos) << out;  // not killed by SIGXFSZ (153)
  struct stat info;
  ASSERT_EQ(stat(At("Log.txt").c_str(), &info), 0);
  EXPECT_LE(info.st_size, 4 * 1024);
  EXPECT_NE(ReadFile(At("Highscore.txt")).find("highscore`Kept,70,\n"), std::string::npos);
}

// Under an address-space limit the threads that decode ahead cannot all be had (each
// wants its stack): the game starts with those there are, down to its own thread alone,
// rather than ending on the first refusal.
TEST_F(ReliabilityScenario, AnAddressSpaceLimitLeavesTheWorkToTheThreadsThereAre) {
  if (kSanitized) GTEST_SKIP() << "a sanitizer's shadow memory does not fit under the limit";
  const std::string limited = "sh -c 'ulimit -v 250000 && exec " + std::string(PELLIX_BINARY) +
                              " --headless --data " + dir + " --fps 60 --frames 30' 2>&1; echo status $?";
  FILE* pipe = popen(limited.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char buffer[4096];
  std::string out;
  while (size_t n = std::fread(buffer, 1, sizeof(buffer), pipe)) out.append(buffer, n);
  pclose(pipe);
  EXPECT_NE(out.find("status 0"), std::string::npos) << out;  // not aborted (134)
  const std::string log = ReadFile(At("Log.txt"));
  EXPECT_NE(log.find("Entering Message Loop"), std::string::npos);
  EXPECT_NE(log.find("Saving Highscore File Done"), std::string::npos);
}

// Ten valid pictures of the largest sides decode to 2.5 GB: the pictures decoded ahead
// and the files being decoded share one budget, and the pictures kept share another, so
// the game neither holds them all at once nor keeps them all; the shipped ones still load.
TEST_F(ReliabilityScenario, TheLargestPicturesShareOneBudget) {
  if (kSanitized) GTEST_SKIP() << "a sanitizer's allocator keeps freed memory a while";
  WriteLargestPng(At("Images/zlarge0.png"));
  for (int i = 1; i < 10; ++i)
    ASSERT_EQ(
        link(At("Images/zlarge0.png").c_str(), At("Images/zlarge" + std::to_string(i) + ".png").c_str()), 0);
  long peakKb = 0;
  ASSERT_EQ(RunMeasured({"--headless", "--data", dir, "--fps", "60", "--frames", "2"}, &peakKb), 0);
  const std::string log = ReadFile(At("Log.txt"));
  EXPECT_LT(peakKb, 1400L * 1024) << "at most a budget of pictures ahead and one more";
  EXPECT_EQ(log.find("Unable to decode 'Images\\ball.png'"), std::string::npos);
  EXPECT_NE(log.find("Found 'Images\\zlarge0.png'"), std::string::npos);
  EXPECT_NE(
      log.find("Unable to keep 'Images\\zlarge9.png': the pictures loaded would take more than 1024 MB"),
      std::string::npos);
  EXPECT_EQ(log.find("Unable to keep 'Images\\zlarge0.png'"), std::string::npos);
}

// A window size in options.txt past any screen (16384 x 16384, within the options' range)
// opened a window of 4 GB: the window fits the screen (1024 x 768 under the offscreen
// driver), and the player's size then follows the window.
TEST_F(ReliabilityScenario, AWindowSizePastTheScreenOpensAWindowThatFitsIt) {
  WriteFile(At("options.txt"), "`tb10,\nrunfunct`WinWidth=16384;,\nrunfunct`WinHeight=16384;,\n");
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string kept = asan ? asan : "";
  // The GL driver is unloaded before the program ends: LeakSanitizer cannot name its blocks.
  setenv("ASAN_OPTIONS", (kept + (kept.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
  long peakKb = 0;
  const int status =
      RunMeasured({"--data", dir, "--fps", "60", "--frames", "5", "--state", At("state.json")}, &peakKb);
  if (asan)
    setenv("ASAN_OPTIONS", kept.c_str(), 1);
  else
    unsetenv("ASAN_OPTIONS");
  ASSERT_EQ(status, 0);
  const std::string state = ReadFile(At("state.json"));
  EXPECT_NE(state.find("\"WinWidth\":1024,"), std::string::npos);
  EXPECT_NE(state.find("\"WinHeight\":768,"), std::string::npos);
  if (!kSanitized) {
    EXPECT_LT(peakKb, 1024L * 1024) << "a window of the screen's size, not of gigabytes";
  }
}

// A Log.txt that is a symbolic link is not followed: its target stays as it was.
TEST_F(ReliabilityScenario, ALogThatIsALinkIsNotFollowed) {
  const std::string target = dir + "/precious.txt";
  WriteFile(target, "not a log");
  ASSERT_EQ(symlink(target.c_str(), At("Log.txt").c_str()), 0);
  std::string out;
  ASSERT_EQ(Run("--frames 2", &out), 0) << out;
  EXPECT_EQ(ReadFile(target), "not a log");
  struct stat info;
  ASSERT_EQ(lstat(At("Log.txt").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
}

// --replay of a FIFO, a folder or a device is refused at once with one line: opening the
// FIFO used to wait for a writer for ever. (The watchdog only ends a run that waits.)
TEST_F(ReliabilityScenario, AReplayThatIsNoRegularFileIsRefusedAtOnce) {
  const std::string fifo = At("game.pxr");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, At("Boards"), std::string("/dev/zero")}) {
    std::string out;
    const int status = RunPellixBinary("--headless --data " + dir + " --replay " + path, &out, 60);
    EXPECT_EQ(status, 2) << path << ": " << out;
    EXPECT_EQ(out, "pellix: " + path + ": not a replay that can be played: it is not a regular file\n");
  }
}
}  // namespace
