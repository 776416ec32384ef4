/*
 * Ties file extensions to programs through freedesktop files in the user's folders. Calls that
 * take an extension reduce it to a bare lower-case form and then to a MIME type, which is the key
 * for the default application and the open-with list. Names of desktop entries and of the editor's
 * own types are computed from their text, so a later call finds what an earlier one wrote without
 * a stored table. A desktop entry is written before mimeapps.list refers to it, and the cache
 * tools run last.
 */
#include "xmleditor/associations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <optional>

#include "foundation/desktopapps.h"
#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/inifile.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/strutils.h"
#include "foundation/xmltext.h"
#include "xmleditor/editorutils.h"

namespace qx {

namespace {

constexpr const char* kEntryGroup = "Desktop Entry";
constexpr const char* kDefaults = "Default Applications";
constexpr const char* kAdded = "Added Associations";

std::string DataHome() {
  return FromQString(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

std::string StudioPath(const std::string& native) {
  return FromNativePath(native);
}

std::string ApplicationsFolder() {
  return DataHome() + "/applications";
}

// The user's list, the one the desktop reads first.
std::string MimeAppsList() {
  return PathAppendBackslash(GetUserConfigFolder()) + "mimeapps.list";
}

// Blanks around the text and one leading dot go and the case is folded: " .XML" becomes "xml". So
// the spellings of an extension share one MIME type and one package file.
std::optional<std::string> BareExtension(const std::string& extension) {
  const std::string ext = Trim(extension);
  if (!IsValidExtension(ext)) return std::nullopt;
  std::string bare = LowerCase(ext.front() == '.' ? ext.substr(1) : ext);
  if (bare.empty()) return std::nullopt;
  return bare;
}

// Only characters that a MIME type name and a file name both hold.
std::string NamePart(const std::string& text, char other) {
  // With Other 0 a foreign byte becomes an underscore and two hex digits: "c++" gives "c_2b_2b".
  // The underscore is itself escaped, to "_5f", which keeps different texts apart. With Other
  // given, the byte is simply replaced by it, so DesktopId turns "My App" into "my-app.desktop".
  static const char hex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.') {
      out += static_cast<char>(c);
    } else if (other) {
      out += other;
    } else {
      out += '_';
      out += hex[c >> 4];
      out += hex[c & 0xF];
    }
  }
  return out;
}

std::string OwnMimeType(const std::string& bare) {
  return "application/x-qxedit-" + NamePart(bare, 0);
}

std::string PackageFile(const std::string& bare) {
  return DataHome() + "/mime/packages/qxedit-" + NamePart(bare, 0) + ".xml";
}

std::string DesktopId(const std::string& key) {
  return NamePart(LowerCase(Trim(key)), '-') + ".desktop";
}

// The type of an extension; with MustExist only a type that something declares.
std::string MimeTypeOf(const std::string& bare, bool mustExist) {
  // The editor's own package wins over the database, so an extension registered earlier keeps its
  // type even if the system learns another one for it later.
  if (QFileInfo(ToQString(PackageFile(bare))).isFile()) return OwnMimeType(bare);
  const QMimeType type = QMimeDatabase().mimeTypeForFile(ToQString("file." + bare), QMimeDatabase::MatchExtension);
  // For an extension it does not know, the database answers with its default type, which says
  // nothing about the file and so does not count.
  if (type.isValid() && !type.isDefault()) return FromQString(type.name());
  return mustExist ? std::string() : OwnMimeType(bare);
}

// Backslash escapes of a string value of a desktop entry.
std::string EscapeValue(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out;
}

// Also reads \s, \t and \r, which EscapeValue does not write but entries of other programs may
// hold. A backslash at the very end stays, and an unknown escape yields the character after the
// backslash.
std::string UnescapeValue(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char c = text[++i];
    out += c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
  }
  return out;
}

void EnsureFolder(const std::string& native) {
  if (!PathCreateFolderTree(StudioPath(native)))
    throw EqxSafeException(Format("An error occurred while creating folder \"%s\".", native));
}

void WritePackage(const std::string& bare, const std::string& mimeType, const std::string& comment) {
  const std::string file = PackageFile(bare);
  EnsureFolder(FromQString(QFileInfo(ToQString(file)).absolutePath()));
  const std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
      "  <mime-type type=\"" +
      EscapeXmlText(mimeType) + "\">\n    <comment>" + EscapeXmlContent(comment) +
      "</comment>\n    <glob pattern=\"*." + EscapeXmlText(bare) + "\"/>\n  </mime-type>\n</mime-info>\n";
  SaveTextAsUtf8File(text, StudioPath(file), false);
}

// Items of a ";" list.
std::vector<std::string> ListItems(const std::string& value) {
  std::vector<std::string> items;
  for (const std::string& item : SplitAndTrim(value, ';'))
    if (!item.empty()) items.push_back(item);
  return items;
}

std::string JoinList(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items) out += item + ";";
  return out;
}

// Appends the item unless it is already there, so repeated registration leaves one copy and keeps
// the order of the others: "a;b;" and c give "a;b;c;".
void AddToList(TIniFile& ini, const std::string& section, const std::string& key, const std::string& item) {
  std::vector<std::string> items = ListItems(ini.ReadString(section, key, ""));
  for (const std::string& have : items)
    if (have == item) return;
  items.push_back(item);
  ini.WriteString(section, key, JoinList(items));
}

