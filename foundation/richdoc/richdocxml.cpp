/*
 * Writes a rich-text model as XML and reads such XML back. Writing walks the style sheet and then
 * the items, builds start tags from the attributes that differ from their defaults, and collects
 * everything in one output string. Reading first scans the raw text for a tag with too many
 * attributes, then pulls elements from a stream reader. Both directions share the word tables and
 * the same defaults, so an attribute the writer leaves out comes back with the value it had.
 * Loading works on a copy, which replaces the caller's data only after the whole text was read,
 * its style numbers checked and the result normalized.
 */
#include "foundation/richdoc/richdocxml.h"

#include <QByteArray>
#include <QXmlStreamReader>
#include <optional>

#include "foundation/colorutils.h"
#include "foundation/eventlog.h"
#include "foundation/format.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "foundation/xmltext.h"

namespace qx {

namespace {

constexpr int kWarning = 2;

// Pairs an XML word with an enum value. The writer looks a row up by value and the reader by text,
// so one row serves both directions, and changing a word here makes texts that were stored with
// the old one unreadable for that attribute.
struct Word {
  const char* text;
  int value;
};

constexpr Word kAlignWords[] = {{"left", raLeft}, {"right", raRight}, {"center", raCenter}, {"justify", raJustify}};
constexpr Word kBorderWords[] = {{"none", 0},   {"single", 1},      {"double", 2},
                                 {"triple", 3}, {"thickinside", 4}, {"thickoutside", 5}};
constexpr Word kListTypeWords[] = {{"bullet", ltBullet},         {"picture", ltPicture},
                                   {"imagelist", ltImageList},   {"decimal", ltDecimal},
                                   {"loweralpha", ltLowerAlpha}, {"upperalpha", ltUpperAlpha},
                                   {"lowerroman", ltLowerRoman}, {"upperroman", ltUpperRoman}};
constexpr Word kVAlignWords[] = {{"baseline", vaBaseline}, {"middle", vaMiddle}, {"top", vaTop}, {"bottom", vaBottom}};
constexpr Word kTableBorderWords[] = {{"raised", tbRaised},
                                      {"lowered", tbLowered},
                                      {"color", tbColor},
                                      {"raisedcolor", tbRaisedColor},
                                      {"loweredcolor", tbLoweredColor}};
constexpr Word kCellVAlignWords[] = {
    {"top", cvTop}, {"middle", cvMiddle}, {"bottom", cvBottom}, {"default", cvDefault}};

// The class library's names of the system colours, by index.
constexpr const char* kSystemColorNames[] = {"clScrollBar",
                                             "clBackground",
                                             "clActiveCaption",
                                             "clInactiveCaption",
                                             "clMenu",
                                             "clWindow",
                                             "clWindowFrame",
                                             "clMenuText",
                                             "clWindowText",
                                             "clCaptionText",
                                             "clActiveBorder",
                                             "clInactiveBorder",
                                             "clAppWorkSpace",
                                             "clHighlight",
                                             "clHighlightText",
                                             "clBtnFace",
                                             "clBtnShadow",
                                             "clGrayText",
                                             "clBtnText",
                                             "clInactiveCaptionText",
                                             "clBtnHighlight",
                                             "cl3DDkShadow",
                                             "cl3DLight",
                                             "clInfoText",
                                             "clInfoBk",
                                             nullptr,
                                             "clHotLight",
                                             "clGradientActiveCaption",
                                             "clGradientInactiveCaption",
                                             "clMenuHighlight",
                                             "clMenuBar"};
// A name's position in the table is the low byte of its colour value, so entries may not be moved
// or removed. The null entry holds position 25, which has no name, and keeps clHotLight at 26.
constexpr int kSystemColorCount = static_cast<int>(std::size(kSystemColorNames));

// Picks the first form that fits: the word "none", a hex text for plain values up to 0xFFFFFF, a
// system colour name, and last the raw number. ReadColor has a branch for each of these, so a new
// form needs a change in both.
std::string ColorText(TColor c) {
  if (c == clNone) return "none";
  if (c >= 0 && c <= 0xFFFFFF) return ColorToHexText(c);
  const int index = c & 0xFF;
  // Clearing the low byte must leave exactly the system colour mark; the low byte is then the
  // table index. An index past the table or at its null entry falls through to the raw number.
  if ((c & ~0xFF) == clSystemColor && index < kSystemColorCount && kSystemColorNames[index])
    return kSystemColorNames[index];
  // The cast takes the bit pattern as unsigned, so a negative value comes out as eight hex digits;
  // -2 would give $FFFFFFFE.
  return Format("$%.8X", static_cast<std::uint32_t>(c));
}

// Tries the forms in turn and answers false when none fits. System names are tried before numbers,
// and the HTML colour names come last.
bool ReadColor(const std::string& text, TColor& c) {
  const std::string t = Trim(text);
  if (SameText(t, "none")) {
    c = clNone;
    return true;
  }
  if (t.size() == 7 && t[0] == '#') {
    std::int32_t rgb;
    if (!TryReadInteger("$" + t.substr(1), rgb)) return false;
    // The text has red first, while TColor keeps red in the low byte, so the outer bytes change
    // places and green stays. "#FF8000" is read as 0xFF8000 and becomes 0x0080FF.
    c = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
    return true;
  }
  for (int i = 0; i < kSystemColorCount; ++i)
    if (kSystemColorNames[i] && SameText(t, kSystemColorNames[i])) {
      c = clSystemColor | i;
      return true;
    }
  std::int32_t v;
  if (TryReadInteger(t, v)) {
    c = v;
    return true;
  }
  return HtmlColorFromName(t, c);
}

// Null when no row has the value, so callers must test the result before they make a string of it.
const char* WordOf(std::span<const Word> words, int value) {
  for (const Word& w : words)
    if (w.value == value) return w.text;
  return nullptr;
}

// The letters come in the fixed order l, t, r, b because callers compare the result with "ltrb" to
// leave out the default. Left and bottom alone give "lb".
std::string SidesText(bool l, bool t, bool r, bool b) {
  std::string s;
  if (l) s += 'l';
  if (t) s += 't';
  if (r) s += 'r';
  if (b) s += 'b';
  return s.empty() ? "none" : s;
}

// --- writing --------------------------------------------------------------

// Markup text: the characters of XML escaped, control characters that XML cannot
// hold dropped, and the '#' of "#0x$" written as a reference so that the
// control escapes of the stream form never meet one in the text.
std::string Escape(std::string_view raw, bool attribute) {
  // The conversion comes before the escaping, so the loop sees UTF-8 and the characters it
  // replaces are all single bytes.
  const std::string s = EightBitToUtf8(raw);
  std::string r;
  r.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    switch (c) {
      case '&': r += "&amp;"; break;
      case '<': r += "&lt;"; break;
      case '>': r += "&gt;"; break;
      case '"': r += attribute ? "&quot;" : "\""; break;
      // An XML parser turns a raw tab in an attribute value into a space, so there it is written
      // as a reference. In element text it survives as it is.
      case '\t': r += attribute ? "&#9;" : "\t"; break;
      // Line ends are references in text too. A raw carriage return would be read back as a line
      // feed, and a raw line feed would break the single line that unindented output promises.
      case '\n': r += "&#10;"; break;
      case '\r': r += "&#13;"; break;
      case '#':
        // The bound keeps the look-ahead inside the string. "#0x$41;" in the text becomes
        // "&#35;0x$41;", which the XML reader turns back into the original, while any other '#'
        // stays as it is.
        r += (i + 3 < s.size() && s[i + 1] == '0' && (s[i + 2] == 'x' || s[i + 2] == 'X') && s[i + 3] == '$') ? "&#35;"
                                                                                                              : "#";
        break;
      default:
        // Bytes from 0x80 up belong to UTF-8 sequences and must pass. Without the cast they would
        // be negative where char is signed, and would be dropped as control characters.
        if (static_cast<unsigned char>(c) >= 0x20) r += c;
    }
  }
  return r;
}

// One start tag being built: attributes are added only when they differ from their default.
class Tag {
public:
  // The text is left without its closing bracket, since XmlOut decides between ">" and "/>". The
  // name is kept as a pointer, so it must outlive the tag; string literals do.
  explicit Tag(const char* name) : name_(name), text_(std::string("<") + name) {}
  const char* Name() const { return name_; }
  const std::string& Text() const { return text_; }

