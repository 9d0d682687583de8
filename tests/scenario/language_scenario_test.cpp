// The player's texts in another language: what a run on the shipped content draws with a
// language and without one, how a run chooses it, and that the shipped language file
// speaks of texts the game has.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../unit/test_support.h"
#include "content/engine_file.h"
#include "content/translation.h"
#include "platform/gfx_null.h"
#include "platform/mesh_import.h"
#include "platform/scripted_input.h"
#include "program/runner_options.h"
#include "program/shell.h"
#include "script/script_variables.h"

namespace {
std::string ShippedFolder(const char* name, const std::string& settings) {
  const std::string dir = MakeTempFolder(name);
  CopyShippedContent(dir);
  WriteFile(dir + "/settings.txt",
            ReadFile(dir + "/settings.txt") + "runfunct`PannAnim=0;" + settings + ",\n");
  return dir;
}

std::string Click(int frame, int gx, int gy) {
  return std::to_string(frame) + " mouse " + std::to_string(gx * 1023 / 800) + " " +
         std::to_string(gy * 767 / 600) + "\n" + std::to_string(frame + 2) + " button 0 down\n" +
         std::to_string(frame + 4) + " button 0 up\n";
}

void CollectTexts(int64_t, void* user) {
  auto& texts = *static_cast<std::set<std::string>*>(user);
  const NullGfxFrame& f = NullGfxGetRecording()->frame;
  for (int32_t i = 0; i < f.textCount && i < kNullMaxTexts; ++i) texts.insert(f.texts[i].text);
}

// The texts drawn in a run of the shipped game that opens Help, goes back and presses
// Escape in the main menu (which asks about quitting in a message box).
std::set<std::string> DrawnTexts(const std::string& dir, const char* language) {
  ScopedFolder in(dir);
  WriteFile(dir + "/input.txt",
            Click(100, 345, 520) + Click(200, 360, 482) + "300 key 27 down\n302 key 27 up\n");
  StartCleanEngineWithoutDevice();
  SetMeshImportHelperBinary(PELLIX_BINARY);
  char error[200] = "";
  EXPECT_EQ(LoadInputScript((dir + "/input.txt").c_str(), error, sizeof(error)), 1) << error;
  RunnerOptions options{};
  options.headless = 1;
  options.frames = 340;
  options.fps = 60;
  options.seed = 1;
  CopyField(options.inputPath, (dir + "/input.txt").c_str());
  CopyField(options.language, language);
  std::set<std::string> texts;
  EXPECT_EQ(RunPellix(options, CollectTexts, &texts), 0);
  return texts;
}

// A help line, a main-menu label and a message, in German with the language chosen and
// translation on; in English without a language, with translation off, and with a
// language the game has no file for or a file it cannot read (each told in one line).
TEST(Language, TheShippedTextsAreDrawnInTheLanguageChosen) {
  const std::string german[] = {"SO WIRD GESPIELT", "Neues Spiel", "Noch einmal Esc zum Beenden",
                                "Klick oder Leertaste: Aufschlag. Enter oder Esc: Pause. F3: Engine-Tafel."};
  const std::string english[] = {"HOW TO PLAY", "New Game", "Press Escape again to quit",
                                 "Click or Space serves. Enter or Escape pauses. F3: engine panel."};
  struct Case {
    const char* name;
    const char* language;
    std::string settings;
    std::string file;  // written over Languages/de.txt when not empty
    bool inGerman;
    std::string logged;  // a log line the run must write, "" for no line of the language
  };
  const Case cases[] = {
      {"chosen", "de", "", "", true, "Language 'de': "},
      {"none chosen", "", "", "", false, ""},
      {"translation off", "de", "Translate=0;", "", false, ""},
      {"English chosen", "en", "", "", false, ""},
      {"no such language", "fr", "", "", false,
       "Language 'fr': no Languages\\fr.txt; the texts stay in English"},
      {"a file in Latin-1", "de", "", "New Game = Neues Spiel\nHelp = Hilfe f\xFCr alle\n", false,
       "Language 'de': Languages\\de.txt line 2 is not UTF-8 text; the texts stay in English"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = ShippedFolder("language", c.settings);
    if (!c.file.empty()) WriteFile(dir + "/Languages/de.txt", c.file);
    const std::set<std::string> texts = DrawnTexts(dir, c.language);
    for (const std::string& t : c.inGerman ? german : english) EXPECT_EQ(texts.count(t), 1u) << t;
    for (const std::string& t : c.inGerman ? english : german) EXPECT_EQ(texts.count(t), 0u) << t;
    const std::string log = ReadFile(dir + "/Log.txt");
    std::istringstream lines(log);
    int languageLines = 0;
    for (std::string line; std::getline(lines, line);) languageLines += line.rfind("Language", 0) == 0;
    EXPECT_EQ(languageLines, c.logged.empty() ? 0 : 1) << log;
    if (!c.logged.empty()) {
      EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    }
  }
}

// --lang and PELLIX_LANG choose the language; the locale does not reach a scripted run; a
// code that is none is a bad option.
TEST(Language, TheCommandLineAndPellixLangChooseTheLocaleDoesNotInAScriptedRun) {
  const std::string dir = ShippedFolder("language-choice", "");
  struct Case {
    std::string run;
    int status;
    bool german;
  };
  const Case cases[] = {
      {"--lang de", 0, true},
      {"--lang=de_DE.UTF-8", 0, true},
      {"", 0, false},
      {"--lang en", 0, false},
      {"ENV PELLIX_LANG=de", 0, true},
      {"ENV PELLIX_LANG=de --lang en", 0, false},
      {"ENV LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8", 0, false},
      {"--lang 'de/../x'", 2, false},
      {"ENV PELLIX_LANG=1", 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.run);
    std::remove((dir + "/Log.txt").c_str());
    std::string env, args = c.run;
    if (args.rfind("ENV ", 0) == 0) {
      const size_t end = args.find(" --");
      env = args.substr(4, end == std::string::npos ? std::string::npos : end - 4) + " ";
      args = end == std::string::npos ? "" : args.substr(end + 1);
    }
    const std::string command = "env PELLIX_LANG= " + env + "'" + PELLIX_BINARY + "' --headless --data '" +
                                dir + "' --frames 3 " + args + " 2>'" + dir + "/err.txt'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.status);
    const std::string err = ReadFile(dir + "/err.txt");
    if (c.status == 2) {
      EXPECT_NE(err.find("is not a language code"), std::string::npos) << err;
      EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
      continue;
    }
    const std::string log = ReadFile(dir + "/Log.txt");
    EXPECT_EQ(log.find("Language 'de': ") != std::string::npos, c.german) << log;
  }
}

// The English words of the shipped theme and the game's own texts a player reads: the
// theme's captions and labels that name no variable, and the texts the sources translate.
std::set<std::string> ShippedTexts() {
  std::set<std::string> texts;
  StartCleanEngine();
  Engine& e = TheEngine();
  CopyField(e.magic, "tb10");
  ReadEngineFile(e, (ShippedContent() + "/Themes/Default.txt").c_str());
  for (const Theme& theme : e.themes)
    for (const Panel& panel : theme.panels)
      for (const Widget& w : panel.widgets) {
        if (w.kind != WidgetButton && w.kind != WidgetText) continue;
        char name[sizeof(w.text)];
        CopyField(name, w.text);
        const bool variable =
            GetScriptValue(e, w.text) != kUnknownValue || GetScriptString(e, name, sizeof(name));
        if (!variable && std::strcmp(w.text, "fps") != 0) texts.insert(w.text);
      }
  const std::regex said(R"re((?:Translate\(\s*e\s*,|PlayerText\()\s*"((?:[^"\\]|\\.)*)")re");
  const std::string src = std::string(PELLIX_SOURCE_DIR) + "/src";
  FILE* list = popen(("find '" + src + "' -name '*.cpp'").c_str(), "r");
  char path[1024];
  while (list && std::fgets(path, sizeof(path), list)) {
    path[std::strcspn(path, "\n")] = '\0';
    const std::string source = ReadFile(path);
    for (std::sregex_iterator m(source.begin(), source.end(), said), end; m != end; ++m) {
      std::string text;
      const std::string quoted = (*m)[1];
      for (size_t i = 0; i < quoted.size(); ++i)
        text += quoted[i] == '\\' && i + 1 < quoted.size() ? quoted[++i] : quoted[i];
      texts.insert(text);
    }
  }
  if (list) pclose(list);
  return texts;
}

// Every entry of the shipped German file is a text the game shows (a renamed label leaves
// an entry behind), every such text with a letter in it has one (a new label is noticed),
// and the file reads without a bad line.
TEST(Language, TheShippedGermanFileAndTheShippedTextsMatch) {
  const std::set<std::string> shipped = ShippedTexts();
  ASSERT_GT(shipped.size(), 100u);
  ASSERT_EQ(shipped.count("Board Editor"), 1u);  // the theme
  ASSERT_EQ(shipped.count("Left Shift"), 1u);    // a table of the sources
  std::ifstream file(ShippedContent() + "/Languages/de.txt");
  std::set<std::string> entries;
  int number = 0;
  for (std::string line; std::getline(file, line);) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    const size_t separator = line.find(" = ");
    ASSERT_NE(separator, std::string::npos) << "line " << number;
    const std::string english = line.substr(0, separator);
    EXPECT_EQ(shipped.count(english), 1u) << "line " << number << ": no text \"" << english << "\" is shown";
    entries.insert(english);
  }
  for (const std::string& t : shipped)
    if (std::regex_search(t, std::regex("[A-Za-z]{2}"))) {
      EXPECT_EQ(entries.count(t), 1u) << "no German for \"" << t << "\"";
    }

  StartCleanEngine();
  ScopedFolder in(MakeTempFolder("language-file"));
  TheEngine().ListLog[0] = '\0';
  const std::string text = ReadFile(ShippedContent() + "/Languages/de.txt");
  EXPECT_EQ(ReadLanguageText(TheEngine(), "de", "de.txt", text.data(), text.size()),
            static_cast<int>(entries.size()));
  EXPECT_EQ(std::string(TheEngine().ListLog).find(" line "), std::string::npos) << TheEngine().ListLog;
}
}  // namespace
