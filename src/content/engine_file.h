// Pieces of the engine text reader that the record readers share: the read limits of the
// format and the field reads (a field ends at the next comma, wherever it stands).
#pragma once
#include <cstddef>
#include <cstdint>

#include "content/text_reader.h"

constexpr int32_t kLineLimit = 899;       // a keyword, a header, the rest of a line
constexpr int32_t kFieldLimit = 199;      // one comma-terminated field
constexpr int32_t kShortFieldLimit = 99;  // the magic field, the first settings field
constexpr int32_t kMaxRecords = 900;      // records read from one file
constexpr int32_t kFieldSize = kFieldLimit + 1;

// One field as text, cut to the buffer.
template <size_t N>
void ReadTextField(TextReader& reader, char (&out)[N]) {
  reader.ReadUntil(',', kFieldLimit, out, N);
}
int32_t ReadIntField(TextReader& reader, int32_t limit = kFieldLimit);
float ReadFloatField(TextReader& reader);

struct Engine;

// Reads an engine text file (settings, themes, object templates, scripts) into the
// engine, record by record.
int32_t ReadEngineFile(Engine& e, const char* path);
