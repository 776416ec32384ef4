#include "compiler/expr/formatting.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/strutils.h"

namespace qx {

namespace {

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string ReplaceEvery(const std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return text;
  std::string out;
  size_t start = 0;
  for (size_t at; (at = text.find(from, start)) != std::string::npos; start = at + from.size())
    out.append(text, start, at - start).append(to);
  return out.append(text, start, std::string::npos);
}

// Qt's date notation differs from ours only in the month letter.
std::string QtDateToPattern(const std::string& qt) {
  std::string out;
  bool quoted = false;
  for (char c : qt) {
    if (c == '\'') quoted = !quoted;
    out += !quoted && c == 'M' ? 'm' : c;
  }
  return out;
}

TFormatSettings& BuiltinSettings() {
  static TFormatSettings settings = TFormatSettings::ForLocale(GetUserLCID());
  return settings;
}

}  // namespace

TFormatSettings TFormatSettings::ForLocale(TLCID locale) {
  const TomLanguageLocales loc(locale);
  TFormatSettings s;
  s.ThousandSeparator = loc.ThousandSeparator;
  if (!loc.DecimalSeparator.empty()) s.DecimalSeparator = loc.DecimalSeparator;
  s.CurrencyString = loc.CurrencySymbol;
  s.CurrencyFormat = loc.CurrencyFormat;
  s.NegCurrFormat = loc.NegativeCurrencyFormat;
  s.CurrencyDecimals = loc.CurrencyDigits;
  if (!loc.DateSeparator.empty()) s.DateSeparator = loc.DateSeparator;
  if (!loc.TimeSeparator.empty()) s.TimeSeparator = loc.TimeSeparator;
  if (!loc.ShortDateFormat.empty()) s.ShortDateFormat = QtDateToPattern(loc.ShortDateFormat);
  if (!loc.LongDateFormat.empty()) s.LongDateFormat = QtDateToPattern(loc.LongDateFormat);
  // "hh:mm", "h:mm AMPM" or "AMPM h:mm": the long form adds the seconds.
  s.ShortTimeFormat = loc.ShortTimeFormat;
  s.LongTimeFormat = ReplaceEvery(loc.ShortTimeFormat, ":mm", ":mm:ss");
  s.TimeAMString = loc.TimeAMString;
  s.TimePMString = loc.TimePMString;
  for (size_t i = 0; i < 7; ++i) {
    const size_t monday = (i + 6) % 7;  // Sunday is the last of the locale's names
    s.ShortDayNames[i] = loc.AbbrevDayNames[monday];
    s.LongDayNames[i] = loc.DayNames[monday];
  }
  for (size_t i = 0; i < 12; ++i) {
    s.ShortMonthNames[i] = loc.AbbrevMonthNames[i];
    s.LongMonthNames[i] = loc.MonthNames[i];
  }
  return s;
}

const TFormatSettings& BuiltinFormatSettings() {
  return BuiltinSettings();
}

void SetBuiltinFormatLocale(TLCID locale) {
  BuiltinSettings() = TFormatSettings::ForLocale(locale);
}

double RoundHalfEvenValue(double value) {
  if (!std::isfinite(value)) return value;
  const double floor = std::floor(value);
  const double diff = value - floor;
  if (diff > 0.5) return floor + 1;
  if (diff < 0.5) return floor;
  return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

// --- numbers -------------------------------------------------------------------------------

namespace {

[[noreturn]] void RaiseInvalidFormat(const std::string& format) {
  throw EConvertError(Format("Format '%s' invalid or incompatible with argument", format));
}

// Fixed notation with Decimals digits after the point, "." as the point, no sign.
std::string FixedDigits(double magnitude, int decimals) {
  char buf[400];
  const auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed, decimals);
  if (res.ec != std::errc()) return "0";
  return std::string(buf, res.ptr);
}

// The integer digits grouped by three with Separator.
std::string GroupThousands(const std::string& digits, const std::string& separator) {
  std::string out;
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}

// A "." fixed text with the locale's point and, when asked, its grouping.
std::string LocalizeFixed(const std::string& fixed, bool grouped, const TFormatSettings& s) {
  const size_t point = fixed.find('.');
  std::string whole = fixed.substr(0, point);
  if (grouped) whole = GroupThousands(whole, s.ThousandSeparator);
  return point == std::string::npos ? whole : whole + s.DecimalSeparator + fixed.substr(point + 1);
}

// "d.dddE+ddd" with Precision significant digits.
std::string ExponentText(double magnitude, int precision, const TFormatSettings& s) {
  char buf[400];
  const auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, precision - 1);
  const std::string sci(buf, res.ptr);
  const size_t e = sci.find('e');
  const std::string mantissa = ReplaceEvery(sci.substr(0, e), ".", s.DecimalSeparator);
  const int exponent = std::atoi(sci.c_str() + e + 1);
  std::string digits = std::to_string(std::abs(exponent));
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return mantissa + "E" + (exponent < 0 ? "-" : "+") + digits;
}

// Shortest form of at most Precision significant digits; fixed while the value
// has no more whole digits than that and is not below 0.00001.
std::string GeneralText(double magnitude, int precision, const TFormatSettings& s) {
  if (magnitude == 0) return "0";
  char buf[400];
  const auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, precision - 1);
  const std::string sci(buf, res.ptr);
  const size_t e = sci.find('e');
  std::string digits;
  for (size_t i = 0; i < e; ++i)
    if (sci[i] != '.') digits += sci[i];
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int exponent = std::atoi(sci.c_str() + e + 1);
  if (exponent >= precision || magnitude < 0.00001) {
    std::string out(1, digits[0]);
    if (digits.size() > 1) out += s.DecimalSeparator + digits.substr(1);
    return out + "E" + std::to_string(exponent);
  }
  if (exponent >= 0) {
    const size_t whole = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= whole) return digits + std::string(whole - digits.size(), '0');
    return digits.substr(0, whole) + s.DecimalSeparator + digits.substr(whole);
  }
  return "0" + s.DecimalSeparator + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
}

