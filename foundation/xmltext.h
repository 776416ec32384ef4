#pragma once
// Text helpers of the page compiler that the file readers and writers below it
// need too: XML escaping, blank entities, macro-call detection, the nesting-aware
// delimiter search, library-path tests, and writing a text as a UTF-8 file.
// They read two pieces of the compiler's state through hooks that the compiler
// installs; until it does, output is XSL and no compile runs.

#include <functional>
#include <string>
#include <string_view>

namespace qx {

struct TXmlTextCompileHooks {
  std::function<bool()> HtmlMode;           // the most recent page compile made a static HTML document
  std::function<bool()> CompileInProgress;  // a page compile runs now
};
// Empty members answer false.
void SetXmlTextCompileHooks(TXmlTextCompileHooks hooks);

// "&" -> "&amp;", ">" -> "&gt;", "<" -> "&lt;"; quotes stay. Element text of the studio's files.
std::string EscapeXmlContent(std::string_view text);

// "&", "<", ">" and the double quote become entities: attribute values of the
// studio's own files, as their reader decodes them.
std::string EscapeXmlAttribute(std::string_view text);

// "&", "'", ">", "<" and the double quote become entities; the apostrophe stays
// while the compiler is in static-HTML mode. Attribute text.
std::string EscapeXmlText(std::string_view text);

// "&nbsp;" (exact case) and "&#x20;" (any case) become a blank, "&#xa;" (any case) CR LF.
std::string UnescapeSpaces(std::string_view text);

// True when the text holds a dynamic macro call: a "$" not preceded by "$" and
// followed by "bind(", "vof(", "if(", "xsl(" or "repeat(", or the marker
// "***VOFD_INSERTION_POINT:". Texts under 4 characters, and every text while a
// compile runs in static-HTML mode, answer false. "$html(" alone is not dynamic.
bool ContainsMacroCall(std::string_view text);

// 1-based position of the first Delimiter at or after From (0 counts as 1) that
// lies outside quotes (' " and the private quotes 15, 16) and outside (), [], {}
// and the private entity opener 14 closed by ";"; 0 when there is none.
int FindDelimiterOutsideNesting(std::string_view text, int from, char delimiter);

// Library folders named by shared sources of the compiled page; the build clears the list.
void AddLibraryFolder(const std::string& name);
void ClearLibraryFolders();
// True when Path begins (exact case) with "\cpn\", "\sys\" or one of the listed folders.
bool IsLibraryOrSystemPath(std::string_view path);

// Writes Text (UTF-8, no byte-order mark) to FileName (studio notation),
// replacing the file atomically; with WithDeclaration a non-empty text gets
// <?xml version="1.0" encoding="UTF-8"?> and CR LF in front. An empty text
// gives an empty file. Raises EFileCreateError naming the file when it cannot
// be written; the old file then stays whole.
void SaveTextAsUtf8File(std::string_view text, const std::string& fileName, bool withDeclaration);

// The same for a file that the next build or preview writes again (compiled
// pages, page configurations, generated images): replaced atomically through a
// temporary file beside it, but not flushed to the disk file by file, which
// costs a build of many pages more than the compile. The file keeps the
// permissions of the one it replaces; a symbolic link stays and its target is
// written. Same errors as SaveTextAsUtf8File; no temporary file is left behind.
// A previous version set aside with SetAsideGeneratedFile is written over in
// place and renamed back: replacing a file costs the file system far more
// than writing over one.
void SaveGeneratedFile(std::string_view text, const std::string& fileName, bool withDeclaration);
// Moves a generated file out of its name, to a name beside it where the next
// SaveGeneratedFile of that name writes over it; false when there was none to
// move. Until then the file is gone under its own name, as if deleted.
bool SetAsideGeneratedFile(const std::string& fileName);
// Deletes what SetAsideGeneratedFile moved, if no save has taken it back.
void DropSetAsideGeneratedFile(const std::string& fileName);
// Flushes to the disk what SaveGeneratedFile left unflushed on the file system
// that holds fileName (a file or folder there), so that a record of the build
// saved afterwards never outlives the files it lists. False when the file
// system cannot be reached or flushed.
bool FlushGeneratedFiles(const std::string& fileName);

bool IsValidUtf8(std::string_view bytes);
// Appends one code point as UTF-8.
void AppendUtf8CodePoint(std::string& out, char32_t cp);
// 8-bit text as the studio holds it: valid UTF-8 unchanged, anything else read
// as Windows-1252 (files made on the original platform).
std::string EightBitToUtf8(std::string_view bytes);
// UTF-16 code units (an odd last byte is dropped) to UTF-8; unpaired surrogates become U+FFFD.
std::string Utf16BytesToUtf8(std::string_view bytes, bool bigEndian);
// The bytes of a text file: UTF-16 with a byte-order mark in either order, UTF-8
// with its mark, anything else 8-bit text (EightBitToUtf8).
std::string TextFileBytesToUtf8(std::string_view bytes);

}  // namespace qx
