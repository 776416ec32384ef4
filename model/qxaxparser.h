#pragma once
// The reader of the studio's own XML files (elements, pages, library files,
// projects, sites, definition documents, ...). Over the SAX parser it adds:
// reading a file or stream with its text encoding recognised, an optional
// dictionary translation of library texts, "include" processing instructions
// (read only from inside the library folder or the bound project's folder),
// and the collection of each element's character data, CDATA and comments,
// handed over in one end-element event.
//
// Text stays UTF-8 throughout: UTF-16 files are converted, 8-bit files that are
// not valid UTF-8 are read as Windows-1252.

#include <QIODevice>
#include <functional>
#include <string>

#include "foundation/saxparser.h"

namespace qx {

class TQXAXParser : public TECustomSAXParser {
public:
  using EndElementDataEvent =
      std::function<void(const std::string& name, const std::string& characters, bool accumulated,
                         const std::string& cdata, const std::string& comment)>;

  TQXAXParser() = default;

  // Studio notation. A file that cannot be opened raises EFileOpenError.
  bool ParseFile(const std::string& fileName);
  // Reads from the stream's position to its end; false without any event when nothing is left.
  bool ParseStream(QIODevice& stream);
  // Bytes of a whole file, encoding recognised as by ParseStream.
  bool ParseBytes(std::string bytes);
  // An already decoded text; FileName is used for messages and includes. False
  // without parsing when FileName is empty.
  bool ParseText(const std::string& text, const std::string& fileName);

  // The position of the token being handled; while an included file is read
  // its element path is appended to the path.
  TEXMLState GetState() const;

  const std::string& FileName() const { return fileName_; }
  void SetFileName(const std::string& fileName) { fileName_ = fileName; }

  // When set, the text is translated through the dictionary selected for this
  // library file before it is parsed.
  std::string TranslationFileName;

  // Element end with everything collected since its start tag.
  EndElementDataEvent OnEndElementData;

protected:
  void StartElement(std::string_view name, TESAXAttributes& attributes) override;
  void EndElement(std::string_view name, bool accumulated) override;
  void Characters(std::string_view text, bool accumulated) override;
  void ProcessingInstruction(const std::string& target, const std::string& data) override;
  void Comment(const std::string& text) override;
  void StartCData() override;
  void EndCData() override;
  // With elements still open the document was cut short: an error naming the
  // innermost one, at the end of the text, in place of the end of the document.
  void EndDocument() override;

private:
  void translate(std::string& text) const;
  void include(const std::string& data);
  void clearCollected();

  std::string endName_;  // the name OnEndElementData receives
  std::string chars_;
  bool raw_ = false;
  std::string comment_;
  std::string cdata_;
  bool inCData_ = false;
  bool including_ = false;
  TQXAXParser* child_ = nullptr;
  const TQXAXParser* parent_ = nullptr;
  std::string fileName_;
};

}  // namespace qx