  // The default given here must be the one the reader falls back to for a missing attribute, or a
  // value that is left out would come back changed. The same holds for the other typed setters.
  Tag& Str(const char* name, const std::string& value, const std::string& def = {}) {
    if (value != def) Put(name, value);
    return *this;
  }
  Tag& Int(const char* name, int value, int def) {
    if (value != def) Put(name, std::to_string(value));
    return *this;
  }
  Tag& Bool(const char* name, bool value, bool def) {
    if (value != def) Put(name, value ? "true" : "false");
    return *this;
  }
  Tag& Color(const char* name, TColor value, TColor def) {
    if (value != def) Put(name, ColorText(value));
    return *this;
  }
  Tag& Enum(const char* name, std::span<const Word> words, int value, int def) {
    if (value == def) return *this;
    const char* w = WordOf(words, value);
    Put(name, w ? std::string(w) : std::to_string(value));
    return *this;
  }
  // Adds the attribute whatever its value. It is called directly where presence itself carries
  // meaning, as for a checkpoint with an empty name or a list start equal to the usual one.
  void Put(const char* name, const std::string& value) {
    text_ += ' ';
    text_ += name;
    text_ += "=\"";
    text_ += Escape(value, true);
    text_ += '"';
  }

private:
  const char* name_;
  std::string text_;
};

// Appends finished tags to one string. Begin and End must come in pairs, because the depth they
// keep sets the indentation; End takes the name again and does not check it against the open
// element.
class XmlOut {
public:
  explicit XmlOut(bool indent) : indent_(indent) {}
  // Moves the buffer out, so it belongs at the very end of writing.
  std::string Take() { return std::move(out_); }

