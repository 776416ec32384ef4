#include "uikit/filefinder.h"

#include <dirent.h>
#include <sys/stat.h>

#include <QDate>
#include <QDateTime>
#include <algorithm>
#include <memory>

#include "foundation/eventlog.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/strutils.h"

namespace qx {

namespace {

// Wildcard match as the directory search does it: without case, "*" for any
// run and "?" for one character; a mask ending in ".*" also takes names
// without an extension ("*.*" takes every name).
bool MatchMask(std::string_view name, std::string_view mask) {
  const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
  std::size_t n = 0, m = 0, starM = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || lower(mask[m]) == lower(name[n]))) {
      ++n;
      ++m;
    } else if (m < mask.size() && mask[m] == '*') {
      starM = m++;
      starN = n;
    } else if (starM != std::string_view::npos) {
      m = starM + 1;
      n = ++starN;
    } else {
      break;
    }
  }
  if (n == name.size()) {
    while (m < mask.size() && mask[m] == '*') ++m;
    if (m == mask.size()) return true;
  }
  if (mask.size() >= 2 && mask.substr(mask.size() - 2) == ".*") return MatchMask(name, mask.substr(0, mask.size() - 2));
  return false;
}

// The attribute word of an entry on this file system: read-only when the
// owner may not write, hidden for a name that starts with a dot, system for
// anything that is neither a file nor a folder. Files carry no archive bit.
std::uint16_t AttributesOf(const std::string& name, const struct stat& st) {
  std::uint16_t a = 0;
  if (S_ISDIR(st.st_mode))
    a |= faDirectory;
  else if (!S_ISREG(st.st_mode))
    a |= faSysFile;
  if (!(st.st_mode & S_IWUSR)) a |= faReadOnly;
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") a |= faHidden;
  return a;
}

// Last write in local time, cut to the two seconds of a DOS date-time.
TDateTime DosTimeOf(const struct stat& st) {
  const QDateTime t = QDateTime::fromSecsSinceEpoch(st.st_mtime);
  static const QDate epoch(1899, 12, 30);
  const QTime time = t.time();
  const int seconds = time.hour() * 3600 + time.minute() * 60 + (time.second() & ~1);
  return static_cast<double>(epoch.daysTo(t.date())) + seconds / 86400.0;
}

struct TEntry {
  std::string name;
  std::uint16_t attr = 0;
  bool realFolder = false;  // a folder that is no link, safe to walk into
  struct stat st {};
};

// The entries of a folder in file-system order, filtered by mask and by the
// search's rule: hidden, system, volume and folder entries only when the
// attribute mask holds that bit. Stops early when Stopped answers true.
template <class Each>
void ListFolder(const std::string& folder, const std::string& mask, std::uint16_t attrMask, Each each) {
  const std::string native = ToNativePath(folder);
  std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(native.c_str()), closedir);
  if (!dir) return;
  const std::uint16_t exclude = ~attrMask & (faHidden | faSysFile | faVolumeID | faDirectory);
  while (dirent* d = readdir(dir.get())) {
    TEntry e;
    e.name = d->d_name;
    if (!MatchMask(e.name, mask)) continue;
    const std::string full = native + (native.empty() || native.back() == '/' ? "" : "/") + e.name;
    struct stat lst {};
    if (stat(full.c_str(), &e.st) != 0) continue;
    e.realFolder = lstat(full.c_str(), &lst) == 0 && S_ISDIR(lst.st_mode);
    e.attr = AttributesOf(e.name, e.st);
    if (e.attr & exclude) continue;
    if (!each(e)) return;
  }
}

}  // namespace

std::uint16_t FileAttrMask(TEFileType types) {
  std::uint16_t mask = 0;
  if (types.Has(eftReadOnly)) mask |= faReadOnly;
  if (types.Has(eftHidden)) mask |= faHidden;
  if (types.Has(eftSystem)) mask |= faSysFile;
  if (types.Has(eftVolumeID)) mask |= faVolumeID;
  if (types.Has(eftDirectory)) mask |= faDirectory;
  if (types.Has(eftArchive)) mask |= faArchive;
  return mask;
}

