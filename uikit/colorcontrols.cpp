/*
 * Implements a small colour grid, a combo that drops this grid down in a pop-up window, and a
 * larger palette in the shape of a hexagon with two rows of greys below. Entering a grid cell
 * selects its colour in the picker, and the pop-up relays that to the combo as a preview. A click
 * makes the choice final; leaving or closing puts the earlier colour back. The combo's open_ flag
 * keeps callbacks quiet while a pop-up is filled or closed, and g_openPopup, shared by the combos,
 * limits them to one open pop-up. The palette paints and hit-tests from one table of rectangles.
 */
#include "uikit/colorcontrols.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>

#include "foundation/gui/ambrelbutton.h"
#include "foundation/gui/winutils.h"

namespace qx {

namespace {

constexpr TColor kHighlightText = SystemColor(COLOR_HIGHLIGHTTEXT);
// The frame of a pop-up window: the dialog frame, or a thin border.
constexpr int kDialogFrame = 3;
constexpr int kBorder = 1;

QColor Q(TColor c) {
  return ColorToQColor(c);
}

// A one-pixel three-dimensional frame; the rectangle then shrinks by one.
void Bevel(QPainter& p, QRect& r, TColor topLeft, TColor bottomRight) {
  DrawFrame3D(&p, r, Q(topLeft), 1, Q(bottomRight));
  r.adjust(1, 1, -1, -1);
}
void Bevel(QPainter& p, QRect& r, TColor color) {
  Bevel(p, r, color, color);
}

// The pop-up that is open now; only one can be.
TAmbrelColorPickerPopup* g_openPopup = nullptr;

}  // namespace

// --- TColorBox ---------------------------------------------------------------------------

TColorBox::TColorBox(TCustomAmbrelColorPicker* picker) : QWidget(picker), picker_(picker) {
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(boxSize_, boxSize_);
}

void TColorBox::SetColor(TColor v) {
  if (v == color_) return;
  color_ = v;
  update();
}

void TColorBox::SetHighlighted(bool v) {
  if (v == highlighted_) return;
  highlighted_ = v;
  update();
}

void TColorBox::SetStyle(TPickerStyle v) {
  if (v == style_) return;
  style_ = v;
  update();
}

void TColorBox::SetBoxSize(int v) {
  boxSize_ = v;
  resize(v, v);
}

// The highlight is set here first, because SetSelectedColor returns early for a colour that is
// already selected and would then leave the cells as they are.
void TColorBox::select() {
  SetHighlighted(true);
  picker_->SetSelectedColor(color_);
}

void TColorBox::enterEvent(QEnterEvent* e) {
  QWidget::enterEvent(e);
  select();
}

void TColorBox::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  select();
}

void TColorBox::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  SetHighlighted(false);
}

void TColorBox::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) pressed_ = true;
  QWidget::mousePressEvent(e);
}

void TColorBox::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && pressed_) {
    // Cleared before the signal, because the pop-up's handler hides the window this cell sits in.
    pressed_ = false;
    emit OnClick();
    return;
  }
  QWidget::mouseReleaseEvent(e);
}

void TColorBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QRect r = rect();
  // The colour fills the whole cell and the bevels then cover its rim from the outside in, as each
  // Bevel shrinks r by one. A cell without highlight starts with a ring in the picker's own
  // colour, which looks like a gap between neighbours. Three rings on a 20-pixel cell leave 14 x
  // 14 of colour.
  p.fillRect(r, Q(color_));
  const TColor face = picker_->Color();
  switch (style_) {
    case psNew:
      if (highlighted_) {
        Bevel(p, r, clHighlight);
        Bevel(p, r, clHighlight);
        Bevel(p, r, kHighlightText);
      } else {
        Bevel(p, r, face);
        Bevel(p, r, clWindowFrame, clWindow);
      }
      break;
    case psSpeed:
      if (highlighted_) {
        Bevel(p, r, clBtnHighlight, clBtnShadow);
        Bevel(p, r, clBtnFace);
        Bevel(p, r, clHighlight);
        Bevel(p, r, kHighlightText);
      } else {
        Bevel(p, r, face);
        Bevel(p, r, clBtnFace);
        Bevel(p, r, clBtnShadow);
      }
      break;
    case psWindows:
      if (highlighted_) {
        Bevel(p, r, clWindowFrame);
        Bevel(p, r, clWindow);
        Bevel(p, r, clWindowFrame);
      } else {
        Bevel(p, r, face);
        Bevel(p, r, clBtnShadow, clBtnHighlight);
        Bevel(p, r, clWindowFrame, clBtnFace);
      }
      break;
  }
}

// --- TColorSelectBtn --------------------------------------------------------------------

