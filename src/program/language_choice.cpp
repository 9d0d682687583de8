// The run's language: the option, the locale or English, and its texts read.
#include "program/language_choice.h"

#include <cstdlib>
#include <initializer_list>

#include "content/translation.h"
#include "content/world.h"
#include "core/engine.h"

// The first setting that is neither null nor empty decides alone, even when it names no language:
// with LC_ALL "C" and LANG "de_DE" the result is 0 and LANG is not looked at.
int32_t LocaleLanguage(const char* lcAll, const char* lcMessages, const char* lang, char* code,
                       size_t codeSize) {
  for (const char* setting : {lcAll, lcMessages, lang})
    if (setting && setting[0] != '\0') return LanguageCode(setting, code, codeSize);
  return 0;
}

void ChooseLanguage(Engine& e, const RunnerOptions& options) {
  if (!e.translate) return;
  char code[kLanguageCodeSize] = "";
  // The order matters: a named language wins even in a scripted run, and ScriptedRun stands before
  // the locale lookup, so such a run does not depend on the environment. Returning here loads no
  // language.
  if (options.language[0] != '\0')
    CopyField(code, options.language);
  else if (ScriptedRun(options) || !LocaleLanguage(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                                   std::getenv("LANG"), code, sizeof(code)))
    return;
  LoadLanguage(e, code);
}
