/*
 * Works out the attribute, class and style text of a start tag from the properties set for it and
 * from values that enclosing tags left on the style stacks. The stacks open and close levels
 * together, and a tag's level must be open before its values are pushed, or they would belong to
 * the enclosing tag. A buffer's setters gather name=value lines, and SetStyle also passes
 * inheritable names to the stacks. The first print request adds the inherited values if asked,
 * then sorts the lines by tag kind, style level and class usage mode. That result stays until
 * Reset, so properties set after printing have no effect.
 */
#include "compiler/stylestacks.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string_view>

#include "compiler/attrlist.h"
#include "compiler/compilesettings.h"
#include "compiler/xslprinter.h"
#include "foundation/strutils.h"
#include "foundation/xmltext.h"

namespace qx {

namespace {

// Folds the kinds into one bit set: Kinds({2, 3}) is 4 + 8 = 12. Kinds of 32 or more add no bit.
constexpr std::uint32_t Kinds(std::initializer_list<int> kinds) {
  std::uint32_t set = 0;
  for (int k : kinds) set |= TagKindBit(k);
  return set;
}

constexpr std::uint32_t kInputKinds = Kinds({9, 10, 11, 13, 14});
constexpr std::uint32_t kTableKinds = Kinds({2, 3});

// Rows must stay in index order, because lookups and the stacks go by position. The default serves
// twice: it is the bottom value of the stack, and the value a repeating tag need not write.
const TStyleRec kStyleRecs[kStyleRecCount] = {
    {0, "font-family", "", Kinds({1, 23, 24, 26}) | kInputKinds},
    {1, "font-size", "", kTableKinds | kInputKinds | Kinds({23, 24})},
    {2, "font-style", "normal", Kinds({1, 23, 24}) | kInputKinds},
    {3, "font-variant", "normal", Kinds({1, 23, 24}) | kInputKinds},
    {4, "font-weight", "normal", kTableKinds | kInputKinds | Kinds({23, 24})},
    {5, "letter-spacing", "", kTableKinds | kInputKinds},
    {6, "line-height", "", kTableKinds | kInputKinds},
    {7, "text-align", "", kTableKinds | Kinds({9, 10, 11, 13, 17, 25})},
    {8, "text-decoration", "none", kTableKinds | kInputKinds},
    {9, "text-indent", "", kTableKinds | kInputKinds},
    {10, "text-transform", "", kTableKinds | kInputKinds},
    {11, "vertical-align", "middle", kTableKinds | Kinds({4, 5, 6})},
    {12, "word-spacing", "", kTableKinds | Kinds({9, 10, 11})},
    {13, "background-color", "", Kinds({1, 8, 10, 11, 13})},
    {14, "margin", "0", Kinds({26})},
    {15, "color", "", kTableKinds | Kinds({1, 10, 11, 13, 14})},
};

bool InSet(std::uint32_t set, int kind) {
  return (set & TagKindBit(kind)) != 0;
}

// Whether the text before the line's first "=" (all of it without one) is Name, without making it.
bool LineHasName(std::string_view line, std::string_view name) {
  // The "=" must sit right behind the name, so "background-color=red" does not match "color". A
  // name that itself holds "=" cannot be the text before the first one.
  if (line.size() > name.size() && line[name.size()] == '=')
    return line.compare(0, name.size(), name) == 0 && name.find('=') == std::string_view::npos;
  return line == name && line.find('=') == std::string_view::npos;
}

bool HasLine(const std::vector<std::string>& list, std::string_view name) {
  return std::any_of(list.begin(), list.end(), [&](const std::string& line) { return LineHasName(line, name); });
}

void AppendJoined(std::string& text, const std::string& part, const char* separator) {
  // Skipping empty parts keeps stray separators out of the joined text.
  if (part.empty()) return;
  if (!text.empty()) text += separator;
  text += part;
}

// The text after the first or last "*", blanks cut; unchanged without one.
std::string AfterStar(const std::string& text, bool last) {
  // For "a *b *c" the first star gives "b *c" and the last one gives "c".
  const size_t at = last ? text.rfind('*') : text.find('*');
  return at == std::string::npos ? text : Trim(text.substr(at + 1));
}

void AddElementAttribute(const std::string& name, const std::string& value) {
  // Without a hook the attribute is dropped silently.
  if (const auto& add = XSLPrinterHooks().AddElementAttribute) add(name, value);
}

}  // namespace

const TStyleRec& StyleRec(int index) {
  // An index outside the table gets the nearest row (-1 row 0, 20 row 15), whereas
  // StylePropertyName answers it with an empty name.
  return kStyleRecs[std::clamp(index, 0, kStyleRecCount - 1)];
}

std::string StylePropertyName(int index) {
  return index >= 0 && index < kStyleRecCount ? kStyleRecs[index].Name : "";
}

// --- TStyleStack ----------------------------------------------------------------------------

TStyleStack::TStyleStack(TStyleStackManager* manager, const TStyleRec& rec) : manager_(manager), rec_(&rec) {
  Clear();
}

void TStyleStack::Clear() {
  // The base level and the default below it are not popped by any method, so CurrentValue has a
  // value to return even with no tag open.
  values_.assign(1, rec_->Default);
  levels_.assign(1, TLevel{0, true, 1});
  reported_ = false;
}

void TStyleStack::PushLevel(std::uint8_t kind) {
  // The level remembers how many values existed when it opened, which lets closing it drop
  // whatever was pushed inside, however many values that was.
  levels_.push_back(TLevel{kind, false, values_.size()});
  reported_ = false;
}

void TStyleStack::PopInnermost() {
  if (levels_.size() < 2) return;
  values_.resize(levels_.back().ValueBase);
  levels_.pop_back();
}

void TStyleStack::PopLevel(std::uint32_t mask) {
  // Set even when the mask closes nothing: the start tag of the level now on top is already
  // written, so nothing may be reported until another level or value is pushed.
  reported_ = true;
  if (mask == 0) {
    PopInnermost();
    return;
  }
  // Searches outwards and stops before the base level. With open levels of kinds 2, 4, 5 and a
  // mask for kind 4, levels 5 and 4 close and 2 stays.
  for (size_t level = levels_.size() - 1; level >= 1; --level) {
    if (!InSet(mask, levels_[level].Kind)) continue;
    while (levels_.size() > level) PopInnermost();
    return;
  }
}

void TStyleStack::PushValue(const std::string& value) {
  // An unchanged value does not make the level its owner, so the tag leaves it to browser
  // inheritance unless its kind is in the repeat set.
  if (value == CurrentValue()) return;
  values_.push_back(value);
  levels_.back().OwnsValue = true;
  reported_ = false;
}

bool TStyleStack::GetInherited(std::string& value) {
  if (reported_) return false;
  const TLevel& level = levels_.back();
  // With color "red" pushed at a body level, a table level inside reports "red" again because kind
  // 2 is in the repeat set of color; a cell level (kind 5) is not in it and reports nothing.
  const bool repeats = InSet(rec_->RepeatSet, level.Kind);
  // The browser inherits it.
  if (!level.OwnsValue && !repeats) return false;
  // Marked before the remaining checks, so a blank or default value also uses up the level's one
  // report.
  reported_ = true;
  const std::string& current = CurrentValue();
  if (std::all_of(current.begin(), current.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; }))
    return false;
  // The tag starts from the default anyway.
  if (repeats && current == rec_->Default) return false;
  // A default can still get here when the level owns it and does not repeat: "normal" pushed in a
  // div inside "bold" text must be written to undo the bold.
  value = current;
  return true;
}