TColorSelectBtn::TColorSelectBtn(TCustomAmbrelColorPicker* picker) : QWidget(picker), picker_(picker) {
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TColorSelectBtn::SetCaption(const QString& v) {
  if (v == caption_) return;
  caption_ = v;
  update();
}

void TColorSelectBtn::SetStyle(TBtnStyle v) {
  if (v == style_) return;
  style_ = v;
  update();
}

void TColorSelectBtn::SetColor(TColor v) {
  if (color_.Set(v)) update();
}

void TColorSelectBtn::setHot(bool v) {
  if (v == hot_) return;
  hot_ = v;
  // Hovering changes the picture of a held button or of the bsNew style; a resting bsWindows
  // button looks the same either way, so it needs no repaint.
  if (pressed_ || style_ == bsNew) update();
}

void TColorSelectBtn::enterEvent(QEnterEvent* e) {
  QWidget::enterEvent(e);
  setHot(true);
}

void TColorSelectBtn::leaveEvent(QEvent* e) {
  QWidget::leaveEvent(e);
  setHot(false);
}

void TColorSelectBtn::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
  pressed_ = true;
  // Taken from the position and not from an earlier enter event, so the pressed look is right at
  // once.
  hot_ = rect().contains(e->position().toPoint());
  update();
}

void TColorSelectBtn::mouseMoveEvent(QMouseEvent* e) {
  // While the button is held no enter or leave arrives.
  if (pressed_) setHot(rect().contains(e->position().toPoint()));
  QWidget::mouseMoveEvent(e);
}

void TColorSelectBtn::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !pressed_) return QWidget::mouseReleaseEvent(e);
  pressed_ = false;
  update();
  // The signal is the picker's, as the button has none of its own; the pop-up passes it on to its
  // combo. Releasing outside the button cancels the click.
  if (rect().contains(e->position().toPoint())) emit picker_->OnButtonClick();
}

void TColorSelectBtn::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QRect r = rect();
  const TColor face = Color();
  p.fillRect(r, Q(face));
  // Pressed with the pointer inside looks sunken. Exactly one of the two, a plain hover or a press
  // dragged off the button, looks raised in the styles other than bsWindows.
  const bool both = pressed_ && hot_, one = pressed_ != hot_;
  if (style_ == bsWindows) {
    if (both) {
      Bevel(p, r, cl3DDkShadow, clBtnHighlight);
      Bevel(p, r, clBtnShadow, clBtnFace);
    } else {
      Bevel(p, r, clBtnHighlight, cl3DDkShadow);
      Bevel(p, r, clBtnFace, clBtnShadow);
    }
  } else if (both) {
    Bevel(p, r, clBtnShadow, clBtnHighlight);
    Bevel(p, r, face);
  } else if (one) {
    Bevel(p, r, clBtnHighlight, clBtnShadow);
    Bevel(p, r, face);
  } else {
    Bevel(p, r, face);
    Bevel(p, r, face);
  }
  Bevel(p, r, face);
  // By now r is 3 pixels in on all sides and has the same centre as the widget. Moving only the
  // left and top edges by 2 shifts the centred caption by 1 pixel down and right.
  const QRect text = both ? rect().adjusted(2, 2, 0, 0) : r;
  p.setFont(font());
  p.setPen(palette().color(foregroundRole()));
  p.drawText(text, Qt::AlignCenter | Qt::TextSingleLine, caption_);
}

// --- TCustomAmbrelColorPicker -----------------------------------------------------------

const std::array<TColor, TCustomAmbrelColorPicker::kFixedCells> TCustomAmbrelColorPicker::FixedColors = {
    0x00FFFFFF, 0x00000000, 0x00C0C0C0, 0x00808080,  // white, black, silver, grey
    0x000000FF, 0x00000080, 0x0000FFFF, 0x00008080,  // red, maroon, yellow, olive
    0x0000FF00, 0x00008000, 0x00FFFF00, 0x00808000,  // lime, green, aqua, teal
    0x00FF0000, 0x00800000, 0x00FF00FF, 0x00800080,  // blue, navy, fuchsia, purple
};

// The order counts: the cells must exist before CellsShow compares with them, and the extra cell
// and the button before layoutCells places them.
TCustomAmbrelColorPicker::TCustomAmbrelColorPicker(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  for (int i = 0; i < kCells; ++i) {
    auto* cell = new TColorBox(this);
    cell->SetColor(i < kFixedCells ? FixedColors[i] : customColors_[i - kFixedCells]);
    connect(cell, &TColorBox::OnClick, this, [this] { emit OnColorBoxClick(); });
    cells_[i] = cell;
  }
  pickedCell_ = new TColorBox(this);
  pickedCell_->SetColor(pickedColor_);
  connect(pickedCell_, &TColorBox::OnClick, this, [this] { emit OnColorBoxClick(); });
  pickedCell_->setVisible(!CellsShow(pickedColor_));
  button_ = new TColorSelectBtn(this);
  layoutCells();
  highlightSelected();
}

// Looks at the fixed and custom cells but not at the picked one, so it answers whether a picked
// colour needs that extra cell.
bool TCustomAmbrelColorPicker::CellsShow(TColor color) const {
  return std::any_of(cells_.begin(), cells_.end(), [color](const TColorBox* c) { return c->Color() == color; });
}

// With a box size of 20 the five rows of four cells end at 100. After a gap of 8 the bottom row
// starts at 108, with the button 58 wide and the picked cell at 60, and the whole picker is fixed
// at 80 x 128.
void TCustomAmbrelColorPicker::layoutCells() {
  const int b = boxSize_;
  for (int i = 0; i < kCells; ++i) {
    cells_[i]->SetBoxSize(b);
    cells_[i]->move((i % 4) * b, (i / 4) * b);
  }
  pickedCell_->SetBoxSize(b);
  pickedCell_->move(3 * b, 5 * b + 8);
  button_->setGeometry(0, 5 * b + 8, 3 * b - 2, b);
  setFixedSize(4 * b, 6 * b + 8);
  update();
}

