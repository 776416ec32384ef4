#include "foundation/dirwatch.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <chrono>
#include <cstdio>
#include <map>

#include "foundation/nativepath.h"
#include "foundation/qtstring.h"

#ifdef __linux__
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>
#endif

namespace qx {

namespace {

constexpr std::uint16_t kFilterBits[6] = {0x0001, 0x0002, 0x0004, 0x0008, 0x0010, 0x0100};

#ifdef __linux__
// Events that arrive this close together are one change.
constexpr int kSettleMs = 30;
constexpr int kSettleLimitMs = 300;

std::uint32_t inotifyMask(std::uint16_t filter) {
  std::uint32_t mask = IN_DELETE_SELF | IN_MOVE_SELF;
  if (filter & 0x0003) mask |= IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
  // Touching a file changes its times through its attributes.
  if (filter & 0x0114) mask |= IN_ATTRIB;
  if (filter & 0x0018) mask |= IN_MODIFY;
  return mask;
}

bool isRelevant(std::uint32_t m, std::uint16_t filter) {
  if (m & IN_Q_OVERFLOW) return true;
  const bool dir = m & IN_ISDIR;
  if ((m & (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO)) && (filter & (dir ? 0x0002 : 0x0001))) return true;
  if ((m & IN_ATTRIB) && (filter & 0x0114)) return true;
  if ((m & IN_MODIFY) && (filter & 0x0018)) return true;
  return false;
}

// The inotify watches of one run: the folder and, with subtrees, every folder below it.
class Watches {
public:
  Watches(int fd, std::uint32_t mask, bool subtree) : fd_(fd), mask_(mask), subtree_(subtree) {}

  bool AddRoot(const QString& path) {
    root_ = inotify_add_watch(fd_, QFile::encodeName(path).constData(), mask_ | IN_ONLYDIR);
    if (root_ < 0) return false;
    paths_[root_] = path;
    if (subtree_) addBelow(path);
    return true;
  }

  // Reads every pending event. Answers false when the folder itself is gone.
  bool Drain(std::uint16_t filter, bool& changed) {
    alignas(inotify_event) char buf[16384];
    for (;;) {
      const ssize_t n = read(fd_, buf, sizeof buf);
      if (n <= 0) return true;
      for (char* p = buf; p < buf + n;) {
        const auto* ev = reinterpret_cast<const inotify_event*>(p);
        p += sizeof(inotify_event) + ev->len;
        if (ev->wd == root_ && (ev->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT))) return false;
        // Changes to a watched folder itself are reported by its parent, as the
        // platform's notification does; the root's own attributes do not count.
        if (ev->len == 0 && !(ev->mask & IN_Q_OVERFLOW)) continue;
        if (isRelevant(ev->mask, filter)) changed = true;
        if (subtree_ && (ev->mask & IN_ISDIR) && (ev->mask & (IN_CREATE | IN_MOVED_TO))) {
          auto it = paths_.find(ev->wd);
          if (it != paths_.end()) addTree(it->second + '/' + QFile::decodeName(ev->name));
        }
      }
    }
  }

private:
  void addTree(const QString& path) {
    const int wd = inotify_add_watch(fd_, QFile::encodeName(path).constData(), mask_ | IN_ONLYDIR);
    if (wd >= 0) paths_[wd] = path;
    addBelow(path);
  }
  void addBelow(const QString& path) {
    QDirIterator it(path, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString sub = it.next();
      const int wd = inotify_add_watch(fd_, QFile::encodeName(sub).constData(), mask_ | IN_ONLYDIR);
      if (wd >= 0) paths_[wd] = sub;
    }
  }

  int fd_;
  std::uint32_t mask_;
  bool subtree_;
  int root_ = -1;
  std::map<int, QString> paths_;
};
#endif

}  // namespace

TQXDirectoryWatch::TQXDirectoryWatch() {
#ifdef __linux__
  wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
#endif
}

TQXDirectoryWatch::~TQXDirectoryWatch() {
  Stop();
  // The thread's last events need this thread: run them here while waiting.
  while (!wait(QDeadlineTimer(0))) {
    runPendingSync();
    std::unique_lock lock(syncMutex_);
    syncCv_.wait_for(lock, std::chrono::milliseconds(10), [this] { return syncRequest_ != nullptr; });
  }
#ifdef __linux__
  if (wakeFd_ >= 0) close(wakeFd_);
#endif
}

std::string TQXDirectoryWatch::Folder() const {
  std::lock_guard lock(mutex_);
  return folder_;
}

void TQXDirectoryWatch::SetFolder(const std::string& folder) {
  std::lock_guard lock(mutex_);
  folder_ = folder;
}

bool TQXDirectoryWatch::WatchSubtree() const {
  std::lock_guard lock(mutex_);
  return watchSubtree_;
}

void TQXDirectoryWatch::SetWatchSubtree(bool v) {
  std::lock_guard lock(mutex_);
  watchSubtree_ = v;
}

std::uint16_t TQXDirectoryWatch::NotifyFilter() const {
  std::lock_guard lock(mutex_);
  return notifyFilter_;
}

std::uint16_t TQXDirectoryWatch::ComputeNotifyFilter(TChangeKinds kinds) {
  std::uint16_t filter = 0;
  for (int k = ckFileName; k <= ckSecurity; ++k)
    if (kinds & ChangeKind(TChangeKind(k))) filter |= kFilterBits[k];
  return filter;
}

