#pragma once
// The site file (.qxsi, in the project folder): the tree of one site, with
// its name and caption, the language alternates of its template, its pages
// with their generation flags and nested sub-pages, its folders and its plain
// file items. The pages themselves live in their page files, whose names
// follow from the tree (":\" + site + "\" + parent pages + "\" + name + ".qxpa").
//
// Names read from the file become folders and files that are later written
// and deleted (the names of language alternates too): one with a separator, a
// drive or "." / ".." is logged and left out.

#include <string>
#include <vector>

namespace qx {

class TProjectSite;
class TQXAXParser;
class TESAXAttributes;
class TOMNode;

// Usable as one file or folder name: not blank, no separator or drive, not "." or "..".
bool IsSafeItemName(const std::string& name);
// "The name "<name>" can not be used for a file or folder; it is left out." (level 3).
void LogUnsafeName(const std::string& name, const std::string& position);

// The file name without folder and extension.
std::string SiteNameFromFile(const std::string& fileName);

// The site text that the site file holds after its declaration line.
std::string BuildSiteText(const TProjectSite& site);

// Writes one site file (its folder made first); problems go to the event log.
class TSiteSaver {
public:
  TSiteSaver(const TProjectSite& site, const std::string& fileName);
};

// Reads the site file named like FileName (only its name part counts) from
// the project folder into Site; problems go to the event log with their position.
class TSiteLoader {
public:
  TSiteLoader(TProjectSite& site, const std::string& fileName);
  ~TSiteLoader();
  TSiteLoader(const TSiteLoader&) = delete;
  TSiteLoader& operator=(const TSiteLoader&) = delete;

private:
  void StartElement(const std::string& tag, TESAXAttributes& attributes, bool& accumulate, std::string& jumpStart,
                    std::string& jumpEnd);
  void EndElement(const std::string& characters, bool accumulated);
  // The entries of an "alternates" attribute; one whose name can not be a file name is logged and left out.
  bool ReadAlternates(const std::string& text, std::vector<std::string>& entries);
  void StartTag(const std::string& tag, TESAXAttributes& attributes, const std::string& path);
  std::string Position() const;
  void Log(const std::string& message, int level);

  TProjectSite& site_;
  std::string fileName_;
  TQXAXParser* parser_ = nullptr;
  std::vector<TOMNode*> nodes_;
  bool rootDone_ = false;
  bool templateDone_ = false;
};

}  // namespace qx
