#pragma once
// Small services of the compile driver, the element walk, the layout grid and
// the emitters: a container's children split by category, the stack of open
// layout tables, tests on element types, font, background, border and size
// properties made CSS, generated names, whether a page needs an XSL
// transformation at all, the search for Ajax components and for an ancestor
// by property, and the XSL transformation of previews and builds. The
// compile-wide stacks live here too.
//
// The shared attribute lists are in compiler/attrlist.h, the CRC names in
// foundation/sysutils.h (StringCrc32Hex) and the extra library folders in
// foundation/xmltext.h (AddLibraryFolder, ClearLibraryFolders,
// IsLibraryOrSystemPath), where lower layers read them too.
//
// Compile state: one compile at a time on the GUI thread; nothing is locked.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/containers.h"

namespace qx {

class TBaseElement;
class TElmNode;
class TEPropRoot;
class TOMNode;
class TPropNode;
class TProperty;
class TStyleBuffer;

// --- what later parts of the compiler and the programs install --------------------

// Link and resource handling of the elements. Without them resource values are
// written as they stand, nothing is checked and texts are not rewritten.
struct TResourceLinkHooks {
  // The URL the page writes for a file-valued property's value; Node nil: the current element.
  std::function<std::string(const std::string& propertyName, const std::string& value, TEPropRoot* node)>
      ResolveResourceUrl;
  // Checks and records the file references of an element.
  std::function<void(TBaseElement* element)> CheckElementResources;
  // Servlet URLs inside a script text made what the server expects.
  std::function<std::string(const std::string& text)> RewriteServletUrls;
};
void SetResourceLinkHooks(TResourceLinkHooks hooks);
// A property whose "export" attribute reads as true: the page compile expands
// its value last, for the effects of its templates.
bool IsExportedProperty(const TProperty* property);
// Elements whose every property the resource check met during the page
// compile under way, none of them exported, each type settled as reading it
// would: their properties need not be walked again for exported ones. The
// compile driver opens the record per page and closes it; the page model does
// not change while it compiles.
void BeginResourceCheckRecord();
void EndResourceCheckRecord();
void RecordCheckedWithoutExports(const TBaseElement* element);
bool CheckedWithoutExports(const TBaseElement* element);
const TResourceLinkHooks& ResourceLinkHooks();
std::string ResolveResourceUrl(const std::string& propertyName, const std::string& value, TEPropRoot* node = nullptr);
void CheckElementResources(TBaseElement* element);
std::string RewriteServletUrls(const std::string& text);

// The build's thumbnailer: whether the picture Source (as the "source"
// property holds it) must be resized to Width x Height (-1 keeps that side);
// nullopt when it cannot be loaded. Without one no picture loads.
using TThumbnailProbe = std::function<std::optional<bool>(const std::string& source, int width, int height)>;
void SetThumbnailProbe(TThumbnailProbe probe);

// What the compiler and the expression language read of the project
// controller. Without them there is no active page and no site pages.
struct TControllerHooks {
  // The page of the active page window when it is editable.
  std::function<TBaseElement*()> GetActivePageModel;
  // The pages of the site that holds Node.
  std::function<void(TOMNode* node, std::vector<TBaseElement*>& pages)> ListSitePages;
};
void SetControllerHooks(TControllerHooks hooks);
TBaseElement* GetActivePageModel();
// Empties Pages first; stays empty without a site.
void ListSitePages(TOMNode* node, std::vector<TBaseElement*>& pages);

// Lets the program process pending window messages, which long compiles do
// between steps. Other code may run meanwhile, so the tables of the open
// element read scopes are dropped (pagemodel/descriptors.h). A compile asks
// for it at every element; the messages are let in once per
// kMessageInterval at most, which keeps the progress window and its Cancel
// as lively as before without a pass through the event loop per element.
void ProcessPendingMessages();
inline constexpr std::chrono::milliseconds kMessageInterval{15};
// When the messages are due next: at once the first time, then once the
// interval has passed since they were last let in.
class TMessagePacer {
public:
  explicit TMessagePacer(std::chrono::steady_clock::duration interval) : interval_(interval) {}
  bool Due(std::chrono::steady_clock::time_point now) {
    if (started_ && now - last_ < interval_) return false;
    started_ = true;
    last_ = now;
    return true;
  }

private:
  std::chrono::steady_clock::duration interval_;
  std::chrono::steady_clock::time_point last_{};
  bool started_ = false;
};

// --- element separation ------------------------------------------------------------

enum TElementCategory : int {
  ecLayout = 0,      // laid out by the grid
  ecDefinition = 1,  // a dummy whose "value" holds "<cti:define"
  ecNonVisual = 2,   // script, xsltemplate, dummy, css
  ecHidden = 3,      // an edit box of kind "hidden"
};
int ElementCategory(TElmNode* node);
// Left first, then top: true when A goes before B.
bool CompareElementPositions(TElmNode* a, TElmNode* b);

// The child element nodes of a container by category, each list in position
// order. The nodes belong to the container node.
class TSeperateElements {
public:
  // Flat: every child is a layout element.
  TSeperateElements(TElmNode* container, bool flat);

