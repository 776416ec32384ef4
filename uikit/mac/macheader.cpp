/*
 * Keeps a row of header columns and turns mouse input on it into clicks, sizing and reordering.
 * Column setters report changes to the collection, whose Update asks the header to repaint one
 * column or lay out all. The Qt event handlers translate positions and buttons and call MouseDown,
 * MouseMove and MouseUp, which use HitTest to find the column and zone. One press is described by
 * shared state: pressInfo_, startInfo_, sizing_, click_ and dropIndex_. EndPress clears most of
 * it, so code that still needs a value must copy it first.
 */
#include "uikit/mac/macheader.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyleHints>
#include <QToolTip>
#include <algorithm>

#include "uikit/mac/imagelist.h"

namespace qx {

// --- TmacHeaderColumn ------------------------------------------------------------------------

TmacHeaderColumn::TmacHeaderColumn(TmacHeaderColumns* collection) : TCollectionItem(collection) {
  // The fields are set directly, so a new column sends no change notice and no OnColumnResize.
  // Without a header the values are the WinXP bevel, the button face colour and a width of 100.
  bevel_ = GetDefaultBevel();
  color_ = GetParentColor();
  width_ = GetDefaultWidth();
}

TmacHeaderColumn::~TmacHeaderColumn() = default;

// Null for a column without a collection or a collection without an owner; callers must test it.
TmacHeader* TmacHeaderColumn::Header() const {
  auto* columns = static_cast<TmacHeaderColumns*>(Collection());
  return columns ? columns->GetOwner() : nullptr;
}

QString TmacHeaderColumn::DisplayName() const {
  return text_.isEmpty() ? QStringLiteral("TmacHeaderColumn") : text_;
}

int TmacHeaderColumn::GetDefaultWidth() const {
  const TmacHeader* h = Header();
  return h ? static_cast<int>(h->DefaultColWidth()) : 100;
}

TmacHeaderColBevel TmacHeaderColumn::GetDefaultBevel() const {
  const TmacHeader* h = Header();
  return h ? h->DefaultBevel() : mhbWinXP;
}

TColor TmacHeaderColumn::GetParentColor() const {
  const TmacHeader* h = Header();
  return h ? h->Color() : clBtnFace;
}

// Goes through the setters, so each value that differs is checked and reported. SetParentColor has
// to follow SetColor: a foreign colour switches the flag off, and setting it again afterwards
// makes the column take the colour of its own header. The width is clamped to this column's own
// limits, which are not copied.
void TmacHeaderColumn::Assign(const TmacHeaderColumn& s) {
  SetAlignment(s.alignment_);
  SetBevel(s.bevel_);
  SetBorderColor(s.borderColor_);
  SetColor(s.color_);
  SetEnabled(s.enabled_);
  SetEndEllipsis(s.endEllipsis_);
  SetImageIndex(s.imageIndex_);
  SetParentColor(s.parentColor_);
  SetStyle(s.style_);
  SetText(s.text_);
  SetVisible(s.visible_);
  SetWidth(s.width_);
}

void TmacHeaderColumn::SetAlignment(TAlignment v) {
  if (v == alignment_) return;
  alignment_ = v;
  Changed(false);
}

void TmacHeaderColumn::SetBevel(TmacHeaderColBevel v) {
  if (v == bevel_) return;
  bevel_ = v;
  Changed(false);
}

void TmacHeaderColumn::SetBorderColor(TColor v) {
  if (v == borderColor_) return;
  borderColor_ = v;
  // The border colour is painted by the flat bevel alone, so other bevels need no repaint.
  if (bevel_ == mhbFlat) Changed(false);
}

void TmacHeaderColumn::SetColor(TColor v) {
  if (v == color_) return;
  color_ = v;
  // A colour unlike the header's ends the link to it. An equal colour leaves the flag as it is,
  // which lets syncParentColors pass the header's colour through here.
  if (v != GetParentColor()) parentColor_ = false;
  Changed(true);
}

void TmacHeaderColumn::SetParentColor(bool v) {
  if (v == parentColor_) return;
  parentColor_ = v;
  // Switching on fetches the header's colour at once; switching off keeps the present one.
  if (v) SetColor(GetParentColor());
}

void TmacHeaderColumn::SetPressed(bool v) {
  // A disabled column can be released but not pressed.
  if (v && !enabled_) v = false;
  if (v == pressed_) return;
  pressed_ = v;
  // At most one column is down at a time. The calls made by ReleaseOthers pass false and so do not
  // come back here, which ends the recursion.
  if (v) ReleaseOthers();
  Changed(true);
}

void TmacHeaderColumn::ReleaseOthers() {
  TCollection* columns = Collection();
  if (!columns) return;
  for (int i = 0; i < columns->Count(); ++i) {
    auto* other = static_cast<TmacHeaderColumn*>(columns->GetItem(i));
    if (other != this) other->SetPressed(false);
  }
}

void TmacHeaderColumn::SetEnabled(bool v) {
  if (v == enabled_) return;
  enabled_ = v;
  Changed(false);
}

void TmacHeaderColumn::SetEndEllipsis(bool v) {
  if (v == endEllipsis_) return;
  endEllipsis_ = v;
  Changed(false);
}

void TmacHeaderColumn::SetImageIndex(int v) {
  if (v == imageIndex_) return;
  imageIndex_ = v;
  if (style_ == mhsImage || style_ == mhsImageAndText || style_ == mhsOwnerDraw) Changed(false);
}

void TmacHeaderColumn::SetIndent(unsigned v) {
  if (v == indent_) return;
  indent_ = v;
  if (style_ == mhsImageAndText || style_ == mhsOwnerDraw || style_ == mhsText) Changed(false);
}

void TmacHeaderColumn::SetMinWidth(int v) {
  // Kept between 0 and maxWidth_, so that minWidth_ never exceeds maxWidth_; std::clamp in
  // SetWidth requires that order. SetMaxWidth keeps the same rule from the other side, with 10000
  // as its ceiling.
  v = std::min(std::max(v, 0), maxWidth_);
  if (v == minWidth_) return;
  minWidth_ = v;
  // Applies the new limit to the present width: a column 50 wide grows to 60 when the minimum
  // becomes 60, provided it may be sized.
  SetWidth(width_);
}

void TmacHeaderColumn::SetMaxWidth(int v) {
  v = std::min(std::max(v, minWidth_), 10000);
  if (v == maxWidth_) return;
  maxWidth_ = v;
  SetWidth(width_);
}

void TmacHeaderColumn::SetStyle(TmacHeaderColStyle v) {
  if (v == style_) return;
  style_ = v;
  Changed(false);
}

void TmacHeaderColumn::SetText(const QString& v) {
  if (v == text_) return;
  text_ = v;
  Changed(false);
}

void TmacHeaderColumn::SetVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  Changed(true);
}

