#pragma once
// Locales as the page compiler names a page's language and encoding: Windows locale ids
// (the numbers stored in page files), the locale record read for one id, its language tag,
// and the table from Windows character sets to the encoding names of generated pages.
//
// The locale data come from QLocale; our own table maps each Windows locale id to its
// QLocale, its ISO names and its default ANSI and OEM code pages.

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qx {

using TLCID = int;

// The Windows character set that has no row of its own in the charset table.
constexpr int DEFAULT_CHARSET = 1;
// The system code page here (UTF-8), answered when a locale's code page cannot be read.
constexpr int kSystemAnsiCodePage = 65001;

// The locale information strings that GetLocaleText answers.
enum class TLocaleInfo {
  LanguageId,           // hexadecimal, four digits ("0409")
  LanguageName,         // "German (Germany)"
  EnglishLanguageName,  // "German"
  AbbrevLanguageName,   // three letters, upper case
  NativeLanguageName,
  Iso639Name,  // "de"; "no" for both Norwegian locales
  CountryName,
  EnglishCountryName,
  AbbrevCountryName,  // three letters ("DEU")
  NativeCountryName,
  Iso3166Name,          // two letters ("DE")
  DefaultAnsiCodePage,  // "1252"; "0" for locales without one
  DefaultOemCodePage,
  CurrencySymbol,
  ThousandSeparator,
  DecimalSeparator,
  CurrencyDigits,
  PositiveCurrencyFormat,  // index into the positive currency patterns
  NegativeCurrencyFormat,  // index into the negative currency patterns
  DateSeparator,
  ShortDateFormat,
  LongDateFormat,
  TimeSeparator,
  AmDesignator,
  PmDesignator,
  TimeFormat,
  TimeMarkerFirst,  // "1" when the AM/PM designator stands before the time
  HourLeadingZero,  // "1" when hours are written with two digits
  Clock24,          // "1" for a 24-hour clock
  ListSeparator,
  FirstDayOfWeek,  // 0 Monday ... 6 Sunday
  PositiveSign,
  NegativeSign,
  DayName1,  // Monday; DayName1 + 6 is Sunday
  AbbrevDayName1 = DayName1 + 7,
  MonthName1 = AbbrevDayName1 + 7,
  AbbrevMonthName1 = MonthName1 + 12,
  Last = AbbrevMonthName1 + 11,
};

// The currency patterns by the locale's format numbers: "$" the symbol, "1" the number.
extern const std::array<const char*, 4> kPositiveCurrencyPatterns;
extern const std::array<const char*, 16> kNegativeCurrencyPatterns;

// The user's default locale id; 1033 when the system locale has no Windows id.
TLCID GetUserLCID();
std::string GetUserLCIDText();
// Empty for an unknown locale; at most 1024 characters.
std::string GetLocaleText(TLCID locale, TLocaleInfo info);
bool IsValidLocale(TLCID locale);
// Every locale id the table knows, in table order.
std::vector<TLCID> KnownLocaleIds();
// The default ANSI code page of the locale whose id is LocaleText (the user default when the
// text is no number); kSystemAnsiCodePage when the locale is unknown.
int GetAnsiCodePage(std::string_view localeText);
// The Windows character set of that code page; DEFAULT_CHARSET when it has none.
int GetLocaleCharset(std::string_view localeText);
int CharsetOfCodePage(int codePage);
// 0 Monday ... 6 Sunday.
int GetFirstDayOfWeek(TLCID locale);
// "hh:mm", "h:mm AMPM" or "AMPM h:mm".
std::string BuildShortTimeFormat(TLCID locale);
// Locales whose language tag has no country part.
bool IsPlainTagLanguage(TLCID locale);

struct TomCountry {
  int Code = 0;  // the dialling code: not known here, always 0
  std::string Name;
  std::string EnglishName;
  std::string AbbrevName;
  std::string NativeName;
  std::string Iso3166Name;
};

using TomDayNames = std::array<std::string, 7>;     // Monday first
using TomMonthNames = std::array<std::string, 12>;  // January first

// The locale record of one locale id.
class TomLanguageLocales {
public:
  // Locale when it is valid, else the user default.
  explicit TomLanguageLocales(TLCID locale);
  // Takes the locale and reads everything again when it differs and is valid.
  void SetLocale(TLCID locale);
  TLCID Locale() const { return locale_; }
  // "de", "fr-ca", "no-bok"; empty when the locale has no ISO 639 name.
  std::string GetLanguageTag() const;

  TomCountry Country;
  int Charset = DEFAULT_CHARSET;
  int OemCodePage = 0;
  int AnsiCodePage = 0;
  int LanguageId = 0;
  std::string LanguageName;
  std::string LanguageAbbrev;
  std::string Iso639Name;
  std::string CurrencySymbol;
  std::string ThousandSeparator;
  std::string DecimalSeparator;
  int CurrencyDigits = 0;
  std::string DateSeparator;
  std::string ShortDateFormat;
  std::string LongDateFormat;
  std::string TimeSeparator;
  std::string TimeAMString;
  std::string TimePMString;
  std::string ShortTimeFormat;
  std::string TimeFormat;
  std::string ListSeparator;
  int FirstDayOfWeek = 0;
  TomDayNames DayNames;
  TomDayNames AbbrevDayNames;
  TomMonthNames MonthNames;
  TomMonthNames AbbrevMonthNames;
  std::string PositiveSign;
  std::string NegativeSign;
  std::string CurrencyFormat;
  std::string NegativeCurrencyFormat;

private:
  void Read();
  TLCID locale_;
};

// --- charsets -------------------------------------------------------------

struct TomCharsetMapEntry {
  int Charset;  // -1: reached only by name or description
  const char* Encoding;
  const char* Description;
};
std::span<const TomCharsetMapEntry> CharsetMap();

// The encoding of the first row with the charset of the locale's ANSI code page; empty when none.
std::string CharsetNameForLCID(TLCID locale);
std::string CharsetDescription(int charset);
// Between the two text columns, without regard to case; the text itself when no row matches.
std::string EncodingForDescription(std::string_view text);
std::string DescriptionForEncoding(std::string_view text);

}  // namespace qx
