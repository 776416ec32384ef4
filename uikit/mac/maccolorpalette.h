#pragma once
// The mac-style colour palette: a grid of colour cells that flows in rows
// (vertical orientation) or columns (horizontal orientation), wraps at the
// client edge and scrolls along the other axis with two small scroll buttons
// and the mouse wheel. A left click on a cell makes its colour the foreground
// colour, a right click the background colour (when allowed). The cells are
// edited freely (scheme mcsCustom) or filled from a built-in scheme.

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "uikit/mac/maccollection.h"
#include "uikit/mac/maccursors.h"

class QHelpEvent;
class QTimer;

namespace qx {

class TmacColorCells;
class TmacColorPalette;

enum TmacColorPalStyle {
  cpsNone,
  cpsDefault,
  cpsSunkenFlat,
  cpsFlat,
  cpsExtraFlat,
  cpsRaisedFlat,
  cpsRaised,
  cpsMac,
  cpsXP
};
enum TmacColorSheme {
  mcsCustom,
  mcs16,
  mcsGrays,
  mcsWin256,
  mcsNetscapeSafe_1,
  mcsNetscapeSafe_2,
  mcsNetscape3,
  mcsIE
};
enum TmacCPalOrient { mpoHorizontal, mpoVertical };
enum TmacCPalHintStyle { mcphHex, mcphRGB, mcphHexAndRGB, mcphRGBAndHex };

// The cell colours of a built-in scheme in cell order; empty for mcsCustom.
const std::vector<TColor>& ColorShemeColors(TmacColorSheme sheme);

class TmacColorCell : public TmacCollectionItem {
public:
  explicit TmacColorCell(TmacColorCells* collection);

  QString DisplayName() const override;
  void Assign(const TmacColorCell& source);

  // Kept and copied; the painting does not use it.
  bool AutoColor() const { return autoColor_; }
  void SetAutoColor(bool v);
  // clNone cells are painted in the palette's colour.
  TColor Color() const { return color_; }
  void SetColor(TColor v);
  // Disabled cells are painted in the palette's colour, unframed, and cannot
  // be hovered or clicked.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  // Empty: the hint is built from the colour.
  const QString& Hint() const { return hint_; }
  void SetHint(const QString& v) { hint_ = v; }
  // Kept and copied; the painting does not use it.
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int v);
  const QString& Text() const { return text_; }
  void SetText(const QString& v);
  // Invisible cells take no place in the grid.
  bool Visible() const { return visible_; }
  void SetVisible(bool v);

private:
  void itemChanged();

  bool autoColor_ = false;
  TColor color_ = clNone;
  bool enabled_ = true;
  QString hint_;
  int imageIndex_ = -1;
  QString text_;
  bool visible_ = true;
};

class TmacColorCells : public TCollection {
public:
  explicit TmacColorCells(TmacColorPalette* owner) : owner_(owner) {}

  TmacColorPalette* GetOwner() const { return owner_; }
  TmacColorCell* Add();
  // Nothing for an index outside 0..Count-1.
  TmacColorCell* Items(int index) const;
  // Replaces the cells by copies of Source's.
  void Assign(const TmacColorCells& source);

protected:
  void Update(TCollectionItem* item) override;

private:
  TmacColorPalette* owner_;  // not owned
};

class TmacColorPalette : public TmacCustomControl {
  Q_OBJECT

public:
  explicit TmacColorPalette(QWidget* parent = nullptr);
  ~TmacColorPalette() override;

  TmacNotifyEvent<TmacColorPalette> OnBkColorChange, OnForeColorChange, OnFocusChange, OnChange;
  std::function<void(TmacColorPalette*sender, int index)> OnCellClick, OnCellDblClick;
  std::function<void(TmacColorPalette*sender, int index, TMouseButton button, TShiftState shift)> OnCellMouseDown,
      OnCellMouseUp;

