// The page commands of the controller: new pages and their unique names,
// removing and deleting pages, new language variants and the page preview.
//
// Page and site names come from files that others may send; every path made
// of them is checked to lie inside the project folder before the disk is
// touched.

#include "controller/pagecommands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "compiler/compilesettings.h"
#include "compiler/emit/support.h"
#include "compiler/xslcompiler.h"
#include "controller/controllercommand.h"
#include "controller/controllermessages.h"
#include "controller/membership.h"
#include "controller/projecthandler.h"
#include "controller/xsltprocessor.h"
#include "deploy/buildrun.h"
#include "foundation/buildstate.h"
#include "foundation/eventlog.h"
#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/locales.h"
#include "foundation/messages.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "foundation/sysexception.h"
#include "model/varpool.h"
#include "pagemodel/pageutils.h"
#include "pagemodel/project.h"
#include "pagemodel/sitepages.h"
#include "pagemodel/vpage.h"

namespace qx {

namespace {

// An empty path counts as no file, and a folder of that name does not count either. Paths here are
// kept with backslashes, so they are converted before Qt sees them.
bool IsFileAt(const std::string& path) {
  return !path.empty() && QFileInfo(ToQString(ToNativePath(path))).isFile();
}

bool IsFolderAt(const std::string& path) {
  return !path.empty() && QFileInfo(ToQString(ToNativePath(path))).isDir();
}

// Takes the extension off only when the path really ends in it: "shop.qxsi" without ".qxsi" gives
// "shop", while "shop" comes back unchanged.
std::string WithoutExt(const std::string& path, const std::string& ext) {
  return EndsWithText(path, ext) ? path.substr(0, path.size() - ext.size()) : path;
}

std::string WithExt(const std::string& path, const std::string& ext) {
  return path.substr(0, path.size() - ExtractFileExt(path).size()) + ext;
}

// Accepts null, so RemovePage can ask about the owner of a top-level page, which has none.
bool IsSite(const TOMNode* node) {
  return node && node->GetKind() == okSite;
}

}  // namespace

// --- new pages ------------------------------------------------------------------------------

std::string TProjectHandler::MakeUniquePageName(TEPage* parent, const std::string& base) {
  // The result is free both in the parent's list and on disk at the moment of the call, but
  // nothing reserves it. Without a parent it is empty.
  if (!parent) return "";
  std::string stem = TrimLeft(base);
  if (stem.empty()) stem = "Page";
  std::string folder;
  if (IsSite(parent)) {
    folder = PathOrganizer().ProjectDir() + WithoutExt(parent->GetName(), ".qxsi") + "\\";
  } else if (parent->GetKind() == okPage) {
    // Sub-pages live in a folder named after their parent's file: ":\shop\Home.qxpa" keeps them in
    // ":\shop\Home\". The disk test below needs a real path, so a folder written relative to the
    // project is resolved first.
    folder = WithoutExt(GetPageFileName(parent), ".qxpa") + "\\";
    if (!PathHasDrive(folder) && (StartsWithText(folder, "\\") || StartsWithText(folder, ":\\")))
      folder = ResolveProjectPath(folder, false);
  } else {
    // For a parent of another kind there is no folder to look in, so the first number is given
    // without testing the list or the disk.
    return stem + "1";
  }
  // Counts up until neither a listed page nor an entry on disk has the name. With "Page1" in the
  // list and a leftover "Page2.qxpa" in the folder, the result is "Page3". The disk test keeps a
  // new page from picking up the file of a page that was only removed from the project.
  for (int n = 1;; ++n) {
    const std::string candidate = stem + std::to_string(n);
    if (parent->SubPages().FindByName(candidate)) continue;
    const QFileInfo onDisk(ToQString(ToNativePath(folder + candidate + ".qxpa")));
    if (onDisk.exists()) continue;
    return candidate;
  }
}

// Makes the page file first and the list entry after it, so a refused path or a failed write
// leaves the project's tree as it was. A null result means that no page was added.
TEPage* TProjectHandler::NewPage(TEPage* parent, const std::string& requested, bool overwrite,
                                 const std::string& base) {
  return ControllerCommand([&]() -> TEPage* {
    if (!project_ || !parent) return nullptr;
    if (!IsFileAt(projectFilePath())) {
      ShowProjectNotSaved();
      return nullptr;
    }
    std::string name = Trim(requested);
    // A taken name is not numbered itself: asking for "News" when "News" is listed gives the next
    // free "Page" name, such as "Page1".
    if (name.empty() || parent->SubPages().FindByName(name)) name = MakeUniquePageName(parent, "Page");

    // Under site "shop" the page "News" is stored as ":\shop\News.qxpa"; under the page
    // ":\shop\Home.qxpa" it becomes ":\shop\Home\News.qxpa". The name may come from the caller, so
    // the resolved path is checked before anything is written.
    const std::string stored = IsSite(parent) ? ":\\" + parent->GetName() + "\\" + name + ".qxpa"
                                              : WithoutExt(GetPageFileName(parent), ".qxpa") + "\\" + name + ".qxpa";
    const std::string file = ResolveProjectPath(stored, false);
    if (!IsInsideProjectFolder(file, "creating new page")) return nullptr;

    // Only a file this command wrote makes a page new: a kept file is the user's.
    bool written = false;
    std::string keptBase;
    // A file already there is kept unless overwrite is set; the new list entry then simply points
    // to it, and the base is ignored.
    if (!IsFileAt(file) || overwrite) {
      const std::string b = Trim(base);
      // The base is one of three markers or a file that exists in the project or library. Anything
      // else is dropped, and the page is made as if no base had been given.
      if (b == "!parentpage" || b == "!site" || b == "!parent" || (!b.empty() && ProjectOrLibraryFileExists(b)))
        keptBase = b;
      std::string language, charset, width = "0", height = "0";
      // The project's defaults, with the user's locale to fill the gaps, apply only to a page
      // without a base. With a base, language and charset go out empty and both sizes as "0".
      if (keptBase.empty()) {
        language = project_->GetSubValue("pagedefaults.language");
        charset = project_->GetSubValue("pagedefaults.charset");
        if (Trim(language).empty()) language = GetUserLCIDText();
        if (Trim(charset).empty()) charset = CharsetNameForLCID(GetUserLCID());
        int w = 0, h = 0;
        GetPageDefaultSize(w, h);
        width = std::to_string(w);
        height = std::to_string(h);
      }
      if (!CreatePageFileWithParent(file, keptBase, language, charset, width, height, &written)) return nullptr;
    }
    TEPage* page = parent->SubPages().AddPage(name);
    if (!page) return nullptr;
    if (auto* v = dynamic_cast<TVPage*>(page)) v->SetNew(written && keptBase.empty());
    page->SetIdNumber(0);
    // A list's new item does not broadcast: the node comes here.
    explorer_->AddPageNode(parent, page);
    return page;
  });
}

// --- removing and deleting ------------------------------------------------------------------------

bool TProjectHandler::RemovePage(TEPage* page) {
  if (!project_ || !IsProjectNode(project_.get(), page) || IsPageShownInWindow(page)) return false;
  // The owner and the page's place must be read before the page is freed. One of three places must
  // hold it: a site, a page of this project, or the project's top-level list. Otherwise nothing is
  // freed and the result is false.
  TOMNode* owner = page->GetOwner();
  const bool underSite = IsSite(owner);
  const bool underPage = owner && owner->GetKind() == okPage && IsProjectNode(project_.get(), owner);
  const bool topLevel = !owner && IndexOfTopLevelPage(project_.get(), page) >= 0;
  // Once freed the page must not be looked at again: a Free that returns took it out.
  const bool removed = underSite || underPage || topLevel;
  if (removed) TOMNode::Free(page);
  SetProjectModified(IsProjectModified() || removed);
  return removed;
}

bool TProjectHandler::DeletePage(TEPage* page, bool ask) {
  try {
    if (!project_ || !IsProjectNode(project_.get(), page) || IsPageShownInWindow(page)) return false;
    // The paths are worked out now because RemovePage frees the page; after that call only these
    // strings may be used.
    const std::string file = ResolveProjectPath(GetPageFileName(page), false);
    const std::string folder = PathAppendBackslash(ExtractFilePath(file));
    const std::string projectFolder = projectFolderPath();
    if (!IsInsideProjectFolder(file, "deleting page")) return false;
    const bool onDisk = IsFileAt(file) || IsFolderAt(folder);
    if (onDisk && ask && !ConfirmDeletePageFile(page->GetName())) return false;
    // The page leaves the project before its file is deleted, so a page that cannot be removed
    // keeps its file. With nothing on disk, the removal alone decides the result.
    const bool removed = RemovePage(page);
    if (!onDisk || !removed) return removed;
    const bool deleted = QFile::remove(ToQString(ToNativePath(file)));
    // A sub-page folder left empty goes too; the project folder itself never does.
    if (IsFolderAt(folder) && !SamePathText(PathAppendBackslash(folder), PathAppendBackslash(projectFolder)) &&
        IsPathInside(folder, projectFolder) && IsFolderEmpty(folder))
      QDir().rmdir(ToQString(ToNativePath(PathStripBackslash(folder))));
    return deleted;
  } catch (const std::exception& e) {
    EQXSysException::LogTo(&e, GetEventHandler());
    return false;
  }
}

// --- variants -----------------------------------------------------------------------------------

TEPage* TProjectHandler::NewVariant(TEPage* page, const std::string& requested, const std::string& language) {
  return ControllerCommand([&]() -> TEPage* {
    const std::string name = Trim(requested);
    if (!project_ || !page || name.empty()) return nullptr;
    auto* designer = dynamic_cast<TVPage*>(page);
    // A taken name is refused before its file could be written over.
    bool taken = designer && designer->Alternates().Contains(name);
    for (const std::string& alternate : page->GetAlternates()) taken = taken || SameText(alternate, name);
    if (taken) RaiseOMErrorFmt<EOMUserError>("A page variant with name %s already exists.", name);

    const bool siteTemplate = dynamic_cast<TSiteTemplate*>(page) != nullptr;
    const std::string pageFile = GetPageFileName(page);
    // A variant of ":\shop\Home.qxpa" named "de" is stored as ":\shop\Home\_.de.qxpa". A site
    // template has no folder of its own, so its variant lies beside it, as ":\shop\_.de.qxpa".
    const std::string folder =
        siteTemplate ? ExtractFilePath(pageFile) : WithoutExt(pageFile, ExtractFileExt(pageFile)) + "\\";
    const std::string stored = folder + "_." + name + ".qxpa";
    const std::string file = ResolveProjectPath(stored, false);
    if (!IsInsideProjectFolder(file, "creating new page variant")) return nullptr;
    std::string lang = Trim(language);
    if (lang.empty()) lang = GetUserLCIDText();
    if (!CreateLanguagePageFile(file, lang, "", "")) return nullptr;

    TEPage* variant = nullptr;
    if (designer) {
      TVPage* alternate = designer->Alternates().AddAlternate(name, language);
      if (alternate) {
        // The template's variant does not follow the sub-folder pattern of ordinary pages, so it
        // is told its file name outright.
        if (siteTemplate) alternate->SetFileName(stored);
        alternate->SetIdNumber(designer->GetIdNumber());
        explorer_->AddPageNode(designer, alternate);
      }
      variant = alternate;
    } else {
      // A page that is not a TVPage holds its variants only as names. No variant object exists
      // then, and the result is null even though the file was made.
      std::vector<std::string> names = page->GetAlternates();
      names.push_back(name);
      page->SetAlternates(names);
    }
    SetProjectModified(IsProjectModified() || variant);
    return variant;
  });
}

// --- preview ------------------------------------------------------------------------------------

bool TProjectHandler::PreviewPage(TEPage* page, std::string& previewXml, bool open, std::string& htmlFile,
                                  std::string& xslFile) {
  // A preview changes the current site, the compile settings and the variable pools, which are
  // shared, so it does not start while a build runs.
  if (!project_ || !IsProjectNode(project_.get(), page) || BuildRunning()) return false;
  SetCurrentSite(IsSite(page) ? page : page->GetSite());
  const std::string pageFile = ResolveProjectPath(GetPageFileName(page), false);
  // The outputs are written beside the page file.
  if (!IsInsideProjectFolder(pageFile, "previewing page")) return false;
  const std::string folder = ExtractFilePath(pageFile);
  if (!IsFolderAt(folder)) CreateFolderTree(folder);
  const std::string html = WithExt(pageFile, ".html");
  // Set before compiling, so the caller knows the path even when the compiler throws;
  // WriteLinkedPreview hands it on in that case.
  htmlFile = html;
  // Links from the site's root ("/contact") go to the preview root + site;
  // with the project folder as that root they lead to the linked page's
  // preview beside its file, where every preview is written.
  struct TPreviewRoot {
    // The old folder is saved as the object is made, before the next statement changes it, and put
    // back on every way out, exceptions included. Previews nested through show() each restore the
    // value they found.
    std::string old = CompileSettings().PreviewFolder;
    ~TPreviewRoot() { CompileSettings().PreviewFolder = old; }
  } previewRoot;
  CompileSettings().PreviewFolder = PathOrganizer().ProjectDir();
  // Only the internal browser asks for a linked preview when a link is
  // followed; any other browser gets the pages a click can reach written now.
  const auto show = [this, page, &html] {
    // This calls PreviewPage again for each linked page, but with open false, so those calls never
    // reach show() and the nesting stops at one level.
    if (browserChoice_ != 0) WriteReachablePreviews(page, html);
    return OpenInBrowser(html);
  };

  const bool needsXsl = PageNeedsXslTransform(page);
  // The pools are cleared before the build variables and project definitions are set, so that
  // values left from an earlier preview do not reach this page.
  VarPool().ClearScope(1);
  BuildVarPool().ClearScope(1);
  SetBuildVariables();
  LoadProjectDefinitions(nullptr);

  if (!needsXsl) {
    try {
      XSLCompiler().CompilePage(page, html, "", cmHtmlDocument);
    } catch (const EQXSysException& e) {
      // A warning still leaves a page to look at.
      if (e.Level() <= 2 && open) show();
      throw;
    }
    return open ? show() : true;
  }

  const std::string xsl = WithExt(pageFile, ".xsl");
  std::string error;
  std::string xml;
  if (TProperty* property = page->FindByPath("previewxml"); property && !Trim(property->GetValue()).empty()) {
    PageUtils().GetPropertyFileName(property, xml);
    if (!xml.empty() && !IsFileAt(xml)) {
      error = Format("Warning: Preview XML file \"%s\" not found.", ToDisplayPath(xml));
      xml.clear();
    }
  }
  // Without a usable preview XML file a generated "~.xml" in the project folder stands in, as the
  // transform needs some input document.
  if (xml.empty()) {
    xml = PathOrganizer().ProjectDir() + "~.xml";
    CreatePreviewXmlFile(xml);
  }
  previewXml = xml;
  xslFile = xsl;
  SetProcessFormComponentUsed(false);
  PageUsesAjaxComponents(page);
  XSLCompiler().CompilePage(page, xsl, "", cmXslStylesheet);

  bool result = false;
  // A missing processor is reported in a box and gives false rather than an exception; the
  // stylesheet has been compiled by then and stays on disk.
  if (!ExtractXsltProcessor()) {
    ShowXsltInvalid(PathOrganizer().InstallDir() + "msxsl.exe");
  } else {
    // The old HTML goes first, so a failed transform cannot leave the last preview to be taken for
    // the new one.
    QFile::remove(ToQString(ToNativePath(html)));
    result = true;
    error = TransformXmlWithXsl(xml, xsl, html);
    if (error.empty() && open) result = show();
  }
  if (!error.empty()) throw EqxSafeException(error);
  return result;
}

}  // namespace qx
