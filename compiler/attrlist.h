#pragma once
// Small shared types of the page compiler: the ordered attribute lists in which
// the generated element's attributes are collected, the record of the
// condition panels being compiled, and the printer's list of template calls.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qx {

// Entries "name=value" in insertion order. A name occurs once, at the place of
// its last setting, except "_", which may occur any number of times.
class TXSLAttrList {
public:
  void Add(const std::string& name, const std::string& value);
  void Clear() { entries_.clear(); }
  int Count() const { return static_cast<int>(entries_.size()); }
  // The text before the first "=" of the entry.
  std::string GetName(int index) const { return std::string(NameAt(index)); }
  // The text after the first "=" of the entry.
  std::string GetValue(int index) const { return std::string(ValueAt(index)); }
  // The same, without a copy; valid until the list changes.
  std::string_view NameAt(int index) const;
  std::string_view ValueAt(int index) const;

private:
  struct TEntry {
    std::string Text;  // name=value
    size_t Separator;  // the first "="
  };
  const TEntry& At(int index) const { return entries_.at(static_cast<size_t>(index)); }
  std::vector<TEntry> entries_;
};

// The emitters' lists: plain attributes, the XSL that makes dynamic ones, and
// the entries the attr() and style() built-ins leave for the element.
TXSLAttrList& StaticAttributes();
TXSLAttrList& DynamicAttributes();
TXSLAttrList& ExtraAttributes();

class TCP_Cond {
public:
  int PanelNumber = 0;
  int ConditionCount = 0;
  std::string ConditionName;
};

class TCPStack {
public:
  void EnterPanel();
  // Drops the current record; the one saved below it becomes current.
  void LeavePanel();
  // Counts a condition of the current panel; nothing outside a panel.
  void SetCondition(const std::string& name);

  TCP_Cond* Current() const { return current_.get(); }
  int PanelsEntered() const { return counter_; }
  int SavedCount() const { return static_cast<int>(saved_.size()); }

private:
  std::vector<std::unique_ptr<TCP_Cond>> saved_;
  std::unique_ptr<TCP_Cond> current_;
  int counter_ = 0;
};

// The condition-panel record of the compile; ResetCPStack gives a fresh one.
TCPStack& CPStack();
void ResetCPStack();

// Calls of process templates, one list per page; nothing in this system adds to it.
class TTemplateCallList {
public:
  int Count() const { return static_cast<int>(items_.size()); }
  void Clear() { items_.clear(); }

private:
  std::vector<std::string> items_;
};

}  // namespace qx
