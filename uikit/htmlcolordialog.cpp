/*
 * Runs a colour dialog for a component that keeps the chosen colour and the captions and creates
 * its window on first use. Palette clicks and picked screen colours go through ShowColor to the
 * three sliders; SyncFromSliders then carries the slider values to the swatch and the hex fields.
 * The swatch therefore holds the colour that Execute takes over on OK. The screen picker is a
 * separate full-screen form that shows a picture of the screen and reads the pixel under the
 * mouse. It can run while the dialog is open, which is why the dialog has a modal loop of its own.
 */
#include "uikit/htmlcolordialog.h"

#include <QApplication>
#include <QEventLoop>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

#include "foundation/gui/ambrelbutton.h"
#include "foundation/gui/winutils.h"
#include "foundation/qtstring.h"
#include "foundation/uiservices.h"
#include "uikit/colorcontrols.h"
#include "uikit/mac/maccursors.h"
#include "uikit/mac/macdraw.h"
#include "uikit/possaver.h"
#include "uikit/rgbcontrols.h"

namespace qx {

namespace {

QColor Q(TColor c) {
  return ColorToQColor(c);
}

// Two upper-case digits with a leading zero: 10 gives "0A", 255 gives "FF".
QString HexByte(int v) {
  return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper();
}

QString HexText(TColor c) {
  return ToQString(ColorToHexText(c));
}

// Pending messages run twice, so that windows hidden or shown just now are
// painted before the next step.
void ProcessPendingTwice() {
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
}

// Puts the two centres on each other. On an available area of 1920 by 1040 at the origin, a window
// of 530 by 310 moves to (959 - 264, 519 - 154) = (695, 365).
void CentreOnScreen(QWidget* w) {
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    w->move(screen->availableGeometry().center() - w->rect().center());
}

// One source for all pickers, created on first use. While it is empty the real screen is grabbed.
TOColorSelectForm::TScreenSource& ScreenSource() {
  static TOColorSelectForm::TScreenSource source;
  return source;
}

QImage GrabScreen(QScreen* screen) {
  if (!screen) return QImage();
  return screen->grabWindow(0).toImage();
}

}  // namespace

// --- TColorSwatch ------------------------------------------------------------------------------

TColorSwatch::TColorSwatch(QWidget* parent) : QWidget(parent) {
  // The paint event fills the whole widget, so Qt need not erase it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TColorSwatch::SetColor(TColor v) {
  if (v == color_) return;
  color_ = v;
  update();
}

void TColorSwatch::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Q(color_));
  DrawFrame3D(&p, rect(), Q(clBtnShadow), 1, Q(clBtnHighlight));
}

// --- modal run ---------------------------------------------------------------------------------

int RunModalWindow(QDialog* window) {
  if (!window) return 0;
  // The window may be deleted while the loop runs. The guard is null then and the answer is 0, as
  // for a null window.
  QPointer<QDialog> guard(window);
  window->setResult(0);
  window->setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  QObject::connect(window, &QDialog::finished, &loop, &QEventLoop::quit);
  // Without this the loop would not end for a window deleted before it finished.
  QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
  window->show();
  loop.exec(QEventLoop::DialogExec);
  return guard ? guard->result() : 0;
}

// --- TOColorSelectForm -------------------------------------------------------------------------

TOColorSelectForm::TScreenSource TOColorSelectForm::SetScreenSource(TScreenSource source) {
  TScreenSource old = std::move(ScreenSource());
  ScreenSource() = std::move(source);
  return old;
}

QImage TOColorSelectForm::TakeScreenPicture(QScreen* screen) {
  const TScreenSource& source = ScreenSource();
  return source ? source(screen) : GrabScreen(screen);
}

