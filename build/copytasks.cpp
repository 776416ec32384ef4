/*
 * Turns files that a build needs into copy tasks on the run's list. The three adders resolve the
 * source, work out a relative target and hand both to AddTask, which refuses targets that climb
 * out or are marked undeployed. They return null when no task was added, as happens while the run
 * has no copy list.
 */
#include "build/copytasks.h"

#include "build/runstate.h"
#include "foundation/buildstate.h"
#include "foundation/copylist.h"
#include "foundation/pathfuncs.h"
#include "foundation/strutils.h"
#include "foundation/xmltext.h"
#include "model/libmaint.h"

namespace qx {

namespace {

// Strips one backslash only, so a target with two in front still starts with one and
// TargetStaysInside rejects it.
std::string WithoutLeadingBackslash(const std::string& path) {
  return !path.empty() && path[0] == '\\' ? path.substr(1) : path;
}

TCopyItem* AddTask(const std::string& source, const std::string& target, int kind) {
  TCopyList* list = BuildRun().CopyList.get();
  if (!list || !TargetStaysInside(target) || LibMaintainer().IsUndeployed(target)) return nullptr;
  return list->Add(source, target, kind);
}

}  // namespace

// Follows the folder depth segment by segment and fails once it drops below zero: "a\..\b" passes
// with depths 1, 0, 1, while "a\..\..\b" fails at its second "..", whatever follows.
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

TCopyItem* AddCopyTaskForFile(const std::string& name, const std::string& sourceFolder,
                              const std::string& targetFolder, int kind) {
  const std::string folder = targetFolder.empty() ? targetFolder : PathAppendBackslash(targetFolder);
  std::string target = folder + name;
  std::string source = ResolveAgainstReferrer(sourceFolder, name);
  // The library test needs the source as it stands before the next step resolves its notation.
  if (!StartsWithText(target, "WEB-INF\\") && !IsLibraryOrSystemPath(source)) target = SubAppFolderPrefix() + target;
  source = ResolveNotationPath(source, false);
  TCopyItem* task = AddTask(source, WithoutLeadingBackslash(target), kind);
  if (task) task->AddName(sourceFolder);
  return task;
}

TCopyItem* AddCopyTaskForPath(const std::string& path, bool keepTarget) {
  const std::string source = ResolveNotationPath(path, false);
  std::string target = ToSiteRelativePath(source);
  // These tests look at the path as passed in, not at the resolved source.
  if (!keepTarget && !StartsWithText(path, "WEB-INF\\") && !IsLibraryOrSystemPath(path))
    target = SubAppFolderPrefix() + target;
  return AddTask(source, WithoutLeadingBackslash(target), ckNormal);
}

// Takes the target as given, without adding the sub-application prefix.
TCopyItem* AddCopyTaskFromDependency(const std::string& source, const std::string& target,
                                     const std::string& referrer) {
  TCopyItem* task = AddTask(ResolveNotationPath(source, false), WithoutLeadingBackslash(target), ckNormal);
  if (task) task->AddName(referrer);
  return task;
}

}  // namespace qx
