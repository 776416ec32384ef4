/*
 * Checks the UTF-16 string list, the wide text helpers, the conversions and the line-counting
 * cursor against written-out results. Each test builds its own input and hands nothing on to the
 * next. Most checks are one call with one expected value, but the conversion test also requires
 * the returning, assigning and appending decoders to agree, and compares decoding with Qt's on
 * generated input.
 */
#include "foundation/widestrings.h"

#include <gtest/gtest.h>

#include <QString>

#include "foundation/exceptions.h"
#include "foundation/xmltext.h"

namespace qx {
namespace {

TEST(UniStringList, TextAndIndexes) {
  TmacUniStringList list;
  EXPECT_EQ(list.GetTextStr(), u"");
  int changing = 0, changed = 0;
  list.OnChanging = [&](TmacUniStringList&) { ++changing; };
  list.OnChange = [&](TmacUniStringList&) { ++changed; };
  EXPECT_EQ(list.Add(u"a"), 0);
  // Raises the events twice, once for the new string and once for its object, which is why three
  // strings end in a count of four.
  EXPECT_EQ(list.AddObject(u"b", 7), 1);
  EXPECT_EQ(list.GetTextStr(), u"a\r\nb\r\n");
  EXPECT_EQ(list.GetObject(1), 7);
  list.Insert(2, u"c");  // at Count: appends
  EXPECT_EQ(list.Get(2), u"c");
  // Three items are held, so 3 is already out of range for Delete although Insert took an index
  // equal to the count. The refused calls must leave the event counters alone, or the totals below
  // fail.
  try {
    list.Delete(3);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (3)");
  }
  EXPECT_THROW(list.Insert(5, u"x"), Exception);
  EXPECT_THROW(list.Get(-1), Exception);
  list.Exchange(0, 2);  // no events
  EXPECT_EQ(list.GetTextStr(), u"c\r\nb\r\na\r\n");
  EXPECT_EQ(changing, changed);
  EXPECT_EQ(changed, 4);  // three adds and one object
  EXPECT_EQ(list.IndexOf(u"B"), -1);
  EXPECT_EQ(list.IndexOf(u"B", false), 1);
  // The odd start value shows that a failed Find still writes -1 to its output.
  int index = -5;
  EXPECT_FALSE(list.Find(u"z", index, true));
  EXPECT_EQ(index, -1);
  // Dropping three items raises one change, not three: 4 becomes 5.
  list.Clear();
  EXPECT_EQ(changed, 5);
  list.Clear();  // empty: no events
  EXPECT_EQ(changed, 5);
}

TEST(WideText, Helpers) {
  EXPECT_TRUE(IsAllWhiteW(u""));
  EXPECT_TRUE(IsAllWhiteW(u" \t\r\n"));
  EXPECT_FALSE(IsAllWhiteW(u" x"));
  EXPECT_EQ(TrimW(u" \r\n a b\t"), u"a b");
  EXPECT_EQ(TrimLeftW(u"  a "), u"a ");
  EXPECT_EQ(TrimRightW(u"  a "), u"  a");
  EXPECT_EQ(TrimIfAllWhiteW(u"  "), u"");
  EXPECT_EQ(TrimIfAllWhiteW(u" a "), u" a ");
  EXPECT_EQ(ReverseW(u"abc"), u"cba");
  std::u16string s = u"\x0102";
  SwapBytesW(s);
  EXPECT_EQ(s, u"\x0201");
  EXPECT_TRUE(SameTextW(u"\u00e9Ab", u"\u00c9aB"));
  EXPECT_FALSE(SameW(u"a", u"A"));
  // The last character is a surrogate pair, so case mapping has to work on whole code points, not
  // single units.
  EXPECT_EQ(UpperCaseW(u"ab\u00e9\U00010428"), u"AB\u00c9\U00010400");
  EXPECT_EQ(ReplaceW(u"a-b-c", u"-", u"+", false), u"a+b-c");
  EXPECT_EQ(ReplaceW(u"a-b-c", u"-", u"", true), u"abc");
  // Positions count from 1 and 0 means not found. The last argument is the position to search
  // after: from 2, the b at 2 is passed over and the one at 4 is found.
  EXPECT_EQ(PosFromW(u"b", u"abab", 0), 2);
  EXPECT_EQ(PosFromW(u"b", u"abab", 2), 4);
  EXPECT_EQ(PosFromW(u"b", u"abab", 4), 0);
  EXPECT_EQ(NewWideBuffer(3), std::u16string(3, 0));
}

// A tab fills up to the next multiple of the width, counted from the last line break: after "ab"
// at width 4 it gives two spaces. Width 0 still leaves one space.
TEST(WideText, ExpandTabs) {
  EXPECT_EQ(ExpandTabsW(u"\tx", 4), u"    x");
  EXPECT_EQ(ExpandTabsW(u"ab\tx", 4), u"ab  x");
  EXPECT_EQ(ExpandTabsW(u"abc\n\tx", 4), u"abc\n    x");
  EXPECT_EQ(ExpandTabsW(u"a\tb", 0), u"a b");
}

TEST(WideText, NamesAndVersions) {
  struct Case {
    std::u16string_view text;
    bool name;
  };
  const Case cases[] = {{u"", false},         {u"1a", false},      {u"a b", false},       {u"_a", true},
                        {u"a.b-c:d_1", true}, {u"-a", false},      {u"a#", false},        {u"caf\u00e9", true},
                        {u"\u00e9l", true},   {u"a\u00a7", false}, {u"\U00020000x", true}};
  for (const Case& c : cases) EXPECT_EQ(IsXmlNameW(c.text), c.name) << WideToUtf8(c.text);
  EXPECT_TRUE(IsSupportedVersionW(u"1.0"));
  EXPECT_FALSE(IsSupportedVersionW(u"1.1"));
  EXPECT_FALSE(IsSupportedVersionW(u" 1.0"));
  // Only the exact lower-case "xml" passes; another casing of it is refused, while a longer name
  // that starts with it is fine.
  EXPECT_TRUE(IsValidTargetNameW(u"xml"));
  EXPECT_FALSE(IsValidTargetNameW(u"XmL"));
  EXPECT_TRUE(IsValidTargetNameW(u"xml-stylesheet"));
}

TEST(WideText, Encodings) {
  // Outer spaces and letter case are ignored, and iso-8859-1 shares index 0 with windows-1252.
  EXPECT_EQ(EncodingIndexW(u" ISO-8859-1 "), 0);
  EXPECT_EQ(EncodingIndexW(u"windows-1252"), 0);
  EXPECT_EQ(EncodingIndexW(u"Windows-932"), 1);
  EXPECT_EQ(EncodingIndexW(u"UTF-8"), 27);
  EXPECT_EQ(EncodingIndexW(u""), -1);
  EXPECT_EQ(EncodingIndexW(u"ebcdic"), -1);
  EXPECT_TRUE(CanSwitchEncodingW(u"iso-8859-1", u"windows-1252"));
  EXPECT_FALSE(CanSwitchEncodingW(u"iso-8859-1", u"utf-16"));
  EXPECT_TRUE(CanSwitchEncodingW(u"utf-16", u"anything"));
  EXPECT_FALSE(CanSwitchEncodingW(u"", u"utf-8"));
  EXPECT_FALSE(CanSwitchEncodingW(u"ebcdic", u"utf-8"));
}

TEST(WideText, Escaping) {
  EXPECT_EQ(XmlEscapeWide(u"<a & 'b'>\"\u00e9"), u"&lt;a &amp; &apos;b&apos;&gt;&quot;\u00e9");
  // Characters beyond the 8-bit range become decimal references: 0x20AC is 8364. A surrogate pair
  // gives one reference, not two.
  EXPECT_EQ(XmlEscapeWide(u"\u20ac"), u"&#8364;");
  EXPECT_EQ(XmlEscapeWide(u"\U0001F600"), u"&#128512;");
  struct Case {
    std::u16string_view in, out;
  };
  // Whatever cannot be resolved stays as written: unknown names, hexadecimal or malformed numbers,
  // a missing semicolon. 55296 is the first surrogate and 1114112 is one past the last code point.
  const Case cases[] = {
      {u"&#8364;", u"\u20ac"},
      {u"&lt;&gt;&amp;&apos;&quot;", u"<>&'\""},
      {u"&nbsp;x", u"&nbsp;x"},
      {u"&#12a;", u"&#12a;"},
      {u"&#x41;", u"&#x41;"},
      {u"&#128512;", u"\U0001F600"},
      {u"&#0;&#55296;&#1114112;", u"&#0;&#55296;&#1114112;"},  // not XML characters
      {u"AT&T &amp; co", u"AT&T & co"},
      {u"a &amp", u"a &amp"},
  };
  for (const Case& c : cases) EXPECT_EQ(XmlUnescapeWide(c.in), c.out) << WideToUtf8(c.in);
}

TEST(WideText, Conversions) {
  const std::string utf8 = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
  EXPECT_TRUE(IsValidUtf8(utf8));
  EXPECT_EQ(Utf8ToWide(utf8), u"a\u00e9\u20ac\U0001F600");
  EXPECT_EQ(WideToUtf8(u"a\u00e9\u20ac\U0001F600"), utf8);
  // In order: an overlong form, a surrogate, a value above U+10FFFF, a sequence cut short and a
  // lone continuation byte. Decoding must still return text, marked with U+FFFD.
  const char* invalid[] = {"\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82", "\x80"};
  for (const char* s : invalid) {
    EXPECT_FALSE(IsValidUtf8(s)) << s;
    EXPECT_NE(Utf8ToWide(s).find(u'\uFFFD'), std::u16string::npos);
  }
  // Runs of ASCII long and short beside other sequences, written over longer and shorter text.
  std::u16string reused = u"an older and much longer text than any of the ones below";
  // The target is not cleared between rounds: it shrinks from 30 units to 5, then grows past 40,
  // so leftovers or a wrong length would show.
  for (const std::string& bytes : {std::string("0123456789abcdef\xC3\xA9xyz0123456789"), std::string("short"),
                                   std::string("\xE2\x82\xAC") + std::string(40, 'x') + "\xC3"}) {
    AssignUtf8AsWide(reused, bytes);
    EXPECT_EQ(reused, Utf8ToWide(bytes));
    std::u16string appended = u"<";
    AppendUtf8AsWide(appended, bytes);
    EXPECT_EQ(appended, u"<" + reused);
  }
  EXPECT_EQ(Utf8ToWide("0123456789\xC3\xA9"), u"0123456789\u00e9");
  // A two-byte and a four-byte sequence at every place of a long ASCII run, a broken one as well.
  for (std::size_t at = 0; at <= 40; ++at) {
    for (const char* sequence : {"\xC3\xA9", "\xF0\x9F\x98\x80", "\xC3"}) {
      std::string bytes(48, 'a');
      bytes.insert(at, sequence);
      // Qt is the reference, so a lone lead byte must also yield the same number of replacement
      // characters.
      const std::u16string expected = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())).toStdU16String();
      EXPECT_EQ(Utf8ToWide(bytes), expected) << at << " " << sequence;
    }
  }
  // 0x81 has no character in Windows-1252 and passes through as U+0081.
  EXPECT_EQ(Windows1252ToWide("\x80\xE9\x81"), u"\u20ac\u00e9\u0081");
  EXPECT_EQ(WideToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

TEST(WideTextCursor, CountsEveryLineEndOnce) {
  for (std::u16string_view text : {u"a\r\nb\r\nc", u"a\nb\nc", u"a\rb\rc"}) {
    TWideTextCursor bulk(text), single(text);
    bulk.AdvanceTo(text.size());
    while (!single.AtEnd()) single.Read();
    EXPECT_EQ(bulk.line, 3);
    EXPECT_EQ(bulk.column, 1);
    EXPECT_EQ(single.line, 3);
    EXPECT_EQ(single.column, 1);
  }
}

}  // namespace
}  // namespace qx
