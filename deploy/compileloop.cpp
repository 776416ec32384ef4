/*
 * Turns the pages of a site into a list of compile entries, then works through that list in order
 * and keeps the dependency tree in step with what was read and written. CollectSite sends pages
 * through CollectPage, which appends to the run's BuildPreview, and RunPageLoop later hands the
 * marked entries to CompileOnePage. The functions share BuildRun() and the variables at the top of
 * this file, so one page is handled at a time. DetectDynamicPage has to run before PageOutputName,
 * whose result depends on the flag it sets. A collecting or compiling function that returns false
 * stops the run.
 */
#include "deploy/compileloop.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "compiler/compilesettings.h"
#include "compiler/emit/pageemitters.h"
#include "compiler/emit/support.h"
#include "compiler/expr/evaluator.h"
#include "compiler/xslcompiler.h"
#include "deploy/buildlist.h"
#include "deploy/buildrun.h"
#include "deploy/buildrunprogress.h"
#include "deploy/copytasks.h"
#include "deploy/deptree.h"
#include "deploy/filedates.h"
#include "deploy/runstate.h"
#include "foundation/buildstate.h"
#include "foundation/datetime.h"
#include "foundation/eventlog.h"
#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "foundation/sysexception.h"
#include "foundation/uiservices.h"
#include "foundation/xmltext.h"
#include "model/element.h"
#include "model/page.h"
#include "model/serveritemtypes.h"
#include "model/varpool.h"
#include "pagemodel/descriptors.h"
#include "pagemodel/pageutils.h"
#include "pagemodel/project.h"
#include "pagemodel/vpage.h"

namespace qx {

namespace {

// Page-level switches of the page at hand.
bool g_dynamic = false;
// Suppresses the trial transform of a dynamic page that stays a stylesheet. The detection
// functions set it and CompileOnePage reads it for the same page.
bool g_skipValidation = false;
// The alternate of the generated language that PageShouldBuild found.
TEPage* g_generatedAlternate = nullptr;
// Date-time given to the outputs of the page just compiled.
std::int64_t g_reloadStamp = 0;
// The preview placeholder written in the page loop under way: its text never
// changes, so one write serves every page of the run. Empty outside the loop.
std::string g_placeholderOfRun;
// While this is false, CompileOnePage writes the placeholder on each call that needs it, because
// no earlier write of the same run can be relied on.
bool g_inPageLoop = false;

// Marks the page loop under way, also when it leaves by an exception.
class TPageLoopScope {
public:
  TPageLoopScope() {
    g_inPageLoop = true;
    // The name is forgotten on entry as well as on exit, so each run writes the placeholder itself
    // before using it.
    g_placeholderOfRun.clear();
  }
  ~TPageLoopScope() {
    g_inPageLoop = false;
    g_placeholderOfRun.clear();
  }
  // A copy would clear the flag when destroyed, while the loop was still running.
  TPageLoopScope(const TPageLoopScope&) = delete;
  TPageLoopScope& operator=(const TPageLoopScope&) = delete;
};

// Cuts the last extension only: "feed.rss.qxpa" becomes "feed.rss", and a name without an
// extension comes back whole.
std::string WithoutExt(const std::string& path) {
  return path.substr(0, path.size() - ExtractFileExt(path).size());
}

std::string WithExt(const std::string& path, const std::string& ext) {
  return WithoutExt(path) + ext;
}

// Cuts every "\_." + language out of a page file or key.
std::string WithoutLanguageFolder(std::string text) {
  // With the language "de", ":\shop\_.de\list.qxpa" becomes ":\shop\list.qxpa". An empty language
  // returns early, otherwise a bare "\_." would be cut from names.
  const std::string& language = BuildRun().GenerateLanguage;
  if (language.empty()) return text;
  const std::string part = "\\_." + language;
  // The search resumes at the same position, because erasing pulls the text that follows to that
  // place.
  for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p)) text.erase(p, part.size());
  return text;
}

// A folder of that name counts as missing.
bool FileExists(const std::string& file) {
  const QFileInfo info(ToQString(ToNativePath(file)));
  return info.exists() && info.isFile();
}

// The result of the removal is dropped, so a file that does not exist is no error here.
void DeleteFile(const std::string& file) {
  QFile::remove(ToQString(ToNativePath(file)));
}

// An alternate page yields an empty list, which keeps CollectPage from descending into alternates
// of alternates.
std::vector<TVPage*> AlternatesOf(TEPage* page) {
  std::vector<TVPage*> out;
  auto* v = dynamic_cast<TVPage*>(page);
  if (!v || v->IsAlternatePage()) return out;
  TVAltPageList& list = v->Alternates();
  for (int i = 0; i < list.Count(); ++i)
    if (TVPage* alt = list.GetPage(i)) out.push_back(alt);
  return out;
}

