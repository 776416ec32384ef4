#include "uikit/standardcontrols.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cstdlib>

#include "foundation/gui/ambrelbutton.h"
#include "foundation/gui/winutils.h"
#include "uikit/bitmaps.h"
#include "uikit/mac/macdraw.h"

namespace qx {

namespace {

QColor Q(TColor c) {
  return ColorToQColor(c);
}

// Num / Den (Den > 0) rounded to the nearest integer, halves to the even one.
long long NearestRatio(long long num, long long den) {
  long long q = num / den, r = num % den;
  if (r < 0) r += den, q -= 1;
  if (2 * r > den || (2 * r == den && (q & 1))) ++q;
  return q;
}

// The accelerator letter of a caption ("&OK" gives "O"); empty for none.
QString AccelOf(const QString& caption) {
  for (int i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != QLatin1Char('&')) continue;
    if (caption[i + 1] != QLatin1Char('&')) return caption.mid(i + 1, 1);
    ++i;  // "&&" is a plain ampersand
  }
  return QString();
}

// One key filter per window hands the letters that no control took to the
// check boxes of the window as mnemonics, with or without Alt.
class CheckBoxKeyFilter : public QObject {
public:
  explicit CheckBoxKeyFilter(QWidget* window) : QObject(window) {
    setObjectName(QStringLiteral("qx_checkboxkeys"));
    window->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::KeyPress || watched != parent()) return false;
    auto* key = static_cast<QKeyEvent*>(e);
    if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
    QString typed = key->text();
    if (typed.isEmpty() && key->key() >= Qt::Key_0 && key->key() <= Qt::Key_Z) typed = QChar(key->key());
    if (typed.isEmpty() || !typed.at(0).isPrint()) return false;
    auto* window = static_cast<QWidget*>(watched);
    for (TAmbrelCheckBox* box : window->findChildren<TAmbrelCheckBox*>())
      if (box->window() == window && box->DialogChar(typed)) return true;
    return false;
  }
};

// The class library's 8 x 8 pattern of two colours, pixel by pixel.
QBrush PatternBrush(TColor first, TColor second) {
  QImage img(8, 8, QImage::Format_RGB32);
  const QRgb a = Q(first).rgb(), b = Q(second).rgb();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) img.setPixel(x, y, (x + y) % 2 == 0 ? a : b);
  return QBrush(img);
}

}  // namespace

TFontStyles FontStylesOf(const QFont& font) {
  TFontStyles s = 0;
  if (font.bold()) s |= fsBold;
  if (font.italic()) s |= fsItalic;
  if (font.underline()) s |= fsUnderline;
  if (font.strikeOut()) s |= fsStrikeOut;
  return s;
}

void ApplyFontStyles(QFont& font, TFontStyles styles) {
  font.setBold(styles & fsBold);
  font.setItalic(styles & fsItalic);
  font.setUnderline(styles & fsUnderline);
  font.setStrikeOut(styles & fsStrikeOut);
}

// --- TAmbrelCheckBoxBitmaps -------------------------------------------------------

void TAmbrelCheckBoxBitmaps::enabledChanged() {
  if (box_ && box_->UseBitmaps()) box_->update();
}

void TAmbrelCheckBoxBitmaps::disabledChanged(TAmbrelCheckStates state) {
  if (box_ && box_->UseBitmaps() && !box_->isEnabled() && box_->CheckState() == state) box_->update();
}

void TAmbrelCheckBoxBitmaps::SetCheckedBmp(const QImage& v) {
  checked_ = v;
  enabledChanged();
}
void TAmbrelCheckBoxBitmaps::SetSemiCheckedBmp(const QImage& v) {
  semiChecked_ = v;
  enabledChanged();
}
void TAmbrelCheckBoxBitmaps::SetUnCheckedBmp(const QImage& v) {
  unChecked_ = v;
  enabledChanged();
}
void TAmbrelCheckBoxBitmaps::SetCheckedDisabledBmp(const QImage& v) {
  checkedDisabled_ = v;
  disabledChanged(ocsChecked);
}
void TAmbrelCheckBoxBitmaps::SetSemiCheckedDisabledBmp(const QImage& v) {
  semiCheckedDisabled_ = v;
  disabledChanged(ocsSemiChecked);
}
void TAmbrelCheckBoxBitmaps::SetUnCheckedDisabledBmp(const QImage& v) {
  unCheckedDisabled_ = v;
  disabledChanged(ocsUnChecked);
}

