#include "elements/optionlist.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "elements/elementmap.h"
#include "foundation/uiservices.h"

namespace qx {

QX_DECLARE_ELEMENT_CLASS(TEComboBoxSim);
QX_DECLARE_ELEMENT_CLASS(TEListBoxSim);

namespace {

int roundHalfEven(double v) {
  return static_cast<int>(std::nearbyint(v));
}

// A triangle of four rows (7, 5, 3, 1 pixels downwards, or the reverse) centred in R.
void drawArrow(QPainter& p, const QRect& r, bool down, TColor color, int shift) {
  const int x = r.left() + (r.width() - 7) / 2 + shift;
  const int y = r.top() + (r.height() - 4) / 2 + shift;
  p.save();
  p.setPen(PaintColor(color));
  for (int row = 0; row < 4; ++row) {
    const int width = down ? 7 - 2 * row : 1 + 2 * row;
    const int left = x + (7 - width) / 2;
    p.drawLine(left, y + row, left + width - 1, y + row);
  }
  p.restore();
}

}  // namespace

// --- options ----------------------------------------------------------------------------

void TESelectOption::changed() {
  if (collection_) collection_->changed();
}

void TESelectOption::SetName(const QString& v) {
  if (v == name_) return;
  name_ = v;
  // The whole collection and then the item.
  changed();
  changed();
}

void TESelectOption::SetValue(const QString& v) {
  if (v == value_) return;
  value_ = v;
  changed();
}

void TESelectOption::SetSelected(bool v) {
  if (v == selected_) return;
  selected_ = v;
  changed();
}

void TESelectOption::Assign(const TESelectOption& source) {
  SetName(source.Name());
  SetSelected(source.Selected());
  SetValue(source.Value());
}

QString TESelectOption::DisplayName() const {
  return name_.isEmpty() ? QString::fromLatin1(metaObject()->className()).section(QLatin1String("::"), -1) : name_;
}

TESelectOption* TESelectOptions::Item(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return items_[static_cast<std::size_t>(index)].get();
}

TESelectOption* TESelectOptions::Add() {
  if (combo_)
    items_.push_back(std::make_unique<TEComboSelectOption>(this));
  else
    items_.push_back(std::make_unique<TEListSelectOption>(this));
  changed();
  return items_.back().get();
}

TESelectOption* TESelectOptions::Add(const QString& name, const QString& value, bool selected) {
  BeginUpdate();
  TESelectOption* item = Add();
  item->SetName(name);
  item->SetValue(value);
  item->SetSelected(selected);
  EndUpdate();
  return item;
}

void TESelectOptions::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  items_.erase(items_.begin() + index);
  changed();
}

void TESelectOptions::Clear() {
  if (items_.empty()) return;
  items_.clear();
  changed();
}

void TESelectOptions::Assign(const TESelectOptions& source) {
  if (&source == this) return;
  BeginUpdate();
  items_.clear();
  for (const auto& item : source.items_) Add()->Assign(*item);
  EndUpdate();
}

void TESelectOptions::EndUpdate() {
  if (updating_ > 0 && --updating_ == 0) changed();
}

void TESelectOptions::changed() {
  if (updating_ == 0 && OnChange) OnChange();
}

// --- holders ----------------------------------------------------------------------------

TSelectHTMLAttributes::TSelectHTMLAttributes(TEOptionListSim* control)
    : TFormControlHTMLAttributes(control, QStringLiteral("D1")), list_(control) {}

bool TSelectHTMLAttributes::Disabled() const {
  return list_ && !list_->isEnabled();
}

void TSelectHTMLAttributes::SetDisabled(bool v) {
  if (list_) list_->setEnabled(!v);
}

TColor TSelectHTMLAttributes::Bgcolor() const {
  return list_ ? list_->GetColor() : clWindow;
}

void TSelectHTMLAttributes::SetBgcolor(TColor v) {
  if (!list_) return;
  if (v == list_->GetColor() && list_->ParentColor()) list_->SetColor(NeighbourColor(v));
  list_->SetColor(v);
}

