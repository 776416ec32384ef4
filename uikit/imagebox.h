#pragma once
// Image cells of the table, cell, list and bullet dialogs. An image box shows
// one picture of an image list and can be selected; boxes of the same group
// on one parent behave like radio buttons. An image lister is a grid of cells
// with one selected cell, fed by an image list or by a picture cut into equal
// frames.

#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "foundation/colorutils.h"
#include "uikit/controlcolor.h"

class QPainter;

namespace qx {

class TCustomImageList;

enum TEImageCellStyle { icsNone, icsLower, icsRaised, icsBox, icsFlat };
enum TEImageListDrawType { ildtPicture, ildtImageList };
// The window border of a control: bsSingle gives the sunken client edge.
enum TControlBorderStyle { bsNone, bsSingle };

// The width of the sunken client edge on each side.
constexpr int kClientEdge = 2;

class TEImageBox : public QWidget {
  Q_OBJECT

public:
  explicit TEImageBox(QWidget* parent = nullptr);

  // Not owned; its changes repaint the box, its destruction empties Images.
  TCustomImageList* Images() const { return images_; }
  void SetImages(TCustomImageList* v);
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int v);
  TControlBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TControlBorderStyle v);
  TColor HighlightColor() const { return highlightColor_; }
  void SetHighlightColor(TColor v);
  bool SelectOnClick() const { return selectOnClick_; }
  void SetSelectOnClick(bool v) { selectOnClick_ = v; }
  // Set while the box has the focus, it selects the box.
  bool SelectOnFocus() const { return selectOnFocus_; }
  void SetSelectOnFocus(bool v);
  // 0 for no group.
  int GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(int v);
  // Selecting a box clears the other selected box of its group.
  bool Selected() const { return selected_; }
  void SetSelected(bool v);
  // Clamped to 1..10.
  int SelectionWidth() const { return selectionWidth_; }
  void SetSelectionWidth(int v);
  // Negative values become 0.
  int SelectionIndent() const { return selectionIndent_; }
  void SetSelectionIndent(int v);
  bool ShowFocusRect() const { return showFocusRect_; }
  void SetShowFocusRect(bool v);
  TColor Color() const { return color_.Value(this); }
  void SetColor(TColor v);
  bool ParentColor() const { return color_.ParentColor(); }
  void SetParentColor(bool v);

signals:
  void OnSelectionChange();
  // A left press and release on the box.
  void OnClick();

protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

private:
  void groupBroadcast();
  // The group message of a box of the same parent.
  void groupMessage(int groupIndex, TEImageBox* sender);

  QPointer<TCustomImageList> images_;
  int imageIndex_ = -1;
  TControlBorderStyle borderStyle_ = bsSingle;
  bool selectOnClick_ = true;
  bool selectOnFocus_ = true;
  int groupIndex_ = 0;
  bool selected_ = false;
  int selectionWidth_ = 3;
  int selectionIndent_ = 2;
  bool showFocusRect_ = true;
  TColor highlightColor_ = clHighlight;
  TControlColor color_{clWindow, false};
  bool pressed_ = false;
};

// A picture cut into frames of FrameWidth x FrameHeight, row by row.
class TEImageListPicture {
public:
  TEImageListPicture() = default;
  TEImageListPicture(const TEImageListPicture&) = delete;
  TEImageListPicture& operator=(const TEImageListPicture&) = delete;

  // Told of every change of the picture or the frame size.
  std::function<void()> OnChange;

  const QImage& Picture() const { return picture_; }
  void SetPicture(const QImage& v);
  // 0 without a graphic, else at most the picture's height.
  unsigned FrameHeight() const { return frameHeight_; }
  void SetFrameHeight(unsigned v);
  unsigned FrameWidth() const { return frameWidth_; }
  void SetFrameWidth(unsigned v);
  // The colour of the bottom-left pixel is left out when frames are drawn.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool v);
  // Copies picture, frame size and transparency with one notification.
  void Assign(const TEImageListPicture& source);