  void Begin(const Tag& tag) {
    Line(tag.Text() + ">");
    ++depth_;
  }
  void End(const char* name) {
    --depth_;
    Line(std::string("</") + name + ">");
  }
  void Empty(const Tag& tag) { Line(tag.Text() + "/>"); }
  // Start tag, text and end tag go out as one line, so indentation never adds white space to the
  // content. Empty text becomes a short tag, which ReadText reads back as an empty string.
  void WithText(const Tag& tag, std::string_view text) {
    if (text.empty())
      Empty(tag);
    else
      Line(tag.Text() + ">" + Escape(text, false) + "</" + tag.Name() + ">");
  }

private:
  void Line(const std::string& s) {
    if (indent_) {
      // The break goes before a line instead of after it, so the output neither starts nor ends
      // with one. White space between elements is passed over by the reader's element loops, so
      // the indented and unindented forms load alike.
      if (!out_.empty()) out_ += "\r\n";
      out_.append(2 * depth_, ' ');
    }
    out_ += s;
  }
  bool indent_;
  int depth_ = 0;
  std::string out_;
};

// The defaults, taken from a fresh style or given as literals, mirror those in ReadTextStyle.
// Changing one side alone would give another meaning to texts already stored, because a default is
// not written down anywhere in them.
void WriteTextStyle(XmlOut& out, const TRichTextStyle& s) {
  const TRichTextStyle d;
  Tag t("textstyle");
  // The name is compared with the empty string and not with the fresh style's name, since reading
  // also falls back to an empty name.
  t.Str("name", s.StyleName)
      .Str("font", s.FontName, d.FontName)
      .Int("size", s.Size, d.Size)
      .Color("color", s.Color, d.Color)
      .Color("backcolor", s.BackColor, d.BackColor)
      .Bool("bold", s.Bold, false)
      .Bool("italic", s.Italic, false)
      .Bool("underline", s.Underline, false)
      .Bool("strikeout", s.StrikeOut, false)
      .Bool("jump", s.Jump, false)
      .Int("next", s.NextStyleNo, -1)
      .Int("charspacing", s.CharSpacing, 0)
      .Bool("standard", s.Standard, true)
      .Bool("unicode", s.Unicode, true);
  out.Empty(t);
}

void WriteParaStyle(XmlOut& out, const TRichParaStyle& s) {
  const TRichParaStyle d;
  Tag t("parastyle");
  t.Str("name", s.StyleName)
      .Enum("align", kAlignWords, s.Alignment, d.Alignment)
      .Int("firstindent", s.FirstIndent, 0)
      .Int("leftindent", s.LeftIndent, 0)
      .Int("rightindent", s.RightIndent, 0)
      .Int("spacebefore", s.SpaceBefore, 0)
      .Int("spaceafter", s.SpaceAfter, 0)
      .Int("linespacing", s.LineSpacing, d.LineSpacing)
      .Color("backcolor", s.BackColor, d.BackColor)
      .Bool("nowrap", s.NoWrap, false)
      .Bool("readonly", s.ReadOnly, false)
      .Bool("protect", s.StyleProtect, false)
      .Bool("standard", s.Standard, true);
  // A border equal to the default needs no child element, so the style stays a single empty tag,
  // and ReadParaStyle leaves the border as its new style starts with it.
  if (s.Border == d.Border) {
    out.Empty(t);
    return;
  }
  out.Begin(t);
  const TRichBorder& b = s.Border;
  Tag bt("border");
  bt.Enum("style", kBorderWords, b.Style, d.Border.Style)
      .Color("color", b.Color, d.Border.Color)
      .Int("width", b.Width, d.Border.Width)
      .Int("innerwidth", b.InternalWidth, d.Border.InternalWidth)
      .Str("sides", SidesText(b.VisibleLeft, b.VisibleTop, b.VisibleRight, b.VisibleBottom), "ltrb")
      .Int("leftoffset", b.OffsetLeft, 0)
      .Int("topoffset", b.OffsetTop, 0)
      .Int("rightoffset", b.OffsetRight, 0)
      .Int("bottomoffset", b.OffsetBottom, 0);
  out.Empty(bt);
  out.End("parastyle");
}

void WriteListStyle(XmlOut& out, const TRichListStyle& s) {
  Tag t("liststyle");
  t.Str("name", s.StyleName).Bool("standard", s.Standard, true);
  if (s.Levels.empty()) {
    out.Empty(t);
    return;
  }
  out.Begin(t);
  const TRichListLevel d;
  // Levels carry no number of their own: their order in the element is their order in the list,
  // and the reader appends them in that order. Even a level made up of defaults must therefore be
  // written, as an empty tag.
  for (const TRichListLevel& l : s.Levels) {
    Tag lt("level");
    lt.Enum("type", kListTypeWords, l.ListType, d.ListType)
        .Str("format", l.FormatString, d.FormatString)
        .Int("markerindent", l.MarkerIndent, d.MarkerIndent)
        .Int("leftindent", l.LeftIndent, d.LeftIndent)
        .Int("firstindent", l.FirstIndent, d.FirstIndent)
        .Enum("markeralign", kAlignWords, l.MarkerAlignment, d.MarkerAlignment)
        .Str("font", l.FontName, d.FontName)
        .Int("size", l.FontSize, d.FontSize)
        .Color("color", l.FontColor, d.FontColor)
        .Int("charset", l.Charset, d.Charset)
        .Int("start", l.StartFrom, d.StartFrom)
        .Str("picture", l.PictureName)
        .Int("image", l.ImageIndex, d.ImageIndex);
    out.Empty(lt);
  }
  out.End("liststyle");
}

// Declared early because the calls form a circle: a document writes items, a table item writes
// cells, and a cell writes a document again.
void WriteDocument(XmlOut& out, const TRichDocument& doc);

void CommonAttributes(Tag& t, const TRichItem& item) {
  t.Str("tag", item.Tag);
  if (item.Checkpoint) {
    // Put is used so that a checkpoint with an empty name still leaves its attribute; the reader
    // creates a checkpoint only when it finds this one. The tag and event attributes are written
    // only beside it.
    t.Put("checkpoint", item.Checkpoint->Name);
    t.Str("checkpointtag", item.Checkpoint->Tag).Bool("checkpointevent", item.Checkpoint->RaiseEvent, false);
  }
}

// The tag arrives with its name and common attributes already in it. This adds the table's own
// settings and then writes the element, so nothing can be added to the tag afterwards.
void WriteTable(XmlOut& out, const TRichTableItem& table, Tag& t) {
  const TRichTableItem d;
  t.Int("width", table.BestWidth, d.BestWidth)
      .Color("color", table.Color, d.Color)
      .Enum("borderstyle", kTableBorderWords, table.BorderStyle, d.BorderStyle)
      .Int("borderwidth", table.BorderWidth, d.BorderWidth)
      .Color("bordercolor", table.BorderColor, d.BorderColor)
      .Color("borderlightcolor", table.BorderLightColor, d.BorderLightColor)
      .Int("borderhspacing", table.BorderHSpacing, d.BorderHSpacing)
      .Int("bordervspacing", table.BorderVSpacing, d.BorderVSpacing)
      .Enum("cellborderstyle", kTableBorderWords, table.CellBorderStyle, d.CellBorderStyle)
      .Int("cellborderwidth", table.CellBorderWidth, d.CellBorderWidth)
      .Color("cellbordercolor", table.CellBorderColor, d.CellBorderColor)
      .Color("cellborderlightcolor", table.CellBorderLightColor, d.CellBorderLightColor)
      .Int("cellpadding", table.CellPadding, d.CellPadding)
      .Int("cellhspacing", table.CellHSpacing, d.CellHSpacing)
      .Int("cellvspacing", table.CellVSpacing, d.CellVSpacing)
      .Str("repeatby", table.RepeatText)
      .Str("tableclass", table.TableClass);
  if (table.Rows.empty()) {
    out.Empty(t);
    return;
  }
  out.Begin(t);
  const TRichTableCell dc;
  for (const auto& row : table.Rows) {
    // A row without entries is still written, so the rows after it keep their index.
    if (row.empty()) {
      out.Empty(Tag("row"));
      continue;
    }
    out.Begin(Tag("row"));
    for (const auto& cell : row) {
      // A null entry keeps its place as an element of its own. A row of cell, null, cell thus
      // reads back with the last cell at index 2 and not at 1.
      if (!cell) {
        out.Empty(Tag("covered"));
        continue;
      }
      Tag ct("cell");
      ct.Int("colspan", cell->ColSpan, 1)
          .Int("rowspan", cell->RowSpan, 1)
          .Int("width", cell->BestWidth, 0)
          .Int("height", cell->BestHeight, 0)
          .Color("color", cell->Color, dc.Color)
          .Color("bordercolor", cell->BorderColor, dc.BorderColor)
          .Color("borderlightcolor", cell->BorderLightColor, dc.BorderLightColor)
          .Enum("valign", kCellVAlignWords, cell->VAlign, dc.VAlign)
          .Str("borders", SidesText(cell->VisibleLeft, cell->VisibleTop, cell->VisibleRight, cell->VisibleBottom),
               "ltrb");
      // A cell without items is written as a short tag. It does not come back quite the same,
      // because ReadCell gives such a cell one empty text item.
      if (cell->Document.Count() == 0) {
        out.Empty(ct);
        continue;
      }
      out.Begin(ct);
      WriteDocument(out, cell->Document);
      out.End("cell");
    }
    out.End("row");
  }
  out.End("table");
}

// Writes one item by its kind. The casts are unchecked and rely on Kind naming the real type of
// the item, so a new kind needs its case here and a matching element in ReadItem.
void WriteItem(XmlOut& out, const TRichItem& item) {
  switch (item.Kind()) {
    case rkText: {
      const auto& text = static_cast<const TRichTextItem&>(item);
      Tag t("text");
      t.Int("style", text.TextStyleNo, 0);
      CommonAttributes(t, item);
      out.WithText(t, text.Text);
      break;
    }
    case rkBreak: {
      const auto& line = static_cast<const TRichBreakItem&>(item);
      const TRichBreakItem d;
      Tag t("line");
      t.Int("width", line.Width, d.Width).Color("color", line.Color, d.Color).Int("style", line.Style, d.Style);
      CommonAttributes(t, item);
      out.Empty(t);
      break;
    }
    case rkPicture:
    // Both kinds share the same fields, so the element name alone tells them apart when reading.
    case rkHotPicture: {
      const auto& pic = static_cast<const TRichPictureItem&>(item);
      Tag t(item.Kind() == rkPicture ? "picture" : "hotpicture");
      t.Put("file", pic.FileName);
      t.Int("width", pic.Width, 0).Int("height", pic.Height, 0).Enum("valign", kVAlignWords, pic.VAlign, vaBaseline);
      CommonAttributes(t, item);
      out.Empty(t);
      break;
    }
    case rkBullet:
    case rkHotspot: {
      const auto& bullet = static_cast<const TRichBulletItem&>(item);
      Tag t(item.Kind() == rkBullet ? "bullet" : "hotspot");
      t.Int("image", bullet.ImageIndex, 0);
      // This field exists in the hotspot type only, so the cast must stay behind the test of the
      // kind.
      if (item.Kind() == rkHotspot) t.Int("hotimage", static_cast<const TRichHotspotItem&>(item).HotImageIndex, 0);
      t.Str("name", bullet.Name).Enum("valign", kVAlignWords, bullet.VAlign, vaBaseline);
      CommonAttributes(t, item);
      out.Empty(t);
      break;
    }
    case rkListMarker: {
      const auto& marker = static_cast<const TRichListMarkerItem&>(item);
      Tag t("marker");
      t.Int("list", marker.ListNo, 0).Int("level", marker.Level, 0);
      // The start value is written whenever it is in use, even when it is 1, because the reader
      // takes the presence of the attribute as UseStartFrom.
      if (marker.UseStartFrom) t.Put("start", std::to_string(marker.StartFrom));
      CommonAttributes(t, item);
      out.Empty(t);
      break;
    }
    case rkTable: {
      Tag t("table");
      // The common attributes go in before WriteTable, which closes the start tag.
      CommonAttributes(t, item);
      WriteTable(out, static_cast<const TRichTableItem&>(item), t);
      break;
    }
  }
}

// Turns the flat item list into nested paragraphs. Items A (starts a paragraph), B (same line), C
// (new line) and D (starts a paragraph) give one "p" holding A, B, "br" and C, and a second one
// holding D.
void WriteDocument(XmlOut& out, const TRichDocument& doc) {
  bool open = false;
  for (int i = 0; i < doc.Count(); ++i) {
    const TRichItem& item = doc.Item(i);
    // The first item opens a paragraph whatever its own start says, so that no item can end up
    // outside a "p".
    if (i == 0 || item.StartsParagraph()) {
      if (open) out.End("p");
      Tag p("p");
      // The paragraph style is taken from the first item of the paragraph. The numbers of the
      // items that continue it are not written, and reading gives all of them this one.
      p.Int("style", item.ParaNo, 0);
      out.Begin(p);
      open = true;
    } else if (item.Start == rsNewLine) {
      out.Empty(Tag("br"));
    }
    WriteItem(out, item);
  }
  // An empty document opened no paragraph, so there is none to close.
  if (open) out.End("p");
}

// --- reading --------------------------------------------------------------

void Warn(const std::string& text) {
  GetEventHandler()->AddEvent(text, kWarning);
}

// The attributes of one start tag, with their reading rules.
class Attrs {
public:
  // Takes the attributes and the element name from the reader's current token, so it must be made
  // while the reader stands on the start tag. The values can then be asked for after the reader
  // has moved on, as ReadItem does for tables.
  explicit Attrs(const QXmlStreamReader& x) : attrs_(x.attributes()), element_(FromQString(x.name().toString())) {}

