#pragma once
// The HTML colour dialog: a colour palette, three channel sliders, read-only
// hexadecimal fields and a large swatch of the result, with a button that
// takes a colour from anywhere on the screen. The component builds its window
// on the first Execute and keeps it.

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <functional>
#include <string>

#include "foundation/colorutils.h"

class QLabel;
class QLineEdit;
class QScreen;
class QToolButton;

namespace qx {

class TAmbrelButton;
class TAmbrelColorPalette;
class TAmbrelRGBControl;
class TEPosSaver;

// A panel that shows a colour inside a lowered bevel.
class TColorSwatch : public QWidget {
  Q_OBJECT

public:
  explicit TColorSwatch(QWidget* parent = nullptr);

  TColor Color() const { return color_; }
  void SetColor(TColor v);

protected:
  void paintEvent(QPaintEvent* e) override;

private:
  TColor color_ = 0x00FFFFFF;
};

// Runs a window modally until it is done. Unlike exec() the run survives the
// window being hidden for a while, as the colour window is while the screen
// picker shows. The result is the window's, 0 when it was destroyed.
int RunModalWindow(QDialog* window);

// The full-screen picker: it shows a picture of the screen taken when it
// opened, and a press or drag takes the colour under the pointer.
class TOColorSelectForm : public QDialog {
  Q_OBJECT

public:
  explicit TOColorSelectForm(QWidget* parent = nullptr);

  // What takes the picture of a screen; a null picture where the platform
  // cannot (the form then shows and gives its own colour). Answers the source
  // it replaces; an empty one restores the platform's.
  using TScreenSource = std::function<QImage(QScreen* screen)>;
  static TScreenSource SetScreenSource(TScreenSource source);
  // The picture of a screen through the installed source, else the platform's.
  static QImage TakeScreenPicture(QScreen* screen);

  QWidget* ColPalettePanel() const { return colPalettePanel_; }
  TColorSwatch* SelectedColorPanel() const { return selectedColorPanel_; }
  QLabel* SelColorCapLabel() const { return selColorCapLabel_; }
  QLabel* SelColorLabel() const { return selColorLabel_; }
  QToolButton* OKSpeedButton() const { return okSpeedButton_; }
  QToolButton* ClosePaletteButton() const { return closePaletteButton_; }
  bool Tracking() const { return tracking_; }
  // The colour the form shows at a point of its own.
  TColor CanvasColorAt(QPoint p) const;

protected:
  void showEvent(QShowEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

private:
  void takeColorAt(QPoint p);

  QWidget* colPalettePanel_;
  TColorSwatch* selectedColorPanel_;
  QLabel* selColorCapLabel_;
  QLabel* selColorLabel_;
  QToolButton* closePaletteButton_;
  QToolButton* okSpeedButton_;
  QImage shot_;
  QPoint shotOrigin_;  // global position of the picture's top-left pixel
  bool tracking_ = false;
};

// The window of TAmbrelHTMLColorDialog.
class TAmbrelHTMLColorForm : public QDialog {
  Q_OBJECT

public:
  explicit TAmbrelHTMLColorForm(QWidget* parent = nullptr);

  TAmbrelColorPalette* Palette() const { return palette_; }
  TAmbrelRGBControl* RedSlider() const { return red_; }
  TAmbrelRGBControl* GreenSlider() const { return green_; }
  TAmbrelRGBControl* BlueSlider() const { return blue_; }
  QLineEdit* RedEdit() const { return redEdit_; }
  QLineEdit* GreenEdit() const { return greenEdit_; }
  QLineEdit* BlueEdit() const { return blueEdit_; }
  QLineEdit* RGBEdit() const { return rgbEdit_; }
  QLabel* RedLabel() const { return redLabel_; }
  QLabel* GreenLabel() const { return greenLabel_; }
  QLabel* BlueLabel() const { return blueLabel_; }
  QLabel* RGBLabel() const { return rgbLabel_; }
  QLabel* ScaleLabel() const { return scaleLabel_; }
  TColorSwatch* Swatch() const { return swatch_; }
  QToolButton* PickerButton() const { return pickerButton_; }
  TAmbrelButton* OKButton() const { return okButton_; }
  TAmbrelButton* CancelButton() const { return cancelButton_; }
  TEPosSaver* PosSaver() const { return posSaver_; }

