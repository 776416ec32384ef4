#include "foundation/pathfuncs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <vector>

#include "foundation/buildstate.h"
#include "foundation/datetime.h"
#include "foundation/exceptions.h"
#include "foundation/nativepath.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "foundation/xmltext.h"

namespace qx {

namespace {

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool StartsWithIgnoreCase(const std::string& s, const std::string& prefix) {
  return s.size() >= prefix.size() && SameText(std::string_view(s).substr(0, prefix.size()), prefix);
}

bool Contains(const std::string& s, const char* part) {
  return s.find(part) != std::string::npos;
}

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text, so a replacement that contains the searched text
  // is not replaced again. The searched text must not be empty, or the loop would not end.
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

// The platform's full-path rules on text: "/" counts as "\", "." and ".."
// segments are resolved (never above the root), repeated separators collapse,
// and a trailing separator stays. Path must have a drive ("c:...").
std::string FullPathText(const std::string& path) {
  // Trace: "c:a\..\b\" pushes "a", pops it at "..", pushes "b" and gives "c:\b\". A ".." with no
  // parts left is dropped.
  std::string root = path.substr(0, 2) + "\\";
  std::vector<std::string> parts;
  std::string seg;
  const bool trailing = path.size() > 2 && (path.back() == '\\' || path.back() == '/');
  for (size_t i = 2; i <= path.size(); ++i) {
    // One step past the end a separator is made up, so the last segment is handled like the
    // others.
    char c = i < path.size() ? path[i] : '\\';
    if (c == '\\' || c == '/') {
      if (seg == "..") {
        if (!parts.empty()) parts.pop_back();
      } else if (!seg.empty() && seg != ".") {
        parts.push_back(seg);
      }
      seg.clear();
    } else {
      seg += c;
    }
  }
  std::string out = root;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += '\\';
    out += parts[i];
  }
  // Without parts the root already ends with a backslash, so none is added.
  if (trailing && !parts.empty()) out += '\\';
  return out;
}

// Native form of a path that names a place on this machine.
bool DiskPath(const std::string& path, QString& native) {
  if (path.empty()) return false;
  // PathHasDrive is also true for "\\server\..." paths, so these are refused along with letters
  // other than Z. A path without a drive passes and is then relative to the process's current
  // directory.
  if (PathHasDrive(path) && !(path[0] == 'Z' || path[0] == 'z')) return false;
  native = ToQString(ToNativePath(path));
  return true;
}

bool IsFile(const std::string& path) {
  QString n;
  return DiskPath(path, n) && QFileInfo(n).isFile();
}

bool IsProjectPathText(const std::string& p) {
  return p.size() >= 2 && p[0] == ':' && p[1] == '\\';
}

// Folder part of a referring path, whichever separator it uses.
std::string ReferrerFolder(const std::string& referrer) {
  // Unlike ExtractFilePath this also stops at "/", as a referrer may be a web path.
  size_t at = referrer.find_last_of("\\/:");
  return at == std::string::npos ? "" : referrer.substr(0, at + 1);
}

int CountSeparators(const std::string& s) {
  int n = 0;
  for (char c : s) n += c == '\\';
  return n;
}

// "..\..\" paths of the old project layout.
std::string LegacyLayoutRewrite(const std::string& s) {
  // The text must start with the six characters "..\..\". "..\..\main\Site1\a\b.html" drops 6 + 10
  // + 1 characters and leaves "a\b.html".
  std::string at7 = s.substr(6, 10);
  if (at7 == "main\\Site1" || at7 == "Main\\Site1") return s.size() > 17 ? s.substr(17) : "";
  std::string r = s.substr(6);
  // With fewer than two separators there is no layout folder to drop. Otherwise the first folder
  // goes, and "Site1\" behind it: "X\Site1\p.html" becomes "p.html", while "X\p.html" stays.
  if (CountSeparators(r) < 2) return r;
  r = r.substr(r.find('\\') + 1);
  if (r.rfind("Site1\\", 0) == 0) r = r.substr(6);
  return r;
}

}  // namespace

// --- text of paths ----------------------------------------------------------

bool PathHasDrive(const std::string& path) {
  // The project notation ":\" has no letter before the colon and so does not count as a drive.
  // Many callers rely on this to tell absolute paths from notations.
  if (path.size() >= 2 && path[1] == ':' && IsLetter(path[0])) return true;
  return path.size() > 2 && path[0] == '\\' && path[1] == '\\';
}