  bool Has(const char* name) const { return attrs_.hasAttribute(QLatin1String(name)); }
  // Keeps a missing attribute apart from an empty one, which the checkpoint name depends on.
  std::optional<std::string> Get(const char* name) const {
    if (!Has(name)) return std::nullopt;
    return FromQString(attrs_.value(QLatin1String(name)).toString());
  }
  std::string Str(const char* name, const std::string& def = {}) const { return Get(name).value_or(def); }
  // A missing attribute gives the default silently, an unreadable one gives it with a warning. One
  // bad value therefore costs that setting and not the whole load; the other typed getters work
  // the same way.
  int Int(const char* name, int def) const {
    const auto v = Get(name);
    if (!v) return def;
    std::int32_t n;
    if (TryReadInteger(Trim(*v), n)) return n;
    Invalid(name, *v);
    return def;
  }
  bool Bool(const char* name, bool def) const {
    const auto v = Get(name);
    if (!v) return def;
    const std::string t = Trim(*v);
    if (SameText(t, "true") || t == "1") return true;
    if (SameText(t, "false") || t == "0") return false;
    Invalid(name, *v);
    return def;
  }
  TColor Color(const char* name, TColor def) const {
    const auto v = Get(name);
    if (!v) return def;
    TColor c;
    if (ReadColor(*v, c)) return c;
    Invalid(name, *v);
    return def;
  }
  int Enum(const char* name, std::span<const Word> words, int def) const {
    const auto v = Get(name);
    if (!v) return def;
    const std::string t = Trim(*v);
    for (const Word& w : words)
      if (SameText(t, w.text)) return w.value;
    Invalid(name, *v);
    return def;
  }
  // Sets all four flags or none of them. "lb" turns left and bottom on and top and right off; a
  // missing attribute, or one with a foreign letter, leaves the flags as the caller set them. The
  // order of the letters does not matter.
  void Sides(const char* name, bool& l, bool& t, bool& r, bool& b) const {
    const auto v = Get(name);
    if (!v) return;
    const std::string s = LowerCase(Trim(*v));
    // This must come before the letter check, which would refuse the word for its letters n, o and
    // e.
    if (s == "none") {
      l = t = r = b = false;
      return;
    }
    if (s.find_first_not_of("ltrb") != std::string::npos) {
      Invalid(name, *v);
      return;
    }
    l = s.find('l') != std::string::npos;
    t = s.find('t') != std::string::npos;
    r = s.find('r') != std::string::npos;
    b = s.find('b') != std::string::npos;
  }

private:
  void Invalid(const char* name, const std::string& value) const {
    Warn(Format("Rich text: the value \"%s\" of \"%s\" in <%s> is not valid and was ignored", value, name, element_));
  }
  QXmlStreamAttributes attrs_;
  std::string element_;
};

// The read functions start with the stream on the start tag of their element and leave it on the
// matching end tag. The element loops depend on this: stopping too early makes children look like
// siblings, and running on swallows the elements that follow.
class Reader {
public:
  explicit Reader(QXmlStreamReader& x) : x_(x) {}

