#pragma once
// Helpers that the project commands, the explorers and the dialogs share:
// the rule for names of files, folders and pages, unique names, file and
// folder tests, renaming a page file with its companion folder, the skeleton
// files of new pages, opening help documents, and the program's version.
// Paths are in the studio's notation ("Z:\home\me\shop\home.qxpa").

#include <cstdint>
#include <functional>
#include <string>

namespace qx {

// --- names ------------------------------------------------------------------

// Begins with a letter a-z, A-Z or "_" (not "_."), has no blank at either end
// and none of \ / : * ? " < > |.
bool IsValidItemName(const std::string& name);
// Name itself when Folder holds nothing of that name, else the first free
// "Name (2)", "Name (3)", ...; empty for a missing folder or an empty name.
std::string MakeUniqueName(const std::string& folder, const std::string& name);
std::string StripAmpersand(const std::string& caption);
std::string CapitalizeFirst(const std::string& text);
// Token := the text before the first Separator; Text loses it and the separator.
void SplitFirstToken(std::string& text, const std::string& separator, bool& found, std::string& token);
// Eight hexadecimal digits from four clock readings 10 ms apart.
std::string TimeStampId();

// --- files and folders ----------------------------------------------------------

std::string AppendBackslash(const std::string& path);  // also "" -> "\"
std::string StripBackslash(const std::string& path);
bool EndsWithBackslash(const std::string& path);
std::string StripFileExt(const std::string& path);
std::string ExtractNameWithoutExt(const std::string& path, const std::string& ext);
std::string ExtractBaseName(const std::string& path);
bool FolderExists(const std::string& path);
// Creates the folder with its missing parents; an empty path raises
// EqxFatalException "An error occurred while creating folder "".".
bool CreateFolderTree(const std::string& path);
bool IsFolderEmpty(const std::string& path);
bool IsRealEntryName(const std::string& name);
bool CanOpenFile(const std::string& fileName);
// The file can be opened for writing and nobody holds its write lock.
bool IsFileWritable(const std::string& fileName);
// Read-only: nobody may write the file by its permissions.
bool IsReadOnlyFile(const std::string& fileName, bool testWrite);
bool SetFileReadOnly(const std::string& fileName, bool readOnly, bool& isReadOnly);
void ClearReadOnlyAttr(const std::string& fileName);
bool CanWriteFile(const std::string& fileName);
// Opens an existing file for reading and writing and takes its write lock,
// which the studios see; 0 for a missing file, -1 when it cannot be had.
int OpenFileLock(const std::string& fileName);
bool CloseFileHandle(int& handle);
// Equal without regard to case.
bool SameFileName(const std::string& a, const std::string& b);
// Renames a file and the folder named after it without extension, when there
// is one. Raises EQXDesignerErrorMessage.
bool RenameFileOrFolder(const std::string& oldPath, const std::string& newPath);
// The path of an existing file (the file system keeps names as written); empty otherwise.
std::string GetLongFileName(const std::string& path);
// The filter ("description|mask|...") or the default extension accepts Ext.
bool FilterAcceptsExt(const std::string& filter, const std::string& defaultExt, const std::string& ext);
bool IsFloppyRoot(const std::string& path);

// Writes the program's resource to a file, making its folder.
void SaveResourceToFile(const std::string& resName, const std::string& resType, const std::string& fileName);

// A file-search record: equal when time, size, attributes and name (any case) are.
struct TSearchRec {
  std::int32_t Time = -1;
  std::int64_t Size = -1;
  std::int32_t Attr = -1;
  std::string Name;
};
bool SameSearchRec(const TSearchRec& a, const TSearchRec& b);
void ClearSearchRec(TSearchRec& rec);
void CopySearchRec(const TSearchRec& source, TSearchRec& target);

// --- project folders (through the path organizer) -------------------------------

std::string GetThemesFolder();      // the library folder + "thm"
std::string GetProjectsFolder();    // without "\"
std::string GetProjectLibFolder();  // the project folder + "plib"; empty without one
std::string GetPersonalFolder();    // the documents folder, without "\"

// --- page skeletons -------------------------------------------------------------

// Each answers true when the file exists afterwards. Values are XML-escaped.
bool CreateSiteTemplateFile(const std::string& fileName, const std::string& language, const std::string& charset,
                            const std::string& width, const std::string& height);
bool CreateDataSourcePageFile(const std::string& fileName, const std::string& language, const std::string& charset);
// BasedOn becomes the page's "basedon" attribute when it is "!parentpage",
// "!site" or "!parent" or names an existing project or library file. An
// existing file is kept when the user chooses to use it. Written, when
// given, tells whether the file was written (false when it was kept).
bool CreatePageFileWithParent(const std::string& fileName, const std::string& basedOn, const std::string& language,
                              const std::string& charset, const std::string& width, const std::string& height,
                              bool* written = nullptr);
bool CreateLanguagePageFile(const std::string& fileName, const std::string& language, const std::string& width,
                            const std::string& height, bool* written = nullptr);
bool CreatePreviewXmlFile(const std::string& fileName);

// --- help and version -----------------------------------------------------------

std::string GetHelpFilePath();
// HelpFile := GetHelpFilePath(); help is always shown through OpenHelpFile.
void SetApplicationHelpFile(std::string& helpFile);
// Shows an ".rtf" help file in the studio's help viewer; installed by the studio.
using TRtfHelpViewer = std::function<void(const std::string& fileName)>;
void SetRtfHelpViewer(TRtfHelpViewer viewer);
// Shows an HTML help page (studio notation) in the studio's internal browser;
// installed by the studio. Without it the desktop's browser opens the page.
using THtmlHelpViewer = std::function<void(const std::string& pageFile)>;
void SetHtmlHelpViewer(THtmlHelpViewer viewer);
// The topic of the page window when no element has help of its own.
inline constexpr const char* kPageContextHelpTopic = "page_context";
// The page of an HTML help file that shows Topic: the topic with every "."
// as "_" and ".htm" appended, beside the help file. Empty topic: the file itself.
std::string HelpTopicPage(const std::string& helpFile, const std::string& topic);
// True for the documents help may open: ".htm", ".html", ".rtf", ".chm", ".pdf", ".txt".
bool IsHelpDocument(const std::string& fileName);
// Context 1: Topic is a topic name; any other non-zero Context a help context.
// Help references come from libraries and projects, so only help documents
// are opened; any other file is refused with an event-log entry.
bool OpenHelpFile(const std::string& fileName, const std::string& topic, int context);

// From the application's version "major.minor.release.build".
std::string GetProgramVersion();
std::string GetProgramBuild();
std::string GetMajorVersionText();

}  // namespace qx
