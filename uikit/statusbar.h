#pragma once
// The owner-drawn status bar of the studio's windows: a row of panels that
// show text, an image, both, an animation through an image list, a progress
// gauge or what their owner draws. A panel can flash its content, follow an
// action, show a hint of its own and report its own clicks. The bar draws in
// a Windows look (bevels, diagonal size grip) or a Mac look (lightened
// colours, framed strip, square grip).
//
// Every panel is drawn off-screen and copied in one step; a change of one
// panel's content repaints that panel only, layout changes the whole bar.

#include <QCursor>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/colorutils.h"
#include "uikit/controltypes.h"

class QAction;
class QTimer;

namespace qx {

class TAmbrelStatusBar;
class TAmbrelStatusPanel;
class TAmbrelStatusPanels;
class TCustomImageList;

enum TOSBarStyle { obsWindows, obsMac };
enum TOPanelAlign { opalLeft, opalRight };
enum TOSPanelStyle { opsAnimation, opsGauge, opsImage, opsImageAndText, opsOwnerDraw, opsText };
enum TOSPanelBevel { opbNone, opbLowered, opbRaised, opbFlat, opb3DLowered, opb3DRaised };

// The progress gauge of a panel.
class DOROzozeZivar {
public:
  TColor Color() const { return color_; }
  void SetColor(TColor v);
  // Clamped to Min..Max.
  std::uint16_t Position() const { return position_; }
  void SetPosition(std::uint16_t v);
  bool Smooth() const { return smooth_; }
  void SetSmooth(bool v);
  // At most Max; Position follows.
  int Min() const { return min_; }
  void SetMin(int v);
  // At least Min; Position follows.
  int Max() const { return max_; }
  void SetMax(int v);
  const QString& Caption() const { return caption_; }
  void SetCaption(const QString& v);
  // Copies every value and tells the panel once.
  void Assign(const DOROzozeZivar& source);

private:
  friend class TAmbrelStatusPanel;
  void changed();

  TColor color_ = clHighlight;
  std::uint16_t position_ = 0;
  bool smooth_ = true;
  int min_ = 0, max_ = 100;
  QString caption_;
  std::function<void()> onChange_;  // the panel's
  bool updating_ = false;
};

// Keeps a panel in step with an action: the panel shows the action's
// caption, enabled state, image index (the dynamic property "ImageIndex") and
// visibility, a click executes it, and the panel's hint follows the action's
// while the two are equal.
class TOSPanelActionLink {
public:
  TOSPanelActionLink(TAmbrelStatusPanel* panel, QAction* action);
  ~TOSPanelActionLink();
  TOSPanelActionLink(const TOSPanelActionLink&) = delete;
  TOSPanelActionLink& operator=(const TOSPanelActionLink&) = delete;

  QAction* Action() const { return action_; }
  // Copies the action's values to the panel.
  void Apply();

private:
  void actionChanged();

  TAmbrelStatusPanel* panel_;
  QPointer<QAction> action_;
  QString hint_;  // the action's hint before its latest change
  QMetaObject::Connection changed_, destroyed_;
};

class TAmbrelStatusPanel {
public:
  explicit TAmbrelStatusPanel(TAmbrelStatusPanels* collection);
  ~TAmbrelStatusPanel();
  TAmbrelStatusPanel(const TAmbrelStatusPanel&) = delete;
  TAmbrelStatusPanel& operator=(const TAmbrelStatusPanel&) = delete;

  using TPanelEvent = std::function<void(TAmbrelStatusPanel* panel)>;
  // Coordinates are relative to the panel's top-left corner.
  using TPanelMouseEvent =
      std::function<void(TAmbrelStatusPanel* panel, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)>;
  using TPanelMouseMoveEvent = std::function<void(TAmbrelStatusPanel* panel, Qt::MouseButtons buttons,
                                                  Qt::KeyboardModifiers shift, int x, int y)>;
  TPanelEvent OnAnimate, OnClick, OnDblClick;
  // After each flip of the flash phase.
  TPanelEvent OnFlash;
  TPanelMouseEvent OnMouseDown, OnMouseUp;
  TPanelMouseMoveEvent OnMouseMove;

  int Index() const;
  TAmbrelStatusBar* Bar() const;
  // The text when there is one.
  QString DisplayName() const { return text_; }
  void Assign(const TAmbrelStatusPanel& source);