  // False when the root is not "richdata"; XML errors are left in the stream reader.
  bool Read(TRichData& data) {
    if (!x_.readNextStartElement()) return false;
    if (x_.name() != QLatin1String("richdata")) {
      rootMissing_ = true;
      return false;
    }
    // A section replaces its list only when it is present. As the caller passes a copy of its own
    // data, a text without "textstyles" keeps the text styles that were there before.
    while (x_.readNextStartElement()) {
      const auto name = x_.name();
      if (name == QLatin1String("textstyles")) {
        data.Style.TextStyles.clear();
        Children("textstyle", [&] { data.Style.TextStyles.push_back(ReadTextStyle()); });
      } else if (name == QLatin1String("parastyles")) {
        data.Style.ParaStyles.clear();
        Children("parastyle", [&] { data.Style.ParaStyles.push_back(ReadParaStyle()); });
      } else if (name == QLatin1String("liststyles")) {
        data.Style.ListStyles.clear();
        Children("liststyle", [&] { data.Style.ListStyles.push_back(ReadListStyle()); });
      } else if (name == QLatin1String("document")) {
        data.Document.Clear();
        ReadDocument(data.Document);
      } else {
        Unknown();
      }
    }
    // The loop ends at the root's end tag and also at an XML error; only the error state tells the
    // two apart.
    return !x_.hasError();
  }
  bool RootMissing() const { return rootMissing_; }

private:
  // Skipping runs to the element's own end tag, so the calling loop goes on with the next sibling.
  void Unknown() {
    Warn(Format("Rich text: unknown element <%s> skipped", FromQString(x_.name().toString())));
    x_.skipCurrentElement();
  }

  // Reads the child elements named Name with Read (which consumes each), skipping others.
  template <class F>
  void Children(const char* name, F&& read) {
    // The call answers false at the parent's end tag or at an error. When this loop is done, the
    // parent is consumed as well, and nothing may read on for it.
    while (x_.readNextStartElement()) {
      if (x_.name() == QLatin1String(name))
        read();
      else
        Unknown();
    }
  }

  // Needed for an element without content too, because this is what moves the reader from the
  // start tag to the end tag.
  void Finish() {
    // An element read from its attributes alone: its content counts as unknown.
    while (x_.readNextStartElement()) Unknown();
  }

  // The fresh style supplies the fallback for font, size and colours, while the other settings
  // fall back to the literals that WriteTextStyle compares with.
  TRichTextStyle ReadTextStyle() {
    const Attrs a(x_);
    TRichTextStyle s;
    s.StyleName = a.Str("name");
    s.FontName = a.Str("font", s.FontName);
    s.Size = a.Int("size", s.Size);
    s.Color = a.Color("color", s.Color);
    s.BackColor = a.Color("backcolor", s.BackColor);
    s.Bold = a.Bool("bold", false);
    s.Italic = a.Bool("italic", false);
    s.Underline = a.Bool("underline", false);
    s.StrikeOut = a.Bool("strikeout", false);
    s.Jump = a.Bool("jump", false);
    s.NextStyleNo = a.Int("next", -1);
    s.CharSpacing = a.Int("charspacing", 0);
    s.Standard = a.Bool("standard", true);
    s.Unicode = a.Bool("unicode", true);
    Finish();
    return s;
  }

  TRichParaStyle ReadParaStyle() {
    const Attrs a(x_);
    TRichParaStyle s;
    s.StyleName = a.Str("name");
    s.Alignment = a.Enum("align", kAlignWords, s.Alignment);
    s.FirstIndent = a.Int("firstindent", 0);
    s.LeftIndent = a.Int("leftindent", 0);
    s.RightIndent = a.Int("rightindent", 0);
    s.SpaceBefore = a.Int("spacebefore", 0);
    s.SpaceAfter = a.Int("spaceafter", 0);
    s.LineSpacing = a.Int("linespacing", s.LineSpacing);
    s.BackColor = a.Color("backcolor", s.BackColor);
    s.NoWrap = a.Bool("nowrap", false);
    s.ReadOnly = a.Bool("readonly", false);
    s.StyleProtect = a.Bool("protect", false);
    s.Standard = a.Bool("standard", true);
    // Looking for the border also reads the style to its end tag, so no Finish follows for the
    // style itself. The inner Finish is for the border element.
    Children("border", [&] {
      const Attrs b(x_);
      TRichBorder& d = s.Border;
      d.Style = b.Enum("style", kBorderWords, d.Style);
      d.Color = b.Color("color", d.Color);
      d.Width = b.Int("width", d.Width);
      d.InternalWidth = b.Int("innerwidth", d.InternalWidth);
      b.Sides("sides", d.VisibleLeft, d.VisibleTop, d.VisibleRight, d.VisibleBottom);
      d.OffsetLeft = b.Int("leftoffset", 0);
      d.OffsetTop = b.Int("topoffset", 0);
      d.OffsetRight = b.Int("rightoffset", 0);
      d.OffsetBottom = b.Int("bottomoffset", 0);
      Finish();
    });
    return s;
  }

