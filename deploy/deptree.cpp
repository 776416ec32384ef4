/*
 * Keeps a record of what each page was built from and what it produced, and decides from file
 * dates whether a page must be built again. Items refer to each other by index in child and parent
 * lists; a deleted item keeps its slot, so indices hold until Save numbers the live ones anew.
 * Load takes the file lock and reads one item per line, a build adds dependencies or replays those
 * of unchanged pages, and Save releases the lock and writes the record. Outputs that enter or
 * leave the tree are reported to the build list, which decides what is undeployed.
 */
#include "deploy/deptree.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <unordered_map>

#include "compiler/compilesettings.h"
#include "deploy/copytasks.h"
#include "deploy/filedates.h"
#include "deploy/runstate.h"
#include "foundation/buildstate.h"
#include "foundation/eventlog.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "foundation/xmltext.h"
#include "model/element.h"
#include "model/libcash.h"
#include "model/libmaint.h"
#include "model/page.h"
#include "model/varpool.h"
#include "pagemodel/project.h"
#include "pagemodel/vpage.h"

namespace qx {

namespace {

// NewestInput gives up after this many visits within one IsOutOfDate call.
constexpr int kVisitLimit = 1000;

// A comma separates the fields of a record line and a newline ends it, so neither may appear in a
// name or value: "a,b" is written as "a$comma;b".
std::string Escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == ',')
      out += "$comma;";
    else if (c == '\n')
      out += "$newline;";
    else
      out += c;
  }
  return out;
}

// A "$" that starts neither escape is copied as it stands: "a$comma;b$x" gives "a,b$x".
std::string Unescape(const std::string& text) {
  // Most names hold no escape at all.
  size_t i = text.find('$');
  if (i == std::string::npos) return text;
  std::string out;
  out.reserve(text.size());
  out.append(text, 0, i);
  while (i < text.size()) {
    if (text[i] != '$') {
      out += text[i++];
    } else if (text.compare(i, 7, "$comma;") == 0) {
      out += ',';
      i += 7;
    } else if (text.compare(i, 9, "$newline;") == 0) {
      out += '\n';
      i += 9;
    } else {
      out += text[i++];
    }
  }
  return out;
}

// Used to compare variable values: SetValue rewrites line ends in the stored text, so a raw
// comparison could see a change where there is none.
std::string WithoutLineBreaks(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != '\r' && c != '\n') out += c;
  return out;
}

std::int64_t DateOfNotationFile(const std::string& name) {
  return FileDateOf(ResolveNotationPath(name, false));
}

// The date the definition cache holds for a file, and the file's own.
std::int64_t DefinitionFileDate(const std::string& name) {
  std::int64_t cached = 0;
  if (TLibCash* cash = LibCash())
    if (TBaseElement* element = cash->Find(name)) cached = FileDateOfMSecs(element->GetFileAge());
  return MaxFileDate(cached, DateOfNotationFile(name));
}

// Text that is empty or no number gives the default. Trimming matters because Save pads the kind
// with blanks to three places.
int ToIntOr(const std::string& text, int def) {
  std::int32_t v = 0;
  return TryReadInteger(Trim(text), v) ? v : def;
}

// Splits "a<--b" into its two parts; no "<--": all of it is the first.
void SplitReferrer(const std::string& text, std::string& left, std::string& right) {
  // Some callers pass the same string as text and as left, so SplitAtFirst must accept an output
  // that is also its input.
  SplitAtFirst(text, "<--", left, right);
}

}  // namespace

// --- TDepItem -----------------------------------------------------------------------------

TDepItem::TDepItem(TDepTree* tree, int index, int kind, std::string name)
    : tree_(tree), index_(index), kind_(kind), name_(std::move(name)) {}

// Returns a copy, so a caller can remove children while it walks the result.
std::vector<int> TDepItem::ChildIndices() const {
  return children_.Values();
}

std::vector<int> TDepItem::ParentIndices() const {
  return parents_.Values();
}

// In the two date fields 0 means not asked yet. The stored date uses an optional instead, because
// 0 can be a real result there.
void TDepItem::ClearCaches() {
  ownDateCache_ = 0;
  newestCache_ = 0;
  storedDateCache_.reset();
  reason_.clear();
}

// Both directions are kept in step: the parent list tells RemoveChild and DeleteItem when nothing
// needs an item any more.
void TDepItem::Link(TDepItem* child) {
  children_.Add(child->index_);
  child->parents_.Add(index_);
}

