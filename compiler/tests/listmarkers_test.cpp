/*
 * Compiles small rich-text documents and checks the list markup in the resulting HTML: the list
 * style named on an ol or ul tag, the nesting of items and the closing of tags. Each test starts
 * from a plain document, registers list levels with AddList, appends paragraphs with Item and then
 * compiles. The index that AddList returns ties a paragraph's marker to its list style, so a list
 * has to be added before its items. Some tests compare exact text, others look for fragments, and
 * two also run the output through an XML reader.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include <QXmlStreamReader>

#include "compiler/tests/richtextfixture.h"

namespace qx::test {
namespace {

// The reader counts as being at its end after an error too, so malformed text stops the loop and
// only hasError() tells the two endings apart. Callers wrap the HTML in one element, since an XML
// document has a single root.
bool IsWellFormedXml(const std::string& text) {
  QXmlStreamReader reader(QByteArray::fromStdString(text));
  while (!reader.atEnd()) reader.readNext();
  return !reader.hasError();
}

class ListMarkersTest : public RichTextTest {
protected:
  static TRichListLevel Level(int type, const std::string& format = kRichBulletDisc) {
    TRichListLevel level;
    level.ListType = type;
    level.FormatString = format;
    return level;
  }
  // Returns the zero-based index of the style just added: the size after the push less one, so 0
  // for a document's first list and 1 for its second.
  static int AddList(TRichData& d, std::vector<TRichListLevel> levels) {
    TRichListStyle list;
    list.Levels = std::move(levels);
    d.Style.ListStyles.push_back(list);
    return static_cast<int>(d.Style.ListStyles.size()) - 1;
  }
  // Marker and text of one list paragraph.
  static void Item(TRichData& d, int list, int level, const std::string& text) {
    AddRichMarker(d.Document, list, level);
    AddRichText(d.Document, text, 0);
  }
  // Uses rsParagraph and no marker, which is how a test ends a list with ordinary text.
  static void Paragraph(TRichData& d, const std::string& text) { AddRichText(d.Document, text, 0, 0, rsParagraph); }
};

// The list's font follows the margins and the list style.
TEST_F(ListMarkersTest, NumberingKindsBecomeListStyles) {
  // Decimal has no list-style in its expected text, because an ol already shows decimal numbers by
  // default.
  const std::pair<int, const char*> cases[] = {
      {ltUpperRoman, "margin-top:0px; margin-bottom:0px; list-style:upper-roman outside; "},
      {ltLowerAlpha, "margin-top:0px; margin-bottom:0px; list-style:lower-alpha outside; "},
      {ltDecimal, "margin-top:0px; margin-bottom:0px; "},
  };
  for (const auto& [type, style] : cases) {
    TRichData d = Plain();
    Item(d, AddList(d, {Level(type, "%0:s.")}), 0, "one");
    const std::string html = Compile(d);
    // Cuts out the first tag including its ">". Without any ">" the length wraps to 0, so the
    // comparison fails on an empty string instead of throwing.
    EXPECT_EQ(html.substr(0, html.find('>') + 1),
              std::string("<ol style=\"") + style + "font-family:verdana; font-size:10pt; color:#000000\">")
        << type;
    EXPECT_NE(html.find("<li value=\"1\""), std::string::npos) << html;
  }
}

struct TMarkerCase {
  const char* Name;
  int Type;
  const char* Format;
  int Level;          // of the innermost list, each level above it opened by an item
  const char* Style;  // the list-style of the innermost list; "" none
};

// GoogleTest finds this by the argument's namespace and prints the case's name instead of its raw
// bytes.
void PrintTo(const TMarkerCase& c, std::ostream* os) {
  *os << c.Name;
}

class MarkerStyleTest : public ListMarkersTest, public ::testing::WithParamInterface<TMarkerCase> {};

TEST_P(MarkerStyleTest, TheInnermostListGetsItsListStyle) {
  const TMarkerCase& c = GetParam();
  TRichData d = Plain();
  // One identical level for each depth up to the tested one: Level 2 gives three levels, and the
  // loop below then adds three items at depths 0, 1 and 2.
  const int list = AddList(d, std::vector<TRichListLevel>(static_cast<size_t>(c.Level) + 1, Level(c.Type, c.Format)));
  for (int level = 0; level <= c.Level; ++level) Item(d, list, level, "x");
  const std::string html = Compile(d);
  // Relies on the order of the list type constants: the numbering kinds start at ltDecimal and
  // ltBullet lies below it.
  const bool numbered = c.Type >= ltDecimal;
  // Each list is nested in the one before, so the last opening tag belongs to the innermost list.
  const size_t at = html.rfind(numbered ? "<ol" : "<ul");
  ASSERT_NE(at, std::string::npos) << html;
  const std::string tag = html.substr(at, html.find('>', at) - at);
  if (*c.Style)
    EXPECT_NE(tag.find(std::string("list-style:") + c.Style + ";"), std::string::npos) << tag;
  else
    EXPECT_EQ(tag.find("list-style"), std::string::npos) << tag;
  EXPECT_TRUE(IsWellFormedXml("<r>" + html + "</r>")) << html;
}

// Bullets with an empty style are the ones browsers show at that depth anyway: disc first, circle
// second, square third. The same disc at the second level must therefore be named. The names
// become parts of test names, so they have to be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, MarkerStyleTest,
    ::testing::Values(TMarkerCase{"UpperRoman", ltUpperRoman, "%0:s.", 0, "upper-roman outside"},
                      TMarkerCase{"LowerRoman", ltLowerRoman, "%0:s.", 0, "lower-roman outside"},
                      TMarkerCase{"UpperAlpha", ltUpperAlpha, "%0:s)", 0, "upper-alpha outside"},
                      TMarkerCase{"LowerAlphaNested", ltLowerAlpha, "%1:s)", 1, "lower-alpha outside"},
                      TMarkerCase{"Decimal", ltDecimal, "%0:s.", 0, ""},
                      TMarkerCase{"DiscFirstLevel", ltBullet, kRichBulletDisc, 0, ""},
                      TMarkerCase{"DiscSecondLevel", ltBullet, kRichBulletDisc, 1, "disc outside"},
                      TMarkerCase{"CircleFirstLevel", ltBullet, kRichBulletCircle, 0, "circle outside"},
                      TMarkerCase{"CircleSecondLevel", ltBullet, kRichBulletCircle, 1, ""},
                      TMarkerCase{"SquareFirstLevel", ltBullet, kRichBulletSquare, 0, "square outside"},
                      TMarkerCase{"SquareThirdLevel", ltBullet, kRichBulletSquare, 2, ""},
                      TMarkerCase{"OtherCharacter", ltBullet, "q", 0, ""}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ListMarkersTest, BulletsNameOnlyWhatBrowsersDoNotShowByThemselves) {
  TRichData d = Plain();
  const int list = AddList(d, {Level(ltBullet, kRichBulletDisc), Level(ltBullet, kRichBulletDisc)});
  Item(d, list, 0, "first");
  Item(d, list, 1, "nested");
  Item(d, list, 0, "second");
  Paragraph(d, "after");
  // The nested ul sits inside the first li, whose end tag comes only after the inner list has
  // closed. Returning to level 0 then continues the outer list instead of opening a new one.
  EXPECT_EQ(Compile(d),
            "<ul style=\"margin-top:0px; margin-bottom:0px; font-family:verdana; font-size:10pt; color:#000000\">"
            "<li style=\"margin:0px; text-align:left\">first"
            "<ul style=\"margin-top:0px; margin-bottom:0px; list-style:disc outside; font-family:verdana; "
            "font-size:10pt\"><li style=\"margin:0px; text-align:left\">nested</li></ul></li>"
            "<li style=\"margin:0px\">second</li></ul><p>after</p>");
}

TEST_F(ListMarkersTest, ADifferentNumberingKindRestartsTheList) {
  TRichData d = Plain();
  Item(d, AddList(d, {Level(ltBullet)}), 0, "dot");
  Item(d, AddList(d, {Level(ltDecimal, "%0:s.")}), 0, "one");
  const std::string html = Compile(d);
  // The bullet list is closed completely before the numbered one opens, although both items are at
  // level 0.
  EXPECT_NE(html.find("dot</li></ul><ol"), std::string::npos) << html;
  EXPECT_NE(html.find("one</li></ol>"), std::string::npos) << html;
}

// A nested item that ends the document still closes as XML must.
TEST_F(ListMarkersTest, ANestedItemAtTheEndClosesEveryTag) {
  TRichData d = Plain();
  const int list = AddList(d, {Level(ltDecimal, "%0:s."), Level(ltDecimal, "%1:s.")});
  Item(d, list, 0, "one");
  Item(d, list, 1, "one.one");
  const std::string html = Compile(d);
  EXPECT_TRUE(IsWellFormedXml("<r>" + html + "</r>")) << html;
  EXPECT_NE(html.find("one.one</li></ol></li></ol>"), std::string::npos) << html;
}

}  // namespace
}  // namespace qx::test