std::string CurrencyText(double x, int decimals, const TFormatSettings& s) {
  const std::string number = LocalizeFixed(FixedDigits(std::fabs(x), decimals), true, s);
  const std::string& pattern = x < 0 ? s.NegCurrFormat : s.CurrencyFormat;
  std::string out;
  for (char c : pattern) {
    if (c == '$')
      out += s.CurrencyString;
    else if (c == '1')
      out += number;
    else
      out += c;
  }
  return out;
}

std::string Conversion(char type, double x, bool integer, int precision, const std::string& format,
                       const TFormatSettings& s) {
  const bool negative = std::signbit(x) && x != 0;
  switch (type) {
    case 'D':
    case 'X': {
      if (!integer) RaiseInvalidFormat(format);
      const auto value = static_cast<std::int64_t>(x);
      std::string digits;
      if (type == 'D') {
        digits = std::to_string(value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value));
      } else {
        digits = Format("%X", static_cast<std::uint64_t>(value));
      }
      if (precision > 0 && digits.size() < static_cast<size_t>(precision))
        digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
      return (type == 'D' && value < 0 ? "-" : "") + digits;
    }
    case 'E':
    case 'F':
    case 'G':
    case 'N':
    case 'M': break;
    default: RaiseInvalidFormat(format);
  }
  if (integer) RaiseInvalidFormat(format);
  if (!std::isfinite(x)) return std::isnan(x) ? "NAN" : (x > 0 ? "INF" : "-INF");
  const std::string sign = negative ? "-" : "";
  const double magnitude = std::fabs(x);
  switch (type) {
    case 'E': return sign + ExponentText(magnitude, precision < 0 ? 15 : std::clamp(precision, 1, 18), s);
    case 'F': return sign + LocalizeFixed(FixedDigits(magnitude, precision < 0 ? 2 : precision), false, s);
    case 'G': return sign + GeneralText(magnitude, precision < 0 ? 15 : std::clamp(precision, 1, 18), s);
    case 'N': return sign + LocalizeFixed(FixedDigits(magnitude, precision < 0 ? 2 : precision), true, s);
    default: return CurrencyText(x, precision < 0 ? s.CurrencyDecimals : precision, s);
  }
}

}  // namespace