std::string PreviewXmlFile(TEPage* page) {
  const std::string value = Trim(page->GetSubValue("previewxml"));
  if (value.empty()) return {};
  std::string file;
  if (TProperty* property = page->FindByPath("previewxml")) {
    try {
      PageUtils().GetPropertyFileName(property, file);
    } catch (const std::exception&) {
      // A name filled in before the exception is thrown away, so the fallback below resolves the
      // property's text against the page's own file.
      file.clear();
    }
  }
  if (file.empty() || !PathHasDrive(file))
    file = ResolveNotationPath(ResolveAgainstReferrer(page->GetFileName(), value), false);
  return file;
}

// Dereferences without a test, so the run must have its tree before pages are collected or
// compiled. SiteDefaultPage reads the pointer itself and accepts a null one.
TDepTree& Tree() {
  return *BuildRun().DependencyTree;
}

std::string WebAppDir() {
  return PathOrganizer().GetWebAppDir();
}

// A page that failed ends the run: what failed, then the event log's
// reasons, and the exception's when it says more than the first row.
void EndWithPageError(const std::string& text, const std::string& reason) {
  AddBuildProgressRow(text, brError);
  // Becomes true once the reason has been shown, as the headline or as a log row, so the same text
  // does not appear twice.
  bool logged = reason == text;
  TVantorEventHandler* log = GetEventHandler();
  for (int i = 0; i < log->Count(); ++i) {
    TEEventItem* item = log->GetItem(i);
    if (!item || item->Text() == text) continue;
    logged = logged || item->Text() == reason;
    AddBuildProgressRow("  > " + item->Text(), item->Level() > 2 ? brError : brWarning);
  }
  log->Clear();
  if (!logged && !reason.empty()) AddBuildProgressRow("  > " + reason, brError);
  EndBuildWithError(text);
}

}  // namespace

// --- the preview list ---------------------------------------------------------------------

TPWPage* TBuildPreview::AddPage(TEPage* page) {
  // Entries are held by pointer, so the address returned stays valid when the list grows.
  // CollectPage fills in the entry through it.
  items_.push_back(std::make_unique<TPWPage>());
  items_.back()->Page = page;
  return items_.back().get();
}

int TBuildPreview::CountToCompile() const {
  int n = 0;
  for (const auto& item : items_) n += item->Compile ? 1 : 0;
  return n;
}

// --- deciding ------------------------------------------------------------------------------

bool PageShouldBuild(TEPage* page) {
  TBuildRunState& run = BuildRun();
  // Cleared before the early returns, so that a page which is refused never leaves the alternate
  // of the page before it.
  g_generatedAlternate = nullptr;
  if (!page) return false;
  if (run.LanguageMode > 1)
    if (auto* v = dynamic_cast<TVPage*>(page)) g_generatedAlternate = v->Alternates().FindPage(run.GenerateLanguage);
  const std::string precondition = Trim(page->GetGenPrecondition());
  // The precondition is the main page's and is tested first: when it is false, an alternate that
  // could be generated is not built either.
  if (!precondition.empty() && !EvalBooleanExpression(&VarPool(), precondition, page)) return false;
  // When a single language is generated and an alternate for it exists, the alternate's own switch
  // decides. In language mode 2, a page with its switch on and an alternate with its switch off
  // gives false; without an alternate the page's switch counts.
  if (page->GetGenerate() && (run.LanguageMode < 2 || !g_generatedAlternate)) return true;
  return g_generatedAlternate && g_generatedAlternate->GetGenerate();
}

std::string PageKey(TEPage* page) {
  const std::string file = page->GetFileName();
  std::string key = WithoutExt(file);
  // The suffix keeps a data-source page apart from an ordinary page with the same base name.
  if (SameText(ExtractFileExt(file), ".qxdp")) key += "_qxdp";
  // Cutting the language folder gives files that differ only in that folder the same key, hence
  // the same item in the tree.
  if (BuildRun().LanguageMode > 0) key = WithoutLanguageFolder(key);
  return key;
}