// Finds or creates the item under a normalized name and links it below this one. Null means that
// nothing was recorded: the name came out empty, as NormalizeLink answers for links it does not
// follow, or this item is deleted.
TDepItem* TDepItem::AddDependency(int kind, const std::string& name) {
  std::string key = name;
  // Anchors are stored under the name of their owner: "#top" on ":\shop\home" becomes
  // ":\shop\home#top", the form in which CheckBrokenLinks looks for them.
  if (kind == dkAnchor) key = name_ + name;
  if (kind == dkLink) key = NormalizeLink(name);
  if (key.empty() || deleted_) return nullptr;
  TDepItem* item = tree_->FindOrAdd(kind, key);
  // An item is not linked to itself, since it would then be its own input and its own parent.
  if (item == this) return item;
  Link(item);
  // A folder copy is recorded and also queued at once. Its name has the form
  // "pattern::source::target<--referrer", which ReplayUnchanged takes apart in the same way.
  if (kind == dkFolderCopy) {
    std::string patternPath, rest, sourceFolder, targetFolder, referrer;
    SplitAtFirst(key, "::", patternPath, rest);
    SplitAtFirst(rest, "::", sourceFolder, targetFolder);
    SplitReferrer(targetFolder, targetFolder, referrer);
    AddFolderCopyTasks(patternPath, sourceFolder, targetFolder);
  }
  return item;
}

// Turns each line end into a single "\n", the one form Escape can encode: "a\r\nb\rc" becomes
// "a\nb\nc". The stored date is read from this text, so its cache goes too.
void TDepItem::SetValue(const std::string& text) {
  std::string v;
  v.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      v += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      v += text[i];
    }
  }
  value_ = std::move(v);
  storedDateCache_.reset();
}

void TDepItem::RecordBuilt() {
  if (TBuildList* list = tree_->BuildList()) list->Add(name_, 0);
}

// An item that still has another parent survives; the last parent to let go deletes it.
void TDepItem::RemoveChild(TDepItem* item) {
  if (!item) return;
  children_.Remove(item->index_);
  item->parents_.Remove(index_);
  if (item->parents_.IsEmpty()) tree_->DeleteItem(item);
}

// With keep false the listed kinds are removed, with keep true the others are. Removing one child
// may delete a later one as well, so each index is checked again before use.
void TDepItem::RemoveChildren(std::initializer_list<int> kinds, bool keep) {
  for (int index : ChildIndices()) {
    TDepItem* child = tree_->LiveItem(index);
    if (!child) continue;
    bool listed = false;
    for (int k : kinds) listed = listed || k == child->kind_;
    if (listed != keep) RemoveChild(child);
  }
}

// The date of the file behind this item: -1 when the file is missing, 0 for a kind that has no
// date. Since 0 also marks an empty cache, only other results are remembered.
std::int64_t TDepItem::OwnDate() {
  if (ownDateCache_ != 0) return ownDateCache_;
  std::int64_t d = 0;
  switch (kind_) {
    case dkPage: {
      // The page's output is mostly also one of its output items: its date
      // is asked once for both.
      for (int index : ChildIndices()) {
        TDepItem* child = tree_->LiveItem(index);
        if (child && child->kind_ == dkOutput && child->name_ == value_) {
          d = child->OwnDate();
          break;
        }
      }
      // No output child carries the page's output name, so the file itself is asked.
      if (d == 0) d = FileDateOf(tree_->Folder() + value_);
      break;
    }
    case dkPageFile: d = DefinitionFileDate(name_); break;
    case dkOutput: d = FileDateOf(tree_->Folder() + name_); break;
    case dkInputFile: d = DateOfNotationFile(name_); break;
    case dkAbsoluteFile: d = FileDateOf(name_); break;
    case dkVariableRead:
      // A variable changes nothing cached: it is asked afresh every time.
      return WithoutLineBreaks(VarPool().GetVariable(name_)) != WithoutLineBreaks(value_) ? FileDateNow() : 0;
    default: break;
  }
  ownDateCache_ = d;
  return d;
}