  // -1: none.
  TColor BackColor() const { return backColor_; }
  void SetBackColor(TColor v);
  bool CanSelectBackColor() const { return canSelectBackColor_; }
  void SetCanSelectBackColor(bool v) { canSelectBackColor_ = v; }
  TColor CellBorderColor() const { return cellBorderColor_; }
  void SetCellBorderColor(TColor v);
  TmacColorCells& Cells() { return cells_; }
  const TmacColorCells& Cells() const { return cells_; }
  void SetCells(const TmacColorCells& v) { cells_.Assign(v); }
  // 0..20.
  int CellSpace() const { return cellSpace_; }
  void SetCellSpace(int v);
  // 8..40; cells are square.
  int CellWidth() const { return cellWidth_; }
  void SetCellWidth(int v);
  bool FlatButtons() const { return flatButtons_; }
  void SetFlatButtons(bool v);
  // -1: none.
  TColor ForeColor() const { return foreColor_; }
  void SetForeColor(TColor v);
  // The prefix of hexadecimal hints.
  const QString& HintHexCaption() const { return hintHexCaption_; }
  void SetHintHexCaption(const QString& v) { hintHexCaption_ = v; }
  TmacCPalHintStyle HintStyle() const { return hintStyle_; }
  void SetHintStyle(TmacCPalHintStyle v) { hintStyle_ = v; }
  // 0..100.
  void SetIndent(int v) override;
  TmacCPalOrient Orientation() const { return orientation_; }
  void SetOrientation(TmacCPalOrient v);
  TCursor PickerCursor() const { return pickerCursor_; }
  void SetPickerCursor(TCursor v);
  // The cursor away from the cells; changing it is remembered as the normal cursor.
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor v);
  TColor ScrollArrowColor() const { return scrollArrowColor_; }
  void SetScrollArrowColor(TColor v);
  TColor ScrollBtnColor() const { return scrollBtnColor_; }
  void SetScrollBtnColor(TColor v);
  TColor SelectionColor() const { return selectionColor_; }
  void SetSelectionColor(TColor v);
  TmacColorSheme Sheme() const { return sheme_; }
  void SetSheme(TmacColorSheme v);
  bool ShowBackColor() const { return showBackColor_; }
  void SetShowBackColor(bool v);
  bool ShowButtons() const { return showButtons_; }
  void SetShowButtons(bool v);
  bool ShowFocused() const { return showFocused_; }
  void SetShowFocused(bool v);
  bool ShowForeColor() const { return showForeColor_; }
  void SetShowForeColor(bool v);
  TmacColorPalStyle Style() const { return style_; }
  void SetStyle(TmacColorPalStyle v);
  // 0..100.
  int TopIndent() const { return topIndent_; }
  void SetTopIndent(int v);

  // Pixels along the scroll axis, 0..ScrollRange.
  int ScrollPos() const { return scrollPos_; }
  int ScrollRange() const { return scrollRange_; }
  // Clamped to 0..ScrollRange.
  void ScrollTo(int pos);
  int VisibleCount() const { return visibleCount_; }
  // The cell under the mouse and its colour; -1 when none.
  int HotIndex() const { return hotIndex_; }
  TColor HotColor() const { return hotColor_; }
  // The scroll buttons show: ShowButtons and something to scroll.
  bool ButtonsShown() const { return showButtons_ && scrollRange_ > 0; }
  // 1 the end button (bottom or right), 2 the start button; 0 none.
  int PressedButton() const { return pressedButton_; }
  bool RepeatRunning() const { return repeatRunning_; }
  bool RepeatPaused() const { return repeatPaused_; }

  // The visible cell whose square holds the client point, or -1.
  int CellAtPos(int x, int y) const;
  // Client coordinates; empty for an invisible or unknown cell.
  TmacRect CellRect(int index) const;
  // The client area without the button strips.
  TmacRect CellArea() const;
  // The 14-pixel button (1 end, 2 start); empty while the buttons do not show.
  TmacRect ScrollButtonRect(int button) const;
  // The button under the client point, or 0.
  int ScrollButtonAt(int x, int y) const;
  // The hint at a client point and the client rectangle it stays for; false
  // where no hint shows.
  bool HintAt(QPoint p, QString& text, TmacRect& rect) const;

  // A cell item changed: repaints it.
  virtual void UpdateCell(int index);
  virtual void GetCellHint(const TmacColorCell* cell, QString& hint) const;
  // The whole client area with its top-left corner at (X, Y).
  virtual void PaintToCanvas(QPainter& canvas, int x, int y);