  TRichListStyle ReadListStyle() {
    const Attrs a(x_);
    TRichListStyle s;
    s.StyleName = a.Str("name");
    s.Standard = a.Bool("standard", true);
    Children("level", [&] {
      const Attrs b(x_);
      TRichListLevel l;
      l.ListType = b.Enum("type", kListTypeWords, l.ListType);
      l.FormatString = b.Str("format", l.FormatString);
      l.MarkerIndent = b.Int("markerindent", l.MarkerIndent);
      l.LeftIndent = b.Int("leftindent", l.LeftIndent);
      l.FirstIndent = b.Int("firstindent", l.FirstIndent);
      l.MarkerAlignment = b.Enum("markeralign", kAlignWords, l.MarkerAlignment);
      l.FontName = b.Str("font", l.FontName);
      l.FontSize = b.Int("size", l.FontSize);
      l.FontColor = b.Color("color", l.FontColor);
      l.Charset = b.Int("charset", l.Charset);
      l.StartFrom = b.Int("start", l.StartFrom);
      l.PictureName = b.Str("picture");
      l.ImageIndex = b.Int("image", l.ImageIndex);
      // The level is appended in the order of the elements, so its position becomes its index.
      s.Levels.push_back(l);
      Finish();
    });
    return s;
  }

  // The paragraphs of a document or a table cell.
  void ReadDocument(TRichDocument& doc) {
    Children("p", [&] { ReadParagraph(doc); });
  }

  // Rebuilds the start marks from the nesting, the reverse of WriteDocument. For a "p" holding A,
  // B, "br" and C, the items get paragraph, same line and new line as their starts. Each item
  // added resets the mark to same line.
  void ReadParagraph(TRichDocument& doc) {
    const int para = Attrs(x_).Int("style", 0);
    TRichItemStart start = rsParagraph;
    const int first = doc.Count();
    while (x_.readNextStartElement()) {
      if (x_.name() == QLatin1String("br")) {
        // A break ahead of the first item is ignored, because that item has to start the
        // paragraph. Several breaks in a row set the same mark and count as one.
        if (doc.Count() > first) start = rsNewLine;
        x_.skipCurrentElement();
        continue;
      }
      std::unique_ptr<TRichItem> item = ReadItem();
      // An unknown element gives no item and leaves the mark alone, so a break before it still
      // applies to the next item that is read.
      if (!item) continue;
      item->ParaNo = para;
      item->Start = start;
      doc.Add(std::move(item));
      start = rsSameLine;
    }
    // Compared with the count on entry and not with zero, as the document may already hold earlier
    // paragraphs.
    if (doc.Count() == first) {
      // a paragraph without items is an empty line
      auto& empty = doc.Add(std::make_unique<TRichTextItem>());
      empty.ParaNo = para;
    }
  }

  // The presence of "checkpoint" decides, even when it is empty. The tag and event attributes
  // without it have no effect.
  void ReadCommon(const Attrs& a, TRichItem& item) {
    item.Tag = a.Str("tag");
    if (const auto name = a.Get("checkpoint")) {
      TRichCheckpoint cp;
      cp.Name = *name;
      cp.Tag = a.Str("checkpointtag");
      cp.RaiseEvent = a.Bool("checkpointevent", false);
      item.Checkpoint = cp;
    }
  }

  // Builds the item for the current element and consumes the element. Null means that it was
  // unknown and skipped, or that the table nesting limit raised an error; the caller goes on in
  // both cases, and the error then ends its loop.
  std::unique_ptr<TRichItem> ReadItem() {
    const Attrs a(x_);
    // This is a view into the reader's current token, so all comparisons with it must come before
    // anything moves the reader on.
    const auto name = x_.name();
    std::unique_ptr<TRichItem> result;
    if (name == QLatin1String("text")) {
      auto text = std::make_unique<TRichTextItem>();
      text->TextStyleNo = a.Int("style", 0);
      ReadCommon(a, *text);
      // ReadText already stops on the end tag of the element, hence the direct return. The Finish
      // below would take the following siblings for content of this text and skip them.
      text->Text = ReadText();
      return text;
    }
    if (name == QLatin1String("line")) {
      auto line = std::make_unique<TRichBreakItem>();
      line->Width = a.Int("width", line->Width);
      line->Color = a.Color("color", line->Color);
      line->Style = a.Int("style", line->Style);
      result = std::move(line);
    } else if (name == QLatin1String("picture") || name == QLatin1String("hotpicture")) {
      std::unique_ptr<TRichPictureItem> pic;
      if (name == QLatin1String("picture"))
        pic = std::make_unique<TRichPictureItem>();
      else
        pic = std::make_unique<TRichHotPictureItem>();
      pic->FileName = a.Str("file");
      pic->Width = a.Int("width", 0);
      pic->Height = a.Int("height", 0);
      pic->VAlign = a.Enum("valign", kVAlignWords, vaBaseline);
      result = std::move(pic);
    } else if (name == QLatin1String("bullet") || name == QLatin1String("hotspot")) {
      std::unique_ptr<TRichBulletItem> bullet;
      if (name == QLatin1String("bullet")) {
        bullet = std::make_unique<TRichBulletItem>();
      } else {
        auto hot = std::make_unique<TRichHotspotItem>();
        // Set before the item moves into the base class pointer, which has no access to this
        // field.
        hot->HotImageIndex = a.Int("hotimage", 0);
        bullet = std::move(hot);
      }
      bullet->ImageIndex = a.Int("image", 0);
      bullet->Name = a.Str("name");
      bullet->VAlign = a.Enum("valign", kVAlignWords, vaBaseline);
      result = std::move(bullet);
    } else if (name == QLatin1String("marker")) {
      auto marker = std::make_unique<TRichListMarkerItem>();
      marker->ListNo = a.Int("list", 0);
      marker->Level = a.Int("level", 0);
      // The attribute start="1" therefore restarts the list at 1, while a marker without it has 1
      // stored but not in use. An unreadable value still counts as present and starts at 1.
      marker->UseStartFrom = a.Has("start");
      marker->StartFrom = a.Int("start", 1);
      result = std::move(marker);
    } else if (name == QLatin1String("table")) {
      // Tested before the count goes up, so exactly RICH_MAX_TABLE_DEPTH nested tables are
      // accepted and the next one fails. This bounds the recursion from table to cell to document
      // and back. The raised error ends all open loops and makes the load fail, unlike an unknown
      // element, which is skipped.
      if (tableDepth_ >= RICH_MAX_TABLE_DEPTH) {
        x_.raiseError(QStringLiteral("tables are nested deeper than %1 levels").arg(RICH_MAX_TABLE_DEPTH));
        return nullptr;
      }
      ++tableDepth_;
      auto table = ReadTable(a);
      --tableDepth_;
      // The reader is on the table's end tag by now, but the attributes were taken at the start.
      // As ReadTable has consumed the element, Finish is not called.
      ReadCommon(a, *table);
      return table;
    } else {
      Unknown();
      return nullptr;
    }
    ReadCommon(a, *result);
    Finish();
    return result;
  }

