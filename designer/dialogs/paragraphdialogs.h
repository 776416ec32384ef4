#pragma once
// The paragraph and line dialogs of rich text. "Paragraph" edits alignment,
// spaces, indents, line spacing and background of the selected paragraphs;
// a value the paragraphs do not share comes in as -1 (alignment 0) and goes
// back as -1 while the user leaves it alone. "Line..." chooses the width and
// colour of a horizontal line, with a preview. The dialogs only collect
// values; the caller changes the document.
//
// TRVItemDialog holds what the rich-text item dialogs share: the position
// kept in a section of positions.ini, centring, staying on screen, the hover
// colour of the buttons and Escape.

#include <QPoint>
#include <functional>

#include "foundation/colorutils.h"
#include "foundation/gui/filedialogs.h"

class QComboBox;
class QLabel;
class QSpinBox;
class QTextEdit;

namespace qx {

class TAmbrelButton;
class TEImageLister;
class TEPosSaver;
class TmacColorSelector;

// The shared colour palette as the rich-text dialogs open it: true after OK with
// Color the chosen one (clNone for the automatic colour). WithAuto shows the
// automatic colour. At is the screen point of the drop-down. Empty: no palette.
using TRichColorPalette = std::function<bool(TColor& color, bool withAuto, QPoint at, QWidget* caller)>;
TRichColorPalette& RichColorPalette();

class TRVItemDialog : public TUnscaledForm {
  Q_OBJECT

public:
  // Modal; the modal result (1 OK, 2 Cancel, 3 a dialog's own third button).
  int Execute();
  TAmbrelButton* OKButton() const { return okButton_; }
  TAmbrelButton* CancelButton() const { return cancelButton_; }
  TEPosSaver* PosSaver() const { return posSaver_; }

protected:
  // OverOwner: centred over the owner on the first show, else on the screen
  // while positions.ini has no place for it.
  TRVItemDialog(const QString& caption, const char* section, bool overOwner, QWidget* parent);
  // Called by the dialogs once their children exist: the buttons go to X, Y.
  void Finish(int okX, int okY, int cancelX, int cancelY);
  // Opens the palette under Selector and writes the choice into it.
  void RunPalette(TmacColorSelector* selector, bool withAuto);

  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void changeEvent(QEvent* e) override;
  virtual void ApplyHoverColor();

private:
  TAmbrelButton* okButton_;
  TAmbrelButton* cancelButton_;
  TEPosSaver* posSaver_;
  bool overOwner_;
  bool centre_ = false;
  bool shown_ = false;
};

// "Paragraph". Alignment codes: 1 left, 2 right, 3 center, 4 justify, 0 none (mixed).
class TRV_ParagraphPropsForm : public TRVItemDialog {
  Q_OBJECT

public:
  explicit TRV_ParagraphPropsForm(QWidget* parent = nullptr);
  ~TRV_ParagraphPropsForm() override;

  void SetAlignment(int code);
  int GetAlignment() const;
  // clNone: no background; -1: mixed, read back as -1 until another colour is chosen.
  void SetBackColor(TColor color);
  TColor GetBackColor() const;
  void SetSpaceBefore(int v);
  int GetSpaceBefore() const;
  void SetSpaceAfter(int v);
  int GetSpaceAfter() const;
  void SetLeftIndent(int v);
  int GetLeftIndent() const;
  void SetRightIndent(int v);
  int GetRightIndent() const;
  // Negative hangs; -1 (paragraphs that differ) shows as -1 and reads back as -1111.
  void SetFirstLineIndent(int v);
  int GetFirstLineIndent() const;
  // Percent: rounded to a multiple of 50 (halves to even); 100, 150 and 200 have
  // items of their own, any other value is "Multiple" by value / 100.
  void SetLineSpacing(int v);
  int GetLineSpacing() const;

  TEImageLister* AlignImageLister() const { return alignLister_; }
  TEImageLister* FirstLineImageLister() const { return firstLineLister_; }
  QLabel* AlignLabel(int index) const { return alignLabels_[index]; }
  QLabel* FirstLineIndentedLabel() const { return indentedLabel_; }
  QLabel* FirstLineHangingLabel() const { return hangingLabel_; }
  QSpinBox* SpaceBeforeEdit() const { return spaceBefore_; }
  QSpinBox* SpaceAfterEdit() const { return spaceAfter_; }
  QSpinBox* LeftIndentEdit() const { return leftIndent_; }
  QSpinBox* RightIndentEdit() const { return rightIndent_; }
  QSpinBox* FirstLineIndentEdit() const { return firstIndent_; }
  QComboBox* LineSpaceEdit() const { return lineSpace_; }
  QSpinBox* MultiplyLineSpaceByEdit() const { return multiplyBy_; }
  TmacColorSelector* BackgroundColorSelector() const { return backColor_; }

protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

private:
  TEImageLister* alignLister_;
  TEImageLister* firstLineLister_;
  QLabel* alignLabels_[4];
  QLabel* indentedLabel_;
  QLabel* hangingLabel_;
  QSpinBox* spaceBefore_;
  QSpinBox* spaceAfter_;
  QSpinBox* leftIndent_;
  QSpinBox* rightIndent_;
  QSpinBox* firstIndent_;
  QComboBox* lineSpace_;
  QSpinBox* multiplyBy_;
  TmacColorSelector* backColor_;
  bool mixedColor_ = false;
};

// "Line...": the width (1 to 20) and colour of a horizontal line.
class TRV_LineForm : public TRVItemDialog {
  Q_OBJECT

public:
  explicit TRV_LineForm(QWidget* parent = nullptr);
  ~TRV_LineForm() override;

  TColor GetColor() const;
  // Always 0, the plain line.
  int GetLineStyle() const { return 0; }
  // The spin value, at least 1.
  int GetWidth() const;
  void SetColor(TColor color);

  QSpinBox* WidthEdit() const { return width_; }
  TmacColorSelector* ColorEdit() const { return color_; }
  QTextEdit* PreviewEdit() const { return preview_; }
  // The preview was rebuilt this often.
  int PreviewBuilds() const { return builds_; }

protected:
  void showEvent(QShowEvent* e) override;

private:
  void rebuildPreview();

  QSpinBox* width_;
  TmacColorSelector* color_;
  QTextEdit* preview_;
  int builds_ = 0;
};

// The program-wide dialogs, created on first use; their destruction clears them.
TRV_ParagraphPropsForm* RV_ParagraphPropsForm();
TRV_LineForm* RV_LineForm();

}  // namespace qx
