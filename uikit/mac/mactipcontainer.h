#pragma once
// A panel that shows one tip of a collection (a caption line above a text)
// with an image in one corner, an optional background picture, previous and
// next buttons with hot and pressed images and auto-repeat while held, an
// optional check box made of images and a caption, arrow-key stepping,
// automatic cycling on a timer and an optional focus frame.

#include <QFont>
#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "uikit/mac/maccollection.h"
#include "uikit/mac/maccursors.h"

class QTimer;

namespace qx {

class TCustomImageList;
class TmacCustomTipContainer;
class TmacTipItems;

enum TmacTipImageLayout { tilLeftTop, tilLeftBottom, tilRightTop, tilRightBottom };
enum TmacTipPictureLayout { tplLeftTop, tplLeftBottom, tplRightTop, tplRightBottom, tplCenter, tplTile, tplStrech };

// A font with the colour the class library's fonts carry.
struct TmacFont {
  QFont Font;
  TColor Color = clWindowText;
  bool operator==(const TmacFont&) const = default;
};

class TmacTipItem : public TCollectionItem {
public:
  explicit TmacTipItem(TmacTipItems* collection);

  QString DisplayName() const override { return caption_; }
  // Copies the texts and colours inside one collection update.
  void Assign(const TmacTipItem& source);

  const QString& Caption() const { return caption_; }
  void SetCaption(const QString& v);
  // clNone: the caption font's colour.
  TColor CaptionColor() const { return captionColor_; }
  void SetCaptionColor(TColor v);
  const QString& Tip() const { return tip_; }
  void SetTip(const QString& v);
  // clNone: the container's font colour.
  TColor TipColor() const { return tipColor_; }
  void SetTipColor(TColor v);

private:
  QString caption_, tip_;
  TColor captionColor_ = clNone, tipColor_ = clNone;
};

class TmacTipItems : public TCollection {
public:
  explicit TmacTipItems(TmacCustomTipContainer* owner) : owner_(owner) {}

  TmacCustomTipContainer* GetOwner() const { return owner_; }
  TmacTipItem* Add();
  TmacTipItem* Items(int index) const { return static_cast<TmacTipItem*>(GetItem(index)); }
  void Assign(const TmacTipItems& source);

protected:
  void Update(TCollectionItem* item) override;

private:
  TmacCustomTipContainer* owner_;  // not owned
};

// The background picture. A change is reported while a picture is held, and
// always when the picture itself changes.
class TmacTipBkground {
public:
  std::function<void()> OnChange;

  const QImage& Picture() const { return picture_; }
  void SetPicture(const QImage& v);
  // The colour of the picture's bottom-left pixel shows through.
  bool PicTransparent() const { return picTransparent_; }
  void SetPicTransparent(bool v);
  TmacTipPictureLayout PicLayout() const { return picLayout_; }
  void SetPicLayout(TmacTipPictureLayout v);
  int HorzIndent() const { return horzIndent_; }
  void SetHorzIndent(int v);
  int VertIndent() const { return vertIndent_; }
  void SetVertIndent(int v);
  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  void Assign(const TmacTipBkground& source);

  bool HasPicture() const { return !picture_.isNull() && picture_.width() > 0 && picture_.height() > 0; }
  // The picture as drawn: with PicTransparent its bottom-left colour cleared.
  QImage DrawnPicture() const;

private:
  void report(bool pictureChanged = false);

  QImage picture_;
  bool picTransparent_ = false;
  TmacTipPictureLayout picLayout_ = tplTile;
  int horzIndent_ = 0, vertIndent_ = 0;
  bool visible_ = true;
};

// Image indexes of the previous and next buttons; changes are reported while
// the navigator is visible.
class TmacTipNavigator {
public:
  std::function<void()> OnChange;

  int Next() const { return next_; }
  void SetNext(int v) { set(next_, v); }
  int NextDown() const { return nextDown_; }
  void SetNextDown(int v) { set(nextDown_, v); }
  int NextHot() const { return nextHot_; }
  void SetNextHot(int v) { set(nextHot_, v); }
  int Prior() const { return prior_; }
  void SetPrior(int v) { set(prior_, v); }
  int PriorDown() const { return priorDown_; }
  void SetPriorDown(int v) { set(priorDown_, v); }
  int PriorHot() const { return priorHot_; }
  void SetPriorHot(int v) { set(priorHot_, v); }
  TmacTipImageLayout Layout() const { return layout_; }
  void SetLayout(TmacTipImageLayout v);
  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  void Assign(const TmacTipNavigator& source);

private:
  void set(int& field, int v);
  void report() {
    if (OnChange) OnChange();
  }

  int next_ = -1, nextDown_ = -1, nextHot_ = -1, prior_ = -1, priorDown_ = -1, priorHot_ = -1;
  TmacTipImageLayout layout_ = tilRightTop;
  bool visible_ = true;
};

// A check box of images and a caption; changes are reported while it is visible.
class TmacTipCheckbox {
public:
  std::function<void()> OnChange;

