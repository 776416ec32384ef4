#pragma once
// The dependency tree of a build folder: which pages were built, from which
// inputs (page files, element definitions, preview XML files, other files,
// variable values) into which outputs, with the copies made for each page,
// the anchors a page defines, the links it makes and the variables it sets.
// A build run loads it from "@.dep", holds that file locked against other
// builds and publish runs (in this and other studio instances), asks it which
// pages are stale, updates it while compiling and saves it at the end. Every
// output the tree holds stays in the project build list; one that drops out
// of the tree is marked obsolete there.
//
// "@.dep" is text, one item per line in index order from the host item:
// "kind,name,value,children", kind right-aligned in three places, "," and a
// line feed in name and value written "$comma;" and "$newline;", children as
// line numbers each followed by a blank.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "deploy/buildlist.h"
#include "foundation/containers.h"
#include "model/buildservices.h"

namespace qx {

class TBaseElement;
class TDepTree;
class TEPage;
class TProject;

// Item kinds.
enum TDepKind : int {
  dkHost = 100,
  dkPage = 210,          // page key; value: output name relative to the web application
  dkPageFile = 220,      // page or element definition file; value of a page file: computer + "#" + date
  dkOutput = 230,        // output file relative to the web application
  dkCopiedFile = 240,    // target + "<--" + referrer; value: the source
  dkInputFile = 250,     // input file in notation
  dkAbsoluteFile = 260,  // input file, absolute (preview XML)
  dkFolderCopy = 280,    // pattern path + "::" + source folder + "::" + target folder + "<--" + referrer
  dkVariableRead = dtVariableRead,
  dkVariableWrite = dtVariableWrite,  // value: source byte + value
  dkAnchor = 410,                     // owner + "#" + anchor
  dkLink = 420,                       // normalised target + "<--" + referrer; value: the link's definition
};

class TDepItem : public TDepItemBase {
public:
  TDepItem(TDepTree* tree, int index, int kind, std::string name);

  TDepTree* Tree() const { return tree_; }
  int Index() const { return index_; }
  int Kind() const { return kind_; }
  const std::string& Name() const { return name_; }
  const std::string& Value() const { return value_; }
  bool Deleted() const { return deleted_; }
  // Item numbers, each followed by a blank.
  std::string ChildrenText() const { return children_.GetText(); }
  std::string ParentsText() const { return parents_.GetText(); }
  std::vector<int> ChildIndices() const;
  std::vector<int> ParentIndices() const;

  // Kind 410 takes the own name in front, kind 420 is normalised; an empty
  // name gives nil. Kind 280 also makes the folder's copy tasks.
  TDepItem* AddDependency(int kind, const std::string& name) override;
  // Line breaks become line feeds.
  void SetValue(const std::string& text) override;
  // The name is added to the build list as built now.
  void RecordBuilt() override;
  // Unlinks both ways; a child left without parents is deleted.
  void RemoveChild(TDepItem* item);
  // The live children whose kind is in Kinds (Keep false) or not in Kinds (Keep true).
  void RemoveChildren(std::initializer_list<int> kinds, bool keep);
  void DropVariableWrites() { RemoveChildren({dkVariableWrite}, false); }

  // Dates are file date-times; -1 names a missing file, 0 none.
  std::int64_t OwnDate();
  // The newest own date of the inputs below the item.
  std::int64_t NewestInput();
  bool IsOutOfDate();
  std::int64_t NewestPreviewOrVariable();
  bool PreviewOrVariableNewer();
  // The date recorded after "#" in the value, corrected by the tree's time offset.
  std::int64_t StoredDate();
  bool StoredDateNear(std::int64_t date);
  // The input that made the item stale, for the progress list.
  std::string ReasonName() const;

  // A page not compiled in this run keeps its outputs, copies and variable writes.
  void ReplayUnchanged();
  void AddFolderCopyTasks(const std::string& patternPath, const std::string& sourceFolder,
                          const std::string& targetFolder);
  // A link as the tree keys it; empty for one that is not tracked.
  std::string NormalizeLink(const std::string& link) const;

private:
  friend class TDepTree;
  void Link(TDepItem* child);
  void ClearCaches();

  TDepTree* tree_;
  int index_;
  int kind_;
  std::string name_;
  std::string value_;
  TIntList children_;
  TIntList parents_;
  bool deleted_ = false;
  std::int64_t ownDateCache_ = 0;
  std::int64_t newestCache_ = 0;
  std::optional<std::int64_t> storedDateCache_;
  std::string reason_;
};

class TDepTree {
public:
  // On the web application folder (ending in "\"); outputs are reported to
  // BuildList (not owned). Creates the folder of the file, and the file with
  // the host line when it is missing.
  TDepTree(const std::string& webAppFolder, TBuildList* buildList);
  ~TDepTree();
  TDepTree(const TDepTree&) = delete;
  TDepTree& operator=(const TDepTree&) = delete;

  const std::string& FileName() const { return fileName_; }
  const std::string& Folder() const { return folder_; }
  TBuildList* BuildList() const { return buildList_; }
  std::int64_t TimeOffset() const { return timeOffset_; }

  // Locks and reads the file; false when it is locked by another run or
  // damaged (the items read so far stay).
  bool Load();
  // Unlocks, then writes the file in place of the old one; false when it
  // could not be written (the reason is in the event log).
  bool Save();
  // Only the host item is left.
  void Reset();
  bool Lock();
  void Unlock();
  bool Locked() const { return fileHandle_ >= 0; }

  TDepItem* Find(int kind, const std::string& name) const;
  TDepItem* FindOrAdd(int kind, const std::string& name);
  TDepItem* Host() const { return LiveItem(1); }
  // Items by index, the placeholder 0 and deleted ones included.
  int Count() const { return static_cast<int>(items_.size()); }
  TDepItem* Items(int index) const;
  // Nil for index 0, out of range or deleted.
  TDepItem* LiveItem(int index) const;
  void DeleteItem(TDepItem* item);

  // NewestInput's visits within one IsOutOfDate call.
  int& VisitBudget() { return visits_; }

private:
  static std::string Key(int kind, const std::string& name);
  TDepItem* AddItem(int kind, const std::string& name);
  void ClearItems();

  std::string fileName_;
  std::string folder_;
  TBuildList* buildList_;
  int fileHandle_ = -1;
  std::int64_t timeOffset_ = 0;
  std::vector<std::unique_ptr<TDepItem>> items_;
  std::unordered_map<std::string, int> lookup_;  // Key: kind and folded name
  int visits_ = 0;
};

// --- routines of the build engine over the tree ----------------------------------------

// Records the definition files an element tree is made from, below Item (the page file item).
void RecordElementDefinitions(TDepItem* item, TBaseElement* element);

// Whether a page or site takes part in the build; none: every one does.
using TPageFilter = std::function<bool(TEPage* page)>;
// The page (or site, or a site's data-source page) of a page key; nil when a
// step finds nothing or the page does not pass the filter.
TEPage* ResolvePageKey(const std::string& key, const TProject& project, const TPageFilter& shouldBuild);
// Removes the page items whose pages are gone; their outputs become obsolete.
void PruneRemovedPages(TDepTree& tree, const TProject& project, const TPageFilter& shouldBuild);

}  // namespace qx