std::string FormatNumberText(const std::string& format, double x, bool integer, const TFormatSettings& settings) {
  std::string out;
  bool used = false;
  const size_t n = format.size();
  for (size_t i = 0; i < n; ++i) {
    if (format[i] != '%') {
      out += format[i];
      continue;
    }
    ++i;
    if (i < n && format[i] == '%') {
      out += '%';
      continue;
    }
    // [index ":"] ["-"] [width] ["." precision] type
    size_t j = i;
    while (j < n && IsDigit(format[j])) ++j;
    if (j < n && format[j] == ':' && j > i) {
      if (std::atoi(format.substr(i, j - i).c_str()) != 0)
        throw EConvertError(Format("No argument for format '%s'", format));
      i = j + 1;
    }
    bool left = false;
    if (i < n && format[i] == '-') left = true, ++i;
    int width = 0;
    while (i < n && IsDigit(format[i])) width = std::min(width * 10 + (format[i++] - '0'), 10000);
    int precision = -1;
    if (i < n && format[i] == '.') {
      precision = 0;
      ++i;
      while (i < n && IsDigit(format[i])) precision = std::min(precision * 10 + (format[i++] - '0'), 300);
    }
    if (i >= n) RaiseInvalidFormat(format);
    if (used) throw EConvertError(Format("No argument for format '%s'", format));
    used = true;
    std::string text = Conversion(Upper(format[i]), x, integer, precision, format, settings);
    if (text.size() < static_cast<size_t>(width)) {
      const std::string pad(static_cast<size_t>(width) - text.size(), ' ');
      text = left ? text + pad : pad + text;
    }
    out += text;
  }
  return out;
}

std::string FormatNumberWithScan(const std::string& format, double x, const TFormatSettings& settings) {
  bool integer = false;
  const size_t percent = format.find('%');
  if (percent != std::string::npos) {
    for (size_t i = percent + 1; i < format.size(); ++i) {
      const char c = format[i];
      if (c == 'd' || c == 'x') {
        integer = true;
        break;
      }
      if (c == 'f' || c == 'n' || c == 'm') break;
    }
  }
  if (integer) {
    if (!std::isfinite(x) || std::fabs(x) > 9.2e18) RaiseInvalidFormat(format);
    x = RoundHalfEvenValue(x);
  }
  return FormatNumberText(format, x, integer, settings);
}

// --- dates ---------------------------------------------------------------------------------