// --- TNotifyStringList ----------------------------------------------------------

int TNotifyStringList::IndexOf(const std::string& s) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (SameText(items_[i], s)) return static_cast<int>(i);
  return -1;
}

void TNotifyStringList::Add(const std::string& s) {
  items_.push_back(s);
  changed();
}

void TNotifyStringList::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  items_.erase(items_.begin() + index);
  changed();
}

void TNotifyStringList::Clear() {
  if (items_.empty()) return;
  items_.clear();
  changed();
}

void TNotifyStringList::Assign(const std::vector<std::string>& items) {
  items_ = items;
  changed();
}

// --- TEFileFinder ---------------------------------------------------------------

TEFileFinder::TEFileFinder(QObject* owner) : QObject(owner) {
  exclusions_.OnChange = [this] { changed(); };
}

TEFileFinder::~TEFileFinder() {
  Stop();
  // Late notifications of a worker still winding down find no finder.
  for (TEFileFindThread* w : workers_) {
    w->finder_.store(nullptr);
    disconnect(w, nullptr, this, nullptr);
  }
  exclusions_.OnChange = nullptr;
}

void TEFileFinder::SetPath(const std::string& v) {
  if (v == path_) return;
  path_ = v;
  changed();
}

void TEFileFinder::SetMasks(const std::string& v) {
  if (v == masks_) return;
  masks_ = v;
  changed();
}

void TEFileFinder::SetTypes(TEFileType v) {
  if (v == types_) return;
  types_ = v;
  changed();
}

void TEFileFinder::SetRecursive(bool v) {
  if (v == recursive_) return;
  recursive_ = v;
  changed();
}

void TEFileFinder::SetSuspended(bool v) {
  if (v == suspended_) return;
  suspended_ = v;
  if (v) Stop();
}

void TEFileFinder::Start() {
  if (suspended_ || worker_) return;
  busy_ = true;
  Results.clear();
  if (OnSearchStarting) OnSearchStarting(this);
  if (!PathFolderExists(path_)) {
    busy_ = false;
    if (OnSearchFinished) OnSearchFinished(this);
    return;
  }
  TEFileFindThread::TSearch search;
  search.path = path_;
  search.masks = Trim(masks_).empty() ? "*.*" : masks_;
  search.recursive = recursive_;
  search.attrMask = FileAttrMask(types_);
  search.exclusions = exclusions_.Strings();
  search.number = ++starts_;
  if (OnSearchStarted) OnSearchStarted(this);
  auto* worker = new TEFileFindThread(this, std::move(search));
  connect(
      worker, &QThread::finished, this, [this, worker] { searchDone(worker); }, Qt::QueuedConnection);
  connect(worker, &QThread::finished, worker, &QObject::deleteLater, Qt::QueuedConnection);
  worker_ = worker;
  workers_.push_back(worker);
  worker->start();
}

void TEFileFinder::Stop() {
  if (worker_) {
    worker_->requestInterruption();
    worker_ = nullptr;
  }
  busy_ = false;
}

void TEFileFinder::changed() {
  Stop();
  if (OnChange) OnChange(this);
}

void TEFileFinder::searchDone(TEFileFindThread* worker) {
  workers_.erase(std::remove(workers_.begin(), workers_.end(), worker), workers_.end());
  if (worker == worker_) {
    worker_ = nullptr;
    busy_ = false;
  } else if (worker_ || worker->search_.number != starts_) {
    return;  // a search started after this one was stopped: it is not ours to end
  }
  if (OnSearchFinished) OnSearchFinished(this);
}

// --- TEFileFindThread -----------------------------------------------------------

TEFileFindThread::TEFileFindThread(TEFileFinder* finder, TSearch search)
    : finder_(finder), search_(std::move(search)) {}

