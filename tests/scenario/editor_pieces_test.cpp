// Every piece the shipped editor lists survives being placed, kept (fix.), saved and read
// back: each template gets a default action, from its object file or the built-in table.
// And a template's own "action" record wins over the table.
#include <gtest/gtest.h>

#include <dirent.h>

#include <cstring>
#include <map>
#include <string>

#include "../unit/test_support.h"
#include "content/board_file.h"
#include "content/engine_file.h"
#include "game/editor_messages.h"
#include "game/object_pass.h"

namespace {
std::string Objects() { return ShippedContent() + "/Objects"; }

void ReadShippedTemplates(Engine& e) {
  DIR* dir = opendir(Objects().c_str());
  ASSERT_NE(dir, nullptr);
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name.size() > 4 && name.substr(name.size() - 4) == ".wob")
      ReadEngineFile(e, (Objects() + "/" + name).c_str());
  }
  closedir(dir);
}

void RunEditorMessage(Engine& e, const char* message) {
  CopyField(e.MessageQueue, message);
  RunEditorMessages(e);
  e.MessageQueue[0] = '\0';
}

TEST(EditorPieces, EveryShippedPieceSurvivesKeepSaveAndReload) {
  std::string dir = MakeTempFolder("pieces");
  ScopedFolder in(dir);
  ASSERT_EQ(std::system("mkdir -p Boards"), 0);
  StartCleanEngine();
  Engine& e = TheEngine();
  ReadShippedTemplates(e);
  Boardset& set = e.world.boardsets[0];
  set.used = 1;
  CopyField(set.name, "Pieces");
  set.boards[0].used = 1;
  CopyField(set.boards[0].name, "All");
  e.inBoardset = 0;
  e.inBoard = 0;

  // Placed as the editor places a piece: the template's name and its default action, one
  // piece a column away from the last, on a row that holds nothing else.
  std::map<std::string, std::string> placed;
  int32_t i = 0;
  for (const ObjectTemplate& t : e.world.objectstore) {
    if (t.used != 1) continue;
    Object& o = set.boards[0].objects[i];
    CopyField(o.name, t.name);
    o.x = static_cast<float>(1 + i);
    o.z = 10.0f;
    EXPECT_EQ(SetDefaultAction(e, t.name, i), 1) << t.name << " has no default action";
    EXPECT_STRNE(o.act, "") << t.name;
    placed[t.name] = o.act;
    ++i;
  }
  ASSERT_GE(placed.size(), 18u);
  RunEditorMessage(e, "fix.");
  WriteBoardFile(e, "Boardsaved", 0);

  StartCleanEngine();
  CopyField(TheEngine().magic, "tb10");
  ReadBoardFile(TheEngine(), "Boards\\Boardsaved.brd");
  std::map<std::string, std::string> loaded;
  for (const Object& o : TheEngine().world.boardsets[0].boards[0].objects)
    if (o.used) loaded[o.name] = o.act;
  for (const auto& [name, act] : placed) {
    ASSERT_TRUE(loaded.count(name)) << name << " was lost";
    EXPECT_EQ(loaded[name], act) << name;
  }
}

TEST(EditorPieces, ATemplatesOwnActionWinsOverTheBuiltInTable) {
  std::string dir = MakeTempFolder("action");
  ScopedFolder in(dir);
  WriteFile("Gizmo.wob",
            "A new kind and a wall that acts otherwise\n`tb10,\n"
            "object`Gizmo,A modder's block,\naction`Dest;NFNL;30Points;,\n"
            "object`Wall,A wall that breaks,\naction`Dest;NFNL;,\n"
            "object`Plain,No action record,\n");
  StartCleanEngine();
  Engine& e = TheEngine();
  ReadEngineFile(e, "Gizmo.wob");
  e.world.boardsets[0].used = 1;
  e.world.boardsets[0].boards[0].used = 1;
  const char* act = e.world.boardsets[0].boards[0].objects[0].act;
  struct Case {
    const char* name;
    int32_t result;
    const char* act;
  };
  const Case cases[] = {
      {"gizmo", 1, "Dest;NFNL;30Points;"},  // names compare without regard to case
      {"Wall", 1, "Dest;NFNL;"},
      {"Block", 1, "Dest;NFNL;50Points;"},  // no template of its own: the table
      {"Plain", 0, "Dest;NFNL;50Points;"},  // neither: refused, the action stays
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SetDefaultAction(e, c.name, 0), c.result) << c.name;
    EXPECT_STREQ(act, c.act) << c.name;
  }
}
}  // namespace
