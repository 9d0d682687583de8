// The engine text reader: settings.txt, theme files and object files share one format. A
// header carrying the magic "tb10", then one record a line: a keyword, a backtick and
// comma-terminated fields. Records fill the settings, the themes with their panels and
// widgets, and the Objectstore's templates with their parts; "runfunct" lines run as
// scripts while the file is read. Every read is bounded (see TextReader): a read that meets
// its limit before its delimiter ends the file there, and a text longer than its field is
// cut to the field.
#include <strings.h>

#include <cstdio>
#include <cstring>

#include "content/engine_file.h"
#include "content/name_indexes.h"
#include "content/settings.h"
#include "core/engine.h"
#include "gui/panels.h"
#include "script/interpreter.h"

int32_t ReadIntField(TextReader& reader, int32_t limit) {
  char field[kFieldSize];
  reader.ReadUntil(',', limit, field);
  return FieldInt(field);
}

float ReadFloatField(TextReader& reader) {
  char field[kFieldSize];
  ReadTextField(reader, field);
  return FieldFloat(field);
}

namespace {
// What the records of one file add to: all 0 when a file starts.
struct ReadCursor {
  int32_t theme;
  int32_t panel;
  int32_t templ;
};

struct RecordContext {
  Engine& e;
  TextReader& reader;
  ReadCursor& cursor;
};

void ReadSettings(RecordContext& c) { ReadSettingsRecord(c.e, c.reader); }
void ReadDefaultTheme(RecordContext& c) { ReadDefaultThemeRecord(c.e, c.reader); }

// A theme line names the first theme slot whose mark is 0. The mark is never set here, so
// every theme line of every file names slot 0 and its panels follow those already there.
void ReadTheme(RecordContext& c) {
  for (int32_t i = 0; i < kMaxThemes; ++i) {
    if (c.e.themes[i].used == 0) {
      c.cursor.theme = i;
      break;
    }
  }
  Theme& theme = c.e.themes[c.cursor.theme];
  ReadTextField(c.reader, theme.name);
  ReadTextField(c.reader, theme.desc);
  char message[80];
  std::snprintf(message, sizeof(message), "Theme '%s' Saved to Theme[%d]", theme.name, c.cursor.theme);
  c.e.Log(message);
}

// A panel takes the first free panel of the current theme; when all 20 are in use the
// current panel is filled again.
void ReadPanel(RecordContext& c) {
  Theme& theme = c.e.themes[c.cursor.theme];
  for (int32_t i = 0; i < kMaxPanels; ++i) {
    if (theme.panels[i].used == 0) {
      c.cursor.panel = i;
      break;
    }
  }
  Panel& panel = theme.panels[c.cursor.panel];
  float* home[] = {&panel.home.left, &panel.home.top, &panel.home.right, &panel.home.bottom};
  float* cur[] = {&panel.cur.left, &panel.cur.top, &panel.cur.right, &panel.cur.bottom};
  for (int32_t i = 0; i < 4; ++i) *home[i] = *cur[i] = ReadFloatField(c.reader);
  // Panels start closed: with PannSteady they start where a closed panel stands.
  if (c.e.pannSteady) PlacePanelOutOfSight(panel);
  ReadTextField(c.reader, panel.image);
  ReadTextField(c.reader, panel.script);
  panel.used = 1;
  char message[80];
  std::snprintf(message, sizeof(message), "Pan Saved to Theme[%d].Pannel[%d]", c.cursor.theme,
                c.cursor.panel);
  c.e.Log(message);
}

// Widget lines: after the rectangle come the kind's own fields, in the order of `fields`:
// 'S' script, 'T' text, 'I' image, 'V' value.
struct WidgetLine {
  const char* keyword;
  WidgetKind kind;
  const char* fields;
};
constexpr WidgetLine kWidgetLines[] = {
    {"\tb", WidgetButton, "ST"},       {"\tt", WidgetText, "T"},         {"\tp", WidgetPicture, "I"},
    {"\ts", WidgetSpinner, "VS"},      {"\toptbox", WidgetOptBox, "TS"}, {"\to", WidgetSpecial, "STI"},
    {"\ttextbox", WidgetTextBox, "T"}, {"\tchkbox", WidgetChkBox, "S"},
};

// The widget goes to the first free widget of the current panel. A panel whose 30 widgets
// are all in use drops the line, which is still read as usual so that the fields after it
// stand where they would.
void ReadWidget(RecordContext& c, const WidgetLine& line) {
  Panel& panel = c.e.themes[c.cursor.theme].panels[c.cursor.panel];
  Widget read{};
  read.left = ReadIntField(c.reader);
  read.top = ReadIntField(c.reader);
  read.right = ReadIntField(c.reader);
  read.bottom = ReadIntField(c.reader);
  for (const char* f = line.fields; *f; ++f) {
    switch (*f) {
      case 'S': ReadTextField(c.reader, read.script); break;
      case 'T': ReadTextField(c.reader, read.text); break;
      case 'I': ReadTextField(c.reader, read.image); break;
      case 'V': read.value = ReadIntField(c.reader); break;
    }
  }
  for (Widget& slot : panel.widgets) {
    if (slot.kind != WidgetFree) continue;
    // Fields the line does not carry keep what the slot held.
    slot.left = read.left;
    slot.top = read.top;
    slot.right = read.right;
    slot.bottom = read.bottom;
    for (const char* f = line.fields; *f; ++f) {
      switch (*f) {
        case 'S': CopyField(slot.script, read.script); break;
        case 'T': CopyField(slot.text, read.text); break;
        case 'I': CopyField(slot.image, read.image); break;
        case 'V': slot.value = read.value; break;
      }
    }
    slot.kind = line.kind;
    return;
  }
}

// An object line takes the first free template of the Objectstore; when all 200 are in use
// the current template is filled again.
void ReadObject(RecordContext& c) {
  int32_t slot = FirstFreeTemplate(c.e.world);
  if (slot >= 0) c.cursor.templ = slot;
  ObjectTemplate& templ = c.e.world.objectstore[c.cursor.templ];
  ReadTextField(c.reader, templ.name);
  ReadTextField(c.reader, templ.desc);
  templ.used = 1;
  char message[48];
  std::snprintf(message, sizeof(message), " Saved to Objstore[%d]", c.cursor.templ);
  c.e.Log(message);
}

// The kind and box of an "xfile" or "custom" part.
void ReadPartBox(RecordContext& c, TemplatePart& part) {
  part.kind = TruncateToInt(ReadFloatField(c.reader));
  part.x0 = ReadFloatField(c.reader);
  part.y0 = ReadFloatField(c.reader);
  part.z0 = ReadFloatField(c.reader);
  part.x1 = ReadFloatField(c.reader);
  part.y1 = ReadFloatField(c.reader);
  part.z1 = ReadFloatField(c.reader);
}

// Part p of the template takes the kind and box read.
void StoreBox(const World& world, ObjectTemplate& templ, int32_t p, const TemplatePart& read) {
  TemplatePart& slot = templ.parts[p];
  SetPartKind(world, templ, p, read.kind);
  slot.x0 = read.x0;
  slot.y0 = read.y0;
  slot.z0 = read.z0;
  slot.x1 = read.x1;
  slot.y1 = read.y1;
  slot.z1 = read.z1;
}

// A mesh part. The template's bounding box is set from its first part and widened by every
// later one; a template whose first part is a custom part keeps the origin in its box,
// since the box then starts from 0. A template whose 200 parts are in use drops the line.
void ReadXFile(RecordContext& c) {
  ObjectTemplate& templ = c.e.world.objectstore[c.cursor.templ];
  TemplatePart read{};
  ReadPartBox(c, read);
  ReadTextField(c.reader, read.meshname);
  ReadTextField(c.reader, read.texname);
  int32_t p = FirstFreePart(templ);
  if (p < 0) return;
  TemplatePart& part = templ.parts[p];
  StoreBox(c.e.world, templ, p, read);
  SetPartMesh(c.e.world, part, read.meshname);
  SetPartTexture(c.e.world, part, read.texname);
  if (p == 0) {
    templ.maxx = part.x1;
    templ.maxy = part.y1;
    templ.maxz = part.z1;
    templ.minx = part.x0;
    templ.miny = part.y0;
    templ.minz = part.z0;
    return;
  }
  if (part.x1 > templ.maxx) templ.maxx = part.x1;
  if (part.y1 > templ.maxy) templ.maxy = part.y1;
  if (part.z1 > templ.maxz) templ.maxz = part.z1;
  if (part.x0 < templ.minx) templ.minx = part.x0;
  if (part.y0 < templ.miny) templ.miny = part.y0;
  if (part.z0 < templ.minz) templ.minz = part.z0;
}

// A part that is not drawn as a mesh: its mesh name stays and the box is not touched.
void ReadCustom(RecordContext& c) {
  ObjectTemplate& templ = c.e.world.objectstore[c.cursor.templ];
  TemplatePart read{};
  ReadPartBox(c, read);
  ReadTextField(c.reader, read.texname);
  int32_t p = FirstFreePart(templ);
  if (p < 0) return;
  StoreBox(c.e.world, templ, p, read);
  SetPartTexture(c.e.world, templ.parts[p], read.texname);
}

// The default action of the current template, given by the object file itself, so a new
// kind of piece gets its action in the editor without a row in the built-in table.
void ReadAction(RecordContext& c) { ReadTextField(c.reader, c.e.world.templateActions[c.cursor.templ]); }

// The script runs at once, while the file is read.
void ReadRunFunct(RecordContext& c) {
  char script[kFieldSize];
  ReadTextField(c.reader, script);
  RunScript(c.e, script);
}

// A line feed directly followed by a backtick: nothing.
void ReadNothing(RecordContext&) {}

struct Keyword {
  const char* text;
  bool ignoreCase;
  void (*read)(RecordContext& c);
};
// Tested in this order: the first three ignoring case, the rest exactly (case and tab
// characters count). The widget lines come between "pan" and "object".
constexpr Keyword kLeadingKeywords[] = {
    {"settings", true, ReadSettings},
    {"deftheme", true, ReadDefaultTheme},
    {"theme", true, ReadTheme},
    {"pan", false, ReadPanel},
};
constexpr Keyword kTrailingKeywords[] = {
    {"object", false, ReadObject},     {"xfile", false, ReadXFile},   {"custom", false, ReadCustom},
    {"runfunct", false, ReadRunFunct}, {"action", false, ReadAction}, {"\n", false, ReadNothing},
};

bool KeywordIs(const Keyword& k, const char* keyword) {
  return k.ignoreCase ? strcasecmp(k.text, keyword) == 0 : std::strcmp(k.text, keyword) == 0;
}

// Acts on one known keyword; false when the keyword is none of them.
bool ReadRecord(RecordContext& c, const char* keyword) {
  for (const Keyword& k : kLeadingKeywords) {
    if (!KeywordIs(k, keyword)) continue;
    k.read(c);
    return true;
  }
  for (const WidgetLine& line : kWidgetLines) {
    if (std::strcmp(line.keyword, keyword) != 0) continue;
    ReadWidget(c, line);
    return true;
  }
  for (const Keyword& k : kTrailingKeywords) {
    if (!KeywordIs(k, keyword)) continue;
    k.read(c);
    return true;
  }
  return false;
}
}  // namespace