  const QString& Text() const { return text_; }
  void SetText(const QString& v);
  int Width() const { return width_; }
  void SetWidth(int v);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment v);
  TOSPanelBevel Bevel() const { return bevel_; }
  void SetBevel(TOSPanelBevel v);
  TColor BorderColor() const { return borderColor_; }
  void SetBorderColor(TColor v);
  TColor Color() const { return color_; }
  void SetColor(TColor v);
  bool ParentColor() const { return parentColor_; }
  void SetParentColor(bool v);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  bool EndEllipsis() const { return endEllipsis_; }
  void SetEndEllipsis(bool v);
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int v);
  int Indent() const { return indent_; }
  void SetIndent(int v);
  TOSPanelStyle Style() const { return style_; }
  void SetStyle(TOSPanelStyle v);
  bool Animate() const { return animate_; }
  void SetAnimate(bool v);
  unsigned AnimationInterval() const { return animationInterval_; }
  void SetAnimationInterval(unsigned v);
  int AnimationStart() const { return animationStart_; }
  void SetAnimationStart(int v);
  int AnimationStop() const { return animationStop_; }
  void SetAnimationStop(int v);
  // The image the animation shows now.
  int CurrentFrame() const { return frame_; }
  bool Flash() const { return flash_; }
  void SetFlash(bool v);
  unsigned FlashShowPause() const { return flashShowPause_; }
  void SetFlashShowPause(unsigned v);
  unsigned FlashHidePause() const { return flashHidePause_; }
  void SetFlashHidePause(unsigned v);
  // False in the hidden phase of a flash: text, image and gauge are not drawn.
  bool ContentShown() const { return shown_; }
  DOROzozeZivar& Gauge() { return gauge_; }
  const DOROzozeZivar& Gauge() const { return gauge_; }
  void SetGauge(const DOROzozeZivar& v) { gauge_.Assign(v); }
  const QString& Hint() const { return hint_; }
  void SetHint(const QString& v) { hint_ = v; }
  QAction* Action() const;
  void SetAction(QAction* v);

  // The timers exist only in the styles that use them (see SetStyle).
  const QTimer* AnimationTimer() const { return animationTimer_.get(); }
  const QTimer* FlashTimer() const { return flashTimer_.get(); }

private:
  friend class TAmbrelStatusPanels;
  friend class TAmbrelStatusBar;
  friend class TOSPanelActionLink;
  // Repaint this panel (false) or lay the whole bar out again (true).
  void changed(bool allItems);
  bool showsText() const { return style_ == opsImageAndText || style_ == opsOwnerDraw || style_ == opsText; }
  void ensureAnimationTimer();
  void ensureFlashTimer();
  void checkAnimate();
  void checkFlash();
  void animationTick();
  void flashTick();

  TAmbrelStatusPanels* collection_;
  QString text_;
  int width_ = 50;
  TAlignment alignment_ = taLeftJustify;
  TOSPanelBevel bevel_ = opbLowered;
  TOSPanelStyle style_ = opsText;
  TColor color_ = clBtnFace;
  bool parentColor_ = true;
  int imageIndex_ = -1;
  int animationStart_ = -1, animationStop_ = -1;
  std::unique_ptr<QTimer> animationTimer_;
  unsigned animationInterval_ = 1000;
  bool animate_ = false;
  bool visible_ = true, enabled_ = true;
  std::unique_ptr<TOSPanelActionLink> actionLink_;
  int indent_ = 0;
  bool endEllipsis_ = true;
  DOROzozeZivar gauge_;
  TColor borderColor_ = clBtnShadow;
  QString hint_;
  bool shown_ = true;  // the flash phase
  bool flash_ = false;
  unsigned flashShowPause_ = 500, flashHidePause_ = 200;
  std::unique_ptr<QTimer> flashTimer_;
  int frame_ = -1;
};

// The panels of a bar, which owns them.
class TAmbrelStatusPanels {
public:
  explicit TAmbrelStatusPanels(TAmbrelStatusBar* bar) : bar_(bar) {}
  TAmbrelStatusPanels(const TAmbrelStatusPanels&) = delete;
  TAmbrelStatusPanels& operator=(const TAmbrelStatusPanels&) = delete;

  TAmbrelStatusBar* Bar() const { return bar_; }
  int Count() const { return static_cast<int>(items_.size()); }
  // Raises EListError for an index out of range.
  TAmbrelStatusPanel* GetItem(int index) const;
  TAmbrelStatusPanel* Add();
  void Delete(int index);
  void Clear();
  int IndexOf(const TAmbrelStatusPanel* panel) const;
  // Replaces the panels by copies of Source's.
  void Assign(const TAmbrelStatusPanels& source);
  // One panel repaints at once; without one the whole bar is invalidated.
  void Update(TAmbrelStatusPanel* item);

private:
  TAmbrelStatusBar* bar_;
  std::vector<std::unique_ptr<TAmbrelStatusPanel>> items_;
};

