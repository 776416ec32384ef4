/*
 * Builds the dialogs for inserting a table, editing a table's or selected cells' settings and
 * splitting a cell. The first three share a base with a preview pane beside the controls: a change
 * to a control runs a handler that builds a small table from the current values and renders it as
 * a text document. The insert form builds its table straight from the controls. The two property
 * forms are filled from a record and raise a flag per edited field, so that flagged fields left
 * alone read back as unchanged. Constructors create the controls, connect them, reset them and
 * then call Finish, which loads the saved position.
 */
#include "designer/tabledialogs.h"

#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTextEdit>
#include <algorithm>
#include <cmath>

#include "elements/tabindexdialog.h"
#include "foundation/colorutils.h"
#include "foundation/gui/ambrelbutton.h"
#include "foundation/gui/winutils.h"
#include "foundation/richdoc/richdocqt.h"
#include "foundation/settings.h"
#include "uikit/imagebox.h"
#include "uikit/mac/imagelist.h"
#include "uikit/mac/maccolorselector.h"
#include "uikit/mac/mactabset.h"
#include "uikit/possaver.h"

namespace qx {

namespace {

// One shared instance per form, made on demand by the accessor functions at the end. QPointer
// turns null when the form is deleted, so the next access makes a new one instead of returning a
// dangling pointer.
QPointer<TRV_InsertNewTableForm> g_insertTableForm;
QPointer<TRV_TableCellPropsForm> g_tablePropsForm;
QPointer<TRV_NewCellPropsForm> g_cellPropsForm;

// A box is 12 pixels larger than its picture both ways, which leaves 6 pixels on each side for the
// selection frame that MakeBoxes sets up (width 2, indent 3).
constexpr int kBoxWidth = 56, kBoxHeight = 46;
constexpr int kPictureWidth = 44, kPictureHeight = 34;
constexpr int kDialogHeight = 450;      // the insert and properties dialogs: 446 to 455
constexpr int kCellDialogHeight = 488;  // 484 to 493

// --- pictures ---------------------------------------------------------------------------------

// A 2 x 2 table whose outer frame and cells show border style Code (1 to 5).
QImage StylePicture(int code) {
  QImage img(kPictureWidth, kPictureHeight, QImage::Format_ARGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  QColor light(255, 255, 255), dark(128, 128, 128), flat(0, 0, 0), face(212, 208, 200);
  // The two colour styles only swap the light and dark shades for blues; the grey face behind the
  // cells stays the same.
  const bool coloured = code == bscLoweredColor || code == bscRaisedColor;
  if (coloured) {
    light = QColor(140, 190, 255);
    dark = QColor(0, 60, 160);
  }
  const bool raised = code == bscRaised || code == bscRaisedColor;
  // Light falls from the top left: a raised style has light top and left edges and dark bottom and
  // right ones, a lowered style the reverse, and flat uses black for all four.
  const QColor topLeft = code == bscFlat ? flat : raised ? light : dark;
  const QColor bottomRight = code == bscFlat ? flat : raised ? dark : light;
  // Draws w nested rectangles, each one pixel further in. The bottom and right lines come last, so
  // the bottom-left and top-right corner pixels take the br colour.
  auto bevel = [&p](QRect r, const QColor& tl, const QColor& br, int w) {
    for (int i = 0; i < w; ++i) {
      p.setPen(tl);
      p.drawLine(r.left() + i, r.top() + i, r.right() - i, r.top() + i);
      p.drawLine(r.left() + i, r.top() + i, r.left() + i, r.bottom() - i);
      p.setPen(br);
      p.drawLine(r.left() + i, r.bottom() - i, r.right() - i, r.bottom() - i);
      p.drawLine(r.right() - i, r.top() + i, r.right() - i, r.bottom() - i);
    }
  };
  const QRect outer(2, 2, kPictureWidth - 4, kPictureHeight - 4);
  p.fillRect(outer, code == bscFlat ? QColor(255, 255, 255) : face);
  bevel(outer, topLeft, bottomRight, 2);
  // The cells show the opposite bevel, as a sunken or raised grid does.
  const int cw = (outer.width() - 10) / 2, ch = (outer.height() - 10) / 2;
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) {
      // The outer frame is 40 x 30, so a cell is (40 - 10) / 2 = 15 wide and (30 - 10) / 2 = 10
      // high. Across that gives 4 + 15 + 2 + 15 + 4 = 40: the margin of 4 clears the two-pixel
      // bevel and 2 separates the cells.
      const QRect cell(outer.left() + 4 + c * (cw + 2), outer.top() + 4 + r * (ch + 2), cw, ch);
      p.fillRect(cell, Qt::white);
      // The same two colours in swapped places give the opposite bevel; for the flat style both
      // are black, so the cells get a plain outline.
      bevel(cell, bottomRight, topLeft, 1);
    }
  return img;
}

// A cell with three short lines of text at the top, middle or bottom (Code 1 to 3),
// or at the top in grey for the default (4).
QImage AlignPicture(int code) {
  QImage img(kPictureWidth, kPictureHeight, QImage::Format_ARGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  const QRect cell(3, 2, kPictureWidth - 6, kPictureHeight - 4);
  p.setPen(QColor(128, 128, 128));
  // drawRect paints one pixel beyond the rectangle's width and height, so the rectangle is shrunk
  // by one to keep the right and bottom edges inside the cell.
  p.drawRect(cell.adjusted(0, 0, -1, -1));
  const int lines = 3, step = 4;
  // Three lines of 2 pixels with gaps of 2 between them: 3 * 4 - 2 = 10, as the last line has no
  // gap after it.
  const int block = lines * step - 2;
  int top = cell.top() + 3;
  // The cell runs from row 2 to row 31, so the block starts at row 5 for top, 2 + (30 - 10) / 2 =
  // 12 for centre and 31 - 3 - 10 = 18 for bottom. The default code keeps the top position and is
  // told apart by its grey ink and the question mark.
  if (code == vacCenter) top = cell.top() + (cell.height() - block) / 2;
  if (code == vacBottom) top = cell.bottom() - 3 - block;
  const QColor ink = code == vacDefault ? QColor(150, 150, 150) : QColor(0, 0, 128);
  // The last line is 10 pixels shorter, 18 instead of 28, so that the block looks like the end of
  // a paragraph.
  for (int i = 0; i < lines; ++i)
    p.fillRect(QRect(cell.left() + 5, top + i * step, cell.width() - 10 - (i == lines - 1 ? 10 : 0), 2), ink);
  if (code == vacDefault) {
    p.setPen(QColor(0, 0, 0));
    QFont f = p.font();
    f.setPixelSize(9);
    p.setFont(f);
    p.drawText(cell.adjusted(0, 0, -3, -1), Qt::AlignRight | Qt::AlignBottom, QStringLiteral("?"));
  }
  return img;
}

// A square with its sides drawn thin and grey and side Side (0 left, 1 top, 2 right, 3 bottom) thick and black.
QImage BorderPicture(int side) {
  QImage img(20, 20, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  const QRect r(3, 3, 14, 14);
  p.fillRect(r, Qt::white);
  p.setPen(QPen(QColor(170, 170, 170), 1, Qt::DotLine));
  p.drawRect(r);
  // The order left, top, right, bottom is the side numbering that the cell dialog uses for its
  // buttons, names and change flags. Side indexes this array unchecked, so it must lie in 0 to 3.
  const QLine lines[] = {{r.left(), r.top(), r.left(), r.bottom()},
                         {r.left(), r.top(), r.right(), r.top()},
                         {r.right(), r.top(), r.right(), r.bottom()},
                         {r.left(), r.bottom(), r.right(), r.bottom()}};
  p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(lines[side]);
  return img;
}

// A cell split into three: by horizontal lines (0) or by vertical ones (1).
QImage SplitPicture(bool vertical) {
  QImage img(64, 48, QImage::Format_ARGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  const QRect r(4, 4, 55, 39);
  p.setPen(QPen(Qt::black, 2));
  p.drawRect(r);
  p.setPen(QPen(QColor(0, 0, 160), 1, Qt::DashLine));
  // Multiplying before dividing keeps the lines near the true thirds: with a width of 55 they lie
  // 18 and 36 pixels from the left edge, with a height of 39 they lie 13 and 26 pixels from the
  // top.
  for (int i = 1; i < 3; ++i) {
    if (vertical)
      p.drawLine(r.left() + i * r.width() / 3, r.top() + 2, r.left() + i * r.width() / 3, r.bottom() - 2);
    else
      p.drawLine(r.left() + 2, r.top() + i * r.height() / 3, r.right() - 2, r.top() + i * r.height() / 3);
  }
  return img;
}

// --- controls ---------------------------------------------------------------------------------

// A spin that takes any number typed and brings it into its range when the typing
// ends, so that 500 becomes the largest value rather than 50.
class TClampingSpin : public QSpinBox {
public:
  // Text that is still not acceptable after fixup goes to the nearest valid value instead of back
  // to the previous one.
  explicit TClampingSpin(QWidget* parent) : QSpinBox(parent) { setCorrectionMode(CorrectToNearestValue); }

protected:
  // Qt asks this after each keystroke and refuses a key whose result is Invalid. A number outside
  // the range is therefore reported as Intermediate, which lets it stand until the editing ends;
  // other text gets the normal judgement of QSpinBox.
  QValidator::State validate(QString& input, int& pos) const override {
    bool ok = false;
    const int v = input.trimmed().toInt(&ok);
    if (ok && (v < minimum() || v > maximum())) return QValidator::Intermediate;
    return QSpinBox::validate(input, pos);
  }
  // Called for text that is not acceptable when the editing ends. A number is clamped: with a
  // range of 1 to 100, "500" becomes "100" and "0" becomes "1". Text that is no number is left to
  // QSpinBox.
  void fixup(QString& input) const override {
    bool ok = false;
    const int v = input.trimmed().toInt(&ok);
    if (ok)
      input = QString::number(std::clamp(v, minimum(), maximum()));
    else
      QSpinBox::fixup(input);
  }
};

// A caption that selects and focuses its box.
class TBoxCaption : public QLabel {
public:
  TBoxCaption(const QString& text, TEImageBox* box, QWidget* parent) : QLabel(text, parent), box_(box) {
    // The buddy link makes the caption's Alt shortcut focus the box, and the box is set to select
    // itself on focus, so the shortcut selects it as well.
    setBuddy(box);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  }

protected:
  void mousePressEvent(QMouseEvent* e) override {
    QLabel::mousePressEvent(e);
    // A label does not pass mouse clicks on to its buddy, so the selection and the focus are both
    // set here.
    box_->SetSelected(true);
    box_->setFocus(Qt::MouseFocusReason);
  }

private:
  // Not owned. The box and the caption are children of the same parent, and the pointer is used
  // only while handling a click.
  TEImageBox* box_;
};

QLabel* Label(QWidget* parent, const QString& text, QWidget* buddy, int x, int y, int w = 110) {
  auto* label = new QLabel(text, parent);
  // The label is 16 high and the controls beside it are 22, so 3 pixels down centres it on them.
  // The buddy may be null, as it is for plain headings.
  label->setGeometry(x, y + 3, w, 16);
  if (buddy) label->setBuddy(buddy);
  return label;
}

QSpinBox* Spin(QWidget* parent, const char* name, int min, int max, int value, int x, int y, int w = 60) {
  auto* spin = new TClampingSpin(parent);
  spin->setObjectName(QString::fromLatin1(name));
  // The range has to come before the value, because setValue clamps to the range in force. A new
  // QSpinBox goes from 0 to 99, so the 100 used by the width controls would otherwise turn into
  // 99.
  spin->setRange(min, max);
  spin->setValue(value);
  spin->setGeometry(x, y, w, 22);
  return spin;
}

// A caption with a spin after it.
QSpinBox* LabeledSpin(QWidget* parent, const QString& caption, const char* name, int min, int max, int value, int x,
                      int y, int labelWidth = 100) {
  // The spin is made first because the label needs it as its buddy; it sits labelWidth to the
  // right of the caption.
  QSpinBox* spin = Spin(parent, name, min, max, value, x + labelWidth, y);
  Label(parent, caption, spin, x, y, labelWidth);
  return spin;
}

TmacColorSelector* LabeledColor(QWidget* parent, const QString& caption, const char* name, TColor noneColor,
                                bool withAuto, int x, int y, int labelWidth = 104) {
  // The selector starts without an OnChange handler; OnEdit attaches one later, once the other
  // controls exist.
  TmacColorSelector* s = TRVTableDialog::MakeColorSelector(parent, name, noneColor, withAuto);
  s->setGeometry(x + labelWidth, y, 112, 22);
  Label(parent, caption, s, x, y, labelWidth);
  return s;
}

TTableWidthControls MakeWidthControls(QWidget* parent, const QString& caption, const char* name, int x, int y) {
  TTableWidthControls w;
  w.Box = new QCheckBox(caption, parent);
  w.Box->setObjectName(QStringLiteral("%1Box").arg(QLatin1String(name)));
  w.Box->setGeometry(x, y, 110, 22);
  // Spin copies the name into a QString before it returns, so the temporary string lives long
  // enough. The range covers both units, pixels and percent.
  w.Spin = Spin(parent, (std::string(name) + "Spin").c_str(), 1, 10000, 100, x + 112, y, 70);
  // Radio buttons exclude each other within one parent. A parent of their own keeps this pair
  // independent of another pair on the same page, as with the width and the height in the cell
  // dialog.
  auto* group = new QWidget(parent);
  group->setGeometry(x + 192, y - 2, 110, 44);
  w.Pixels = new QRadioButton(QStringLiteral("In pixels"), group);
  w.Pixels->setObjectName(QStringLiteral("%1Pixels").arg(QLatin1String(name)));
  w.Pixels->setGeometry(0, 0, 110, 20);
  w.Percent = new QRadioButton(QStringLiteral("In percent"), group);
  w.Percent->setObjectName(QStringLiteral("%1Percent").arg(QLatin1String(name)));
  w.Percent->setGeometry(0, 22, 110, 20);
  // Captures the struct by value. It holds only pointers to the controls, so the copy stays usable
  // after this function has returned.
  auto sync = [w] {
    const bool on = w.Box->isChecked();
    w.Spin->setEnabled(on);
    w.Pixels->setEnabled(on);
    w.Percent->setEnabled(on);
  };
  QObject::connect(w.Box, &QCheckBox::toggled, parent, sync);
  w.Reset();
  // Reset unticks a box that is already unticked, which emits no toggled signal. Without this
  // direct call the spin and the radio buttons would start enabled beside an unticked box.
  sync();
  return w;
}

// Connects every change of a control to Fn.
template <class Fn>
void OnEdit(QSpinBox* spin, QObject* context, Fn fn) {
  QObject::connect(spin, &QSpinBox::valueChanged, context, [fn](int) { fn(); });
}

// Pixels needs no connection of its own: the two buttons exclude each other, so Percent toggles
// whenever the unit changes in either direction. Setting a new value can run fn several times,
// once per control that changes.
template <class Fn>
void OnEdit(const TTableWidthControls& w, QObject* context, Fn fn) {
  QObject::connect(w.Box, &QCheckBox::toggled, context, [fn](bool) { fn(); });
  QObject::connect(w.Spin, &QSpinBox::valueChanged, context, [fn](int) { fn(); });
  QObject::connect(w.Percent, &QRadioButton::toggled, context, [fn](bool) { fn(); });
}

// Each box reports its own selection change, so fn is connected to all of them and has to ask
// SelectedCode which one is selected now.
template <class Fn>
void OnEdit(const std::vector<TEImageBox*>& boxes, QObject* context, Fn fn) {
  for (TEImageBox* b : boxes) QObject::connect(b, &TEImageBox::OnSelectionChange, context, [fn] { fn(); });
}

template <class Fn>
void OnEdit(TmacColorSelector* s, Fn fn) {
  // OnChange holds one handler, so a second OnEdit on the same selector replaces the first.
  s->OnChange = [fn](TmacColorSelector*) { fn(); };
}

// Sets the selector's colour; only a different one counts as a change.
void SetColorIfDiffers(TmacColorSelector* s, TColor c) {
  if (s->SelectedColor() != c) s->SetSelectedColor(c);
}

// A mixed value arrives as -1. The spins this is used on start at 0, so setValue brings it to 0
// and a mixed width or spacing is displayed as 0.
void SetSpinIfDiffers(QSpinBox* spin, int v) {
  if (spin->value() != v) spin->setValue(v);
}

}  // namespace

// The hook that shows the colour popup, returned by reference so that the program can assign it.
// It is empty until then, and a click on a colour selector does nothing while it is empty.
TTableColorPalette& TableDialogColorPalette() {
  static TTableColorPalette palette;
  return palette;
}

// Gives the content width of one cell so that the whole table comes out near target. With target
// 400, 2 columns and spacing, padding and both borders at 1: (400 - 2 - 1) / 2 = 198 per column,
// less 1 of spacing and 4 of padding and border, gives 193.
int TableCellWidth(int target, int cols, int spacing, int padding, int cellBorder, int tableBorder) {
  cols = std::max(cols, 1);
  const int smallestCell = 2 * (padding + cellBorder) + spacing + 8;
  // There is one gap more than there are columns: one is counted here and one inside each
  // smallestCell. A target below this sum is raised to it, so with the values of the example above
  // even a target of 0 yields 8-pixel cells rather than negative ones.
  const int smallestTable = 2 * tableBorder + spacing + cols * smallestCell;
  // Integer division drops the remainder, so the table can end up to cols - 1 pixels narrower than
  // the target.
  int g = (std::max(target, smallestTable) - 2 * tableBorder - spacing) / cols;
  g = std::max(g, smallestCell) - spacing - 2 * (padding + cellBorder);
  return std::max(g, 8);
}

// --- width controls ---------------------------------------------------------------------------

int TTableWidthControls::Value() const {
  // One number carries both the size and the unit: 0 is automatic, 250 means 250 pixels and -30
  // means 30 percent. An unticked box gives 0 whatever the spin holds.
  if (!Box->isChecked()) return 0;
  return Percent->isChecked() ? -Spin->value() : Spin->value();
}

void TTableWidthControls::SetValue(int v) const {
  // Nothing is touched when the value is already shown, so reloading the same record causes no
  // change signals.
  if (v == Value()) return;
  // The parts are set one after another, and listeners run in between. Starting from the reset
  // state, -50 passes through 100 (box ticked), 50 (spin set) and finally -50 (percent chosen).
  Box->setChecked(v != 0);
  // Automatic only unticks the box; the spin and the unit keep what they had for when the box is
  // ticked again.
  if (v == 0) return;
  Spin->setValue(std::abs(v));
  (v < 0 ? Percent : Pixels)->setChecked(true);
}

// Goes back to automatic, with 100 pixels waiting behind the unticked box. Checking Pixels also
// clears Percent, since the two share a parent.
void TTableWidthControls::Reset() const {
  Box->setChecked(false);
  Spin->setRange(1, 10000);
  Spin->setValue(100);
  Pixels->setChecked(true);
}

// --- border buttons ---------------------------------------------------------------------------

TTableBorderButton::TTableBorderButton(QWidget* parent, const QImage& picture) : QToolButton(parent) {
  setIcon(QIcon(QPixmap::fromImage(picture)));
  setIconSize(picture.size());
  setCheckable(true);
  SetState(0);
  // The clicked signal comes from the user and not from setChecked, so SetState does not pass
  // through here. A mixed button is unchecked, so the first click on it gives 1 and ends the mixed
  // state; no click leads back to mixed.
  connect(this, &QToolButton::clicked, this, [this](bool checked) {
    setAutoRaise(false);
    state_ = checked ? 1 : 0;
    emit StateChanged();
  });
}

void TTableBorderButton::SetState(int state) {
  // Any value above 1 is as mixed as -1.
  state = state == 0 || state == 1 ? state : -1;
  const bool differs = state != state_;
  // The state is stored before the signal goes out, so that a listener that calls State() reads
  // the new value. The flat look from auto-raise is what tells a mixed button from a hidden
  // border, as both are unchecked.
  state_ = state;
  setAutoRaise(state == -1);
  setChecked(state == 1);
  if (differs) emit StateChanged();
}

// --- the shared part --------------------------------------------------------------------------

TRVTableDialog::TRVTableDialog(const QString& caption, const char* section, int closedWidth, int height,
                               int closeOffset, int openExtra, int panelWidth, QWidget* parent)
    : TUnscaledForm(parent),
      closedWidth_(closedWidth),
      closeOffset_(closeOffset),
      openExtra_(openExtra),
      panelWidth_(panelWidth) {
  setWindowTitle(caption);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFont(QFont(QStringLiteral("Tahoma"), 8));
  // The window starts closed. The separator and the preview panel are placed beyond its right edge
  // and come into view only when SetPaneOpen widens it.
  setFixedSize(closedWidth, height);
  okButton_ = new TAmbrelButton(this);
  okButton_->setObjectName(QStringLiteral("OKButton"));
  okButton_->setText(QStringLiteral("OK"));
  cancelButton_ = new TAmbrelButton(this);
  cancelButton_->setObjectName(QStringLiteral("CancelButton"));
  cancelButton_->setText(QStringLiteral("Cancel"));
  previewButton_ = new QPushButton(QStringLiteral("Preview..."), this);
  previewButton_->setObjectName(QStringLiteral("PreviewButton"));
  previewButton_->setCheckable(true);
  // Keeps the Enter key from pressing this button when it has the focus, as a push button in a
  // dialog is an auto-default button otherwise.
  previewButton_->setAutoDefault(false);
  connect(okButton_, &QAbstractButton::clicked, this, &QDialog::accept);
  connect(cancelButton_, &QAbstractButton::clicked, this, &QDialog::reject);
  // The click has already flipped the button's checked state by itself; SetPaneOpen then sets it
  // again from the real state of the pane.
  connect(previewButton_, &QPushButton::clicked, this, [this] { TogglePreview(); });
  okButton_->setGeometry(closedWidth - 170, height - 36, 75, 25);
  cancelButton_->setGeometry(closedWidth - 87, height - 36, 75, 25);
  previewButton_->setGeometry(closedWidth - 260, height - 36, 82, 25);

  separator_ = new QFrame(this);
  separator_->setObjectName(QStringLiteral("Separator"));
  separator_->setFrameShape(QFrame::VLine);
  separator_->setFrameShadow(QFrame::Sunken);
  // The separator's position doubles as the record of the closed width: PreviewOpen and
  // SetPaneOpen work it out as the left edge less closeOffset. Moving this frame changes how wide
  // both states are.
  separator_->setGeometry(closedWidth + closeOffset, 8, 2, height - 16);
  previewPanel_ = new QFrame(this);
  previewPanel_->setObjectName(QStringLiteral("PreviewPanel"));
  previewPanel_->setFrameShape(QFrame::StyledPanel);
  // Centres the panel in the added width: for the insert form (340 - 318) / 2 = 11 pixels on
  // either side.
  const int gap = (openExtra - panelWidth) / 2;
  previewPanel_->setGeometry(SeparatorLeft() + gap, 8, panelWidth, height - 16);
  preview_ = new QTextEdit(previewPanel_);
  preview_->setObjectName(QStringLiteral("Preview"));
  preview_->setReadOnly(true);
  preview_->setFrameShape(QFrame::NoFrame);
  preview_->setLineWrapMode(QTextEdit::WidgetWidth);
  preview_->setGeometry(1, 1, panelWidth - 2, height - 18);

  posSaver_ = new TEPosSaver(this);
  // The path and the section are set each time positions are loaded or saved, so the path is asked
  // for at that moment. The section pointer is kept and not copied, so it has to outlive the
  // dialog; the forms here pass string literals.
  const auto where = [this, section](TEPosSaver*) {
    posSaver_->SetIniName(GetPositionsIniPath());
    posSaver_->SetIniSection(section);
  };
  posSaver_->OnLoad = where;
  posSaver_->OnSave = where;
  // Only noted here, because the centring needs the window's final size; showEvent acts on it.
  posSaver_->OnSectionNotFound = [this](TEPosSaver*) { sectionNotFound_ = true; };
  posSaver_->OnAfterLoad = [this](TEPosSaver*) { restored_ = true; };
}

// Must be the last step of a derived constructor. Loading can lead to AfterRestore, which may open
// the pane and build a preview, and that reads the derived class's controls.
void TRVTableDialog::Finish() {
  Loaded();
  posSaver_->Loaded();
  if (restored_) AfterRestore();
}

int TRVTableDialog::SeparatorLeft() const {
  return separator_->geometry().left();
}

// The window's width is the only record of whether the pane is open. In the insert form the
// separator is at 434 with offset 0: a width of 434 is closed, and 434 + 340 = 774 is open.
bool TRVTableDialog::PreviewOpen() const {
  return SeparatorLeft() - closeOffset_ < width();
}

// The width changes first because PreviewOpen, which the button state and RebuildPreview both
// depend on, is computed from it. setChecked emits no clicked signal, so this does not call itself
// again.
void TRVTableDialog::SetPaneOpen(bool open) {
  const int edge = SeparatorLeft();
  if (open) {
    setFixedWidth(edge + openExtra_);
    previewPanel_->resize(panelWidth_, previewPanel_->height());
    KeepOnScreen();
  } else {
    setFixedWidth(edge - closeOffset_);
  }
  previewButton_->setChecked(PreviewOpen());
  RebuildPreview();
}

void TRVTableDialog::TogglePreview() {
  SetPaneOpen(!PreviewOpen());
}

void TRVTableDialog::KeepOnScreen() {
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect avail = screen->availableGeometry();
  const QRect frame = frameGeometry();
  // Only the right edge matters, as opening the pane makes the window grow that way. With the
  // screen ending at 1919 and the frame at 2100 the window moves 181 pixels left, but never past
  // the left edge of the available area.
  if (frame.right() <= avail.right()) return;
  const int left = std::max(avail.left(), pos().x() - (frame.right() - avail.right()));
  move(left, pos().y());
}

void TRVTableDialog::RebuildPreview() {
  // Clearing comes before the test, so a closed pane holds no old table. While it is closed no
  // table is built, which keeps edits cheap.
  preview_->clear();
  if (!PreviewOpen()) return;
  const int margin = static_cast<int>(std::lround(preview_->document()->documentMargin()));
  // The document keeps a margin on both sides, so a table at 100 percent is measured against what
  // is left between them and fits without scrolling sideways.
  const int width = std::max(preview_->viewport()->width() - 2 * margin, 0);
  std::unique_ptr<TRichTableItem> table = PreviewTable(width);
  if (!table) return;
  TRichData data;
  // Has to be set before the move, after which table is null.
  table->Start = rsParagraph;
  data.Document.Add(std::move(table));
  RichToTextDocument(data, *preview_->document());
}

// Runs the dialog modally. Only OK gives true; Cancel and Escape give false, and the controls keep
// what was entered.
bool TRVTableDialog::Execute() {
  return exec() == QDialog::Accepted;
}

void TRVTableDialog::applyHoverColor() {
  const TColor hover = GetButtonHoverColor();
  okButton_->SetMouseEnterColor(hover);
  cancelButton_->SetMouseEnterColor(hover);
  EmptyThemeHook();
}

void TRVTableDialog::showEvent(QShowEvent* e) {
  TUnscaledForm::showEvent(e);
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QSize ss = screen ? screen->size() : QSize(1024, 768);
  // Without a stored position the dialog is centred on the primary screen. The flag is cleared at
  // once, so later shows leave the window where the user put it.
  if (sectionNotFound_) {
    move((ss.width() - width()) / 2, (ss.height() - height()) / 2);
    sectionNotFound_ = false;
  }
  applyHoverColor();
  okButton_->SetDefault(true);
  // Checked after the centring, so that it judges the position the window will really have. The
  // window is moved only if the corrected position differs.
  const QPoint p = TTabIndexForm::KeepReachable(pos(), ss);
  if (p != pos()) move(p);
  RebuildPreview();
}

void TRVTableDialog::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  TUnscaledForm::keyPressEvent(e);
}

void TRVTableDialog::changeEvent(QEvent* e) {
  TUnscaledForm::changeEvent(e);
  // The hover colour is pushed into the buttons rather than looked up by them, so it has to be set
  // again when the palette changes.
  if (e->type() == QEvent::PaletteChange) applyHoverColor();
}

// Makes a combo-style selector whose own click is handled through the palette hook. noneColor and
// withAuto vary by field; the automatic colour is clNone for all of them.
TmacColorSelector* TRVTableDialog::MakeColorSelector(QWidget* parent, const char* name, TColor noneColor,
                                                     bool withAuto) {
  auto* s = new TmacColorSelector(parent);
  s->setObjectName(QString::fromLatin1(name));
  s->SetStyle(mcssCombo);
  s->SetAutomaticColor(clNone);
  s->SetUseAutomaticColor(true);
  s->SetShowAutomaticCaption(true);
  s->SetShowCaption(false);
  s->SetNoneColor(noneColor);
  // The palette gets the current colour by reference and returns true if one was chosen; a
  // cancelled popup leaves the selector as it was. It opens at the selector's bottom left corner,
  // in screen coordinates.
  s->OnMouseDown = [s, withAuto](TmacColorSelector*, TMouseButton button, TShiftState, int, int) {
    if (button != mbLeft || !TableDialogColorPalette()) return;
    TColor color = s->SelectedColor();
    const QPoint at = s->mapToGlobal(QPoint(0, s->height()));
    if (TableDialogColorPalette()(color, withAuto, at, s->window())) s->SetSelectedColor(color);
  };
  return s;
}

TCustomImageList* TRVTableDialog::StyleImages() {
  // Drawn on first use and shared by the style rows of this dialog; the list is a child of the
  // dialog and goes with it. Codes start at 1 and image indexes at 0, so code 3 has image 2.
  if (!styleImages_) {
    styleImages_ = new TCustomImageList(kPictureWidth, kPictureHeight, this);
    for (int code = bscLowered; code <= bscRaisedColor; ++code) styleImages_->Add(StylePicture(code));
  }
  return styleImages_;
}

TCustomImageList* TRVTableDialog::AlignImages() {
  if (!alignImages_) {
    alignImages_ = new TCustomImageList(kPictureWidth, kPictureHeight, this);
    for (int code = vacTop; code <= vacDefault; ++code) alignImages_->Add(AlignPicture(code));
  }
  return alignImages_;
}

namespace {

// Makes one row of picture boxes with captions below. The i-th caption, the i-th image and code i
// + 1 belong together, so captions must be listed in the order of the codes.
std::vector<TEImageBox*> MakeBoxes(QWidget* parent, TCustomImageList* images, int group, int x, int y,
                                   const std::vector<QString>& captions, const QString& namePrefix) {
  std::vector<TEImageBox*> boxes;
  for (size_t i = 0; i < captions.size(); ++i) {
    auto* box = new TEImageBox(parent);
    box->setObjectName(QStringLiteral("%1%2").arg(namePrefix).arg(i + 1));
    box->SetImages(images);
    box->SetImageIndex(static_cast<int>(i));
    // Boxes with the same group index form one choice, and SelectCode counts on this when it
    // selects just one box. Each row within a dialog therefore needs an index of its own: 1, 2 and
    // 3 are used.
    box->SetGroupIndex(group);
    box->SetSelectionWidth(2);
    box->SetSelectionIndent(3);
    box->SetSelectOnClick(true);
    box->SetSelectOnFocus(true);
    box->setFocusPolicy(Qt::StrongFocus);
    // Boxes are 56 + 22 = 78 apart. A caption is 78 wide and starts 11 pixels before its box, so
    // neighbouring captions touch without overlapping. Five boxes starting at 21 put the last one
    // at 333.
    const int bx = x + static_cast<int>(i) * (kBoxWidth + 22);
    box->setGeometry(bx, y, kBoxWidth, kBoxHeight);
    auto* caption = new TBoxCaption(captions[i], box, parent);
    caption->setGeometry(bx - 11, y + kBoxHeight + 2, kBoxWidth + 22, 16);
    boxes.push_back(box);
  }
  return boxes;
}

}  // namespace

std::vector<TEImageBox*> TRVTableDialog::MakeStyleBoxes(QWidget* parent, int group, int x, int y) {
  return MakeBoxes(parent, StyleImages(), group, x, y,
                   {QStringLiteral("&Lowered"), QStringLiteral("&Raised"), QStringLiteral("&Flat"),
                    QStringLiteral("L&owered color"), QStringLiteral("R&aised color")},
                   QStringLiteral("Style%1_").arg(group));
}

std::vector<TEImageBox*> TRVTableDialog::MakeAlignBoxes(QWidget* parent, int group, int x, int y) {
  return MakeBoxes(
      parent, AlignImages(), group, x, y,
      {QStringLiteral("&Top"), QStringLiteral("&Center"), QStringLiteral("&Bottom"), QStringLiteral("&Default")},
      QStringLiteral("VAlign"));
}

// Turns the position of the selected box into its code: the third box gives 3. With no box
// selected the result is 0, which is the "none chosen" code of both lists.
int TRVTableDialog::SelectedCode(const std::vector<TEImageBox*>& boxes) {
  for (size_t i = 0; i < boxes.size(); ++i)
    if (boxes[i]->Selected()) return static_cast<int>(i) + 1;
  return 0;
}

void TRVTableDialog::SelectCode(const std::vector<TEImageBox*>& boxes, int code) {
  // Leaves the boxes alone if the code is already shown, so no change signal is sent. A code
  // outside the row, such as 0 for a mixed value, clears every box.
  if (code == SelectedCode(boxes)) return;
  if (code >= 1 && code <= static_cast<int>(boxes.size())) {
    boxes[code - 1]->SetSelected(true);
  } else {
    for (TEImageBox* b : boxes) b->SetSelected(false);
  }
}

// --- two pages --------------------------------------------------------------------------------

TRVTablePagesDialog::TRVTablePagesDialog(const QString& caption, const char* section, int closedWidth, int height,
                                         int closeOffset, int openExtra, int panelWidth, QWidget* parent)
    : TRVTableDialog(caption, section, closedWidth, height, closeOffset, openExtra, panelWidth, parent) {
  tabs_ = new TmacTabset(this);
  tabs_->setObjectName(QStringLiteral("Tabs"));
  tabs_->SetStyle(mtsDotNet);
  tabs_->SetTabPosition(mtpTop);
  tabs_->SetSelectedFontColor(clBtnHighlight);
  tabs_->SetSelectedColor(clBtnShadow);
  tabs_->SetAutoShowButton(false);
  tabs_->SetButtonVisible(false);
  tabs_->SetScrollButtons(false);
  tabs_->Tabs().Add()->SetText(QStringLiteral("Table"));
  tabs_->Tabs().Add()->SetText(QStringLiteral("Cells"));
  tabs_->setGeometry(8, 8, closedWidth - 16, 22);
  pages_ = new QStackedWidget(this);
  pages_->setObjectName(QStringLiteral("Pages"));
  pages_->setFrameShape(QFrame::StyledPanel);
  pages_->setGeometry(8, 30, closedWidth - 16, height - 80);
  // Made without a parent; addWidget below hands ownership to the stack.
  tablePage_ = new QWidget;
  tablePage_->setObjectName(QStringLiteral("TablePage"));
  cellsPage_ = new QWidget;
  cellsPage_->setObjectName(QStringLiteral("CellsPage"));
  pages_->addWidget(tablePage_);
  pages_->addWidget(cellsPage_);
  tabs_->OnChange = [this](TmacTabset*, int newTab, bool& allow) {
    // Only a tab that has a page.
    allow = newTab >= 0 && newTab < pages_->count();
    if (allow) pages_->setCurrentIndex(newTab);
  };
  // Comes last, since a change handler run by it needs the pages in place.
  tabs_->SetSelected(0);
}

void TRVTablePagesDialog::showEvent(QShowEvent* e) {
  // Brings the tab strip back in line with the visible page if the two have come apart while the
  // dialog was hidden.
  if (tabs_->Selected() != pages_->currentIndex()) tabs_->SetSelected(pages_->currentIndex());
  TRVTableDialog::showEvent(e);
}

// --- Insert Table -----------------------------------------------------------------------------

TRV_InsertNewTableForm::TRV_InsertNewTableForm(QWidget* parent)
    : TRVTablePagesDialog(QStringLiteral("Insert Table..."), "NewTableProps", 434, kDialogHeight, 0, 340, 318, parent) {
  setObjectName(QStringLiteral("RV_InsertNewTableForm"));
  // F1 finds the window by this name among the help's bookmarks.
  setProperty("HelpContext", 1);
  QWidget* t = TablePage();
  Label(t, QStringLiteral("Border style:"), nullptr, 10, 5, 200);
  // The table's and the cells' style rows use different group indexes, so choosing a style on one
  // page does not clear the other.
  tableStyles_ = MakeStyleBoxes(t, 1, 21, 26);
  tableDark_ = LabeledColor(t, QStringLiteral("Border dark color:"), "TableBorderDark", clWindowText, false, 10, 104);
  tableLight_ =
      LabeledColor(t, QStringLiteral("Border light color:"), "TableBorderLight", clBtnHighlight, false, 10, 132);
  tableFill_ = LabeledColor(t, QStringLiteral("Fill color:"), "TableFill", clWindow, true, 10, 160);
  tableBorderWidth_ = LabeledSpin(t, QStringLiteral("Border width:"), "TableBorderWidth", 0, 100, 1, 244, 104);
  cellPadding_ = LabeledSpin(t, QStringLiteral("Cell padding:"), "CellPadding", 0, 100, 1, 244, 132);
  cellSpacing_ = LabeledSpin(t, QStringLiteral("Cell spacing:"), "CellSpacing", 0, 100, 1, 244, 160);
  rows_ = LabeledSpin(t, QStringLiteral("Row count:"), "RowCount", 1, 100, 2, 244, 196);
  cols_ = LabeledSpin(t, QStringLiteral("Column count:"), "ColCount", 1, 100, 2, 244, 224);
  width_ = MakeWidthControls(t, QStringLiteral("Specify width:"), "Width", 10, 270);

  QWidget* c = CellsPage();
  Label(c, QStringLiteral("Border style:"), nullptr, 10, 5, 200);
  cellStyles_ = MakeStyleBoxes(c, 2, 21, 26);
  Label(c, QStringLiteral("Vertical alignment:"), nullptr, 10, 96, 200);
  valigns_ = MakeAlignBoxes(c, 3, 21, 116);
  cellDark_ = LabeledColor(c, QStringLiteral("Border dark color:"), "CellBorderDark", clWindowText, false, 10, 200);
  cellLight_ =
      LabeledColor(c, QStringLiteral("Border light color:"), "CellBorderLight", clBtnHighlight, false, 10, 228);
  cellFill_ = LabeledColor(c, QStringLiteral("Fill color:"), "CellFill", clWindow, true, 10, 256);
  cellBorderWidth_ = LabeledSpin(c, QStringLiteral("Border width:"), "CellBorderWidth", 0, 100, 1, 244, 200);

  resetButton_ = new QPushButton(QStringLiteral("Reset settings"), this);
  resetButton_->setObjectName(QStringLiteral("ResetButton"));
  resetButton_->setAutoDefault(false);
  resetButton_->setGeometry(8, height() - 36, 100, 25);
  connect(resetButton_, &QPushButton::clicked, this, [this] { ResetDialog(); });

  // No change flags are kept here, unlike in the property forms: a new table takes all its values
  // from the controls, so an edit has only the preview to refresh.
  const auto rebuild = [this] {
    if (!resetting_) RebuildPreview();
  };
  for (QSpinBox* s : {tableBorderWidth_, cellPadding_, cellSpacing_, rows_, cols_, cellBorderWidth_})
    OnEdit(s, this, rebuild);
  OnEdit(width_, this, rebuild);
  OnEdit(tableStyles_, this, rebuild);
  OnEdit(cellStyles_, this, rebuild);
  OnEdit(valigns_, this, rebuild);
  for (TmacColorSelector* s : {tableDark_, tableLight_, tableFill_, cellDark_, cellLight_, cellFill_})
    OnEdit(s, rebuild);
  ResetDialog();
  Finish();
}

TRV_InsertNewTableForm::~TRV_InsertNewTableForm() {
  // Clears the shared pointer at the start of the destruction, so the accessor cannot hand out a
  // form that is half destroyed. A form made separately leaves it alone.
  if (g_insertTableForm == this) g_insertTableForm = nullptr;
}

void TRV_InsertNewTableForm::ResetDialog() {
  // Each setter below can run the rebuild handler. The flag holds those calls back, so the preview
  // is built once, from the complete set of defaults, at the end.
  resetting_ = true;
  width_.Reset();
  tableFill_->SetSelectedColor(clNone);
  tableDark_->SetSelectedColor(clBtnShadow);
  tableLight_->SetSelectedColor(clBtnFace);
  cellFill_->SetSelectedColor(clNone);
  cellDark_->SetSelectedColor(clBtnShadow);
  cellLight_->SetSelectedColor(clBtnFace);
  SelectCode(tableStyles_, bscRaised);
  SelectCode(cellStyles_, bscLowered);
  SelectCode(valigns_, vacDefault);
  cellPadding_->setValue(1);
  cellSpacing_->setValue(1);
  tableBorderWidth_->setValue(1);
  cellBorderWidth_->setValue(1);
  rows_->setValue(2);
  cols_->setValue(2);
  resetting_ = false;
  RebuildPreview();
}

std::unique_ptr<TRichTableItem> TRV_InsertNewTableForm::BuildTable(const TRichData& /*data*/, int availableWidth) {
  const int rows = std::max(rows_->value(), 1);
  const int cols = std::max(cols_->value(), 1);
  availableWidth = std::max(availableWidth, 0);
  const int value = width_.Value();
  // Turns the width setting into pixels. Automatic takes the whole available width; with 640
  // available, -50 gives 640 * 50 / 100 = 320; a positive value is used as it is.
  int target = availableWidth;
  if (value > 0)
    target = value;
  else if (value < 0)
    target = static_cast<int>(std::lround(static_cast<double>(availableWidth) * -value / 100.0));
  const int spacing = cellSpacing_->value();
  const int cellWidth = TableCellWidth(target, cols, spacing, cellPadding_->value(), cellBorderWidth_->value(),
                                       tableBorderWidth_->value());
  auto t = std::make_unique<TRichTableItem>(rows, cols);
  // The inserted table keeps the setting itself, so 0 stays automatic and a percentage stays
  // relative. The preview gets the computed pixels instead.
  t->BestWidth = previewing_ ? target : value;
  t->Color = tableFill_->SelectedColor();
  // With no style box selected the code is 0, which maps to the lowered style.
  t->BorderStyle = DlgBorderStyleToTableBorderStyle(SelectedCode(tableStyles_));
  t->BorderColor = tableDark_->SelectedColor();
  t->BorderLightColor = tableLight_->SelectedColor();
  t->BorderWidth = tableBorderWidth_->value();
  t->BorderHSpacing = t->BorderVSpacing = t->CellHSpacing = t->CellVSpacing = spacing;
  t->CellPadding = cellPadding_->value();
  t->CellBorderColor = cellDark_->SelectedColor();
  t->CellBorderLightColor = cellLight_->SelectedColor();
  t->CellBorderStyle = DlgBorderStyleToTableBorderStyle(SelectedCode(cellStyles_));
  t->CellBorderWidth = cellBorderWidth_->value();
  // A colour of -1 means unknown or mixed and is no colour to store in a cell, so it becomes
  // clNone.
  const TColor fill = cellFill_->SelectedColor() == -1 ? clNone : cellFill_->SelectedColor();
  const int valign = DlgVAlignToCellVAlign(SelectedCode(valigns_));
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      TRichTableCell* cell = t->Cell(r, c);
      cell->Color = fill;
      cell->BorderColor = clNone;
      cell->BorderLightColor = clNone;
      cell->BestWidth = cellWidth;
      cell->VAlign = valign;
    }
  return t;
}

std::unique_ptr<TRichTableItem> TRV_InsertNewTableForm::PreviewTable(int width) {
  // The flag lets BuildTable serve both purposes and is cleared again right after, so that the
  // next real insertion keeps its width setting. BuildTable does not use the document, so an empty
  // one will do.
  previewing_ = true;
  TRichData data;
  auto t = BuildTable(data, width);
  previewing_ = false;
  return t;
}

void TRV_InsertNewTableForm::AfterRestore() {
  // The restored width says whether the pane was open.
  const bool open = PosSaver()->FrmWidth() >= SeparatorLeft() + OpenExtra();
  if (open != PreviewOpen()) SetPaneOpen(open);
}

// --- Table Properties -------------------------------------------------------------------------

TRV_TableCellPropsForm::TRV_TableCellPropsForm(QWidget* parent)
    : TRVTablePagesDialog(QStringLiteral("Table Properties..."), "TableProps", 434, kDialogHeight, 2, 308, 288,
                          parent) {
  setObjectName(QStringLiteral("RV_TableCellPropsForm"));
  QWidget* t = TablePage();
  Label(t, QStringLiteral("Border style:"), nullptr, 10, 5, 200);
  tableStyles_ = MakeStyleBoxes(t, 1, 21, 26);
  tableDark_ = LabeledColor(t, QStringLiteral("Border dark color:"), "TableBorderDark", clNone, false, 10, 104);
  tableLight_ = LabeledColor(t, QStringLiteral("Border light color:"), "TableBorderLight", clNone, false, 10, 132);
  tableFill_ = LabeledColor(t, QStringLiteral("Fill color:"), "TableFill", clWindow, true, 10, 160);
  tableBorderWidth_ = LabeledSpin(t, QStringLiteral("Border width:"), "TableBorderWidth", 0, 100, 1, 244, 104);
  tableClass_ = new QLineEdit(t);
  tableClass_->setObjectName(QStringLiteral("TableClass"));
  tableClass_->setGeometry(120, 200, 180, 22);
  Label(t, QStringLiteral("Table Class Name:"), tableClass_, 10, 200);
  width_ = MakeWidthControls(t, QStringLiteral("Specify width:"), "Width", 10, 270);

  QWidget* c = CellsPage();
  Label(c, QStringLiteral("Default value for cells"), nullptr, 10, 5, 250);
  cellPadding_ = LabeledSpin(c, QStringLiteral("Padding:"), "CellPadding", 0, 100, 1, 10, 28);
  cellSpacing_ = LabeledSpin(c, QStringLiteral("Spacing:"), "CellSpacing", 0, 100, 1, 10, 56);
  cellBorderWidth_ = LabeledSpin(c, QStringLiteral("Border width:"), "CellBorderWidth", 0, 100, 1, 10, 84);
  Label(c, QStringLiteral("Border style:"), nullptr, 10, 116, 200);
  cellStyles_ = MakeStyleBoxes(c, 2, 21, 136);
  cellDark_ = LabeledColor(c, QStringLiteral("Border dark color:"), "CellBorderDark", clNone, false, 10, 220);
  cellLight_ = LabeledColor(c, QStringLiteral("Border light color:"), "CellBorderLight", clNone, false, 10, 248);

  // Each control is tied to the flag of the field it supplies. A control connected to the wrong
  // flag would make GetTableProps drop the user's edit and report another field as changed.
  OnEdit(tableFill_, [this] { edited(chTableColor); });
  OnEdit(tableDark_, [this] { edited(chTableBorderColor); });
  OnEdit(tableLight_, [this] { edited(chTableBorderLightColor); });
  OnEdit(cellDark_, [this] { edited(chCellBorderColor); });
  OnEdit(cellLight_, [this] { edited(chCellBorderLightColor); });
  OnEdit(tableStyles_, this, [this] { edited(chTableBorderStyle); });
  OnEdit(cellStyles_, this, [this] { edited(chCellBorderStyle); });
  OnEdit(tableBorderWidth_, this, [this] { edited(chTableBorderWidth); });
  OnEdit(cellPadding_, this, [this] { edited(chCellPadding); });
  OnEdit(cellSpacing_, this, [this] { edited(chCellSpacing); });
  OnEdit(cellBorderWidth_, this, [this] { edited(chCellBorderWidth); });
  // The width has no flag, and neither has the class name; GetTableProps returns both whether or
  // not they were edited.
  OnEdit(width_, this, [this] { RebuildPreview(); });
  ResetTableDialog();
  Finish();
}

TRV_TableCellPropsForm::~TRV_TableCellPropsForm() {
  if (g_tablePropsForm == this) g_tablePropsForm = nullptr;
}

void TRV_TableCellPropsForm::edited(TChange field) {
  // The flag stays up even if the user returns to the old value: spacing changed from 1 to 3 and
  // back to 1 is reported as 1, not as unchanged.
  changed_[field] = true;
  RebuildPreview();
}

void TRV_TableCellPropsForm::ResetTableDialog() {
  width_.Reset();
  tableFill_->SetSelectedColor(clWindow);
  tableDark_->SetSelectedColor(clBtnShadow);
  tableLight_->SetSelectedColor(clBtnFace);
  cellDark_->SetSelectedColor(clBtnShadow);
  cellLight_->SetSelectedColor(clBtnFace);
  SelectCode(tableStyles_, bscRaised);
  SelectCode(cellStyles_, bscLowered);
  cellPadding_->setValue(1);
  cellSpacing_->setValue(1);
  tableBorderWidth_->setValue(1);
  cellBorderWidth_->setValue(1);
  // Has to follow the setters above, which raise the flags of the controls they change.
  ClearChanged();
  RebuildPreview();
}

void TRV_TableCellPropsForm::ClearChanged() {
  changed_.fill(false);
}

// Loads the record through the same controls the user edits, so every value that differs from the
// one shown raises its flag. The flags are not cleared here; ClearChanged does that, after which
// only later edits count.
void TRV_TableCellPropsForm::SetTableProps(const TQXRV_TableCellProps& p) {
  SetColorIfDiffers(tableFill_, p.TableColor);
  SetColorIfDiffers(tableDark_, p.TableBorderColor);
  SetColorIfDiffers(tableLight_, p.TableBorderLightColor);
  SetSpinIfDiffers(tableBorderWidth_, p.TableBorderWidth);
  SelectCode(tableStyles_, p.TableBorderStyle);
  SetSpinIfDiffers(cellPadding_, p.CellPadding);
  SetSpinIfDiffers(cellSpacing_, p.CellSpacing);
  SetColorIfDiffers(cellDark_, p.CellBorderColor);
  SetColorIfDiffers(cellLight_, p.CellBorderLightColor);
  tableClass_->setText(QString::fromStdString(p.TableClass));
  SetSpinIfDiffers(cellBorderWidth_, p.CellBorderWidth);
  SelectCode(cellStyles_, p.CellBorderStyle);
  // The preview shows 1 to 10 rows and columns: a table of 50 rows is drawn with 10, and a missing
  // count of -1 or 0 with 1.
  previewRows_ = std::clamp(p.RowCount <= 0 ? 1 : p.RowCount, 1, 10);
  previewCols_ = std::clamp(p.ColCount <= 0 ? 1 : p.ColCount, 1, 10);
  // This form has no controls for these three; they are kept only so that GetTableProps can return
  // them as they came.
  cellWidth_ = p.CellWidth;
  cellHeight_ = p.CellHeight;
  repeatText_ = p.RepeatText;
  width_.SetValue(p.TableWidth);
  RebuildPreview();
}

void TRV_TableCellPropsForm::GetTableProps(TQXRV_TableCellProps& p) const {
  // Gives the control's value for a flagged field and the "unchanged" value otherwise. With only
  // the padding edited to 4, CellPadding is 4 and CellSpacing stays -1, so cells with other
  // spacings are left alone.
  auto pick = [this](TChange f, int value, int unchanged) { return changed_[f] ? value : unchanged; };
  p.TableColor = pick(chTableColor, tableFill_->SelectedColor(), -1);
  p.TableBorderColor = pick(chTableBorderColor, tableDark_->SelectedColor(), -1);
  p.TableBorderLightColor = pick(chTableBorderLightColor, tableLight_->SelectedColor(), -1);
  p.TableBorderWidth = pick(chTableBorderWidth, tableBorderWidth_->value(), -1);
  p.TableBorderStyle = pick(chTableBorderStyle, SelectedCode(tableStyles_), bscNone);
  p.CellBorderColor = pick(chCellBorderColor, cellDark_->SelectedColor(), -1);
  p.CellBorderLightColor = pick(chCellBorderLightColor, cellLight_->SelectedColor(), -1);
  p.CellPadding = pick(chCellPadding, cellPadding_->value(), -1);
  p.CellSpacing = pick(chCellSpacing, cellSpacing_->value(), -1);
  p.CellBorderWidth = pick(chCellBorderWidth, cellBorderWidth_->value(), -1);
  p.CellBorderStyle = pick(chCellBorderStyle, SelectedCode(cellStyles_), bscNone);
  // Settings of single cells do not belong to this form, so they are marked unchanged and applying
  // the record leaves them as they are.
  p.CellColor = p.CellOwnBorderColor = p.CellOwnBorderLightColor = -1;
  p.LeftBorder = p.RightBorder = p.TopBorder = p.BottomBorder = -1;
  p.CellVAlign = vacNone;
  p.CellWidth = cellWidth_;
  p.CellHeight = cellHeight_;
  p.RepeatText = repeatText_;
  p.TableWidth = width_.Value();
  // These are the preview's counts, limited to 10, and not the size of a larger table.
  p.RowCount = previewRows_;
  p.ColCount = previewCols_;
  p.TableClass = tableClass_->text().toStdString();
}

std::unique_ptr<TRichTableItem> TRV_TableCellPropsForm::PreviewTable(int width) {
  const int value = width_.Value();
  int target = width;
  if (value > 0) target = value;
  // As in the insert form: automatic fills the preview, and -25 in a width of 280 gives 70 pixels.
  if (value < 0) target = static_cast<int>(std::lround(static_cast<double>(width) * -value / 100.0));
  const int spacing = cellSpacing_->value();
  const int cellWidth = TableCellWidth(target, previewCols_, spacing, cellPadding_->value(), cellBorderWidth_->value(),
                                       tableBorderWidth_->value());
  auto t = std::make_unique<TRichTableItem>(previewRows_, previewCols_);
  t->Color = tableFill_->SelectedColor();
  t->BorderStyle = DlgBorderStyleToTableBorderStyle(SelectedCode(tableStyles_));
  t->BorderColor = tableDark_->SelectedColor();
  t->BorderLightColor = tableLight_->SelectedColor();
  t->BorderWidth = tableBorderWidth_->value();
  t->BorderHSpacing = t->BorderVSpacing = t->CellHSpacing = t->CellVSpacing = spacing;
  t->CellPadding = cellPadding_->value();
  t->CellBorderColor = cellDark_->SelectedColor();
  t->CellBorderLightColor = cellLight_->SelectedColor();
  t->CellBorderStyle = DlgBorderStyleToTableBorderStyle(SelectedCode(cellStyles_));
  t->CellBorderWidth = cellBorderWidth_->value();
  // The light colour is taken from its own selector, then from the dark one if it is unknown (-1),
  // and is clNone only if both are unknown.
  const TColor light = cellLight_->SelectedColor() != -1  ? cellLight_->SelectedColor()
                       : cellDark_->SelectedColor() != -1 ? cellDark_->SelectedColor()
                                                          : clNone;
  for (int r = 0; r < previewRows_; ++r)
    for (int c = 0; c < previewCols_; ++c) {
      TRichTableCell* cell = t->Cell(r, c);
      cell->BorderColor = clNone;
      cell->BorderLightColor = light;
      cell->BestWidth = cellWidth;
    }
  return t;
}

// --- Cell Properties --------------------------------------------------------------------------

TRV_NewCellPropsForm::TRV_NewCellPropsForm(QWidget* parent)
    : TRVTableDialog(QStringLiteral("Cell Properties..."), "CellProps", 392, kCellDialogHeight, 2, 400, 378, parent) {
  setObjectName(QStringLiteral("RV_NewCellPropsForm"));
  // F1 finds the window by this name among the help's bookmarks.
  setProperty("HelpContext", 1);
  auto* page = new QFrame(this);
  page->setObjectName(QStringLiteral("CellPage"));
  page->setFrameShape(QFrame::StyledPanel);
  page->setGeometry(8, 8, ClosedWidth() - 16, height() - 60);
  Label(page, QStringLiteral("Vertical alignment:"), nullptr, 10, 5, 200);
  valigns_ = MakeAlignBoxes(page, 3, 21, 26);
  Label(page, QStringLiteral("Colors:"), nullptr, 10, 96, 200);
  dark_ = LabeledColor(page, QStringLiteral("Border dark color:"), "BorderDark", clWindowText, true, 20, 118);
  light_ = LabeledColor(page, QStringLiteral("Border light color:"), "BorderLight", clBtnHighlight, true, 20, 146);
  fill_ = LabeledColor(page, QStringLiteral("Fill color:"), "Fill", clWindow, true, 20, 174);
  Label(page, QStringLiteral("Layout:"), nullptr, 10, 206, 200);
  width_ = MakeWidthControls(page, QStringLiteral("Specify width:"), "Width", 20, 228);
  height_ = MakeWidthControls(page, QStringLiteral("Specify height:"), "Height", 20, 276);
  Label(page, QStringLiteral("Visible borders:"), nullptr, 10, 328, 200);
  // Left, top, right, bottom is the order of borders_ everywhere in this form: the pictures, these
  // names, the flags in sides and the states in SetCellProps. Changing one means changing all of
  // them.
  const char* names[] = {"LeftBorder", "TopBorder", "RightBorder", "BottomBorder"};
  for (int side = 0; side < 4; ++side) {
    borders_[side] = new TTableBorderButton(page, BorderPicture(side));
    borders_[side]->setObjectName(QString::fromLatin1(names[side]));
    borders_[side]->setGeometry(20 + side * 34, 350, 30, 30);
  }
  // The base places this button beside OK; here it goes to the left edge, where the insert form
  // has its reset button.
  previewButton_->move(8, height() - 36);

  OnEdit(fill_, [this] { edited(chColor); });
  OnEdit(dark_, [this] { edited(chBorderColor); });
  OnEdit(light_, [this] { edited(chBorderLightColor); });
  OnEdit(valigns_, this, [this] { edited(chVAlign); });
  OnEdit(width_, this, [this] { edited(chWidth); });
  OnEdit(height_, this, [this] { edited(chHeight); });
  const TChange sides[] = {chLeft, chTop, chRight, chBottom};
  for (int side = 0; side < 4; ++side) {
    // A copy for each pass, captured by value, so that every button raises the flag of its own
    // side.
    const TChange f = sides[side];
    connect(borders_[side], &TTableBorderButton::StateChanged, this, [this, f] { edited(f); });
  }
  // A 2 x 2 sample for the preview until SetCellProps supplies the real table. Set before the
  // reset, which already rebuilds the preview.
  table_.RowCount = table_.ColCount = 2;
  ResetCellDialog();
  Finish();
}

TRV_NewCellPropsForm::~TRV_NewCellPropsForm() {
  if (g_cellPropsForm == this) g_cellPropsForm = nullptr;
}

void TRV_NewCellPropsForm::edited(TChange field) {
  changed_[field] = true;
  RebuildPreview();
}

void TRV_NewCellPropsForm::ResetCellDialog() {
  dark_->SetSelectedColor(clBtnShadow);
  light_->SetSelectedColor(clBtnFace);
  fill_->SetSelectedColor(clWindow);
  SelectCode(valigns_, vacDefault);
  width_.Reset();
  height_.Reset();
  for (TTableBorderButton* b : borders_) b->SetState(0);
  // After the setters, since each of them can raise a flag.
  ClearChanged();
  RebuildPreview();
}

void TRV_NewCellPropsForm::ClearChanged() {
  changed_.fill(false);
}

void TRV_NewCellPropsForm::SetCellProps(const TQXRV_TableCellProps& p) {
  // The table values the preview draws the cells in.
  table_ = p;
  // A cell border colour that is mixed or not set is replaced by the table's border colour. If
  // that is -1 too, the result stays -1 and PreviewTable keeps the colour a new table item starts
  // with.
  auto orNone = [](TColor c, TColor fallback) { return c == -1 || c == clNone ? fallback : c; };
  table_.CellBorderColor = orNone(p.CellBorderColor, p.TableBorderColor);
  table_.CellBorderLightColor = orNone(p.CellBorderLightColor, p.TableBorderLightColor);
  // The "unchanged" value -1 has no meaning for drawing, so widths, spacings and style codes start
  // at 0 and the counts at 1.
  table_.TableBorderWidth = std::max(p.TableBorderWidth, 0);
  table_.CellPadding = std::max(p.CellPadding, 0);
  table_.CellSpacing = std::max(p.CellSpacing, 0);
  table_.CellBorderWidth = std::max(p.CellBorderWidth, 0);
  table_.TableBorderStyle = std::max(p.TableBorderStyle, 0);
  table_.CellBorderStyle = std::max(p.CellBorderStyle, 0);
  table_.RowCount = std::max(p.RowCount, 1);
  table_.ColCount = std::max(p.ColCount, 1);

  // A mixed colour (-1) shows as none.
  SetColorIfDiffers(fill_, p.CellColor == -1 ? clNone : p.CellColor);
  SetColorIfDiffers(dark_, p.CellOwnBorderColor == -1 ? clNone : p.CellOwnBorderColor);
  SetColorIfDiffers(light_, p.CellOwnBorderLightColor == -1 ? clNone : p.CellOwnBorderLightColor);
  // A code outside 1 to 4 selects no box, which is how a mixed alignment is displayed.
  SelectCode(valigns_, p.CellVAlign >= vacTop && p.CellVAlign <= vacDefault ? p.CellVAlign : vacNone);
  // A mixed size is displayed as automatic. As long as the user leaves it alone and its flag is
  // down, GetCellProps still answers -1.
  width_.SetValue(p.CellWidth == -1 ? 0 : p.CellWidth);
  height_.SetValue(p.CellHeight == -1 ? 0 : p.CellHeight);
  // Listed in the order of borders_, which differs from the record's own order of left, right,
  // top, bottom.
  const int states[] = {p.LeftBorder, p.TopBorder, p.RightBorder, p.BottomBorder};
  for (int side = 0; side < 4; ++side) borders_[side]->SetState(states[side]);
  RebuildPreview();
}

void TRV_NewCellPropsForm::GetCellProps(TQXRV_TableCellProps& p) const {
  // The table-wide fields are marked unchanged, so applying the record touches the selected cells
  // only. RepeatText and TableClass are not written and keep what the caller had in them.
  p.TableColor = p.TableBorderColor = p.TableBorderLightColor = -1;
  p.TableBorderWidth = -1;
  p.TableBorderStyle = bscNone;
  p.CellBorderColor = p.CellBorderLightColor = -1;
  p.CellPadding = p.CellSpacing = p.CellBorderWidth = -1;
  p.CellBorderStyle = bscNone;
  p.CellColor = changed_[chColor] ? fill_->SelectedColor() : -1;
  p.CellOwnBorderColor = changed_[chBorderColor] ? dark_->SelectedColor() : -1;
  p.CellOwnBorderLightColor = changed_[chBorderLightColor] ? light_->SelectedColor() : -1;
  p.CellVAlign = changed_[chVAlign] ? SelectedCode(valigns_) : vacNone;
  p.CellWidth = changed_[chWidth] ? width_.Value() : -1;
  p.CellHeight = changed_[chHeight] ? height_.Value() : -1;
  // If only the left button is clicked on, LeftBorder is 1 and the other three are -1, so their
  // borders stay as each cell has them.
  p.LeftBorder = changed_[chLeft] ? borders_[0]->State() : -1;
  p.TopBorder = changed_[chTop] ? borders_[1]->State() : -1;
  p.RightBorder = changed_[chRight] ? borders_[2]->State() : -1;
  p.BottomBorder = changed_[chBottom] ? borders_[3]->State() : -1;
  p.TableWidth = table_.TableWidth;
  p.RowCount = table_.RowCount;
  p.ColCount = table_.ColCount;
}

// Draws the real table's row and column counts with every cell in the edited look. The available
// width is not needed, because the cells take their sizes straight from the width and height
// controls.
std::unique_ptr<TRichTableItem> TRV_NewCellPropsForm::PreviewTable(int /*width*/) {
  const TQXRV_TableCellProps& s = table_;
  auto t = std::make_unique<TRichTableItem>(std::max(s.RowCount, 1), std::max(s.ColCount, 1));
  // For an unknown colour the fallback is mostly the value the new item already has, so its own
  // default stays.
  auto colour = [](TColor c, TColor fallback) { return c == -1 ? fallback : c; };
  t->Color = colour(s.TableColor, clNone);
  t->BorderStyle = DlgBorderStyleToTableBorderStyle(s.TableBorderStyle);
  t->BorderColor = colour(s.TableBorderColor, t->BorderColor);
  t->BorderLightColor = colour(s.TableBorderLightColor, t->BorderLightColor);
  t->BorderWidth = s.TableBorderWidth;
  t->BorderHSpacing = t->BorderVSpacing = t->CellHSpacing = t->CellVSpacing = s.CellSpacing;
  t->CellPadding = s.CellPadding;
  t->CellBorderColor = colour(s.CellBorderColor, t->CellBorderColor);
  t->CellBorderLightColor = colour(s.CellBorderLightColor, t->CellBorderLightColor);
  t->CellBorderStyle = DlgBorderStyleToTableBorderStyle(s.CellBorderStyle);
  t->CellBorderWidth = s.CellBorderWidth;
  const TColor fill = fill_->SelectedColor() == -1 ? clNone : fill_->SelectedColor();
  // Picks the cell's own colour, then the table's colour for cells, then clNone. Only -1 falls
  // through; clNone chosen in the selector is kept.
  auto own = [](TColor selector, TColor fallback) {
    const TColor c = selector == -1 ? fallback : selector;
    return c == -1 ? clNone : c;
  };
  const TColor dark = own(dark_->SelectedColor(), s.CellBorderColor);
  const TColor light = own(light_->SelectedColor(), s.CellBorderLightColor);
  for (int r = 0; r < t->RowCount(); ++r)
    for (int c = 0; c < t->ColCount(); ++c) {
      TRichTableCell* cell = t->Cell(r, c);
      cell->Color = fill;
      cell->BorderColor = dark;
      cell->BorderLightColor = light;
      cell->BestWidth = width_.Value();
      cell->BestHeight = height_.Value();
      cell->VAlign = DlgVAlignToCellVAlign(SelectedCode(valigns_));
      // A mixed side (-1) is drawn as visible; only a state of 0 hides it.
      cell->VisibleLeft = borders_[0]->State() != 0;
      cell->VisibleTop = borders_[1]->State() != 0;
      cell->VisibleRight = borders_[2]->State() != 0;
      cell->VisibleBottom = borders_[3]->State() != 0;
    }
  return t;
}

// --- Split cell -------------------------------------------------------------------------------

TRV_TableSplitForm::TRV_TableSplitForm(QWidget* parent) : TUnscaledForm(parent) {
  setObjectName(QStringLiteral("RV_TableSplitForm"));
  // F1 finds the window by this name among the help's bookmarks.
  setProperty("HelpContext", 1);
  setWindowTitle(QStringLiteral("Split cell"));
  setWindowFlags(Qt::Tool | Qt::WindowCloseButtonHint);
  setFont(QFont(QStringLiteral("Tahoma"), 8));
  setFixedSize(260, 150);
  // Splitting into fewer than two parts would do nothing, so the count starts at 2.
  count_ = Spin(this, "SplitCount", 2, 100, 2, 50, 12, 60);
  Label(this, QStringLiteral("By:"), count_, 12, 12, 36);
  auto* direction = new QLabel(QStringLiteral("Direction:"), this);
  direction->setGeometry(12, 44, 100, 16);
  horizontally_ = new QRadioButton(QStringLiteral("Horizontally"), this);
  horizontally_->setObjectName(QStringLiteral("Horizontally"));
  horizontally_->setGeometry(20, 64, 110, 20);
  vertically_ = new QRadioButton(QStringLiteral("Vertically"), this);
  vertically_->setObjectName(QStringLiteral("Vertically"));
  vertically_->setGeometry(20, 86, 110, 20);
  images_ = new TCustomImageList(64, 48, this);
  // Image 0 is the horizontal split and image 1 the vertical one; the toggled handler and
  // SetHorizontal use the same numbers.
  images_->Add(SplitPicture(false));
  images_->Add(SplitPicture(true));
  picture_ = new TEImageBox(this);
  picture_->setObjectName(QStringLiteral("SplitPicture"));
  picture_->SetImages(images_);
  picture_->setGeometry(170, 12, 76, 60);
  // The picture only illustrates the choice; disabled, it takes no clicks and no focus.
  picture_->setEnabled(false);
  okButton_ = new TAmbrelButton(this);
  okButton_->setObjectName(QStringLiteral("OKButton"));
  okButton_->setText(QStringLiteral("OK"));
  okButton_->setGeometry(92, 116, 75, 25);
  cancelButton_ = new TAmbrelButton(this);
  cancelButton_->setObjectName(QStringLiteral("CancelButton"));
  cancelButton_->setText(QStringLiteral("Cancel"));
  cancelButton_->setGeometry(174, 116, 75, 25);
  connect(okButton_, &QAbstractButton::clicked, this, &QDialog::accept);
  connect(cancelButton_, &QAbstractButton::clicked, this, &QDialog::reject);
  // One connection is enough: the two buttons exclude each other, so this one also toggles when
  // the vertical one is chosen.
  connect(horizontally_, &QRadioButton::toggled, this, [this](bool on) { picture_->SetImageIndex(on ? 0 : 1); });
  horizontally_->setChecked(true);
  picture_->SetImageIndex(0);
  posSaver_ = new TEPosSaver(this);
  const auto where = [this](TEPosSaver*) {
    posSaver_->SetIniName(GetPositionsIniPath());
    posSaver_->SetIniSection("TableSplitter");
  };
  posSaver_->OnLoad = where;
  posSaver_->OnSave = where;
  posSaver_->OnSectionNotFound = [this](TEPosSaver*) { sectionNotFound_ = true; };
  Loaded();
  // The handlers above have to be in place by now, since the load uses them for the path and the
  // section and to note a missing one.
  posSaver_->Loaded();
}

TRV_TableSplitForm::~TRV_TableSplitForm() = default;

bool TRV_TableSplitForm::Execute() {
  return exec() == QDialog::Accepted;
}

void TRV_TableSplitForm::SetHorizontal(bool horizontal) {
  // Checks one and clears the other, even when one of them is disabled.
  horizontally_->setAutoExclusive(false);
  vertically_->setAutoExclusive(false);
  horizontally_->setChecked(horizontal);
  vertically_->setChecked(!horizontal);
  horizontally_->setAutoExclusive(true);
  vertically_->setAutoExclusive(true);
  // Set explicitly, because no toggled signal comes if the button already had this state.
  picture_->SetImageIndex(horizontal ? 0 : 1);
}

// Changes only what the user can click, not what is chosen. If the disabled direction is the
// checked one, it stays checked until SetHorizontal picks the other.
void TRV_TableSplitForm::EnableHorizontal(bool enabled) {
  horizontally_->setEnabled(enabled);
}

void TRV_TableSplitForm::EnableVertical(bool enabled) {
  vertically_->setEnabled(enabled);
}

int TRV_TableSplitForm::GetSplitCount() const {
  return count_->value();
}

bool TRV_TableSplitForm::IsHorizontal() const {
  return horizontally_->isChecked();
}

void TRV_TableSplitForm::showEvent(QShowEvent* e) {
  TUnscaledForm::showEvent(e);
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QSize ss = screen ? screen->size() : QSize(1024, 768);
  // The same handling as in the table dialogs, repeated because this form does not derive from
  // their base: centre once if no position was stored, then keep the window reachable.
  if (sectionNotFound_) {
    move((ss.width() - width()) / 2, (ss.height() - height()) / 2);
    sectionNotFound_ = false;
  }
  const TColor hover = GetButtonHoverColor();
  okButton_->SetMouseEnterColor(hover);
  cancelButton_->SetMouseEnterColor(hover);
  EmptyThemeHook();
  okButton_->SetDefault(true);
  const QPoint p = TTabIndexForm::KeepReachable(pos(), ss);
  if (p != pos()) move(p);
  // The count is ready for typing on every show: with its text selected, the first digit replaces
  // the old number.
  count_->setFocus();
  count_->selectAll();
}

void TRV_TableSplitForm::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  TUnscaledForm::keyPressEvent(e);
}

// Makes the form on first use and returns the same one afterwards, so its controls still hold the
// last entries. ResetDialog brings back the defaults.
TRV_InsertNewTableForm* RV_InsertNewTableForm() {
  if (!g_insertTableForm) g_insertTableForm = new TRV_InsertNewTableForm();
  return g_insertTableForm;
}

// The shared form may still show the previous table, so load the new values with SetTableProps and
// then clear the flags before running it.
TRV_TableCellPropsForm* RV_TableCellPropsForm() {
  if (!g_tablePropsForm) g_tablePropsForm = new TRV_TableCellPropsForm();
  return g_tablePropsForm;
}

// Works like the table form: SetCellProps, then ClearChanged, then Execute, and GetCellProps after
// OK.
TRV_NewCellPropsForm* RV_NewCellPropsForm() {
  if (!g_cellPropsForm) g_cellPropsForm = new TRV_NewCellPropsForm();
  return g_cellPropsForm;
}

}  // namespace qx
