#include "compiler/emit/support.h"

#include <libxslt/xsltutils.h>

#include <QCoreApplication>

#include <algorithm>
#include <initializer_list>
#include <unordered_set>

#include "compiler/compilesettings.h"
#include "compiler/emit/emitters.h"
#include "compiler/emit/xsltsandbox.h"
#include "compiler/stylestacks.h"
#include "compiler/xslcompiler.h"
#include "compiler/xslprinter.h"
#include "compiler/xsltext.h"
#include "foundation/colorutils.h"
#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/strutils.h"
#include "foundation/sysutils.h"
#include "foundation/vocabulary.h"
#include "foundation/xmltext.h"
#include "model/element.h"
#include "model/selectors.h"
#include "model/varpool.h"
#include "pagemodel/descriptors.h"
#include "pagemodel/elementutils.h"

namespace qx {

namespace {

constexpr int kPageKind = 2, kCondPanelKind = 7, kDummyKind = 13, kEditBoxKind = 15, kRichTextKind = 21,
              kImageKind = 22, kXslTemplateKind = 12;

TResourceLinkHooks& LinkHooks() {
  static TResourceLinkHooks hooks;
  return hooks;
}

struct TCheckRecord {
  bool Open = false;
  std::unordered_set<const TBaseElement*> WithoutExports;
};

TCheckRecord& CheckRecord() {
  static TCheckRecord record;
  return record;
}

TThumbnailProbe& Thumbnails() {
  static TThumbnailProbe probe;
  return probe;
}

TControllerHooks& Controller() {
  static TControllerHooks hooks;
  return hooks;
}

// The fonts read during the page compile under way, by element.
struct TPageFonts {
  struct TAnswer {
    TFontProperties Font;
    // The member of the font group read last on the way to it; nil for none.
    const char* LastRead = nullptr;
  };
  struct TEntry {
    const TBaseElement* Element;
    bool WithoutDecorationAndColor;
    TAnswer Answer;
  };
  bool Open = false;
  std::vector<TEntry> Entries;
};

TPageFonts& PageFonts() {
  static TPageFonts fonts;
  return fonts;
}

bool& ProcessFormFlag() {
  static bool used = false;
  return used;
}

int KindOf(const TEPropRoot* node) {
  return node && node->Element() ? node->Element()->GetElementType() : 0;
}

// The element of the current compile step, as the emitters see it.
TBaseElement* CurrentElementObject() {
  return CompileSettings().CurrentElement;
}

bool ElementTypeHolds(std::initializer_list<const char*> words) {
  const TBaseElement* element = CurrentElementObject();
  if (!element) return false;
  const std::string chain = GetAttributeChain(element, "elmtype");
  return std::any_of(words.begin(), words.end(),
                     [&](const char* word) { return chain.find(word) != std::string::npos; });
}

// The live children of an element, in list order.
template <class F>
void ForEachLiveChild(const TBaseElement* element, F&& f) {
  const TElementList& children = element->Children();
  for (int i = 0; i < children.Count(); ++i)
    if (TBaseElement* child = children.GetElement(i); child && !child->IsDeleted())
      if (f(child)) return;
}

// An element as the property getters see it: they read no more of a node than its element.
class TElementView : public TEPropRoot {
public:
  explicit TElementView(TBaseElement* element) : TEPropRoot(nullptr, dmUndecided) { element_ = element; }
};

// True when a child node of Container has a "dispif" value.
bool SomeChildHasDispif(TElmNode* container) {
  // The children in the order of the node iterator, which ends at an item
  // that is no element; their nodes would answer nothing else here.
  TBaseElement* element = container->Element();
  if (!element) return false;
  const TElementList& children = element->Children();
  for (int i = 0; i < children.Count(); ++i) {
    TBaseElement* child = AsElement(children.TOMNodeList::GetItem(i));
    if (!child) break;
    TElementView view(child);
    if (!GetProp("dispif", &view).empty()) return true;
  }
  return false;
}

bool ComparesBy(const std::string& a, const std::string& b, const std::string& op) {
  if (op == "=") return a == b;
  if (op == "!=") return a != b;
  if (op == ">") return a > b;
  if (op == "<") return a < b;
  if (op == "<=") return a <= b;
  return false;
}

// The text with its first "%s" replaced; the rest (file URLs hold "%20") stays.
std::string FillFirstArgument(const std::string& format, const std::string& argument) {
  const size_t at = format.find("%s");
  if (at == std::string::npos) return format;
  return format.substr(0, at) + argument + format.substr(at + 2);
}

}  // namespace

// --- installed services -----------------------------------------------------------------

void ProcessPendingMessages() {
  if (!QCoreApplication::instance()) return;
  static TMessagePacer pacer(kMessageInterval);
  if (!pacer.Due(std::chrono::steady_clock::now())) return;  // nothing else ran: the tables still hold
  QCoreApplication::processEvents();
  ForgetElementReadTables();
}

void SetResourceLinkHooks(TResourceLinkHooks hooks) {
  LinkHooks() = std::move(hooks);
}

const TResourceLinkHooks& ResourceLinkHooks() {
  return LinkHooks();
}

std::string ResolveResourceUrl(const std::string& propertyName, const std::string& value, TEPropRoot* node) {
  const auto& resolve = LinkHooks().ResolveResourceUrl;
  return resolve ? resolve(propertyName, value, node) : value;
}

void CheckElementResources(TBaseElement* element) {
  if (const auto& check = LinkHooks().CheckElementResources) check(element);
}

bool IsExportedProperty(const TProperty* property) {
  static const std::string kExport = "export";
  const TOMAttrList& attributes = property->Attributes();
  // Every property of a page is asked: the list is scanned here as its search
  // scans it (the last item of the name, compared as the list compares names).
  if (attributes.Count() == 0 || attributes.IsClearing() || attributes.IsDestroying()) return false;
  for (int i = attributes.Count() - 1; i >= 0; --i) {
    const TOMNode* item = attributes.TOMNodeList::GetItem(i);
    if (const std::string& name = item->GetName();
        name.size() == kExport.size() && attributes.SameName(name, kExport)) {
      const TAttribute* flag = NodeCast<TAttribute>(item);
      return flag && TextToBool(flag->GetValue()) != 0;
    }
  }
  return false;
}

void BeginResourceCheckRecord() {
  CheckRecord().WithoutExports.clear();
  CheckRecord().Open = true;
}

void EndResourceCheckRecord() {
  CheckRecord().WithoutExports.clear();
  CheckRecord().Open = false;
}

void RecordCheckedWithoutExports(const TBaseElement* element) {
  if (CheckRecord().Open && element) CheckRecord().WithoutExports.insert(element);
}

bool CheckedWithoutExports(const TBaseElement* element) {
  return CheckRecord().Open && CheckRecord().WithoutExports.count(element) > 0;
}

std::string RewriteServletUrls(const std::string& text) {
  const auto& rewrite = LinkHooks().RewriteServletUrls;
  return rewrite ? rewrite(text) : text;
}

void SetThumbnailProbe(TThumbnailProbe probe) {
  Thumbnails() = std::move(probe);
}

void SetControllerHooks(TControllerHooks hooks) {
  Controller() = std::move(hooks);
}

TBaseElement* GetActivePageModel() {
  const auto& get = Controller().GetActivePageModel;
  return get ? get() : nullptr;
}

void ListSitePages(TOMNode* node, std::vector<TBaseElement*>& pages) {
  pages.clear();
  if (const auto& list = Controller().ListSitePages) list(node, pages);
}

// --- element separation -----------------------------------------------------------------

int ElementCategory(TElmNode* node) {
  const int kind = KindOf(node);
  if (kind == kDummyKind) {
    std::string value;
    GetElementPropValue("value", false, node, value);
    if (value.find("<cti:define") != std::string::npos) return ecDefinition;
  }
  if (kind >= 11 && kind <= 14) return ecNonVisual;
  if (kind == kEditBoxKind) {
    std::string value;
    GetElementPropValue("kind", false, node, value);
    if (SameText(Trim(value), "hidden")) return ecHidden;
  }
  return ecLayout;
}

bool CompareElementPositions(TElmNode* a, TElmNode* b) {
  const TElementRect &ra = a->Rect(), &rb = b->Rect();
  if (ra.Left != rb.Left) return ra.Left < rb.Left;
  return ra.Top < rb.Top;
}

TSeperateElements::TSeperateElements(TElmNode* container, bool flat) {
  if (!container) return;
  std::vector<TElmNode*>* lists[] = {&layout_, &definitions_, &nonVisual_, &hidden_};
  TElmNode* child = nullptr;
  // The nodes stay attached to the container, which frees them.
  while (container->GetNextChildElement(child, false))
    lists[flat ? ecLayout : ElementCategory(child)]->push_back(child);
  for (std::vector<TElmNode*>* list : lists) std::stable_sort(list->begin(), list->end(), CompareElementPositions);
}

// --- layout tables -----------------------------------------------------------------------

void TTableStack::Clear() {
  items_.clear();
  counter_ = 0;
}

TTableInfo* TTableStack::PushNew() {
  auto info = std::make_unique<TTableInfo>();
  info->Id = ++counter_;
  items_.push_back(std::move(info));
  return items_.back().get();
}

void TTableStack::Pop() {
  if (!items_.empty()) items_.pop_back();
}

bool TTableStack::ParentIsCompact() const {
  return items_.size() >= 2 && items_[items_.size() - 2]->Compact != 0;
}

TTableStack& TableStack() {
  static TTableStack stack;
  return stack;
}

TStringStack& RepeatParamStack() {
  static TStringStack stack;
  return stack;
}

#define QX_INTEGER_STACK(name)       \
  TIntegerStack& name() {            \
    static TIntegerStack stack(100); \
    return stack;                    \
  }
QX_INTEGER_STACK(WidthModeStack)
QX_INTEGER_STACK(HeightModeStack)
QX_INTEGER_STACK(WidthNestingStack)
QX_INTEGER_STACK(HeightNestingStack)
#undef QX_INTEGER_STACK

void ResetCompileStacks() {
  WidthNestingStack().Clear();
  HeightNestingStack().Clear();
  WidthModeStack().Clear();
  WidthModeStack().Push(0);
  HeightModeStack().Clear();
  HeightModeStack().Push(0);
  TableStack().Clear();
}

// --- element type tests -------------------------------------------------------------------

bool IsProcessBlock() {
  return ElementTypeHolds({"ProcessBlock"});
}
bool IsSourceArea() {
  return ElementTypeHolds({"SourceArea", "RefreshableArea"});
}
bool IsTargetArea() {
  return ElementTypeHolds({"TargetArea", "RefreshableArea"});
}
bool IsComboBoxComponent() {
  return ElementTypeHolds({"ComboBox"});
}
bool IsComboEditBox() {
  return ElementTypeHolds({"ComboEditBox"});
}
bool IsRecordManip() {
  return GetProp("recordManip") == "true";
}
bool HasRepeatForeach() {
  return !GetProp("repeat.foreach").empty();
}

// --- CSS mapping -------------------------------------------------------------------------

namespace {

TFontProperties ReadFontGroup(const TPropGroupReader& group, bool withoutDecorationAndColor) {
  TFontProperties font;
  font.Found = true;
  font.Family = QuoteFontFamilies(group.GetPropAttrRaw("family"));
  font.Size = group.GetPropAttrRaw("size");
  if (IsIntegerText(font.Size)) {
    int n = StrToInt(font.Size);
    if (n < 1 || n > 7) n = 3;
    font.Size = FontSizeName(n);
  }
  font.Style = group.GetPropAttrRaw("style");
  font.Weight = group.GetPropAttrRaw("weight");
  if (!withoutDecorationAndColor) {
    font.Decoration = group.GetPropAttrRaw("decoration");
    font.Color = group.GetPropAttrRaw("color");
  }
  return font;
}

}  // namespace

namespace {

// Whether every owner node the font's inheritance may climb to from Node
// shows the owner element of the node below it, as the walk's nodes do: then
// the font a node answers is its element's.
bool FontChainFollowsOwners(TEPropRoot* node) {
  for (TEPropRoot* n = node; n && n->Element();) {
    auto* parent = dynamic_cast<TElmNode*>(n->Parent());
    // Without an element node above, the owner's node is made for the owner element.
    if (!parent) return true;
    if (parent->Element() != AsElement(n->Element()->GetOwner())) return false;
    n = parent;
  }
  return true;
}

// Remember: the page's fonts are kept, by element, at every level.
TPageFonts::TAnswer ReadFont(TEPropRoot* node, bool withoutDecorationAndColor, bool remember) {
  TPageFonts::TAnswer answer;
  if (!node) return answer;
  const TBaseElement* element = node->Element();
  remember = remember && element;
  if (remember)
    for (const TPageFonts::TEntry& entry : PageFonts().Entries)
      if (entry.Element == element && entry.WithoutDecorationAndColor == withoutDecorationAndColor) {
        if (entry.Answer.LastRead) NotePropertyRead("font", entry.Answer.LastRead);
        return entry.Answer;
      }
  const int kind = KindOf(node);
  // Elements inherit their fonts up to the page: each level looks its group up once.
  const TPropGroupReader group("font", node);
  if (kind == kCondPanelKind || group.Exists()) {
    bool inherits = true;
    if (kind != kCondPanelKind) {
      inherits = TextToBool(group.GetProp("inherit")) != 0;
      answer.LastRead = "inherit";
    }
    if (inherits && kind != kPageKind) {
      const char* const read = answer.LastRead;
      answer = ReadFont(node->GetOwnerElmNode(), withoutDecorationAndColor, remember);
      if (!answer.LastRead) answer.LastRead = read;
    } else {
      answer.Font = ReadFontGroup(group, withoutDecorationAndColor);
      answer.LastRead = withoutDecorationAndColor ? "weight" : "color";
    }
  }
  if (remember) PageFonts().Entries.push_back({element, withoutDecorationAndColor, answer});
  return answer;
}

}  // namespace

TFontProperties GetFontProperties(TEPropRoot* node, bool withoutDecorationAndColor) {
  const bool remember = PageFonts().Open && FontChainFollowsOwners(node);
  return ReadFont(node, withoutDecorationAndColor, remember).Font;
}

void BeginPageFonts() {
  PageFonts().Entries.clear();
  PageFonts().Open = true;
}

void EndPageFonts() {
  PageFonts().Entries.clear();
  PageFonts().Open = false;
}

void ApplyFontStyles(TStyleBuffer& buffer, const TFontProperties& font) {
  SetStackedStyle(buffer, csFontFamily, font.Family);
  SetStackedStyle(buffer, csFontSize, font.Size);
  SetStackedStyle(buffer, csFontStyle, font.Style);
  SetStackedStyle(buffer, csFontWeight, font.Weight);
  SetStackedStyle(buffer, csTextDecoration, font.Decoration);
  SetStackedStyle(buffer, csColor, font.Color);
}

void ApplyFont(TStyleBuffer& buffer, bool withoutDecorationAndColor) {
  const TFontProperties font = GetFontProperties(CurrentElementNode(), withoutDecorationAndColor);
  if (font.Found) ApplyFontStyles(buffer, font);
}

void ApplyBackgroundStyles(TStyleBuffer& buffer) {
  const TPropGroupReader background("background", nullptr);
  std::string color = background.GetPropAttrRaw("color");
  if (!ContainsMacroCall(color)) {
    color = ColorToHtml(color);
    if (color.empty()) color = " ";
  }
  SetStackedStyle(buffer, csBackgroundColor, color);
  const std::string image = background.GetProp("image");
  if (image.empty()) return;
  buffer.SetStyle("background-image", Format("url('%s')", ResolveResourceUrl("background.image", image)));
  buffer.SetStyle("background-repeat", background.GetProp("repeat"));
}

void ApplyBorderStyles(TStyleBuffer& buffer) {
  const TPropGroupReader border("border", nullptr);
  std::string width = border.GetProp("width");
  if (width.empty()) width = "0";
  std::int32_t n = 0;
  const bool counted = TryReadInteger(width, n) && n >= 0;
  if (counted && n == 0) return;
  buffer.SetStyle("border-style", "solid");
  buffer.SetStyle("border-width", counted ? std::to_string(n) + "px" : width);
  buffer.SetStyle("border-color", border.GetPropAttrRaw("color"));
  // Rich text would touch its border otherwise.
  if (CurrentElementKind() == kRichTextKind) buffer.SetStyle("padding", "0px 2px 0px 2px");
}

void ApplyTableSizeStyles(TStyleBuffer& buffer) {
  buffer.SetAttribute("cellspacing", "0px");
  buffer.SetAttribute("cellpadding", "0px");
  TElmNode* node = CurrentElementNode();
  if (!node) return;
  const std::string percent = std::string("100") + kPercentMarker;
  const int widthMode = WidthModeStack().Top();
  if (widthMode != 2 && !(LowerCase(GetProp("fixedwidth")) == "auto" && SomeChildHasDispif(node)))
    buffer.SetStyle("width", widthMode == 1 ? percent : std::to_string(node->Rect().Width) + "px");
  const int heightMode = HeightModeStack().Top();
  if (heightMode != 2)
    buffer.SetStyle("height", heightMode == 1 ? percent : std::to_string(node->Rect().Height) + "px");
}

std::string FontSizeName(int n) {
  static const char* const kNames[] = {"8pt", "10pt", "12pt", "14pt", "18pt", "24pt", "36pt", "", ""};
  if (n < 1 || n > 9) n = 3;
  return kNames[n - 1];
}

std::vector<std::string> ParseFontFamilies(const std::string& text) {
  std::vector<std::string> families;
  std::string item;
  char quote = 0;
  const auto flush = [&] {
    std::string t = Trim(item);
    if (t.size() >= 2 && (t.front() == '\'' || t.front() == '"') && t.back() == t.front()) t = Trim(StripEnds(t));
    if (!t.empty()) families.push_back(t);
    item.clear();
  };
  for (const char c : text) {
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == ',') {
      flush();
      continue;
    }
    item += c;
  }
  flush();
  return families;
}

