/*
 * Runs a strip of tabs with an optional button and two scroll arrows, from layout and hit testing
 * to mouse, colour, font and tooltip handling. A changed tab reports through its collection's
 * Update, which repaints one tab or refreshes the whole strip. Tab positions are not stored: they
 * are computed on demand from firstIndex_, the tab widths and the shown flags, so each change ends
 * in UpdateVisibility or a repaint. A press records what it hit in pressedTab_, buttonPressed_ or
 * scrollerPressed_, and later moves and the release are routed by that record. Mouse handlers work
 * in client coordinates, measured from the top left of contentsRect().
 */
#include "uikit/mac/mactabset.h"

#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <algorithm>

#include "uikit/mac/imagelist.h"

namespace qx {

// --- TmacTabsetPanel -------------------------------------------------------------------

TmacTabsetPanel::TmacTabsetPanel(TmacTabsetPanels* collection) : TmacCollectionItem(collection) {
  TmacTabset* owner = collection ? collection->GetOwner() : nullptr;
  // A tab created outside a tab set has no owner to ask and starts with a fixed colour.
  color_ = owner ? owner->DefaultTabColor() : clBtnShadow;
}

TmacTabsetPanel::~TmacTabsetPanel() = default;

TmacTabset* TmacTabsetPanel::Tabset() const {
  auto* tabs = static_cast<TmacTabsetPanels*>(Collection());
  return tabs ? tabs->GetOwner() : nullptr;
}

QString TmacTabsetPanel::DisplayName() const {
  return text_.isEmpty() ? QStringLiteral("TmacTabsetPanel") : text_;
}

// A tab without an owner counts as fixed in width, so its Width setter still reports changes.
bool TmacTabsetPanel::autoSized() const {
  const TmacTabset* owner = Tabset();
  return owner && owner->AutoSizeTabs();
}

// Copies through the setters, so the usual side effects run, with updates held until the end. The
// order matters twice. Enabled comes before Selected because a disabled tab refuses selection.
// Color comes before ParentColor because SetColor clears that flag for a colour other than the
// owner's. Handlers and the action link are not copied.
void TmacTabsetPanel::Assign(const TmacTabsetPanel& s) {
  TCollection* tabs = Collection();
  if (tabs) tabs->BeginUpdate();
  SetAlignment(s.alignment_);
  SetColor(s.color_);
  SetEnabled(s.enabled_);
  SetEndEllipsis(s.endEllipsis_);
  SetHint(s.hint_);
  SetImageIndex(s.imageIndex_);
  SetParentColor(s.parentColor_);
  SetSelected(s.selected_);
  SetText(s.text_);
  SetVisible(s.visible_);
  SetWidth(s.width_);
  if (tabs) tabs->EndUpdate();
}

void TmacTabsetPanel::SetText(const QString& v) {
  if (v == text_) return;
  text_ = v;
  // A hidden tab needs no repaint; SetVisible reports the change when it appears. The argument is
  // true when the widths follow the text, because then the tabs after this one move too.
  if (visible_) changed(autoSized());
}

void TmacTabsetPanel::SetWidth(int v) {
  if (v == width_) return;
  width_ = v;
  // With auto sizing the stored width has no effect on the layout, so it is kept without a report.
  if (visible_ && !autoSized()) changed(true);
}

void TmacTabsetPanel::SetAlignment(TAlignment v) {
  if (v == alignment_) return;
  alignment_ = v;
  changed(false);
}

void TmacTabsetPanel::SetColor(TColor v) {
  if (v == color_) return;
  color_ = v;
  // An own colour ends following the owner. Setting exactly the owner's colour keeps the flag,
  // which is what lets SetParentColor and syncParentColors push colours through this setter.
  if (v != GetParentColor()) parentColor_ = false;
  changed(true);
}

void TmacTabsetPanel::SetParentColor(bool v) {
  if (v == parentColor_) return;
  parentColor_ = v;
  if (v) SetColor(GetParentColor());
}

void TmacTabsetPanel::SetImageIndex(int v) {
  if (v == imageIndex_) return;
  imageIndex_ = v;
  if (visible_) changed(autoSized());
}

void TmacTabsetPanel::SetVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  changed(true);
}

void TmacTabsetPanel::SetEnabled(bool v) {
  if (v == enabled_) return;
  enabled_ = v;
  changed(false);
}

void TmacTabsetPanel::SetEndEllipsis(bool v) {
  if (v == endEllipsis_) return;
  endEllipsis_ = v;
  if (!text_.isEmpty()) changed(false);
}

// Selects or deselects this tab directly, without asking the control's OnChange; only
// TmacTabset::SetSelected asks. A request to select a disabled tab is turned into a deselection.
void TmacTabsetPanel::SetSelected(bool v) {
  if (v && !enabled_) v = false;
  if (v == selected_) return;
  selected_ = v;
  // selected_ is already set here, and the others are set to false, a path that never calls
  // DeselectOthers again, so the calls cannot recurse.
  if (v) DeselectOthers();
  changed(true);
  if (v)
    if (TmacTabset* owner = Tabset()) owner->TabSelected();
}

TColor TmacTabsetPanel::GetParentColor() const {
  const TmacTabset* owner = Tabset();
  return owner ? owner->Color() : clBtnFace;
}

void TmacTabsetPanel::DeselectOthers() {
  TCollection* tabs = Collection();
  if (!tabs) return;
  for (int i = 0; i < tabs->Count(); ++i) {
    auto* other = static_cast<TmacTabsetPanel*>(tabs->GetItem(i));
    if (other != this) other->SetSelected(false);
  }
}

QAction* TmacTabsetPanel::Action() const {
  return actionLink_ ? actionLink_->Action() : nullptr;
}

// Hands the link a callback that takes all the action's values, overwriting text, state, image and
// OnClick even where the tab had its own. The callback holds this, and the link that keeps it
// belongs to the tab. A null action drops the link and leaves the values taken so far.
void TmacTabsetPanel::SetAction(QAction* v) {
  TmacTabsetPanelActionLink::Link(this, actionLink_, v, [this](QAction* action) { ActionChange(action, false); });
}