void TQXDirectoryWatch::SetNotifyFilter(TChangeKinds kinds) {
  if (kinds == changeKinds_) return;
  changeKinds_ = kinds;
  std::lock_guard lock(mutex_);
  notifyFilter_ = ComputeNotifyFilter(kinds);
}

void TQXDirectoryWatch::Resume() {
  if (isRunning() || isFinished()) return;
  start();
  // A change made once Resume is back is reported: the folder is watched by then.
  std::unique_lock lock(mutex_);
  readyCv_.wait(lock, [this] { return ready_; });
}

void TQXDirectoryWatch::MarkReady() {
  {
    std::lock_guard lock(mutex_);
    ready_ = true;
  }
  readyCv_.notify_all();
}

bool TQXDirectoryWatch::Terminated() const {
  std::lock_guard lock(mutex_);
  return terminated_;
}

bool TQXDirectoryWatch::IsWatching() const {
  std::lock_guard lock(mutex_);
  return !terminated_ && changeHandle_ >= 0;
}

void TQXDirectoryWatch::Stop() {
  if (stopping_) return;
  stopping_ = true;
  int taken;
  {
    std::lock_guard lock(mutex_);
    terminated_ = true;
    taken = changeHandle_;
    changeHandle_ = kNoHandle;
  }
  // A watch that never ran runs its body once and ends at once.
  Resume();
  if (taken != kNoHandle && taken != kInvalidHandle) {
    // Nobody who is going away hears of a change.
    if (freeOnTerminate_) OnChange = nullptr;
#ifdef __linux__
    // The watch thread owns the handle and closes it when it wakes.
    const std::uint64_t one = 1;
    if (write(wakeFd_, &one, sizeof one) < 0) std::perror("TQXDirectoryWatch wake");
#endif
  }
  stopping_ = false;
}

void TQXDirectoryWatch::DoChange() {
  // A change that reaches us after Stop is not reported.
  if (Terminated()) return;
  if (OnChange) OnChange(this);
}

void TQXDirectoryWatch::DoStopped() {
  Stop();
  if (OnStopped) OnStopped(this);
}

void TQXDirectoryWatch::Synchronize(std::function<void()> fn) {
  std::unique_lock lock(syncMutex_);
  syncRequest_ = std::move(fn);
  syncDone_ = false;
  QMetaObject::invokeMethod(
      this, [this] { runPendingSync(); }, Qt::QueuedConnection);
  syncCv_.notify_all();
  syncCv_.wait(lock, [this] { return syncDone_; });
}

void TQXDirectoryWatch::runPendingSync() {
  std::function<void()> fn;
  {
    std::lock_guard lock(syncMutex_);
    fn = std::move(syncRequest_);
    syncRequest_ = nullptr;
  }
  if (!fn) return;
  try {
    fn();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "folder watch handler: %s\n", e.what());
  }
  {
    std::lock_guard lock(syncMutex_);
    syncDone_ = true;
  }
  syncCv_.notify_all();
}

void TQXDirectoryWatch::run() {
  Execute();
  MarkReady();
  Synchronize([this] { DoStopped(); });
  Synchronize([this] {
    if (OnTerminate) OnTerminate(this);
  });
  if (freeOnTerminate_) deleteLater();
}

void TQXDirectoryWatch::Execute() {
  std::string folder;
  bool subtree;
  std::uint16_t filter;
  {
    std::lock_guard lock(mutex_);
    changeHandle_ = kNoHandle;
    folder = folder_;
    subtree = watchSubtree_;
    filter = notifyFilter_;
  }
  const QString native = ToQString(ToNativePath(folder));
  if (filter == 0 || folder.empty() || !QFileInfo(native).isDir()) return;
#ifdef __linux__
  const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  Watches watches(fd, inotifyMask(filter), subtree);
  const bool ok = fd >= 0 && watches.AddRoot(native);
  {
    std::lock_guard lock(mutex_);
    // Stop may have come first: then the handle is never published.
    if (!terminated_) changeHandle_ = ok ? fd : kInvalidHandle;
  }
  MarkReady();
  while (IsWatching()) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0 && errno != EINTR) break;
    if (!IsWatching()) continue;
    bool changed = false;
    bool alive = watches.Drain(filter, changed);
    // Gather the rest of a burst so that it is one change.
    for (auto start = std::chrono::steady_clock::now();
         alive && changed && std::chrono::steady_clock::now() - start < std::chrono::milliseconds(kSettleLimitMs);) {
      pollfd more = {fd, POLLIN, 0};
      if (poll(&more, 1, kSettleMs) <= 0) break;
      alive = watches.Drain(filter, changed);
    }
    if (!alive) {
      std::lock_guard lock(mutex_);
      changeHandle_ = kNoHandle;
      break;
    }
    if (changed && IsWatching()) Synchronize([this] { DoChange(); });
  }
  if (fd >= 0) close(fd);
  {
    std::lock_guard lock(mutex_);
    changeHandle_ = kNoHandle;
  }
#else
  // Other platforms need a notification backend of their own; until then the watch ends at once.
  (void)subtree;
#endif
}

}  // namespace qx