void TmacHeaderColumn::SetWidth(int v) {
  v = std::clamp(v, minWidth_, maxWidth_);
  // Widths are only loaded or designed for columns that may not be sized; neither happens here.
  if (!sizable_ || v == width_) return;
  width_ = v;
  // A column outside a collection just stores its width; there is nobody to tell.
  if (!Collection()) return;
  Changed(true);
  // Fired after the change has been reported, and only when the clamped width really differs.
  if (TmacHeader* h = Header(); h && h->OnColumnResize) h->OnColumnResize(h, this);
}

QAction* TmacHeaderColumn::Action() const {
  return actionLink_ ? actionLink_->Action() : nullptr;
}

void TmacHeaderColumn::SetAction(QAction* v) {
  TmacHeaderColActionLink::Link(this, actionLink_, v, [this](QAction* action) { ActionChange(action, false); });
}

void TmacHeaderColumn::ActionChange(QAction* sender, bool checkDefaults) {
  TmacHeaderColActionLink::Take(*this, sender, checkDefaults);
}

// --- TmacHeaderColumns -----------------------------------------------------------------------

TmacHeaderColumn* TmacHeaderColumns::Add() {
  // The collection takes the column over through the unique_ptr; the returned pointer is only
  // borrowed.
  return static_cast<TmacHeaderColumn*>(AddItem(std::make_unique<TmacHeaderColumn>(this)));
}

