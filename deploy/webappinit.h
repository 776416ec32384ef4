#pragma once
// The web application's runtime: every build run brings the web application
// folder up to date with the runtime template of the library (its "WEB-INF"
// tree and the public "quillon" folder), the studio's own run-time files and
// the database client archive, and records what it copied in the system
// build list "@.sbl". A run that initialises the application first checks
// the Tomcat folder and creates the application folder; nothing in it is
// removed, so files already there stay unless a copy replaces them.

#include <cstdint>
#include <functional>
#include <string>

namespace qx {

class TBuildList;

// What a build run gives these steps. Folders are studio paths with a
// trailing backslash.
struct TWebAppInit {
  std::string LibraryDir;  // L
  std::string InstallDir;  // I
  std::string WebAppDir;   // W
  std::string ProjectDir;  // P
  std::string TomcatDir;
  // A full build of the main application copies every template file;
  // otherwise only files newer than their copies.
  bool FullBuild = false;
  bool SubApplication = false;

  // A row of the build dialog (3 detail, 1 stage, 7 error).
  std::function<void(const std::string& text, int kind)> AddRow;
  // The user asked to stop.
  std::function<bool()> BuildAborted;
  // One more error of the run.
  std::function<void()> CountError;
  // The copy progress of one file (size, source, target); CopiedBytes is
  // already counted when it is called.
  std::function<void(std::int64_t size, const std::string& source, const std::string& target)> ShowCopyProgress;
  // Lets the window breathe between files.
  std::function<void()> ProcessMessages;

  // Progress totals of the template copy.
  std::int64_t CopyTotalBytes = 0;
  std::int64_t CopiedBytes = 0;
  // The system build list while CopyRuntimeTemplate runs; nil otherwise.
  TBuildList* SystemList = nullptr;
};

// The four template rows: source, target and name filter.
std::string SysRootDir(const TWebAppInit& run);    // L + "sys\quillon\ROOT\"
std::string SysStudioDir(const TWebAppInit& run);  // L + "sys\qxstudio\"

// True after creating W (and a stage row) when the Tomcat folder exists;
// otherwise counts an error and writes the reason as an error row (a
// missing Tomcat folder also in a message box, outside unattended builds).
bool InitializeWebApplication(TWebAppInit& run);
// Copies the template rows in order into W with the system build list; true
// when every copy succeeded. A failed copy writes the file and the reason as
// error rows and (not after an abort, nor unattended) shows a message.
bool CopyRuntimeTemplate(TWebAppInit& run);
// One template folder, recursively; Filter, when given, is the ending a file
// name must have. False on the first failure or abort.
bool CopyTemplateTree(TWebAppInit& run, const std::string& source, const std::string& target,
                      const std::string& filter);
// The file relative to the template folder it lies below; empty for none.
std::string TemplateRelativePath(const TWebAppInit& run, const std::string& file);
// The sizes of the folder's files, with those of its sub-folders not
// beginning with "." when Recursive.
std::int64_t FolderSize(const std::string& folder, bool recursive);

// Installs the runtime template, sysinfo, page cache and script compaction
// steps into the build run's hooks, bound to the run's state and the path
// organizer.
void InstallBuildRunSupport();
// The steps' view of the current run (paths from the path organizer, rows and
// counters of the run).
TWebAppInit CurrentWebAppInit();

}  // namespace qx
