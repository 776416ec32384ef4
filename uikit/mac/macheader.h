#pragma once
// The mac-style column header: a row of columns that can be clicked,
// resized by dragging their edges (live or with an XOR line), reordered by
// dragging (a picture of the column follows the pointer and two arrows mark
// the drop place), hot-tracked, and painted with one of seven bevel looks and
// image, text, image-and-text or owner-drawn content.

#include <QCursor>
#include <functional>

#include "uikit/controltypes.h"
#include "uikit/mac/maccollection.h"
#include "uikit/mac/macitemlink.h"

class QLabel;

namespace qx {

class TmacHeader;
class TmacHeaderColumn;
class TmacHeaderColumns;

enum TmacHeaderColStyle { mhsImage, mhsImageAndText, mhsOwnerDraw, mhsText };
enum TmacHeaderColBevel { mhbNone, mhbRaised, mhbFlat, mhb3DRaised, mhbSpace, mhbMac8, mhbWinXP };
// In the free area right of the last column, in a column's body, on the
// sizing edge at a column's left (which sizes the column before it), on the
// one at its right, or nowhere.
enum THeaderHitZone { hzFreeArea, hzColumn, hzLeftEdge, hzRightEdge, hzNone };

struct TmacHeaderHitInfo {
  int X = -1, Y = -1;
  int Column = -1;
  THeaderHitZone Zone = hzNone;
  bool operator==(const TmacHeaderHitInfo&) const = default;
};

// Passes the action's values to the column while it still shows them.
using TmacHeaderColActionLink = TItemActionLink<TmacHeaderColumn>;

class TmacHeaderColumn : public TCollectionItem {
public:
  explicit TmacHeaderColumn(TmacHeaderColumns* collection);
  ~TmacHeaderColumn() override;

  // Mouse coordinates are relative to the column under the pointer, (0, 0) over none.
  TmacNotifyEvent<TmacHeaderColumn> OnClick, OnDblClick;
  TmacMouseEvent<TmacHeaderColumn> OnMouseDown, OnMouseUp;
  TmacMouseMoveEvent<TmacHeaderColumn> OnMouseMove;

  TmacHeader* Header() const;
  QString DisplayName() const override;
  // Copies the values (not the events or the action).
  void Assign(const TmacHeaderColumn& source);

  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment v);
  bool AllowClick() const { return allowClick_; }
  void SetAllowClick(bool v) { allowClick_ = v; }
  TmacHeaderColBevel Bevel() const { return bevel_; }
  void SetBevel(TmacHeaderColBevel v);
  TColor BorderColor() const { return borderColor_; }
  void SetBorderColor(TColor v);
  TColor Color() const { return color_; }
  void SetColor(TColor v);
  bool ParentColor() const { return parentColor_; }
  void SetParentColor(bool v);
  bool Pressed() const { return pressed_; }
  // A disabled column cannot be pressed; pressing releases the others.
  void SetPressed(bool v);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  bool EndEllipsis() const { return endEllipsis_; }
  void SetEndEllipsis(bool v);
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int v);
  unsigned Indent() const { return indent_; }
  void SetIndent(unsigned v);
  int MinWidth() const { return minWidth_; }
  // At least 0 and at most MaxWidth; Width is clamped again.
  void SetMinWidth(int v);
  int MaxWidth() const { return maxWidth_; }
  // At least MinWidth and at most 10000; Width is clamped again.
  void SetMaxWidth(int v);
  bool Sizable() const { return sizable_; }
  void SetSizable(bool v) { sizable_ = v; }
  TmacHeaderColStyle Style() const { return style_; }
  void SetStyle(TmacHeaderColStyle v);
  const QString& Text() const { return text_; }
  void SetText(const QString& v);
  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  int Width() const { return width_; }
  // Clamped to MinWidth..MaxWidth; only a Sizable column takes it. Raises the
  // header's OnColumnResize.
  void SetWidth(int v);
  TColor XPHotColor() const { return xpHotColor_; }
  void SetXPHotColor(TColor v) { xpHotColor_ = v; }
  QAction* Action() const;
  void SetAction(QAction* v);

  virtual void ReleaseOthers();
  virtual int GetDefaultWidth() const;
  virtual TmacHeaderColBevel GetDefaultBevel() const;
  virtual TColor GetParentColor() const;

