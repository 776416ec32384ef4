#pragma once
// The emitters of the visible content elements: text (with its label and
// link forms), html, xsl, rich text, image (with image maps and thumbnails),
// graphic text and action. Text and rich-text elements write their own table
// cell; the layout grid has opened the cell's style level for them, and they
// close it. The others write inline tags that the grid places in its cell.
//
// Rich text goes through the rich-text printer of the compile with the
// element's short-hands and a fresh % template resolver; graphic text gets
// its picture from the graphic-text images (made at once in a preview, by the
// resource check in a build); thumbnails of images come from the build's
// thumbnailer, which the build layer installs.
//
// Compile state: one compile at a time on the GUI thread; nothing is locked.

#include <functional>
#include <memory>
#include <string>

namespace qx {

std::string EmitText();
// The text element's form when it has a "label.for" property.
std::string EmitLabelCell();
std::string EmitHtml();
std::string EmitXsl();
std::string EmitRichText();
std::string EmitImage();
std::string EmitGraphicText();
// Button, image or text by the action's "kind".
std::string EmitAction();

// The area tags of the current image's "map" property, joined by new-line codes.
std::string EmitMapAreas();
// A circle's stored diameter (the last number) becomes its radius; other shapes unchanged.
std::string MapAreaCoords(const std::string& coords, const std::string& shape);
// The src value of an image showing a thumbnail: ":\" + the thumbnail's path
// below the web root once it is made, else the "source" value as it stands.
std::string MakeThumbnail();
// 1 ".bmp", 2 ".jpg" and ".jpeg", 4 ".png", 3 anything else (any case).
int ImageTypeCode(const std::string& extension);

// The short-hands of a rich-text element: lines "name expansion"; an
// expansion holding "<xsl:" becomes $xsl(...), any other %(...). Blank lines
// and lines starting with "//" are skipped.
void DefineShortHands(const std::string& text);
// Every defined name replaced by its expansion, names in definition order.
std::string ExpandShortHands(const std::string& text);
void ClearShortHands();

// The build's thumbnail maker for one picture (studio paths).
class TThumbnailer {
public:
  virtual ~TThumbnailer() = default;
  // False when the file is missing or no picture; the sizes must be set afterwards.
  virtual bool LoadFromFile(const std::string& file) = 0;
  // -1 keeps the picture's own size on that side.
  virtual void SetWidth(int width) = 0;
  virtual void SetHeight(int height) = 0;
  virtual bool NeedsResize() const = 0;
  // An ImageTypeCode.
  virtual void SetOutputKind(int kind) = 0;
  // False when no thumbnail was made; raises when the file cannot be written.
  virtual bool SaveThumbnail(const std::string& file) = 0;
};
// Without a factory no picture loads and images show their source.
using TThumbnailerFactory = std::function<std::unique_ptr<TThumbnailer>()>;
void SetThumbnailerFactory(TThumbnailerFactory factory);

// Registers the emitters above for their element kinds.
void InstallContentEmitters();

}  // namespace qx
