/*
 * Puts files on the build run's copy list, copies them into the web application, removes what is
 * no longer built and then looks for broken links. The three Add functions work out a source and a
 * target and hand both to AddTask, which decides whether the pair joins the list. RunCopyList
 * reports its results to the project build list, and UndeployObsoleteFiles reads that list.
 * Undeploying comes before CheckBrokenLinks, because it sets the flag that tells the link check to
 * look again at pages that did not change. Counters, byte totals and the lists themselves are
 * shared through BuildRun().
 */
#include "deploy/copytasks.h"

#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>
#include <set>
#include <unordered_map>
#include <vector>

#include "deploy/buildlist.h"
#include "deploy/buildrun.h"
#include "deploy/buildrunprogress.h"
#include "deploy/deptree.h"
#include "deploy/filedates.h"
#include "deploy/linkcheck.h"
#include "deploy/runstate.h"
#include "foundation/buildstate.h"
#include "foundation/copylist.h"
#include "foundation/eventlog.h"
#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "foundation/xmltext.h"
#include "model/libmaint.h"

namespace qx {

namespace {

// Takes off one backslash, since TargetStaysInside refuses a target that starts with one:
// "\img\a.png" becomes "img\a.png". A second leading backslash stays, so such a target is still
// refused.
std::string WithoutLeadingBackslash(const std::string& path) {
  return !path.empty() && path[0] == '\\' ? path.substr(1) : path;
}

// The one way onto the copy list for the functions below. Null means that nothing was queued, so a
// caller tests the result before it adds a referrer.
TCopyItem* AddTask(const std::string& source, const std::string& target, int kind) {
  TCopyList* list = BuildRun().CopyList.get();
  if (!list || !TargetStaysInside(target) || LibMaintainer().IsUndeployed(target)) return nullptr;
  return list->Add(source, target, kind);
}

}  // namespace

// Counts folder depth segment by segment and gives up as soon as it falls below zero. "a\..\b"
// runs through 1, 0, 1 and passes; "a\..\..\b" reaches -1 and fails, even though a later segment
// would climb back up.
bool TargetStaysInside(const std::string& target) {
  if (target.empty() || target[0] == '\\' || target[0] == '/' || PathHasDrive(target)) return false;
  int depth = 0;
  size_t start = 0;
  // The "<=" admits a last empty segment after a trailing separator; start then becomes size + 1,
  // which ends the loop.
  while (start <= target.size()) {
    size_t end = target.find_first_of("\\/", start);
    if (end == std::string::npos) end = target.size();
    const std::string segment = target.substr(start, end - start);
    if (segment == "..") {
      if (--depth < 0) return false;
    } else if (!segment.empty() && segment != ".") {
      ++depth;
    }
    start = end + 1;
  }
  return true;
}

TCopyItem* AddCopyTaskForFile(const std::string& name, const std::string& sourceFolder, const std::string& targetFolder,
                              int kind) {
  // An empty folder stays empty, so that the name alone forms the target.
  const std::string folder = targetFolder.empty() ? targetFolder : PathAppendBackslash(targetFolder);
  std::string target = folder + name;
  std::string source = ResolveAgainstReferrer(sourceFolder, name);
  // The library test needs the notation path, so it is made before the next step turns the source
  // into an absolute path.
  if (!StartsWithText(target, "WEB-INF\\") && !IsLibraryOrSystemPath(source)) target = SubAppFolderPrefix() + target;
  source = ResolveNotationPath(source, false);
  TCopyItem* task = AddTask(source, WithoutLeadingBackslash(target), kind);
  if (task) task->AddName(sourceFolder);
  return task;
}

TCopyItem* AddCopyTaskForPath(const std::string& path, bool keepTarget) {
  const std::string source = ResolveNotationPath(path, false);
  // The target comes from the resolved source, while the exemptions below are judged by the path
  // as the caller gave it.
  std::string target = ToSiteRelativePath(source);
  if (!keepTarget && !StartsWithText(path, "WEB-INF\\") && !IsLibraryOrSystemPath(path))
    target = SubAppFolderPrefix() + target;
  return AddTask(source, WithoutLeadingBackslash(target), ckNormal);
}

TCopyItem* AddCopyTaskFromDependency(const std::string& source, const std::string& target,
                                     const std::string& referrer) {
  // No sub-application folder is put in front here: a recorded target is used whole, and a prefix
  // would move it to another place.
  TCopyItem* task = AddTask(ResolveNotationPath(source, false), WithoutLeadingBackslash(target), ckNormal);
  if (task) task->AddName(referrer);
  return task;
}

}  // namespace qx

