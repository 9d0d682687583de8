// The script variables: names, the fields they map to and the conversions scripts see.
#include "script/script_variables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "content/action_text.h"
#include "test_support.h"

namespace {
// Scripts reach engine state by name, and these tests hold each name against the field behind it.
// Numbers go through GetScriptValue and SetScriptValue, texts through GetScriptString and
// SetScriptString. A setter returns 1 when it knows the name, even if it then refuses the number,
// and 0 when it does not; the numeric getter answers an unknown name with kUnknownValue. The
// engine is shared, so the fixture resets it before each test, and the expected starting values
// rest on that reset.
struct ScriptVariablesTest : ::testing::Test {
  void SetUp() override { StartCleanEngine(); }
  // Carries the name in and the text out, since GetScriptString replaces the one with the other in
  // place.
  char buffer[kWorkBufferSize];
  // GetScriptString on a name; the buffer's text afterwards.
  std::string ReadString(const char* name, int32_t* result = nullptr) {
    CopyField(buffer, name);
    int32_t r = GetScriptString(TheEngine(), buffer, sizeof(buffer));
    if (result) *result = r;
    // Returned as a std::string copy, so a later read that reuses the buffer does not change an
    // earlier result.
    return buffer;
  }
};

// Each pointer leads straight to the engine's field, and two rows share gamemode because g is an
// alias of it.
TEST_F(ScriptVariablesTest, IntegerNamesMapOntoTheirFieldsIgnoringCase) {
  Engine& e = TheEngine();
  struct Case {
    const char* name;
    int32_t* field;
  } cases[] = {
      {"Score", &e.score},         {"LIVES", &e.lives},     {"gamemode", &e.gamemode},
      {"g", &e.gamemode},          {"Quality", &e.quality}, {"mousespeed", &e.mousespeed},
      {"WarnLevel", &e.warnLevel}, {"in_pan", &e.inPan},    {"M.TYPE", &e.mType},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SetScriptValue(e, 123456, c.name), 1) << c.name;
    EXPECT_EQ(*c.field, 123456) << c.name;
    *c.field = -77;
    // The field was changed behind the setter's back. A plain write and read by name would also
    // pass if both used the same wrong field.
    EXPECT_EQ(GetScriptValue(e, c.name), -77) << c.name;
  }
  // No clamping of plain integers.
  SetScriptValue(e, 99, "Quality");
  EXPECT_EQ(e.quality, 99);
}

TEST_F(ScriptVariablesTest, MousespeedStartsAt50) {
  EXPECT_EQ(GetScriptValue(TheEngine(), "Mousespeed"), 50);
}

TEST_F(ScriptVariablesTest, NamesThatAreNoVariables) {
  // Near misses of real names: stray spaces, a letter missing or added, a panel number past 13 or
  // with a leading zero, and HSName, which is a string variable and so unknown to the numeric
  // calls.
  const char* names[] = {"Score ", " Score", "Scor",   "Scores", "p14",  "p00",
                         "p1 ",    "",       "HSName", "cam",    "cam.w"};
  for (const char* name : names) {
    EXPECT_EQ(GetScriptValue(TheEngine(), name), kUnknownValue) << '"' << name << '"';
    EXPECT_EQ(SetScriptValue(TheEngine(), 5, name), 0) << '"' << name << '"';
  }
  // Shows that none of the names close to "Score" wrote the 5 through a loose match.
  EXPECT_EQ(TheEngine().score, 0);
}

TEST_F(ScriptVariablesTest, PanelsOfTheCurrentTheme) {
  Engine& e = TheEngine();
  EXPECT_EQ(SetScriptValue(e, 1, "P3"), 1);
  EXPECT_EQ(e.themes[0].panels[3].open, 1);
  EXPECT_EQ(GetScriptValue(e, "p3"), 1);
  EXPECT_EQ(SetScriptValue(e, 5, "p13"), 1);
  EXPECT_EQ(e.themes[0].panels[13].open, 5);  // stored as it is; only 1 shows the panel
  // The theme current at the time of the call.
  e.currentTheme = 4;
  // Panel 3 was opened in theme 0 only, so the same name now reads the closed panel of theme 4.
  EXPECT_EQ(GetScriptValue(e, "p3"), 0);
  SetScriptValue(e, 1, "p0");
  EXPECT_EQ(e.themes[4].panels[0].open, 1);
  EXPECT_EQ(e.themes[0].panels[0].open, 0);
}

// Both directions normalise: 5 is stored as 1, and a raw 200 put into the field is still read as
// 1.
TEST_F(ScriptVariablesTest, ByteFlagsReadOneForAnyNonZeroValue) {
  Engine& e = TheEngine();
  struct Case {
    const char* name;
    uint8_t* field;
  } cases[] = {{"PannAnim", &e.pannAnim},
               {"AQuality", &e.aQuality},
               {"LoopCheck", &e.loopCheck},
               {"paused", &e.paused}};
  for (const Case& c : cases) {
    EXPECT_EQ(SetScriptValue(e, 5, c.name), 1) << c.name;
    EXPECT_EQ(*c.field, 1) << c.name;
    EXPECT_EQ(GetScriptValue(e, c.name), 1) << c.name;
    *c.field = 200;
    EXPECT_EQ(GetScriptValue(e, c.name), 1) << c.name;
    SetScriptValue(e, 0, c.name);
    EXPECT_EQ(*c.field, 0) << c.name;
  }
}

