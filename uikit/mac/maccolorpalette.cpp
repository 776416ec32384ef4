/*
 * Lays coloured cells out in lines, scrolls them, and turns mouse input into a foreground or
 * background colour. A change to a cell travels from its setter through TmacColorCells::Update to
 * UpdateCell or CellsChanged, which refresh the layout and repaint. updateScrollRange settles
 * position and range together and reports only real changes; ScrollTo and SetOrientation build on
 * it. The mouse methods share the pressed cell, the click candidate, the hot cell and the repeat
 * state: a press on a scroll button starts timed scrolling, while a press on a cell takes effect
 * at the release.
 */
#include "uikit/mac/maccolorpalette.h"

#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>

namespace qx {

namespace {

bool mouseButtonOf(Qt::MouseButton b, TMouseButton& out) {
  switch (b) {
    case Qt::LeftButton: out = mbLeft; return true;
    case Qt::RightButton: out = mbRight; return true;
    case Qt::MiddleButton: out = mbMiddle; return true;
    default: return false;
  }
}

}  // namespace

// --- TmacColorCell ------------------------------------------------------------------------

TmacColorCell::TmacColorCell(TmacColorCells* collection) : TmacCollectionItem(collection) {}

QString TmacColorCell::DisplayName() const {
  return text_.isEmpty() ? QStringLiteral("TmacColorCell") : text_;
}

void TmacColorCell::Assign(const TmacColorCell& source) {
  // The fields are copied directly, so that a full copy reports once and not once for each setter.
  visible_ = source.visible_;
  autoColor_ = source.autoColor_;
  color_ = source.color_;
  enabled_ = source.enabled_;
  hint_ = source.hint_;
  imageIndex_ = source.imageIndex_;
  text_ = source.text_;
  Changed(true);
}

void TmacColorCell::itemChanged() {
  // A hidden cell takes no place, so its edits need no repaint. SetVisible reports for all items
  // instead, because the cells after it shift.
  if (visible_) Changed(false);
}

void TmacColorCell::SetAutoColor(bool v) {
  if (v == autoColor_) return;
  autoColor_ = v;
  itemChanged();
}

void TmacColorCell::SetColor(TColor v) {
  if (v == color_) return;
  color_ = v;
  itemChanged();
}

void TmacColorCell::SetEnabled(bool v) {
  if (v == enabled_) return;
  enabled_ = v;
  itemChanged();
}

void TmacColorCell::SetImageIndex(int v) {
  if (v == imageIndex_) return;
  imageIndex_ = v;
  itemChanged();
}

void TmacColorCell::SetText(const QString& v) {
  if (v == text_) return;
  text_ = v;
  itemChanged();
}

void TmacColorCell::SetVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  Changed(true);
}

// --- TmacColorCells -----------------------------------------------------------------------

TmacColorCell* TmacColorCells::Add() {
  return static_cast<TmacColorCell*>(AddItem(std::make_unique<TmacColorCell>(this)));
}

TmacColorCell* TmacColorCells::Items(int index) const {
  // An index out of range gives null here, where GetItem would throw.
  if (index < 0 || index >= Count()) return nullptr;
  return static_cast<TmacColorCell*>(GetItem(index));
}

void TmacColorCells::Assign(const TmacColorCells& source) {
  // Clearing would destroy the source if it were this collection. The batch below makes the
  // removal, each Add and each copy reach the owner as one report.
  if (&source == this) return;
  BeginUpdate();
  Clear();
  for (int i = 0; i < source.Count(); ++i) Add()->Assign(*source.Items(i));
  EndUpdate();
}

void TmacColorCells::Update(TCollectionItem* item) {
  if (!owner_) return;
  if (item)
    owner_->UpdateCell(item->Index());
  else
    owner_->CellsChanged();
}

// --- TmacColorPalette ---------------------------------------------------------------------

TmacColorPalette::TmacColorPalette(QWidget* parent) : TmacCustomControl(parent), repeatTimer_(new QTimer) {
  resize(360, 240);
  SetBlendColor(false);
  // Without tracking, Qt sends moves only while a button is down, and the hot cell would not
  // follow a hovering pointer.
  setMouseTracking(true);
  repeatTimer_->setSingleShot(true);
  QObject::connect(repeatTimer_.get(), &QTimer::timeout, this, [this] { repeatTick(); });
}

