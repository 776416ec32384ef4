#pragma once
// The colour choosers of the dialogs: a picker of 20 colour cells (16 fixed,
// 4 custom) with a cell for the colour last picked elsewhere and a "More ..."
// button that only reports its click; a combo that shows the selected colour
// and drops a picker down in a pop-up, previewing the colour under the mouse
// and keeping it only when a cell is clicked; and a hexagon palette of 127
// colours with 8 greys below it.

#include <QPointer>
#include <QWidget>
#include <array>

#include "foundation/colorutils.h"
#include "uikit/controlcolor.h"

namespace qx {

enum TPickerStyle { psNew, psSpeed, psWindows };
enum TBtnStyle { bsNew, bsWindows };
enum TPickerType { ptCombo, ptButton, ptFlat };
// The frame of the pop-up window. Scoped: the progress bar's border styles
// use the same names.
enum class TBorderStyle { obsSingle, obsNone };
enum TColorBoxType { cbtNew, cbtNone, cbtSpeed, cbtWindows };

class TCustomAmbrelColorPicker;
class TAmbrelColorPickerCombo;

// One colour cell of a picker; hovering it selects its colour.
class TColorBox : public QWidget {
  Q_OBJECT

public:
  explicit TColorBox(TCustomAmbrelColorPicker* picker);

  TColor Color() const { return color_; }
  void SetColor(TColor v);
  bool Highlighted() const { return highlighted_; }
  void SetHighlighted(bool v);
  TPickerStyle Style() const { return style_; }
  void SetStyle(TPickerStyle v);
  // Square: also the width and height.
  int BoxSize() const { return boxSize_; }
  void SetBoxSize(int v);

signals:
  // A left release that ended a left press on the cell.
  void OnClick();

protected:
  void paintEvent(QPaintEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

private:
  void select();

  TCustomAmbrelColorPicker* picker_;
  TColor color_ = 0x00FFFFFF;
  bool highlighted_ = false;
  TPickerStyle style_ = psNew;
  int boxSize_ = 22;
  bool pressed_ = false;
};

// The "More ..." button of a picker.
class TColorSelectBtn : public QWidget {
  Q_OBJECT

public:
  explicit TColorSelectBtn(TCustomAmbrelColorPicker* picker);

  const QString& Caption() const { return caption_; }
  void SetCaption(const QString& v);
  TBtnStyle Style() const { return style_; }
  void SetStyle(TBtnStyle v);
  TColor Color() const { return color_.Value(this); }
  void SetColor(TColor v);
  bool Hot() const { return hot_; }
  bool Pressed() const { return pressed_; }

protected:
  void paintEvent(QPaintEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

private:
  void setHot(bool v);

  TCustomAmbrelColorPicker* picker_;
  QString caption_ = QStringLiteral("More ...");
  TBtnStyle style_ = bsWindows;
  TControlColor color_{clBtnFace, false};
  bool hot_ = false, pressed_ = false;
};

class TCustomAmbrelColorPicker : public QWidget {
  Q_OBJECT

public:
  explicit TCustomAmbrelColorPicker(QWidget* parent = nullptr);

  static constexpr int kFixedCells = 16;
  static constexpr int kCells = 20;  // with the four custom cells

  // 14..40; other values and the current one are ignored.
  int BoxSize() const { return boxSize_; }
  void SetBoxSize(int v);
  // Highlights the cells of that colour.
  TColor SelectedColor() const { return selectedColor_; }
  void SetSelectedColor(TColor v);
  // The extra cell shows it while no other cell does.
  TColor PickedColor() const { return pickedColor_; }
  void SetPickedColor(TColor v);
  TPickerStyle PickerStyle() const { return pickerStyle_; }
  void SetPickerStyle(TPickerStyle v);
  const QString& ButtonCaption() const;
  void SetButtonCaption(const QString& v);
  TBtnStyle ButtonStyle() const;
  void SetButtonStyle(TBtnStyle v);
  bool ButtonVisible() const { return buttonVisible_; }
  void SetButtonVisible(bool v);
  // Index 0..3 (A..D). Refused when a cell already shows the colour.
  TColor CustomColor(int index) const { return customColors_.at(index); }
  void SetCustomColor(int index, TColor v);
  TColor CustomColorA() const { return customColors_[0]; }
  void SetCustomColorA(TColor v) { SetCustomColor(0, v); }
  TColor CustomColorB() const { return customColors_[1]; }
  void SetCustomColorB(TColor v) { SetCustomColor(1, v); }
  TColor CustomColorC() const { return customColors_[2]; }
  void SetCustomColorC(TColor v) { SetCustomColor(2, v); }
  TColor CustomColorD() const { return customColors_[3]; }
  void SetCustomColorD(TColor v) { SetCustomColor(3, v); }
  TColor Color() const { return color_.Value(this); }
  void SetColor(TColor v);
  bool ParentColor() const { return color_.ParentColor(); }
  void SetParentColor(bool v);

