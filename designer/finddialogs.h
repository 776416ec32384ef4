#pragma once
// The "Find..." and "Replace..." dialogs of the page window's text search: the
// search text and options they hand to the page window, their button logic and
// keys, one program-wide instance of each; and the question asked before each
// replacement.

#include <QPoint>
#include <functional>
#include <string>

#include "foundation/gui/filedialogs.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace qx {

class TAmbrelButton;
class TAmbrelControlSizer;
class TEPosSaver;

// What both dialogs share: the position saver, centring when no position was
// saved, staying on screen, the keys and the default button.
class TSearchDialogBase : public TUnscaledForm {
  Q_OBJECT

public:
  explicit TSearchDialogBase(QWidget* parent, const char* section);

  // Called with the dialog when its action button is pressed while it is not modal.
  std::function<void(TSearchDialogBase*)> OnNotify;
  bool CentreOnShow() const { return centreOnShow_; }
  void SetCentreOnShow(bool on) { centreOnShow_ = on; }
  // Within a screen of that size: a top less than 30 from the bottom becomes 100 above it,
  // a left less than 50 from the right edge 100 left of it.
  static QPoint KeepOnScreen(QPoint topLeft, QSize screen);
  // Enables the action buttons and picks the default button.
  virtual void FindEditChange() = 0;

protected:
  void finishControls();
  void showEvent(QShowEvent* e) override;
  void changeEvent(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  virtual void recolourButtons() = 0;
  virtual void actionClick() = 0;
  // The search text's edit; focused and selected on show.
  virtual QLineEdit* findEdit() const = 0;

  TEPosSaver* posSaver_ = nullptr;
  bool centreOnShow_ = false;

private:
  void formShow();
};

class TFindDialogForm : public TSearchDialogBase {
  Q_OBJECT

public:
  explicit TFindDialogForm(QWidget* parent = nullptr);
  ~TFindDialogForm() override;

  std::string GetSearchText() const;
  void SetSearchText(const std::string& text);
  bool GetMatchCase() const;
  void SetMatchCase(bool on);
  bool GetWholeWords() const;
  void SetWholeWords(bool on);
  bool GetSearchUp() const;
  void SetSearchUp(bool on);
  bool GetStepToNext() const;
  void SetStepToNext(bool on);

  QLineEdit* FindEdit() const { return findEdit_; }
  QCheckBox* MatchCheckEdit() const { return match_; }
  QCheckBox* WholeWordsCheckEdit() const { return wholeWords_; }
  QCheckBox* StepNextCheckEdit() const { return stepNext_; }
  QRadioButton* UpRadioButton() const { return up_; }
  QRadioButton* DownRadioButton() const { return down_; }
  TAmbrelButton* OKButton() const { return okButton_; }
  TAmbrelButton* CancelButton() const { return cancelButton_; }

  void FindEditChange() override;
  void OKButtonClick();
  void CancelButtonClick();

protected:
  void recolourButtons() override;
  void actionClick() override { OKButtonClick(); }
  QLineEdit* findEdit() const override { return findEdit_; }

private:
  QLineEdit* findEdit_;
  QCheckBox* match_;
  QCheckBox* wholeWords_;
  QCheckBox* stepNext_;
  QRadioButton* up_;
  QRadioButton* down_;
  TAmbrelButton* okButton_;
  TAmbrelButton* cancelButton_;
};

class TReplaceDialogForm : public TSearchDialogBase {
  Q_OBJECT

public:
  // The modal result of "Replace all".
  static constexpr int kReplaceAll = 8;

  explicit TReplaceDialogForm(QWidget* parent = nullptr);
  ~TReplaceDialogForm() override;

  std::string GetSearchText() const;
  void SetSearchText(const std::string& text);
  std::string GetReplaceText() const;
  bool GetMatchCase() const;
  void SetMatchCase(bool on);
  bool GetWholeWords() const;
  void SetWholeWords(bool on);
  // Replacing always runs downward: false, and the setter does nothing.
  bool GetSearchUp() const { return false; }
  void SetSearchUp(bool) {}
  bool GetPromptOnReplace() const;
  bool ReplaceAll() const { return replaceAll_; }

  QLineEdit* FindEdit() const { return findEdit_; }
  QLineEdit* ReplaceEdit() const { return replaceEdit_; }
  QCheckBox* MatchCheckEdit() const { return match_; }
  QCheckBox* WholeWordsCheckEdit() const { return wholeWords_; }
  QCheckBox* PromptCheckEdit() const { return prompt_; }
  TAmbrelButton* OKButton() const { return okButton_; }
  TAmbrelButton* ReplaceAllButton() const { return replaceAllButton_; }
  TAmbrelButton* CancelButton() const { return cancelButton_; }

  void FindEditChange() override;
  void OKButtonClick();
  void ReplaceAllButtonClick();
  void CancelButtonClick();

protected:
  void recolourButtons() override;
  void actionClick() override { OKButtonClick(); }
  QLineEdit* findEdit() const override { return findEdit_; }
  void resizeEvent(QResizeEvent* e) override;

private:
  void layOut();

  QLineEdit* findEdit_;
  QLineEdit* replaceEdit_;
  QCheckBox* match_;
  QCheckBox* wholeWords_;
  QCheckBox* prompt_;
  TAmbrelButton* okButton_;
  TAmbrelButton* replaceAllButton_;
  TAmbrelButton* cancelButton_;
  QGroupBox* options_;
  TAmbrelControlSizer* sizer_;
  bool replaceAll_ = false;
};

// The program-wide dialogs, created on first use; destroying one clears it.
TFindDialogForm* FindDialogForm();
TReplaceDialogForm* ReplaceDialogForm();

// "Replace this occurence of "%s"?" under the caption "Confirm", with Yes and No, and
// Cancel and All when OfferAll is set; answers the modal result. The studio's message
// dialog opens where the user last moved it.
int AskReplaceOccurrence(const std::string& searchText, bool offerAll);
// Where the replacement question opens; (-1, -1) until the user first moves it.
QPoint& ReplaceQuestionPosition();

}  // namespace qx