  const QString& Caption() const { return caption_; }
  void SetCaption(const QString& v);
  int Checked() const { return checked_; }
  void SetChecked(int v) { set(checked_, v); }
  int CheckedHot() const { return checkedHot_; }
  void SetCheckedHot(int v) { set(checkedHot_, v); }
  int Unchecked() const { return unchecked_; }
  void SetUnchecked(int v) { set(unchecked_, v); }
  int UncheckedHot() const { return uncheckedHot_; }
  void SetUncheckedHot(int v) { set(uncheckedHot_, v); }
  bool IsChecked() const { return isChecked_; }
  void SetIsChecked(bool v);
  const TmacFont& Font() const { return font_; }
  void SetFont(const TmacFont& v);
  // The caption's colour while the mouse is over the check box; clNone: none.
  TColor HightlightColor() const { return hightlightColor_; }
  void SetHightlightColor(TColor v);
  TmacTipImageLayout Layout() const { return layout_; }
  void SetLayout(TmacTipImageLayout v);
  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  void Assign(const TmacTipCheckbox& source);

private:
  void set(int& field, int v);
  void reportIfVisible() {
    if (visible_ && OnChange) OnChange();
  }

  QString caption_;
  int checked_ = -1, checkedHot_ = -1, unchecked_ = -1, uncheckedHot_ = -1;
  bool isChecked_ = false;
  TmacFont font_;
  TColor hightlightColor_ = clNone;
  TmacTipImageLayout layout_ = tilRightBottom;
  bool visible_ = false;
};

class TmacCustomTipContainer : public TmacCustomControl {
  Q_OBJECT

public:
  // Parts of the control that the mouse can be over.
  enum TipPart : std::uint8_t {
    tpClient = 0,
    tpImage = 1,
    tpCheckbox = 2,
    tpNext = 3,
    tpPrior = 4,
    tpNowhere = 5,
  };
  struct THitRecord {
    int X = -1, Y = -1;
    std::uint8_t Part = tpNowhere;
  };

  explicit TmacCustomTipContainer(QWidget* parent = nullptr);
  ~TmacCustomTipContainer() override;

  TmacNotifyEvent<TmacCustomTipContainer> OnDrawBkPicture, OnNextTip, OnCheckStateChange;

  TmacTipItems& Tips() { return tips_; }
  const TmacTipItems& Tips() const { return tips_; }
  void SetTips(const TmacTipItems& v) { tips_.Assign(v); }
  // -1..Count-1.
  int TipIndex() const { return tipIndex_; }
  void SetTipIndex(int v);
  // The corner of the tip image (Images and ImageIndex).
  TmacTipImageLayout ImagePos() const { return imagePos_; }
  void SetImagePos(TmacTipImageLayout v);
  int HorzIndent() const { return horzIndent_; }
  void SetHorzIndent(int v);
  int VertIndent() const { return vertIndent_; }
  void SetVertIndent(int v);
  const TmacFont& CaptionFont() const { return captionFont_; }
  void SetCaptionFont(const TmacFont& v);
  // One line cut with an ellipsis instead of wrapped text.
  bool EndEllipsis() const { return endEllipsis_; }
  void SetEndEllipsis(bool v);
  TmacTipBkground& Bkground() { return bkground_; }
  void SetBkground(const TmacTipBkground& v) { bkground_.Assign(v); }
  TmacTipNavigator& Navigator() { return navigator_; }
  void SetNavigator(const TmacTipNavigator& v) { navigator_.Assign(v); }
  TmacTipCheckbox& Checkbox() { return checkbox_; }
  void SetCheckbox(const TmacTipCheckbox& v) { checkbox_.Assign(v); }
  // Not owned; cleared when the list goes.
  TCustomImageList* NavigatorImages() const { return navigatorImages_; }
  void SetNavigatorImages(TCustomImageList* v);
  TCustomImageList* CheckboxImages() const { return checkboxImages_; }
  void SetCheckboxImages(TCustomImageList* v);
  TColor FocusColor() const { return focusColor_; }
  void SetFocusColor(TColor v);
  bool HideFocus() const { return hideFocus_; }
  void SetHideFocus(bool v);
  bool HideFocusRect() const { return hideFocusRect_; }
  void SetHideFocusRect(bool v);
  TColor HideFocusColor() const { return hideFocusColor_; }
  void SetHideFocusColor(TColor v);
  // Milliseconds between held steps; at least 25.
  int ScrollSpeed() const { return scrollSpeed_; }
  void SetScrollSpeed(int v);
  // Milliseconds before the first held step; at least 100.
  int ScrollWaitInterval() const { return scrollWaitInterval_; }
  void SetScrollWaitInterval(int v);
  bool LoopTips() const { return loopTips_; }
  void SetLoopTips(bool v);
  // Seconds per tip while looping; 1..100.
  int LoopSpeed() const { return loopSpeed_; }
  void SetLoopSpeed(int v);
  // The cursor over the check box and the buttons.
  TCursor ExtraCursor() const { return extraCursor_; }
  void SetExtraCursor(TCursor v);
  // The cursor elsewhere.
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor v);