std::string SiteDefaultPage(TProjectSite* site) {
  TDepTree* tree = BuildRun().DependencyTree.get();
  if (!site || !tree) return {};
  std::string first;
  TEPageList& pages = site->SubPages();
  for (int i = 0; i < pages.Count(); ++i) {
    TEPage* page = pages.GetItem(i);
    const TDepItem* item = page ? tree->Find(dkPage, PageKey(page)) : nullptr;
    if (!item) continue;
    // This is the output name that CompileOnePage stores on the page item, so outputs of the
    // current run show up here only after the page loop.
    const std::string& output = item->Value();
    const std::string ext = LowerCase(ExtractFileExt(output));
    if (ext != ".html" && ext != ".xsl") continue;
    const std::string path = SlashesForBackslashes(WithoutExt(output));
    // The index page wins wherever it stands in the list; the first usable page is only the
    // fallback. An output "shop\index.html" gives "shop/index". Pages nested below the site's own
    // pages are not searched.
    if (SameText(page->GetName(), "index")) return path;
    if (first.empty()) first = path;
  }
  return first;
}

void RecordSiteDefaultPage(TProjectSite* site) {
  const std::string page = SiteDefaultPage(site);
  // When no page qualifies, the variable is left as it was.
  if (!page.empty()) VarPool().SetVariable("s:defaultPage", page, ' ');
}

std::string PageOutputName(TEPage* page, bool genHtml) {
  TBuildRunState& run = BuildRun();
  std::string name = page->GetFileName();
  if (SameText(ExtractFileExt(name), ".qxdp")) return "commondefs.xsl";
  // Tests the page's mode and not the run's: a page without an alternate for the generated
  // language is compiled with mode 1 and keeps its folder.
  if (run.PageLanguageMode > 1) name = WithoutLanguageFolder(name);
  name = WithoutExt(ToSiteRelativePath(ResolveNotationPath(name, false)));
  // The leading backslash goes so that the rest can be appended to the sub-application prefix.
  if (!name.empty() && name[0] == '\\') name.erase(0, 1);
  name = SubAppFolderPrefix() + name;
  // For a page "list" this gives "list.xsl", or "list.html" when it is transformed at build time.
  if (g_dynamic) return name + (genHtml ? ".html" : ".xsl");
  // A static "list" becomes "list.html", while a main page "feed.rss" falls through and keeps its
  // own extension. An alternate gets ".html" in either case.
  if (page->IsAlternatePage() || ExtractFileExt(name).empty()) return name + ".html";
  return name;
}

bool PageIsDynamic() {
  return g_dynamic;
}

void DetectDynamicProperty(TProperty* property) {
  // Nothing below can make the page more dynamic than it is.
  if (!property || g_dynamic) return;
  // Most values are read where they are stored; nothing below changes them.
  std::string copy;
  // Null means there is no stored text to point at. The value is then fetched into the local copy,
  // which keeps the reference below valid.
  const std::string* text = PropertyValueText(property);
  if (!text) text = &(copy = property->GetValue());
  const std::string& value = *text;
  // A value made only of blanks and control characters does not count. The cast makes bytes above
  // 127 count as text instead of comparing as negative numbers.
  if (std::any_of(value.begin(), value.end(), [](char c) { return static_cast<unsigned char>(c) > ' '; })) {
    const int type = property->GetValueType();
    if (type == 39 || type == 42 || type == 56 || type == 57) g_dynamic = true;
    if (type == 41 && property->GetName() == "dispif") g_dynamic = true;
    if (value != "div" && property->GetName() == "genas") {
      auto* element = dynamic_cast<TBaseElement*>(property->GetOwnerElement());
      if (element && element->GetElementType() == 7) g_dynamic = true;
    }
    if (type == 29 && value.find("<xsl:") != std::string::npos) g_dynamic = true;
    // A macro call holds a '$', the insertion point a '*'.
    if (std::any_of(value.begin(), value.end(), [](char c) { return c == '$' || c == '*'; }) &&
        ContainsMacroCall(value))
      g_dynamic = true;
  }
  // Sub-properties are searched even when the property's own value is blank, and the search ends
  // at the first hit.
  TOMPropList& subs = property->SubProperties();
  for (int i = 0; i < subs.Count() && !g_dynamic; ++i) {
    PrefetchWalkAhead(subs, i);
    DetectDynamicProperty(PropertyListItem(subs, i));
  }
}

void DetectDynamicElement(TBaseElement* element) {
  if (!element) return;
  if (BuildRun().SubSessions) g_dynamic = true;
  if (element->GetElementType() == 12) {
    const std::string source = element->GetSubValue("source");
    // A bare name such as "data.xml" skips the check; a source with a backslash, or an empty one,
    // leaves it on. Each element of this type sets the flag anew, so the last one visited decides.
    g_skipValidation = !source.empty() && source.find('\\') == std::string::npos;
  }
  // Children are visited even when the page is already known to be dynamic, since the validation
  // flag may still change. Only the property loop below stops early.
  TElementList& children = element->Children();
  for (int i = 0; i < children.Count(); ++i) DetectDynamicElement(children.GetElement(i));
  TOMPropList& props = element->SubProperties();
  for (int i = 0; i < props.Count() && !g_dynamic; ++i) {
    PrefetchWalkAhead(props, i);
    DetectDynamicProperty(PropertyListItem(props, i));
  }
}