// Goes by colour and not by position, so two cells of the same colour light up together.
void TCustomAmbrelColorPicker::highlightSelected() {
  for (TColorBox* c : cells_) c->SetHighlighted(c->Color() == selectedColor_);
  pickedCell_->SetHighlighted(pickedCell_->Color() == selectedColor_);
}

void TCustomAmbrelColorPicker::SetBoxSize(int v) {
  // Sizes outside 14 to 40 are ignored, not limited. A caller that needs the size in force must
  // read BoxSize afterwards, as the combo's popupSize does.
  if (v < 14 || v > 40 || v == boxSize_) return;
  boxSize_ = v;
  layoutCells();
}

void TCustomAmbrelColorPicker::SetSelectedColor(TColor v) {
  if (v == selectedColor_) return;
  selectedColor_ = v;
  // Before the signal, so that listeners find the cells already in step with the new colour.
  highlightSelected();
  emit OnSelectedColorChange();
}

// Changes the extra cell alone; the selection stays as it is. The cell is hidden when a fixed or
// custom cell already shows the colour.
void TCustomAmbrelColorPicker::SetPickedColor(TColor v) {
  if (v == pickedColor_) return;
  pickedColor_ = v;
  pickedCell_->SetColor(v);
  pickedCell_->SetHighlighted(v == selectedColor_);
  pickedCell_->setVisible(!CellsShow(v));
}

void TCustomAmbrelColorPicker::SetPickerStyle(TPickerStyle v) {
  if (v == pickerStyle_) return;
  pickerStyle_ = v;
  for (TColorBox* c : cells_) c->SetStyle(v);
  pickedCell_->SetStyle(v);
  update();
  button_->update();
}

const QString& TCustomAmbrelColorPicker::ButtonCaption() const {
  return button_->Caption();
}

void TCustomAmbrelColorPicker::SetButtonCaption(const QString& v) {
  button_->SetCaption(v);
}

TBtnStyle TCustomAmbrelColorPicker::ButtonStyle() const {
  return button_->Style();
}

void TCustomAmbrelColorPicker::SetButtonStyle(TBtnStyle v) {
  button_->SetStyle(v);
}

void TCustomAmbrelColorPicker::SetButtonVisible(bool v) {
  if (v == buttonVisible_) return;
  buttonVisible_ = v;
  button_->setVisible(v);
}

void TCustomAmbrelColorPicker::SetCustomColor(int index, TColor v) {
  // Refusing a colour that a cell already shows keeps one selection from lighting two cells.
  if (index < 0 || index > 3 || v == customColors_[index] || CellsShow(v)) return;
  customColors_[index] = v;
  TColorBox* cell = cells_[kFixedCells + index];
  cell->SetColor(v);
  cell->SetHighlighted(v == selectedColor_);
}

void TCustomAmbrelColorPicker::SetColor(TColor v) {
  if (!color_.Set(v)) return;
  update();
  // The cells draw their outer ring in the picker's colour, so they need a repaint as well.
  for (TColorBox* c : cells_) c->update();
  pickedCell_->update();
}

void TCustomAmbrelColorPicker::SetParentColor(bool v) {
  if (color_.SetParentColor(v)) update();
}

void TCustomAmbrelColorPicker::enterEvent(QEnterEvent* e) {
  QWidget::enterEvent(e);
  emit OnMouseEnter();
}

void TCustomAmbrelColorPicker::leaveEvent(QEvent* e) {
  QWidget::leaveEvent(e);
  highlightSelected();
  emit OnMouseLeave();
}

void TCustomAmbrelColorPicker::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Q(Color()));
  // The separator lies in the gap of 8: with a box size of 20 its lines are at 103 and 104,
  // between the cells' end at 100 and the bottom row at 108. In the psNew style the second line
  // takes the background colour and so disappears.
  const int y = 5 * boxSize_ + 3;
  const bool isNew = pickerStyle_ == psNew;
  p.fillRect(0, y, width(), 1, Q(isNew ? 0x00000000 : clBtnShadow));
  p.fillRect(0, y + 1, width(), 1, Q(isNew ? Color() : clBtnHighlight));
}

// --- PlacePopupRect ----------------------------------------------------------------------

QPoint PlacePopupRect(QPoint p, QSize size, int controlHeight, const QRect& screen) {
  const int w = size.width(), h = size.height();
  const int screenRight = screen.x() + screen.width(), screenBottom = screen.y() + screen.height();
  int left = p.x(), top = p.y() + controlHeight;
  // Example: a 100 x 150 pop-up for a control 21 high at (950, 700) on a 1024 x 768 screen would
  // end at 871, so it goes above, with its top at 550. Its right edge would be 1050, so it moves
  // left to 924.
  if (top + h > screenBottom) {
    top = p.y() - h;
    if (top < screen.y()) {
      // Fits neither below nor above: the side with more room, from its edge.
      const int below = screenBottom - controlHeight - p.y(), above = p.y() - screen.y();
      // The larger side wins and a tie goes below. The pop-up may then run over the screen edge or
      // cover the control.
      top = below < above ? screen.y() : p.y() + controlHeight;
    }
  }
  if (left + w > screenRight) left -= left + w - screenRight;
  // Tested after the right edge, so that a pop-up wider than the screen still starts at its left
  // edge.
  if (left < screen.x()) left = screen.x();
  return QPoint(left, top);
}

