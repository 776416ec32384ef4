#pragma once
// Thumbnails of page pictures: when an image element shows a picture smaller
// than its natural size, the build writes a resized copy in the format the
// target file's extension names. The picture is stretched to the requested
// size (the aspect ratio is not kept); -1 keeps the picture's own size on
// that side. Palette formats get a 256-colour reduction with nearest-colour
// matching; animated GIFs keep their frames, delays and loop count.

#include <QByteArray>
#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "compiler/emit/contentemitters.h"

namespace qx {

// Graphic kinds, also the output kinds (0 = like the source).
enum TGraphicKind : int { gkSource = 0, gkBitmap = 1, gkJpeg = 2, gkGif = 3, gkPng = 4 };

// A loaded or made picture: one frame, or the frames of an animated GIF.
struct TQXGraphic {
  int Kind = gkSource;
  std::vector<QImage> Frames;
  std::vector<int> Delays;  // milliseconds, one per frame
  int LoopCount = 0;        // as QImageReader answers it: -1 forever, 0 no loop extension

  int Width() const { return Frames.empty() ? 0 : Frames.front().width(); }
  int Height() const { return Frames.empty() ? 0 : Frames.front().height(); }
  bool Empty() const { return Frames.empty() || Frames.front().isNull(); }
  // The file bytes in its kind; raises EqxException when the encoder fails.
  QByteArray Encode() const;
};

// The output kind a target file's extension names: ".bmp" 1, ".jpg" and
// ".jpeg" 2, ".png" 4, anything else 3.
int ThumbnailKindOfExtension(const std::string& extension);

class TQXThumbnailer : public TThumbnailer {
public:
  TQXThumbnailer() = default;

  // Clears the thumbnailer (sizes back to -1); false when the file is
  // missing or no picture. Set the sizes after loading.
  bool LoadFromFile(const std::string& fileName) override;
  // Values below -1 become -1.
  void SetWidth(int width) override;
  void SetHeight(int height) override;
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetOutputKind(int kind) override { OutputKind = kind; }

  // A picture with positive sizes is loaded, each requested size is -1 or
  // positive, and the picture is wider or higher than requested (-1 taking
  // part as the number, so a -1 side always asks for a resize).
  bool NeedsResize() const override;
  // The resized picture; nil when no resize is needed or making it fails.
  std::unique_ptr<TQXGraphic> MakeThumbnail() const;
  // False when no thumbnail was made; raises EFileCreateError when the file
  // cannot be written.
  bool SaveThumbnail(const std::string& fileName) override;

  const TQXGraphic* Picture() const { return picture_.get(); }

  int OutputKind = gkSource;

private:
  int width_ = -1;
  int height_ = -1;
  std::unique_ptr<TQXGraphic> picture_;
};

// The thumbnailer of page compiles.
void InstallThumbnailer();

// Reads a picture file (studio path); nil when it is no picture.
std::unique_ptr<TQXGraphic> LoadGraphic(const std::string& fileName);

}  // namespace qx
