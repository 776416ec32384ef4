#include "uikit/mac/mactipcontainer.h"

#include <QCursor>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>

#include "uikit/mac/imagelist.h"

namespace qx {

namespace {

bool isLeft(TmacTipImageLayout corner) {
  return corner == tilLeftTop || corner == tilLeftBottom;
}

bool isTop(TmacTipImageLayout corner) {
  return corner == tilLeftTop || corner == tilRightTop;
}

// The check box and the two buttons react to the mouse.
bool isActivePart(std::uint8_t part) {
  return part == TmacCustomTipContainer::tpCheckbox || part == TmacCustomTipContainer::tpNext ||
         part == TmacCustomTipContainer::tpPrior;
}

bool isButtonPart(std::uint8_t part) {
  return part == TmacCustomTipContainer::tpNext || part == TmacCustomTipContainer::tpPrior;
}

bool mouseButtonOf(Qt::MouseButton b, TMouseButton& out) {
  switch (b) {
    case Qt::LeftButton: out = mbLeft; return true;
    case Qt::RightButton: out = mbRight; return true;
    case Qt::MiddleButton: out = mbMiddle; return true;
    default: return false;
  }
}

bool validIndex(const TCustomImageList* images, int index) {
  return images && index >= 0 && index < images->Count();
}

}  // namespace

// --- TmacTipItem ---------------------------------------------------------------------------

TmacTipItem::TmacTipItem(TmacTipItems* collection) : TCollectionItem(collection) {}

void TmacTipItem::Assign(const TmacTipItem& source) {
  TCollection* c = Collection();
  if (c) c->BeginUpdate();
  SetCaption(source.caption_);
  SetCaptionColor(source.captionColor_);
  SetTip(source.tip_);
  SetTipColor(source.tipColor_);
  if (c) c->EndUpdate();
}

void TmacTipItem::SetCaption(const QString& v) {
  if (v == caption_) return;
  caption_ = v;
  Changed(false);
}

void TmacTipItem::SetCaptionColor(TColor v) {
  if (v == captionColor_) return;
  captionColor_ = v;
  Changed(false);
}

void TmacTipItem::SetTip(const QString& v) {
  if (v == tip_) return;
  tip_ = v;
  Changed(false);
}

void TmacTipItem::SetTipColor(TColor v) {
  if (v == tipColor_) return;
  tipColor_ = v;
  Changed(false);
}

// --- TmacTipItems --------------------------------------------------------------------------

TmacTipItem* TmacTipItems::Add() {
  return static_cast<TmacTipItem*>(AddItem(std::make_unique<TmacTipItem>(this)));
}

void TmacTipItems::Assign(const TmacTipItems& source) {
  if (&source == this) return;
  BeginUpdate();
  Clear();
  for (int i = 0; i < source.Count(); ++i) Add()->Assign(*source.Items(i));
  EndUpdate();
}

void TmacTipItems::Update(TCollectionItem* item) {
  if (owner_) owner_->TipsChanged(item);
}

// --- TmacTipBkground -----------------------------------------------------------------------

void TmacTipBkground::report(bool pictureChanged) {
  if ((HasPicture() || pictureChanged) && OnChange) OnChange();
}

void TmacTipBkground::SetPicture(const QImage& v) {
  if (v == picture_) return;
  picture_ = v;
  report(true);
}

void TmacTipBkground::SetPicTransparent(bool v) {
  if (v == picTransparent_) return;
  picTransparent_ = v;
  report();
}

void TmacTipBkground::SetPicLayout(TmacTipPictureLayout v) {
  if (v == picLayout_) return;
  picLayout_ = v;
  report();
}

void TmacTipBkground::SetHorzIndent(int v) {
  if (v == horzIndent_) return;
  horzIndent_ = v;
  report();
}

void TmacTipBkground::SetVertIndent(int v) {
  if (v == vertIndent_) return;
  vertIndent_ = v;
  report();
}

void TmacTipBkground::SetVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  report();
}

void TmacTipBkground::Assign(const TmacTipBkground& source) {
  if (&source == this) return;
  const bool pictureChanged = source.picture_ != picture_;
  picture_ = source.picture_;
  picLayout_ = source.picLayout_;
  picTransparent_ = source.picTransparent_;
  horzIndent_ = source.horzIndent_;
  vertIndent_ = source.vertIndent_;
  visible_ = source.visible_;
  report(pictureChanged);
}

