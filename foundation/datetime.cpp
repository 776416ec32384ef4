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

TDateTime DateOf(TDateTime t) { return std::trunc(t); }

TDateTime TimeOf(TDateTime t) { return std::fabs(t - std::trunc(t)); }

}  // namespace qx