void TEFileFindThread::run() {
  counter_ = 0;
  std::vector<std::string> masks;
  for (const std::string& m : TStrUtil::Split(";", Trim(search_.masks))) {
    std::string t = Trim(m);
    if (t.empty()) continue;
    if (std::none_of(masks.begin(), masks.end(), [&](const std::string& x) { return SameText(x, t); }))
      masks.push_back(t);
  }
  std::sort(masks.begin(), masks.end(),
            [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
  if (masks.empty()) masks.push_back("*.*");
  try {
    for (const std::string& mask : masks) {
      if (stopped()) break;
      walk(PathAppendBackslash(search_.path) + mask);
    }
  } catch (...) {
    // A handler's exception ends the search; it was logged where it was raised.
  }
}

void TEFileFindThread::walk(const std::string& pattern) {
  const std::size_t slash = pattern.rfind('\\');
  const std::string folder = PathAppendBackslash(slash == std::string::npos ? "" : pattern.substr(0, slash));
  const std::string mask = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
  bool accept = true;
  synchronize([&](TEFileFinder* f) {
    accept = true;
    if (f->OnFolderEntering) f->OnFolderEntering(f, folder, accept);
  });
  if (!accept) return;
  std::exception_ptr failure;
  try {
    listFiles(folder, mask);
    if (search_.recursive) listFolders(folder, mask);
  } catch (...) {
    failure = std::current_exception();
  }
  try {
    synchronize([&](TEFileFinder* f) {
      if (f->OnFolderLeft) f->OnFolderLeft(f, folder);
    });
  } catch (...) {
    if (!failure) failure = std::current_exception();
  }
  if (failure) std::rethrow_exception(failure);
}

void TEFileFindThread::listFiles(const std::string& folder, const std::string& mask) {
  const std::uint16_t attrMask = search_.attrMask;
  ListFolder(folder, mask, attrMask, [&](const TEntry& e) {
    if (++counter_ >= 100) {
      counter_ = 0;
      QThread::yieldCurrentThread();
    }
    if (stopped()) return false;
    const bool plain = e.attr == 0 || e.attr == faNormal;
    if (!(attrMask & e.attr) && !(plain && (attrMask & 0x2F))) return true;
    if (SameText(e.name, ".") || SameText(e.name, "..")) return true;
    const bool isFolder = e.attr & faDirectory;
    const std::string path = folder + e.name + (isFolder ? "\\." : "");
    if (excluded(path, isFolder ? "." : e.name)) return true;
    const std::uint16_t a = e.attr;
    const auto size = static_cast<std::int32_t>(static_cast<std::uint32_t>(e.st.st_size));
    const TDateTime time = DosTimeOf(e.st);
    synchronize([&](TEFileFinder* f) {
      if (f->KeepResults) f->Results.push_back(path);
      if (!f->OnFileFound) return;
      // A copy: the handler may free the finder.
      const TEFileFinder::TEOnFileFoundEvent handler = f->OnFileFound;
      handler(f, path, a & faReadOnly, a & faArchive, a & faSysFile, a & faHidden, a & faVolumeID, a & faDirectory,
              plain, size, time);
    });
    return true;
  });
}

void TEFileFindThread::listFolders(const std::string& folder, const std::string& mask) {
  std::vector<std::string> subFolders;
  ListFolder(folder, "*.*", faDirectory, [&](const TEntry& e) {
    if (stopped()) return false;
    if (e.name.empty() || e.name[0] == '.') return true;
    // Links to folders are not followed: a link loop would never end.
    if ((e.attr & faDirectory) && e.realFolder) subFolders.push_back(e.name);
    return true;
  });
  for (const std::string& name : subFolders) {
    if (stopped()) return;
    walk(folder + name + "\\" + mask);
  }
}

bool TEFileFindThread::excluded(const std::string& path, const std::string& name) const {
  for (const std::string& x : search_.exclusions)
    if (SameText(x, path) || SameText(x, name)) return true;
  return false;
}

void TEFileFindThread::synchronize(const std::function<void(TEFileFinder*)>& call) {
  std::exception_ptr failure;
  QMetaObject::invokeMethod(
      this,
      [&] {
        TEFileFinder* f = finder_.load();
        if (!f) return;
        try {
          call(f);
        } catch (const std::exception& e) {
          GetEventHandler()->AddEvent(e.what(), 3);
          failure = std::current_exception();
        } catch (...) {
          failure = std::current_exception();
        }
      },
      Qt::BlockingQueuedConnection);
  if (failure) std::rethrow_exception(failure);
}

}  // namespace qx