QImage TmacTipBkground::DrawnPicture() const {
  if (!picTransparent_ || !HasPicture()) return picture_;
  QImage img = picture_.convertToFormat(QImage::Format_ARGB32);
  const QRgb key = img.pixel(0, img.height() - 1) & 0xFFFFFF;
  for (int y = 0; y < img.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x)
      if ((line[x] & 0xFFFFFF) == key) line[x] = 0;
  }
  return img;
}

// --- TmacTipNavigator ----------------------------------------------------------------------

void TmacTipNavigator::set(int& field, int v) {
  if (v == field) return;
  field = v;
  if (visible_) report();
}

void TmacTipNavigator::SetLayout(TmacTipImageLayout v) {
  if (v == layout_) return;
  layout_ = v;
  if (visible_) report();
}

void TmacTipNavigator::SetVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  report();
}

void TmacTipNavigator::Assign(const TmacTipNavigator& source) {
  if (&source == this) return;
  next_ = source.next_, nextDown_ = source.nextDown_, nextHot_ = source.nextHot_;
  prior_ = source.prior_, priorDown_ = source.priorDown_, priorHot_ = source.priorHot_;
  visible_ = source.visible_;
  layout_ = source.layout_;
  report();
}

// --- TmacTipCheckbox -----------------------------------------------------------------------

void TmacTipCheckbox::set(int& field, int v) {
  if (v == field) return;
  field = v;
  reportIfVisible();
}

void TmacTipCheckbox::SetCaption(const QString& v) {
  if (v == caption_) return;
  caption_ = v;
  reportIfVisible();
}

void TmacTipCheckbox::SetIsChecked(bool v) {
  if (v == isChecked_) return;
  isChecked_ = v;
  reportIfVisible();
}

void TmacTipCheckbox::SetFont(const TmacFont& v) {
  if (v == font_) return;
  font_ = v;
  reportIfVisible();
}

void TmacTipCheckbox::SetHightlightColor(TColor v) {
  if (v == hightlightColor_) return;
  hightlightColor_ = v;
  reportIfVisible();
}

void TmacTipCheckbox::SetLayout(TmacTipImageLayout v) {
  if (v == layout_) return;
  layout_ = v;
  reportIfVisible();
}

void TmacTipCheckbox::SetVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  if (OnChange) OnChange();
}

void TmacTipCheckbox::Assign(const TmacTipCheckbox& source) {
  if (&source == this) return;
  visible_ = source.visible_;
  caption_ = source.caption_;
  isChecked_ = source.isChecked_;
  checked_ = source.checked_, checkedHot_ = source.checkedHot_;
  unchecked_ = source.unchecked_, uncheckedHot_ = source.uncheckedHot_;
  font_ = source.font_;
  hightlightColor_ = source.hightlightColor_;
  layout_ = source.layout_;
  if (OnChange) OnChange();
}

// --- TmacCustomTipContainer ----------------------------------------------------------------

TmacCustomTipContainer::TmacCustomTipContainer(QWidget* parent) : TmacCustomControl(parent), autoRepeat_(new QTimer) {
  resize(340, 50);
  SetColor(SystemColor(COLOR_INFOBK));
  SetBlendColor(false);
  setMouseTracking(true);
  autoRepeat_->setInterval(100);
  captionFont_.Font = font();
  checkbox_.SetFont({font(), clWindowText});
  bkground_.OnChange = [this] { BkgroundChanged(); };
  SetIndent(4);
  lastChecked_ = checkbox_.IsChecked();
  checkbox_.OnChange = [this] { CheckboxChanged(); };
  navigator_.OnChange = [this] { NavigatorChanged(); };
}

TmacCustomTipContainer::~TmacCustomTipContainer() {
  destroying_ = true;
  stopAutoRepeat();
  stopLoop();
  disconnect(checkboxImagesChange_);
  disconnect(checkboxImagesGone_);
  disconnect(navigatorImagesChange_);
  disconnect(navigatorImagesGone_);
}

void TmacCustomTipContainer::Redraw() {
  if (destroying_) return;
  updateCursor();
  update();
}

// --- settings ----------------------------------------------------------------------------------

void TmacCustomTipContainer::SetTipIndex(int v) {
  if (v < -1) v = -1;
  v = std::min(v, tips_.Count() - 1);
  if (v == tipIndex_) return;
  tipIndex_ = v;
  if (OnNextTip) OnNextTip(this);
  Redraw();
}