TESelectOptions* TSelectHTMLAttributes::Options() const {
  if (!list_) return nullptr;
  if (qobject_cast<TEComboBoxSim*>(list_) && list_->ItemIndex() < 0) list_->SetItemIndex(0);
  return list_->Items();
}

void TSelectHTMLAttributes::SetOptions(const TESelectOptions& v) {
  if (!list_) return;
  list_->SetItems(v);
  if (qobject_cast<TEComboBoxSim*>(list_)) list_->SetItemIndex(0);
}

TListBoxHTMLAttributes::TListBoxHTMLAttributes(TEListBoxSim* control)
    : TSelectHTMLAttributes(control), listBox_(control) {}

bool TListBoxHTMLAttributes::Multiple() const {
  return listBox_ && listBox_->MultiSelect();
}

void TListBoxHTMLAttributes::SetMultiple(bool v) {
  if (listBox_) listBox_->SetMultiSelect(v);
}

// --- shared -----------------------------------------------------------------------------

TEOptionListSim::TEOptionListSim(QWidget* parent, std::unique_ptr<TESelectOptions> items, TESimState state)
    : TEFormControlSim(parent, state), items_(std::move(items)) {
  SetColor(clWindow);
  SetParentColor(false);
  SetParentFont(false);
  items_->OnChange = [this] { OptionsChanged(); };
}

TEOptionListSim::~TEOptionListSim() {
  BeginDestroy();
  items_->OnChange = nullptr;
  attributes_.reset();
}

void TEOptionListSim::SetFreeWidth(bool v) {
  freeWidth_ = v;
}

int TEOptionListSim::FirstSelectedOption() const {
  for (int i = 0; i < items_->Count(); ++i)
    if (items_->Item(i)->Selected()) return i;
  return -1;
}

// --- combo box --------------------------------------------------------------------------

TEComboBoxSim::TEComboBoxSim(QWidget* parent)
    : TEOptionListSim(parent, std::make_unique<TEComboSelectOptions>(), essEdit) {
  attributes_ = std::make_unique<TComboBoxHTMLAttributes>(this);
  const QRect r = BoundsRect();
  SetBounds(r.x(), r.y(), 117, 26);
}

void TEComboBoxSim::SetFreeWidth(bool v) {
  const bool off = freeWidth_ && !v;
  freeWidth_ = v;
  if (off) ReapplyBounds();
}

void TEComboBoxSim::SetBounds(int left, int top, int width, int height) {
  if (!IsLoading() && HasWindow(this)) {
    const int h = FormLineBoxHeight(FontCellHeight(font()), BorderWidth());
    if (h >= 0) height = h;
  }
  TECustomControl::SetBounds(left, top, width, height);
}

void TEComboBoxSim::SetItemIndex(int v) {
  if (IsLoading()) return;
  int index;
  if (items_->Count() == 0)
    index = -1;
  else
    index = (v > items_->Count() - 1 || v < -1) ? -1 : v;
  if (index == itemIndex_) return;
  itemIndex_ = index;
  update();
}

void TEComboBoxSim::RepairItemIndex() {
  if (itemIndex_ < 0 || itemIndex_ > items_->Count() - 1) itemIndex_ = items_->Count() > 0 ? 0 : -1;
  if (DesignState()) {
    const int first = FirstSelectedOption();
    if (first >= 0) itemIndex_ = first;
  }
}

void TEComboBoxSim::OptionsChanged() {
  if (!IsLoading()) {
    if (items_->Count() == 0)
      itemIndex_ = -1;
    else
      itemIndex_ = std::min(itemIndex_, items_->Count() - 1);
    ReapplyBounds();
  }
  update();
}

