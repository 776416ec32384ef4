/*
 * Finds the desktop application for a MIME type and builds its command line for a file.
 * FindDesktopApplication gathers ids from the association lists into two ordered lists, then
 * returns the first id whose entry file ReadEntry accepts. ReadEntry resolves the program and
 * splits Exec into words; DesktopCommand later fills the file, name and icon into those words. The
 * result is an argument list, so a path with blanks stays one argument.
 */
#include "foundation/desktopapps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QUrl>
#include <cstring>
#include <map>
#include <set>

#include "foundation/qtstring.h"

namespace qx {
namespace {

// Groups of a key file, each key's first value.
using TKeyFile = std::map<std::string, std::map<std::string, std::string>>;

std::string TrimBlanks(const std::string& s) {
  const size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

TKeyFile ReadKeyFile(const QString& path) {
  TKeyFile groups;
  QFile f(path);
  // A file that cannot be opened gives no groups, so callers may pass paths that need not exist.
  if (!f.open(QIODevice::ReadOnly)) return groups;
  std::map<std::string, std::string>* group = nullptr;
  for (QByteArray line : f.readAll().split('\n')) {
    // TrimBlanks strips only blanks and tabs; a CR left here would hide the closing bracket of a
    // group line and stick to values.
    if (line.endsWith('\r')) line.chop(1);
    const std::string text = TrimBlanks(line.toStdString());
    if (text.empty() || text[0] == '#') continue;
    if (text.front() == '[' && text.back() == ']') {
      // A repeated header continues the earlier group. The pointer stays valid because map nodes
      // do not move when others are added.
      group = &groups[text.substr(1, text.size() - 2)];
      continue;
    }
    const size_t eq = text.find('=');
    if (!group || eq == std::string::npos) continue;
    // Split at the first equals sign only, so "Exec=app --x=1" keeps "app --x=1" whole; emplace
    // leaves a key that is already there untouched.
    group->emplace(TrimBlanks(text.substr(0, eq)), TrimBlanks(text.substr(eq + 1)));
  }
  return groups;
}

std::string ValueOf(const TKeyFile& file, const std::string& group, const std::string& key) {
  const auto g = file.find(group);
  if (g == file.end()) return "";
  const auto k = g->second.find(key);
  return k == g->second.end() ? "" : k->second;
}

std::vector<std::string> ListOf(const std::string& value) {
  std::vector<std::string> items;
  for (const QString& item : ToQString(value).split(';', Qt::SkipEmptyParts))
    if (!item.trimmed().isEmpty()) items.push_back(FromQString(item.trimmed()));
  return items;
}

// The escapes of a string value; unknown ones stay as written.
std::string UnescapeValue(const std::string& v) {
  std::string out;
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i] != '\\' || i + 1 == v.size()) {
      out += v[i];
      continue;
    }
    switch (v[++i]) {
      case 's': out += ' '; break;
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case '\\': out += '\\'; break;
      default: out += '\\'; out += v[i];
    }
  }
  return out;
}

// Words of an Exec line; nothing when a quote is left open.
std::optional<std::vector<TExecWord>> SplitExec(const std::string& line) {
  std::vector<TExecWord> words;
  TExecWord word;
  bool inWord = false, inQuote = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (inQuote) {
      // Inside quotes a backslash escapes a quote, backtick, dollar sign or backslash; before an
      // ordinary character it is plain text.
      if (c == '\\' && i + 1 < line.size() && std::strchr("\"`$\\", line[i + 1]))
        word.Text += line[++i];
      else if (c == '"')
        inQuote = false;
      else
        word.Text += c;
    } else if (c == ' ' || c == '\t' || c == '\n') {
      if (inWord) words.push_back(std::move(word));
      word = TExecWord();
      inWord = false;
    } else if (c == '"') {
      // A quote anywhere marks the whole word: a"b c"d becomes the one word "ab cd" with Quoted
      // set, and "" gives an empty word that is kept.
      inQuote = inWord = word.Quoted = true;
    } else {
      word.Text += c;
      inWord = true;
    }
  }
  if (inQuote) return std::nullopt;
  if (inWord) words.push_back(std::move(word));
  return words;
}

