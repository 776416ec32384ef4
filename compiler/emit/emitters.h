#pragma once
// The element emitter framework: EmitElement hands the current element to the
// emitter of its kind and adds the element's oncreate script; the emitters
// share the attribute lists of the tag being built, the property getters, the
// element events, the common styles and the browser script functions below.
//
// Emitters register themselves by element kind. Containers (page, form,
// panel, condpanel, condition) are emitted in parts: EmitMode() tells an
// emitter whether the opening part (0), the closing part (1) or both (2) are
// asked for.
//
// In an XSL stylesheet dynamic macro values become xsl:attribute children and
// braces in plain attribute values are doubled; in an HTML document values
// are written as they stand and no dynamic attributes are written.
//
// Compile state: one compile at a time on the GUI thread; nothing is locked.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace qx {

class TEPropRoot;
class TProperty;
class TStyleBuffer;
class TStringStack;

// --- dispatch ----------------------------------------------------------------------

// An emitter answers the markup of the current element; empty for elements
// that only register things with the printer.
using TElementEmitter = std::function<std::string()>;
// Replaces the emitter of Kind (1..30); an empty one makes the kind write nothing.
void RegisterElementEmitter(int kind, TElementEmitter emitter);
bool HasElementEmitter(int kind);

// Page, form, panel, condpanel and condition.
bool IsContainerKind(int kind);

// Emits the current element node (made current by the caller) with Mode
// (0 opening part, 1 closing part, 2 both) into Out.
void EmitElement(std::uint8_t mode, std::string& out);
std::uint8_t EmitMode();
// The kind code of the current element node; 0 without one.
int CurrentElementKind();
void CheckCurrentElementResources();

// The script collected for the element's oncreate block; EmitElement clears it.
std::string& OnCreateText();
// Text an emitter leaves for the element walk to print after its code.
std::string& PendingText();
// Taken and emptied.
std::string TakePendingText();

// Set while an emitter reads an "embscript" property.
bool InEmbeddedScript();
class TEmbeddedScriptRead {
public:
  TEmbeddedScriptRead();
  ~TEmbeddedScriptRead();
  TEmbeddedScriptRead(const TEmbeddedScriptRead&) = delete;
  TEmbeddedScriptRead& operator=(const TEmbeddedScriptRead&) = delete;
};

// The open forms: the form emitter pushes the form's id (or name); the top is the current form.
TStringStack& OpenFormNames();
std::string CurrentFormName();

// Project settings the build hands over for the emitters.
struct TEmitterSettings {
  // "randomParameters": 2 no "_rand" field nor "&_rand=", 3 also none in links, else normal.
  int RandomParameters = 0;
  // "enableSubSessions".
  bool SubSessions = false;
};
TEmitterSettings& EmitterSettings();

// --- attributes of the tag being built ------------------------------------------------

// Clears the pending text and both attribute lists.
void ResetElementAttributes();
void AddAttributeValue(const std::string& name, const std::string& value);
// As AddAttributeValue; a relative "href" gets the page's source prefix in front.
void AddElementAttribute(const std::string& name, const std::string& value);
// Only a non-empty value.
void AddStaticAttribute(const std::string& name, const std::string& value);
// checked="checked" when the value reads as Wanted; a dynamic value decides per request.
void AddBooleanAttribute(const std::string& name, const std::string& value, bool wanted);
void AddResourceAttribute(const std::string& propertyName, const std::string& attributeName, const std::string& value);
// A "target" attribute; a strict doctype drops it with a warning.
void AddTargetAttribute(const std::string& value);
// ` name="value"` for every static entry with a value.
std::string GetStaticAttributes();
// The dynamic entries' XSL; empty in an HTML document. Layout puts each on a line of its own.
std::string GetDynamicAttributes(bool layout);
// While the form emitter builds its table tag, names beginning "qz:" are left out.
void SetSkipQzAttributes(bool skip);

std::string GetHtmlName();
std::string GetHtmlId();
// Adds tabindex and accesskey; answers the access key.
std::string AddTabIndexAndAccessKey();

