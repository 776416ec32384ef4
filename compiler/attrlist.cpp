#include "compiler/attrlist.h"

#include <algorithm>

#include "foundation/strutils.h"

namespace qx {

void TXSLAttrList::Add(const std::string& name, const std::string& value) {
  if (name != "_")
    std::erase_if(entries_, [&](const std::string& entry) { return SameText(TextBefore(entry, "="), name); });
  entries_.push_back(name + "=" + value);
}

std::string TXSLAttrList::GetName(int index) const {
  return TextBefore(entries_.at(static_cast<size_t>(index)), "=");
}

std::string TXSLAttrList::GetValue(int index) const {
  return TextAfter(entries_.at(static_cast<size_t>(index)), "=");
}

TXSLAttrList& StaticAttributes() {
  static TXSLAttrList list;
  return list;
}

TXSLAttrList& DynamicAttributes() {
  static TXSLAttrList list;
  return list;
}

TXSLAttrList& ExtraAttributes() {
  static TXSLAttrList list;
  return list;
}

void TCPStack::EnterPanel() {
  if (current_) {
    saved_.push_back(std::move(current_));
    ++counter_;
    current_ = std::make_unique<TCP_Cond>();
    current_->PanelNumber = counter_;
  } else {
    current_ = std::make_unique<TCP_Cond>();
    current_->PanelNumber = 1;
    ++counter_;
  }
}

void TCPStack::LeavePanel() {
  current_.reset();
  if (saved_.empty()) return;
  current_ = std::move(saved_.back());
  saved_.pop_back();
}

void TCPStack::SetCondition(const std::string& name) {
  if (!current_) return;
  ++current_->ConditionCount;
  current_->ConditionName = name;
}

namespace {

std::unique_ptr<TCPStack>& CPStackSlot() {
  static std::unique_ptr<TCPStack> stack = std::make_unique<TCPStack>();
  return stack;
}

}  // namespace

TCPStack& CPStack() {
  return *CPStackSlot();
}

void ResetCPStack() {
  CPStackSlot() = std::make_unique<TCPStack>();
}

}  // namespace qx
