#pragma once
// File date-times as the build stores and compares them: the packed DOS date
// and time of the local clock (date in the high word, seconds in steps of
// two), held in 64 bits so that arithmetic on them never overflows. A missing
// file has the date -1.

#include <cstdint>
#include <string>

class QDateTime;

namespace qx {

// The date of a local moment; 0 outside 1980 to 2107.
std::int64_t DosDateOf(const QDateTime& moment);
// The current moment.
std::int64_t FileDateNow();
// The moment some seconds from now. Seconds are added to the time, never to
// the packed value, whose second field would run past 59.
std::int64_t FileDateFromNow(int seconds);
// The modification date of a file (studio path); -1 when it is missing.
std::int64_t FileDateOf(const std::string& fileName);
// Milliseconds since the epoch (as the element reader records file ages) as a
// file date; 0 for 0.
std::int64_t FileDateOfMSecs(std::int64_t msecsSinceEpoch);
// The larger of two dates, a missing file (-1) counting as now.
std::int64_t MaxFileDate(std::int64_t a, std::int64_t b);

}  // namespace qx