void DetectDynamicPage(TEPage* page) {
  // A page named like "feed.rss.qxpa" stays static.
  if (!page->IsAlternatePage() && !ExtractFileExt(WithoutExt(page->GetFileName())).empty()) return;
  DetectDynamicElement(page);
  // Comes after the walk because the walk may have raised the flag; a value here brings the check
  // back.
  if (!page->GetSubValue("genashtml").empty()) g_skipValidation = false;
}

// --- collecting ----------------------------------------------------------------------------

bool CollectSite(TProjectSite* site, TEPage* page) {
  TBuildRunState& run = BuildRun();
  run.CurrentSite = site;
  SetCurrentSite(site);
  // The data-source page goes first and is marked for compiling when stale, even if only one page
  // was asked for. A site whose data-source file does not exist goes on without it.
  if (TDataSourcePage* ds = site->GetDataSourcePage())
    if (FileExists(ResolveNotationPath(ds->GetFileName(), false)) && !CollectPage(ds, true)) return false;
  TEPageList& pages = site->SubPages();
  // When one page is requested, the site's pages are listed here unmarked, so the loop replays
  // their records. The requested page is then collected with marking on, which can give it a
  // second entry.
  for (int i = 0; i < pages.Count(); ++i) {
    if (BuildAborted()) return false;
    if (!CollectPage(pages.GetItem(i), page == nullptr)) return false;
  }
  if (page && !CollectPage(page, true)) return false;
  run.CurrentPageItem = nullptr;
  TEFolderList& folders = site->Folders();
  for (int i = 0; i < folders.Count(); ++i) {
    if (BuildAborted()) return false;
    TEFolder* folder = folders.GetItem(i);
    if (!folder) continue;
    // For the site "shop" and the folder "img" the source is ":\shop\img\" and the target "img\".
    // An executable folder takes its target from the server item type.
    const std::string source = ":\\" + site->GetName() + "\\" + folder->GetName() + "\\";
    const std::string target =
        folder->IsExecutable() ? ServerItemTypeLocation(folder->GetName()) : folder->GetName() + "\\";
    CollectFolderFiles(folder, "", source, target);
  }
  TFileItemList& files = site->FileItems();
  for (int i = 0; i < files.Count(); ++i) {
    if (BuildAborted()) return false;
    if (TFileItem* file = files.GetItem(i))
      AddCopyTaskForFile(file->GetName(), ":\\" + site->GetName() + "\\", "", ckNormal);
  }
  const std::string bullets = ResolveNotationPath(":\\_bullets\\", false);
  const QDir dir(ToQString(ToNativePath(bullets)));
  if (dir.exists())
    for (const QString& f : dir.entryList({"rvb*.gif"}, QDir::Files, QDir::Name))
      AddCopyTaskForFile(FromQString(f), ":\\_bullets\\", "_bullets\\", ckNormal);
  return true;
}

void CollectFolderFiles(TEFolder* folder, const std::string& prefix, const std::string& source,
                        const std::string& target) {
  // A false precondition leaves out the folder together with everything below it.
  const std::string precondition = Trim(folder->GetGenPrecondition());
  if (!precondition.empty() && !EvalBooleanExpression(&VarPool(), precondition, folder)) return;
  TFileItemList& files = folder->Items();
  for (int i = 0; i < files.Count(); ++i)
    if (TFileItem* file = files.GetItem(i)) AddCopyTaskForFile(prefix + file->GetName(), source, target, ckNormal);
  // Only the prefix grows on the way down; source and target stay those of the top folder. A file
  // "x.gif" in "a\b" is added as "a\b\x.gif", so the tree is repeated under the target.
  TEFolderList& subs = folder->SubFolders();
  for (int i = 0; i < subs.Count(); ++i)
    if (TEFolder* sub = subs.GetItem(i)) CollectFolderFiles(sub, prefix + sub->GetName() + "\\", source, target);
}

