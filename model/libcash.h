#pragma once
// The element-definition cache, the small factories that make object-model
// nodes for the readers, the lookups of a kind's definition, and the JDBC
// driver list that is read when the built-in definitions are loaded.

#include <string>

namespace qx {

// --- JDBC driver list ------------------------------------------------------------------
// "conf\jdbcdrivers.xml": the driver classes and URL patterns that wizards
// offer. Each list is a comma-separated text.

std::string JdbcDriverClasses();
std::string JdbcDriverUrls();
// The message of the last parse error; empty when the last read had none.
std::string JdbcDriversError();

// Reads the first driver list found: "conf\jdbcdrivers.xml" beside the
// program, else (once the path organizer exists) in the library folder, else
// in the install folder. Without a file the lists keep what an earlier read
// left. Answers JdbcDriversError; a bad file never raises.
std::string ReadJdbcDrivers();

}  // namespace qx