TEST_F(ScriptVariablesTest, CameraFloatsTruncateTowardZero) {
  Engine& e = TheEngine();
  struct Case {
    float stored;
    int32_t read;
  } cases[] = {{2.9f, 2},   {-2.9f, -2},       {0.5f, 0},
               {30.0f, 30}, {3e9f, INT32_MAX}, {-3e9f, INT32_MIN}};  // beyond 32 bits: saturated
  for (const Case& c : cases) {
    e.camera.y = c.stored;
    EXPECT_EQ(GetScriptValue(e, "cam.y"), c.read) << c.stored;
  }
  SetScriptValue(e, -7, "cam.x");
  SetScriptValue(e, 12, "CAM.Z");
  // Writing cam.x or cam.z lands in camMoveX and camMoveZ, not in the camera itself, whereas
  // reading cam.y above comes from the camera's own field.
  EXPECT_FLOAT_EQ(e.camMoveX, -7.0f);
  EXPECT_FLOAT_EQ(e.camMoveZ, 12.0f);
  // A float cannot hold 2147483647 and rounds it up to 2^31, one more than int32_t can take, so
  // reading it back has to saturate.
  SetScriptValue(e, INT32_MAX, "cam.y");  // stored as 2147483648.0
  EXPECT_EQ(GetScriptValue(e, "cam.y"), INT32_MAX);
}

TEST_F(ScriptVariablesTest, EMSpeedIsTheMouseSpeedFactorInHundredths) {
  Engine& e = TheEngine();
  EXPECT_EQ(SetScriptValue(e, 150, "EMSpeed"), 1);
  EXPECT_FLOAT_EQ(e.mouse.speed, 1.5f);
  e.mouse.speed = 0.75f;
  EXPECT_EQ(GetScriptValue(e, "EMSpeed"), 75);
  // The factor is stored as a float of about 21474836. A hundred times that rounds to 2147483648.0
  // in single precision, which saturates to the value expected here.
  SetScriptValue(e, INT32_MAX, "EMSpeed");
  EXPECT_EQ(GetScriptValue(e, "EMSpeed"), INT32_MAX);
}

TEST_F(ScriptVariablesTest, BoardIndexesRefuseValuesOutsideTheirRange) {
  Engine& e = TheEngine();
  struct Case {
    const char* name;
    int32_t value;
    int32_t after;  // starting from 5
  } cases[] = {
      {"in_board", 38, 38},  {"in_board", 39, 5},   {"in_board", -1, 5},    {"in_board", 0, 0},
      {"in_boardset", 8, 8}, {"in_boardset", 9, 5}, {"in_boardset", -1, 5},
  };
  for (const Case& c : cases) {
    // Both indexes go back to 5 before each row, so a refused value shows as an unchanged 5.
    e.inBoard = e.inBoardset = 5;
    // The result is 1 even for a refused value such as 39: it says that the name is known, not
    // that the value was stored.
    EXPECT_EQ(SetScriptValue(e, c.value, c.name), 1) << c.name << " " << c.value;
    EXPECT_EQ(GetScriptValue(e, c.name), c.after) << c.name << " " << c.value;
  }
}

TEST_F(ScriptVariablesTest, VolumesStartAt80And60AndKeepWithin0To100) {
  Engine& e = TheEngine();
  EXPECT_EQ(GetScriptValue(e, "SoundVolume"), 80);
  EXPECT_EQ(GetScriptValue(e, "musicvolume"), 60);
  const struct {
    int32_t value, after;  // starting from 50
  } cases[] = {{0, 0}, {100, 100}, {101, 50}, {-1, 50}, {37, 37}};
  for (const char* name : {"SoundVolume", "MusicVolume"}) {
    for (const auto& c : cases) {
      // Puts the volume back to 50 first, so that a refused 101 or -1 is told apart from one
      // clamped to 100 or 0.
      SetScriptValue(e, 50, name);
      EXPECT_EQ(SetScriptValue(e, c.value, name), 1) << name << " " << c.value;
      EXPECT_EQ(GetScriptValue(e, name), c.after) << name << " " << c.value;
    }
  }
  // 37 is the last row of the table, so both volumes are left at it when the loops end.
  EXPECT_EQ(e.soundVolume, 37);  // the field the effects are played at
  EXPECT_EQ(e.musicVolume, 37);
}