TOColorSelectForm::TOColorSelectForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setWindowTitle(QStringLiteral("^Get Color^"));
  setFont(QFont(QStringLiteral("Tahoma"), 8));
  setCursor(MacCursor(crColorPicker));
  // The form shows the picture of the screen, never a background of its own.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setWindowState(Qt::WindowMaximized);

  auto* panel = new QFrame(this);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setAutoFillBackground(true);
  panel->resize(213, 41);
  // The children would otherwise take over the form's picker cursor.
  panel->setCursor(Qt::ArrowCursor);
  // Stays hidden until the first resize has told where the right edge is.
  panel->hide();
  colPalettePanel_ = panel;
  // Inside the bevel and the border of 2.
  constexpr int in = 3;
  selectedColorPanel_ = new TColorSwatch(panel);
  selectedColorPanel_->setGeometry(in, in, 38, panel->height() - 2 * in);
  selColorCapLabel_ = new QLabel(QStringLiteral("^Selected Color^:"), panel);
  selColorCapLabel_->setGeometry(in + 38 + 4, in, 120, 15);
  selColorLabel_ = new QLabel(panel);
  selColorLabel_->setGeometry(in + 38 + 4, in + 17, 120, 15);
  auto speedButton = [panel](int x, QStyle::StandardPixmap icon, const QString& hint) {
    auto* b = new QToolButton(panel);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setIcon(panel->style()->standardIcon(icon));
    b->setToolTip(hint);
    b->setGeometry(x, in, 18, 18);
    return b;
  };
  // The buttons are counted back from the right: 213 - 3 - 36 - 2 = 172 for this one and 213 - 3 -
  // 18 = 192 for the next, with 2 pixels between them.
  okSpeedButton_ = speedButton(panel->width() - in - 2 * 18 - 2, QStyle::SP_DialogApplyButton, "^Accept^");
  closePaletteButton_ = speedButton(panel->width() - in - 18, QStyle::SP_DialogCancelButton, "^Cancel^");
  connect(okSpeedButton_, &QToolButton::clicked, this, [this] { done(mrOk); });
  connect(closePaletteButton_, &QToolButton::clicked, this, [this] { done(mrCancel); });
}

void TOColorSelectForm::showEvent(QShowEvent* e) {
  // Taken before the form covers the screen.
  QScreen* s = screen();
  shot_ = TakeScreenPicture(s);
  if (s) {
    const QRect g = s->geometry();
    // On a scaled screen the picture can have more pixels than the geometry, say 3840 by 2160 for
    // 1920 by 1080. Scaling it down lets CanvasColorAt use a screen point as a pixel position.
    if (!shot_.isNull() && shot_.size() != g.size()) shot_ = shot_.scaled(g.size());
    shotOrigin_ = g.topLeft();
  }
  QDialog::showEvent(e);
}

// Goes through global coordinates, since neither the form nor the screen need start at 0: global x
// 2000 on a screen starting at 1920 is column 80 of the picture. Points outside the picture, or
// any point when there is none, give the button face that paintEvent puts there.
TColor TOColorSelectForm::CanvasColorAt(QPoint p) const {
  const QPoint at = mapToGlobal(p) - shotOrigin_;
  if (shot_.valid(at)) return QColorToColor(QColor(shot_.pixel(at)));
  return ColorToRGB(clBtnFace);
}

void TOColorSelectForm::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Q(clBtnFace));
  // Shifts the picture by the form's own position, so that the picture's origin falls on the
  // screen's origin.
  if (!shot_.isNull()) p.drawImage(shotOrigin_ - mapToGlobal(QPoint(0, 0)), shot_);
}

void TOColorSelectForm::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  // Top right corner with one pixel left free: on a form 1920 wide the panel goes to 1920 - 213 -
  // 1 = 1706.
  colPalettePanel_->move(width() - colPalettePanel_->width() - 1, 0);
  colPalettePanel_->show();
}

void TOColorSelectForm::takeColorAt(QPoint p) {
  const TColor c = CanvasColorAt(p);
  selectedColorPanel_->SetColor(c);
  selColorLabel_->setText(HexText(c));
}

void TOColorSelectForm::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QDialog::mousePressEvent(e);
  // From here to the release the colour follows the mouse. The release takes a last colour but
  // does not close the form, so the user can try again until a button of the panel is pressed.
  tracking_ = true;
  takeColorAt(e->position().toPoint());
}