// --- TAmbrelColorPickerPopup ---------------------------------------------------------------

TAmbrelColorPickerPopup::TAmbrelColorPickerPopup(TAmbrelColorPickerCombo* combo)
    : QWidget(combo, Qt::Popup), combo_(combo), picker_(new TAmbrelColorPicker(this)) {
  // The click that closes the pop-up from outside goes nowhere else.
  setAttribute(Qt::WA_NoMouseReplay);
  // The combo stays in the active window while its pop-up is shown.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking, moves would arrive only while a button is held, and mouseMoveEvent could not
  // tell when the pointer crosses the edge.
  setMouseTracking(true);
  SetFrame(combo->BorderStyle());
  connect(picker_, &TCustomAmbrelColorPicker::OnSelectedColorChange, this, [this] {
    // Hovering a cell selects it: the combo previews the colour.
    if (combo_->open_ && combo_->popup_ == this) combo_->SetSelectedColor(picker_->SelectedColor());
  });
  connect(picker_, &TCustomAmbrelColorPicker::OnButtonClick, combo_, [this] { emit combo_->OnButtonClick(); });
  // The picker's own link from cell to OnColorBoxClick is cut. Inside a pop-up a click must first
  // close the window, and the combo then emits its own signal from cellClicked.
  auto attach = [this](TColorBox* cell) {
    disconnect(cell, &TColorBox::OnClick, picker_, nullptr);
    connect(cell, &TColorBox::OnClick, this, [this, cell] { cellClicked(cell); });
  };
  for (int i = 0; i < TCustomAmbrelColorPicker::kCells; ++i) attach(picker_->Cell(i));
  attach(picker_->PickedCell());
}

int TAmbrelColorPickerPopup::FrameWidth() const {
  return frame_ == TBorderStyle::obsSingle ? kDialogFrame : kBorder;
}

void TAmbrelColorPickerPopup::SetFrame(TBorderStyle v) {
  frame_ = v;
  // The combo's popupSize counts the same frame and 2 pixels of margin on each side, so the two
  // places must change together.
  picker_->move(FrameWidth() + 2, FrameWidth() + 2);
  update();
}

void TAmbrelColorPickerPopup::Show() {
  restoreColor_ = picker_->SelectedColor();
  // DropDown sets the picked colour before the custom ones, so whether the extra cell is needed is
  // worked out again here, from the combo's final colours.
  const TColor picked = picker_->PickedColor();
  const bool fixed =
      std::find(TCustomAmbrelColorPicker::FixedColors.begin(), TCustomAmbrelColorPicker::FixedColors.end(), picked) !=
      TCustomAmbrelColorPicker::FixedColors.end();
  bool custom = false;
  for (int i = 0; i < 4; ++i) custom = custom || combo_->CustomColor(i) == picked;
  picker_->PickedCell()->setVisible(!fixed && !custom);
  picker_->Button()->setVisible(combo_->ButtonVisible());
  show();
}

void TAmbrelColorPickerPopup::Hide() {
  if (mouseGrabber() == this) releaseMouse();
  // A pop-up that is already hidden leaves the focus where it is.
  if (!isVisible()) return;
  // This leads to hideEvent. CloseUp and cellClicked clear open_ beforehand, so the combo is not
  // closed a second time from there.
  hide();
  combo_->setFocus(Qt::PopupFocusReason);
}

void TAmbrelColorPickerPopup::entered() {
  inside_ = true;
  chosen_ = false;
  // Each entry starts a new preview, so the colour to go back to is the one selected just before
  // it.
  restoreColor_ = picker_->SelectedColor();
}

void TAmbrelColorPickerPopup::left() {
  inside_ = false;
  // The picker's change signal carries the colour on to the combo, so the preview ends in both.
  if (!chosen_ && combo_->open_) picker_->SetSelectedColor(restoreColor_);
}

void TAmbrelColorPickerPopup::enterEvent(QEnterEvent* e) {
  QWidget::enterEvent(e);
  // Enter and leave events and mouse moves can report the same crossing. The inside_ test lets it
  // count once; a second call of entered would store the previewed colour as the one to restore.
  if (!inside_) entered();
}

void TAmbrelColorPickerPopup::leaveEvent(QEvent* e) {
  QWidget::leaveEvent(e);
  if (inside_) left();
}

void TAmbrelColorPickerPopup::mouseMoveEvent(QMouseEvent* e) {
  // The open pop-up sees every move, also those outside it.
  const bool inside = rect().contains(e->position().toPoint());
  if (inside != inside_) inside ? entered() : left();
  QWidget::mouseMoveEvent(e);
}

void TAmbrelColorPickerPopup::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  // Closed from outside (a click elsewhere, Escape): the combo closes up.
  if (combo_->open_ && combo_->popup_ == this) combo_->CloseUp();
}

