// Only regular files are read: a FIFO, socket or device where a content file is expected
// is skipped with a log line (opening a FIFO without a writer would wait for ever), folder
// listings leave such entries out, and the writer's temporary files are never content.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>

#include "content/board_file.h"
#include "content/engine_file.h"
#include "content/highscore_file.h"
#include "platform/files.h"
#include "platform/image_decode.h"
#include "test_support.h"

namespace {
// Each test works in a temporary folder of its own. The member order matters: inFolder is built
// from folder, and both exist before SetUp runs, so the relative mkdir calls and all later paths
// land inside it.
struct RegularFilesTest : ::testing::Test {
  std::string folder = MakeTempFolder("regular-files");
  ScopedFolder inFolder{folder};
  void SetUp() override {
    StartCleanEngine();
    StartGameLog();
    for (const char* sub : {"Themes", "Objects", "Boards", "Images"}) mkdir(sub, 0755);
  }
  std::string Logged() { return ReadFile("Log.txt"); }
};

enum SpecialKind { kFifo, kSocket, kDevice };

// Makes a FIFO, a bound socket or a link to a character device at path.
bool MakeSpecial(SpecialKind kind, const std::string& path) {
  switch (kind) {
    case kFifo: return mkfifo(path.c_str(), 0644) == 0;
    // Binding a Unix socket to a path is what creates its file. The path must fit the small
    // sun_path array, which the short relative paths used here do.
    case kSocket: {
      const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", path.c_str());
      const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
      close(fd);  // the socket file stays
      return bound;
    }
    // A link to an existing device needs no special rights, unlike making a device node. A reader
    // that follows the link arrives at a character device.
    case kDevice: return symlink("/dev/zero", path.c_str()) == 0;
  }
  return false;
}

TEST_F(RegularFilesTest, EveryReaderSkipsWhatIsNotARegularFile) {
  // The readers are called with backslash paths where the engine uses them, but the log line is
  // expected to hold the host path with forward slashes, so path is kept separately.
  struct Reader {
    const char* path;  // host path of the content file
    std::function<void()> read;
  } readers[] = {
      {"settings.txt", [] { ReadEngineFile(TheEngine(), "settings.txt"); }},
      {"Themes/Default.txt", [] { ReadEngineFile(TheEngine(), "Themes\\Default.txt"); }},
      {"Objects/Ball.wob", [] { ReadEngineFile(TheEngine(), "Objects\\Ball.wob"); }},
      {"Boards/set.brd", [] { ReadBoardFile(TheEngine(), "Boards\\set.brd"); }},
      {"Highscore.txt", [] { ReadHighScores(TheEngine(), "Highscore.txt"); }},
      {"Images/ball.png",
       [] {
         // Decoding is the one read whose result is checked directly: 0 means no image came out.
         DecodedImage image;
         EXPECT_EQ(DecodeImageFile("Images/ball.png", &image), 0);
       }},
  };
  for (SpecialKind kind : {kFifo, kSocket, kDevice}) {
    for (const Reader& r : readers) {
      ASSERT_TRUE(MakeSpecial(kind, r.path)) << r.path << ": " << std::strerror(errno);
      // The same path returns for every kind, so a line logged for an earlier kind would also
      // match the search below.
      StartGameLog();
      r.read();  // a FIFO opened for reading the usual way would never return
      EXPECT_NE(Logged().find(std::string("'") + r.path + "' is not a regular file: not read"),
                std::string::npos)
          << "kind " << kind << ": " << r.path << "\n"
          << Logged();
      // The name must be free again, since mkfifo, bind and symlink all fail on an existing path
      // when the next kind is made.
      unlink(r.path);
    }
  }
  EXPECT_EQ(TheEngine().world.boardsets[0].used, 0);
}

TEST_F(RegularFilesTest, ListingsHoldOnlyFoldersAndRegularFiles) {
  WriteFile("Boards/a.brd", "`tb10,A,,\n");
  mkdir("Boards/sub", 0755);
  ASSERT_TRUE(MakeSpecial(kFifo, "Boards/fifo.brd"));
  ASSERT_TRUE(MakeSpecial(kSocket, "Boards/socket.brd"));
  // The link's target does not exist, so following it finds nothing; the listing must treat it
  // like the FIFO and the socket.
  ASSERT_EQ(symlink("missing.brd", "Boards/dangling.brd"), 0);
  WriteFile(std::string("Boards/") + kTemporaryFilePrefix + "Ab12Cd", "`tb10,Half,,\n");
  FolderEntry entries[16];
  const int32_t count = ListFolder("Boards\\", entries, 16);
  std::string names;
  for (int32_t i = 0; i < count; ++i) names += std::string(entries[i].name) + " ";
  // The dot entries count as folders and stay in. The half-written temporary file is absent
  // although it is a regular file.
  EXPECT_EQ(names, ". .. a.brd sub ");
  for (const char* skipped : {"dangling.brd", "fifo.brd", "socket.brd"})
    EXPECT_NE(Logged().find(std::string("'Boards/") + skipped + "' is not a regular file: skipped"),
              std::string::npos)
        << skipped;
}

TEST_F(RegularFilesTest, StaleTemporaryFilesAreRemovedAndNothingElse) {
  const std::string own = std::string("Boards/") + kTemporaryFilePrefix + "x1Y2z3";
  // Near misses: an ordinary board, a ".tmp-" ending with only two characters after it and no
  // ".brd" before it, and "tmp-" at the start of a name.
  const char* kept[] = {"Boards/Boardsaved.brd", "Boards/notes.tmp-ab", "Boards/tmp-123456.brd"};
  WriteFile(own, "half a board");
  WriteFile("Boards/Boardsaved.brd.tmp-Q9w8E7", "half a board, older naming");
  for (const char* path : kept) WriteFile(path, "kept");
  // Two are removed: the file with the current prefix and the one with the older suffix after
  // ".brd".
  EXPECT_EQ(RemoveStaleTemporaryFiles("Boards\\"), 2);
  EXPECT_NE(access(own.c_str(), F_OK), 0);
  EXPECT_NE(access("Boards/Boardsaved.brd.tmp-Q9w8E7", F_OK), 0);
  for (const char* path : kept) EXPECT_EQ(ReadFile(path), "kept") << path;
  EXPECT_NE(Logged().find("'Boards/Boardsaved.brd.tmp-Q9w8E7' was left by an interrupted save: removed"),
            std::string::npos);
}
}  // namespace