void TmacCustomTipContainer::SetImagePos(TmacTipImageLayout v) {
  if (v == imagePos_) return;
  imagePos_ = v;
  if (IsValidImageIndex(ImageIndex())) Redraw();
}

void TmacCustomTipContainer::SetHorzIndent(int v) {
  if (v == horzIndent_) return;
  horzIndent_ = v;
  Redraw();
}

void TmacCustomTipContainer::SetVertIndent(int v) {
  if (v == vertIndent_) return;
  vertIndent_ = v;
  Redraw();
}

void TmacCustomTipContainer::SetCaptionFont(const TmacFont& v) {
  if (v == captionFont_) return;
  captionFont_ = v;
  CaptionFontChanged();
}

void TmacCustomTipContainer::SetEndEllipsis(bool v) {
  if (v == endEllipsis_) return;
  endEllipsis_ = v;
  if (tipShown()) Redraw();
}

void TmacCustomTipContainer::setImageList(TCustomImageList*& field, QMetaObject::Connection& change,
                                          QMetaObject::Connection& gone, TCustomImageList* v,
                                          void (TmacCustomTipContainer::*changed)()) {
  if (v == field) return;
  disconnect(change);
  disconnect(gone);
  field = v;
  if (field) {
    change = connect(field, &TCustomImageList::OnChange, this, [this, changed] { (this->*changed)(); });
    TCustomImageList** slot = &field;
    gone = connect(field, &QObject::destroyed, this, [this, slot] {
      *slot = nullptr;
      Redraw();
    });
  }
  Redraw();
}

void TmacCustomTipContainer::SetNavigatorImages(TCustomImageList* v) {
  setImageList(navigatorImages_, navigatorImagesChange_, navigatorImagesGone_, v,
               &TmacCustomTipContainer::NavigatorImagesChanged);
}

void TmacCustomTipContainer::SetCheckboxImages(TCustomImageList* v) {
  setImageList(checkboxImages_, checkboxImagesChange_, checkboxImagesGone_, v,
               &TmacCustomTipContainer::CheckboxImagesChanged);
}

void TmacCustomTipContainer::SetFocusColor(TColor v) {
  if (v == focusColor_) return;
  focusColor_ = v;
  Redraw();
}

void TmacCustomTipContainer::SetHideFocus(bool v) {
  if (v == hideFocus_) return;
  hideFocus_ = v;
  Redraw();
}

void TmacCustomTipContainer::SetHideFocusRect(bool v) {
  if (v == hideFocusRect_) return;
  hideFocusRect_ = v;
  Redraw();
}

void TmacCustomTipContainer::SetHideFocusColor(TColor v) {
  if (v == hideFocusColor_) return;
  hideFocusColor_ = v;
  Redraw();
}

void TmacCustomTipContainer::SetScrollSpeed(int v) {
  if (v == scrollSpeed_) return;
  stopAutoRepeat();
  scrollSpeed_ = std::max(v, 25);
}

void TmacCustomTipContainer::SetScrollWaitInterval(int v) {
  if (v == scrollWaitInterval_) return;
  stopAutoRepeat();
  scrollWaitInterval_ = std::max(v, 100);
}

void TmacCustomTipContainer::SetLoopTips(bool v) {
  if (v == loopTips_) return;
  loopTips_ = v;
  if (v)
    startLoop();
  else
    stopLoop();
}

void TmacCustomTipContainer::SetLoopSpeed(int v) {
  v = std::clamp(v, 1, 100);
  if (v == loopSpeed_) return;
  loopSpeed_ = v;
  stopLoop();
  if (loopTips_) startLoop();
}

void TmacCustomTipContainer::SetExtraCursor(TCursor v) {
  if (v == extraCursor_) return;
  extraCursor_ = v;
  updateCursor();
}

void TmacCustomTipContainer::SetCursor(TCursor v) {
  cursor_ = v;
  updateCursor();
}

void TmacCustomTipContainer::applyCursor(TCursor c) {
  if (c == crDefault)
    unsetCursor();
  else
    setCursor(MacCursor(c));
}

void TmacCustomTipContainer::updateCursor() {
  applyCursor(cursor_ != extraCursor_ && isActivePart(hover_.Part) ? extraCursor_ : cursor_);
}

