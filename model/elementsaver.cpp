/*
 * Turns an element tree into the lines of the element file format and saves them as a file or
 * writes them to a stream. Create, CreateTheme and CreateToStream each build a short-lived saver,
 * set its form flags, put the format instruction in front and then walk the tree from the root.
 * WriteElement chooses an element's tag from its base, writes its properties through WriteProperty
 * and calls itself for the children. WriteProperty chooses tag and value form from the property's
 * definition, which DefinitionOf looks up and links on first use. The lines collect in lines_ and
 * are joined only after the whole walk, so an exception on the way leaves the target untouched and
 * ends as a log entry.
 */
#include "model/elementsaver.h"

#include <QIODevice>
#include <QString>

#include "foundation/eventlog.h"
#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/strutils.h"
#include "foundation/vocabulary.h"
#include "foundation/xmltext.h"
#include "model/element.h"
#include "model/objectmodel.h"
#include "model/page.h"

namespace qx {

namespace {

// One set for the whole process, built on first use. Both functions in it start out empty, so the
// code here tests them before each call.
TElementSaverServices& Services() {
  static TElementSaverServices services;
  return services;
}

constexpr const char* kCrLf = "\r\n";
constexpr int kRichTextKind = 21;

bool IsElement(const TOMNode* node) {
  return node && IsElementKind(node->GetKind());
}

std::string Attr(const std::string& name, const std::string& value) {
  return " " + name + "=\"" + EscapeXmlAttribute(value) + "\"";
}

// Every CR LF, lone CR and lone LF becomes CR LF.
std::string NormalizeBreaks(const std::string& text) {
  // The text "a", CR, LF, "b", CR, "c" comes out with two breaks, both CR LF.
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      out += kCrLf;
      // The LF of a CR LF pair is skipped here; otherwise the pair would give two breaks.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      out += kCrLf;
    } else {
      out += c;
    }
  }
  return out;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// The leading blanks of the first non-blank line leave every line, and Tabs
// go in front of each.
std::string Reindent(const std::string& text, int tabs) {
  // Only CR LF separates lines, so the text must have gone through NormalizeBreaks first. There is
  // at least one line, even for empty text, and a break at the end gives an empty last line.
  const std::vector<std::string> lines = [&] {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t at = text.find(kCrLf); at != std::string::npos; at = text.find(kCrLf, start)) {
      out.push_back(text.substr(start, at - start));
      start = at + 2;
    }
    out.push_back(text.substr(start));
    return out;
  }();
  // Stays 0 when every line is blank. With four blanks before the first non-blank line, cut is 4.
  std::size_t cut = 0;
  for (const std::string& line : lines) {
    if (Trim(line).empty()) continue;
    while (cut < line.size() && IsBlank(line[cut])) ++cut;
    break;
  }
  const std::string indent = IndentTabs(tabs);
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    // At most cut blanks go, and never a character that is not blank. With cut 4 and two tabs, a
    // line with six blanks keeps two of them behind the tabs, and a line with two blanks loses
    // just those two.
    std::size_t n = 0;
    while (n < cut && n < line.size() && IsBlank(line[n])) ++n;
    if (i > 0) out += kCrLf;
    out += indent + line.substr(n);
  }
  return out;
}

// "x" of a comma list "a, x ,b".
bool InAttrList(const std::string& list, const std::string& name) {
  for (const std::string& item : TStrUtil::Split(",", list))
    if (Trim(item) == name) return true;
  return false;
}

std::string DefAttr(const TOMDef* def, const char* name) {
  return def ? def->GetAttribute(name) : std::string();
}
// Asks for presence, not content: an attribute that is there but empty counts, which DefAttr alone
// could not tell from a missing one.
bool DefHas(const TOMDef* def, const char* name) {
  return def && def->IndexOfAttribute(name) >= 0;
}
bool DefTrue(const TOMDef* def, const char* name) {
  return SameText(DefAttr(def, name), "true");
}

