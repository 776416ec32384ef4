#pragma once
// Text-id translation of files copied for the wizards: markers "^id^" in a
// library file are replaced by the dictionary's translation, or without a
// dictionary by the marker's own default text (after "~:", else after ":~").
// Missing ids and unpaired carets go to the problem log and never fail the
// conversion.

#include <string>
#include <vector>

#include "foundation/exceptions.h"

namespace qx {

class EDictError : public Exception {
public:
  using Exception::Exception;
};

// Encoding codes of an input file.
enum TTextEncodingCode : int {
  tecEightBit = 0,
  tecUtf8 = 1,  // without byte-order mark
  tecUtf8Bom = 2,
  tecUtf16LE = 3,
  tecUtf16BE = 4,
};

// False when the file is missing or unreadable; else the code: UTF-16 by its
// mark (even sizes only), UTF-8 by its mark, UTF-8 when the first 1000 bytes
// pass the UTF-8 test, else 8-bit.
bool DetectTextFileEncoding(const std::string& fileName, int& code);

// Key=translation lines; keys compare case-sensitively.
class TQXDict {
public:
  // Raises EDictError when the file does not exist; a file that cannot be
  // read gives an empty dictionary.
  explicit TQXDict(const std::string& fileName);
  // The translation of the first line whose key is Id; "???" when none.
  std::string Lookup(const std::string& id);

private:
  std::vector<std::string> lines_;
  // The same lines, blanked once used (which ids a file needed).
  std::vector<std::string> used_;
};

// Problems of the conversions, kept for the program's run.
class TQXLog {
public:
  void AddMissingTextId(const std::string& file, int line, const std::string& id);
  void AddError(const std::string& file, int line, const std::string& message);
  void Clear();

  std::vector<std::string> MissingEntries;  // "file(%s) line(%d) textid(%s)"
  std::vector<std::string> MissingIds;      // each id once
  std::vector<std::string> Errors;          // "file(%s) line(%d). %s"
};
TQXLog& QXLog();

// The file as text (UTF-8 here): UTF-16 and UTF-8 by their marks, else 8-bit,
// or UTF-8 when the first 80 characters declare encoding="UTF-8".
std::string ReadTextFileAsWide(const std::string& fileName);

// Converts Input into Output (created or replaced) in the input's encoding
// family: UTF-8 without mark, UTF-16 LE with mark, or 8-bit; lines end CR LF.
// Dictionary nil: default texts. Raises EDictError for a missing input or an
// output that cannot be written.
void ConvertTextIds(const std::string& input, const std::string& output, TQXDict* dictionary);

}  // namespace qx
