#pragma once
// Watches a node for the time of an operation that may free it.

#include "model/node.h"

namespace qx {

class TAliveWatch {
public:
  explicit TAliveWatch(TOMNode* node) : node_(node) {
    if (!node_) return;
    notifier_.OnRelease = [this](TOMNode*) { node_ = nullptr; };
    node_->AddNotifier(&notifier_);
  }
  ~TAliveWatch() {
    if (node_) node_->RemoveNotifier(&notifier_);
  }
  TAliveWatch(const TAliveWatch&) = delete;
  TAliveWatch& operator=(const TAliveWatch&) = delete;
  bool Alive() const { return node_ != nullptr && !node_->IsGoingAway(); }

private:
  TOMNode* node_;
  TOMNodeNotifier notifier_;
};

}  // namespace qx