namespace {

constexpr double kMsPerDay = 86400000.0;
// 1 January 0001 and 31 December 9999 as day numbers.
constexpr double kFirstDay = -693593, kLastDay = 2958465;

std::int64_t BaseJulianDay() {
  static const std::int64_t base = QDate(1899, 12, 30).toJulianDay();
  return base;
}

[[noreturn]] void RaiseInvalidDate() {
  throw Exception("Invalid Date");
}

std::string Padded(int value, int digits) {
  std::string text = std::to_string(value);
  if (text.size() < static_cast<size_t>(digits)) text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
  return text;
}

bool StartsWithNoCase(const std::string& text, size_t at, const std::string& word) {
  return !word.empty() && text.size() - at >= word.size() && SameText(text.substr(at, word.size()), word);
}

bool HasAmPmAfter(const std::string& pattern, size_t from) {
  char quote = 0;
  for (size_t i = from; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (StartsWithNoCase(pattern, i, "am/pm") || StartsWithNoCase(pattern, i, "a/p") ||
               StartsWithNoCase(pattern, i, "ampm")) {
      return true;
    }
  }
  return false;
}

void AppendDateTime(std::string& out, const std::string& pattern, const TDateParts& d, const TFormatSettings& s,
                    int depth) {
  // The locale formats refer to each other at most this deep.
  if (depth > 2) return;
  char last = 0;
  const size_t n = pattern.size();
  size_t i = 0;
  while (i < n) {
    const char c = pattern[i];
    if (c == '\'' || c == '"') {
      const size_t end = pattern.find(c, i + 1);
      out += pattern.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
      i = end == std::string::npos ? n : end + 1;
      continue;
    }
    char token = Upper(c);
    const bool letter = token >= 'A' && token <= 'Z';
    if (letter) {
      if (token == 'M' && last == 'H') token = 'N';
      last = token;
    }
    size_t count = 1;
    if (letter && token != 'A')
      while (i + count < n && Upper(pattern[i + count]) == Upper(c)) ++count;
    switch (token) {
      case 'D':
        if (count <= 2)
          out += count == 1 ? std::to_string(d.Day) : Padded(d.Day, 2);
        else if (count == 3)
          out += s.ShortDayNames[static_cast<size_t>(d.DayOfWeek - 1)];
        else if (count == 4)
          out += s.LongDayNames[static_cast<size_t>(d.DayOfWeek - 1)];
        else
          AppendDateTime(out, count == 5 ? s.ShortDateFormat : s.LongDateFormat, d, s, depth + 1);
        break;
      case 'M':
        if (count <= 2)
          out += count == 1 ? std::to_string(d.Month) : Padded(d.Month, 2);
        else
          out += (count == 3 ? s.ShortMonthNames : s.LongMonthNames)[static_cast<size_t>(d.Month - 1)];
        break;
      case 'Y': out += count <= 2 ? Padded(d.Year % 100, 2) : Padded(d.Year, 4); break;
      case 'H': {
        int hour = d.Hour;
        if (HasAmPmAfter(pattern, i)) hour = hour % 12 == 0 ? 12 : hour % 12;
        out += count == 1 ? std::to_string(hour) : Padded(hour, 2);
        break;
      }
      case 'N': out += count == 1 ? std::to_string(d.Minute) : Padded(d.Minute, 2); break;
      case 'S': out += count == 1 ? std::to_string(d.Second) : Padded(d.Second, 2); break;
      case 'Z': out += count == 1 ? std::to_string(d.MilliSecond) : Padded(d.MilliSecond, 3); break;
      case 'T': AppendDateTime(out, count == 1 ? s.ShortTimeFormat : s.LongTimeFormat, d, s, depth + 1); break;
      case 'C':
        AppendDateTime(out, s.ShortDateFormat, d, s, depth + 1);
        out += ' ';
        AppendDateTime(out, s.LongTimeFormat, d, s, depth + 1);
        break;
      case 'A':
        // The markers keep the letter case the pattern writes them in.
        if (StartsWithNoCase(pattern, i, "am/pm")) {
          out += pattern.substr(d.Hour >= 12 ? i + 3 : i, 2);
          count = 5;
        } else if (StartsWithNoCase(pattern, i, "a/p")) {
          out += pattern[d.Hour >= 12 ? i + 2 : i];
          count = 3;
        } else if (StartsWithNoCase(pattern, i, "ampm")) {
          out += d.Hour >= 12 ? s.TimePMString : s.TimeAMString;
          count = 4;
        } else {
          out += c;
        }
        break;
      case '/': out += s.DateSeparator; break;
      case ':': out += s.TimeSeparator; break;
      default: out += pattern.substr(i, count); break;
    }
    i += count;
  }
}

// --- parsing -------------------------------------------------------------------------------

class TDateScanner {
public:
  TDateScanner(const std::string& text, const TFormatSettings& s) : text_(text), s_(s) {}