  // Collects the characters up to the element's end tag, and they may arrive in several pieces. A
  // nested element is skipped with a warning and the text around it joined: "a", an element, then
  // "c" gives "ac".
  std::string ReadText() {
    QString text;
    // The end is also reported after an XML error, so broken input cannot keep this loop running.
    while (!x_.atEnd()) {
      x_.readNext();
      if (x_.isCharacters()) {
        text += x_.text();
      } else if (x_.isStartElement()) {
        Unknown();
      } else if (x_.isEndElement()) {
        break;
      }
    }
    return FromQString(text);
  }

  // Works from the attributes the caller has taken, then reads the rows up to the table's end tag.
  // The fallbacks are those of a fresh table, the same that WriteTable compares with.
  std::unique_ptr<TRichTableItem> ReadTable(const Attrs& a) {
    auto t = std::make_unique<TRichTableItem>();
    t->BestWidth = a.Int("width", t->BestWidth);
    t->Color = a.Color("color", t->Color);
    t->BorderStyle = a.Enum("borderstyle", kTableBorderWords, t->BorderStyle);
    t->BorderWidth = a.Int("borderwidth", t->BorderWidth);
    t->BorderColor = a.Color("bordercolor", t->BorderColor);
    t->BorderLightColor = a.Color("borderlightcolor", t->BorderLightColor);
    t->BorderHSpacing = a.Int("borderhspacing", t->BorderHSpacing);
    t->BorderVSpacing = a.Int("bordervspacing", t->BorderVSpacing);
    t->CellBorderStyle = a.Enum("cellborderstyle", kTableBorderWords, t->CellBorderStyle);
    t->CellBorderWidth = a.Int("cellborderwidth", t->CellBorderWidth);
    t->CellBorderColor = a.Color("cellbordercolor", t->CellBorderColor);
    t->CellBorderLightColor = a.Color("cellborderlightcolor", t->CellBorderLightColor);
    t->CellPadding = a.Int("cellpadding", t->CellPadding);
    t->CellHSpacing = a.Int("cellhspacing", t->CellHSpacing);
    t->CellVSpacing = a.Int("cellvspacing", t->CellVSpacing);
    t->RepeatText = a.Str("repeatby");
    t->TableClass = a.Str("tableclass");
    Children("row", [&] {
      // The reference stays valid while the cells are read, since a table nested in a cell adds
      // rows to its own list and not to this one.
      auto& row = t->Rows.emplace_back();
      // A row mixes two kinds of children whose order matters, so it has a loop of its own in
      // place of Children, which takes one name.
      while (x_.readNextStartElement()) {
        if (x_.name() == QLatin1String("covered")) {
          row.push_back(nullptr);
          x_.skipCurrentElement();
        } else if (x_.name() == QLatin1String("cell")) {
          row.push_back(ReadCell());
        } else {
          Unknown();
        }
      }
    });
    return t;
  }

  std::unique_ptr<TRichTableCell> ReadCell() {
    const Attrs a(x_);
    auto cell = std::make_unique<TRichTableCell>();
    // Spans below 1 are raised to 1 without a warning, so "0" and "-3" both become 1.
    cell->ColSpan = std::max(a.Int("colspan", 1), 1);
    cell->RowSpan = std::max(a.Int("rowspan", 1), 1);
    cell->BestWidth = a.Int("width", 0);
    cell->BestHeight = a.Int("height", 0);
    cell->Color = a.Color("color", cell->Color);
    cell->BorderColor = a.Color("bordercolor", cell->BorderColor);
    cell->BorderLightColor = a.Color("borderlightcolor", cell->BorderLightColor);
    cell->VAlign = a.Enum("valign", kCellVAlignWords, cell->VAlign);
    a.Sides("borders", cell->VisibleLeft, cell->VisibleTop, cell->VisibleRight, cell->VisibleBottom);
    // Drops whatever a fresh cell starts with, so the cell holds only what the text gives it.
    cell->Document.Clear();
    ReadDocument(cell->Document);
    // A cell without paragraphs gets one empty text, so a cell that was read always has an item.
    // An empty "p" has already added one in ReadParagraph.
    if (cell->Document.Count() == 0) cell->Document.Add(std::make_unique<TRichTextItem>());
    return cell;
  }

  QXmlStreamReader& x_;
  // Set when there is a root but with another name. The XML itself is fine then and the stream
  // reader has no error to report, so the caller needs this to choose its message.
  bool rootMissing_ = false;
  int tableDepth_ = 0;  // tables open around the element being read
};

// Every list is written, an empty one too, so that reading replaces the reader's list.
template <class T, class F>
void WriteList(XmlOut& out, const char* name, const std::vector<T>& list, F&& write) {
  if (list.empty()) {
    out.Empty(Tag(name));
    return;
  }
  out.Begin(Tag(name));
  for (const T& style : list) write(out, style);
  out.End(name);
}

// Style numbers that the style sheet does not hold become 0.
void CheckStyleNumbers(TRichData& data) {
  const int texts = static_cast<int>(data.Style.TextStyles.size());
  const int paras = static_cast<int>(data.Style.ParaStyles.size());
  WalkRichItems(data.Document, [&](TRichItem& item) {
    // Valid numbers run from 0 to one less than the count: with three styles, 3 and -1 both become
    // 0. The warning is logged for each item concerned.
    if (item.ParaNo < 0 || item.ParaNo >= paras) {
      Warn(Format("Rich text: paragraph style %d does not exist; style 0 is used", item.ParaNo));
      item.ParaNo = 0;
    }
    if (item.IsText()) {
      auto& text = static_cast<TRichTextItem&>(item);
      if (text.TextStyleNo < 0 || text.TextStyleNo >= texts) {
        Warn(Format("Rich text: text style %d does not exist; style 0 is used", text.TextStyleNo));
        text.TextStyleNo = 0;
      }
    }
  });
}

}  // namespace

