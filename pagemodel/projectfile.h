#pragma once
// The project file (.qxpr; "@.qxpr" inside a project folder): the project's
// id and template, its project properties, the list of its site files, its
// own server item types and its deployment configurations with their build
// parameters. The saver writes every site file with it; the loader reads
// each listed site file.
//
// Problems go to the event log; TProject::LoadFromFile and SaveToFile turn a
// logged error into their own user error.

#include <string>
#include <vector>

namespace qx {

class TProject;
class TProperty;
class TQXAXParser;
class TESAXAttributes;
class TOMNode;
class TDepConfig;

class TProjectSaver {
public:
  TProjectSaver(TProject& project, const std::string& fileName);

  // The project text after the format instruction; writes each site file
  // into Folder on the way (a failure is remembered, and writing goes on).
  std::string BuildProjectText(const std::string& folder);
  // The files that could not be written, in the order they failed.
  const std::vector<std::string>& Unwritten() const { return unwritten_; }

private:
  void WriteProperty(const TProperty& property, int level, std::string& text) const;

  TProject& project_;
  std::vector<std::string> unwritten_;
};

class TProjectLoader {
public:
  // The project becomes the program's current project while it is read.
  TProjectLoader(TProject& project, const std::string& fileName);
  ~TProjectLoader();
  TProjectLoader(const TProjectLoader&) = delete;
  TProjectLoader& operator=(const TProjectLoader&) = delete;

private:
  struct TFrame {
    TOMNode* Node = nullptr;
    std::string Path;  // of the element: ".project.properties.projectprops.library"
    bool HasChildren = false;
  };
  void StartElement(const std::string& tag, TESAXAttributes& attributes);
  void StartTag(const std::string& tag, TESAXAttributes& attributes, const std::string& path);
  void EndElement(const std::string& tag, const std::string& characters);
  std::string Position() const;
  void Log(const std::string& message, int level);

  TProject& project_;
  std::string fileName_;
  TQXAXParser* parser_ = nullptr;
  std::vector<TFrame> frames_;
  TDepConfig* config_ = nullptr;
  bool firstConfig_ = true;
  bool rootDone_ = false;
};

}  // namespace qx
