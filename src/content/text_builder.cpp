// Bounded text building for the file writers.
#include "content/text_builder.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace {
// Each append ends up here and goes in whole or not at all. Once one is refused, later ones are
// refused too, even if they would fit, so the text never has a gap. No terminator is written;
// length alone marks the end.
void AppendBytes(TextBuilder* text, const char* s, size_t n) {
  if (text->overflowed || text->length + n > text->capacity) {
    text->overflowed = 1;
    return;
  }
  std::memcpy(text->data + text->length, s, n);
  text->length += n;
}
}  // namespace

TextBuilder MakeTextBuilder(char* buffer, size_t capacity) { return TextBuilder{buffer, capacity, 0, 0}; }

void AppendText(TextBuilder* text, const char* s) { AppendBytes(text, s, std::strlen(s)); }

void AppendTextField(TextBuilder* text, const char* field, size_t fieldSize) {
  AppendBytes(text, field, strnlen(field, fieldSize));
}

void AppendFieldValue(TextBuilder* text, const char* field, size_t fieldSize) {
  const size_t length = strnlen(field, fieldSize);
  // Marks where this value begins, so commas already written as separators are left alone.
  const size_t start = text->length;
  AppendBytes(text, field, length);
  if (text->overflowed) return;
  for (size_t i = start; i < text->length; ++i)
    if (text->data[i] == ',') text->data[i] = ';';
}

void AppendInt(TextBuilder* text, int64_t value) {
  // The longest value, -9223372036854775808, takes 20 characters and a terminator.
  char digits[24];
  int n = std::snprintf(digits, sizeof(digits), "%" PRId64, value);
  AppendBytes(text, digits, static_cast<size_t>(n));
}