// --- executing the copy list ----------------------------------------------------------------

namespace qx {

namespace {

// Answers 0 for a missing file as well as for an empty one, so a caller that must tell them apart
// asks Exists first.
std::int64_t SizeOf(const std::string& file) {
  const QFileInfo info(ToQString(ToNativePath(file)));
  return info.exists() && info.isFile() ? static_cast<std::int64_t>(info.size()) : 0;
}

bool Exists(const std::string& file) {
  const QFileInfo info(ToQString(ToNativePath(file)));
  return info.exists() && info.isFile();
}

// QFile::copy does not overwrite an existing file, so the old target has to go first; if it cannot
// be removed, the copy is not tried.
bool PlainCopy(const std::string& source, const std::string& dest) {
  const QString from = ToQString(ToNativePath(source));
  const QString to = ToQString(ToNativePath(dest));
  if (QFileInfo::exists(to) && !QFile::remove(to)) return false;
  return QFile::copy(from, to);
}

// Adding half of the whole rounds to the nearest percent: 2 of 3 gives (200 + 1) / 3 = 67, where
// plain division would give 66. An empty whole counts as finished and also avoids dividing by
// zero.
int RoundedPercent(std::int64_t part, std::int64_t whole) {
  if (whole <= 0) return 100;
  return static_cast<int>((part * 100 + whole / 2) / whole);
}

}  // namespace

// Goes on after a missing source, so that one run names them all. The total is then dropped for
// -1, which stays distinct from the 0 of an empty or absent list.
std::int64_t VerifyCopySources() {
  TCopyList* list = BuildRun().CopyList.get();
  if (!list) return 0;
  std::int64_t total = 0;
  bool missing = false;
  for (int i = 0; i < list->Count(); ++i) {
    const std::string& source = list->GetSource(i);
    if (Exists(source)) {
      total += SizeOf(source);
      continue;
    }
    missing = true;
    const std::vector<std::string>* names = list->GetNames(i);
    if (names && !names->empty()) {
      AddBuildProgressRow(Format("File \"%s\" not found. It is referred by", ToDisplayPath(source)), brError);
      for (const std::string& name : *names) AddBuildProgressRow("      - " + ToDisplayPath(name), brError);
    } else {
      AddBuildProgressRow(Format("File \"%s\" not found", ToDisplayPath(source)), brError);
    }
  }
  return missing ? -1 : total;
}

// Equal dates do not count as newer, so a target with the same date as its source is left alone.
bool SourceIsNewer(const std::string& source, const std::string& target) {
  return FileDateOf(source) - FileDateOf(target) > 0;
}

void ShowCopyProgress(std::int64_t size, const std::string& source, const std::string&, bool add, int mode) {
  TBuildRunState& run = BuildRun();
  TBuildProgress* progress = BuildProgress();
  if (mode == 1) {
    if (progress) {
      // The page named here is only starting, so it is not counted as done: with CompiledCount 5
      // of 20 pages the bar shows (400 + 10) / 20 = 20 percent.
      progress->SetProgress(run.PagesToCompile == 0 ? 100 : RoundedPercent(run.CompiledCount - 1, run.PagesToCompile));
      progress->SetSourceLabel("Page:  " + ToDisplayPath(source));
    }
  } else {
    if (progress) {
      progress->SetProgress(RoundedPercent(size + run.CopiedBytes, run.CopyTotalBytes));
      progress->SetSourceLabel("File : " + ToDisplayPath(source));
    }
    // Added after the percentage is shown, which already includes this size; adding it earlier
    // would count the file twice in the bar.
    if (add) run.CopiedBytes += size;
  }
  ProcessBuildMessages();
}

void RunCopyList() {
  TBuildRunState& run = BuildRun();
  TCopyList* list = run.CopyList.get();
  if (!list) return;
  const std::string W = PathOrganizer().GetWebAppDir();
  for (int i = 0; i < list->Count(); ++i) {
    TCopyItem* task = list->GetItem(i);
    // These targets are passed over completely: they are neither copied nor registered in the
    // build list.
    if (task->Target.find("sys\\quillon\\ROOT") != std::string::npos) continue;
    const std::string dest = W + task->Target;
    const std::string folder = ExtractFilePath(dest);
    // A target outside the application folder ends the whole run with an exception, before any
    // folder is created for it.
    if (!IsPathInside(dest, W))
      RaiseOMErrorFmt<EOMUserError>("Target directory \"%s\" cannot be created.", ToDisplayPath(folder));
    PathCreateFolderTree(folder);
    if (run.FullBuild || SourceIsNewer(task->Source, dest)) {
      const QString native = ToQString(ToNativePath(dest));
      // Gives the owner write permission on an existing target before it is replaced, and leaves
      // its other permissions as they are.
      if (QFileInfo::exists(native)) QFile::setPermissions(native, QFile::permissions(native) | QFile::WriteOwner);
      bool ok = false;
      try {
        // Scripts go through the hook when one is set, other files through a plain copy. An
        // exception from either is logged and counts as a failed copy of this file, so the rest of
        // the list still runs.
        if (SameText(ExtractFileExt(dest), ".js") && BuildRunHooks().CompactScriptCopy)
          ok = BuildRunHooks().CompactScriptCopy(task->Source, dest);
        else
          ok = PlainCopy(task->Source, dest);
      } catch (const std::exception& e) {
        GetEventHandler()->AddEvent(e.what(), 3);
        ok = false;
      }
      const std::int64_t size = SizeOf(task->Source);
      if (ok) {
        // The wait only ever grows: a .jar asks for at least 6 seconds and a .qxzip for at least
        // 10, so both together give 10 in whichever order they come.
        if (EndsWithText(LowerCase(task->Source), ".jar")) run.ReloadWaitSeconds = std::max(run.ReloadWaitSeconds, 6);
        if (EndsWithText(LowerCase(task->Source), ".qxzip"))
          run.ReloadWaitSeconds = std::max(run.ReloadWaitSeconds, 10);
        ShowCopyProgress(size, task->Source, dest, true, 2);
        AddBuildProgressRow(ToDisplayPath(task->Source), brDetail);
        if (run.ProjectBuildList) run.ProjectBuildList->Add(task->Target, task->Kind);
      } else {
        AddBuildProgressRow(Format("File Copy Error : \"%s\" ", ToDisplayPath(task->Source)), brError);
        // ShowCopyProgress adds the size of a successful copy; a failed one is added here, so that
        // the percentage can still reach the total.
        run.CopiedBytes += size;
        ++run.ErrorCount;
      }
      // Asked after an attempted copy, once that file has been counted and reported. Files that
      // were up to date do not ask.
      if (BuildAborted()) return;
    } else if (run.ProjectBuildList) {
      // An up-to-date target is kept in the build list rather than added as newly built.
      run.ProjectBuildList->Keep(task->Target, task->Kind);
    }
  }
}

namespace {
// The last undeploy step removed a file: a page that did not change may now refer to nothing.
bool g_filesUndeployed = true;
}  // namespace

void UndeployObsoleteFiles() {
  TBuildRunState& run = BuildRun();
  TBuildList* list = run.ProjectBuildList.get();
  // Without a build list nothing is known about removed files, so the flag stays true and the link
  // check looks at every page again.
  g_filesUndeployed = true;
  if (!list) return;
  g_filesUndeployed = false;
  const std::string W = PathOrganizer().GetWebAppDir();
  try {
    list->DropSiblingEntries();
    for (int i = 0; i < list->Count(); ++i) {
      TBuildItem* item = list->Items(i);
      if (!item || !item->Obsolete) continue;
      if (!EndsWithText(item->Name, "sysinfo.xml") && !item->AlreadyUndeployed)
        AddBuildProgressRow(Format("File \"%s\" undeployed.", ToDisplayPath(item->Name)), brNotice);
      // Names come from the list file: only what lies inside the application goes.
      const std::string file = W + item->Name;
      // The system information is written again after this step.
      if (TargetStaysInside(item->Name) && IsPathInside(file, W) && QFile::remove(ToQString(ToNativePath(file))) &&
          !EndsWithText(item->Name, "sysinfo.xml"))
        g_filesUndeployed = true;
    }
  } catch (const std::exception& e) {
    // After an exception it is uncertain which files are gone, so the link check must not rely on
    // earlier answers.
    g_filesUndeployed = true;
    GetEventHandler()->AddEvent(e.what(), 2);
  }
}

namespace {

// The references of a page output as last read, resolved from where the page
// is served, with the file's size and date then: a build of the same
// application reads and resolves again only the pages that changed, and
// looks again at what an unchanged page refers to only when that led
// nowhere or the build took files away.
struct TReadPage {
  // Size, ModifiedNs and ServiceExtension together decide whether an entry is still good. The
  // extension belongs to them because the resolved references depend on it, even when the file
  // itself is the same.
  std::int64_t Size = 0;
  std::int64_t ModifiedNs = 0;
  std::string ServiceExtension;
  std::vector<std::pair<std::string, TPageReference>> References;  // each once, in document order
  // False once a look found a reference that leads nowhere. The page is then looked at again in
  // the next check, so its warning comes back until the link works.
  bool AllAnswered = false;
};
// Lives as long as the process, which lets one build use what an earlier one read. The key is the
// full native path of the page.
std::unordered_map<std::string, TReadPage>& ReadPages() {
  static std::unordered_map<std::string, TReadPage> pages;
  return pages;
}

// The caller's flag is shared by both halves of the link check, so ShowWarning is called at most
// once per check, however many links are broken.
void WarnOfBrokenLink(bool& first, const std::string& referrer, const std::string& definition) {
  if (first)
    if (TBuildProgress* progress = BuildProgress()) progress->ShowWarning();
  first = false;
  AddBuildProgressRow(Format("Broken link in '%s' with definition '%s'", ToDisplayPath(referrer), definition), brWarning);
  ++BuildRun().WarningCount;
}

// Every href and src of every page output, followed as a browser follows it
// from where the page is served, must reach a file the application serves.
void CheckPageReferences(TDepTree& tree, bool& first) {
  TBuildRunState& run = BuildRun();
  const std::string W = PathOrganizer().GetWebAppDir();
  const std::string root = ToNativePath(W);
  // The files the build put there: the project's and the runtime template's.
  TBuildList* built = run.ProjectBuildList.get();
  const TBuildList system(blkSystem, W);
  // Many pages refer to the same files, so each path is looked up once per check in the lists and
  // once on disk.
  std::unordered_map<std::string, bool> listedCache, onDiskCache;
  const auto listed = [&](const std::string& path) {
    // The entry starts as false, so a path that was not found is remembered just as one that was.
    const auto [at, added] = listedCache.try_emplace(path, false);
    if (!added) return at->second;
    // Names compare as the server compares them, by case.
    const std::string name = BackslashesForSlashes(path);
    for (const TBuildList* list : {static_cast<const TBuildList*>(built), &system})
      if (const TBuildItem* entry = list ? list->Find(name) : nullptr; entry && !entry->Obsolete && entry->Name == name)
        at->second = true;
    return at->second;
  };
  // Anything else found there counts too.
  const auto onDisk = [&](const std::string& path) {
    const auto [at, added] = onDiskCache.try_emplace(path, false);
    std::error_code error;
    // The error_code overload does not throw on a file system error; such a path counts as absent.
    if (added) at->second = std::filesystem::is_regular_file(std::filesystem::path(root + path), error);
    return at->second;
  };
  TPageReferenceResolver resolver(run.ServiceExtension);
  std::unordered_map<std::string, TReadPage> read;
  read.reserve(ReadPages().size());
  for (int i = 1; i < tree.Count(); ++i) {
    const TDepItem* item = tree.LiveItem(i);
    if (!item || item->Kind() != dkOutput) continue;
    const std::string output = SlashesForBackslashes(item->Name());
    const std::string ext = LowerCase(ExtractFileExt(output));
    // Pages only: no configuration below WEB-INF, no working file of the build.
    if (ext != ".html" && ext != ".htm" && ext != ".xsl") continue;
    if (StartsWithText(LowerCase(output), "web-inf/") || output.find("/~") != std::string::npos ||
        StartsWithText(output, "~"))
      continue;
    const std::string file = root + output;
    // One look at the file for every page of the application.
    struct stat st;
    // A page that is gone or is no regular file is skipped, and with that it also drops out of the
    // cache.
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    TReadPage page;
    page.Size = static_cast<std::int64_t>(st.st_size);
    // Full nanoseconds tell two writes within one second apart where the file system records them:
    // 2 s and 5 ns give 2000000005.
    page.ModifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    page.ServiceExtension = run.ServiceExtension;
    const auto known = ReadPages().find(file);
    const bool unchanged = known != ReadPages().end() && known->second.Size == page.Size &&
                           known->second.ModifiedNs == page.ModifiedNs &&
                           known->second.ServiceExtension == page.ServiceExtension;
    if (unchanged) {
      // Moving the references out of the old entry is possible because the whole cache is replaced
      // at the end.
      page.References = std::move(known->second.References);
      page.AllAnswered = known->second.AllAnswered;
    } else {
      QFile f(ToQString(file));
      if (!f.open(QIODevice::ReadOnly)) continue;
      const QByteArray bytes = f.readAll();
      const std::string served = ServedPathOf(output, run.ServiceExtension);
      std::set<std::string> seen;
      for (std::string& reference :
           PageReferences(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())))) {
        if (!seen.insert(reference).second) continue;
        const TPageReference& resolved = resolver.Resolve(served, reference);
        // References of kind Unchecked are dropped at reading time. The set above holds its own
        // copy of the text, so the string can be moved here.
        if (resolved.Kind != TPageReference::Unchecked) page.References.emplace_back(std::move(reference), resolved);
      }
    }
    if (!unchanged || !page.AllAnswered || g_filesUndeployed) {
      page.AllAnswered = true;
      for (const auto& [reference, resolved] : page.References) {
        // The build lists are asked first; the disk is looked at only for what they do not answer.
        if (PageReferenceAnswers(resolved, listed) || PageReferenceAnswers(resolved, onDisk)) continue;
        page.AllAnswered = false;
        WarnOfBrokenLink(first, output, reference);
      }
    }
    read.emplace(file, std::move(page));
  }
  // Replacing the map, rather than adding to it, forgets pages that are no longer in the tree.
  ReadPages() = std::move(read);
}

}  // namespace