void TmacHeaderColumns::Assign(const TmacHeaderColumns& source) {
  // Clear would otherwise empty the source before it is copied.
  if (&source == this) return;
  BeginUpdate();
  Clear();
  for (int i = 0; i < source.Count(); ++i) Add()->Assign(*source.Items(i));
  EndUpdate();
}

void TmacHeaderColumns::Update(TCollectionItem* item) {
  if (!owner_) return;
  // A given item means that only this column looks different; a null item means that positions may
  // have moved.
  if (item)
    owner_->RepaintColumn(item->Index());
  else
    owner_->LayoutChanged();
}

// --- TmacHeader: creation and properties -------------------------------------------------------

TmacHeader::TmacHeader(QWidget* parent) : TmacCustomControl(parent), columns_(this) {
  resize(width(), 17);
  SetColor(clBtnFace);
  focusOnPress_ = false;
  // Hot tracking and the sizing cursor follow the pointer without a button held.
  setMouseTracking(true);
  // Set before the first EndPress, which goes through restoreCursor and may hand this cursor back.
  savedCursor_ = cursor();
  EndPress();
  ClearHot();
}

TmacHeader::~TmacHeader() {
  dragImage_.reset();
  // Columns reach back to the header while they go.
  columns_.BeginUpdate();
  columns_.Clear();
}

void TmacHeader::SetAutoSize(bool v) {
  if (v == autoSize_) return;
  autoSize_ = v;
  if (columns_.Count() > 0) update();
}

void TmacHeader::SetClientBevel(TmacHeaderColBevel v) {
  if (v == clientBevel_) return;
  clientBevel_ = v;
  if (columns_.Count() > 0) update();
}

void TmacHeader::SetColumnSpace(unsigned v) {
  if (v == columnSpace_) return;
  columnSpace_ = v;
  LayoutChanged();
}

void TmacHeader::SetFullDrag(bool v) {
  if (v == fullDrag_) return;
  fullDrag_ = v;
  // The two sizing modes use pressInfo_ differently, so an operation under way must not continue
  // in the other one. A column being dragged is dropped at its present drop place.
  EndColumnDrag();
}

void TmacHeader::SetHotTrack(bool v) {
  if (v == hotTrack_) return;
  hotTrack_ = v;
  if (validColumn(hotInfo_.Column))
    RepaintColumn(hotInfo_.Column);
  else
    ClearHot();
}

void TmacHeader::SetHotTrackFontColor(TColor v) {
  if (v == hotTrackFontColor_) return;
  hotTrackFontColor_ = v;
  if (validColumn(hotInfo_.Column))
    RepaintColumn(hotInfo_.Column);
  else
    ClearHot();
}

void TmacHeader::SetLimitClient(bool v) {
  if (v == limitClient_) return;
  limitClient_ = v;
  LayoutChanged();
}

void TmacHeader::ColorChanged() {
  syncParentColors();
  update();
}

void TmacHeader::syncParentColors() {
  // Grouped, so that many recoloured columns are reported together.
  columns_.BeginUpdate();
  for (int i = 0; i < columns_.Count(); ++i)
    if (column(i)->ParentColor()) column(i)->SetColor(Color());
  columns_.EndUpdate();
}

void TmacHeader::changeEvent(QEvent* e) {
  // Both events can change the colour the header itself inherits, and columns that follow the
  // header hold a copy of it.
  if ((e->type() == QEvent::PaletteChange || e->type() == QEvent::ParentChange) && ParentColor()) syncParentColors();
  TmacCustomControl::changeEvent(e);
}

void TmacHeader::resizeEvent(QResizeEvent* e) {
  TmacCustomControl::resizeEvent(e);
  // The column rectangles depend on the client width through autoSize_ and limitClient_, so more
  // than the newly exposed strip can change.
  update();
}

// --- geometry ------------------------------------------------------------------------------------

int TmacHeader::lastVisibleColumn() const {
  for (int i = columns_.Count() - 1; i >= 0; --i)
    if (column(i)->Visible()) return i;
  return -1;
}

