#pragma once
// Small process-wide lists that several windows share: the font history, the
// preview browsers, the custom colours and the user's shell commands; and the
// parameters of a link's query string, made per link.

#include <memory>
#include <string>
#include <vector>

namespace qx {

// Font-family texts ("Verdana;Arial;Helvetica").
class TQXFontHistory {
public:
  // The index of the name without blanks around it: -1 for an empty one; a
  // name already held (in any case) is not added again.
  int Add(const std::string& name);
  void Clear() { items_.clear(); }
  int Count() const { return static_cast<int>(items_.size()); }
  std::string GetFont(int index) const;
  void AssignTo(std::vector<std::string>& list) const { list = items_; }
  // Drops the empty and blank entries from List (the caller's list changes), then takes it.
  void Assign(std::vector<std::string>& list);

private:
  std::vector<std::string> items_;
};

// Entries "<name><command line>"; the default index counts the internal
// browser (0) and the system's default program (1) before the entries.
class TQXBrowsersList {
public:
  int Add(const std::string& entry);
  void Clear() { items_.clear(); }
  int Count() const { return static_cast<int>(items_.size()); }
  std::string GetEntry(int index) const;
  std::string GetName(int index) const;
  std::string GetCommand(int index) const;
  int DefaultIndex() const { return defaultIndex_; }
  // Clamped to 0 .. Count + 1.
  void SetDefaultIndex(int index);

private:
  std::vector<std::string> items_;
  int defaultIndex_ = -1;
};

class TCommandItem {
public:
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& v) { caption_ = v; }
  const std::string& Application() const { return application_; }
  void SetApplication(const std::string& v) { application_ = v; }
  const std::string& WorkingDir() const { return workingDir_; }
  void SetWorkingDir(const std::string& v) { workingDir_ = v; }
  // May hold the placeholders the main window replaces.
  const std::string& Parameters() const { return parameters_; }
  void SetParameters(const std::string& v) { parameters_ = v; }
  // Also offered on the library explorer's shell menu.
  bool OnExplorer = false;

private:
  std::string caption_, application_, workingDir_, parameters_;
};

class TCommandList {
public:
  TCommandItem* Add();
  void Clear() { items_.clear(); }
  int Count() const { return static_cast<int>(items_.size()); }
  // None outside 0 .. Count - 1.
  TCommandItem* GetCommand(int index) const;
  // A failure ends the load (what was read stays) or the save, with a line in the event log.
  void LoadFromIni(const std::string& fileName);
  void SaveToIni(const std::string& fileName) const;

private:
  std::vector<std::unique_ptr<TCommandItem>> items_;
};

TQXFontHistory& FontHistory();
TQXBrowsersList& BrowsersList();
std::vector<std::string>& CustomColorList();
// Read from main.ini when it is first asked for, at program start.
TCommandList& ShellCommandList();
// Frees the four lists (the program's end); the next use makes them again.
void FreeControllerLists();

struct TURLParamRec {
  std::string Name;
  std::string Value;
};

class TURLParamList {
public:
  // False for a name that is empty without its blanks; both kept without blanks around them.
  bool Add(const std::string& name, const std::string& value);
  void Clear() { items_.clear(); }
  int Count() const { return static_cast<int>(items_.size()); }
  bool GetParam(int index, std::string& name, std::string& value) const;

private:
  std::vector<TURLParamRec> items_;
};

// The parameters of the link's query; none when there are none. Address,
// Bookmark ("#" and the mark, or empty) and Query (rebuilt from the list)
// come back too.
std::unique_ptr<TURLParamList> ParseURLParams(const std::string& link, std::string& address, std::string& bookmark,
                                              std::string& query);

}  // namespace qx
