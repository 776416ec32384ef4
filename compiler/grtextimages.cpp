/*
 * Turns the properties of graphic-text elements into GIF files and answers the names and URLs of
 * those files. A value missing from a variant group is taken from the element, and a base font
 * value from the governing font. The file name is a checksum of the key values, so a changed value
 * leads to another file, and file times need only tell whether a source picture has become newer
 * than the image. The link service reaches these functions through the hooks installed at the end.
 */
#include "compiler/grtextimages.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFontDatabase>
#include <algorithm>
#include <optional>
#include <vector>

#include "compiler/compilesettings.h"
#include "compiler/emit/links.h"
#include "compiler/grtext/grtextpainter.h"
#include "compiler/xslcompiler.h"
#include "compiler/xslprinter.h"
#include "foundation/buildstate.h"
#include "foundation/eventlog.h"
#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "foundation/sysutils.h"
#include "foundation/vocabulary.h"
#include "model/element.h"
#include "model/page.h"
#include "model/property.h"
#include "model/selectors.h"
#include "model/varpool.h"
#include "pagemodel/multielement.h"
#include "pagemodel/pageutils.h"

namespace qx {

namespace {

constexpr int kGraphicTextKind = 29;
constexpr int kFileType = 7, kXFileType = 8, kImageFileType = 36, kVariantGroupType = 52;

// Every property that affects the picture, in the order of the key.
const char* const kKeyNames[] = {"rect",    "align",     "valign",  "value", "multiline", "source",    "transparent",
                                 "bgcolor", "usedefpic", "grayout", "font",  "slices",    "innerimage"};

// HTML font sizes 0 to 7 in points.
constexpr int kHtmlFontPoints[] = {12, 8, 10, 12, 14, 18, 24, 36};

bool IsGraphicText(const TBaseElement* element) {
  return element && element->GetElementType() == kGraphicTextKind;
}

// A value type of 0 counts as not set; the type then comes from the property's "type" attribute.
int TypeOf(const TProperty* property) {
  const int type = property->GetValueType();
  return type != 0 ? type : PropertyTypeFromName(Trim(property->GetAttr("type")));
}

// Null in, null out, so that lookups can be chained, as in Own(Own(element, "font"), "size"), with
// one test at the end.
TProperty* Own(TProperty* holder, const std::string& name) {
  return holder ? holder->SubProperties().Find(name) : nullptr;
}

// The property that holds Property directly.
TProperty* Holder(const TProperty* property) {
  return dynamic_cast<TProperty*>(property->GetOwner());
}

// The element's property named GroupName, or the element itself.
TProperty* GroupOf(TBaseElement* element, const std::string& groupName) {
  // An empty group name stands for the base picture, any other name for a variant of it. Null
  // means that the element has no such group.
  return groupName.empty() ? element : Own(element, groupName);
}

// Group's sub-property Name. Inside a variant group, what the group lacks
// comes from the element: its property Name for the group itself, its
// property named like Group and that one's Name below it. Such a value is a
// base value, so GroupName is cleared.
TProperty* FindSubProperty(TBaseElement* element, TProperty* group, const std::string& name, std::string& groupName) {
  if (!group) return nullptr;
  if (TProperty* found = Own(group, name)) return found;
  if (groupName.empty()) return nullptr;
  // For a group "over", a missing "align" is looked up as the element's "align", and a missing
  // "size" in the group's "font" as the "size" in the element's "font".
  TProperty* base = group == Own(element, groupName) ? Own(element, name) : Own(Own(element, group->GetName()), name);
  // Callers pass a copy of the name and hand it on to ResolvePropertyValue, which takes the empty
  // name as the sign of a base value and skips its own variant fallback.
  groupName.clear();
  return base;
}

// An element that happens to be named "font" is not a font group, hence the AsElement test.
bool IsFontSubProperty(const TProperty* property) {
  const TProperty* holder = Holder(property);
  return holder && !AsElement(const_cast<TProperty*>(holder)) && SameText(holder->GetName(), "font");
}

// A detail line: what failed is answered as "none" or False.
void LogSwallowed(const char* what, const std::exception& e) {
  // This runs inside catch blocks, so a failure of the log itself must not escape and turn a
  // handled error into a new one.
  try {
    GetEventHandler()->AddEvent(Format("%s: %s", what, e.what()), 0);
  } catch (...) {
  }
}

std::string Expanded(TProperty* property) {
  PageUtils().ClearGuard();
  return Trim(VarPool().ExpandText(property->GetValue(), property));
}

TProperty* PageFont(TBaseElement* element) {
  TBaseElement* page = element->IsPage() ? element : element->GetPage();
  return Own(page, "font");
}

// The property's value, expanded. In a variant group an empty value (or
// "auto" for a font) is the element's. A base font value is that of the
// governing font, the font an inheriting element takes from its owners.
std::string ResolvePropertyValue(TBaseElement* element, TProperty* property, const std::string& groupName) {
  std::string value = Expanded(property);
  const bool font = IsFontSubProperty(property);
  bool baseValue = groupName.empty();
  // The group has the property but it says nothing, a case that FindSubProperty leaves open
  // because it tests only for presence. Without a counterpart in the element the value stays as it
  // is. With one, baseValue becomes true, so that a font value goes on to the governing font
  // below.
  if (!baseValue && (value.empty() || (font && SameText(value, "auto")))) {
    TProperty* holder = Holder(property);
    TProperty* base = holder == Own(element, groupName)
                          ? Own(element, property->GetName())
                          : Own(Own(element, holder ? holder->GetName() : ""), property->GetName());
    if (base) {
      property = base;
      value = Expanded(base);
      baseValue = true;
    }
  }
  // The governing font's value replaces even a value already read; without a governing font the
  // page's font is asked. When that font lacks the sub-property, the value read before stays.
  if (font && baseValue) {
    bool own = false;
    TProperty* governing = GetGoverningFontProperty(property, own);
    if (!governing) governing = PageFont(element);
    if (TProperty* sub = Own(governing, property->GetName())) value = Expanded(sub);
  }
  return value;
}

// A file name, resolved against the file that defines the property and out of
// project or library notation; the plain value when that fails.
std::string ResolveFileProperty(TBaseElement* element, TProperty* property, const std::string& groupName) {
  const int type = TypeOf(property);
  if (type != kFileType && type != kXFileType && type != kImageFileType)
    RaiseOMError<EOMInternalError>("Expected: A property containing a file name value.");
  const std::string value = ResolvePropertyValue(element, property, groupName);
  if (!IsRelativeFileValue(value)) return value;
  // Only the name resolution is covered here. An exception from the type check or from expanding
  // the value reaches the caller.
  try {
    return ResolveNotationPath(ResolveAgainstReferrer(property->GetFilePath(), value), false);
  } catch (const std::exception& e) {
    LogSwallowed("Picture name not resolved", e);
    return value;
  }
}

// Also serves as the existence test: the answer is none for an empty name, a missing file or a
// folder.
std::optional<QDateTime> FileTime(const std::string& file) {
  if (file.empty()) return std::nullopt;
  const QFileInfo info(ToQString(ToNativePath(file)));
  if (!info.exists() || !info.isFile()) return std::nullopt;
  return info.lastModified();
}

// The file named by Holder's "source", when it exists; none when there is no
// such property or it names no file.
std::optional<std::string> SourceFile(TBaseElement* element, TProperty* holder, std::string groupName) {
  // groupName is this function's own copy. The lookup may clear it, and the cleared name has to go
  // with the property into the next call.
  TProperty* source = FindSubProperty(element, holder, "source", groupName);
  if (!source) return std::nullopt;
  const std::string file = ResolveFileProperty(element, source, groupName);
  if (!FileTime(file)) return std::nullopt;
  return file;
}

// The fallback answers both a missing property and text that is not an integer, so a box without a
// width reads as -1 where the caller passes -1.
int IntegerValue(TBaseElement* element, TProperty* holder, const char* name, std::string groupName, int fallback) {
  TProperty* property = FindSubProperty(element, holder, name, groupName);
  return property ? ToIntDef(ResolvePropertyValue(element, property, groupName), fallback) : fallback;
}

bool TrueValue(TBaseElement* element, TProperty* holder, const char* name, std::string groupName) {
  TProperty* property = FindSubProperty(element, holder, name, groupName);
  return property && SameText(ResolvePropertyValue(element, property, groupName), "true");
}

std::string TextValue(TBaseElement* element, TProperty* holder, const char* name, std::string groupName) {
  TProperty* property = FindSubProperty(element, holder, name, groupName);
  return property ? ResolvePropertyValue(element, property, groupName) : std::string();
}

// The element's own colour, else the first background colour up its owners to the page, else white.
TColor BackgroundColor(TBaseElement* element) {
  if (TProperty* own = Own(element, "bgcolor"))
    if (const TColor c = ParseHtmlColor(Expanded(own)); c != clNone) return c;
  // A colour that parses to clNone does not end the search. A page has no owners to ask, so its
  // search ends with its own bgcolor. For other elements the page's background is the last one
  // looked at, and owners that are not elements are stepped over.
  for (TOMNode* n = element->IsPage() ? nullptr : element->GetOwner(); n; n = n->GetOwner()) {
    TBaseElement* owner = AsElement(n);
    if (!owner) continue;
    if (TProperty* color = Own(Own(owner, "background"), "color"))
      if (const TColor c = ParseHtmlColor(Expanded(color)); c != clNone) return c;
    if (owner->IsPage()) break;
  }
  return 0xFFFFFF;
}

// The first family of the list that is installed, else the first installed one.
std::string ChooseFontFamily(const std::string& list) {
  const QStringList installed = QFontDatabase::families();
  std::vector<std::string> items;
  std::string item;
  // Font values elsewhere are CSS lists, separated by commas.
  for (const char c : list + ";") {
    // The separator appended to the list flushes the last name, so nothing is left to do after the
    // loop. The list 'Foo Sans', Arial yields Foo Sans and Arial: a matching pair of quotes comes
    // off, and empty items are dropped.
    if (c == ';' || c == ',') {
      std::string name = Trim(item);
      if (name.size() >= 2 && (name.front() == '\'' || name.front() == '"') && name.back() == name.front())
        name = Trim(name.substr(1, name.size() - 2));
      if (!name.empty()) items.push_back(name);
      item.clear();
    } else {
      item += c;
    }
  }
  // The order of the list decides, not that of the installed fonts, and the installed spelling is
  // returned. With no font installed at all the answer is empty.
  for (const std::string& name : items)
    for (const QString& family : installed)
      if (SameText(FromQString(family), name)) return FromQString(family);
  return installed.isEmpty() ? std::string() : FromQString(installed.front());
}

// "pt" sizes are points (12 below 1); others are HTML sizes 0 to 7. A size that does not read leaves the font's.
void ApplyFontSize(TEGraphicFont& font, const std::string& value) {
  const size_t pt = LowerCase(value).find("pt");
  if (pt == std::string::npos) {
    // Size "3" gives 12 points, and "9" is held to 7 and gives 36. Text that is not a number
    // counts as 2, which is 10 points. The clamp also keeps the index inside the table.
    const int n = std::clamp(ToIntDef(value, 2), 0, 7);
    font.SetSize(kHtmlFontPoints[n]);
    return;
  }
  std::int32_t points = 0;
  // Only the text in front of "pt" is read: "11pt" gives 11 points, and "0pt" gives 12.
  if (!TryReadInteger(Trim(value.substr(0, pt)), points)) return;
  font.SetSize(points < 1 ? 12 : points);
}

void ApplyFont(TBaseElement* element, TProperty* group, const std::string& groupName, TEGraphicFont& font) {
  // Comes back empty from the lookup when the whole font is the element's, which makes each value
  // below a base value.
  std::string fontGroup = groupName;
  TProperty* holder = FindSubProperty(element, group, "font", fontGroup);
  if (!holder) return;
  const auto value = [&](const char* name) -> std::optional<std::string> {
    // A fresh copy for each value: a size found only in the element's font clears g, and that must
    // not turn the next value into a base one.
    std::string g = fontGroup;
    TProperty* property = FindSubProperty(element, holder, name, g);
    if (!property) return std::nullopt;
    return ResolvePropertyValue(element, property, g);
  };
  if (const auto family = value("family")) font.SetName(ChooseFontFamily(*family));
  if (const auto size = value("size")) ApplyFontSize(font, *size);
  if (const auto color = value("color"))
    if (const TColor c = ParseHtmlColor(*color); c != clNone) font.SetColor(c);
  // A style, weight or decoration that is present sets its flags both ways, so any other value
  // switches them off. A missing one leaves the font as it was.
  if (const auto style = value("style")) font.SetItalic(SameText(*style, "italic") || SameText(*style, "oblique"));
  if (const auto weight = value("weight")) font.SetBold(SameText(*weight, "bold"));
  if (const auto decoration = value("decoration")) {
    font.SetUnderline(SameText(*decoration, "underline"));
    font.SetStrikeOut(SameText(*decoration, "line-through"));
  }
}

// Generated files may only be written where the compiler writes.
void CheckImageTarget(const std::string& fileName) {
  // Without a path organizer the preview folder is the only place allowed. GenerateImage turns the
  // exception raised below into a log line and False.
  std::vector<std::string> roots{GetPreviewFolder()};
  if (PathOrganizerExists()) {
    const TPathOrganizer& organizer = PathOrganizer();
    roots.push_back(organizer.ProjectDir());
    roots.push_back(organizer.GetWebAppDir());
  }
  for (const std::string& root : roots)
    if (!root.empty() && IsPathInside(fileName, root)) return;
  RaiseOMErrorFmt<EOMUserError>(
      "The image \"%s\" lies outside the project, the web application and the preview folder.",
      ToDisplayPath(fileName));
}

}  // namespace

std::string GraphicTextImageKey(TBaseElement* element, const std::string& groupName) {
  if (!IsGraphicText(element)) return {};
  TProperty* group = GroupOf(element, groupName);
  if (!group) return {};
  // The values are joined in the order of kKeyNames. A different order would give the same
  // pictures other file names, and images already made would no longer be found.
  std::string key;
  for (const char* name : kKeyNames) {
    // Each name starts with the full group name again, since the lookup clears it for a value that
    // comes from the element.
    std::string g = groupName;
    TProperty* property = FindSubProperty(element, group, name, g);
    // A variant group that bears one of the key names is not a value of the picture.
    if (!property || TypeOf(property) == kVariantGroupType) continue;
    if (SameText(name, "rect")) {
      // A box of 120 x 30 adds "12030"; a missing or unreadable side adds "-1".
      key += std::to_string(IntegerValue(element, property, "width", g, -1));
      key += std::to_string(IntegerValue(element, property, "height", g, -1));
      continue;
    }
    // The element's own property lists the parts, so a group that holds only some still keys them all.
    TProperty* base = Own(element, name);
    TProperty* parts = base && base->HasSubProperties() ? base : property;
    if (!parts->HasSubProperties()) {
      // A "source" enters as its expanded text. The content of the file it names is not part of
      // the key, which is why NeedsRegeneration compares file times.
      key += ResolvePropertyValue(element, property, g);
      continue;
    }
    const TOMPropList& list = parts->SubProperties();
    for (int i = 0; i < list.Count(); ++i) {
      // The part names come from the list, the values from the group where it has them. A part
      // found in neither place adds nothing.
      std::string subGroup = g;
      if (TProperty* sub = FindSubProperty(element, property, list.GetItem(i)->GetName(), subGroup))
        key += ResolvePropertyValue(element, sub, subGroup);
    }
  }
  return key;
}

std::string ImageFileName(TBaseElement* element, const std::string& groupName) {
  // The group is tested here because an empty key would still give a checksum, and so a file name,
  // for a group that does not exist.
  if (!IsGraphicText(element) || !GroupOf(element, groupName)) return {};
  return StringCrc32Hex(GraphicTextImageKey(element, groupName)) + ".gif";
}

std::string ImageUrl(TBaseElement* element, const std::string& groupName) {
  const std::string name = ImageFileName(element, groupName);
  if (name.empty()) return {};
  // Outside a build the URL points into the project's own _images folder. During a build the first
  // case that fits decides: below the source prefix when there is one or HTML is generated,
  // relative to the printed page in HtmlMode, else below SubAppFolderPrefix alone.
  if (!BuildRunning()) return PathToFileUrl(PathOrganizer().ProjectDir() + "_images\\" + name);
  const TXSLCompiler& compiler = XSLCompiler();
  if (compiler.HasSourcePrefix() || XSLPrinter().GenerateHtml())
    return PathToFileUrl(compiler.SourcePrefix() + "\\" + SubAppFolderPrefix() + "_images\\" + name);
  if (CompileSettings().HtmlMode) {
    const TEPage* page = XSLPrinter().Page();
    return PathToFileUrl(MakeRelativeUrl(page ? page->GetFileName() : std::string(), "\\_images\\" + name));
  }
  return PathToFileUrl(SubAppFolderPrefix() + "_images\\" + name);
}

bool NeedsRegeneration(TBaseElement* element, const std::string& fileName, const std::string& groupName) {
  if (!IsGraphicText(element)) return false;
  // A missing image is due at once, before the group is looked up; for an unknown group it is then
  // GenerateImage that answers False.
  const std::optional<QDateTime> made = FileTime(fileName);
  if (!made) return true;
  TProperty* group = GroupOf(element, groupName);
  if (!group) return false;
  // Either picture newer than the image: the background, then the inner image.
  if (const auto source = SourceFile(element, group, groupName); source && *made < *FileTime(*source)) return true;
  // Changed properties need no test as long as the file name comes from ImageFileName, for they
  // lead to another name. Only a strictly newer picture counts; equal times leave the image alone.
  std::string g = groupName;
  TProperty* inner = FindSubProperty(element, group, "innerimage", g);
  if (const auto source = inner ? SourceFile(element, inner, g) : std::nullopt; source && *made < *FileTime(*source))
    return true;
  return false;
}

bool GenerateImage(TBaseElement* element, const std::string& fileName, const std::string& groupName) {
  if (!IsGraphicText(element)) return false;
  TProperty* group = GroupOf(element, groupName);
  if (!group) return false;
  // An exception from the target check, from loading or from writing ends as a log line and False,
  // so that one bad element does not stop the caller. The check comes first, before any work is
  // done.
  try {
    CheckImageTarget(fileName);
    TEGraphicTextPainter painter;
    std::string g = groupName;
    TProperty* rect = FindSubProperty(element, group, "rect", g);
    // Without a box there is no picture; this ends in False with no log line.
    if (!rect) return false;
    painter.SetSize(IntegerValue(element, rect, "width", g, -1), IntegerValue(element, rect, "height", g, -1));

    const std::string align = TextValue(element, group, "align", groupName);
    painter.SetAlignment(SameText(align, "center")  ? gtaCenter
                         : SameText(align, "right") ? gtaRightJustify
                                                    : gtaLeftJustify);
    const std::string valign = TextValue(element, group, "valign", groupName);
    painter.SetLayout(SameText(valign, "middle") ? tlCenter : SameText(valign, "bottom") ? tlBottom : tlTop);
    // The background colour and usedefpic are read from the element, never from the group, so the
    // variants share them.
    painter.SetColor(BackgroundColor(element));
    TProperty* useDefPic = Own(element, "usedefpic");
    painter.SetUseDefPic(useDefPic && SameText(Expanded(useDefPic), "true"));
    painter.SetText(TextValue(element, group, "value", groupName));
    painter.SetWordWrap(TrueValue(element, group, "multiline", groupName));
    painter.SetTransparent(TrueValue(element, group, "transparent", groupName));
    painter.SetGrayout(TrueValue(element, group, "grayout", groupName));

    // A picture whose name does not resolve counts as none.
    const auto picture = [&](TProperty* holder, const std::string& holderGroup) -> std::optional<std::string> {
      // A name that cannot be resolved costs only this picture, and the caption is still drawn. A
      // file that exists but cannot be read raises later, in LoadFromFile outside this function,
      // and then the whole image is given up.
      try {
        return SourceFile(element, holder, holderGroup);
      } catch (const std::exception& e) {
        LogSwallowed("Picture not used", e);
        return std::nullopt;
      }
    };
    if (const auto source = picture(group, groupName)) painter.Picture().LoadFromFile(*source);
    ApplyFont(element, group, groupName, painter.Font());

    // The lookup of rect may have cleared g. It is set again before each group of parts, or a
    // variant's own slices would be read as base values.
    g = groupName;
    if (TProperty* slices = FindSubProperty(element, group, "slices", g)) {
      painter.Slices().SetLeft(IntegerValue(element, slices, "left", g, 0));
      painter.Slices().SetRight(IntegerValue(element, slices, "right", g, 0));
      painter.Slices().SetTop(IntegerValue(element, slices, "top", g, 0));
      painter.Slices().SetBottom(IntegerValue(element, slices, "bottom", g, 0));
    }
    g = groupName;
    if (TProperty* inner = FindSubProperty(element, group, "innerimage", g)) {
      TEGraphicInnerImage& image = painter.InnerImage();
      image.SetLeft(IntegerValue(element, inner, "left", g, 0));
      image.SetTop(IntegerValue(element, inner, "top", g, 0));
      // Has to come before the picture is loaded: the holder passes its transparency to the
      // graphic only when the picture changes.
      image.SetTransparent(TrueValue(element, inner, "transparent", g));
      if (const auto source = picture(inner, g)) image.Picture().LoadFromFile(*source);
    }
    // The format has to match the ".gif" that ImageFileName appends.
    painter.SaveToFile(fileName, gfGif);
    return true;
  } catch (const std::exception& e) {
    LogSwallowed(Format("Graphic text \"%s\" not written", ToDisplayPath(fileName)).c_str(), e);
    return false;
  }
}

bool GenerateAllImages(TBaseElement* element, const std::string& fileName) {
  const std::string folder = ExtractFilePath(fileName);
  // An image that is up to date counts as success. So does an element that is not graphic text,
  // since NeedsRegeneration answers False for it.
  bool result = NeedsRegeneration(element, fileName, "") ? GenerateImage(element, fileName, "") : true;
  if (!IsGraphicText(element)) return result;
  const TOMPropList& properties = element->SubProperties();
  for (int i = 0; i < properties.Count(); ++i) {
    TProperty* group = properties.GetItem(i);
    if (TypeOf(group) != kVariantGroupType || !SameText(Trim(group->GetSubValue("generate")), "true")) continue;
    // Variants are written beside the base image, under names made from their own keys. Two
    // variants with equal values share one file, and the second finds it already made.
    const std::string file = folder + ImageFileName(element, group->GetName());
    // After the first failure no further image is made. The loop runs on, but the answer stays
    // False.
    if (NeedsRegeneration(element, file, group->GetName()) && result)
      result = GenerateImage(element, file, group->GetName());
  }
  return result;
}

void InstallGraphicTextImages() {
  // Starting from the hooks already installed keeps those that are not set here.
  TLinkServiceHooks hooks = LinkServiceHooks();
  hooks.ImageFileName = [](TBaseElement* element, const std::string& group) { return ImageFileName(element, group); };
  hooks.NeedsRegeneration = [](TBaseElement* element, const std::string& file, const std::string& group) {
    return NeedsRegeneration(element, file, group);
  };
  hooks.GenerateImage = [](TBaseElement* element, const std::string& file, const std::string& group) {
    return GenerateImage(element, file, group);
  };
  SetLinkServiceHooks(std::move(hooks));
}

}  // namespace qx