  // Cells 0..15 the fixed colours row by row, 16..19 the custom ones.
  TColorBox* Cell(int index) const { return cells_.at(index); }
  TColorBox* PickedCell() const { return pickedCell_; }
  TColorSelectBtn* Button() const { return button_; }
  // One of the 20 cells shows the colour.
  bool CellsShow(TColor color) const;

  static const std::array<TColor, kFixedCells> FixedColors;

signals:
  void OnButtonClick();
  void OnColorBoxClick();
  void OnSelectedColorChange();
  void OnMouseEnter();
  void OnMouseLeave();

protected:
  void paintEvent(QPaintEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;

private:
  void layoutCells();
  void highlightSelected();

  std::array<TColorBox*, kCells> cells_{};
  TColorBox* pickedCell_ = nullptr;
  TColorSelectBtn* button_ = nullptr;
  int boxSize_ = 22;
  TColor selectedColor_ = 0x00FFFFFF;
  TColor pickedColor_ = 0x00F0F0F0;
  TPickerStyle pickerStyle_ = psNew;
  bool buttonVisible_ = true;
  std::array<TColor, 4> customColors_{0x00CED3D6, 0x00F7CBA5, 0x00F7FBFF, 0x00A56D39};
  TControlColor color_{clBtnFace, false};
};

class TAmbrelColorPicker : public TCustomAmbrelColorPicker {
  Q_OBJECT

public:
  explicit TAmbrelColorPicker(QWidget* parent = nullptr) : TCustomAmbrelColorPicker(parent) {}
};

// The top-left corner of a pop-up of Size below (or else above) a control of
// the given height whose top-left corner is P, kept on the screen.
QPoint PlacePopupRect(QPoint p, QSize size, int controlHeight, const QRect& screen);

// The pop-up window of a combo. It closes on a click outside it; that click
// goes nowhere else.
class TAmbrelColorPickerPopup : public QWidget {
  Q_OBJECT

public:
  explicit TAmbrelColorPickerPopup(TAmbrelColorPickerCombo* combo);

  TAmbrelColorPickerCombo* Combo() const { return combo_; }
  TAmbrelColorPicker* Picker() const { return picker_; }
  // A cell was clicked since the mouse last entered.
  bool Chosen() const { return chosen_; }
  // The frame the window shows around its picker, in pixels.
  int FrameWidth() const;
  void SetFrame(TBorderStyle v);

  void Show();
  void Hide();

protected:
  void paintEvent(QPaintEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void hideEvent(QHideEvent* e) override;

private:
  friend class TAmbrelColorPickerCombo;
  void entered();
  void left();
  void cellClicked(TColorBox* cell);

  TAmbrelColorPickerCombo* combo_;
  TAmbrelColorPicker* picker_;
  TBorderStyle frame_ = TBorderStyle::obsSingle;
  TColor restoreColor_ = 0;
  bool chosen_ = false;
  bool inside_ = false;
};

class TAmbrelColorPickerCombo : public QWidget {
  Q_OBJECT

public:
  explicit TAmbrelColorPickerCombo(QWidget* parent = nullptr);
  ~TAmbrelColorPickerCombo() override;

