/*
 * Implements a sized panel and a control that acts as a button, a picture or a line of text. The
 * attribute holder turns words into calls on its control, whose setters store the value, correct
 * the size where needed and ask for a repaint. Heights of buttons and texts follow the font
 * through SetBounds, and picture sizes follow the image through applyAutoSize. Painting reads the
 * stored state, and a paint event arriving inside another is put off until the first has finished.
 */
#include "elements/bandaction.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "elements/elementmap.h"
#include "elements/formstyle.h"
#include "elements/placeholderbitmaps.h"
#include "foundation/exceptions.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"

namespace qx {

QX_DECLARE_ELEMENT_CLASS(TEBandSim);
QX_DECLARE_ELEMENT_CLASS(TEAction);

// --- TEBandSim --------------------------------------------------------------------

TEBandSim::TEBandSim(QWidget* parent) : TECustomPanel(parent) {
  const QRect r = BoundsRect();
  SetBounds(r.x(), r.y(), 220, 60);
}

void TEBandSim::resizeEvent(QResizeEvent* e) {
  TECustomPanel::resizeEvent(e);
  update();
}

// --- TActionHTMLAttributes ------------------------------------------------------

TActionHTMLAttributes::TActionHTMLAttributes(TEAction* control)
    : control_(control), anchors_(std::make_unique<TEAnchors>(control)) {}

TActionHTMLAttributes::~TActionHTMLAttributes() = default;

QString TActionHTMLAttributes::Align() const {
  if (!control_) return QStringLiteral("center");
  switch (control_->TextAlignment()) {
    case 1: return QStringLiteral("right");
    case 2: return QStringLiteral("center");
    default: return QStringLiteral("left");
  }
}

void TActionHTMLAttributes::SetAlign(const QString& v) {
  if (!control_) return;
  const TAlignment a = AlignmentFromWord(v);
  control_->SetTextAlignment(a == taCenter ? 2 : a == taRightJustify ? 1 : 0);
}

TColor TActionHTMLAttributes::Bgcolor() const {
  return control_ ? control_->GetColor() : clWindow;
}

void TActionHTMLAttributes::SetBgcolor(TColor v) {
  if (control_) control_->SetColor(v);
}

QString TActionHTMLAttributes::Dock() const {
  return DockWordOf(control_);
}

void TActionHTMLAttributes::SetDock(const QString& v) {
  SetDockWord(control_, v);
}

QString TActionHTMLAttributes::Kind() const {
  if (!control_) return QStringLiteral("button");
  switch (control_->ActionType()) {
    case TEAction::tatImage: return QStringLiteral("image");
    case TEAction::tatText: return QStringLiteral("text");
    default: return QStringLiteral("button");
  }
}

void TActionHTMLAttributes::SetKind(const QString& v) {
  // The early test is case-sensitive, the matching below is not, so IMAGE selects the picture
  // kind. An unknown word leaves the kind as it is.
  if (!control_ || v == Kind()) return;
  const QString w = v.toLower();
  if (w == QLatin1String("button"))
    control_->SetActionType(TEAction::tatButton);
  else if (w == QLatin1String("image"))
    control_->SetActionType(TEAction::tatImage);
  else if (w == QLatin1String("text"))
    control_->SetActionType(TEAction::tatText);
}

QString TActionHTMLAttributes::Value() const {
  return control_ ? control_->Caption() : QString();
}

void TActionHTMLAttributes::SetValue(const QString& v) {
  if (control_) control_->SetCaption(v);
}

QString TActionHTMLAttributes::Source() const {
  return control_ ? control_->Source() : QString();
}

void TActionHTMLAttributes::SetSource(const QString& v) {
  if (control_) control_->SetSource(v);
}

void TActionHTMLAttributes::Assign(const TActionHTMLAttributes& source) {
  if (&source == this) return;
  id_ = source.id_;
  name_ = source.name_;
  anchors_->Assign(*source.anchors_);
}

// --- TEAction -------------------------------------------------------------------

TEAction::TEAction(QWidget* parent) : TECustomControl(parent) {
  SetColor(clBtnFace);
  SetParentColor(false);
  const QRect r = BoundsRect();
  SetBounds(r.x(), r.y(), 51, 23);
  attributes_ = std::make_unique<TActionHTMLAttributes>(this);
  ElementResourceBitmap("IMAGE_NOPICTURE");
}

TEAction::~TEAction() {
  BeginDestroy();
  // The holder has a plain pointer to this control, so it is released here, while the control's
  // own members still exist.
  attributes_.reset();
}

int TEAction::buttonHeight() const {
  // A single line is as high as the font whatever the caption (a blank for none).
  return FormLineBoxHeight(QFontMetrics(font()).height(), BorderWidth());
}

int TEAction::textHeight(int given) const {
  // With a window the given height is ignored and the font decides. Without one the given height
  // counts, or the current height when it is negative, but at least 9.
  if (HasWindow(this)) return FormLineBoxHeight(QFontMetrics(font()).height(), BorderWidth());
  const int h = given < 0 ? height() : given;
  return std::max(9, h);
}

// Buttons and texts override the caller's height once a window exists; pictures, and any kind
// during loading, take it unchanged. With a text height of 17 and a border of 2 the result is 17 +
// 2 * 2 = 21. A negative button height means the caller's value stays.
void TEAction::SetBounds(int left, int top, int width, int height) {
  if (!IsLoading() && HasWindow(this)) {
    if (actionType_ == tatButton) {
      const int h = buttonHeight();
      height = h < 0 ? height : h;
    } else if (actionType_ == tatText) {
      // The text height holds the border once; the rule adds it again.
      height = std::max(9, textHeight(height)) + 2 * BorderWidth();
    }
  }
  TECustomControl::SetBounds(left, top, width, height);
}

void TEAction::SetBorderWidth(int value) {
  TECustomControl::SetBorderWidth(value);
  reapplyBounds();
}

// Sends the present bounds through the height rule again. Repeating this does not make the control
// grow, because with a window the height is worked out from font and border and not from the
// previous height.
void TEAction::reapplyBounds() {
  if (!HasWindow(this)) return;
  const QRect r = BoundsRect();
  SetBounds(r.x(), r.y(), r.width(), r.height());
}

void TEAction::SetActionType(TEActionType value) {
  if (value == actionType_) return;
  actionType_ = value;
  // A button is drawn without the flat look, but the wish is kept and comes into force when the
  // kind becomes image or text.
  TECustomControl::SetShowFlat(value == tatButton ? false : requestedFlat_);
  if (value != tatImage) reapplyBounds();
  if (value == tatImage) applyAutoSize();
  update();
}

void TEAction::SetShowFlat(bool value) {
  if (value == GetShowFlat()) return;
  requestedFlat_ = value;
  TECustomControl::SetShowFlat(actionType_ == tatButton ? false : value);
}

void TEAction::SetSelected(bool value) {
  if (value == selected_) return;
  selected_ = value;
  update();
}

void TEAction::SetTextAlignment(int value) {
  if (value == textAlignment_) return;
  textAlignment_ = value;
  update();
}

void TEAction::SetCaption(const QString& value) {
  if (value == caption_) return;
  caption_ = value;
  reapplyBounds();
  update();
}

void TEAction::SetPicture(const QImage& image) {
  picture_ = image;
  // For other kinds, or in the middle of a paint, the image is just stored. SetActionType applies
  // the automatic size later if the kind turns to image.
  if (actionType_ == tatImage && !painting_) {
    applyAutoSize();
    update();
  }
}

void TEAction::SetSource(const QString& fileName) {
  // Names differing in case alone count as the same file and are not read again; ReloadPicture
  // empties source_ to get past this test.
  if (fileName.compare(source_, Qt::CaseInsensitive) == 0) return;
  if (PictureFileExists(fileName)) {
    QImage image;
    if (LoadPictureFile(fileName, image)) {
      SetPicture(image);
      source_ = fileName;
      return;
    }
    // The former picture comes back; the new name is not kept.
    if (source_.isEmpty() || !PictureFileExists(source_)) return;
    if (!LoadPictureFile(source_, image))
      throw EFileOpenError("Cannot open file \"" + ToDisplayPath(FromQString(source_)) + "\".");
    SetPicture(image);
    return;
  }
  // A missing file is no error: the name is remembered and the picture becomes empty, so an image
  // control paints the replacement sign.
  source_ = fileName;
  SetPicture(QImage());
}

void TEAction::ReloadPicture() {
  const QString kept = source_;
  source_.clear();
  try {
    SetSource(kept);
  } catch (...) {
    source_ = kept;
    throw;
  }
  // SetSource can return without taking the name, when the file exists but does not load, so the
  // name is put back here as well as after an exception.
  source_ = kept;
}

void TEAction::SetAutoSize(bool value) {
  if (value == autoSize_) return;
  autoSize_ = value;
  if (autoSize_) applyAutoSize();
}

bool TEAction::CanAutoSize(int& width, int& height) const {
  if (actionType_ == tatImage && picture_.width() > 0 && picture_.height() > 0) {
    const TAlign a = Align();
    // A docked control keeps the side its dock decides: a 64 x 48 picture with alLeft sets the
    // width to 64 and leaves the height. Client alignment changes neither.
    if (a == alNone || a == alLeft || a == alRight) width = picture_.width();
    if (a == alNone || a == alTop || a == alBottom) height = picture_.height();
  }
  return true;
}

void TEAction::applyAutoSize() {
  if (!autoSize_ || actionType_ != tatImage || picture_.isNull()) return;
  // With bounds of 54 x 26, a client area of 50 x 22 and a 64 x 48 picture, an undocked control
  // becomes 68 x 52.
  const QRect c = ClientRect();
  int w = c.width(), h = c.height();
  if (!CanAutoSize(w, h)) return;
  const QRect r = BoundsRect();
  // The client area takes the offered size; the frame around it stays.
  SetBounds(r.x(), r.y(), r.width() - c.width() + w, r.height() - c.height() + h);
}

void TEAction::FitToPicture(bool limit) {
  if (actionType_ != tatImage || picture_.isNull() || picture_.width() <= 0 || picture_.height() <= 0) return;
  const bool kept = autoSize_;
  try {
    // SetAutoSize ignores an equal value, so it is switched off and on again to force a fit.
    SetAutoSize(false);
    SetAutoSize(true);
    // The cap applies if automatic sizing was off before. Each side is cut separately, so a 640 x
    // 300 picture gives bounds of 400 x 300.
    if (limit && !kept) {
      const QRect r = BoundsRect();
      SetBounds(r.x(), r.y(), std::min(picture_.width(), 400), std::min(picture_.height(), 400));
    }
  } catch (...) {
    SetAutoSize(kept);
    throw;
  }
  SetAutoSize(kept);
}

void TEAction::paintEvent(QPaintEvent* e) {
  // A repaint that arrives while painting would recurse, so it is noted and turned into one
  // update() afterwards.
  if (painting_) {
    repaintRequested_ = true;
    return;
  }
  painting_ = true;
  try {
    TECustomControl::paintEvent(e);
  } catch (...) {
    // Without this reset, later paint events would return early for good.
    painting_ = false;
    throw;
  }
  painting_ = false;
  if (repaintRequested_) {
    repaintRequested_ = false;
    update();
  }
}

void TEAction::Paint(QPainter& painter) {
  const QRect client = ClientRect().translated(ClientOrigin());
  if (IsDestroying() || client.isEmpty()) return;
  painter.setFont(font());
  TColor fontColor = ControlFontColor(this);
  switch (actionType_) {
    case tatButton: {
      if (fontColor == clNone) fontColor = clBtnText;
      FillRect(painter, client, clBtnFace);
      QRect tr = client;
      // An odd client height gives up one row before centring: 23 rows become 22, and the
      // two-pixel inset leaves 18 for the text.
      if (client.height() % 2 == 1) tr.setBottom(tr.bottom() - 1);
      tr.adjust(2, 2, -2, -2);
      if (!tr.isEmpty()) {
        const QFontMetrics fm(font());
        const QString text = GetDisplayText();
        const int tw = fm.horizontalAdvance(text), th = fm.height();
        DrawLineText(painter, tr, text, tw <= tr.width() ? tpCenter : tpLeft, th <= tr.height(), fontColor);
      }
      QRect fr = client;
      Frame3D(painter, fr, clBtnHighlight, cl3DDkShadow);
      Frame3D(painter, fr, clBtnFace, clBtnShadow);
      break;
    }
    case tatImage: {
      FillRect(painter, client, clWindow);
      if (!picture_.isNull() && picture_.width() > 0 && picture_.height() > 0) {
        painter.drawImage(client, picture_);
      } else {
        const QImage& sign = ElementResourceBitmap("IMAGE_NOPICTURE");
        if (!sign.isNull()) {
          const int x = client.x() + (client.width() - sign.width()) / 2;
          const int y = client.y() + (client.height() - sign.height()) / 2;
          painter.drawImage(x, y, sign);
          QRect fr(x - 1, y - 1, sign.width() + 2, sign.height() + 2);
          Frame3D(painter, fr, clBtnFace, cl3DDkShadow);
        }
      }
      break;
    }
    case tatText: {
      if (fontColor == clNone) fontColor = clWindowText;
      FillRect(painter, client, GetColor());
      const int place = textAlignment_ == 1 ? tpRight : textAlignment_ == 2 ? tpCenter : tpLeft;
      DrawLineText(painter, client, GetDisplayText(), place, true, fontColor);
      break;
    }
  }
}

void TEAction::changeEvent(QEvent* e) {
  TECustomControl::changeEvent(e);
  if (e->type() == QEvent::FontChange) {
    // A new font changes the line height that SetBounds enforces.
    reapplyBounds();
    update();
  } else if (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange) {
    update();
  }
}

void TEAction::enterEvent(QEnterEvent* e) {
  TECustomControl::enterEvent(e);
  if (OnMouseEnter) OnMouseEnter(this);
}

void TEAction::leaveEvent(QEvent* e) {
  TECustomControl::leaveEvent(e);
  if (OnMouseLeave) OnMouseLeave(this);
}

void TEAction::mousePressEvent(QMouseEvent* e) {
  TECustomControl::mousePressEvent(e);
  if (e->button() == Qt::LeftButton) {
    leftPressed_ = true;
    update();
  }
}

void TEAction::mouseReleaseEvent(QMouseEvent* e) {
  TECustomControl::mouseReleaseEvent(e);
  if (leftPressed_) {
    leftPressed_ = false;
    update();
  }
}

}  // namespace qx