void TmacTabsetPanel::ActionChange(QAction* sender, bool checkDefaults) {
  TmacTabsetPanelActionLink::Take(*this, sender, checkDefaults);
}

// --- TmacTabsetPanels ------------------------------------------------------------------

TmacTabsetPanel* TmacTabsetPanels::Add() {
  return static_cast<TmacTabsetPanel*>(AddItem(std::make_unique<TmacTabsetPanel>(this)));
}

// Replaces the tabs with copies of the source's. Assigning to itself must return early, because
// Clear would empty the source before it is read. Copying a selected tab goes through SetSelected
// and so still reaches the owner's Click.
void TmacTabsetPanels::Assign(const TmacTabsetPanels& source) {
  if (&source == this) return;
  BeginUpdate();
  Clear();
  for (int i = 0; i < source.Count(); ++i) Add()->Assign(*source.Items(i));
  EndUpdate();
}

// Receives the collection's changes: a null item means the whole strip may have moved, otherwise
// only that tab is repainted. When the count changed, the first index is clamped again. With
// firstIndex_ 4 and five tabs cut down to three, it becomes 2, and the repaint done there is
// enough.
void TmacTabsetPanels::Update(TCollectionItem* item) {
  if (!owner_) return;
  if (Count() != lastCount_) {
    lastCount_ = Count();
    // A changed first tab already repaints the control.
    if (owner_->SetFirstIndex(owner_->firstIndex_)) return;
  }
  if (item)
    owner_->RepaintTab(item->Index());
  else
    owner_->RefreshTabs();
}

// --- TmacTabset: creation and properties -------------------------------------------------

TmacTabset::TmacTabset(QWidget* parent) : TmacCustomControl(parent), tabs_(this) {
  resize(280, 21);
  SetColor(clBtnFace);
  focusOnPress_ = false;
  // Tabs and scrollers follow the pointer without a button held.
  setMouseTracking(true);
  // The left margin becomes 3 here, which GetLeftIndent turns into 5, or 6 with a border.
  TmacCustomControl::SetIndent(3);
  applySystemFont();
}

TmacTabset::~TmacTabset() {
  // Tabs reach back to the control while they go.
  tabs_.BeginUpdate();
  // The update begun above is never ended, so removing the tabs does not lead to a layout of a
  // control that is going away.
  tabs_.Clear();
}

void TmacTabset::SetAutoSizeTabs(bool v) {
  if (v == autoSizeTabs_) return;
  autoSizeTabs_ = v;
  if (tabs_.Count() > 0) update();
}

void TmacTabset::SetAutoShowButton(bool v) {
  if (v == autoShowButton_) return;
  autoShowButton_ = v;
  UpdateVisibility();
}

void TmacTabset::SetAutoShowScrollers(bool v) {
  if (v == autoShowScrollers_) return;
  autoShowScrollers_ = v;
  UpdateVisibility();
}

void TmacTabset::SetButtonColor(TColor v) {
  if (v == buttonColor_) return;
  buttonColor_ = v;
  if (buttonShown_) RepaintButton();
}

void TmacTabset::SetButtonVisible(bool v) {
  if (v == buttonVisible_) return;
  buttonVisible_ = v;
  // UpdateVisibility returns true when it has already asked for a repaint, so update is called
  // only in the other case.
  if (!UpdateVisibility()) update();
}

void TmacTabset::SetDefaultTabColor(TColor v) {
  if (v == defaultTabColor_) return;
  defaultTabColor_ = v;
  if (useDefaultColor_) update();
}

void TmacTabset::SetDrawBorder(bool v) {
  if (v == drawBorder_) return;
  drawBorder_ = v;
  update();
}

void TmacTabset::SetFlatButton(bool v) {
  if (v == flatButton_) return;
  flatButton_ = v;
  if (buttonShown_ || scrollersShown_) update();
}

void TmacTabset::SetScrollButtons(bool v) {
  if (v == scrollButtons_) return;
  scrollButtons_ = v;
  // A press on an arrow is forgotten, since the arrows may vanish before the mouse button is
  // released.
  scrollerPressed_ = false;
  scrollerSide_ = false;
  const bool buttonWas = buttonShown_;
  UpdateVisibility();
  if (buttonWas == buttonShown_) update();
}

void TmacTabset::SetScrollerColor(TColor v) {
  if (v == scrollerColor_) return;
  scrollerColor_ = v;
  if (scrollersShown_) RepaintScrollers();
}

void TmacTabset::SetScrollArrowColor(TColor v) {
  if (v == scrollArrowColor_) return;
  scrollArrowColor_ = v;
  if (scrollersShown_) RepaintScrollers();
}

void TmacTabset::SetSelectedColor(TColor v) {
  if (v == selectedColor_) return;
  selectedColor_ = v;
  if (GetSelected() >= 0) RepaintTab(GetSelected());
}

void TmacTabset::SetSelectedFontColor(TColor v) {
  if (v == selectedFontColor_) return;
  selectedFontColor_ = v;
  if (GetSelected() >= 0) RepaintTab(GetSelected());
}

void TmacTabset::SetStyle(TmacTabsetStyle v) {
  if (v == style_) return;
  style_ = v;
  update();
}

void TmacTabset::SetTabPosition(TmacTabsetPosition v) {
  if (v == tabPosition_) return;
  tabPosition_ = v;
  update();
}

void TmacTabset::SetUseDefaultColor(bool v) {
  if (v == useDefaultColor_) return;
  useDefaultColor_ = v;
  if (tabs_.Count() > 0) update();
}

// Turning this on first detaches the control from its parent's font and then takes the tooltip
// font. Turning it off keeps the font in use. useSystemFont_ must be set before applySystemFont,
// which does nothing while it is false.
void TmacTabset::SetUseSystemFont(bool v) {
  if (v == useSystemFont_) return;
  useSystemFont_ = v;
  if (v) {
    SetParentFont(false);
    applySystemFont();
  }
}

