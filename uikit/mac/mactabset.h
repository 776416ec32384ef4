#pragma once
// The owner-drawn tab strip of the mac-style controls: a row of tabs in one
// of four looks or drawn by the application, with an optional drop-down
// button at the right end, optional scroll buttons for rows longer than the
// control, per-tab images, hints and mouse events, and a change event that
// can veto a new selection.
//
// With mtpBottom the tabs stand on the control's bottom edge (the page they
// select lies below): their bevelled corners are at the top and the
// page-edge line runs along the bottom row. mtpTop mirrors it.

#include <functional>

#include "uikit/controltypes.h"
#include "uikit/mac/maccollection.h"
#include "uikit/mac/macitemlink.h"

class QHelpEvent;

namespace qx {

class TmacTabset;
class TmacTabsetPanel;
class TmacTabsetPanels;

enum TmacTabsetStyle { mtsDotNet, mtsMac, mtsWindows, mtsWinXP, mtsOwnerDraw };
enum TmacTabsetPosition { mtpTop, mtpBottom };

// Passes the action's values to the tab while it still shows them.
using TmacTabsetPanelActionLink = TItemActionLink<TmacTabsetPanel>;

// One tab.
class TmacTabsetPanel : public TmacCollectionItem {
public:
  explicit TmacTabsetPanel(TmacTabsetPanels* collection);
  ~TmacTabsetPanel() override;

  // Coordinates of the mouse events are relative to the tab's top-left corner.
  TmacNotifyEvent<TmacTabsetPanel> OnClick, OnDblClick;
  TmacMouseEvent<TmacTabsetPanel> OnMouseDown, OnMouseUp;
  TmacMouseMoveEvent<TmacTabsetPanel> OnMouseMove;

  TmacTabset* Tabset() const;
  QString DisplayName() const override;
  // Copies the values (not the events or the action) inside one collection update.
  void Assign(const TmacTabsetPanel& source);

  const QString& Text() const { return text_; }
  void SetText(const QString& v);
  int Width() const { return width_; }
  void SetWidth(int v);
  // Kept with the tab; the drawing does not consult it.
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment v);
  TColor Color() const { return color_; }
  void SetColor(TColor v);
  bool ParentColor() const { return parentColor_; }
  void SetParentColor(bool v);
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int v);
  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  bool EndEllipsis() const { return endEllipsis_; }
  void SetEndEllipsis(bool v);
  const QString& Hint() const { return hint_; }
  void SetHint(const QString& v) { hint_ = v; }
  bool Selected() const { return selected_; }
  // A disabled tab cannot become selected. Selecting deselects the others and
  // raises the tab set's click.
  void SetSelected(bool v);
  QAction* Action() const;
  void SetAction(QAction* v);

  // The owning tab set's colour; clBtnFace without one.
  virtual TColor GetParentColor() const;
  virtual void DeselectOthers();

protected:
  virtual void ActionChange(QAction* sender, bool checkDefaults);

private:
  friend class TmacTabset;
  void changed(bool allItems) { Changed(allItems); }
  bool autoSized() const;

  QString text_;
  int width_ = 50;
  TAlignment alignment_ = taLeftJustify;
  TColor color_;
  bool parentColor_ = false;
  int imageIndex_ = -1;
  bool visible_ = true, enabled_ = true;
  std::unique_ptr<TmacTabsetPanelActionLink> actionLink_;
  bool endEllipsis_ = true;
  QString hint_;
  bool selected_ = false;
};

class TmacTabsetPanels : public TCollection {
public:
  explicit TmacTabsetPanels(TmacTabset* owner) : owner_(owner) {}

  TmacTabset* GetOwner() const { return owner_; }
  TmacTabsetPanel* Add();
  TmacTabsetPanel* Items(int index) const { return static_cast<TmacTabsetPanel*>(GetItem(index)); }
  // Replaces the tabs by copies of Source's.
  void Assign(const TmacTabsetPanels& source);

protected:
  void Update(TCollectionItem* item) override;

private:
  TmacTabset* owner_;  // not owned
  int lastCount_ = 0;  // the tab count last seen by Update
};

class TmacTabset : public TmacCustomControl {
  Q_OBJECT

public:
  explicit TmacTabset(QWidget* parent = nullptr);
  ~TmacTabset() override;

