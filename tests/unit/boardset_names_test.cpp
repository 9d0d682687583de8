// The names board sets go by: a taken name gets a number, the editor's copy "(edited)",
// each cut to leave room for its suffix, never inside a UTF-8 character.
#include <gtest/gtest.h>

#include <cstring>

#include "content/boardset_names.h"
#include "test_support.h"

namespace {
TEST(BoardsetNames, SuffixesFitTheNameField) {
  struct Case {
    const char* name;
    const char* edited;
    const char* second;
  };
  const Case cases[] = {
      {"Tutorial", "Tutorial (edited)", "Tutorial (2)"},
      {"Nineteen characters", "Nineteen c (edited)", "Nineteen charac (2)"},
      {"Tutorial (edited)", "Tutorial (edited)", "Tutorial (edite (2)"},
      // "é" is two bytes; the cut falls between them and moves before the first.
      {"Caf\xc3\xa9 Caf\xc3\xa9 Caf\xc3\xa9", "Caf\xc3\xa9 Caf (edited)", "Caf\xc3\xa9 Caf\xc3\xa9 Caf (2)"},
  };
  for (const Case& c : cases) {
    BoardsetName edited, second;
    EditedCopyName(c.name, edited);
    NumberedBoardsetName(c.name, 2, second);
    EXPECT_LT(std::strlen(edited), sizeof(BoardsetName)) << c.name;
    EXPECT_LT(std::strlen(second), sizeof(BoardsetName)) << c.name;
    EXPECT_STREQ(second, c.second) << c.name;
    EXPECT_STREQ(edited, c.edited) << c.name;
  }
}

TEST(BoardsetNames, EverySetOfOneNameGetsItsOwn) {
  StartCleanEngine();
  World& w = TheEngine().world;
  for (int32_t i = 0; i < kMaxBoardsets; ++i) {
    CopyField(w.boardsets[i].name, i == 2 ? "Set (2)" : "Set");
    w.boardsets[i].used = 1;
    EXPECT_EQ(GiveBoardsetOwnName(w, i), i == 0 ? 0 : 1) << i;  // set 1 took "Set (2)" first
  }
  const char* expected[kMaxBoardsets] = {"Set",     "Set (2)", "Set (2) (2)", "Set (3)", "Set (4)",
                                         "Set (5)", "Set (6)", "Set (7)",     "Set (8)", "Set (9)"};
  for (int32_t i = 0; i < kMaxBoardsets; ++i) EXPECT_STREQ(w.boardsets[i].name, expected[i]) << i;
}
}  // namespace
