#pragma once
// A list of equally sized pictures that controls refer to by index. Controls
// never own a list: they listen to its change signal and drop it when it is
// destroyed.

#include <QImage>
#include <QObject>
#include <vector>

class QPainter;

namespace qx {

class TCustomImageList : public QObject {
  Q_OBJECT

public:
  TCustomImageList(int width, int height, QObject* parent = nullptr);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Count() const { return static_cast<int>(images_.size()); }
  // The picture is cut or padded (transparent) to the list's size; the index it got.
  int Add(const QImage& image);
  void Clear();
  // Removes one picture; nothing for an index outside the list.
  void Delete(int index);
  // The picture at Index; a null image outside the list.
  QImage Image(int index) const;
  // Image Index at (X, Y); the disabled look is the style's greyed form.
  void Draw(QPainter* canvas, int x, int y, int index, bool enabled = true) const;

signals:
  void OnChange();

private:
  int width_, height_;
  std::vector<QImage> images_;
};

}  // namespace qx
