// The player's texts in another language: the shipped theme's captions and labels, the
// help, and the game's and the editor's own messages and hints, looked up by their English
// words in a table read once at start-up from Languages\<code>.txt (UTF-8, "English =
// translation" a line, '#' starts a comment line).
//
// The engine's text is 8-bit: the file's UTF-8 becomes the Latin-1 codes the game's font
// holds (typographic quotes, dashes and the ellipsis become their plain forms). Texts that
// players and level designers wrote (board names, high-score names, the words of a theme
// with no entry) have no entry and stay as they are; only the places that show the
// engine's or the theme's own words ask for a translation.
//
// The table is filled at start-up and only read afterwards; ResetEngine clears it.
#pragma once
#include <cstddef>
#include <cstdint>

struct Engine;

constexpr int32_t kMaxTranslations = 400;
constexpr int32_t kTranslationTextSize = 100;      // as wide as a widget's text
constexpr int32_t kTranslationIndexSize = 1024;    // open addressing, a power of two
constexpr int32_t kLanguageCodeSize = 4;           // two or three letters
constexpr int32_t kMaxLoggedLanguageLines = 20;    // bad lines named one by one
constexpr char kLanguageFolder[] = "Languages\\";  // beside Themes\ in the game folder

struct Translation {
  char english[kTranslationTextSize];
  char text[kTranslationTextSize];
};

struct Translations {
  char language[kLanguageCodeSize];  // the code whose file was read; "" while English
  int32_t count;                     // entries in use, in the file's order
  Translation entries[kMaxTranslations];
  int16_t index[kTranslationIndexSize];  // entry + 1 by the English text's hash; 0 free
};

// Marks a text the player reads where it is written down (a table of names), so that the
// check of the shipped language files finds it; the place that shows it asks Translate.
constexpr const char* PlayerText(const char* english) { return english; }

// The translation of an English text when translation is on (the script variable
// Translate) and the table holds one; otherwise the text itself.
const char* Translate(const Engine& e, const char* english);

// A language code from a setting such as "de", "de_DE.UTF-8" or "pt-BR": its two or three
// leading letters, in lower case, ended by the end or by '_', '-', '.' or '@'. 0 when the
// setting holds none ("C", "POSIX", "").
int32_t LanguageCode(const char* setting, char* code, size_t codeSize);

// Reads the language file's text into the Engine's table, which starts empty. The name
// (the file's path) goes into the log lines. Every bad line is left out with a log line
// that names it (at most kMaxLoggedLanguageLines, then one line for the rest); a file that
// is not UTF-8 text is left out whole with one log line. The number of texts kept.
int32_t ReadLanguageText(Engine& e, const char* code, const char* name, const char* text, size_t size);

// Reads Languages\<code>.txt; English ("en") reads nothing. One log line says what came of
// it. The number of texts kept.
int32_t LoadLanguage(Engine& e, const char* code);