TmacColorPalette::~TmacColorPalette() {
  repeatTimer_->stop();
}

void TmacColorPalette::changed() {
  if (OnChange) OnChange(this);
}

void TmacColorPalette::SetBackColor(TColor v) {
  if (v == backColor_) return;
  backColor_ = v;
  if (showBackColor_) update();
  if (OnBkColorChange) OnBkColorChange(this);
  changed();
}

void TmacColorPalette::SetForeColor(TColor v) {
  if (v == foreColor_) return;
  foreColor_ = v;
  if (showForeColor_) update();
  if (OnForeColorChange) OnForeColorChange(this);
  changed();
}

void TmacColorPalette::SetCellBorderColor(TColor v) {
  if (v == cellBorderColor_) return;
  cellBorderColor_ = v;
  update();
}

void TmacColorPalette::SetCellSpace(int v) {
  // Clamping comes before the comparison, so that with the space at 20 a value of 25 counts as no
  // change.
  v = std::clamp(v, 0, 20);
  if (v == cellSpace_) return;
  cellSpace_ = v;
  relayout();
}

void TmacColorPalette::SetCellWidth(int v) {
  v = std::clamp(v, 8, 40);
  if (v == cellWidth_) return;
  cellWidth_ = v;
  relayout();
}

void TmacColorPalette::SetFlatButtons(bool v) {
  if (v == flatButtons_) return;
  flatButtons_ = v;
  if (ButtonsShown()) update();
}

void TmacColorPalette::SetIndent(int v) {
  TmacCustomControl::SetIndent(std::clamp(v, 0, 100));
}

void TmacColorPalette::SetTopIndent(int v) {
  v = std::clamp(v, 0, 100);
  if (v == topIndent_) return;
  topIndent_ = v;
  relayout();
}

void TmacColorPalette::SetOrientation(TmacCPalOrient v) {
  if (v == orientation_) return;
  orientation_ = v;
  const int oldPos = scrollPos_, oldRange = scrollRange_;
  scrollPos_ = 0;
  updateScrollRange(oldPos, oldRange);
  // updateScrollRange stays silent when position and range come out as they were, for example 0
  // and 0 when the cells fit both ways. The cells are still arranged differently, so the repaint
  // and the notification are made here.
  if (scrollPos_ == oldPos && scrollRange_ == oldRange) {
    update();
    changed();
  }
}

void TmacColorPalette::SetPickerCursor(TCursor v) {
  if (v == pickerCursor_) return;
  pickerCursor_ = v;
  if (hotIndex_ >= 0) applyCursor(pickerCursor_);
}

void TmacColorPalette::SetCursor(TCursor v) {
  cursor_ = v;
  if (hotIndex_ < 0) applyCursor(cursor_);
}

void TmacColorPalette::SetScrollArrowColor(TColor v) {
  if (v == scrollArrowColor_) return;
  scrollArrowColor_ = v;
  if (ButtonsShown()) update();
}

void TmacColorPalette::SetScrollBtnColor(TColor v) {
  if (v == scrollBtnColor_) return;
  scrollBtnColor_ = v;
  if (ButtonsShown()) update();
}

void TmacColorPalette::SetSelectionColor(TColor v) {
  if (v == selectionColor_) return;
  selectionColor_ = v;
  if ((showFocused_ && hotColor_ != -1) || (showForeColor_ && foreColor_ != -1) || (showBackColor_ && backColor_ != -1))
    update();
}

void TmacColorPalette::SetSheme(TmacColorSheme v) {
  // There is no form designer here, so the question before custom cells are
  // replaced never arises.
  if (v == sheme_) return;
  sheme_ = v;
  if (v != mcsCustom) {
    // EndUpdate reaches CellsChanged, which sets sheme_ to mcsCustom unless loadingSheme_ is set,
    // so the flag must stay up until the batch has ended.
    loadingSheme_ = true;
    cells_.BeginUpdate();
    cells_.Clear();
    for (const TColor c : ColorShemeColors(v)) cells_.Add()->SetColor(c);
    cells_.EndUpdate();
    loadingSheme_ = false;
  }
  relayout();
  refreshVisibleCount();
}

