#pragma once
// Translation of library texts: keys written between carets (^Cancel^) are
// replaced by their text in the user-interface language, from a dictionary
// chosen per library file. Dictionaries and the steering files that choose
// them live in the "qxgen" folder beside the program; without that folder
// there is no pool and the keys stay as written.
//
//   qxgen\_steer\<name>[_...][.ext]   one library file per line -> <name>.dict
//   qxgen\_dict\<language>\<name>.dict   key=value lines

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace qx {

// The user-interface language; "en" is English.
const std::string& UILanguage();
void SetUILanguage(std::string language);

class TDictTerm {
public:
  explicit TDictTerm(std::string value) : Value(std::move(value)) {}
  std::string Value;
};

class TDictionary {
public:
  // Empties the dictionary and reads the file; a failure ends the read silently.
  void Load(const std::string& fileName);
  // Also registers a key holding ":~" (or else "~:") under the part after the marker.
  void Add(const std::string& key, const std::string& value);
  int Count() const { return static_cast<int>(terms_.size()); }

  // Replaces every ^key^ of every line; a text holding a caret comes back as
  // lines each ended by CR LF. A text without caret is left as it is.
  void TranslateText(std::string& text) const;
  std::string Lookup(const std::string& key) const;

private:
  const TDictTerm* find(std::string_view key) const;
  void translateLine(std::string& line) const;

  std::map<std::string, TDictTerm> terms_;  // by case-folded key
};

class TDictPool {
public:
  // QxGenFolder in studio notation, with or without a closing backslash.
  explicit TDictPool(std::string qxgenFolder);
  ~TDictPool();

  // Rebuilds the map from the steering files.
  void LoadMap();
  // Chooses the dictionary for a library file (one leading "\" is ignored). A
  // file that is not mapped, or whose dictionary does not exist in the current
  // language, leaves no dictionary selected.
  void SelectDictionary(const std::string& libraryFile);
  void Translate(std::string& text) const;
  // "" when the file is not mapped, "*" in English, else the dictionary's full path.
  std::string GetDictionaryFile(const std::string& libraryFile) const;

  const TDictionary* Selected() const { return selected_; }
  const std::string& QxGenFolder() const { return folder_; }

private:
  std::string mappedDictionary(const std::string& libraryFile) const;
  std::string dictionaryPath(const std::string& name) const;

  std::string folder_;                                                // ends with "\"
  std::map<std::string, std::string> map_;                            // case-folded library file -> dictionary
  std::map<std::string, std::unique_ptr<TDictionary>> dictionaries_;  // loaded once, by name
  std::unique_ptr<TDictionary> english_;                              // the empty dictionary of the English selection
  const TDictionary* selected_ = nullptr;
};

// The program's pool: created on first use when "qxgen" exists beside the
// program; nullptr otherwise.
TDictPool* DictPool();
// Frees the pool and makes a new one over QxGenFolder when that folder exists
// (the library refresh; tests give their own folder). Returns the new pool or nullptr.
TDictPool* RecreateDictPool(const std::string& qxgenFolder);
void FreeDictPool();
// "qxgen\" beside the program, in studio notation; empty without an application object.
std::string DefaultQxGenFolder();

}  // namespace qx
