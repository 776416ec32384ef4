#pragma once
// "Tab Index Auto-Numbering...": the first tab index and the step with which
// the selected elements of a page are numbered, and the numbering order.

#include <QList>
#include <QWidget>
#include <vector>

#include "foundation/gui/filedialogs.h"

class QSpinBox;
class QLabel;

namespace qx {

class TAmbrelButton;
class TEPosSaver;

class TTabIndexForm : public TUnscaledForm {
  Q_OBJECT

public:
  explicit TTabIndexForm(QWidget* parent = nullptr);
  ~TTabIndexForm() override;

  // Modal; true after OK.
  bool Execute();
  int GetStartIndex() const;
  int GetIncrement() const;

  QSpinBox* StartIndex() const { return startIndex_; }
  QSpinBox* Increment() const { return increment_; }
  TAmbrelButton* OKButton() const { return okButton_; }
  TAmbrelButton* CancelButton() const { return cancelButton_; }
  bool SectionNotFound() const { return sectionNotFound_; }

  // The handlers of the form.
  void FormShow();
  void EFormPosSaverLoad();
  void EFormPosSaverSectionNotFound() { sectionNotFound_ = true; }
  // Keeps the dialog reachable on a screen of that size.
  static QPoint KeepReachable(QPoint topLeft, QSize screen);

protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void changeEvent(QEvent* e) override;

private:
  QLabel* captionLabel_;
  QLabel* label1_;
  QSpinBox* startIndex_;
  QSpinBox* increment_;
  TAmbrelButton* okButton_;
  TAmbrelButton* cancelButton_;
  TEPosSaver* posSaver_;
  bool sectionNotFound_ = false;
};

// The program-wide dialog, created on first use; its destruction clears it.
TTabIndexForm* TabIndexForm();

// Numbers the "tabindex" properties of the elements of the selected controls
// in selection order: Start, Start + Increment, ...; controls without element
// and elements without that property are passed over and use no number.
// Answers the numbers given, in order.
std::vector<std::pair<QWidget*, int>> NumberTabIndexes(const QList<QWidget*>& selection, int start, int increment);

}  // namespace qx