protected:
  virtual void ActionChange(QAction* sender, bool checkDefaults);

private:
  std::unique_ptr<TmacHeaderColActionLink> actionLink_;
  TAlignment alignment_ = taLeftJustify;
  bool allowClick_ = true;
  TmacHeaderColBevel bevel_;
  TColor borderColor_ = clBtnShadow;
  TColor color_;
  bool pressed_ = false;
  bool enabled_ = true, endEllipsis_ = true;
  int imageIndex_ = -1;
  unsigned indent_ = 0;
  int minWidth_ = 0, maxWidth_ = 10000;
  bool parentColor_ = true, sizable_ = true;
  TmacHeaderColStyle style_ = mhsText;
  QString text_;
  bool visible_ = true;
  int width_;
  TColor xpHotColor_ = 0x005A96E7;
};

class TmacHeaderColumns : public TCollection {
public:
  explicit TmacHeaderColumns(TmacHeader* owner) : owner_(owner) {}

  TmacHeader* GetOwner() const { return owner_; }
  TmacHeaderColumn* Add();
  TmacHeaderColumn* Items(int index) const { return static_cast<TmacHeaderColumn*>(GetItem(index)); }
  // Replaces the columns by copies of Source's.
  void Assign(const TmacHeaderColumns& source);

protected:
  void Update(TCollectionItem* item) override;

private:
  TmacHeader* owner_;  // not owned
};

class TmacHeader : public TmacCustomControl {
  Q_OBJECT

public:
  explicit TmacHeader(QWidget* parent = nullptr);
  ~TmacHeader() override;

  using TmacColumnEvent = std::function<void(TmacHeader* header, TmacHeaderColumn* column)>;
  TmacColumnEvent OnColumnClick, OnColumnDblClick, OnColumnResize;
  // Rect is the column's, with the canvas origin at its top-left corner.
  std::function<void(TmacHeader* header, TmacHeaderColumn* column, QPainter& canvas, const TmacRect& rect)>
      OnDrawColumn;
  // The header's own mouse events, where no column takes them.
  TmacMouseEvent<TmacHeader> OnMouseDown, OnMouseUp;
  TmacMouseMoveEvent<TmacHeader> OnMouseMove;

  TmacHeaderColumns& Columns() { return columns_; }
  const TmacHeaderColumns& Columns() const { return columns_; }
  void SetColumns(const TmacHeaderColumns& v) { columns_.Assign(v); }
  TColor ArrowColor() const { return arrowColor_; }
  void SetArrowColor(TColor v) { arrowColor_ = v; }
  TColor ArrowBorderColor() const { return arrowBorderColor_; }
  void SetArrowBorderColor(TColor v) { arrowBorderColor_ = v; }
  // The last visible column reaches the right edge.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  TmacHeaderColBevel ClientBevel() const { return clientBevel_; }
  void SetClientBevel(TmacHeaderColBevel v);
  unsigned ColumnSpace() const { return columnSpace_; }
  void SetColumnSpace(unsigned v);
  // For new columns.
  TmacHeaderColBevel DefaultBevel() const { return defaultBevel_; }
  void SetDefaultBevel(TmacHeaderColBevel v) { defaultBevel_ = v; }
  unsigned DefaultColWidth() const { return defaultColWidth_; }
  void SetDefaultColWidth(unsigned v) { defaultColWidth_ = v; }
  bool DragReorder() const { return dragReorder_; }
  void SetDragReorder(bool v) { dragReorder_ = v; }
  // Off: an XOR line shows the new edge and the width changes on the release.
  bool FullDrag() const { return fullDrag_; }
  void SetFullDrag(bool v);
  bool HotTrack() const { return hotTrack_; }
  void SetHotTrack(bool v);
  TColor HotTrackFontColor() const { return hotTrackFontColor_; }
  void SetHotTrackFontColor(TColor v);
  // No column reaches past the right edge.
  bool LimitClient() const { return limitClient_; }
  void SetLimitClient(bool v);

