#pragma once
// The copy tasks of a build run: which file goes where in the web
// application. Sources are absolute; targets are relative to the web
// application folder. Every operation adds to the run's copy list and answers
// nil when there is none, when the library lists the target as undeployed, or
// when the target would leave the web application folder.

#include <cstdint>
#include <string>

namespace qx {

class TCopyItem;

// Copy kinds; the kind becomes the System flag of the build list entry.
inline constexpr int ckNormal = 0;
inline constexpr int ckSystem = 1;

// Name resolved against SourceFolder (a notation path) into TargetFolder; the
// sub-application folder goes in front of the target unless the target lies
// in "WEB-INF\" or the source in the library or system folders. SourceFolder
// becomes a referrer of the task.
TCopyItem* AddCopyTaskForFile(const std::string& name, const std::string& sourceFolder, const std::string& targetFolder,
                              int kind);
// A project or library path copied to its site-relative place (under the
// sub-application folder unless KeepTarget, "WEB-INF\" or a library path).
// Callers add the referrer themselves.
TCopyItem* AddCopyTaskForPath(const std::string& path, bool keepTarget);
// A copy recorded in the dependency tree, made again as it was recorded.
TCopyItem* AddCopyTaskFromDependency(const std::string& source, const std::string& target, const std::string& referrer);

// True for a relative target whose ".." segments never climb above its start.
bool TargetStaysInside(const std::string& target);

// --- executing the copy list ---
// The total size of the sources; -1 (after an error row for each) when any is missing.
std::int64_t VerifyCopySources();
// Copies what is newer than its target (everything in a full build) and
// registers every target in the project build list.
void RunCopyList();
// Mode 1: a page starts compiling; 0 and 2: a file was copied (Add adds Size
// to the copied bytes).
void ShowCopyProgress(std::int64_t size, const std::string& source, const std::string& target, bool add, int mode);
// A missing file has the date -1, so a missing target is always older.
bool SourceIsNewer(const std::string& source, const std::string& target);
// Deletes the files the project build list marks obsolete.
void UndeployObsoleteFiles();
// Warns of every recorded link whose page, file or anchor does not exist.
void CheckBrokenLinks();

}  // namespace qx
