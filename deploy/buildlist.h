#pragma once
// Build lists: every file a build put into a web application folder, with the
// flags that tell publishing what changed and what is to be removed. The
// project build list "@.pbl" holds pages, copied files and generated
// configuration files (one per application and sub-application); the system
// build list "@.sbl" the files of the runtime template. The local server's
// ROOT application keeps lists of the same format.
//
// File format: one entry per line in name order, "Name;Date;Text;Obsolete;
// Changed;Published;System;Excluded", each flag "true" or "false".

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/strutils.h"

namespace qx {

class TBuildItem {
public:
  // A published copy exists and matches the file.
  void MarkPublished();

  std::string Name;       // relative to the application folder; the key
  std::int64_t Date = 0;  // file date-time of the last time it was built
  std::string Text;       // written back as read
  bool Obsolete = false;  // no longer part of the application
  bool Changed = false;   // written or copied since it was last published
  bool Published = false;
  bool System = false;  // a configuration or system file
  bool Excluded = false;
  // Not stored: read as obsolete and published, so its undeploy row was shown already.
  bool AlreadyUndeployed = false;
};

enum TBuildListKind : int {
  blkProject = 0,      // folder (default: web application + sub-application folder) + "@.pbl"
  blkSystem = 1,       // web application folder + "@.sbl"
  blkMemory = 2,       // no file
  blkServerRoot = 3,   // folder (default: the local server's ROOT application) + "@.pbl"
  blkServerSystem = 4  // the local server's ROOT application + "@.sbl"
};

struct TTextLess {
  bool operator()(const std::string& a, const std::string& b) const { return CompareText(a, b) < 0; }
};

class TBuildList {
public:
  // Reads the list file when it exists. A project list of a sub-application
  // build also reads its sibling lists.
  explicit TBuildList(int kind, const std::string& folder = "");
  TBuildList(const TBuildList&) = delete;
  TBuildList& operator=(const TBuildList&) = delete;

  const std::string& FileName() const { return fileName_; }
  // The list file did not exist when the list was made.
  bool Missing() const { return missing_; }
  // An entry was added since the list was made.
  bool Modified() const { return modified_; }

  // Without a file the list's own file into the entries; with one, that file
  // into the sibling names. A read error is shown; what was read stays.
  void LoadFrom(const std::string& file = "");
  // Creates the folder when missing; false when the folder or the file cannot be written.
  bool Save();

  // Recorded as built now (kind 1 for a system file); a name of a sibling
  // list only drops an own entry of that name.
  void Add(const std::string& name, int kind);
  // Still part of the application without having been rebuilt.
  void Keep(const std::string& name, int kind);
  // The publish run's entry; -1 when the name belongs to a sibling list.
  int SetEntry(const std::string& name, std::int64_t date, bool excluded, bool system, bool published, bool changed,
               bool obsolete);
  void MarkAllObsolete();
  void MarkObsolete(const std::string& name);
  bool IsObsolete(int index) const;
  // Drops the obsolete entries that were never published.
  void Purge();
  void DeleteAt(int index);
  int Count() const { return static_cast<int>(entries_.size()); }
  // In name order; nil out of range.
  TBuildItem* Items(int index) const;
  TBuildItem* Find(const std::string& name) const;
  int IndexOf(const std::string& name) const;

  // The names of the web application's own list and of the other
  // sub-applications' lists; WebAppDir empty: the organizer's.
  void LoadSiblingLists(const std::string& webAppDir = "");
  bool InSiblingList(const std::string& name) const;
  void DropSiblingEntries();
  bool HasSiblingNames() const { return siblings_ != nullptr; }

private:
  TBuildItem* FindOrAdd(const std::string& name, bool& added);
  void Remove(const std::string& name);
  void ReadFile(const std::string& file, bool intoSiblings);

  std::string fileName_;
  std::vector<std::unique_ptr<TBuildItem>> entries_;  // sorted by name without regard to case
  std::unique_ptr<std::set<std::string, TTextLess>> siblings_;
  bool missing_ = false;
  bool modified_ = false;
};

}  // namespace qx