void TOColorSelectForm::mouseMoveEvent(QMouseEvent* e) {
  if (tracking_) takeColorAt(e->position().toPoint());
  QDialog::mouseMoveEvent(e);
}

void TOColorSelectForm::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !tracking_) return QDialog::mouseReleaseEvent(e);
  takeColorAt(e->position().toPoint());
  tracking_ = false;
}

// --- TAmbrelHTMLColorForm ----------------------------------------------------------------------

TAmbrelHTMLColorForm::TAmbrelHTMLColorForm(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  // The fixed height is the sum of the parts: 270 for the client, 2 for the separator and 38 for
  // the button row.
  setFixedSize(530, 310);
  auto* client = new QWidget(this);
  client->setGeometry(0, 0, 530, 270);
  auto* separator = new QFrame(this);
  separator->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  separator->setGeometry(0, 270, 530, 2);
  auto* bottom = new QWidget(this);
  bottom->setGeometry(0, 272, 530, 38);

  palette_ = new TAmbrelColorPalette(client);
  palette_->move(12, 12);
  palette_->SetBoxSize(16);
  palette_->SetBoxType(cbtNew);
  palette_->SetParentColor(false);
  palette_->SetSelectedColor(0);

  auto edit = [client](int y) {
    auto* e = new QLineEdit(client);
    // The fields only show the values; the colour is changed by the sliders, the palette or the
    // picker.
    e->setReadOnly(true);
    e->setGeometry(303, y, 134, 21);
    return e;
  };
  auto label = [client](int x, int y, int w, QWidget* buddy) {
    auto* l = new QLabel(client);
    l->setGeometry(x, y, w, 17);
    if (buddy) l->setBuddy(buddy);
    return l;
  };
  redEdit_ = edit(15);
  greenEdit_ = edit(41);
  blueEdit_ = edit(67);
  rgbEdit_ = edit(93);
  redLabel_ = label(254, 19, 42, redEdit_);
  greenLabel_ = label(254, 45, 42, greenEdit_);
  blueLabel_ = label(254, 71, 42, blueEdit_);
  rgbLabel_ = label(254, 97, 42, rgbEdit_);
  QFont bold(QStringLiteral("MS Sans Serif"));
  bold.setPixelSize(11);
  bold.setBold(true);
  bold.setUnderline(true);
  rgbLabel_->setFont(bold);
  QPalette highlight = rgbLabel_->palette();
  highlight.setColor(QPalette::WindowText, Q(clHighlight));
  rgbLabel_->setPalette(highlight);

  swatch_ = new TColorSwatch(client);
  swatch_->setGeometry(448, 15, 66, 140);
  swatch_->SetColor(0x00FFFFFF);

  pickerButton_ = new QToolButton(client);
  pickerButton_->setGeometry(412, 130, 25, 25);
  pickerButton_->setFocusPolicy(Qt::NoFocus);
  // The pipette of the picker cursor serves as the glyph.
  pickerButton_->setIcon(QIcon(MacCursor(crColorPicker).pixmap().copy(0, 0, 18, 18)));

  scaleLabel_ = label(254, 150, 64, nullptr);

  auto slider = [client, this](int y, TAmbrelRGBType type) {
    auto* s = new TAmbrelRGBControl(client);
    s->setGeometry(254, y, TAmbrelRGBControl::kWidth, 23);
    s->SetRGBType(type);
    s->SetDrawBorder(true);
    s->SetRGBValue(0);
    s->SetSelectedColor(0);
    // Connected after the starting values are set: SyncFromSliders reads all three sliders, and
    // the first is made before the others exist.
    connect(s, &TAmbrelRGBControl::OnRGBChange, this, &TAmbrelHTMLColorForm::SyncFromSliders);
    return s;
  };
  blue_ = slider(170, rgbtBlue);
  green_ = slider(200, rgbtGreen);
  red_ = slider(230, rgbtRed);

  okButton_ = new TAmbrelButton(bottom);
  okButton_->setGeometry(354, 6, 76, 23);
  okButton_->SetDefault(true);
  okButton_->SetModalResult(mrOk);
  cancelButton_ = new TAmbrelButton(bottom);
  cancelButton_->setGeometry(436, 6, 76, 23);
  cancelButton_->SetModalResult(mrCancel);

  // The palette's colour goes to the sliders as an RGB value: a system colour
  // would otherwise be split into meaningless channels.
  auto fromPalette = [this] { ShowColor(ColorToRGB(palette_->SelectedColor())); };
  connect(palette_, &TAmbrelColorPalette::OnColorBoxClick, this, fromPalette);
  connect(palette_, &TAmbrelColorPalette::OnSelectedColorChange, this, fromPalette);

  posSaver_ = new TEPosSaver(this);
  // Fills the hex fields for the first time, now that the sliders, fields and swatch are all
  // there.
  SyncFromSliders();
}