int32_t ReadEngineFile(Engine& e, const char* path) {
  CopyField(e.magic, "tb10");
  char message[kLineLimit + 200];
  std::snprintf(message, sizeof(message), "Loading File '%s'....", path);
  e.Log(message);

  TextReader reader;
  if (!reader.Open(path)) e.Log(" File not found or unopenable.");
  reader.Skip('`', kLineLimit);
  char fileMagic[kShortFieldLimit + 1];
  reader.ReadUntil(',', kShortFieldLimit, fileMagic);
  if (strcasecmp(fileMagic, e.magic) != 0) {
    std::snprintf(message, sizeof(message),
                  " File '%s' made for 'Unknown-%s'Please convert to Tobrask Engine Version 1.0 "
                  "Format",
                  path, fileMagic);
    e.Log(message);
    return 1;
  }

  ReadCursor cursor{0, 0, 0};
  RecordContext context{e, reader, cursor};
  bool restOfLineRead = false;  // an unknown keyword has read the rest of its line already
  for (int32_t record = 0; record < kMaxRecords; ++record) {
    if (!restOfLineRead) reader.Skip('\n', kLineLimit);
    restOfLineRead = false;
    char keyword[kLineLimit + 1];
    reader.ReadUntil('`', kLineLimit, keyword);
    // An empty keyword is also what every read gives once the file has ended.
    if (keyword[0] == '\0') break;
    if (ReadRecord(context, keyword)) continue;
    reader.Skip('\n', kLineLimit);
    restOfLineRead = true;
    std::snprintf(message, sizeof(message), "Unknown script '%s'", keyword);
    e.Log(message);
  }
  e.Log(" Done.");
  return 1;
}