std::string ExtractFilePath(const std::string& path) {
  // Only "\" and ":" end the folder part. "/a/b.png" therefore has none, and ExtractFileName
  // returns it whole.
  size_t at = path.find_last_of("\\:");
  return at == std::string::npos ? "" : path.substr(0, at + 1);
}

std::string ExtractFileName(const std::string& path) {
  size_t at = path.find_last_of("\\:");
  return at == std::string::npos ? path : path.substr(at + 1);
}

std::string ExtractFileExt(const std::string& path) {
  std::string name = ExtractFileName(path);
  // The last dot counts: "a.tar.gz" gives ".gz". A name such as ".htaccess" is all extension, and
  // ExtractFileTitle then returns an empty text.
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? "" : name.substr(dot);
}

std::string ExtractFileTitle(const std::string& path) {
  std::string name = ExtractFileName(path);
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string ExtractRelativePath(const std::string& base, const std::string& dest) {
  auto folders = [](const std::string& p) {
    std::vector<std::string> out;
    std::string folder = ExtractFilePath(p);
    size_t start = 0;
    for (size_t i = 0; i < folder.size(); ++i)
      if (folder[i] == '\\') {
        out.push_back(folder.substr(start, i - start));
        start = i + 1;
      }
    return out;
  };
  // Whatever follows the last backslash of base is taken for a file name, so a base folder needs
  // its trailing backslash. From ":\Shop\a\x.html" to ":\Shop\b\y.png" the parts ":" and "Shop"
  // are shared, one "..\" leaves "a", and the result is "..\b\y.png".
  std::vector<std::string> b = folders(base), d = folders(dest);
  size_t common = 0;
  while (common < b.size() && common < d.size() && SameText(b[common], d[common])) ++common;
  // Different drives share nothing: the destination stays as it is.
  if (common == 0 && (PathHasDrive(base) || PathHasDrive(dest))) return dest;
  std::string out;
  for (size_t i = common; i < b.size(); ++i) out += "..\\";
  for (size_t i = common; i < d.size(); ++i) out += d[i] + "\\";
  return out + ExtractFileName(dest);
}

std::string PathAppendBackslash(const std::string& path) {
  // An empty path stays empty; a lone backslash would turn it into the library notation.
  if (path.empty() || path.back() == '\\') return path;
  return path + "\\";
}

std::string PathStripBackslash(const std::string& path) {
  if (!path.empty() && path.back() == '\\') return path.substr(0, path.size() - 1);
  return path;
}

std::string SlashesForBackslashes(const std::string& path) {
  std::string s = path;
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}

std::string BackslashesForSlashes(const std::string& path) {
  std::string s = path;
  for (char& c : s)
    if (c == '/') c = '\\';
  return s;
}

std::string BackslashesToSlashes(const std::string& path) {
  if (path.empty() || !Contains(path, "\\")) return path;
  TItemParserEx items(path, '\\', true);
  std::string out = items.Next();
  while (!items.Eof()) out += "/" + items.Next();
  return out;
}

std::string PathToUrl(const std::string& path) {
  std::string s = BackslashesToSlashes(path);
  // A text with a macro call keeps its spaces, since escaping them would also change what stands
  // inside the call.
  if (!ContainsMacroCall(s)) ReplaceAll(s, " ", "%20");
  return s;
}

std::string UrlToPath(const std::string& url) {
  std::string s = BackslashesForSlashes(url);
  ReplaceAll(s, "%20", " ");
  return s;
}

std::string PathToFileUrl(const std::string& path) {
  if (path.rfind("\\\\", 0) == 0) return "file:" + PathToUrl(path);
  // The pseudo drive stands for the native root, which is what a browser opens.
  if (path.size() >= 2 && (path[0] == 'Z' || path[0] == 'z') && path[1] == ':') {
    const std::string rest = path.substr(2);
    // A rooted rest brings its own leading separator, so two slashes are enough here, where a
    // drive letter needs three.
    return rest.empty() || rest == "\\" ? "file:///" : "file://" + PathToUrl(rest);
  }
  if (path.size() >= 2 && path[1] == ':') return "file:///" + PathToUrl(path);
  return PathToUrl(path);
}

bool IsValidPathName(const std::string& name) {
  // The blank test comes first because front() and back() need a non-empty string.
  if (Trim(name).empty() || name.front() == ' ' || name.back() == ' ') return false;
  return name.find_first_of("\\/:*?\"<>|") == std::string::npos;
}

bool SamePathText(const std::string& a, const std::string& b) {
  return SameText(a, b);
}

// Resolves "." and ".." by text alone, without looking at the disk. Each notation is turned into a
// made-up drive path, run through FullPathText and turned back.
std::string NormalizePath(const std::string& path) {
  std::string s = Trim(path);
  // Web paths starting with "/" leave here, so their ".." segments are not resolved.
  if (s.empty() || s[0] == '/' || s == "." || s == "..") return s;

  std::string tail;
  // The text from the macro call onwards is set aside and put back at the end, so that dots and
  // separators inside it are not taken for path segments. "$xsl(" is looked for only if there is
  // no "$vof(".
  if (Contains(s, "$")) {
    size_t at = s.find("$vof(");
    if (at == std::string::npos) at = s.find("$xsl(");
    if (at != std::string::npos) {
      tail = s.substr(at);
      s = s.substr(0, at);
    }
  }

  if (PathHasDrive(s)) {
    if (s.rfind("\\\\", 0) == 0) {
      // The double backslash is swapped for a drive that FullPathText can handle: "\\srv\a\..\b"
      // goes in as "c:\srv\a\..\b", comes out as "c:\srv\b", and the three characters "c:\" give
      // way to "\\" again.
      std::string e = FullPathText("c:\\" + s.substr(2));
      return "\\\\" + e.substr(3) + tail;
    }
    return FullPathText(s) + tail;
  }

  // A leading "..\" or ".\" has nothing to resolve against and stays. Texts without dot segments
  // leave here too, so a doubled separator survives in ":\Shop\\a.html" but not in
  // "Z:\Shop\\a.html", which was handled above.
  if (s.rfind("..\\", 0) == 0 || s.rfind(".\\", 0) == 0 || !(Contains(s, "..") || Contains(s, ".\\"))) return s + tail;

  enum class Kind { Project, Library, Plain } kind = Kind::Plain;
  // This made-up root shows whether a path climbs out of its own start. FullPathText stops
  // silently at a drive root, but with eight folders in front a surplus ".." eats into them and
  // the prefix test below notices it.
  std::string root = "c:\\a\\b\\c\\d\\e\\f\\g\\h\\";
  bool cpn = false, sys = false, url = false;
  std::string prefix;
  if (s[0] == ':') {
    s.erase(0, 1);
    if (!s.empty() && s[0] == '\\') s.erase(0, 1);
    if (s.empty()) return ":\\" + tail;
    if (!Contains(s, "\\")) return ":\\" + s + tail;
    kind = Kind::Project;
  } else if (s[0] == '\\') {
    kind = Kind::Library;
    if (StartsWithIgnoreCase(s, "\\cpn")) cpn = true;
    if (StartsWithIgnoreCase(s, "\\sys")) sys = true;
    s.erase(0, 1);
    if (cpn || sys) {
      s.erase(0, 4);
      // With the folder made part of the root, ".." cannot leave it unnoticed: "\cpn\a\..\..\b"
      // fails the prefix test. The folder name is put back in front of the result further down.
      root += cpn ? "cpn\\" : "sys\\";
    }
  } else {
    size_t at = s.find(":\\\\");
    if (at == std::string::npos && Contains(s, "://")) {
      s = UrlToPath(s);
      url = true;
      at = s.find(":\\\\");
    }
    if (at != std::string::npos) {
      prefix = s.substr(0, at + 3);
      s.erase(0, at + 3);
    }
  }

  std::string e = FullPathText(root + s);
  // A path that climbed out is returned exactly as it was passed in, untrimmed and with its "..":
  // ":\a\..\..\b" stays as it is. So does ":\Shop\..", which ends at the root without its trailing
  // backslash. Callers must not take the absence of ".." for granted.
  if (!StartsWithIgnoreCase(e, root)) return path;
  e.erase(0, root.size());
  switch (kind) {
    case Kind::Project:
      if (e.empty() || e[0] != '\\') e = "\\" + e;
      e = ":" + e;
      break;
    case Kind::Library:
      if (e.empty() || e[0] != '\\') e = "\\" + e;
      if (cpn && !StartsWithIgnoreCase(e, "\\cpn")) e = "\\cpn" + e;
      if (sys && !StartsWithIgnoreCase(e, "\\sys")) e = "\\sys" + e;
      break;
    case Kind::Plain:
      e = prefix + e;
      if (url) e = BackslashesToSlashes(e);
      break;
  }
  return e + tail;
}

std::string ExpandFromCurrentDir(const std::string& path) {
  // No current directory is consulted: a relative path stays relative.
  return NormalizePath(path);
}

bool IsPathInside(const std::string& path, const std::string& folder) {
  // The added backslash keeps "Z:\Shop2\a" from counting as inside "Z:\Shop". The folder itself is
  // not inside either, because the path must be longer than the root. Both sides must be drive
  // paths, and links on the disk are not followed.
  const std::string root = PathAppendBackslash(NormalizePath(BackslashesForSlashes(folder)));
  const std::string normal = NormalizePath(BackslashesForSlashes(path));
  // Compared with case: on this file system "Shop" and "shop" are two folders.
  if (root.empty() || !PathHasDrive(root) || normal.size() <= root.size() || normal.compare(0, root.size(), root) != 0)
    return false;
  // A ".." that normalising left in place climbs above the path's start.
  for (size_t from = root.size(); from <= normal.size();) {
    size_t end = normal.find('\\', from);
    if (end == std::string::npos) end = normal.size();
    if (normal.compare(from, end - from, "..") == 0) return false;
    from = end + 1;
  }
  return true;
}

std::string ResolveAgainstBase(const std::string& base, const std::string& path) {
  if (Trim(path).empty()) return path;
  std::string p = Trim(path);
  if (Contains(p, "..")) p = NormalizePath(p);
  // A path with a drive comes back as passed in, neither trimmed nor normalised.
  if (PathHasDrive(p)) return path;
  if (!p.empty() && p[0] == '\\') p.erase(0, 1);
  if (PathHasDrive(base)) {
    // Where the old code made the base folder current, the result is absolute instead.
    std::string folder = PathFolderExists(base) ? base : ExtractFilePath(base);
    // The disk decides how base is read: an existing folder is used whole, otherwise its last part
    // is cut off as a file name. If that folder does not exist either, the plain text joining
    // below takes over.
    if (PathFolderExists(folder)) return NormalizePath(PathAppendBackslash(folder) + p);
  }
  std::string f = PathAppendBackslash(ExtractFilePath(base));
  if (Contains(p, "..")) f = NormalizePath(f);
  // A path that already starts with the base's folder is not given it twice: for base
  // "Shop\a\x.html", "Shop\a\y.png" stays as it is.
  if (!f.empty() && p.rfind(f, 0) == 0) return p;
  std::string r = f + p;
  return Contains(r, "..") ? NormalizePath(r) : r;
}

// --- disk ---------------------------------------------------------------------

bool PathFolderExists(const std::string& path) {
  QString n;
  return DiskPath(path, n) && QFileInfo(n).isDir();
}

bool PathCreateFolderTree(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '\\' && !(p.size() == 3 && p[1] == ':')) p.pop_back();
  QString native;
  if (!DiskPath(p, native)) return false;
  if (QFileInfo(native).isDir()) return true;
  // Parents are made first. "Z:\home\me" asks for "Z:\home", which asks for "Z:"; that maps to
  // "/", exists, and ends the recursion.
  std::string parent = PathStripBackslash(ExtractFilePath(p));
  if (!parent.empty() && parent != p && !PathCreateFolderTree(parent)) return false;
  // mkdir also fails when something else has made the folder in the meantime, so the second test
  // accepts a folder that is there by now.
  return QDir().mkdir(native) || QFileInfo(native).isDir();
}

