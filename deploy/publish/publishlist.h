#pragma once
// The publish list: one tree of nodes under a root captioned with the target,
// each file node pointing at its build-list entry. The progress dialog shows
// it; the run builds it and walks it for the worker. Checking, unchecking and
// marking for deletion change the entries' flags as the user decides.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qx {

class TBuildItem;

// State image of a node.
enum TPublishState : int {
  psChecked = 0,  // will be copied
  psUnchecked = 1,
  psDelete = 2,  // to be deleted on the target
  psRoot = 3,
  psNoSource = 4,  // the source file is missing
};

enum TPublishPass : int { ppCopy = 0, ppDelete = 1 };

// Columns of the list, in their order.
enum TPublishColumn : int { pcName = 0, pcFileType = 1, pcSize = 2, pcType = 3, pcStatus = 4 };

class TPublishNode {
public:
  std::string FileName, FileType, Size, Type, Status;
  std::int64_t Bytes = 0;  // the source's size, which Size shows rounded
  int State = psUnchecked;
  TBuildItem* Entry = nullptr;  // file nodes only
  TPublishNode* Parent = nullptr;
  std::vector<std::unique_ptr<TPublishNode>> Children;

  TPublishNode* AddChild();
  bool HasChildren() const { return !Children.empty(); }
  int Level() const;
  int IndexInParent() const;
  const std::string& Column(int column) const;
  // The File Names from the node up to the root (not included), joined by "\",
  // with a leading "\".
  std::string FullPath() const;
};

// "%.2f KB", "MB" or "GB" of a byte count.
std::string FormatPublishSize(std::int64_t bytes);
// Back to kilobytes; 0 when the text cannot be read.
double ParsePublishSize(const std::string& text);
std::int64_t ParsePublishSizeBytes(const std::string& text);
// round(part / whole * 100); 100 for a whole of 0.
int PercentOf(std::int64_t part, std::int64_t whole);

// The list's row order for a sort column.
int ComparePublishRows(const TPublishNode& a, const TPublishNode& b, int column, bool upward);
// Sorts every level of the subtree, keeping equal rows in order.
void SortPublishTree(TPublishNode& node, int column, bool upward);

// Depth-first from the node: the first node whose entry has that name.
TPublishNode* FindNodeOfEntry(TPublishNode& root, const std::string& name);

// The user's decisions on one node and its children. Root nodes never change.
// Count and bytes reach the run's selected totals through the two callbacks.
struct TPublishTotalsHooks {
  std::function<void(int count, std::int64_t bytes)> OnCheck, OnUncheck;
};
void CheckPublishNode(TPublishNode& node, const TPublishTotalsHooks& hooks);
void UncheckPublishNode(TPublishNode& node, const TPublishTotalsHooks& hooks);
void MarkPublishNodeForDeletion(TPublishNode& node, const TPublishTotalsHooks& hooks);
void UnmarkPublishNodeDeletion(TPublishNode& node);
// A click on the node's check image: what the dialog does below the root.
// False when the node refuses it (root, missing source, marked for deletion,
// the framework's configuration file).
bool TogglePublishNode(TPublishNode& node, bool treeLayout, const TPublishTotalsHooks& hooks);

}  // namespace qx
