#include "foundation/datetime.h"

#include <QDateTime>
#include <cmath>

namespace qx {

TDateTime Now() {
  const QDateTime now = QDateTime::currentDateTime();
  static const QDate epoch(1899, 12, 30);
  const double days = static_cast<double>(epoch.daysTo(now.date()));
  return days + now.time().msecsSinceStartOfDay() / 86400000.0;
}

TDateTime DateOf(TDateTime t) {
  return std::trunc(t);
}

TDateTime TimeOf(TDateTime t) {
  return std::fabs(t - std::trunc(t));
}

std::int64_t PackDosDateTime(int year, int month, int day, int hour, int minute, int second, int lastYear) {
  if (year < 1980 || year > lastYear) return 0;
  return (static_cast<std::int64_t>(year - 1980) << 25) | (static_cast<std::int64_t>(month) << 21) |
         (static_cast<std::int64_t>(day) << 16) | (static_cast<std::int64_t>(hour) << 11) |
         (static_cast<std::int64_t>(minute) << 5) | static_cast<std::int64_t>(second / 2);
}

std::int64_t DosDateTimeOfTime(std::time_t seconds, int lastYear) {
  struct tm local;
  if (!localtime_r(&seconds, &local)) return 0;
  return PackDosDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                         local.tm_sec, lastYear);
}

std::int64_t DosDateTimeOfMSecs(std::int64_t msecs, int lastYear) {
  const std::int64_t whole = msecs / 1000 - (msecs % 1000 < 0 ? 1 : 0);
  return DosDateTimeOfTime(static_cast<std::time_t>(whole), lastYear);
}

std::int64_t DosDateTimeFromNow(int seconds, int lastYear) {
  return DosDateTimeOfTime(std::time(nullptr) + seconds, lastYear);
}

bool DosDateTimeToTime(std::uint32_t packed, std::time_t& seconds) {
  const unsigned date = packed >> 16, time = packed & 0xFFFF;
  const QDate day(1980 + static_cast<int>(date >> 9), static_cast<int>((date >> 5) & 0xF),
                  static_cast<int>(date & 0x1F));
  const QTime clock(static_cast<int>((time >> 11) & 0x1F), static_cast<int>((time >> 5) & 0x3F),
                    static_cast<int>(time & 0x1F) * 2);
  if (!day.isValid() || !clock.isValid()) return false;
  struct tm fields = {};
  fields.tm_year = day.year() - 1900;
  fields.tm_mon = day.month() - 1;
  fields.tm_mday = day.day();
  fields.tm_hour = clock.hour();
  fields.tm_min = clock.minute();
  fields.tm_sec = clock.second();
  // The fields read as UTC, less the local offset of that moment; the offset
  // is looked up twice, so that a moment on the far side of a change of
  // offset takes the offset it has. (The C library's own conversion checks
  // the time zone file on every call.)
  const std::time_t asUtc = timegm(&fields);
  if (asUtc == static_cast<std::time_t>(-1)) return false;
  std::time_t moment = asUtc;
  for (int step = 0; step < 2; ++step) {
    struct tm local;
    if (!localtime_r(&moment, &local)) return false;
    moment = asUtc - local.tm_gmtoff;
  }
  seconds = moment;
  return true;
}

}  // namespace qx
