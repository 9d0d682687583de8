// The registry of the Engine's fields: no plain field of the Engine is left out of every
// role by accident. The fields are read from the Engine's own declaration, so a field
// added there without a row, or without a word here on why it needs none, fails.
#include "core/engine_fields.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "test_support.h"

namespace {
// The plain fields that have no role, and why: none of them is reached by a name, put
// back by a replay, kept for the player or written to the state file.
const struct {
  const char* field;
  const char* why;
} kNoRole[] = {
    {"fullScreenFormat", "the device's pixel format, set at start-up"},
    {"title", "the window's title, set at start-up"},
    {"magic", "the engine files' mark, noted as they are read"},
    {"supportAddress", "a fixed text the log header names"},
    {"paddleFromX", "lives within one object pass"},
    {"paddleBackX", "lives within one object pass"},
    {"boardFirstPass", "set by a board start, cleared by the pass after it"},
    {"pointerOnGui", "worked out by each GUI frame from the panels it drew"},
    {"pressOnGui", "worked out by the GUI frame while the button is held"},
    {"enteredFrame", "scripts read it as the variable Entered"},
    {"lastHighScore", "the high-score screen's mark of the entry AddHS made last"},
    {"lastHighScoreSet", "the high-score screen's mark of the entry AddHS made last"},
    {"catchText", "the caught bonus named over the paddle: the picture only"},
    {"catchFrames", "the caught bonus named over the paddle: the picture only"},
    {"work", "the interpreter's scratch texts"},
    {"listLogDisplay", "the list log as drawn"},
    {"gfxInterface", "the device's own state"},
    {"gfxDevice", "the device's own state"},
    {"loadingCounter", "the loading screen's count"},
    {"keys", "a replay's \"state keys\" line of its own"},
    {"prevKeys", "a replay's \"state keys\" line of its own"},
    {"keyCapture", "the key binding screen's wait for a key"},
    {"keyCaptureFrame", "the key binding screen's wait for a key"},
    {"padRestX", "the gamepad's motion not yet whole pixels"},
    {"padRestY", "the gamepad's motion not yet whole pixels"},
};

// The names of the Engine's members of a plain type (numbers, bytes, texts and their
// arrays), from the declaration in core/engine.h.
std::set<std::string> PlainEngineFields() {
  std::istringstream in(ReadFile(std::string(PELLIX_SOURCE_DIR) + "/src/core/engine.h"));
  const std::regex declaration(R"(^\s*(int32_t|uint8_t|float|int64_t|uint32_t|uint64_t|char)\s+([^;(*]+);)");
  const std::regex name(R"(([A-Za-z_][A-Za-z0-9_]*)\s*(\[[^\]]*\]\s*)*(,|$))");
  std::set<std::string> fields;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("struct Engine {", 0) == 0) inside = true;
    if (!inside) continue;
    if (line.rfind("};", 0) == 0) break;
    line = line.substr(0, line.find("//"));
    std::smatch m;
    if (!std::regex_search(line, m, declaration)) continue;
    const std::string names = m[2];
    for (auto it = std::sregex_iterator(names.begin(), names.end(), name); it != std::sregex_iterator(); ++it)
      fields.insert((*it)[1]);
  }
  return fields;
}

// The Engine member each row reaches ("camera" for camera.y).
std::set<std::string> MembersWithRows() {
  std::set<std::string> members;
  int32_t count = 0;
  const EngineField* rows = EngineFieldRows(&count);
  for (int32_t i = 0; i < count; ++i) {
    if (!rows[i].member) continue;
    const std::string path = rows[i].member;
    members.insert(path.substr(0, path.find_first_of(".[")));
  }
  return members;
}

TEST(EngineFields, EveryPlainFieldHasARoleOrAReasonForNone) {
  const std::set<std::string> fields = PlainEngineFields();
  ASSERT_GT(fields.size(), 100u) << "the Engine's declaration was not read";
  const std::set<std::string> rows = MembersWithRows();
  std::set<std::string> none;
  for (const auto& n : kNoRole) {
    none.insert(n.field);
    EXPECT_TRUE(fields.count(n.field))
        << n.field << " is no plain field of the Engine: take it out of kNoRole";
    EXPECT_FALSE(rows.count(n.field)) << n.field << " has a row: take it out of kNoRole";
  }
  for (const std::string& field : fields)
    EXPECT_TRUE(rows.count(field) || none.count(field))
        << "Engine::" << field << " is in no role: give it a row in src/core/engine_fields.cpp (a script "
        << "variable, a replay state or setting, an option or dumped), or name it in kNoRole here with why";
}
}  // namespace
