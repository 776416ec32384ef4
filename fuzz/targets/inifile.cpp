// The INI reader on a file holding the input, then one write and a read back.

#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "foundation/inifile.h"
#include "foundation/nativepath.h"
#include "fuzz/fuzzing.h"

using namespace qx;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietServices();
  // The process id keeps parallel fuzzing processes off each other's file; within one process each
  // input overwrites the last.
  static const std::string native = "/tmp/qx_fuzz_ini_" + std::to_string(getpid()) + ".ini";
  {
    // The inner block closes the stream, so all bytes are in the file before the reader opens it.
    std::ofstream out(native, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  TIniFile ini(FromNativePath(native));
  std::size_t seen = 0;
  std::vector<std::string> sections = ini.ReadSections();
  // With the same limit on keys, at most 16 * 16 = 256 keys are read per input, however many it
  // holds.
  if (sections.size() > 16) sections.resize(16);
  for (const std::string& section : sections) {
    std::vector<std::string> keys = ini.ReadSection(section);
    if (keys.size() > 16) keys.resize(16);
    seen += ini.ReadSectionValues(section).size();
    for (const std::string& key : keys) {
      seen += ini.ReadString(section, key, "").size();
      seen += static_cast<std::size_t>(ini.ReadInteger(section, key, 0) != 0);
      seen += ini.ReadBool(section, key, false);
    }
  }
  if (!sections.empty()) {
    try {
      // The value contains line breaks and a line that looks like a section header. The text
      // compared below has a blank for each CR and LF, hence two after "a".
      ini.WriteString(sections[0], "fuzz", "a\r\n[b]\nc=d");
      if (ini.ReadString(sections[0], "fuzz", "") != "a  [b] c=d" && ini.ValueExists(sections[0], "fuzz")) seen += 1;
    } catch (const std::exception&) {
      // A section name the format cannot hold is refused.
    }
  }
  std::remove(native.c_str());
  return seen == static_cast<std::size_t>(-1);
}
