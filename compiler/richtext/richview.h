#pragma once
// The rich text being compiled, with the answers its writer asks for while it
// writes: where a picture is published, which URL a link item has and how
// large a picture is when the document does not say. The compile driver
// loads it and installs the answers; tests install their own.

#include <functional>
#include <string>

#include "foundation/richdoc/richdoc.h"

namespace qx {

class TRichView {
public:
  // One rich text at a time: loading starts from a cleared view.
  void Clear() { Data = TRichData(); }

  TRichData Data;
  // The width of the element that shows it; -1 when not known.
  int Width = -1;

  // The location the page writes for a picture; empty: no tag.
  std::function<std::string(const TRichPictureItem& picture)> SaveImage;
  // The URL of a link item with the writer's "$..name.." suffixes; empty: no link.
  std::function<std::string(const TRichItem& item)> URLNeeded;
  // The picture's own size; false when the picture cannot be loaded.
  std::function<bool(const TRichPictureItem& picture, int& width, int& height)> PictureSize;
};

}  // namespace qx