// The property's definition, looked up by its path from its element when it has none yet.
TOMDef* DefinitionOf(TProperty* property) {
  // A linked definition is returned at once. The lookup needs an owner element and a loaded model;
  // without them, or when the path is unknown, the result is null, which DefAttr, DefHas and
  // DefTrue take as "no such attribute".
  if (TOMDef* def = property->GetDefinition()) return def;
  const TProperty* element = property->GetOwnerElement();
  TObjectModel* model = ElementDefinitions();
  if (!element || element == property || !model) return nullptr;
  TOMDef* def =
      model->FindDefinition("." + ElementKindName(element->GetElementType()) + "." + property->GetDottedName());
  // Only the link is stored: the property keeps the type it was read with.
  if (def) property->SetDefinitionRaw(def);
  return def;
}

// The property at the same dotted path in one of the element's base
// definitions; the last of the chain (the one without a base) is not asked.
bool PathInBaseDefinitions(const TProperty* property) {
  const auto* element = NodeCast<const TBaseElement>(property->GetOwnerElement());
  if (!element) return false;
  const std::string path = property->GetDottedName();
  // With the chain element, B1, B2, where B2 has no base, only B1 is asked. The comparison with
  // the element ends the walk when the chain leads back to it.
  for (const TBaseElement* b = element->GetBase(); b && b->GetBase() && b != element; b = b->GetBase())
    if (b->FindByPath(path)) return true;
  return false;
}

// Type codes whose template instances are written with their names.
bool IsListedType(int code) {
  return code == 10 || code == 17 || code == 19 || code == 35 || code == 43 || code == 53;
}

// Type codes whose values are code: CDATA when needed, nothing when empty.
bool IsCodeType(int code) {
  return code == 29 || code == 30 || code == 31 || code == 61 || code == 62 || code == 63;
}

}  // namespace

// Replaces the whole set, so a caller that wants to change one function must pass the other one
// along too.
void SetElementSaverServices(TElementSaverServices services) {
  Services() = std::move(services);
}

const TElementSaverServices& ElementSaverServices() {
  return Services();
}

void InstallElementSaver() {
  // Starts from the services already installed and changes only SaveElement, so the others stay in
  // force. The flag becomes the definition form of Create.
  TElementServices services = ElementServices();
  services.SaveElement = [](TBaseElement* element, const std::string& fileName, bool flag) {
    TElementSaver::Create(element, flag, fileName);
  };
  SetElementServices(std::move(services));
}

// --- helpers ------------------------------------------------------------------------------------

std::string CurrentFingerprint() {
  return FingerprintOrDefault(Services().ProjectFingerprint ? Services().ProjectFingerprint() : std::string());
}

std::string FingerprintOrDefault(const std::string& projectFingerprint) {
  // The default is consulted only for an empty argument. Without project definitions, or without
  // that entry in them, the result stays empty and the instruction carries the version alone.
  std::string fingerprint = projectFingerprint;
  if (fingerprint.empty())
    if (TObjectModel* model = ProjectDefinitions())
      if (TOMDef* def = model->FindDefinition(".project.properties.projectprops.fingerprint"))
        fingerprint = def->GetDefault();
  return fingerprint;
}

namespace {

// A fingerprint holding "?>" would end the instruction early and make the
// file unreadable; it is left out.
bool FingerprintFits(const std::string& fingerprint) {
  return fingerprint.find("?>") == std::string::npos;
}

std::string FormatInstruction(const std::string& fingerprint) {
  // An empty and an unfit fingerprint give the same plain instruction without any message;
  // FingerprintFor does the logging for the save functions.
  if (fingerprint.empty() || !FingerprintFits(fingerprint)) return "<?qxf version=\"1.3\"?>";
  return "<?qxf version=\"1.3\" " + fingerprint + " ?>";
}

}  // namespace

std::string MakeFormatInstruction() {
  return FormatInstruction(CurrentFingerprint());
}

std::string MakeFormatInstructionFor(const std::string& projectFingerprint) {
  return FormatInstruction(FingerprintOrDefault(projectFingerprint));
}

std::string IndentTabs(int count) {
  // A negative count must become 0 before the cast, which would otherwise turn it into an enormous
  // length.
  return std::string(static_cast<std::size_t>(std::max(0, count)), '\t');
}