// --- TStyleStackManager ---------------------------------------------------------------------

TStyleStackManager::TStyleStackManager() {
  stacks_.reserve(kStyleRecCount);
  // Each stack keeps a pointer to this manager, so a copied or moved manager would hold stacks
  // that point to the old one.
  for (const TStyleRec& rec : kStyleRecs) stacks_.emplace_back(this, rec);
}

void TStyleStackManager::ClearAll() {
  for (TStyleStack& s : stacks_) s.Clear();
}

void TStyleStackManager::PushAll(std::uint8_t kind) {
  // Opening the level in every stack, even for properties the tag does not set, keeps their depths
  // equal, so that one mask in PopAll closes the same levels in each.
  for (TStyleStack& s : stacks_) s.PushLevel(kind);
}

void TStyleStackManager::PopAll(std::uint32_t mask) {
  for (TStyleStack& s : stacks_) s.PopLevel(mask);
}

void TStyleStackManager::PushValue(int index, const std::string& value) {
  if (index >= 0 && index < kStyleRecCount) Stack(index).PushValue(value);
}

void TStyleStackManager::PushValueByName(const std::string& name, const std::string& value) {
  static const auto kNames = [] {
    std::array<std::string_view, kStyleRecCount> names;
    for (int i = 0; i < kStyleRecCount; ++i) names[static_cast<size_t>(i)] = kStyleRecs[i].Name;
    return names;
  }();
  // Names that are not inheritable, such as "width", match no row and leave the stacks alone.
  for (size_t i = 0; i < kNames.size(); ++i)
    if (name == kNames[i]) stacks_[i].PushValue(value);
}

