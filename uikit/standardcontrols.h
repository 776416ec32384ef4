#pragma once
// Three owner-drawn controls of the dialogs and progress windows: a check box
// with three states that previews the state a click will give while the
// button or Space is held, a progress bar (one bar or a row of blocks) driven
// by Position or Percentage, and a list of step names with a bullet in front
// of the current step.

#include <QImage>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "foundation/colorutils.h"
#include "uikit/controlcolor.h"

class QFont;

namespace qx {

enum TAmbrelCheckStates { ocsChecked, ocsSemiChecked, ocsUnChecked };
enum TAmbrelBorderStyle { obsNone, obsSingle, obsSunken, obsDouble };
enum TAmbrelProgressStyle { opsClassic, opsNew };
enum TAmbrelBulletStyle { obsBitmap, obsNull, obsPointer, obsRound, obsSquare, obsTrapezoid };

// Font styles as the class library combined them.
enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;
TFontStyles FontStylesOf(const QFont& font);
void ApplyFontStyles(QFont& font, TFontStyles styles);

class TAmbrelCheckBox;

// The six pictures of a check box. Assigning one copies the picture.
class TAmbrelCheckBoxBitmaps {
public:
  explicit TAmbrelCheckBoxBitmaps(TAmbrelCheckBox* box) : box_(box) {}

  const QImage& CheckedBmp() const { return checked_; }
  void SetCheckedBmp(const QImage& v);
  const QImage& CheckedDisabledBmp() const { return checkedDisabled_; }
  void SetCheckedDisabledBmp(const QImage& v);
  const QImage& SemiCheckedBmp() const { return semiChecked_; }
  void SetSemiCheckedBmp(const QImage& v);
  const QImage& SemiCheckedDisabledBmp() const { return semiCheckedDisabled_; }
  void SetSemiCheckedDisabledBmp(const QImage& v);
  const QImage& UnCheckedBmp() const { return unChecked_; }
  void SetUnCheckedBmp(const QImage& v);
  const QImage& UnCheckedDisabledBmp() const { return unCheckedDisabled_; }
  void SetUnCheckedDisabledBmp(const QImage& v);
  // Leave out the transparent colour of CheckedBmp (its bottom-left pixel).
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool v);

private:
  void enabledChanged();
  void disabledChanged(TAmbrelCheckStates state);

  TAmbrelCheckBox* box_;  // the owner
  QImage checked_, checkedDisabled_, semiChecked_, semiCheckedDisabled_, unChecked_, unCheckedDisabled_;
  bool transparent_ = true;
};

class TAmbrelCheckBox : public QWidget {
  Q_OBJECT

public:
  explicit TAmbrelCheckBox(QWidget* parent = nullptr);
  ~TAmbrelCheckBox() override;

  TAmbrelCheckStates CheckState() const { return checkState_; }
  void SetCheckState(TAmbrelCheckStates v);
  bool AllowSemiCheck() const { return allowSemiCheck_; }
  void SetAllowSemiCheck(bool v) { allowSemiCheck_ = v; }
  bool UseBitmaps() const { return useBitmaps_; }
  void SetUseBitmaps(bool v);
  TAmbrelCheckBoxBitmaps& Bitmaps() { return *bitmaps_; }
  const TAmbrelCheckBoxBitmaps& Bitmaps() const { return *bitmaps_; }
  TColor CheckBoxColor() const { return checkBoxColor_; }
  void SetCheckBoxColor(TColor v);
  TColor CheckMarkColor() const { return checkMarkColor_; }
  void SetCheckMarkColor(TColor v);
  TColor FrameColor() const { return frameColor_; }
  void SetFrameColor(TColor v);
  TColor FocusRectColor() const { return focusRectColor_; }
  void SetFocusRectColor(TColor v);
  const QString& Caption() const { return caption_; }
  void SetCaption(const QString& v);
  TColor Color() const { return color_.Value(this); }
  void SetColor(TColor v);
  bool ParentColor() const { return color_.ParentColor(); }
  void SetParentColor(bool v);

  // Checked goes to unchecked, semi-checked to checked, unchecked to
  // semi-checked (with AllowSemiCheck) or checked.
  void Toggle();
  // The toggle, then OnClick.
  void Click();
  // The accelerator letter of the caption, typed with or without Alt: focus
  // and toggle; answers whether the box took it.
  bool DialogChar(const QString& typed);

  // The state the box shows: the one a click will give while pressed.
  TAmbrelCheckStates ShownState() const;
  // The picture the box shows in bitmap mode; null without bitmaps.
  const QImage* ShownBitmap() const;
  bool Hot() const { return hot_; }
  bool Pressed() const { return (mousePressed_ && hot_) || spacePressed_; }

signals:
  void OnClick();
  void OnStateChanged();
  void OnMouseEnter();
  void OnMouseLeave();

protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

private:
  friend class TAmbrelCheckBoxBitmaps;
  void setHot(bool v);
  void drawBox(QPainter& p);
  void watchWindowKeys();

  TAmbrelCheckStates checkState_ = ocsUnChecked;
  bool allowSemiCheck_ = false;
  bool useBitmaps_ = false;
  std::unique_ptr<TAmbrelCheckBoxBitmaps> bitmaps_;
  TColor checkBoxColor_ = clWindow;
  TColor checkMarkColor_ = clWindowFrame;
  TColor frameColor_ = clWindowFrame;
  TColor focusRectColor_ = clHighlight;
  QString caption_;
  TControlColor color_{clBtnFace, true};
  bool mousePressed_ = false, hot_ = false, spacePressed_ = false;
};