protected:
  friend class TmacColorCells;
  // The cells as a whole changed.
  virtual void CellsChanged();

  void Paint(QPainter& canvas) override;
  void MouseCaptureDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseCaptureMove(TShiftState shift, int x, int y) override;
  void MouseCaptureUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseLeave() override;
  void CancelCapture() override;
  void IndentChanged() override { relayout(); }
  bool event(QEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

private:
  // The strip each end keeps free for its scroll button.
  static constexpr int kButtonStrip = 16;
  static constexpr int kButtonSize = 14;

  int pitch() const { return cellWidth_ + cellSpace_; }
  bool vertical() const { return orientation_ == mpoVertical; }
  TmacColorCell* cell(int index) const { return cells_.Items(index); }
  // Calls Fn(index, square, lineStart, line) for each visible cell in
  // layout order, until it returns false.
  template <class Fn>
  void walkCells(Fn fn) const;
  int enabledCellAt(int x, int y) const;
  int countVisible() const;
  void refreshVisibleCount();
  void relayout() { updateScrollRange(scrollPos_, scrollRange_); }
  void updateScrollRange(int oldPos, int oldRange);
  void setHot(int index);
  void updateHotFromCursor();
  void applyCursor(TCursor c);
  void updateCursor();
  bool canScroll(int button) const;
  void scrollStep(int button);
  void pressButton(int button);
  void stopRepeat();
  void repeatTick();
  void changed();
  bool isMarked(TColor c) const;
  void paintCell(QPainter& canvas, int index, const TmacRect& square, bool lineStart, bool firstLine);
  void paintCellFrame(QPainter& canvas, TmacRect r, TColor fillColor, bool lineStart, bool firstLine);
  void paintMark(QPainter& canvas, const TmacRect& square, TColor cellColor);
  void paintScrollButtons(QPainter& canvas);
  bool showHint(QHelpEvent* e);

  TColor backColor_ = -1;
  bool canSelectBackColor_ = false;
  TColor cellBorderColor_ = clWindowFrame;
  TmacColorCells cells_{this};
  int cellSpace_ = 2;
  int cellWidth_ = 16;
  bool flatButtons_ = false;
  TColor foreColor_ = clNone;
  QString hintHexCaption_;
  TmacCPalHintStyle hintStyle_ = mcphHex;
  TmacCPalOrient orientation_ = mpoVertical;
  TCursor pickerCursor_ = crColorPicker;
  TColor scrollArrowColor_ = clWindowFrame;
  TColor scrollBtnColor_ = clBtnFace;
  TColor selectionColor_ = clHighlight;
  TmacColorSheme sheme_ = mcsCustom;
  bool showBackColor_ = false, showButtons_ = true, showFocused_ = true, showForeColor_ = true;
  TmacColorPalStyle style_ = cpsDefault;
  int topIndent_ = 0;

  int scrollPos_ = 0, scrollRange_ = 0;
  int visibleCount_ = 0;
  int hotIndex_ = -1;
  TColor hotColor_ = -1;
  int pressedIndex_ = -1;
  int clickCandidate_ = -1;
  bool doubleClicked_ = false;
  bool mouseDown_ = false;
  int pressedButton_ = 0;
  std::unique_ptr<QTimer> repeatTimer_;
  bool repeatRunning_ = false, repeatPaused_ = false;
  TCursor cursor_ = crDefault;
  bool loadingSheme_ = false;
};

template <class Fn>
void TmacColorPalette::walkCells(Fn fn) const {
  const bool vert = vertical();
  int ox = Indent(), oy = topIndent_;
  if (ButtonsShown()) (vert ? oy : ox) += kButtonStrip;
  (vert ? oy : ox) -= scrollPos_;
  const int w = cellWidth_, step = pitch();
  int x = ox, y = oy, line = 0;
  bool first = true;
  for (int i = 0; i < cells_.Count(); ++i) {
    if (!cell(i)->Visible()) continue;
    bool lineStart = first;
    if (!first) {
      if (vert && x + w > ClientWidth()) {
        x = ox, y += step, ++line, lineStart = true;
      } else if (!vert && y + w > ClientHeight()) {
        y = oy, x += step, ++line, lineStart = true;
      }
    }
    if (!fn(i, TmacRect{x, y, x + w, y + w}, lineStart, line)) return;
    (vert ? x : y) += step;
    first = false;
  }
}

}  // namespace qx