// Adds up the visible columns before index, each followed by the column space. With widths 50, 30
// (hidden) and 40 and a space of 2, column 2 runs from 52 to 92. A hidden column or an invalid
// index gives a rectangle of no width.
TmacRect TmacHeader::GetColumnRect(int index) const {
  const TmacRect client = ClientRect();
  if (client.IsEmpty()) return {client.Left, client.Top, client.Left, client.Top};
  TmacRect r{client.Left, client.Top, client.Left, client.Bottom};
  if (!validColumn(index)) return r;
  for (int i = 0; i < index; ++i)
    if (column(i)->Visible()) r.Offset(column(i)->Width() + static_cast<int>(columnSpace_), 0);
  if (column(index)->Visible()) r.Right = r.Left + column(index)->Width();
  // Cuts the column at the client edge: in a client 80 wide, the column from 52 to 92 ends at 80.
  // Left is cut too, so a column wholly beyond the edge becomes empty.
  if (limitClient_) {
    r.Right = std::min(r.Right, client.Right);
    r.Left = std::min(r.Left, client.Right);
  }
  // The last visible column fills up to the client edge whatever its own width. When it starts
  // beyond that edge, this would turn the rectangle inside out, which the max below prevents.
  if (autoSize_ && index == lastVisibleColumn()) r.Right = client.Right;
  r.Right = std::max(r.Right, r.Left);
  return r;
}

TmacRect TmacHeader::GetFreeAreaRect() const {
  TmacRect r = ClientRect();
  const int last = lastVisibleColumn();
  // Without a visible column the whole client area is free. The min keeps the rectangle from being
  // inverted when the columns are wider than the client.
  if (last >= 0) r.Left = std::min(GetColumnRect(last).Right, r.Right);
  return r;
}

// A point in the space between two columns belongs to neither and gives -1.
int TmacHeader::ColumnAtPos(QPoint p) const {
  for (int i = 0; i < columns_.Count(); ++i)
    if (column(i)->Visible() && GetColumnRect(i).Contains(p.x(), p.y())) return i;
  return -1;
}

void TmacHeader::HitTest(QPoint p, TmacHeaderHitInfo& info) const {
  // Filled in afresh at once, so each early return below leaves a complete answer of no column.
  info = {p.x(), p.y(), -1, hzNone};
  const TmacRect free = GetFreeAreaRect();
  const int count = columns_.Count();
  if (free.Contains(p.x(), p.y())) {
    info.Zone = hzFreeArea;
    // Just right of the last column is still its sizing edge.
    if (count > 0 && p.x() < free.Left + 6) {
      info.Column = count - 1;
      info.Zone = column(count - 1)->Sizable() ? hzRightEdge : hzColumn;
    }
    return;
  }
  if (count == 0) return;
  const int c = ColumnAtPos(p);
  if (c < 0) return;
  const TmacRect r = GetColumnRect(c);
  const int w = r.Width();
  if (w <= 0) return;
  info.Column = c;
  // Two six-pixel edges would leave a column of 12 pixels or less without a body to click.
  info.Zone = hzColumn;
  // Narrow columns have no sizing edges.
  if (w <= 12) return;
  // For a column from 52 to 92, x from 86 is the right edge and sizes the column itself; x below
  // 58 is the left edge and sizes the one before it, which is why that neighbour's Sizable counts.
  // A last column stretched by autoSize_ has no right edge, since its width on screen is not its
  // own.
  if (p.x() >= r.Right - 6) {
    if (column(c)->Sizable() && !(autoSize_ && c == lastVisibleColumn())) info.Zone = hzRightEdge;
  } else if (p.x() < r.Left + 6) {
    if (c > 0 && column(c - 1)->Sizable()) info.Zone = hzLeftEdge;
  }
}

QPoint TmacHeader::cursorPos() const {
  // Subtracting the contents origin gives the same coordinates that the mouse handlers pass on and
  // GetColumnRect uses.
  return mapFromGlobal(QCursor::pos()) - contentsRect().topLeft();
}

int TmacHeader::GetColumnUnderCursor() const {
  const int c = ColumnAtPos(cursorPos());
  if (c < 0) return -1;
  // -3 tells a disabled column apart from no column at all, which is -1.
  return column(c)->Enabled() ? c : -3;
}

