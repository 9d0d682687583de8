// Pictures decoded ahead: the loader gets from them exactly what its own decode of the same
// file gives, whatever order it asks in, and what is not a plain PNG or DDS file (a JPEG,
// a folder, a FIFO) is left to the loader's own decode without waiting on it.
#include "platform/image_prefetch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/image_decode.h"
#include "render_test_support.h"

namespace {

class ImagePrefetch : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "image_prefetch_XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    ASSERT_NE(mkdtemp(buffer.data()), nullptr);
    dir_ = buffer.data();
  }
  void TearDown() override {
    EndImagePrefetch();
    for (const std::string& f : files_) {
      remove(f.c_str());
      rmdir(f.c_str());
    }
    rmdir(dir_.c_str());
  }
  std::string Path(const std::string& name) {
    files_.push_back(dir_ + "/" + name);
    return files_.back();
  }
  // Twelve pictures of their own colours and sizes, more than are ever decoded ahead.
  std::vector<std::string> Pictures() {
    std::vector<std::string> paths;
    for (int32_t i = 0; i < 12; ++i) {
      paths.push_back(Path("p" + std::to_string(i) + ".png"));
      WriteSolidPng(paths.back(), Rgb{20 * i, 255 - 20 * i, 7}, 8 + i, 16);
    }
    return paths;
  }
  static void Start(const std::vector<std::string>& paths) {
    std::vector<const char*> list;
    for (const std::string& p : paths) list.push_back(p.c_str());
    PrefetchImages(list.data(), (int32_t)list.size());
  }
  // What the loader's own decode gives for the file.
  static void ExpectAsDecoded(const std::string& path, const DecodedImage& image, int32_t decoded) {
    DecodedImage own;
    EXPECT_EQ(decoded, DecodeImageFile(path.c_str(), &own)) << path;
    ASSERT_EQ(image.width, own.width) << path;
    ASSERT_EQ(image.height, own.height) << path;
    if (own.rgba != nullptr)
      EXPECT_EQ(memcmp(image.rgba, own.rgba, (size_t)own.width * own.height * 4), 0) << path;
    else
      EXPECT_EQ(image.rgba, nullptr) << path;
    FreeDecodedImage(&own);
  }
  std::string dir_;
  std::vector<std::string> files_;
};

TEST_F(ImagePrefetch, GivesInOrderWhatTheLoadersOwnDecodeGives) {
  std::vector<std::string> paths = Pictures();
  // A file that is cut short decodes to nothing, ahead as at once.
  paths.insert(paths.begin() + 3, Path("cut.png"));
  WriteSolidPng(paths[3], Rgb{1, 2, 3}, 64, 64);
  ASSERT_EQ(truncate(paths[3].c_str(), 60), 0);
  Start(paths);
  for (const std::string& path : paths) {
    DecodedImage image;
    int32_t decoded = -1;
    ASSERT_EQ(TakePrefetchedImage(path.c_str(), &image, &decoded), 1) << path;
    ExpectAsDecoded(path, image, decoded);
    FreeDecodedImage(&image);
  }
  // Each is given once.
  DecodedImage again;
  int32_t decoded = 0;
  EXPECT_EQ(TakePrefetchedImage(paths[0].c_str(), &again, &decoded), 0);
}

TEST_F(ImagePrefetch, LeavesWhatItDoesNotDecodeToTheLoader) {
  std::vector<std::string> paths = Pictures();
  const std::string folder = Path("folder.png"), fifo = Path("fifo.png"), jpeg = Path("photo.jpg");
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);  // nobody writes it: reading it would wait
  FILE* f = fopen(jpeg.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  const unsigned char start[] = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0};
  fwrite(start, 1, sizeof start, f);
  fclose(f);
  paths.insert(paths.begin() + 1, {folder, fifo, jpeg, dir_ + "/missing.png"});
  Start(paths);
  for (size_t i = 0; i < paths.size(); ++i) {
    DecodedImage image;
    int32_t decoded = 0;
    const bool own = i >= 1 && i <= 4;
    EXPECT_EQ(TakePrefetchedImage(paths[i].c_str(), &image, &decoded), own ? 0 : 1) << paths[i];
    EXPECT_EQ(image.rgba == nullptr, own) << paths[i];
    FreeDecodedImage(&image);
  }
}

TEST_F(ImagePrefetch, APictureAskedForOutOfTurnIsStillItsOwn) {
  const std::vector<std::string> paths = Pictures();
  Start(paths);
  DecodedImage image;
  int32_t decoded = 0;
  EXPECT_EQ(TakePrefetchedImage((dir_ + "/other.png").c_str(), &image, &decoded), 0);  // never asked for
  // The last first: those before it are passed by and go to the loader's own decode.
  ASSERT_EQ(TakePrefetchedImage(paths.back().c_str(), &image, &decoded), 1);
  ExpectAsDecoded(paths.back(), image, decoded);
  FreeDecodedImage(&image);
  EXPECT_EQ(TakePrefetchedImage(paths[2].c_str(), &image, &decoded), 0);
  // A new prefetch ends the old one; ending drops what nobody took.
  Start(paths);
  ASSERT_EQ(TakePrefetchedImage(paths[5].c_str(), &image, &decoded), 1);
  ExpectAsDecoded(paths[5], image, decoded);
  FreeDecodedImage(&image);
  EndImagePrefetch();
  EXPECT_EQ(TakePrefetchedImage(paths[6].c_str(), &image, &decoded), 0);
}

// The pictures ahead and the files being decoded share one budget: however far ahead the
// workers may go, they take at most the budget, or one picture's decode beyond it (the one
// the loader waits for goes whatever is held), and the loader still gets every picture.
TEST_F(ImagePrefetch, ThePicturesAheadStayWithinTheirBudget) {
  std::vector<std::string> paths;
  int64_t largest = 0;  // what one file's decode takes at most: the file, its rows, the picture
  for (int32_t i = 0; i < 12; ++i) {
    paths.push_back(Path("large" + std::to_string(i) + ".png"));
    WriteSolidPng(paths.back(), Rgb{10 * i, 40, 200 - 10 * i}, 256, 256);
    struct stat info;
    ASSERT_EQ(stat(paths.back().c_str(), &info), 0);
    largest = std::max<int64_t>(largest, info.st_size + 2 * 256 * 256 * 4);
  }
  constexpr int64_t kBudget = 600 * 1024;  // room for one decode and a picture waiting
  SetImagePrefetchBudget(kBudget);
  Start(paths);
  for (const std::string& path : paths) {
    DecodedImage image;
    int32_t decoded = 0;
    ASSERT_EQ(TakePrefetchedImage(path.c_str(), &image, &decoded), 1) << path;
    ExpectAsDecoded(path, image, decoded);
    FreeDecodedImage(&image);
  }
  EndImagePrefetch();
  SetImagePrefetchBudget(kImagePrefetchBudgetBytes);
  EXPECT_GT(ImagePrefetchPeakBytes(), 0);
  EXPECT_LE(ImagePrefetchPeakBytes(), kBudget + largest);
}

}  // namespace