// Empty when no such program is found. An absolute path must name an executable file; other names
// are searched for on PATH.
QString FindProgram(const std::string& name) {
  const QString program = ToQString(name);
  if (QDir::isAbsolutePath(program)) {
    const QFileInfo fi(program);
    return fi.isFile() && fi.isExecutable() ? program : QString();
  }
  return QStandardPaths::findExecutable(program);
}

// An absolute folder from the environment, else the fallback.
QString EnvFolder(const char* name, const QString& fallback) {
  const QString v = qEnvironmentVariable(name);
  return QDir::isAbsolutePath(v) ? v : fallback;
}

// Absolute folders of a ":" list from the environment; the fallback when none is given.
QStringList EnvFolders(const char* name, const QString& fallback) {
  QStringList out;
  for (const QString& d : qEnvironmentVariable(name).split(':', Qt::SkipEmptyParts))
    if (QDir::isAbsolutePath(d)) out << d;
  // "rel:/opt/share" gives just /opt/share; a list with only relative folders counts as not given.
  return out.isEmpty() ? fallback.split(':') : out;
}

std::optional<TDesktopApplication> ReadEntry(const QString& path, const std::string& id) {
  const TKeyFile file = ReadKeyFile(path);
  const std::string group = "Desktop Entry";
  if (ValueOf(file, group, "Type") != "Application" || ValueOf(file, group, "Hidden") == "true") return std::nullopt;
  const std::string tryExec = UnescapeValue(ValueOf(file, group, "TryExec"));
  if (!tryExec.empty() && FindProgram(tryExec).isEmpty()) return std::nullopt;
  // Two layers of escaping, undone in this order: a quoted \\$x in the file first becomes \$x,
  // then $x.
  std::optional<std::vector<TExecWord>> exec = SplitExec(UnescapeValue(ValueOf(file, group, "Exec")));
  if (!exec || exec->empty()) return std::nullopt;
  const QString program = FindProgram(exec->front().Text);
  if (program.isEmpty()) return std::nullopt;
  TDesktopApplication app;
  app.Id = id;
  app.EntryFile = FromQString(path);
  app.Name = UnescapeValue(ValueOf(file, group, "Name"));
  app.Icon = UnescapeValue(ValueOf(file, group, "Icon"));
  app.Program = FromQString(program);
  // The first word stays in Exec although Program holds its resolved path; DesktopCommand
  // therefore starts at word 1.
  app.Exec = std::move(*exec);
  return app;
}

}  // namespace

std::string FileMimeType(const std::string& file) {
  return FromQString(QMimeDatabase().mimeTypeForFile(ToQString(file)).name());
}