  int LayoutCount() const { return static_cast<int>(layout_.size()); }
  int DefinitionCount() const { return static_cast<int>(definitions_.size()); }
  int NonVisualCount() const { return static_cast<int>(nonVisual_.size()); }
  int HiddenCount() const { return static_cast<int>(hidden_.size()); }
  TElmNode* Layout(int i) const { return layout_.at(static_cast<size_t>(i)); }
  TElmNode* Definition(int i) const { return definitions_.at(static_cast<size_t>(i)); }
  TElmNode* NonVisual(int i) const { return nonVisual_.at(static_cast<size_t>(i)); }
  TElmNode* Hidden(int i) const { return hidden_.at(static_cast<size_t>(i)); }

private:
  std::vector<TElmNode*> layout_, definitions_, nonVisual_, hidden_;
};

// --- layout tables -----------------------------------------------------------------

class TTableInfo {
public:
  // The container's children become rows of the parent table.
  std::uint8_t Compact = 0;
  int Id = -1;
  // The hidden-fields placeholder of this table is still to be written.
  bool HiddensPending = true;
  // Set while the layout writes a conditional cell.
  bool InConditional = false;
  // Hidden inputs collected for the table.
  std::string Hiddens;
};

class TTableStack {
public:
  // Pops every entry; the numbering starts again.
  void Clear();
  // Nil when empty.
  TTableInfo* Top() const { return items_.empty() ? nullptr : items_.back().get(); }
  // A new entry with the next number.
  TTableInfo* PushNew();
  void Pop();
  int Count() const { return static_cast<int>(items_.size()); }
  // The Compact flag of the entry below the top; false with fewer than two.
  bool ParentIsCompact() const;

private:
  std::vector<std::unique_ptr<TTableInfo>> items_;
  int counter_ = 0;
};

// --- compile-wide stacks -----------------------------------------------------------

TTableStack& TableStack();
// The parameter declarations of the open repeats.
TStringStack& RepeatParamStack();
// 0 fixed size, 1 fluid (100%), 2 no size; the element walk pushes per container.
TIntegerStack& WidthModeStack();
TIntegerStack& HeightModeStack();
// The enclosing widths and heights of the layout grid.
TIntegerStack& WidthNestingStack();
TIntegerStack& HeightNestingStack();
// What every page compile starts from: empty nesting stacks and table stack,
// mode stacks holding one 0.
void ResetCompileStacks();

// --- element type tests on the current element ---------------------------------------

bool IsProcessBlock();
bool IsSourceArea();
bool IsTargetArea();
bool IsComboBoxComponent();
bool IsComboEditBox();
bool IsRecordManip();
bool HasRepeatForeach();

// --- CSS mapping -------------------------------------------------------------------

// Style codes of SetStackedStyle.
enum TCssStyleCode : int {
  csFontFamily = 0,
  csFontSize = 1,
  csFontStyle = 2,
  csFontWeight = 4,
  csLetterSpacing = 5,
  csTextAlign = 7,
  csTextDecoration = 8,
  csVerticalAlign = 11,
  csBackgroundColor = 13,
  csColor = 15,
};

struct TFontProperties {
  std::string Family, Color, Decoration, Weight, Style, Size;
  bool Found = false;
};
// The font of Node, or of the nearest owner it inherits from.
TFontProperties GetFontProperties(TEPropRoot* node, bool withoutDecorationAndColor);
// While a page compiles its model stays as it is, and the font an element
// gives the elements that inherit it is read once. The compile driver opens
// the scope per page and closes it; outside it every font is read afresh.
void BeginPageFonts();
void EndPageFonts();
void ApplyFontStyles(TStyleBuffer& buffer, const TFontProperties& font);
// The current element's font as inherited styles.
void ApplyFont(TStyleBuffer& buffer, bool withoutDecorationAndColor);
void ApplyBackgroundStyles(TStyleBuffer& buffer);
void ApplyBorderStyles(TStyleBuffer& buffer);
// Spacing, width and height of a container's layout table.
void ApplyTableSizeStyles(TStyleBuffer& buffer);
// HTML font sizes 1 to 7 in points; outside 1..9 counts as 3, 8 and 9 give "".
std::string FontSizeName(int n);
// Families with blanks put in single quotes; a text with a macro stays.
std::string QuoteFontFamilies(const std::string& text);
// The families of a "font.family" value, unquoted and trimmed.
std::vector<std::string> ParseFontFamilies(const std::string& text);
// "#RRGGBB"; "" for an empty text.
std::string ColorToHtml(const std::string& text);

// --- names ---------------------------------------------------------------------------

// "X" + the CRC of the qualified name; "" for none.
std::string AutoElementName(TBaseElement* element);
// "TMPL_" + AutoElementName of the current element.
std::string RepeatTemplateName();
// "page:/Panel1/Edit1".
std::string ElementPathName(TBaseElement* element);
// The file name of an image's thumbnail; "" for other elements.
std::string ThumbnailName(TBaseElement* element);
// The spacer image tag with Style as its extra attributes.
std::string FormatSpacer(const std::string& style);
// Width and height of "rect" after variable expansion; -1 when not a number.
void ReadRectSize(TEPropRoot* node, int& width, int& height);
// The property's value at Path after variable expansion; Node nil: the current element.
std::string ExpandedPropValue(const std::string& path, TEPropRoot* node = nullptr);

// --- XSL or static page ------------------------------------------------------------

bool PageNeedsXslTransform(TBaseElement* item);
bool ElementNeedsXsl(TBaseElement* element);
bool PropertyNeedsXsl(TProperty* property);

// Also notes the process-form component (ProcessFormComponentUsed), which the caller clears first.
bool PageUsesAjaxComponents(TBaseElement* page);
bool ProcessFormComponentUsed();
void SetProcessFormComponentUsed(bool used);

// --- searches ------------------------------------------------------------------------

// The element path of the first of the current element and its owners whose
// property at PropertyPath compares with Value by Operator ("=", "!=", ">",
// "<", "<="); "" for none.
std::string FindAncestorByProperty(const std::string& propertyPath, const std::string& value, const std::string& op);

// The property nodes (sub-properties included) of the element and of its
// descendants whose descriptor carries the expansion flag, in tree order.
void CollectFlaggedPropsOfTree(TElmNode& element, std::vector<std::unique_ptr<TPropNode>>& list);
void CollectFlaggedPropNodes(TPropNode& node, std::vector<std::unique_ptr<TPropNode>>& list);

// --- XSL transformation ------------------------------------------------------------

// Transforms the XML file with the stylesheet (studio paths) and, with an
// output file, writes the result as UTF-8. The answer is empty on success,
// else what went wrong. Network access and file writing are off for the
// stylesheet. A failed write raises.
std::string TransformXmlWithXsl(const std::string& xmlFile, const std::string& xslFile, const std::string& outputFile);
std::string XmlParseErrorText(const std::string& file, int line, int pos, const std::string& reason);

}  // namespace qx