class TAmbrelProgress : public QWidget {
  Q_OBJECT

public:
  explicit TAmbrelProgress(QWidget* parent = nullptr);

  // Refused when equal, not below Max or negative; Position stays.
  int Min() const { return min_; }
  void SetMin(int v);
  // Refused when equal, not above Min or negative; Position follows Percentage.
  int Max() const { return max_; }
  void SetMax(int v);
  // Clamped to Min..Max.
  int Position() const { return position_; }
  void SetPosition(int v);
  // Clamped to 0..100.
  int Percentage() const { return percentage_; }
  void SetPercentage(int v);
  // The number of blocks; clamped to 0..100.
  int Step() const { return step_; }
  void SetStep(int v);
  TAmbrelProgressStyle Style() const { return style_; }
  void SetStyle(TAmbrelProgressStyle v);
  TAmbrelBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TAmbrelBorderStyle v);
  // Negative values are refused.
  int BevelWidth() const { return bevelWidth_; }
  void SetBevelWidth(int v);
  TColor PositionColor() const { return positionColor_; }
  void SetPositionColor(TColor v);
  TColor Color() const { return color_.Value(this); }
  void SetColor(TColor v);
  bool ParentColor() const { return color_.ParentColor(); }
  void SetParentColor(bool v);

  // Draws the bar, then the border.
  void DrawBar(QPainter& p);

signals:
  void OnPositionChange();
  void OnClick();

protected:
  void paintEvent(QPaintEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

private:
  void positionFromPercentage();
  void percentageFromPosition();
  void redraw();

  int min_ = 0, max_ = 100, position_ = 0, percentage_ = 0, step_ = 10;
  TAmbrelProgressStyle style_ = opsClassic;
  TAmbrelBorderStyle borderStyle_ = obsSingle;
  int bevelWidth_ = 0;
  TColor positionColor_ = 0x00FFAAAA;
  TControlColor color_{clWindow, false};
};

class TAmbrelItemTracker;

// The bullet of an item tracker, owned by it.
class TAmbrelItemTrackerBullet {
public:
  explicit TAmbrelItemTrackerBullet(TAmbrelItemTracker* tracker) : tracker_(tracker) {}

  TColor BulletColor() const { return color_; }
  void SetBulletColor(TColor v);
  // Assigning copies the picture.
  const QImage& BulletPicture() const { return picture_; }
  void SetBulletPicture(const QImage& v);
  TAmbrelBulletStyle BulletStyle() const { return style_; }
  void SetBulletStyle(TAmbrelBulletStyle v);
  int BulletSize() const { return size_; }
  void SetBulletSize(int v);
  // Leave out the picture's transparent colour (its bottom-left pixel).
  bool BulletTransParent() const { return transparent_; }
  void SetBulletTransParent(bool v);

private:
  TAmbrelItemTracker* tracker_;  // the owner
  TColor color_ = clWindowFrame;
  QImage picture_;
  TAmbrelBulletStyle style_ = obsPointer;
  int size_ = 16;
  bool transparent_ = true;
};

class TAmbrelItemTracker : public QWidget {
  Q_OBJECT

public:
  explicit TAmbrelItemTracker(QWidget* parent = nullptr);
  ~TAmbrelItemTracker() override;

  const QStringList& Items() const { return items_; }
  // Copies the list; ItemIndex comes down to the last item when beyond it.
  void SetItems(const QStringList& v);
  // The current step, -1 for none; clamped to -1..count - 1.
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int v);
  // Refused while IntegralHeight is set.
  int ItemHeight() const { return itemHeight_; }
  void SetItemHeight(int v);
  // The row height follows the font.
  bool IntegralHeight() const { return integralHeight_; }
  void SetIntegralHeight(bool v);
  // Negative values are refused.
  int Indent() const { return indent_; }
  void SetIndent(int v);
  // The height follows the number of items.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  TColor ActiveFontColor() const { return activeFontColor_; }
  void SetActiveFontColor(TColor v);
  TFontStyles ActiveFontStyle() const { return activeFontStyle_; }
  void SetActiveFontStyle(TFontStyles v);
  TAmbrelItemTrackerBullet& Bullet() { return *bullet_; }
  const TAmbrelItemTrackerBullet& Bullet() const { return *bullet_; }
  TColor Color() const { return color_.Value(this); }
  void SetColor(TColor v);
  bool ParentColor() const { return color_.ParentColor(); }
  void SetParentColor(bool v);

signals:
  void OnItemIndexChange();
  void OnItemsChange();
  void OnClick();

protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

private:
  friend class TAmbrelItemTrackerBullet;
  void doAutoSize();
  int integralItemHeight() const;
  void drawBullet(QPainter& p);
  void drawText(QPainter& p, int index, bool active);

  QStringList items_;
  int itemIndex_ = -1;
  int itemHeight_ = 16;
  bool integralHeight_ = false;
  int indent_ = 10;
  bool autoSize_ = false;
  bool sizing_ = false;  // the height is the tracker's own change
  TColor activeFontColor_;
  TFontStyles activeFontStyle_;
  std::unique_ptr<TAmbrelItemTrackerBullet> bullet_;
  TControlColor color_{clBtnFace, false};
};

}  // namespace qx