std::string XmlTextOrCData(const std::string& value) {
  // Only "<" leads to a CDATA section; a value with "&" alone is escaped as ordinary text.
  if (value.find('<') == std::string::npos) return EscapeXmlContent(value);
  // "]]>" would end the section: it is split across two adjacent sections.
  std::string out = "<![CDATA[";
  std::size_t start = 0;
  for (std::size_t at = value.find("]]>"); at != std::string::npos; at = value.find("]]>", start)) {
    // Closes the section after the two brackets and opens the next one before the ">". For a<b]]>c
    // the first section holds a<b]] and the second holds >c, which a parser joins to the old
    // value.
    out += value.substr(start, at - start) + "]]]]><![CDATA[>";
    start = at + 3;
  }
  out += value.substr(start) + "]]>";
  return out;
}

// --- the writer ------------------------------------------------------------------------------------

bool TElementSaver::IsStandardDefinitionBased(const TBaseElement* element) {
  // WriteElement relies on this check: it calls here before it uses the base, so an element
  // without one raises and the save as a whole is given up and logged.
  const TBaseElement* base = element->GetBase();
  if (!base) RaiseOMError<EOMInternalError>("Basedon is not assigned for element " + element->GetName() + ".");
  return SamePathText(base->GetFileName(), StandardDefinitionFile(element->GetElementType()));
}

void TElementSaver::Add(int level, const std::string& text) {
  // Tabs go in front of the first line only. Text with breaks inside must bring its own
  // indentation for the rest.
  lines_.push_back(IndentTabs(level) + text);
}

std::string TElementSaver::Text() const {
  std::string text;
  for (const std::string& line : lines_) text += line + kCrLf;
  return text;
}

namespace {

// Creates the file's folder when it is missing; false (logged) when that fails.
bool EnsureFolder(const std::string& fileName) {
  const std::string folder = ExtractFilePath(fileName);
  // A file name without a folder part counts as success, since there is nothing to create.
  if (folder.empty() || PathFolderExists(folder) || PathCreateFolderTree(folder)) return true;
  GetEventHandler()->AddEvent("Cannot create page directory path.", 3);
  return false;
}

void LogUnsaved(const std::string& fileName) {
  GetEventHandler()->AddEvent(Format("Unable to save file \"%s\"", ToDisplayPath(fileName)), 3);
}

std::string FingerprintFor(const std::string& fileName) {
  // The fingerprint is returned even when it does not fit; FormatInstruction drops it. The save
  // goes on, so the event has level 2 and not the 3 of a failed save.
  const std::string fingerprint = CurrentFingerprint();
  if (!FingerprintFits(fingerprint))
    GetEventHandler()->AddEvent(
        Format("The project's fingerprint holds \"?>\" and is left out of file \"%s\".", ToDisplayPath(fileName)), 2);
  return fingerprint;
}

}  // namespace

void TElementSaver::Create(TBaseElement* root, bool definitionForm, const std::string& fileName) {
  // Nothing is written in this case, and the event from EnsureFolder is the only one logged.
  if (!EnsureFolder(fileName)) return;
  try {
    TElementSaver saver(root, fileName);
    saver.definitionForm_ = definitionForm;
    saver.lines_.push_back(FormatInstruction(FingerprintFor(fileName)));
    auto* page = NodeCast<TEPage>(root);
    // Alternate pages get no cache comment, nor does any page while the LookupUnit service is not
    // installed.
    if (page && page->IsConfigOrAjaxSourcePage() && !page->IsAlternatePage() && Services().LookupUnit)
      if (auto unit = Services().LookupUnit(*page)) {
        std::string comment = "<!-- LookUp Cache -- ";
        for (std::size_t i = 0; i < unit->size(); ++i) {
          if (i > 0) comment += " -- ";
          const TLookupCommentEntry& entry = (*unit)[i];
          for (std::size_t f = 0; f < entry.size(); ++f) comment += (f > 0 ? ";" : "") + entry[f];
        }
        saver.lines_.push_back(comment + " -->");
      }
    saver.WriteElement(root, 0);
    // The text is complete before the file is touched, so a failure during the walk cannot leave a
    // half-written file.
    SaveTextAsUtf8File(saver.Text(), fileName, true);
  } catch (...) {
    LogUnsaved(fileName);
  }
}

