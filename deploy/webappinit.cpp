/*
 * Prepares the web application folder and brings it up to date with the runtime template.
 * InitializeWebApplication checks the Tomcat folder and creates the target; CopyRuntimeTemplate
 * then has CopyTemplateTree walk the template folders one after another, stopping at the first
 * failure or abort. The TWebAppInit passed along carries the paths, the byte counters, the build
 * list in use and the hooks that report to the caller. Hooks may be unset, so each is tested
 * before its call.
 */
#include "deploy/webappinit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

#include "deploy/buildlist.h"
#include "deploy/buildrun.h"
#include "deploy/filedates.h"
#include "deploy/pagecache.h"
#include "foundation/buildstate.h"
#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "foundation/uiservices.h"

namespace qx {
namespace {

constexpr int kStageRow = 1;
constexpr int kDetailRow = 3;
constexpr int kErrorRow = 7;

QString Native(const std::string& path) {
  return ToQString(ToNativePath(path));
}

void Row(const TWebAppInit& run, const std::string& text, int kind) {
  if (run.AddRow) run.AddRow(text, kind);
}

// Without a BuildAborted hook the run counts as not aborted.
bool Aborted(const TWebAppInit& run) {
  return run.BuildAborted && run.BuildAborted();
}

bool StartsWithPathText(const std::string& path, const std::string& prefix) {
  return path.size() >= prefix.size() && CompareText(path.substr(0, prefix.size()), prefix) == 0;
}

// A plain overwriting copy that keeps the source's modification time, as the
// platform copy does, so that the next run sees the copy as up to date.
// Answers why it failed; empty when it copied.
std::string PlainCopy(const std::string& source, const std::string& target) {
  const QString from = Native(source), to = Native(target);
  // Checked first, so that a folder in the file's place is reported as such and not as a failed
  // removal.
  if (QFileInfo(to).isDir()) return Format("\"%s\" is a folder", ToDisplayPath(target));
  // QFile::copy does not overwrite, so an existing target has to be removed before it.
  QFile old(to);
  if (old.exists() && !old.remove())
    return Format("\"%s\" cannot be replaced: %s", ToDisplayPath(target), FromQString(old.errorString()));
  QFile in(from);
  if (!in.copy(to)) return Format("\"%s\" cannot be written: %s", ToDisplayPath(target), FromQString(in.errorString()));
  QFile copy(to);
  // QFile::copy takes over the source's permissions. A read-only template file would give a
  // read-only copy, which could not be opened below to set its time.
  copy.setPermissions(copy.permissions() | QFileDevice::WriteOwner);
  if (copy.open(QIODevice::ReadWrite))
    copy.setFileTime(QFileInfo(from).lastModified(), QFileDevice::FileModificationTime);
  return {};
}

// A message box, which an unattended build leaves to its log: the row says it.
void ShowUnlessUnattended(const std::string& text) {
  if (!BuildMode()) ShowMessage(text);
}

}  // namespace

std::string SysRootDir(const TWebAppInit& run) {
  return run.LibraryDir + "sys\\quillon\\ROOT\\";
}
std::string SysStudioDir(const TWebAppInit& run) {
  return run.LibraryDir + "sys\\qxstudio\\";
}

bool InitializeWebApplication(TWebAppInit& run) {
  // Tested before anything is created, so a wrong Tomcat setting leaves no new folder behind.
  if (run.TomcatDir.empty() || !FolderExists(run.TomcatDir)) {
    if (run.CountError) run.CountError();
    const std::string text = Format("Catalina directory \"%s\" is missing", ToDisplayPath(run.TomcatDir));
    Row(run, text, kErrorRow);
    ShowUnlessUnattended(text);
    return false;
  }
  if (!CreateFolderTree(run.WebAppDir)) {
    if (run.CountError) run.CountError();
    Row(run, Format("Target directory \"%s\" cannot be created.", ToDisplayPath(run.WebAppDir)), kErrorRow);
    // The second row gives the cause, when one can be told, below the row that names the folder.
    const std::string why = WhyFolderCannotBeMade(run.WebAppDir);
    if (!why.empty()) Row(run, "  > " + why, kErrorRow);
    return false;
  }
  Row(run, "Web Application Initialization started", kStageRow);
  return true;
}

// Folders whose name begins with "." are left out, but files with such names count, as do hidden
// and system files. A folder that does not exist gives 0.
std::int64_t FolderSize(const std::string& folder, bool recursive) {
  const QDir dir(Native(folder));
  std::int64_t total = 0;
  for (const QFileInfo& info :
       dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
    if (info.isDir()) {
      if (recursive && !info.fileName().startsWith('.'))
        total += FolderSize(AppendBackslash(folder) + FromQString(info.fileName()), true);
    } else {
      total += info.size();
    }
  }
  return total;
}

// A file "WEB-INF\web.xml" below the ROOT folder gives exactly that text, the form used for build
// list entries. For a file below neither folder the empty result tells CopyTemplateTree to make no
// entry.
std::string TemplateRelativePath(const TWebAppInit& run, const std::string& file) {
  for (const std::string& root : {SysRootDir(run), SysStudioDir(run)})
    if (!run.LibraryDir.empty() && StartsWithPathText(file, root)) return file.substr(root.size());
  return {};
}

bool CopyTemplateTree(TWebAppInit& run, const std::string& sourceFolder, const std::string& targetFolder,
                      const std::string& filter) {
  const std::string source = AppendBackslash(sourceFolder);
  const std::string target = AppendBackslash(targetFolder);
  // A sub-application never counts as a full main build, so its files go through the date test
  // even when FullBuild is set.
  const bool fullMainBuild = run.FullBuild && !run.SubApplication;
  const bool ownBrokers = !run.ProjectDir.empty() && QFileInfo::exists(Native(run.ProjectDir + "securitybrokers.xml"));
  const QFileInfoList entries =
      QDir(Native(source))
          .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDir::Name | QDir::DirsFirst);
  for (const QFileInfo& info : entries) {
    const std::string name = FromQString(info.fileName());
    if (name == ".svn") continue;
    if (info.isDir()) {
      // The abort test after the recursion also catches a stop requested in a sub-folder where
      // nothing was copied.
      if (!CopyTemplateTree(run, source + name, target + name, filter) || Aborted(run)) return false;
      continue;
    }
    // The filter concerns file names only; sub-folders are entered above whatever their name.
    if (!filter.empty() && !EndsWithText(name, filter)) continue;
    const std::string src = source + name, dst = target + name;
    try {
      // For a sub-application, or a project with its own securitybrokers.xml, the template's file
      // is passed over and cannot replace one in the target folder. Like sysinfo.xml below, it is
      // skipped before Keep and Add, so it makes no build list entry.
      if (EndsWithText(src, "WEB-INF\\QX-INF\\config\\securitybrokers.xml") && (run.SubApplication || ownBrokers))
        continue;
      // Written by the run itself.
      if (EndsWithText(src, "WEB-INF\\QX-INF\\config\\sysinfo.xml")) continue;
      if (!fullMainBuild) {
        const std::int64_t targetDate = FileDateOf(dst);
        // A date of -1 leads to a copy. Equal dates count as up to date, which is why PlainCopy
        // carries the source's time over: with the time of copying, a template file changed later
        // but dated earlier would be missed.
        if (targetDate != -1 && targetDate >= FileDateOf(src)) {
          const std::string entry = TemplateRelativePath(run, src);
          // The list begins the run with its entries marked obsolete, so a file that needs no copy
          // still has to be reported, with Keep in place of Add.
          if (run.SystemList && !entry.empty()) run.SystemList->Keep(entry, 0);
          if (run.ProcessMessages) run.ProcessMessages();
          continue;
        }
      }
      const std::int64_t size = info.size();
      ClearReadOnlyAttr(dst);
      // The folder is made only when a file is about to be copied into it, so template folders
      // that are empty or filtered out leave no trace in the target.
      CreateFolderTree(target);
      std::string failure;
      if (EndsWithText(LowerCase(dst), ".js")) {
        // Open and create errors become a failure text and are reported below like a failed
        // PlainCopy. Other exceptions go to the outer handler, which also calls CountError.
        try {
          if (!CompactScriptCopy(src, dst)) failure = Format("\"%s\" cannot be written", ToDisplayPath(dst));
        } catch (const EFileOpenError& e) {
          failure = e.what();
        } catch (const EFileCreateError& e) {
          failure = e.what();
        }
      } else {
        failure = PlainCopy(src, dst);
      }
      if (!failure.empty()) {
        Row(run, Format("File Copy Error : \"%s\" ", ToDisplayPath(src)), kErrorRow);
        Row(run, "  > " + failure, kErrorRow);
        run.CopiedBytes += size;
        return false;
      }
      Row(run, ToDisplayPath(src), kDetailRow);
      if (run.SystemList) {
        const std::string entry = TemplateRelativePath(run, src);
        if (!entry.empty()) run.SystemList->Add(entry, 0);
      }
      run.CopiedBytes += size;
      if (run.ShowCopyProgress) run.ShowCopyProgress(size, src, dst);
      // Asked only after the file was copied, listed and counted, so a stop falls between two
      // files.
      if (Aborted(run)) return false;
    } catch (const std::exception& e) {
      if (run.CountError) run.CountError();
      Row(run, Format("File Copy Error : \"%s\" ", ToDisplayPath(src)), kErrorRow);
      Row(run, "  > " + std::string(e.what()), kErrorRow);
      return false;
    }
  }
  return true;
}

