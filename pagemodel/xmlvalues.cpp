/*
 * Turns the text of a list-valued property into parallel lists or records, and the sub-properties
 * of a font into one record. A list reader looks at the start of the text to choose a form: XML
 * goes through ParseWrapped and ForEachChild, which hand the matching elements to a lambda that
 * fills the output, while compact text is cut by TItemParser and picked apart by position with
 * Part. Meta tags and choice lists know a third, mixed form, whose items are joined back into
 * compact text and then take the compact path. No state is kept between calls.
 */
#include "pagemodel/xmlvalues.h"

#include <memory>

#include "foundation/domparser.h"
#include "foundation/strutils.h"
#include "foundation/widestrings.h"

namespace qx {

namespace {

constexpr std::string_view kLeadBlanks = "\t\n\r ";

// The text from its first character that is not a tab, line feed, carriage return or blank.
std::string_view AtLead(std::string_view text) {
  std::size_t lead = text.find_first_not_of(kLeadBlanks);
  return lead == std::string_view::npos ? std::string_view() : text.substr(lead);
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The value wrapped in a root element and parsed; whatever the parser delivers, without an error.
std::unique_ptr<TAXDomDocument> ParseWrapped(std::string_view text, std::string_view root) {
  // A run of sibling elements is no well-formed document by itself, so a root is put around it.
  // The caller must pass the same root name to ForEachChild, or nothing is visited.
  std::string wrapped = "<" + std::string(root) + ">";
  wrapped += text;
  wrapped += "</" + std::string(root) + ">";
  TAXDomParser parser;
  parser.SetRaiseErrors(false);
  return parser.ParseText(Utf8ToWide(wrapped), true);
}

// Calls visit for every element child named child of every top element named root.
template <class Visit>
void ForEachChild(const TAXDomDocument* doc, std::u16string_view root, std::u16string_view child, Visit visit) {
  // A null document counts as one without children, so callers may pass on the result of
  // ParseWrapped unchecked.
  if (!doc) return;
  for (int i = 0; i < doc->ChildCount(); ++i) {
    auto* top = dynamic_cast<const TAXDomElement*>(doc->GetChild(i));
    if (!top || top->Kind() != sxElement || top->Name() != root) continue;
    for (int k = 0; k < top->ChildCount(); ++k) {
      auto* e = dynamic_cast<const TAXDomElement*>(top->GetChild(k));
      if (e && e->Kind() == sxElement && e->Name() == child) visit(*e);
    }
  }
}

// The element's first character data with the XML entities decoded.
std::string ElementText(const TAXDomElement& e) {
  // Only the first character data child is read: of text, an element and more text, the second
  // piece is left out. An element without text gives an empty string.
  for (int i = 0; i < e.ChildCount(); ++i)
    if (auto* c = dynamic_cast<const TAXDomCharData*>(e.GetChild(i))) return WideToUtf8(XmlUnescapeWide(c->Data()));
  return {};
}

// The first attribute of that name, decoded like text (the editors write them escaped).
std::string AttributeText(const TAXDomElement& e, std::u16string_view name) {
  const TAXDomAttribute* a = e.FindAttribute(name);
  return a ? WideToUtf8(XmlUnescapeWide(a->Value())) : std::string();
}

const TAXDomElement* ChildElement(const TAXDomElement& e, std::u16string_view name) {
  return e.FindElement(name);
}

std::string ChildText(const TAXDomElement& e, std::u16string_view name) {
  const TAXDomElement* c = ChildElement(e, name);
  return c ? ElementText(*c) : std::string();
}

std::string_view NamePart(std::string_view line) {
  // Without an equals sign find gives npos and substr keeps the whole line, so such a line is all
  // name.
  return line.substr(0, line.find('='));
}

std::vector<std::string> Items(TItemParser parser) {
  std::vector<std::string> items;
  while (!parser.Eof()) items.push_back(parser.Next());
  return items;
}

std::string Part(const std::vector<std::string>& parts, std::size_t i) {
  // An index past the end reads as empty, so a compact item with its last parts left out still
  // fills its entry.
  return i < parts.size() ? parts[i] : "";
}

}  // namespace

// Each param element or text line adds one entry to both lists, even when its name or value is
// empty, so equal indexes belong together.
void ParseParametersValue(std::string_view text, std::vector<std::string>& names, std::vector<std::string>& values) {
  names.clear();
  values.clear();
  if (text.empty()) return;
  const std::string_view lead = AtLead(text);
  // A comment ahead of the first element also selects the XML form; anything else is read as lines
  // of name=value.
  if (StartsWith(lead, "<") && (StartsWith(lead, "<!--") || StartsWith(lead, "<param"))) {
    auto doc = ParseWrapped(text, "parameters");
    ForEachChild(doc.get(), u"parameters", u"param", [&](const TAXDomElement& p) {
      names.push_back(AttributeText(p, u"name"));
      values.push_back(ElementText(p));
    });
    return;
  }
  const std::vector<std::string_view> lines = TextLineViews(text);
  for (std::string_view line : lines) {
    const std::string_view name = NamePart(line);
    names.push_back(Trim(name));
    // The list answers the value of the first line with this name (names compare without case).
    std::string value;
    // The search starts again at the first line for each name, so the lines a=1 and A=2 give the
    // names a and A, both with the value 1. The untrimmed name is compared, and only a line with
    // an equals sign can supply a value; without a match it stays empty.
    for (std::string_view other : lines) {
      const std::size_t eq = other.find('=');
      if (eq != std::string_view::npos && SameText(other.substr(0, eq), name)) {
        value = std::string(other.substr(eq + 1));
        break;
      }
    }
    values.push_back(value);
  }
}

namespace {

// Recognises a compact meta item by its kind letter and comma at the start and the double quote
// that closes its content. Both ends are tested exactly, so the caller must trim first.
bool IsWrappedMetaItem(std::string_view trimmed, bool allowEmptyKind) {
  if (trimmed.empty() || trimmed.back() != '"') return false;
  return StartsWith(trimmed, "h,") || StartsWith(trimmed, "u,") || (allowEmptyKind && StartsWith(trimmed, ","));
}

}  // namespace

void ParseMetasValue(std::string_view text, std::vector<std::string>& names, std::vector<std::string>& contents,
                     TBooleanList& isHttpEquiv) {
  names.clear();
  contents.clear();
  isHttpEquiv.Clear();
  if (text.empty()) return;
  std::string compact(text);
  bool xmlForm = false;
  const std::size_t close = text.find("</meta>");
  // The first element alone decides whether this is the wrapped form. Its opening tag is 6
  // characters long, so the item starts at 6 and has close - 6 characters; testing close >= 6
  // first keeps that subtraction from wrapping around.
  if (StartsWith(text, "<meta>") && close != std::string_view::npos && close >= 6 &&
      IsWrappedMetaItem(Trim(text.substr(6, close - 6)), true)) {
    // Compact items wrapped one by one in elements: gather them back into one compact text.
    compact.clear();
    auto doc = ParseWrapped(text, "metas");
    ForEachChild(doc.get(), u"metas", u"meta", [&](const TAXDomElement& m) {
      const std::string item = Trim(ElementText(m));
      // Stricter than the test above: an item without h or u helped to recognise the form, but it
      // adds no entry to the lists.
      if (!IsWrappedMetaItem(item, false)) return;
      if (!compact.empty()) compact += ';';
      compact += item;
    });
  } else {
    const std::string_view lead = AtLead(text);
    xmlForm = StartsWith(lead, "<") && (StartsWith(lead, "<!--") || StartsWith(lead, "<meta"));
  }
  if (xmlForm) {
    auto doc = ParseWrapped(text, "metas");
    ForEachChild(doc.get(), u"metas", u"meta", [&](const TAXDomElement& m) {
      names.push_back(AttributeText(m, u"name"));
      contents.push_back(ElementText(m));
      isHttpEquiv.Add(AttributeText(m, u"ishttp") == "true");
    });
    return;
  }
  // The outer parser cuts at semicolons and the inner one at commas, both minding quotes, so a
  // content may hold either sign. In h,refresh,"5;x" part 0 sets the flag, part 1 is the name and
  // part 2 the content, whose quotes StripEnds takes off.
  for (const std::string& item : Items(TItemParser::CreateQuoted(compact, ';', '"'))) {
    const std::vector<std::string> parts = Items(TItemParser::CreateQuoted(item, ',', '"'));
    names.push_back(Part(parts, 1));
    contents.push_back(StripEnds(Part(parts, 2)));
    isHttpEquiv.Add(Part(parts, 0) == "h");
  }
}

TMapAreaList ParseImageMapValue(std::string_view text) {
  TMapAreaList areas;
  if (text.empty()) return areas;
  // Only the bare imgmap tag selects XML here; a leading comment does not, unlike in the other
  // readers.
  if (StartsWith(AtLead(text), "<imgmap>")) {
    auto doc = ParseWrapped(text, "maps");
    ForEachChild(doc.get(), u"maps", u"imgmap", [&](const TAXDomElement& m) {
      TMapAreaRec area;
      // A missing shape or href leaves its fields empty, but the area is still added and keeps its
      // place in the order.
      if (const TAXDomElement* shape = ChildElement(m, u"shape")) {
        area.Shape = AttributeText(*shape, u"type");
        area.Coords = ElementText(*shape);
      }
      if (const TAXDomElement* href = ChildElement(m, u"href")) {
        area.HRef.Value = ChildText(*href, u"value");
        area.HRef.Server = ChildText(*href, u"server");
        area.HRef.Type = ChildText(*href, u"type");
        area.HRef.Target = ChildText(*href, u"target");
      }
      areas.push_back(std::move(area));
    });
    return areas;
  }
  // A compact area reads (value,server,target),shape,(coords). In (a.htm,s,top),rect,(0,0,9,9) the
  // brackets shield the inner commas, so there are three parts, and the first is cut again into
  // the link's fields. This form has no place for a link type, so HRef.Type stays empty.
  for (const std::string& item : Items(TItemParser::CreateBracketed(std::string(text), ';', '(', ')'))) {
    const std::vector<std::string> parts = Items(TItemParser::CreateBracketed(item, ',', '(', ')'));
    TMapAreaRec area;
    const std::vector<std::string> link = Items(TItemParser(StripEnds(Part(parts, 0)), ','));
    area.HRef.Value = Part(link, 0);
    area.HRef.Server = Part(link, 1);
    area.HRef.Target = Part(link, 2);
    area.Shape = Part(parts, 1);
    area.Coords = StripEnds(Part(parts, 2));
    areas.push_back(std::move(area));
  }
  return areas;
}

void ParseOptionsValue(std::string_view text, std::vector<std::string>& values, std::vector<std::string>& captions,
                       TBooleanList& selected) {
  values.clear();
  captions.clear();
  selected.Clear();
  if (Trim(text).empty()) return;
  const std::string_view lead = AtLead(text);
  std::string compact(text);
  bool xmlForm = false;
  // An empty first element, in either spelling, still marks the wrapped form; such elements are
  // then skipped below because their text does not start with a bracket.
  if (StartsWith(lead, "<o/>") || StartsWith(lead, "<o></o>") || StartsWith(lead, "<o>(")) {
    // Compact items wrapped one by one in elements: gather them back into one compact text.
    compact.clear();
    auto doc = ParseWrapped(text, "ops");
    ForEachChild(doc.get(), u"ops", u"o", [&](const TAXDomElement& o) {
      const std::string item = ElementText(o);
      if (!StartsWith(item, "(")) return;
      if (!compact.empty()) compact += ';';
      compact += item;
    });
  } else {
    xmlForm = StartsWith(lead, "<") && (StartsWith(lead, "<!--") || StartsWith(lead, "<option"));
  }
  if (xmlForm) {
    auto doc = ParseWrapped(text, "options");
    ForEachChild(doc.get(), u"options", u"option", [&](const TAXDomElement& o) {
      values.push_back(AttributeText(o, u"name"));
      captions.push_back(ElementText(o));
      selected.Add(AttributeText(o, u"selected") == "true");
    });
    return;
  }
  // An item reads (value),(caption),flag: (2),(Two),1 gives the value 2, the caption Two and a
  // selected entry. A missing flag, or one other than 1, means not selected.
  for (const std::string& item : Items(TItemParser::CreateBracketed(compact, ';', '(', ')'))) {
    const std::vector<std::string> parts = Items(TItemParser::CreateBracketed(item, ',', '(', ')'));
    values.push_back(StripEnds(Part(parts, 0)));
    captions.push_back(StripEnds(Part(parts, 1)));
    selected.Add(Part(parts, 2) == "1");
  }
}

std::uint8_t FontStyleCode(std::string_view word) {
  if (SameText(word, "italic")) return 1;
  if (SameText(word, "oblique")) return 2;
  return 0;
}

std::uint8_t FontWeightCode(std::string_view word) {
  return SameText(word, "bold") ? 1 : 0;
}

std::uint8_t FontDecorationCode(std::string_view word) {
  if (SameText(word, "underline")) return 1;
  if (SameText(word, "overline")) return 2;
  if (SameText(word, "line-through")) return 3;
  if (SameText(word, "blink")) return 4;
  return 0;
}

void GetFontDesc(const TSubPropertyReader& subProperty, TCSSFontRec& font) {
  font = TCSSFontRec();
  // Calling an empty std::function would throw. The test comes after the reset, so the caller does
  // not keep the values of an earlier font.
  if (!subProperty) return;
  std::string value;
  // One buffer serves all the calls, so it is read only after the reader answered true; otherwise
  // it could still hold the text of the sub-property before.
  if (subProperty("family", value)) font.Family = value;
  if (subProperty("size", value)) font.Size = value;
  if (subProperty("style", value)) font.Style = FontStyleCode(value);
  if (subProperty("weight", value)) font.Weight = FontWeightCode(value);
  if (subProperty("decoration", value)) font.Decoration = FontDecorationCode(value);
  // An empty colour is treated like a missing one and leaves clNone in place.
  if (subProperty("color", value) && !value.empty()) font.Color = ParseHtmlColor(value);
}

}  // namespace qx
