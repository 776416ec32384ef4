#include "elements/custominput.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include "elements/customcontrol.h"
#include "elements/designholder.h"
#include "foundation/gui/winutils.h"
#include "foundation/qtstring.h"

namespace qx {

namespace {
// One painter guard per input family.
bool g_inInputFrame = false;
bool g_inMultiInputFrame = false;

// The two-line sunken edge of the class library's edit controls.
void DrawSunkenEdge(QPainter& p, const QRect& r) {
  if (r.width() < 4 || r.height() < 4) return;
  const QRect o = r.adjusted(0, 0, -1, -1);
  const QRect i = o.adjusted(1, 1, -1, -1);
  auto edge = [&](const QRect& rc, const QColor& tl, const QColor& br) {
    p.setPen(tl);
    p.drawLine(rc.topLeft(), rc.topRight());
    p.drawLine(rc.topLeft(), rc.bottomLeft());
    p.setPen(br);
    p.drawLine(rc.bottomLeft(), rc.bottomRight());
    p.drawLine(rc.topRight(), rc.bottomRight());
  };
  edge(o, ColorToQColor(clBtnShadow), ColorToQColor(clBtnHighlight));
  edge(i, ColorToQColor(cl3DDkShadow), ColorToQColor(cl3DLight));
}

void FillRing(QPainter& p, const QRect& outer, const QRect& inner, const QColor& c) {
  QPainterPath ring;
  ring.addRect(outer);
  QPainterPath in;
  in.addRect(inner);
  p.fillPath(ring.subtracted(in), c);
}

void ParentRecheck(QWidget* self) {
  if (auto* c = qobject_cast<TECustomControl*>(self->parentWidget()))
    c->SetAlert(c->CheckOverlaps());
  else if (auto* h = qobject_cast<TCustomDesignHolder*>(self->parentWidget()))
    h->CheckOverlaps();
}

bool ListedStateOf(TElementFamily& f, QWidget* self, bool& inAlertList) {
  if (f.IsLoading() || f.IsDestroying() || f.IsUpdating()) return true;
  bool v = f.IsInParentAlertList();
  bool ancestorChecking = false;
  for (QWidget* a = self->parentWidget(); a; a = a->parentWidget()) {
    if (auto* c = qobject_cast<TECustomControl*>(a)) {
      if (c->IsChecking()) ancestorChecking = true;
    } else if (auto* h = qobject_cast<TCustomDesignHolder*>(a)) {
      if (h->IsAlertCheckRunning()) ancestorChecking = true;
      break;
    }
  }
  if (!ancestorChecking)
    if (auto* c = qobject_cast<TECustomControl*>(self->parentWidget())) {
      bool over = v;
      if (c->OverrideChildListedState(self, over)) v = over;
    }
  const bool differs = v != inAlertList;
  inAlertList = v;
  if (differs) {
    f.RedrawFrame();
    return true;
  }
  return false;
}
}  // namespace

std::string NormalizeLineBreaks(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      out += "\r\n";
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      out += "\r\n";
    } else {
      out += c;
    }
  }
  return out;
}

struct TInputFrameRules {
  template <class Input>
  static void SetAlert(Input& in, bool value) {
    if (value && !in.f_.CanAlert) return;
    if (value == in.f_.Alert) return;
    in.f_.Alert = value;
    in.PaintBorderFrame();
  }

  template <class Input>
  static void SetCanAlert(Input& in, bool value) {
    in.f_.CanAlert = value;
    if (!value) in.f_.Alert = false;
    if (!in.IsLoading()) ParentRecheck(&in);
  }

  template <class Input>
  static void SetShowFlat(Input& in, bool value) {
    if (value == in.f_.Flat) return;
    in.f_.Flat = value;
    in.updateMargins();
    in.FlatChanged();
    if (in.f_.BorderWidth == 0 && !in.IsLoading() && !in.IsUpdating()) {
      if (in.Align() != alNone || in.Anchors() == 0) in.SetAnchors(DefaultAnchorsOf(in.Align()));
      RequestParentAlign(&in);
    }
    in.update();
  }

  template <class Input>
  static void SetBorderWidth(Input& in, int value) {
    if (value < 0) value = 0;
    if (value == in.f_.BorderWidth) return;
    in.f_.BorderWidth = value;
    in.updateMargins();
    in.update();
  }

