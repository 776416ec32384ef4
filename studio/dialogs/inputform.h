#pragma once
// A one-line input dialog; the caller sets the caption, prompt and text and
// shows it modally. The page and folder commands ask for generation
// preconditions with it.

#include <string>

#include "foundation/gui/filedialogs.h"

class QLabel;
class QLineEdit;

namespace qx {

class TAmbrelButton;
class TAmbrelControlSizer;
class TEPosSaver;

class TInputForm : public TUnscaledForm {
public:
  explicit TInputForm(QWidget* parent = nullptr);

  void SetPrompt(const std::string& text);
  void SetText(const std::string& text);
  std::string GetText() const;

  QLineEdit* InputEdit() const { return input_; }
  TAmbrelButton* OKButton() const { return ok_; }
  TAmbrelButton* CancelButton() const { return cancel_; }

protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  void ApplyButtonColors();

  QLabel* label_;
  QLineEdit* input_;
  TAmbrelButton* ok_;
  TAmbrelButton* cancel_;
  TAmbrelControlSizer* sizer_;
  TEPosSaver* posSaver_;
  bool sectionMissing_ = false;
};

// The dialog the page and folder commands share; made on first use.
TInputForm& InputForm();

}  // namespace qx