// Finds the newest date among this item and its inputs, following page files through their own
// inputs. For a page the result starts with the date of its output, so it exceeds that date only
// if some input is newer.
std::int64_t TDepItem::NewestInput() {
  const std::string& language = BuildRun().CurrentLanguage;
  // The result depends on the current language through the template alternates below, so it is
  // cached and reused only while no language is set.
  if (newestCache_ != 0 && language.empty()) return newestCache_;
  // The count runs across the whole recursion. Past the limit the answer is the present time,
  // which leads to a rebuild rather than a stale page and also ends a cycle of page files.
  if (++tree_->VisitBudget() > kVisitLimit) return FileDateNow();
  std::int64_t result = OwnDate();
  for (int index : ChildIndices()) {
    TDepItem* child = tree_->LiveItem(index);
    if (!child) continue;
    std::int64_t d = 0;
    bool counts = true;
    switch (child->kind_) {
      case dkPageFile:
        d = child->NewestInput();
        if (!language.empty() && StartsWithText(child->name_, ":\\") &&
            SameText(ExtractFileExt(child->name_), ".qxst")) {
          // The site template's alternate of the language counts too. One that
          // does not exist is no input (not a file changed just now).
          const std::string rest = child->name_.substr(2);
          // For ":\shop\main.qxst" and the language "de", rest is "shop\main.qxst", folder is
          // "shop" and the alternate is ":\shop\_.de.qxpa".
          const std::string folder = TextBefore(rest, "\\");
          const std::string alternate = ":\\" + folder + "\\_." + language + ".qxpa";
          const std::int64_t a = DateOfNotationFile(alternate);
          if (a != -1) d = MaxFileDate(d, DefinitionFileDate(alternate));
        }
        break;
      case dkOutput:
      case dkInputFile:
      case dkAbsoluteFile:
      case dkVariableRead: d = child->OwnDate(); break;
      // Links, anchors, copies and other kinds do not make a page out of date.
      default: counts = false; break;
    }
    if (!counts) continue;
    const std::int64_t before = result;
    result = MaxFileDate(result, d);
    // Recorded only when the date moved, so the reason is the input that set the final maximum. A
    // page file passes on its own reason, which names the file deeper down.
    if (result != before) reason_ = child->ReasonName();
  }
  if (language.empty()) newestCache_ = result;
  return result;
}

// A missing output is always out of date; an output exactly as old as its newest input is not. The
// visit count starts again here, so each question gets the full limit.
bool TDepItem::IsOutOfDate() {
  tree_->VisitBudget() = 0;
  const std::int64_t own = OwnDate();
  return own == -1 || own < NewestInput();
}

// A narrower question than NewestInput: absolute files and variables directly below this item
// count, page files do not, and nothing is followed further down.
std::int64_t TDepItem::NewestPreviewOrVariable() {
  std::int64_t result = OwnDate();
  for (int index : ChildIndices()) {
    TDepItem* child = tree_->LiveItem(index);
    if (!child) continue;
    if (child->kind_ == dkAbsoluteFile) result = MaxFileDate(result, child->OwnDate());
    if (child->kind_ == dkVariableRead && child->OwnDate() != 0) result = FileDateNow();
  }
  return result;
}

bool TDepItem::PreviewOrVariableNewer() {
  return OwnDate() < NewestPreviewOrVariable();
}

// Reads the number after "#" in the value and shifts it by the tree's time offset, so that it
// compares with file dates as they are now. Text that is no number counts as 1.
std::int64_t TDepItem::StoredDate() {
  if (storedDateCache_) return *storedDateCache_;
  const std::string text = TextAfterFirst(value_, "#", value_);
  const std::int64_t d = static_cast<std::int64_t>(ToIntOr(text, 1)) - tree_->TimeOffset();
  storedDateCache_ = d;
  return d;
}

bool TDepItem::StoredDateNear(std::int64_t date) {
  // Allows a difference of one either way: 100 and 101 match, 100 and 102 do not.
  return std::llabs(StoredDate() - date) < 2;
}

// A page's own name has no extension, so the one of its definition file is added.
std::string TDepItem::ReasonName() const {
  if (!reason_.empty()) return reason_;
  if (kind_ == dkPage) return name_ + ".qxpa";
  return name_;
}

