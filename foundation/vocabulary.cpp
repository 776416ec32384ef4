#include "foundation/vocabulary.h"

#include <array>
#include <string>
#include <string_view>

#include "foundation/format.h"
#include "foundation/strutils.h"

namespace qx {

namespace {

// The names as views: a lookup compares lengths first instead of measuring
// every name of the table (the element reader looks up every tag it reads).
struct CodeName {
  int Code;
  std::string_view Name;
};

// Lookup order: the rows most often asked for come first. "params" stands twice.
constexpr CodeName kPropertyTypes[] = {
    {10, "rect"},        {4, "string"},       {1, "integer"},       {2, "float"},        {13, "combo"},
    {14, "dropdown"},    {45, "sitelist"},    {46, "sitypelist"},   {6, "event"},        {28, "memoex"},
    {29, "xslcode"},     {30, "xmldata"},     {31, "htmlcode"},     {32, "csscode"},     {63, "xsl-layout"},
    {62, "html-layout"}, {33, "sql"},         {15, "bind"},         {16, "href"},        {17, "hrefgroup"},
    {7, "file"},         {18, "combs"},       {9, "embscript"},     {5, "color"},        {19, "font"},
    {20, "fontfamily"},  {49, "password"},    {21, "dsd"},          {22, "groupby"},     {25, "metas"},
    {23, "params"},      {24, "event-queue"}, {3, "boolean"},       {27, "memo"},        {11, "options"},
    {12, "genvar"},      {35, "params"},      {36, "imgfile"},      {37, "designimage"}, {38, "clsfields"},
    {43, "propgroup"},   {44, "imgmap"},      {39, "datasource"},   {40, "lookup"},      {41, "xsltest"},
    {42, "xslselect"},   {26, "theme"},       {47, "language"},     {48, "charset"},     {8, "xfile"},
    {50, "path"},        {51, "xpath"},       {34, "note"},         {52, "imgvariant"},  {53, "anchor"},
    {54, "sort"},        {55, "repeatparms"}, {56, "numberformat"}, {57, "checkpoint"},  {58, "filter"},
    {59, "elmselect"},   {60, "pagelist"},    {61, "proclist"},     {64, "clipboard"},
};
static_assert(std::size(kPropertyTypes) == 64);

constexpr CodeName kElementKinds[] = {
    {2, "page"},     {3, "page"},     {5, "form"},         {6, "panel"},     {7, "condpanel"}, {8, "condition"},
    {15, "editbox"}, {11, "script"},  {12, "xsltemplate"}, {13, "dummy"},    {14, "css"},      {16, "filebox"},
    {17, "html"},    {18, "xsl"},     {19, "text"},        {20, "editarea"}, {21, "richtext"}, {22, "image"},
    {29, "grtext"},  {23, "listbox"}, {24, "radiobutton"}, {25, "checkbox"}, {26, "combobox"}, {27, "button"},
    {10, "group"},   {28, "action"},  {9, "datasrc"},      {30, "object"},
};
static_assert(std::size(kElementKinds) == 28);

struct WordBit {
  std::string_view Word;
  int Bit;
};

constexpr WordBit kPropertyWords[] = {
    {"hi", pfHidden},
    {"hid", pfHidden},
    {"hidden", pfHidden},
    {"-hi", pfNotHidden},
    {"-hid", pfNotHidden},
    {"-hidden", pfNotHidden},
    {"ro", pfReadOnly},
    {"readonly", pfReadOnly},
    {"-ro", pfNotReadOnly},
    {"-readonly", pfNotReadOnly},
    {"req", pfRequired},
    {"required", pfRequired},
    {"mul", pfMultipleInstance},
    {"multipleinstance", pfMultipleInstance},
};

constexpr WordBit kDesignWords[] = {
    {"all", dfAll},
    {"nm", dfNoMove},
    {"nomove", dfNoMove},
    {"ns", dfNoSize},
    {"nosize", dfNoSize},
    {"ll", dfLockLeft},
    {"lockleft", dfLockLeft},
    {"lt", dfLockTop},
    {"locktop", dfLockTop},
    {"lh", dfLockHeight},
    {"lockheight", dfLockHeight},
    {"lw", dfLockWidth},
    {"lockwidth", dfLockWidth},
    {"-nd", dfDeletable},
    {"-nodelete", dfDeletable},
    {"nd", dfNoDelete},
    {"nodelete", dfNoDelete},
    {"-nl", dfSelectable},
    {"-noselect", dfSelectable},
    {"nl", dfNoSelect},
    {"noselect", dfNoSelect},
    {"ro", dfReadOnly},
    {"readonly", dfReadOnly},
    {"-ro", dfNotReadOnly},
    {"-readonly", dfNotReadOnly},
    {"add", dfAddChild},
    {"addchild", dfAddChild},
    {"-nc", dfAddChild},
    {"-nonewchild", dfAddChild},
    {"-noaddchild", dfAddChild},
    {"-add", dfNoAddChild},
    {"-addchild", dfNoAddChild},
    {"nc", dfNoAddChild},
    {"nonewchild", dfNoAddChild},
    {"noaddchild", dfNoAddChild},
};

// The word written for each element rule bit.
constexpr WordBit kDesignWritten[] = {
    {"all", dfAll},       {"nm", dfNoMove},    {"ns", dfNoSize},       {"ll", dfLockLeft},  {"lt", dfLockTop},
    {"lh", dfLockHeight}, {"lw", dfLockWidth}, {"-nd", dfDeletable},   {"nd", dfNoDelete},  {"-nl", dfSelectable},
    {"nl", dfNoSelect},   {"ro", dfReadOnly},  {"-ro", dfNotReadOnly}, {"-nc", dfAddChild}, {"nc", dfNoAddChild},
};

// From the CSS colour keywords (#RRGGBB) to $00BBGGRR.
constexpr TColor Rgb(std::uint32_t rrggbb) {
  return static_cast<TColor>(((rrggbb & 0xFF) << 16) | (rrggbb & 0xFF00) | ((rrggbb >> 16) & 0xFF));
}

// The 140 keywords in alphabetical order; of each gray/grey pair the form kept here is the one
// written, and the other spelling follows in kColorAliases. Aqua comes before cyan and fuchsia
// before magenta, so those are the names written for their values.
constexpr THtmlColor kColorNames[] = {
    {"aliceblue", Rgb(0xF0F8FF)},
    {"antiquewhite", Rgb(0xFAEBD7)},
    {"aqua", Rgb(0x00FFFF)},
    {"aquamarine", Rgb(0x7FFFD4)},
    {"azure", Rgb(0xF0FFFF)},
    {"beige", Rgb(0xF5F5DC)},
    {"bisque", Rgb(0xFFE4C4)},
    {"black", Rgb(0x000000)},
    {"blanchedalmond", Rgb(0xFFEBCD)},
    {"blue", Rgb(0x0000FF)},
    {"blueviolet", Rgb(0x8A2BE2)},
    {"brown", Rgb(0xA52A2A)},
    {"burlywood", Rgb(0xDEB887)},
    {"cadetblue", Rgb(0x5F9EA0)},
    {"chartreuse", Rgb(0x7FFF00)},
    {"chocolate", Rgb(0xD2691E)},
    {"coral", Rgb(0xFF7F50)},
    {"cornflowerblue", Rgb(0x6495ED)},
    {"cornsilk", Rgb(0xFFF8DC)},
    {"crimson", Rgb(0xDC143C)},
    {"cyan", Rgb(0x00FFFF)},
    {"darkblue", Rgb(0x00008B)},
    {"darkcyan", Rgb(0x008B8B)},
    {"darkgoldenrod", Rgb(0xB8860B)},
    {"darkgray", Rgb(0xA9A9A9)},
    {"darkgreen", Rgb(0x006400)},
    {"darkkhaki", Rgb(0xBDB76B)},
    {"darkmagenta", Rgb(0x8B008B)},
    {"darkolivegreen", Rgb(0x556B2F)},
    {"darkorange", Rgb(0xFF8C00)},
    {"darkorchid", Rgb(0x9932CC)},
    {"darkred", Rgb(0x8B0000)},
    {"darksalmon", Rgb(0xE9967A)},
    {"darkseagreen", Rgb(0x8FBC8F)},
    {"darkslateblue", Rgb(0x483D8B)},
    {"darkslategray", Rgb(0x2F4F4F)},
    {"darkturquoise", Rgb(0x00CED1)},
    {"darkviolet", Rgb(0x9400D3)},
    {"deeppink", Rgb(0xFF1493)},
    {"deepskyblue", Rgb(0x00BFFF)},
    {"dimgray", Rgb(0x696969)},
    {"dodgerblue", Rgb(0x1E90FF)},
    {"firebrick", Rgb(0xB22222)},
    {"floralwhite", Rgb(0xFFFAF0)},
    {"forestgreen", Rgb(0x228B22)},
    {"fuchsia", Rgb(0xFF00FF)},
    {"gainsboro", Rgb(0xDCDCDC)},
    {"ghostwhite", Rgb(0xF8F8FF)},
    {"gold", Rgb(0xFFD700)},
    {"goldenrod", Rgb(0xDAA520)},
    {"gray", Rgb(0x808080)},
    {"green", Rgb(0x008000)},
    {"greenyellow", Rgb(0xADFF2F)},
    {"honeydew", Rgb(0xF0FFF0)},
    {"hotpink", Rgb(0xFF69B4)},
    {"indianred", Rgb(0xCD5C5C)},
    {"indigo", Rgb(0x4B0082)},
    {"ivory", Rgb(0xFFFFF0)},
    {"khaki", Rgb(0xF0E68C)},
    {"lavender", Rgb(0xE6E6FA)},
    {"lavenderblush", Rgb(0xFFF0F5)},
    {"lawngreen", Rgb(0x7CFC00)},
    {"lemonchiffon", Rgb(0xFFFACD)},
    {"lightblue", Rgb(0xADD8E6)},
    {"lightcoral", Rgb(0xF08080)},
    {"lightcyan", Rgb(0xE0FFFF)},
    {"lightgoldenrodyellow", Rgb(0xFAFAD2)},
    {"lightgreen", Rgb(0x90EE90)},
    {"lightgrey", Rgb(0xD3D3D3)},
    {"lightpink", Rgb(0xFFB6C1)},
    {"lightsalmon", Rgb(0xFFA07A)},
    {"lightseagreen", Rgb(0x20B2AA)},
    {"lightskyblue", Rgb(0x87CEFA)},
    {"lightslategrey", Rgb(0x778899)},
    {"lightsteelblue", Rgb(0xB0C4DE)},
    {"lightyellow", Rgb(0xFFFFE0)},
    {"lime", Rgb(0x00FF00)},
    {"limegreen", Rgb(0x32CD32)},
    {"linen", Rgb(0xFAF0E6)},
    {"magenta", Rgb(0xFF00FF)},
    {"maroon", Rgb(0x800000)},
    {"mediumaquamarine", Rgb(0x66CDAA)},
    {"mediumblue", Rgb(0x0000CD)},
    {"mediumorchid", Rgb(0xBA55D3)},
    {"mediumpurple", Rgb(0x9370DB)},
    {"mediumseagreen", Rgb(0x3CB371)},
    {"mediumslateblue", Rgb(0x7B68EE)},
    {"mediumspringgreen", Rgb(0x00FA9A)},
    {"mediumturquoise", Rgb(0x48D1CC)},
    {"mediumvioletred", Rgb(0xC71585)},
    {"midnightblue", Rgb(0x191970)},
    {"mintcream", Rgb(0xF5FFFA)},
    {"mistyrose", Rgb(0xFFE4E1)},
    {"moccasin", Rgb(0xFFE4B5)},
    {"navajowhite", Rgb(0xFFDEAD)},
    {"navy", Rgb(0x000080)},
    {"oldlace", Rgb(0xFDF5E6)},
    {"olive", Rgb(0x808000)},
    {"olivedrab", Rgb(0x6B8E23)},
    {"orange", Rgb(0xFFA500)},
    {"orangered", Rgb(0xFF4500)},
    {"orchid", Rgb(0xDA70D6)},
    {"palegoldenrod", Rgb(0xEEE8AA)},
    {"palegreen", Rgb(0x98FB98)},
    {"paleturquoise", Rgb(0xAFEEEE)},
    {"palevioletred", Rgb(0xDB7093)},
    {"papayawhip", Rgb(0xFFEFD5)},
    {"peachpuff", Rgb(0xFFDAB9)},
    {"peru", Rgb(0xCD853F)},
    {"pink", Rgb(0xFFC0CB)},
    {"plum", Rgb(0xDDA0DD)},
    {"powderblue", Rgb(0xB0E0E6)},
    {"purple", Rgb(0x800080)},
    {"red", Rgb(0xFF0000)},
    {"rosybrown", Rgb(0xBC8F8F)},
    {"royalblue", Rgb(0x4169E1)},
    {"saddlebrown", Rgb(0x8B4513)},
    {"salmon", Rgb(0xFA8072)},
    {"sandybrown", Rgb(0xF4A460)},
    {"seagreen", Rgb(0x2E8B57)},
    {"seashell", Rgb(0xFFF5EE)},
    {"sienna", Rgb(0xA0522D)},
    {"silver", Rgb(0xC0C0C0)},
    {"skyblue", Rgb(0x87CEEB)},
    {"slateblue", Rgb(0x6A5ACD)},
    {"slategray", Rgb(0x708090)},
    {"snow", Rgb(0xFFFAFA)},
    {"springgreen", Rgb(0x00FF7F)},
    {"steelblue", Rgb(0x4682B4)},
    {"tan", Rgb(0xD2B48C)},
    {"teal", Rgb(0x008080)},
    {"thistle", Rgb(0xD8BFD8)},
    {"tomato", Rgb(0xFF6347)},
    {"turquoise", Rgb(0x40E0D0)},
    {"violet", Rgb(0xEE82EE)},
    {"wheat", Rgb(0xF5DEB3)},
    {"white", Rgb(0xFFFFFF)},
    {"whitesmoke", Rgb(0xF5F5F5)},
    {"yellow", Rgb(0xFFFF00)},
    {"yellowgreen", Rgb(0x9ACD32)},
    // Read only: the other spellings, and the misspelt keyword older files hold.
    {"darkgrey", Rgb(0xA9A9A9)},
    {"darkslategrey", Rgb(0x2F4F4F)},
    {"dimgrey", Rgb(0x696969)},
    {"grey", Rgb(0x808080)},
    {"lightgray", Rgb(0xD3D3D3)},
    {"lightslategray", Rgb(0x778899)},
    {"slategrey", Rgb(0x708090)},
    {"mediumspringgree", Rgb(0x00FA9A)},
};
constexpr std::size_t kColorKeywordCount = 140;
static_assert(std::size(kColorNames) == kColorKeywordCount + 8);

struct IdentColor {
  const char* Ident;
  TColor Value;
};

// Standard colours, then the system colours as a classic light desktop theme paints them.
constexpr IdentColor kColorIdents[] = {
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clLtGray", 0xC0C0C0},
    {"clDkGray", 0x808080},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clNone", clNone},
    {"clDefault", clDefault},
    {"clScrollBar", Rgb(0xD4D0C8)},
    {"clBackground", Rgb(0x3A6EA5)},
    {"clActiveCaption", Rgb(0x0A246A)},
    {"clInactiveCaption", Rgb(0x808080)},
    {"clMenu", Rgb(0xD4D0C8)},
    {"clWindow", Rgb(0xFFFFFF)},
    {"clWindowFrame", Rgb(0x000000)},
    {"clMenuText", Rgb(0x000000)},
    {"clWindowText", Rgb(0x000000)},
    {"clCaptionText", Rgb(0xFFFFFF)},
    {"clActiveBorder", Rgb(0xD4D0C8)},
    {"clInactiveBorder", Rgb(0xD4D0C8)},
    {"clAppWorkSpace", Rgb(0x808080)},
    {"clHighlight", Rgb(0x0A246A)},
    {"clHighlightText", Rgb(0xFFFFFF)},
    {"clBtnFace", Rgb(0xD4D0C8)},
    {"clBtnShadow", Rgb(0x808080)},
    {"clGrayText", Rgb(0x808080)},
    {"clBtnText", Rgb(0x000000)},
    {"clInactiveCaptionText", Rgb(0xD4D0C8)},
    {"clBtnHighlight", Rgb(0xFFFFFF)},
    {"cl3DDkShadow", Rgb(0x404040)},
    {"cl3DLight", Rgb(0xD4D0C8)},
    {"clInfoText", Rgb(0x000000)},
    {"clInfoBk", Rgb(0xFFFFE1)},
    {"clHotLight", Rgb(0x000080)},
    {"clGradientActiveCaption", Rgb(0xA6CAF0)},
    {"clGradientInactiveCaption", Rgb(0xC0C0C0)},
    {"clMenuHighlight", Rgb(0x0A246A)},
    {"clMenuBar", Rgb(0xD4D0C8)},
};

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int WordBitOf(std::span<const WordBit> table, std::string_view word) {
  for (const WordBit& w : table)
    if (word == w.Word) return w.Bit;
  return 0;
}

template <class Set>
Set ParseFlags(std::string_view text, std::span<const WordBit> table) {
  Set set = 0;
  const std::string trimmed = Trim(text);
  if (trimmed.empty()) return set;
  TItemParser p(trimmed, ',');
  while (!p.Eof()) set |= static_cast<Set>(Set{1} << WordBitOf(table, p.Next()));
  return set;
}

}  // namespace

int PropertyTypeFromName(std::string_view name) {
  for (const CodeName& r : kPropertyTypes)
    if (name == r.Name) return r.Code;
  return 0;
}

std::string PropertyTypeName(int code) {
  for (const CodeName& r : kPropertyTypes)
    if (r.Code == code) return std::string(r.Name);
  return {};
}

int PropertyFlagFromWord(std::string_view word) {
  return WordBitOf(kPropertyWords, word);
}

std::uint16_t ParsePropertyFlags(std::string_view text) {
  return ParseFlags<std::uint16_t>(text, kPropertyWords);
}

std::string PropertyFlagsToText(std::uint16_t flags, bool exclusive) {
  auto has = [flags](int bit) { return (flags & (1u << bit)) != 0; };
  std::string s;
  if (exclusive) {
    if (has(pfNotHidden))
      s += "-hid,";
    else if (has(pfHidden))
      s += "hid,";
    if (has(pfNotReadOnly))
      s += "-ro,";
    else if (has(pfReadOnly))
      s += "ro,";
  } else {
    if (has(pfNotHidden)) s += "-hid,";
    if (has(pfHidden)) s += "hid,";
    if (has(pfNotReadOnly)) s += "-ro,";
    if (has(pfReadOnly)) s += "ro,";
  }
  if (has(pfRequired)) s += "req,";
  if (has(pfMultipleInstance)) s += "mul,";
  return DropLastChar(s);
}

int DesignFlagFromWord(std::string_view word) {
  return WordBitOf(kDesignWords, word);
}

std::string DesignFlagWord(int bit) {
  for (const WordBit& w : kDesignWritten)
    if (w.Bit == bit) return std::string(w.Word);
  return {};
}

std::uint32_t ParseDesignFlags(std::string_view text) {
  return ParseFlags<std::uint32_t>(text, kDesignWords);
}

std::string DesignFlagsToText(std::uint32_t flags) {
  std::string s;
  for (int bit = 0; bit < 32; ++bit) {
    if ((flags & (1u << bit)) == 0) continue;
    std::string w = DesignFlagWord(bit);
    if (!w.empty()) s += w + ",";
  }
  return DropLastChar(s);
}

std::string ElementKindName(int code) {
  for (const CodeName& r : kElementKinds)
    if (r.Code == code) return std::string(r.Name);
  return {};
}

int ElementKindFromName(std::string_view name) {
  for (const CodeName& r : kElementKinds)
    if (name == r.Name) return r.Code;
  return 0;
}

std::span<const THtmlColor> HtmlColorTable() {
  return std::span<const THtmlColor>(kColorNames, kColorKeywordCount);
}

std::span<const THtmlColor> HtmlColorNames() {
  return kColorNames;
}

bool HtmlColorFromName(std::string_view name, TColor& color) {
  for (const THtmlColor& c : kColorNames)
    if (SameText(name, c.Name)) {
      color = c.Value;
      return true;
    }
  return false;
}

std::string HtmlColorNameOf(TColor color) {
  for (const THtmlColor& c : HtmlColorTable())
    if (c.Value == color) return c.Name;
  return {};
}

bool ColorFromIdent(std::string_view ident, TColor& color) {
  for (const IdentColor& c : kColorIdents)
    if (SameText(ident, c.Ident)) {
      color = c.Value;
      return true;
    }
  return false;
}

std::string NormalizeHtmlColor(std::string_view text) {
  const std::string t = Trim(text);
  if (!t.empty() && t[0] == '#') {
    const std::string hex = Trim(std::string_view(t).substr(1));
    bool ok = hex.size() == 6;
    for (char c : hex) ok = ok && IsHexDigit(c);
    if (ok) return "$" + hex.substr(4, 2) + hex.substr(2, 2) + hex.substr(0, 2);
  }
  return std::string(text);
}

TColor ParseHtmlColor(std::string_view text) {
  const std::string t = NormalizeHtmlColor(text);
  TColor c;
  if (HtmlColorFromName(t, c)) return c;
  if (ColorFromIdent(t, c)) return c;
  std::int32_t v;
  if (TryReadInteger(t, v)) return v;
  return clNone;
}

std::string DecodeControlEscapes(std::string_view text) {
  std::string r;
  r.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    // "#0x$" HH ";" with HH from 00 to 20
    if (i + 7 <= text.size() && text[i] == '#' && text[i + 1] == '0' && (text[i + 2] == 'x' || text[i + 2] == 'X') &&
        text[i + 3] == '$' && IsHexDigit(text[i + 4]) && IsHexDigit(text[i + 5]) && text[i + 6] == ';') {
      const int code = ToIntDef("$" + std::string(text.substr(i + 4, 2)), 0xFF);
      if (code <= 0x20) {
        r += static_cast<char>(code);
        i += 7;
        continue;
      }
    }
    r += text[i++];
  }
  return r;
}

std::string EncodeControlEscapes(std::string_view text) {
  std::string r;
  r.reserve(text.size());
  for (char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (code <= 0x20)
      r += Format("#0x$%.2X;", static_cast<unsigned>(code));
    else
      r += c;
  }
  return r;
}

TBoxRec MakeBoxRec(int a, int b, int c, int d) {
  return TBoxRec{b, a, c < 0 ? 0 : c, d < 0 ? 0 : d};
}

}  // namespace qx