void TmacColorPalette::SetShowBackColor(bool v) {
  if (v == showBackColor_) return;
  showBackColor_ = v;
  if (backColor_ != -1) update();
}

void TmacColorPalette::SetShowButtons(bool v) {
  if (v == showButtons_) return;
  showButtons_ = v;
  if (scrollRange_ > 0) update();
  // The range holds the two strips only while the buttons show.
  relayout();
}

void TmacColorPalette::SetShowFocused(bool v) {
  if (v == showFocused_) return;
  showFocused_ = v;
  if (hotColor_ != -1) update();
}

void TmacColorPalette::SetShowForeColor(bool v) {
  if (v == showForeColor_) return;
  showForeColor_ = v;
  if (foreColor_ != -1) update();
}

void TmacColorPalette::SetStyle(TmacColorPalStyle v) {
  if (v == style_) return;
  style_ = v;
  update();
}

// --- layout -----------------------------------------------------------------------------------

TmacRect TmacColorPalette::CellArea() const {
  TmacRect r = ClientRect();
  if (ButtonsShown()) {
    if (vertical())
      r.Top += kButtonStrip, r.Bottom -= kButtonStrip;
    else
      r.Left += kButtonStrip, r.Right -= kButtonStrip;
  }
  return r;
}

int TmacColorPalette::CellAtPos(int x, int y) const {
  // The area is tested first, so that a point on a button strip hits no cell. The callback returns
  // true to go on to the next cell and false to stop.
  if (!CellArea().Contains(x, y)) return -1;
  int found = -1;
  walkCells([&](int i, const TmacRect& r, bool, int) {
    if (!r.Contains(x, y)) return true;
    found = i;
    return false;
  });
  return found;
}

TmacRect TmacColorPalette::CellRect(int index) const {
  TmacRect found;
  const TmacColorCell* c = cell(index);
  // Missing and hidden cells give the empty rectangle, which UpdateCell takes to mean that there
  // is nothing to repaint.
  if (!c || !c->Visible()) return found;
  walkCells([&](int i, const TmacRect& r, bool, int) {
    if (i != index) return true;
    found = r;
    return false;
  });
  return found;
}

int TmacColorPalette::enabledCellAt(int x, int y) const {
  const int i = CellAtPos(x, y);
  // A disabled cell counts as none for hovering and pressing. HintAt uses CellAtPos instead,
  // because it must tell a disabled cell from empty space.
  return i >= 0 && cell(i)->Enabled() ? i : -1;
}

int TmacColorPalette::countVisible() const {
  int n = 0;
  for (int i = 0; i < cells_.Count(); ++i)
    if (cell(i)->Visible()) ++n;
  return n;
}

void TmacColorPalette::refreshVisibleCount() {
  const int n = countVisible();
  if (n == visibleCount_) return;
  visibleCount_ = n;
  relayout();
}

void TmacColorPalette::updateScrollRange(int oldPos, int oldRange) {
  if (!CanUpdateLayout() || cells_.Count() == 0) {
    scrollPos_ = 0;
    scrollRange_ = 0;
  } else {
    const bool vert = vertical();
    const int lineLength = vert ? ClientWidth() - Indent() : ClientHeight() - topIndent_;
    // The last cell of a line needs no gap after it, hence the added cellSpace_: with a pitch of
    // 20, a gap of 4 and a length of 96, (96 + 4) / 20 gives 5 cells where 96 / 20 would give 4.
    // The minimum of 1 keeps the divisions below from dividing by zero in a narrow control.
    const int perLine = std::max(1, (lineLength + cellSpace_) / pitch());
    const int count = countVisible();
    int lines = count / perLine;
    if (count % perLine != 0 && perLine > 1) ++lines;
    // Twelve cells at 5 per line make 2 full lines and a rest, so 3 lines and an extent of 3 * 20
    // - 4 = 56; with 40 available the range is 16 before the strips are added.
    const int extent = lines * pitch() - cellSpace_;
    const int available = vert ? ClientHeight() - topIndent_ : ClientWidth() - Indent();
    scrollRange_ = std::max(0, extent - available);
    // Shown buttons take a strip at both ends of the cell area, so the range grows by both to let
    // the last line scroll clear of them.
    if (showButtons_ && scrollRange_ > 0) scrollRange_ += 2 * kButtonStrip;
    scrollPos_ = std::min(scrollPos_, scrollRange_);
  }
  // Callers pass the values from before their own change, since scrollPos_ may already be new at
  // this point.
  if (scrollPos_ == oldPos && scrollRange_ == oldRange) return;
  if (scrollRange_ != oldRange) {
    stopRepeat();
    updateCursor();
  }
  update();
  changed();
}

