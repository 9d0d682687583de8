// The fixture of the render scenarios: a copy of a data folder of tests/data/render, GUI
// images of solid colours (each part of a picture is known by its colour), a run of the
// real program on the OpenGL device (SDL_VIDEODRIVER=offscreen) with scripted input and
// screenshots, and the screenshots read back.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../unit/render_test_support.h"
#include "../unit/test_support.h"

inline constexpr Rgb kPann{0, 160, 0}, kButton{0, 0, 220}, kButtonHover{120, 0, 120}, kArrow{0, 220, 220},
    kArrowUp{230, 230, 0}, kBlock{255, 0, 255}, kBlack{0, 0, 0}, kInfoBlue{0, 0, 0x37};

struct RenderScenario : ::testing::Test {
  std::string dir;
  ChildLeakCheckOff leakCheckOff;
  void SetUp() override { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
  void CopyData(const char* name) {
    dir = MakeTempFolder("render-scenario");
    std::string copy = "cp -r " + std::string(PELLIX_SOURCE_DIR) + "/tests/data/render/" + name + "/. " +
                       dir + " && mkdir -p " + dir + "/Images " + dir + "/Objects";
    ASSERT_EQ(std::system(copy.c_str()), 0);
  }
  void GuiImages() {
    WriteSolidPng(dir + "/Images/pann.png", kPann);
    WriteSolidPng(dir + "/Images/buttup.png", kButton);
    WriteSolidPng(dir + "/Images/buttdwn.png", kButtonHover);
    WriteSolidPng(dir + "/Images/arrow.png", kArrow);
    WriteSolidPng(dir + "/Images/arrowdwn.png", kArrowUp);
  }
  // Runs the game for `frames` frames at a virtual 60 per second with scripted input and
  // the screenshots asked for ("N:name" each, saved as name.png in the data folder).
  void Run(int32_t frames, const std::string& input, const std::vector<std::string>& shots) {
    WriteFile(dir + "/input.txt", input);
    std::string args = "--data " + dir + " --frames " + std::to_string(frames) + " --fps 60 --input " + dir +
                       "/input.txt --state " + dir + "/state.json";
    for (const std::string& s : shots) {
      size_t colon = s.find(':');
      args += " --screenshot " + s.substr(0, colon) + ":" + dir + "/" + s.substr(colon + 1) + ".png";
    }
    std::string out;
    ASSERT_EQ(RunPellixBinary(args, &out), 0) << out;
  }
  Picture Shot(const char* name) {
    Picture p;
    EXPECT_TRUE(p.Load(dir + "/" + name + ".png")) << name;
    EXPECT_EQ(p.width, 800);
    EXPECT_EQ(p.height, 600);
    KeepPicture(p, name);
    return p;
  }
  // Rows of a rectangle that hold light (text) pixels.
  static int32_t RowsWithText(const Picture& p, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    int32_t rows = 0;
    for (int32_t y = top; y < bottom; ++y) rows += p.ShareBright(left, y, right, y + 1, 170) > 0.0;
    return rows;
  }
};