  // NewTab -1 clears the selection; AllowChange false keeps the old tab.
  std::function<void(TmacTabset* sender, int newTab, bool& allowChange)> OnChange;
  // Rect is the tab's, with the canvas origin at its top-left corner.
  std::function<void(TmacTabset* sender, TmacTabsetPanel* tab, QPainter& canvas, const TmacRect& rect)> OnDrawTab;
  std::function<void(TmacTabset*sender, QPainter&canvas, const TmacRect&rect)> OnDrawBkground, OnDrawButton;
  std::function<void(TmacTabset* sender, QPainter& canvas, const TmacRect& rect, bool isLeft)> OnDrawScroller;
  TmacNotifyEvent<TmacTabset> OnBtnClick, OnHint;
  TmacMouseEvent<TmacTabset> OnBtnMouseDown, OnBtnMouseUp;
  // The control's own mouse events, where no tab, button or scroller takes them.
  TmacMouseEvent<TmacTabset> OnMouseDown, OnMouseUp;
  TmacMouseMoveEvent<TmacTabset> OnMouseMove;

  TmacTabsetPanels& Tabs() { return tabs_; }
  const TmacTabsetPanels& Tabs() const { return tabs_; }
  void SetTabs(const TmacTabsetPanels& v) { tabs_.Assign(v); }
  bool AutoSizeTabs() const { return autoSizeTabs_; }
  void SetAutoSizeTabs(bool v);
  // The button only while the tabs do not all fit.
  bool AutoShowButton() const { return autoShowButton_; }
  void SetAutoShowButton(bool v);
  // The scrollers only while the button shows or the tabs do not all fit.
  bool AutoShowScrollers() const { return autoShowScrollers_; }
  void SetAutoShowScrollers(bool v);
  TColor ButtonColor() const { return buttonColor_; }
  void SetButtonColor(TColor v);
  bool ButtonVisible() const { return buttonVisible_; }
  void SetButtonVisible(bool v);
  TColor DefaultTabColor() const { return defaultTabColor_; }
  void SetDefaultTabColor(TColor v);
  bool DrawBorder() const { return drawBorder_; }
  void SetDrawBorder(bool v);
  bool FlatButton() const { return flatButton_; }
  void SetFlatButton(bool v);
  bool ScrollButtons() const { return scrollButtons_; }
  void SetScrollButtons(bool v);
  TColor ScrollerColor() const { return scrollerColor_; }
  void SetScrollerColor(TColor v);
  TColor ScrollArrowColor() const { return scrollArrowColor_; }
  void SetScrollArrowColor(TColor v);
  TColor SelectedColor() const { return selectedColor_; }
  void SetSelectedColor(TColor v);
  TColor SelectedFontColor() const { return selectedFontColor_; }
  void SetSelectedFontColor(TColor v);
  TmacTabsetStyle Style() const { return style_; }
  void SetStyle(TmacTabsetStyle v);
  TmacTabsetPosition TabPosition() const { return tabPosition_; }
  void SetTabPosition(TmacTabsetPosition v);
  bool UseDefaultColor() const { return useDefaultColor_; }
  void SetUseDefaultColor(bool v);
  // The screen's hint font.
  bool UseSystemFont() const { return useSystemFont_; }
  void SetUseSystemFont(bool v);
  bool ParentFont() const { return !testAttribute(Qt::WA_SetFont); }
  void SetParentFont(bool v);
  TColor XPHotColor() const { return xpHotColor_; }
  void SetXPHotColor(TColor v);
  // Clamped to 0..100.
  void SetIndent(int v) override;

  // The first tab with Selected, or -1.
  int Selected() const { return GetSelected(); }
  int GetSelected() const;
  // Clamped to the tabs (-1 without tabs or for a negative index); OnChange
  // may veto it; ignored while OnChange runs.
  void SetSelected(int index);

  // The first tab laid out at the left end.
  int FirstIndex() const { return firstIndex_; }
  bool ButtonShown() const { return buttonShown_; }
  bool ScrollersShown() const { return scrollersShown_; }
  bool CanScrollBack() const { return canScrollBack_; }
  bool CanScrollForward() const { return canScrollForward_; }
  bool ButtonPressed() const { return buttonPressed_; }
  bool ScrollerPressed() const { return scrollerPressed_; }
  bool ScrollerHot() const { return scrollerHot_; }
  // True: the left scroller, which scrolls back.
  bool ScrollerSide() const { return scrollerSide_; }
  // The tab of the last press, kept after the release.
  int PressedTab() const { return pressedTab_; }