void TEComboBoxSim::Paint(QPainter& painter) {
  const QRect client = ClientRect().translated(ClientOrigin());
  if (IsDestroying() || client.isEmpty()) return;
  FillRect(painter, client, ParentColorOf(this, GetColor()));
  const int bw = BorderWidth();
  const int editHeight = FormEditHeight(font(), true, bw);
  const int lineBox = FormLineBoxHeight(FontCellHeight(font()), bw);
  QRect box = client;
  if (lineBox > editHeight) box.setTop(std::min(box.top() + lineBox - editHeight, box.bottom() + 1));
  FillRect(painter, box, ParentColor() ? clWindow : GetColor());
  RepairItemIndex();
  const int w = kScrollBarWidth;
  QRect text = box;
  text.setLeft(box.left() + 5);
  text.setRight(box.right() - (w + 4));
  text.setBottom(box.bottom() - 2);
  if (TESelectOption* option = items_->Item(itemIndex_)) {
    painter.setFont(font());
    DrawLineText(painter, text, option->Name(), tpLeft, true, ControlFontColor(this));
  }
  // The drop-down button (right - w - 2 .. right - 2 of the box in the class library's terms).
  const int boxRight = box.left() + box.width();
  QRect button(QPoint(boxRight - w - 2, box.top() + 2), QPoint(boxRight - 3, box.bottom() - 2));
  if (button.width() > 0 && button.height() > 0) {
    FillRect(painter, button, clBtnFace);
    drawArrow(painter, button, true, isEnabled() ? clBtnText : clGrayText, 0);
    QRect ring = button;
    Frame3D(painter, ring, clBtnFace, cl3DDkShadow);
    Frame3D(painter, ring, clBtnHighlight, clBtnShadow);
    Frame3D(painter, ring, clBtnFace, clBtnFace);
  }
  QRect frame = box;
  Frame3D(painter, frame, clBtnShadow, clBtnHighlight);
  Frame3D(painter, frame, cl3DDkShadow, clBtnFace);
}

// --- list box ---------------------------------------------------------------------------

TEListBoxSim::TEListBoxSim(QWidget* parent)
    : TEOptionListSim(parent, std::make_unique<TEListSelectOptions>(), essDesign) {
  attributes_ = std::make_unique<TListBoxHTMLAttributes>(this);
  const QRect r = BoundsRect();
  SetBounds(r.x(), r.y(), 117, 106);
  heightByItem_ = 2;
}

void TEListBoxSim::SetBounds(int left, int top, int width, int height) {
  if (!freeWidth_ && width != this->width() && HasWindow(this)) {
    width = this->width();
    topRow_ = 0;
    pending_ = -1;
    anchor_ = -1;
    update();
  }
  TECustomControl::SetBounds(left, top, width, height);
}

void TEListBoxSim::resizeEvent(QResizeEvent* e) {
  TEOptionListSim::resizeEvent(e);
  const int th = QFontMetrics(font()).height();
  if (th > 0) heightByItem_ = std::clamp(roundHalfEven(double(height() - 2 * kSystemDialogFrame) / th), 2, 99);
}

void TEListBoxSim::SetHeightByItem(int v) {
  if (v < 2 || v > 99) {
    QXMessageDlg("ListBox element error", "Please enter an integer between 2 and 99", TMsgDlgType::mtWarning, mbOKOnly);
    return;
  }
  heightByItem_ = v;
  update();
}

void TEListBoxSim::SetMultiSelect(bool v) {
  multiSelect_ = v;
  if (v) {
    itemIndex_ = -1;
    anchor_ = -1;
  }
  update();
}

void TEListBoxSim::SetTopRow(int v) {
  if (IsLoading() || v == topRow_) return;
  v = std::max(0, std::min(v, items_->Count() - heightByItem_));
  if (v == topRow_) return;
  topRow_ = v;
  update();
}

void TEListBoxSim::SetItemIndex(int v) {
  if (IsLoading()) {
    if (pending_ < 0) {
      pending_ = v;
      if (v >= 0 && v < topRow_) topRow_ = v;
      if (v >= topRow_ + heightByItem_) topRow_ = std::max(0, v - heightByItem_ + 1);
    }
    return;
  }
  const int old = itemIndex_;
  if (items_->Count() == 0) {
    itemIndex_ = -1;
    anchor_ = -1;
    topRow_ = 0;
  } else {
    itemIndex_ = v;
    if (v < 0) anchor_ = -1;
    if (v > items_->Count() - 1 || v < -1) {
      itemIndex_ = -1;
      anchor_ = -1;
      topRow_ = 0;
    }
  }
  if (itemIndex_ == old) return;
  if (itemIndex_ >= 0) {
    if (itemIndex_ < topRow_)
      topRow_ = itemIndex_;
    else if (itemIndex_ > topRow_ + heightByItem_ - 1)
      topRow_ = itemIndex_ - heightByItem_ + 1;
  }
  update();
}

