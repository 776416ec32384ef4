#pragma once
// Numbers and dates as the expression language writes and reads them: the
// printf-like number formats of fmtnum(), the date patterns of fmtdate(), the
// date parser of parsedate() and the calendar steps of incrdate(). A date is
// a number: days since 30 December 1899, the time of day as the fraction.
//
// Everything that depends on the locale comes from a TFormatSettings record;
// the built-ins use the one of the user's locale.

#include <array>
#include <cstdint>
#include <string>

#include "foundation/locales.h"

namespace qx {

struct TFormatSettings {
  std::string ThousandSeparator = ",";
  std::string DecimalSeparator = ".";
  std::string CurrencyString = "$";
  // Patterns of kPositiveCurrencyPatterns and kNegativeCurrencyPatterns: "$" the symbol, "1" the number.
  std::string CurrencyFormat = "$1";
  std::string NegCurrFormat = "($1)";
  int CurrencyDecimals = 2;
  std::string DateSeparator = "/";
  std::string TimeSeparator = ":";
  // Date and time patterns in the notation of FormatDateTimeText.
  std::string ShortDateFormat = "m/d/yyyy";
  std::string LongDateFormat = "dddd, mmmm d, yyyy";
  std::string ShortTimeFormat = "h:nn AMPM";
  std::string LongTimeFormat = "h:nn:ss AMPM";
  std::string TimeAMString = "AM";
  std::string TimePMString = "PM";
  // Sunday first.
  std::array<std::string, 7> ShortDayNames, LongDayNames;
  std::array<std::string, 12> ShortMonthNames, LongMonthNames;

  // The settings of a locale; an unknown locale gives those of the user's.
  static TFormatSettings ForLocale(TLCID locale);
};

// The settings the built-ins use: the user's locale unless a test chose another.
const TFormatSettings& BuiltinFormatSettings();
void SetBuiltinFormatLocale(TLCID locale);

// Nearest whole number, exact halves to the even neighbour.
double RoundHalfEvenValue(double value);

// One conversion of the printf-like format language with X as its argument
// (an integer when Integer is set): %d %u %x (width, minimum digits), %e %f %g
// %n %m (width, precision), "-" to justify left; "%%" is a percent sign, text
// around is copied. A conversion that does not fit the argument, or a second
// one, raises EConvertError.
std::string FormatNumberText(const std::string& format, double x, bool integer, const TFormatSettings& settings);
// fmtnum(): the scan of the format decides whether X is passed as an integer.
std::string FormatNumberWithScan(const std::string& format, double x, const TFormatSettings& settings);

// --- dates ---------------------------------------------------------------------------------

struct TDateParts {
  int Year = 0, Month = 0, Day = 0;
  int Hour = 0, Minute = 0, Second = 0, MilliSecond = 0;
  int DayOfWeek = 1;  // 1 Sunday .. 7 Saturday
};

// Raises Exception "Invalid Date" outside 1..9999, 1..12 and the month's days.
double EncodeDateValue(int year, int month, int day);
// Whole days from the integer part, the time from the fraction (rounded to milliseconds).
TDateParts DecodeDateValue(double value);
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
double CurrentDateTimeValue();

// The pattern language of fmtdate() (see the built-in); day and month names
// and the locale formats come from Settings.
std::string FormatDateTimeText(const std::string& pattern, double value, const TFormatSettings& settings);
// A date, a time, or a date followed by a time, in the order of the short
// date format and with the locale separators; raises EConvertError
// "'%s' is not a valid date and time".
double ParseDateTimeText(const std::string& text, const TFormatSettings& settings);
// incrdate(): Unit one of "YEAR", "MONTH", "DAY", "HOUR", "MINUTE", "SECOND"
// (exact case); any other unit gives the date unchanged.
double IncrementDateValue(double date, const std::string& unit, double amount);

}  // namespace qx