bool CollectPage(TEPage* page, bool compile) {
  TBuildRunState& run = BuildRun();
  // Set again for each page, because the branch for a missing alternate below lowers it to 1.
  run.PageLanguageMode = run.LanguageMode;
  if (PageShouldBuild(page)) {
    // Copied at once, since the recursive calls further down run PageShouldBuild again and
    // overwrite the shared variable.
    TEPage* alternate = g_generatedAlternate;
    const std::string key = PageKey(page);
    // Looked up before it is added, as a page the tree does not know yet counts as stale.
    TDepItem* item = Tree().Find(dkPage, key);
    const bool isNew = item == nullptr;
    if (!item) item = run.HostItem->AddDependency(dkPage, key);
    run.CurrentLanguage = page->IsAlternatePage() ? page->GetName() : std::string();
    std::string altList;
    // Lists the alternates to be generated, for example "de,fr". RunPageLoop publishes the list as
    // a variable.
    if (run.LanguageMode == 0)
      for (TVPage* alt : AlternatesOf(page))
        if (alt->GetGenerate()) AppendDelimited(altList, alt->GetName(), ",");
    if (BuildAborted()) return false;
    TEPage* target = page;
    if (run.LanguageMode > 1) {
      if (alternate) {
        run.CurrentLanguage = run.GenerateLanguage;
        target = alternate;
      } else {
        run.PageLanguageMode = 1;
      }
    }
    // The file of the alternate, if one was chosen, is recorded under the main page's item, as the
    // key belongs to the main page.
    TDepItem* fileItem = item->AddDependency(dkPageFile, target->GetFileName());
    std::int64_t c = fileItem ? fileItem->OwnDate() : 0;
    // A page held in memory may have been changed after its file was saved, so the later of the
    // two dates counts.
    if (target->IsLoaded() && target->GetModate() > 0)
      c = MaxFileDate(c, DosDateTimeOfTime(static_cast<std::time_t>(target->GetModate())));
    // The page file item's own date already holds the file's date, unless the
    // item was recorded under another spelling of the name.
    const std::int64_t d = fileItem && fileItem->Name() == target->GetFileName()
                               ? c
                               : MaxFileDate(c, FileDateOf(ResolveNotationPath(target->GetFileName(), false)));
    const std::string value = fileItem ? fileItem->Value() : std::string();
    const std::string computer = value.find('#') == std::string::npos ? std::string("??") : TextBefore(value, "#");
    const bool sameComputer = computer == PathOrganizer().GetComputerName();
    // A newer date makes the page stale in any case. If the date was recorded on this computer,
    // one that merely differs is enough, so putting back an older file also triggers a compile.
    bool stale = run.FullBuild || isNew || !fileItem || d > fileItem->StoredDate() ||
                 (sameComputer && !fileItem->StoredDateNear(d));
    stale = stale || (!target->IsLoaded() && item->IsOutOfDate()) || item->PreviewOrVariableNewer();
    TPWPage* entry = run.BuildPreview->AddPage(target);
    entry->Date = d;
    // A stale page collected without marking stays in the list, but the loop treats it like an
    // unchanged one.
    entry->Compile = stale && compile;
    entry->AltPagesList = altList;
    entry->Language = run.CurrentLanguage;
    entry->LanguageMode = run.PageLanguageMode;
    entry->Reason = item->ReasonName();
    run.CurrentLanguage.clear();
    // Alternates get entries of their own only when the run is not limited to one generated
    // language.
    if (run.GenerateLanguage.empty())
      for (TVPage* alt : AlternatesOf(page))
        if (!CollectPage(alt, compile)) return false;
  }
  if (BuildAborted()) return false;
  // This part lies outside the test above: attached files are copied and sub-pages collected even
  // if the page itself is not built.
  TFileItemList& files = page->FileItems();
  for (int i = 0; i < files.Count(); ++i) {
    TFileItem* file = files.GetItem(i);
    if (!file) continue;
    const std::string path = ResolveAgainstReferrer(page->GetFileName(), file->GetName());
    if (TCopyItem* task = AddCopyTaskForPath(path, false)) task->AddName(page->GetFileName() + ":");
  }
  TEPageList& subs = page->SubPages();
  for (int i = 0; i < subs.Count(); ++i)
    if (!CollectPage(subs.GetItem(i), compile)) return false;
  return true;
}

// --- compiling -----------------------------------------------------------------------------

