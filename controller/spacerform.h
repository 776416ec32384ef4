#pragma once
// "Space...": the gap the spacing commands put between the selected elements.
// It opens with the average gap they have now.

#include <QWidget>

#include "foundation/gui/filedialogs.h"

class QLabel;
class QSpinBox;

namespace qx {

class TAmbrelButton;
class TEPosSaver;

class TSpacerForm : public TUnscaledForm {
  Q_OBJECT

public:
  explicit TSpacerForm(QWidget* parent = nullptr);
  ~TSpacerForm() override;

  void SetSpace(int value);
  // Modal; true after OK.
  bool Execute();
  int GetSpace() const;

  QLabel* CaptionLabel() const { return captionLabel_; }
  QSpinBox* SpaceSpinEdit() const { return spaceSpinEdit_; }
  TAmbrelButton* OKButton() const { return okButton_; }
  TAmbrelButton* CancelButton() const { return cancelButton_; }
  bool SectionNotFound() const { return sectionNotFound_; }

  void FormShow();
  void EFormPosSaverLoad();
  // Keeps the dialog reachable on a screen of that size.
  static QPoint KeepReachable(QPoint topLeft, QSize screen);

protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void changeEvent(QEvent* e) override;

private:
  void recolourButtons();

  QLabel* captionLabel_;
  QSpinBox* spaceSpinEdit_;
  TAmbrelButton* okButton_;
  TAmbrelButton* cancelButton_;
  TEPosSaver* posSaver_;
  bool sectionNotFound_ = false;
};

// The program's dialog, created on first use with the main window as owner;
// its destruction clears it.
TSpacerForm* SpacerForm();
// The dialog when it exists, without making it.
TSpacerForm* ExistingSpacerForm();

}  // namespace qx
