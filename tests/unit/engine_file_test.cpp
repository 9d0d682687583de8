// The engine text reader: header and magic, keywords, records, limits and log lines.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "content/engine_file.h"
#include "script/script_variables.h"
#include "test_support.h"

namespace {
// Small engine files are written to a temporary folder, run through ReadEngineFile and checked by
// what reached theme 0, the object templates, the script variables and the list log. Most tests go
// through Read, which empties the list log first, so the text it returns belongs to one read. The
// engine itself is shared and keeps its state between reads. Tables of cases therefore call
// StartCleanEngine before each case, while the tests about a second file read twice without it on
// purpose.
const std::string kHeader = "A header\nof two lines`tb10,rest of the header line\n";

struct EngineFileTest : ::testing::Test {
  std::string folder = MakeTempFolder("engine-file");
  // Must stay below folder: members are initialised in the order they are declared, and this one
  // takes the finished path.
  ScopedFolder inFolder{folder};
  void SetUp() override { StartCleanEngine(); }
  // Reads the text as an engine file; what the list log received.
  std::string Read(const std::string& text, const char* name = "file.txt") {
    WriteFile(name, text);
    // A test may read several files; without this the returned text would still hold what the
    // earlier read logged.
    TheEngine().ListLog[0] = '\0';
    ReadEngineFile(TheEngine(), name);
    return TheEngine().ListLog;
  }
  // These helpers return references into the live engine, so a check can follow a read directly,
  // and a test can also set a slot up by hand before one.
  Theme& Theme0() { return TheEngine().themes[0]; }
  Panel& PanelOf(int32_t i) { return TheEngine().themes[0].panels[i]; }
  ObjectTemplate& Template(int32_t i) { return TheEngine().world.objectstore[i]; }
};

TEST_F(EngineFileTest, AThemeFileFillsThemePanelsAndWidgets) {
  // kHeader has a line break before its first backtick and more text after the magic's comma;
  // neither may disturb the first keyword.
  std::string log = Read(kHeader +
                         "theme`Main,The main theme,\n"
                         "pan`10,20.5,300,400,pann,p1=1;,\n"
                         "\tb`1,2,3,4,p0=0;Gamemode=1;,Start,\n"
                         "\tt`5,6,7,8,Score,\n"
                         "\tp`0,0,10,10,logo,\n"
                         "\ts`1,1,2,2,10,Quality,\n"
                         "\toptbox`1,1,2,2,Low.High.,Quality,\n"
                         "\to`1,1,2,2,hslist,Scores,frame,\n"
                         "\ttextbox`1,1,2,2,Name,\n"
                         "\tchkbox`1,1,2,2,PannAnim,\n"
                         "pan`0,0,800,600,,,\n");
  // Only the theme and pan lines are logged; the eight widget lines between them fill their slots
  // in silence.
  EXPECT_EQ(log,
            "\nLoading File 'file.txt'....\nTheme 'Main' Saved to Theme[0]"
            "\nPan Saved to Theme[0].Pannel[0]\nPan Saved to Theme[0].Pannel[1] Done.");
  EXPECT_STREQ(Theme0().name, "Main");
  EXPECT_STREQ(Theme0().desc, "The main theme");
  EXPECT_EQ(Theme0().used, 0);  // the reader never marks a theme
  Panel& p = PanelOf(0);
  EXPECT_EQ(p.used, 1);
  // The four numbers are left, top, right and bottom, and each goes to both home and cur, so the
  // panel starts at its home place.
  EXPECT_FLOAT_EQ(p.home.top, 20.5f);
  EXPECT_FLOAT_EQ(p.cur.top, 20.5f);
  EXPECT_FLOAT_EQ(p.home.bottom, 400.0f);
  EXPECT_FLOAT_EQ(p.cur.right, 300.0f);
  EXPECT_STREQ(p.image, "pann");
  EXPECT_STREQ(p.script, "p1=1;");
  EXPECT_EQ(p.open, 0);

  // The fields after the four numbers differ by keyword. A button has its script before its text,
  // a spinner has its number and then its script, a textbox's only field is text, and a chkbox's
  // only field is script.
  struct Expected {
    int32_t kind, value;
    const char *text, *script, *image;
  } widgets[] = {
      {WidgetButton, 0, "Start", "p0=0;Gamemode=1;", ""},
      {WidgetText, 0, "Score", "", ""},
      {WidgetPicture, 0, "", "", "logo"},
      {WidgetSpinner, 10, "", "Quality", ""},
      {WidgetOptBox, 0, "Low.High.", "Quality", ""},
      {WidgetSpecial, 0, "Scores", "hslist", "frame"},
      {WidgetTextBox, 0, "Name", "", ""},
      {WidgetChkBox, 0, "", "PannAnim", ""},
  };
  for (int i = 0; i < 8; ++i) {
    const Widget& w = p.widgets[i];
    EXPECT_EQ(w.kind, widgets[i].kind) << i;
    EXPECT_EQ(w.value, widgets[i].value) << i;
    EXPECT_STREQ(w.text, widgets[i].text) << i;
    EXPECT_STREQ(w.script, widgets[i].script) << i;
    EXPECT_STREQ(w.image, widgets[i].image) << i;
  }
  EXPECT_EQ(p.widgets[0].left, 1);
  EXPECT_EQ(p.widgets[1].bottom, 8);
  // Eight widget lines fill slots 0 to 7, so the ninth must be untouched.
  EXPECT_EQ(p.widgets[8].kind, WidgetFree);
  // Empty image and script fields still make a panel.
  EXPECT_EQ(PanelOf(1).used, 1);
}

TEST_F(EngineFileTest, HeaderAndMagic) {
  // A refusal is made, then the magic as it was read, then convert. With no magic read the two
  // halves meet directly.
  const std::string made = " made for 'Unknown-";
  const std::string convert = "'Please convert to Tobrask Engine Version 1.0 Format";
  // The magic is whatever stands between the first backtick and the next comma. Without a comma
  // after tb10 it runs on into the next line and becomes "tb10", a line feed and "theme`T".
  // Without the leading backtick the header runs up to the one after theme, so the magic is "T".
  struct Case {
    std::string text;
    std::string log;  // after the "Loading File" text
  } cases[] = {
      {"`tb10,\ntheme`T,d,\n", "\nTheme 'T' Saved to Theme[0] Done."},
      {"`TB10,\ntheme`T,d,\n", "\nTheme 'T' Saved to Theme[0] Done."},  // case is ignored
      {"`tB10,ignored`\ntheme`T,d,\n", "\nTheme 'T' Saved to Theme[0] Done."},
      {"`tb09,\ntheme`T,d,\n", " File 'file.txt'" + made + "tb09" + convert},
      {"`tb10\ntheme`T,d,\n", " File 'file.txt'" + made + "tb10\ntheme`T" + convert},
      {"tb10,\ntheme`T,d,\n", " File 'file.txt'" + made + "T" + convert},
      {"", " File 'file.txt'" + made + convert},
      // A header of 899 characters is read; one of 900 leaves the file unreadable.
      {std::string(899, 'h') + "`tb10,\n", " Done."},
      {std::string(900, 'h') + "`tb10,\n", " File 'file.txt'" + made + convert},
      // A magic field of more than 99 characters: what was read is reported.
      {"`" + std::string(100, 'm') + ",\n", " File 'file.txt'" + made + std::string(99, 'm') + convert},
  };
  for (const Case& c : cases) {
    StartCleanEngine();
    EXPECT_EQ(Read(c.text), "\nLoading File 'file.txt'...." + c.log) << c.text.substr(0, 40);
    // The engine's own magic reads tb10 after each case, also after a file that says TB10 or tb09.
    EXPECT_STREQ(TheEngine().magic, "tb10");
  }
}

TEST_F(EngineFileTest, AMissingFileIsLoggedAndReadsNothing) {
  ReadEngineFile(TheEngine(), "Themes\\Missing.txt");
  // The failed open is followed by the same refusal an empty file gets, with nothing after
  // "Unknown-".
  EXPECT_STREQ(TheEngine().ListLog,
               "\nLoading File 'Themes\\Missing.txt'.... File not found or unopenable. File "
               "'Themes\\Missing.txt' made for 'Unknown-'Please convert to Tobrask Engine Version "
               "1.0 Format");
}

TEST_F(EngineFileTest, BackslashPathsAreOpened) {
  // The folder is made and written with a forward slash but read with a backslash. Where a
  // backslash is an ordinary character of a file name, the open works only if the reader converts
  // it.
  ASSERT_EQ(system("mkdir -p Themes"), 0);
  WriteFile("Themes/Default.txt", "`tb10,\ntheme`Default,d,\n");
  // Called directly because Read drops the return value, which is 1 for a file that was read.
  EXPECT_EQ(ReadEngineFile(TheEngine(), "Themes\\Default.txt"), 1);
  EXPECT_STREQ(Theme0().name, "Default");
}

TEST_F(EngineFileTest, KeywordCaseAndTabRules) {
  // Settings and theme are taken in capitals too, while pan, object, xfile, runfunct and the
  // widget keywords must be lower case. A widget keyword needs exactly one tab before it and
  // nothing else; a record keyword may have none.
  struct Case {
    const char* line;
    bool known;
  } cases[] = {
      {"Settings`1,1024,768,1,0,2,", true},
      {"SETTINGS`1,1024,768,1,0,2,", true},
      {"DefTheme`3,", true},
      {"THEME`T,d,", true},
      {"theme`T,d,", true},
      {"pan`1,2,3,4,i,s,", true},
      {"Pan`1,2,3,4,i,s,", false},
      {"PAN`1,2,3,4,i,s,", false},
      {"object`O,d,", true},
      {"OBJECT`O,d,", false},
      {"Object`O,d,", false},
      {"xfile`20,0,0,0,1,1,1,m,t,", true},
      {"XFILE`20,0,0,0,1,1,1,m,t,", false},
      {"custom`5,0,0,0,1,1,1,t,", true},
      {"runfunct`Score=1;,", true},
      {"RunFunct`Score=1;,", false},
      {"\tb`1,2,3,4,s,t,", true},
      {"\tB`1,2,3,4,s,t,", false},
      {"b`1,2,3,4,s,t,", false},
      {"\t\tb`1,2,3,4,s,t,", false},
      {" \tb`1,2,3,4,s,t,", false},
      {"\ttheme`T,d,", false},
      {"\tOptBox`1,2,3,4,t,s,", false},
      {"\toptbox`1,2,3,4,t,s,", true},
      {"\tchkbox`1,2,3,4,s,", true},
      {"bogus`", false},
  };
  for (const Case& c : cases) {
    StartCleanEngine();
    std::string log = Read("`tb10,\n" + std::string(c.line) + "\n");
    // The log quotes the keyword with its tab, so everything before the backtick is kept:
    // "\tB`1,2" gives "\tB".
    std::string keyword(c.line, std::strchr(c.line, '`'));
    bool unknown = log.find("\nUnknown script '" + keyword + "'") != std::string::npos;
    EXPECT_EQ(!unknown, c.known) << c.line;
    // An unknown keyword costs only its own line; the read still ends normally.
    EXPECT_NE(log.find(" Done."), std::string::npos) << c.line;
  }
}

TEST_F(EngineFileTest, BlankLinesAndLinesOfABacktick) {
  // A blank line makes the next keyword begin with a line feed: unknown, and its line is
  // skipped; the record after it is read as usual.
  std::string log = Read("`tb10,\n\ntheme`T,d,\npan`1,2,3,4,i,s,\n");
  EXPECT_NE(log.find("\nUnknown script '\ntheme'"), std::string::npos);
  EXPECT_STREQ(Theme0().name, "");
  EXPECT_EQ(PanelOf(0).used, 1);

  // A line feed directly before a backtick is the ignored "\n" keyword.
  StartCleanEngine();
  log = Read("`tb10,\n\n`whatever,\ntheme`T,d,\n");
  EXPECT_EQ(log.find("Unknown"), std::string::npos);
  EXPECT_STREQ(Theme0().name, "T");

  // A backtick alone ends the file.
  StartCleanEngine();
  log = Read("`tb10,\n`\ntheme`T,d,\n");
  EXPECT_EQ(log, "\nLoading File 'file.txt'.... Done.");
  EXPECT_STREQ(Theme0().name, "");
}

TEST_F(EngineFileTest, CarriageReturnsArePartOfTheRestOfTheLine) {
  // The carriage return stands after the last comma, so it is skipped with the rest of the line
  // and does not become part of the next keyword.
  Read("`tb10,\r\ntheme`T,d,\r\npan`1,2,3,4,i,s,\r\n");
  EXPECT_STREQ(Theme0().name, "T");
  EXPECT_EQ(PanelOf(0).used, 1);
}

TEST_F(EngineFileTest, AFieldEndsAtTheNextCommaAlsoOnALaterLine) {
  Read("`tb10,\ntheme`Name,\nDesc,\npan`1,2,3,4,i,s,\n");
  // The comma after Name ends the first field. The second starts at the line feed and runs to the
  // comma after Desc, so the line feed is kept in the text.
  EXPECT_STREQ(Theme0().desc, "\nDesc");
  EXPECT_EQ(PanelOf(0).used, 1);
}

TEST_F(EngineFileTest, AtMost900RecordsAreRead) {
  std::string lines;
  // Each line adds 1, so the score counts the records that ran: 901 lines must give 900.
  for (int i = 0; i < 901; ++i) lines += "runfunct`Score+=1;,\n";
  Read("`tb10,\n" + lines);
  EXPECT_EQ(GetScriptValue(TheEngine(), "Score"), 900);

  StartCleanEngine();
  lines.clear();
  for (int i = 0; i < 899; ++i) lines += "runfunct`Score+=1;,\n";
  std::string log = Read("`tb10,\n" + lines);
  EXPECT_EQ(GetScriptValue(TheEngine(), "Score"), 899);
  // The last six characters are compared because " Done." is six long.
  EXPECT_EQ(log.substr(log.size() - 6), " Done.");
}

TEST_F(EngineFileTest, AFileOf100000LinesStopsAfter900Records) {
  std::string lines;
  for (int i = 0; i < 100000; ++i) lines += "runfunct`Lives+=1;,\n";
  std::string log = Read("`tb10,\n" + lines);
  EXPECT_EQ(GetScriptValue(TheEngine(), "Lives"), 900);
  EXPECT_EQ(log.substr(log.size() - 6), " Done.");
}

TEST_F(EngineFileTest, ReadLimitsLeaveTheFileUnreadable) {
  // The pan line after the theme shows whether reading went on. Names of 199 and 200 characters
  // leave the same cut text in the theme, so only panelRead tells them apart.
  struct Case {
    std::string text;
    const char* themeName;
    bool panelRead;
  } cases[] = {
      // A field of 199 characters is read and cut to its field.
      {"theme`" + std::string(199, 'n') + ",d,\npan`1,2,3,4,i,s,\n", "nnnnnnnnnnnnnnnnnnn", true},
      // One of 200, or 5000, ends the file: what was read is cut to fit.
      {"theme`" + std::string(200, 'n') + ",d,\npan`1,2,3,4,i,s,\n", "nnnnnnnnnnnnnnnnnnn", false},
      {"theme`" + std::string(5000, 'n') + ",d,\npan`1,2,3,4,i,s,\n", "nnnnnnnnnnnnnnnnnnn", false},
      // The rest of a line: 899 characters are read, 900 end the file.
      {"theme`T,d," + std::string(899, 'r') + "\npan`1,2,3,4,i,s,\n", "T", true},
      {"theme`T,d," + std::string(900, 'r') + "\npan`1,2,3,4,i,s,\n", "T", false},
      // A keyword of 900 characters ends the file.
      {std::string(900, 'k') + "`\ntheme`T,d,\n", "", false},
  };
  for (const Case& c : cases) {
    StartCleanEngine();
    std::string log = Read("`tb10,\n" + c.text);
    EXPECT_STREQ(Theme0().name, c.themeName) << c.text.substr(0, 20);
    EXPECT_EQ(PanelOf(0).used == 1, c.panelRead) << c.text.substr(0, 20);
    // Reaching a limit ends the read early but is not logged as a refusal.
    EXPECT_EQ(log.substr(log.size() - 6), " Done.");
  }
}

TEST_F(EngineFileTest, AnUnknownKeywordOf899CharactersIsLoggedWhole) {
  std::string keyword(899, 'k');
  WriteFile("file.txt", "`tb10,\n" + keyword + "`\ntheme`T,d,\n");
  // The check is made on Log.txt and not on the list log, so this test does without Read. The
  // expected text also has the theme line following at once: 899 characters is the longest keyword
  // that does not end the file.
  TheEngine().logMode = 1;
  WriteFile("Log.txt", "");
  ReadEngineFile(TheEngine(), "file.txt");
  std::string log = ReadFile("Log.txt");
  EXPECT_NE(log.find("\nUnknown script '" + keyword + "'\nTheme 'T'"), std::string::npos);
}

TEST_F(EngineFileTest, WidgetAndPartLinesBeforeTheirRecordGoToSlotZero) {
  Read("`tb10,\n\tb`1,2,3,4,p0=1;,Go,\nxfile`20,1,1,1,2,2,2,ball,red,\n");
  // With no pan or object line before them, the current panel and template are both 0. Filling a
  // widget or a part does not mark its owner as used; only the owner's own line does that.
  EXPECT_EQ(PanelOf(0).widgets[0].kind, WidgetButton);
  EXPECT_STREQ(PanelOf(0).widgets[0].text, "Go");
  EXPECT_EQ(PanelOf(0).used, 0);
  EXPECT_EQ(Template(0).parts[0].kind, 20);
  EXPECT_STREQ(Template(0).parts[0].meshname, "ball");
  EXPECT_EQ(Template(0).used, 0);
}

TEST_F(EngineFileTest, ObjectsAndTheirParts) {
  std::string log = Read(
      "`tb10,\nobject`Brick,A brick,\n"
      "xfile`20.9,-1,0,-2,1,0.5,2,cube,red,\n"
      "xfile`-3.5,-4,-1,0,0,3,1,cube,blue,\n"
      "custom`7,-9,-9,-9,9,9,9,glow,\n"
      "object`Ball,,\n"
      "custom`5,1,1,1,2,2,2,spark,\n"
      "xfile`20,1,1,1,2,2,2,ball,white,\n");
  EXPECT_EQ(log, "\nLoading File 'file.txt'.... Saved to Objstore[0] Saved to Objstore[1] Done.");
  ObjectTemplate& brick = Template(0);
  EXPECT_EQ(brick.used, 1);
  EXPECT_STREQ(brick.name, "Brick");
  EXPECT_STREQ(brick.desc, "A brick");
  EXPECT_EQ(brick.parts[0].kind, 20);  // truncated toward zero
  EXPECT_EQ(brick.parts[1].kind, -3);
  EXPECT_STREQ(brick.parts[1].texname, "blue");
  EXPECT_EQ(brick.parts[2].kind, 7);
  EXPECT_STREQ(brick.parts[2].texname, "glow");
  // A custom line has one text where xfile has two, and it goes to texname.
  EXPECT_STREQ(brick.parts[2].meshname, "");
  // The box spans the xfile parts only.
  EXPECT_FLOAT_EQ(brick.minx, -4.0f);
  EXPECT_FLOAT_EQ(brick.miny, -1.0f);
  EXPECT_FLOAT_EQ(brick.minz, -2.0f);
  // In x the xfile parts span -1 to 1 and -4 to 0, which together give -4 to 1. Had the custom
  // part counted, its -9 to 9 would show here.
  EXPECT_FLOAT_EQ(brick.maxx, 1.0f);
  EXPECT_FLOAT_EQ(brick.maxy, 3.0f);
  EXPECT_FLOAT_EQ(brick.maxz, 2.0f);

  // A custom first part leaves the box starting from the origin.
  ObjectTemplate& ball = Template(1);
  EXPECT_STREQ(ball.parts[1].meshname, "ball");
  // The xfile part spans 1 to 2, yet the minimum stays 0, because the part widens a box that
  // already holds the origin.
  EXPECT_FLOAT_EQ(ball.minx, 0.0f);
  EXPECT_FLOAT_EQ(ball.maxx, 2.0f);

  // Another file starts from template 0 again but takes the next free slot.
  log = Read("`tb10,\nobject`Third,d,\n", "other.txt");
  // The engine was not restarted, so Brick and Ball still hold slots 0 and 1.
  EXPECT_NE(log.find(" Saved to Objstore[2]"), std::string::npos);
}

TEST_F(EngineFileTest, FullTablesReuseTheCurrentRecordOrDropTheLine) {
  std::string text = "`tb10,\n";
  // Each panel's left edge is its own number, so a 20 in slot 19 can only come from the 21st line.
  for (int i = 0; i < 21; ++i) text += "pan`" + std::to_string(i) + ",0,0,0,,,\n";
  for (int i = 0; i < 31; ++i) text += "\tt`" + std::to_string(i) + ",0,0,0,w" + std::to_string(i) + ",\n";
  text += "theme`After,d,\n";
  std::string log = Read(text);
  // The 21st panel fills the current panel (19) again.
  EXPECT_FLOAT_EQ(PanelOf(19).home.left, 20.0f);
  EXPECT_NE(log.find("Pan Saved to Theme[0].Pannel[19]\nPan Saved to Theme[0].Pannel[19]"),
            std::string::npos);
  // The 31st widget is dropped; the line after it is read as usual.
  EXPECT_STREQ(PanelOf(19).widgets[29].text, "w29");
  EXPECT_EQ(PanelOf(19).widgets[29].left, 29);
  EXPECT_STREQ(Theme0().name, "After");

  StartCleanEngine();
  text = "`tb10,\nobject`Full,d,\n";
  for (int i = 0; i < 200; ++i) text += "xfile`20,0,0,0,1,1,1,m,t,\n";
  // The part past the 200th has a far larger box, so it would show in maxx if it were counted. The
  // runfunct line after it proves that reading goes on.
  text += "xfile`20,-50,-50,-50,50,50,50,big,t,\ncustom`3,0,0,0,1,1,1,t,\nrunfunct`Score=4;,\n";
  Read(text);
  EXPECT_FLOAT_EQ(Template(0).maxx, 1.0f);  // the dropped part does not widen the box
  EXPECT_STREQ(Template(0).parts[199].meshname, "m");
  EXPECT_EQ(GetScriptValue(TheEngine(), "Score"), 4);
}

TEST_F(EngineFileTest, AFullObjectstoreRefillsTheCurrentTemplate) {
  // Every slot is marked by hand, so the object line finds none free and falls back on the current
  // template, which is 0 at the start of a file.
  for (int i = 0; i < kMaxTemplates; ++i) Template(i).used = 1;
  std::string log = Read("`tb10,\nobject`Again,d,\n");
  EXPECT_NE(log.find(" Saved to Objstore[0]"), std::string::npos);
  EXPECT_STREQ(Template(0).name, "Again");
}

TEST_F(EngineFileTest, ASecondThemeLineRenamesThemeZeroAndAddsPanels) {
  Read("`tb10,\ntheme`One,d,\npan`1,1,1,1,,,\n");
  Read("`tb10,\ntheme`Two,d,\npan`2,2,2,2,,,\n", "second.txt");
  EXPECT_STREQ(Theme0().name, "Two");
  EXPECT_FLOAT_EQ(PanelOf(0).home.left, 1.0f);
  // Panel 0 is still in use from the first file, so the second file's pan takes the next slot even
  // though its theme line replaced the name.
  EXPECT_FLOAT_EQ(PanelOf(1).home.left, 2.0f);
}

TEST_F(EngineFileTest, RunfunctLinesRunAtOnce) {
  // The condition on the second line holds only if the first line has already set Score to 5.
  Read("`tb10,\nrunfunct`WarnLevel=3;Score=5;,\nrunfunct`if(Score==5){Lives=2;};,\n");
  EXPECT_EQ(GetScriptValue(TheEngine(), "WarnLevel"), 3);
  EXPECT_EQ(GetScriptValue(TheEngine(), "Lives"), 2);
}

TEST_F(EngineFileTest, BinaryGarbageNeverWritesPastAField) {
  // A fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    // Odd rounds start with a valid magic, so the garbage reaches the record reader; even rounds
    // leave it to the header reader.
    std::string text = round % 2 ? "`tb10,\n" : "";
    for (int i = 0; i < 20000; ++i) {
      char c = static_cast<char>(random() & 0xFF);
      // Sprinkle the format's delimiters and keywords so records are attempted.
      if (i % 37 == 0) text += "\ntheme`";
      if (i % 53 == 0) text += "\n\tb`";
      text += c;
    }
    std::string log = Read(text);
    EXPECT_EQ(log.find("\nLoading File 'file.txt'...."), 0u);
    // strnlen returns the full size when it finds no terminator, so a smaller result means the
    // name ends inside its array.
    EXPECT_LT(strnlen(Theme0().name, sizeof(Theme0().name)), sizeof(Theme0().name));
  }
}
}  // namespace
