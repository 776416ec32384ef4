#pragma once
// The graphic-text painter: a caption rendered into a picture. An optional
// skin picture is cut into nine slices (corners kept, edges and centre tiled)
// so that it fits any size, an optional inner image is placed on it, and the
// caption is drawn on top, aligned inside the slice margins. The image can be
// greyed out and can have a transparent background, and it can be written to
// an image file.
//
// Core code (QtGui images and painter, no widgets), so that the page compiler
// that writes the images of a page and the design surface that shows them
// make the same picture from the same settings. Text needs the fonts of a
// QGuiApplication; without one, painting and writing raise EqxException.
//
// Not thread-safe; painters are used on the GUI thread.

#include <QImage>
#include <QRect>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "foundation/vocabulary.h"

class QFont;
class QPainter;

namespace qx {

// Horizontal alignment in the class library's TAlignment order (uikit keeps
// that enum; core code cannot include it): 0 left, 1 right, 2 centre.
enum : int { gtaLeftJustify = 0, gtaRightJustify = 1, gtaCenter = 2 };
enum TTextLayout : int { tlTop = 0, tlCenter = 1, tlBottom = 2 };

// Flags of DrawCaption, as the platform's text-drawing call knows them.
enum : unsigned {
  DT_LEFT = 0x0,
  DT_CENTER = 0x1,
  DT_RIGHT = 0x2,
  DT_WORDBREAK = 0x10,
  DT_EXPANDTABS = 0x40,
  DT_CALCRECT = 0x400,
  DT_NOPREFIX = 0x800,
};

// Image file formats of SaveToFile.
enum TGraphicFileFormat : int { gfBitmap = 0, gfJpeg = 1, gfGif = 2, gfPng = 3 };

// A picture as the class library holds one: a graphic (empty or not) and its
// own transparency. A Windows bitmap is transparent by a key colour, the
// colour of its bottom-left pixel; other formats bring their alpha channel.
class TEGraphicPicture {
public:
  // A studio path; a file that cannot be read raises EFileOpenError and leaves the picture as it was.
  void LoadFromFile(const std::string& fileName);
  void SetGraphic(const QImage& image, bool bitmap);
  void Clear();
  void Assign(const TEGraphicPicture& other);

  const QImage& Graphic() const { return image_; }
  bool Empty() const { return image_.isNull(); }
  int Width() const { return image_.width(); }
  int Height() const { return image_.height(); }
  bool IsBitmap() const { return bitmap_; }
  // A bitmap: drawn with its key colour left out. Setting it notifies nothing.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool on) { transparent_ = on; }
  // The graphic reports itself transparent: a transparent bitmap, or a picture with alpha.
  bool ReportsTransparent() const;
  // The colour of the bottom-left pixel.
  QRgb KeyColor() const;
  // The graphic as it is drawn, its transparency applied.
  QImage Drawable() const;

  std::function<void()> OnChange;

private:
  void Changed() const;

  QImage image_;
  bool bitmap_ = false;
  bool transparent_ = false;
};

class TEGraphicFont {
public:
  const std::string& Name() const { return name_; }
  void SetName(const std::string& name);
  // In points.
  int Size() const { return size_; }
  void SetSize(int points);
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  bool Bold() const { return bold_; }
  void SetBold(bool on);
  bool Italic() const { return italic_; }
  void SetItalic(bool on);
  bool Underline() const { return underline_; }
  void SetUnderline(bool on);
  bool StrikeOut() const { return strikeOut_; }
  void SetStrikeOut(bool on);
  void Assign(const TEGraphicFont& other);

  // Antialiased: the copy the caption is drawn with; plain: the one it is measured with.
  QFont ToQFont(bool antialiased) const;

  std::function<void()> OnChange;

private:
  template <class T>
  void Set(T& field, const T& value);

  std::string name_ = "Tahoma";
  int size_ = 8;
  TColor color_ = 0;
  bool bold_ = false, italic_ = false, underline_ = false, strikeOut_ = false;
};

// Slice margins of the skin picture; negative values are stored as 0.
class TEGraphicSlices {
public:
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Right() const { return right_; }
  int Bottom() const { return bottom_; }
  void SetLeft(int v) { Set(left_, v); }
  void SetTop(int v) { Set(top_, v); }
  void SetRight(int v) { Set(right_, v); }
  void SetBottom(int v) { Set(bottom_, v); }
  // All four with one notification.
  void Assign(const TEGraphicSlices& other);

  std::function<void()> OnChange;

private:
  void Set(int& field, int value);