void TmacTabset::SetParentFont(bool v) {
  if (v == ParentFont()) return;
  // setFont sends FontChange before it returns. The flag tells changeEvent that the change comes
  // from the control itself and must not switch useSystemFont_ off there.
  settingFont_ = true;
  // A font without resolved attributes takes every attribute from the parent.
  setFont(v ? QFont() : font());
  settingFont_ = false;
  // Following the parent and using the system font exclude each other, so the later choice wins.
  if (v && useSystemFont_) useSystemFont_ = false;
}

void TmacTabset::applySystemFont() {
  if (!useSystemFont_) return;
  settingFont_ = true;
  setFont(QToolTip::font());
  settingFont_ = false;
}

void TmacTabset::SetXPHotColor(TColor v) {
  if (v == xpHotColor_) return;
  xpHotColor_ = v;
  if (style_ == mtsWinXP) update();
}

// Keeps the margin within 0 to 100: -5 becomes 0 and 250 becomes 100.
void TmacTabset::SetIndent(int v) {
  TmacCustomControl::SetIndent(std::clamp(v, 0, 100));
}

void TmacTabset::ColorChanged() {
  syncParentColors();
  update();
}

// Passes the control's colour to the tabs that follow it. The flag of those tabs survives, because
// the colour set equals their GetParentColor. Updates are held so that the strip is refreshed once
// and not for each tab.
void TmacTabset::syncParentColors() {
  tabs_.BeginUpdate();
  for (int i = 0; i < tabs_.Count(); ++i)
    if (tab(i)->ParentColor()) tab(i)->SetColor(Color());
  tabs_.EndUpdate();
}

// --- selection ---------------------------------------------------------------------------

int TmacTabset::GetSelected() const {
  for (int i = 0; i < tabs_.Count(); ++i)
    if (tab(i)->Selected()) return i;
  return -1;
}

// Selects by index after asking OnChange. With five tabs, 9 becomes 4, and -7 becomes -1, which
// means no selection. Calls made from inside an OnChange handler are ignored through changing_.
// Selecting the current tab again asks nothing and raises no Click.
void TmacTabset::SetSelected(int index) {
  if (changing_) return;
  const int count = tabs_.Count();
  index = (count == 0 || index < 0) ? -1 : std::min(index, count - 1);
  const int current = GetSelected();
  if (index == current) return;
  if (!doChange(index)) return;
  if (index == -1) {
    tab(current)->SetSelected(false);
  } else {
    // The tab deselects the others itself, so the old selection needs no separate step.
    tab(index)->SetSelected(true);
  }
}

bool TmacTabset::doChange(int index) {
  changing_ = true;
  // The handler starts from this answer and may overrule it. For index -1 it starts as false, so
  // clearing the selection needs a handler that allows it. A handler that allows a disabled tab
  // still gets no selection, since the tab itself refuses.
  bool allow = isVisibleTab(index) && tab(index)->Enabled();
  if (OnChange) {
    try {
      OnChange(this, index, allow);
    } catch (...) {
      // Without this reset a throwing handler would leave changing_ set and every later
      // SetSelected would be ignored.
      changing_ = false;
      throw;
    }
  }
  changing_ = false;
  return allow;
}

// The control's Click follows each selection, whether it came from the mouse or from code.
void TmacTabset::TabSelected() {
  Click();
}

bool TmacTabset::DoHint() {
  if (!OnHint) return false;
  OnHint(this);
  return true;
}

// --- geometry ------------------------------------------------------------------------------

bool TmacTabset::isVisibleTab(int index) const {
  return index >= 0 && index < tabs_.Count() && tab(index)->Visible();
}

// The empty case is handled apart because std::clamp is undefined when its upper bound, here -1,
// is below the lower one. The 0 returned then is no valid tab, so callers check the count before
// using it.
int TmacTabset::clampTabIndex(int index) const {
  if (tabs_.Count() == 0) return 0;
  return std::clamp(index, 0, tabs_.Count() - 1);
}

// True only for a tab that lies wholly inside the area; a tab cut off at the right edge does not
// count.
bool TmacTabset::insideTabs(const TmacRect& r, const TmacRect& area) const {
  return r.Left >= area.Left && r.Right <= area.Right && r.Top >= area.Top && r.Bottom <= area.Bottom;
}

int TmacTabset::GetLeftIndent() const {
  if (!CanUpdateLayout()) return 0;
  return (drawBorder_ ? 1 : 0) + Indent() + 2;
}

// Space kept free at the right end. The flags are parameters and not read from the fields, so that
// AllTabsFit can ask about a strip without button and arrows. For mtsMac with both shown it is 20
// + 3 + twice the scroller width.
int TmacTabset::GetRightReserve(bool buttonShown, bool scrollersShown) const {
  if (!CanUpdateLayout()) return 0;
  int r = 3;
  switch (style_) {
    case mtsDotNet:
    case mtsWindows:
    case mtsWinXP: r = buttonShown ? 8 : 3; break;
    case mtsMac: r = buttonShown ? 20 : 3; break;
    case mtsOwnerDraw: r = 3; break;
  }
  if (scrollersShown) r += 3 + 2 * GetScrollerWidth();
  return r;
}

// The gap on the side away from the tabs' base: taken off the top for mtpBottom and off the bottom
// otherwise.
int TmacTabset::GetTabTopIndent() const {
  if (!CanUpdateLayout()) return 0;
  switch (style_) {
    case mtsDotNet:
    case mtsMac: return 3;
    case mtsWindows:
    case mtsWinXP: return 2 + (drawBorder_ ? 1 : 0);
    case mtsOwnerDraw: return drawBorder_ ? 1 : 0;
  }
  return 0;
}