// Does for a page that is not compiled again what compiling it would have done: its outputs stay
// in the build list, its copies are queued and its variables are set. Without this its outputs
// would not be confirmed and later pages would miss its variables.
void TDepItem::ReplayUnchanged() {
  TBuildList* list = tree_->BuildList();
  for (int index : ChildIndices()) {
    TDepItem* child = tree_->LiveItem(index);
    if (!child) continue;
    switch (child->kind_) {
      case dkOutput:
        if (list) list->Keep(child->name_, 0);
        break;
      case dkCopiedFile: {
        std::string target, referrer;
        SplitReferrer(child->name_, target, referrer);
        // The library no longer deploys this target, so the record is dropped as well and the next
        // Save leaves it out.
        if (LibMaintainer().IsUndeployed(target)) {
          RemoveChild(child);
          break;
        }
        if (list) list->Keep(target, 0);
        AddCopyTaskFromDependency(child->value_, target, referrer);
        break;
      }
      case dkFolderCopy: {
        std::string patternPath, rest, sourceFolder, targetFolder, referrer;
        SplitAtFirst(child->name_, "::", patternPath, rest);
        SplitAtFirst(rest, "::", sourceFolder, targetFolder);
        SplitReferrer(targetFolder, targetFolder, referrer);
        AddFolderCopyTasks(patternPath, sourceFolder, targetFolder);
        break;
      }
      case dkVariableWrite: {
        // Index 1 is the host item; its variables that start with "s:" are not set again.
        if (index_ == 1 && StartsWithText(child->name_, "s:")) break;
        // The first character of the value holds the source and the rest is the variable's text:
        // "pabc" sets "abc" with source 'p'. An empty value sets an empty text with a blank as
        // source.
        const char source = child->value_.empty() ? ' ' : child->value_[0];
        VarPool().SetVariable(child->name_, child->value_.empty() ? std::string() : child->value_.substr(1), source);
        break;
      }
      default: break;
    }
  }
}

// Queues every matching file below a source folder, keeping the folder structure. The folder part
// of the pattern applies at both ends: "img\*.png" from "src" to "out" copies from "src\img\" to
// "out\img\".
void TDepItem::AddFolderCopyTasks(const std::string& patternPath, const std::string& sourceFolder,
                                  const std::string& targetFolder) {
  std::string folderPart, pattern;
  SplitAtLast(patternPath, "\\", folderPart, pattern);
  // Without a backslash the whole text is the pattern, whichever part the split put it in.
  if (patternPath.find('\\') == std::string::npos) {
    folderPart.clear();
    pattern = patternPath;
  }
  const std::string src = PathAppendBackslash(PathAppendBackslash(sourceFolder) + folderPart);
  const std::string dst =
      PathAppendBackslash((targetFolder.empty() ? std::string() : PathAppendBackslash(targetFolder)) + folderPart);
  try {
    // Folder names come from page values: the walk stays inside the folder it starts from.
    std::function<void(const std::string&, const std::string&, const std::string&)> walk =
        [&](const std::string& s, const std::string& d, const std::string& patterns) {
          const std::string abs = ResolveNotationPath(s, false);
          QDir dir(ToQString(ToNativePath(abs)));
          // A folder that does not exist adds nothing and is no error.
          if (!dir.exists()) return;
          QStringList masks;
          // Several masks may be joined by "|", as in "*.js|*.css". When none is left, Qt lists
          // files without a name filter.
          for (const std::string& p : SplitAndTrim(patterns, '|'))
            if (!p.empty()) masks << ToQString(p);
          for (const QString& f : dir.entryList(masks, QDir::Files | QDir::Hidden, QDir::Name)) {
            const std::string name = FromQString(f);
            if (name == ".svn") continue;
            AddCopyTaskForFile(name, s, d, ckSystem);
          }
          // Subfolders are entered whatever their names; the masks choose files at each level.
          for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
            const std::string name = FromQString(sub);
            if (name == ".svn") continue;
            walk(s + name + "\\", d + name + "\\", pattern);
          }
        };
    walk(src, dst, pattern);
  } catch (const std::exception& e) {
    // The error is logged and the build goes on; tasks queued before it stay on the list.
    GetEventHandler()->AddEvent(e.what(), 2);
  }
}

// Brings a link into the form the tree stores. On the page ":\shop\docs\home.qxpa" and without the
// client framework, "intro#top<--x" becomes ":\shop\docs\intro.html#top<--x". An empty answer
// means that the link is not recorded.
std::string TDepItem::NormalizeLink(const std::string& link) const {
  if (link.empty()) return {};
  std::string target, referrer;
  SplitReferrer(link, target, referrer);
  std::string anchor;
  if (const size_t hash = target.find('#'); hash != std::string::npos) {
    anchor = target.substr(hash);
    target.erase(hash);
  }
  // The query does not change which file is meant, so it is cut off; the anchor was set aside
  // before.
  if (const size_t query = target.find('?'); query != std::string::npos) target.erase(query);
  if (ContainsMacroCall(target) || target.find('/') != std::string::npos) return {};
  const std::string ext = ExtractFileExt(target);
  // A bare file name is not followed: "photo.png" ends here, while "img\photo.png" goes on.
  if (!ext.empty() && target.find('\\') == std::string::npos) return {};
  if (!target.empty() && ext.empty() && !CompileSettings().UseClientFramework) target += ".html";
  if (!target.empty() && !StartsWithText(target, ":\\")) {
    if (target[0] == '\\') {
      // A leading backslash means the root of the current site: "\docs\a.html" in the site "shop"
      // becomes ":\shop\docs\a.html".
      target = ":\\" + CurrentSiteName().value_or(std::string()) + target;
    } else {
      // A language alternate lies in its page's variant folder but links from its page's place.
      std::string page = BuildRun().CompilingPageFile;
      // From ":\shop\home\_.de.qxpa" this leaves ":\shop\home", so the link is resolved from
      // ":\shop\".
      if (const size_t variant = page.find("\\_."); variant != std::string::npos) page.erase(variant);
      target = NormalizePath(ExtractFilePath(page) + target);
    }
  }
  // A link with nothing but an anchor or a query points to the page itself.
  if (target.empty()) target = name_;
  return target + anchor + "<--" + referrer;
}

