#pragma once
// Private-profile INI files, as the settings files have always been kept:
// section and key names compare without regard to case, the file keeps its
// order, comments and line breaks, and every call reads or writes one value,
// opening the file afresh. A write replaces the file at once (atomically), so
// other programs and other instances see each change immediately.
//
// Not QSettings on purpose: it escapes keys and values and reorders the file.

#include <string>
#include <vector>

namespace qx {

class TIniFile {
public:
  // FileName is a studio path ("Z:\home\me\...\main.ini").
  explicit TIniFile(std::string fileName) : fileName_(std::move(fileName)) {}

  const std::string& FileName() const { return fileName_; }

  // Values are read without the blanks around them; one pair of matching
  // quotes around a value is dropped. The first of duplicate sections or keys wins.
  std::string ReadString(const std::string& section, const std::string& key, const std::string& defaultValue) const;
  // Decimal (or "$" hexadecimal) integers; Default when missing or not a number.
  int ReadInteger(const std::string& section, const std::string& key, int defaultValue) const;
  // "0" is false, any other number true; Default when missing or not a number.
  bool ReadBool(const std::string& section, const std::string& key, bool defaultValue) const;

  bool SectionExists(const std::string& section) const;
  bool ValueExists(const std::string& section, const std::string& key) const;
  // Key names of a section in file order.
  std::vector<std::string> ReadSection(const std::string& section) const;
  // Section names in file order.
  std::vector<std::string> ReadSections() const;
  // "Key=Value" lines of a section in file order.
  std::vector<std::string> ReadSectionValues(const std::string& section) const;

  // Writers raise EqxSafeException "Unable to write to "%s"" when the file
  // cannot be written (the old file stays whole), and EqxFatalException for a
  // section or key name that the format cannot hold. Line breaks inside a value
  // are written as blanks, so a value can never add keys or sections.
  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& key, int value);
  void WriteBool(const std::string& section, const std::string& key, bool value);  // "1" or "0"
  void DeleteKey(const std::string& section, const std::string& key);
  void EraseSection(const std::string& section);

private:
  std::string fileName_;
};

}  // namespace qx
