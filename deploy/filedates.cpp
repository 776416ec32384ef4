#include "deploy/filedates.h"

#include <sys/stat.h>

#include <QDateTime>

#include <ctime>

#include "foundation/datetime.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"

namespace qx {

std::int64_t DosDateOf(const QDateTime& moment) {
  const QDate d = moment.date();
  const QTime t = moment.time();
  if (!d.isValid()) return 0;
  return PackDosDateTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
}

std::int64_t FileDateNow() {
  return DosDateTimeFromNow(0);
}

std::int64_t FileDateFromNow(int seconds) {
  return DosDateTimeFromNow(seconds);
}

std::int64_t FileDateOf(const std::string& fileName) {
  if (fileName.empty()) return -1;
  // A build asks this of every input and output: one stat and the local
  // time of its date, as the file information of the toolkit would give.
  struct stat st;
  if (::stat(ToNativePath(fileName).c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return -1;
  return DosDateTimeOfTime(st.st_mtim.tv_sec);
}

std::int64_t FileDateOfMSecs(std::int64_t msecsSinceEpoch) {
  if (msecsSinceEpoch == 0) return 0;
  return DosDateTimeOfMSecs(msecsSinceEpoch);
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