bool RunPageLoop() {
  TPageLoopScope loop;
  TBuildRunState& run = BuildRun();
  TBuildPreview& preview = *run.BuildPreview;
  run.CompiledCount = 0;
  const std::string computer = PathOrganizer().GetComputerName();
  for (int i = 0; i < preview.Count(); ++i) {
    TPWPage& entry = *preview.Items(i);
    TEPage* page = entry.Page;
    const std::string file = page->GetFileName();
    const std::string key = PageKey(page);
    run.CurrentPageItem = Tree().Find(dkPage, key);
    if (!run.CurrentPageItem) run.CurrentPageItem = run.HostItem->AddDependency(dkPage, key);
    run.CurrentPageFileItem = run.CurrentPageItem->AddDependency(dkPageFile, file);
    run.CompilingPageFile = file;
    // Done before unchanged pages are skipped, so the variable is set for them too.
    if (!entry.AltPagesList.empty()) {
      const std::string web = "/" + SubAppUrlPrefix() +
                              BackslashesToSlashes(WithoutExt(ToSiteRelativePath(ResolveNotationPath(file, false))));
      VarPool().SetVariable("a:" + web, entry.AltPagesList, ' ');
    }
    if (!entry.Compile) {
      run.CurrentLanguage = entry.Language;
      // Nothing is compiled here; the page item replays what it holds from before in place of a
      // compile.
      run.CurrentPageItem->ReplayUnchanged();
      run.CurrentLanguage.clear();
      continue;
    }
    // Old records are removed before the compile adds fresh ones, so that inputs the page no
    // longer uses cannot make it stale later.
    run.CurrentPageFileItem->RemoveChildren({dkPage}, true);
    run.CurrentPageItem->RemoveChildren({dkPage}, true);
    // Fetched again, because the removal above may have dropped the item that the pointer referred
    // to.
    run.CurrentPageFileItem = run.CurrentPageItem->AddDependency(dkPageFile, file);
    // CollectPage of a later build splits this value at the '#' to learn which computer recorded
    // the date.
    run.CurrentPageFileItem->SetValue(computer + "#" + std::to_string(entry.Date));
    run.CurrentPageRow = entry.Row;
    TBuildProgress* progress = BuildProgress();
    if (progress)
      progress->UpdateRow(entry.Row, ToDisplayPath(WithoutExt(file)) + ChangeReasonSuffix(entry.Reason),
                          brCompilingPage);
    if (BuildAborted()) return false;
    run.CurrentLanguage = entry.Language;
    run.PageLanguageMode = entry.LanguageMode;
    ++run.CompiledCount;
    if (progress) progress->SetStepCaption(Format("Compiling %d of %d Page(s)", run.CompiledCount, run.PagesToCompile));
    ShowCopyProgress(0, file, "", false, 1);
    QElapsedTimer timer;
    timer.start();
    // A failed compile ends the run, which frees the preview list with the entry.
    TBuildRow* row = entry.Row;
    const std::string rowText = ToDisplayPath(WithoutExt(file)) + ChangeReasonSuffix(entry.Reason);
    const bool ok = CompileOnePage(entry);
    if (progress) {
      progress->AddCompiledPages(1);
      progress->UpdateRow(row, rowText, brCompiledPage, FormatBuildTime(timer.elapsed()));
    }
    run.CurrentLanguage.clear();
    // A page that only raised warnings returns true, so the loop goes on with the next one.
    if (!ok || BuildAborted()) return false;
  }
  if (TBuildProgress* progress = BuildProgress()) progress->SetStepCaption("");
  run.CurrentPageRow = nullptr;
  run.CurrentPageItem = nullptr;
  run.CurrentPageFileItem = nullptr;
  return true;
}