void TmacColorPalette::ScrollTo(int pos) {
  pos = std::clamp(pos, 0, scrollRange_);
  if (pos == scrollPos_) return;
  const int oldPos = scrollPos_;
  scrollPos_ = pos;
  updateScrollRange(oldPos, scrollRange_);
  // The cells have moved under a pointer that may have stood still, so the hot cell is looked up
  // again.
  updateHotFromCursor();
}

void TmacColorPalette::resizeEvent(QResizeEvent* e) {
  TmacCustomControl::resizeEvent(e);
  if (visibleCount_ > 0) relayout();
}

void TmacColorPalette::UpdateCell(int index) {
  if (!loadingSheme_) sheme_ = mcsCustom;
  const TmacRect r = CellRect(index);
  // Cell rectangles count from the contents corner, update() from the widget's corner, hence the
  // shift; one more pixel is repainted on each side.
  if (!r.IsEmpty()) update(r.ToQRect().translated(contentsRect().topLeft()).adjusted(-1, -1, 1, 1));
  refreshVisibleCount();
  changed();
}

void TmacColorPalette::CellsChanged() {
  if (!loadingSheme_) sheme_ = mcsCustom;
  relayout();
  refreshVisibleCount();
  update();
  changed();
}

// --- hot cell and cursor -----------------------------------------------------------------

void TmacColorPalette::applyCursor(TCursor c) {
  if (c == crDefault)
    unsetCursor();
  else
    setCursor(MacCursor(c));
}

void TmacColorPalette::updateCursor() {
  applyCursor(hotIndex_ >= 0 ? pickerCursor_ : cursor_);
}

void TmacColorPalette::setHot(int index) {
  if (index != hotIndex_) {
    hotIndex_ = index;
    updateCursor();
  }
  // Index and colour are compared apart: moving between two cells of equal colour changes
  // hotIndex_ without an OnFocusChange, while the same cell with a new colour does raise it.
  const TColor c = index >= 0 ? cell(index)->Color() : -1;
  if (c == hotColor_) return;
  hotColor_ = c;
  if (showFocused_) update();
  if (OnFocusChange) OnFocusChange(this);
  changed();
}

void TmacColorPalette::updateHotFromCursor() {
  if (!showFocused_ || repeatRunning_) {
    setHot(-1);
    return;
  }
  const QPoint p = mapFromGlobal(QCursor::pos()) - contentsRect().topLeft();
  setHot(ScrollButtonAt(p.x(), p.y()) ? -1 : enabledCellAt(p.x(), p.y()));
}

// --- scroll buttons --------------------------------------------------------------------

TmacRect TmacColorPalette::ScrollButtonRect(int button) const {
  if (!ButtonsShown() || (button != 1 && button != 2)) return {};
  const int w = ClientWidth(), h = ClientHeight();
  // Button 2 scrolls back and sits at the top or left; button 1 scrolls forward and sits at the
  // bottom or right.
  if (vertical()) return button == 2 ? TmacRect{0, 0, w, kButtonSize} : TmacRect{0, h - kButtonSize, w, h};
  return button == 2 ? TmacRect{0, 0, kButtonSize, h} : TmacRect{w - kButtonSize, 0, w, h};
}

int TmacColorPalette::ScrollButtonAt(int x, int y) const {
  for (const int b : {1, 2})
    if (ScrollButtonRect(b).Contains(x, y)) return b;
  return 0;
}

bool TmacColorPalette::canScroll(int button) const {
  return button == 2 ? scrollPos_ > 0 : button == 1 && scrollPos_ < scrollRange_;
}

void TmacColorPalette::scrollStep(int button) {
  ScrollTo(scrollPos_ + (button == 1 ? pitch() : -pitch()));
}

