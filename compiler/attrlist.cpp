/*
 * Stores attributes as joined "name=value" strings in three program-wide lists, which keep their
 * entries until a caller clears them, and tracks nested condition panels on a replaceable stack.
 */
#include "compiler/attrlist.h"

#include <algorithm>

#include "foundation/strutils.h"

namespace qx {

void TXSLAttrList::Add(const std::string& name, const std::string& value) {
  if (name != "_")
    std::erase_if(entries_, [&](const TEntry& entry) {
      return entry.Separator == name.size() && SameText(std::string_view(entry.Text).substr(0, entry.Separator), name);
    });
  // A name holding "=" keeps the entry's name to the text before its first "=".
  const size_t separator = name.find('=');
  std::string text;
  text.reserve(name.size() + 1 + value.size());
  text += name;
  text += '=';
  text += value;
  // Without "=" in the name, the separator is the one appended above: "id" with value "a=b" gives
  // "id=a=b" and separator 2, so ValueAt still returns "a=b".
  entries_.push_back({std::move(text), separator == std::string::npos ? name.size() : separator});
}

std::string_view TXSLAttrList::NameAt(int index) const {
  const TEntry& entry = At(index);
  return std::string_view(entry.Text).substr(0, entry.Separator);
}

std::string_view TXSLAttrList::ValueAt(int index) const {
  const TEntry& entry = At(index);
  return std::string_view(entry.Text).substr(entry.Separator + 1);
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

// An outermost panel is always number 1, while the counter runs on: entering two nested panels
// numbers them 1 and 2, and after leaving both the next is 1 again with the counter at 3.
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

// Without a current panel this does nothing, since records are saved only beneath a current one.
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

// Destroys the old stack, so references from CPStack and pointers from Current must not be kept
// across this call.
void ResetCPStack() {
  CPStackSlot() = std::make_unique<TCPStack>();
}

}  // namespace qx
