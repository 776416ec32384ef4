#pragma once
// Date-time values as the studio stores them: days since 1899-12-30 with the
// time of day as the fraction (local time); and the packed DOS date-time of
// file dates (local time, date in the high word, seconds in steps of two).

#include <cstdint>
#include <ctime>

namespace qx {

using TDateTime = double;

TDateTime Now();
TDateTime DateOf(TDateTime t);  // the calendar date part
TDateTime TimeOf(TDateTime t);  // the time-of-day part

// The packed date-time of a local calendar moment; 0 outside 1980 to lastYear.
std::int64_t PackDosDateTime(int year, int month, int day, int hour, int minute, int second, int lastYear = 2107);
// The packed local date-time of seconds since the epoch; 0 outside 1980 to lastYear.
// Read through the C library's local time, without the toolkit's time-zone
// check of each call: builds ask for dates by the thousand.
std::int64_t DosDateTimeOfTime(std::time_t seconds, int lastYear = 2107);
// The same of milliseconds since the epoch (as file times are kept).
std::int64_t DosDateTimeOfMSecs(std::int64_t msecs, int lastYear = 2107);
// The local moment some seconds from now, packed.
std::int64_t DosDateTimeFromNow(int seconds = 0, int lastYear = 2107);
// The seconds since the epoch of a packed local date-time; false when its
// fields are no valid date and time (second 60, minute 60, month 13).
bool DosDateTimeToTime(std::uint32_t packed, std::time_t& seconds);

}  // namespace qx