std::string QuoteFontFamilies(const std::string& text) {
  if (ContainsMacroCall(text)) return text;
  std::string out;
  for (const std::string& family : ParseFontFamilies(text)) {
    if (!out.empty()) out += ',';
    out += family.find(' ') != std::string::npos ? "'" + family + "'" : family;
  }
  return out;
}

std::string ColorToHtml(const std::string& text) {
  if (text.empty()) return {};
  return ColorToHexText(ParseHtmlColor(text));
}

// --- names -------------------------------------------------------------------------------

std::string AutoElementName(TBaseElement* element) {
  return element ? "X" + StringCrc32Hex(GetElementQualifiedName(element, false, false)) : std::string();
}

std::string RepeatTemplateName() {
  return "TMPL_" + AutoElementName(CurrentElementObject());
}

std::string ElementPathName(TBaseElement* element) {
  if (!element) return {};
  std::string path;
  for (TOMNode* n = element; n; n = n->GetOwner()) {
    auto* e = dynamic_cast<TBaseElement*>(n);
    if (!e) continue;
    if (e->IsPage()) break;
    path = path.empty() ? e->GetName() : e->GetName() + "/" + path;
  }
  const TBaseElement* page = element->GetPage();
  const std::string file = page ? ExtractFileName(page->GetFileName()) : std::string();
  return file.substr(0, file.size() - ExtractFileExt(file).size()) + ":/" + path;
}