void TmacColorPalette::pressButton(int button) {
  stopRepeat();
  if (!canScroll(button)) return;
  // The repeat state and the timer are set before the first step, because that step can reach
  // stopRepeat through a changed range, and updateHotFromCursor reads repeatRunning_. The first
  // step is immediate, the second waits for the double-click interval, and later ones follow at 50
  // ms.
  pressedButton_ = button;
  repeatRunning_ = true;
  repeatPaused_ = false;
  repeatTimer_->start(QApplication::doubleClickInterval());
  update();
  scrollStep(button);
}

void TmacColorPalette::repeatTick() {
  if (!repeatRunning_) return;
  if (!repeatPaused_) scrollStep(pressedButton_);
  // scrollStep can end the repeat, so the flag is tested again before the timer restarts. A paused
  // repeat keeps ticking and goes on once the pointer is back over the button.
  if (repeatRunning_) repeatTimer_->start(50);
}

void TmacColorPalette::stopRepeat() {
  repeatTimer_->stop();
  if (!repeatRunning_ && pressedButton_ == 0) return;
  repeatRunning_ = repeatPaused_ = false;
  pressedButton_ = 0;
  update();
}

// --- mouse -----------------------------------------------------------------------------------

void TmacColorPalette::MouseCaptureDown(TMouseButton button, TShiftState shift, int x, int y) {
  stopRepeat();
  mouseDown_ = true;
  if (const int b = ScrollButtonAt(x, y)) {
    clickCandidate_ = -1;
    pressedIndex_ = -1;
    setHot(-1);
    pressButton(b);
  } else {
    pressedIndex_ = enabledCellAt(x, y);
    setHot(pressedIndex_);
    // clickCandidate_ still holds the cell of the previous release. Press and release on cell 3
    // set it to 3; a second press with ssDouble on cell 3 then raises OnCellDblClick, while one on
    // cell 4 is a plain press. It is cleared after each press, so it lasts only from a release to
    // the next press.
    if (button == mbLeft && (shift & ssDouble) && pressedIndex_ >= 0 && pressedIndex_ == clickCandidate_) {
      clickCandidate_ = -1;
      doubleClicked_ = true;
      if (OnCellDblClick) OnCellDblClick(this, pressedIndex_);
    }
    if (pressedIndex_ >= 0 && OnCellMouseDown) OnCellMouseDown(this, pressedIndex_, button, shift);
  }
  clickCandidate_ = -1;
  TmacCustomControl::MouseCaptureDown(button, shift, x, y);
}

void TmacColorPalette::MouseCaptureMove(TShiftState shift, int x, int y) {
  if (repeatRunning_) {
    const bool paused = !ScrollButtonRect(pressedButton_).Contains(x, y);
    if (paused != repeatPaused_) {
      repeatPaused_ = paused;
      update();
    }
  } else {
    int hot = -1;
    // A cell becomes hot while the pointer hovers with no button down, or during a drag that began
    // on a cell. A press that began on empty space or a disabled cell lights nothing.
    if (!ScrollButtonAt(x, y) && ((!mouseDown_ && pressedIndex_ == -1) || (mouseDown_ && pressedIndex_ != -1)))
      hot = enabledCellAt(x, y);
    setHot(hot);
  }
  TmacCustomControl::MouseCaptureMove(shift, x, y);
}

void TmacColorPalette::MouseCaptureUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (mouseDown_) {
    mouseDown_ = false;
    if (repeatRunning_) {
      stopRepeat();
    } else {
      clickCandidate_ = pressedIndex_;
      const int over = enabledCellAt(x, y);
      // The colour is that of the cell under the release: a drag from cell 2 to cell 5 selects the
      // colour of 5 but raises no OnCellClick, which needs both to be the same cell. The colour is
      // set first, so click handlers see the new one.
      if (pressedIndex_ >= 0 && over >= 0) {
        const TColor c = cell(over)->Color();
        if (canSelectBackColor_ && button == mbRight)
          SetBackColor(c);
        else
          SetForeColor(c);
      }
      if (button == mbLeft) {
        // The release of a double click's second press is no click.
        if (doubleClicked_)
          doubleClicked_ = false;
        else if (clickCandidate_ >= 0 && over == clickCandidate_ && OnCellClick)
          OnCellClick(this, clickCandidate_);
      }
      if (clickCandidate_ >= 0 && OnCellMouseUp) OnCellMouseUp(this, clickCandidate_, button, shift);
      pressedIndex_ = -1;
    }
  }
  TmacCustomControl::MouseCaptureUp(button, shift, x, y);
}