void TAmbrelColorPickerPopup::cellClicked(TColorBox* cell) {
  if (!combo_->open_ || combo_->popup_ != this) return;
  // Cleared first, so that neither the picker's signals nor hideEvent act on the combo during the
  // rest of this method.
  combo_->open_ = false;
  chosen_ = true;
  if (g_openPopup == this) g_openPopup = nullptr;
  // If hovering has already previewed this colour, nothing changes here and no change signal
  // follows; the two signals at the end still report the choice.
  combo_->SetSelectedColor(cell->Color());
  Hide();
  // The pop-up is hidden but not deleted, as this runs inside a click of its own cell. The next
  // DropDown or the combo's destructor removes it.
  emit combo_->OnColorBoxClick();
  emit combo_->OnCloseUp(combo_->SelectedColor());
}

void TAmbrelColorPickerPopup::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QRect r = rect();
  p.fillRect(r, Q(clBtnFace));
  if (frame_ == TBorderStyle::obsSingle) {
    // These two rings and one pixel of plain face make up the three pixels of kDialogFrame.
    Bevel(p, r, cl3DLight, cl3DDkShadow);
    Bevel(p, r, clBtnHighlight, clBtnShadow);
  } else {
    Bevel(p, r, clWindowFrame);
  }
}

// --- TAmbrelColorPickerCombo ---------------------------------------------------------------

TAmbrelColorPickerCombo::TAmbrelColorPickerCombo(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  // The width is 6 + 88 + 4 = 98, the same as a pop-up with the dialog frame and a box size of 22.
  resize(2 * kDialogFrame + 4 * 22 + 4, 21);
}

TAmbrelColorPickerCombo::~TAmbrelColorPickerCombo() {
  // The pop-up goes first, while it can still tell this combo it closed.
  open_ = false;
  // The pointer outlives this combo; left set, the next DropDown of another combo would call
  // CloseUp on a destroyed object.
  if (g_openPopup && g_openPopup->Combo() == this) g_openPopup = nullptr;
  delete popup_.data();
}

void TAmbrelColorPickerCombo::SetSelectedColor(TColor v) {
  if (v == selectedColor_) return;
  selectedColor_ = v;
  // Drawn at once and not queued, so the swatch already shows the new colour while the slots of
  // the signal run.
  repaint();
  emit OnSelectedColorChange();
}

void TAmbrelColorPickerCombo::SetPickerType(TPickerType v) {
  if (v == pickerType_) return;
  pickerType_ = v;
  update();
}

void TAmbrelColorPickerCombo::SetBorderStyle(TBorderStyle v) {
  if (v == borderStyle_) return;
  borderStyle_ = v;
  popupChanged();
}

void TAmbrelColorPickerCombo::SetButtonVisible(bool v) {
  if (v == buttonVisible_) return;
  buttonVisible_ = v;
  popupChanged();
}

void TAmbrelColorPickerCombo::SetCustomColor(int index, TColor v) {
  // Other indexes than 0 to 3 are ignored, as are colours found among the fixed or the other
  // custom ones. An accepted colour reaches the grid when DropDown fills the next pop-up.
  if (index < 0 || index > 3 || v == customColors_[index]) return;
  const auto& fixed = TCustomAmbrelColorPicker::FixedColors;
  if (std::find(fixed.begin(), fixed.end(), v) != fixed.end()) return;
  for (int i = 0; i < 4; ++i)
    if (i != index && customColors_[i] == v) return;
  customColors_[index] = v;
}

QSize TAmbrelColorPickerCombo::popupSize() const {
  const int f = borderStyle_ == TBorderStyle::obsSingle ? kDialogFrame : kBorder;
  // The box size the pop-up's picker accepted.
  const int b = popup_ ? popup_->Picker()->BoxSize() : boxSize_;
  // Frame, margin of 2 and the picker's 4 by 6 boxes plus its gap of 8: frame 3 and box size 22
  // give 98 x 150.
  return QSize(2 * f + 4 * b + 2 * 2, 2 * f + 6 * b + 2 * 2 + 8);
}

void TAmbrelColorPickerCombo::popupChanged() {
  if (!popup_) return;
  popup_->SetFrame(borderStyle_);
  popup_->Picker()->SetButtonVisible(buttonVisible_);
  // A closed pop-up left from the last choice needs no new size, as the next DropDown replaces it.
  if (open_) popup_->resize(popupSize());
}

void TAmbrelColorPickerCombo::releasePopup() {
  if (!popup_) return;
  if (g_openPopup == popup_) g_openPopup = nullptr;
  // Later: this may run inside the old pop-up's own click handling.
  popup_->deleteLater();
  // Emptied at once, so that callbacks of the old pop-up fail their popup_ == this test while it
  // waits for deletion.
  popup_ = nullptr;
}