QPoint TmacHeader::columnPoint(int x, int y) const {
  const int c = ColumnAtPos(QPoint(x, y));
  // Callers get the origin when the point is over no column, as can happen while a pressed column
  // still receives moves from elsewhere.
  if (c < 0) return QPoint(0, 0);
  const TmacRect r = GetColumnRect(c);
  return QPoint(x - r.Left, y - r.Top);
}

int TmacHeader::sizedColumn() const {
  // The left edge belongs to the hit column but moves the border of the one before it. The result
  // may be out of range, so callers check it with validColumn.
  return pressInfo_.Zone == hzLeftEdge ? pressInfo_.Column - 1 : pressInfo_.Column;
}

// --- press, hot and cursor ----------------------------------------------------------------------

void TmacHeader::EndPress() {
  // Must come before pressInfo_ is reset, which is what names the column to release.
  if (validColumn(pressInfo_.Column)) column(pressInfo_.Column)->SetPressed(false);
  pressInfo_ = {};
  sizing_ = false;
  click_ = false;
  dropIndex_ = -1;
  restoreCursor();
}

void TmacHeader::ClearHot() {
  // Remembered and reset before the repaint is requested, so the column is drawn without its hot
  // look.
  const int old = hotInfo_.Column;
  hotInfo_ = {};
  if (validColumn(old)) RepaintColumn(old);
}

void TmacHeader::followZone(THeaderHitZone zone) {
  if (zone == hzLeftEdge || zone == hzRightEdge) {
    // The cursor is saved only on entering an edge. Saving on each move would store the split
    // cursor itself, and the original would be lost.
    if (cursor().shape() != Qt::SplitHCursor) {
      savedCursor_ = cursor();
      setCursor(Qt::SplitHCursor);
    }
  } else {
    restoreCursor();
  }
}

void TmacHeader::restoreCursor() {
  // Acts only on the split cursor, so a cursor set elsewhere in the meantime is left alone.
  if (cursor().shape() == Qt::SplitHCursor) setCursor(savedCursor_);
}

void TmacHeader::trackHot(int x, int y) {
  if (!hotTrack_) return;
  const int previous = hotInfo_.Column;
  HitTest(QPoint(x, y), hotInfo_);
  // Moves within one column update the position and zone but cause no repaint.
  if (hotInfo_.Column == previous) return;
  if (validColumn(previous)) RepaintColumn(previous);
  if (validColumn(hotInfo_.Column)) RepaintColumn(hotInfo_.Column);
}

void TmacHeader::MouseLeave() {
  TmacCustomControl::MouseLeave();
  ClearHot();
}

void TmacHeader::CancelCapture() {
  // EndPress comes first because it clears dropIndex_; EndColumnDrag then finds no drop place and
  // the column order stays as it was.
  EndPress();
  ClearHot();
  EndColumnDrag();
  TmacCustomControl::CancelCapture();
}

// --- mouse ----------------------------------------------------------------------------------------

void TmacHeader::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TmacHeaderHitInfo info;
  HitTest(QPoint(x, y), info);
  leftButton_ = button == mbLeft;
  // A press on a disabled column ends any earlier press and raises no event.
  if (validColumn(info.Column) && !column(info.Column)->Enabled()) {
    doubleClick_ = false;
    EndPress();
    return;
  }
  if (!validColumn(info.Column)) {
    doubleClick_ = false;
    sizing_ = false;
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
  } else {
    TmacHeaderColumn* col = column(info.Column);
    // Only the body of a column that allows clicks can be clicked; the edges are for sizing.
    click_ = col->AllowClick() && info.Zone == hzColumn;
    // pressInfo_ still holds the first press here, because MouseUp leaves it in place after a
    // plain click. Both presses must hit the body of the same column, so two quick presses on
    // neighbours are two single clicks.
    if (click_ && info.Zone == pressInfo_.Zone && button == mbLeft && (shift & ssDouble) &&
        info.Column == pressInfo_.Column) {
      doubleClick_ = true;
      if (col->OnDblClick) col->OnDblClick(col);
      if (OnColumnDblClick) OnColumnDblClick(this, col);
    } else {
      doubleClick_ = false;
    }
    if (click_) {
      if (col->OnMouseDown) {
        const QPoint cp = columnPoint(x, y);
        col->OnMouseDown(col, button, shift, cp.x(), cp.y());
      }
      // Pressed after the handler has run, and not at all when the press lands on an edge.
      col->SetPressed(true);
    }
    sizing_ = info.Zone == hzLeftEdge || info.Zone == hzRightEdge;
    // A body that takes no clicks starts nothing.
    if (!sizing_ && !col->AllowClick()) info = {};
    // Without full dragging the width stays as it is until release, and a line shows the new
    // place; this makes it appear.
    if (sizing_ && !fullDrag_) update();
  }
  pressInfo_ = info;
  startInfo_ = info;
  if (sizing_) {
    const int sized = sizedColumn();
    // Kept so that Escape can restore the exact width.
    startWidth_ = validColumn(sized) ? column(sized)->Width() : -1;
  }
}