TmacRect TmacTabset::GetTabsRect() const {
  if (!CanUpdateLayout()) return {};
  TmacRect r = ClientRect();
  // The limits keep a narrow control from giving an inverted rectangle. In a client 10 wide with a
  // left indent of 6 and a reserve of 20, Right would be -10 and is raised to 6, which leaves an
  // empty area.
  r.Left = std::min(r.Left + GetLeftIndent(), r.Right);
  r.Right = std::max(r.Right - GetRightReserve(buttonShown_, scrollersShown_), r.Left);
  if (tabPosition_ == mtpBottom)
    r.Top = std::min(r.Top + GetTabTopIndent(), r.Bottom);
  else
    r.Bottom = std::max(r.Bottom - GetTabTopIndent(), r.Top);
  return r;
}

// When not shown, the rectangle has no width but still sits at the right edge, because
// GetScrollersRect places the arrows from its left side. In a client 280 wide the shown button
// spans 264 to 280 in mtsMac and 263 to 279 in mtsWindows.
TmacRect TmacTabset::GetButtonRect(bool shown) const {
  if (!CanUpdateLayout()) return {};
  TmacRect r = ClientRect();
  r.Left = shown ? r.Right - 16 : r.Right;
  if (style_ == mtsDotNet || style_ == mtsWindows || style_ == mtsWinXP) {
    r.Top += 1;
    r.Bottom -= 1;
    r.Offset(-1, 0);
  }
  return r;
}

// The arrows end 3 pixels left of the button's rectangle and are inset by 3 at top and bottom.
// Without withWidth the result is an empty rectangle at their right end.
TmacRect TmacTabset::GetScrollersRect(bool withWidth) const {
  if (!CanUpdateLayout()) return {};
  TmacRect r = GetButtonRect(buttonShown_);
  r.Right = r.Left;
  r.Top += 3;
  r.Bottom -= 3;
  r.Offset(-3, 0);
  if (withWidth) r.Left -= 2 * GetScrollerWidth();
  return r;
}

bool TmacTabset::IsInLeftScroller(int x, int y) const {
  if (!scrollersShown_) return false;
  TmacRect r = GetScrollersRect(true);
  r.Right = r.Left + GetScrollerWidth();
  return r.Contains(x, y);
}

bool TmacTabset::IsInRightScroller(int x, int y) const {
  if (!scrollersShown_) return false;
  TmacRect r = GetScrollersRect(true);
  r.Left = r.Right - GetScrollerWidth();
  return r.Contains(x, y);
}

bool TmacTabset::IsInButton(int x, int y) const {
  return buttonShown_ && GetButtonRect(true).Contains(x, y);
}

TmacRect TmacTabset::GetLeftIndentRect() const {
  TmacRect r = ClientRect();
  r.Right = r.Left + GetLeftIndent();
  return r;
}

TmacRect TmacTabset::GetRightReserveRect() const {
  TmacRect r = ClientRect();
  r.Left = r.Right - GetRightReserve(buttonShown_, scrollersShown_);
  return r;
}

// Fixed width, or the measured one with auto sizing. A 16 pixel image and a 40 pixel text give 8 +
// 16 + 40 + 2 = 66. A tab with neither gives 8 + 20 = 28, which is also the least width. An image
// index outside the list counts as no image.
int TmacTabset::GetTabWidth(const TmacTabsetPanel* t) const {
  if (!CanUpdateLayout() || !t) return 0;
  if (!autoSizeTabs_) return t->Width();
  int w = 8;
  const bool image = Images() && t->ImageIndex() >= 0 && t->ImageIndex() < Images()->Count();
  const bool text = !t->Text().isEmpty();
  if (image) w += Images()->Width();
  if (text) w += fontMetrics().size(Qt::TextSingleLine | Qt::TextShowMnemonic, t->Text()).width();
  if (image && text) w += 2;
  if (!image && !text) w += 20;
  return std::max(w, 28);
}

// The plain layout rectangle, found by adding up the visible tabs from the first shown one. With a
// left indent of 6 and widths 50, 60 and 40, the third tab spans 116 to 156, or 56 to 96 if the
// second is hidden. Hidden tabs and tabs scrolled off give an empty rectangle. The right edge is
// not clipped to the client.
TmacRect TmacTabset::GetTabRect(const TmacTabsetPanel* t) const {
  if (!CanUpdateLayout() || !t) return {};
  const int index = t->Index();
  const int first = clampTabIndex(firstIndex_);
  if (!isVisibleTab(index) || index < first) return {};
  TmacRect r = ClientRect();
  r.Left += GetLeftIndent();
  if (tabPosition_ == mtpBottom)
    r.Top = std::min(r.Top + GetTabTopIndent(), r.Bottom);
  else
    r.Bottom = std::max(r.Bottom - GetTabTopIndent(), r.Top);
  r.Right = r.Left + GetTabWidth(t);
  int shift = 0;
  for (int i = first; i < index; ++i)
    if (tab(i)->Visible()) shift += GetTabWidth(tab(i));
  r.Offset(shift, 0);
  return r;
}

// The rectangle as seen and hit. In mtsWindows the selected tab grows 2 pixels to each side and
// the others are 2 pixels lower in height. An empty rectangle is returned as it is, since growing
// it would give a scrolled-off tab a width.
TmacRect TmacTabset::GetStyledTabRect(const TmacTabsetPanel* t) const {
  TmacRect r = GetTabRect(t);
  if (style_ != mtsWindows || r.IsEmpty()) return r;
  if (t->Selected()) {
    r.Left -= 2;
    r.Right += 2;
  } else if (tabPosition_ == mtpBottom) {
    r.Top += 2;
  } else {
    r.Bottom -= 2;
  }
  return r;
}

TmacRect TmacTabset::tabImageRect(const TmacTabsetPanel* t, int width, int height) const {
  if (!IsValidImageIndex(t->ImageIndex())) return {};
  TmacRect r{0, 0, Images()->Width(), Images()->Height()};
  // Relative to the tab's own corner. Without text the image is centred: 16 by 16 in a 28 by 18
  // tab starts at 6, 1. With text it starts 4 pixels in.
  r.Offset(t->Text().isEmpty() ? (width - r.Width()) / 2 : 4, (height - r.Height()) / 2);
  return r;
}

