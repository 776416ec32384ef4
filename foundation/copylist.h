#pragma once
// The copy tasks a build gathers for the web application, one per target path.

#include <memory>
#include <string>
#include <vector>

namespace qx {

class TCopyItem {
public:
  TCopyItem(std::string source, std::string target, int kind)
      : Source(std::move(source)), Target(std::move(target)), Kind(kind) {}

  // Keeps the names sorted and without duplicates.
  void AddName(const std::string& name);
  // Nil until the first name is added.
  const std::vector<std::string>* Names() const { return names_.get(); }

  std::string Source;
  std::string Target;
  int Tag = 0;
  int Kind = 0;  // 0 normal, 1 system file

private:
  std::unique_ptr<std::vector<std::string>> names_;
};

// Tasks sorted by target; a target is listed once.
class TCopyList {
public:
  // The task of Target: a new one with Source and Kind, or the listed one unchanged.
  TCopyItem* Add(const std::string& source, const std::string& target, int kind);
  int Count() const { return static_cast<int>(items_.size()); }
  bool HasTarget(const std::string& target) const;
  // By index; an index out of range raises qx::Exception.
  TCopyItem* GetItem(int index) const;
  const std::string& GetSource(int index) const { return GetItem(index)->Source; }
  const std::string& GetTarget(int index) const { return GetItem(index)->Target; }
  int GetKind(int index) const { return GetItem(index)->Kind; }
  int GetTag(int index) const { return GetItem(index)->Tag; }
  const std::vector<std::string>* GetNames(int index) const { return GetItem(index)->Names(); }

private:
  std::vector<std::unique_ptr<TCopyItem>> items_;
};

}  // namespace qx