// --- changes of the parts -------------------------------------------------------------------

void TmacCustomTipContainer::BkgroundChanged() {
  Redraw();
}

void TmacCustomTipContainer::CheckboxChanged() {
  if (checkbox_.IsChecked() != lastChecked_) {
    lastChecked_ = checkbox_.IsChecked();
    if (OnCheckStateChange) OnCheckStateChange(this);
  }
  Redraw();
}

void TmacCustomTipContainer::CheckboxImagesChanged() {
  Redraw();
}

void TmacCustomTipContainer::NavigatorChanged() {
  Redraw();
}

void TmacCustomTipContainer::NavigatorImagesChanged() {
  Redraw();
}

void TmacCustomTipContainer::CaptionFontChanged() {
  if (tipShown()) Redraw();
}

void TmacCustomTipContainer::TipsChanged(TCollectionItem*) {
  if (tips_.Count() != lastTipCount_) {
    lastTipCount_ = tips_.Count();
    const int old = tipIndex_;
    SetTipIndex(tipIndex_);
    if (tipIndex_ != old) return;
  }
  Redraw();
}

// --- stepping and timers -------------------------------------------------------------------

void TmacCustomTipContainer::Next() {
  if (tips_.Count() < 2) return;
  tipIndex_ = tipIndex_ + 1 > tips_.Count() - 1 ? 0 : tipIndex_ + 1;
  if (OnNextTip) OnNextTip(this);
  Redraw();
}

void TmacCustomTipContainer::Previous() {
  if (tips_.Count() < 2) return;
  tipIndex_ = tipIndex_ <= 0 ? tips_.Count() - 1 : tipIndex_ - 1;
  if (OnNextTip) OnNextTip(this);
  Redraw();
}

void TmacCustomTipContainer::step(std::uint8_t part) {
  if (part == tpNext)
    Next();
  else if (part == tpPrior)
    Previous();
}

void TmacCustomTipContainer::stopAutoRepeat() {
  autoRepeat_->stop();
  autoRepeat_->disconnect(this);
  autoRepeat_->setInterval(scrollWaitInterval_);
}

void TmacCustomTipContainer::startAutoRepeat() {
  stopAutoRepeat();
  if (tips_.Count() < 2) return;
  connect(autoRepeat_.get(), &QTimer::timeout, this, [this] { autoRepeatTick(); });
  autoRepeat_->start();
}

void TmacCustomTipContainer::autoRepeatTick() {
  if (tipPressed_ && isButtonPart(press_.Part) && press_.Part == hover_.Part) step(press_.Part);
  autoRepeat_->setInterval(scrollSpeed_);
}

void TmacCustomTipContainer::startLoop() {
  if (!loopTimer_) loopTimer_ = std::make_unique<QTimer>();
  loopTimer_->stop();
  loopTimer_->disconnect(this);
  if (tips_.Count() < 2) return;
  connect(loopTimer_.get(), &QTimer::timeout, this, [this] { Next(); });
  loopTimer_->setInterval(loopSpeed_ * 1000);
  loopTimer_->start();
}

void TmacCustomTipContainer::stopLoop() {
  if (!loopTimer_) return;
  loopTimer_->stop();
  loopTimer_->disconnect(this);
}

// --- geometry ----------------------------------------------------------------------------------

TmacRect TmacCustomTipContainer::GetLayoutRect(const TCustomImageList* images, TmacTipImageLayout corner, int vertInset,
                                               int horzInset) const {
  if (!images) return {};
  TmacRect area = ClientRect();
  area.Inflate(-horzInset, -vertInset);
  if (area.IsEmpty()) return {};
  const int w = images->Width(), h = images->Height();
  const int left = isLeft(corner) ? area.Left : area.Right - w;
  const int top = isTop(corner) ? area.Top : area.Bottom - h;
  return {left, top, left + w, top + h};
}

TmacRect TmacCustomTipContainer::GetTipImageRect() const {
  if (!IsValidImageIndex(ImageIndex())) return {};
  return GetLayoutRect(Images(), imagePos_, vertIndent_, horzIndent_);
}

TmacRect TmacCustomTipContainer::GetNextRect() const {
  TmacRect r = GetLayoutRect(navigatorImages_, navigator_.Layout(), vertIndent_ + 1, horzIndent_ + 1);
  // The pair reads previous, next from left to right.
  if (!r.IsEmpty() && isLeft(navigator_.Layout())) r.Offset(navigatorImages_->Width(), 0);
  return r;
}