void TmacHeader::MouseMove(TShiftState shift, int x, int y) {
  if (sizing_) {
    const int sized = sizedColumn();
    if (!validColumn(sized)) {
      EndPress();
      return;
    }
    TmacHeaderColumn* col = column(sized);
    // The width changes by the distance from the last anchor: width 50, anchor 100 and pointer 110
    // make 60.
    const int width = x + col->Width() - pressInfo_.X;
    if (fullDrag_) {
      const int before = col->Width();
      col->SetWidth(width);
      // The anchor follows only if the width really changed. At a limit it stays put while the
      // pointer runs on, and the column moves again once the pointer has come back past it.
      if (col->Width() != before) pressInfo_.X = x, pressInfo_.Y = y;
    } else {
      pressInfo_.X = x, pressInfo_.Y = y;
      update();  // moves the XOR line
    }
    trackHot(x, y);
    return;
  }
  const bool dragging = Dragging();
  TmacHeaderHitInfo info;
  HitTest(QPoint(x, y), info);
  // Hover effects and the sizing cursor stop while a column is being carried.
  if (!dragging) {
    if (hotInfo_.Column >= 0 && info.Column != hotInfo_.Column) ClearHot();
    dragColumn_ = -1;
    followZone(info.Zone);
    trackHot(x, y);
  }
  const int press = pressInfo_.Column;
  // No press under way: the move goes to the column under the pointer, or to the header's own
  // handler when there is none.
  if (!validColumn(press)) {
    if (info.Column < 0) {
      ClearHot();
      if (OnMouseMove) OnMouseMove(this, shift, x, y);
    } else if (TmacHeaderColumn* col = column(info.Column); col->OnMouseMove) {
      const QPoint cp = columnPoint(x, y);
      col->OnMouseMove(col, shift, cp.x(), cp.y());
    }
    return;
  }
  TmacHeaderColumn* col = column(press);
  if (!dragging && pressed_) ClearHot();
  // The column looks pressed only while the pointer is over it, showing whether a release now
  // would count as a click.
  if (click_ && !dragging) col->SetPressed(ColumnAtPos(QPoint(x, y)) == press);
  if (pressInfo_.Zone != hzColumn || !col->Enabled()) return;
  if (col->OnMouseMove) {
    const QPoint cp = columnPoint(x, y);
    col->OnMouseMove(col, shift, cp.x(), cp.y());
  }
  if (dragging) {
    ClearHot();
    DragMoveImage();
  } else if (dragReorder_ && leftButton_ && ClientRect().Contains(x, y) &&
             std::abs(x - pressInfo_.X) >= QApplication::startDragDistance()) {
    dragColumn_ = press;
    BeginColumnDrag(press);
  }
}