// --- TDepTree -----------------------------------------------------------------------------

TDepTree::TDepTree(const std::string& webAppFolder, TBuildList* buildList)
    : fileName_(webAppFolder + SubAppFolderPrefix() + "@.dep"), folder_(webAppFolder), buildList_(buildList) {
  // Gives a usable tree with its host item even if Load is never called or fails to get the lock.
  Reset();
  PathCreateFolderTree(ExtractFilePath(fileName_));
  const QString native = ToQString(ToNativePath(fileName_));
  if (!QFile::exists(native)) {
    // Lock opens the file without creating it, so one must exist. The value 0 in the host line
    // tells Load that no time is recorded yet.
    QSaveFile f(native);
    if (f.open(QIODevice::WriteOnly)) {
      f.write("100,host,0,\r\n");
      f.commit();
    }
  }
}

TDepTree::~TDepTree() {
  Unlock();
}

// Does not wait: when another run holds the lock the answer is false at once. Asking again while
// it is held succeeds and is not counted, so a single Unlock releases it.
bool TDepTree::Lock() {
  if (fileHandle_ >= 0) return true;
  const std::string native = ToNativePath(fileName_);
  // O_CLOEXEC keeps programs started by the build from inheriting the descriptor, which would hold
  // the lock after Unlock.
  const int fd = ::open(native.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  // A run writes the file: it keeps every other run off it, in this process and in others.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  fileHandle_ = fd;
  return true;
}

void TDepTree::Unlock() {
  if (fileHandle_ < 0) return;
  ::close(fileHandle_);
  fileHandle_ = -1;
}

// Integer division puts ten neighbouring kinds into one group with common names: 41 and 42 would
// both give "4". A lookup by one kind can therefore answer an item stored under another kind of
// its group.
std::string TDepTree::Key(int kind, const std::string& name) {
  // Names match case-blind: the key holds them folded.
  std::string key = std::to_string(kind / 10);
  key.reserve(key.size() + name.size());
  for (const char c : name) key.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  return key;
}

// Slot 0 holds a placeholder, so real items start at 1 and the first one added is the host. Its
// key starts with a blank, so it cannot meet a key made by Key.
void TDepTree::ClearItems() {
  items_.clear();
  lookup_.clear();
  items_.push_back(std::make_unique<TDepItem>(this, 0, 0, " "));
  lookup_[" "] = 0;
}

void TDepTree::Reset() {
  ClearItems();
  TDepItem* host = AddItem(dkHost, "host");
  host->value_ = "0";
}

// Appends without looking for an item of the same name; FindOrAdd does that. Load depends on this,
// since each line must take the next index for the child numbers to fit. Items are held by
// pointer, so their addresses stay valid when the vector grows.
TDepItem* TDepTree::AddItem(int kind, const std::string& name) {
  const int index = Count();
  items_.push_back(std::make_unique<TDepItem>(this, index, kind, name));
  lookup_[Key(kind, name)] = index;
  return items_.back().get();
}

// Needs the lock and answers false without it, leaving the tree as it was. A line that cannot be
// split also gives false, but the items read up to there stay in the tree.
bool TDepTree::Load() {
  if (!Lock()) return false;
  ClearItems();
  std::string name = fileName_;
  // Searches again from the same position after each erase, so a longer run of backslashes also
  // shrinks to one.
  for (size_t p = name.find("\\\\"); p != std::string::npos; p = name.find("\\\\", p)) name.erase(p, 1);
  QFile f(ToQString(ToNativePath(name)));
  bool ok = f.open(QIODevice::ReadOnly);
  std::string text;
  if (ok) {
    const QByteArray bytes = f.readAll();
    text = TextFileBytesToUtf8(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
  }
  {
    // One item per line: the lists grow once.
    const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 2;
    items_.reserve(lines);
    lookup_.reserve(lines);
  }
  for (size_t start = 0; ok && start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t c1 = line.find(',');
    // A missing comma carries npos on to c3, so a single test finds any line with fewer than
    // three. Commas inside names and values are escaped and cannot be mistaken for separators.
    const size_t c2 = c1 == std::string::npos ? c1 : line.find(',', c1 + 1);
    const size_t c3 = c2 == std::string::npos ? c2 : line.find(',', c2 + 1);
    if (c3 == std::string::npos) {
      ok = false;
      break;
    }
    const int kind = ToIntOr(line.substr(0, c1), -1);
    TDepItem* item = AddItem(kind, Unescape(line.substr(c1 + 1, c2 - c1 - 1)));
    item->value_ = Unescape(line.substr(c2 + 1, c3 - c2 - 1));
    item->children_.SetText(line.substr(c3 + 1));
    // Save stores the time of writing in the host's value. Comparing it with the file's date shows
    // whether the dates have shifted since: stored 1000 and actual 996 differ by less than 9 and
    // give 0, while stored 5000 and actual 1400 give an offset of 3600, which StoredDate
    // subtracts.
    if (kind == dkHost && item->value_ != "0") {
      const std::int64_t stored = ToIntOr(item->value_, 0);
      const std::int64_t actual = FileDateOf(name);
      timeOffset_ = std::llabs(stored - actual) < 9 ? 0 : stored - actual;
    }
  }
  if (Count() < 2) {
    // A file without its host line still gives a tree to record into.
    TDepItem* host = AddItem(dkHost, "host");
    host->value_ = "0";
  }
  // A second pass, because a child may stand on a later line than its parent. It drops numbers
  // without an item and references to itself, and rebuilds the parent lists, which the file does
  // not hold.
  for (const auto& item : items_) {
    if (!item || item->index_ == 0) continue;
    TIntList valid;
    for (int child : item->ChildIndices()) {
      TDepItem* c = LiveItem(child);
      if (!c || c == item.get()) continue;
      valid.Add(child);
      c->parents_.Add(item->index_);
    }
    item->children_ = std::move(valid);
  }
  return ok;
}

bool TDepTree::Save() {
  if (Count() <= 1) return true;
  // Line numbers of the live items, counted from the host.
  std::vector<int> line(items_.size(), 0);
  int next = 0;
  for (size_t i = 1; i < items_.size(); ++i)
    if (!items_[i]->deleted_) line[i] = ++next;
  std::string text;
  for (size_t i = 1; i < items_.size(); ++i) {
    TDepItem& item = *items_[i];
    if (item.deleted_) continue;
    std::string children;
    for (int child : item.ChildIndices())
      if (child > 0 && child < Count() && line[static_cast<size_t>(child)] > 0)
        children += std::to_string(line[static_cast<size_t>(child)]) + " ";
    // The host line gets a fresh time instead of its value, slightly ahead because the file is
    // written a little later. Load works out the time offset from it.
    const std::string value = i == 1 && item.kind_ == dkHost ? std::to_string(FileDateNow() + 2) : item.value_;
    char kind[16];
    std::snprintf(kind, sizeof kind, "%3d", item.kind_);
    text += std::string(kind) + "," + Escape(item.name_) + "," + Escape(value) + "," + children + "\r\n";
  }
  // The text is complete by now. The descriptor belongs to the file that the commit below
  // replaces, so the lock ends here, and a later Load has to take it again.
  Unlock();
  // The compiled files this record lists were written without a flush each;
  // they reach the disk before the record that calls them built.
  const std::string folder = ExtractFilePath(fileName_);
  // A failed flush is logged, but the record is still written.
  if (!FlushGeneratedFiles(folder.empty() ? std::string(".") : folder))
    GetEventHandler()->AddEvent("Cannot flush the built files before writing \"" + ToDisplayPath(fileName_) + "\"", 2);
  // QSaveFile writes beside the old file and replaces it on commit, so a failure leaves the
  // earlier record whole.
  QSaveFile f(ToQString(ToNativePath(fileName_)));
  if (!f.open(QIODevice::WriteOnly)) {
    GetEventHandler()->AddEvent("Cannot write \"" + ToDisplayPath(fileName_) + "\"", 2);
    return false;
  }
  f.write(text.data(), static_cast<qint64>(text.size()));
  // An error in the write above shows up here too, since commit fails after a failed write.
  if (f.commit()) return true;
  GetEventHandler()->AddEvent("Cannot write \"" + ToDisplayPath(fileName_) + "\"", 2);
  return false;
}

// Also answers deleted items and the placeholder in slot 0; LiveItem leaves out both.
TDepItem* TDepTree::Items(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return items_[static_cast<size_t>(index)].get();
}

TDepItem* TDepTree::LiveItem(int index) const {
  if (index <= 0 || index >= Count()) return nullptr;
  TDepItem* item = items_[static_cast<size_t>(index)].get();
  return item->deleted_ ? nullptr : item;
}

TDepItem* TDepTree::Find(int kind, const std::string& name) const {
  const auto it = lookup_.find(Key(kind, name));
  if (it == lookup_.end()) return nullptr;
  // Deleted items stay in the lookup, so that FindOrAdd can revive them; LiveItem hides them here.
  return LiveItem(it->second);
}

TDepItem* TDepTree::FindOrAdd(int kind, const std::string& name) {
  TDepItem* item = nullptr;
  const auto it = lookup_.find(Key(kind, name));
  if (it != lookup_.end() && it->second > 0) {
    item = items_[static_cast<size_t>(it->second)].get();
    // A deleted item comes back in its old slot, so its index stays the same. It returns without
    // links or cached dates, but keeps its value until SetValue replaces it.
    if (item->deleted_) {
      item->deleted_ = false;
      item->children_ = TIntList();
      item->parents_ = TIntList();
      item->ClearCaches();
    }
  } else {
    item = AddItem(kind, name);
  }
  // Asking for an output confirms it in the build list, which also covers one that DeleteItem
  // marked obsolete earlier in the run.
  if (kind == dkOutput && buildList_) buildList_->Keep(name, 0);
  return item;
}

void TDepTree::DeleteItem(TDepItem* item) {
  // The placeholder and the host are never deleted.
  if (!item || item->deleted_ || item->index_ <= 1) return;
  // Marked first, so that a cycle of references ends here.
  item->deleted_ = true;
  for (int index : item->ChildIndices()) {
    TDepItem* child = LiveItem(index);
    if (!child) continue;
    child->parents_.Remove(item->index_);
    // Children that nothing else lists go along, down through the tree.
    if (child->parents_.IsEmpty()) DeleteItem(child);
  }
  // Leads to the removal of the file itself, when UndeployObsoleteFiles works through the list.
  if (item->kind_ == dkOutput && buildList_) buildList_->MarkObsolete(item->name_);
  item->children_ = TIntList();
  item->parents_ = TIntList();
  item->ClearCaches();
}

// --- routines over the tree ---------------------------------------------------------------

void RecordElementDefinitions(TDepItem* item, TBaseElement* element) {
  // Walks an element, its bases and its children, and records each definition file as an input
  // below the file that uses it. NewestInput follows the chain built here.
  if (!item || !element) return;
  const std::string file = element->GetFileName();
  // Takes site paths and paths with one leading backslash, but not those with two. Files in a
  // variant folder are left out, as is the file the item already stands for.
  if ((StartsWithText(file, ":\\") || (StartsWithText(file, "\\") && !StartsWithText(file, "\\\\"))) &&
      !SameText(file, item->Name()) && file.find("\\_.") == std::string::npos) {
    // What follows hangs below this definition instead of the page, so a change in a nested file
    // reaches the page through it.
    if (TDepItem* definition = item->AddDependency(dkPageFile, file)) item = definition;
  }
  if (TBaseElement* base = element->GetBase())
    if (base->GetBase()) RecordElementDefinitions(item, base);
  TElementList& children = element->Children();
  for (int i = 0; i < children.Count(); ++i) RecordElementDefinitions(item, children.GetElement(i));
}

namespace {

using TPageFinder = std::function<TEPage*(const TEPageList& list, const std::string& name)>;

TEPage* ResolvePageKeyWith(const std::string& key, const TProject& project, const TPageFilter& shouldBuild,
                           const TPageFinder& find) {
  // Follows a key such as ":\shop\docs\home" from the site down through its subpages. The search
  // within a list is passed in, so that single lookups and the pruning walk share these rules.
  if (!StartsWithText(key, ":\\")) return nullptr;
  std::vector<std::string> segments;
  TItemParser parser(key.substr(2), '\\');
  while (!parser.Eof()) segments.push_back(parser.Next());
  if (segments.empty()) return nullptr;
  TProjectSite* site = project.Sites().FindByName(segments[0]);
  if (!site) return nullptr;
  TEPage* result = site;
  for (size_t i = 1; i < segments.size() && result; ++i) {
    const std::string& segment = segments[i];
    // The ending of the whole key decides here, not the segment: such a key means the site's data
    // source page, wherever it seems to lie.
    if (EndsWithText(key, "_qxdp")) {
      result = site->GetDataSourcePage();
      break;
    }
    // The segment "_.de" asks the page reached so far for its alternate "de"; an element that is
    // no TVPage has none, and the search ends with null.
    if (StartsWithText(segment, "_.")) {
      auto* page = dynamic_cast<TVPage*>(result);
      result = page ? page->Alternates().FindPage(segment.substr(2)) : nullptr;
    } else {
      result = find(result->SubPages(), segment);
    }
  }
  // A key that leads only to the site names no page. A page the filter refuses counts as not
  // found, so PruneRemovedPages removes it too.
  if (!result || result == site) return nullptr;
  if (shouldBuild && !shouldBuild(result)) return nullptr;
  return result;
}

// The pages of the lists that one pruning walk asks, by name. A site holds
// thousands of pages, and every page item of the tree asks its site's list:
// a search from the end of the list for each would cost the square of the
// pages. The index answers as the list's own search does (the last page of
// the name, case-blind when the list ignores case); a short list, or one that
// changed since it was indexed, is searched as before.
class TPageNameIndex {
public:
  TEPage* Find(const TEPageList& list, const std::string& name) {
    if (list.Count() < kIndexFrom || name.empty() || list.IsClearing() || list.IsDestroying()) return list.Find(name);
    Entry& entry = lists_[&list];
    // A new entry starts with the count -1, so it is filled on first use, and a list that grew or
    // shrank is indexed again.
    if (entry.Count != list.Count()) {
      entry.Count = list.Count();
      entry.Nodes.clear();
      for (int i = 0; i < list.Count(); ++i)
        if (TOMNode* node = list.TOMNodeList::GetItem(i)) entry.Nodes[Key(list, node->GetName())] = node;
    }
    const auto it = entry.Nodes.find(Key(list, name));
    return it == entry.Nodes.end() ? nullptr : NodeCast<TEPage>(it->second);
  }

private:
  static constexpr int kIndexFrom = 32;
  struct Entry {
    int Count = -1;
    std::unordered_map<std::string, TOMNode*> Nodes;
  };
  static std::string Key(const TEPageList& list, const std::string& name) {
    return list.IgnoreCase() ? LowerCase(name) : name;
  }
  std::unordered_map<const TEPageList*, Entry> lists_;
};

}  // namespace

// Searches the lists directly, since an index would not pay for a single key.
TEPage* ResolvePageKey(const std::string& key, const TProject& project, const TPageFilter& shouldBuild) {
  return ResolvePageKeyWith(key, project, shouldBuild,
                            [](const TEPageList& list, const std::string& name) { return list.Find(name); });
}

// Removes pages that the project no longer has or the filter refuses, together with items only
// they needed. Outputs among these become obsolete in the build list.
void PruneRemovedPages(TDepTree& tree, const TProject& project, const TPageFilter& shouldBuild) {
  TDepItem* host = tree.Host();
  if (!host) return;
  TPageNameIndex index;
  const TPageFinder find = [&index](const TEPageList& list, const std::string& name) { return index.Find(list, name); };
  const auto resolves = [&](const std::string& key) {
    return ResolvePageKeyWith(key, project, shouldBuild, find) != nullptr;
  };
  // One removal can delete further items, so the walk starts over after each and ends with a pass
  // that changes nothing.
  for (bool changed = true; changed;) {
    changed = false;
    for (int i = 1; i < tree.Count() && !changed; ++i) {
      TDepItem* item = tree.LiveItem(i);
      if (!item || item->Kind() != dkPage) continue;
      if (!resolves(item->Name())) {
        // The host lets go first, which is enough to delete a page that has no other parent.
        host->RemoveChild(item);
        // An item that something else still lists stays until its last parent lets go.
        if (!item->Deleted()) tree.DeleteItem(item);
        changed = true;
        break;
      }
      for (int index : item->ChildIndices()) {
        TDepItem* child = tree.LiveItem(index);
        if (child && child->Kind() == dkPage && !resolves(child->Name())) {
          item->RemoveChild(child);
          changed = true;
          // Leaves only the loop over the children; the changed flag then ends the outer loop as
          // well.
          break;
        }
      }
    }
  }
}

}  // namespace qx
