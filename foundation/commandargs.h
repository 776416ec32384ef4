#pragma once
// The parameter text of a user's tool or shell command turned into an
// argument list, never a shell string: blanks separate, double quotes group
// (and are dropped), and only then are the file placeholders filled in, each
// inside its own argument, so a file name stays one argument whatever it
// holds. Placeholders:
//   %1       the full file name (first occurrence only; not when a digit follows)
//   %(ffn)   the full file name        %(ffnwe)  the same without its extension
//   %(fn)    the name alone            %(fe)     the extension with its dot
//   %(dn)    the folder, with its separator
// The file names put in are native ones: the program is one of this system.

#include <string>
#include <vector>

namespace qx {

// Blanks and tabs separate arguments, double quotes group them; a quoted empty argument is one.
std::vector<std::string> SplitCommandArguments(const std::string& text);

// The arguments of a parameter text for a file (studio notation; empty: no
// file). Empty parameters give the file alone, or nothing; an argument made
// only of placeholders that stand for nothing goes.
std::vector<std::string> ExpandToolParameters(const std::string& parameters, const std::string& fileName);

}  // namespace qx
