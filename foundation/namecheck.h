#pragma once
// Checks of the names, server paths, host addresses and ports typed in the deployment and
// server dialogs, and the path shortener of progress captions.

#include <functional>
#include <string>
#include <string_view>

namespace qx {

// Every check cuts blanks from both ends first and answers true for an empty text.

// A letter or "_", then letters, digits, "_", "-" and ".".
bool IsValidIdentifierName(std::string_view name);
// "/" alone, or "/..." with no "//", "...", trailing "/" or ".", and none of : | * ? " < > \.
bool IsValidUrlPath(std::string_view path);
// A host name or address, optionally behind "http://" or "ftp://", with an optional path.
bool IsValidHostAddress(std::string_view text);
// A decimal port number from 1 to 65535.
bool IsValidPortText(std::string_view text);
inline bool IsValidCaptionText(std::string_view) {
  return true;
}

// A message box with the warning icon and an OK button.
void ShowWarning(const std::string& message);

// Shortens a path from the left, folder by folder with "...\" in place of the removed ones,
// until TextWidth says it fits MaxWidth. The drive goes last; the file name always stays.
std::string ShortenPathToWidth(std::string_view path, const std::function<int(const std::string&)>& textWidth,
                               int maxWidth);

}  // namespace qx
