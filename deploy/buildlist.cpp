/*
 * Keeps the entries of one build list in memory, sorted by name without regard to case, and moves
 * them to and from its file. The constructor picks the file by kind and reads it through ReadFile,
 * which fills either the own entries or the set of sibling names. Add, Keep and SetEntry then
 * update entries through FindOrAdd, but first hold back names that a sibling list owns. Changes
 * stay in memory until Save is called.
 */
#include "deploy/buildlist.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <algorithm>

#include "deploy/filedates.h"
#include "deploy/runstate.h"
#include "foundation/buildstate.h"
#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/uiservices.h"

namespace qx {

namespace {

const char* BoolText(bool b) {
  return b ? "true" : "false";
}

// The whole text has to be a number: "12x" gives 0, and so do empty and out-of-range texts, for
// which stoll throws.
std::int64_t ReadDate(const std::string& text) {
  try {
    size_t used = 0;
    const long long v = std::stoll(text, &used);
    return used == text.size() ? v : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

// Fields cut at ";" as they stand, empty ones in the middle included.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> out;
  TItemParser parser(line, ';');
  while (!parser.Eof()) out.push_back(parser.Next());
  return out;
}

bool FileExists(const std::string& file) {
  return !file.empty() && QFileInfo(ToQString(ToNativePath(file))).isFile();
}

}  // namespace

void TBuildItem::MarkPublished() {
  Changed = false;
  Obsolete = false;
  Published = true;
}

// A given folder replaces the default path completely, including the sub-application prefix. The
// local server's system list takes no notice of the folder.
TBuildList::TBuildList(int kind, const std::string& folder) {
  const TPathOrganizer& po = PathOrganizer();
  switch (kind) {
    case blkProject:
      fileName_ = (folder.empty() ? po.GetWebAppDir() + SubAppFolderPrefix() : PathAppendBackslash(folder)) + "@.pbl";
      break;
    case blkSystem: fileName_ = (folder.empty() ? po.GetWebAppDir() : PathAppendBackslash(folder)) + "@.sbl"; break;
    case blkServerRoot:
      fileName_ = (folder.empty() ? po.GetTomcatRootAppDir() : PathAppendBackslash(folder)) + "@.pbl";
      break;
    case blkServerSystem: fileName_ = po.GetTomcatRootAppDir() + "@.sbl"; break;
    // The file name stays empty for a list without a file, so a later Save returns false, and
    // Missing stays false as well.
    default: return;
  }
  if (kind == blkProject && BuildRun().HasSubApp) {
    try {
      LoadSiblingLists();
    } catch (const std::exception&) {
      // A sibling list that cannot be read only means its names are not known.
    }
  }
  // A list that does not exist yet is a normal state. Checking first keeps ReadFile from showing
  // its open error for it.
  missing_ = !FileExists(fileName_);
  if (!missing_) LoadFrom();
}

// The sibling set is made as soon as a file is named, so HasSiblingNames answers true from then on
// even if that file yields no names.
void TBuildList::LoadFrom(const std::string& file) {
  if (!file.empty() && !siblings_) siblings_ = std::make_unique<std::set<std::string, TTextLess>>();
  ReadFile(file.empty() ? fileName_ : file, !file.empty());
}

void TBuildList::ReadFile(const std::string& file, bool intoSiblings) {
  QFile f(ToQString(ToNativePath(file)));
  if (!f.open(QIODevice::ReadOnly)) {
    ShowMessage(Format("Cannot open file \"%s\". %s", ToDisplayPath(file), FromQString(f.errorString())),
                TMsgDlgType::mtCustom);
    return;
  }
  const QByteArray bytes = f.readAll();
  const std::string text(bytes.constData(), static_cast<size_t>(bytes.size()));
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a line break still counts as an entry.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> f = Fields(line);
    if (f.empty() || Trim(f[0]).empty()) continue;
    if (intoSiblings) {
      siblings_->insert(f[0]);
      continue;
    }
    // Fields missing at the end of a line read as empty. The line "a.jsp;12" therefore gives Date
    // 12, an empty Text and all flags false.
    const auto field = [&](size_t i) { return i < f.size() ? f[i] : std::string(); };
    bool added = false;
    // Two lines whose names differ only in case share one entry. The later line sets the values,
    // while the spelling of the first one stays.
    TBuildItem* item = FindOrAdd(f[0], added);
    item->Date = ReadDate(field(1));
    item->Text = field(2);
    item->Obsolete = field(3) == "true";
    item->Changed = field(4) == "true";
    item->Published = field(5) == "true";
    item->System = field(6) == "true";
    item->Excluded = field(7) == "true";
    item->AlreadyUndeployed = item->Obsolete && item->Published;
  }
}

bool TBuildList::Save() {
  if (fileName_.empty()) return false;
  if (!PathCreateFolderTree(ExtractFilePath(fileName_))) return false;
  std::string text;
  for (const auto& e : entries_) {
    text += e->Name + ";" + std::to_string(e->Date) + ";" + e->Text + ";" + BoolText(e->Obsolete) + ";" +
            BoolText(e->Changed) + ";" + BoolText(e->Published) + ";" + BoolText(e->System) + ";" +
            BoolText(e->Excluded) + "\r\n";
  }
  // The text goes to a temporary file that replaces the list on commit, so a failed write leaves
  // the previous list in place.
  QSaveFile out(ToQString(ToNativePath(fileName_)));
  if (!out.open(QIODevice::WriteOnly)) return false;
  if (out.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
    out.cancelWriting();
    return false;
  }
  return out.commit();
}

// The binary search relies on the entries being sorted, and inserting at the position found keeps
// them so. Entries are held by pointer, so an item returned here stays valid when later insertions
// move the vector's contents.
TBuildItem* TBuildList::FindOrAdd(const std::string& name, bool& added) {
  auto at = std::lower_bound(entries_.begin(), entries_.end(), name,
                             [](const auto& e, const std::string& n) { return CompareText(e->Name, n) < 0; });
  added = at == entries_.end() || CompareText((*at)->Name, name) != 0;
  if (added) {
    auto item = std::make_unique<TBuildItem>();
    item->Name = name;
    at = entries_.insert(at, std::move(item));
  }
  return at->get();
}

int TBuildList::IndexOf(const std::string& name) const {
  auto at = std::lower_bound(entries_.begin(), entries_.end(), name,
                             [](const auto& e, const std::string& n) { return CompareText(e->Name, n) < 0; });
  if (at == entries_.end() || CompareText((*at)->Name, name) != 0) return -1;
  return static_cast<int>(at - entries_.begin());
}

TBuildItem* TBuildList::Find(const std::string& name) const {
  const int i = IndexOf(name);
  return i < 0 ? nullptr : entries_[static_cast<size_t>(i)].get();
}

TBuildItem* TBuildList::Items(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return entries_[static_cast<size_t>(index)].get();
}

void TBuildList::Remove(const std::string& name) {
  const int i = IndexOf(name);
  if (i >= 0) DeleteAt(i);
}

void TBuildList::DeleteAt(int index) {
  if (index < 0 || index >= Count()) return;
  entries_.erase(entries_.begin() + index);
}

bool TBuildList::InSiblingList(const std::string& name) const {
  return siblings_ && siblings_->count(name) > 0;
}

void TBuildList::Add(const std::string& name, int kind) {
  if (InSiblingList(name)) {
    Remove(name);
    return;
  }
  modified_ = true;
  bool added = false;
  TBuildItem* item = FindOrAdd(name, added);
  item->Date = FileDateNow();
  // Clears the mark set by MarkAllObsolete. Published is left alone for an entry that was there
  // before, so the list still knows that a published copy exists.
  item->Obsolete = false;
  item->Changed = true;
  item->System = kind != 0;
  item->Excluded = false;
  if (added) item->Published = false;
}

// An entry already listed keeps its Date and Changed flag, since the file was not written again.
// An unknown name goes through Add and so counts as changed.
void TBuildList::Keep(const std::string& name, int kind) {
  if (TBuildItem* item = Find(name)) {
    if (InSiblingList(name)) {
      Remove(name);
    } else {
      item->Obsolete = false;
      item->System = kind != 0;
    }
  } else if (!InSiblingList(name)) {
    Add(name, kind);
  }
}

int TBuildList::SetEntry(const std::string& name, std::int64_t date, bool excluded, bool system, bool published,
                         bool changed, bool obsolete) {
  if (InSiblingList(name)) return -1;
  bool added = false;
  TBuildItem* item = FindOrAdd(name, added);
  item->Date = date;
  item->Excluded = excluded;
  item->System = system;
  item->Published = published;
  item->Changed = changed;
  item->Obsolete = obsolete;
  // The index is valid only until the next insertion or removal, as both shift the entries behind
  // them.
  return IndexOf(name);
}

void TBuildList::MarkAllObsolete() {
  for (auto& e : entries_) e->Obsolete = true;
}

void TBuildList::MarkObsolete(const std::string& name) {
  if (TBuildItem* item = Find(name)) item->Obsolete = true;
}

bool TBuildList::IsObsolete(int index) const {
  const TBuildItem* item = Items(index);
  return item && item->Obsolete;
}

// An obsolete entry that was published has to stay, because it is the record that a published copy
// is still to be removed.
void TBuildList::Purge() {
  entries_.erase(
      std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->Obsolete && !e->Published; }),
      entries_.end());
}

void TBuildList::LoadSiblingLists(const std::string& webAppDir) {
  // Starts a new set, so names gathered earlier are dropped.
  siblings_ = std::make_unique<std::set<std::string, TTextLess>>();
  const std::string webApp = webAppDir.empty() ? PathOrganizer().GetWebAppDir() : PathAppendBackslash(webAppDir);
  if (webApp.empty()) return;
  if (FileExists(webApp + "@.pbl")) ReadFile(webApp + "@.pbl", true);
  const std::string own = PathStripBackslash(SubAppFolderPrefix());
  const QDir dir(ToQString(ToNativePath(webApp)));
  for (const QString& entry : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
    const std::string name = FromQString(entry);
    // The folder of the sub-application being built is skipped. Its own names would otherwise
    // count as sibling names, and Add would refuse them.
    if (name == ".svn" || SameText(name, own)) continue;
    const std::string list = webApp + name + "\\@.pbl";
    if (FileExists(list)) ReadFile(list, true);
  }
}

void TBuildList::DropSiblingEntries() {
  if (!siblings_) return;
  entries_.erase(
      std::remove_if(entries_.begin(), entries_.end(), [this](const auto& e) { return siblings_->count(e->Name) > 0; }),
      entries_.end());
}

}  // namespace qx