void TAmbrelCheckBoxBitmaps::SetTransparent(bool v) {
  if (v == transparent_) return;
  transparent_ = v;
  enabledChanged();
}

// --- TAmbrelCheckBox ------------------------------------------------------------------

TAmbrelCheckBox::TAmbrelCheckBox(QWidget* parent)
    : QWidget(parent), bitmaps_(std::make_unique<TAmbrelCheckBoxBitmaps>(this)) {
  resize(120, 17);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  watchWindowKeys();
}

TAmbrelCheckBox::~TAmbrelCheckBox() = default;

void TAmbrelCheckBox::SetCheckState(TAmbrelCheckStates v) {
  if (v == checkState_) return;
  checkState_ = v;
  update();
  emit OnStateChanged();
}

void TAmbrelCheckBox::SetUseBitmaps(bool v) {
  if (v == useBitmaps_) return;
  useBitmaps_ = v;
  repaint();
}

void TAmbrelCheckBox::SetCheckBoxColor(TColor v) {
  if (v == checkBoxColor_) return;
  checkBoxColor_ = v;
  if (!useBitmaps_) update();
}

void TAmbrelCheckBox::SetCheckMarkColor(TColor v) {
  if (v == checkMarkColor_) return;
  checkMarkColor_ = v;
  if (!useBitmaps_) update();
}

void TAmbrelCheckBox::SetFrameColor(TColor v) {
  if (v == frameColor_) return;
  frameColor_ = v;
  if (!useBitmaps_) update();
}

void TAmbrelCheckBox::SetFocusRectColor(TColor v) {
  if (v == focusRectColor_) return;
  focusRectColor_ = v;
  if (hasFocus()) update();
}

void TAmbrelCheckBox::SetCaption(const QString& v) {
  if (v == caption_) return;
  caption_ = v;
  update();
}

void TAmbrelCheckBox::SetColor(TColor v) {
  if (color_.Set(v)) update();
}

void TAmbrelCheckBox::SetParentColor(bool v) {
  if (color_.SetParentColor(v)) update();
}

namespace {
TAmbrelCheckStates NextState(TAmbrelCheckStates s, bool allowSemiCheck) {
  switch (s) {
    case ocsChecked: return ocsUnChecked;
    case ocsSemiChecked: return ocsChecked;
    case ocsUnChecked: return allowSemiCheck ? ocsSemiChecked : ocsChecked;
  }
  return ocsUnChecked;
}
}  // namespace

void TAmbrelCheckBox::Toggle() {
  SetCheckState(NextState(checkState_, allowSemiCheck_));
}

void TAmbrelCheckBox::Click() {
  Toggle();
  emit OnClick();
}

bool TAmbrelCheckBox::DialogChar(const QString& typed) {
  const QString accel = AccelOf(caption_);
  if (accel.isEmpty() || typed.compare(accel, Qt::CaseInsensitive) != 0) return false;
  if (!isEnabled() || !isVisible()) return false;
  setFocus(Qt::ShortcutFocusReason);
  if (hasFocus()) Click();
  return true;
}

const QImage* TAmbrelCheckBox::ShownBitmap() const {
  if (!useBitmaps_) return nullptr;
  const TAmbrelCheckBoxBitmaps& b = *bitmaps_;
  if (!isEnabled()) {
    switch (checkState_) {
      case ocsChecked: return &b.CheckedDisabledBmp();
      case ocsSemiChecked: return &b.SemiCheckedDisabledBmp();
      case ocsUnChecked: return &b.UnCheckedDisabledBmp();
    }
  }
  // While pressed the box shows the state the click will give.
  const TAmbrelCheckStates shown = Pressed() ? NextState(checkState_, allowSemiCheck_) : checkState_;
  switch (shown) {
    case ocsChecked: return &b.CheckedBmp();
    case ocsSemiChecked: return &b.SemiCheckedBmp();
    case ocsUnChecked: return &b.UnCheckedBmp();
  }
  return nullptr;
}

void TAmbrelCheckBox::setHot(bool v) {
  if (v == hot_) return;
  hot_ = v;
  if (mousePressed_) repaint();
  if (v)
    emit OnMouseEnter();
  else
    emit OnMouseLeave();
}