void TAmbrelColorPickerCombo::DropDown() {
  if (open_) return;
  // Sent before any property is read, so a slot can still set the colours for this opening.
  emit OnDropDown();
  // CloseUp on the other combo also restores its colour if its preview was still pending.
  if (g_openPopup && g_openPopup->Combo() != this) g_openPopup->Combo()->CloseUp();
  releasePopup();
  auto* popup = new TAmbrelColorPickerPopup(this);
  popup_ = popup;
  g_openPopup = popup;

  TAmbrelColorPicker* picker = popup->Picker();
  // Comes before popupSize, which reads the accepted box size back from the picker.
  picker->SetBoxSize(boxSize_);
  picker->SetButtonCaption(buttonCaption_);
  picker->SetButtonStyle(buttonStyle_);
  picker->SetButtonVisible(buttonVisible_);
  picker->SetSelectedColor(selectedColor_);
  picker->SetPickerStyle(pickerStyle_);
  picker->SetPickedColor(pickedColor_);
  for (int i = 0; i < 4; ++i) picker->SetCustomColor(i, customColors_[i]);

  const QSize size = popupSize();
  const QScreen* s = screen();
  const QRect screenRect = s ? s->geometry() : QRect(0, 0, 1024, 768);
  // The point is the combo's top-left corner on the screen; PlacePopupRect adds the combo's height
  // itself when it places the pop-up below.
  popup->setGeometry(QRect(PlacePopupRect(mapToGlobal(QPoint(0, 0)), size, height(), screenRect), size));

  restoreColor_ = selectedColor_;
  // Set after the picker is filled, so that the signal from its SetSelectedColor is not taken for
  // a preview. The pop-up's Show comes last, since its handlers test this flag.
  open_ = true;
  popup->Show();
}

void TAmbrelColorPickerCombo::CloseUp() {
  if (!popup_ || !open_) return;
  // Cleared before anything else, because Hide leads to hideEvent, which would call CloseUp again.
  open_ = false;
  if (g_openPopup == popup_) g_openPopup = nullptr;
  // Closing without a choice drops the preview and goes back to the colour the combo had when it
  // opened.
  if (!popup_->chosen_) SetSelectedColor(restoreColor_);
  popup_->chosen_ = false;
  popup_->Hide();
  // Comes after the last use of popup_, which it empties. OnCloseUp follows at the very end, so a
  // slot can open the combo again.
  releasePopup();
  emit OnCloseUp(selectedColor_);
}

void TAmbrelColorPickerCombo::mousePressEvent(QMouseEvent* e) {
  setFocus(Qt::MouseFocusReason);
  if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
  if (open_)
    CloseUp();
  else
    DropDown();
}

void TAmbrelColorPickerCombo::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  update();
}

void TAmbrelColorPickerCombo::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  update();
  // Opening the pop-up takes the focus for a moment; that is no loss.
  if (e->reason() != Qt::PopupFocusReason && open_) CloseUp();
}

void TAmbrelColorPickerCombo::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QRect r = rect();
  const bool focused = hasFocus();
  p.fillRect(r, Q(clWindow));

  // The swatch.
  const int in = pickerType_ == ptCombo ? 3 : 2;
  // The inset matches the frame drawn later, three rings for ptCombo and two for the others, and
  // 17 pixels at the right are kept for the drop button.
  QRect s = r.adjusted(in, in, -in - 17, -in);
  p.fillRect(s, Q(clBtnFace));
  if (focused) DrawOutlineRect(&p, s, Q(clHighlight));
  s.adjust(5, 2, -5, -2);
  Bevel(p, s, clBtnHighlight);
  Bevel(p, s, clBtnShadow);
  p.fillRect(s, Q(selectedColor_));

  // The drop button.
  QRect d = r.adjusted(2, 2, -2, -2);
  // Moves only the left edge, which leaves the button 17 wide: in a combo 98 wide it covers 79 to
  // 95.
  d.setLeft(d.x() + d.width() - 17);
  p.fillRect(d, Q(clBtnFace));
  switch (pickerType_) {
    case ptCombo:
      Bevel(p, d, clBtnFace, cl3DDkShadow);
      Bevel(p, d, clBtnHighlight, clBtnShadow);
      break;
    case ptButton:
      p.fillRect(d.x(), d.y(), 1, d.height(), Q(cl3DDkShadow));
      p.fillRect(d.x() + 1, d.y(), 1, d.height(), Q(clBtnHighlight));
      d.adjust(2, 2, -2, -2);
      break;
    case ptFlat:
      p.fillRect(d.x(), d.y(), 1, d.height(), Q(cl3DDkShadow));
      d.adjust(2, 2, -2, -2);
      break;
  }
  const int top = d.y() + (d.height() - 4) / 2, left = d.x() + (d.width() - 7) / 2;
  // Four rows of 7, 5, 3 and 1 pixels form the arrow pointing down.
  for (int i = 0; i < 4; ++i) p.fillRect(left + i, top + i, 7 - 2 * i, 1, Q(clBtnText));

  // The outer frame.
  switch (pickerType_) {
    case ptCombo:
      Bevel(p, r, clBtnShadow, clBtnHighlight);
      Bevel(p, r, cl3DDkShadow, clBtnFace);
      Bevel(p, r, clWindow);
      break;
    case ptButton:
      Bevel(p, r, clBtnHighlight, cl3DDkShadow);
      Bevel(p, r, clBtnFace, clBtnShadow);
      break;
    case ptFlat:
      Bevel(p, r, cl3DDkShadow);
      Bevel(p, r, clBtnShadow);
      break;
  }
  // The frame's bevels have shrunk r to its inside. Cutting 17 pixels gives the swatch area again,
  // whose rim is highlighted with the focus and takes the face colour without it.
  r.setRight(r.right() - 17);
  DrawOutlineRect(&p, r, Q(focused ? clHighlight : clBtnFace));
}