void TEListBoxSim::OptionsChanged() {
  if (IsDestroying()) return;
  // The owner's resize notification (the rows follow the height, not the options).
  if (OnResize) OnResize(this);
  update();
}

int TEListBoxSim::RowHeight() const {
  return QFontMetrics(font()).height() + 1;
}

TEListBoxSim::Area TEListBoxSim::HitArea(QPoint p) const {
  const QRect client = ClientRect();
  if (!client.contains(p)) return Area::None;
  const int w = kScrollBarWidth;
  QRect inner = client.adjusted(2, 2, -2, -2);
  QRect items = inner;
  if (HasScrollBar()) items.setRight(items.right() - w);
  if (items.contains(p)) return Area::Items;
  const QRect column(QPoint(inner.right() - w + 1, inner.top()), inner.bottomRight());
  if (column.contains(p)) {
    if (p.y() < inner.top() + w) return Area::Up;
    if (p.y() > inner.bottom() - w) return Area::Down;
    return Area::Track;
  }
  return Area::Frame;
}

int TEListBoxSim::ItemAt(QPoint p) const {
  QRect work = ClientRect().adjusted(2, 2, -2, -2);
  work.setRight(work.right() - kScrollBarWidth);
  const int pitch = work.height() / heightByItem_;
  if (pitch <= 0 || p.y() < work.top() || p.y() > work.bottom()) return -1;
  int row = (p.y() - 2) / pitch + topRow_;
  if (row < 0) row = 0;
  if (row >= topRow_ + heightByItem_ || row >= items_->Count()) return -1;
  return row;
}

QPair<int, int> TEListBoxSim::Thumb(int f, int pitch) const {
  const int count = items_->Count();
  const int trackLength = height() - 2 * f;
  const int total = count * pitch;
  if (total <= 0 || trackLength <= 0) return {0, 0};
  int length = trackLength - roundHalfEven(double(total - pitch * heightByItem_) * trackLength / total);
  length = std::max(length, 8);
  if (length <= 0 || length >= trackLength) return {0, 0};
  const int free = count - heightByItem_;
  int top = f + (free > 0 ? roundHalfEven(double(topRow_) * (trackLength - length) / free) : 0);
  top = std::min(top, f + trackLength - length);
  top = std::max(top, 0);
  return {top, length};
}

int TEListBoxSim::TrackClickRow(int y) const {
  const int f = kScrollArrowHeight + 2;
  const int clientHeight = ClientRect().height();
  const int pitch = (clientHeight - 2 * f) / heightByItem_;
  const auto [thumbTop, thumbLength] = Thumb(f, pitch);
  if (thumbLength <= 0) return -1;
  const int thumbBottom = thumbTop + thumbLength;
  const int count = items_->Count();
  int row;
  if (y == f) {
    row = 0;
  } else if (y < thumbTop) {
    if (thumbTop - f <= 0) return -1;
    row = roundHalfEven(double(y - f) * topRow_ / (thumbTop - f)) - 1;
    if (row == -1 && y > f) row = 0;
  } else if (y >= thumbBottom) {
    const int band = clientHeight - f - thumbBottom;
    if (band <= 0) return -1;
    row = roundHalfEven(double(y - thumbBottom) * (count - topRow_ - heightByItem_) / band) + topRow_ + 1;
  } else {
    return -1;
  }
  if (row < 0) return -1;
  return std::min(row, count - 1);
}