  template <class Input>
  static void EndDesignUpdate(Input& in) {
    if (in.updating_ > 0) --in.updating_;
    if (!in.UpdateListedState()) in.update();
  }
};

// --- single-line input ------------------------------------------------------------------

TECustomInput::TECustomInput(QWidget* parent) : QLineEdit(parent), TElementFamily(this) {
  setFrame(false);
  f_.Flat = true;
  f_.ShowFocus = true;
  SetColor(clWhite);
  setGeometry(x(), y(), 121, 21);
  f_.SavedBounds = BoundsRect();
  updateMargins();
}

TECustomInput::~TECustomInput() {
  BeginDestroy();
}

void TECustomInput::SetAlert(bool value) {
  TInputFrameRules::SetAlert(*this, value);
}

void TECustomInput::SetCanAlert(bool value) {
  TInputFrameRules::SetCanAlert(*this, value);
}

void TECustomInput::SetShowFlat(bool value) {
  TInputFrameRules::SetShowFlat(*this, value);
}

void TECustomInput::SetBorderWidth(int value) {
  TInputFrameRules::SetBorderWidth(*this, value);
}

bool TECustomInput::UpdateListedState() {
  return ListedStateOf(*this, this, f_.InAlertList);
}

void TECustomInput::SetBounds(int left, int top, int width, int height) {
  StandardSetBounds(left, top, width, height);
}

void TECustomInput::EndDesignUpdate() {
  TInputFrameRules::EndDesignUpdate(*this);
}

void TECustomInput::SetColor(TColor v) {
  color_ = v;
  parentColor_ = false;
  QPalette p = palette();
  p.setColor(QPalette::Base, ColorToQColor(v));
  p.setColor(QPalette::Window, ColorToQColor(v));
  setPalette(p);
  update();
}

void TECustomInput::SetParentColor(bool v) {
  parentColor_ = v;
  if (v) SetColor(parentBackColor_), parentColor_ = true;
}

void TECustomInput::SetAlignment(TAlignment v) {
  if (v == alignment_) return;
  alignment_ = v;
  setAlignment(v == taRightJustify ? Qt::AlignRight : v == taCenter ? Qt::AlignHCenter : Qt::AlignLeft);
  updateMargins();
}

void TECustomInput::SetLeftIndent(int v) {
  leftIndent_ = v;
  updateMargins();
}

void TECustomInput::SetRightIndent(int v) {
  rightIndent_ = v;
  updateMargins();
}

QPair<int, int> TECustomInput::EditMargins() const {
  switch (alignment_) {
    case taRightJustify: return {0, leftIndent_ + rightIndent_};
    case taCenter: return {leftIndent_, leftIndent_ + rightIndent_};
    default: return {leftIndent_, rightIndent_};
  }
}

void TECustomInput::updateMargins() {
  // The frame and the border sit over the edit's own margins.
  const int frame = (f_.Flat ? 1 : 2) + f_.BorderWidth;
  const auto m = EditMargins();
  setTextMargins(frame + m.first, frame, frame + m.second, frame);
}

std::string TECustomInput::Text() const {
  return NormalizeLineBreaks(FromQString(text()));
}
void TECustomInput::SetText(const std::string& t) {
  setText(ToQString(NormalizeLineBreaks(t)));
}

bool TECustomInput::CanResize(int& width, int& height) {
  if (!BoundsLocksSuspended()) {
    const std::uint8_t df = f_.DesignFlags;
    if ((df & dfSizeLocked) || ((df & dfWidthLocked) && (df & dfHeightLocked))) return false;
    if (df & dfHeightLocked) height = this->height();
    if (df & dfWidthLocked) width = this->width();
  }
  height = AdjustResizeHeight(height);
  return true;
}