// --- TAmbrelColorPalette ----------------------------------------------------------------

namespace {

constexpr int kHexRows = 13;
// The rows add up to 127 cells, and the greys follow in rows of 5 and 3. A cell's index is its
// place in this sequence.
constexpr int kHexRowCells[kHexRows] = {7, 8, 9, 10, 11, 12, 13, 12, 11, 10, 9, 8, 7};

// The low byte is red and the third byte blue. The order must stay that of layoutCells, since
// colour and rectangle share one index.
constexpr TColor kPaletteColors[TAmbrelColorPalette::kCells] = {
    // row 1
    0x00663300,
    0x00996633,
    0x00CC6633,
    0x00993300,
    0x00990000,
    0x00CC0000,
    0x00660000,
    // row 2
    0x00666600,
    0x00996600,
    0x00CC9900,
    0x00CC6600,
    0x00CC3300,
    0x00FF0000,
    0x00FF3333,
    0x00993333,
    // row 3
    0x00999966,
    0x00999900,
    0x00CCCC33,
    0x00FFCC00,
    0x00FF9900,
    0x00FF6600,
    0x00FF6633,
    0x00CC3333,
    0x00996666,
    // row 4
    0x00669933,
    0x0099CC00,
    0x00CCFF00,
    0x00FFFF00,
    0x00FFCC33,
    0x00FF9933,
    0x00FF9966,
    0x00FF6666,
    0x00FF0066,
    0x00CC0066,
    // row 5
    0x00339933,
    0x0066CC00,
    0x0099FF00,
    0x00CCFF66,
    0x00FFFF66,
    0x00FFCC66,
    0x00FFCC99,
    0x00FF9999,
    0x00FF6699,
    0x00FF3399,
    0x00FF0099,
    // row 6
    0x00006600,
    0x0000CC00,
    0x0000FF00,
    0x0099FF66,
    0x00CCFF99,
    0x00FFFFCC,
    0x00FFCCCC,
    0x00FF99CC,
    0x00FF66CC,
    0x00FF33CC,
    0x00FF00CC,
    0x00CC0099,
    // row 7
    0x00003300,
    0x00339900,
    0x0033CC33,
    0x0066FF66,
    0x0099FF99,
    0x00CCFFCC,
    0x00FFFFFF,
    0x00FFCCFF,
    0x00FF99FF,
    0x00FF66FF,
    0x00FF00FF,
    0x00CC00CC,
    0x00660066,
    // row 8
    0x00006633,
    0x00009900,
    0x0033FF66,
    0x0066FF99,
    0x0099FFCC,
    0x00CCFFFF,
    0x00CCCCFF,
    0x00CC99FF,
    0x00CC66FF,
    0x00CC33FF,
    0x009900CC,
    0x00993399,
    // row 9
    0x00003333,
    0x00009966,
    0x0033FF99,
    0x0066FFCC,
    0x0099FFFF,
    0x0099CCFF,
    0x009999FF,
    0x009966FF,
    0x009933FF,
    0x009933CC,
    0x00990099,
    // row 10
    0x00336666,
    0x0000CC99,
    0x0033FFCC,
    0x0066FFFF,
    0x0066CCFF,
    0x006699FF,
    0x008080FF,
    0x006600FF,
    0x009966CC,
    0x00663399,
    // row 11
    0x00669999,
    0x0000CCCC,
    0x0000FFFF,
    0x0000CCFF,
    0x003399FF,
    0x000066FF,
    0x006666FF,
    0x006600CC,
    0x00330066,
    // row 12
    0x00336699,
    0x000099CC,
    0x000099FF,
    0x000066CC,
    0x000033FF,
    0x000000FF,
    0x000000CC,
    0x00330099,
    // row 13
    0x00003366,
    0x00006699,
    0x000033CC,
    0x00003399,
    0x00000099,
    0x00000080,
    0x00333399,
    // greys
    0x00FFFFFF,
    0x00CCCCCC,
    0x00C0C0C0,
    0x00999999,
    0x00808080,
    0x00666666,
    0x00333333,
    0x00000000,
};

}  // namespace

TAmbrelColorPalette::TAmbrelColorPalette(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  layoutCells();
}

TColor TAmbrelColorPalette::CellColor(int index) {
  // The index is not checked, so a result of -1 from CellAt must be sorted out before the call.
  return kPaletteColors[index];
}

// Each row is centred by shifting it half a box for every cell it has less than 13. With a box
// size of 16 the first row starts at 6 * 8 = 48, the second at 40 and the seventh at 0. The greys
// start at 64 and 80, which centres both rows on 104, the middle of the 208 pixels.
void TAmbrelColorPalette::layoutCells() {
  const int b = boxSize_, half = b / 2;
  int index = 0;
  for (int row = 0; row < kHexRows; ++row) {
    const int n = kHexRowCells[row];
    for (int j = 0; j < n; ++j)
      cellRects_[index++] = QRect((13 - n) * half + j * b, row * b, b, b).adjusted(1, 1, -1, -1);
  }
  for (int k = 1; k <= 2; ++k) {
    const int n = k == 1 ? 5 : 3;
    for (int j = 0; j < n; ++j)
      cellRects_[index++] = QRect((3 - n) * half + 5 * b + j * b, (k + 12) * b + half, b, b).adjusted(1, 1, -1, -1);
  }
  setFixedSize(13 * b, 16 * b + b / 4);
}