bool CopyFolderTree(const std::string& source, const std::string& target) {
  QString src, dst;
  // The target is created or merged into: files found only there stay. The first failure ends the
  // copy and leaves behind what was already copied.
  if (!DiskPath(source, src) || !DiskPath(target, dst) || !PathCreateFolderTree(target)) return false;
  const QFileInfoList entries =
      QDir(src).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QFileInfo& e : entries) {
    if (e.fileName() == ".svn") continue;
    std::string from = PathAppendBackslash(source) + FromQString(e.fileName());
    std::string to = PathAppendBackslash(target) + FromQString(e.fileName());
    if (e.isDir()) {
      // A linked folder could lead back into the tree: it is not followed.
      if (e.isSymLink()) continue;
      if (!CopyFolderTree(from, to)) return false;
      continue;
    }
    QString t = dst + "/" + e.fileName();
    if (QFileInfo::exists(t)) {
      // QFile::copy does not overwrite, so an existing file has to go first; it is made writable
      // in case it is read-only.
      QFile::setPermissions(t, QFile::permissions(t) | QFile::WriteOwner | QFile::WriteUser);
      QFile::remove(t);
    }
    if (!QFile::copy(e.filePath(), t)) return false;
  }
  return true;
}

bool SetFileDate(const std::string& fileName, std::uint32_t dosDateTime) {
  QString n;
  if (!DiskPath(fileName, n)) return false;
  // A packed time out of range (second 60, minute 60) is refused, never
  // taken for midnight. The file is opened for writing, so a file that
  // cannot be written keeps its date.
  std::time_t seconds = 0;
  if (!DosDateTimeToTime(dosDateTime, seconds)) return false;
  const int fd = ::open(QFile::encodeName(n).constData(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  // The first entry is the access time, which UTIME_OMIT leaves alone; the second sets the
  // modification time to a whole second.
  const struct timespec times[2] = {{0, UTIME_OMIT}, {seconds, 0}};
  const bool set = ::futimens(fd, times) == 0;
  ::close(fd);
  return set;
}

// --- notations and resolvers ------------------------------------------------------

bool IsProjectNotation(const std::string& path, bool strict) {
  // Only the second character is tested, so the caller must have seen the ":" in front of it.
  if (path.size() >= 2 && path[1] == '\\') return true;
  if (strict) RaiseOMError<EOMInternalError>("ValidatePRJ: Invalid project file or directory name");
  return false;
}

bool IsLibraryNotation(const std::string& path, bool strict) {
  if (!path.empty() && path[0] == '\\') return true;
  if (strict) RaiseOMError<EOMInternalError>("ValidateLIB: Invalid library file or directory name");
  return false;
}

std::string ResolveProjectPath(const std::string& path, bool strict) {
  if (path.empty()) {
    if (strict) RaiseOMError<EOMInternalError>("ValidatePRJ: Blank file or directory name");
    return "";
  }
  if (path[0] == ':') {
    if (!IsProjectNotation(path, strict)) return path;
    // The two characters ":\" are replaced by the project folder, which must end with a backslash:
    // with "Z:\w\", ":\Shop\a.html" gives "Z:\w\Shop\a.html". Unlike ResolveProjectNotation, the
    // result is not normalised.
    return PathOrganizer().ProjectDir() + path.substr(2);
  }
  if (!IsLibraryNotation(path, strict)) return path;
  return PathOrganizer().GetLibraryDir() + path.substr(1);
}

std::string ResolveProjectNotation(const std::string& path, bool strict) {
  if (!IsProjectPathText(path)) {
    if (strict) RaiseOMError<EOMInternalError>("ValidatePRJ: Invalid project file or directory name");
    return path;
  }
  std::string r = PathOrganizer().ProjectDir() + path.substr(2);
  // With an empty project folder the result has no drive: ":\Shop\a.html" becomes "Shop\a.html"
  // and is returned without normalising.
  return PathHasDrive(r) ? ExpandFromCurrentDir(r) : r;
}

std::string ResolveLibraryNotation(const std::string& path, bool strict) {
  if (!IsLibraryNotation(path, strict)) return path;
  std::string r = PathOrganizer().GetLibraryDir() + path.substr(1);
  return PathHasDrive(r) ? ExpandFromCurrentDir(r) : r;
}

std::string ResolveNotationPath(const std::string& path, bool strict) {
  if (!path.empty()) {
    if (path[0] == '/') return path;
    if (path[0] == ':') return ResolveProjectNotation(path, strict);
    if (path[0] == '\\') return ResolveLibraryNotation(path, strict);
  }
  return strict ? "???" : path;
}

std::string ResolveNotationPathFrom(const std::string& referrer, const std::string& path, bool strict) {
  if (!path.empty() && (path[0] == '/' || path[0] == ':' || path[0] == '\\')) return ResolveNotationPath(path, strict);
  // A relative path takes the referrer's folder, notation included: "img\a.png" seen from
  // ":\Shop\x.html" is resolved as ":\Shop\img\a.png".
  if (!PathHasDrive(path) && !referrer.empty() && (referrer[0] == ':' || referrer[0] == '\\'))
    return ResolveNotationPath(ExtractFilePath(referrer) + path, strict);
  return strict ? "???" : path;
}

std::string ResolveAgainstReferrer(const std::string& referrer, const std::string& path) {
  std::string p = Trim(path);
  if (p.empty() || p[0] == '/' || p[0] == ':' || p[0] == '\\' || PathHasDrive(p)) return p;
  // The joined path keeps the referrer's notation. For a web referrer the ".." segments stay, as
  // NormalizePath does not touch paths starting with "/". A referrer that is relative or has a
  // drive letter raises the error below.
  if (!referrer.empty() && (referrer[0] == '/' || referrer[0] == ':' || referrer[0] == '\\'))
    return NormalizePath(ReferrerFolder(referrer) + p);
  RaiseOMErrorFmt<EOMUserError>("File name \"%s\" is not relative.", ToDisplayPath(referrer));
}

std::string ToNotationPath(const std::string& path, bool strict) {
  if (PathHasDrive(path)) {
    const TPathOrganizer& po = PathOrganizer();
    const std::string& prj = po.ProjectDir();
    // One character less than the folder's length is cut, so its trailing backslash becomes that
    // of the notation: with "Z:\w\", "Z:\w\Shop\a.html" gives ":\Shop\a.html". The project is
    // tried before the library, so it wins if one lies inside the other.
    if (!prj.empty() && StartsWithIgnoreCase(path, prj)) return ":" + path.substr(prj.size() - 1);
    std::string lib = po.GetLibraryDir();
    if (!lib.empty() && StartsWithIgnoreCase(path, lib)) return path.substr(lib.size() - 1);
    if (strict)
      RaiseOMErrorFmt<EOMUserError>("File name \"%s\" invalid. It is outside of the project or library paths",
                                    ToDisplayPath(path));
    return path;
  }
  if (strict && (path.empty() || (path[0] != ':' && path[0] != '\\')))
    RaiseOMErrorFmt<EOMUserError>("File name \"%s\" is not relative.", ToDisplayPath(path));
  return path;
}

std::string ToRelativePathFrom(const std::string& base, const std::string& path, bool strict) {
  if (base.empty()) return ToNotationPath(path, strict);
  std::string p = path;
  if (PathHasDrive(p)) {
    // Strict whatever the caller passed: a drive path outside both folders raises here.
    p = ToNotationPath(p, true);
    // The first character tells project from library. No relative path leads from one to the
    // other, so the full notation is returned.
    if (p.empty() || !SameText(p.substr(0, 1), base.substr(0, 1))) return p;
  }
  if (!p.empty() && SameText(p.substr(0, 1), base.substr(0, 1))) return ExtractRelativePath(base, p);
  return p;
}

bool ProjectOrLibraryFileExists(const std::string& path) {
  if (path.empty()) return false;
  if (path[0] == ':') {
    // Called for its exception: ":" without a backslash behind it raises instead of answering
    // false.
    IsProjectNotation(path, true);
    return IsFile(PathOrganizer().ProjectDir() + path.substr(2));
  }
  if (path[0] == '\\') {
    IsLibraryNotation(path, true);
    return IsFile(PathOrganizer().GetLibraryDir() + path.substr(1));
  }
  return false;
}

bool RelativeFileExists(const std::string& referrer, const std::string& path) {
  if (!path.empty() && (path[0] == ':' || path[0] == '\\')) return ProjectOrLibraryFileExists(path);
  if (!path.empty() && !PathHasDrive(path) && !referrer.empty() && (referrer[0] == ':' || referrer[0] == '\\'))
    return ProjectOrLibraryFileExists(ExtractFilePath(referrer) + path);
  return false;
}

// --- web paths --------------------------------------------------------------------

std::string SitePathOf(const std::string& path, const std::string& siteName) {
  std::string name = siteName.empty() ? CurrentSiteName().value_or("") : siteName;
  std::string t = path;
  if (IsProjectPathText(t))
    t.erase(0, 2);
  else if (!t.empty() && t[0] == '\\')
    t.erase(0, 1);
  size_t at = t.find("\\Site");
  if (at != std::string::npos && at + 7 < t.size() && t[at + 7] == '\\') t.erase(0, at + 1);
  size_t sep = t.find('\\');
  // Without a separator there is no site folder to drop, and the path is returned with its
  // notation prefix still on.
  if (sep == std::string::npos) return path;
  std::string first = t.substr(0, sep), rest = t.substr(sep + 1);
  // The site's own folder is dropped and a foreign one kept: for site "Shop", ":\Shop\img\a.png"
  // gives "img\a.png" and ":\Blog\a.png" gives "Blog\a.png". "plib" is kept even as the site's
  // name. A rest starting with "..\..\" is returned bare, which is how ToWebPath recognises the
  // old layout.
  if (first != name || first == "plib") return rest.rfind("..\\..\\", 0) == 0 ? rest : first + "\\" + rest;
  return rest;
}

std::string SiteOfProjectPath(const std::string& path) {
  if (!IsProjectPathText(path)) return "";
  size_t sep = path.find('\\', 2);
  // ":\Shop\a.html" gives "Shop"; a file directly in the project folder, such as ":\a.html",
  // belongs to no site and gives an empty text.
  return sep == std::string::npos ? "" : path.substr(2, sep - 2);
}

std::string ToSiteRelativePath(const std::string& path) {
  if (IsProjectPathText(path)) return SitePathOf(path);
  const TPathOrganizer& po = PathOrganizer();
  std::string lib = po.GetLibraryDir();
  if (!lib.empty() && path.rfind(lib, 0) == 0) return path.substr(lib.size());
  // The project folder is cut by length alone, without comparing it, so the caller must pass a
  // path below it.
  return SitePathOf(path.size() > po.ProjectDir().size() ? path.substr(po.ProjectDir().size()) : "");
}

std::string ToWebPath(const std::string& path) {
  if (path.empty()) return "";
  std::string p = path;
  bool system = false;
  if (Contains(p, "sys\\quillon\\ROOT\\")) {
    static const std::string marker = "sys\\quillon\\root\\";
    for (size_t at = LowerCase(p).find(marker); at != std::string::npos; at = LowerCase(p).find(marker, at))
      p.erase(at, marker.size());
    system = true;
  }
  std::string r;
  if (p[0] == '/' || p[0] == '\\') {
    r = p.substr(1);
  } else if (p[0] == ':') {
    std::optional<std::string> site = CurrentSiteName();
    // With no current site the path's own first folder serves as the site, so ":\Shop\a.html"
    // still gives "a.html".
    r = SitePathOf(p, site ? *site : SiteOfProjectPath(p));
    // Old-layout paths return at once and so do not get the sub-application prefix.
    if (r.rfind("..\\..\\", 0) == 0) return LegacyLayoutRewrite(r);
  } else {
    // Relative and drive paths have no web form; they must be brought into a notation first, as
    // ResolveRelativeTo does for relative ones.
    return "???";
  }
  if (!system && !IsLibraryOrSystemPath(p)) r = SubAppFolderPrefix() + r;
  return r;
}

std::string ResolveRelativeTo(const std::string& referrer, const std::string& path) {
  return ToWebPath(ResolveAgainstReferrer(referrer, path));
}

bool IsLinkBelowFolder(const std::string& folder, const std::string& link, bool useLinkFolder) {
  if (Trim(folder).empty() || Trim(link).empty()) return false;
  if (!PathHasDrive(folder) || Trim(folder) != folder || Trim(link) != link) return false;
  std::string l = LowerCase(link);
  // These links are accepted without being compared with the folder, so true does not prove that
  // the link lies below it.
  if (ContainsMacroCall(l) || l.rfind("http://", 0) == 0) return true;
  std::string f = PathAppendBackslash(UrlToPath(LowerCase(folder)));
  if (f.rfind("\\cpn", 0) == 0 || f.rfind(":\\", 0) == 0) f = ResolveNotationPath(f, true);
  if (useLinkFolder && (l.empty() || l.back() != '\\')) {
    // Links are often URLs: their folder part ends at a "/" as well.
    l = ReferrerFolder(l);
    if (!l.empty() && l.back() != '/') l += '\\';
  }
  f = NormalizePath(f);
  if (f.rfind("..", 0) == 0) return false;
  if (l.rfind("\\cpn", 0) == 0 || l.rfind(":\\", 0) == 0) l = ResolveNotationPath(l, true);
  l = NormalizePath(l);
  if (l.empty() || (PathHasDrive(l) && !StartsWithIgnoreCase(l, f))) return false;
  // A rooted link is accepted without a comparison as well.
  if (l[0] == '\\' || l[0] == '/') return true;
  // A relative link is hung below the folder and must still be there after normalising: for
  // "z:\w\shop\", "img/a.png" passes, while "../a.html" becomes "z:\w\a.html" and fails.
  return StartsWithIgnoreCase(NormalizePath(f + UrlToPath(l)), f);
}

}  // namespace qx
