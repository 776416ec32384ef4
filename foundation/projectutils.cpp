/*
 * Paths stay in the studio's notation while they are cut, joined and compared, and are turned into
 * native ones just before a Qt or POSIX call. The page makers share one path: make the folder,
 * settle what happens to a file that is already there, collect the XML lines, then save them and
 * look on disk for the result. Renaming does its checks before it moves anything and undoes the
 * first move if the second fails. The state kept between calls is the pair of help viewers, which
 * the studio has to install before OpenHelpFile can use them. Failures come back either as a
 * return value or as an exception, depending on the function, so callers have to handle both.
 */
#include "foundation/projectutils.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTime>
#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include "foundation/eventlog.h"
#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/locales.h"
#include "foundation/messages.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/resourceguard.h"
#include "foundation/settings.h"
#include "foundation/strutils.h"
#include "foundation/sysutils.h"
#include "foundation/xmltext.h"

namespace qx {

namespace {

// Native form for Qt calls; natStd gives the same path for the POSIX ones. A path in studio
// notation handed straight to the system would name something else.
QString nat(const std::string& path) {
  return ToQString(ToNativePath(path));
}
std::string natStd(const std::string& path) {
  return ToNativePath(path);
}

// The colon counts too, so the name in "Z:home" starts after the drive.
bool isDelimiter(char c) {
  return c == '\\' || c == '/' || c == ':';
}

// Index just after the last path delimiter.
size_t nameStart(const std::string& path) {
  // Counts down from the size and looks at i - 1, so the unsigned index does not pass below zero.
  // "Z:\home" gives 3, and a bare name gives 0.
  for (size_t i = path.size(); i > 0; --i)
    if (isDelimiter(path[i - 1])) return i;
  return 0;
}

// The extension with its dot, "" when the file name has none.
std::string fileExt(const std::string& path) {
  const size_t start = nameStart(path);
  const size_t dot = path.rfind('.');
  // A dot before the name belongs to a folder: in "Z:\v1.2\home" the last dot is at 5 and the name
  // starts at 8, so there is no extension.
  return dot == std::string::npos || dot < start ? std::string() : path.substr(dot);
}

std::string withoutExt(const std::string& path) {
  const std::string ext = fileExt(path);
  return path.substr(0, path.size() - ext.size());
}

// True for whatever exists and is not a folder. The functions that open or lock a file ask this
// first, so that a folder is turned away.
bool isFile(const std::string& path) {
  const QFileInfo fi(nat(path));
  return fi.exists() && !fi.isDir();
}

bool exists(const std::string& path) {
  return QFileInfo::exists(nat(path));
}

// Two names are one entry only when they name the same entry on disk (a case
// change on a case-insensitive disk); on a case-sensitive one "x" and "X" are two.
bool sameEntry(const std::string& a, const std::string& b) {
  if (a == b) return true;
  struct stat sa {
  }, sb{};
  // An entry that cannot be examined counts as different, so a new name that does not exist yet
  // gives false. Device and inode together identify an entry.
  if (stat(natStd(a).c_str(), &sa) != 0 || stat(natStd(b).c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Error 0 means that the refusal came from a check made here and not from the system, so no system
// message is added.
[[noreturn]] void raiseRename(const std::string& message, int error) {
  std::string text = message;
  if (error != 0) text += "\r\rSystem message: (" + std::string(std::strerror(error)) + ")";
  throw EQXDesignerErrorMessage(text);
}

// The system's rename silently replaces an existing file, so the caller must have ruled out a
// taken target. The error is set only on failure, and errno is copied at once, before another call
// can change it.
bool renameEntry(const std::string& from, const std::string& to, int& error) {
  errno = 0;
  if (std::rename(natStd(from).c_str(), natStd(to).c_str()) == 0) return true;
  error = errno;
  return false;
}

// Tests by trying: true means that the lock could not be had, while false means that this
// descriptor now holds it until it is closed. LOCK_NB makes the call answer at once instead of
// waiting for the other holder.
bool writeLocked(int fd) {
  return flock(fd, LOCK_EX | LOCK_NB) != 0;
}

// Empty when the trimmed text is not an integer, which lets callers tell "no number" from 0.
std::optional<int> toInt(const std::string& text) {
  std::int32_t v = 0;
  if (!TryReadInteger(Trim(text), v)) return std::nullopt;
  return v;
}

bool isPositive(const std::string& text) {
  const auto v = toInt(text);
  return v && *v > 0;
}

const char* const kCrLf = "\r\n";

// Every line gets its CR LF, the last one included.
std::string lines(const std::vector<std::string>& list) {
  std::string text;
  for (const std::string& l : list) text += l + kCrLf;
  return text;
}

// Writes only the sides that are positive numbers: width "800" with height "0" gives a rect
// holding just the width, and with neither side positive there is no rect element at all.
void addRect(std::vector<std::string>& out, const std::string& indent, const std::string& inner,
             const std::string& width, const std::string& height) {
  if (!isPositive(width) && !isPositive(height)) return;
  out.push_back(indent + "<rect>");
  if (isPositive(width)) out.push_back(inner + "<width>" + EscapeXmlContent(Trim(width)) + "</width>");
  if (isPositive(height)) out.push_back(inner + "<height>" + EscapeXmlContent(Trim(height)) + "</height>");
  out.push_back(indent + "</rect>");
}

// Keeps the closing delimiter: "Z:\shop\home.qxpa" gives "Z:\shop\". A bare name gives an empty
// text, which ensureFolderOf takes as nothing to create.
std::string folderOf(const std::string& path) {
  return path.substr(0, nameStart(path));
}

// The folder of a skeleton file, created when missing.
void ensureFolderOf(const std::string& fileName, const std::string& failure) {
  const std::string folder = folderOf(fileName);
  if (!folder.empty() && !PathCreateFolderTree(folder)) throw EqxFatalException(failure);
}

// Whatever standard exception the save raises becomes one EqxSafeException that names the file.
// The answer is taken from the disk afterwards, not assumed from a save that raised nothing.
bool writeSkeleton(const std::string& fileName, const std::string& text) {
  try {
    SaveTextAsUtf8File(text, fileName, true);
  } catch (const std::exception&) {
    throw EqxSafeException(Format("File \"%s\" can not be created.", ToDisplayPath(fileName)));
  }
  return isFile(fileName);
}

// The slot is made on first use, so a viewer can be installed at any point of the program's start.
// It begins empty and has to be tested before it is called.
TRtfHelpViewer& rtfViewer() {
  static TRtfHelpViewer v;
  return v;
}

THtmlHelpViewer& htmlViewer() {
  static THtmlHelpViewer v;
  return v;
}

// An empty version still gives one part, an empty text, which isNumber turns down.
QStringList versionParts() {
  return QCoreApplication::applicationVersion().split('.');
}

bool isNumber(const QString& s) {
  bool ok = false;
  s.toInt(&ok);
  return ok;
}

}  // namespace

// --- names ------------------------------------------------------------------

bool IsValidItemName(const std::string& name) {
  // Has to come first: front() and back() below need a name that is not empty.
  if (Trim(name).empty()) return false;
  if (name.front() == ' ' || name.back() == ' ') return false;
  if (name.rfind("_.", 0) == 0) return false;
  const char first = name.front();
  // Tests plain ASCII ranges, so accented letters and digits are refused as a first character,
  // though both may follow later.
  if (!(first == '_' || (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z'))) return false;
  return name.find_first_of("\\/:*?\"<>|") == std::string::npos;
}

// The answer is a bare name without the folder. One leading backslash is dropped first, so "\home"
// is treated as "home".
std::string MakeUniqueName(const std::string& folder, const std::string& name) {
  std::string n = Trim(name);
  if (!n.empty() && n.front() == '\\') n = Trim(n.substr(1));
  if (!FolderExists(folder) || n.empty()) return "";
  const std::string base = AppendBackslash(folder);
  if (!exists(base + n)) return n;
  // The number goes after the whole name, extension included: when "home" and "home (2)" are
  // taken, the answer is "home (3)". Nothing is created, so the name is free only as of this
  // check.
  for (int i = 2;; ++i) {
    const std::string candidate = n + " (" + std::to_string(i) + ")";
    if (!exists(base + candidate)) return candidate;
  }
}

// Removes the first "&" only; later ones stay in the caption.
std::string StripAmpersand(const std::string& caption) {
  std::string s = caption;
  const size_t amp = s.find('&');
  if (amp != std::string::npos) s.erase(amp, 1);
  return s;
}

std::string CapitalizeFirst(const std::string& text) {
  // The cast keeps bytes above 127 from counting as negative and so as blanks. Text that begins
  // with a blank or control character comes back unchanged, without the lower-casing: "hOME"
  // becomes "Home", but " hOME" stays.
  if (text.empty() || static_cast<unsigned char>(text.front()) <= ' ') return text;
  std::string s = LowerCase(text);
  s.front() = UpperCase(s.substr(0, 1)).front();
  return s;
}

// From "a|b|c" the first call takes "a" and leaves "b|c"; the last call finds no separator, takes
// "c" and leaves nothing. Found is false only when the text was empty on entry, so "a|" yields one
// token and not a second, empty one. An empty separator makes the whole text the token.
void SplitFirstToken(std::string& text, const std::string& separator, bool& found, std::string& token) {
  found = !text.empty();
  const size_t pos = separator.empty() ? std::string::npos : text.find(separator);
  if (pos == std::string::npos) {
    token = text;
    text.clear();
    return;
  }
  token = text.substr(0, pos);
  text.erase(0, pos + separator.size());
}

std::string TimeStampId() {
  std::string id;
  for (int i = 0; i < 4; ++i) {
    // Three pauses separate the four readings, so a call blocks its thread for at least 30 ms.
    if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // At least two digits are needed because the last two are read below. They are added in
    // reverse: 679 ms is 2A7 in hexadecimal and adds "7A", and 5 ms is 05 and adds "50". Only the
    // low byte of the milliseconds is used, so equal results are possible.
    const std::string hex = Format("%.2X", QTime::currentTime().msec());
    id += hex[hex.size() - 1];
    id += hex[hex.size() - 2];
  }
  return id;
}

// --- files and folders ----------------------------------------------------------

std::string AppendBackslash(const std::string& path) {
  return EndsWithBackslash(path) ? path : path + "\\";
}

// Takes off one backslash at most, so "Z:\" becomes "Z:".
std::string StripBackslash(const std::string& path) {
  return EndsWithBackslash(path) ? path.substr(0, path.size() - 1) : path;
}

bool EndsWithBackslash(const std::string& path) {
  return !path.empty() && path.back() == '\\';
}

std::string StripFileExt(const std::string& path) {
  const std::string ext = fileExt(path);
  // A name that is nothing but an extension is kept whole: ".profile" stays as it is, whereas
  // ExtractBaseName gives an empty text for it.
  if (Trim(ext).empty() || ext.size() == path.size() - nameStart(path)) return path;
  return path.substr(0, path.size() - ext.size());
}

// With an extension given, only that one is removed, in any case and with or without its dot:
// "home.qxpa" with "QXPA" gives "home", and with "xsl" it stays "home.qxpa". Without one, whatever
// extension the name has goes.
std::string ExtractNameWithoutExt(const std::string& path, const std::string& ext) {
  const std::string name = path.substr(nameStart(path));
  if (ext.empty()) return withoutExt(name);
  const std::string want = ext.front() == '.' ? ext : "." + ext;
  const std::string have = fileExt(name);
  return SameText(have, want) ? name.substr(0, name.size() - have.size()) : name;
}

std::string ExtractBaseName(const std::string& path) {
  return withoutExt(path.substr(nameStart(path)));
}

bool FolderExists(const std::string& path) {
  return !path.empty() && QFileInfo(nat(path)).isDir();
}

// Only the empty path raises here; the outcome for other paths is in the return value.
bool CreateFolderTree(const std::string& path) {
  if (path.empty())
    throw EqxFatalException(Format("An error occurred while creating folder \"%s\".", ToDisplayPath(path)));
  return PathCreateFolderTree(path);
}

// A missing folder answers false, so false does not prove that there is content. Hidden and system
// entries count as content.
bool IsFolderEmpty(const std::string& path) {
  if (!FolderExists(path)) return false;
  return QDir(nat(path)).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

bool IsRealEntryName(const std::string& name) {
  return name != "." && name != "..";
}

bool CanOpenFile(const std::string& fileName) {
  const int fd = open(natStd(fileName).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  close(fd);
  return true;
}

bool IsFileWritable(const std::string& fileName) {
  if (!isFile(fileName)) return false;
  const int fd = open(natStd(fileName).c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // The test takes the lock for a moment and the close gives it back. Such a lock belongs to one
  // opening of the file, so a handle held from OpenFileLock makes this answer false even within
  // the same program.
  const bool free = !writeLocked(fd);
  close(fd);
  return free;
}

// One write bit for owner, group or others is enough to count as writable. With testWrite the file
// must also open for writing and be unlocked, so a file locked elsewhere is then reported as
// read-only.
bool IsReadOnlyFile(const std::string& fileName, bool testWrite) {
  if (!isFile(fileName)) return false;
  const QFile::Permissions p = QFile::permissions(nat(fileName));
  if (!(p & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther))) return true;
  return testWrite && !IsFileWritable(fileName);
}

// True only when the permissions were changed. A file already in the wanted state gives false,
// with isReadOnly telling that state; for a missing file isReadOnly is left untouched.
bool SetFileReadOnly(const std::string& fileName, bool readOnly, bool& isReadOnly) {
  if (!isFile(fileName)) return false;
  const QString f = nat(fileName);
  QFile::Permissions p = QFile::permissions(f);
  // The permission bits only: "user" bits tell what this process may do.
  const QFile::Permissions writeBits = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
  isReadOnly = !(p & writeBits);
  if (isReadOnly == readOnly) return false;
  // The way back restores the owner's bit only: 0664 made read-only is 0444, and made writable
  // again it is 0644. WriteUser is cleared with the others because Qt maps it to the owner's write
  // bit when it sets permissions.
  p = readOnly ? (p & ~(writeBits | QFile::WriteUser)) : (p | QFile::WriteOwner);
  if (!QFile::setPermissions(f, p)) return false;
  isReadOnly = readOnly;
  return true;
}

void ClearReadOnlyAttr(const std::string& fileName) {
  bool unused = false;
  SetFileReadOnly(fileName, false, unused);
}

bool CanWriteFile(const std::string& fileName) {
  if (exists(fileName)) return IsFileWritable(fileName);
  const std::string native = natStd(fileName);
  // A missing file is tested by creating it. O_EXCL makes the call fail if the file has appeared
  // since the check, so the unlink below removes only a file made here.
  const int fd = open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  close(fd);
  unlink(native.c_str());
  return true;
}

// The lock lives as long as the returned handle, so the caller keeps the handle for as long as it
// needs the lock and then passes it to CloseFileHandle.
int OpenFileLock(const std::string& fileName) {
  if (!isFile(fileName)) return 0;
  int fd = open(natStd(fileName).c_str(), O_RDWR | O_CLOEXEC);
  if (fd == 0) {
    // 0 means "no file" to the callers: move the handle off it.
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 1);
    close(fd);
    fd = moved;
  }
  // Also catches a failed move off 0, since the duplicate is then -1.
  if (fd < 0) return -1;
  if (writeLocked(fd)) {
    close(fd);
    return -1;
  }
  return fd;
}

bool CloseFileHandle(int& handle) {
  // Takes both "no file" (0) and "not available" (-1) from OpenFileLock without touching the
  // system.
  if (handle <= 0) return false;
  const bool ok = close(handle) == 0;
  // Cleared even when the close failed: the number may soon belong to another file, and a second
  // close would hit that one.
  handle = 0;
  return ok;
}

bool SameFileName(const std::string& a, const std::string& b) {
  return SameText(a, b);
}

// Renaming "Z:\shop\home.qxpa" to "Z:\shop\start.qxpa" also renames the folder "Z:\shop\home" to
// "Z:\shop\start". It answers true when there is neither a file nor a folder to rename, and raises
// when a target is taken or a step fails.
bool RenameFileOrFolder(const std::string& oldPath, const std::string& newPath) {
  const std::string oldFolder = StripBackslash(withoutExt(oldPath));
  const bool hasFolder = FolderExists(oldFolder);
  if (!hasFolder && !exists(oldPath)) return true;
  const std::string newFolder = StripBackslash(withoutExt(newPath));
  const bool sameFile = sameEntry(oldPath, newPath);
  const bool sameFolder = sameEntry(oldFolder, newFolder);

  // These checks come before any change on disk, because the rename itself would replace an
  // existing file without a word.
  if ((!sameFile && isFile(newPath)) || (hasFolder && FolderExists(newPath)))
    raiseRename(Format("Can not rename \"%s\". A file with the name you specified already exists. Specify a diferent "
                       "name.",
                       newPath),
                0);
  if (hasFolder && !sameFolder && FolderExists(newFolder))
    raiseRename(Format("Can not rename \"%s\". A folder with the name you specified already exists. Specify a "
                       "diferent name.",
                       newFolder),
                0);

  const std::string parent = folderOf(newFolder);
  // Cleared so that a failure that sets no errno does not report one left over from an earlier
  // call.
  errno = 0;
  if (!parent.empty() && !PathCreateFolderTree(parent))
    raiseRename(Format("An error occurred while renaming folder to \"%s\".", ToDisplayPath(newFolder)), errno);

  int error = 0;
  if (hasFolder) {
    // The folder goes first, so a failure here leaves both entries under their old names.
    if (!renameEntry(oldFolder, newFolder, error))
      raiseRename(Format("An error occurred while renaming folder to \"%s\".", ToDisplayPath(newFolder)), error);
    // When the old path has no extension it is the folder itself, already moved, so nothing is
    // left to rename and this step is skipped.
    if (exists(oldPath) && !renameEntry(oldPath, newPath, error)) {
      int ignored = 0;
      // Puts the folder back so that file and folder keep matching names. A failure here is
      // dropped on purpose of the message: the error raised is the one that stopped the file.
      renameEntry(newFolder, oldFolder, ignored);
      raiseRename(Format("An error occurred while renaming file to \"%s\".", ToDisplayPath(newPath)), error);
    }
    return true;
  }
  // Reached only if the entry disappeared after the first check.
  if (!exists(oldPath)) return false;
  if (!renameEntry(oldPath, newPath, error))
    raiseRename(Format("An error occurred while renaming file to \"%s\".", ToDisplayPath(newPath)), error);
  return true;
}

std::string GetLongFileName(const std::string& path) {
  // Paths with a double backslash, such as network paths, and those with wildcards are refused
  // before the disk is asked.
  if (path.find("\\\\") != std::string::npos || path.find_first_of("*?") != std::string::npos) return "";
  return isFile(path) ? path : "";
}

bool FilterAcceptsExt(const std::string& filter, const std::string& defaultExt, const std::string& ext) {
  // Brings extensions and masks to one form: "TXT", ".txt" and "*.txt" all become ".txt", and
  // "*.*" becomes ".*", which accepts everything.
  auto normal = [](std::string e) {
    e = LowerCase(e);
    if (!e.empty() && e.front() == '*') e.erase(0, 1);
    if (e.empty() || e.front() != '.') e.insert(0, ".");
    return e;
  };
  const std::string wanted = normal(ext);
  // A blank filter accepts nothing, not even the default extension.
  if (Trim(filter).empty()) return false;
  std::vector<std::string> list{normal(defaultExt)};
  std::string rest = filter;
  for (int index = 0; !rest.empty(); ++index) {
    bool found = false;
    std::string item;
    SplitFirstToken(rest, "|", found, item);
    // Descriptions sit at even positions and masks at odd ones: in "Pages|*.qxpa|All|*.*" items 1
    // and 3 are taken.
    if (index % 2 == 1) {
      const std::string mask = normal(item);
      if (std::find(list.begin(), list.end(), mask) == list.end()) list.push_back(mask);
    }
  }
  for (const std::string& e : list)
    if (SameText(e, wanted) || e == ".*") return true;
  return false;
}

bool IsFloppyRoot(const std::string& path) {
  return SameText(path, "a:") || SameText(path, "a:\\") || SameText(path, "a:/");
}

void SaveResourceToFile(const std::string& resName, const std::string& resType, const std::string& fileName) {
  // The type goes before the name here, the reverse of this function's own order.
  ExtractResourceToFile(resType, resName, fileName);
}

bool SameSearchRec(const TSearchRec& a, const TSearchRec& b) {
  return a.Time == b.Time && a.Size == b.Size && a.Attr == b.Attr && SameText(a.Name, b.Name);
}

void ClearSearchRec(TSearchRec& rec) {
  // Back to the -1 defaults, which differ from a real empty file of size 0. Two cleared records
  // compare as equal.
  rec = TSearchRec();
}

void CopySearchRec(const TSearchRec& source, TSearchRec& target) {
  target = source;
}

// --- project folders ------------------------------------------------------------

std::string GetThemesFolder() {
  // Nothing is put between the two parts, so the library folder has to end with its delimiter.
  return PathOrganizer().GetLibraryDir() + "thm";
}

std::string GetProjectsFolder() {
  return StripBackslash(PathOrganizer().GetProjectsDir());
}

std::string GetProjectLibFolder() {
  const std::string dir = PathOrganizer().ProjectDir();
  // Without the test an empty folder would become "\plib", since AppendBackslash turns "" into
  // "\".
  return dir.empty() ? "" : AppendBackslash(dir) + "plib";
}

std::string GetPersonalFolder() {
  return StripBackslash(GetDocumentsFolder());
}

// --- page skeletons -------------------------------------------------------------

bool CreateSiteTemplateFile(const std::string& fileName, const std::string& language, const std::string& charset,
                            const std::string& width, const std::string& height) {
  // An existing file is left as it is and counts as success.
  if (isFile(fileName)) return true;
  ensureFolderOf(fileName, "An error occurred while creating new page.");
  std::vector<std::string> out{"<page>"};
  // A language that is not a number or is negative is left out, so the page carries no language
  // element.
  if (const auto lang = toInt(language); lang && *lang >= 0)
    out.push_back("  <language>" + EscapeXmlContent(Trim(language)) + "</language>");
  if (!charset.empty()) out.push_back("  <charset>" + EscapeXmlContent(charset) + "</charset>");
  addRect(out, "  ", "    ", width, height);
  out.push_back("  <font><size>1</size></font>");
  out.push_back("  <nocache>true</nocache>");
  out.push_back("</page>");
  return writeSkeleton(fileName, lines(out));
}

bool CreateDataSourcePageFile(const std::string& fileName, const std::string& language, const std::string& charset) {
  if (isFile(fileName)) return true;
  ensureFolderOf(fileName, "An error occurred while creating new page.");
  // Font and size are fixed here. Language and charset are written without a test, so an empty
  // value gives an empty element.
  return writeSkeleton(fileName, lines({"<page>", "  <language>" + EscapeXmlContent(language) + "</language>",
                                        "  <charset>" + EscapeXmlContent(charset) + "</charset>", "  <font>",
                                        "    <inherit>false</inherit>", "    <color>Navy</color>", "    <size>1</size>",
                                        "    <family>Verdana</family>", "  </font>", "  <rect>",
                                        "    <width>800</width>", "    <height>600</height>", "  </rect>", "</page>"}));
}

bool CreatePageFileWithParent(const std::string& fileName, const std::string& basedOn, const std::string& language,
                              const std::string& charset, const std::string& width, const std::string& height,
                              bool* written) {
  // Set before anything can raise or return, so it stays false for a kept file and for a failure.
  if (written) *written = false;
  ensureFolderOf(fileName, "An error occurred while creating new page.");
  // The user is asked only when the file exists. Refusing to use it leads on to writing the
  // skeleton under the same name.
  if (isFile(fileName) && AskUseExistingPage(fileName)) return true;
  const std::string base = Trim(basedOn);
  bool withBase = base == "!parentpage" || base == "!site" || base == "!parent";
  try {
    // The three keywords skip the lookup. A parent that is not found is no error: the page is then
    // written without the attribute.
    withBase = withBase || ProjectOrLibraryFileExists(base);
  } catch (const std::exception&) {
    throw EqxSafeException(Format("File \"%s\" can not be created.", ToDisplayPath(fileName)));
  }
  std::vector<std::string> out{withBase ? "<page basedon=\"" + EscapeXmlText(basedOn) + "\">" : "<page>"};
  // Only -1 and text that is not a number leave the language out here, whereas
  // CreateSiteTemplateFile drops every negative number.
  if (const auto lang = toInt(language); lang && *lang != -1)
    out.push_back("  <language>" + EscapeXmlContent(Trim(language)) + "</language>");
  if (!charset.empty()) out.push_back("  <charset>" + EscapeXmlContent(charset) + "</charset>");
  addRect(out, "  ", "    ", width, height);
  if (!charset.empty()) out.push_back("  <font><size>1</size></font>");
  out.push_back("</page>");
  const bool ok = writeSkeleton(fileName, lines(out));
  if (written) *written = ok;
  return ok;
}

bool CreateLanguagePageFile(const std::string& fileName, const std::string& language, const std::string& width,
                            const std::string& height, bool* written) {
  if (written) *written = false;
  ensureFolderOf(fileName, Format("File \"%s\" can not be created.", ToDisplayPath(fileName)));
  if (isFile(fileName) && AskUseExistingPage(ExtractBaseName(fileName))) return true;
  std::vector<std::string> out{"<page basedon=\"^baselang\">"};
  const auto lang = toInt(language);
  // The element is written in every case: with -1 or no number it takes the user's own language
  // id.
  out.push_back("    <language>" + (lang && *lang != -1 ? EscapeXmlContent(Trim(language)) : GetUserLCIDText()) +
                "</language>");
  addRect(out, "    ", "        ", width, height);
  out.push_back("</page>");
  const bool ok = writeSkeleton(fileName, lines(out));
  if (written) *written = ok;
  return ok;
}

bool CreatePreviewXmlFile(const std::string& fileName) {
  if (isFile(fileName)) return true;
  ensureFolderOf(fileName,
                 Format("An error occurred while creating folder \"%s\".", ToDisplayPath(folderOf(fileName))));
  // The stylesheet is named without a folder, after the file itself: "list.xml" refers to
  // "list.xsl" beside it.
  return writeSkeleton(fileName, "<?xml-stylesheet type=\"text/xsl\" href=\"" +
                                     EscapeXmlText(ExtractBaseName(fileName) + ".xsl") + "\"?>" + kCrLf + "<root>" +
                                     kCrLf + "</root>");
}

// --- help and version -----------------------------------------------------------

std::string GetHelpFilePath() {
  return PathOrganizer().GetHelpFile();
}

void SetApplicationHelpFile(std::string& helpFile) {
  helpFile = GetHelpFilePath();
}

void SetRtfHelpViewer(TRtfHelpViewer viewer) {
  rtfViewer() = std::move(viewer);
}

void SetHtmlHelpViewer(THtmlHelpViewer viewer) {
  htmlViewer() = std::move(viewer);
}

std::string HelpTopicPage(const std::string& helpFile, const std::string& topic) {
  const std::string t = Trim(topic);
  // No topic and "*" both stand for the help file as a whole.
  if (t.empty() || t == "*") return helpFile;
  // A topic names a page, never a path: separators would leave the help folder.
  if (t.find_first_of("\\/:") != std::string::npos || t.find("..") != std::string::npos) return helpFile;
  // For the topic "page.font" beside "Z:\help\index.htm" this gives "Z:\help\page_font.htm". The
  // page is not looked up here; OpenHelpFile does that.
  return ExtractFilePath(helpFile) + ReplaceAllNoCase(t, ".", "_") + ".htm";
}

bool IsHelpDocument(const std::string& fileName) {
  static const char* const kinds[] = {".htm", ".html", ".rtf", ".chm", ".pdf", ".txt"};
  const std::string ext = LowerCase(fileExt(Trim(fileName)));
  for (const char* kind : kinds)
    if (ext == kind) return true;
  return false;
}

// False means that the name was empty, the file missing or its type refused. True does not prove
// that help was shown: it is also returned when resources are low, when no viewer is installed for
// ".rtf", and when showing raised an exception.
bool OpenHelpFile(const std::string& fileName, const std::string& topic, int context) {
  // Context numbers address the old help formats, which have no viewer here.
  if (!CheckSystemResources(10)) return true;
  const std::string file = Trim(fileName);
  if (file.empty()) return false;
  if (!isFile(file)) {
    ShowHelpFileNotFound(file);
    return false;
  }
  const std::string ext = LowerCase(fileExt(file));
  // The old help format starts nothing either: it only says that it has no viewer.
  if (ext != ".hlp" && !IsHelpDocument(file)) {
    GetEventHandler()->AddEvent("\"" + ToDisplayPath(file) + "\" is not a help document and was not opened.", 2);
    return false;
  }
  try {
    if (ext == ".hlp") {
      // The old help format has no viewer on this platform.
      ShowHtmlHelpNotInstalled();
    } else if (ext == ".chm") {
      // Through the viewer the desktop registers for the type. Viewers here
      // have no way to be sent to a page inside the file, so the topic stays behind.
      if (!OpenWithAssociatedProgram(file)) ShowHtmlHelpNotInstalled();
    } else if (ext == ".rtf") {
      if (rtfViewer()) rtfViewer()(file);
    } else if (ext == ".htm" || ext == ".html") {
      // A topic's page that does not exist shows the help file's own page.
      std::string page = context == 1 ? HelpTopicPage(file, topic) : file;
      // Needed because HelpTopicPage only builds a name. The topic plays no part for HTML help
      // unless the context is 1.
      if (!isFile(page)) page = file;
      if (htmlViewer())
        htmlViewer()(page);
      else
        OpenWithAssociatedProgram(page);
    } else {
      // The topic goes in front of the file as one argument of its own. An
      // empty one would be taken for a file name and one starting with "-"
      // for an option, so neither is passed.
      std::vector<std::string> prefix;
      if (topic != "*" && !topic.empty() && topic.front() != '-') prefix.push_back(topic);
      OpenWithAssociatedProgram(file, prefix);
    }
  } catch (const std::exception&) {
    // Showing help never fails the caller.
  }
  return true;
}

// Empty unless the first two parts are both numbers; later parts are not looked at.
// GetProgramBuild treats the third and fourth parts the same way.
std::string GetProgramVersion() {
  const QStringList parts = versionParts();
  if (parts.size() < 2 || !isNumber(parts[0]) || !isNumber(parts[1])) return "";
  return FromQString(parts[0] + '.' + parts[1]);
}

std::string GetProgramBuild() {
  const QStringList parts = versionParts();
  if (parts.size() < 4 || !isNumber(parts[2]) || !isNumber(parts[3])) return "";
  return FromQString(parts[2] + '.' + parts[3]);
}

std::string GetMajorVersionText() {
  const QStringList parts = versionParts();
  // Falls back to "1" where the two functions above answer with an empty text, so callers get a
  // number in any case.
  return !parts.isEmpty() && isNumber(parts[0]) ? FromQString(parts[0]) : "1";
}

}  // namespace qx
