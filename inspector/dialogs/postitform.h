#pragma once
// The "Note" dialog: free text of a note property, kept exactly as edited.

#include <string>

#include "foundation/gui/filedialogs.h"

class QPlainTextEdit;

namespace qx {

class TDialogConventions;
class TmacSpeedButton;

class TPostitForm : public TUnscaledForm {
  Q_OBJECT

public:
  explicit TPostitForm(QWidget* parent = nullptr);
  ~TPostitForm() override;

  // Clears the memo's modified flag.
  void SetNoteText(const std::string& text);
  // Lines joined by CR LF; an unedited text comes back as it was given.
  std::string GetNoteText() const;
  void SetReadOnly(bool readOnly);
  bool ReadOnly() const { return readOnly_; }

  QPlainTextEdit* NoteMemo() const { return memo_; }
  TmacSpeedButton* OKButton() const { return ok_; }
  TmacSpeedButton* CancelButton() const { return cancel_; }

  void done(int result) override;

protected:
  void showEvent(QShowEvent* event) override;

private:
  QPlainTextEdit* memo_;
  TmacSpeedButton* ok_;
  TmacSpeedButton* cancel_;
  TDialogConventions* conventions_;
  std::string given_;
  bool readOnly_ = false;
};

// The program's note dialog, made on first use; its destruction clears it.
TPostitForm* PostitForm();

// Edits Text under the caption "Note editor - " + Caption; true on OK. The
// caption, the text and the read-only state are put back afterwards.
bool ExecuteNoteDialog(std::string& text, const std::string& caption, bool readOnly);

}  // namespace qx