TmacRect TmacCustomTipContainer::GetPriorRect() const {
  TmacRect r = GetLayoutRect(navigatorImages_, navigator_.Layout(), vertIndent_ + 1, horzIndent_ + 1);
  if (!r.IsEmpty() && !isLeft(navigator_.Layout())) r.Offset(-navigatorImages_->Width(), 0);
  return r;
}

bool TmacCustomTipContainer::CheckboxShown() const {
  return checkbox_.Visible() && checkboxImages_;
}

TmacRect TmacCustomTipContainer::GetCheckboxRect() const {
  if (!CheckboxShown()) return {};
  TmacRect area = ClientRect();
  area.Inflate(-(horzIndent_ + 1), -(vertIndent_ + 1));
  if (area.IsEmpty()) return {};
  int w = checkboxImages_->Width(), h = checkboxImages_->Height();
  if (!checkbox_.Caption().isEmpty()) {
    const QFontMetrics fm(checkbox_.Font().Font);
    w += fm.horizontalAdvance(checkbox_.Caption()) + 4;
    h = std::max(h, fm.height());
  }
  const TmacTipImageLayout corner = checkbox_.Layout();
  const int left = isLeft(corner) ? area.Left : area.Right - w;
  const int top = isTop(corner) ? area.Top : area.Bottom - h;
  return {left, top, left + w, top + h};
}

bool TmacCustomTipContainer::navigatorShown() const {
  return navigator_.Visible() && tips_.Count() >= 2;
}

TmacRect TmacCustomTipContainer::GetTipTextRect() const {
  TmacRect r = ClientRect();
  r.Inflate(-horzIndent_, -vertIndent_);
  const bool hasImage = IsValidImageIndex(ImageIndex());
  const bool hasNav = navigatorShown();
  if (!hasImage && !hasNav) return r;
  const int imgW = hasImage ? Images()->Width() : 0;
  const int n = navigatorImages_ ? 2 * navigatorImages_->Width() : 0;
  const int indent = Indent();
  const bool imageLeft = isLeft(imagePos_);
  if (hasImage) (imageLeft ? r.Left += indent : r.Right -= indent);
  if (hasNav && isLeft(navigator_.Layout())) {
    r.Left += indent;
    if (!hasImage) {
      r.Left += n;
    } else if (imageLeft) {
      r.Left += std::max(imgW, n);
    } else {
      r.Left += n;
      r.Right -= imgW + indent;
    }
  } else if (hasNav) {
    r.Right -= indent;
    if (!hasImage) {
      r.Right -= n;
    } else if (!imageLeft) {
      r.Right -= std::max(imgW, n);
    } else {
      r.Left += indent + imgW;
      r.Right -= n;
    }
  } else if (imageLeft) {
    r.Left += indent + imgW;
  } else {
    r.Right -= indent + imgW;
  }
  return r.IsEmpty() ? TmacRect{} : r;
}

int TmacCustomTipContainer::GetNextImageIndex() const {
  int index = navigator_.Next();
  if (isEnabled() && hover_.Part == tpNext) {
    index = navigator_.NextHot();
    if (tipPressed_ && press_.Part == tpNext) index = navigator_.NextDown();
  }
  return validIndex(navigatorImages_, index) && !destroying_ ? index : -1;
}

int TmacCustomTipContainer::GetPriorImageIndex() const {
  int index = navigator_.Prior();
  if (isEnabled() && hover_.Part == tpPrior) {
    index = navigator_.PriorHot();
    if (tipPressed_ && press_.Part == tpPrior) index = navigator_.PriorDown();
  }
  return validIndex(navigatorImages_, index) && !destroying_ ? index : -1;
}

int TmacCustomTipContainer::GetCheckboxImageIndex() const {
  const bool checked = checkbox_.IsChecked();
  int index = checked ? checkbox_.Checked() : checkbox_.Unchecked();
  if (isEnabled() && hover_.Part == tpCheckbox) index = checked ? checkbox_.CheckedHot() : checkbox_.UncheckedHot();
  return validIndex(checkboxImages_, index) && !destroying_ ? index : -1;
}