void TmacHeader::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  leftButton_ = false;
  // Has to run first: it uses the drop place and clears sizing_ and the press before the code
  // below looks at them.
  if (Dragging()) EndColumnDrag();
  if (sizing_) {
    const int sized = sizedColumn();
    if (validColumn(sized)) {
      TmacHeaderColumn* col = column(sized);
      if (fullDrag_) {
        // Adds only what is left since the last anchor, as the moves have already applied the
        // rest.
        col->SetWidth(col->Width() + x - pressInfo_.X);
      } else {
        update();
        // No move has touched the width in this mode, so the whole distance from the start counts:
        // pressed at 100 and released at 130, a column of 50 becomes 80.
        col->SetWidth(col->Width() + x - startInfo_.X);
      }
    }
    EndPress();
    trackHot(x, y);
    return;
  }
  const int press = pressInfo_.Column;
  if (!validColumn(press)) {
    EndPress();
    doubleClick_ = false;
    if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
    click_ = false;
    return;
  }
  TmacHeaderColumn* col = column(press);
  col->SetPressed(false);
  if (!col->Enabled()) {
    doubleClick_ = false;
    EndPress();
    return;
  }
  // Released over another place: no click and no mouse-up for the column.
  if (ColumnAtPos(QPoint(x, y)) != press) {
    EndPress();
    doubleClick_ = false;
  } else {
    if (button == mbLeft) {
      // MouseDown has already raised the double-click events, so the second release must not add a
      // click. After a single click the press is kept for the comparison in MouseDown.
      if (doubleClick_) {
        EndPress();
        doubleClick_ = false;
      } else {
        if (col->OnClick) col->OnClick(col);
        if (OnColumnClick) OnColumnClick(this, col);
      }
    }
    if (col->OnMouseUp) {
      const QPoint cp = columnPoint(x, y);
      col->OnMouseUp(col, button, shift, cp.x(), cp.y());
    }
  }
  click_ = false;
}

namespace {

// False for further buttons; the handlers then leave the event to the base class alone.
bool buttonOf(Qt::MouseButton b, TMouseButton& out) {
  switch (b) {
    case Qt::LeftButton: out = mbLeft; return true;
    case Qt::RightButton: out = mbRight; return true;
    case Qt::MiddleButton: out = mbMiddle; return true;
    default: return false;
  }
}

}  // namespace

void TmacHeader::mousePressEvent(QMouseEvent* e) {
  TmacCustomControl::mousePressEvent(e);
  TMouseButton button;
  if (!buttonOf(e->button(), button)) return;
  // Kept as a member because BeginColumnDrag and DragMoveImage place the drag picture from it.
  lastMouse_ = e->position().toPoint() - contentsRect().topLeft();
  MouseDown(button, ShiftStateOf(e->buttons(), e->modifiers()), lastMouse_.x(), lastMouse_.y());
}

void TmacHeader::mouseDoubleClickEvent(QMouseEvent* e) {
  // The second press of a double click: the header's OnDblClick, then a press with ssDouble.
  TmacCustomControl::mouseDoubleClickEvent(e);
  TMouseButton button;
  if (!buttonOf(e->button(), button)) return;
  lastMouse_ = e->position().toPoint() - contentsRect().topLeft();
  MouseDown(button, ShiftStateOf(e->buttons(), e->modifiers()) | ssDouble, lastMouse_.x(), lastMouse_.y());
}

void TmacHeader::mouseMoveEvent(QMouseEvent* e) {
  TmacCustomControl::mouseMoveEvent(e);
  lastMouse_ = e->position().toPoint() - contentsRect().topLeft();
  MouseMove(ShiftStateOf(e->buttons(), e->modifiers()), lastMouse_.x(), lastMouse_.y());
}

void TmacHeader::mouseReleaseEvent(QMouseEvent* e) {
  TmacCustomControl::mouseReleaseEvent(e);
  TMouseButton button;
  if (!buttonOf(e->button(), button)) return;
  lastMouse_ = e->position().toPoint() - contentsRect().topLeft();
  MouseUp(button, ShiftStateOf(e->buttons(), e->modifiers()), lastMouse_.x(), lastMouse_.y());
}

