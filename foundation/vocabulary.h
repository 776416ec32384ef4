#pragma once
// The words of the project and definition files and their codes: property type names,
// rule words of properties and elements, element kind names and the HTML colours.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace qx {

// --- property types -------------------------------------------------------

// Code of the first type row named Name (case-sensitive); 0 when none. "params" gives 23.
int PropertyTypeFromName(std::string_view name);
// Name of the first row with Code; empty when none. Code 35 is written as "params".
std::string PropertyTypeName(int code);

// --- rule words -----------------------------------------------------------

// Bit numbers of the property rule set (the set holds 1 << bit).
enum PropertyFlagBit : int {
  pfNone = 0,  // a word outside the table; carries no meaning and is never written
  pfHidden = 1,
  pfNotHidden = 2,
  pfReadOnly = 5,
  pfNotReadOnly = 6,
  pfRequired = 9,
  pfMultipleInstance = 10,
};

// Bit numbers of the element rule set (the set holds 1 << bit).
enum DesignFlagBit : int {
  dfNone = 0,
  dfAll = 1,
  dfNoMove = 2,
  dfNoSize = 3,
  dfLockLeft = 4,
  dfLockTop = 5,
  dfLockHeight = 6,
  dfLockWidth = 7,
  dfDeletable = 8,
  dfNoDelete = 9,
  dfSelectable = 12,
  dfNoSelect = 13,
  dfReadOnly = 16,
  dfNotReadOnly = 17,
  dfAddChild = 20,
  dfNoAddChild = 21,
};

int PropertyFlagFromWord(std::string_view word);
// Comma list of words, compared case-sensitively and not cut of blanks.
std::uint16_t ParsePropertyFlags(std::string_view text);
// Exclusive writes only one of "-hid"/"hid" and of "-ro"/"ro", the negated word winning.
std::string PropertyFlagsToText(std::uint16_t flags, bool exclusive);

int DesignFlagFromWord(std::string_view word);
// The word written for a bit; empty for bits without one.
std::string DesignFlagWord(int bit);
std::uint32_t ParseDesignFlags(std::string_view text);
// Words of the set bits in ascending bit order.
std::string DesignFlagsToText(std::uint32_t flags);

// --- element kinds --------------------------------------------------------

std::string ElementKindName(int code);
// Case-sensitive; "page" gives 2.
int ElementKindFromName(std::string_view name);

// --- colours --------------------------------------------------------------

// A colour in the class library's form $00BBGGRR (red in the low byte).
using TColor = std::int32_t;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

struct THtmlColor {
  const char* Name;
  TColor Value;
};

// The 140 colour keywords, one name per colour value group in the order written:
// where two keywords share a value the first one listed is the one to write.
std::span<const THtmlColor> HtmlColorTable();
// Every name the colour reader accepts: the table, then the other gray/grey spellings and
// the misspelling "mediumspringgree" that older files hold.
std::span<const THtmlColor> HtmlColorNames();
// Colour of a keyword or alias (any case); false when the name is none of them.
bool HtmlColorFromName(std::string_view name, TColor& color);
// First table name with exactly this value; empty when none.
std::string HtmlColorNameOf(TColor color);

// The class library's colour identifiers ("clRed", "clBtnFace", ...; any case). System
// colours answer fixed values of a classic light desktop theme: core code has no desktop.
bool ColorFromIdent(std::string_view ident, TColor& color);

// "#RRGGBB" (blanks around it forgiven) becomes "$BBGGRR"; any other text is answered unchanged.
std::string NormalizeHtmlColor(std::string_view text);
// A colour keyword, "#RRGGBB", a colour identifier or an integer; clNone otherwise. Never raises.
TColor ParseHtmlColor(std::string_view text);

// --- other ----------------------------------------------------------------

// Replaces the escapes "#0x$HH;" (any case) of the codes 00 to 20 by their characters.
std::string DecodeControlEscapes(std::string_view text);
// Every character with a code from 0 to 32 (the blank included) becomes "#0x$",
// two upper-case hexadecimal digits and ";". DecodeControlEscapes reverses it.
std::string EncodeControlEscapes(std::string_view text);

struct TBoxRec {
  int Top;
  int Left;
  int Width;
  int Height;
};
// Holds B, A, C, D in this order; C and D below 0 become 0.
TBoxRec MakeBoxRec(int a, int b, int c, int d);

}  // namespace qx