void TmacColorPalette::mouseDoubleClickEvent(QMouseEvent* e) {
  // The second press of a double click comes only as this event.
  TMouseButton button;
  if (mouseButtonOf(e->button(), button)) {
    const QPoint c = e->position().toPoint() - contentsRect().topLeft();
    MouseCaptureDown(button, ShiftStateOf(e->buttons(), e->modifiers()) | ssDouble, c.x(), c.y());
  }
  TmacCustomControl::mouseDoubleClickEvent(e);
}

void TmacColorPalette::MouseLeave() {
  setHot(-1);
  TmacCustomControl::MouseLeave();
}

void TmacColorPalette::CancelCapture() {
  TmacCustomControl::CancelCapture();
  // With mouseDown_ cleared, a release that still arrives picks no colour and raises no cell
  // event.
  mouseDown_ = false;
  pressedIndex_ = -1;
  setHot(-1);
  stopRepeat();
}

void TmacColorPalette::wheelEvent(QWheelEvent* e) {
  const int delta = e->angleDelta().y();
  const int step = pitch() * GetWheelScrollLines();
  if (delta < 0)
    ScrollTo(scrollPos_ + step);
  else if (delta > 0)
    ScrollTo(scrollPos_ - step);
  // The event is accepted even when ScrollTo has nothing left to scroll, so that a parent widget
  // does not start to scroll at the end of the range.
  e->accept();
}

// --- hints -------------------------------------------------------------------------------------

void TmacColorPalette::GetCellHint(const TmacColorCell* c, QString& hint) const {
  if (!c) return;
  if (!c->Hint().isEmpty()) {
    hint = c->Hint();
    return;
  }
  // A cell with clNone is described by the palette's own colour. Each hex part has at least two
  // digits: 255, 128, 0 gives FF8000 after the caption, and R:255, G:128, B:0 in decimal.
  const TColor rgb = ColorToRGB(c->Color() == clNone ? Color() : c->Color());
  const int r = GetRValue(rgb), g = GetGValue(rgb), b = GetBValue(rgb);
  const QString hex = hintHexCaption_ + QString::asprintf("%.2X%.2X%.2X", r, g, b);
  const QString dec = QString::asprintf("R:%d, G:%d, B:%d", r, g, b);
  switch (hintStyle_) {
    case mcphHex: hint = hex; break;
    case mcphRGB: hint = dec; break;
    case mcphHexAndRGB: hint = dec + ", " + hex; break;
    case mcphRGBAndHex: hint = hex + ", " + dec; break;
  }
}

bool TmacColorPalette::HintAt(QPoint p, QString& text, TmacRect& rect) const {
  text.clear();
  rect = {};
  const int i = ScrollButtonAt(p.x(), p.y()) ? -1 : CellAtPos(p.x(), p.y());
  if (i >= 0) {
    const TmacColorCell* c = cell(i);
    // Over a disabled cell there is no hint at all; the control's own tool tip serves only the
    // places without a cell, scroll buttons included.
    if (!c->Enabled()) return false;
    GetCellHint(c, text);
    rect = CellRect(i);
    return !text.isEmpty();
  }
  if (toolTip().isEmpty()) return false;
  text = toolTip();
  const int b = ScrollButtonAt(p.x(), p.y());
  rect = b ? ScrollButtonRect(b) : ClientRect();
  return true;
}

bool TmacColorPalette::showHint(QHelpEvent* e) {
  QString text;
  TmacRect r;
  if (!HintAt(e->pos() - contentsRect().topLeft(), text, r)) {
    QToolTip::hideText();
    return true;
  }
  // The rectangle goes from client to widget coordinates, because Qt hides the tip once the
  // pointer leaves the rectangle given to showText.
  r.Offset(contentsRect().left(), contentsRect().top());
  QToolTip::showText(e->globalPos(), text, this, r.ToQRect());
  return true;
}

bool TmacColorPalette::event(QEvent* e) {
  // The tool tip event ends here in either case; passed on, QWidget would show the control's tool
  // tip even over a disabled cell.
  if (e->type() == QEvent::ToolTip) return showHint(static_cast<QHelpEvent*>(e));
  return TmacCustomControl::event(e);
}

}  // namespace qx