// The template folders are copied in a fixed order, and ok lets each step run only if those before
// it succeeded. False therefore means a failure or an abort, and files copied until then stay in
// place.
bool CopyRuntimeTemplate(TWebAppInit& run) {
  const std::string root = SysRootDir(run);
  run.CopyTotalBytes = FolderSize(root, true);
  run.CopiedBytes = 0;
  auto list = std::make_unique<TBuildList>(blkSystem, run.WebAppDir);
  list->Purge();
  list->MarkAllObsolete();
  // A borrowed pointer that lets the recursive copy reach the list; the unique_ptr here remains
  // the owner. It is set back to null before returning, since the list is destroyed with this
  // function.
  run.SystemList = list.get();

  bool ok = CopyTemplateTree(run, root + "WEB-INF", run.WebAppDir + "WEB-INF\\", "");
  // The public "quillon" folder is copied file by file only when the template does not hold the
  // quillon.qxzip archive.
  if (ok && !QFileInfo::exists(Native(root + "WEB-INF\\QX-INF\\qxzips\\quillon.qxzip")))
    ok = CopyTemplateTree(run, root + "quillon", run.WebAppDir + "quillon\\", "");
  if (ok) ok = CopyTemplateTree(run, SysStudioDir(run), run.WebAppDir, "");
  if (ok)
    ok = CopyTemplateTree(run, run.InstallDir + "lib\\sys\\apache-derby\\lib\\", run.WebAppDir + "WEB-INF\\lib\\",
                          "derbyclient.jar");

  // Saved after a failure or abort too, so the list matches what was done so far. A list that
  // cannot be saved gives an error row but does not change the result.
  if (!list->Save()) Row(run, "Cannot create system build list", kErrorRow);
  run.SystemList = nullptr;
  if (!ok && !Aborted(run)) ShowUnlessUnattended("Cannot copy /ROOT to new web application directory. Please Retry.");
  return ok;
}

}  // namespace qx