  TColor SelectedColor() const { return selectedColor_; }
  void SetSelectedColor(TColor v);
  TPickerType PickerType() const { return pickerType_; }
  void SetPickerType(TPickerType v);
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle v);
  bool ButtonVisible() const { return buttonVisible_; }
  void SetButtonVisible(bool v);
  // Refused when equal to a fixed colour or to one of the other three.
  TColor CustomColor(int index) const { return customColors_.at(index); }
  void SetCustomColor(int index, TColor v);
  TColor CustomColorA() const { return customColors_[0]; }
  void SetCustomColorA(TColor v) { SetCustomColor(0, v); }
  TColor CustomColorB() const { return customColors_[1]; }
  void SetCustomColorB(TColor v) { SetCustomColor(1, v); }
  TColor CustomColorC() const { return customColors_[2]; }
  void SetCustomColorC(TColor v) { SetCustomColor(2, v); }
  TColor CustomColorD() const { return customColors_[3]; }
  void SetCustomColorD(TColor v) { SetCustomColor(3, v); }
  // Stored for the next drop-down.
  int BoxSize() const { return boxSize_; }
  void SetBoxSize(int v) { boxSize_ = v; }
  const QString& ButtonCaption() const { return buttonCaption_; }
  void SetButtonCaption(const QString& v) { buttonCaption_ = v; }
  TBtnStyle ButtonStyle() const { return buttonStyle_; }
  void SetButtonStyle(TBtnStyle v) { buttonStyle_ = v; }
  TColor PickedColor() const { return pickedColor_; }
  void SetPickedColor(TColor v) { pickedColor_ = v; }
  TPickerStyle PickerStyle() const { return pickerStyle_; }
  void SetPickerStyle(TPickerStyle v) { pickerStyle_ = v; }

  bool IsOpen() const { return open_; }
  // The pop-up of the latest drop-down; a closed one may linger until the next.
  TAmbrelColorPickerPopup* Popup() const { return popup_; }
  void DropDown();
  // Closes the pop-up; without a chosen cell the colour goes back to what it was.
  void CloseUp();

signals:
  void OnButtonClick();
  void OnColorBoxClick();
  void OnSelectedColorChange();
  void OnDropDown();
  // The colour the combo keeps.
  void OnCloseUp(qx::TColor value);

protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

private:
  friend class TAmbrelColorPickerPopup;
  QSize popupSize() const;
  void popupChanged();
  void releasePopup();

  TColor selectedColor_ = 0;
  TPickerType pickerType_ = ptCombo;
  TBorderStyle borderStyle_ = TBorderStyle::obsSingle;
  bool buttonVisible_ = true;
  std::array<TColor, 4> customColors_{0x00CED3D6, 0x00F7CBA5, 0x00F7FBFF, 0x00A56D39};
  int boxSize_ = 22;
  QString buttonCaption_ = QStringLiteral("More ...");
  TBtnStyle buttonStyle_ = bsWindows;
  TColor pickedColor_ = 0x00F0F0F0;
  TPickerStyle pickerStyle_ = psNew;
  bool open_ = false;
  QPointer<TAmbrelColorPickerPopup> popup_;
  TColor restoreColor_ = 0;
};

// A hexagon of 127 colour cells with two rows of greys below.
class TAmbrelColorPalette : public QWidget {
  Q_OBJECT

public:
  explicit TAmbrelColorPalette(QWidget* parent = nullptr);

  static constexpr int kHexCells = 127;
  static constexpr int kCells = 135;  // with the greys

  // Even, 8..32; other values and the current one are ignored.
  int BoxSize() const { return boxSize_; }
  void SetBoxSize(int v);
  TColorBoxType BoxType() const { return boxType_; }
  void SetBoxType(TColorBoxType v);
  TColor SelectedColor() const { return selectedColor_; }
  void SetSelectedColor(TColor v);
  TColor Color() const { return color_.Value(this); }
  void SetColor(TColor v);
  bool ParentColor() const { return color_.ParentColor(); }
  void SetParentColor(bool v);

  // Cells 0..126 the hexagon row by row, 127..134 the greys.
  static TColor CellColor(int index);
  QRect CellRect(int index) const { return cellRects_.at(index); }
  // The cell under the point, -1 for none.
  int CellAt(QPoint p) const;
  bool Tracking() const { return tracking_; }

signals:
  void OnColorBoxClick();
  void OnSelectedColorChange();

protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

private:
  void layoutCells();
  void drawCell(QPainter& p, int index, bool selected);
  void selectAt(QPoint p);
  void updateCellsOf(TColor color);

  int boxSize_ = 12;
  TColorBoxType boxType_ = cbtNew;
  TColor selectedColor_ = 0x00FFFFFF;
  std::array<QRect, kCells> cellRects_{};
  bool tracking_ = false;
  TControlColor color_{clBtnFace, true};
};

}  // namespace qx