// RunPageLoop must have set the current page item and page file item, since inputs and outputs are
// recorded on them.
bool CompileOnePage(TPWPage& entry) {
  TBuildRunState& run = BuildRun();
  TEPage* page = entry.Page;
  const std::string file = page->GetFileName();
  const std::string W = WebAppDir();
  // The page is loaded.
  try {
    ProcessBuildMessages();
    BuildLoadPage(page);
    ProcessBuildMessages();
    // Detection raises the dynamic flag but never lowers it, so without this reset a static page
    // would inherit the state of the page before.
    g_dynamic = false;
    g_skipValidation = false;
    DetectDynamicPage(page);
    SetProcessFormComponentUsed(false);
    PageUsesAjaxComponents(page);
    RecordElementDefinitions(run.CurrentPageFileItem, page);
  } catch (const std::exception& e) {
    // The reader's reasons are in the event log; the exception often only names the page.
    EndWithPageError(Format("Error loading page: \"%s\".", ToDisplayPath(file)), e.what());
    // Added after EndWithPageError has emptied the log, so the exception's text remains there once
    // the rows are shown.
    GetEventHandler()->AddEvent(e.what(), 3);
    return false;
  }
  // Where the output goes.
  const bool isConf = page->IsConfigPage();
  // The "genhtml" property matters only for a dynamic page.
  const bool isGenHtml = g_dynamic && SameText(Trim(page->GetSubValue("genhtml")), "true");
  std::string outName = PageOutputName(page, isGenHtml);
  // Replaces whatever extension PageOutputName chose: "list.html" becomes "list.xml" in the
  // configuration folder.
  if (isConf) outName = PathOrganizer().GetConfigSubPath() + WithExt(outName, ".xml");
  const std::string outPath = W + outName;
  const std::string basePath = W + WithoutExt(outName);
  // The location is tested before any folder is made, so a name leading out of the web application
  // folder creates nothing there.
  if (!IsPathInside(outPath, W) || !PathCreateFolderTree(ExtractFilePath(outPath))) {
    const std::string text =
        Format("Target directory \"%s\" cannot be created.", ToDisplayPath(ExtractFilePath(outPath)));
    AddBuildProgressRow(text, brError);
    const std::string why = IsPathInside(outPath, W) ? WhyFolderCannotBeMade(ExtractFilePath(outPath))
                                                     : std::string("it lies outside the web application folder");
    if (!why.empty()) AddBuildProgressRow("  > " + why, brError);
    EndBuildWithError(text);
    return false;
  }
  // A page written as HTML is transformed from its preview data.
  std::string previewXml;
  if (isGenHtml) {
    previewXml = PreviewXmlFile(page);
    if (previewXml.empty()) {
      EndBuildWithError(
          "Generate as Html is requested but no definition made in \"XML file for Preview\" property of the page");
      return false;
    }
    if (!FileExists(previewXml)) {
      EndBuildWithError(
          Format("Generate as Html is requested but defined XML file \"%s\" is missing", ToDisplayPath(previewXml)));
      return false;
    }
    // Recorded as an input because the finished HTML depends on this data as much as on the page.
    run.CurrentPageItem->AddDependency(dkAbsoluteFile, previewXml);
  } else if (!isConf) {
    previewXml = PreviewXmlFile(page);
    if (previewXml.empty() || !FileExists(previewXml)) {
      // Unlike an HTML page, a page without usable preview data is no error here: a document with
      // an empty root takes its place.
      previewXml = PathOrganizer().ProjectDir() + "~.xml";
      // Written again if the path has changed or the file has disappeared since the last write.
      if (!g_inPageLoop || g_placeholderOfRun != previewXml || !FileExists(previewXml)) {
        WritePreviewPlaceholder(previewXml);
        if (g_inPageLoop) g_placeholderOfRun = previewXml;
      }
    }
  }
  // The old output goes first, so that a compile that stops before writing
  // leaves none. It is set aside for the compile to write over, and deleted
  // if that never comes.
  const std::string compileTarget = isGenHtml ? ExtractFilePath(outPath) + "~.xsl" : outPath;
  // The destructor runs on every way out, including the early returns below, so none of them has
  // to clean up. For a page transformed into HTML the file concerned is the intermediate "~.xsl",
  // not the page itself.
  struct TSetAside {
    std::string file;
    bool moved;
    ~TSetAside() {
      if (moved) DropSetAsideGeneratedFile(file);
    }
  } setAside{compileTarget, SetAsideGeneratedFile(compileTarget)};
  if (g_dynamic && !isGenHtml) {
    // Removes an HTML file of the same name, which a static version of the page would have
    // written, and the stylesheet kept from a failed check.
    DeleteFile(WithExt(outPath, ".html"));
    DeleteFile(WithExt(outPath, ".xsl~inerror"));
  }
  TDepItem* outputItem = run.CurrentPageItem->AddDependency(dkOutput, outName);
  try {
    // A configuration page's output is its configuration, which only the stylesheet mode writes.
    XSLCompiler().CompilePage(page, compileTarget, "", g_dynamic || isConf ? cmXslStylesheet : cmHtmlDocument);
  } catch (const EQXSysException& e) {
    // Below level 3 the exception counts as a warning: its rows are shown and the page goes on to
    // the transform and the date stamp.
    if (e.Level() >= 3) {
      // Without its item the page is unknown to the tree, so collecting treats it as new and
      // compiles it again. The pointer is cleared because the item has been removed.
      run.HostItem->RemoveChild(run.CurrentPageItem);
      run.CurrentPageItem = nullptr;
      EndWithPageError(Format("Error in page %s", page->GetName()), e.what());
      return false;
    }
    if (TBuildProgress* progress = BuildProgress()) progress->ShowWarning();
    DumpEventLogRows();
    ++run.WarningCount;
  } catch (const std::exception& e) {
    ShowMessage(e.what(), TMsgDlgType::mtCustom);
    run.HostItem->RemoveChild(run.CurrentPageItem);
    run.CurrentPageItem = nullptr;
    EndWithPageError(Format("Error in page %s", page->GetName()), e.what());
    return false;
  }
  // The compiled stylesheet runs on the preview data: a check, or for an HTML
  // page the page itself.
  if (g_dynamic && !isConf && (isGenHtml || !g_skipValidation)) {
    // The previous HTML is deleted first, so that a failed transform does not leave it looking
    // current.
    if (isGenHtml) DeleteFile(outPath);
    // An empty output name asks for a check only. The returned text is empty on success.
    const std::string error = TransformXmlWithXsl(previewXml, compileTarget, isGenHtml ? outPath : std::string());
    if (!error.empty()) {
      // The faulty stylesheet is kept under another name, "list.xsl~inerror" for "list.xsl", and
      // so is not served as the page.
      QFile::rename(ToQString(ToNativePath(compileTarget)), ToQString(ToNativePath(compileTarget + "~inerror")));
      // Replaces the computer and date written before the compile, so the failed page is not
      // recorded as built from that date.
      run.CurrentPageFileItem->SetValue("-1");
      const std::string text = Format("Error in compiling \"%s\"", page->GetName());
      AddBuildProgressRow(text, brError);
      AddBuildProgressRow(error, brError);
      EndBuildWithError(text);
      return false;
    }
    run.CurrentPageItem->SetValue(outName);
  }
  // The output carries the stamp, so that what the compile wrote before it
  // (configuration, images) never counts as newer than the page.
  if (outputItem) outputItem->RecordBuilt();
  // Kept in the shared variable so that the index redirect written below gets the same date as its
  // page.
  g_reloadStamp = FileDateFromNow(2);
  SetFileDate(outPath, static_cast<std::uint32_t>(g_reloadStamp));
  run.CurrentPageItem->SetValue(outName);
  // The index page gets a redirecting .htm beside it.
  if (g_dynamic && !isGenHtml && WithoutExt(outName) == SubAppFolderPrefix() + "index") {
    WriteIndexRedirect(basePath + ".htm", SubAppUrlPrefix() + "index");
    if (TDepItem* index = run.CurrentPageItem->AddDependency(dkOutput, WithoutExt(outName) + ".htm"))
      index->RecordBuilt();
  }
  return true;
}

