#pragma once
// The file types the editor knows as XML, each with a default encoding and a
// description. Five of them are always there; the user adds more in the
// options. The studio links this too.

#include <memory>
#include <string>
#include <vector>

namespace qx {

struct TDefaultExtensionRec {
  const char* Extension;
  const char* Encoding;
  const char* Description;
};
extern const TDefaultExtensionRec DefaultExtensions[5];

class TDefinedExtensionList;

class TDefinedExtension {
public:
  explicit TDefinedExtension(TDefinedExtensionList* owner) : owner_(owner) {}

  TDefinedExtensionList* Owner() const { return owner_; }
  // Without its dot; the setter keeps the old value for an invalid extension.
  const std::string& Extension() const { return extension_; }
  void SetExtension(const std::string& value);
  const std::string& Description() const { return description_; }
  void SetDescription(const std::string& value);
  // Lower case; only a name the XML parser's encoding table knows is taken,
  // so "None" leaves the old value (empty for a new type).
  const std::string& Encoding() const { return encoding_; }
  void SetEncoding(const std::string& value);

private:
  void Changed();

  TDefinedExtensionList* owner_;
  std::string extension_, description_, encoding_;
};

class TDefinedExtensionList {
public:
  // Nothing for an invalid extension.
  TDefinedExtension* Add(const std::string& extension, const std::string& encoding, const std::string& description);
  void Clear();
  // Every default type that is not in the list yet, without marking the list modified.
  void AddDefaults();
  // Frees the type; ignored while clearing.
  void Remove(TDefinedExtension* item);

  int Count() const { return static_cast<int>(items_.size()); }
  // Nothing outside 0..Count-1.
  TDefinedExtension* Items(int index) const;
  // Ignoring case; -1 for a text that is blank.
  int IndexOf(const std::string& extension) const;

  void Changed();
  bool Clearing() const { return clearing_; }
  bool AddingDefaults() const { return addingDefaults_; }
  bool Modified() const { return modified_; }
  void SetModified(bool v) { modified_ = v; }

private:
  std::vector<std::unique_ptr<TDefinedExtension>> items_;
  bool clearing_ = false;
  bool addingDefaults_ = false;
  bool modified_ = false;
};

// The program's one list, made on first use.
TDefinedExtensionList& GetDefinedExtensions();

}  // namespace qx