void TAmbrelCheckBox::watchWindowKeys() {
  QWidget* w = window();
  if (w == this) return;
  if (!w->findChild<CheckBoxKeyFilter*>(QStringLiteral("qx_checkboxkeys"), Qt::FindDirectChildrenOnly))
    new CheckBoxKeyFilter(w);
}

bool TAmbrelCheckBox::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::ParentChange:
    case QEvent::Show: watchWindowKeys(); break;
    case QEvent::PaletteChange:
    case QEvent::EnabledChange:
    case QEvent::FontChange: update(); break;
    default: break;
  }
  return QWidget::event(e);
}

void TAmbrelCheckBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect client = rect();
  p.fillRect(client, Q(Color()));
  drawBox(p);

  const QFontMetrics fm(font());
  const QSize extent = fm.size(Qt::TextSingleLine | Qt::TextShowMnemonic, caption_);
  if (width() > 18) {
    p.setFont(font());
    p.setPen(palette().color(foregroundRole()));
    p.drawText(QRect(18, 0, width() - 18, height()),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, caption_);
  }
  const int top = std::max(RoundHalfEven((height() - extent.height()) / 2.0) - 1, 0);
  const int bottom = std::min(top + extent.height() + 2, height());
  const int right = std::min(21 + extent.width(), width());
  DrawOutlineRect(&p, QRect(16, top, right - 16, bottom - top), Q(hasFocus() ? focusRectColor_ : Color()));
}

void TAmbrelCheckBox::drawBox(QPainter& p) {
  const QRect box(0, (height() - 13) / 2, 13, 13);
  if (useBitmaps_) {
    const QImage* shown = ShownBitmap();
    if (!shown || shown->isNull()) return;
    QImage img = CutTo(*shown, 13, 13);
    // The whole set shares the transparent colour of the checked picture.
    const QImage& key = bitmaps_->CheckedBmp();
    if (bitmaps_->Transparent() && !key.isNull()) img = WithoutColor(img, TransparentColorOf(key));
    p.drawImage(box.topLeft(), img);
    return;
  }
  const bool enabled = isEnabled();
  p.fillRect(0, 0, 14, height(), Q(Color()));
  DrawOutlineRect(&p, box, Q(enabled ? frameColor_ : clBtnShadow));
  const QRect inside = box.adjusted(1, 1, -1, -1);
  if (!enabled || (checkState_ == ocsSemiChecked && !Pressed()))
    p.fillRect(inside, PatternBrush(Color(), checkBoxColor_));
  else
    p.fillRect(inside, Q(Pressed() ? Color() : checkBoxColor_));
  if (checkState_ == ocsUnChecked) return;
  const TColor mark = checkState_ == ocsChecked ? checkMarkColor_ : clBtnShadow;
  const QRect m = inside.adjusted(1, 1, -1, -1);
  const int l = m.left(), t = m.top();
  CanvasLine(&p, {l + 1, t + 3}, {l + 1, t + 8}, mark);
  CanvasLine(&p, {l + 2, t + 3}, {l + 2, t + 8}, mark);
  CanvasLine(&p, {l + 2, t + 7}, {l + 8, t + 1}, mark);
  CanvasLine(&p, {l + 2, t + 6}, {l + 8, t}, mark);
}

void TAmbrelCheckBox::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
  setFocus(Qt::MouseFocusReason);
  mousePressed_ = true;
  hot_ = rect().contains(e->position().toPoint());
  repaint();
}

void TAmbrelCheckBox::mouseMoveEvent(QMouseEvent* e) {
  // While the button is held no enter or leave arrives; the edge is crossed here.
  if (mousePressed_) setHot(rect().contains(e->position().toPoint()));
  QWidget::mouseMoveEvent(e);
}

void TAmbrelCheckBox::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !mousePressed_) return QWidget::mouseReleaseEvent(e);
  mousePressed_ = false;
  if (rect().contains(e->position().toPoint()))
    Click();
  else
    repaint();
}

void TAmbrelCheckBox::enterEvent(QEnterEvent* e) {
  QWidget::enterEvent(e);
  setHot(true);
}

void TAmbrelCheckBox::leaveEvent(QEvent* e) {
  QWidget::leaveEvent(e);
  setHot(false);
}

void TAmbrelCheckBox::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Space:
      if (!e->isAutoRepeat()) {
        spacePressed_ = true;
        repaint();
      }
      return;
    case Qt::Key_Escape:
      spacePressed_ = false;
      repaint();
      e->ignore();  // still the dialog's key
      return;
    default: QWidget::keyPressEvent(e);
  }
}

