#pragma once
// What the page commands and the browser start share beyond the
// controller's own methods: the error box of a missing XSLT processor and
// the rule that turns a browser entry and a file into a program and its
// arguments.

#include <string>
#include <vector>

namespace qx {

// ""%s" is invalid for XSLT processing..." in an error box.
void ShowXsltInvalid(const std::string& fileName);

// A browser entry split into the program to start and its arguments, the
// file put in whole where "%1" stands. An empty program means the desktop's
// opener with the file alone.
struct TBrowserCommand {
  std::string Program;
  std::vector<std::string> Arguments;
};
// Apostrophes count as double quotes; the program ends after ".exe" or
// ".bat" (with its closing quote), else at the first blank outside quotes;
// an entry with no arguments gets the file; an entry whose arguments hold no
// "%1" keeps them and gets no file.
TBrowserCommand SplitBrowserCommand(const std::string& entry, const std::string& file);

}  // namespace qx