std::string ThumbnailName(TBaseElement* element) {
  if (!element || element->GetElementType() != kImageKind) return {};
  TElmNode node(nullptr, dmUndecided, element);
  if (TextToBool(GetProp("thumbnail", &node)) != 1) return {};
  const std::string source = GetPropAttrRaw("source", &node);
  int width = -1, height = -1;
  ReadRectSize(&node, width, height);
  const std::string joined = source + std::to_string(width) + std::to_string(height);
  const TThumbnailProbe& probe = Thumbnails();
  const std::optional<bool> resize = probe ? probe(source, width, height) : std::nullopt;
  if (!resize) return joined;
  if (!*resize) return source;
  const std::string ext = ExtractFileExt(source);
  return StringCrc32Hex(joined) + (ext.empty() ? ".gif" : ext);
}

std::string FormatSpacer(const std::string& style) {
  return FillFirstArgument(XSLCompiler().SpacerImageTag(), style);
}

void ReadRectSize(TEPropRoot* node, int& width, int& height) {
  width = ToIntDef(Trim(ExpandedPropValue("rect.width", node)), -1);
  height = ToIntDef(Trim(ExpandedPropValue("rect.height", node)), -1);
}

std::string ExpandedPropValue(const std::string& path, TEPropRoot* node) {
  std::string value;
  GetElementPropValue(path, true, node, value);
  return value;
}