  // The next or previous tip, wrapping around; only with two tips or more.
  void Next();
  void Previous();

  const THitRecord& HoverRecord() const { return hover_; }
  const THitRecord& PressRecord() const { return press_; }
  const QTimer* AutoRepeatTimer() const { return autoRepeat_.get(); }
  // Made the first time looping starts.
  const QTimer* LoopTimer() const { return loopTimer_.get(); }

  // An image-sized rectangle in that corner of the client area, inset by the
  // two values; empty without a list or room.
  virtual TmacRect GetLayoutRect(const TCustomImageList* images, TmacTipImageLayout corner, int vertInset,
                                 int horzInset) const;
  virtual TmacRect GetTipImageRect() const;
  virtual TmacRect GetNextRect() const;
  virtual TmacRect GetPriorRect() const;
  // Empty while the check box does not show.
  virtual TmacRect GetCheckboxRect() const;
  virtual TmacRect GetTipTextRect() const;
  virtual int GetNextImageIndex() const;
  virtual int GetPriorImageIndex() const;
  virtual int GetCheckboxImageIndex() const;
  virtual THitRecord HitTest(QPoint p) const;
  // Visible and with its images.
  bool CheckboxShown() const;

protected:
  friend class TmacTipItems;

  virtual void BkgroundChanged();
  virtual void CheckboxChanged();
  virtual void CheckboxImagesChanged();
  virtual void NavigatorChanged();
  virtual void NavigatorImagesChanged();
  virtual void CaptionFontChanged();
  virtual void PaintTip(QPainter& canvas);
  // The tips changed: Item, or all of them (nullptr).
  virtual void TipsChanged(TCollectionItem* item);

  void Paint(QPainter& canvas) override { PaintTip(canvas); }
  void CancelCapture() override;
  void MouseCaptureDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseCaptureMove(TShiftState shift, int x, int y) override;
  void MouseCaptureUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

  void Redraw();

private:
  bool tipShown() const { return tipIndex_ >= 0 && tipIndex_ < tips_.Count(); }
  bool navigatorShown() const;
  void updateCursor();
  void applyCursor(TCursor c);
  void step(std::uint8_t part);
  void startAutoRepeat();
  void stopAutoRepeat();
  void autoRepeatTick();
  void startLoop();
  void stopLoop();
  void setImageList(TCustomImageList*& field, QMetaObject::Connection& change, QMetaObject::Connection& gone,
                    TCustomImageList* v, void (TmacCustomTipContainer::*changed)());
  void paintBackground(QPainter& canvas);
  void paintText(QPainter& canvas);
  void paintCheckbox(QPainter& canvas);
  void paintNavigator(QPainter& canvas);
  void paintFocus(QPainter& canvas);

  TmacTipImageLayout imagePos_ = tilLeftTop;
  TmacTipBkground bkground_;
  TmacFont captionFont_;
  TmacTipCheckbox checkbox_;
  TCustomImageList* checkboxImages_ = nullptr;  // not owned
  QMetaObject::Connection checkboxImagesChange_, checkboxImagesGone_;
  bool endEllipsis_ = false;
  int horzIndent_ = 4, vertIndent_ = 4;
  TColor focusColor_ = clHighlight;
  bool hideFocusRect_ = true, hideFocus_ = true;
  TColor hideFocusColor_ = clBtnShadow;
  TmacTipNavigator navigator_;
  TCustomImageList* navigatorImages_ = nullptr;  // not owned
  QMetaObject::Connection navigatorImagesChange_, navigatorImagesGone_;
  std::unique_ptr<QTimer> autoRepeat_;
  int scrollSpeed_ = 50, scrollWaitInterval_ = 250;
  int tipIndex_ = -1;
  TmacTipItems tips_{this};
  int lastTipCount_ = 0;  // the tip count last seen by TipsChanged
  TCursor extraCursor_ = crDefault;
  TCursor cursor_ = crDefault;
  std::unique_ptr<QTimer> loopTimer_;
  bool loopTips_ = false;
  int loopSpeed_ = 3;
  THitRecord press_, hover_;
  bool tipPressed_ = false;
  bool lastChecked_ = false;
  bool destroying_ = false;
};

class TmacTipContainer : public TmacCustomTipContainer {
  Q_OBJECT

public:
  explicit TmacTipContainer(QWidget* parent = nullptr) : TmacCustomTipContainer(parent) {}
};

}  // namespace qx
