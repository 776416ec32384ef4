#pragma once
// Canned messages of the studio, shown through the message dialog of the
// installed UI services.

#include <string>

namespace qx {

void ShowProjectNotSaved();
void ShowHtmlHelpNotInstalled();
void ShowHelpFileNotFound(const std::string& fileName);
// True when the user answers yes.
bool AskUseExistingPage(const std::string& name);
bool AskReplaceFile(const std::string& name);

}  // namespace qx