TmacRect TmacTabset::GetTabImageRect(const TmacTabsetPanel* t) const {
  if (!CanUpdateLayout() || !t) return {};
  const TmacRect r = GetStyledTabRect(t);
  return tabImageRect(t, r.Width(), r.Height());
}

TmacRect TmacTabset::tabTextRect(const TmacTabsetPanel* t, int width, int height) const {
  const bool image = Images() && t->ImageIndex() >= 0 && t->ImageIndex() < Images()->Count();
  const TmacRect i = image ? tabImageRect(t, width, height) : TmacRect{2, 0, 2, height};
  TmacRect r{i.Right + 2, 0, width - 4, 0};
  if (!t->Text().isEmpty()) r.Bottom = QFontMetrics(font()).size(Qt::TextShowMnemonic, t->Text()).height();
  r.Right = width - 4;
  r.Offset(0, (height - r.Height()) / 2);
  return r;
}

TmacRect TmacTabset::GetTabTextRect(const TmacTabsetPanel* t) const {
  if (!CanUpdateLayout() || !t) return {};
  const TmacRect r = GetStyledTabRect(t);
  return tabTextRect(t, r.Width(), r.Height());
}

// Returns the tab at a client point, or -1. Tabs that do not fit wholly into the tab area are not
// found, even over their visible part.
int TmacTabset::TabAtPos(QPoint p) const {
  if (!CanUpdateLayout() || tabs_.Count() == 0) return -1;
  const TmacRect area = GetTabsRect();
  if (!area.Contains(p.x(), p.y())) return -1;
  // The selected tab first: in mtsWindows it overlaps its neighbours.
  const int selected = GetSelected();
  if (isVisibleTab(selected)) {
    const TmacTabsetPanel* t = tab(selected);
    const TmacRect r = GetStyledTabRect(t);
    // The fit is tested with the plain rectangle, because the styled one of a selected first tab
    // reaches 2 pixels out of the area.
    if (insideTabs(GetTabRect(t), area) && r.Contains(p.x(), p.y())) return selected;
  }
  for (int i = clampTabIndex(firstIndex_); i < tabs_.Count(); ++i) {
    if (!tab(i)->Visible()) continue;
    const TmacRect r = GetStyledTabRect(tab(i));
    // Tabs run from left to right, so once a tab starts beyond the point or passes the area's end,
    // no later one can match.
    if (p.x() < r.Left || !insideTabs(GetTabRect(tab(i)), area)) break;
    if (r.Contains(p.x(), p.y())) return i;
  }
  return -1;
}

QPoint TmacTabset::cursorPos() const {
  return mapFromGlobal(QCursor::pos()) - contentsRect().topLeft();
}

// Gives the index of an enabled tab, -1 for none, -2 for the button and -3 for a disabled tab.
// Callers must test for a negative result before using it as an index.
int TmacTabset::GetTabUnderCursor() const {
  const QPoint p = cursorPos();
  if (IsInButton(p.x(), p.y())) return -2;
  const int i = TabAtPos(p);
  if (i < 0) return -1;
  return tab(i)->Enabled() ? i : -3;
}

QPoint TmacTabset::tabPoint(int index, int x, int y) const {
  const TmacRect r = GetStyledTabRect(tab(index));
  return QPoint(x - r.Left, y - r.Top);
}

bool TmacTabset::AllTabsFit() const {
  if (tabs_.Count() == 0) return true;
  // Tabs scrolled off to the left count as not fitting, so that the arrows stay available for the
  // way back.
  if (firstIndex_ > 0) return false;
  const TmacRect client = ClientRect();
  // Measured as if button and arrows were hidden; counting their own space would make their
  // visibility depend on itself. In a client 280 wide with a border and the default indent, the
  // tabs have 277 - 6 = 271 pixels.
  const int left = client.Left + GetLeftIndent(), right = client.Right - GetRightReserve(false, false);
  if (right <= left) return false;
  int sum = 0;
  for (int i = 0; i < tabs_.Count(); ++i)
    if (tab(i)->Visible()) sum += GetTabWidth(tab(i));
  return sum <= right - left;
}

// --- button and scrollers ---------------------------------------------------------------------

bool TmacTabset::UpdateButtonShown() {
  const bool shown = buttonVisible_ && (!autoShowButton_ || !AllTabsFit());
  // UpdateCanScroll runs only when the shown state is the same. The result is therefore also true
  // when just the arrows' ability to scroll changed, and a repaint is due then as well.
  const bool changed = shown != buttonShown_ || UpdateCanScroll();
  if (changed) {
    buttonShown_ = shown;
    update();
  }
  return changed;
}

bool TmacTabset::UpdateScrollersShown() {
  // With automatic arrows, a shown button brings them up even when all tabs fit.
  const bool shown = scrollButtons_ && (!autoShowScrollers_ || buttonShown_ || !AllTabsFit());
  const bool changed = shown != scrollersShown_ || UpdateCanScroll();
  if (changed) {
    scrollersShown_ = shown;
    // Showing or hiding the arrows changes the tab area, so the scroll flags are worked out again
    // with the new state.
    UpdateCanScroll();
    // With the arrows gone nobody could scroll back by mouse, so the strip returns to its start.
    // SetFirstIndex repaints by itself.
    if (!scrollersShown_ && tabs_.Count() > 0 && firstIndex_ != 0)
      SetFirstIndex(0);
    else
      update();
  }
  return changed;
}

bool TmacTabset::UpdateVisibility() {
  // The button goes first, because the arrows depend on buttonShown_ both for being shown and for
  // their place. Both results are stored before they are combined, since a direct || could skip
  // the second call.
  const bool button = UpdateButtonShown();
  const bool scrollers = UpdateScrollersShown();
  return button || scrollers;
}

