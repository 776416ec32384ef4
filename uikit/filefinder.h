#pragma once
// Searches a folder tree for files on a worker thread. Every hit, and every
// folder entered and left, is handed to the GUI thread, and the worker waits
// until the GUI thread has run the handler. The restore dialogs and the
// history clean-up of the main window use it.

#include <QObject>
#include <QThread>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "foundation/datetime.h"

namespace qx {

enum TEFileAttr : unsigned { eftReadOnly, eftHidden, eftSystem, eftVolumeID, eftDirectory, eftArchive, eftNormal };

// A set of TEFileAttr.
class TEFileType {
public:
  constexpr TEFileType() = default;
  constexpr TEFileType(std::initializer_list<TEFileAttr> members) {
    for (TEFileAttr m : members) bits_ |= 1u << m;
  }
  constexpr bool Has(TEFileAttr m) const { return (bits_ >> m) & 1u; }
  constexpr bool operator==(const TEFileType&) const = default;

private:
  unsigned bits_ = 0;
};

// Attribute bits of a directory entry.
enum : std::uint16_t {
  faReadOnly = 0x01,
  faHidden = 0x02,
  faSysFile = 0x04,
  faVolumeID = 0x08,
  faDirectory = 0x10,
  faArchive = 0x20,
  faNormal = 0x80,
};

// The search's attribute mask: one bit per member, none for eftNormal.
std::uint16_t FileAttrMask(TEFileType types);

// A string list that reports every change (names compare without case).
class TNotifyStringList {
public:
  std::function<void()> OnChange;

  const std::vector<std::string>& Strings() const { return items_; }
  int Count() const { return static_cast<int>(items_.size()); }
  int IndexOf(const std::string& s) const;
  void Add(const std::string& s);
  void Delete(int index);
  void Clear();
  void Assign(const std::vector<std::string>& items);

private:
  void changed() {
    if (OnChange) OnChange();
  }
  std::vector<std::string> items_;
};

class TEFileFindThread;

class TEFileFinder : public QObject {
public:
  explicit TEFileFinder(QObject* owner = nullptr);
  ~TEFileFinder() override;

  using TNotifyEvent = std::function<void(TEFileFinder* sender)>;
  // File is the folder with "\" and the name; a folder is reported with "\."
  // appended. Size is the low 32 bits; Time the last write in local time to
  // two seconds.
  using TEOnFileFoundEvent = std::function<void(TEFileFinder* sender, const std::string& file, bool isReadOnly,
                                                bool isArchive, bool isSystem, bool isHidden, bool isVolumeID,
                                                bool isDirectory, bool isNormal, std::int32_t size, TDateTime time)>;
  // Folder ends with "\"; leaving Accept false skips the folder and all below it.
  using TFolderEnteringEvent = std::function<void(TEFileFinder* sender, const std::string& folder, bool& accept)>;
  using TFolderLeftEvent = std::function<void(TEFileFinder* sender, const std::string& folder)>;

  TNotifyEvent OnSearchStarting, OnSearchStarted, OnSearchFinished, OnChange;
  TEOnFileFoundEvent OnFileFound;
  TFolderEnteringEvent OnFolderEntering;
  TFolderLeftEvent OnFolderLeft;

  // The root folder, in studio notation.
  const std::string& Path() const { return path_; }
  void SetPath(const std::string& v);
  // Wildcard masks separated by ";".
  const std::string& Masks() const { return masks_; }
  void SetMasks(const std::string& v);
  TEFileType Types() const { return types_; }
  void SetTypes(TEFileType v);
  bool Recursive() const { return recursive_; }
  void SetRecursive(bool v);
  bool Suspended() const { return suspended_; }
  void SetSuspended(bool v);

  // Entries not reported, by full path or by name; a change stops the search.
  TNotifyStringList& Exclusions() { return exclusions_; }
  // Every reported path while KeepResults is set; cleared by Start.
  bool KeepResults = false;
  std::vector<std::string> Results;

  bool Busy() const { return busy_; }
  void Start();
  // Returns at once: the stopped worker winds down on its own.
  void Stop();
  void Restart() {
    Stop();
    Start();
  }

private:
  friend class TEFileFindThread;
  void changed();
  void searchDone(TEFileFindThread* worker);

  std::string path_;
  std::string masks_ = "*.*";
  TNotifyStringList exclusions_;
  bool recursive_ = false;
  TEFileType types_{eftNormal};
  TEFileFindThread* worker_ = nullptr;
  // Every worker not yet wound down, stopped ones included, so that they can
  // be cut loose when the finder goes.
  std::vector<TEFileFindThread*> workers_;
  unsigned starts_ = 0;  // numbers the searches, so a stopped one knows it was replaced
  bool busy_ = false;    // GUI thread only
  bool suspended_ = false;
};

// The worker of one search. It frees itself when it ends.
class TEFileFindThread : public QThread {
public:
  struct TSearch {
    std::string path, masks;
    bool recursive = false;
    std::uint16_t attrMask = 0;
    std::vector<std::string> exclusions;  // a copy: the live list may change meanwhile
    unsigned number = 0;
  };
  TEFileFindThread(TEFileFinder* finder, TSearch search);

protected:
  void run() override;

private:
  friend class TEFileFinder;
  bool stopped() const { return isInterruptionRequested() || !finder_.load(); }
  void walk(const std::string& pattern);
  void listFiles(const std::string& folder, const std::string& mask);
  void listFolders(const std::string& folder, const std::string& mask);
  bool excluded(const std::string& path, const std::string& name) const;
  // Runs Call on the GUI thread and waits; a handler's exception comes back
  // here and ends the walk. Dropped once the finder has gone.
  void synchronize(const std::function<void(TEFileFinder*)>& call);

  // Written by the GUI thread only; the worker tests it for "still wanted".
  std::atomic<TEFileFinder*> finder_;
  const TSearch search_;
  unsigned counter_ = 0;
};

}  // namespace qx
