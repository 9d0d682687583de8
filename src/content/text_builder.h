// Building a file's text in a fixed buffer before it is written whole. Appends that do
// not fit are refused and mark the text as overflowed, so a writer never writes past its
// buffer and never saves a cut file.
#pragma once
#include <cstddef>
#include <cstdint>

struct TextBuilder {
  char* data;
  size_t capacity;
  size_t length;
  int32_t overflowed;  // 1 once an append did not fit; the text is then incomplete
};

TextBuilder MakeTextBuilder(char* buffer, size_t capacity);
void AppendText(TextBuilder* text, const char* s);
// A fixed text field, which may lack its terminator: at most fieldSize characters.
void AppendTextField(TextBuilder* text, const char* field, size_t fieldSize);
template <size_t N>
inline void AppendTextField(TextBuilder* text, const char (&field)[N]) {
  AppendTextField(text, field, N);
}
// A text field's value written as one comma-ended field of a file: a comma inside it would
// end the field early when the file is read back (a player's name typed with a comma would
// lose its score, an action with one would shift every later field of its object), so it
// is written as a ';'.
void AppendFieldValue(TextBuilder* text, const char* field, size_t fieldSize);
template <size_t N>
inline void AppendFieldValue(TextBuilder* text, const char (&field)[N]) {
  AppendFieldValue(text, field, N);
}
void AppendInt(TextBuilder* text, int64_t value);
