// The language table: the file read into it, and the look-up of a text.
#include "content/translation.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/engine.h"
#include "platform/files.h"

namespace {
constexpr int32_t kMaxLineBytes = 1000;  // a longer line is no entry of any text
constexpr size_t kMaxFileBytes = 1 << 20;
constexpr char kSeparator[] = " = ";

uint32_t HashOf(const char* text) {
  uint32_t h = 2166136261u;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
    h = (h ^ *p) * 16777619u;
  return h;
}

// The entry for the English text, or -1.
int32_t FindEntry(const Translations& t, const char* english) {
  const uint32_t mask = kTranslationIndexSize - 1;
  for (uint32_t slot = HashOf(english) & mask;; slot = (slot + 1) & mask) {
    const int32_t entry = t.index[slot] - 1;
    if (entry < 0) return -1;
    if (std::strcmp(t.entries[entry].english, english) == 0) return entry;
  }
}

void AddToIndex(Translations& t, int32_t entry) {
  const uint32_t mask = kTranslationIndexSize - 1;
  uint32_t slot = HashOf(t.entries[entry].english) & mask;
  while (t.index[slot] != 0) slot = (slot + 1) & mask;
  t.index[slot] = static_cast<int16_t>(entry + 1);
}

// One UTF-8 sequence at p (n bytes left): its code point and length, or length 0 when it
// is no valid sequence (overlong forms, surrogates and values beyond U+10FFFF included).
int32_t DecodeUtf8(const unsigned char* p, size_t n, uint32_t* code) {
  if (p[0] < 0x80) {
    *code = p[0];
    return 1;
  }
  int32_t length = p[0] >= 0xF0 ? 4 : p[0] >= 0xE0 ? 3 : p[0] >= 0xC0 ? 2 : 0;
  if (length == 0 || p[0] > 0xF4 || static_cast<size_t>(length) > n) return 0;
  uint32_t c = p[0] & (0x7F >> length);
  for (int32_t i = 1; i < length; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    c = (c << 6) | (p[i] & 0x3F);
  }
  static const uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kSmallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  *code = c;
  return length;
}

// The 8-bit form of a code point: Latin-1 as it stands, the typographic marks as their
// plain forms; null for a character the font does not hold.
const char* EightBitForm(uint32_t code, char* one) {
  switch (code) {
    case 0x2018:
    case 0x2019:
    case 0x201A: return "'";
    case 0x201C:
    case 0x201D:
    case 0x201E: return "\"";
    case 0x2013:
    case 0x2014: return "-";
    case 0x2026: return "...";
    default: break;
  }
  if (code == '\t') return " ";
  if (code < 0x20 || (code >= 0x7F && code < 0xA0) || code > 0xFF) return nullptr;
  one[0] = static_cast<char>(code);
  one[1] = '\0';
  return one;
}

// False when the bytes are no UTF-8 text.
bool IsUtf8(const char* text, size_t size) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  for (size_t i = 0; i < size;) {
    uint32_t code;
    int32_t n = DecodeUtf8(p + i, size - i, &code);
    if (n == 0 || code == 0) return false;
    i += static_cast<size_t>(n);
  }
  return true;
}

// The line (valid UTF-8) in the font's 8-bit codes; false, with the character named in
// why, when it holds one the font has not.
bool ToEightBit(const char* line, size_t size, char* out, size_t outSize, char* why, size_t whySize) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(line);
  size_t used = 0;
  out[0] = '\0';
  for (size_t i = 0; i < size;) {
    uint32_t code = 0;
    i += static_cast<size_t>(DecodeUtf8(p + i, size - i, &code));
    char one[2];
    const char* form = EightBitForm(code, one);
    if (!form) {
      std::snprintf(why, whySize, "the character U+%04X is not in the game's font", code);
      return false;
    }
    const size_t n = std::strlen(form);
    if (used + n >= outSize) break;  // the caller cuts long texts anyway
    std::memcpy(out + used, form, n);
    used += n;
    out[used] = '\0';
  }
  return true;
}