// A hidden entry of the user's data folder that opens files of Mime with Command.
void WriteDesktopEntry(const std::string& id, const std::string& name, const std::string& command,
                       const std::string& mimeType) {
  EnsureFolder(ApplicationsFolder());
  TIniFile entry(StudioPath(ApplicationsFolder() + "/" + id));
  entry.WriteString(kEntryGroup, "Type", "Application");
  entry.WriteString(kEntryGroup, "Name", EscapeValue(name));
  entry.WriteString(kEntryGroup, "Exec", EscapeValue(command));
  entry.WriteString(kEntryGroup, "NoDisplay", "true");
  // Merged, while the values above are overwritten: one program key serves several extensions
  // through the same entry, and the types of earlier calls must stay.
  AddToList(entry, kEntryGroup, "MimeType", mimeType);
}

std::string RunningProgram() {
  return QCoreApplication::instance() ? FromQString(QCoreApplication::applicationFilePath()) : std::string();
}

}  // namespace

// A path /opt/a$b gives "/opt/a\$b" %f, and the desktop puts the file in place of %f.
// WriteDesktopEntry then runs the result through EscapeValue, which doubles that backslash in the
// file. GetFileAssociation undoes this outer layer and leaves the quoting as it is.
std::string EditorOpenCommand(const std::string& programPath) {
  // Inside double quotes an Exec line escapes these four with a backslash.
  std::string quoted = "\"";
  for (char c : ToNativePath(Trim(programPath))) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\" %f";
}

std::string ExtensionMimeType(const std::string& extension) {
  const std::optional<std::string> bare = BareExtension(extension);
  return bare ? MimeTypeOf(*bare, false) : std::string();
}

TFileAssociation GetFileAssociation(const std::string& extension) {
  const std::string mimeType = ExtensionMimeType(extension);
  if (mimeType.empty()) return {};
  const std::optional<TDesktopApplication> app = FindDesktopApplication(mimeType);
  if (!app) return {};
  const TIniFile entry(StudioPath(app->EntryFile));
  return {app->Name, UnescapeValue(entry.ReadString(kEntryGroup, "Exec", ""))};
}

void RegisterFileAssociation(const std::string& progId, const std::string& extensionKey, const std::string& programPath,
                             bool notify, int /*iconIndex*/) {
  const std::optional<std::string> bare = BareExtension(extensionKey);
  if (!bare) throw EqxSafeException(Format("'%s' is not a valid file extension.", extensionKey));
  const std::string mimeType = MimeTypeOf(*bare, false);
  // An own type means something to the desktop just through the glob in its package, so the
  // package is written first. A type from the database needs none.
  if (mimeType == OwnMimeType(*bare)) WritePackage(*bare, mimeType, progId);
  const std::string id = DesktopId(progId);
  WriteDesktopEntry(id, progId, EditorOpenCommand(programPath), mimeType);
  TIniFile(MimeAppsList()).WriteString(kDefaults, mimeType, id);
  if (notify) NotifyAssociationsChanged();
}

void ClearOpenCommand(const std::string& extension, bool notify) {
  const std::optional<std::string> bare = BareExtension(extension);
  if (!bare) return;
  // An extension without a declared type ends here instead of getting a made-up one, so nothing is
  // written for it.
  const std::string mimeType = MimeTypeOf(*bare, true);
  if (mimeType.empty()) return;
  TIniFile list(MimeAppsList());
  // Just the user's choice goes; the lists of the system decide again afterwards.
  if (list.ValueExists(kDefaults, mimeType)) list.DeleteKey(kDefaults, mimeType);
  if (notify) NotifyAssociationsChanged();
}

void AddOpenWithEntry(const std::string& extension, const std::string& applicationKey) {
  const std::optional<std::string> bare = BareExtension(extension);
  if (!bare) return;
  const std::string mimeType = MimeTypeOf(*bare, true);
  if (mimeType.empty()) return;
  const std::string id = DesktopId(applicationKey);
  WriteDesktopEntry(id, applicationKey, EditorOpenCommand(RunningProgram()), mimeType);
  TIniFile list(MimeAppsList());
  AddToList(list, kAdded, mimeType, id);
}

void RemoveOpenWithEntry(const std::string& extension, const std::string& applicationKey) {
  const std::optional<std::string> bare = BareExtension(extension);
  if (!bare) return;
  const std::string mimeType = MimeTypeOf(*bare, true);
  if (mimeType.empty()) return;
  const std::string id = DesktopId(applicationKey);
  TIniFile list(MimeAppsList());
  std::vector<std::string> items = ListItems(list.ReadString(kAdded, mimeType, ""));
  // With nothing to remove the list is not written. The desktop entry file stays, since it may
  // also serve other extensions.
  if (!std::erase(items, id)) return;
  if (items.empty())
    list.DeleteKey(kAdded, mimeType);
  else
    list.WriteString(kAdded, mimeType, JoinList(items));
}

void NotifyAssociationsChanged() {
  const std::string data = DataHome();
  const struct {
    const char* tool;
    std::string folder;
  } caches[] = {{"update-mime-database", data + "/mime"}, {"update-desktop-database", data + "/applications"}};
  for (const auto& c : caches) {
    const QString program = QStandardPaths::findExecutable(c.tool);
    // A missing tool or folder is passed over. The tools run detached, so the caches may still be
    // old when this returns.
    if (!program.isEmpty() && QFileInfo(ToQString(c.folder)).isDir())
      QProcess::startDetached(program, {ToQString(c.folder)});
  }
}

}  // namespace qx