void TStyleStackManager::Suppress(int index) {
  // 0x87 addresses stack 7; what is still 16 or more after masking is ignored.
  const int i = index & 0x7F;
  if (i < kStyleRecCount) Stack(i).SetReported();
}

bool TStyleStackManager::DiffersFrom(int index, const std::string& value) const {
  return index >= 0 && index < kStyleRecCount && stacks_[static_cast<size_t>(index)].DiffersFrom(value);
}

void TStyleStackManager::CollectInherited(std::vector<std::string>& list) {
  std::string value;
  for (TStyleStack& s : stacks_) {
    // GetInherited runs first on purpose of order: a value the list already names counts as
    // reported too, so the line set on the tag wins and a second buffer of the same level does not
    // get the inherited one.
    if (!s.GetInherited(value) || HasLine(list, s.Rec().Name)) continue;
    list.push_back(std::string(s.Rec().Name) + "=" + value);
  }
}

TStyleStackManager& StyleStacks() {
  static TStyleStackManager stacks;
  return stacks;
}

int GetStyleLevel() {
  // The result is a scale on which MapToAttribute allows fewer attributes the higher it gets.
  // Doctype codes 2 and 3 therefore swap places, and class usage mode 3 overrides the doctype.
  if (XSLPrinter().ClassUsageMode() == 3) return 6;
  switch (CompileSettings().DocTypeLevel) {
    case 1: return 1;
    case 3: return 2;
    case 2: return 3;
    case 4: return 4;
    case 5: return 5;
    default: return 0;
  }
}

// --- TStyleBuffer ---------------------------------------------------------------------------

void TStyleBuffer::Reset(std::uint8_t tagKind) {
  properties_.clear();
  attributeText_.clear();
  styleText_.clear();
  classText_.clear();
  leadingClasses_.clear();
  trailingClasses_.clear();
  ExtraClasses.clear();
  // The shared buffers outlive their tags. Without this, Build would return at once and the
  // previous tag's text would be printed again.
  built_ = false;
  attributeListMode_ = false;
  tagKind_ = tagKind;
  // Level and compact flag are fixed here for the tag, while Build reads the class usage mode
  // afresh when it runs.
  styleLevel_ = GetStyleLevel();
  compact_ = XSLPrinter().CompactClasses();
}

