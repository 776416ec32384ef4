#pragma once
// The colour dialogs: the "Color Palette" drop-down (web-safe, basic and grey
// colours, Auto and the user's custom colours), the "Color..." editor with
// RGB and HSV fields, and the full-screen picker that takes a colour from a
// picture of the screen. All work on colour numbers; clNone is "Auto".

#include <QFrame>
#include <QImage>
#include <QPointer>
#include <optional>
#include <string>

#include "foundation/colorutils.h"
#include "foundation/gui/filedialogs.h"
#include "uikit/keepactive.h"

class QLabel;
class QLineEdit;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace qx {

class TAmbrelBmpButton;
class TAmbrelButton;
class TDialogConventions;
class TmacColorPalette;
class TmacHSVGradient;
class TmacHueSlider;
class TmacSpeedButton;

// A sunken panel showing one colour; clNone shows the face colour.
class TColorPanel : public QFrame {
public:
  explicit TColorPanel(QWidget* parent = nullptr);
  TColor Color() const { return color_; }
  void SetColor(TColor v);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  TColor color_ = clBtnFace;
};

// The RRGGBB text of a colour (upper-case digits).
QString ColorToRRGGBB(TColor color);
// Up to six hexadecimal digits, padded on the right with "0"; an unreadable
// pair counts 0.
TColor RRGGBBToColor(const QString& text);

class TColorPaletteForm : public TUnscaledForm {
  Q_OBJECT

public:
  explicit TColorPaletteForm(QWidget* parent = nullptr);
  ~TColorPaletteForm() override;

  TColor GetSelectedColor() const;
  void SetSelectedColor(TColor color);
  // A drop-down without caption with its top-left at the screen point (kept
  // inside the available area); the modal result.
  int ShowModalAt(int x, int y);
  int ShowModalCentered();
  void SetAutoVisible(bool visible);
  // The client grows or shrinks by the custom colours panel.
  void SetCustomColorsVisible(bool visible);
  void SetReadOnly(bool readOnly);
  bool ReadOnly() const { return readOnly_; }
  // The Auto cell was clicked since the last show.
  bool AutoChosen() const { return autoChosen_; }
  // The window whose caption should keep looking active; cleared on hide.
  QWidget* KeepActiveForm() const { return keepActiveForm_; }
  void SetKeepActiveForm(QWidget* form) { keepActiveForm_ = form; }

  // The row of the custom colour list holding the colour, or -1.
  int FindCustomColorRow(TColor color) const;
  // "Pick a color" and "Color editor".
  void PickFromScreen();
  void EditColor();

  TColorPanel* SelectedPanel() const { return selectedPanel_; }
  TColorPanel* FocusedPanel() const { return focusedPanel_; }
  QLineEdit* RGBEdit() const { return rgbEdit_; }
  TmacColorPalette* WebColorPalette() const { return webPalette_; }
  TmacColorPalette* MinColorPalette() const { return minPalette_; }
  TmacColorPalette* GraysColorPalette() const { return graysPalette_; }
  TmacColorPalette* AutoColorPalette() const { return autoPalette_; }
  QLabel* AutoLabel() const { return autoLabel_; }
  QTreeWidget* ColorsTreeList() const { return colorsList_; }
  QWidget* BackPanel() const { return backPanel_; }
  QLabel* CustomColorsLabel() const { return customColorsLabel_; }
  TAmbrelBmpButton* PickButton() const { return pickButton_; }
  TAmbrelBmpButton* EditorButton() const { return editorButton_; }
  TAmbrelButton* OKButton() const { return okButton_; }
  TAmbrelButton* CancelButton() const { return cancelButton_; }

  void done(int result) override;

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void buildPalettes();
  void paletteChosen(TmacColorPalette* palette);
  void rgbEdited(const QString& text);
  void fillCustomColors();
  void rowFocused(QTreeWidgetItem* row);
  // The colour a row holds; false for a row whose number cannot be read.
  bool rowColor(const QTreeWidgetItem* row, TColor& color) const;
  void closed();
  void placeDropDown();

  TColorPanel* selectedPanel_;
  TColorPanel* focusedPanel_;
  QLineEdit* rgbEdit_;
  TmacColorPalette* webPalette_;
  TmacColorPalette* minPalette_;
  TmacColorPalette* graysPalette_;
  TmacColorPalette* autoPalette_;
  QLabel* autoLabel_;
  QWidget* backPanel_;
  QLabel* customColorsLabel_;
  QTreeWidget* colorsList_;
  TAmbrelBmpButton* pickButton_;
  TAmbrelBmpButton* editorButton_;
  TAmbrelButton* okButton_;
  TAmbrelButton* cancelButton_;
  QPointer<QWidget> keepActiveForm_;
  TKeepActiveLook keepLook_;