int TAmbrelColorPalette::CellAt(QPoint p) const {
  // The rectangles are one pixel smaller than their boxes on each side, so a point on the rim
  // between two cells belongs to neither and gives -1.
  for (int i = 0; i < kCells; ++i)
    if (cellRects_[i].contains(p)) return i;
  return -1;
}

void TAmbrelColorPalette::SetBoxSize(int v) {
  // Odd sizes are refused because layoutCells shifts rows by half a box.
  if (v == boxSize_ || v % 2 != 0 || v < 8 || v > 32) return;
  boxSize_ = v;
  layoutCells();
  update();
}

void TAmbrelColorPalette::SetBoxType(TColorBoxType v) {
  if (v == boxType_) return;
  boxType_ = v;
  update();
}

void TAmbrelColorPalette::updateCellsOf(TColor color) {
  // Grown by the pixel that layoutCells took off, as drawCell paints its outer ring there.
  for (int i = 0; i < kCells; ++i)
    if (kPaletteColors[i] == color) update(cellRects_[i].adjusted(-1, -1, 1, 1));
}

void TAmbrelColorPalette::SetSelectedColor(TColor v) {
  if (v == selectedColor_) return;
  // Kept so that the cells losing their frame are repainted too. A colour that no cell has is
  // accepted as well; then no cell is framed.
  const TColor old = selectedColor_;
  selectedColor_ = v;
  // Only the cells involved; white stands both in the hexagon and among the greys.
  updateCellsOf(old);
  updateCellsOf(v);
  emit OnSelectedColorChange();
}

void TAmbrelColorPalette::SetColor(TColor v) {
  if (color_.Set(v)) update();
}

void TAmbrelColorPalette::SetParentColor(bool v) {
  if (color_.SetParentColor(v)) update();
}

bool TAmbrelColorPalette::event(QEvent* e) {
  if (e->type() == QEvent::PaletteChange) update();
  return QWidget::event(e);
}

void TAmbrelColorPalette::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Q(Color()));
  for (int i = 0; i < kCells; ++i) {
    p.fillRect(cellRects_[i], Q(kPaletteColors[i]));
    drawCell(p, i, kPaletteColors[i] == selectedColor_);
  }
}

void TAmbrelColorPalette::drawCell(QPainter& p, int index, bool selected) {
  // Back to the full box, so the first ring falls on the rim around the filled part and the next
  // ones cover the fill's edge. A box size of 16 has a fill of 14 x 14 and its first ring at 16 x
  // 16.
  QRect r = cellRects_[index].adjusted(-1, -1, 1, 1);
  const TColor cell = kPaletteColors[index], face = Color();
  switch (boxType_) {
    case cbtNew:
      if (selected) {
        Bevel(p, r, clHighlight);
        Bevel(p, r, clHighlight);
        Bevel(p, r, clWindow);
      } else {
        Bevel(p, r, face);
        Bevel(p, r, clWindowFrame, clBtnHighlight);
        Bevel(p, r, cell);
        Bevel(p, r, cell);
      }
      break;
    case cbtNone:
      if (selected) {
        Bevel(p, r, clHighlight);
        Bevel(p, r, clHighlight);
      } else {
        Bevel(p, r, face);
        Bevel(p, r, cell);
      }
      break;
    case cbtSpeed:
      if (selected) {
        Bevel(p, r, clBtnHighlight, clBtnShadow);
        Bevel(p, r, face);
        Bevel(p, r, clHighlight);
      } else {
        Bevel(p, r, face);
        Bevel(p, r, clBtnShadow);
        Bevel(p, r, cell);
      }
      break;
    case cbtWindows:
      if (selected) {
        Bevel(p, r, clWindowFrame);
        Bevel(p, r, clWindow);
        Bevel(p, r, clWindowFrame);
      } else {
        Bevel(p, r, clBtnShadow, clBtnHighlight);
        Bevel(p, r, clWindowFrame, cell);
        Bevel(p, r, cell);
      }
      break;
  }
}

void TAmbrelColorPalette::selectAt(QPoint p) {
  const int i = CellAt(p);
  // A point off the cells keeps the last selection, so a drag across the rims does not lose it.
  if (i >= 0) SetSelectedColor(kPaletteColors[i]);
}

void TAmbrelColorPalette::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
  // From here on the selection follows the pointer, with a change signal for each new colour,
  // until the left button is released.
  tracking_ = true;
  selectAt(e->position().toPoint());
}

void TAmbrelColorPalette::mouseMoveEvent(QMouseEvent* e) {
  if (tracking_) selectAt(e->position().toPoint());
  QWidget::mouseMoveEvent(e);
}

void TAmbrelColorPalette::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !tracking_) return QWidget::mouseReleaseEvent(e);
  tracking_ = false;
  selectAt(e->position().toPoint());
  // Comes after the last selectAt, so listeners read the final colour. A drag over many cells ends
  // in one such signal.
  emit OnColorBoxClick();
}

}  // namespace qx
