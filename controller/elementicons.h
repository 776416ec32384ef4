#pragma once
// The explorer's image list and the icons of elements.
//
// The list starts with the pictures of the project's nodes (project, site,
// folder, file, template, pages and variants in and out of the build,
// configuration and AJAX pages, common definitions, the element kinds) at
// the indexes the node builders use. Icons of element definitions are added
// behind them, each file once.

#include <QImage>
#include <QPixmap>
#include <map>
#include <string>
#include <vector>

namespace qx {

class TBaseElement;

class TExplorerImageList {
public:
  // With the standard pictures drawn in.
  TExplorerImageList();

  int Width() const { return 18; }
  int Height() const { return 18; }
  int Count() const { return static_cast<int>(images_.size()); }
  // The picture with Mask made transparent; its index.
  int Add(const QImage& image, QRgb mask);
  // Empty outside the list.
  QImage Image(int index) const;
  QPixmap Pixmap(int index) const;

  // --- icon files ---
  // The cached index of the file (lower case, stripped), else Default.
  int FindIconIndex(const std::string& fileName, int defaultIndex) const;
  // Loads the file into a picture of the list's size (centred when it fits,
  // stretched over fuchsia when not) once; -1 when it cannot be read.
  int AddIconFile(const std::string& fileName);
  // How many icon files were read from the disk.
  int IconFilesRead() const { return filesRead_; }

  // The element's icon: "iconfile" of its definition, then the definition
  // file + ".icon", along the base chain; else Default, or the element map's
  // icon of its kind when Default is below 0.
  int ElementIconIndex(TBaseElement* element, int defaultIndex);
  // A picture of the list's size filled with fuchsia with the element's icon
  // on it; null when the element has no icon above index 0.
  QImage ElementIconBitmap(TBaseElement* element);

private:
  std::vector<QPixmap> images_;
  std::map<std::string, int> iconCache_;
  int filesRead_ = 0;
};

}  // namespace qx