TEST_F(ScriptVariablesTest, HSNameIsCaseSensitiveAndCutToItsField) {
  int32_t result = -1;
  // Unlike the numeric names, string names must match in case.
  EXPECT_EQ(SetScriptString(TheEngine(), "hsname", "lower"), 0);
  EXPECT_EQ(ReadString("hsname", &result), "hsname");  // buffer left as it was
  EXPECT_EQ(result, 0);
  EXPECT_EQ(SetScriptString(TheEngine(), "HSName", "A name far longer than nineteen"), 1);
  // 19 characters are kept and the rest is dropped without an error.
  EXPECT_STREQ(TheEngine().hsName, "A name far longer t");
  EXPECT_EQ(ReadString("HSName", &result), "A name far longer t");
  EXPECT_EQ(result, 1);
}

TEST_F(ScriptVariablesTest, OActIsTheSelectedObjectsAction) {
  Engine& e = TheEngine();
  // The two checks that follow need an index that selects no object: reading then gives a fixed
  // text, and writing is refused.
  ASSERT_GE(e.selectedObject, kMaxObjects);  // nothing selected after a reset
  EXPECT_EQ(ReadString("OAct"), "No Object Selected");
  EXPECT_EQ(SetScriptString(e, "OAct", "Ball;"), 0);

  e.inBoardset = 2;
  e.inBoard = 3;
  e.selectedObject = 7;
  // The object is found through all three indexes, board set 2, board 3 and object 7, so each has
  // to be set before the name is read.
  Object& o = e.world.boardsets[2].boards[3].objects[7];
  SetActionText(o, "Dest;NFNL;50Points;");
  EXPECT_EQ(ReadString("OAct"), "Dest;NFNL;50Points;");
  std::string longAct(70, 'a');
  EXPECT_EQ(SetScriptString(e, "OAct", longAct.c_str()), 1);
  // Of the 70 characters given, 49 are kept.
  EXPECT_EQ(std::string(o.act), std::string(49, 'a'));
  e.selectedObject = 1000;
  EXPECT_EQ(ReadString("OAct"), "No Object Selected");
}

TEST_F(ScriptVariablesTest, BoardsetNameIsReadOnly) {
  Engine& e = TheEngine();
  e.inBoardset = 1;
  // Three stages follow: an unused set, a used set without a name, and a named one. Each gives its
  // own text.
  EXPECT_EQ(ReadString("Boardset.name"), "Board Not Available");
  e.world.boardsets[1].used = 1;
  EXPECT_EQ(ReadString("Boardset.name"), "No Name");
  CopyField(e.world.boardsets[1].name, "Castle");
  EXPECT_EQ(ReadString("Boardset.name"), "Castle");
  EXPECT_EQ(SetScriptString(e, "Boardset.name", "Other"), 0);
  EXPECT_STREQ(e.world.boardsets[1].name, "Castle");
  EXPECT_EQ(ReadString("boardset.name"), "boardset.name");
}

// The listing (the state dump's "vars" and "strings") comes from the tables themselves:
// every variable once, the alias g of Gamemode left out, and every listed name reads.
TEST_F(ScriptVariablesTest, TheListingNamesEveryVariableOnceWithoutAliases) {
  Engine& e = TheEngine();
  std::vector<std::string> numeric, strings;
  // The callback is a plain function pointer and cannot capture, so the vector travels through the
  // user argument.
  ForEachNumericVariable(
      [](void* user, const char* name) { static_cast<std::vector<std::string>*>(user)->push_back(name); },
      &numeric);
  ForEachStringVariable(
      [](void* user, const char* name) { static_cast<std::vector<std::string>*>(user)->push_back(name); },
      &strings);
  const std::vector<std::string> expected = {
      "Score",    "Lives",       "cam.x",   "cam.y",    "cam.z",     "Gamemode",  "Quality",
      "AQuality", "Mousespeed",  "EMSpeed", "PannAnim", "LoopCheck", "WarnLevel", "in_pan",
      "in_board", "in_boardset", "m.type",  "paused",   "Lighting"};
  // Only the presence of these names is required; the listing may hold further numeric variables.
  for (const std::string& name : expected)
    EXPECT_NE(std::find(numeric.begin(), numeric.end(), name), numeric.end()) << name;
  EXPECT_EQ(std::find(numeric.begin(), numeric.end(), "g"), numeric.end());
  for (const std::string& name : numeric) {
    EXPECT_NE(GetScriptValue(e, name.c_str()), kUnknownValue) << name;
    EXPECT_EQ(std::count(numeric.begin(), numeric.end(), name), 1) << name;
  }
  // Compared as a whole, so a new string variable or a changed order has to be entered here too.
  EXPECT_EQ(strings, (std::vector<std::string>{"HSName", "OAct", "Boardset.name", "HSPlace.text"}));
  for (const std::string& name : strings) {
    int32_t result = 0;
    ReadString(name.c_str(), &result);
    // Holds straight after a reset as well: OAct with no object selected still counts as read,
    // because its fixed text is an answer.
    EXPECT_EQ(result, 1) << name;
  }
}
}  // namespace
