#pragma once
// Path notations and the functions that work on path text.
//
// Stored paths use one of three notations: ":\..." relative to the project
// folder, "\..." relative to the element library ("\cpn\" the component
// library, "\sys\" the system files), "/..." a web path that every resolver
// passes through; anything else is an absolute path (with a drive; native
// paths use the pseudo drive "Z:") or a path relative to a referring file.
// Absolute paths inside the studio keep this form; only the functions that
// touch the disk convert to native paths. The resolvers read the project and
// library folders of the program's path organizer.

#include <cstdint>
#include <string>

namespace qx {

// --- text of paths ----------------------------------------------------------

// "X:" (a letter and a colon) or "\\server": the "has a drive" rule.
bool PathHasDrive(const std::string& path);
// Up to and including the last "\" or ":"; empty when there is none.
std::string ExtractFilePath(const std::string& path);
// After the last "\" or ":".
std::string ExtractFileName(const std::string& path);
// From the last "." of the file name on ("." included); empty when none.
std::string ExtractFileExt(const std::string& path);
// The file name without its extension.
std::string ExtractFileTitle(const std::string& path);
// The path of Dest relative to the folder of Base, compared folder by folder
// without regard to case ("..\" for each folder of Base that is not shared).
std::string ExtractRelativePath(const std::string& base, const std::string& dest);

std::string PathAppendBackslash(const std::string& path);    // empty or ending in "\" unchanged
std::string PathStripBackslash(const std::string& path);     // drops one trailing "\"
std::string SlashesForBackslashes(const std::string& path);  // every "\" to "/"
std::string BackslashesForSlashes(const std::string& path);  // every "/" to "\"
// Splits at "\" outside quotes and brackets (angle brackets too) and joins with "/".
std::string BackslashesToSlashes(const std::string& path);
// BackslashesToSlashes, then blanks become "%20" unless the text holds a dynamic macro call
// (ContainsMacroCall of xmltext.h, which also holds IsLibraryOrSystemPath).
std::string PathToUrl(const std::string& path);
// Every "/" to "\", then every "%20" to a blank.
std::string UrlToPath(const std::string& url);
// A file URL: "Z:" paths become native "file:///..." URLs; "\\server" paths "file:\\...".
std::string PathToFileUrl(const std::string& path);
// False when blank, beginning or ending with a blank, or holding one of \ / : * ? " < > |.
bool IsValidPathName(const std::string& name);
bool SamePathText(const std::string& a, const std::string& b);  // without regard to case

// Resolves "." and ".." without touching the disk. Project and library paths
// stay in their notation, URLs keep their slashes, a "$vof(" or "$xsl(" tail is
// left alone, and a path that would climb above its own start comes back unchanged.
std::string NormalizePath(const std::string& path);
std::string ExpandFromCurrentDir(const std::string& path);  // NormalizePath
// Path lies in Folder or below it, both absolute, "." and ".." resolved on the
// text and "/" taken as a separator, as the disk calls will take it.
bool IsPathInside(const std::string& path, const std::string& folder);
// Prepares Path for file operations relative to a base file or folder; never
// changes the process's current folder (an absolute base gives an absolute result).
std::string ResolveAgainstBase(const std::string& base, const std::string& path);

// --- disk ---------------------------------------------------------------------
// Paths with a drive other than the pseudo drive "Z:" name no native place and fail.

bool PathFolderExists(const std::string& path);
// Creates the folder and its missing parents; only an existing folder (a root
// among them) counts as done without creating. False when a creation fails.
bool PathCreateFolderTree(const std::string& path);
// Copies every file (overwriting) and sub-folder of Source into Target,
// skipping ".svn"; false at the first copy that fails.
bool CopyFolderTree(const std::string& source, const std::string& target);
// Sets the file's modification time from a DOS date-time (date in the high word).
bool SetFileDate(const std::string& fileName, std::uint32_t dosDateTime);

// --- notations and resolvers ------------------------------------------------------
// With Strict set a call raises where it would otherwise pass a path through.

bool IsProjectNotation(const std::string& path, bool strict);
bool IsLibraryNotation(const std::string& path, bool strict);
std::string ResolveProjectPath(const std::string& path, bool strict);
std::string ResolveProjectNotation(const std::string& path, bool strict);
std::string ResolveLibraryNotation(const std::string& path, bool strict);
std::string ResolveNotationPath(const std::string& path, bool strict);
std::string ResolveNotationPathFrom(const std::string& referrer, const std::string& path, bool strict);
std::string ResolveAgainstReferrer(const std::string& referrer, const std::string& path);
std::string ToNotationPath(const std::string& path, bool strict);
std::string ToRelativePathFrom(const std::string& base, const std::string& path, bool strict);
bool ProjectOrLibraryFileExists(const std::string& path);
bool RelativeFileExists(const std::string& referrer, const std::string& path);

// --- web paths --------------------------------------------------------------------

// An empty SiteName means the current site's name.
std::string SitePathOf(const std::string& path, const std::string& siteName = "");
std::string SiteOfProjectPath(const std::string& path);
std::string ToSiteRelativePath(const std::string& path);
std::string ToWebPath(const std::string& path);
std::string ResolveRelativeTo(const std::string& referrer, const std::string& path);
bool IsLinkBelowFolder(const std::string& folder, const std::string& link, bool useLinkFolder);

}  // namespace qx