  size_t pos = 0;

  bool AtEnd() {
    SkipBlanks();
    return pos >= text_.size();
  }

  bool ScanDate(double& date) {
    int n1, n2, n3, l1, l2, l3;
    if (!ScanNumber(n1, l1) || !ScanText(s_.DateSeparator) || !ScanNumber(n2, l2)) return false;
    int y, m, d;
    const char order = DateOrder();
    if (ScanText(s_.DateSeparator)) {
      if (!ScanNumber(n3, l3)) return false;
      int yearDigits;
      if (order == 'Y') {
        y = n1, m = n2, d = n3, yearDigits = l1;
      } else if (order == 'D') {
        y = n3, m = n2, d = n1, yearDigits = l3;
      } else {
        y = n3, m = n1, d = n2, yearDigits = l3;
      }
      if (y <= 99 && yearDigits <= 2) y = FullYear(y);
    } else {
      y = QDate::currentDate().year();
      if (order == 'D')
        d = n1, m = n2;
      else
        m = n1, d = n2;
    }
    ScanText(s_.DateSeparator);
    SkipBlanks();
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) return false;
    date = EncodeDateValue(y, m, d);
    return true;
  }

  bool ScanTime(double& time) {
    int base = ScanMarker();
    int hour, minute = 0, second = 0, ms = 0, length;
    if (!ScanNumber(hour, length)) return false;
    if (ScanText(s_.TimeSeparator)) {
      if (!ScanNumber(minute, length)) return false;
      if (ScanText(s_.TimeSeparator)) {
        if (!ScanNumber(second, length)) return false;
        if (ScanText(s_.DecimalSeparator) && !ScanNumber(ms, length)) return false;
      }
    }
    if (base < 0) base = ScanMarker();
    if (base >= 0) {
      if (hour == 0 || hour > 12) return false;
      if (hour == 12) hour = 0;
      hour += base;
    }
    SkipBlanks();
    if (hour > 23 || minute > 59 || second > 59 || ms > 999) return false;
    time = (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + ms) / kMsPerDay;
    return true;
  }

private:
  void SkipBlanks() {
    while (pos < text_.size() && text_[pos] == ' ') ++pos;
  }

  bool ScanNumber(int& value, int& length) {
    SkipBlanks();
    const size_t start = pos;
    value = 0;
    while (pos < text_.size() && IsDigit(text_[pos]) && value < 100000) value = value * 10 + (text_[pos++] - '0');
    length = static_cast<int>(pos - start);
    return length > 0;
  }

  bool ScanText(const std::string& word) {
    SkipBlanks();
    if (!StartsWithNoCase(text_, pos, word)) return false;
    pos += word.size();
    return true;
  }

  // 0 for a morning marker, 12 for an afternoon one, -1 for none.
  int ScanMarker() {
    if (ScanText(s_.TimeAMString) || ScanText("AM")) return 0;
    if (ScanText(s_.TimePMString) || ScanText("PM")) return 12;
    return -1;
  }

  // 'M' month first, 'D' day first, 'Y' year first: the first of the three in the short date format.
  char DateOrder() const {
    char quote = 0;
    for (char c : s_.ShortDateFormat) {
      if (quote) {
        if (c == quote) quote = 0;
        continue;
      }
      if (c == '\'' || c == '"') quote = c;
      const char u = Upper(c);
      if (u == 'D' || u == 'M' || u == 'Y') return u;
    }
    return 'M';
  }

  // Two digits of a year within 50 years of this one.
  static int FullYear(int y) {
    const int base = QDate::currentDate().year() - 50;
    y += base / 100 * 100;
    if (y < base) y += 100;
    return y;
  }

  const std::string& text_;
  const TFormatSettings& s_;
};

}  // namespace