void TAmbrelCheckBox::keyReleaseEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Space && !e->isAutoRepeat()) {
    if (spacePressed_) {
      spacePressed_ = false;
      Click();
    }
    return;
  }
  QWidget::keyReleaseEvent(e);
}

void TAmbrelCheckBox::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  update();
}

void TAmbrelCheckBox::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  update();
}

// --- TAmbrelProgress -------------------------------------------------------------------

TAmbrelProgress::TAmbrelProgress(QWidget* parent) : QWidget(parent) {
  resize(150, 18);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TAmbrelProgress::percentageFromPosition() {
  percentage_ = static_cast<int>(NearestRatio(static_cast<long long>(position_ - min_) * 100, max_ - min_));
}

void TAmbrelProgress::positionFromPercentage() {
  position_ = min_ + static_cast<int>(NearestRatio(static_cast<long long>(max_ - min_) * percentage_, 100));
}

void TAmbrelProgress::redraw() {
  repaint();
}

void TAmbrelProgress::SetMin(int v) {
  if (v == min_ || v >= max_ || v < 0) return;
  min_ = v;
  percentageFromPosition();
  redraw();
}

void TAmbrelProgress::SetMax(int v) {
  if (v == max_ || v <= min_ || v < 0) return;
  max_ = v;
  positionFromPercentage();
  redraw();
}

void TAmbrelProgress::SetPosition(int v) {
  v = std::clamp(v, min_, max_);
  if (v == position_) return;
  position_ = v;
  percentageFromPosition();
  redraw();
  emit OnPositionChange();
}

void TAmbrelProgress::SetPercentage(int v) {
  v = std::clamp(v, 0, 100);
  if (v == percentage_) return;
  percentage_ = v;
  positionFromPercentage();
  redraw();
  emit OnPositionChange();
}

void TAmbrelProgress::SetStep(int v) {
  v = std::clamp(v, 0, 100);
  if (v == step_) return;
  step_ = v;
  redraw();
}

void TAmbrelProgress::SetStyle(TAmbrelProgressStyle v) {
  if (v == style_) return;
  style_ = v;
  redraw();
}

void TAmbrelProgress::SetBorderStyle(TAmbrelBorderStyle v) {
  if (v == borderStyle_) return;
  borderStyle_ = v;
  positionFromPercentage();
  update();
}

void TAmbrelProgress::SetBevelWidth(int v) {
  if (v < 0 || v == bevelWidth_) return;
  bevelWidth_ = v;
  update();
}

void TAmbrelProgress::SetPositionColor(TColor v) {
  if (v == positionColor_) return;
  positionColor_ = v;
  redraw();
}

void TAmbrelProgress::SetColor(TColor v) {
  if (color_.Set(v)) update();
}

void TAmbrelProgress::SetParentColor(bool v) {
  if (color_.SetParentColor(v)) update();
}

void TAmbrelProgress::DrawBar(QPainter& p) {
  const int border = borderStyle_ == obsDouble ? 2 : borderStyle_ == obsNone ? 0 : 1;
  const QRect inner = rect().adjusted(border, border, -border, -border);
  const QColor back = Q(Color()), bar = Q(positionColor_);
  if (inner.width() > 0 && inner.height() > 0) {
    QPixmap bmp(inner.size());
    QPainter bp(&bmp);
    const int w = inner.width(), h = inner.height(), bw = bevelWidth_;
    if (style_ == opsClassic) {
      const int x = std::clamp(static_cast<int>(NearestRatio(static_cast<long long>(w) * percentage_, 100)), 0, w);
      bp.fillRect(x, 0, w - x, h, back);
      bp.fillRect(0, 0, x, h, bar);
      if (bw > 0) DrawFrame3D(&bp, QRect(0, 0, w, h), back, bw, back);
    } else {
      bp.fillRect(0, 0, w, h, back);
      const int s = step_;
      if (s > 0) {
        const int d = static_cast<int>(NearestRatio(w - 2 * (bw + s - 1), s));
        const int filled = static_cast<int>(NearestRatio(static_cast<long long>(s) * percentage_, 100));
        int rest = w - (s * d + 2 * (s - 1) + 2 * bw);
        // The left-over pixels are spread over the last blocks, one each.
        const int firstUneven = s - std::abs(rest) + 1;
        int x = bw;
        for (int k = 1; k <= s; ++k) {
          int blockWidth = d;
          if (k >= firstUneven && rest != 0) {
            blockWidth += rest > 0 ? 1 : -1;
            rest += rest > 0 ? -1 : 1;
          }
          const int right = std::min(x + blockWidth, w - bw);
          if (k <= filled && right > x) bp.fillRect(x, bw, right - x, h - 2 * bw, bar);
          x += blockWidth + 2;
        }
      }
    }
    bp.end();
    p.drawPixmap(inner.topLeft(), bmp);
  }
  switch (borderStyle_) {
    case obsNone: break;
    case obsSingle: DrawOutlineRect(&p, rect(), Q(clWindowFrame)); break;
    case obsSunken: DrawFrame3D(&p, rect(), Q(clBtnShadow), 1, Q(clBtnHighlight)); break;
    case obsDouble:
      DrawFrame3D(&p, rect(), Q(clBtnShadow), 1, Q(clBtnHighlight));
      DrawFrame3D(&p, rect().adjusted(1, 1, -1, -1), Q(clWindowFrame), 1, Q(clBtnShadow));
      break;
  }
}

void TAmbrelProgress::paintEvent(QPaintEvent*) {
  QPainter p(this);
  DrawBar(p);
}

void TAmbrelProgress::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit OnClick();
  QWidget::mouseReleaseEvent(e);
}