// --- XSL or static page ------------------------------------------------------------------

bool PageNeedsXslTransform(TBaseElement* item) {
  return item && ExtractFileExt(item->GetName()).empty() && ElementNeedsXsl(item);
}

bool ElementNeedsXsl(TBaseElement* element) {
  if (!element) return false;
  if (element->GetElementType() == kXslTemplateKind) {
    const TBaseElement* page = element->GetPage();
    if (!page || !SameText(page->GetSubValue("genhtml"), "true")) return true;
  }
  const TOMPropList& props = element->SubProperties();
  for (int i = 0; i < props.Count(); ++i)
    if (PropertyNeedsXsl(props.GetItem(i))) return true;
  bool needs = false;
  ForEachLiveChild(element, [&](TBaseElement* child) { return needs = ElementNeedsXsl(child); });
  return needs;
}

bool PropertyNeedsXsl(TProperty* property) {
  if (!property) return false;
  TPropDesc desc;
  TPropNode(nullptr, dmUnrestricted, property, nullptr).GetDescriptor(desc);
  const std::string& value = desc.Value;
  if (!value.empty()) {
    const int type = desc.PropType;
    if (type == 41 && desc.Name == "dispif") return true;
    if (type == 39 || type == 42 || type == 56 || type == 57) return true;
    if (desc.Name == "genas" && value != "div") {
      const TProperty* owner = property->GetOwnerElement();
      if (owner && owner->GetElementType() == kCondPanelKind) return true;
    }
    if (type == 29 && value.find("<xsl:") != std::string::npos) return true;
    if (ContainsMacroCall(value)) return true;
  }
  const TOMPropList& subs = property->SubProperties();
  for (int i = 0; i < subs.Count(); ++i)
    if (PropertyNeedsXsl(subs.GetItem(i))) return true;
  return false;
}

