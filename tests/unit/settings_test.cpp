// The "settings" and "deftheme" records.
#include <gtest/gtest.h>

#include <string>

#include "content/engine_file.h"
#include "test_support.h"

namespace {
// Writes small settings files into a temporary folder, has ReadEngineFile load them and checks the
// global engine and its list log. SetUp gives each test a clean engine with known defaults. Tests
// that try several independent files call Start again before the next one, since a refused value
// keeps the old one and would carry over. Read puts the header line in front, so callers pass only
// the records.
struct SettingsTest : ::testing::Test {
  std::string folder = MakeTempFolder("settings");
  // Declared after folder because members are built in that order and this one takes the path.
  ScopedFolder inFolder{folder};
  void SetUp() override { Start(); }
  // A clean engine with the shell's defaults.
  static void Start() {
    StartCleanEngine();
    Engine& e = TheEngine();
    e.windowed = 0;
    e.multiSampling = 1;
    e.fullScreenFormat = kFormatX8R8G8B8;
    e.aspect = 1.0f;
    e.deviceWidth = 800;
    e.deviceHeight = 600;
  }
  std::string Read(const std::string& lines) {
    WriteFile("settings.txt", "`tb10,\n" + lines);
    // Emptied first so that the returned text covers this read alone.
    TheEngine().ListLog[0] = '\0';
    ReadEngineFile(TheEngine(), "settings.txt");
    return TheEngine().ListLog;
  }
};

TEST_F(SettingsTest, ASettingsLineSetsEveryField) {
  struct Case {
    const char* line;
    int32_t logMode, width, height, windowed, multiSampling, quality;
    const char* errors;
  } cases[] = {
      {"settings`0,1024,768,1,0,3,", 0, 1024, 768, 1, 0, 3, ""},
      {"settings`1,abc,768,1,0,3,", 1, 800, 768, 1, 0, 3, "\nSettings File Error: Device Width"},
      {"settings`1,1024,0,1,0,3,", 1, 1024, 600, 1, 0, 3, "\nSettings File Error: Device Height"},
      {"settings`1,,,x,y,z,", 1, 800, 600, 0, 0, 0,
       "\nSettings File Error: Device Width\nSettings File Error: Device Height"},
      {"settings`7,-640,-480,2,5,99,", 7, -640, -480, 2, 5, 99, ""},  // only 0 is refused
      {"settings`  12abc, 640x,480.9,1,1,1,", 12, 640, 480, 1, 1, 1, ""},
      // Two lines: the second overrides the first.
      {"settings`1,640,480,1,1,1,\nsettings`0,1280,1024,0,0,2,", 0, 1280, 1024, 0, 0, 2, ""},
  };
  for (const Case& c : cases) {
    Start();
    std::string log = Read(std::string(c.line) + "\n");
    Engine& e = TheEngine();
    EXPECT_EQ(e.logMode, c.logMode) << c.line;
    EXPECT_EQ(e.deviceWidth, c.width) << c.line;
    EXPECT_EQ(e.deviceHeight, c.height) << c.line;
    EXPECT_EQ(e.windowed, c.windowed) << c.line;
    EXPECT_EQ(e.multiSampling, c.multiSampling) << c.line;
    EXPECT_EQ(e.quality, c.quality) << c.line;
    // A refused size takes part with its kept default: 1024 by 0 leaves the height at 600, so the
    // aspect is 1024 / 600.
    EXPECT_EQ(e.aspect, static_cast<float>(static_cast<double>(c.width) / c.height)) << c.line;
    EXPECT_EQ(log, "\nLoading File 'settings.txt'...." + std::string(c.errors) + " Done.") << c.line;
    EXPECT_EQ(e.fullScreenFormat, kFormatX8R8G8B8);
  }
}

TEST_F(SettingsTest, AspectOf1024By768IsTheFloatNearestFourThirds) {
  Read("settings`1,1024,768,1,1,0,\n");
  // The compare is exact. 4/3 has no exact float, so the stored quotient must round to the same
  // float as 4.0 / 3.0.
  EXPECT_EQ(TheEngine().aspect, static_cast<float>(4.0 / 3.0));
}

TEST_F(SettingsTest, TheFirstFieldIsReadWithALimitOf99Characters) {
  // 99 digits are read; a 100th leaves the file unreadable, so the other fields are empty.
  Read("settings`" + std::string(99, '0') + "3,1024,768,1,1,1,\n");
  EXPECT_EQ(TheEngine().deviceWidth, 800);
  EXPECT_EQ(TheEngine().windowed, 0);
  EXPECT_EQ(TheEngine().logMode, 0);
  Start();
  // 98 zeros and the 3 make exactly 99 characters, so the field reads as 3 and the fields after it
  // are found.
  Read("settings`" + std::string(98, '0') + "3,1024,768,1,1,1,\n");
  EXPECT_EQ(TheEngine().logMode, 3);
  EXPECT_EQ(TheEngine().deviceWidth, 1024);
}

TEST_F(SettingsTest, LogModeZeroStopsTheLogFileFromTheNextMessageOn) {
  CopyField(TheEngine().title, "Tobrask - Pellix");
  TheEngine().WriteLogHeader();
  Read("settings`0,1024,768,1,1,1,\ntheme`T,d,\n");
  std::string file = ReadFile("Log.txt");
  // The loading message is written before the settings line sets mode 0, so it is the last text in
  // the file. The 6 skips the marker itself.
  EXPECT_EQ(file.substr(file.find("OS----") + 6), "\nLoading File 'settings.txt'....");
  // The list log still fills.
  EXPECT_NE(std::string(TheEngine().ListLog).find("Theme 'T' Saved to Theme[0] Done."), std::string::npos);
}

TEST_F(SettingsTest, DefaultThemeKeepsTheOldIndexWhenItNamesNoTheme) {
  struct Case {
    const char* field;
    int32_t theme;
    bool error;
  } cases[] = {{"3", 3, false}, {"0", 0, false}, {"9", 9, false},
               {"10", 5, true}, {"-1", 5, true}, {"x", 0, false}};
  for (const Case& c : cases) {
    Start();
    // 5 differs from every index the cases accept, so a kept value cannot pass for a stored one.
    // 10 and -1 are refused, while x reads as 0, a valid index.
    TheEngine().currentTheme = 5;
    std::string log = Read(std::string("deftheme`") + c.field + ",\n");
    EXPECT_EQ(TheEngine().currentTheme, c.theme) << c.field;
    EXPECT_EQ(log.find("\nSettings File Error: Theme") != std::string::npos, c.error) << c.field;
  }
}

TEST_F(SettingsTest, RunfunctLinesInTheSettingsSetVariables) {
  Read("settings`1,800,600,1,1,0,\nrunfunct`WarnLevel=2;,\n");
  EXPECT_EQ(TheEngine().warnLevel, 2);
}
}  // namespace