// --- TAmbrelItemTrackerBullet -------------------------------------------------------------

void TAmbrelItemTrackerBullet::SetBulletColor(TColor v) {
  if (v == color_) return;
  color_ = v;
  if (style_ != obsBitmap) tracker_->repaint();
}

void TAmbrelItemTrackerBullet::SetBulletPicture(const QImage& v) {
  picture_ = v;
  if (style_ == obsBitmap) tracker_->update();
}

void TAmbrelItemTrackerBullet::SetBulletStyle(TAmbrelBulletStyle v) {
  if (v == style_) return;
  style_ = v;
  tracker_->update();
}

void TAmbrelItemTrackerBullet::SetBulletSize(int v) {
  if (v == size_) return;
  size_ = v;
  tracker_->update();
}

void TAmbrelItemTrackerBullet::SetBulletTransParent(bool v) {
  if (v == transparent_) return;
  transparent_ = v;
  if (style_ == obsBitmap) tracker_->update();
}

// --- TAmbrelItemTracker ------------------------------------------------------------------

TAmbrelItemTracker::TAmbrelItemTracker(QWidget* parent)
    : QWidget(parent),
      activeFontColor_(QColorToColor(palette().color(foregroundRole()))),
      activeFontStyle_(FontStylesOf(font()) | fsBold),
      bullet_(std::make_unique<TAmbrelItemTrackerBullet>(this)) {
  resize(180, 72);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

TAmbrelItemTracker::~TAmbrelItemTracker() = default;

void TAmbrelItemTracker::SetItems(const QStringList& v) {
  items_ = v;
  if (itemIndex_ > items_.size() - 1) SetItemIndex(static_cast<int>(items_.size()) - 1);
  doAutoSize();
  update();
  emit OnItemsChange();
}

void TAmbrelItemTracker::SetItemIndex(int v) {
  v = std::clamp(v, -1, static_cast<int>(items_.size()) - 1);
  if (v == itemIndex_) return;
  itemIndex_ = v;
  update();
  emit OnItemIndexChange();
}

void TAmbrelItemTracker::SetItemHeight(int v) {
  if (v == itemHeight_ || integralHeight_) return;
  itemHeight_ = v;
  doAutoSize();
  update();
}

int TAmbrelItemTracker::integralItemHeight() const {
  return QFontMetrics(font()).size(Qt::TextSingleLine, QStringLiteral(u"\u00C2\u00FE")).height() + 2;
}

void TAmbrelItemTracker::SetIntegralHeight(bool v) {
  if (v == integralHeight_) return;
  integralHeight_ = v;
  if (v) {
    itemHeight_ = integralItemHeight();
    doAutoSize();
  }
  update();
}

void TAmbrelItemTracker::SetIndent(int v) {
  if (v < 0 || v == indent_) return;
  indent_ = v;
  update();
}

void TAmbrelItemTracker::SetAutoSize(bool v) {
  if (v == autoSize_) return;
  autoSize_ = v;
  doAutoSize();
}

void TAmbrelItemTracker::SetActiveFontColor(TColor v) {
  if (v == activeFontColor_) return;
  activeFontColor_ = v;
  update();
}

void TAmbrelItemTracker::SetActiveFontStyle(TFontStyles v) {
  if (v == activeFontStyle_) return;
  activeFontStyle_ = v;
  update();
}

void TAmbrelItemTracker::SetColor(TColor v) {
  if (color_.Set(v)) update();
}

void TAmbrelItemTracker::SetParentColor(bool v) {
  if (color_.SetParentColor(v)) update();
}

void TAmbrelItemTracker::doAutoSize() {
  if (!autoSize_ || sizing_) return;
  const int h = items_.isEmpty() ? itemHeight_ : static_cast<int>(items_.size()) * itemHeight_;
  if (h == height()) return;
  sizing_ = true;
  resize(width(), h);
  sizing_ = false;
}

bool TAmbrelItemTracker::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::FontChange:
      if (integralHeight_) {
        itemHeight_ = integralItemHeight();
        doAutoSize();
      }
      update();
      break;
    case QEvent::PaletteChange: update(); break;
    default: break;
  }
  return QWidget::event(e);
}

