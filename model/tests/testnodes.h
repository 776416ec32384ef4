#pragma once
// Small node classes and a recording observer for the object-model tests.

#include <string>
#include <vector>

#include "model/node.h"
#include "model/nodelist.h"
#include "model/notify.h"

namespace qx::test {

// A plain node whose kind the test chooses.
class TItem : public TOMNode {
  QX_OM_NODE_CLASS(TItem)
  explicit TItem(TOMNode* owner = nullptr, std::uint8_t kind = okNode) : TOMNode(owner) { SetKind(kind); }
};

// A broadcasting node that owns one broadcasting list of TItem nodes and
// records the change kinds and change records that reach it.
class TBox : public TOMNode {
  QX_OM_NODE_CLASS(TBox)
  explicit TBox(TOMNode* owner = nullptr) : TOMNode(owner), items(this, TItem::StaticClass(), 0) {
    SetBroadcasts(true);
    items.SetBroadcastChanges(true);
  }
  void PropertyChanged(TOMNode* node, int kind) override {
    kinds.push_back(node->GetName() + ":" + std::to_string(kind));
    TOMNode::PropertyChanged(node, kind);
  }
  void Changed(TOMNode* node, int change, const std::string& newText, const std::string& oldText) override {
    records.push_back(node->GetName() + ":" + std::to_string(change) + ":" + newText + ":" + oldText);
    TOMNode::Changed(node, change, newText, oldText);
  }
  void Clear() override { items.Clear(); }

  TOMNodeList items;
  std::vector<std::string> kinds;
  std::vector<std::string> records;
};

inline std::string NameOf(const TOMNode* n) {
  return n ? n->GetName() : std::string("nil");
}

// Registers itself and writes every event it hears as one line.
class EventRecorder {
public:
  EventRecorder() {
    auto list = [this](int kind) {
      return [this, kind](TOMNode* owner, TOMNode* node, TOMNodeList*) {
        events.push_back(std::to_string(kind) + " " + NameOf(owner) + " " + NameOf(node));
      };
    };
    link.OnNodeAdded = list(0);
    link.OnNodeExtracted = list(1);
    link.OnNodeDeleted = list(2);
    link.OnListCleared = list(3);
    link.OnNodeReleased = [this](TOMNode* owner, TOMNode* node) {
      events.push_back("4 " + NameOf(owner) + " " + NameOf(node));
    };
    auto one = [this](int kind) {
      return [this, kind](TOMNode* node) { events.push_back(std::to_string(kind) + " " + NameOf(node)); };
    };
    link.OnChanged = one(5);
    link.OnModifiedChanged = one(6);
    link.OnPasteStarted = one(10);
    link.OnPasteFinished = one(11);
    link.OnThemedElementReset = one(12);
    auto texts = [this](int kind) {
      return [this, kind](TOMNode* node, const std::string& o, const std::string& n) {
        events.push_back(std::to_string(kind) + " " + NameOf(node) + " " + o + ">" + n);
      };
    };
    link.OnRenamed = texts(7);
    link.OnValueChanged = texts(8);
    link.OnCaptionChanged = [this](TOMNode* node, const std::string& caption) {
      events.push_back("9 " + NameOf(node) + " " + caption);
    };
    RegisterNotifyLink(&link);
  }

  TOMNotifyLink link;
  std::vector<std::string> events;
};

}  // namespace qx::test