// Takes the links that NormalizeLink recorded as "target#anchor<--referrer" and looks each one up
// in the tree and the copy list. The references found in the written pages follow in
// CheckPageReferences.
void CheckBrokenLinks() {
  TBuildRunState& run = BuildRun();
  TDepTree* tree = run.DependencyTree.get();
  if (!tree) return;
  bool first = true;
  for (int i = 1; i < tree->Count(); ++i) {
    TDepItem* item = tree->LiveItem(i);
    if (!item || item->Kind() != dkLink) continue;
    std::string link, referrer;
    SplitAtFirst(item->Name(), "<--", link, referrer);
    std::string target, anchor;
    SplitAtFirst(link, "#", target, anchor);
    // The split drops the "#", but the anchor lookups below need it. Without a "#" in the link the
    // anchor stays empty and only the target has to exist.
    if (link.find('#') != std::string::npos) anchor = "#" + anchor;
    const std::string ext = ExtractFileExt(target);
    const std::string base = target.substr(0, target.size() - ext.size());
    std::string rel = ToSiteRelativePath(target);
    if (!rel.empty() && rel[0] == '\\') rel.erase(0, 1);
    const std::string last = rel.substr(rel.rfind('\\') == std::string::npos ? 0 : rel.rfind('\\') + 1);
    // A link whose last segment is a whole number is passed over without a check or a warning.
    if (IsIntegerText(last)) continue;
    bool found =
        ext.empty() ? tree->Find(dkPage, base) != nullptr : tree->Find(dkOutput, SubAppFolderPrefix() + rel) != nullptr;
    // A file that is merely copied need not be an output in the tree, so the copy targets count
    // too.
    if (!found && run.CopyList) found = run.CopyList->HasTarget(rel);
    bool fine = found && anchor.empty();
    if (found && !anchor.empty())
      fine = tree->Find(dkAnchor, target + anchor) != nullptr || tree->Find(dkAnchor, base + anchor) != nullptr;
    if (fine) continue;
    WarnOfBrokenLink(first, referrer, item->Value());
  }
  CheckPageReferences(*tree, first);
}

}  // namespace qx
