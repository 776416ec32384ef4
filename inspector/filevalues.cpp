#include "inspector/filevalues.h"

#include <QFileInfo>

#include "controller/controllermessages.h"
#include "foundation/eventlog.h"
#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "foundation/vocabulary.h"
#include "foundation/xmltext.h"
#include "model/element.h"
#include "model/objectmodel.h"
#include "model/selectors.h"
#include "pagemodel/multielement.h"
#include "pagemodel/pageutils.h"

namespace qx {

namespace {

// Conversions that fail are expected; they leave a note, not an error.
void LogMessage(const std::string& text) {
  GetEventHandler()->AddEvent(text, 1);
}

const char* const kInvalidFile = "Invalid file '%s'.\rIt is outside of the project or library paths.";

// The element a file value is judged from: a selection stands for its only member.
TBaseElement* InspectedElement(TOMNode* node) {
  if (auto* multi = dynamic_cast<TMultiElement*>(node))
    return multi->GetElementCount() == 1 ? multi->GetElement(0) : nullptr;
  return AsElement(node);
}

TBaseElement* OwnerElement(const TBaseElement* e) {
  return e ? AsElement(e->GetOwner()) : nullptr;
}

std::string PageFileOf(TOMNode* node) {
  TBaseElement* e = InspectedElement(node);
  if (!e) return std::string();
  TBaseElement* page = e->IsPage() ? e : e->GetPage();
  return page ? page->GetFileName() : std::string();
}

bool StartsWithQuestion(const std::string& s) {
  return !s.empty() && s[0] == '?';
}

// The absolute form of a notation or drive path.
std::string Absolute(const std::string& path) {
  return NormalizePath(PathHasDrive(path) ? path : ResolveNotationPath(path, true));
}

// The own attribute of the node, else its definition's; Found tells whether either has it.
std::string OwnOrDefinitionAttr(TProperty* prop, const std::string& name, bool& found) {
  found = false;
  if (!prop) return std::string();
  if (TAttribute* a = prop->Attributes().Find(name)) {
    found = true;
    return a->GetValue();
  }
  if (TOMDef* def = prop->GetDefinition(); def && def->IndexOfAttribute(name) >= 0) {
    found = true;
    return def->GetAttribute(name);
  }
  return std::string();
}

}  // namespace

bool IsFileTypeCode(int code) {
  return code == 7 || code == 8 || code == 36 || code == 37 || code == 50;
}

bool MayLieOutside(int code) {
  return code == 8 || code == 50;
}

std::string GetInitialFileName(TProperty* property) {
  if (!property) return std::string();
  const std::string value = property->GetValue();
  if (IsFileTypeCode(property->GetValueType()) && !PathHasDrive(value)) {
    std::string file;
    PageUtils().GetPropertyFileName(property, file);
    return file;
  }
  return value;
}

std::string GetHolderBase(TOMNode* node, bool& fromComponent) {
  fromComponent = false;
  TBaseElement* start = InspectedElement(node);
  if (!start) return std::string();
  for (TBaseElement* e = start; e && !e->IsPage(); e = OwnerElement(e)) {
    if (Trim(e->GetFileName()).empty() && !Trim(e->GetDefinitionFile()).empty()) {
      fromComponent = true;
      break;
    }
  }
  if (fromComponent) {
    std::string base;
    for (TBaseElement* e = start; e && base.empty(); e = OwnerElement(e)) {
      if (!Trim(e->GetFileName()).empty())
        base = Trim(e->GetFileName());
      else if (!Trim(e->GetDefinitionFile()).empty())
        base = Trim(e->GetDefinitionFile());
    }
    if (PathHasDrive(base)) {
      try {
        base = ToNotationPath(base, false);
      } catch (const std::exception& e) {
        LogMessage(e.what());
      }
    }
    return base;
  }
  return PageFileOf(node);
}

void ShowInvalidFileMessage(const std::string& path) {
  ShowErrorBox(Format(kInvalidFile, ToDisplayPath(path)));
}

bool ChosenFileToValue(TOMNode* node, const std::string& chosen, std::string& value) {
  std::string path;
  try {
    path = ToNotationPath(chosen, true);
  } catch (const std::exception&) {
    ShowInvalidFileMessage(chosen);
    return false;
  }
  bool fromComponent = false;
  const std::string base = GetHolderBase(node, fromComponent);
  value = path;
  if (base.empty()) return true;
  try {
    const std::string relative = ToRelativePathFrom(base, path, true);
    if (!(fromComponent && StartsWithQuestion(relative))) value = relative;
  } catch (const std::exception& e) {
    LogMessage(e.what());
  }
  return true;
}

std::string ChosenPathToValue(const std::string& chosen) {
  const TPathOrganizer& paths = PathOrganizer();
  const std::string project = paths.ProjectDir();
  const std::string library = paths.GetLibraryDir();
  const bool inside =
      (!project.empty() && StartsWithText(chosen, project)) || (!library.empty() && StartsWithText(chosen, library));
  if (!inside) return chosen;
  try {
    const std::string converted = ToNotationPath(chosen, !PathHasDrive(chosen));
    if (!StartsWithQuestion(converted)) return converted;
  } catch (const std::exception&) {
    // An unconvertible path is written as chosen.
  }
  return chosen;
}

std::string TypedFileValue(TOMNode* node, int code, const std::string& typed) {
  std::string text = (code == 37 || !ContainsMacroCall(typed)) ? Trim(typed) : typed;
  if (!IsAbsoluteFileValue(text)) return text;
  try {
    const bool strict = !MayLieOutside(code);
    std::string notation = ToNotationPath(text, strict);
    bool fromComponent = false;
    const std::string base = GetHolderBase(node, fromComponent);
    if (!base.empty()) {
      const std::string relative = ToRelativePathFrom(base, notation, fromComponent ? strict : true);
      if (!(fromComponent && StartsWithQuestion(relative))) notation = relative;
    }
    return notation;
  } catch (const std::exception&) {
    return text;  // typed values keep their text without a message
  }
}

std::string NormalizeFileValue(TOMNode* node, TProperty* property, bool showErrors) {
  if (!node || !property || AsElement(property)) return std::string();
  const std::string value = property->GetValue();
  const int code = property->GetValueType();
  if (value.empty() || !IsFileTypeCode(code) || StartsWithText(value, "{INST_DIR}") ||
      StartsWithText(value, "{PRJ_DIR}"))
    return value;
  const bool isPath = code == 50;
  std::string concerned = value;
  try {
    std::string result = value;
    if (IsRelativeFileValue(LowerCase(value))) {
      const std::string asPath = isPath ? PathAppendBackslash(value) : value;
      if (StartsWithText(asPath, "\\cpn\\") || StartsWithText(asPath, ":\\")) return value;
      std::string a = NormalizePath(GetInitialFileName(property));
      if (isPath) a = PathAppendBackslash(a);
      concerned = a;
      std::string p = PageFileOf(node);
      if (!p.empty() && !PathHasDrive(p)) p = ResolveNotationPath(p, false);
      p = NormalizePath(p);
      if (p.empty() || StartsWithQuestion(p) || StartsWithText(p, "..")) return value;
      const std::string an = ToNotationPath(a, true);
      std::string pn;
      try {
        pn = ToNotationPath(p, true);
      } catch (const std::exception&) {
        pn.clear();
      }
      if (StartsWithText(an, ":\\") && StartsWithText(pn, ":\\")) {
        const std::string fa = ExtractFilePath(an), fp = ExtractFilePath(pn);
        if (StartsWithText(fa, fp) || StartsWithText(fp, fa)) {
          result = NormalizePath(ToRelativePathFrom(pn, an, true));
          if (result.empty()) result = ".";
        } else {
          result = an;
        }
      } else {
        result = an;
      }
    } else if (PathHasDrive(value) && !ContainsMacroCall(value)) {
      // A file in or below the folder of the holder's file keeps its name:
      // the name alone, or the path below that folder with the name.
      bool fromComponent = false;
      const std::string base = GetHolderBase(node, fromComponent);
      if (!base.empty()) {
        const std::string folder = ExtractFilePath(Absolute(base));
        const std::string absolute = NormalizePath(value);
        if (!folder.empty() && absolute.size() > folder.size() && StartsWithText(absolute, folder)) {
          result = absolute.substr(folder.size());
          if (isPath) result = PathStripBackslash(result);
        }
      }
    }
    concerned = result;
    if (PathHasDrive(result)) result = ToNotationPath(result, true);
    if (result.empty() || StartsWithQuestion(result)) return value;
    return result;
  } catch (const std::exception&) {
    if (showErrors && !MayLieOutside(code)) ShowInvalidFileMessage(concerned);
    return value;
  }
}

// --- captions and help ---------------------------------------------------------------

std::string GetInspectorCaption(TOMNode* node, int kind) {
  TBaseElement* element = AsElement(node);
  if (auto* multi = dynamic_cast<TMultiElement*>(node)) element = multi->FirstElement();
  const std::string kindName = ElementKindName(kind);
  std::string file;
  if (element) {
    TBaseElement* start = element->IsPage() && element->GetBase() ? element->GetBase() : element;
    for (TBaseElement* e = start; e && file.empty(); e = e->GetBase()) file = Trim(e->GetFileName());
    if (SameText(file, "\\cpn\\" + kindName + ".qxel")) file = element->GetDefinitionFile();
    if (!file.empty() && ExtractBaseName(file) == "@")
      file = PathStripBackslash(ExtractFilePath(file)) + ExtractFileExt(file);
  }
  if (file.empty()) return ": " + kindName;
  return ToDisplayPath(file) + " : " + kindName;
}

std::string GetPropertyPathCaption(TProperty* property) {
  std::string text;
  for (TOMNode* n = property; n; n = n->GetOwner()) {
    if (auto* e = AsElement(n)) {
      if (e->IsPage()) {
        text = ToDisplayPath(e->GetFileName()) + " : " + text;
        break;
      }
      text = e->GetName() + "/" + text;
    } else if (auto* p = dynamic_cast<TProperty*>(n)) {
      text = p->GetName() + "." + text;
    } else {
      break;
    }
  }
  text = Trim(text);
  if (!text.empty() && (text.back() == '.' || text.back() == '/' || text.back() == ':')) {
    text.pop_back();
    text = Trim(text);
  }
  return text;
}

namespace {

// The absolute help file of the element's "helpfile" property; empty without one.
std::string HelpFileOf(TProperty* element, TProperty*& helpProp) {
  helpProp = element ? element->SubProperties().Find("helpfile") : nullptr;
  if (!helpProp) return std::string();
  const std::string value = Trim(helpProp->GetValue());
  const std::string referrer = helpProp->GetFilePath();
  if (value.empty() || Trim(referrer).empty()) return std::string();
  if (value == "*") return GetHelpFilePath();
  const std::string resolved = ResolveAgainstReferrer(referrer, value);
  return PathHasDrive(resolved) ? NormalizePath(resolved) : Absolute(resolved);
}

}  // namespace

std::string GetElementHelpTopic(TOMNode* node) {
  auto* element = dynamic_cast<TProperty*>(node);
  if (!element) return std::string();
  try {
    TProperty* helpProp = nullptr;
    if (std::string file = HelpFileOf(element, helpProp); !file.empty()) {
      const std::string bookmark = helpProp->GetAttr("helpbm");
      return bookmark.empty() ? file : file + ":*?*:" + bookmark;
    }
  } catch (const std::exception& e) {
    LogMessage(e.what());
    return std::string();
  }
  bool found = false;
  const std::string shbm = OwnOrDefinitionAttr(element, "shbm", found);
  return shbm.empty() ? std::string() : "topic::" + shbm;
}

std::string GetPropertyHelpTopic(TProperty* property) {
  std::string shbm;
  bool remembered = false;
  TProperty* p = property;
  for (; p && !AsElement(p); p = dynamic_cast<TProperty*>(p->GetOwner())) {
    if (!remembered) {
      bool found = false;
      const std::string value = OwnOrDefinitionAttr(p, "shbm", found);
      if (found) {
        shbm = value;
        remembered = true;
      }
    }
  }
  if (!p) return shbm;
  try {
    TProperty* helpProp = nullptr;
    const std::string file = HelpFileOf(p, helpProp);
    if (!file.empty() && QFileInfo::exists(ToQString(ToNativePath(file)))) {
      if (SameText(ExtractFileExt(file), ".rtf")) return file + ":*?*:*";
      const std::string bookmark = helpProp->GetAttr("helpbm");
      return bookmark.empty() ? file : file + ":*?*:" + bookmark;
    }
  } catch (const std::exception& e) {
    LogMessage(e.what());
  }
  return shbm;
}

}  // namespace qx