void WritePreviewPlaceholder(const std::string& file) {
  SaveGeneratedFile("<?xml-stylesheet type=\"text/xsl\"?>\r\n<root/>", file, true);
}

void WriteIndexRedirect(const std::string& file, const std::string& webPath) {
  const TBuildRunState& run = BuildRun();
  std::string up;
  // One step up for each slash: "shop/index" gives "../" and "index" gives nothing. A slash in the
  // last position does not count, and the form of the condition also holds for an empty path.
  for (size_t i = 0; i + 1 < webPath.size(); ++i)
    if (webPath[i] == '/') up += "../";
  // A start script, when there is one, replaces the whole default body, including the cookie line.
  std::string body = StartPageScript();
  if (body.empty()) {
    if (run.SubSessions) body += "  document.cookie = \"JSESSIONID=?\";\r\n";
    body += "  document.location.href = \"" + up + "display." + run.ServiceExtension + "?pg=" + webPath;
    // With "index" and mode 0 the address ends in "?pg=index&_rand=" followed by the current time,
    // so it differs on each visit. In other modes the string simply closes after the page name.
    body += run.RandomParamsMode == 0 ? "&_rand=\" + (new Date()).getTime();" : "\";";
  }
  const std::string text = "<script type=\"text/javascript\"><!--\r\n" + body + "\r\n// --></script>";
  try {
    SaveGeneratedFile(text, file, false);
    // The stamp is zero until a page has been compiled, and a fresh date is then used.
    SetFileDate(file, static_cast<std::uint32_t>(g_reloadStamp ? g_reloadStamp : FileDateFromNow(2)));
  } catch (const std::exception&) {
    // A redirect that cannot be written is reported, but the build continues.
    ShowMessage("Unable to write to file '" + ToDisplayPath(file) + "'", TMsgDlgType::mtCustom);
  }
}

void DumpEventLogRows() {
  TVantorEventHandler* log = GetEventHandler();
  for (int i = 0; i < log->Count(); ++i)
    if (TEEventItem* item = log->GetItem(i))
      AddBuildProgressRow("  > " + item->Text(), item->Level() > 2 ? brError : brWarning);
  // Emptied so that the rows of this page do not appear again under the next one.
  log->Clear();
}

}  // namespace qx