void TAmbrelItemTracker::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  doAutoSize();
}

void TAmbrelItemTracker::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit OnClick();
  QWidget::mouseReleaseEvent(e);
}

void TAmbrelItemTracker::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QColor back = Q(Color());
  const int textLeft = bullet_->BulletSize() + indent_;
  p.fillRect(0, 0, textLeft, height(), back);
  if (itemIndex_ >= 0) drawBullet(p);
  p.fillRect(textLeft, 0, width() - textLeft, height(), back);
  for (int i = 0; i < items_.size(); ++i) drawText(p, i, false);
  if (itemIndex_ >= 0) drawText(p, itemIndex_, true);
}

void TAmbrelItemTracker::drawBullet(QPainter& p) {
  const TAmbrelItemTrackerBullet& b = *bullet_;
  const int size = std::min(b.BulletSize(), itemHeight_);
  const int top = itemHeight_ * itemIndex_ + (itemHeight_ - size) / 2;
  const QColor color = Q(b.BulletColor());
  switch (b.BulletStyle()) {
    case obsNull: break;
    case obsSquare: p.fillRect(0, top, size, size, color); break;
    case obsRound:
      p.setPen(color);
      p.setBrush(color);
      p.drawEllipse(QRect(0, top, size - 1, size - 1));
      break;
    case obsPointer:
    case obsTrapezoid: {
      // Rows grow by one pixel to the middle and shrink again: a triangle
      // pointing right from x = m, with its mirror image for the diamond.
      const int m = RoundHalfEven(size / 2.0);
      int count = 0;
      for (int i = 0; i < size; ++i) {
        p.fillRect(m, top + i, count, 1, color);
        if (b.BulletStyle() == obsTrapezoid) p.fillRect(m - count, top + i, count, 1, color);
        count += i <= (size - 1) / 2 ? 1 : -1;
      }
      break;
    }
    case obsBitmap: {
      if (b.BulletPicture().isNull()) break;
      QImage img = CutTo(b.BulletPicture(), size, size);
      if (b.BulletTransParent()) img = WithoutColor(img, TransparentColorOf(img));
      const int bs = b.BulletSize();
      p.drawImage((bs - img.width()) / 2, top + (bs - img.height()) / 2, img);
      break;
    }
  }
}

void TAmbrelItemTracker::drawText(QPainter& p, int index, bool active) {
  const int textLeft = bullet_->BulletSize() + indent_;
  const int w = std::max(width() - textLeft, 0), h = std::max(itemHeight_, 0);
  if (w == 0 || h == 0) return;
  QPixmap bmp(w, h);
  bmp.fill(Q(Color()));
  QFont f = font();
  QColor color = palette().color(foregroundRole());
  if (active) {
    ApplyFontStyles(f, activeFontStyle_);
    color = Q(activeFontColor_);
  }
  {
    QPainter bp(&bmp);
    bp.setFont(f);
    bp.setPen(color);
    const QString text = QFontMetrics(f).elidedText(items_.at(index), Qt::ElideRight, w);
    bp.drawText(QRect(0, 0, w, h), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
  }
  p.drawPixmap(textLeft, index * itemHeight_, bmp);
}

}  // namespace qx