void TECustomInput::DrawBorderFrame(QPainter& p) {
  TPaintGuard guard(g_inInputFrame);
  if (!guard.Active() || IsDestroying()) return;
  const int frame = (f_.Flat ? 1 : 2) + f_.BorderWidth;
  const QRect window = rect();
  const QRect client = window.adjusted(frame, frame, -frame, -frame);
  if (client != window) {
    if (!SkipsBorderFill()) FillRing(p, window, client, ColorToQColor(color_));
    if (HasBorderDecoration()) {
      PaintBorderDecoration(p, 0);
      PaintBorderDecoration2(p, 1);
    }
  }
  const bool focused = !IsDesigning() && f_.ShowFocus && (hasFocus() || f_.MouseInside);
  TFrameLook look = ComputeFrameLook(*this, focused, ShowsFlatFrame(), true);
  const bool alert = f_.Alert && f_.CanAlert;
  const QRect fr = FrameRect(window);
  if (f_.Flat) {
    look.Draw = alert || f_.GroupActive || focused || f_.BorderWidth > 0 || ShowsFlatFrame();
    DrawElementFrame(p, fr, look, color_);
  } else {
    if (DrawsSunkenEdge()) DrawSunkenEdge(p, fr);
    look.Draw = alert || f_.GroupActive || focused || f_.BorderWidth > 0;
    DrawElementFrame(p, fr, look, color_);
  }
}

void TECustomInput::paintEvent(QPaintEvent* e) {
  QLineEdit::paintEvent(e);
  QPainter p(this);
  DrawBorderFrame(p);
}

void TECustomInput::resizeEvent(QResizeEvent* e) {
  QLineEdit::resizeEvent(e);
  if (IsDestroying()) return;
  if (!UpdateListedState()) update();
  if (OnResize) OnResize(this);
}

void TECustomInput::moveEvent(QMoveEvent* e) {
  QLineEdit::moveEvent(e);
  if (!IsDestroying() && !UpdateListedState()) update();
}

void TECustomInput::enterEvent(QEnterEvent* e) {
  QLineEdit::enterEvent(e);
  if (!QApplication::activeWindow()) return;
  f_.MouseInside = true;
  if (f_.ShowFocus) PaintBorderFrame();
}

void TECustomInput::leaveEvent(QEvent* e) {
  QLineEdit::leaveEvent(e);
  f_.MouseInside = false;
  if (f_.ShowFocus) PaintBorderFrame();
}

void TECustomInput::focusInEvent(QFocusEvent* e) {
  QLineEdit::focusInEvent(e);
  PaintBorderFrame();
  if (OnEnter) OnEnter(this);
}

void TECustomInput::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  PaintBorderFrame();
  if (OnExit) OnExit(this);
}

void TECustomInput::changeEvent(QEvent* e) {
  QLineEdit::changeEvent(e);
  if (e->type() == QEvent::ParentChange) {
    QWidget* p = parentWidget();
    TColor c = color_;
    if (auto* f = AsElementFamily(p))
      c = f->GetColor();
    else if (auto* h = qobject_cast<TCustomDesignHolder*>(p))
      c = h->GetColor();
    SetParentBackColor(c);
    PaintBorderFrame();
  } else if (e->type() == QEvent::FontChange) {
    update();
  }
}

bool TECustomInput::event(QEvent* e) {
  return QLineEdit::event(e);
}

// --- multi-line input -------------------------------------------------------------------

TECustomMultiInput::TECustomMultiInput(QWidget* parent) : QPlainTextEdit(parent), TElementFamily(this) {
  setFrameStyle(QFrame::NoFrame);
  f_.Flat = false;
  f_.ShowFocus = true;
  SetColor(clWhite);
  setGeometry(x(), y(), 185, 89);
  f_.SavedBounds = BoundsRect();
  updateMargins();
}

TECustomMultiInput::~TECustomMultiInput() {
  BeginDestroy();
}

void TECustomMultiInput::SetAlert(bool value) {
  TInputFrameRules::SetAlert(*this, value);
}

void TECustomMultiInput::SetCanAlert(bool value) {
  TInputFrameRules::SetCanAlert(*this, value);
}

void TECustomMultiInput::SetShowFlat(bool value) {
  TInputFrameRules::SetShowFlat(*this, value);
}

void TECustomMultiInput::SetBorderWidth(int value) {
  TInputFrameRules::SetBorderWidth(*this, value);
}

bool TECustomMultiInput::UpdateListedState() {
  return ListedStateOf(*this, this, f_.InAlertList);
}

