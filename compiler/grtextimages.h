#pragma once
// The images of graphic-text elements. A graphic text shows its caption
// rendered into a GIF picture (by the painter of compiler/grtext/), so that a
// page can use any font and decoration whatever the browser. The file name is
// the checksum of every property that affects the picture: a changed property
// gives a new file and an unchanged element reuses its file. A file is also
// made again when a picture it is made from is newer than it. Property groups
// of the element's variant type whose "generate" is "true" (a second look of
// the same button, say) give further images; what they leave out comes from
// the element itself.
//
// Compile state: one compile at a time on the GUI thread; nothing is locked.

#include <string>

namespace qx {

class TBaseElement;

// The text whose checksum names the image; empty for an element that is not a
// graphic text or a group it does not have.
std::string GraphicTextImageKey(TBaseElement* element, const std::string& groupName);
// "<CRC-32 of the key>.gif"; GroupName empty: the element itself.
std::string ImageFileName(TBaseElement* element, const std::string& groupName);
// The image's URL for the page being compiled; outside builds a file URL into
// the project's "_images" folder.
std::string ImageUrl(TBaseElement* element, const std::string& groupName);
// A missing file, or one older than its background or inner picture. A
// picture property that holds no file name raises EOMInternalError.
bool NeedsRegeneration(TBaseElement* element, const std::string& fileName, const std::string& groupName);
// Writes the image (a studio path inside the project, the web application or
// the preview folder); false when nothing was written, with the reason logged.
bool GenerateImage(TBaseElement* element, const std::string& fileName, const std::string& groupName);
// The element's image under FileName and, beside it, those of its variant
// groups, each when it needs regeneration; stops at the first failure.
bool GenerateAllImages(TBaseElement* element, const std::string& fileName);

// Puts the functions above behind the link services' graphic-text hooks,
// keeping the other hooks as they are.
void InstallGraphicTextImages();

}  // namespace qx
