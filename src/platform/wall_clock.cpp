// The wall clock: the machine's local time, or a fixed date for scripted runs.
#include "platform/wall_clock.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/platform_state.h"

namespace {
// Set by InstallFixedDate before the first read.
LocalDateTime& s_fixed = g_platformState.fixedDate;
// The table entry takes no context argument, so the date reaches it through s_fixed.
void ReadFixedDate(LocalDateTime* out) { *out = s_fixed; }

bool LeapYear(int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month indexes the table, so it must already be 1 to 12.
int32_t DaysInMonth(int32_t year, int32_t month) {
  static const int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && LeapYear(year) ? 29 : kDays[month - 1];
}

// Exactly `digits` decimal digits at text; the value, or -1.
int32_t Digits(const char* text, int32_t digits) {
  int32_t value = 0;
  for (int32_t i = 0; i < digits; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}
}  // namespace

void ReadLocalDateTime(LocalDateTime* out) {
  if (g_platform && g_platform->ReadLocalTime)
    g_platform->ReadLocalTime(out);
  else
    *out = kScriptedRunDate;
}

// tm counts years from 1900 and months from 0, hence the offsets; if the clock or the conversion
// fails, the scripted date stands in.
void ReadSystemLocalTime(LocalDateTime* out) {
  const time_t now = std::time(nullptr);
  tm local{};
  if (now == static_cast<time_t>(-1) || !localtime_r(&now, &local)) {
    *out = kScriptedRunDate;
    return;
  }
  *out = LocalDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                       local.tm_hour,        local.tm_min,     local.tm_sec};
}

// Only ReadLocalTime is set; the null entries let the mouse, keyboard, counter and quit through
// from the sources below. A second call replaces the date.
void InstallFixedDate(PlatformBackend* backend, const LocalDateTime& date) {
  s_fixed = date;
  InputSource clock{};
  clock.ReadLocalTime = ReadFixedDate;
  InstallSource(backend, kSourceRunDate, clock);
}

int32_t ParseDateTime(const char* text, LocalDateTime* out) {
  const size_t length = std::strlen(text);
  // Checking the length first keeps every fixed offset below inside the text.
  if (length != 10 && length != 19) return 0;
  if (text[4] != '-' || text[7] != '-') return 0;
  // A date alone means midnight.
  LocalDateTime d{Digits(text, 4), Digits(text + 5, 2), Digits(text + 8, 2), 0, 0, 0};
  if (length == 19) {
    if ((text[10] != ' ' && text[10] != 'T') || text[13] != ':' || text[16] != ':') return 0;
    d.hour = Digits(text + 11, 2);
    d.minute = Digits(text + 14, 2);
    d.second = Digits(text + 17, 2);
  }
  // A -1 from Digits fails these lower bounds, so bad digits need no check of their own. The month
  // is settled before DaysInMonth uses it: "2023-02-29" gets that far and is refused, as 29 > 28.
  if (d.year < 1970 || d.month < 1 || d.month > 12 || d.day < 1) return 0;
  if (d.day > DaysInMonth(d.year, d.month)) return 0;
  if (d.hour < 0 || d.hour > 23 || d.minute < 0 || d.minute > 59 || d.second < 0 || d.second > 59) return 0;
  *out = d;
  return 1;
}

// The full text of a four-digit year takes 20 bytes with its terminator.
void FormatDateTime(const LocalDateTime& d, char* out, size_t outSize) {
  if (outSize == 0) return;
  std::snprintf(out, outSize, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute,
                d.second);
}