  bool inSetColor_ = false;    // guards SetSelectedColor
  bool fromRGBEdit_ = false;   // the change comes from RGBEdit
  bool customFilled_ = false;  // the custom colours of this showing are listed
  bool autoChosen_ = false;
  bool readOnly_ = false;
  bool pressedOnRow_ = false;  // the last mouse press hit a custom colours row
  bool customVisible_ = true;
  std::optional<QPoint> dropAt_;  // where ShowModalAt was asked to open
};

class TColorEditorForm : public TUnscaledForm {
  Q_OBJECT

public:
  explicit TColorEditorForm(QWidget* parent = nullptr);
  ~TColorEditorForm() override;

  TColor GetColor() const;
  void SetColor(TColor color);

  TColorPanel* SelectedPanel() const { return selectedPanel_; }
  TmacHSVGradient* HSVGradient() const { return gradient_; }
  TmacHueSlider* HueSlider() const { return hueSlider_; }
  QLineEdit* RGBEdit() const { return rgbEdit_; }
  QSpinBox* RedSpinEdit() const { return red_; }
  QSpinBox* GreenSpinEdit() const { return green_; }
  QSpinBox* BlueSpinEdit() const { return blue_; }
  QSpinBox* HueSpinEdit() const { return hue_; }
  QSpinBox* SaturationSpinEdit() const { return saturation_; }
  QSpinBox* BrightnessSpinEdit() const { return brightness_; }
  TAmbrelButton* OKButton() const { return okButton_; }
  TAmbrelButton* CancelButton() const { return cancelButton_; }

  void done(int result) override;

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void rgbSpinChanged();
  void hsvSpinChanged();
  void rgbEdited(const QString& text);
  void gradientChanged();

  TColorPanel* selectedPanel_;
  TmacHSVGradient* gradient_;
  TmacHueSlider* hueSlider_;
  QLineEdit* rgbEdit_;
  QSpinBox *red_, *green_, *blue_, *hue_, *saturation_, *brightness_;
  TAmbrelButton* okButton_;
  TAmbrelButton* cancelButton_;
  TDialogConventions* conventions_;
  bool inSetColor_ = false;
  bool fromRGBEdit_ = false;
  bool fromGradient_ = false;
};

class TScreenCaptureForm : public TUnscaledForm {
  Q_OBJECT

public:
  // Takes the picture of the screen before it shows.
  explicit TScreenCaptureForm(QWidget* parent = nullptr);
  ~TScreenCaptureForm() override;

  // Set by a press, or by Enter from the colour under the mouse.
  TColor PickedColor() const { return picked_; }
  // The colour under the mouse.
  TColor CapturedColor() const;
  const QImage& Snapshot() const { return snapshot_; }
  // The snapshot's colour under a point of the form.
  TColor SnapshotColorAt(QPoint p) const;

  TColorPanel* CapturedColorPanel() const { return capturedPanel_; }
  TmacSpeedButton* ZoomButton() const { return zoomButton_; }
  QWidget* ZoomPanel() const { return zoomPanel_; }
  QWidget* ZoomBox() const { return zoomBox_; }
  QLabel* MovePanel() const { return movePanel_; }
  TmacSpeedButton* RollButton() const { return rollButton_; }
  TmacSpeedButton* MoveButton() const { return moveButton_; }
  // The roll and move buttons' actions.
  void Roll();
  void MoveTitle();
  // The magnifier's picture: the screen under the box, four times enlarged.
  QImage ZoomPicture() const;
  // The colour the magnifier shows at a point of its own.
  TColor ZoomColorAt(QPoint p) const;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void showCaptured(TColor color);
  void layoutZoomPanel();

  QImage snapshot_;
  QPoint origin_;  // global position of the snapshot's top-left pixel
  TColor picked_ = 0;
  QFrame* strip_;
  TColorPanel* capturedPanel_;
  TmacSpeedButton* zoomButton_;
  QFrame* zoomPanel_;
  QWidget* zoomBox_;
  QLabel* movePanel_;  // the "Zoom" title
  TmacSpeedButton* rollButton_;
  TmacSpeedButton* moveButton_;
  bool titleAtBottom_ = false;
  QPoint dragFrom_;
  bool dragging_ = false;
};

// The program's dialogs, made on first use; destroying one clears it.
TColorPaletteForm* ColorPaletteForm();
TColorEditorForm* ColorEditorForm();
// The picker while it is open.
TScreenCaptureForm* ScreenCaptureForm();

// Whether this platform gives a picture of the screen ("Pick a color" hides without).
bool CanPickFromScreen();

// The palette for a value: true on OK with Color set (clNone for Auto).
// At is the screen point of a drop-down; a null point centres the palette.
bool ExecuteColorPalette(TColor& color, bool readOnly, bool withAuto, QPoint at = QPoint(),
                         QWidget* keepActive = nullptr);
// The wizard window's two colour calls: colour texts RRGGBB (or "#RRGGBB")
// in and out; Auto answers an empty text.
bool WizardEditColor(const std::string& color, std::string& chosen);
bool WizardPickPaletteColor(const std::string& color, std::string& chosen);

}  // namespace qx