void TmacHeader::keyPressEvent(QKeyEvent* e) {
  if (e->key() != Qt::Key_Escape) {
    // Other keys are passed on, so that the parent can use them.
    e->ignore();
    return;
  }
  e->accept();
  const bool dragging = Dragging();
  if (dragging) dropIndex_ = -1;  // nothing will move
  if (!sizing_ && !dragging) return;
  // The operation ends where it began.
  const int sized = sizing_ ? sizedColumn() : -1;
  const int width = startWidth_;
  const QPoint at = QPoint(startInfo_.X, startInfo_.Y) + contentsRect().topLeft();
  // A release at the starting point lets MouseUp do the normal clean-up. Without full dragging the
  // distance is then 0, so the width stays. sendEvent returns after the event has been handled, so
  // a local object is enough.
  QMouseEvent release(QEvent::MouseButtonRelease, at, mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(this, &release);
  // Widths cut at MinWidth or MaxWidth on the way do not add up to the start again.
  if (validColumn(sized) && width >= 0) column(sized)->SetWidth(width);
}

// --- column drag ---------------------------------------------------------------------------------

void TmacHeader::CreateDragImage(int index) {
  // Leaves dragImage_ empty for a column that cannot be carried, and BeginColumnDrag takes that as
  // a refusal.
  if (!validColumn(index) || !column(index)->Visible() || !column(index)->Enabled()) return;
  const TmacRect r = GetColumnRect(index);
  if (r.IsEmpty()) return;
  QPixmap picture(r.Width(), r.Height());
  {
    // The inner block ends the painter before the pixmap is handed on.
    QPainter p(&picture);
    p.setFont(font());
    PaintColumn(column(index), p, false, {0, 0, r.Width(), r.Height()});
  }
  // A window without a parent, so it can leave the header's bounds; the unique_ptr is its only
  // owner.
  dragImage_ = std::make_unique<QLabel>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
  // The picture lies under the pointer and would otherwise take the mouse events the drag depends
  // on.
  dragImage_->setAttribute(Qt::WA_TransparentForMouseEvents);
  dragImage_->setAttribute(Qt::WA_ShowWithoutActivating);
  dragImage_->setPixmap(picture);
  dragImage_->resize(picture.size());
}

void TmacHeader::BeginColumnDrag(int index) {
  if (!validColumn(index) || !column(index)->Visible() || height() == 0) return;
  const TmacRect r = GetColumnRect(index);
  if (r.Width() == 0) return;
  // Where in the column the pointer took hold; subtracting it at each move keeps the picture from
  // jumping.
  dragHotSpot_ = lastMouse_ - QPoint(r.Left, r.Top);
  CreateDragImage(index);
  if (!dragImage_) {
    dragColumn_ = -1;
    return;
  }
  dragImage_->move(mapToGlobal(lastMouse_ + contentsRect().topLeft()) - dragHotSpot_);
  dragImage_->show();
  QToolTip::hideText();
}

void TmacHeader::DragMoveImage() {
  if (!Dragging()) return;
  const QPoint p = lastMouse_;
  int i = ColumnAtPos(p);
  if (i >= 0) {
    const TmacRect r = GetColumnRect(i);
    // The right half means behind this column. From 52 to 92 the middle is 72: x = 71 gives the
    // column's own index, x = 72 the next. Behind the last column this equals the column count,
    // and outside all columns it stays -1, meaning no drop.
    if (p.x() >= r.Left + r.Width() / 2) ++i;
  }
  if (i != dropIndex_) {
    dropIndex_ = i;
    update();  // the arrows move with the drop place
  }
  dragImage_->move(mapToGlobal(p + contentsRect().topLeft()) - dragHotSpot_);
}

void TmacHeader::EndColumnDrag() {
  // Both are copied first, as dragColumn_ is reset next and EndPress clears dropIndex_.
  const int from = dragColumn_, to = dropIndex_;
  const bool wasDragging = Dragging();
  dragColumn_ = -1;
  dragImage_.reset();
  EndPress();
  startInfo_ = {};
  click_ = doubleClick_ = leftButton_ = false;
  if (wasDragging) update();
  // Comes last, so the layout change it causes finds the header with no drag or press left. With
  // no drag or no drop place an index is invalid and nothing moves.
  MoveColumn(from, to);
}

void TmacHeader::MoveColumn(int from, int to) {
  // A drop behind the last column arrives as the count: with 4 columns, 4 becomes 3, the last
  // index there is.
  if (to == columns_.Count()) to = columns_.Count() - 1;
  if (from == to || !validColumn(from) || !validColumn(to)) return;
  columns_.BeginUpdate();
  column(from)->SetIndex(to);
  columns_.EndUpdate();
}

}  // namespace qx