void TElementSaver::CreateTheme(TBaseElement* root, bool rootOnly, TProperty* font, const std::string& fileName) {
  if (!EnsureFolder(fileName)) return;
  try {
    TElementSaver saver(root, fileName);
    saver.themeForm_ = true;
    saver.rootOnly_ = rootOnly;
    // The font is borrowed, not copied: WriteElement may set its "inherit" to "false", and that
    // change remains in the caller's property after the save.
    saver.themeFont_ = font;
    saver.lines_.push_back(FormatInstruction(FingerprintFor(fileName)));
    saver.WriteElement(root, 0);
    SaveTextAsUtf8File(saver.Text(), fileName, true);
  } catch (...) {
    LogUnsaved(fileName);
  }
}

void TElementSaver::CreateToStream(TBaseElement* root, const std::string& fileName, QIODevice* stream) {
  // A missing root or stream ends the call without a log entry, unlike the failures further down.
  if (!root || !stream) return;
  try {
    TElementSaver saver(root, fileName);
    // The stream form has to bring its own XML declaration, because the text does not pass through
    // SaveTextAsUtf8File and its encoding is UTF-16.
    saver.lines_.push_back("<?xml version=\"1.0\" encoding=\"UTF-16\"?>");
    saver.lines_.push_back(FormatInstruction(FingerprintFor(fileName)));
    saver.WriteElement(root, 0);
    const QString text = QString::fromUtf8(saver.Text());
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : text) {
      const char16_t unit = c.unicode();
      // Low byte first, whatever the byte order of the machine, to match the FF FE mark: "A"
      // (U+0041) becomes 41 00. A character beyond U+FFFF is already two units in the QString and
      // gives four bytes.
      bytes.append(static_cast<char>(unit & 0xFF));
      bytes.append(static_cast<char>(unit >> 8));
    }
    // A short write is raised as an error so that it reaches the same log entry as any other
    // failure.
    if (stream->write(bytes) != bytes.size())
      throw EFileCreateError(Format("Cannot write the stream of \"%s\".", ToDisplayPath(fileName)));
  } catch (...) {
    LogUnsaved(fileName);
  }
}

// --- attributes -------------------------------------------------------------------------------------

std::string TElementSaver::WriteAttributes(const TProperty* node) const {
  if (themeForm_) return std::string();
  std::string out;
  const TOMAttrList& attributes = node->Attributes();
  for (int i = 0; i < attributes.Count(); ++i) {
    const TAttribute* a = attributes.GetItem(i);
    const std::string name = a->GetName();
    // WriteElement and WriteProperty put these into the tag themselves where they are needed;
    // written here as well, they would appear twice and the XML would not be well-formed.
    if (name == "name" || name == "basedon" || name == "id") continue;
    if ((name == "defprop" || name == "caption") && !definitionForm_) continue;
    if (name == "rules" && !IsElement(node) && node->GetName() == "restr") continue;
    // A caption survives only in the definition form, on a user-defined property whose definition
    // names it in "attrs": "hint, caption" lets it through, "hint" does not.
    if (name == "caption" && definitionForm_) {
      const bool userCaption = node->IsUserDefined() && !IsElement(node) && node->GetDefinition() &&
                               InAttrList(node->GetDefinition()->GetAttribute("attrs"), "caption");
      if (!userCaption) continue;
    }
    out += Attr(name, a->GetValue());
  }
  return out;
}

// --- elements --------------------------------------------------------------------------------------

