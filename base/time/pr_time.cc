#include "base/time/pr_time.h"

#include <ctype.h>
#include <time.h>

#include "base/logging.h"

namespace {

const int64_t kSecondsPerDay = 86400;
const int64_t kMicrosecondsPerSecond = 1000000;

// Days in each month, for common and leap years.
const int nDays[2][12] = {
    {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
    {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
};

// For each month, the day-of-year index of the last day of the month before.
const int lastDayOfMonth[2][13] = {
    {-1, 30, 58, 89, 119, 150, 180, 211, 242, 272, 303, 333, 364},
    {-1, 30, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
};

inline int IsLeapYear(int64_t year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 1 : 0;
}

// Floor division and the matching non-negative remainder.
inline int64_t FloorDiv(int64_t a, int64_t b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}
inline int64_t FloorMod(int64_t a, int64_t b) {
  return a - FloorDiv(a, b) * b;
}

// Days from 1970-01-01 to the first of January of |year|.
int64_t DaysBeforeYear(int64_t year) {
  const int64_t y = year - 1;
  return y * 365 + FloorDiv(y, 4) - FloorDiv(y, 100) + FloorDiv(y, 400) - 719162;
}

// Days from 1970-01-01 to a date whose month (0 to 11) and day are in range.
int64_t DaysSinceEpoch(int64_t year, int month, int mday) {
  return DaysBeforeYear(year) + lastDayOfMonth[IsLeapYear(year)][month] + mday;
}

// Carries |*low| into |*high| so that 0 <= *low < |unit|.
template <typename Low, typename High>
void Carry(Low* low, High* high, int64_t unit) {
  const int64_t carry = FloorDiv(*low, unit);
  *low = static_cast<Low>(*low - carry * unit);
  *high = static_cast<High>(*high + carry);
}

void ComputeYearDayAndWeekday(PRExplodedTime* time) {
  time->tm_yday = static_cast<int16_t>(
      lastDayOfMonth[IsLeapYear(time->tm_year)][time->tm_month] + time->tm_mday);
  const int64_t days = DaysSinceEpoch(time->tm_year, time->tm_month, time->tm_mday);
  time->tm_wday = static_cast<int8_t>(FloorMod(days + 4, 7));  // 1970-01-01: Thursday
}

// Converts a broken-down time to microseconds since the epoch, honouring its
// zone parameters. Works in 64 bits so that a year pushed past the 16-bit
// field by the offsets still converts correctly.
PRTime ImplodeTime(const PRExplodedTime& time) {
  int64_t year = time.tm_year;
  int64_t month = time.tm_month;
  Carry(&month, &year, 12);
  const int64_t days = DaysSinceEpoch(year, static_cast<int>(month), time.tm_mday);
  int64_t seconds = days * kSecondsPerDay + int64_t{time.tm_hour} * 3600 +
                    int64_t{time.tm_min} * 60 + time.tm_sec -
                    time.tm_params.tp_gmt_offset - time.tm_params.tp_dst_offset;
  return seconds * kMicrosecondsPerSecond + time.tm_usec;
}

// What the scanner has recognised by name.
enum TimeToken {
  TT_UNKNOWN,

  TT_SUN, TT_MON, TT_TUE, TT_WED, TT_THU, TT_FRI, TT_SAT,

  TT_JAN, TT_FEB, TT_MAR, TT_APR, TT_MAY, TT_JUN,
  TT_JUL, TT_AUG, TT_SEP, TT_OCT, TT_NOV, TT_DEC,

  TT_PST, TT_PDT, TT_MST, TT_MDT, TT_CST, TT_CDT, TT_EST, TT_EDT,
  TT_AST, TT_NST, TT_GMT, TT_BST, TT_MET, TT_EET, TT_JST,
};

struct ZoneInfo {
  TimeToken zone;
  int offset_minutes;
  int dst_seconds;
};

const ZoneInfo kZones[] = {
    {TT_PST, -8 * 60, 0},    {TT_PDT, -8 * 60, 3600}, {TT_MST, -7 * 60, 0},
    {TT_MDT, -7 * 60, 3600}, {TT_CST, -6 * 60, 0},    {TT_CDT, -6 * 60, 3600},
    {TT_EST, -5 * 60, 0},    {TT_EDT, -5 * 60, 3600}, {TT_AST, -4 * 60, 0},
    {TT_NST, -3 * 60 - 30, 0}, {TT_GMT, 0, 0},        {TT_BST, 0, 3600},
    {TT_MET, 1 * 60, 0},     {TT_EET, 2 * 60, 0},     {TT_JST, 9 * 60, 0},
};

inline bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

inline bool IsAlpha(char c) {
  return isalpha(static_cast<unsigned char>(c)) != 0;
}

// Whether the word at |s| begins with the three lower-case letters |name|,
// in either case.
inline bool NameIs(const char* s, const char* name) {
  for (int i = 0; i < 3; ++i) {
    if (tolower(static_cast<unsigned char>(s[i])) != name[i])
      return false;
  }
  return true;
}

// Reads a run of digits at |*s| into |*value|, moving |*s| past it; returns
// the number of digits. Values of more than 9 digits are never used.
int ReadDigits(const char** s, int* value) {
  int n = 0;
  int v = 0;
  while (IsDigit(**s)) {
    if (n < 9)
      v = v * 10 + (**s - '0');
    ++n;
    ++*s;
  }
  *value = v;
  return n;
}

inline int ExpandTwoDigitYear(int year) {
  if (year < 70)
    return year + 2000;
  if (year < 100)
    return year + 1900;
  return year;
}

// Everything the scanner has found; -1 (or TT_UNKNOWN) until found.
struct ParseState {
  TimeToken dotw = TT_UNKNOWN;
  TimeToken zone = TT_UNKNOWN;
  int zone_offset = -1;  // minutes
  int dst_offset = 0;    // seconds
  int date = -1;
  bool has_month = false;
  int month = 0;  // 0 to 11 by name; a numeric date may give -1
  int year = -1;
  int hour = -1;
  int min = -1;
  int sec = -1;
  int usec = -1;
};

// A word: the first three letters decide, in the documented order.
void ParseWord(const char* rest, ParseState* st) {
  auto month = [st, rest](const char* name, TimeToken token) {
    if (!st->has_month && NameIs(rest, name)) {
      st->has_month = true;
      st->month = token - TT_JAN;
      return true;
    }
    return false;
  };
  auto weekday = [st, rest](const char* name, TimeToken token) {
    if (st->dotw == TT_UNKNOWN && NameIs(rest, name)) {
      st->dotw = token;
      return true;
    }
    return false;
  };
  auto zone = [st, rest](const char* name, TimeToken token) {
    if (st->zone == TT_UNKNOWN && NameIs(rest, name)) {
      st->zone = token;
      return true;
    }
    return false;
  };

  switch (tolower(static_cast<unsigned char>(*rest))) {
    case 'a':
      month("apr", TT_APR) || zone("ast", TT_AST) || month("aug", TT_AUG);
      break;
    case 'b':
      zone("bst", TT_BST);
      break;
    case 'c':
      zone("cst", TT_CST) || zone("cdt", TT_CDT);
      break;
    case 'd':
      month("dec", TT_DEC);
      break;
    case 'e':
      zone("est", TT_EST) || zone("edt", TT_EDT) || zone("eet", TT_EET);
      break;
    case 'f':
      month("feb", TT_FEB) || weekday("fri", TT_FRI);
      break;
    case 'g':
      zone("gmt", TT_GMT);
      break;
    case 'j':
      month("jan", TT_JAN) || zone("jst", TT_JST) || month("jul", TT_JUL) ||
          month("jun", TT_JUN);
      break;
    case 'm':
      month("mar", TT_MAR) || month("may", TT_MAY) || zone("mdt", TT_MDT) ||
          zone("met", TT_MET) || weekday("mon", TT_MON) || zone("mst", TT_MST);
      break;
    case 'n':
      month("nov", TT_NOV) || zone("nst", TT_NST);
      break;
    case 'o':
      month("oct", TT_OCT);
      break;
    case 'p':
      zone("pst", TT_PST) || zone("pdt", TT_PDT);
      break;
    case 's':
      weekday("sat", TT_SAT) || month("sep", TT_SEP) || weekday("sun", TT_SUN);
      break;
    case 't':
      weekday("thu", TT_THU) || weekday("tue", TT_TUE);
      break;
    case 'u':
      // "UT", but not "UTC" or any longer word.
      if (st->zone == TT_UNKNOWN && tolower(static_cast<unsigned char>(rest[1])) == 't' &&
          !IsAlpha(rest[2])) {
        st->zone = TT_GMT;
      }
      break;
    case 'w':
      weekday("wed", TT_WED);
      break;
    default:
      break;
  }
}

// A numeric zone offset: +H, +HH or +HHMM (or with '-').
void ParseOffset(const char* rest, ParseState* st) {
  if (st->zone_offset != -1 || (st->zone != TT_UNKNOWN && st->zone != TT_GMT))
    return;
  const int sign = *rest == '+' ? 1 : -1;
  const char* s = rest + 1;
  int value;
  const int digits = ReadDigits(&s, &value);
  int hours;
  int minutes = 0;
  if (digits == 1 || digits == 2) {
    hours = value;
  } else if (digits == 4) {
    hours = value / 100;
    minutes = value % 100;
  } else {
    return;
  }
  st->zone_offset = sign * (hours * 60 + minutes);
  st->zone = TT_GMT;
}

// HH:MM[:SS[.ffffff]][Z| am| pm] at |rest|; |end| is on the first colon.
void ParseClock(const char* rest, const char* end, ParseState* st) {
  if (st->hour >= 0 && st->min >= 0)
    return;  // the first time wins
  if (end - rest > 2)
    return;
  int hour = 0;
  for (const char* p = rest; p < end; ++p)
    hour = hour * 10 + (*p - '0');

  const char* s = end + 1;
  int min;
  const int min_digits = ReadDigits(&s, &min);
  if (min_digits < 1 || min_digits > 2)
    return;

  int sec = -1;
  int usec = -1;
  if (*s == ':') {
    ++s;
    const int sec_digits = ReadDigits(&s, &sec);
    if (sec_digits > 2)
      return;
    if (sec_digits == 0) {
      sec = -1;
    } else if (*s == '.') {
      ++s;
      usec = 0;
      int digits = 0;
      for (; IsDigit(*s); ++s) {
        if (digits < 6) {
          usec = usec * 10 + (*s - '0');
          ++digits;
        }
      }
      for (; digits < 6; ++digits)
        usec *= 10;
    }
  }

  if (*s == 'Z') {
    st->zone = TT_GMT;
  } else if (hour <= 12) {
    while (*s == ' ' || *s == '\t')
      ++s;
    const char c0 = static_cast<char>(tolower(static_cast<unsigned char>(s[0])));
    const char c1 = c0 ? static_cast<char>(tolower(static_cast<unsigned char>(s[1]))) : 0;
    if (c0 == 'p' && c1 == 'm') {
      if (hour < 12)
        hour += 12;
    } else if (c0 == 'a' && c1 == 'm') {
      if (hour == 12)
        hour = 0;
    }
  }

  st->hour = hour;
  st->min = min;
  st->sec = sec;
  st->usec = usec;
}

// A numeric date at |rest|: three numbers separated by '/' or '-'. Returns
// where the date ends, or null when the text is not such a date or sets
// nothing.
const char* ParseNumericDate(const char* rest, ParseState* st) {
  const char* s = rest;
  int a, b, c;
  const int a_digits = ReadDigits(&s, &a);
  if (a_digits != 1 && a_digits != 2 && a_digits != 4)
    return nullptr;
  if (*s != '/' && *s != '-')
    return nullptr;
  ++s;
  const int b_digits = ReadDigits(&s, &b);
  if (b_digits != 1 && b_digits != 2)
    return nullptr;
  if (*s != '/' && *s != '-')
    return nullptr;
  ++s;
  const int c_digits = ReadDigits(&s, &c);
  if (c_digits != 1 && c_digits != 2 && c_digits != 4 && c_digits != 5)
    return nullptr;
  // Only the ISO date-time separator may follow directly.
  if (IsAlpha(*s) && !(*s == 'T' && IsDigit(s[1])))
    return nullptr;

  int year, month, day;
  if (a > 31 || a == 0) {
    // year/month/day
    if (b > 12 || c > 31)
      return nullptr;
    year = ExpandTwoDigitYear(a);
    month = b;
    day = c;
  } else if (a > 12 && b > 12) {
    return nullptr;
  } else {
    year = ExpandTwoDigitYear(c);
    if (a > 12) {  // day/month/year
      day = a;
      month = b;
    } else {  // month/day/year
      month = a;
      day = b;
    }
  }
  st->year = year;
  st->has_month = true;
  st->month = month - 1;  // month 0 is December of the year before
  st->date = day;
  return s;
}

// Applies one token that starts with a digit; returns where it ended when
// it consumed more than its first run of digits, else null.
const char* ParseNumber(const char* rest, ParseState* st) {
  const char* end = rest;
  int value;
  const int digits = ReadDigits(&end, &value);

  if (*end == ':') {
    ParseClock(rest, end, st);
    return nullptr;
  }
  if ((*end == '/' || *end == '-') && IsDigit(end[1])) {
    if (st->has_month)
      return nullptr;  // a month is known already
    return ParseNumericDate(rest, st);
  }
  if (IsAlpha(*end))
    return nullptr;  // "01Jan" is not a date

  if (digits == 1) {
    if (st->date < 0)
      st->date = value;
  } else if (digits == 2) {
    if (st->date < 0 && value < 32)
      st->date = value;
    else if (st->year < 0)
      st->year = ExpandTwoDigitYear(value);
  } else if (digits == 4 || digits == 5) {
    if (st->year < 0)
      st->year = value;
  }
  return nullptr;
}

inline bool IsSeparator(char c) {
  switch (c) {
    case ' ':
    case '\t':
    case '(':
    case ')':
    case '[':
    case ']':
    case ',':
    case ';':
    case '/':
      return true;
    default:
      return false;
  }
}

inline bool IsTerminator(const char* s) {
  return IsSeparator(*s) || *s == '+' || *s == '-' || (*s == 'T' && IsDigit(s[1]));
}

}  // namespace

PRTimeParameters PR_GMTParameters(const PRExplodedTime* /*gmt*/) {
  PRTimeParameters retVal = {0, 0};
  return retVal;
}

void PR_NormalizeTime(PRExplodedTime* time, PRTimeParamFn params) {
  // Back to UTC.
  time->tm_sec -= time->tm_params.tp_gmt_offset + time->tm_params.tp_dst_offset;
  time->tm_params.tp_gmt_offset = 0;
  time->tm_params.tp_dst_offset = 0;

  Carry(&time->tm_usec, &time->tm_sec, 1000000);
  Carry(&time->tm_sec, &time->tm_min, 60);
  Carry(&time->tm_min, &time->tm_hour, 60);
  Carry(&time->tm_hour, &time->tm_mday, 24);
  Carry(&time->tm_month, &time->tm_year, 12);

  while (time->tm_mday > nDays[IsLeapYear(time->tm_year)][time->tm_month]) {
    time->tm_mday -= nDays[IsLeapYear(time->tm_year)][time->tm_month];
    if (++time->tm_month == 12) {
      time->tm_month = 0;
      ++time->tm_year;
    }
  }
  while (time->tm_mday < 1) {
    if (--time->tm_month < 0) {
      time->tm_month = 11;
      --time->tm_year;
    }
    time->tm_mday += nDays[IsLeapYear(time->tm_year)][time->tm_month];
  }

  ComputeYearDayAndWeekday(time);

  // Into the zone the parameter function names.
  time->tm_params = params(time);
  time->tm_sec += time->tm_params.tp_gmt_offset + time->tm_params.tp_dst_offset;
  Carry(&time->tm_sec, &time->tm_min, 60);
  Carry(&time->tm_min, &time->tm_hour, 60);
  int day_carry = 0;
  Carry(&time->tm_hour, &day_carry, 24);
  if (day_carry > 0) {
    if (++time->tm_mday > nDays[IsLeapYear(time->tm_year)][time->tm_month]) {
      time->tm_mday = 1;
      if (++time->tm_month == 12) {
        time->tm_month = 0;
        ++time->tm_year;
      }
    }
  } else if (day_carry < 0) {
    if (--time->tm_mday < 1) {
      if (--time->tm_month < 0) {
        time->tm_month = 11;
        --time->tm_year;
      }
      time->tm_mday = nDays[IsLeapYear(time->tm_year)][time->tm_month];
    }
  }
  if (day_carry != 0)
    ComputeYearDayAndWeekday(time);
}

PRStatus PR_ParseTimeString(const char* string, PRBool default_to_gmt, PRTime* result) {
  DCHECK(string && result);
  if (!string || !result)
    return PR_FAILURE;

  ParseState st;
  const char* rest = string;
  int iterations = 0;

  while (*rest) {
    if (iterations++ > 1000)
      return PR_FAILURE;

    const char* consumed = nullptr;
    const char c = *rest;
    if (IsAlpha(c)) {
      ParseWord(rest, &st);
    } else if (c == '+' || c == '-') {
      ParseOffset(rest, &st);
    } else if (IsDigit(c)) {
      consumed = ParseNumber(rest, &st);
    }

    // Skip the rest of the token; its first character always belongs to it.
    rest = consumed ? consumed : rest + 1;
    while (*rest && !IsTerminator(rest))
      ++rest;

    // Skip separators.
    while (*rest) {
      if (IsSeparator(*rest)) {
        ++rest;
      } else if (*rest == '-' &&
                 ((rest > string && IsAlpha(rest[-1]) && st.year < 0) || !IsDigit(rest[1]))) {
        // The second '-' of 30-AUG-1966, or a '-' that starts no offset.
        ++rest;
      } else if (*rest == 'T' && IsDigit(rest[1])) {
        ++rest;  // ISO 8601 date-time separator
      } else {
        break;
      }
    }
  }

  if (!st.has_month || st.date == -1 || st.year == -1 || st.year > 32767)
    return PR_FAILURE;

  if (st.zone != TT_UNKNOWN && st.zone_offset == -1) {
    const ZoneInfo* info = nullptr;
    for (const ZoneInfo& candidate : kZones) {
      if (candidate.zone == st.zone)
        info = &candidate;
    }
    if (!info) {
      DCHECK(0);
      return PR_FAILURE;
    }
    st.zone_offset = info->offset_minutes;
    st.dst_offset = info->dst_seconds;
  }

  PRExplodedTime tm = {};
  if (st.usec != -1)
    tm.tm_usec = st.usec;
  if (st.sec != -1)
    tm.tm_sec = st.sec;
  if (st.min != -1)
    tm.tm_min = st.min;
  if (st.hour != -1)
    tm.tm_hour = st.hour;
  tm.tm_mday = st.date;
  tm.tm_month = st.month;
  tm.tm_year = static_cast<int16_t>(st.year);
  if (st.dotw != TT_UNKNOWN)
    tm.tm_wday = static_cast<int8_t>(st.dotw - TT_SUN);

  PR_NormalizeTime(&tm, PR_GMTParameters);
  // A day past the end of year 32767 does not fit the 16-bit year field.
  if (tm.tm_year < st.year - 1)
    return PR_FAILURE;

  if (st.zone == TT_UNKNOWN && default_to_gmt)
    st.zone_offset = 0;

  if (st.zone_offset == -1) {
    // Local time.
    DCHECK(tm.tm_month > -1 && tm.tm_mday > 0 && tm.tm_hour > -1 && tm.tm_min > -1 &&
           tm.tm_sec > -1);
    if (tm.tm_year >= 1970) {
      struct tm local_time = {};
      local_time.tm_sec = tm.tm_sec;
      local_time.tm_min = tm.tm_min;
      local_time.tm_hour = tm.tm_hour;
      local_time.tm_mday = tm.tm_mday;
      local_time.tm_mon = tm.tm_month;
      local_time.tm_year = tm.tm_year - 1900;
      local_time.tm_isdst = -1;  // let the C library decide
      const time_t secs = mktime(&local_time);
      if (secs != static_cast<time_t>(-1)) {
        *result = static_cast<PRTime>(secs) * kMicrosecondsPerSecond + tm.tm_usec;
        return PR_SUCCESS;
      }
    }
    // Before 1970, or mktime could not help: the zone's offset at the epoch.
    const time_t secs = kSecondsPerDay;  // 1970-01-02 00:00:00 UTC
    struct tm local_time = {};
    localtime_r(&secs, &local_time);
    st.zone_offset =
        local_time.tm_min + 60 * local_time.tm_hour + 1440 * (local_time.tm_mday - 2);
  }

  tm.tm_params.tp_gmt_offset = st.zone_offset * 60;
  tm.tm_params.tp_dst_offset = st.dst_offset;
  *result = ImplodeTime(tm);
  return PR_SUCCESS;
}
