// The strict mode of the Unicode SAX parser on a table of documents, each
// with its verdict and the position of its first fault, and the same table
// through libxml2 (linked as the reference only) for the verdicts.

#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>

#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/unisax.h"
#include "foundation/widestrings.h"

namespace qx {
namespace {

using namespace std::literals;

// How a row's text becomes the bytes given to the parsers.
enum TForm {
  // Needed for rows whose bytes are not valid UTF-8, and for Utf16LoneSurrogate, which spells out
  // its mark and units by hand because valid UTF-8 can't carry half a surrogate pair.
  fmBytes,    // as written (UTF-8, or bytes written as escapes)
  // Works for characters up to U+00FF. The row's UTF-8 pair C3 A9 becomes the single byte E9,
  // which is a fault when the document declares no encoding (Latin1Undeclared) and a letter when
  // it declares ISO-8859-1.
  fmLatin1,   // each character one byte
  fmUtf16LE,  // FF FE and little-endian units
  fmUtf16BE,  // FE FF and big-endian units
  // Little-endian units with no mark in front, so the parser has to tell the unit width from the
  // first bytes before it can read the declaration.
  fmUtf16LENoMark
};

// One document with its expected outcome. Both the strict check and the comparison with libxml2
// run over the same rows, so a new row has to hold for both tests.
struct TCase {
  // Becomes part of a test name, so it has to be unique within the table and made of letters,
  // digits or underscores; gtest stops the run on a bad or repeated one.
  const char* name;
  // A view, so a row can hold a NUL if its literal ends in sv. RawNul is 10 characters long that
  // way; as a plain literal it would end after the first 4 and test a different document.
  std::string_view text;
  TForm form;
  // Otherwise the negative code of the first fault. Later faults in the same document are not
  // recorded, so a row should break one rule, or break the intended one first.
  int code;  // 0: well formed
  // Where the parser notices the fault, which can lie past its start: EndTagMismatch gives column
  // 7, the ">" that ends the wrong end tag, while CommentUnclosed gives the comment's start. Lines
  // count from 1, with CR LF as one line end. Columns count characters, not bytes, and a byte
  // order mark takes none, so the UTF-16 declaration fault is at column 31 with or without a UTF-8
  // mark. Rows that are well formed leave both at 0.
  int line = 0, column = 0;
  // libxml2 gives the other verdict (the reason is in the row's comment).
  bool libxml2Differs = false;
};
// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of TCase.
// Without it a failure would print the raw bytes of the struct.
void PrintTo(const TCase& c, std::ostream* os) {
  *os << c.name;
}

// Turns a row's text into the bytes its form asks for. For the letter U+00E9, written C3 A9 in the
// table, fmLatin1 gives E9, the little-endian forms give E9 00 and fmUtf16BE gives 00 E9. Both
// table tests call it, so the two parsers judge identical input.
std::string Bytes(const TCase& c) {
  // Also runs for fmBytes rows, where the result goes unused. Some of those hold broken UTF-8,
  // such as OverlongUtf8, so the conversion has to get through invalid input without throwing.
  const std::u16string wide = Utf8ToWide(c.text);
  std::string out;
  switch (c.form) {
    case fmBytes: return std::string(c.text);
    case fmLatin1:
      // The cast keeps the low byte, so a character above U+00FF would silently turn into another
      // one.
      for (char16_t ch : wide) out += static_cast<char>(ch);
      return out;
    case fmUtf16LE:
    case fmUtf16BE:
    case fmUtf16LENoMark: {
      // The form without a mark counts as little-endian; the big-endian form is the one exception.
      const bool little = c.form != fmUtf16BE;
      // The mark goes in before the units and is written in its final byte order, since the loop
      // below swaps units only.
      if (c.form == fmUtf16LE) out = "\xFF\xFE";
      if (c.form == fmUtf16BE) out = "\xFE\xFF";
      // Goes by UTF-16 units, so a character beyond U+FFFF is written as its two surrogates, in
      // order, each with the chosen byte order.
      for (char16_t ch : wide) {
        const char lo = static_cast<char>(ch & 0xFF), hi = static_cast<char>(ch >> 8);
        out += little ? lo : hi;
        out += little ? hi : lo;
      }
      return out;
    }
  }
  // A form added to the enum without a case ends up here with no bytes, and its rows would then
  // fail with -1017, the code of the empty document.
  return out;
}

// Each constraint has rows that keep it and rows that break it.
const TCase kCases[] = {
    // --- prolog and document
    {"Minimal", "<a/>", fmBytes, 0},
    {"DeclarationFull", "<?xml version='1.0' encoding='UTF-8' standalone='no' ?>\n<a/>", fmBytes, 0},
    {"PrologAndEpilog",
     "<?xml version=\"1.0\"?>\n<?pi data?>\n<!-- c -->\n<!DOCTYPE a>\n<?xml-stylesheet href='s'?>\n<a/>\n"
     "<!-- e -->\n<?pi?>\n",
     fmBytes, 0},
    {"Empty", "", fmBytes, -1017, 1, 0},
    {"OnlyBlanks", "  \n ", fmBytes, -1017, 2, 1},
    {"OnlyComment", "<!-- c -->", fmBytes, -1018, 1, 10},
    {"TwoRoots", "<a/><b/>", fmBytes, -1011, 1, 8},
    {"TextAfterRoot", "<a/>x", fmBytes, -1015, 1, 5},
    {"TextBeforeRoot", "x<a/>", fmBytes, -1015, 1, 1},
    {"DeclarationAfterBlank", " <?xml version=\"1.0\"?><a/>", fmBytes, -1049, 1, 2},
    {"DeclarationOnSecondLine", "\n<?xml version=\"1.0\"?><a/>", fmBytes, -1049, 2, 1},
    {"DeclarationInContent", "<a>\r\n<?xml version=\"1.0\"?></a>", fmBytes, -1049, 2, 1},
    {"DeclarationUpperCase", "<?XML version=\"1.0\"?><a/>", fmBytes, -1025, 1, 3},
    {"PiTargetXmlMixedCase", "<a><?XmL x?></a>", fmBytes, -1025, 1, 6},
    {"PiTargetStartingWithXml", "<a><?xml-foo x?></a>", fmBytes, 0},
    {"DeclarationWithoutVersion", "<?xml encoding=\"UTF-8\"?><a/>", fmBytes, -1036, 1, 7},
    {"DeclarationEmpty", "<?xml ?><a/>", fmBytes, -1029, 1, 1},
    {"DeclarationWithoutBlank", "<?xml version=\"1.0\"encoding=\"UTF-8\"?><a/>", fmBytes, -1004, 1, 20},
    {"StandaloneUpperCase", "<?xml version=\"1.0\" standalone=\"YES\"?><a/>", fmBytes, -1035, 1, 33},
    {"StandaloneBeforeEncoding", "<?xml version=\"1.0\" standalone=\"yes\" encoding=\"UTF-8\"?><a/>", fmBytes, -1036, 1,
     38},
    {"Version11", "<?xml version=\"1.1\"?><a/>", fmBytes, 0},
    {"Version20", "<?xml version=\"2.0\"?><a/>", fmBytes, -1031, 1, 16},
    {"EncodingWithBlank", "<?xml version=\"1.0\" encoding=\"utf 8\"?><a/>", fmBytes, -1028, 1, 34},
    {"EncodingUnknown", "<?xml version=\"1.0\" encoding=\"FOO-9\"?><a/>", fmBytes, -1028, 1, 31},
    {"DocTypeAfterRoot", "<a/><!DOCTYPE a>", fmBytes, -1045, 1, 13},
    {"TwoDocTypes", "<!DOCTYPE a>\n<!DOCTYPE a>\n<a/>", fmBytes, -1044, 2, 9},
    {"DocTypeInElement", "<a><!DOCTYPE a></a>", fmBytes, -1045, 1, 12},
    // libxml2 lets these pass though the grammar requires what is missing.
    {"DocTypeWithoutBlank", "<!DOCTYPEa><a/>", fmBytes, -1041, 1, 10, true},
    {"VersionWithoutDigits", "<?xml version=\"1.\"?><a/>", fmBytes, -1031, 1, 16, true},

    // --- tags and attributes
    {"EndTagMismatch", "<a>\n<b></a>", fmBytes, -1007, 2, 7},
    {"Unclosed", "<a><b>", fmBytes, -1012, 1, 6},
    {"EndTagAtTop", "</a>", fmBytes, -1007, 1, 3},
    {"AttributesWithoutBlank", "<a x=\"1\"y=\"2\"/>", fmBytes, -1004, 1, 9},
    {"DuplicateAttribute", "<a x='1' x='2'/>", fmBytes, -1021, 1, 10},
    {"AttributeWithoutValue", "<a x>", fmBytes, -1002, 1, 5},
    {"AttributeUnquoted", "<a x=1/>", fmBytes, -1002, 1, 6},
    {"LtInAttribute", "<a x=\"a<b\"/>", fmBytes, -1024, 1, 8},
    {"UnclosedAttributeQuote",
     "<?xml version=\"1.0\"?>\n<doc>\n  <a>one</a>\n  <b attr=\"x>two</b>\n  <c>three</c>\n</doc>\n<!-- end -->",
     fmBytes, -1024, 4, 17},
    {"GtInAttribute", "<a x=\"a>b\" y='\"'/>", fmBytes, 0},
    {"BlankBeforeSlash", "<a />", fmBytes, 0},
    {"BlankAfterLt", "< a/>", fmBytes, -1010, 1, 2},
    {"BlankBetweenSlashAndGt", "<a/ >", fmBytes, -1008, 1, 4},
    {"MiddleDotInName",
     "<a\xC2\xB7"
     "b/>",
     fmBytes, 0},
    {"MiddleDotFirst",
     "<\xC2\xB7"
     "b/>",
     fmBytes, -1010, 1, 2},
    {"AccentedNames",
     "<\xC3\xA9t\xC3\xA9 \xC3\xA7"
     "a=\"1\"/>",
     fmBytes, 0},
    {"DigitFirst", "<1a/>", fmBytes, -1010, 1, 2},
    {"NameCharBeyond16Bits", "<a\xF0\x90\x80\x80/>", fmBytes, 0},
    {"CombiningMarkInName", "<a\xCC\x80/>", fmBytes, 0},
    {"BangInName", "<a!b/>", fmBytes, -903, 1, 3},

    // --- references
    {"ReferenceWithoutSemicolon", "<a>thr&ee</a>", fmBytes, -1022, 1, 10},
    {"LoneAmpersand", "<a>a & b</a>", fmBytes, -1010, 1, 7},
    {"UndefinedEntity", "<a>&nbsp;</a>", fmBytes, -1023, 1, 4},
    {"CharRefZero", "<a>&#0;</a>", fmBytes, -1034, 1, 4},
    {"CharRefControl", "<a>&#x1;</a>", fmBytes, -1034, 1, 4},
    {"CharRefSurrogate", "<a>&#xD800;</a>", fmBytes, -1034, 1, 4},
    {"CharRefTooLarge", "<a>&#x110000;</a>", fmBytes, -1034, 1, 4},
    {"CharRefNotHex", "<a>&#xZZ;</a>", fmBytes, -1060, 1, 7},
    {"CharRefWithoutSemicolon", "<a>&#65 </a>", fmBytes, -1022, 1, 8},
    {"ReferencesValid", "<a x='&#65;&lt;'>&#65;&#xE9;&#x10000;&lt;&gt;&amp;&apos;&quot;</a>", fmBytes, 0},
    {"CharRefInAttribute", "<a x=\"&#1;\"/>", fmBytes, -1034, 1, 7},
    {"EntityDeclared", "<!DOCTYPE a [<!ENTITY e \"x\">]><a y='&e;'>&e;</a>", fmBytes, 0},
    {"EntityBalancedMarkup", "<!DOCTYPE a [<!ENTITY e \"<b>x</b>\">]><a>&e;</a>", fmBytes, 0},
    {"EntityUnbalanced", "<!DOCTYPE a [<!ENTITY e \"<b>x\">]><a>&e;</a>", fmBytes, -1053, 1, 37},
    {"EntityClosingOuterElement", "<!DOCTYPE a [<!ENTITY e \"</a>\">]><a>&e;</a>", fmBytes, -1053, 1, 37},
    {"EntityRecursive", "<!DOCTYPE a [<!ENTITY e \"&e;\">]><a>&e;</a>", fmBytes, -1047, 1, 36},
    {"EntityRecursiveIndirect", "<!DOCTYPE a [<!ENTITY e \"&f;\"><!ENTITY f \"x&e;\">]><a>&e;</a>", fmBytes, -1047, 1,
     54},
    {"EntityRecursiveUnused", "<!DOCTYPE a [<!ENTITY e \"&e;\">]><a/>", fmBytes, 0},
    {"EntityUnparsedInContent", "<!DOCTYPE a [<!NOTATION n SYSTEM \"x\"><!ENTITY e SYSTEM \"f\" NDATA n>]><a>&e;</a>",
     fmBytes, -1052, 1, 73},
    {"EntityExternalInContent", "<!DOCTYPE a [<!ENTITY e SYSTEM \"e.xml\">]><a>&e;</a>", fmBytes, 0},
    {"EntityExternalInAttribute", "<!DOCTYPE a [<!ENTITY e SYSTEM \"e.xml\">]><a x=\"&e;\"/>", fmBytes, -1063, 1, 48},
    {"EntityLtInAttribute", "<!DOCTYPE a [<!ENTITY e \"a<b\">]><a x=\"&e;\"/>", fmBytes, -1053, 1, 39},
    {"EntityCharRefToLt", "<!DOCTYPE a [<!ENTITY e \"&#60;\">]><a>&e;</a>", fmBytes, -1053, 1, 38},
    {"EntityDoubleEscapedLt", "<!DOCTYPE a [<!ENTITY e \"&#38;#60;\">]><a x=\"&e;\">&e;</a>", fmBytes, 0},
    {"UndeclaredWithExternalSubset", "<!DOCTYPE a SYSTEM \"a.dtd\"><a>&nbsp;</a>", fmBytes, 0},
    {"UndeclaredStandalone", "<?xml version=\"1.0\" standalone=\"yes\"?><!DOCTYPE a SYSTEM \"a.dtd\"><a>&nbsp;</a>",
     fmBytes, -1023, 1, 69},
    {"EntityInDefaultBeforeDeclaration", "<!DOCTYPE a [<!ATTLIST a x CDATA \"&e;\"><!ENTITY e \"v\">]><a/>", fmBytes,
     -1023, 1, 35},
    {"UndeclaredInAttribute", "<a x=\"&e;\"/>", fmBytes, -1023, 1, 7},

    // --- characters and encodings
    {"RawNul", "<a>x\0y</a>"sv, fmBytes, -1034, 1, 5},
    {"RawControl", "<a>x\x01y</a>", fmBytes, -1034, 1, 5},
    {"RawNonCharacter", "<a>x\xEF\xBF\xBEy</a>", fmBytes, -1034, 1, 5},
    {"C1ControlAllowed", "<a>x\xC2\x85y</a>", fmBytes, 0},
    {"ControlInComment", "<a><!-- \x01 --></a>", fmBytes, -1034, 1, 9},
    {"ControlInAttribute", "<a x=\"\x02\"/>", fmBytes, -1034, 1, 7},
    {"ControlAfterRoot", "<a/>\x03", fmBytes, -1034, 1, 5},
    {"ControlInName", "<a\x04/>", fmBytes, -1034, 1, 3},
    {"InvalidUtf8Undeclared", "<a>x\xE9y</a>", fmBytes, -1050, 1, 5},
    {"InvalidUtf8Declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\xFF</a>", fmBytes, -1050, 2, 4},
    {"OverlongUtf8", "<a>\xC0\xAF</a>", fmBytes, -1050, 1, 4},
    {"EncodedSurrogateUtf8", "<a>\xED\xA0\x80</a>", fmBytes, -1050, 1, 4},
    {"TruncatedUtf8", "<a>\xE2\x82</a>", fmBytes, -1050, 1, 4},
    {"Latin1Declared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a x='\xC3\xA0'>caf\xC3\xA9</a>", fmLatin1, 0},
    {"Latin1Undeclared", "<a>caf\xC3\xA9</a>", fmLatin1, -1050, 1, 7},
    {"Latin1FaultLine", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<a>\r\n  \xC3\xA9\r\n  <b></c>\r\n</a>",
     fmLatin1, -1007, 4, 9},
    {"AsciiDeclaredHighByte", "<?xml version=\"1.0\" encoding=\"US-ASCII\"?><a>\xE9</a>", fmBytes, -1050, 1, 45},
    {"Windows1252Unassigned", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>\x81</a>", fmBytes, -1050, 1, 49},
    {"Windows1252Euro", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>\x80</a>", fmBytes, 0},
    {"Utf8MarkDeclaredUtf16", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>", fmBytes, -1051, 1, 31},
    {"Utf8MarkDeclaredUtf8", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><a/>", fmBytes, 0},
    // libxml2 reads by the mark and lets the declaration pass.
    {"Utf8MarkDeclaredWindows1252", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"windows-1252\"?><a/>", fmBytes, -1051,
     1, 31, true},
    {"EightBitDeclaredUtf16", "<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>", fmBytes, -1051, 1, 31},
    {"Utf16LEDeclared", "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<a>\xC3\xA9</a>", fmUtf16LE, 0},
    {"Utf16BEDeclared", "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<a>\xC3\xA9</a>", fmUtf16BE, 0},
    {"Utf16LEUndeclared", "<a>\xC3\xA9\r\n<b/></a>", fmUtf16LE, 0},
    {"Utf16LEFaultLine", "<a>\n<b>\n</a>", fmUtf16LE, -1007, 3, 4},
    {"Utf16BEFaultLine", "<a>\r<b x='<'/></a>", fmUtf16BE, -1024, 2, 7},
    {"Utf16MarkDeclaredLatin1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>", fmUtf16LE, -1051, 1, 31},
    // As above: libxml2 keeps to the mark.
    {"Utf16MarkDeclaredUtf8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>", fmUtf16LE, -1051, 1, 31, true},
    {"Utf16LoneSurrogate", "\xFF\xFE<\0a\0>\0\0\xD8<\0/\0a\0>\0"sv, fmBytes, -1050, 1, 4},
    {"Utf16NoMarkDeclared", "<?xml version=\"1.0\" encoding=\"UTF-16LE\"?><a/>", fmUtf16LENoMark, 0},
    {"ShiftJisValid", "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><a>\x82\xA0</a>", fmBytes, 0},
    {"ShiftJisInvalid", "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><a>\x82\xFF</a>", fmBytes, -1050, 1, 46},

    // --- comments, CDATA sections, processing instructions
    {"CommentDoubleHyphen", "<a><!-- a -- b --></a>", fmBytes, -1014, 1, 12},
    {"CommentThreeHyphens", "<a><!-- a ---></a>", fmBytes, -1014, 1, 12},
    {"CommentUnclosed", "<a><!-- a </a>", fmBytes, -1033, 1, 4},
    {"CommentOverLines", "<a>\r<!-- x\r-- -->\r</a>", fmBytes, -1014, 3, 2},
    {"CommentsAnywhere", "<!--a-->\n<a><!-- - x - --><b/><!----></a><!-- z -->", fmBytes, 0},
    {"CDataEndInText", "<a>x]]>y</a>", fmBytes, -1048, 1, 5},
    {"CDataSection", "<a><![CDATA[<x>&]]]></a>", fmBytes, 0},
    {"CDataUnclosed", "<a><![CDATA[x</a>", fmBytes, -1032, 1, 4},
    {"CDataAtTop", "<![CDATA[x]]><a/>", fmBytes, -1015, 1, 9},
    {"BracketsInText", "<a>x]]y]>z]</a>", fmBytes, 0},
    {"PiWithoutData", "<a><?pi?></a>", fmBytes, 0},
    {"PiUnclosed", "<a><?pi x</a>", fmBytes, -1061, 1, 4},
    {"PiTargetWithColon", "<a><?p:i x?></a>", fmBytes, -1058, 1, 6},
    {"PiWithoutBlank", "<a><?pi\"x\"?></a>", fmBytes, -903, 1, 8},

    // --- the internal subset
    {"SubsetPi", "<!DOCTYPE a [<?pi x?>]><a/>", fmBytes, 0},
    {"SubsetNotations", "<!DOCTYPE a [<!NOTATION n SYSTEM \"n\"><!NOTATION p PUBLIC \"-//p\">]><a/>", fmBytes, 0},
    {"SubsetExternalEntities",
     "<!DOCTYPE a [<!ENTITY s SYSTEM \"s.xml\"><!ENTITY p PUBLIC \"-//x//EN\" \"p.xml\">"
     "<!NOTATION n SYSTEM \"n\"><!ENTITY u SYSTEM \"u.bin\" NDATA n>]><a/>",
     fmBytes, 0},
    {"SubsetElements",
     "<!DOCTYPE a [\n<!ELEMENT a (b, (c | d)+, e?)*>\n<!ELEMENT b ANY>\n<!ELEMENT c EMPTY>\n"
     "<!ELEMENT d (#PCDATA)>\n<!ELEMENT e (#PCDATA | b | c)*>\n]><a/>",
     fmBytes, 0},
    {"MixedWithoutStar", "<!DOCTYPE a [<!ELEMENT a (#PCDATA|b)>]><a/>", fmBytes, -1513, 1, 37},
    {"MixedSeparators", "<!DOCTYPE a [<!ELEMENT a (b,c|d)>]><a/>", fmBytes, -1513, 1, 30},
    {"AttlistTypes",
     "<!DOCTYPE a [<!ATTLIST a i ID #IMPLIED r IDREFS #REQUIRED n NMTOKEN 'x' e (x|y) \"x\" "
     "f CDATA #FIXED 'v' t NOTATION (n) #IMPLIED>]><a i=\"a1\"/>",
     fmBytes, 0},
    {"AttlistBadType", "<!DOCTYPE a [<!ATTLIST a x STRING #IMPLIED>]><a/>", fmBytes, -1515, 1, 28},
    {"AttlistDefaultLt", "<!DOCTYPE a [<!ATTLIST a x CDATA \"a<b\">]><a/>", fmBytes, -1024, 1, 36},
    {"EntityValuePercent", "<!DOCTYPE a [<!ENTITY e \"50%\">]><a/>", fmBytes, -1508, 1, 28},
    {"EntityValueParameterReference", "<!DOCTYPE a [<!ENTITY % p \"x\"><!ENTITY e \"%p;\">]><a/>", fmBytes, -1059, 1,
     43},
    {"ParameterEntityBetweenDeclarations", "<!DOCTYPE a [<!ENTITY % d \"<!ELEMENT a ANY>\"> %d;]><a/>", fmBytes, 0},
    {"ParameterEntityInDeclaration", "<!DOCTYPE a [<!ENTITY % t \"CDATA\"><!ATTLIST a x %t; #IMPLIED>]><a/>", fmBytes,
     -1059, 1, 49},
    {"ParameterEntityUndeclared", "<!DOCTYPE a [ %p; ]><a/>", fmBytes, -1023, 1, 15},
    {"ConditionalSection", "<!DOCTYPE a [<![INCLUDE[<!ELEMENT a ANY>]]>]><a/>", fmBytes, -1512, 1, 16},
    {"ElementInSubset", "<!DOCTYPE a [<a/>]><a/>", fmBytes, -1511, 1, 15},
    {"SubsetUnclosed", "<!DOCTYPE a [<!ELEMENT a ANY>", fmBytes, -1040, 1, 29},
    {"SubsetCommentDoubleHyphen", "<!DOCTYPE a [<!-- x -- y -->]><a/>", fmBytes, -1014, 1, 22},
    {"PublicIdBadCharacter", "<!DOCTYPE a PUBLIC \"a{b\" \"a.dtd\"><a/>", fmBytes, -1502, 1, 22},
    {"PublicIdWithoutSystemId", "<!DOCTYPE a PUBLIC \"-//a\"><a/>", fmBytes, -1510, 1, 26},
    {"EntityNameWithColon", "<!DOCTYPE a [<!ENTITY a:b \"x\">]><a/>", fmBytes, -1058, 1, 23},
    {"NotationNameWithColon", "<!DOCTYPE a [<!NOTATION a:b SYSTEM \"x\">]><a/>", fmBytes, -1058, 1, 25},
    {"NDataWithoutName", "<!DOCTYPE a [<!ENTITY u SYSTEM \"u\" NDATA >]><a/>", fmBytes, -1517, 1, 42, true},
    {"SystemIdWithFragment", "<!DOCTYPE a [<!ENTITY e SYSTEM \"e.xml#x\">]><a/>", fmBytes, -1065, 1, 38},
    // The rule is the same for the external subset; libxml2 applies it to entities only.
    {"DocTypeSystemIdWithFragment", "<!DOCTYPE a SYSTEM \"a.dtd#x\"><a/>", fmBytes, -1065, 1, 26, true},
    {"ElementDeclarationNotQName", "<!DOCTYPE a [<!ELEMENT a:b:c ANY>]><a/>", fmBytes, -1055, 1, 24, true},
    {"DeclaredTwice", "<!DOCTYPE a [<!ELEMENT a ANY><!ELEMENT a ANY><!ENTITY e \"1\"><!ENTITY e \"<\">]><a>&e;</a>",
     fmBytes, 0},
    {"SystemIdAndSubset", "<!DOCTYPE a SYSTEM \"a.dtd\" [<!ENTITY e \"x\">]>\n<a>&e;&undeclared;</a>", fmBytes, 0},
    // With an external subset no reference needs a declaration here; libxml2
    // forgets the subset while it reads a replacement text.
    {"UndeclaredInEntityWithExternalSubset", "<!DOCTYPE x SYSTEM \"x.dtd\" [<!ENTITY r \"&q;\">]><x>&r;</x>", fmBytes,
     0, 0, 0, true},
    // A document that refers to an external parameter entity may declare its
    // entities there; libxml2 counts only the parameter entities it reads.
    {"ExternalParameterEntity", "<!DOCTYPE a [<!ENTITY % p SYSTEM \"p.ent\"> %p;]><a>&nbsp;</a>", fmBytes, 0, 0, 0,
     true},

    // --- namespaces
    {"PrefixUndeclared", "<a:b/>", fmBytes, -1054, 1, 2},
    {"AttributePrefixUndeclared", "<a p:x=\"1\"/>", fmBytes, -1054, 1, 4},
    {"PrefixEmptyValue", "<b xmlns:p=\"\"/>", fmBytes, -1064, 1, 4},
    {"QNameTwoColons", "<a:b:c xmlns:a=\"u\"/>", fmBytes, -1055, 1, 2},
    {"QNameColonFirst", "<:a/>", fmBytes, -1055, 1, 2},
    {"XmlPrefixOtherNamespace", "<a xmlns:xml=\"u\"/>", fmBytes, -1056, 1, 4},
    {"XmlnsPrefixDeclared", "<a xmlns:xmlns=\"u\"/>", fmBytes, -1056, 1, 4},
    {"AttributeTwiceInNamespace", "<a xmlns:p=\"u\" xmlns:q=\"u\" p:x=\"1\" q:x=\"2\"/>", fmBytes, -1057, 1, 36},
    {"XmlLangUndeclared", "<a xml:lang=\"en\"/>", fmBytes, 0},
    {"NamespaceNameNotUri", "<a xmlns:p=\"a b\"/>", fmBytes, -1066, 1, 4},
    {"NamespaceNameRelative", "<a xmlns=\"foo\"/>", fmBytes, 0},
    {"DefaultedPrefixUndeclared", "<!DOCTYPE a [<!ATTLIST a p:x CDATA \"1\">]><a/>", fmBytes, -1054, 1, 43},
    {"DefaultedNamespaceDeclaration", "<!DOCTYPE a [<!ATTLIST a xmlns:p CDATA \"urn:p\">]><a><p:b/></a>", fmBytes, 0},
    {"NamespacesInScope",
     "<r xmlns=\"urn:d\" xmlns:p=\"urn:p\"><p:a p:x=\"1\" x=\"2\"><b xmlns:p=\"urn:q\"><p:c/></b></p:a></r>", fmBytes,
     0},
    {"PrefixOutOfScope", "<r><a xmlns:p=\"urn:p\"/><p:b/></r>", fmBytes, -1054, 1, 25},
    {"PrefixInEntityInScope", "<!DOCTYPE r [<!ENTITY e \"<p:x/>\">]><r xmlns:p=\"urn:p\">&e;</r>", fmBytes, 0},
    // The element the reference brings in has a prefix nothing declares;
    // libxml2 checks a replacement text's names without the document's namespaces.
    {"PrefixInEntityOutOfScope", "<!DOCTYPE r [<!ENTITY e \"<p:x/>\">]><r>&e;</r>", fmBytes, -1053, 1, 39, true},

    // --- line ends
    {"CrLfFaultLine", "<a>\r\n<b>\r\n</c>\r\n</a>", fmBytes, -1007, 3, 4},
    {"CrFaultLine", "<a>\r<b>\r</c>\r</a>", fmBytes, -1007, 3, 4},
    {"MixedLineEnds", "<a>\r\n<b>\r</b>\n<c x='1' x='2'/>\r\n</a>", fmBytes, -1021, 4, 10},
    {"CrLfInAttributeValue", "<a x=\"1\r\n2\" y=\"a\r\nb<\"/>", fmBytes, -1024, 3, 2},
    {"CrLfInComment", "<a><!--\r\n\r\n--x--></a>", fmBytes, -1014, 3, 2},
    {"CrLfWellFormed", "<?xml version=\"1.0\"?>\r\n<a>\r\n  <b x=\"1\r\n\"/>\r\n</a>\r\n", fmBytes, 0},
};

// Puts the row's name in place of gtest's running number, so that a single document can be picked
// with a test filter and a failure names it, even after rows are inserted above it.
std::string CaseName(const ::testing::TestParamInfo<TCase>& info) {
  return info.param.name;
}

// Has no state of its own; it exists to carry the row. Each row runs as a separate test with a new
// parser, so one wrong verdict does not hide the rows after it.
class StrictCheck : public ::testing::TestWithParam<TCase> {};

// A row fails if the verdict, the code or the position is off. Checking the position as well
// catches a parser that refuses a document for another fault than the one meant.
TEST_P(StrictCheck, GivesTheVerdictAndTheFirstFaultsPosition) {
  const TCase& c = GetParam();
  TAXCustomUniSaxParser p;
  // Has to be set before the parse. RaiseErrors is not switched on here, so a refusal is expected
  // as a return value and a code; an exception would fail the test.
  p.ErrorOptions = sxStrict;
  // ParseBytes, not Parse, because the rows on marks, declared encodings and invalid sequences
  // need the decoding step.
  const bool ok = p.ParseBytes(Bytes(c));
  EXPECT_EQ(ok, c.code == 0);
  // Also checked for accepted rows, where the code has to be 0, so a parse can't report success
  // and leave an error behind.
  EXPECT_EQ(p.ErrorCode(), c.code) << p.ErrorMessage(p.ErrorCode());
  // Accepted rows carry no position to compare with.
  if (c.code) {
    EXPECT_EQ(p.ErrorLine(), c.line);
    EXPECT_EQ(p.ErrorColumn(), c.column);
    // Makes sure that a code used in the table has a text of its own and not the catch-all one.
    EXPECT_NE(p.ErrorMessage(c.code), "Undefined error.");
  }
}

// Creates one test from each row, so adding a row is enough to have it run.
INSTANTIATE_TEST_SUITE_P(Table, StrictCheck, ::testing::ValuesIn(kCases), CaseName);

// libxml2's verdict on the same bytes: well formed and namespace well formed.
// Nothing is loaded, nothing printed; the first error's line is kept.
struct TReference {
  // Stays false unless libxml2 returns a document and both of its flags agree.
  bool wellFormed = false;
  // 0 means that no error has arrived yet, which is how the handler recognises the first one.
  int line = 0;
};
// Runs libxml2 once over the bytes and reduces its outcome to a verdict and a line. The error
// handler is state of the library, not of the context, so it is installed before the parse and
// taken out again before the function returns.
TReference LibXml2Verdict(const std::string& bytes) {
  TReference r;
  xmlParserCtxtPtr context = xmlNewParserCtxt();
  // The handler is a plain C function pointer, so the lambda can't capture; the result travels
  // through the user data pointer. With a structured handler set, libxml2 hands its errors over
  // here and does not print them.
  xmlSetStructuredErrorFunc(&r, [](void* data, xmlErrorPtr error) {
    auto* ref = static_cast<TReference*>(data);
    if (error->level >= XML_ERR_ERROR && !ref->line) ref->line = error->line;
  });
  // The length is passed, so a NUL inside a row does not end it. The null encoding lets libxml2
  // work it out from the mark and the declaration, as the parser under test does. The name serves
  // as the document's base and no such file is opened.
  xmlDocPtr doc =
      xmlCtxtReadMemory(context, bytes.data(), static_cast<int>(bytes.size()), "table.xml", nullptr, XML_PARSE_NONET);
  // All three are needed: an undeclared prefix, as in PrefixUndeclared, still yields a document
  // and counts as well formed, and just nsWellFormed turns false. The flags live in the context,
  // so they are read before it is freed.
  r.wellFormed = doc && context->wellFormed && context->nsWellFormed;
  // The document is not freed along with the context, so it gets its own call, which accepts null
  // for a refused text.
  xmlFreeDoc(doc);
  xmlFreeParserCtxt(context);
  // The library still holds the address of the local result; left in place, the handler would
  // write to a dead variable at the next error.
  xmlSetStructuredErrorFunc(nullptr, nullptr);
  return r;
}

// Guards the table itself: an expectation that libxml2 does not share has to be marked in its row.
// Verdicts alone are asserted; codes are not compared, as the two parsers number their errors
// differently.
TEST(StrictCheckBesideLibXml2, AgreesOnEveryVerdictButTheNotedOnes) {
  // These counts feed the line printed at the end and decide nothing.
  int agree = 0, sameLine = 0, bothRefuse = 0;
  for (const TCase& c : kCases) {
    const std::string bytes = Bytes(c);
    TAXCustomUniSaxParser p;
    p.ErrorOptions = sxStrict;
    const bool ours = p.ParseBytes(bytes);
    const TReference theirs = LibXml2Verdict(bytes);
    // A marked row has to differ, so the mark can't outlive its reason: if libxml2 comes to agree,
    // the row fails until the mark is removed. The mark covers both directions.
    // DocTypeWithoutBlank is refused here and accepted there, ExternalParameterEntity the other
    // way round.
    if (c.libxml2Differs)
      EXPECT_NE(ours, theirs.wellFormed) << c.name << ": the row says libxml2 differs";
    else
      EXPECT_EQ(ours, theirs.wellFormed) << c.name;
    agree += ours == theirs.wellFormed;
    // Lines are comparable only when both parsers report an error; an accepted document has none.
    if (!ours && !theirs.wellFormed) {
      ++bothRefuse;
      // Counted but not asserted, since two parsers may notice the same fault at different places.
      sameLine += p.ErrorLine() == theirs.line;
    }
  }
  const int rows = static_cast<int>(std::size(kCases));
  // Printed on success as well, so that a change in the agreement can be seen in the log. The
  // arguments follow the order of the sentence: rows, agree, bothRefuse, sameLine.
  std::printf("%d documents; libxml2 gives the same verdict on %d; of the %d both refuse, %d on the same line\n", rows,
              agree, bothRefuse, sameLine);
}

// The events of a strict parse are those of the lenient one where both accept.
TEST(StrictParse, RaisesTheEventsOfTheLenientParse) {
  // Holds one construct for each handler set below, and both modes accept it. It mixes quote
  // styles, a declared and a predefined reference, and CR LF line ends, where the two modes could
  // come to differ in text or position.
  const std::u16string text =
      u"<?xml version=\"1.0\"?>\r\n<!DOCTYPE r [<!ENTITY e \"v\"><!-- c --><!ELEMENT r ANY>]>\r\n"
      u"<r a='1' b=\"&e;\">t&amp;<x/><!--n--><?p d?><![CDATA[<c>]]></r>";
  // Parses the text under the given options and returns what the handlers saw as a list of lines.
  // Comparing two such lists covers the order of the events, their text and, for those in the
  // document body, their positions.
  auto record = [&](unsigned options) {
    std::vector<std::string> events;
    TAXCustomUniSaxParser p;
    p.ErrorOptions = options;
    // Turns the handlers' UTF-16 views into strings at once, so that the list does not depend on
    // how long the parser keeps them valid.
    auto u8 = [](std::u16string_view s) { return WideToUtf8(s); };
    // The bool reference that ends each handler's parameters is left alone, so no handler changes
    // it in either mode.
    p.OnStartElement = [&](std::u16string_view n, int l, int c, bool&) {
      events.push_back(Format("start %s %d:%d", u8(n), l, c));
    };
    p.OnEndElement = [&](std::u16string_view n, int l, int c, bool&) {
      events.push_back(Format("end %s %d:%d", u8(n), l, c));
    };
    p.OnAttribute = [&](std::u16string_view n, std::u16string_view v, char16_t, int l, int c, bool&) {
      events.push_back(Format("attr %s=%s %d:%d", u8(n), u8(v), l, c));
    };
    p.OnCharData = [&](std::u16string_view t, int l, int c, bool&) {
      events.push_back(Format("chars '%s' %d:%d", u8(t), l, c));
    };
    p.OnComment = [&](std::u16string_view t, int l, int c, bool&) {
      events.push_back(Format("comment %s %d:%d", u8(t), l, c));
    };
    p.OnEndCData = [&](std::u16string_view t, int l, int c, bool&) {
      events.push_back(Format("cdata %s %d:%d", u8(t), l, c));
    };
    p.OnProcessingInstruction = [&](std::u16string_view t, std::u16string_view d, int l, int c, bool&) {
      events.push_back(Format("pi %s '%s' %d:%d", u8(t), u8(d), l, c));
    };
    // The handlers for the DTD leave out line and column, so a difference in position there would
    // go unnoticed by this test.
    p.OnDTDEntity = [&](std::u16string_view n, std::u16string_view v, char16_t, int, int, bool&) {
      events.push_back(Format("entity %s %s", u8(n), u8(v)));
    };
    p.OnDTDElement = [&](std::u16string_view n, std::u16string_view, TAXDTDElementContentType t,
                         TAXDTDElementOccurrence, int, int,
                         bool&) { events.push_back(Format("element %s %d", u8(n), t)); };
    p.OnDTDComment = [&](std::u16string_view t, int, int, bool&) { events.push_back("dtd-comment " + u8(t)); };
    // Without this check, two parses that stopped at the same early fault would give equal lists
    // and the comparison would pass.
    EXPECT_TRUE(p.Parse(text)) << p.ErrorMessage(p.ErrorCode());
    EXPECT_EQ(p.Version(), u"1.0");
    return events;
  };
  // 0 is the lenient mode. On a mismatch gtest prints both lists.
  EXPECT_EQ(record(sxStrict), record(0));
}

// A parse with the option leaves the parser as lenient as before for the next.
TEST(StrictParse, IsAnOptionOfOneParse) {
  TAXCustomUniSaxParser p;
  // Breaks two strict rules: no blank between the attributes and an undeclared entity. The missing
  // blank comes first, at column 9, so the strict parse reports -1004 and not the -1023 of the
  // entity.
  const std::u16string lenientOnly = u"<a x='1'y='&nbsp;'>\r\n</a>";
  p.ErrorOptions = sxStrict;
  EXPECT_FALSE(p.Parse(lenientOnly));
  EXPECT_EQ(p.ErrorCode(), -1004);
  // The same parser object goes on after a failed strict parse, so this shows that neither the
  // option nor the earlier error clings to it.
  p.ErrorOptions = 0;
  EXPECT_TRUE(p.Parse(lenientOnly));
  // A text given as such is checked without its bytes: names beyond the
  // encoding table are known when a decoder reads them.
  p.ErrorOptions = sxStrict;
  // Parse receives text that is already decoded, so the declared name need not match how the text
  // arrived; it just has to be a known one. An unknown name still gives -1028, as in the row
  // EncodingUnknown.
  EXPECT_TRUE(p.Parse(u"<?xml version='1.0' encoding='ISO-8859-15'?><a/>"));
  EXPECT_FALSE(p.Parse(u"<?xml version='1.0' encoding='no-such-set'?><a/>"));
  EXPECT_EQ(p.ErrorCode(), -1028);
}

// The raised message names the fault and its position, as every parse error does.
TEST(StrictParse, RaisesTheMessageWithThePosition) {
  TAXCustomUniSaxParser p;
  p.ErrorOptions = sxStrict;
  // Turns a refusal into a thrown Exception, which the table tests do without.
  p.RaiseErrors = true;
  try {
    p.ParseBytes("<!DOCTYPE a [<!ENTITY e \"<b>\">]>\n<a>&e;</a>");
    // Reached when nothing was thrown. FAIL records the failure and returns from the test, so the
    // second half does not run then.
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(),
                 "The replacement text of entity 'e' is not well formed: Document ended without closing the given "
                 "tags: b. Line 2, Position 4.");
  }
  try {
    // Reuses the parser that has just thrown, so it has to start afresh. With no declaration the
    // bytes are read as UTF-8, where E9 opens a sequence of three bytes and the "<" after it can't
    // continue it; hence column 5.
    p.ParseBytes("<a>x\xE9</a>");
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "The bytes are not valid in the encoding 'UTF-8'. Line 1, Position 5.");
  }
}

// A chain of entities deeper than the limit ends in an error, not in a stack overflow.
TEST(StrictParse, RefusesEntitiesNestedTooDeep) {
  // Builds e0 to e100000, each naming the one before, such as e1 holding a reference to e0.
  // Resolving the last one means going 100000 levels down, so a checker that recursed without a
  // limit would use up the stack.
  std::string doc = "<!DOCTYPE a [<!ENTITY e0 \"x\">";
  for (int i = 1; i <= 100000; ++i) doc += Format("<!ENTITY e%d \"&e%d;\">", i, i - 1);
  doc += "]><a>&e100000;</a>";
  TAXCustomUniSaxParser p;
  p.ErrorOptions = sxStrict;
  EXPECT_FALSE(p.ParseBytes(doc));
  // A code of its own for depth, distinct from the -1047 for recursion: this chain has no cycle
  // and is merely too long.
  EXPECT_EQ(p.ErrorCode(), -1067);
  // Parameter entities the same way ("&#37;" is the "%" of the next reference).
  doc = "<!DOCTYPE a [<!ENTITY % p0 \"<!ELEMENT a ANY>\">";
  // The doubled percent sign is Format's way to write one. The value can't name the parameter
  // entity directly, as that is refused with -1059 (row EntityValueParameterReference). The
  // character reference is resolved when the declaration is read, which leaves a reference to p0
  // as the text of p1.
  for (int i = 1; i <= 100000; ++i) doc += Format("<!ENTITY %% p%d \"&#37;p%d;\">", i, i - 1);
  // Stands between declarations, where a parameter entity reference is allowed. This string does
  // not go through Format, so its percent sign is single.
  doc += "%p100000;]><a/>";
  EXPECT_FALSE(p.ParseBytes(doc));
  EXPECT_EQ(p.ErrorCode(), -1067);
}

// Entities referring to each other many times over are checked once each.
TEST(StrictParse, ChecksEachEntityOnce) {
  std::string doc = "<!DOCTYPE a [<!ENTITY e0 \"<b>x</b>\">";
  // Each entity names the one before four times, so expanding e29 in full would reach e0 4^29
  // times, about 2.9 * 10^17. The parse ends in reasonable time only if an entity once checked is
  // not checked again.
  for (int i = 1; i < 30; ++i) doc += Format("<!ENTITY e%d \"&e%d;&e%d;&e%d;&e%d;\">", i, i - 1, i - 1, i - 1, i - 1);
  doc += "]><a>&e29;</a>";
  TAXCustomUniSaxParser p;
  p.ErrorOptions = sxStrict;
  // No time is measured: if the repeated checks came back, the test would hang rather than fail.
  // The chain is 30 entities long, so the depth limit does not interfere.
  EXPECT_TRUE(p.ParseBytes(doc)) << p.ErrorMessage(p.ErrorCode());
}

}  // namespace
}  // namespace qx