// Style bits of ApplyCommonStyles.
enum : int {
  sbFont = 1,
  sbWidth = 2,
  sbHeight = 4,
  sbBgColor = 8,
  sbBackground = 16,
  sbBorder = 32,
  sbAlign = 64,
  sbLinkColors = 128,
};
void ApplyCommonStyles(TStyleBuffer& buffer, int bits, bool force);
// Applies the pending attr()/style() entries that belong to Tag ("*name" also
// takes those without a tag) and moves the buffer into the attribute lists.
void ApplyElementAttrList(TStyleBuffer& buffer, const std::string& tag);
// The current element's events as attributes, body events or form events.
// Include and Exclude are blank- or comma-separated lists; empty: no filter.
void EmitEventAttributes(const std::string& include = {}, const std::string& exclude = {});

// The hidden-fields marker of the top layout table, once per table.
std::string GetHiddensPlaceholder();
void CloseInputTag(std::string& out);
void CloseButtonTag(const std::string& caption, std::string& out);

// --- property getters ----------------------------------------------------------------
// The value at the dotted Path below the current element node (or Node). The
// path is remembered as the property being read.

const std::string& CurrentPropertyName();
// Remembers Group.Name as the property being read, as reading it would.
void NotePropertyRead(std::string_view group, std::string_view name);
std::string GetProp(const std::string& path, TEPropRoot* node = nullptr);
std::string GetPropLtEscaped(const std::string& path, TEPropRoot* node = nullptr);
std::string GetPropText(const std::string& path, TEPropRoot* node = nullptr);
std::string GetPropTextRaw(const std::string& path, TEPropRoot* node = nullptr);
std::string GetPropTextLines(const std::string& path, TEPropRoot* node = nullptr);
std::string GetPropAttr(const std::string& path, TEPropRoot* node = nullptr);
std::string GetPropAttrRaw(const std::string& path, TEPropRoot* node = nullptr);
std::string GetPropAttrTrimmed(const std::string& path, TEPropRoot* node = nullptr);
// In a stylesheet a plain value holding "{" and "}" but no "{{" gets every brace doubled.
std::string DoubleBraces(const std::string& value);

// The members of one property group read as GetProp and GetPropAttrRaw read
// Group + "." + Name, with the group looked up once.
class TPropGroupReader {
public:
  TPropGroupReader(std::string group, TEPropRoot* node);
  bool Exists() const { return group_ != nullptr; }
  // The member's property; nil when there is none.
  TProperty* Member(const char* name) const;
  std::string GetProp(const char* name) const;
  std::string GetPropAttr(const char* name) const;
  std::string GetPropAttrRaw(const char* name) const;
  // Remembers the member as the property being read, as reading it would.
  void NoteRead(const char* name) const;

private:
  std::string Raw(const char* name) const;

  std::string name_;
  TEPropRoot* node_;
  TProperty* group_;
};

// --- script text ---------------------------------------------------------------------

std::string ScriptOpenTag();
std::string ScriptCloseTag();
std::string StyleOpenTag();
std::string StyleCloseTag();
// In an HTML document "&lt;" and "&gt;" become "<" and ">".
std::string PrepareScriptText(const std::string& text);
// Text with CR LF: its non-blank lines joined by new-line layout codes.
std::string CompactScriptLines(const std::string& text);
void AppendWithSeparator(std::string& target, const std::string& text, const std::string& separator);
void AppendWithSpace(std::string& target, const std::string& text);

// Browser script functions: "SubmitForm", "ResetForm", "RefreshHref",
// "RefreshLink", "SetInitialValue". Added to the page only without the client
// library, except "SetInitialValue", which is always added.
void AddScriptFunction(const std::string& name);
// The onclick text of a link.
std::string AddRefreshHref(const std::string& href, const std::string& onclick);

// Makes the page printer add and read element attributes through the lists
// above, and registers the emitters of forms, controls, pages, containers,
// head elements and content elements.
void InstallElementEmitters();

}  // namespace qx
