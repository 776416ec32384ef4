#pragma once
// Date-time values as the studio stores them: days since 1899-12-30 with the
// time of day as the fraction (local time).

namespace qx {

using TDateTime = double;

TDateTime Now();
TDateTime DateOf(TDateTime t);  // the calendar date part
TDateTime TimeOf(TDateTime t);  // the time-of-day part

}  // namespace qx
