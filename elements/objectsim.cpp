/*
 * Draws two kinds of form element: an object shown as a centred icon, and a file input shown as an
 * edit field with a button. In the file input, sizes follow from fonts: the control font gives the
 * field and the overall height, the button font and caption give the button width. A new caption
 * or button font measures the button again and then resizes the control through SetBounds, which
 * may replace the requested height. Paint reuses the stored button width and the same field
 * rectangle.
 */
#include "elements/objectsim.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <cmath>

#include "elements/elementmap.h"
#include "elements/formcontrolrules.h"
#include "elements/placeholderbitmaps.h"

namespace qx {

QX_DECLARE_ELEMENT_CLASS(TEObjectSim);
QX_DECLARE_ELEMENT_CLASS(TEAppletSim);
QX_DECLARE_ELEMENT_CLASS(TEFileInput);

// --- object -------------------------------------------------------------------------------

TEObjectSim::TEObjectSim(QWidget* parent) : TECustomControl(parent) {
  const QRect r = BoundsRect();
  SetBounds(r.x(), r.y(), 102, 102);
  ElementResourceBitmap("QX_ACTIVEX_ICON");
}

void TEObjectSim::Paint(QPainter& painter) {
  TECustomControl::Paint(painter);
  const QRect client = ClientRect().translated(ClientOrigin());
  const QImage& icon = ElementResourceBitmap("QX_ACTIVEX_ICON");
  if (icon.isNull()) return;
  // The clip keeps an icon larger than the control inside the client area; save and restore keep
  // that clip from affecting later drawing.
  painter.save();
  painter.setClipRect(client);
  painter.drawImage(client.x() + (client.width() - icon.width()) / 2,
                    client.y() + (client.height() - icon.height()) / 2, icon);
  painter.restore();
}

void TEObjectSim::resizeEvent(QResizeEvent* e) {
  TECustomControl::resizeEvent(e);
  update();
}

// --- file input holder --------------------------------------------------------------------

TEFileboxHTMLAttributes::TEFileboxHTMLAttributes(TEFileInput* control)
    : control_(control), anchors_(std::make_unique<TEAnchors>(control)) {}

TEFileboxHTMLAttributes::~TEFileboxHTMLAttributes() = default;

QString TEFileboxHTMLAttributes::Value() const {
  return control_ ? control_->Text() : QString();
}
void TEFileboxHTMLAttributes::SetValue(const QString& v) {
  if (control_) control_->SetText(v);
}
bool TEFileboxHTMLAttributes::ReadOnly() const {
  return control_ && control_->ReadOnly();
}
void TEFileboxHTMLAttributes::SetReadOnly(bool v) {
  if (control_) control_->SetReadOnly(v);
}
bool TEFileboxHTMLAttributes::Disabled() const {
  // Qt also reports a child as disabled while its parent is, so this can be true without
  // SetDisabled(true).
  return control_ && !control_->isEnabled();
}
void TEFileboxHTMLAttributes::SetDisabled(bool v) {
  if (control_) control_->setEnabled(!v);
}
TColor TEFileboxHTMLAttributes::BgColor() const {
  return control_ ? control_->GetColor() : clWindow;
}
void TEFileboxHTMLAttributes::SetBgColor(TColor v) {
  if (control_) control_->SetColor(v);
}
QString TEFileboxHTMLAttributes::Dock() const {
  return DockWordOf(control_);
}
void TEFileboxHTMLAttributes::SetDock(const QString& v) {
  SetDockWord(control_, v);
}

void TEFileboxHTMLAttributes::Assign(const TEFileboxHTMLAttributes& source) {
  if (&source == this) return;
  SetDisabled(source.Disabled());
  SetId(source.Id());
  SetName(source.Name());
  SetReadOnly(source.ReadOnly());
  SetSource(source.Source());
  SetTabIndex(source.TabIndex());
  SetValue(source.Value());
}

// --- file input ---------------------------------------------------------------------------

TEFileInput::TEFileInput(QWidget* parent) : TECustomControl(parent) {
  computeButtonWidth();
  const QRect r = BoundsRect();
  SetBounds(r.x(), r.y(), 250, 26);
  attributes_ = std::make_unique<TEFileboxHTMLAttributes>(this);
}

TEFileInput::~TEFileInput() {
  BeginDestroy();
  attributes_.reset();
}

void TEFileInput::SetText(const QString& v) {
  // Read-only also blocks changes made by code, including SetValue on the holder, which comes
  // through here.
  if (readOnly_) return;
  text_ = v;
  update();
}

QFont TEFileInput::ButtonFont() const {
  QFont f = font();
  f.setFamily(buttonFontName_);
  return f;
}

int TEFileInput::LineBoxHeight() const {
  return FormLineBoxHeight(FontCellHeight(font()), BorderWidth());
}

int TEFileInput::EditHeight() const {
  return FormEditHeight(font(), true, BorderWidth());
}

// Leaves room for 15 letters O plus fixed edges; with an 8-pixel O the letters take 120 pixels.
// The field sits at the bottom of the line box: line height 26 and edit height 22 put it at y = 4.
QRect TEFileInput::FieldRect() const {
  const int charWidth = std::max(QFontMetrics(font()).horizontalAdvance(QLatin1Char('O')), 1);
  const int width = 6 * kSystemBorderHeight + 15 * charWidth + 1;
  const int edit = EditHeight(), line = LineBoxHeight();
  return QRect(0, line > edit ? line - edit : 0, width, edit);
}

// Side padding is about a quarter of the caption width, but at least kSystemDialogFrame. A caption
// 51 pixels wide gives (51 - 3) / 4 - 1 = 11; if that is above the minimum, the button is 49 + 2 *
// (11 + kSystemEdgeWidth) wide. An empty caption takes the font's widest character plus 1.
void TEFileInput::computeButtonWidth() {
  const QFontMetrics fm(ButtonFont());
  if (btnCaption_.isEmpty()) {
    buttonWidth_ = fm.maxWidth() + 1;
    return;
  }
  const int w = fm.horizontalAdvance(btnCaption_);
  const int d = std::max(static_cast<int>(std::lround((w - 3) / 4.0)) - 1, kSystemDialogFrame);
  buttonWidth_ = w - 2 + 2 * (d + kSystemEdgeWidth);
}

void TEFileInput::fitToButton() {
  const QRect r = BoundsRect();
  // The 2 is the gap between field and button, since Paint sets the button against the right edge.
  SetBounds(r.x(), r.y(), FieldRect().width() + 2 + buttonWidth_, r.height());
}

void TEFileInput::SetBtnCaption(const QString& v) {
  btnCaption_ = v;
  computeButtonWidth();
  fitToButton();
  update();
}

void TEFileInput::SetButtonFontName(const QString& v) {
  if (v == buttonFontName_) return;
  buttonFontName_ = v;
  computeButtonWidth();
  fitToButton();
  update();
}

void TEFileInput::SetBounds(int left, int top, int width, int height) {
  // When this holds, the requested height is dropped: line box 26, edit height 22 and border width
  // 1 give max(26, 22 + 2 - 2) = 26. sizing_ lets a call nested in the base call through with its
  // own values.
  if (HasWindow(this) && !IsLoading() && !sizing_) {
    sizing_ = true;
    height = std::max(LineBoxHeight(), EditHeight() + 2 * BorderWidth() - 2);
    TECustomControl::SetBounds(left, top, width, height);
    sizing_ = false;
    update();
    return;
  }
  TECustomControl::SetBounds(left, top, width, height);
}

void TEFileInput::changeEvent(QEvent* e) {
  TECustomControl::changeEvent(e);
  if (e->type() == QEvent::FontChange) {
    computeButtonWidth();
    const QRect r = BoundsRect();
    SetBounds(r.x(), r.y(), r.width(), r.height());
  }
}

void TEFileInput::showEvent(QShowEvent* e) {
  TECustomControl::showEvent(e);
  // SetBounds takes a height as given while HasWindow is false; running it again on show lets the
  // computed height apply.
  const QRect r = BoundsRect();
  SetBounds(r.x(), r.y(), r.width(), r.height());
}

void TEFileInput::Paint(QPainter& painter) {
  const QRect client = ClientRect().translated(ClientOrigin());
  if (client.isEmpty()) return;
  FillRect(painter, client, parentWidget() ? ParentColorOf(this, GetColor()) : GetColor());
  QRect field = FieldRect().translated(client.topLeft());
  FillRect(painter, QRect(client.topLeft(), QSize(field.width() + buttonWidth_ + 2, field.height())), GetColor());
  FillRect(painter, field, clWindow);
  QRect edge = field;
  Frame3D(painter, edge, clBtnShadow, clBtnHighlight);
  Frame3D(painter, edge, cl3DDkShadow, clBtnFace);
  if (buttonWidth_ > 0 && field.height() > 0) {
    QImage button(buttonWidth_, field.height(), QImage::Format_RGB32);
    button.fill(PaintColor(clBtnFace));
    {
      // The inner block ends this painter before the finished image is drawn onto the control.
      QPainter bp(&button);
      QFont f = ButtonFont();
      f.setBold(false);
      f.setItalic(false);
      f.setUnderline(false);
      f.setStrikeOut(false);
      bp.setFont(f);
      DrawLineText(bp, button.rect(), btnCaption_, tpCenter, true, clBtnText);
      QRect ring = button.rect();
      Frame3D(bp, ring, clBtnHighlight, cl3DDkShadow);
      Frame3D(bp, ring, clBtnFace, clBtnShadow);
      Frame3D(bp, ring, clBtnFace, clBtnFace);
    }
    painter.drawImage(client.x() + client.width() - buttonWidth_, field.y(), button);
  }
}

}  // namespace qx