void TElementSaver::WriteElement(TBaseElement* element, int level) {
  if (!element) return;
  const bool deleted = element->IsDeleted();
  if (deleted && themeForm_) return;
  // A deleted element is written only as the tombstone of an inherited child.
  if (deleted && (!element->GetBase() || !Trim(element->GetBase()->GetFileName()).empty())) return;

  const int kind = element->GetElementType();
  const std::string kindName = ElementKindName(kind);
  const auto* page = NodeCast<const TEPage>(element);
  const bool isPage = page || element->IsPage();
  std::string tag, fixed;
  // This test comes first because it raises for a missing base; the branches below use the base
  // without checking it again. A standard-based element needs no "basedon", since its tag already
  // tells the kind.
  if (IsStandardDefinitionBased(element)) {
    tag = isPage ? "page" : kindName;
    if (!isPage) fixed = Attr("name", element->GetName());
  } else if (isPage) {
    tag = "page";
    if (!themeForm_) {
      if (page && page->IsAlternatePage()) {
        fixed = Attr("basedon", "^baselang");
      } else {
        const std::string own = element->Attributes().GetValue("basedon");
        // These relative markers are written as they stand. Replacing them by the base's file name
        // would tie the page to one fixed base.
        const bool relative = SameText(own, "!parentpage") || SameText(own, "!site") || SameText(own, "!parent");
        fixed = Attr("basedon", relative ? own : element->GetBase()->GetFileName());
      }
    }
  } else {
    TBaseElement* base = element->GetBase();
    if (Trim(base->GetFileName()).empty()) {
      // An inherited child: the tag is its name, the base's when only the name changed.
      std::string n = element->GetName();
      // An equal id with a different name means the child was renamed, so the base's name is taken
      // to keep the link to the inherited child. With different ids the element's own name stays.
      if (n != base->GetName() && element->GetIdNumber() == base->GetIdNumber()) n = base->GetName();
      bool childOfOwnersBase = false;
      if (auto* owner = NodeCast<TBaseElement>(element->GetOwner()))
        for (TBaseElement* b = owner->GetBase(); b && !childOfOwnersBase; b = b->GetBase()) {
          childOfOwnersBase = base->GetOwner() == b;
          // A definition that is its own base would keep this loop running forever.
          if (b->GetBase() == b) break;
        }
      // The name can serve as the tag only if the base is a direct child of one of the owner's
      // base definitions. Otherwise, and for the root of a theme object, the kind becomes the tag
      // and the name an attribute.
      if ((themeForm_ && element == root_) || !childOfOwnersBase) {
        tag = kindName;
        fixed = Attr("name", n);
      } else {
        tag = n;
      }
    } else {
      tag = kindName;
      fixed = Attr("name", element->GetName()) + Attr("basedon", base->GetFileName());
    }
  }
  if (!isPage) {
    TBaseElement::EnsureElementId(element);
    // Pages carry no id. An id of 0 is left out; others take eight hexadecimal digits, so 26 is
    // written as 0000001A.
    if (const std::uint32_t id = element->GetIdNumber()) fixed += Attr("id", Format("%.8X", id));
  }
  if (deleted) {
    // The tombstone carries just what identifies the child. Its properties and children are not
    // written.
    Add(level, "<" + tag + fixed + Attr("deleted", "true") + "/>");
    return;
  }

  TOMPropList& props = element->SubProperties();
  TElementList& children = element->Children();
  // WriteProperty skips a "restr" without sub-properties, so an element holding nothing else would
  // come out as an empty pair of tags; it is closed at once instead.
  const bool onlyBareRestr =
      props.Count() == 1 && props.GetItem(0)->GetName() == "restr" && !props.GetItem(0)->HasSubProperties();
  const bool selfClosed = children.Count() == 0 && (props.Count() == 0 || onlyBareRestr);
  Add(level, "<" + tag + fixed + WriteAttributes(element) + (selfClosed ? "/>" : ">"));
  if (selfClosed) return;

  const bool themeRoot = themeForm_ && element == root_;
  bool rectSeen = false, fontSeen = false;
  for (int i = 0; i < props.Count(); ++i) {
    TProperty* p = props.GetItem(i);
    if (themeRoot && p->GetName() == "rect" && !rectSeen) {
      rectSeen = true;
      // The root's first "rect" is reduced to width and height, and with rootOnly_ it is dropped
      // altogether.
      if (!rootOnly_) WriteThemeRect(p, level + 1);
      continue;
    }
    if (themeRoot && themeFont_ && p->GetName() == "font" && !fontSeen) {
      fontSeen = true;
      TProperty* inherit = themeFont_->SubProperties().Find("inherit");
      // When the given font already has "inherit" set to "false", the root's own font is written.
      // Otherwise the given font is switched to "false" and takes its place.
      if (inherit && SameText(inherit->GetValue(), "false")) {
        WriteProperty(p, level + 1);
      } else {
        themeFont_->SubProperties().SetValue("inherit", "false");
        WriteProperty(themeFont_, level + 1);
      }
      continue;
    }
    // The theme filter covers an element's direct properties only. Once one passes, WriteProperty
    // writes its sub-properties without asking again.
    if (themeForm_ && !IsThemeWritten(p, DefinitionOf(p))) continue;
    WriteProperty(p, level + 1);
  }
  // A root without a font property of its own still gets the given font, after its other
  // properties.
  if (themeRoot && themeFont_ && !fontSeen) {
    themeFont_->SubProperties().SetValue("inherit", "false");
    WriteProperty(themeFont_, level + 1);
  }

  if (element->IsContainerKind() && children.Count() > 0 && !(themeForm_ && rootOnly_)) {
    Add(level + 1, "<elements>");
    for (int i = 0; i < children.Count(); ++i) WriteElement(children.GetElement(i), level + 2);
    Add(level + 1, "</elements>");
  }
  Add(level, "</" + tag + ">");
}