void TmacTabset::RefreshTabs() {
  if (!UpdateVisibility()) update();
}

// Works out whether tabs are out of view on either side. The result tells whether the flags
// changed, not whether scrolling is possible. Without arrows or tabs the flags are left untouched.
bool TmacTabset::UpdateCanScroll() {
  if (!scrollersShown_ || tabs_.Count() == 0) return false;
  const TmacRect area = GetTabsRect();
  bool back = false, forward = false;
  for (int i = 0; i < tabs_.Count() && !(back && forward); ++i) {
    if (!tab(i)->Visible()) continue;
    // Tabs before the first one have an empty rectangle at the origin.
    const TmacRect r = GetTabRect(tab(i));
    if (r.Right <= area.Left || r.Left < area.Left) back = true;
    if (r.Left >= area.Right || r.Right > area.Right) forward = true;
  }
  const bool changed = back != canScrollBack_ || forward != canScrollForward_;
  canScrollBack_ = back;
  canScrollForward_ = forward;
  return changed;
}

// Returns true only when the index really changed and a repaint was asked for;
// TmacTabsetPanels::Update relies on this to skip its own.
bool TmacTabset::SetFirstIndex(int index) {
  index = clampTabIndex(index);
  if (index == firstIndex_) return false;
  firstIndex_ = index;
  UpdateCanScroll();
  if (tabs_.Count() > 0) update();
  return true;
}

// Moves to the nearest visible tab before the given one: with tab 1 hidden, from 2 it goes to 0.
// If there is none, it stays, or takes the first visible tab when the given one is hidden.
void TmacTabset::ScrollBack(int from) {
  if (tabs_.Count() == 0 || !CanUpdateLayout()) {
    SetFirstIndex(0);
    return;
  }
  from = clampTabIndex(from);
  int target = -1;
  for (int i = from - 1; i >= 0 && target < 0; --i)
    if (tab(i)->Visible()) target = i;
  if (target < 0) {
    target = from;
    if (!tab(from)->Visible())
      for (int i = 0; i < tabs_.Count(); ++i)
        if (tab(i)->Visible()) {
          target = i;
          break;
        }
  }
  SetFirstIndex(target);
}

// Moves to the next visible tab, but holds back near the end so that no needless gap opens. With
// six tabs of 50 and an area of 160, from 3 the next would be 4, leaving only 100 pixels filled.
// Adding from the end gives 50, 100, 150, then 200 at tab 2, so the strip starts at 3.
void TmacTabset::ScrollForward(int from) {
  if (tabs_.Count() == 0 || !CanUpdateLayout()) {
    SetFirstIndex(0);
    return;
  }
  const int count = tabs_.Count();
  from = clampTabIndex(from);
  int candidate = from;
  for (int i = from + 1; i < count; ++i)
    if (tab(i)->Visible()) {
      candidate = i;
      break;
    }
  const int w = GetTabsRect().Width();
  int rest = 0;
  for (int i = candidate; i < count; ++i)
    if (tab(i)->Visible()) rest += GetTabWidth(tab(i));
  if (rest < w) {
    // Scroll no further than needed for the last tabs to fit.
    int sum = 0;
    for (int i = count - 1; i >= 0; --i) {
      if (!tab(i)->Visible()) continue;
      sum += GetTabWidth(tab(i));
      if (sum >= w) {
        candidate = i + 1;
        break;
      }
    }
  }
  // The step to i + 1 may land on a hidden tab, so the next visible one is taken.
  if (!isVisibleTab(candidate))
    for (int i = candidate; i < count; ++i)
      if (tab(i)->Visible()) {
        candidate = i;
        break;
      }
  SetFirstIndex(candidate);
}

void TmacTabset::UpdateHotScroller(int x, int y) {
  const bool left = IsInLeftScroller(x, y), right = IsInRightScroller(x, y);
  const bool hot = left || right;
  // scrollerSide_ is true for the left arrow. Moving straight from one arrow to the other also
  // counts as a change, while moves within one arrow cause no repaint.
  const bool changed = hot != scrollerHot_ || (hot && left != scrollerSide_);
  scrollerHot_ = hot;
  if (hot) scrollerSide_ = left;
  if (changed) RepaintScrollers();
}

void TmacTabset::RepaintScrollers() {
  if (!scrollersShown_) return;
  TmacRect r = GetScrollersRect(true);
  // Rectangles are in client coordinates, while update expects widget coordinates.
  r.Offset(contentsRect().left(), contentsRect().top());
  update(r.ToQRect());
}

void TmacTabset::RepaintButton() {
  if (!buttonShown_) return;
  TmacRect r = GetButtonRect(true);
  r.Offset(contentsRect().left(), contentsRect().top());
  update(r.ToQRect());
}

void TmacTabset::RepaintTab(int index) {
  // A change of visibility has already repainted the whole control.
  if (UpdateVisibility()) return;
  auto column = [this](int i) {
    if (!isVisibleTab(i)) return;
    const TmacRect r = GetStyledTabRect(tab(i));
    if (r.IsEmpty()) return;
    // From the client's top down to the tab's bottom, with the frame line there.
    update(QRect(contentsRect().left() + r.Left, contentsRect().top(), r.Width(), r.Bottom));
  };
  column(index);
  const int selected = GetSelected();
  // The selected tab overlaps its neighbours in this style, so repainting a neighbour must redraw
  // it too.
  if (style_ == mtsWindows && selected >= 0 && std::abs(selected - index) == 1) column(selected);
}

// --- mouse -----------------------------------------------------------------------------------