bool PageUsesAjaxComponents(TBaseElement* page) {
  if (!page) return false;
  for (const TBaseElement* e = page; e; e = e->GetBase()) {
    const std::string file = e->GetFileName();
    if (file.find("cpn\\vessar\\Ajax\\") != std::string::npos) return true;
    if (file.find("cpn\\kelvo\\ProcessForm") != std::string::npos) ProcessFormFlag() = true;
  }
  bool uses = false;
  ForEachLiveChild(page, [&](TBaseElement* child) { return uses = PageUsesAjaxComponents(child); });
  return uses;
}

bool ProcessFormComponentUsed() {
  return ProcessFormFlag();
}

void SetProcessFormComponentUsed(bool used) {
  ProcessFormFlag() = used;
}

// --- searches ------------------------------------------------------------------------------

std::string FindAncestorByProperty(const std::string& propertyPath, const std::string& value, const std::string& op) {
  for (TOMNode* n = CurrentElementObject(); n; n = n->GetOwner()) {
    auto* element = dynamic_cast<TBaseElement*>(n);
    if (!element) continue;
    const TProperty* property = element->FindByPath(propertyPath);
    if (property && ComparesBy(property->GetValue(), value, op)) return element->GetElementPath("");
  }
  return {};
}

void CollectFlaggedPropsOfTree(TElmNode& element, std::vector<std::unique_ptr<TPropNode>>& list) {
  TElmNode probe(nullptr, element.Mode(), element.Element());
  TPropNode* property = nullptr;
  while (probe.GetNextProperty(property, true)) CollectFlaggedPropNodes(*property, list);
  TElmNode* child = nullptr;
  while (probe.GetNextChildElement(child, true)) CollectFlaggedPropsOfTree(*child, list);
}

