#include "model/dictionaries.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <vector>

#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "foundation/xmltext.h"

namespace qx {

namespace {

std::string g_language = "en";

bool english() {
  return g_language == "en";
}

std::string foldCase(std::string_view s) {
  bool ascii = true;
  std::string out(s);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  if (ascii) return out;
  return ToQString(s).toCaseFolded().toStdString();
}

// The lines of a text file, each cut of its blanks; an unreadable file gives none.
std::vector<std::string> readLines(const std::string& fileName) {
  std::vector<std::string> lines;
  QFile f(ToQString(ToNativePath(fileName)));
  if (!f.open(QIODevice::ReadOnly)) return lines;
  const QByteArray bytes = f.readAll();
  const std::string text = TextFileBytesToUtf8(std::string_view(bytes.constData(), bytes.size()));
  for (std::string_view line : TextLineViews(text)) lines.push_back(Trim(line));
  return lines;
}

// The part of a key after ":~" (or else "~:"); false when it holds neither.
bool markedPart(const std::string& key, std::string& part) {
  size_t at = key.find(":~");
  if (at == std::string::npos) at = key.find("~:");
  if (at == std::string::npos) return false;
  part = key.substr(at + 2);
  return true;
}

std::string withBackslash(std::string folder) {
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  return folder;
}

bool folderExists(const std::string& folder) {
  return QFileInfo(ToQString(ToNativePath(folder))).isDir();
}

std::unique_ptr<TDictPool> g_pool;
bool g_poolMade = false;

}  // namespace

const std::string& UILanguage() {
  return g_language;
}
void SetUILanguage(std::string language) {
  g_language = std::move(language);
}

// ---------------------------------------------------------------------------

void TDictionary::Add(const std::string& key, const std::string& value) {
  terms_.emplace(foldCase(key), TDictTerm(value));
  std::string part;
  if (markedPart(key, part)) terms_.emplace(foldCase(part), TDictTerm(value));
}

void TDictionary::Load(const std::string& fileName) {
  terms_.clear();
  try {
    for (const std::string& line : readLines(fileName)) {
      const size_t eq = line.find('=');
      if (eq == std::string::npos) continue;
      Add(line.substr(0, eq), line.substr(eq + 1));
    }
  } catch (const std::exception&) {
    // What was read stays; a damaged dictionary only leaves keys untranslated.
  }
}

const TDictTerm* TDictionary::find(std::string_view key) const {
  const auto it = terms_.find(foldCase(key));
  return it == terms_.end() ? nullptr : &it->second;
}

std::string TDictionary::Lookup(const std::string& key) const {
  if (const TDictTerm* t = find(key)) return t->Value;
  std::string part;
  if (markedPart(key, part)) {
    if (english()) return part;
    if (const TDictTerm* t = find(part)) return t->Value;
    return "?" + part + "?";
  }
  if (english()) return key;
  return "?" + key + "?";
}

constexpr int kMaxLinePasses = 1000;

void TDictionary::translateLine(std::string& line) const {
  // Positions are 1-based, as the delimiter search answers them.
  int p = static_cast<int>(line.find('^')) + 1;
  int previous = 0;
  // Each pass starts again at the first caret, so values may hold keys of their own;
  // a value that holds its own key would grow the line for ever, hence the bound.
  int passes = 0;
  while (p > 0 && p != previous && passes++ < kMaxLinePasses) {
    const int close = FindDelimiterOutsideNesting(line, p + 1, '^');
    if (close == 0) break;
    const std::string key = line.substr(p, close - p - 1);
    line.replace(p - 1, close - p + 1, Lookup(key));
    previous = p;
    p = static_cast<int>(line.find('^')) + 1;
  }
}

void TDictionary::TranslateText(std::string& text) const {
  if (text.find('^') == std::string::npos) return;
  std::string out;
  for (std::string& line : SplitTextLines(text)) {
    translateLine(line);
    out += line;
    out += "\r\n";
  }
  text = std::move(out);
}

// ---------------------------------------------------------------------------

TDictPool::TDictPool(std::string qxgenFolder) : folder_(withBackslash(std::move(qxgenFolder))) {
  LoadMap();
}

TDictPool::~TDictPool() = default;

void TDictPool::LoadMap() {
  map_.clear();
  const QDir steer(ToQString(ToNativePath(folder_ + "_steer")));
  QStringList files = steer.entryList(QDir::Files | QDir::Hidden, QDir::Name);
  for (const QString& qname : files) {
    const std::string name = FromQString(qname);
    // forms_en.txt -> forms.dict
    std::string dict = name.substr(0, name.find('.'));
    dict = dict.substr(0, dict.find('_')) + ".dict";
    for (const std::string& line : readLines(folder_ + "_steer\\" + name))
      if (!line.empty()) map_.emplace(foldCase(line), dict);
  }
}

std::string TDictPool::mappedDictionary(const std::string& libraryFile) const {
  std::string_view file = libraryFile;
  if (!file.empty() && file.front() == '\\') file.remove_prefix(1);
  const auto it = map_.find(foldCase(file));
  return it == map_.end() ? std::string() : it->second;
}

std::string TDictPool::dictionaryPath(const std::string& name) const {
  return folder_ + "_dict\\" + UILanguage() + "\\" + name;
}

void TDictPool::SelectDictionary(const std::string& libraryFile) {
  const std::string name = mappedDictionary(libraryFile);
  if (name.empty()) {
    selected_ = nullptr;
    return;
  }
  if (const auto it = dictionaries_.find(name); it != dictionaries_.end()) {
    selected_ = it->second.get();
    return;
  }
  if (english()) {
    // Translation then only removes the carets.
    english_ = std::make_unique<TDictionary>();
    selected_ = english_.get();
    return;
  }
  const std::string path = dictionaryPath(name);
  if (!QFileInfo(ToQString(ToNativePath(path))).isFile()) {
    // Keeping the previous selection would translate this file with another
    // file's dictionary; leave its keys as they are instead.
    selected_ = nullptr;
    return;
  }
  auto dict = std::make_unique<TDictionary>();
  dict->Load(path);
  selected_ = dict.get();
  dictionaries_[name] = std::move(dict);
}

void TDictPool::Translate(std::string& text) const {
  if (selected_) selected_->TranslateText(text);
}

std::string TDictPool::GetDictionaryFile(const std::string& libraryFile) const {
  const std::string name = mappedDictionary(libraryFile);
  if (name.empty()) return {};
  if (english()) return "*";
  return dictionaryPath(name);
}

// ---------------------------------------------------------------------------

std::string DefaultQxGenFolder() {
  if (!QCoreApplication::instance()) return {};
  return FromNativePath(FromQString(QCoreApplication::applicationDirPath())) + "\\qxgen\\";
}

TDictPool* RecreateDictPool(const std::string& qxgenFolder) {
  g_pool.reset();
  g_poolMade = true;
  if (!qxgenFolder.empty() && folderExists(qxgenFolder)) g_pool = std::make_unique<TDictPool>(qxgenFolder);
  return g_pool.get();
}

TDictPool* DictPool() {
  if (!g_poolMade) RecreateDictPool(DefaultQxGenFolder());
  return g_pool.get();
}

void FreeDictPool() {
  g_pool.reset();
  g_poolMade = true;
}

}  // namespace qx
