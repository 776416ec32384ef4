#include "foundation/locales.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <set>

#include "foundation/qtstring.h"
#include "foundation/strutils.h"

namespace qx {
namespace {

TEST(Locales, TableRowsMatchTheirQtLocales) {
  std::set<TLCID> seen;
  for (TLCID id : KnownLocaleIds()) {
    EXPECT_TRUE(seen.insert(id).second) << id;
    const std::string language = GetLocaleText(id, TLocaleInfo::EnglishLanguageName);
    const std::string iso639 = GetLocaleText(id, TLocaleInfo::Iso639Name);
    const std::string iso3166 = GetLocaleText(id, TLocaleInfo::Iso3166Name);
    EXPECT_NE(language, "C") << id;
    EXPECT_EQ(GetLocaleText(id, TLocaleInfo::EnglishCountryName),
              FromQString(QLocale::territoryToString(QLocale::codeToTerritory(ToQString(iso3166)))))
        << id;
    if (iso639 != "no") {
      EXPECT_EQ(language, FromQString(QLocale::languageToString(QLocale::codeToLanguage(ToQString(iso639))))) << id;
    }
    EXPECT_EQ(GetLocaleText(id, TLocaleInfo::AbbrevCountryName).size(), 3u) << id;
  }
  EXPECT_GT(seen.size(), 100u);
  EXPECT_TRUE(IsValidLocale(1033));
  EXPECT_FALSE(IsValidLocale(99999));
  EXPECT_EQ(GetLocaleText(99999, TLocaleInfo::Iso639Name), "");
}

TEST(Locales, UserDefaultIsAKnownLocale) {
  const std::string text = GetUserLCIDText();
  ASSERT_TRUE(IsIntegerText(text)) << text;
  EXPECT_TRUE(IsValidLocale(ToIntDef(text, 0)));
}

TEST(Locales, LanguageTags) {
  struct Case {
    TLCID locale;
    const char* tag;
  };
  const Case cases[] = {
      {1031, "de"},    {3084, "fr-ca"}, {1044, "no-bok"}, {2068, "no-nyn"}, {3079, "de-at"}, {2058, "es-mx"},
      {1033, "en-us"}, {2057, "en-gb"}, {1041, "ja"},     {2052, "zh-cn"},  {1111, "kok"},   {3082, "es"},
      {1046, "pt-br"}, {2070, "pt"},    {2074, "sr"},     {3081, "en-au"},
  };
  for (const Case& c : cases) EXPECT_EQ(TomLanguageLocales(c.locale).GetLanguageTag(), c.tag) << c.locale;
  EXPECT_TRUE(IsPlainTagLanguage(1031));
  EXPECT_FALSE(IsPlainTagLanguage(1033));
}

TEST(Locales, Charsets) {
  struct Case {
    TLCID locale;
    const char* encoding;
  };
  const Case cases[] = {{1041, "Shift_JIS"},   {1042, ""},           {1033, "iso-8859-1"}, {1049, "iso-8859-5"},
                        {1032, "iso-8859-7"},  {1045, "iso-8859-2"}, {2052, "gb2312"},     {1028, "big5"},
                        {1054, "windows-874"}, {1081, ""},           {99999, ""}};
  for (const Case& c : cases) EXPECT_EQ(CharsetNameForLCID(c.locale), c.encoding) << c.locale;

  EXPECT_EQ(GetAnsiCodePage("1041"), 932);
  EXPECT_EQ(GetAnsiCodePage("99999"), kSystemAnsiCodePage);
  EXPECT_EQ(GetAnsiCodePage("not a number"), GetAnsiCodePage(GetUserLCIDText()));
  EXPECT_EQ(GetLocaleCharset("1049"), 204);
  EXPECT_EQ(GetLocaleCharset("1081"), DEFAULT_CHARSET);

  EXPECT_EQ(CharsetMap().size(), 29u);
  EXPECT_EQ(CharsetDescription(238), "Central European (iso-8859-2)");
  EXPECT_EQ(CharsetDescription(5), "");
  EXPECT_EQ(EncodingForDescription("japanese (JIS)"), "iso-2022-jp");
  EXPECT_EQ(EncodingForDescription("Utf-8"), "utf-8");
  EXPECT_EQ(EncodingForDescription("Klingon"), "Klingon");
  EXPECT_EQ(DescriptionForEncoding("ISO-8859-1"), "US/Western European (Latin-1)");
  EXPECT_EQ(DescriptionForEncoding("KOI8-R"), "Cyrillic (KOI8-R)");
  EXPECT_EQ(DescriptionForEncoding("x-unknown"), "x-unknown");
}

TEST(Locales, ClockAndWeek) {
  struct Case {
    TLCID locale;
    const char* format;
    int firstDay;
  };
  const Case cases[] = {{1033, "h:mm AMPM", 6}, {1031, "hh:mm", 0}, {1042, "AMPM h:mm", 6}, {1041, "h:mm", 6}};
  for (const Case& c : cases) {
    EXPECT_EQ(BuildShortTimeFormat(c.locale), c.format) << c.locale;
    EXPECT_EQ(GetFirstDayOfWeek(c.locale), c.firstDay) << c.locale;
  }
  EXPECT_EQ(GetFirstDayOfWeek(99999), GetFirstDayOfWeek(ToIntDef(GetUserLCIDText(), 0)));
}

TEST(Locales, RecordOfOneLocale) {
  TomLanguageLocales de(1031);
  EXPECT_EQ(de.Locale(), 1031);
  EXPECT_EQ(de.Iso639Name, "de");
  EXPECT_EQ(de.DecimalSeparator, ",");
  EXPECT_EQ(de.ThousandSeparator, ".");
  EXPECT_EQ(de.ListSeparator, ";");
  EXPECT_EQ(de.AnsiCodePage, 1252);
  EXPECT_EQ(de.OemCodePage, 850);
  EXPECT_EQ(de.Charset, 0);
  EXPECT_EQ(de.LanguageId, 0x0407);
  EXPECT_EQ(de.Country.AbbrevName, "DEU");
  EXPECT_EQ(de.Country.Iso3166Name, "DE");
  EXPECT_EQ(de.DayNames[0], "Montag");
  EXPECT_EQ(de.MonthNames[0], "Januar");
  EXPECT_EQ(de.CurrencySymbol, "€");
  EXPECT_EQ(de.CurrencyDigits, 2);
  EXPECT_EQ(de.CurrencyFormat, "1 $");
  EXPECT_EQ(de.NegativeCurrencyFormat, "-1 $");
  EXPECT_EQ(de.DateSeparator, ".");
  EXPECT_EQ(de.ShortTimeFormat, "hh:mm");
  EXPECT_EQ(GetLocaleText(1031, TLocaleInfo::LanguageId), "0407");

  TomLanguageLocales us(1033);
  EXPECT_EQ(us.CurrencyFormat, "$1");
  EXPECT_EQ(us.NegativeCurrencyFormat, "($1)");
  EXPECT_EQ(us.TimeAMString, "AM");
  EXPECT_EQ(us.DecimalSeparator, ".");
  EXPECT_EQ(TomLanguageLocales(1041).CurrencyDigits, 0);

  // An unknown id keeps the record as it is; a known one reads it again.
  us.SetLocale(99999);
  EXPECT_EQ(us.Locale(), 1033);
  us.SetLocale(1036);
  EXPECT_EQ(us.Locale(), 1036);
  EXPECT_EQ(us.DecimalSeparator, ",");
  EXPECT_EQ(us.GetLanguageTag(), "fr");

  EXPECT_EQ(TomLanguageLocales(99999).Locale(), GetUserLCID());
}

}  // namespace
}  // namespace qx