// The text's printf conversions in order ("%d%s"); false when a '%' starts none of the few
// the game's texts use (%d, %s, %c with a width or precision, and %%).
bool Conversions(const char* text, char* out, size_t outSize) {
  size_t used = 0;
  out[0] = '\0';
  for (const char* p = std::strchr(text, '%'); p; p = std::strchr(p, '%')) {
    const char* start = p++;
    while (*p == '-' || *p == '.' || (*p >= '0' && *p <= '9')) ++p;
    if (*p != 'd' && *p != 's' && *p != 'c' && !(*p == '%' && p == start + 1)) return false;
    const size_t n = static_cast<size_t>(p + 1 - start);
    if (used + n >= outSize) return false;
    std::memcpy(out + used, start, n);
    used += n;
    out[used] = '\0';
    ++p;
  }
  return true;
}

char* Trim(char* text) {
  while (*text == ' ') ++text;
  size_t n = std::strlen(text);
  while (n > 0 && text[n - 1] == ' ') text[--n] = '\0';
  return text;
}

// The log lines of the file's lines: each bad line left out is named, up to a limit.
struct LineLog {
  Engine& e;
  const char* name;
  int32_t told = 0;  // lines named
  int32_t bad = 0;   // lines left out
  void Tell(int32_t line, const char* what) {
    if (++told > kMaxLoggedLanguageLines) return;
    char text[300];
    std::snprintf(text, sizeof(text), "%s line %d: %s", name, line, what);
    e.Log(text);
  }
  void Bad(int32_t line, const char* why) {
    ++bad;
    char what[200];
    std::snprintf(what, sizeof(what), "%s; left out", why);
    Tell(line, what);
  }
};

// One line of the file (its number, the bytes without the line feed) into the table.
void ReadEntry(Translations& t, LineLog& log, int32_t number, const char* raw, size_t size) {
  if (size > 0 && raw[size - 1] == '\r') --size;
  char line[kMaxLineBytes + 1];
  char why[160] = "";
  if (size > kMaxLineBytes) return log.Bad(number, "longer than 1000 bytes");
  if (!ToEightBit(raw, size, line, sizeof(line), why, sizeof(why))) return log.Bad(number, why);
  // The blanks at the end stay until the line is split: "Back = " has an empty translation.
  char* text = line;
  while (*text == ' ') ++text;
  if (text[0] == '\0' || text[0] == '#') return;
  char* separator = std::strstr(text, kSeparator);
  if (!separator) return log.Bad(number, "no ' = ' between the English text and its translation");
  *separator = '\0';
  char* english = Trim(text);
  char* translated = Trim(separator + sizeof(kSeparator) - 1);
  if (english[0] == '\0' || translated[0] == '\0') return log.Bad(number, "an empty text");
  if (std::strlen(english) >= kTranslationTextSize)
    return log.Bad(number, "the English text is over 99 characters");
  char a[64], b[64];
  if (!Conversions(english, a, sizeof(a)) || !Conversions(translated, b, sizeof(b)) || std::strcmp(a, b) != 0)
    return log.Bad(number, "the translation's %-fields are not those of the English text");
  if (FindEntry(t, english) >= 0) return log.Bad(number, "a second translation of the same text");
  if (t.count >= kMaxTranslations) return log.Bad(number, "the table of texts is full");
  Translation& entry = t.entries[t.count];
  CopyField(entry.english, english);
  if (std::strlen(translated) >= kTranslationTextSize) {
    // Cut to the field, and the cut must not leave a broken conversion behind.
    translated[kTranslationTextSize - 1] = '\0';
    char cut[64];
    if (!Conversions(translated, cut, sizeof(cut)) || std::strcmp(cut, a) != 0)
      return log.Bad(number, "the translation is over 99 characters and cannot be cut");
    log.Tell(number, "the translation is over 99 characters; cut to 99");
  }
  CopyField(entry.text, translated);
  AddToIndex(t, t.count);
  ++t.count;
}
}  // namespace

