// Start-up reads settings.txt and Themes\Default.txt before the window exists: what the
// log and the state file show of them.
#include <gtest/gtest.h>

#include <string>

#include "../unit/test_support.h"
#include "core/support_address.h"

namespace {
std::string LogHeader() {
  // The text ends without a line break; the caller adds the one that starts the next log entry.
  return std::string("----This is the log file for Tobrask - Pellix----\n") +
         "----If there are any problems with Tobrask - Pellix Please send this file to " + kSupportAddress +
         " along with any other information about your computer/software/OS----";
}

TEST(ScriptsScenario, LogModeZeroLeavesTheHeaderAndTheSettingsLineOnly) {
  std::string dir = MakeTempFolder("scripts-scenario");
  // The leading 0 is the log mode, followed by width and height; the two 1s show up as windowed
  // and multiSampling, and the final 2 as Quality.
  WriteFile(dir + "/settings.txt", "Settings\n`tb10,\nsettings`0,1024,768,1,1,2,\n");
  ASSERT_EQ(system(("mkdir -p " + dir + "/Themes").c_str()), 0);
  WriteFile(dir + "/Themes/Default.txt", "`tb10,\ntheme`T,d,\npan`0,0,800,600,,,\n");
  std::string out;
  ASSERT_EQ(RunPellixBinary("--headless --data " + dir + " --frames 2 --state " + dir + "/state.json", &out),
            0)
      << out;
  // Compares the whole log, so one extra line fails. Logging stops once the settings line has been
  // read: the header and the start of the loading line are already written by then, while the "
  // Done." that would end it never appears.
  EXPECT_EQ(ReadFile(dir + "/Log.txt"), LogHeader() + "\nLoading File 'settings.txt'....");
  std::string state = ReadFile(dir + "/state.json");
  // The aspect is 1024 / 768 as a single-precision float, hence 1.33333337. Matching the members
  // as one string also fixes their order in the state file.
  EXPECT_NE(state.find("\"deviceWidth\":1024,\"deviceHeight\":768,\"aspect\":1.33333337,"
                       "\"windowed\":1,\"multiSampling\":1,\"logMode\":0"),
            std::string::npos)
      << state.substr(0, 800);
  EXPECT_NE(state.find("\"Quality\":2"), std::string::npos);
}

TEST(ScriptsScenario, RunfunctLinesOfTheThemeShowInTheState) {
  std::string dir = MakeTempFolder("scripts-scenario");
  WriteFile(dir + "/settings.txt", "`tb10,\nsettings`1,800,600,1,0,0,\ndeftheme`2,\n");
  ASSERT_EQ(system(("mkdir -p " + dir + "/Themes").c_str()), 0);
  // The runfunct lines take effect in file order: Score becomes 250 first, so 250 >= 200 holds and
  // Lives goes from 0 to 3. The last line calls a function the start-up does not know, which is
  // logged and does not end the run.
  WriteFile(dir + "/Themes/Default.txt",
            "`tb10,\ntheme`T,d,\n"
            "runfunct`WarnLevel=4;Score=250;,\n"
            "runfunct`if(Score>=200){Lives+=3;};,\n"
            "runfunct`funct(save);,\n");
  std::string out;
  ASSERT_EQ(RunPellixBinary("--headless --data " + dir + " --frames 1 --state " + dir + "/state.json", &out),
            0)
      << out;
  std::string state = ReadFile(dir + "/state.json");
  for (const char* member : {"\"WarnLevel\":4", "\"Score\":250", "\"Lives\":3",
                             "\"currentTheme\":0"})  // the first frame always shows theme 0
    EXPECT_NE(state.find(member), std::string::npos) << member << "\n" << state.substr(0, 800);
  std::string log = ReadFile(dir + "/Log.txt");
  // One unbroken string from the settings file to "Creating Window..." proves that both files are
  // read before the window, with nothing logged in between. The log spells the theme path with a
  // backslash although the file was written under Themes/.
  EXPECT_NE(log.find("\nLoading File 'settings.txt'.... Done.\nLoading File 'Themes\\Default.txt'...."
                     "\nTheme 'T' Saved to Theme[0]\nFunction 'funct(save);' unknown Done."
                     "\nCreating Window..."),
            std::string::npos)
      << log;
}

// Neither settings.txt nor a theme exists here; both are reported in the log and the program still
// exits with 0.
TEST(ScriptsScenario, WithoutSettingsTheDefaultsStand) {
  std::string dir = MakeTempFolder("scripts-scenario");
  std::string out;
  ASSERT_EQ(RunPellixBinary("--headless --data " + dir + " --frames 1 --state " + dir + "/state.json", &out),
            0)
      << out;
  std::string log = ReadFile(dir + "/Log.txt");
  // The missing settings file brings two messages on one line, not found and then the version
  // notice, before the theme is tried.
  EXPECT_NE(log.find("\nLoading File 'settings.txt'.... File not found or unopenable. File "
                     "'settings.txt' made for 'Unknown-'Please convert to Tobrask Engine Version "
                     "1.0 Format\nLoading File 'Themes\\Default.txt'.... File not found"),
            std::string::npos)
      << log;
  std::string state = ReadFile(dir + "/state.json");
  // The aspect is 1, not 800 / 600 = 1.33: the default is not worked out from the default size,
  // whereas the 1024 x 768 run above shows a computed ratio.
  EXPECT_NE(state.find("\"deviceWidth\":800,\"deviceHeight\":600,\"aspect\":1,\"windowed\":0,"
                       "\"multiSampling\":1,\"logMode\":1"),
            std::string::npos)
      << state.substr(0, 800);
}
}  // namespace
