#ifndef BASE_TIME_PR_TIME_H_
#define BASE_TIME_PR_TIME_H_

#include <stdint.h>

// Free-form date and time parsing for e-mail and web headers, ISO 8601
// stamps and hand-written dates, with a broken-down time and its
// normalisation. base::Time::FromString is the usual way in.

typedef int64_t PRTime;  // microseconds since 1970-01-01 00:00:00 UTC
typedef int PRBool;

enum PRStatus { PR_FAILURE = -1, PR_SUCCESS = 0 };

// A zone's offsets from UTC, in seconds.
struct PRTimeParameters {
  int32_t tp_gmt_offset;  // standard offset
  int32_t tp_dst_offset;  // daylight-saving offset added to it
};

// A broken-down time in the proleptic Gregorian calendar. The ranges hold
// after PR_NormalizeTime.
struct PRExplodedTime {
  int32_t tm_usec;   // 0 to 999999
  int32_t tm_sec;    // 0 to 59
  int32_t tm_min;    // 0 to 59
  int32_t tm_hour;   // 0 to 23
  int32_t tm_mday;   // 1 to 31
  int32_t tm_month;  // 0 (January) to 11
  int16_t tm_year;   // full year, e.g. 2008
  int8_t tm_wday;    // 0 (Sunday) to 6
  int16_t tm_yday;   // 0 to 365
  PRTimeParameters tm_params;
};

// Returns the zone parameters for a time given as UTC.
typedef PRTimeParameters (*PRTimeParamFn)(const PRExplodedTime* gmt);

// UTC: both offsets 0.
PRTimeParameters PR_GMTParameters(const PRExplodedTime* gmt);

// Removes the time's zone offsets, carries every field into range, fills in
// the day of year and weekday, then applies the offsets |params| gives.
void PR_NormalizeTime(PRExplodedTime* time, PRTimeParamFn params);

// Parses |string|. Succeeds once a day, a month and a year are found; the
// first value seen for each field wins and unknown words are ignored. A text
// without a zone is local time, or UTC when |default_to_gmt| is set. On
// success returns PR_SUCCESS with |*result| in microseconds since the Unix
// epoch (UTC); otherwise PR_FAILURE with |*result| untouched.
PRStatus PR_ParseTimeString(const char* string, PRBool default_to_gmt, PRTime* result);

#endif  // BASE_TIME_PR_TIME_H_
