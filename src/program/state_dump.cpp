// Writing the game state as one JSON object. Texts are written as JSON strings; a byte
// that is not part of valid UTF-8 is written as \u00XX.
#include "program/state_dump.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/engine.h"
#include "core/engine_fields.h"
#include "script/script_variables.h"

namespace {

// Length of the valid UTF-8 sequence at s (bounded by end), 0 when it is not one.
int Utf8Length(const unsigned char* s, const unsigned char* end) {
  // The lead byte's high bits give the length: 0xxxxxxx is 1, 110xxxxx 2, 1110xxxx 3, 11110xxx 4.
  // Anything else, such as a stray continuation byte, gives 0.
  int n = s[0] < 0x80 ? 1 : (s[0] >> 5) == 6 ? 2 : (s[0] >> 4) == 14 ? 3 : (s[0] >> 3) == 30 ? 4 : 0;
  // The length is checked before s[1] and later bytes are read, so a sequence cut off by the end
  // of the text is refused without reading past it.
  if (n == 0 || s + n > end) return 0;
  for (int i = 1; i < n; ++i)
    if ((s[i] & 0xC0) != 0x80) return 0;
  if (n == 2 && s[0] < 0xC2) return 0;                   // overlong
  if (n == 3 && s[0] == 0xE0 && s[1] < 0xA0) return 0;   // overlong
  if (n == 3 && s[0] == 0xED && s[1] >= 0xA0) return 0;  // surrogate
  // F0 followed by less than 0x90 is overlong (below U+10000); F4 followed by 0x90 or more, or a
  // lead byte above F4, lies past U+10FFFF.
  if (n == 4 && (s[0] > 0xF4 || (s[0] == 0xF0 && s[1] < 0x90) || (s[0] == 0xF4 && s[1] >= 0x90))) return 0;
  return n;
}

// Streams JSON straight to the file, with one flag instead of a stack to place commas. After
// Open('{') first is true, so KeyInt("a", 1) writes no comma; it then clears first, so KeyInt("b",
// 2) starts with one: {"a":1,"b":2}. Close also clears the flag, because a container that has just
// ended is an item already written at the level around it. The caller pairs each Open with its
// Close; nothing here checks that. The FILE is borrowed, not closed here.
struct Json {
  FILE* f;
  bool first = true;