void TmacTabset::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  buttonPressed_ = scrollerPressed_ = scrollerHot_ = scrollerSide_ = false;
  if (scrollersShown_ && (canScrollBack_ || canScrollForward_)) {
    if (IsInLeftScroller(x, y)) {
      scrollerPressed_ = true;
      scrollerSide_ = true;
    } else if (IsInRightScroller(x, y)) {
      scrollerPressed_ = true;
    }
  }
  if (scrollerPressed_) {
    doubleClick_ = false;
    pressedTab_ = -1;
    RepaintScrollers();
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
    return;
  }
  int i = TabAtPos(QPoint(x, y));
  if (!isVisibleTab(i)) i = -1;
  if (i >= 0 && !tab(i)->Enabled()) {
    doubleClick_ = false;
    pressedTab_ = -1;
    return;
  }
  if (i >= 0) {
    TmacTabsetPanel* t = tab(i);
    // pressedTab_ outlives the release for this test, so two quick presses on different tabs are
    // no double click.
    if (button == mbLeft && (shift & ssDouble) && i == pressedTab_) {
      doubleClick_ = true;
      if (t->OnDblClick) t->OnDblClick(t);
    } else {
      doubleClick_ = false;
    }
    if (t->OnMouseDown) {
      const QPoint tp = tabPoint(i, x, y);
      t->OnMouseDown(t, button, shift, tp.x(), tp.y());
    }
    // The tab's OnMouseDown has run by now and so still sees the old selection. Only the left
    // button selects.
    if (button == mbLeft) SetSelected(i);
  } else {
    if (focusOnPress_) setFocus(Qt::MouseFocusReason);
    doubleClick_ = false;
    if (IsInButton(x, y)) {
      buttonPressed_ = true;
      RepaintButton();
      if (OnBtnMouseDown) OnBtnMouseDown(this, button, shift, x, y);
    } else if (OnMouseDown) {
      OnMouseDown(this, button, shift, x, y);
    }
  }
  pressedTab_ = i;
}

// Whatever took the press keeps the moves, in the order arrow, tab, button. Without a press the
// tab under the pointer gets them, and the control's own OnMouseMove runs only off the tabs.
void TmacTabset::MouseMove(TShiftState shift, int x, int y) {
  if (scrollerPressed_) {
    const bool inside = scrollerSide_ ? IsInLeftScroller(x, y) : IsInRightScroller(x, y);
    if (!inside) RepaintScrollers();
    if (OnMouseMove) OnMouseMove(this, shift, x, y);
    return;
  }
  // The upper bound is checked because tabs may have been removed since the press.
  if (pressedTab_ >= 0 && pressedTab_ < tabs_.Count()) {
    // Moves keep going to the tab of the last press until a press elsewhere.
    TmacTabsetPanel* t = tab(pressedTab_);
    if (t->Enabled() && t->OnMouseMove) {
      const QPoint tp = tabPoint(pressedTab_, x, y);
      t->OnMouseMove(t, shift, tp.x(), tp.y());
    }
    return;
  }
  if (buttonPressed_) {
    RepaintButton();
    return;
  }
  const int i = TabAtPos(QPoint(x, y));
  if (isVisibleTab(i)) {
    TmacTabsetPanel* t = tab(i);
    if (t->OnMouseMove) {
      const QPoint tp = tabPoint(i, x, y);
      t->OnMouseMove(t, shift, tp.x(), tp.y());
    }
    return;
  }
  UpdateHotScroller(x, y);
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

// Finishes what the press recorded. A tab gets OnClick and OnMouseUp only if the release is over
// the same tab. pressedTab_ is normally kept afterwards, since the next press needs it to
// recognise a double click.
void TmacTabset::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (scrollerPressed_) {
    // It scrolls wherever the pointer is now.
    if (scrollerSide_)
      ScrollBack(firstIndex_);
    else
      ScrollForward(firstIndex_);
    if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
  } else if (pressedTab_ < 0 || pressedTab_ >= tabs_.Count()) {
    doubleClick_ = false;
    if (buttonShown_ && buttonPressed_) {
      // Cleared before the handlers run. The click needs a release over the button, while
      // OnBtnMouseUp follows wherever the pointer is.
      buttonPressed_ = false;
      RepaintButton();
      if (IsInButton(x, y) && OnBtnClick) OnBtnClick(this);
      if (OnBtnMouseUp) OnBtnMouseUp(this, button, shift, x, y);
    } else if (OnMouseUp) {
      OnMouseUp(this, button, shift, x, y);
    }
  } else if (!tab(pressedTab_)->Enabled()) {
    // The tab was disabled between press and release, so the press is dropped without a handler.
    doubleClick_ = false;
    pressedTab_ = -1;
    return;
  } else if (TabAtPos(QPoint(x, y)) == pressedTab_) {
    TmacTabsetPanel* t = tab(pressedTab_);
    const QPoint tp = tabPoint(pressedTab_, x, y);
    if (button == mbLeft) {
      // The release after a double click raises no second OnClick. Forgetting the tab makes a
      // following press start afresh.
      if (doubleClick_) {
        pressedTab_ = -1;
        doubleClick_ = false;
      } else if (t->OnClick) {
        t->OnClick(t);
      }
    }
    if (t->OnMouseUp) t->OnMouseUp(t, button, shift, tp.x(), tp.y());
  }
  scrollerSide_ = false;
  if (buttonPressed_) {
    buttonPressed_ = false;
    RepaintButton();
  } else if (scrollerPressed_) {
    scrollerPressed_ = false;
    RepaintScrollers();
  }
  scrollerHot_ = false;
}

void TmacTabset::HotChanged() {
  if (scrollerPressed_) {
    const QPoint p = Hot() ? cursorPos() : QPoint(-1, -1);
    const bool inside = scrollerSide_ ? IsInLeftScroller(p.x(), p.y()) : IsInRightScroller(p.x(), p.y());
    if (!inside) RepaintScrollers();
    return;
  }
  if (buttonPressed_) {
    RepaintButton();
    return;
  }
  if (pressedTab_ >= 0 && pressedTab_ < tabs_.Count()) return;
  // Leaving the control takes the pointer off the scrollers whatever the cursor says.
  const QPoint p = Hot() ? cursorPos() : QPoint(-32768, -32768);
  if (TabAtPos(p) >= 0) return;
  UpdateHotScroller(p.x(), p.y());
}