std::optional<TDesktopApplication> FindDesktopApplication(const std::string& mimeType) {
  if (mimeType.empty()) return std::nullopt;
  const QString home = QDir::homePath();
  QStringList configDirs{EnvFolder("XDG_CONFIG_HOME", home + "/.config")};
  configDirs << EnvFolders("XDG_CONFIG_DIRS", "/etc/xdg");
  QStringList appDirs{EnvFolder("XDG_DATA_HOME", home + "/.local/share") + "/applications"};
  for (const QString& d : EnvFolders("XDG_DATA_DIRS", "/usr/local/share:/usr/share")) appDirs << d + "/applications";
  QStringList listNames;
  for (const QString& desktop : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(':', Qt::SkipEmptyParts))
    listNames << desktop.toLower() + "-mimeapps.list";
  listNames << "mimeapps.list";

  // The lists in precedence order; an applications folder's cache comes after its lists.
  std::vector<std::string> defaults, associated;
  std::set<std::string> removed;  // by lists of higher precedence
  auto readList = [&](const QString& path) {
    const TKeyFile list = ReadKeyFile(path);
    for (const std::string& id : ListOf(ValueOf(list, "Default Applications", mimeType))) defaults.push_back(id);
    for (const std::string& id : ListOf(ValueOf(list, "Added Associations", mimeType)))
      if (!removed.count(id)) associated.push_back(id);
    // Recorded after this list's own additions were taken, so a removal holds back only
    // associations read later, among them the cache of the same folder. Defaults are not filtered
    // by it.
    for (const std::string& id : ListOf(ValueOf(list, "Removed Associations", mimeType))) removed.insert(id);
  };
  for (const QString& dir : configDirs)
    for (const QString& name : listNames) readList(dir + "/" + name);
  for (const QString& dir : appDirs) {
    for (const QString& name : listNames) readList(dir + "/" + name);
    for (const std::string& id : ListOf(ValueOf(ReadKeyFile(dir + "/mimeinfo.cache"), "MIME Cache", mimeType)))
      if (!removed.count(id)) associated.push_back(id);
  }

  // The first folder holding an id decides; a hidden entry there hides the others.
  auto load = [&](const std::string& id) -> std::optional<TDesktopApplication> {
    // The id is joined to a folder path below; with a slash it could name a file outside that
    // folder's direct entries.
    if (id.find('/') != std::string::npos) return std::nullopt;
    for (const QString& dir : appDirs) {
      const QString path = dir + "/" + ToQString(id);
      if (QFileInfo(path).isFile()) return ReadEntry(path, id);
    }
    return std::nullopt;
  };
  // Every default is tried before any association. An id without a usable entry is passed over, so
  // a default whose program is gone falls through to the next id.
  for (const std::vector<std::string>* ids : {&defaults, &associated})
    for (const std::string& id : *ids)
      if (std::optional<TDesktopApplication> app = load(id)) return app;
  return std::nullopt;
}

// The prefix goes directly before the argument that holds the file. For Exec "view -o %f %u",
// prefix {"-n"} and file "/a/b c.txt" the result is the program, "-o", "-n", "/a/b c.txt"; the %u
// word comes out empty and is dropped.
std::vector<std::string> DesktopCommand(const TDesktopApplication& app, const std::vector<std::string>& prefix,
                                        const std::string& file) {
  const std::string url = FromQString(QUrl::fromLocalFile(ToQString(file)).toString(QUrl::FullyEncoded));
  std::vector<std::string> out{app.Program};
  bool fileGiven = false;
  auto target = [&](char code) { return code == 'u' || code == 'U' ? url : file; };
  for (size_t i = 1; i < app.Exec.size(); ++i) {
    const TExecWord& w = app.Exec[i];
    if (w.Quoted) {
      // Quoted words are passed on literally, even when they contain a file code.
      out.push_back(w.Text);
      continue;
    }
    // Only a word that is exactly %i expands to two arguments; inside a longer word the code
    // yields nothing.
    if (w.Text == "%i") {
      if (!app.Icon.empty()) out.insert(out.end(), {"--icon", app.Icon});
      continue;
    }
    std::string text;
    // fileHere stops a second file code in the same word, fileGiven those in later words: "%f%f"
    // gives the path once.
    bool hadCode = false, fileHere = false;
    for (size_t k = 0; k < w.Text.size(); ++k) {
      if (w.Text[k] != '%' || k + 1 == w.Text.size()) {
        text += w.Text[k];
        continue;
      }
      const char code = w.Text[++k];
      hadCode = true;
      switch (code) {
        case '%': text += '%'; break;
        case 'f':
        case 'F':
        case 'u':
        case 'U':
          // One file: only the first file code takes it.
          if (!fileGiven && !fileHere) {
            text += target(code);
            fileHere = true;
          }
          break;
        case 'c': text += app.Name; break;
        case 'k': text += app.EntryFile; break;
        default: break;  // the deprecated codes stand for nothing
      }
    }
    if (fileHere) {
      out.insert(out.end(), prefix.begin(), prefix.end());
      fileGiven = true;
    }
    // A word emptied by its codes goes, such as %c for an entry without a name.
    if (!text.empty() || !hadCode) out.push_back(text);
  }
  // An Exec line without an unquoted file code still gets the file, as a plain path at the end.
  if (!fileGiven) {
    out.insert(out.end(), prefix.begin(), prefix.end());
    out.push_back(file);
  }
  return out;
}

}  // namespace qx
