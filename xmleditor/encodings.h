#pragma once
// The editor's encodings: which of the five a file is written in, the bytes of
// a text in each of them, and a search for a text inside a file that never
// loads the file whole. The studio uses the detection for its dictionaries.
//
// "ANSI" is Windows-1252 here: this platform's own code page is UTF-8, and the
// files the ANSI choice exists for were made with that code page.
//
// File names are in the studio's notation ("Z:\home\me\a.xml").

#include <cstdint>
#include <string>
#include <string_view>

namespace qx {

enum TEncodingCode : std::uint8_t {
  ecAnsi = 0,
  ecUtf8 = 1,     // no byte-order mark
  ecUtf8Bom = 2,  // EF BB BF
  ecUtf16LE = 3,  // FF FE
  ecUtf16BE = 4,  // FE FF
  ecNone = 5,     // keep the current encoding where one is passed on
};

// The save dialog lists "ANSI", "Utf-8", "Utf-8 without BOM", "Unicode",
// "Unicode big endian": index and code differ for the two UTF-8 rows.
// The code's highest bit is ignored; -1 for any other code.
int EncodingToChoiceIndex(int code);
// ecNone for any other index.
TEncodingCode ChoiceIndexToEncoding(int index);

// False (and ecAnsi) for a missing file, one under two bytes, or a read error.
// Otherwise the mark decides, else the UI kit's UTF-8 test (LooksLikeUtf8) of
// the first 1000 bytes, with 5 more to finish a sequence cut there: UTF-8 or ANSI.
bool DetectFileEncoding(const std::string& fileName, TEncodingCode& code);

// Every character above 255 has a byte in the ANSI code page.
bool CanEncodeAsAnsi(std::u16string_view text);
// The text's bytes in an encoding, without a byte-order mark: UTF-8 for codes
// 1 and 2, UTF-16 in either order for 3 and 4, ANSI for every other code
// ("?" for a character the code page lacks).
std::string EncodeWideText(std::u16string_view text, int code);

// Whether the file holds the text in its own encoding (answered in Code).
// Case is ignored on request, except in UTF-8 files. The file is read in
// pieces as long as the text's bytes; pending events are handled every 50.
bool FileContainsText(const std::string& fileName, std::u16string_view text, bool caseSensitive, TEncodingCode& code);

}  // namespace qx
