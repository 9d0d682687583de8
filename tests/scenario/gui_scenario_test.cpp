// A theme clicked through headless: a start button that swaps two panels, then a text box
// bound to the player's name, clicked and typed into through scripted input.
#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "../unit/test_support.h"

namespace {
// A 1 x 1 24-bit BMP.
std::string TinyBmp() {
  const uint8_t header[] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0,    54,   0,    0,    0,  // file
                            40,  0,   0,  0, 1, 0, 0, 0, 1, 0,    0,    0,    1,    0,    24,
                            0,   0,   0,  0, 0, 4, 0, 0, 0, 0x13, 0x0B, 0,    0,    0x13, 0x0B,
                            0,   0,   0,  0, 0, 0, 0, 0, 0, 0,    0x80, 0x80, 0x80, 0};
  return std::string(reinterpret_cast<const char*>(header), sizeof(header));
}

TEST(GuiScenario, AButtonSwapsPanelsAndATextBoxTakesTheName) {
  std::string dir = MakeTempFolder("gui-scenario");
  ASSERT_EQ(system(("mkdir -p " + dir + "/Themes " + dir + "/Images").c_str()), 0);
  WriteFile(dir + "/Themes/Default.txt",
            "GUI scenario theme`tb10,\n"
            "theme`Test,Two panels,\n"
            "pan`100,100,400,300,,,\n"
            "\tb`10,10,110,40,p0=0;p1=1;,Start,\n"
            "pan`100,100,500,400,,,\n"
            "\ttextbox`10,10,210,40,>HSName,\n"
            "runfunct`p0=1;,\n");
  // The text box shows "Buttdwn" without the keyboard, "Buttup" with it.
  WriteFile(dir + "/Images/Buttdwn.bmp", TinyBmp());
  WriteFile(dir + "/Images/Buttup.bmp", TinyBmp());
  // The pointer over the start button (GUI 150, 125), a click; the text box lies under
  // the same point once panel 1 shows. A click is seen two frames after the button went
  // down when it is up again the next frame. Then Shift+B, o, b.
  WriteFile(dir + "/input.txt",
            "1 mouse 150 125\n"
            "1 button 0 down\n2 button 0 up\n"
            "5 button 0 down\n6 button 0 up\n"
            "8 key 16 down\n8 key 66 down\n9 key 66 up\n9 key 16 up\n"
            "10 key 79 down\n11 key 79 up\n"
            "12 key 66 down\n13 key 66 up\n");
  std::string out;
  ASSERT_EQ(RunPellixBinary("--headless --data " + dir + " --frames 16 --fps 60 --input " + dir +
                                "/input.txt --state " + dir + "/state.json",
                            &out),
            0)
      << out;
  nlohmann::json state = nlohmann::json::parse(ReadFile(dir + "/state.json"));
  ASSERT_TRUE(state.contains("panels"));
  const nlohmann::json& panels = state["panels"];
  ASSERT_EQ(panels.size(), 20u);
  EXPECT_EQ(panels[0]["used"], 1);
  EXPECT_EQ(panels[0]["open"], 0);
  EXPECT_EQ(panels[1]["used"], 1);
  EXPECT_EQ(panels[1]["open"], 1);
  EXPECT_EQ(panels[1]["cur"], nlohmann::json::array({100, 100, 500, 400}));
  EXPECT_EQ(panels[2]["used"], 0);
  EXPECT_EQ(state["strings"]["HSName"], "Bob");
  EXPECT_EQ(state["mouse"]["x"], 150);
  EXPECT_EQ(state["mouse"]["y"], 125);
  EXPECT_EQ(state["guiMouse"]["x"], 150);
  EXPECT_EQ(state["guiMouse"]["y"], 125);
  EXPECT_EQ(state["messages"], nlohmann::json::array());
  EXPECT_EQ(state["engine"]["frameCount64"], 16);
  // The 16 game frames and 4 loading screens: the first after the frame timer starts and
  // the shell's three forced ones.
  EXPECT_EQ(state["engine"]["frameCounter"], 20);
}

TEST(GuiScenario, ALowFrameRateRaisesOneMessageBox) {
  std::string dir = MakeTempFolder("gui-scenario");
  ASSERT_EQ(system(("mkdir -p " + dir + "/Themes").c_str()), 0);
  // At 5 frames per second the warning comes once more than 30 frames were rendered; while
  // it shows, the same text is refused.
  WriteFile(dir + "/Themes/Default.txt", "`tb10,\ntheme`T,d,\n");
  std::string out;
  ASSERT_EQ(RunPellixBinary(
                "--headless --data " + dir + " --frames 40 --fps 5 --state " + dir + "/state.json", &out),
            0)
      << out;
  nlohmann::json state = nlohmann::json::parse(ReadFile(dir + "/state.json"));
  ASSERT_EQ(state["messages"].size(), 1u);
  EXPECT_EQ(state["messages"][0]["i"], 0);
  EXPECT_EQ(state["messages"][0]["text"], "The Framerate is below 10FPS, This may cause errors.");
  std::string log = ReadFile(dir + "/Log.txt");
  EXPECT_NE(log.find("Message[0] Created \"The Framerate is below 10FPS, This may cause errors.\""),
            std::string::npos);
}
}  // namespace