void TEListBoxSim::Paint(QPainter& painter) {
  const QRect client = ClientRect().translated(ClientOrigin());
  if (IsDestroying() || client.isEmpty()) return;
  const bool parentColor = ParentColor();
  FillRect(painter, client, parentColor ? clWindow : GetColor());
  const int count = items_->Count();
  if (count > 0) {
    if (pending_ >= 0) {
      itemIndex_ = pending_ < count ? pending_ : -1;
      pending_ = -1;
    }
    if (DesignState()) itemIndex_ = FirstSelectedOption();
  }
  painter.setFont(font());
  const int w = kScrollBarWidth;
  const bool scroll = HasScrollBar();
  const int W = client.width();
  const int rowHeight = RowHeight();
  const int last = std::min(topRow_ + heightByItem_ - 1, count - 1);
  const int rowLeft = 4, rowRight = scroll ? W - (w + 4) : W - 2;
  const TColor textColor = parentColor ? clWindowText : ControlFontColor(this);
  for (int i = topRow_; i <= last; ++i) {
    const int top = 2 + (i - topRow_) * rowHeight;
    QRect row(client.left() + rowLeft, client.top() + top, rowRight - rowLeft, rowHeight);
    TColor color = textColor;
    if (multiSelect_) {
      QRect fill = row.adjusted(-4, 0, 4, i == last ? 1 : 0);
      const bool selected = items_->Item(i)->Selected();
      FillRect(painter, fill, selected ? clHighlight : parentColor ? clWindow : GetColor());
      if (selected) color = SystemColor(COLOR_HIGHLIGHTTEXT);
    }
    DrawLineText(painter, row.adjusted(2, 0, 0, 0), items_->Item(i)->Name(), tpLeft, true, color);
  }
  if (itemIndex_ >= topRow_ && itemIndex_ <= last && itemIndex_ >= 0) {
    const int right = scroll ? W - (w + 2) : W - 2;
    const int top = 2 + (itemIndex_ - topRow_) * rowHeight;
    QRect r(client.left() + 2, client.top() + top, right - 2, rowHeight + 1 + (itemIndex_ == topRow_ ? 1 : 0));
    if (!multiSelect_) {
      FillRect(painter, r, clHighlight);
      DrawLineText(painter, r.adjusted(4, 0, 0, 0), items_->Item(itemIndex_)->Name(), tpLeft, true,
                   SystemColor(COLOR_HIGHLIGHTTEXT));
    }
    if (!DesignState()) {
      QRect outline = r;
      Frame3D(painter, outline, clBtnShadow, clBtnShadow);
    }
  }
  if (scroll) {
    int h = kScrollArrowHeight;
    if (h > (client.height() - 4) / 2) h = (client.height() - 4) / 2;
    const QRect column(client.left() + W - w - 2, client.top() + 2, w, client.height() - 4);
    QBrush pattern(PaintColor(clBtnHighlight), Qt::Dense4Pattern);
    painter.fillRect(column, PaintColor(clBtnFace));
    painter.fillRect(column, pattern);
    const QRect up(column.left(), column.top(), w, h);
    const QRect down(column.left(), column.bottom() - h + 1, w, h);
    const bool more = count > heightByItem_;
    for (int k = 0; k < 2; ++k) {
      const QRect b = k == 0 ? up : down;
      const Area area = k == 0 ? Area::Up : Area::Down;
      const bool pressed = pressArea_ == area && currentArea_ == area;
      FillRect(painter, b, clBtnFace);
      const TColor arrow = more && (k == 0 || isEnabled()) ? clBtnText : clGrayText;
      drawArrow(painter, b, k == 1, arrow, pressed ? 1 : 0);
      QRect ring = b;
      if (pressed) {
        Frame3D(painter, ring, clBtnShadow, clBtnShadow);
      } else {
        Frame3D(painter, ring, clBtnFace, cl3DDkShadow);
        Frame3D(painter, ring, clBtnHighlight, clBtnShadow);
      }
    }
    const auto [thumbTop, thumbLength] = Thumb(h + 2, rowHeight);
    if (thumbLength > 0) {
      QRect thumb(column.left(), client.top() + thumbTop, w, thumbLength);
      FillRect(painter, thumb, clBtnFace);
      Frame3D(painter, thumb, clBtnFace, cl3DDkShadow);
      Frame3D(painter, thumb, clBtnHighlight, clBtnShadow);
    }
  }
  QRect frame = client;
  Frame3D(painter, frame, clBtnShadow, clBtnHighlight);
  Frame3D(painter, frame, cl3DDkShadow, clBtnFace);
}

