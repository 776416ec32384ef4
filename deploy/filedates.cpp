#include "deploy/filedates.h"

#include <sys/stat.h>

#include <QDateTime>

#include <ctime>

#include "foundation/nativepath.h"
#include "foundation/qtstring.h"

namespace qx {

namespace {

// The packed date of a local time; 0 outside the years it can hold.
std::int64_t PackDosDate(int year, int month, int day, int hour, int minute, int second) {
  if (year < 1980 || year > 2107) return 0;
  return (static_cast<std::int64_t>(year - 1980) << 25) | (static_cast<std::int64_t>(month) << 21) |
         (static_cast<std::int64_t>(day) << 16) | (static_cast<std::int64_t>(hour) << 11) |
         (static_cast<std::int64_t>(minute) << 5) | static_cast<std::int64_t>(second / 2);
}

}  // namespace

std::int64_t DosDateOf(const QDateTime& moment) {
  const QDate d = moment.date();
  const QTime t = moment.time();
  if (!d.isValid()) return 0;
  return PackDosDate(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
}

std::int64_t FileDateNow() {
  return DosDateOf(QDateTime::currentDateTime());
}

std::int64_t FileDateFromNow(int seconds) {
  return DosDateOf(QDateTime::currentDateTime().addSecs(seconds));
}

std::int64_t FileDateOf(const std::string& fileName) {
  if (fileName.empty()) return -1;
  // A build asks this of every input and output: one stat and the local
  // time of its date, as the file information of the toolkit would give.
  struct stat st;
  if (::stat(ToNativePath(fileName).c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return -1;
  struct tm local;
  const time_t seconds = st.st_mtim.tv_sec;
  if (!localtime_r(&seconds, &local)) return 0;
  return PackDosDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

std::int64_t FileDateOfMSecs(std::int64_t msecsSinceEpoch) {
  if (msecsSinceEpoch == 0) return 0;
  return DosDateOf(QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch));
}

std::int64_t MaxFileDate(std::int64_t a, std::int64_t b) {
  if (a == -1 || b == -1) {
    const std::int64_t now = FileDateNow();
    if (a == -1) a = now;
    if (b == -1) b = now;
  }
  return a > b ? a : b;
}

}  // namespace qx
