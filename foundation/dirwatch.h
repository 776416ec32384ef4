#pragma once
// TQXDirectoryWatch tells a window that something changed inside one folder,
// so that the window reads the folder again. It reports only that a change
// happened, never which file changed. The watch is a thread of its own that
// waits without a time limit; its events run on the thread that created it
// (the GUI thread) while the watch thread waits for them.

#include <QThread>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace qx {

// Bits of TChangeKinds.
enum TChangeKind : int { ckFileName, ckDirName, ckAttributes, ckSize, ckLastWrite, ckSecurity };
using TChangeKinds = std::uint8_t;
constexpr TChangeKinds ChangeKind(TChangeKind k) {
  return static_cast<TChangeKinds>(1u << k);
}

// No signals of its own: the events are plain callbacks, as core code has them.
class TQXDirectoryWatch : public QThread {
public:
  using TNotifyEvent = std::function<void(TQXDirectoryWatch* sender)>;

  // Created suspended: configure it, then Resume().
  TQXDirectoryWatch();
  // Stops the watch and waits for its thread, running its last events here.
  ~TQXDirectoryWatch() override;

  // Run on the creating thread when the watch has ended.
  TNotifyEvent OnStopped;
  // Run on the creating thread for each burst of changes.
  TNotifyEvent OnChange;
  // Run on the creating thread as the thread's last act (after OnStopped).
  TNotifyEvent OnTerminate;
  // The watch deletes itself once its thread has ended.
  bool FreeOnTerminate() const { return freeOnTerminate_; }
  void SetFreeOnTerminate(bool v) { freeOnTerminate_ = v; }

  // The folder in the studio's notation; read once when the thread starts.
  std::string Folder() const;
  void SetFolder(const std::string& folder);
  bool WatchSubtree() const;
  void SetWatchSubtree(bool v);
  TChangeKinds ChangeKinds() const { return changeKinds_; }
  std::uint16_t NotifyFilter() const;
  // Stores the kinds and works out the filter when they differ from the current ones.
  void SetNotifyFilter(TChangeKinds kinds);
  // The filter bits of the kinds: $0001 file name, $0002 folder name,
  // $0004 attributes, $0008 size, $0010 last write, $0100 security.
  static std::uint16_t ComputeNotifyFilter(TChangeKinds kinds);

  // Starts the watch and returns once the folder is watched (or the watch has ended).
  void Resume();
  // Ends the watch; safe to call more than once and on a watch that never ran.
  void Stop();
  bool IsWatching() const;
  bool Stopping() const { return stopping_; }
  bool Terminated() const;

protected:
  void run() override;

private:
  void Execute();
  // Lets Resume return: the folder is watched, or the watch will not run.
  void MarkReady();
  void DoChange();
  void DoStopped();
  // Runs Fn on the creating thread and waits for it.
  void Synchronize(std::function<void()> fn);
  void runPendingSync();

  static constexpr int kNoHandle = -1;
  static constexpr int kInvalidHandle = -2;

  bool freeOnTerminate_ = false;
  bool stopping_ = false;  // re-entry guard of Stop, creating thread only
  TChangeKinds changeKinds_ = 0;
  int wakeFd_ = -1;  // written by Stop to end a pending wait

  // Guards folder_, watchSubtree_, notifyFilter_, changeHandle_, terminated_ and ready_.
  mutable std::mutex mutex_;
  std::string folder_;
  bool watchSubtree_ = false;
  std::uint16_t notifyFilter_ = 0;
  int changeHandle_ = kNoHandle;
  bool terminated_ = false;
  bool ready_ = false;
  std::condition_variable readyCv_;

  // Guards syncRequest_ and syncDone_: the call handed to the creating thread.
  std::mutex syncMutex_;
  std::condition_variable syncCv_;
  std::function<void()> syncRequest_;
  bool syncDone_ = false;
};

}  // namespace qx
