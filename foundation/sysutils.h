#pragma once
// Operating-system helpers: the local port probe, CRC-32 and the short
// hexadecimal keys made from it, random ids, program resources written to
// files, file-size tests, the operating-system code with the low-resource
// warning, and the hexadecimal scramble of the settings format.
//
// The free-resource meter, IsWin9xFamily and IsResourceLow live in
// resourceguard.h; this platform is never of the old family, so the meter
// never reads and the warnings below never show.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/vocabulary.h"

namespace qx {

// --- heap --------------------------------------------------------------------

// Sets the C library's allocator up for the object trees of pages that a build
// loads and frees by the thousand: a freed small block joins its free
// neighbours at once instead of waiting in a fast bin, so that the next page's
// nodes are handed out side by side instead of scattered over the whole heap.
// True when the setting took (glibc only).
bool UseJoiningHeap();

// --- port probe -------------------------------------------------------------

// Tells whether a local TCP port is listening, from the system's socket
// tables (/proc/net/tcp and /proc/net/tcp6), read afresh on every call.
class TPortChecker {
public:
  struct TRow {
    std::uint16_t localPort = 0;
    int state = 0;  // the kernel's TCP state; 0x0A is "listen"
  };

  bool IsPortListening(int port);
  // The rows the last call read.
  const std::vector<TRow>& Table() const { return table_; }

private:
  void ReadTable();
  std::vector<TRow> table_;
};

// The program's one port checker.
TPortChecker& PortChecker();

// --- CRC-32 -----------------------------------------------------------------

// Advances a reflected CRC-32 (polynomial $EDB88320) over Count bytes.
void CrcUpdate(const void* data, std::size_t count, std::uint32_t& crc);

// The CRC register over the bytes of Text from $FFFFFFFF, without the final
// inversion, as eight upper-case hexadecimal digits ("abc" gives CADBBE3D,
// an empty text FFFFFFFF).
std::string StringCrc32Hex(std::string_view text);

// --- random ids ---------------------------------------------------------------

// A 32-bit number mixed from 128 random bits.
std::uint32_t GuidRandom();

// --- files ----------------------------------------------------------------------

// Writes the program's resource ResName of type ResType (the Qt resource
// ":/<ResType>/<ResName>") to FileName, a studio path, creating its folder.
// A folder that cannot be made raises EqxFatalException
// "An error occurred while creating folder "<folder>"."; a missing resource
// raises Exception "Resource <ResName> not found".
void ExtractResourceToFile(const std::string& resType, const std::string& resName, const std::string& fileName);

// The size of an existing file; EFileOpenError when it cannot be opened.
std::int64_t FileSizeOf(const std::string& fileName);

enum class TFileContent { Missing, Empty, HasContent };
TFileContent FileContentOf(const std::string& fileName);

// True only for a file that exists and has content: a missing output counts
// as nothing produced.
bool FileIsNotEmpty(const std::string& fileName);

// --- system -----------------------------------------------------------------------

// The operating-system code, worked out once (the table of resourceguard.h;
// this platform answers 8, a later system of the NT line).
int GetOSCode();

// False after showing Message in a warning box without caption, when the
// system is of the old family and low on resources; true otherwise.
bool WarnIfLowResources(const std::string& message, int threshold);
// The same with "System does not have enough resource." CR "Please close some
// of the opened forms/pages."; the build and deployment commands call it with 10.
bool WarnLowResources(int threshold);

// The button-face colour, whatever the four colours are.
TColor GetHoverColor(TColor c1, TColor c2, TColor c3, TColor c4);
// What the dialogs call after GetHoverColor; it does nothing.
void EmptyColorHook();

// --- scramble -------------------------------------------------------------------

// A reversible keyless scramble of n bytes into 2n upper-case hexadecimal
// digits. It is a text format, not protection: secrets never go to files with
// it; they go to the desktop secret store.
std::string ScramblePassword(std::string_view text);
// Empty for an odd number of digits or a text that is not hexadecimal.
std::string UnscramblePassword(std::string_view text);
// The fixed text in front of every scrambled stored password, built at run
// time so that it never stands in the program as text.
std::string ScrambleMarker();

}  // namespace qx