void CollectFlaggedPropNodes(TPropNode& node, std::vector<std::unique_ptr<TPropNode>>& list) {
  TPropDesc desc;
  node.GetDescriptor(desc);
  // The iteration frees its nodes; what is kept gets a node of its own.
  if (desc.Export) list.push_back(std::make_unique<TPropNode>(nullptr, node.Mode(), node.Prop(), node.Element()));
  TPropNode* sub = nullptr;
  while (node.GetNextSubNode(sub, true)) CollectFlaggedPropNodes(*sub, list);
}

// --- XSL transformation --------------------------------------------------------------------

std::string XmlParseErrorText(const std::string& file, int line, int pos, const std::string& reason) {
  return file + " line: " + std::to_string(line) + " pos: " + std::to_string(pos) + ". " + reason;
}

std::string TransformXmlWithXsl(const std::string& xmlFile, const std::string& xslFile, const std::string& outputFile) {
  TXmlPtr<xsltSecurityPrefs> prefs = CheckSecurityPrefs();
  if (!prefs) return "out of memory";
  TDefaultSecurityScope security(prefs.get());
  TXmlErrorCapture capture;

  TXmlParseError error;
  TXmlPtr<xmlDoc> styleDoc;
  if (!ParseXmlFile(ToNativePath(xslFile), styleDoc, error))
    return XmlParseErrorText(xslFile, error.Line, error.Pos, error.Reason);
  TXmlPtr<xmlDoc> input;
  if (!ParseXmlFile(ToNativePath(xmlFile), input, error))
    return XmlParseErrorText(xmlFile, error.Line, error.Pos, error.Reason);

  TXmlPtr<xsltStylesheet> style(xsltParseStylesheetDoc(styleDoc.get()));
  // The stylesheet owns its document once it exists.
  if (style) (void)styleDoc.release();
  if (!style || style->errors > 0)
    return capture.Any() ? capture.Message() : std::string("The stylesheet is not valid.");
  // The result is text held in memory, as the studio keeps it, whatever the stylesheet's output encoding.
  if (style->encoding) xmlFree(style->encoding);
  style->encoding = xmlStrdup(reinterpret_cast<const xmlChar*>("UTF-8"));

  TXmlPtr<xsltTransformContext> ctxt(xsltNewTransformContext(style.get(), input.get()));
  if (!ctxt) return "out of memory";
  xsltSetCtxtSecurityPrefs(prefs.get(), ctxt.get());
  TXmlPtr<xmlDoc> result(xsltApplyStylesheetUser(style.get(), input.get(), nullptr, nullptr, nullptr, ctxt.get()));
  if (!result || ctxt->state != XSLT_STATE_OK)
    return capture.Any() ? capture.Message() : std::string("The transformation failed.");

  xmlChar* bytes = nullptr;
  int length = 0;
  if (xsltSaveResultToString(&bytes, &length, result.get(), style.get()) != 0) {
    xmlFree(bytes);
    return "The transformation result cannot be written.";
  }
  std::string text(bytes ? reinterpret_cast<const char*>(bytes) : "", static_cast<size_t>(bytes ? length : 0));
  xmlFree(bytes);
  if (outputFile.empty()) return {};
  text = ReplaceAllText(text, "<META http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-16\">",
                        "<META http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">");
  SaveGeneratedFile(text, outputFile, false);
  return {};
}

}  // namespace qx