TmacCustomTipContainer::THitRecord TmacCustomTipContainer::HitTest(QPoint p) const {
  THitRecord hit{p.x(), p.y(), tpNowhere};
  const TmacRect client = ClientRect();
  if (client.IsEmpty() || !client.Contains(p.x(), p.y())) return hit;
  hit.Part = tpClient;
  if (navigator_.Visible()) {
    const TmacRect next = GetNextRect();
    TmacRect prior = next;
    prior.Offset(-next.Width(), 0);
    if (next.Contains(p.x(), p.y())) {
      hit.Part = tpNext;
      return hit;
    }
    if (prior.Contains(p.x(), p.y())) {
      hit.Part = tpPrior;
      return hit;
    }
  }
  if (CheckboxShown() && GetCheckboxRect().Contains(p.x(), p.y())) {
    hit.Part = tpCheckbox;
    return hit;
  }
  if (IsValidImageIndex(ImageIndex()) && GetTipImageRect().Contains(p.x(), p.y())) hit.Part = tpImage;
  return hit;
}

// --- mouse and keys ------------------------------------------------------------------------

void TmacCustomTipContainer::MouseCaptureDown(TMouseButton button, TShiftState shift, int x, int y) {
  tipPressed_ = button == mbLeft;
  press_ = hover_ = HitTest({x, y});
  if (button == mbLeft) {
    if (isButtonPart(press_.Part)) {
      Redraw();
      startAutoRepeat();
    } else if (press_.Part == tpCheckbox) {
      Redraw();
    }
  }
  TmacCustomControl::MouseCaptureDown(button, shift, x, y);
}

void TmacCustomTipContainer::MouseCaptureMove(TShiftState shift, int x, int y) {
  const std::uint8_t old = hover_.Part;
  hover_ = HitTest({x, y});
  if (hover_.Part != old && (isActivePart(old) || isActivePart(hover_.Part))) Redraw();
  TmacCustomControl::MouseCaptureMove(shift, x, y);
}

void TmacCustomTipContainer::MouseCaptureUp(TMouseButton button, TShiftState shift, int x, int y) {
  stopAutoRepeat();
  const THitRecord hit = HitTest({x, y});
  if (tipPressed_) {
    if (isButtonPart(hit.Part)) {
      if (hit.Part != press_.Part)
        Redraw();
      else
        step(hit.Part);
    } else if (hit.Part == tpCheckbox) {
      if (press_.Part == tpCheckbox && CheckboxShown())
        checkbox_.SetIsChecked(!checkbox_.IsChecked());
      else
        Redraw();
    }
  }
  TmacCustomControl::MouseCaptureUp(button, shift, x, y);
  press_ = THitRecord{};
  tipPressed_ = false;
  hover_ = hit;
}

void TmacCustomTipContainer::mouseDoubleClickEvent(QMouseEvent* e) {
  // The second press of a double click comes only as this event; held
  // buttons step on it like on any press.
  TMouseButton button;
  if (mouseButtonOf(e->button(), button)) {
    const QPoint c = e->position().toPoint() - contentsRect().topLeft();
    MouseCaptureDown(button, ShiftStateOf(e->buttons(), e->modifiers()) | ssDouble, c.x(), c.y());
  }
  TmacCustomControl::mouseDoubleClickEvent(e);
}

void TmacCustomTipContainer::MouseEnter() {
  TmacCustomControl::MouseEnter();
  const QPoint p = mapFromGlobal(QCursor::pos()) - contentsRect().topLeft();
  hover_ = HitTest(p);
  if (isButtonPart(hover_.Part)) Redraw();
}

void TmacCustomTipContainer::MouseLeave() {
  TmacCustomControl::MouseLeave();
  if (!isActivePart(hover_.Part)) return;
  hover_ = THitRecord{};
  Redraw();
}

void TmacCustomTipContainer::CancelCapture() {
  TmacCustomControl::CancelCapture();
  if (destroying_) return;
  stopAutoRepeat();
  const bool onButton = isButtonPart(press_.Part) || isButtonPart(hover_.Part);
  press_ = hover_ = THitRecord{};
  tipPressed_ = false;
  if (onButton) Redraw();
}

void TmacCustomTipContainer::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Left) {
    Previous();
    e->accept();
    return;
  }
  if (e->key() == Qt::Key_Right) {
    Next();
    e->accept();
    return;
  }
  TmacCustomControl::keyPressEvent(e);
}

}  // namespace qx