  // Raises OnHint when assigned.
  virtual bool DoHint();
  // The hint at a client point and the client rectangle it stays for (empty:
  // the whole control); false where no hint shows.
  bool HintAt(QPoint p, QString& text, TmacRect& rect) const;
  // Tab index under the mouse cursor: -1 none, -2 the drop-down button, -3 a disabled tab.
  virtual int GetTabUnderCursor() const;
  // The tab at a client point, or -1.
  virtual int TabAtPos(QPoint p) const;
  virtual TmacRect GetTabsRect() const;
  virtual TmacRect GetButtonRect(bool shown) const;
  virtual int GetScrollerWidth() const { return 16; }
  virtual TmacRect GetScrollersRect(bool withWidth) const;
  virtual int GetTabWidth(const TmacTabsetPanel* tab) const;
  // Client coordinates; empty for a hidden tab or one before the first tab.
  virtual TmacRect GetTabRect(const TmacTabsetPanel* tab) const;
  // GetTabRect as mtsWindows paints and hit-tests it: the selected tab 2
  // pixels wider on each side, the others 2 pixels shorter away from the page.
  TmacRect GetStyledTabRect(const TmacTabsetPanel* tab) const;
  // In the tab's own coordinates.
  virtual TmacRect GetTabImageRect(const TmacTabsetPanel* tab) const;
  virtual TmacRect GetTabTextRect(const TmacTabsetPanel* tab) const;
  virtual bool IsInLeftScroller(int x, int y) const;
  virtual bool IsInRightScroller(int x, int y) const;
  virtual bool IsInButton(int x, int y) const;
  virtual TmacRect GetLeftIndentRect() const;
  virtual TmacRect GetRightReserveRect() const;
  virtual int GetTabTopIndent() const;
  virtual int GetLeftIndent() const;
  virtual int GetRightReserve(bool buttonShown, bool scrollersShown) const;
  // All visible tabs fit side by side from the left end.
  bool AllTabsFit() const;
  void ScrollBack(int from);
  void ScrollForward(int from);
  TColor GetTabColor(const TmacTabsetPanel* tab) const;
  TColor GetTabTextColor(const TmacTabsetPanel* tab) const;

protected:
  friend class TmacTabsetPanel;
  friend class TmacTabsetPanels;

  // Called by a tab that became selected: the control's click.
  virtual void TabSelected();
  virtual void RepaintTab(int index);
  virtual void RefreshTabs();
  void RepaintScrollers();
  void RepaintButton();
  // Returns whether the first tab changed.
  bool SetFirstIndex(int index);
  // Each returns whether anything changed.
  bool UpdateButtonShown();
  bool UpdateScrollersShown();
  bool UpdateVisibility();
  bool UpdateCanScroll();
  void UpdateHotScroller(int x, int y);

  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);

  void Paint(QPainter& canvas) override;
  virtual void PaintTab(TmacTabsetPanel* tab, QPainter& canvas, const TmacRect& rect);
  virtual void PaintTabFrame(TmacTabsetPanel* tab, QPainter& canvas, const TmacRect& rect);
  virtual void PaintFrame(QPainter& canvas);
  virtual void PaintDropButton(QPainter& canvas);
  virtual void PaintScrollers(QPainter& canvas, int dX, int dY);

  int GetBlendAmount() const override { return BlendColor() ? 16 : 0; }
  void HotChanged() override;
  void ColorChanged() override;
  void ImageListChanged() override { update(); }
  bool event(QEvent* e) override;
  void changeEvent(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

private:
  bool isVisibleTab(int index) const;
  int clampTabIndex(int index) const;
  TmacTabsetPanel* tab(int index) const { return tabs_.Items(index); }
  bool insideTabs(const TmacRect& r, const TmacRect& area) const;
  QPoint cursorPos() const;
  QPoint tabPoint(int index, int x, int y) const;
  bool doChange(int index);
  void applySystemFont();
  void syncParentColors();
  QFont tabFont() const;
  TmacRect tabImageRect(const TmacTabsetPanel* tab, int width, int height) const;
  TmacRect tabTextRect(const TmacTabsetPanel* tab, int width, int height) const;
  void paintTabAt(int index, QPainter& canvas);
  bool showHint(QHelpEvent* e);

  bool autoSizeTabs_ = false, autoShowButton_ = false, autoShowScrollers_ = false;
  bool buttonShown_ = true;
  TColor buttonColor_ = clBtnFace;
  bool buttonVisible_ = true;
  TColor defaultTabColor_ = clBtnShadow;
  bool drawBorder_ = true, flatButton_ = false;
  int firstIndex_ = 0;
  bool scrollersShown_ = false;
  bool scrollButtons_ = false;
  TColor scrollerColor_ = clBtnFace;
  TColor scrollArrowColor_ = clWindowFrame;
  TColor selectedColor_ = clBtnFace;
  TColor selectedFontColor_ = clWindowText;
  TmacTabsetStyle style_ = mtsMac;
  TmacTabsetPosition tabPosition_ = mtpBottom;
  TmacTabsetPanels tabs_;
  bool useSystemFont_ = true, useDefaultColor_ = false;
  bool settingFont_ = false;  // the font change is the control's own
  TColor xpHotColor_ = 0x005A96E7;
  int pressedTab_ = -1;
  bool doubleClick_ = false;
  bool buttonPressed_ = false, scrollerPressed_ = false, scrollerHot_ = false, scrollerSide_ = false;
  bool canScrollBack_ = false, canScrollForward_ = false;
  bool changing_ = false;
};

}  // namespace qx
