#pragma once
// Help references: a small XML file whose "helpfile" element names a help
// document (its text) and a topic (its "helpbm" attribute).

#include <string>

namespace qx {

class THFile {
public:
  // XmlFileName in studio notation; a missing file names no help.
  explicit THFile(std::string xmlFileName);

  const std::string& XmlFileName() const { return xmlFileName_; }
  // "*" names the product's help file; project and library notation are
  // resolved; a path without a drive lies beside the XML file.
  const std::string& HelpFileName() const { return helpFileName_; }
  const std::string& Bookmark() const { return bookmark_; }
  bool HasHelpFile() const { return !helpFileName_.empty(); }

private:
  std::string xmlFileName_, helpFileName_, bookmark_;
};

}  // namespace qx