namespace {

// Other mouse buttons give false and leave out unset, so the callers return before reading it.
bool buttonOf(Qt::MouseButton b, TMouseButton& out) {
  switch (b) {
    case Qt::LeftButton: out = mbLeft; return true;
    case Qt::RightButton: out = mbRight; return true;
    case Qt::MiddleButton: out = mbMiddle; return true;
    default: return false;
  }
}

}  // namespace

void TmacTabset::mousePressEvent(QMouseEvent* e) {
  TmacCustomControl::mousePressEvent(e);
  TMouseButton button;
  if (!buttonOf(e->button(), button)) return;
  const QPoint c = e->position().toPoint() - contentsRect().topLeft();
  MouseDown(button, ShiftStateOf(e->buttons(), e->modifiers()), c.x(), c.y());
}

void TmacTabset::mouseDoubleClickEvent(QMouseEvent* e) {
  // The second press of a double click: the control's OnDblClick, then a press with ssDouble.
  TmacCustomControl::mouseDoubleClickEvent(e);
  TMouseButton button;
  if (!buttonOf(e->button(), button)) return;
  const QPoint c = e->position().toPoint() - contentsRect().topLeft();
  // Qt sends this event in place of the second press, so without this call the following release
  // would find no matching press.
  MouseDown(button, ShiftStateOf(e->buttons(), e->modifiers()) | ssDouble, c.x(), c.y());
}

void TmacTabset::mouseMoveEvent(QMouseEvent* e) {
  TmacCustomControl::mouseMoveEvent(e);
  const QPoint c = e->position().toPoint() - contentsRect().topLeft();
  MouseMove(ShiftStateOf(e->buttons(), e->modifiers()), c.x(), c.y());
}

void TmacTabset::mouseReleaseEvent(QMouseEvent* e) {
  TmacCustomControl::mouseReleaseEvent(e);
  TMouseButton button;
  if (!buttonOf(e->button(), button)) return;
  const QPoint c = e->position().toPoint() - contentsRect().topLeft();
  MouseUp(button, ShiftStateOf(e->buttons(), e->modifiers()), c.x(), c.y());
}

void TmacTabset::focusOutEvent(QFocusEvent* e) {
  // Losing focus cancels a press on the button, and a later release then raises no OnBtnClick.
  if (buttonPressed_) {
    buttonPressed_ = false;
    RepaintButton();
  }
  TmacCustomControl::focusOutEvent(e);
}

// --- framework events ----------------------------------------------------------------------------

void TmacTabset::resizeEvent(QResizeEvent* e) {
  TmacCustomControl::resizeEvent(e);
  // A new width can change which tabs fit. If nothing appears or disappears, the new size still
  // needs a repaint.
  if (!UpdateVisibility()) update();
}

void TmacTabset::changeEvent(QEvent* e) {
  switch (e->type()) {
    case QEvent::PaletteChange:
    case QEvent::ParentChange:
      // The control's colour may have changed with its palette or parent, and the tabs that follow
      // it must take the new one.
      if (ParentColor()) syncParentColors();
      break;
    case QEvent::FontChange:
      // A font given from outside while the control follows its parent's.
      if (!settingFont_ && useSystemFont_ && ParentFont()) useSystemFont_ = false;
      break;
    case QEvent::ApplicationFontChange: applySystemFont(); break;
    default: break;
  }
  TmacCustomControl::changeEvent(e);
}

bool TmacTabset::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip) return showHint(static_cast<QHelpEvent*>(e));
  return TmacCustomControl::event(e);
}

// Finds the hint for a client point and the area in which it stays valid. A tab without a hint, or
// a disabled one, gives false and does not fall back to the control's own hint.
bool TmacTabset::HintAt(QPoint p, QString& text, TmacRect& rect) const {
  text.clear();
  rect = {};
  const int i = TabAtPos(p);
  if (i >= 0) {
    const TmacTabsetPanel* t = tab(i);
    if (!t->Visible() || !t->Enabled() || t->Hint().isEmpty()) return false;
    text = t->Hint();
    rect = GetStyledTabRect(t);
    return true;
  }
  if (IsInButton(p.x(), p.y()) || toolTip().isEmpty()) return false;
  // The control's own hint, for an area that ends where a tab begins.
  text = toolTip();
  const TmacRect client = ClientRect(), area = GetTabsRect();
  // Next to a tab the area is only two pixels wide, so the hint goes as soon as the pointer enters
  // the tab. With a tab starting at 6 and the pointer at 5, it spans 4 to 6.
  if (TabAtPos(p + QPoint(1, 0)) >= 0)
    rect = {p.x() - 1, client.Top, p.x() + 1, client.Bottom};
  else if (TabAtPos(p - QPoint(1, 0)) >= 0)
    rect = {p.x(), client.Top, p.x() + 2, client.Bottom};
  else if (GetLeftIndentRect().Contains(p.x(), p.y()))
    rect = GetLeftIndentRect();
  else if (GetRightReserveRect().Contains(p.x(), p.y()))
    rect = GetRightReserveRect();
  else if (TmacRect strip{area.Left, client.Top, area.Right, area.Top}; strip.Contains(p.x(), p.y()))
    rect = strip;
  // The rectangle may still be empty here; showHint then passes an empty area to the tooltip.
  return true;
}

bool TmacTabset::showHint(QHelpEvent* e) {
  QString text;
  TmacRect r;
  if (!HintAt(e->pos() - contentsRect().topLeft(), text, r)) {
    // A hint from an earlier place may still be open and is taken down. The event counts as
    // handled either way, so the base class shows no tooltip of its own.
    QToolTip::hideText();
    return true;
  }
  r.Offset(contentsRect().left(), contentsRect().top());
  QToolTip::showText(e->globalPos(), text, this, r.IsEmpty() ? QRect() : r.ToQRect());
  return true;
}

}  // namespace qx