void TElementSaver::WriteThemeRect(TProperty* rect, int level) {
  // The parts are gathered first so that no empty "rect" is written when neither size is themeable
  // and an integer.
  std::vector<std::string> parts;
  for (const char* name : {"width", "height"}) {
    TProperty* sub = rect->SubProperties().Find(name);
    if (sub && sub->IsThemeable() && IsIntegerText(Trim(sub->GetValue())))
      parts.push_back(std::string("<") + name + ">" + Trim(sub->GetValue()) + "</" + name + ">");
  }
  if (parts.empty()) return;
  Add(level, "<rect>");
  for (const std::string& part : parts) Add(level + 1, part);
  Add(level, "</rect>");
}

bool TElementSaver::IsThemeWritten(TProperty* property, TOMDef* def) const {
  if (DefTrue(def, "theme")) return true;
  if (!DefTrue(def, "istemplate")) return false;
  const auto* element = NodeCast<const TBaseElement>(property->GetOwnerElement());
  const std::string path = property->GetDottedName();
  const TProperty* templ = nullptr;
  // The nearest base definition that has the path decides; those further up are not asked after
  // that.
  for (const TBaseElement* b = element ? element->GetBase() : nullptr; b && !templ; b = b->GetBase()) {
    templ = b->FindByPath(path);
    if (b->GetBase() == b) break;
  }
  // A property without a template counts as part of the theme, and so does one whose template has
  // no attributes. Any other template must say theme="true".
  return !templ || templ->Attributes().Count() == 0 || SameText(templ->Attributes().GetValue("theme"), "true");
}

// --- properties ------------------------------------------------------------------------------------