bool IsLeapYear(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

double EncodeDateValue(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
    RaiseInvalidDate();
  return static_cast<double>(QDate(year, month, day).toJulianDay() - BaseJulianDay());
}

TDateParts DecodeDateValue(double value) {
  if (!(value >= kFirstDay && value < kLastDay + 1)) RaiseInvalidDate();
  double days = std::trunc(value);
  auto ms = static_cast<std::int64_t>(std::llround(std::fabs(value - days) * kMsPerDay));
  if (ms >= static_cast<std::int64_t>(kMsPerDay)) {
    ms -= static_cast<std::int64_t>(kMsPerDay);
    days += 1;
  }
  const QDate date = QDate::fromJulianDay(static_cast<std::int64_t>(days) + BaseJulianDay());
  TDateParts parts;
  parts.Year = date.year();
  parts.Month = date.month();
  parts.Day = date.day();
  parts.DayOfWeek = date.dayOfWeek() % 7 + 1;
  parts.Hour = static_cast<int>(ms / 3600000);
  parts.Minute = static_cast<int>(ms / 60000 % 60);
  parts.Second = static_cast<int>(ms / 1000 % 60);
  parts.MilliSecond = static_cast<int>(ms % 1000);
  return parts;
}

double CurrentDateTimeValue() {
  const QDateTime now = QDateTime::currentDateTime();
  return static_cast<double>(now.date().toJulianDay() - BaseJulianDay()) +
         now.time().msecsSinceStartOfDay() / kMsPerDay;
}

std::string FormatDateTimeText(const std::string& pattern, double value, const TFormatSettings& settings) {
  const TDateParts parts = DecodeDateValue(value);
  std::string out;
  AppendDateTime(out, pattern, parts, settings, 0);
  return out;
}

double ParseDateTimeText(const std::string& source, const TFormatSettings& settings) {
  const std::string text = Trim(source);
  TDateScanner scan(text, settings);
  double date = 0, time = 0;
  if (scan.ScanDate(date) && (scan.AtEnd() || (scan.ScanTime(time) && scan.AtEnd())))
    return date >= 0 ? date + time : date - time;
  TDateScanner timeOnly(text, settings);
  if (timeOnly.ScanTime(time) && timeOnly.AtEnd()) return time;
  throw EConvertError(Format("'%s' is not a valid date and time", source));
}

double IncrementDateValue(double date, const std::string& unit, double amount) {
  if (unit == "DAY") return date + amount;
  if (unit == "HOUR") return date + amount / 24;
  if (unit == "MINUTE") return date + amount / 1440;
  if (unit == "SECOND") return date + amount / 86400;
  if (unit != "MONTH" && unit != "YEAR") return date;

  const TDateParts d = DecodeDateValue(date);
  const double timeOfDay = date - std::trunc(date);
  const double whole = std::trunc(amount);
  const double fraction = amount - whole;
  if (std::fabs(whole) > 200000) RaiseInvalidDate();
  int year = d.Year, month = d.Month, day = d.Day;
  if (unit == "MONTH") {
    month += static_cast<int>(whole);
    if (month <= 0) {
      year += month / 12 - 1;
      month = 12 - (std::abs(month) % 12);
    } else if (month >= 13) {
      year += (month - 1) / 12;
      month %= 12;
      if (month == 0) month = 12;
    }
    if (month == 2) {
      if (IsLeapYear(year) && day >= 30)
        day = 29;
      else if (!IsLeapYear(year) && day > 28)
        day = 28;
    } else if ((month == 4 || month == 6 || month == 9 || month == 11) && day == 31) {
      day = 30;
    }
    return EncodeDateValue(year, month, day) + fraction * 30 + timeOfDay;
  }
  year += static_cast<int>(whole);
  if (month == 2 && day == 29 && !IsLeapYear(year)) day = 28;
  return EncodeDateValue(year, month, day) + fraction * 365.25 + timeOfDay;
}

}  // namespace qx