void TEListBoxSim::selectRange(int from, int to, bool value) {
  for (int i = from; i <= to; ++i)
    if (TESelectOption* o = items_->Item(i)) o->SetSelected(value);
}

void TEListBoxSim::pressItems(QPoint p, Qt::KeyboardModifiers mods) {
  const int item = ItemAt(p);
  if (!multiSelect_) {
    if (item >= 0) itemIndex_ = item;
    return;
  }
  if (item < 0) return;
  const Qt::KeyboardModifiers keys = mods & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  items_->BeginUpdate();
  if (keys == Qt::ControlModifier) {
    items_->Item(item)->SetSelected(!items_->Item(item)->Selected());
    anchor_ = item;
  } else if (keys == Qt::ShiftModifier) {
    if (anchor_ < 0) {
      for (int i = 0; i < items_->Count(); ++i) items_->Item(i)->SetSelected(i == item);
      anchor_ = item;
    } else {
      // Strictly beyond the anchor up to the item, either way; the anchor keeps its state.
      const int lo = std::min(anchor_, item), hi = std::max(anchor_, item);
      for (int i = 0; i < items_->Count(); ++i) {
        if (i == anchor_) continue;
        items_->Item(i)->SetSelected(i >= lo && i <= hi);
      }
    }
  } else if (keys == Qt::NoModifier) {
    anchor_ = item;
    for (int i = 0; i < items_->Count(); ++i) items_->Item(i)->SetSelected(i == item);
  }
  items_->EndUpdate();
  itemIndex_ = anchor_;
}

void TEListBoxSim::mousePressEvent(QMouseEvent* e) {
  // The press handling replaces the base one (no OnMouseDown of its own).
  if (e->button() != Qt::LeftButton) return;
  try {
    pressed_ = true;
    const QPoint p = e->position().toPoint() - ClientOrigin();
    if (state_ == essEdit) {
      pressArea_ = currentArea_ = HitArea(p);
      switch (pressArea_) {
        case Area::Down: SetTopRow(topRow_ + 1); break;
        case Area::Up: SetTopRow(topRow_ - 1); break;
        case Area::Track: {
          const int row = TrackClickRow(p.y());
          if (row >= 0) SetTopRow(row);
          break;
        }
        case Area::Items: pressItems(p, e->modifiers()); break;
        default: break;
      }
    }
    pressMods_ = e->modifiers();
    update();
    snapshot_.clear();
    for (int i = 0; i < items_->Count(); ++i) snapshot_.push_back(items_->Item(i)->Selected());
  } catch (...) {
    // The list stays consistent and repaintable whatever went wrong.
    update();
  }
}

void TEListBoxSim::mouseMoveEvent(QMouseEvent* e) {
  TEOptionListSim::mouseMoveEvent(e);
  if (!pressed_ || state_ != essEdit) return;
  const QPoint p = e->position().toPoint() - ClientOrigin();
  currentArea_ = HitArea(p);
  if (pressArea_ != Area::Items) {
    update();
    return;
  }
  const int item = ItemAt(p);
  if (multiSelect_ && item >= 0 && anchor_ >= 0 && anchor_ < items_->Count()) {
    const bool value = items_->Item(anchor_)->Selected();
    const int lo = std::min(anchor_, item), hi = std::max(anchor_, item);
    items_->BeginUpdate();
    for (int i = 0; i < items_->Count(); ++i) {
      if (i == anchor_) continue;
      if (i >= lo && i <= hi)
        items_->Item(i)->SetSelected(value);
      else if (static_cast<std::size_t>(i) < snapshot_.size())
        items_->Item(i)->SetSelected(snapshot_[static_cast<std::size_t>(i)]);
    }
    items_->EndUpdate();
  }
  if (item < topRow_ || item > topRow_ + heightByItem_ - 1 || item < 0)
    SetItemIndex(item);
  else
    itemIndex_ = item;
  update();
}

void TEListBoxSim::mouseReleaseEvent(QMouseEvent* e) {
  TEOptionListSim::mouseReleaseEvent(e);
  pressArea_ = currentArea_ = Area::None;
  pressed_ = false;
  update();
}

}  // namespace qx