// Expects a plain RGB value, so callers pass system colours through ColorToRGB. Each slider gets
// the whole colour, and the sync reads one channel back from each.
void TAmbrelHTMLColorForm::ShowColor(TColor color) {
  red_->SetSelectedColor(color);
  green_->SetSelectedColor(color);
  blue_->SetSelectedColor(color);
  SyncFromSliders();
}

// The sliders decide here: 255, 128 and 0 give FF, 80 and 00 in the fields, and the swatch takes
// the joined colour before its text is read for the last field.
void TAmbrelHTMLColorForm::SyncFromSliders() {
  const int r = red_->RGBValue(), g = green_->RGBValue(), b = blue_->RGBValue();
  swatch_->SetColor(RGB(r, g, b));
  redEdit_->setText(HexByte(r));
  greenEdit_->setText(HexByte(g));
  blueEdit_->setText(HexByte(b));
  rgbEdit_->setText(HexText(swatch_->Color()));
}

// OK, Cancel and the close box all end here, so this is the one place to save the position. It is
// saved before QDialog::done hides the window.
void TAmbrelHTMLColorForm::done(int result) {
  posSaver_->SavePosition();
  QDialog::done(result);
}

// --- TAmbrelHTMLColorDialog --------------------------------------------------------------------

TAmbrelHTMLColorDialog::TAmbrelHTMLColorDialog(QObject* owner) : QObject(owner) {}

TAmbrelHTMLColorDialog::~TAmbrelHTMLColorDialog() {
  // Both windows are created without a parent, so nothing else would delete them. Deleting a null
  // pointer does nothing.
  delete picker_.data();
  delete window_;
}

void TAmbrelHTMLColorDialog::createWindow() {
  if (window_) return;
  window_ = new TAmbrelHTMLColorForm;
  TEPosSaver* saver = window_->PosSaver();
  // The names are read when the saver asks, not now, so names set after the window was created
  // still count. The same function answers for loading and saving.
  saver->OnLoad = [this](TEPosSaver* s) {
    s->SetIniName(posIniName_);
    s->SetIniSection(posIniSection_);
  };
  saver->OnSave = saver->OnLoad;
  // With no stored position the window starts in the middle of the primary screen.
  saver->OnSectionNotFound = [this](TEPosSaver*) { CentreOnScreen(window_); };
  saver->Loaded();
  connect(window_->PickerButton(), &QToolButton::clicked, this, &TAmbrelHTMLColorDialog::PickFromScreen);
  applyTexts();
}

void TAmbrelHTMLColorDialog::applyTexts() {
  window_->setWindowTitle(caption_);
  window_->OKButton()->SetCaption(okCaption_);
  window_->CancelButton()->SetCaption(cancelCaption_);
  window_->RedLabel()->setText(redLabelCaption_);
  window_->GreenLabel()->setText(greenLabelCaption_);
  window_->BlueLabel()->setText(blueLabelCaption_);
  window_->RGBLabel()->setText(rgbLabelCaption_);
  window_->ScaleLabel()->setText(scaleLabelCaption_);
}

// Stores the text through the reference to the caller's field. A visible window shows it at once;
// a hidden one gets it from refresh at the next Execute.
void TAmbrelHTMLColorDialog::textChanged(QString& field, const QString& v) {
  if (v == field) return;
  field = v;
  if (window_ && window_->isVisible()) applyTexts();
}

