/*
 * Keeps the publish tree consistent while it is formatted, sorted, searched and changed by the
 * user's decisions. Checking and unchecking recurse downwards through helpers that skip children
 * marked for deletion, and checking also climbs to select the folders above. A decision is stored
 * twice, in the node's State and in the flags of its build-list entry, and both must agree. Totals
 * are not kept here: file nodes report through the hooks before their State changes, because the
 * old state tells whether they were counted. The root, at level 0, is refused by each decision
 * function.
 */
#include "deploy/publish/publishlist.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "deploy/buildlist.h"
#include "foundation/strutils.h"

namespace qx {

namespace {
const char* const kSelected = "Selected";
const char* const kWillBeDeleted = "Will Be Deleted";

// The loop stops below level 0, so the root keeps psRoot. Folders above a checked file become
// checked themselves without touching their other children.
void SelectAncestors(TPublishNode& node) {
  for (TPublishNode* p = node.Parent; p && p->Level() > 0; p = p->Parent) {
    p->State = psChecked;
    p->Status = kSelected;
  }
}

void CheckChildren(TPublishNode& node, const TPublishTotalsHooks& hooks) {
  for (auto& c : node.Children)
    if (c->State != psDelete) CheckPublishNode(*c, hooks);
}

void UncheckChildren(TPublishNode& node, const TPublishTotalsHooks& hooks) {
  for (auto& c : node.Children)
    if (c->State != psDelete) UncheckPublishNode(*c, hooks);
}
}  // namespace

TPublishNode* TPublishNode::AddChild() {
  Children.push_back(std::make_unique<TPublishNode>());
  Children.back()->Parent = this;
  return Children.back().get();
}

int TPublishNode::Level() const {
  int level = 0;
  for (const TPublishNode* p = Parent; p; p = p->Parent) ++level;
  return level;
}

// A root gives 0. The -1 appears when the parent does not hold this node.
int TPublishNode::IndexInParent() const {
  if (!Parent) return 0;
  for (size_t i = 0; i < Parent->Children.size(); ++i)
    if (Parent->Children[i].get() == this) return static_cast<int>(i);
  return -1;
}

const std::string& TPublishNode::Column(int column) const {
  switch (column) {
    case pcFileType: return FileType;
    case pcSize: return Size;
    case pcType: return Type;
    case pcStatus: return Status;
    default: return FileName;
  }
}

// Prepending while climbing puts the names in order: node b in folder a gives "\a\b". The root
// itself gives an empty string.
std::string TPublishNode::FullPath() const {
  std::string path;
  for (const TPublishNode* n = this; n && n->Parent; n = n->Parent) path = "\\" + n->FileName + path;
  return path;
}

std::string FormatPublishSize(std::int64_t bytes) {
  double value = static_cast<double>(bytes) / 1024.0;
  const char* unit = "KB";
  // Each unit is left at 1024, so 1536 bytes print as "1.50 KB" and 1572864 bytes as "1.50 MB". GB
  // is the largest unit, however big the value.
  if (value >= 1024) {
    value /= 1024;
    unit = "MB";
    if (value >= 1024) {
      value /= 1024;
      unit = "GB";
    }
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f %s", value, unit);
  // Rounding may still print 1024.00 of the smaller unit.
  if (std::string(buf).rfind("1024.00", 0) == 0 && std::string(unit) != "GB") {
    // With 1048575 bytes the value is 1023.999 KB, which stays below the limit above but prints as
    // 1024.00; it becomes "1.00 MB" here.
    std::snprintf(buf, sizeof buf, "%.2f %s", 1.0, std::string(unit) == "KB" ? "MB" : "GB");
  }
  return buf;
}

double ParsePublishSize(const std::string& text) {
  std::string unit;
  for (const char* u : {"KB", "MB", "GB"})
    if (text.find(u) != std::string::npos) unit = u;
  std::string rest = text;
  if (!unit.empty()) {
    for (size_t p = rest.find(unit); p != std::string::npos; p = rest.find(unit)) rest.erase(p, unit.size());
  }
  rest = Trim(rest);
  double value = 0;
  if (!rest.empty()) {
    char* end = nullptr;
    value = std::strtod(rest.c_str(), &end);
    if (!end || *end != '\0' || !std::isfinite(value)) value = 0;
  }
  // The result is in kilobytes: "1.50 MB" gives 1536.
  if (unit == "MB") value *= 1024;
  if (unit == "GB") value *= 1024.0 * 1024.0;
  return value;
}

std::int64_t ParsePublishSizeBytes(const std::string& text) {
  return static_cast<std::int64_t>(std::llround(ParsePublishSize(text) * 1024));
}

int PercentOf(std::int64_t part, std::int64_t whole) {
  if (whole == 0) return 100;
  return static_cast<int>(std::lround(static_cast<double>(part) / static_cast<double>(whole) * 100.0));
}

// The result is built for the downward order and negated for upward. With upward set, sizes
// therefore run from large to small with empty sizes last, names run in text order, and in the
// name column nodes with children come before files. The factor 1000 keeps fractions of a kilobyte
// from rounding to a tie: 0.01 KB apart gives 10.
int ComparePublishRows(const TPublishNode& a, const TPublishNode& b, int column, bool upward) {
  int result = 0;
  if (column == pcSize) {
    const std::string& x = a.Size;
    const std::string& y = b.Size;
    if (x.empty() && y.empty())
      result = 0;
    else if (x.empty())
      result = -1;
    else if (y.empty())
      result = 1;
    else
      result = static_cast<int>(std::lround((ParsePublishSize(x) - ParsePublishSize(y)) * 1000));
  } else if (column == pcName && a.HasChildren() != b.HasChildren()) {
    result = a.HasChildren() ? 1 : -1;
  } else {
    result = -CompareText(a.Column(column), b.Column(column));
  }
  return upward ? -result : result;
}

void SortPublishTree(TPublishNode& node, int column, bool upward) {
  std::stable_sort(node.Children.begin(), node.Children.end(),
                   [&](const std::unique_ptr<TPublishNode>& a, const std::unique_ptr<TPublishNode>& b) {
                     return ComparePublishRows(*a, *b, column, upward) < 0;
                   });
  for (auto& c : node.Children) SortPublishTree(*c, column, upward);
}

// The name must match exactly, including case. Returns null when no entry matches.
TPublishNode* FindNodeOfEntry(TPublishNode& root, const std::string& name) {
  if (root.Entry && root.Entry->Name == name) return &root;
  for (auto& c : root.Children)
    if (TPublishNode* found = FindNodeOfEntry(*c, name)) return found;
  return nullptr;
}

void CheckPublishNode(TPublishNode& node, const TPublishTotalsHooks& hooks) {
  if (node.Level() == 0) return;
  if (node.Entry) {
    node.Entry->Obsolete = false;
    node.Entry->Excluded = false;
    node.Entry->Changed = true;
    // Tested before State changes below, so checking a node that is already checked does not add
    // it to the totals again.
    if (node.State == psUnchecked && hooks.OnCheck) hooks.OnCheck(1, node.Bytes);
  }
  // A missing source cannot be selected; its entry flags have changed, but the node keeps its
  // state and status.
  if (node.State == psNoSource) return;
  node.State = psChecked;
  node.Status = kSelected;
  SelectAncestors(node);
  CheckChildren(node, hooks);
}

void UncheckPublishNode(TPublishNode& node, const TPublishTotalsHooks& hooks) {
  if (node.Level() == 0) return;
  if (node.Entry) {
    node.Entry->Excluded = true;
    // A file marked for deletion keeps that mark and is merely excluded from copying.
    if (node.State == psDelete) return;
    if (node.State == psChecked && hooks.OnUncheck) hooks.OnUncheck(1, node.Bytes);
  }
  if (node.State == psNoSource) return;
  node.State = psUnchecked;
  node.Status.clear();
  UncheckChildren(node, hooks);
}

// A checked file leaves the totals first, since it will no longer be copied. The entry ends up
// both Excluded and Obsolete, and the mark spreads to the children.
void MarkPublishNodeForDeletion(TPublishNode& node, const TPublishTotalsHooks& hooks) {
  if (node.Level() == 0) return;
  if (node.Entry) {
    node.Entry->Excluded = true;
    node.Entry->Obsolete = true;
    if (node.State == psChecked && hooks.OnUncheck) hooks.OnUncheck(1, node.Bytes);
  }
  if (node.State == psNoSource) return;
  node.State = psDelete;
  node.Status = kWillBeDeleted;
  for (auto& c : node.Children)
    if (c->State != psDelete) MarkPublishNodeForDeletion(*c, hooks);
}

// The node comes back unchecked, not checked, and Excluded stays set. That is why no totals hook
// is needed: an unchecked file does not count as selected.
void UnmarkPublishNodeDeletion(TPublishNode& node) {
  if (node.Level() == 0) return;
  if (node.Entry) node.Entry->Obsolete = false;
  if (node.State == psNoSource) return;
  node.State = psUnchecked;
  node.Status.clear();
  for (auto& c : node.Children)
    if (c->State == psDelete) UnmarkPublishNodeDeletion(*c);
}

bool TogglePublishNode(TPublishNode& node, bool treeLayout, const TPublishTotalsHooks& hooks) {
  if (node.Level() == 0 || node.State == psNoSource || node.State == psDelete) return false;
  if (node.FileName.find("qxexec.conf") != std::string::npos) return false;
  if (node.Entry) {
    if (node.State == psUnchecked)
      CheckPublishNode(node, hooks);
    else
      UncheckPublishNode(node, hooks);
    return true;
  }
  // Past this point the node has no entry, so it is a folder. Folders can be toggled in the tree
  // layout alone, and their click is passed on to the children.
  if (!treeLayout) return false;
  if (node.State == psUnchecked) {
    node.State = psChecked;
    node.Status = kSelected;
    SelectAncestors(node);
    CheckChildren(node, hooks);
  } else if (node.State == psChecked) {
    node.State = psUnchecked;
    node.Status.clear();
    UncheckChildren(node, hooks);
  }
  return true;
}

}  // namespace qx