void TStyleBuffer::SetLine(const std::string& name, const std::string& value) {
  std::string line;
  line.reserve(name.size() + 1 + value.size());
  line += name;
  line += '=';
  line += value;
  const auto at = std::find_if(properties_.begin(), properties_.end(),
                               [&](const std::string& entry) { return LineHasName(entry, name); });
  // Replacing in place keeps the position of the first setting, so the printed order does not
  // depend on later overrides.
  if (at != properties_.end())
    *at = std::move(line);
  else
    properties_.push_back(std::move(line));
}

void TStyleBuffer::SetStyle(const std::string& name, const std::string& value) {
  if (name.empty()) return;
  // An empty value is pushed as well, which stops inner tags from repeating the outer one. Values
  // with a macro call stay off the stacks.
  if (!ContainsMacroCall(value)) StyleStacks().PushValueByName(name, value);
  if (value.empty()) {
    const auto at = std::find_if(properties_.begin(), properties_.end(),
                                 [&](const std::string& entry) { return LineHasName(entry, name); });
    if (at != properties_.end()) {
      properties_.erase(at);
      return;
    }
  }
  // An empty value without an earlier line is stored as "name=". Build prints nothing for it, but
  // CollectInherited finds the name and adds no inherited line.
  SetLine(name, value);
}

void TStyleBuffer::SetAttribute(const std::string& name, const std::string& value) {
  // Styles and attributes share one list, so the later setting of a name replaces the earlier. An
  // empty value leaves just "~", which Build skips.
  if (!name.empty()) SetLine(name, "~" + value);
}

void TStyleBuffer::AddClass(const std::string& names, bool leading) {
  AppendJoined(leading ? leadingClasses_ : trailingClasses_, names, " ");
}

bool TStyleBuffer::MapToAttribute(std::string& name) const {
  // True means the property is printed as an attribute, with the name changed where HTML has
  // another one; on false the name is untouched. A cell's "background-color" becomes "bgcolor" at
  // level 2 and stays CSS at level 3. At level 6 nothing is mapped.
  const int k = tagKind_, level = styleLevel_;
  const bool table = k == tkTable || k == tkRichTable;
  const auto rename = [&](const char* to) {
    name = to;
    return true;
  };
  if (level == 0 && table && name == "height") return true;
  if (level < 6) {
    if (table && name == "width") return true;
    if (k == tkRichTable && name == "border-width") return rename("border");
    if (k == tkCell && name == "text-align") return rename("align");
    if ((k == tkRow || k == tkCell || k == 6) && name == "vertical-align") return rename("valign");
  }
  if (level < 3) {
    if ((table || k == tkCell) && name == "background-color") return rename("bgcolor");
    if (k == tkCell && (name == "width" || name == "height")) return true;
    if (k == tkImage && name == "border-width") return rename("border");
    if (k == tkRule && name == "border-size") return rename("size");
  }
  return false;
}