// The element has no XML declaration before it. The styles go out ahead of the document, but the
// reader does not depend on that order, since it checks style numbers at the end.
std::string WriteRichXml(const TRichData& data, const TRichXmlOptions& options) {
  XmlOut out(options.Indent);
  out.Begin(Tag("richdata"));
  const TRichStyleSheet& s = data.Style;
  WriteList(out, "textstyles", s.TextStyles, WriteTextStyle);
  WriteList(out, "parastyles", s.ParaStyles, WriteParaStyle);
  WriteList(out, "liststyles", s.ListStyles, WriteListStyle);
  if (data.Document.Count() == 0) {
    out.Empty(Tag("document"));
  } else {
    out.Begin(Tag("document"));
    WriteDocument(out, data.Document);
    out.End("document");
  }
  out.End("richdata");
  return out.Take();
}

namespace {

// Where a start tag has its attribute one too many, found before the XML
// reader sees the text. The scan knows just enough XML to tell start tags from
// the rest; where the text stops making sense to it, it stops, and the
// reader's own error comes at that place or before it. The position is the
// reader's: line from 1, column from 0 in UTF-16 units.
struct TCrowdedTag {
  std::string Name;
  int Line = 0;
  int Column = 0;
};

// Answers the first start tag over the limit. Nothing found means either that all tags are within
// it or that the text could not be followed to its end, so this is no check for well-formed XML.
std::optional<TCrowdedTag> FindCrowdedTag(std::string_view s) {
  const size_t n = s.size();
  size_t i = 0;
  // Moves the position behind the end mark. When the mark is missing, the position goes to the end
  // of the text and the answer is false, which stops the scan.
  const auto skipPast = [&](std::string_view end) {
    const size_t at = s.find(end, i);
    i = at == std::string_view::npos ? n : at + end.size();
    return at != std::string_view::npos;
  };
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  const auto endsName = [&](char c) { return isSpace(c) || c == '=' || c == '>' || c == '/' || c == '<'; };
  while (i < n) {
    const size_t lt = s.find('<', i);
    if (lt == std::string_view::npos) break;
    i = lt + 1;
    // Comments and CDATA sections are tested before the plain "!" case, because they may contain
    // ">" and that case would stop at the first one. The position may equal the text length here,
    // which compare allows.
    if (s.compare(i, 3, "!--") == 0) {
      if (!skipPast("-->")) break;
    } else if (s.compare(i, 8, "![CDATA[") == 0) {
      if (!skipPast("]]>")) break;
    } else if (i < n && s[i] == '?') {
      if (!skipPast("?>")) break;
    } else if (i < n && (s[i] == '!' || s[i] == '/')) {
      // A declaration (no rich text has one) or an end tag: up to its ">".
      if (!skipPast(">")) break;
    } else {
      const size_t nameAt = i;
      while (i < n && !endsName(s[i])) ++i;
      // A "<" with no name behind it, as before a space, ends the scan.
      if (i == nameAt) break;
      const std::string_view name = s.substr(nameAt, i - nameAt);
      int count = 0;
      while (true) {
        while (i < n && isSpace(s[i])) ++i;
        // At the end of the tag the outer loop searches for the next "<". Quoted values were
        // stepped over as a whole, so a ">" inside one does not end the tag early.
        if (i >= n || s[i] == '>' || s[i] == '/') break;
        const size_t attributeAt = i;
        while (i < n && !endsName(s[i])) ++i;
        while (i < n && isSpace(s[i])) ++i;
        if (i == attributeAt || i >= n || s[i] != '=') return std::nullopt;
        ++i;
        while (i < n && isSpace(s[i])) ++i;
        if (i >= n || (s[i] != '"' && s[i] != '\'')) return std::nullopt;
        // The value ends at the same kind of quote that opened it, so an apostrophe inside double
        // quotes is plain content.
        const size_t close = s.find(s[i], i + 1);
        if (close == std::string_view::npos) return std::nullopt;
        i = close + 1;
        // Counted after a complete attribute, so a tag with exactly RICH_MAX_ATTRIBUTES passes.
        // The reported place is the start of the first attribute beyond them.
        if (++count > RICH_MAX_ATTRIBUTES) {
          TCrowdedTag found;
          found.Name.assign(name);
          found.Line = 1;
          size_t lineStart = 0;
          for (size_t k = 0; k < attributeAt; ++k) {
            // CR LF, CR and LF each end a line.
            if (s[k] == '\n' || (s[k] == '\r' && (k + 1 >= n || s[k + 1] != '\n'))) {
              ++found.Line;
              lineStart = k + 1;
            }
          }
          for (size_t k = lineStart; k < attributeAt; ++k) {
            const auto c = static_cast<unsigned char>(s[k]);
            // Converts bytes to UTF-16 units: continuation bytes count nothing, and a lead byte
            // from 0xF0 up counts two, for the surrogate pair. A two-byte letter thus adds 1 and a
            // four-byte emoji adds 2.
            if ((c & 0xC0) != 0x80) found.Column += c >= 0xF0 ? 2 : 1;
          }
          return found;
        }
      }
    }
  }
  return std::nullopt;
}

}  // namespace

// Every failure logs a warning and returns before the assignment at the end, so the caller's data
// is either replaced as a whole or untouched.
bool ReadRichXml(std::string_view text, TRichData& data) {
  const std::string utf8 = EightBitToUtf8(text);
  // Runs before the stream reader is created, so a tag with too many attributes never reaches it.
  if (const std::optional<TCrowdedTag> crowded = FindCrowdedTag(utf8)) {
    Warn(Format("Rich text could not be read: <%s> has more than %d attributes (line %d, column %d)", crowded->Name,
                RICH_MAX_ATTRIBUTES, crowded->Line, crowded->Column));
    return false;
  }
  QXmlStreamReader x(QByteArray(utf8.data(), static_cast<qsizetype>(utf8.size())));
  // Starting from a copy lets style lists that the text leaves out keep their present content. The
  // document is cleared at once, so a text without one loads as an empty document.
  TRichData result = data;
  result.Document.Clear();
  Reader reader(x);
  const bool ok = reader.Read(result);
  // Tested first, because Read answers false in this case too and the stream reader has no error
  // text for it.
  if (reader.RootMissing()) {
    Warn("No root element");
    return false;
  }
  if (!ok || x.hasError()) {
    if (x.hasError())
      Warn(Format("Rich text could not be read: %s (line %d, column %d)", FromQString(x.errorString()),
                  static_cast<int>(x.lineNumber()), static_cast<int>(x.columnNumber())));
    else
      Warn("No root element");
    return false;
  }
  // Has to wait until everything is read, since style lists may follow the document. It works on
  // the copy, as does Normalize, so the caller never sees a half-finished state.
  CheckStyleNumbers(result);
  result.Normalize();
  data = std::move(result);
  return true;
}

}  // namespace qx