void TElementSaver::WriteProperty(TProperty* property, int level) {
  const std::string name = property->GetName();
  TOMNode* owner = property->GetOwner();
  // Null for a property nested in another property, so the rules below that test it apply to
  // direct properties of an element only.
  auto* ownerElement = IsElement(owner) ? NodeCast<TBaseElement>(owner) : nullptr;

  // Properties that are never written.
  if (LowerCase(property->Attributes().GetValue("rules")).find("temp") != std::string::npos) return;
  // For this element kind "xmlvalue" takes precedence: "streamvalue" is written only while
  // "xmlvalue" is empty.
  if (ownerElement && name == "streamvalue" && ownerElement->GetElementType() == kRichTextKind &&
      !ownerElement->SubProperties().GetValue("xmlvalue").empty())
    return;
  if (ownerElement && name == "restr" && !property->HasSubProperties()) return;
  // A component's own position is left out of its definition. Only the root is meant; elements
  // inside it keep their left and top.
  if (definitionForm_ && (name == "left" || name == "top") && owner && owner->GetName() == "rect" &&
      owner->GetOwner() == root_)
    return;

  TOMDef* def = DefinitionOf(property);
  const int type = property->GetValueType();
  const bool userDefined = DefTrue(def, "usrdefprops");
  const bool templateInstance = !userDefined && !ownerElement && DefTrue(def, "istemplate");
  const bool listed = userDefined || (templateInstance && (property->HasSubProperties() || IsListedType(type)));

  std::string t = def ? def->GetName() : name;
  if (listed || templateInstance) {
    // A definition named "x-x" gives no usable tag, so its parent decides: "param" under an
    // "objprop", the parent's name under a "usrdefprops", else "prop".
    if (def && def->GetName() == "x-x") {
      const TOMDef* parent = def->Parent();
      if (parent && DefTrue(parent, "objprop"))
        t = "param";
      else if (parent && DefTrue(parent, "usrdefprops"))
        t = parent->GetName();
      else
        t = "prop";
    }
    // A property that a base definition already has goes back to its own name as tag. So "color"
    // from an "x-x" template is a "prop" with name="color" when new here, but a plain "color" when
    // inherited.
    if (PathInBaseDefinitions(property)) t = name;
  }
  std::string tag = name, nameAttr;
  if (listed || templateInstance || DefHas(def, "namefrom")) {
    tag = t;
    // The name is left out only where the tag already shows it. A property that is itself called
    // "prop" or "param" still gets it, since those tags are also the general ones.
    if (!(t == name && t != "prop" && t != "param")) nameAttr = Attr("name", name);
  }
  const std::string open = "<" + tag + nameAttr;
  const std::string close = "</" + tag + ">";
  const std::string value = property->GetValue();

  // These two are written even when empty and without their attributes, which is why they come
  // before WriteAttributes is used.
  if (name == "iconfile" || name == "helpbm") {
    Add(level, open + ">" + EscapeXmlContent(value) + close);
    return;
  }
  if (name == "helpfile") {
    const std::string bookmark = Trim(property->Attributes().GetValue("helpbm"));
    Add(level, open + (bookmark.empty() ? "" : Attr("helpbm", bookmark)) + ">" + EscapeXmlContent(value) + close);
    return;
  }
  const std::string start = open + WriteAttributes(property) + ">";
  if (IsCodeType(type)) {
    if (!value.empty()) Add(level, start + XmlTextOrCData(value) + close);
    return;
  }
  const bool saveIndents = DefTrue(def, "saveindents");
  if (DefHas(def, "jumpstart")) {
    std::string v = NormalizeBreaks(value);
    if (saveIndents) v = Reindent(v, level + 1);
    // The test is on value, not v: Reindent puts tabs in front of even an empty text, so v would
    // no longer be empty.
    if (!value.empty()) Add(level, start + XmlTextOrCData(v) + close);
    return;
  }
  if (DefTrue(def, "accumulate")) {
    std::string v = NormalizeBreaks(value);
    if (saveIndents) v = Reindent(v, level + 1);
    Add(level, start);
    // Goes around Add, which would put more tabs in front of the first line only and spoil the
    // common indentation from Reindent.
    lines_.push_back(v);
    Add(level, close);
    return;
  }
  const std::string subName = DefAttr(def, "subpropname");
  const std::string delimiter = DefAttr(def, "dlm");
  // One line for each item: "a,b" with the delimiter "," gives two. Lists delimited by CRLF are
  // written as a single text further down.
  if (!subName.empty() && !SameText(delimiter, "CRLF")) {
    Add(level, start);
    TItemParser items = TItemParser::CreateBracketed(value, delimiter.empty() ? '\0' : delimiter[0], '(', ')');
    while (!items.Eof()) Add(level + 1, "<" + subName + ">" + EscapeXmlContent(items.Next()) + "</" + subName + ">");
    Add(level, close);
    return;
  }
  if (!property->HasSubProperties() && tag != "elements") {
    std::string v = value;
    // The list starts on a line of its own and the closing tag lands at the property's level.
    // Trimming the end first keeps blank lines from piling up with each save.
    if (!subName.empty()) v = kCrLf + TrimRight(v) + kCrLf + IndentTabs(level);
    if (!v.empty()) {
      // A value that already starts with a CDATA mark (nine characters) stays as it is; wrapping
      // it again would make the mark part of the content.
      const bool cdata = SameText(DefAttr(def, "valuetype"), "cdata") ||
                         SameText(property->Attributes().GetValue("valuetype"), "cdata");
      if (!cdata)
        v = EscapeXmlContent(v);
      else if (UpperCase(v.substr(0, 9)) != "<![CDATA[")
        v = XmlTextOrCData(v);
    }
    // The relative way up depends on where the file lies, so it is cut off:
    // ..\..\..\sys\quillon\a.js becomes \sys\quillon\a.js.
    if ((tag == "item" || tag == "source") && StartsWithText(v, "..\\") &&
        v.find("..\\..\\sys\\quillon") != std::string::npos)
      v = "\\sys\\quillon" + TextAfter(v, "\\sys\\quillon");
    Add(level, start + v + close);
    return;
  }
  Add(level, start);
  TOMPropList& subs = property->SubProperties();
  // Each sub-property goes through the same rules again and may be skipped by them. The property's
  // own value is not written in this form.
  for (int i = 0; i < subs.Count(); ++i) WriteProperty(subs.GetItem(i), level + 1);
  Add(level, close);
}

}  // namespace qx
