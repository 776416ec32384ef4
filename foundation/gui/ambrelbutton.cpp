#include "foundation/gui/ambrelbutton.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPainter>
#include <cmath>

#include "foundation/gui/winutils.h"

namespace qx {

int RoundHalfEven(double x) {
  return static_cast<int>(std::nearbyint(x));  // the default rounding mode rounds halves to even
}

void DrawFrame3D(QPainter* canvas, const QRect& rect, const QColor& topLeft, int width, const QColor& bottomRight) {
  if (!canvas) return;
  const int l = rect.x(), t = rect.y(), r = rect.x() + rect.width(), b = rect.y() + rect.height();
  for (int i = 0; i < width; ++i) {
    const int x0 = l + i, y0 = t + i, x1 = r - 1 - i, y1 = b - 1 - i;
    if (x1 < x0 || y1 < y0) break;
    // Left column and top row; the two far corners belong to the other colour.
    if (y1 > y0) canvas->fillRect(x0, y0, 1, y1 - y0, topLeft);
    if (x1 > x0) canvas->fillRect(x0, y0, x1 - x0, 1, topLeft);
    canvas->fillRect(x1, y0, 1, y1 - y0 + 1, bottomRight);
    canvas->fillRect(x0, y1, x1 - x0 + 1, 1, bottomRight);
  }
}

void DrawOutlineRect(QPainter* canvas, const QRect& rect, const QColor& color) {
  if (!canvas) return;
  DrawFrame3D(canvas, rect, color, 1, color);
}

void DrawFocusRect(QPainter* canvas, const QRect& r, const QColor& color) {
  if (!canvas) return;
  QPainter& p = *canvas;
  const int l = r.x(), t = r.y(), right = r.x() + r.width() - 1, bottom = r.y() + r.height() - 1;
  if (right < l || bottom < t) return;
  for (int x = l; x <= right; x += 2) {
    p.fillRect(x, t, 1, 1, color);
    if ((x - l + bottom - t) % 2 == 0) p.fillRect(x, bottom, 1, 1, color);
  }
  for (int y = t; y <= bottom; y += 2) {
    p.fillRect(l, y, 1, 1, color);
    if ((right - l + y - t) % 2 == 0) p.fillRect(right, y, 1, 1, color);
  }
}

namespace {

// One key filter per window hands the keys that no control took to the
// in-house buttons of the window, in child order, as dialog keys.
class DialogKeyFilter : public QObject {
public:
  explicit DialogKeyFilter(QWidget* window) : QObject(window) {
    setObjectName(QStringLiteral("qx_dialogkeys"));
    window->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::KeyPress || watched != parent()) return false;
    auto* key = static_cast<QKeyEvent*>(e);
    auto* window = static_cast<QWidget*>(watched);
    const QList<TAmbrelCustomButton*> buttons = window->findChildren<TAmbrelCustomButton*>();
    for (TAmbrelCustomButton* b : buttons)
      if (b->window() == window && b->DialogKey(key->key(), key->modifiers())) return true;
    const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!key->text().isEmpty() && key->text().at(0).isPrint() && mods == Qt::NoModifier)
      for (TAmbrelCustomButton* b : buttons)
        if (b->window() == window && b->DialogChar(key->text())) return true;
    return false;
  }
};

}  // namespace

// --- TAmbrelCustomButton -----------------------------------------------------------

TAmbrelCustomButton::TAmbrelCustomButton(QWidget* parent, TColor defaultFrameColor)
    : QPushButton(parent),
      defaultFrameColor_(defaultFrameColor),
      focusFontColor_(clHighlight),
      mouseEnterColor_(clWindow),
      mouseEnterFontColor_(clHighlight),
      color_(clWindow) {
  resize(92, 25);
  setFocusPolicy(Qt::StrongFocus);
  // The default role is ours, not the dialog's: it follows the focus rule below.
  setAutoDefault(false);
  setAttribute(Qt::WA_Hover);
  // The modal result reaches the form before any other click handler runs.
  connect(this, &QAbstractButton::clicked, this, &TAmbrelCustomButton::setModalResultOfForm);
  focusHook_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusChanged(now); });
  watchWindowKeys();
}

TAmbrelCustomButton::~TAmbrelCustomButton() {
  disconnect(focusHook_);
}

void TAmbrelCustomButton::SetCaption(const QString& v) {
  setText(v);
  update();
}

void TAmbrelCustomButton::SetDefault(bool v) {
  if (v == default_) return;
  default_ = v;
  if (v) ResetSiblingDefaults();
  update();
}