void TECustomMultiInput::SetBounds(int left, int top, int width, int height) {
  StandardSetBounds(left, top, width, height);
}

void TECustomMultiInput::EndDesignUpdate() {
  TInputFrameRules::EndDesignUpdate(*this);
}

void TECustomMultiInput::SetColor(TColor v) {
  color_ = v;
  // Qt recolours without recreating the edit: selection and caret stay as they are.
  applyColor();
  PaintBorderFrame();
}

void TECustomMultiInput::applyColor() {
  QPalette p = palette();
  p.setColor(QPalette::Base, ColorToQColor(color_));
  p.setColor(QPalette::Window, ColorToQColor(color_));
  setPalette(p);
}

void TECustomMultiInput::updateMargins() {
  const int frame = (f_.Flat ? 1 : 2) + f_.BorderWidth;
  setViewportMargins(frame, frame, frame, frame);
}

std::string TECustomMultiInput::Text() const {
  return NormalizeLineBreaks(FromQString(toPlainText()));
}

void TECustomMultiInput::SetText(const std::string& t) {
  std::string plain;
  plain.reserve(t.size());
  const std::string n = NormalizeLineBreaks(t);
  for (char c : n)
    if (c != '\r') plain += c;
  setPlainText(ToQString(plain));
}

bool TECustomMultiInput::CanResize(int& width, int& height) {
  if (BoundsLocksSuspended()) return true;
  const std::uint8_t df = f_.DesignFlags;
  if ((df & dfSizeLocked) || ((df & dfWidthLocked) && (df & dfHeightLocked))) return false;
  if (df & dfHeightLocked) height = this->height();
  if (df & dfWidthLocked) width = this->width();
  return true;
}

void TECustomMultiInput::DrawBorderFrame(QPainter& p) {
  TPaintGuard guard(g_inMultiInputFrame);
  if (!guard.Active() || IsDestroying()) return;
  const int frame = (f_.Flat ? 1 : 2) + f_.BorderWidth;
  const QRect window = rect();
  const QRect client = window.adjusted(frame, frame, -frame, -frame);
  FillRing(p, window, client, ColorToQColor(color_));
  const bool focused = !IsDesigning() && f_.ShowFocus && (hasFocus() || f_.MouseInside);
  TFrameLook look = ComputeFrameLook(*this, focused, true, true);
  const bool alert = f_.Alert && f_.CanAlert;
  if (f_.Flat) {
    look.Draw = true;
  } else {
    DrawSunkenEdge(p, window);
    look.Draw = f_.BorderWidth > 0 || alert || f_.GroupActive || focused;
  }
  DrawElementFrame(p, window, look, color_);
}

bool TECustomMultiInput::event(QEvent* e) {
  const bool r = QPlainTextEdit::event(e);
  if (e->type() == QEvent::Paint) {
    QPainter p(this);
    DrawBorderFrame(p);
  }
  return r;
}

void TECustomMultiInput::resizeEvent(QResizeEvent* e) {
  QPlainTextEdit::resizeEvent(e);
  if (IsDestroying()) return;
  if (!UpdateListedState()) update();
  if (OnResize) OnResize(this);
}

void TECustomMultiInput::moveEvent(QMoveEvent* e) {
  QPlainTextEdit::moveEvent(e);
  if (!IsDestroying() && !UpdateListedState()) update();
}

void TECustomMultiInput::enterEvent(QEnterEvent* e) {
  QPlainTextEdit::enterEvent(e);
  if (!QApplication::activeWindow()) return;
  f_.MouseInside = true;
  if (f_.ShowFocus) PaintBorderFrame();
}

void TECustomMultiInput::leaveEvent(QEvent* e) {
  QPlainTextEdit::leaveEvent(e);
  f_.MouseInside = false;
  if (f_.ShowFocus) PaintBorderFrame();
}

void TECustomMultiInput::focusInEvent(QFocusEvent* e) {
  QPlainTextEdit::focusInEvent(e);
  PaintBorderFrame();
  if (OnEnter) OnEnter(this);
}

void TECustomMultiInput::focusOutEvent(QFocusEvent* e) {
  QPlainTextEdit::focusOutEvent(e);
  PaintBorderFrame();
  if (OnExit) OnExit(this);
}

}  // namespace qx
