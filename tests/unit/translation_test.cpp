// The language table: the file's lines, what a bad one does, and the look-up.
#include "content/translation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "program/language_choice.h"
#include "test_support.h"

namespace {
class TranslationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartCleanEngine();
    in_ = std::make_unique<ScopedFolder>(MakeTempFolder("translation"));
    TheEngine().translate = 1;
  }
  // Reads the text as a language file; the number of texts kept.
  int Read(const std::string& text) {
    TheEngine().ListLog[0] = '\0';
    return ReadLanguageText(TheEngine(), "de", "Languages\\de.txt", text.data(), text.size());
  }
  std::string Log() const { return TheEngine().ListLog; }
  std::string Say(const char* english) const { return Translate(TheEngine(), english); }
  std::unique_ptr<ScopedFolder> in_;
};

// The file's UTF-8 reaches the font as Latin-1; comments, blank lines, blanks about the
// separator and a Windows line end are no part of any text.
TEST_F(TranslationTest, EntriesAreReadAsTheFontsCodes) {
  ASSERT_EQ(Read("\xEF\xBB\xBF# a comment\n\n  Back   =  Zur\xC3\xBC"
                 "ck \r\n"
                 "Quit = \xE2\x80\x9E"
                 "Ende\xE2\x80\x9C \xE2\x80\x93 gro\xC3\x9F\n"
                 "%d boards = %d Level\n"),
            3);
  EXPECT_EQ(Say("Back"),
            "Zur\xFC"
            "ck");
  EXPECT_EQ(Say("Quit"), "\"Ende\" - gro\xDF");
  EXPECT_EQ(Say("%d boards"), "%d Level");
  EXPECT_EQ(Say("Help"), "Help");  // no entry: the text stays
  EXPECT_EQ(Say("back"), "back");  // case counts
  EXPECT_NE(Log().find("Language 'de': 3 texts from Languages\\de.txt"), std::string::npos) << Log();
  TheEngine().translate = 0;
  EXPECT_EQ(Say("Back"), "Back");
}

// Each bad line is left out with a log line that names it; the good ones still count.
TEST_F(TranslationTest, ABadLineIsNamedAndLeftOut) {
  struct Case {
    std::string line;
    std::string why;
  };
  const Case cases[] = {
      {"Back Zurueck", "no ' = ' between the English text and its translation"},
      {"Back = ", "an empty text"},
      {"Score %d = Punkte %s", "the translation's %-fields are not those of the English text"},
      {"Score %d = Punkte %n", "the translation's %-fields are not those of the English text"},
      {"Score = Punkte %s", "the translation's %-fields are not those of the English text"},
      {"Tea = \xE8\x8C\xB6", "the character U+8336 is not in the game's font"},
      {std::string(100, 'a') + " = b", "the English text is over 99 characters"},
      {"Help = Hilfe", "a second translation of the same text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Read("Help = Hilfe\n" + c.line + "\nMenu = Men\xC3\xBC\n"), 2);
    EXPECT_NE(Log().find("Languages\\de.txt line 2: " + c.why + "; left out"), std::string::npos) << Log();
    EXPECT_EQ(Say("Help"), "Hilfe");
    EXPECT_EQ(Say("Menu"), "Men\xFC");
    EXPECT_EQ(Say("Back"), "Back");
  }
}

// A file that is not UTF-8 (saved as Latin-1, or no text at all) is left out whole with
// one line: every text stays English.
TEST_F(TranslationTest, AFileThatIsNotUtf8KeepsEnglishWithOneLogLine) {
  EXPECT_EQ(Read("Help = Hilfe\nBack = Zur\xFC"
                 "ck\n"),
            0);
  EXPECT_EQ(Log(), "\nLanguage 'de': Languages\\de.txt line 2 is not UTF-8 text; the texts stay in English");
  EXPECT_EQ(Say("Help"), "Help");
}

// A translation longer than a text field is cut to it, and said so.
TEST_F(TranslationTest, ALongTranslationIsCutToItsField) {
  ASSERT_EQ(Read("Help = " + std::string(150, 'h') + "\n"), 1);
  EXPECT_EQ(Say("Help"), std::string(kTranslationTextSize - 1, 'h'));
  EXPECT_NE(Log().find("line 1: the translation is over 99 characters; cut to 99"), std::string::npos)
      << Log();
}

// More bad lines than are worth naming: the first ones are named, the rest counted.
TEST_F(TranslationTest, ManyBadLinesAreToldInAFewLines) {
  std::string text;
  for (int i = 0; i < 500; ++i) text += "no separator\n";
  EXPECT_EQ(Read(text), 0);
  size_t lines = 0;
  for (char c : Log()) lines += c == '\n';
  EXPECT_EQ(lines, static_cast<size_t>(kMaxLoggedLanguageLines) + 2) << Log();
  EXPECT_NE(Log().find("480 more lines told of are not listed"), std::string::npos);
}

TEST(LanguageCode, TheLeadingLettersOfALocaleSetting) {
  struct Case {
    const char* setting;
    const char* code;  // null: none
  };
  const Case cases[] = {{"de", "de"},       {"de_DE.UTF-8", "de"}, {"DE_de", "de"}, {"pt-BR", "pt"},
                        {"deu", "deu"},     {"sr@latin", "sr"},    {"C", nullptr},  {"C.UTF-8", nullptr},
                        {"POSIX", nullptr}, {"", nullptr},         {"d1", nullptr}, {"../de", nullptr},
                        {"german", nullptr}};
  for (const Case& c : cases) {
    char code[kLanguageCodeSize] = "?";
    EXPECT_EQ(LanguageCode(c.setting, code, sizeof(code)), c.code ? 1 : 0) << c.setting;
    if (c.code) {
      EXPECT_STREQ(code, c.code) << c.setting;
    }
  }
}

// LC_ALL, then LC_MESSAGES, then LANG: the first one set decides, also when it names no
// language ("C" keeps English).
TEST(LanguageCode, TheFirstLocaleVariableSetDecides) {
  char code[kLanguageCodeSize] = "";
  EXPECT_EQ(LocaleLanguage("fr_FR.UTF-8", "de_DE", "it_IT", code, sizeof(code)), 1);
  EXPECT_STREQ(code, "fr");
  EXPECT_EQ(LocaleLanguage("", "de_DE", "it_IT", code, sizeof(code)), 1);
  EXPECT_STREQ(code, "de");
  EXPECT_EQ(LocaleLanguage(nullptr, nullptr, "it_IT.UTF-8", code, sizeof(code)), 1);
  EXPECT_STREQ(code, "it");
  EXPECT_EQ(LocaleLanguage("C", "de_DE", "de_DE", code, sizeof(code)), 0);
  EXPECT_EQ(LocaleLanguage(nullptr, nullptr, nullptr, code, sizeof(code)), 0);
}
}  // namespace