class TAmbrelStatusBar : public QWidget {
  Q_OBJECT

public:
  explicit TAmbrelStatusBar(QWidget* parent = nullptr);
  ~TAmbrelStatusBar() override;

  // Rect is the panel's, with the off-screen picture's origin at its top-left.
  using TDrawOSPanelEvent = std::function<void(TAmbrelStatusBar* statusBar, TAmbrelStatusPanel* panel,
                                               QPainter& statusCanvas, const QRect& rect)>;
  TDrawOSPanelEvent OnDrawPanel;
  // With AutoHint: takes the hint text in place of the bar.
  std::function<void(TAmbrelStatusBar* sender, const QString& hint)> OnHint;

  TAmbrelStatusPanels& Panels() { return panels_; }
  const TAmbrelStatusPanels& Panels() const { return panels_; }
  void SetPanels(const TAmbrelStatusPanels& v) { panels_.Assign(v); }
  bool SimplePanel() const { return simplePanel_; }
  void SetSimplePanel(bool v);
  const QString& SimpleText() const { return simpleText_; }
  void SetSimpleText(const QString& v);
  bool SizeGrip() const { return sizeGrip_; }
  void SetSizeGrip(bool v);
  TOSBarStyle Style() const { return style_; }
  void SetStyle(TOSBarStyle v);
  TOPanelAlign PanelAlign() const { return panelAlign_; }
  void SetPanelAlign(TOPanelAlign v);
  unsigned LeftSpace() const { return leftSpace_; }
  void SetLeftSpace(unsigned v);
  TCustomImageList* Images() const { return images_; }
  void SetImages(TCustomImageList* v);
  // The screen's hint font.
  bool UseSystemFont() const { return useSystemFont_; }
  void SetUseSystemFont(bool v);
  // Hints of the window's controls (their status tips) go to the bar.
  bool AutoHint() const { return autoHint_; }
  void SetAutoHint(bool v);
  TColor Color() const { return color_; }
  void SetColor(TColor v);

  // Client coordinates; a hidden panel's rectangle is empty.
  QRect PanelRect(int index) const;
  // The visible panel under the point, else -1.
  int PanelAtPos(const QPoint& pos) const;
  // The rightmost 16 pixels while SizeGrip is set, else empty.
  QRect SizeGripRect() const;
  // Draws one panel at once.
  void UpdatePanel(int index);
  // A hint to show: to SimpleText with SimplePanel or without panels, else to
  // panel 0. False when AutoHint is off or OnHint took it.
  bool ExecuteHint(const QString& hint);
  // The hint the bar shows at Pos and the rectangle it stays for; false for none.
  bool HintAt(const QPoint& pos, QString& text, QRect& rect) const;

  QSize sizeHint() const override;

protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void changeEvent(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

private:
  friend class TAmbrelStatusPanel;
  void mouseDown(QMouseEvent* e, bool doubleClick);
  void colorChanged();
  void drawPanel(TAmbrelStatusPanel* panel, QPainter& p, const QRect& r);
  void drawPanelText(TAmbrelStatusPanel* panel, QPainter& p, QRect r);
  void drawImage(TAmbrelStatusPanel* panel, QPainter& p, const QRect& r, int index);
  QRect imageRect(const TAmbrelStatusPanel* panel, QRect r) const;
  void drawBevel(TAmbrelStatusPanel* panel, QPainter& p, const QRect& r);
  void drawGauge(TAmbrelStatusPanel* panel, QPainter& p, const QRect& r);
  void drawGripAndFrame(QPainter& p);
  QRect barArea() const;
  void watchWindow();
  void applySystemFont();

  TAmbrelStatusPanels panels_;
  QString simpleText_;
  bool simplePanel_ = false, useSystemFont_ = true, sizeGrip_ = true;
  bool settingFont_ = false;  // the font change is the bar's own
  unsigned leftSpace_ = 0;
  TOSBarStyle style_ = obsWindows;
  QPointer<TCustomImageList> images_;
  QMetaObject::Connection imagesChanged_;
  bool autoHint_ = false;
  TOPanelAlign panelAlign_ = opalLeft;
  TColor color_ = clBtnFace;
  int pressed_ = -1;
  bool doubleClicked_ = false;
  QCursor savedCursor_;
  QPointer<QWidget> watchedWindow_;  // where the status tips of AutoHint arrive
};

}  // namespace qx