  void Sep() {
    if (!first) std::fputc(',', f);
    first = false;
  }
  void Key(const char* key) {
    Sep();
    String(key);
    std::fputc(':', f);
    // The value belongs directly after the colon, so no comma may come before it. Whoever writes
    // the value must leave first false again: the Key... helpers do so themselves, and after
    // KeyOpen the matching Close does.
    first = true;
  }
  // Needs a terminated text. It writes no separator, since Key uses it for the key as well as for
  // values.
  void String(const char* text) {
    std::fputc('"', f);
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = s + std::strlen(text);
    while (s < end) {
      unsigned char c = *s;
      if (c == '"' || c == '\\') {
        std::fputc('\\', f);
        std::fputc(c, f);
        ++s;
      } else if (c < 0x20) {
        if (c == '\n')
          std::fputs("\\n", f);
        else if (c == '\t')
          std::fputs("\\t", f);
        else if (c == '\r')
          std::fputs("\\r", f);
        else
          std::fprintf(f, "\\u%04x", c);
        ++s;
      } else {
        int n = Utf8Length(s, end);
        if (n == 0) {
          std::fprintf(f, "\\u%04x", c);
          ++s;
        } else {
          std::fwrite(s, 1, static_cast<size_t>(n), f);
          s += n;
        }
      }
    }
    std::fputc('"', f);
  }
  // A field of `size` bytes as a string; fields are fixed arrays that may lack a terminator.
  void Text(const char* field, size_t size) {
    // One byte more than the longest text kept, for the terminator. A longer field is cut at
    // kListLogSize bytes; if that splits a UTF-8 sequence, String escapes the bytes left over.
    char copy[kListLogSize + 1];
    const size_t n = size < kListLogSize ? size : kListLogSize;
    // Copies all n bytes, even those behind a terminator, so the field must really be that large;
    // String then stops at the first zero byte.
    std::memcpy(copy, field, n);
    copy[n] = '\0';
    String(copy);
  }
  template <size_t N>
  void Field(const char (&field)[N]) {
    Text(field, N);
  }
  void Int(int64_t v) { std::fprintf(f, "%lld", static_cast<long long>(v)); }
  void Num(double v) {
    // JSON has no NaN or infinity: NaN becomes 0, and infinities become a number just inside the
    // float range. Nine significant digits keep any two different floats apart; 0.1f is written as
    // 0.100000001.
    if (std::isnan(v)) v = 0;
    if (std::isinf(v)) v = v > 0 ? 3.4e38 : -3.4e38;
    std::fprintf(f, "%.9g", v);
  }
  void Open(char c) {
    std::fputc(c, f);
    first = true;
  }
  void Close(char c) {
    std::fputc(c, f);
    first = false;
  }
  void KeyInt(const char* k, int64_t v) {
    Key(k);
    Int(v);
    first = false;
  }
  void KeyNum(const char* k, double v) {
    Key(k);
    Num(v);
    first = false;
  }
  template <size_t N>
  void KeyField(const char* k, const char (&v)[N]) {
    Key(k);
    Field(v);
    first = false;
  }
  void KeyText(const char* k, const char* v, size_t size) {
    Key(k);
    Text(v, size);
    first = false;
  }
  void KeyString(const char* k, const char* v) {
    Key(k);
    String(v);
    first = false;
  }
  void KeyOpen(const char* k, char c) {
    Key(k);
    Open(c);
  }
  void ItemOpen() {
    Sep();
    Open('{');
  }
};

// On false *board is left untouched, so callers must test the result before using it.
bool CurrentBoard(Engine& e, Board** board) {
  if (e.inBoardset < 0 || e.inBoardset >= kMaxBoardsets || e.inBoard < 0 || e.inBoard >= kMaxBoards)
    return false;
  *board = &e.world.boardsets[e.inBoardset].boards[e.inBoard];
  return true;
}

// What a section writer is handed: the writer and the engine it writes.
struct Dump {
  // A reference, because the comma flag lives in the Json: a section writing through a copy would
  // leave the original's flag out of date.
  Json& j;
  Engine& e;
};

// "vars": every script variable by its own table, with its value as scripts read it.
void WriteVars(Dump& d) {
  d.j.Open('{');
  ForEachNumericVariable(
      [](void* user, const char* name) {
        Dump& d = *static_cast<Dump*>(user);
        d.j.KeyInt(name, GetScriptValue(d.e, name));
      },
      &d);
  d.j.Close('}');
}

void WriteStrings(Dump& d) {
  d.j.Open('{');
  ForEachStringVariable(
      [](void* user, const char* name) {
        Dump& d = *static_cast<Dump*>(user);
        char buffer[kWorkBufferSize];
        // The buffer goes in holding the variable's name and is written out as its value. On
        // failure it is emptied, or the name would appear as the value.
        CopyField(buffer, name);
        if (!GetScriptString(d.e, buffer, sizeof(buffer))) buffer[0] = '\0';
        d.j.KeyString(name, buffer);
      },
      &d);
  d.j.Close('}');
}

// A section of the registry's dumped fields ("engine", "camera" ...), each under its key,
// in the registry's order.
void WriteFields(Dump& d, const char* section) {
  const size_t length = std::strlen(section);
  d.j.Open('{');
  for (int32_t i = 0; i < EngineFieldCount(kDumped); ++i) {
    const EngineField& f = EngineFieldOf(kDumped, i);
    // The dot must follow the section name directly, so a section doesn't take names that merely
    // begin with the same letters. For "mouse", a dumpName "mouse.x" matches five characters, has
    // its dot at index 5 and gives the key "x".
    if (std::strncmp(f.dumpName, section, length) != 0 || f.dumpName[length] != '.') continue;
    const char* key = f.dumpName + length + 1;
    const void* at = f.at(d.e);
    switch (f.kind) {
      case FieldKind::kInt32: d.j.KeyInt(key, *static_cast<const int32_t*>(at)); break;
      case FieldKind::kByte: d.j.KeyInt(key, *static_cast<const uint8_t*>(at)); break;
      case FieldKind::kInt64: d.j.KeyInt(key, *static_cast<const int64_t*>(at)); break;
      // Widened to 64 bits, so 4294967295 stays positive.
      case FieldKind::kUint32: d.j.KeyInt(key, *static_cast<const uint32_t*>(at)); break;
      case FieldKind::kUint64:
        d.j.KeyInt(key, static_cast<int64_t>(*static_cast<const uint64_t*>(at)));
        break;
      case FieldKind::kFloat: d.j.KeyNum(key, *static_cast<const float*>(at)); break;
      case FieldKind::kText: d.j.KeyText(key, static_cast<const char*>(at), f.size); break;
      // Computed fields have no stored value to read here, so they get no key at all.
      case FieldKind::kComputed: break;
    }
  }
  d.j.Close('}');
}

void WriteEngine(Dump& d) { WriteFields(d, "engine"); }
void WriteCamera(Dump& d) { WriteFields(d, "camera"); }
void WriteMouse(Dump& d) { WriteFields(d, "mouse"); }
void WriteGuiMouse(Dump& d) { WriteFields(d, "guiMouse"); }

// The current board's objects that are in use, linked or carry an action.
void WriteObjects(Dump& d) {
  Json& j = d.j;
  j.Open('[');
  Board* board = nullptr;
  if (CurrentBoard(d.e, &board)) {
    for (int32_t i = 0; i < kMaxObjects; ++i) {
      const Object& o = board->objects[i];
      // A link of kMaxLiveSlots or more counts as not linked. Objects no longer in use can still
      // be listed, which is why "used" is written too, and "i" keeps the index that skipped
      // objects would otherwise hide.
      if (!(o.used || o.link < kMaxLiveSlots || o.act[0])) continue;
      j.ItemOpen();
      j.KeyInt("i", i);
      j.KeyField("name", o.name);
      j.KeyField("act", o.act);
      j.KeyField("origact", o.origact);
      j.KeyNum("x", o.x);
      j.KeyNum("y", o.y);
      j.KeyNum("z", o.z);
      j.KeyInt("link", o.link);
      j.KeyInt("used", o.used);
      j.Close('}');
    }
  }
  j.Close(']');
}

void WriteLiveSlots(Dump& d) {
  Json& j = d.j;
  j.Open('[');
  for (int32_t i = 0; i < kMaxLiveSlots; ++i) {
    const ObjectTemplate& s = d.e.world.liveSlots[i];
    if (!s.used && !s.shown) continue;
    j.ItemOpen();
    j.KeyInt("i", i);
    j.KeyField("name", s.name);
    j.KeyNum("x", s.x);
    j.KeyNum("y", s.y);
    j.KeyNum("z", s.z);
    j.KeyNum("vx", s.vx);
    j.KeyNum("vz", s.vz);
    j.KeyNum("yaw", s.yaw);
    j.KeyInt("used", s.used);
    j.KeyInt("shown", s.shown);
    j.KeyInt("life", s.life);
    j.Close('}');
  }
  j.Close(']');
}

void WriteGrid(Dump& d) {
  Json& j = d.j;
  j.Open('[');
  for (int32_t c = 0; c < kGridSize; ++c)
    for (int32_t r = 0; r < kGridSize; ++r) {
      const GridCell& cell = d.e.world.grid[c][r];
      // Cells of type 0 are left out, so a reader takes a missing c, r pair as type 0.
      if (cell.type == 0) continue;
      j.ItemOpen();
      j.KeyInt("c", c);
      j.KeyInt("r", r);
      j.KeyInt("type", cell.type);
      j.KeyInt("object", cell.object);
      j.Close('}');
    }
  j.Close(']');
}

void WriteBonuses(Dump& d) {
  Json& j = d.j;
  j.Open('[');
  for (int32_t i = 0; i < kMaxBonuses; ++i) {
    const Bonus& b = d.e.world.bonuses[i];
    if (b.type == 0) continue;
    j.ItemOpen();
    j.KeyInt("i", i);
    j.KeyInt("type", b.type);
    j.KeyInt("state", b.state);
    j.KeyNum("x", b.x);
    j.KeyNum("y", b.y);
    j.KeyNum("z", b.z);
    j.KeyNum("vx", b.vx);
    j.KeyNum("vz", b.vz);
    j.Close('}');
  }
  j.Close(']');
}

void WriteMessages(Dump& d) {
  Json& j = d.j;
  j.Open('[');
  for (int32_t i = 0; i < kMaxMessages; ++i) {
    const Message& m = d.e.messages[i];
    // A timer of exactly -10 is already left out. Written as a negated test, it skips a NaN timer
    // as well.
    if (!(m.timer > -10.0f)) continue;
    j.ItemOpen();
    j.KeyInt("i", i);
    j.KeyNum("timer", m.timer);
    j.KeyField("text", m.text);
    j.Close('}');
  }
  j.Close(']');
}

// A board set's boards in use, each with the number of its objects in use.
void WriteSetBoards(Json& j, const Boardset& set) {
  j.KeyOpen("boards", '[');
  for (int32_t b = 0; b < kMaxBoards; ++b) {
    const Board& bd = set.boards[b];
    if (!bd.used) continue;
    // Counts used objects only, so for the current board it can be lower than the length of the
    // "objects" list, which also takes linked ones and those with an action.
    int32_t objects = 0;
    for (const Object& o : bd.objects) objects += o.used ? 1 : 0;
    j.ItemOpen();
    j.KeyInt("i", b);
    j.KeyField("name", bd.name);
    j.KeyField("desc", bd.desc);
    j.KeyInt("objects", objects);
    j.Close('}');
  }
  j.Close(']');
}

void WriteSetHighScores(Json& j, const Boardset& set) {
  j.KeyOpen("highscores", '[');
  for (const HighScoreEntry& h : set.highscores) {
    if (h.score == 0) continue;
    j.ItemOpen();
    j.KeyField("name", h.name);
    j.KeyInt("score", h.score);
    j.Close('}');
  }
  j.Close(']');
}

void WriteBoardsets(Dump& d) {
  Json& j = d.j;
  j.Open('[');
  for (int32_t i = 0; i < kMaxBoardsets; ++i) {
    const Boardset& set = d.e.world.boardsets[i];
    if (!set.used) continue;
    j.ItemOpen();
    j.KeyInt("i", i);
    j.KeyField("name", set.name);
    j.KeyField("desc", set.desc);
    WriteSetBoards(j, set);
    WriteSetHighScores(j, set);
    j.Close('}');
  }
  j.Close(']');
}

// The current theme's panels: in use, open, and the rectangle they stand at now.
void WritePanels(Dump& d) {
  Json& j = d.j;
  const Engine& e = d.e;
  j.Open('[');
  // With no valid theme the section is an empty array. Otherwise unused panels are written too, so
  // a panel's place in the array equals its "i".
  if (e.currentTheme >= 0 && e.currentTheme < kMaxThemes) {
    for (int32_t i = 0; i < kMaxPanels; ++i) {
      const Panel& p = e.themes[e.currentTheme].panels[i];
      j.ItemOpen();
      j.KeyInt("i", i);
      j.KeyInt("used", p.used);
      j.KeyInt("open", p.open);
      j.KeyOpen("cur", '[');
      const float cur[4] = {p.cur.left, p.cur.top, p.cur.right, p.cur.bottom};
      for (float v : cur) {
        // Bare array values have no Key to place their commas, so each calls Sep itself.
        j.Sep();
        j.Num(v);
      }
      j.Close(']');
      j.Close('}');
    }
  }
  j.Close(']');
}

// How many templates, textures and meshes the content gave.
void WriteCounts(Dump& d) {
  const World& w = d.e.world;
  int32_t templates = 0, textures = 0, meshes = 0;
  for (const ObjectTemplate& t : w.objectstore) templates += t.used ? 1 : 0;
  for (const TextureInfo& t : w.textureInfo) textures += t.name[0] ? 1 : 0;
  for (const MeshstoreEntry& m : w.meshstore) meshes += m.loaded ? 1 : 0;
  d.j.Open('{');
  d.j.KeyInt("templates", templates);
  d.j.KeyInt("textures", textures);
  d.j.KeyInt("meshes", meshes);
  d.j.Close('}');
}

// Every effect the game asked to play in the run, by name.
void WriteSounds(Dump& d) {
  d.j.Open('{');
  for (int32_t s = 0; s < kSoundEffectCount; ++s)
    if (d.e.sounds.asked[s] > 0) d.j.KeyInt(kSoundEffectNames[s], d.e.sounds.asked[s]);
  d.j.Close('}');
}

// The members of the state object, in the order they are written.
struct Section {
  // The writer runs right after its key and must write exactly one complete value, closing all it
  // opens; otherwise the commas of later sections go wrong.
  const char* member;
  void (*write)(Dump& d);
};
const Section kSections[] = {
    {"vars", WriteVars},       {"strings", WriteStrings},   {"engine", WriteEngine},
    {"camera", WriteCamera},   {"mouse", WriteMouse},       {"guiMouse", WriteGuiMouse},
    {"objects", WriteObjects}, {"eobj", WriteLiveSlots},    {"grid", WriteGrid},
    {"bonuses", WriteBonuses}, {"messages", WriteMessages}, {"boardsets", WriteBoardsets},
    {"panels", WritePanels},   {"counts", WriteCounts},     {"sounds", WriteSounds},
};
}  // namespace

// Returns 1 only when the whole file was written and closed without error; a failed write can
// leave a partial file behind. RunPellix calls it after the message loop but before ShutDown, and
// turns a 0 into exit status 1.
int32_t WriteStateJson(Engine& e, const char* path) {
  FILE* file = std::fopen(path, "wb");
  if (!file) return 0;
  Json j{file};
  Dump d{j, e};
  j.Open('{');
  for (const Section& s : kSections) {
    j.Key(s.member);
    s.write(d);
  }
  j.Close('}');
  std::fputc('\n', file);
  // No single write is checked above: the stream's error flag stays set once raised, so one look
  // here covers them all. It has to come before fclose, which ends the stream.
  bool ok = std::ferror(file) == 0;
  // Buffered data may reach the disk only now, so a full disk can first show here. fclose stands
  // left of the && so that the file is closed even after an earlier error.
  ok = std::fclose(file) == 0 && ok;
  return ok ? 1 : 0;
}