  int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
  bool updating_ = false;
};

// The picture placed on the skin.
class TEGraphicInnerImage {
public:
  TEGraphicInnerImage();
  TEGraphicInnerImage(const TEGraphicInnerImage&) = delete;
  TEGraphicInnerImage& operator=(const TEGraphicInnerImage&) = delete;

  // Loading or clearing it takes this holder's Transparent over into the graphic.
  TEGraphicPicture& Picture() { return picture_; }
  const TEGraphicPicture& Picture() const { return picture_; }
  int Left() const { return left_; }
  int Top() const { return top_; }
  void SetLeft(int v);
  void SetTop(int v);
  // Reaches the graphic with the next picture change.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool on);
  // Left, Top, Transparent and the picture, with one notification.
  void Assign(const TEGraphicInnerImage& other);

  std::function<void()> OnChange;

private:
  void Changed();

  TEGraphicPicture picture_;
  int left_ = 0, top_ = 0;
  bool transparent_ = true;
  bool updating_ = false;
};

class TEGraphicTextPainter {
public:
  TEGraphicTextPainter();
  virtual ~TEGraphicTextPainter();
  TEGraphicTextPainter(const TEGraphicTextPainter&) = delete;
  TEGraphicTextPainter& operator=(const TEGraphicTextPainter&) = delete;

  int Alignment() const { return alignment_; }
  void SetAlignment(int alignment);
  TTextLayout Layout() const { return layout_; }
  void SetLayout(TTextLayout layout);
  const std::string& Text() const { return text_; }
  void SetText(const std::string& text);
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  bool Grayout() const { return grayout_; }
  void SetGrayout(bool on);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool on);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool on);
  bool UseDefPic() const { return useDefPic_; }
  void SetUseDefPic(bool on);
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetSize(int width, int height);
  void SetWidth(int width) { SetSize(width, height_); }
  void SetHeight(int height) { SetSize(width_, height); }

  // Changed by the caller directly; their changes notify the painter.
  TEGraphicFont& Font() { return font_; }
  TEGraphicPicture& Picture() { return picture_; }
  TEGraphicSlices& Slices() { return slices_; }
  TEGraphicInnerImage& InnerImage() { return innerImage_; }

  // Set by every change; the owner clears it when it renders.
  bool Dirty() const { return dirty_; }
  void SetDirty(bool on) { dirty_ = on; }
  // Called after every change.
  std::function<void()> OnChange;

  // The picture holds a graphic of at least 1 x 1.
  bool PictureUsable() const;
  bool UsesDefaultSkin() const;
  bool HasSkin() const;
  // The picture's size when it has a graphic, else the default skin's, else 0 x 0.
  QSize SkinSize() const;
  // 5 each with the default skin, else the slices.
  struct TMargins {
    int Left, Top, Right, Bottom;
  };
  TMargins Margins() const;

  // Draws the image of the current size with its top-left corner at (X, Y).
  void Paint(QPainter& canvas, int x, int y) const;
  // The image alone (W x H; a null image when the box is empty).
  QImage Render() const;
  // Draws the caption into Rect, limited by the margins inside Box unless
  // DT_CALCRECT is given; with DT_CALCRECT only measures and answers the
  // needed rectangle (its top-left corner stays).
  QRect DrawCaption(QPainter& canvas, const QRect& rect, bool antialiased, unsigned flags, const QRect& box) const;

  // The image in one of the formats; an empty box raises EqxException.
  QByteArray SaveToStream(TGraphicFileFormat format) const;
  // Creates or overwrites the file (a studio path); failure raises EFileCreateError.
  void SaveToFile(const std::string& fileName, TGraphicFileFormat format) const;

protected:
  // The class's built-in skin (null when it could not be made); shared by all
  // painters of the class.
  virtual const QImage& DefaultSkin() const;

private:
  void Changed();
  template <class T>
  void Set(T& field, const T& value);
  void PaintSlices(QPainter& p) const;
  void PaintText(QPainter& p) const;

  int alignment_ = gtaCenter;
  TTextLayout layout_ = tlCenter;
  std::string text_;
  TColor color_ = 0;
  TEGraphicFont font_;
  TEGraphicPicture picture_;
  TEGraphicSlices slices_;
  TEGraphicInnerImage innerImage_;
  bool transparent_ = false;
  bool wordWrap_ = false;
  bool grayout_ = false;
  bool useDefPic_ = true;
  int width_ = 0, height_ = 0;
  bool dirty_ = false;
};

// The painter of the dummy element: only its default skin differs.
class TEDummyTextPainter : public TEGraphicTextPainter {
protected:
  const QImage& DefaultSkin() const override;
};

// The colour of the skins' transparent corners.
inline constexpr QRgb kSkinKeyColor = 0xFFFF00FFu;

}  // namespace qx
