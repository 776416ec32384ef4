#include "deploy/filedates.h"

#include <QDateTime>
#include <QFileInfo>

#include "foundation/nativepath.h"
#include "foundation/qtstring.h"

namespace qx {

std::int64_t DosDateOf(const QDateTime& moment) {
  const QDate d = moment.date();
  const QTime t = moment.time();
  if (!d.isValid() || d.year() < 1980 || d.year() > 2107) return 0;
  return (static_cast<std::int64_t>(d.year() - 1980) << 25) | (static_cast<std::int64_t>(d.month()) << 21) |
         (static_cast<std::int64_t>(d.day()) << 16) | (static_cast<std::int64_t>(t.hour()) << 11) |
         (static_cast<std::int64_t>(t.minute()) << 5) | static_cast<std::int64_t>(t.second() / 2);
}

std::int64_t FileDateNow() {
  return DosDateOf(QDateTime::currentDateTime());
}

std::int64_t FileDateFromNow(int seconds) {
  return DosDateOf(QDateTime::currentDateTime().addSecs(seconds));
}

std::int64_t FileDateOf(const std::string& fileName) {
  if (fileName.empty()) return -1;
  const QFileInfo info(ToQString(ToNativePath(fileName)));
  if (!info.exists() || info.isDir()) return -1;
  return DosDateOf(info.lastModified());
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