void TAmbrelHTMLColorDialog::SetCaption(const QString& v) {
  textChanged(caption_, v);
}
void TAmbrelHTMLColorDialog::SetOKCaption(const QString& v) {
  textChanged(okCaption_, v);
}
void TAmbrelHTMLColorDialog::SetCancelCaption(const QString& v) {
  textChanged(cancelCaption_, v);
}
void TAmbrelHTMLColorDialog::SetRedLabelCaption(const QString& v) {
  textChanged(redLabelCaption_, v);
}
void TAmbrelHTMLColorDialog::SetGreenLabelCaption(const QString& v) {
  textChanged(greenLabelCaption_, v);
}
void TAmbrelHTMLColorDialog::SetBlueLabelCaption(const QString& v) {
  textChanged(blueLabelCaption_, v);
}
void TAmbrelHTMLColorDialog::SetRGBLabelCaption(const QString& v) {
  textChanged(rgbLabelCaption_, v);
}
void TAmbrelHTMLColorDialog::SetScaleLabelCaption(const QString& v) {
  textChanged(scaleLabelCaption_, v);
}
void TAmbrelHTMLColorDialog::SetSelectedLabelCaption(const QString& v) {
  selectedLabelCaption_ = v;
}

void TAmbrelHTMLColorDialog::refresh() {
  // Every text, not only the caption: texts set while the window was hidden show too.
  applyTexts();
  window_->Palette()->SetSelectedColor(color_);
  // Set directly as well, so the sliders do not depend on the palette sending its change signal.
  window_->ShowColor(ColorToRGB(color_));
  window_->RedEdit()->setFocus();
}

void TAmbrelHTMLColorDialog::SetColor(TColor v) {
  if (v == color_) return;
  color_ = v;
  // Before the first Execute there is no window, and storing the colour is enough: Execute calls
  // refresh.
  if (!window_) return;
  if (window_->isVisible()) {
    // An open window gets the full refresh, which also moves the focus to the red field; a hidden
    // one only takes the colour.
    refresh();
  } else {
    window_->Palette()->SetSelectedColor(color_);
    window_->ShowColor(ColorToRGB(color_));
  }
}

bool TAmbrelHTMLColorDialog::Execute() {
  createWindow();
  refresh();
  // The screen picker sets Color while the window is open; Cancel takes that back.
  const TColor before = color_;
  const bool ok = RunModalWindow(window_) == mrOk;
  // Anything but mrOk counts as Cancel, including the close box and a window deleted while open.
  if (!ok) {
    SetColor(before);
    return false;
  }
  // The swatch holds a value joined from three channels, so a system colour comes back as plain
  // RGB even when the user changed nothing. Color is set before OnExecute, whose receivers can
  // read it.
  SetColor(window_->Swatch()->Color());
  emit OnExecute();
  return true;
}

void TAmbrelHTMLColorDialog::PickFromScreen() {
  // One picker at a time; a second request while it is open is ignored.
  if (picker_) return;
  auto* picker = new TOColorSelectForm;
  picker_ = picker;
  // Accepting without a click on the screen thus gives back the present colour.
  picker->SelectedColorPanel()->SetColor(color_);
  const bool hidden = window_ && window_->isVisible();
  if (hidden) window_->hide();
  // The dialog must be gone from the screen before the picker takes its picture in showEvent, or
  // it would be in that picture.
  ProcessPendingTwice();
  const int result = picker->exec();
  if (result == mrOk) {
    // Read while the picker still exists; it is deleted at the end.
    const TColor picked = picker->SelectedColorPanel()->Color();
    SetColor(picked);
    // Also when Color already was that colour while the sliders showed another.
    if (window_) window_->ShowColor(ColorToRGB(picked));
  }
  // Only a dialog that was hidden here is shown again, and only if it still exists after the
  // picker's loop.
  if (hidden && window_) window_->show();
  ProcessPendingTwice();
  // Deleting the form also clears picker_, which lets the next call through.
  delete picker;
}

}  // namespace qx