void TAmbrelCustomButton::SetFlat(bool v) {
  if (v == flat_) return;
  flat_ = v;
  update();
}

void TAmbrelCustomButton::SetFocusRect(bool v) {
  if (v == focusRect_) return;
  focusRect_ = v;
  if (hasFocus()) update();
}

void TAmbrelCustomButton::SetDefaultFrameColor(TColor v) {
  if (v == defaultFrameColor_) return;
  defaultFrameColor_ = v;
  update();
}

void TAmbrelCustomButton::SetFocusFontColor(TColor v) {
  if (v == focusFontColor_) return;
  focusFontColor_ = v;
  if (hasFocus()) update();
}

void TAmbrelCustomButton::SetMouseEnterColor(TColor v) {
  if (v == mouseEnterColor_) return;
  mouseEnterColor_ = v;
  update();
}

void TAmbrelCustomButton::SetMouseEnterFontColor(TColor v) {
  if (v == mouseEnterFontColor_) return;
  mouseEnterFontColor_ = v;
  if (mouseInside_) update();
}

TColor TAmbrelCustomButton::Color() const {
  return parentColor_ ? QColorToColor(palette().color(QPalette::Window)) : color_;
}

void TAmbrelCustomButton::SetColor(TColor v) {
  if (v == color_ && !parentColor_) return;
  color_ = v;
  parentColor_ = false;
  update();
}

void TAmbrelCustomButton::SetParentColor(bool v) {
  if (v == parentColor_) return;
  parentColor_ = v;
  update();
}

QString TAmbrelCustomButton::AccelChar() const {
  const QString caption = text();
  for (int i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != QLatin1Char('&')) continue;
    if (caption[i + 1] != QLatin1Char('&')) return caption.mid(i + 1, 1);
    ++i;  // "&&" is a plain ampersand
  }
  return QString();
}

bool TAmbrelCustomButton::DialogKey(int key, Qt::KeyboardModifiers modifiers) {
  if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) return false;
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  const bool escape = key == Qt::Key_Escape;
  if (!((enter && default_) || (escape && cancel_)) || !CanFocus()) return false;
  click();
  return true;
}

void TAmbrelCustomButton::setModalResultOfForm() {
  auto* form = qobject_cast<QDialog*>(window());
  if (!form) return;
  // A non-zero result ends a modal dialog; mrNone keeps it open.
  if (modalResult_ != 0 && form->isModal() && form->isVisible())
    form->done(modalResult_);
  else
    form->setResult(modalResult_);
}

void TAmbrelCustomButton::watchWindowKeys() {
  QWidget* w = window();
  if (w == this) return;
  if (!w->findChild<DialogKeyFilter*>(QStringLiteral("qx_dialogkeys"), Qt::FindDirectChildrenOnly))
    new DialogKeyFilter(w);
}

void TAmbrelCustomButton::focusChanged(QWidget* now) {
  // The form tells every control where the focus went; a push button taking it
  // becomes the default one instead of this.
  if (!now || now == this || now->window() != window()) return;
  if (YieldsDefaultTo(now)) SetDefault(false);
}

bool TAmbrelCustomButton::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::Shortcut:
      // The mnemonic (Alt and the accelerator letter): a click at once.
      if (CanFocus()) click();
      return true;
    case QEvent::ParentChange:
    case QEvent::Show: watchWindowKeys(); break;
    case QEvent::PaletteChange:
    case QEvent::EnabledChange:
    case QEvent::FontChange: update(); break;
    default: break;
  }
  return QPushButton::event(e);
}

void TAmbrelCustomButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  DrawButton(p);
}

void TAmbrelCustomButton::enterEvent(QEnterEvent* e) {
  QPushButton::enterEvent(e);
  mouseInside_ = true;
  update();
  emit OnMouseEnter();
}

void TAmbrelCustomButton::leaveEvent(QEvent* e) {
  QPushButton::leaveEvent(e);
  mouseInside_ = false;
  update();
  emit OnMouseLeave();
}

void TAmbrelCustomButton::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Space:
      if (!e->isAutoRepeat() || !spacePressed_) {
        spacePressed_ = true;
        update();
      }
      e->accept();
      return;
    case Qt::Key_Escape:
      spacePressed_ = false;
      update();
      e->ignore();  // still the cancel button's key
      return;
    default:
      // Enter and the rest go on to the form as dialog keys.
      QWidget::keyPressEvent(e);
  }
}