void TStyleBuffer::Build(bool collectInherited) {
  if (built_) return;
  TXSLPrinter& printer = XSLPrinter();
  const int mode = printer.ClassUsageMode();
  if (trailingClasses_.find('*') != std::string::npos) trailingClasses_ = AfterStar(trailingClasses_, false);
  // Inherited lines join the list before the loop and are mapped like the tag's own:
  // "text-align=center" pushed at a cell's level prints as align="center" below level 6.
  if (collectInherited) StyleStacks().CollectInherited(properties_);

  std::string pendingClasses;
  std::string name, value;
  for (const std::string& line : properties_) {
    const size_t separator = line.find('=');
    if (separator == std::string::npos) continue;
    // "width=~50" splits into the name "width" and the value "50", and the mark is not printed.
    const bool forced = separator + 1 < line.size() && line[separator + 1] == '~';
    const size_t valueAt = separator + (forced ? 2 : 1);
    if (valueAt >= line.size()) continue;
    name.assign(line, 0, separator);
    value.assign(line, valueAt);
    // Forced lines skip the mapping and keep their name. Either way the value is cut at its first
    // "px", so "10px" prints as "10", except under a name with a colon.
    if (forced || MapToAttribute(name)) {
      // Presentational attributes take plain numbers.
      if (name.find(':') == std::string::npos)
        if (const size_t px = value.find("px"); px != std::string::npos) value.resize(px);
      if (attributeListMode_) {
        AddElementAttribute(name, value);
      } else {
        attributeText_ += ' ';
        attributeText_ += name;
        attributeText_ += "=\"";
        attributeText_ += value;
        attributeText_ += '"';
      }
      continue;
    }
    if (name.empty()) continue;
    const bool sizeOfCell = tagKind_ == tkCell && (name == "width" || name == "height");
    // Modes 0 and 1 gather the properties in the style text. Higher modes register a class per
    // property, but a macro value, or any property in compact mode, is gathered too; a cell's
    // width and height keep classes of their own even then.
    if (mode == 0 || mode == 1 || ContainsMacroCall(value) || (compact_ && !sizeOfCell)) {
      AppendJoined(styleText_, name + (mode == 0 ? ":" : ": ") + value, "; ");
    } else {
      AppendJoined(pendingClasses, printer.RegisterCssClass(name + ": " + value, "*"), " ");
    }
  }
  // Outside mode 0 the gathered text becomes a single class, such as one for "color: red;
  // line-height: 2". One macro value among them keeps the whole text in the style attribute.
  if (mode > 0 && !styleText_.empty() && !ContainsMacroCall(styleText_)) {
    AppendJoined(pendingClasses, printer.RegisterCssClass(styleText_, ""), " ");
    styleText_.clear();
  }
  classText_.clear();
  for (const std::string* part : {&leadingClasses_, &pendingClasses, &trailingClasses_})
    AppendJoined(classText_, *part, " ");
  // A star left here also discards leading and registered classes. Trailing "a *b" was cut to "b"
  // above and keeps them, while "a *b *c" arrives as "b *c" and leaves just "c".
  if (classText_.find('*') != std::string::npos) classText_ = AfterStar(classText_, true);
  if (attributeListMode_) {
    AddElementAttribute("style", styleText_);
    AddElementAttribute("class", classText_);
  }
  built_ = true;
}

std::string TStyleBuffer::GetAttributes(bool compact, bool collectInherited) {
  // Compact can be switched on here but not off. Both arguments matter for the first call after
  // Reset, since Build does its work once.
  compact_ = compact_ || compact;
  Build(collectInherited);
  std::string out = attributeText_;
  // Works on a copy, so repeated calls do not add ExtraClasses twice.
  std::string classes = classText_;
  AppendJoined(classes, ExtraClasses, " ");
  if (!classes.empty() && !ContainsMacroCall(classes)) out += " class=\"" + classes + "\"";
  if (!styleText_.empty()) out += " style=\"" + styleText_ + "\"";
  return out;
}

void TStyleBuffer::EmitAsAttributes() {
  // Must be set before Build, which picks the destination of every attribute. On a buffer that is
  // already built, nothing is emitted.
  attributeListMode_ = true;
  Build(true);
}

void TStyleBuffer::CopyTo(TStyleBuffer& dest) const {
  dest.properties_ = properties_;
  dest.tagKind_ = tagKind_;
  dest.styleLevel_ = styleLevel_;
  dest.attributeListMode_ = attributeListMode_;
  // With the flag and the finished texts copied, a built buffer's copy prints the same inherited
  // values, which the stacks would not report a second time.
  dest.built_ = built_;
  dest.attributeText_ = attributeText_;
  dest.styleText_ = styleText_;
  dest.classText_ = classText_;
  dest.leadingClasses_ = leadingClasses_;
  dest.trailingClasses_ = trailingClasses_;
  dest.compact_ = compact_;
}

