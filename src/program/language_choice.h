// Which language the player's texts are shown in: the one the command line or PELLIX_LANG
// names; else, for a player's game, the locale's (LC_ALL, LC_MESSAGES, LANG: the first one
// set wins, as for any program's messages); a scripted run English. Only where the settings
// turn translation on (Translate) is a language file read.
#pragma once
#include <cstddef>
#include <cstdint>

#include "program/runner_options.h"

struct Engine;

// The language code of the locale's settings (each may be null or empty); 0 when they name
// none ("C", "POSIX", unset).
int32_t LocaleLanguage(const char* lcAll, const char* lcMessages, const char* lang, char* code,
                       size_t codeSize);

// Chooses the run's language and, with Translate on, reads its texts (content/translation.h).
void ChooseLanguage(Engine& e, const RunnerOptions& options);
