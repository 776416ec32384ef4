#pragma once
// Server item types: kinds of folder content of the web application and the
// place each goes ("java" to "/WEB-INF/classes" ...). One program-wide list
// holds the built-in types, the open project's and those that library
// maintenance files add; the build copies a server-item folder into the
// location of the type named like the folder.

#include <memory>
#include <string>
#include <vector>

namespace qx {

// Kinds of server item types.
inline constexpr const char* sikBuiltIn = "0";
inline constexpr const char* sikProject = "1";  // defined by the project (or the types dialog)
inline constexpr const char* sikLibrary = "2";  // added by a library maintenance file

class TServerItemType {
public:
  TServerItemType(std::string name, std::string kind, std::string location, std::string caption);

  const std::string& Name() const { return name_; }
  const std::string& Kind() const { return kind_; }
  // A web path inside the application, "/" separated.
  const std::string& Location() const { return location_; }
  void SetLocation(std::string location) { location_ = std::move(location); }
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption) { caption_ = std::move(caption); }

private:
  std::string name_;
  std::string kind_;
  std::string location_;
  std::string caption_;
};

// Sorted by name without regard to case; owns its types.
class TServerItemTypeList {
public:
  TServerItemTypeList() = default;
  TServerItemTypeList(const TServerItemTypeList&) = delete;
  TServerItemTypeList& operator=(const TServerItemTypeList&) = delete;

  void AddBuiltInTypes();
  // Keyed by name: a type whose name is already listed is not added (and is
  // freed); answers whether it was added.
  bool Add(std::unique_ptr<TServerItemType> type);
  TServerItemType* FindByName(const std::string& name) const;
  void RemoveUserTypes();
  void RemoveLibraryTypes();
  int Count() const { return static_cast<int>(items_.size()); }
  // In name order; nil out of range.
  TServerItemType* GetItem(int index) const;
  int IndexOfType(const TServerItemType* type) const;

private:
  void RemoveKind(const std::string& kind);

  std::vector<std::unique_ptr<TServerItemType>> items_;
};

// The program's list, made with the built-in types on first use.
TServerItemTypeList& ServerItemTypes();

// The location of the named type as a folder relative to the application
// ("WEB-INF\classes\", "\" for the root); empty when there is no such type or
// it has no location.
std::string ServerItemTypeLocation(const std::string& name);

}  // namespace qx