void SetStackedStyle(TStyleBuffer& buffer, int index, const std::string& value) {
  // A static value goes to the stack alone and reaches the tag when Build collects inherited
  // values. Unlike in SetStyle, an empty value changes nothing.
  if (value.empty() || index < 0 || index >= kStyleRecCount) return;
  if (ContainsMacroCall(value)) {
    // A value known only per request cannot be inherited; the tag carries it.
    StyleStacks().Suppress(index);
    buffer.SetLine(kStyleRecs[index].Name, value);
    return;
  }
  // Most values are lower case already.
  if (std::none_of(value.begin(), value.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
    StyleStacks().PushValue(index, value);
  else
    StyleStacks().PushValue(index, LowerCase(value));
}

// --- pending attr() and style() entries -----------------------------------------------------

void ApplyAttrList(TStyleBuffer& buffer, const std::string& filter, TXSLAttrList& list) {
  std::string prefixWanted = filter;
  bool unprefixedToo = prefixWanted.empty();
  // "*x" leaves the prefix "x" plus the unprefixed entries; "*" alone leaves an empty prefix and
  // so acts like an empty filter.
  if (!prefixWanted.empty() && prefixWanted[0] == '*') {
    prefixWanted.erase(0, 1);
    unprefixedToo = true;
  }
  std::vector<std::pair<std::string, std::string>> kept;
  for (int i = 0; i < list.Count(); ++i) {
    const std::string entryName = list.GetName(i), value = list.GetValue(i);
    const size_t colon = entryName.find(':');
    const bool applies = colon == std::string::npos
                             ? unprefixedToo
                             : !prefixWanted.empty() && entryName.compare(0, colon, prefixWanted) == 0;
    if (!applies) {
      kept.emplace_back(entryName, value);
      continue;
    }
    // "td:color" with the value "?s:red" sets the style color to "red"; without the "?s:" mark it
    // would become a forced attribute, or a trailing class if the property is "class".
    const std::string property = colon == std::string::npos ? entryName : entryName.substr(colon + 1);
    if (StartsWithText(value, "?s:"))
      buffer.SetStyle(property, value.substr(3));
    else if (property == "class")
      buffer.AddClass(value, false);
    else
      buffer.SetAttribute(property, value);
  }
  // When nothing applied, the list is left as it is. Otherwise it is refilled from copies, which
  // is why clearing it first loses no entry.
  if (static_cast<int>(kept.size()) == list.Count()) return;
  list.Clear();
  for (const auto& [name, value] : kept) list.Add(name, value);
}

void ApplyAttrList(TStyleBuffer& buffer, const std::string& filter) {
  ApplyAttrList(buffer, filter, ExtraAttributes());
}

bool IsStyleAttribute(std::string& name, int elementKind) {
  // Largely reverses MapToAttribute: "bgcolor" is stored as "background-color", and Build turns it
  // back where tag kind and level allow. On false the name is unchanged.
  if (name == "width" || name == "height") return true;
  if (name == "align") {
    name = "text-align";
    return true;
  }
  if (name == "valign") {
    name = "vertical-align";
    return true;
  }
  if (name == "bgcolor") {
    name = "background-color";
    return true;
  }
  if (name == "border" && elementKind == 22) {
    name = "border-width";
    return true;
  }
  return false;
}

// --- shared buffers -------------------------------------------------------------------------

#define QX_STYLE_BUFFER(name)   \
  TStyleBuffer& name() {        \
    static TStyleBuffer buffer; \
    return buffer;              \
  }
// Each buffer is created on its first call and shared by all callers. A tag's text must be taken
// before a nested tag resets the same buffer.
QX_STYLE_BUFFER(ElementStyle)
QX_STYLE_BUFFER(CellStyle)
QX_STYLE_BUFFER(PanelStyle)
QX_STYLE_BUFFER(TableStyle)
QX_STYLE_BUFFER(SpanStyle)
QX_STYLE_BUFFER(RichTableStyle)
QX_STYLE_BUFFER(ParagraphStyle)
QX_STYLE_BUFFER(ListStyle)
QX_STYLE_BUFFER(ListItemStyle)
#undef QX_STYLE_BUFFER

}  // namespace qx