  // A non-empty picture.
  bool HasGraphic() const { return picture_.width() > 0 && picture_.height() > 0; }
  // Rounded up; 0 without a graphic or frame size.
  int Columns() const;
  int Rows() const;
  int FrameCount() const { return Columns() * Rows(); }
  // One frame at (X, Y); what lies beneath shows through a transparent one.
  void DrawFrame(QPainter* canvas, int x, int y, int index) const;

private:
  void pictureChanged();
  void notify();

  QImage picture_;
  QImage shown_;  // the picture as drawn: without its transparent colour when Transparent
  unsigned frameHeight_ = 0, frameWidth_ = 0;
  bool transparent_ = false;
  bool updating_ = false;
};

class TEImageLister : public QWidget {
  Q_OBJECT

public:
  explicit TEImageLister(QWidget* parent = nullptr);

  TCustomImageList* Images() const { return images_; }
  void SetImages(TCustomImageList* v);
  // Owned; set its fields directly or copy one in.
  TEImageListPicture& Picture() { return picture_; }
  const TEImageListPicture& Picture() const { return picture_; }
  void SetPicture(const TEImageListPicture& v) { picture_.Assign(v); }
  TEImageListDrawType DrawType() const { return drawType_; }
  void SetDrawType(TEImageListDrawType v);
  // Values below 1 become 1.
  int ColCount() const { return colCount_; }
  void SetColCount(int v);
  std::uint16_t CellSpace() const { return cellSpace_; }
  void SetCellSpace(std::uint16_t v);
  TColor CellColor() const { return cellColor_; }
  void SetCellColor(TColor v);
  TEImageCellStyle CellStyle() const { return cellStyle_; }
  void SetCellStyle(TEImageCellStyle v);
  int LeftIndent() const { return leftIndent_; }
  void SetLeftIndent(int v);
  int TopIndent() const { return topIndent_; }
  void SetTopIndent(int v);
  std::uint16_t SelectionWidth() const { return selectionWidth_; }
  void SetSelectionWidth(std::uint16_t v);
  TColor HighlightColor() const { return highlightColor_; }
  void SetHighlightColor(TColor v);
  bool HideSelection() const { return hideSelection_; }
  void SetHideSelection(bool v);
  TColor HideSelectionColor() const { return hideSelectionColor_; }
  void SetHideSelectionColor(TColor v);
  // The selected cell; any value is accepted.
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int v);
  TControlBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TControlBorderStyle v);
  // The size follows the image list's cells.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  TColor Color() const { return color_.Value(this); }
  void SetColor(TColor v);
  bool ParentColor() const { return color_.ParentColor(); }
  void SetParentColor(bool v);

  // The cell under a client point, -1 for none.
  int CellAtPos(int x, int y) const;
  // The image or frame size of the active source.
  int CellImageWidth() const;
  int CellImageHeight() const;
  int ItemCount() const;
  int RowCount() const;
  // The cell's rectangle in client coordinates.
  QRect CellRect(int index) const;
  // The selectable range; -1 and -1 when there is nothing.
  int FirstIndex() const { return firstIndex_; }
  int LastIndex() const { return lastIndex_; }
  bool Tracking() const { return tracking_; }

signals:
  // A left press and release on the lister.
  void OnClick();

protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

private:
  void imagesChanged();
  void pictureChanged();
  void updateRange();
  void doAutoSize();
  void drawCell(QPainter& p, int index, bool focused);
  bool hasItems() const;

  QPointer<TCustomImageList> images_;
  int imageIndex_ = -1;
  TControlBorderStyle borderStyle_ = bsSingle;
  bool hideSelection_ = false;
  TColor highlightColor_ = clHighlight;
  int colCount_ = 3;
  TColor cellColor_ = clWindow;
  int leftIndent_ = 0;
  int topIndent_ = 0;
  TEImageCellStyle cellStyle_ = icsNone;
  std::uint16_t cellSpace_ = 0;
  TColor hideSelectionColor_ = clBtnShadow;
  std::uint16_t selectionWidth_ = 2;
  TEImageListDrawType drawType_ = ildtImageList;
  TEImageListPicture picture_;
  bool tracking_ = false;
  bool pressed_ = false;
  int firstIndex_ = -1, lastIndex_ = -1;
  QPixmap offscreen_;
  bool autoSize_ = false;
  TControlColor color_{clWindow, false};
};

}  // namespace qx
