#pragma once
// The element library that ships beside the studio in library/cpn: the
// standard definitions of the element kinds ("\cpn\<kind>.qxel"), a few ready
// components in component folders, their icons, and the maintenance
// directives that make the Library Explorer's four views.
//
// Nothing in it is written by hand: every element file is built from the
// object model and written by the element writer in definition form, as the
// studio saves an element into the library, so that what ships is what the
// studio reads and writes itself. The program qxlibgen writes the folder; a
// test writes it again and compares it byte for byte with what is committed.

#include <string>
#include <vector>

namespace qx {

// Writes the "cpn" folder below LibraryFolder (studio path). Answers the
// files written, relative to the cpn folder, with "/" between folders.
// Needs the definition layer started (BuildBaseDefinitions and
// LoadElementTypeDefinitions). Raises on any failure: a property that its
// element's kind does not define, or a file that was not written.
std::vector<std::string> WriteShippedLibrary(const std::string& libraryFolder);

}  // namespace qx
