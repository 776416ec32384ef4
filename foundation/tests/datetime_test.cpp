/*
 * Checks the conversions between time_t, milliseconds and the packed DOS date-time, a single
 * integer with fields for year, month, day, hour, minute and half seconds in local time. QDateTime
 * gives the expected values for the machine's own zone, and mktime does so for a zone with summer
 * time. Valid packed values are also taken to a time_t and back, which must return the same bits.
 * Zero is the answer for a year out of range.
 */
#include "foundation/datetime.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <cstdlib>
#include <string>

namespace qx {
namespace {

// The packed local date-time as the toolkit's own local time gives it.
std::int64_t PackedByToolkit(const QDateTime& local) {
  const QDate d = local.date();
  const QTime t = local.time();
  return PackDosDateTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
}

// The moments near the ends of the range stay a day inside it, because the change to local time
// can move them by many hours and must not carry them into 1979 or 2108.
TEST(DosDateTime, TheCLibrarysLocalTimeMatchesTheToolkits) {
  // Winter and summer, a leap day, the first and last seconds of a day and of the range.
  const char* moments[] = {"2021-01-15T03:04:05Z", "2021-07-15T23:59:59Z", "2024-02-29T12:00:00Z",
                           "1980-01-02T00:00:00Z", "2107-12-30T23:59:58Z", "2026-12-19T00:00:01Z"};
  for (const char* text : moments) {
    const QDateTime utc = QDateTime::fromString(text, Qt::ISODate);
    ASSERT_TRUE(utc.isValid()) << text;
    EXPECT_EQ(DosDateTimeOfTime(static_cast<std::time_t>(utc.toSecsSinceEpoch())), PackedByToolkit(utc.toLocalTime()))
        << text;
  }
}

TEST(DosDateTime, YearsOutsideTheRangeAreZero) {
  EXPECT_EQ(PackDosDateTime(1979, 12, 31, 23, 59, 58), 0);
  EXPECT_EQ(PackDosDateTime(2108, 1, 1, 0, 0, 0), 0);
  // The last argument lowers the highest year accepted: 2100 is past 2099 and gives 0, although
  // the year field could hold it.
  EXPECT_EQ(PackDosDateTime(2100, 1, 1, 0, 0, 0, 2099), 0);
  EXPECT_EQ(PackDosDateTime(1980, 1, 1, 0, 0, 1), (1 << 21) | (1 << 16));  // seconds in steps of two
  EXPECT_EQ(DosDateTimeOfTime(0), 0);                                      // 1970
}

TEST(DosDateTime, MillisecondsCountFromTheSecondTheyFallIn) {
  const std::time_t moment = 1700000001;  // an odd second of 2023
  EXPECT_EQ(DosDateTimeOfMSecs(moment * 1000LL), DosDateTimeOfTime(moment));
  EXPECT_EQ(DosDateTimeOfMSecs(moment * 1000LL + 999), DosDateTimeOfTime(moment));
  EXPECT_EQ(DosDateTimeOfMSecs(moment * 1000LL - 1), DosDateTimeOfTime(moment - 1));
  // This is a moment next to the start of 1970, before 1980 in every zone.
  EXPECT_EQ(DosDateTimeOfMSecs(-1), 0);
}

TEST(DosDateTime, NowAndSecondsFromNowAreTheLocalClocks) {
  // Read around the toolkit's clock; a second may tick in between.
  const std::int64_t before = PackedByToolkit(QDateTime::currentDateTime());
  const std::int64_t now = DosDateTimeFromNow();
  const std::int64_t after = PackedByToolkit(QDateTime::currentDateTime());
  // Packed values can be compared as plain numbers, since the larger units sit in the higher bits.
  EXPECT_GE(now, before);
  EXPECT_LE(now, after);
  EXPECT_GE(DosDateTimeFromNow(2), now);
}

TEST(DosDateTime, PackedValuesGoBackToTheirMoment) {
  struct Case {
    std::uint32_t packed;
    bool valid;
  };
  // 14 March 2021: the year from 1980 starts at bit 25, the month at 21, the day at 16. Below them
  // come the hour at 11, the minute at 5 and half the seconds, so 13 means second 26. The fields
  // have room for values no clock shows, such as 30 for second 60, and those must be refused.
  const std::uint32_t day = ((2021u - 1980u) << 25) | (3u << 21) | (14u << 16);
  const Case cases[] = {
      {day | (15u << 11) | (9u << 5) | 13u, true},                  // 15:09:26
      {day | (23u << 11) | (59u << 5) | 29u, true},                 // 23:59:58
      {day | (15u << 11) | (9u << 5) | 30u, false},                 // second 60
      {day | (15u << 11) | (60u << 5), false},                      // minute 60
      {day | (24u << 11), false},                                   // hour 24
      {((2021u - 1980u) << 25) | (13u << 21) | (1u << 16), false},  // month 13
      {((2021u - 1980u) << 25) | (2u << 21) | (30u << 16), false},  // 30 February
      {((2021u - 1980u) << 25) | (1u << 21), false},                // day 0
  };
  for (const Case& c : cases) {
    std::time_t seconds = 0;
    ASSERT_EQ(DosDateTimeToTime(c.packed, seconds), c.valid) << std::hex << c.packed;
    if (c.valid) {
      EXPECT_EQ(DosDateTimeOfTime(seconds), static_cast<std::int64_t>(c.packed)) << std::hex << c.packed;
    }
  }
}

TEST(DosDateTime, PackedValuesTakeTheOffsetOfTheirDayInAZoneWithSummerTime) {
  // A zone with summer time, written out so that no zone files are needed.
  struct TZone {
    // Both members are set before the constructor body changes TZ. The text is copied because
    // setenv can invalidate the pointer from getenv; afterwards the pointer only tells whether TZ
    // was set.
    const char* saved = std::getenv("TZ");
    std::string before = saved ? saved : "";
    explicit TZone(const char* zone) {
      setenv("TZ", zone, 1);
      tzset();
    }
    // An unset TZ must be unset again, since an empty one selects UTC and not the machine's zone.
    // The destructor also runs when an ASSERT leaves the test early.
    ~TZone() {
      if (saved)
        setenv("TZ", before.c_str(), 1);
      else
        unsetenv("TZ");
      tzset();
    }
  } zone("CET-1CEST,M3.5.0,M10.5.0/3");
  // Clocks jump from 2:00 to 3:00 in March and fall back from 3:00 to 2:00 in October. The cases
  // keep out of those hours, as one does not exist and the other comes twice.
  struct Case {
    int month, day, hour, minute;
  };
  // Winter, summer, the hours either side of both changes of 2021 (28 March, 31 October).
  const Case cases[] = {{1, 15, 12, 0},  {7, 15, 12, 0},  {3, 28, 1, 59},  {3, 28, 3, 0},
                        {10, 31, 1, 30}, {10, 31, 3, 30}, {12, 31, 23, 58}};
  for (const Case& c : cases) {
    const std::uint32_t packed = ((2021u - 1980u) << 25) | (static_cast<std::uint32_t>(c.month) << 21) |
                                 (static_cast<std::uint32_t>(c.day) << 16) |
                                 (static_cast<std::uint32_t>(c.hour) << 11) |
                                 (static_cast<std::uint32_t>(c.minute) << 5);
    struct tm fields = {};
    fields.tm_year = 121;
    fields.tm_mon = c.month - 1;
    fields.tm_mday = c.day;
    fields.tm_hour = c.hour;
    fields.tm_min = c.minute;
    // -1 lets mktime find out whether summer time applies; with 0 the July case would come out an
    // hour late.
    fields.tm_isdst = -1;
    std::time_t seconds = 0;
    ASSERT_TRUE(DosDateTimeToTime(packed, seconds)) << c.month << "-" << c.day;
    EXPECT_EQ(seconds, std::mktime(&fields)) << c.month << "-" << c.day << " " << c.hour << ":" << c.minute;
    EXPECT_EQ(DosDateTimeOfTime(seconds), static_cast<std::int64_t>(packed)) << c.month << "-" << c.day;
  }
}

}  // namespace
}  // namespace qx