  // Client coordinates.
  TmacRect GetColumnRect(int index) const;
  TmacRect GetFreeAreaRect() const;
  virtual void HitTest(QPoint p, TmacHeaderHitInfo& info) const;
  // The visible column at a client point, or -1.
  virtual int ColumnAtPos(QPoint p) const;
  // -1 none, -3 a disabled column.
  virtual int GetColumnUnderCursor() const;
  virtual void MoveColumn(int from, int to);

  const TmacHeaderHitInfo& PressInfo() const { return pressInfo_; }
  const TmacHeaderHitInfo& HotInfo() const { return hotInfo_; }
  bool Sizing() const { return sizing_; }
  // A column drag is under way.
  bool Dragging() const { return dragImage_ != nullptr; }
  int DragColumn() const { return dragColumn_; }
  int DropIndex() const { return dropIndex_; }

protected:
  friend class TmacHeaderColumn;
  friend class TmacHeaderColumns;

  virtual void GetColumnImageRect(const TmacHeaderColumn* column, const TmacRect& rect, TmacRect& imageRect) const;
  virtual void CreateDragImage(int index);
  virtual void BeginColumnDrag(int index);
  virtual void RepaintColumn(int index);
  virtual void LayoutChanged() { update(); }
  virtual void DragMoveImage();
  void EndColumnDrag();
  void EndPress();
  void ClearHot();

  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);

  void Paint(QPainter& canvas) override;
  virtual void PaintColumn(TmacHeaderColumn* column, QPainter& canvas, bool looks, const TmacRect& rect);
  virtual void PaintColumnBevel(TmacHeaderColumn* column, QPainter& canvas, bool looks, const TmacRect& rect);

  int GetBlendAmount() const override { return BlendColor() ? 16 : 0; }
  void ColorChanged() override;
  void MouseLeave() override;
  void CancelCapture() override;
  void changeEvent(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

private:
  TmacHeaderColumn* column(int index) const { return columns_.Items(index); }
  bool validColumn(int index) const { return index >= 0 && index < columns_.Count(); }
  int lastVisibleColumn() const;
  QPoint cursorPos() const;
  QPoint columnPoint(int x, int y) const;
  int sizedColumn() const;
  void followZone(THeaderHitZone zone);
  void restoreCursor();
  void trackHot(int x, int y);
  void syncParentColors();
  void drawText(TmacHeaderColumn* column, QPainter& canvas, TmacRect rect, bool pressed);
  void drawImage(TmacHeaderColumn* column, QPainter& canvas, const TmacRect& rect, bool pressed);
  void drawArrows(QPainter& canvas);

  TColor arrowColor_ = 0x0000FF00;
  TColor arrowBorderColor_ = 0x00800000;
  bool autoSize_ = false;
  TmacHeaderColBevel clientBevel_ = mhbWinXP;
  TmacHeaderColumns columns_;
  unsigned columnSpace_ = 0;
  TmacHeaderColBevel defaultBevel_ = mhbWinXP;
  unsigned defaultColWidth_ = 100;
  std::unique_ptr<QLabel> dragImage_;  // the picture of a dragged column
  QPoint dragHotSpot_;
  bool dragReorder_ = false, fullDrag_ = true, hotTrack_ = false;
  TColor hotTrackFontColor_ = 0x00FF0000;
  bool limitClient_ = false;
  TmacHeaderHitInfo pressInfo_, hotInfo_, startInfo_;
  bool click_ = false, doubleClick_ = false, sizing_ = false;
  int dragColumn_ = -1;
  QCursor savedCursor_;
  bool leftButton_ = false;
  int dropIndex_ = -1;
  QPoint lastMouse_;     // client position of the latest mouse event
  int startWidth_ = -1;  // of the sized column when the press began
};

}  // namespace qx
