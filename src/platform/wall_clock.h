// The date and the time of day, as the player's clock shows them: what a replay's header
// and a screenshot's name carry. Read through the platform table like the counter, so a
// scripted run can see a date of its own.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/backend.h"

// The date a scripted run sees unless told otherwise: a run with a seed, a virtual clock,
// scripted input or no display gives the same files and frames on every day.
constexpr LocalDateTime kScriptedRunDate = {2000, 1, 1, 12, 0, 0};

// What the platform's clock reads now (the scripted runs' date on a backend without one).
void ReadLocalDateTime(LocalDateTime* out);

// The machine's local time (the backends' ReadLocalTime).
void ReadSystemLocalTime(LocalDateTime* out);

// From now on the backend's clock reads this date and time, whatever the day.
void InstallFixedDate(PlatformBackend* backend, const LocalDateTime& date);

// "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" or "YYYY-MM-DDTHH:MM:SS", a real day of the years
// 1970 to 9999: 1 and out set, or 0 and out untouched.
int32_t ParseDateTime(const char* text, LocalDateTime* out);

// "YYYY-MM-DD HH:MM:SS", cut to fit.
void FormatDateTime(const LocalDateTime& date, char* out, size_t outSize);