  // The sliders take the colour; the swatch and the fields follow.
  void ShowColor(TColor color);
  // The swatch and the fields from the sliders.
  void SyncFromSliders();

  void done(int result) override;

private:
  TAmbrelColorPalette* palette_;
  TAmbrelRGBControl *red_, *green_, *blue_;
  QLineEdit *redEdit_, *greenEdit_, *blueEdit_, *rgbEdit_;
  QLabel *redLabel_, *greenLabel_, *blueLabel_, *rgbLabel_, *scaleLabel_;
  TColorSwatch* swatch_;
  QToolButton* pickerButton_;
  TAmbrelButton *okButton_, *cancelButton_;
  TEPosSaver* posSaver_;
};

class TAmbrelHTMLColorDialog : public QObject {
  Q_OBJECT

public:
  explicit TAmbrelHTMLColorDialog(QObject* owner = nullptr);
  ~TAmbrelHTMLColorDialog() override;

  TColor Color() const { return color_; }
  void SetColor(TColor v);
  const QString& Caption() const { return caption_; }
  void SetCaption(const QString& v);
  const QString& OKCaption() const { return okCaption_; }
  void SetOKCaption(const QString& v);
  const QString& CancelCaption() const { return cancelCaption_; }
  void SetCancelCaption(const QString& v);
  const QString& RedLabelCaption() const { return redLabelCaption_; }
  void SetRedLabelCaption(const QString& v);
  const QString& GreenLabelCaption() const { return greenLabelCaption_; }
  void SetGreenLabelCaption(const QString& v);
  const QString& BlueLabelCaption() const { return blueLabelCaption_; }
  void SetBlueLabelCaption(const QString& v);
  const QString& RGBLabelCaption() const { return rgbLabelCaption_; }
  void SetRGBLabelCaption(const QString& v);
  const QString& ScaleLabelCaption() const { return scaleLabelCaption_; }
  void SetScaleLabelCaption(const QString& v);
  // Kept only: no control shows it.
  const QString& SelectedLabelCaption() const { return selectedLabelCaption_; }
  void SetSelectedLabelCaption(const QString& v);
  // Where the window keeps its geometry; without a file it opens centred.
  const std::string& PosIniName() const { return posIniName_; }
  void SetPosIniName(const std::string& v) { posIniName_ = v; }
  const std::string& PosIniSection() const { return posIniSection_; }
  void SetPosIniSection(const std::string& v) { posIniSection_ = v; }

  // True when the window closed with OK; Color is then the swatch's colour.
  bool Execute();
  // The window, once built.
  TAmbrelHTMLColorForm* Window() const { return window_; }
  // The screen picker while it is open.
  TOColorSelectForm* Picker() const { return picker_; }
  // What the picker button does.
  void PickFromScreen();

signals:
  void OnExecute();

private:
  void createWindow();
  void refresh();
  void applyTexts();
  void textChanged(QString& field, const QString& v);

  TColor color_ = 0;
  QString caption_ = QStringLiteral("Color ...");
  QString okCaption_ = QStringLiteral("OK");
  QString cancelCaption_ = QStringLiteral("Cancel");
  QString redLabelCaption_ = QStringLiteral("&Red:");
  QString greenLabelCaption_ = QStringLiteral("&Green:");
  QString blueLabelCaption_ = QStringLiteral("&Blue:");
  QString rgbLabelCaption_ = QStringLiteral("RGB:");
  QString scaleLabelCaption_ = QStringLiteral("Scale:");
  QString selectedLabelCaption_ = QStringLiteral("Selected color:");
  std::string posIniName_;
  std::string posIniSection_ = "HTMLColorDialog";
  TAmbrelHTMLColorForm* window_ = nullptr;  // owned
  QPointer<TOColorSelectForm> picker_;
};

}  // namespace qx