void TAmbrelCustomButton::keyReleaseEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Space && !e->isAutoRepeat()) {
    e->accept();
    if (spacePressed_) {
      spacePressed_ = false;
      update();
      click();
    }
    return;
  }
  QWidget::keyReleaseEvent(e);
}

void TAmbrelCustomButton::focusInEvent(QFocusEvent* e) {
  QPushButton::focusInEvent(e);
  SetDefault(true);
  update();
}

void TAmbrelCustomButton::focusOutEvent(QFocusEvent* e) {
  update();
  QPushButton::focusOutEvent(e);
}

// --- TAmbrelButton --------------------------------------------------------------

TAmbrelButton::TAmbrelButton(QWidget* parent) : TAmbrelCustomButton(parent, clWindowFrame), frameColor_(clBtnShadow) {}

void TAmbrelButton::SetFrameColor(TColor v) {
  if (v == frameColor_) return;
  frameColor_ = v;
  if (Flat()) update();
}

void TAmbrelButton::ResetSiblingDefaults() {
  QWidget* parent = parentWidget();
  if (!parent) return;
  for (QObject* child : parent->children()) {
    if (auto* same = qobject_cast<TAmbrelButton*>(child)) {
      if (same != this) same->SetDefault(false);
    } else if (auto* plain = qobject_cast<QPushButton*>(child); plain && !qobject_cast<TAmbrelCustomButton*>(child)) {
      plain->setDefault(false);
    }
  }
}

bool TAmbrelButton::YieldsDefaultTo(const QWidget* focused) const {
  // Standard push buttons and both in-house kinds.
  return qobject_cast<const QPushButton*>(focused) != nullptr;
}

void TAmbrelButton::mousePressEvent(QMouseEvent* e) {
  setFocus(Qt::MouseFocusReason);
  mousePressed_ = false;
  if (e->button() == Qt::LeftButton && e->buttons() == Qt::LeftButton && e->modifiers() == Qt::NoModifier) {
    mousePressed_ = true;
    update();
  }
  QPushButton::mousePressEvent(e);
}

void TAmbrelButton::mouseReleaseEvent(QMouseEvent* e) {
  const bool was = mousePressed_;
  mousePressed_ = false;
  if (was && e->button() == Qt::LeftButton) update();
  QPushButton::mouseReleaseEvent(e);
}

void TAmbrelButton::DrawButton(QPainter& p) {
  QRect r = rect();
  const bool hot = mouseInside_;
  const bool pressed = (mousePressed_ && hot) || spacePressed_;
  const bool focused = hasFocus();

  const QColor fill = ColorToQColor(hot || mousePressed_ ? MouseEnterColor() : Color());
  p.fillRect(r, fill);

  QColor fontColor = FontColor();
  if (!isEnabled())
    fontColor = ColorToQColor(clBtnShadow);
  else if (hot)
    fontColor = ColorToQColor(MouseEnterFontColor());
  else if (focused)
    fontColor = ColorToQColor(FocusFontColor());
  p.setFont(font());
  p.setPen(fontColor);

  const int flags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
  const QSize extent = fontMetrics().size(Qt::TextSingleLine | Qt::TextShowMnemonic, text());
  QRect textRect(r.topLeft(), extent);
  int dx = RoundHalfEven((r.width() - extent.width()) / 2.0);
  int dy = RoundHalfEven((r.height() - extent.height()) / 2.0);
  if (!Flat()) dy -= 1;
  if (pressed) ++dx, ++dy;
  textRect.translate(dx, dy);
  p.drawText(textRect, flags, text());

  if (Flat()) {
    DrawOutlineRect(&p, r, ColorToQColor(Default() || hot ? DefaultFrameColor() : FrameColor()));
  } else {
    if (Default()) {
      DrawOutlineRect(&p, r, ColorToQColor(DefaultFrameColor()));
      r.adjust(1, 1, -1, -1);
    }
    if (pressed) {
      DrawOutlineRect(&p, r, ColorToQColor(clBtnShadow));
    } else {
      DrawFrame3D(&p, r, ColorToQColor(clBtnHighlight), 1, ColorToQColor(cl3DDkShadow));
      r.adjust(1, 1, -1, -1);
      DrawFrame3D(&p, r, fill, 1, ColorToQColor(clBtnShadow));
    }
    r.adjust(1, 1, -1, -1);
    DrawFrame3D(&p, r, fill, 2, fill);
  }

  if (FocusRect() && focused) {
    const int in = Flat() ? 3 : 4;
    DrawFocusRect(&p, rect().adjusted(in, in, -in, -in), FontColor());
  }
}

}  // namespace qx
