// The panel-script interpreter. A script is run straight from its text every time: panel
// scripts every frame, button scripts on a click, "runfunct" lines of engine files while they
// are read. It keeps nothing between runs but the variables and the MessageQueue, and it
// works only on fixed buffers on the stack (no heap), because it runs for every panel in
// every frame.
//
// Statements end at a ';' outside brackets. The four brackets count alike for that depth,
// so "(" may be closed by "}". Only statements that begin within the first 100 characters
// run, and a statement holds at most 99 characters: a longer one is cut and run as cut, and
// the rest begins the next statement.
#include <cstdio>
#include <cstring>

#include "content/text_reader.h"
#include "core/engine.h"
#include "platform/saturating_sum.h"
#include "script/interpreter.h"
#include "script/script_variables.h"

namespace {
constexpr int32_t kScriptWindow = 100;   // statements must begin before this position
constexpr int32_t kStatementSize = 100;  // 99 characters and the terminator
constexpr int32_t kGoOn = -1;            // a statement's result: go on with the next one

// The text of statement[from, to) as a script of its own, cut to the statement buffer.
void CopyPiece(char (&out)[kStatementSize], const char* from, const char* to) {
  size_t length = static_cast<size_t>(to - from);
  if (length > kStatementSize - 1) length = kStatementSize - 1;
  std::memcpy(out, from, length);
  out[length] = '\0';
}

// The first c in text at or after from, or the text's end.
const char* FindOrEnd(const char* from, char c) {
  const char* found = std::strchr(from, c);
  return found ? found : from + std::strlen(from);
}

int32_t LogUnknownFunction(Engine& e, const char* statement) {
  char message[kStatementSize + 32];
  std::snprintf(message, sizeof(message), "Function '%s' unknown", statement);
  e.Log(message);
  return kGoOn;
}

// if(condition){body}: the condition ends at the first ')', the body at the first '}', so
// neither can hold those characters and an if cannot nest in another's body. Both run as
// scripts of their own; a quit or a comparison inside them ends only them.
int32_t RunIf(Engine& e, const char* statement) {
  size_t length = std::strlen(statement);
  const char* start = statement + (length < 3 ? length : 3);
  const char* close = FindOrEnd(start, ')');
  char condition[kStatementSize];
  CopyPiece(condition, start, close);
  size_t conditionLength = std::strlen(condition);
  if (conditionLength == 0 || condition[conditionLength - 1] != ';') {
    // The condition is shorter than its statement by at least two characters, so the ';'
    // always fits.
    condition[conditionLength] = ';';
    condition[conditionLength + 1] = '\0';
  }
  char body[kStatementSize] = "";
  if (*close == ')') {
    const char* open = std::strchr(close + 1, '{');
    if (open) CopyPiece(body, open + 1, FindOrEnd(open + 1, '}'));
  }
  if (RunScript(e, condition) != 0) RunScript(e, body);
  return kGoOn;
}

// sm(text): the text up to the first ')' goes to the end of the MessageQueue as it stands;
// messages carry their own full stop and nothing is put between them. A message that does
// not fit into what is left of the queue is dropped whole, so the game never reads half a
// message (a cut "reload." could read as another message, or as none).
int32_t RunMessage(Engine& e, const char* statement) {
  const char* start = statement + 3;
  size_t length = static_cast<size_t>(FindOrEnd(start, ')') - start);
  size_t used = strnlen(e.MessageQueue, kMessageQueueSize - 1);
  if (used + length > kMessageQueueSize - 1) return kGoOn;
  std::memcpy(e.MessageQueue + used, start, length);
  e.MessageQueue[used + length] = '\0';
  return kGoOn;
}

// funct(name): quit ends the script with 0, menu opens the info panel, nothing else exists.
int32_t RunFunction(Engine& e, const char* statement) {
  if (statement[6] == 'q') return 0;
  if (std::strncmp(statement + 6, "menu", 4) == 0) {
    e.infoPanelShown = 1;
    return kGoOn;
  }
  return LogUnknownFunction(e, statement);
}

enum Operator { kEqual, kAtMost, kAtLeast, kDiffer, kAdd, kSubtract, kAssign };
struct OperatorText {
  const char* text;
  Operator op;
};
// Looked for in the whole statement in this order; the first found acts.
constexpr OperatorText kOperators[] = {
    {"==", kEqual}, {"<=", kAtMost}, {">=", kAtLeast}, {"!=", kDiffer}, {"+=", kAdd}, {"-=", kSubtract},
};

constexpr bool EveryOperatorEndsInEquals() {
  for (const OperatorText& o : kOperators)
    if (o.text[0] == '\0' || o.text[1] != '=' || o.text[2] != '\0') return false;
  return true;
}
static_assert(EveryOperatorEndsInEquals() && sizeof(kOperators) / sizeof(kOperators[0]) < 32);

// The first operator of the table that occurs anywhere in the statement, kAssign for none.
// Every operator ends in '=', so only the characters before each '=' are looked at.
Operator FindOperator(const char* statement) {
  uint32_t found = 0;  // bit k: kOperators[k] occurs
  for (const char* equals = std::strchr(statement, '='); equals; equals = std::strchr(equals + 1, '=')) {
    if (equals == statement) continue;
    for (uint32_t k = 0; k < sizeof(kOperators) / sizeof(kOperators[0]); ++k)
      if (equals[-1] == kOperators[k].text[0]) found |= 1u << k;
  }
  return found == 0 ? kAssign : kOperators[__builtin_ctz(found)].op;
}

// name op value: the name is everything before the first operator character, blanks
// included; the value is a decimal literal. Comparisons end the script with their result,
// which is what makes the one-comparison condition of an if work.
int32_t RunAssignment(Engine& e, const char* statement) {
  size_t nameLength = std::strcspn(statement, "=<>+-!");
  char name[kStatementSize];
  CopyPiece(name, statement, statement + nameLength);
  const char* value = statement + nameLength + 1;
  if (*value == '=') ++value;
  int32_t number = FieldInt(value);

  const Operator op = FindOperator(statement);
  int32_t current = GetScriptValue(e, name);
  // Sums stop at the 32-bit limits: Lives at its largest plus one stays there, rather
  // than wrapping to a negative count that ends the game.
  switch (op) {
    case kEqual: return current == number ? 1 : 0;
    case kAtMost: return current <= number ? 1 : 0;
    case kAtLeast: return current >= number ? 1 : 0;
    case kDiffer: return current != number ? 1 : 0;
    case kAdd: SetScriptValue(e, SaturatingAdd(current, number), name); break;
    case kSubtract: SetScriptValue(e, SaturatingSubtract(current, number), name); break;
    case kAssign:
      if (current != number) SetScriptValue(e, number, name);
      break;
  }
  return kGoOn;
}

struct StatementKind {
  const char* prefix;  // the statement begins with it, case counting
  int32_t (*run)(Engine& e, const char* statement);
};
// Tested in this order; a statement that matches none and holds no '=' is no statement.
constexpr StatementKind kStatementKinds[] = {
    {"if", RunIf},
    {"sm(", RunMessage},
    {"funct(", RunFunction},
};

bool BeginsWith(const char* statement, const char* prefix) {
  for (; *prefix != '\0'; ++prefix, ++statement)
    if (*statement != *prefix) return false;
  return true;
}

int32_t RunStatement(Engine& e, const char* statement) {
  for (const StatementKind& kind : kStatementKinds)
    if (BeginsWith(statement, kind.prefix)) return kind.run(e, statement);
  if (std::strchr(statement, '=')) return RunAssignment(e, statement);
  return LogUnknownFunction(e, statement);
}
}  // namespace

int32_t RunScript(Engine& e, const char* text) {
  int32_t p = 0;
  while (p < kScriptWindow) {
    char statement[kStatementSize];
    int32_t length = 0;
    int32_t depth = 0;
    for (;;) {
      char c = text[p];
      // An unfinished statement at the end of the text is not run.
      if (c == '\0') return 1;
      statement[length++] = c;
      ++p;
      if (c == '{' || c == '(')
        ++depth;
      else if (c == '}' || c == ')')
        --depth;
      else if (c == ';' && depth == 0)
        break;
      if (length == kStatementSize - 1) break;
    }
    statement[length] = '\0';
    int32_t result = RunStatement(e, statement);
    if (result != kGoOn) return result;
  }
  return 1;
}
