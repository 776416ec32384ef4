#pragma once
// Icons named by file in an image list: each file's bitmap is loaded once,
// centred in the list's size when it fits and stretched over fuchsia when it
// does not, added masked by its bottom-left colour, and answered by its
// index. The first images of the list may be the caller's own; the handler
// never removes them. It owns neither the list nor the names.

#include <QImage>
#include <string>
#include <utility>
#include <vector>

namespace qx {

class TCustomImageList;

// A file name (lower case, without blanks around it) and its image index;
// the placeholders of the fixed images carry -1.
using TImageNameList = std::vector<std::pair<std::string, int>>;

class TImageListHandler {
public:
  TImageListHandler(TCustomImageList* imageList, TImageNameList* names, int fixedCount);

  // Empties the names and removes every image after the fixed ones; the fixed
  // images get the names "*0", "*1", ..., which no file name matches.
  void Reset();
  // The index of the file's icon, added on first use; -1 for a missing file
  // or one that is not a bitmap.
  int GetImageIndex(const std::string& fileName);
  // Looks the file up without adding it.
  int IndexOfFile(const std::string& fileName) const;

  // The icon as it goes into a list of Width x Height, before masking.
  static QImage ComposeIcon(const QImage& bitmap, int width, int height);
  // Every pixel of the bottom-left pixel's colour becomes transparent.
  static QImage MaskByCorner(const QImage& image);

  TCustomImageList* ImageList() const { return imageList_; }
  TImageNameList* Names() const { return names_; }
  int FixedCount() const { return fixedCount_; }

private:
  TCustomImageList* imageList_;
  TImageNameList* names_;
  int fixedCount_;
};

}  // namespace qx
