#pragma once
// The writer of the element file format, which stores every element tree of
// the studio: pages (.qxpa), site templates (.qxst), data-source pages
// (.qxdp), library elements and components (.qxel), theme objects, and the
// undo snapshots of a page (in memory).
//
// What is written, and under which tag, follows from the model nodes and from
// the attributes of each property's definition; no name list is built in.
// Lines carry one TAB per nesting level and end with CR LF; files are UTF-8
// without byte-order mark, saved atomically, with the XML declaration and the
// format instruction <?qxf version="1.3"?> in front.
//
// Nothing is raised: every problem goes to the event log, a failed save as
// "Unable to save file "<name>"" at level 3, and the caller tests the log.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QIODevice;

namespace qx {

class TBaseElement;
class TEPage;
class TOMDef;
class TProperty;

// Element type, element name, element path, definition file, definition
// name, icon file, html id.
using TLookupCommentEntry = std::array<std::string, 7>;

// What the writer reads of the project layer, which installs it.
struct TElementSaverServices {
  // The current project's "fingerprint" under "projectprops"; empty when
  // there is no project or no fingerprint.
  std::function<std::string()> ProjectFingerprint;
  // The entries of the unit that the lookup cache of the page's site holds
  // for the page's file name; nothing when it holds none.
  std::function<std::optional<std::vector<TLookupCommentEntry>>(const TEPage& page)> LookupUnit;
};
void SetElementSaverServices(TElementSaverServices services);
const TElementSaverServices& ElementSaverServices();

// Makes TBaseElement::SaveToFile write through this writer.
void InstallElementSaver();

// The fingerprint that goes into the format instruction: the project's, else
// the default of ".project.properties.projectprops.fingerprint".
std::string CurrentFingerprint();
// <?qxf version="1.3"?>, with " F " before "?>" when there is a fingerprint F.
std::string MakeFormatInstruction();
// The same for a given project's fingerprint (the project file of a project
// that is not the current one); empty takes the default.
std::string FingerprintOrDefault(const std::string& projectFingerprint);
std::string MakeFormatInstructionFor(const std::string& projectFingerprint);
std::string IndentTabs(int count);
// One CDATA section (split where the value holds "]]>") for a value holding
// "<", else the value with "&", "<", ">" escaped.
std::string XmlTextOrCData(const std::string& value);

class TElementSaver {
public:
  // The file form; definition form when an element goes into the library as a component.
  static void Create(TBaseElement* root, bool definitionForm, const std::string& fileName);
  // A theme object; Font (or nil) replaces the root's font.
  static void CreateTheme(TBaseElement* root, bool rootOnly, TProperty* font, const std::string& fileName);
  // The stream form (UTF-16LE with FF FE) written to Stream; FileName names it in messages.
  static void CreateToStream(TBaseElement* root, const std::string& fileName, QIODevice* stream);

  // The base is the standard library definition of the element's kind.
  // Raises EOMInternalError when the element has no base.
  static bool IsStandardDefinitionBased(const TBaseElement* element);

private:
  TElementSaver(TBaseElement* root, const std::string& fileName) : root_(root), fileName_(fileName) {}

  void Add(int level, const std::string& text);
  void WriteElement(TBaseElement* element, int level);
  void WriteProperty(TProperty* property, int level);
  // The own attributes of a node, each as ` name="value"`.
  std::string WriteAttributes(const TProperty* node) const;
  void WriteThemeRect(TProperty* rect, int level);
  bool IsThemeWritten(TProperty* property, TOMDef* def) const;
  std::string Text() const;

  std::vector<std::string> lines_;
  TBaseElement* root_;
  std::string fileName_;
  bool themeForm_ = false;
  bool rootOnly_ = false;
  bool definitionForm_ = false;
  TProperty* themeFont_ = nullptr;
};

}  // namespace qx
