#include "deploy/copytasks.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "deploy/buildlist.h"
#include "deploy/buildrun.h"
#include "deploy/buildrunprogress.h"
#include "deploy/deptree.h"
#include "deploy/filedates.h"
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

std::string WithoutLeadingBackslash(const std::string& path) {
  return !path.empty() && path[0] == '\\' ? path.substr(1) : path;
}

TCopyItem* AddTask(const std::string& source, const std::string& target, int kind) {
  TCopyList* list = BuildRun().CopyList.get();
  if (!list || !TargetStaysInside(target) || LibMaintainer().IsUndeployed(target)) return nullptr;
  return list->Add(source, target, kind);
}

}  // namespace

bool TargetStaysInside(const std::string& target) {
  if (target.empty() || target[0] == '\\' || target[0] == '/' || PathHasDrive(target)) return false;
  int depth = 0;
  size_t start = 0;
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
  const std::string folder = targetFolder.empty() ? targetFolder : PathAppendBackslash(targetFolder);
  std::string target = folder + name;
  std::string source = ResolveAgainstReferrer(sourceFolder, name);
  if (!StartsWithText(target, "WEB-INF\\") && !IsLibraryOrSystemPath(source)) target = SubAppFolderPrefix() + target;
  source = ResolveNotationPath(source, false);
  TCopyItem* task = AddTask(source, WithoutLeadingBackslash(target), kind);
  if (task) task->AddName(sourceFolder);
  return task;
}

TCopyItem* AddCopyTaskForPath(const std::string& path, bool keepTarget) {
  const std::string source = ResolveNotationPath(path, false);
  std::string target = ToSiteRelativePath(source);
  if (!keepTarget && !StartsWithText(path, "WEB-INF\\") && !IsLibraryOrSystemPath(path))
    target = SubAppFolderPrefix() + target;
  return AddTask(source, WithoutLeadingBackslash(target), ckNormal);
}

TCopyItem* AddCopyTaskFromDependency(const std::string& source, const std::string& target,
                                     const std::string& referrer) {
  TCopyItem* task = AddTask(ResolveNotationPath(source, false), WithoutLeadingBackslash(target), ckNormal);
  if (task) task->AddName(referrer);
  return task;
}

}  // namespace qx

// --- executing the copy list ----------------------------------------------------------------

namespace qx {

namespace {

std::int64_t SizeOf(const std::string& file) {
  const QFileInfo info(ToQString(ToNativePath(file)));
  return info.exists() && info.isFile() ? static_cast<std::int64_t>(info.size()) : 0;
}

bool Exists(const std::string& file) {
  const QFileInfo info(ToQString(ToNativePath(file)));
  return info.exists() && info.isFile();
}

bool PlainCopy(const std::string& source, const std::string& dest) {
  const QString from = ToQString(ToNativePath(source));
  const QString to = ToQString(ToNativePath(dest));
  if (QFileInfo::exists(to) && !QFile::remove(to)) return false;
  return QFile::copy(from, to);
}

int RoundedPercent(std::int64_t part, std::int64_t whole) {
  if (whole <= 0) return 100;
  return static_cast<int>((part * 100 + whole / 2) / whole);
}

}  // namespace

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

bool SourceIsNewer(const std::string& source, const std::string& target) {
  return FileDateOf(source) - FileDateOf(target) > 0;
}

void ShowCopyProgress(std::int64_t size, const std::string& source, const std::string&, bool add, int mode) {
  TBuildRunState& run = BuildRun();
  TBuildProgress* progress = BuildProgress();
  if (mode == 1) {
    if (progress) {
      progress->SetProgress(run.PagesToCompile == 0 ? 100 : RoundedPercent(run.CompiledCount - 1, run.PagesToCompile));
      progress->SetSourceLabel("Page:  " + ToDisplayPath(source));
    }
  } else {
    if (progress) {
      progress->SetProgress(RoundedPercent(size + run.CopiedBytes, run.CopyTotalBytes));
      progress->SetSourceLabel("File : " + ToDisplayPath(source));
    }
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
    if (task->Target.find("sys\\quillon\\ROOT") != std::string::npos) continue;
    const std::string dest = W + task->Target;
    const std::string folder = ExtractFilePath(dest);
    if (!IsPathInside(dest, W))
      RaiseOMErrorFmt<EOMUserError>("Target directory \"%s\" cannot be created.", ToDisplayPath(folder));
    PathCreateFolderTree(folder);
    if (run.FullBuild || SourceIsNewer(task->Source, dest)) {
      const QString native = ToQString(ToNativePath(dest));
      if (QFileInfo::exists(native)) QFile::setPermissions(native, QFile::permissions(native) | QFile::WriteOwner);
      bool ok = false;
      try {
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
        if (EndsWithText(LowerCase(task->Source), ".jar")) run.ReloadWaitSeconds = std::max(run.ReloadWaitSeconds, 6);
        if (EndsWithText(LowerCase(task->Source), ".qxzip"))
          run.ReloadWaitSeconds = std::max(run.ReloadWaitSeconds, 10);
        ShowCopyProgress(size, task->Source, dest, true, 2);
        AddBuildProgressRow(ToDisplayPath(task->Source), brDetail);
        if (run.ProjectBuildList) run.ProjectBuildList->Add(task->Target, task->Kind);
      } else {
        AddBuildProgressRow(Format("File Copy Error : \"%s\" ", ToDisplayPath(task->Source)), brError);
        run.CopiedBytes += size;
        ++run.ErrorCount;
      }
      if (BuildAborted()) return;
    } else if (run.ProjectBuildList) {
      run.ProjectBuildList->Keep(task->Target, task->Kind);
    }
  }
}

void UndeployObsoleteFiles() {
  TBuildRunState& run = BuildRun();
  TBuildList* list = run.ProjectBuildList.get();
  if (!list) return;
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
      if (TargetStaysInside(item->Name) && IsPathInside(file, W)) QFile::remove(ToQString(ToNativePath(file)));
    }
  } catch (const std::exception& e) {
    GetEventHandler()->AddEvent(e.what(), 2);
  }
}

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
    if (link.find('#') != std::string::npos) anchor = "#" + anchor;
    const std::string ext = ExtractFileExt(target);
    const std::string base = target.substr(0, target.size() - ext.size());
    std::string rel = ToSiteRelativePath(target);
    if (!rel.empty() && rel[0] == '\\') rel.erase(0, 1);
    const std::string last = rel.substr(rel.rfind('\\') == std::string::npos ? 0 : rel.rfind('\\') + 1);
    if (IsIntegerText(last)) continue;
    bool found =
        ext.empty() ? tree->Find(dkPage, base) != nullptr : tree->Find(dkOutput, SubAppFolderPrefix() + rel) != nullptr;
    if (!found && run.CopyList) found = run.CopyList->HasTarget(rel);
    bool fine = found && anchor.empty();
    if (found && !anchor.empty())
      fine = tree->Find(dkAnchor, target + anchor) != nullptr || tree->Find(dkAnchor, base + anchor) != nullptr;
    if (fine) continue;
    if (first)
      if (TBuildProgress* progress = BuildProgress()) progress->ShowWarning();
    first = false;
    AddBuildProgressRow(Format("Broken link in '%s' with definition '%s'", ToDisplayPath(referrer), item->Value()),
                        brWarning);
    ++run.WarningCount;
  }
}

}  // namespace qx
