/*
 * Answers questions about a Windows locale id by finding its row in a fixed table, building the
 * QLocale named there and turning Qt's names and formats into Windows-style texts and numbers.
 * GetLocaleText is the way in for single values: it looks up the row and hands it to InfoText.
 * TomLanguageLocales fills its fields through the same call, so numbers travel as text and are
 * parsed again on arrival. Encodings take a separate path, from id to ANSI code page to character
 * set to the first matching charset row. The tables are constant, and the only state kept between
 * calls is the user's locale id, worked out once.
 */
#include "foundation/locales.h"

#include <QLocale>
#include <QString>
#include <algorithm>
#include <vector>

#include "foundation/format.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"

namespace qx {

// A pattern's position is its format number: InfoText writes the index as text and Read uses it to
// fetch the pattern again. Index 3, for instance, is "1 $". Reordering would change the numbers
// that GetLocaleText answers.
const std::array<const char*, 4> kPositiveCurrencyPatterns = {"$1", "1$", "$ 1", "1 $"};
// Index 1, "-$1", is also the answer for a locale whose negative amounts fit none of these
// patterns.
const std::array<const char*, 16> kNegativeCurrencyPatterns = {"($1)", "-$1",  "$-1",   "$1-",  "(1$)", "-1$",
                                                               "1-$",  "1$-",  "-1 $",  "-$ 1", "1 $-", "$ 1-",
                                                               "$ -1", "1- $", "($ 1)", "(1 $)"};

namespace {

// A Windows locale id with what the system would tell of it that QLocale does not:
// the ISO names it answers, the three-letter country abbreviation and the code pages.
struct LocaleRow {
  // The search key for FindRow. Its low 16 bits, in hexadecimal, are the LanguageId text.
  TLCID Id;
  // Two ids may share one name, as 3082 and 1034 do with es_ES; GetUserLCID then answers the one
  // listed first. The script part sets apart rows of the same language and country, such as
  // sr_Latn_RS and sr_Cyrl_RS.
  const char* QtName;  // the QLocale it stands for
  // Not always the first part of QtName: nb_NO and nn_NO both have "no" here, and GetLanguageTag
  // tells them apart by id.
  const char* Iso639;
  const char* Iso3166;
  const char* Country3;
  // A 0 matches no entry of the code page table, so such a locale ends up with DEFAULT_CHARSET.
  int AnsiCodePage;  // 0: the locale has no ANSI code page
  int OemCodePage;
};

// clang-format off
constexpr LocaleRow kLocales[] = {
    {1025, "ar_SA", "ar", "SA", "SAU", 1256, 720},
    {2049, "ar_IQ", "ar", "IQ", "IRQ", 1256, 720},
    {3073, "ar_EG", "ar", "EG", "EGY", 1256, 720},
    {4097, "ar_LY", "ar", "LY", "LBY", 1256, 720},
    {5121, "ar_DZ", "ar", "DZ", "DZA", 1256, 720},
    {6145, "ar_MA", "ar", "MA", "MAR", 1256, 720},
    {7169, "ar_TN", "ar", "TN", "TUN", 1256, 720},
    {8193, "ar_OM", "ar", "OM", "OMN", 1256, 720},
    {9217, "ar_YE", "ar", "YE", "YEM", 1256, 720},
    {10241, "ar_SY", "ar", "SY", "SYR", 1256, 720},
    {11265, "ar_JO", "ar", "JO", "JOR", 1256, 720},
    {12289, "ar_LB", "ar", "LB", "LBN", 1256, 720},
    {13313, "ar_KW", "ar", "KW", "KWT", 1256, 720},
    {14337, "ar_AE", "ar", "AE", "ARE", 1256, 720},
    {15361, "ar_BH", "ar", "BH", "BHR", 1256, 720},
    {16385, "ar_QA", "ar", "QA", "QAT", 1256, 720},
    {1026, "bg_BG", "bg", "BG", "BGR", 1251, 866},
    {1027, "ca_ES", "ca", "ES", "ESP", 1252, 850},
    {1028, "zh_TW", "zh", "TW", "TWN", 950, 950},
    {2052, "zh_CN", "zh", "CN", "CHN", 936, 936},
    {3076, "zh_HK", "zh", "HK", "HKG", 950, 950},
    {4100, "zh_SG", "zh", "SG", "SGP", 936, 936},
    {5124, "zh_MO", "zh", "MO", "MAC", 950, 950},
    {1029, "cs_CZ", "cs", "CZ", "CZE", 1250, 852},
    {1030, "da_DK", "da", "DK", "DNK", 1252, 850},
    {1031, "de_DE", "de", "DE", "DEU", 1252, 850},
    {2055, "de_CH", "de", "CH", "CHE", 1252, 850},
    {3079, "de_AT", "de", "AT", "AUT", 1252, 850},
    {4103, "de_LU", "de", "LU", "LUX", 1252, 850},
    {5127, "de_LI", "de", "LI", "LIE", 1252, 850},
    {1032, "el_GR", "el", "GR", "GRC", 1253, 737},
    {1033, "en_US", "en", "US", "USA", 1252, 437},
    {2057, "en_GB", "en", "GB", "GBR", 1252, 850},
    {3081, "en_AU", "en", "AU", "AUS", 1252, 850},
    {4105, "en_CA", "en", "CA", "CAN", 1252, 850},
    {5129, "en_NZ", "en", "NZ", "NZL", 1252, 850},
    {6153, "en_IE", "en", "IE", "IRL", 1252, 850},
    {7177, "en_ZA", "en", "ZA", "ZAF", 1252, 437},
    {8201, "en_JM", "en", "JM", "JAM", 1252, 850},
    {10249, "en_BZ", "en", "BZ", "BLZ", 1252, 850},
    {11273, "en_TT", "en", "TT", "TTO", 1252, 850},
    {12297, "en_ZW", "en", "ZW", "ZWE", 1252, 437},
    {13321, "en_PH", "en", "PH", "PHL", 1252, 437},
    {16393, "en_IN", "en", "IN", "IND", 1252, 437},
    {18441, "en_SG", "en", "SG", "SGP", 1252, 437},
    {3082, "es_ES", "es", "ES", "ESP", 1252, 850},
    {1034, "es_ES", "es", "ES", "ESP", 1252, 850},  // traditional sort
    {2058, "es_MX", "es", "MX", "MEX", 1252, 850},
    {4106, "es_GT", "es", "GT", "GTM", 1252, 850},
    {5130, "es_CR", "es", "CR", "CRI", 1252, 850},
    {6154, "es_PA", "es", "PA", "PAN", 1252, 850},
    {7178, "es_DO", "es", "DO", "DOM", 1252, 850},
    {8202, "es_VE", "es", "VE", "VEN", 1252, 850},
    {9226, "es_CO", "es", "CO", "COL", 1252, 850},
    {10250, "es_PE", "es", "PE", "PER", 1252, 850},
    {11274, "es_AR", "es", "AR", "ARG", 1252, 850},
    {12298, "es_EC", "es", "EC", "ECU", 1252, 850},
    {13322, "es_CL", "es", "CL", "CHL", 1252, 850},
    {14346, "es_UY", "es", "UY", "URY", 1252, 850},
    {15370, "es_PY", "es", "PY", "PRY", 1252, 850},
    {16394, "es_BO", "es", "BO", "BOL", 1252, 850},
    {17418, "es_SV", "es", "SV", "SLV", 1252, 850},
    {18442, "es_HN", "es", "HN", "HND", 1252, 850},
    {19466, "es_NI", "es", "NI", "NIC", 1252, 850},
    {20490, "es_PR", "es", "PR", "PRI", 1252, 850},
    {1035, "fi_FI", "fi", "FI", "FIN", 1252, 850},
    {1036, "fr_FR", "fr", "FR", "FRA", 1252, 850},
    {2060, "fr_BE", "fr", "BE", "BEL", 1252, 850},
    {3084, "fr_CA", "fr", "CA", "CAN", 1252, 850},
    {4108, "fr_CH", "fr", "CH", "CHE", 1252, 850},
    {5132, "fr_LU", "fr", "LU", "LUX", 1252, 850},
    {6156, "fr_MC", "fr", "MC", "MCO", 1252, 850},
    {1037, "he_IL", "he", "IL", "ISR", 1255, 862},
    {1038, "hu_HU", "hu", "HU", "HUN", 1250, 852},
    {1039, "is_IS", "is", "IS", "ISL", 1252, 850},
    {1040, "it_IT", "it", "IT", "ITA", 1252, 850},
    {2064, "it_CH", "it", "CH", "CHE", 1252, 850},
    {1041, "ja_JP", "ja", "JP", "JPN", 932, 932},
    {1042, "ko_KR", "ko", "KR", "KOR", 949, 949},
    {1043, "nl_NL", "nl", "NL", "NLD", 1252, 850},
    {2067, "nl_BE", "nl", "BE", "BEL", 1252, 850},
    {1044, "nb_NO", "no", "NO", "NOR", 1252, 850},
    {2068, "nn_NO", "no", "NO", "NOR", 1252, 850},
    {1045, "pl_PL", "pl", "PL", "POL", 1250, 852},
    {1046, "pt_BR", "pt", "BR", "BRA", 1252, 850},
    {2070, "pt_PT", "pt", "PT", "PRT", 1252, 850},
    {1048, "ro_RO", "ro", "RO", "ROU", 1250, 852},
    {1049, "ru_RU", "ru", "RU", "RUS", 1251, 866},
    {1050, "hr_HR", "hr", "HR", "HRV", 1250, 852},
    {2074, "sr_Latn_RS", "sr", "RS", "SRB", 1250, 852},
    {3098, "sr_Cyrl_RS", "sr", "RS", "SRB", 1251, 855},
    {1051, "sk_SK", "sk", "SK", "SVK", 1250, 852},
    {1052, "sq_AL", "sq", "AL", "ALB", 1250, 852},
    {1053, "sv_SE", "sv", "SE", "SWE", 1252, 850},
    {2077, "sv_FI", "sv", "FI", "FIN", 1252, 850},
    {1054, "th_TH", "th", "TH", "THA", 874, 874},
    {1055, "tr_TR", "tr", "TR", "TUR", 1254, 857},
    {1056, "ur_PK", "ur", "PK", "PAK", 1256, 720},
    {1057, "id_ID", "id", "ID", "IDN", 1252, 850},
    {1058, "uk_UA", "uk", "UA", "UKR", 1251, 866},
    {1059, "be_BY", "be", "BY", "BLR", 1251, 866},
    {1060, "sl_SI", "sl", "SI", "SVN", 1250, 852},
    {1061, "et_EE", "et", "EE", "EST", 1257, 775},
    {1062, "lv_LV", "lv", "LV", "LVA", 1257, 775},
    {1063, "lt_LT", "lt", "LT", "LTU", 1257, 775},
    {1065, "fa_IR", "fa", "IR", "IRN", 1256, 720},
    {1066, "vi_VN", "vi", "VN", "VNM", 1258, 1258},
    {1067, "hy_AM", "hy", "AM", "ARM", 0, 1},
    {1068, "az_Latn_AZ", "az", "AZ", "AZE", 1254, 857},
    {2092, "az_Cyrl_AZ", "az", "AZ", "AZE", 1251, 866},
    {1069, "eu_ES", "eu", "ES", "ESP", 1252, 850},
    {1071, "mk_MK", "mk", "MK", "MKD", 1251, 866},
    {1078, "af_ZA", "af", "ZA", "ZAF", 1252, 850},
    {1079, "ka_GE", "ka", "GE", "GEO", 0, 1},
    {1080, "fo_FO", "fo", "FO", "FRO", 1252, 850},
    {1081, "hi_IN", "hi", "IN", "IND", 0, 1},
    {1086, "ms_MY", "ms", "MY", "MYS", 1252, 850},
    {2110, "ms_BN", "ms", "BN", "BRN", 1252, 850},
    {1087, "kk_KZ", "kk", "KZ", "KAZ", 1251, 866},
    {1088, "ky_KG", "ky", "KG", "KGZ", 1251, 866},
    {1089, "sw_KE", "sw", "KE", "KEN", 1252, 437},
    {1091, "uz_Latn_UZ", "uz", "UZ", "UZB", 1254, 857},
    {2115, "uz_Cyrl_UZ", "uz", "UZ", "UZB", 1251, 866},
    {1092, "tt_RU", "tt", "RU", "RUS", 1251, 866},
    {1093, "bn_IN", "bn", "IN", "IND", 0, 1},
    {1094, "pa_IN", "pa", "IN", "IND", 0, 1},
    {1095, "gu_IN", "gu", "IN", "IND", 0, 1},
    {1097, "ta_IN", "ta", "IN", "IND", 0, 1},
    {1098, "te_IN", "te", "IN", "IND", 0, 1},
    {1099, "kn_IN", "kn", "IN", "IND", 0, 1},
    {1102, "mr_IN", "mr", "IN", "IND", 0, 1},
    {1103, "sa_IN", "sa", "IN", "IND", 0, 1},
    {1104, "mn_MN", "mn", "MN", "MNG", 1251, 866},
    {1110, "gl_ES", "gl", "ES", "ESP", 1252, 850},
    {1111, "kok_IN", "kok", "IN", "IND", 0, 1},
};

// Locales whose language tag carries no country part.
constexpr TLCID kPlainTagLocales[] = {
    1078, 1052, 1067, 2092, 1068, 1069, 1059, 1026, 1027, 1050, 1029, 1030, 1043, 1061, 1080,
    1065, 1035, 1036, 1079, 1031, 1032, 1037, 1081, 1038, 1039, 1057, 1040, 1041, 1087, 1111,
    1042, 1062, 1063, 1071, 1086, 1102, 1045, 2070, 1048, 1049, 1103, 3098, 2074, 1051, 1060,
    3082, 1034, 1089, 1053, 1097, 1092, 1054, 1055, 1058, 1056, 2115, 1091, 1066,
};
// Adding or removing an id stops the build until this count is changed as well.
static_assert(std::size(kPlainTagLocales) == 58);

// Code page to Windows character set.
constexpr std::pair<int, int> kCodePageCharsets[] = {
    {1252, 0}, {932, 128}, {949, 129}, {1361, 130}, {936, 134}, {950, 136}, {1253, 161}, {1254, 162},
    {1258, 163}, {1255, 177}, {1256, 178}, {1257, 186}, {1251, 204}, {874, 222}, {1250, 238},
};

// Row order matters, because each lookup takes the first match. Charset 128 therefore means
// Shift_JIS and not iso-2022-jp or euc-jp, and the name "iso-8859-1", which occurs twice, leads to
// the Latin-1 description.
constexpr TomCharsetMapEntry kCharsets[] = {
    {0, "iso-8859-1", "US/Western European (Latin-1)"},
    {128, "Shift_JIS", "Japanese (Shift JIS)"},
    {128, "iso-2022-jp", "Japanese (JIS)"},
    {128, "euc-jp", "Japanese (EUC)"},
    {134, "gb2312", "Simplified Chinese (gb2312)"},
    {136, "big5", "Traditional Chinese (Big5)"},
    {161, "iso-8859-7", "Greek (iso-8859-7)"},
    {161, "windows-1253", "Greek (Windows-1253)"},
    {162, "iso-8859-9", "Turkish (iso-8859-9)"},
    {162, "windows-1254", "Turkish (Windows-1254)"},
    {163, "windows-1258", "Vietnamese"},
    {177, "iso-8859-8", "Hebrew (iso-8859-8)"},
    {177, "windows-1255", "Hebrew (Windows-1255)"},
    {178, "iso-8859-6", "Arabic (iso-8859-6)"},
    {178, "windows-1256", "Arabic (Windows-1256)"},
    {186, "windows-1257", "Baltic (Windows-1257)"},
    {186, "iso-8859-13", "Baltic (iso-8859-13)"},
    {204, "iso-8859-5", "Cyrillic (iso-8859-5)"},
    {204, "windows-1251", "Cyrillic (Windows-1251)"},
    {204, "koi8-r", "Cyrillic (KOI8-R)"},
    {222, "windows-874", "Thai (Windows-874)"},
    {222, "iso-8859-11", "Thai (iso-8859-11)"},
    {238, "iso-8859-2", "Central European (iso-8859-2)"},
    {238, "windows-1250", "Central European (Windows)"},
    {-1, "ks_c_5601-1987", "Korean (Wansung)"},
    {-1, "euc-kr", "Korean (EUC-KR)"},
    {-1, "iso-8859-1", "Icelandic Mac (iso-8859-1)"},
    {-1, "utf-8", "Utf-8"},
    {-1, "utf-16", "Utf-16"},
};
// clang-format on
static_assert(std::size(kCharsets) == 29);

// This id must keep its row in kLocales: callers that fall back to GetUserLCID count on finding a
// row for whatever it returns.
constexpr TLCID kFallbackLocale = 1033;
constexpr std::size_t kMaxLocaleText = 1024;

// Scans the table from the top. The pointer refers to constant static data, so it stays valid and
// must not be freed; null means the id is unknown.
const LocaleRow* FindRow(TLCID id) {
  for (const LocaleRow& r : kLocales)
    if (r.Id == id) return &r;
  return nullptr;
}

// Builds a fresh QLocale on each call. The names in the table are plain ASCII, so the Latin-1
// conversion is exact.
QLocale QtLocaleOf(const LocaleRow& row) {
  return QLocale(QString::fromLatin1(row.QtName));
}

// What a short time format of QLocale says about the clock.
struct ClockShape {
  // These defaults stand when a format lacks the part in question, and BuildShortTimeFormat uses
  // them untouched when it has no row, which gives "h:mm".
  bool leadingZero = false;
  bool clock24 = true;
  // Only set when a marker was found, so it is never true together with clock24.
  bool markerFirst = false;
  std::string separator = ":";
};

// Notes where the first hour run, the first AM/PM marker and the first minute after the hour
// stand, then derives the shape from these positions. "h:mm AP" has the hour at 0, minutes at 2
// and the marker at 5: no leading zero, a 12-hour clock, marker last, separator ":".
ClockShape ShapeOf(const QString& format) {
  ClockShape shape;
  // -1 means not found; the tests after the loop rely on it.
  int hourAt = -1, hourEnd = -1, markerAt = -1, minuteAt = -1;
  bool quoted = false;
  for (int i = 0; i < format.size(); ++i) {
    const QChar c = format[i];
    // Quotes enclose literal text in Qt formats, so an "h" or "a" inside them must not pass for a
    // field. A doubled quote toggles twice and leaves the state as it was.
    if (c == u'\'') {
      quoted = !quoted;
      continue;
    }
    if (quoted) continue;
    // Only the first hour run counts. Its remaining letters are visited again by the loop but
    // match no branch, as hourAt is already set.
    if ((c == u'h' || c == u'H') && hourAt < 0) {
      hourAt = i;
      // Moves to the last repeat of the same letter: for "HH" at the start, hourAt is 0 and
      // hourEnd becomes 1.
      hourEnd = i;
      while (hourEnd + 1 < format.size() && format[hourEnd + 1] == c) ++hourEnd;
    } else if ((c == u'a' || c == u'A') && markerAt < 0) {
      markerAt = i;
    } else if (c == u'm' && minuteAt < 0 && hourAt >= 0) {
      minuteAt = i;
    }
  }
  // A run of two or more letters asks for two digits, so "HH" gives true and "H" gives false.
  if (hourAt >= 0) shape.leadingZero = hourEnd > hourAt;
  // In QLocale's formats the clock has twelve hours exactly when an AM/PM marker is shown.
  shape.clock24 = markerAt < 0;
  shape.markerFirst = markerAt >= 0 && hourAt >= 0 && markerAt < hourAt;
  // Without minutes after the hour there is nothing to measure, and the default ":" stays.
  if (hourEnd >= 0 && minuteAt > hourEnd) {
    // Takes the text between hour and minute, without quotes and outer blanks. In "HH 'h' mm" the
    // piece is " 'h' ", which becomes "h". If only blanks are left, ":" is kept.
    QString sep = format.mid(hourEnd + 1, minuteAt - hourEnd - 1);
    sep.remove(u'\'');
    sep = sep.trimmed();
    if (!sep.isEmpty()) shape.separator = FromQString(sep);
  }
  return shape;
}

std::string DateSeparatorOf(const QString& format) {
  // The first character that is no letter, quote, blank or invisible format mark is the separator:
  // "dd.MM.yy" gives ".". Skipping format marks matters for right-to-left locales, whose formats
  // may hold direction marks that would otherwise be returned.
  for (const QChar c : format)
    if (!c.isLetter() && c != u'\'' && !c.isSpace() && c.category() != QChar::Other_Format) return FromQString(c);
  return "/";
}

// A currency text of the locale reduced to the pattern letters: "$" the symbol, "1" the
// number, "-" the sign, " " any space; direction marks dropped.
QString CurrencyShape(const QLocale& loc, double value) {
  // Works from a formatted sample instead of a stored pattern. "$1.00" shrinks to "$1", and an
  // amount such as "1,00 €" shrinks to "1 $", ready to be compared with the pattern tables.
  QString text = loc.toCurrencyString(value);
  const QString symbol = loc.currencySymbol(QLocale::CurrencySymbol);
  // The symbol is replaced before the scan so that one of several letters becomes a single "$".
  // The test for empty is needed because QString::replace with an empty search text would insert
  // the replacement around every character.
  if (!symbol.isEmpty()) text.replace(symbol, QStringLiteral("$"));
  const QString neg = loc.negativeSign();
  if (!neg.isEmpty()) text.replace(neg, QStringLiteral("-"));
  QString shape;
  bool inNumber = false;
  for (const QChar c : text) {
    // Separators count as part of the number, so "1,234.50" is one run and not three.
    const bool numberChar = c.isDigit() || loc.groupSeparator().contains(c) || loc.decimalPoint().contains(c);
    if (numberChar) {
      // Writes a single "1" at the start of a run, however many digits follow.
      if (!inNumber) shape += u'1';
      inNumber = true;
      continue;
    }
    inNumber = false;
    // A direction mark copied into the shape would keep it from equalling any pattern.
    if (c.category() == QChar::Other_Format) continue;
    // Catches the Unicode minus sign where the locale's own negative sign did not already replace
    // it.
    if (c == u'\u2212') {
      shape += u'-';
    } else if (c.isSpace()) {
      // Turns no-break spaces into the plain blank that the patterns use.
      shape += u' ';
    } else {
      // Brackets, "$" and "-" pass through here. Any other character passes too, and the shape
      // then matches no pattern, so the caller's fallback applies.
      shape += c;
    }
  }
  return shape;
}

// Needs an exact match. The result is a valid index as long as the fallback is one, and Read
// depends on that when it indexes the same arrays.
template <std::size_t N>
int PatternIndex(const std::array<const char*, N>& patterns, const QString& shape, int fallback) {
  for (std::size_t i = 0; i < N; ++i)
    if (shape == QLatin1String(patterns[i])) return static_cast<int>(i);
  return fallback;
}

// Formats 1.5 as currency and counts the digits behind the last decimal point: "$1.50" gives 2. A
// currency shown without decimals has no point in the text and gives 0.
int CurrencyDigitsOf(const QLocale& loc) {
  const QString text = loc.toCurrencyString(1.5);
  const int dot = text.lastIndexOf(loc.decimalPoint());
  if (dot < 0) return 0;
  int n = 0;
  for (int i = dot + static_cast<int>(loc.decimalPoint().size()); i < text.size() && text[i].isDigit(); ++i) ++n;
  return n;
}

// Day and month names are picked by position in the enum, everything else by the switch. The
// result is not limited in length here; GetLocaleText does that.
std::string InfoText(const LocaleRow& row, TLocaleInfo info) {
  const QLocale loc = QtLocaleOf(row);
  const int k = static_cast<int>(info);
  // The four name blocks lie one after another in the enum, each ending where the next begins, so
  // their order must not change. Qt numbers days and months from 1, hence the + 1: DayName1 + 2
  // asks for day 3, Wednesday.
  if (k >= static_cast<int>(TLocaleInfo::DayName1) && k < static_cast<int>(TLocaleInfo::AbbrevDayName1))
    return FromQString(loc.dayName(k - static_cast<int>(TLocaleInfo::DayName1) + 1, QLocale::LongFormat));
  if (k >= static_cast<int>(TLocaleInfo::AbbrevDayName1) && k < static_cast<int>(TLocaleInfo::MonthName1))
    return FromQString(loc.dayName(k - static_cast<int>(TLocaleInfo::AbbrevDayName1) + 1, QLocale::ShortFormat));
  if (k >= static_cast<int>(TLocaleInfo::MonthName1) && k < static_cast<int>(TLocaleInfo::AbbrevMonthName1))
    return FromQString(loc.monthName(k - static_cast<int>(TLocaleInfo::MonthName1) + 1, QLocale::LongFormat));
  // The last block has no successor, so its upper end, December, is included.
  if (k >= static_cast<int>(TLocaleInfo::AbbrevMonthName1) && k <= static_cast<int>(TLocaleInfo::Last))
    return FromQString(loc.monthName(k - static_cast<int>(TLocaleInfo::AbbrevMonthName1) + 1, QLocale::ShortFormat));

  const QString shortTime = loc.timeFormat(QLocale::ShortFormat);
  switch (info) {
    // 1033 is 0x0409 and gives "0409"; the mask keeps the text to four digits.
    case TLocaleInfo::LanguageId: return Format("%.4X", row.Id & 0xFFFF);
    case TLocaleInfo::LanguageName:
      return FromQString(QLocale::languageToString(loc.language())) + " (" +
             FromQString(QLocale::territoryToString(loc.territory())) + ")";
    case TLocaleInfo::EnglishLanguageName: return FromQString(QLocale::languageToString(loc.language()));
    case TLocaleInfo::AbbrevLanguageName:
      // The ISO 639-2/T code in capitals, for example "DEU" for German.
      return UpperCase(FromQString(QLocale::languageToCode(loc.language(), QLocale::ISO639Part2T)));
    case TLocaleInfo::NativeLanguageName: return FromQString(loc.nativeLanguageName());
    case TLocaleInfo::Iso639Name: return row.Iso639;
    // Both ask QLocale for the territory name, which Qt gives in English, so the two values are
    // equal.
    case TLocaleInfo::CountryName:
    case TLocaleInfo::EnglishCountryName: return FromQString(QLocale::territoryToString(loc.territory()));
    case TLocaleInfo::AbbrevCountryName: return row.Country3;
    case TLocaleInfo::NativeCountryName: return FromQString(loc.nativeTerritoryName());
    case TLocaleInfo::Iso3166Name: return row.Iso3166;
    case TLocaleInfo::DefaultAnsiCodePage: return std::to_string(row.AnsiCodePage);
    case TLocaleInfo::DefaultOemCodePage: return std::to_string(row.OemCodePage);
    case TLocaleInfo::CurrencySymbol: return FromQString(loc.currencySymbol(QLocale::CurrencySymbol));
    case TLocaleInfo::ThousandSeparator: return FromQString(loc.groupSeparator());
    case TLocaleInfo::DecimalSeparator: return FromQString(loc.decimalPoint());
    case TLocaleInfo::CurrencyDigits: return std::to_string(CurrencyDigitsOf(loc));
    case TLocaleInfo::PositiveCurrencyFormat:
      // The sample is a positive 1, and an unmatched shape counts as index 0, "$1".
      return std::to_string(PatternIndex(kPositiveCurrencyPatterns, CurrencyShape(loc, 1), 0));
    case TLocaleInfo::NegativeCurrencyFormat:
      return std::to_string(PatternIndex(kNegativeCurrencyPatterns, CurrencyShape(loc, -1), 1));
    case TLocaleInfo::DateSeparator: return DateSeparatorOf(loc.dateFormat(QLocale::ShortFormat));
    case TLocaleInfo::ShortDateFormat: return FromQString(loc.dateFormat(QLocale::ShortFormat));
    case TLocaleInfo::LongDateFormat: return FromQString(loc.dateFormat(QLocale::LongFormat));
    case TLocaleInfo::TimeSeparator: return ShapeOf(shortTime).separator;
    case TLocaleInfo::AmDesignator: return FromQString(loc.amText());
    case TLocaleInfo::PmDesignator: return FromQString(loc.pmText());
    case TLocaleInfo::TimeFormat: return FromQString(loc.timeFormat(QLocale::LongFormat));
    case TLocaleInfo::TimeMarkerFirst: return ShapeOf(shortTime).markerFirst ? "1" : "0";
    case TLocaleInfo::HourLeadingZero: return ShapeOf(shortTime).leadingZero ? "1" : "0";
    case TLocaleInfo::Clock24: return ShapeOf(shortTime).clock24 ? "1" : "0";
    // Derived from the decimal point: where a comma marks decimals, it cannot also part list
    // items, so "1,5;2,5" stays readable.
    case TLocaleInfo::ListSeparator: return loc.decimalPoint() == u"," ? ";" : ",";
    // Qt counts Monday as 1 and Sunday as 7; one less gives 0 to 6.
    case TLocaleInfo::FirstDayOfWeek: return std::to_string(static_cast<int>(loc.firstDayOfWeek()) - 1);
    case TLocaleInfo::PositiveSign: return FromQString(loc.positiveSign());
    case TLocaleInfo::NegativeSign: return FromQString(loc.negativeSign());
    // Reached by values outside the enum's range; they give an empty text.
    default: return {};
  }
}

}  // namespace

TLCID GetUserLCID() {
  // Worked out on the first call and kept for the life of the process, so a later change of the
  // system locale is not noticed. The language standard makes this initialisation thread-safe.
  static const TLCID user = [] {
    const QLocale sys = QLocale::system();
    const LocaleRow* sameLanguage = nullptr;
    for (const LocaleRow& r : kLocales) {
      const QLocale loc = QtLocaleOf(r);
      if (loc.language() != sys.language()) continue;
      // Remembers the first row of the language in case no row fits the country too. A German
      // system set to Belgium has no row of its own and gets 1031.
      if (!sameLanguage) sameLanguage = &r;
      // The script must match as well, or a Serbian system using Cyrillic would be given 2074, the
      // Latin row, which comes first.
      if (loc.territory() == sys.territory() && loc.script() == sys.script()) return r.Id;
    }
    return sameLanguage ? sameLanguage->Id : kFallbackLocale;
  }();
  return user;
}

std::string GetUserLCIDText() {
  return std::to_string(GetUserLCID());
}

std::string GetLocaleText(TLCID locale, TLocaleInfo info) {
  const LocaleRow* row = FindRow(locale);
  // There is no fallback to the user's locale here. A caller that wants one must choose a valid id
  // first, as the TomLanguageLocales constructor does.
  if (!row) return {};
  std::string text = InfoText(*row, info);
  if (text.size() > kMaxLocaleText) text.resize(kMaxLocaleText);
  return text;
}

bool IsValidLocale(TLCID locale) {
  return FindRow(locale) != nullptr;
}

std::vector<TLCID> KnownLocaleIds() {
  std::vector<TLCID> ids;
  for (const LocaleRow& r : kLocales) ids.push_back(r.Id);
  return ids;
}

int GetAnsiCodePage(std::string_view localeText) {
  std::int32_t id;
  // Only text that is no number selects the user's locale. "1031" gives 1252, while "9999" is a
  // number without a row and gives 65001. A row whose code page is 0 returns that 0.
  if (!TryReadInteger(localeText, id)) id = GetUserLCID();
  const LocaleRow* row = FindRow(id);
  return row ? row->AnsiCodePage : kSystemAnsiCodePage;
}

// Both 0 and 65001 are absent from the table and so give DEFAULT_CHARSET.
int CharsetOfCodePage(int codePage) {
  for (const auto& [cp, charset] : kCodePageCharsets)
    if (cp == codePage) return charset;
  return DEFAULT_CHARSET;
}

// "1049" leads to code page 1251 and from there to charset 204.
int GetLocaleCharset(std::string_view localeText) {
  return CharsetOfCodePage(GetAnsiCodePage(localeText));
}

int GetFirstDayOfWeek(TLCID locale) {
  const LocaleRow* row = FindRow(locale);
  // Unlike GetLocaleText, an unknown id here takes the user's locale, whose id has a row in the
  // table.
  if (!row) row = FindRow(GetUserLCID());
  return row ? ToIntDef(InfoText(*row, TLocaleInfo::FirstDayOfWeek), 0) : 0;
}

// Only the order of the marker and the width of the hour come from the locale. The ":" is fixed,
// even where TimeSeparator differs. "h:mm AP" becomes "h:mm AMPM" and "HH:mm" becomes "hh:mm".
std::string BuildShortTimeFormat(TLCID locale) {
  const LocaleRow* row = FindRow(locale);
  if (!row) row = FindRow(GetUserLCID());
  ClockShape shape;
  if (row) shape = ShapeOf(QtLocaleOf(*row).timeFormat(QLocale::ShortFormat));
  std::string prefix, suffix;
  if (!shape.clock24) {
    if (shape.markerFirst)
      prefix = "AMPM ";
    else
      suffix = " AMPM";
  }
  return prefix + (shape.leadingZero ? "hh" : "h") + ":mm" + suffix;
}

// Goes by the full id and not by language: 1040 is listed and gives "it", while 2064 is not and
// gives "it-ch".
bool IsPlainTagLanguage(TLCID locale) {
  return std::find(std::begin(kPlainTagLocales), std::end(kPlainTagLocales), locale) != std::end(kPlainTagLocales);
}

// --- TomLanguageLocales ---------------------------------------------------

TomLanguageLocales::TomLanguageLocales(TLCID locale) : locale_(IsValidLocale(locale) ? locale : GetUserLCID()) {
  // The id has been checked by now, so every lookup made by Read finds its row.
  Read();
}

void TomLanguageLocales::SetLocale(TLCID locale) {
  // An unknown id is ignored without any sign to the caller, and the old record stays complete.
  if (locale == locale_ || !IsValidLocale(locale)) return;
  // Must come before Read, which takes the id from this member.
  locale_ = locale;
  Read();
}

// Overwrites all public fields, including values a caller has put there.
void TomLanguageLocales::Read() {
  auto text = [this](TLocaleInfo info) { return GetLocaleText(locale_, info); };
  // Turns a numeric answer back into an int, with 0 for text that is no number.
  auto number = [&text](TLocaleInfo info) { return ToIntDef(text(info), 0); };
  // Steps through a block of names by adding to its first enum value; it relies on the same enum
  // order as InfoText.
  auto nth = [](TLocaleInfo first, int i) { return static_cast<TLocaleInfo>(static_cast<int>(first) + i); };

  Country.Code = 0;
  Country.Name = text(TLocaleInfo::CountryName);
  Country.EnglishName = text(TLocaleInfo::EnglishCountryName);
  Country.AbbrevName = text(TLocaleInfo::AbbrevCountryName);
  Country.NativeName = text(TLocaleInfo::NativeCountryName);
  Country.Iso3166Name = text(TLocaleInfo::Iso3166Name);
  AnsiCodePage = number(TLocaleInfo::DefaultAnsiCodePage);
  OemCodePage = number(TLocaleInfo::DefaultOemCodePage);
  // Uses the AnsiCodePage read just above, so the order of these two steps matters.
  Charset = CharsetOfCodePage(AnsiCodePage);
  LanguageId = locale_ & 0xFFFF;
  LanguageName = text(TLocaleInfo::LanguageName);
  LanguageAbbrev = text(TLocaleInfo::AbbrevLanguageName);
  Iso639Name = text(TLocaleInfo::Iso639Name);
  CurrencySymbol = text(TLocaleInfo::CurrencySymbol);
  ThousandSeparator = text(TLocaleInfo::ThousandSeparator);
  DecimalSeparator = text(TLocaleInfo::DecimalSeparator);
  CurrencyDigits = number(TLocaleInfo::CurrencyDigits);
  DateSeparator = text(TLocaleInfo::DateSeparator);
  ShortDateFormat = text(TLocaleInfo::ShortDateFormat);
  LongDateFormat = text(TLocaleInfo::LongDateFormat);
  TimeSeparator = text(TLocaleInfo::TimeSeparator);
  TimeAMString = text(TLocaleInfo::AmDesignator);
  TimePMString = text(TLocaleInfo::PmDesignator);
  // The short format is built by its own function, since GetLocaleText has no entry for it;
  // TimeFormat below is Qt's long format.
  ShortTimeFormat = BuildShortTimeFormat(locale_);
  TimeFormat = text(TLocaleInfo::TimeFormat);
  ListSeparator = text(TLocaleInfo::ListSeparator);
  FirstDayOfWeek = number(TLocaleInfo::FirstDayOfWeek);
  for (int i = 0; i < 7; ++i) {
    DayNames[i] = text(nth(TLocaleInfo::DayName1, i));
    AbbrevDayNames[i] = text(nth(TLocaleInfo::AbbrevDayName1, i));
  }
  for (int i = 0; i < 12; ++i) {
    MonthNames[i] = text(nth(TLocaleInfo::MonthName1, i));
    AbbrevMonthNames[i] = text(nth(TLocaleInfo::AbbrevMonthName1, i));
  }
  PositiveSign = text(TLocaleInfo::PositiveSign);
  NegativeSign = text(TLocaleInfo::NegativeSign);
  // The at() call would throw for an index outside the array. PatternIndex returns only a found
  // index or the fallbacks 0 and 1, so the lookup stays within range; index 3 stores "1 $".
  CurrencyFormat = kPositiveCurrencyPatterns.at(number(TLocaleInfo::PositiveCurrencyFormat));
  NegativeCurrencyFormat = kNegativeCurrencyPatterns.at(number(TLocaleInfo::NegativeCurrencyFormat));
}

// Joins the language and a second part in lower case: 3084 has "fr" and "CA" and gives "fr-ca".
std::string TomLanguageLocales::GetLanguageTag() const {
  const std::string first = Trim(LowerCase(Iso639Name));
  if (first.empty()) return {};
  std::string second;
  // Both Norwegian rows have "no" as language and "NO" as country. Without these two cases the
  // second part would equal the first and both locales would get the bare tag "no".
  if (locale_ == 1044)
    second = "bok";
  else if (locale_ == 2068)
    second = "nyn";
  else
    second = Trim(LowerCase(Country.Iso3166Name)).substr(0, 2);
  // The second part is left out when it is empty, repeats the language, or the id is on the plain
  // list. So 1031 gives "de" and 2055 gives "de-ch".
  if (!second.empty() && second != first && !IsPlainTagLanguage(locale_)) return first + "-" + second;
  return first;
}

// --- charsets -------------------------------------------------------------

std::span<const TomCharsetMapEntry> CharsetMap() {
  // The span looks into constant static data; callers may keep it but do not own it.
  return kCharsets;
}

std::string CharsetNameForLCID(TLCID locale) {
  // The id goes in as text because GetLocaleCharset reads text. 1041 leads to 932, then 128, then
  // "Shift_JIS". An unknown id ends at DEFAULT_CHARSET, which has no row, and so gives an empty
  // name.
  const int charset = GetLocaleCharset(std::to_string(locale));
  for (const TomCharsetMapEntry& e : kCharsets)
    if (e.Charset == charset) return e.Encoding;
  return {};
}

std::string CharsetDescription(int charset) {
  // Several rows may share a charset and the first one speaks for all: 204 gives "Cyrillic
  // (iso-8859-5)".
  for (const TomCharsetMapEntry& e : kCharsets)
    if (e.Charset == charset) return e.Description;
  return {};
}

std::string EncodingForDescription(std::string_view text) {
  for (const TomCharsetMapEntry& e : kCharsets)
    if (SameText(text, e.Description)) return e.Encoding;
  // Text that matches no description comes back unchanged, so an encoding name may be passed in as
  // well.
  return std::string(text);
}

// Not an exact inverse of EncodingForDescription: "Icelandic Mac (iso-8859-1)" becomes
// "iso-8859-1", which comes back as "US/Western European (Latin-1)".
std::string DescriptionForEncoding(std::string_view text) {
  for (const TomCharsetMapEntry& e : kCharsets)
    if (SameText(text, e.Encoding)) return e.Description;
  return std::string(text);
}

}  // namespace qx