const char* Translate(const Engine& e, const char* english) {
  const Translations& t = e.translations;
  if (!e.translate || t.count == 0 || !english || english[0] == '\0') return english;
  const int32_t entry = FindEntry(t, english);
  return entry >= 0 ? t.entries[entry].text : english;
}

int32_t LanguageCode(const char* setting, char* code, size_t codeSize) {
  if (codeSize < kLanguageCodeSize) return 0;
  size_t n = 0;
  while (n < 3 && ((setting[n] >= 'a' && setting[n] <= 'z') || (setting[n] >= 'A' && setting[n] <= 'Z'))) ++n;
  const char end = setting[n];
  if (n < 2 || !(end == '\0' || end == '_' || end == '-' || end == '.' || end == '@')) return 0;
  for (size_t i = 0; i < n; ++i) code[i] = static_cast<char>(setting[i] | 0x20);
  code[n] = '\0';
  return 1;
}

int32_t ReadLanguageText(Engine& e, const char* code, const char* name, const char* text, size_t size) {
  Translations& t = e.translations;
  std::memset(&t, 0, sizeof(t));
  // A byte-order mark at the start is no part of the first line.
  if (size >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0) {
    text += 3;
    size -= 3;
  }
  LineLog log{e, name};
  int32_t number = 1;
  for (const char* line = text; line < text + size; ++number) {
    const char* end =
        static_cast<const char*>(std::memchr(line, '\n', static_cast<size_t>(text + size - line)));
    const size_t n = static_cast<size_t>((end ? end : text + size) - line);
    if (!IsUtf8(line, n)) {
      char why[300];
      std::snprintf(why, sizeof(why),
                    "Language '%s': %s line %d is not UTF-8 text; the texts stay in English", code, name,
                    number);
      e.Log(why);
      std::memset(&t, 0, sizeof(t));
      return 0;
    }
    line = end ? end + 1 : text + size;
  }
  number = 1;
  for (const char* line = text; line < text + size; ++number) {
    const char* end =
        static_cast<const char*>(std::memchr(line, '\n', static_cast<size_t>(text + size - line)));
    const size_t n = static_cast<size_t>((end ? end : text + size) - line);
    ReadEntry(t, log, number, line, n);
    line = end ? end + 1 : text + size;
  }
  char summary[300];
  if (log.told > kMaxLoggedLanguageLines) {
    std::snprintf(summary, sizeof(summary), "%s: %d more lines told of are not listed", name,
                  log.told - kMaxLoggedLanguageLines);
    e.Log(summary);
  }
  if (t.count > 0) {
    CopyField(t.language, code);
    std::snprintf(summary, sizeof(summary), "Language '%s': %d texts from %s", code, t.count, name);
  } else {
    std::snprintf(summary, sizeof(summary), "Language '%s': no text in %s; the texts stay in English", code,
                  name);
  }
  e.Log(summary);
  return t.count;
}

int32_t LoadLanguage(Engine& e, const char* code) {
  std::memset(&e.translations, 0, sizeof(e.translations));
  if (std::strcmp(code, "en") == 0) return 0;
  char name[64];
  std::snprintf(name, sizeof(name), "%s%s.txt", kLanguageFolder, code);
  FILE* file = OpenDataFile(name, "rb");
  char line[300];
  if (!file) {
    std::snprintf(line, sizeof(line), "Language '%s': no %s; the texts stay in English", code, name);
    e.Log(line);
    return 0;
  }
  // Read once at start-up, before the first frame.
  std::vector<char> text(kMaxFileBytes + 1);
  const size_t size = std::fread(text.data(), 1, text.size(), file);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed || size > kMaxFileBytes) {
    std::snprintf(line, sizeof(line), "Language '%s': %s %s; the texts stay in English", code, name,
                  failed ? "could not be read" : "is over 1 MB");
    e.Log(line);
    return 0;
  }
  return ReadLanguageText(e, code, name, text.data(), size);
}
