#pragma once
// The HTML font dialog: a family, one of four styles, one of the seven HTML
// font sizes (with a Normal entry and 72 pt), a colour, underline and
// strike-out, with a live preview. The dialog's font changes only on OK.

#include <QDialog>
#include <QFont>
#include <QString>
#include <string>

#include "foundation/colorutils.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace qx {

class TAmbrelButton;
class TAmbrelCheckBox;
class TAmbrelColorPickerCombo;
class TAmbrelFontList;
class TAmbrelHTMLColorDialog;
class TAmbrelHTMLFontDialog;
class TEPosSaver;

enum TAmbrelHTMLFontStyle { ofsNormal, ofsBold, ofsItalic, ofsBoldItalic };
enum TAmbrelHTMLFontSize { ofzNormal, ofz8pt, ofz10pt, ofz12pt, ofz14pt, ofz18pt, ofz24pt, ofz36pt, ofz72pt };

// The size list's entry and the points of a size; Normal previews as 12 pt.
QString HTMLFontSizeEntry(TAmbrelHTMLFontSize size);
int HTMLFontSizePoints(TAmbrelHTMLFontSize size);
// The first font of the sorted list of screen fonts.
QString FirstScreenFont();

// The dialog's result. A font held by a dialog also selects its values in the
// dialog's window while that exists.
class TAmbrelHTMLFont {
public:
  explicit TAmbrelHTMLFont(TAmbrelHTMLFontDialog* dialog = nullptr);
  // A copy belongs to no dialog.
  TAmbrelHTMLFont(const TAmbrelHTMLFont& other);
  // Copies the values through the setters; the dialog stays.
  TAmbrelHTMLFont& operator=(const TAmbrelHTMLFont& other);

  TColor Color() const { return color_; }
  void SetColor(TColor v);
  const QString& Name() const { return name_; }
  void SetName(const QString& v);
  TAmbrelHTMLFontStyle Style() const { return style_; }
  void SetStyle(TAmbrelHTMLFontStyle v);
  TAmbrelHTMLFontSize Size() const { return size_; }
  void SetSize(TAmbrelHTMLFontSize v);
  bool Underline() const { return underline_; }
  void SetUnderline(bool v);
  bool StrikeOut() const { return strikeOut_; }
  void SetStrikeOut(bool v);

private:
  TAmbrelHTMLFontDialog* dialog_;
  TColor color_ = clWindowText;
  QString name_;
  TAmbrelHTMLFontStyle style_ = ofsNormal;
  TAmbrelHTMLFontSize size_ = ofzNormal;
  bool underline_ = false;
  bool strikeOut_ = false;
};

// The window of TAmbrelHTMLFontDialog with its live preview.
class TAmbrelHTMLFontForm : public QDialog {
  Q_OBJECT

public:
  explicit TAmbrelHTMLFontForm(QWidget* parent = nullptr);

  QLineEdit* FamilyEdit() const { return familyEdit_; }
  TAmbrelFontList* FontList() const { return fontList_; }
  QLineEdit* StyleEdit() const { return styleEdit_; }
  QListWidget* StyleList() const { return styleList_; }
  QLineEdit* SizeEdit() const { return sizeEdit_; }
  QListWidget* SizeList() const { return sizeList_; }
  QLabel* FontNameLabel() const { return fontNameLabel_; }
  QLabel* FontStyleLabel() const { return fontStyleLabel_; }
  QLabel* FontSizeLabel() const { return fontSizeLabel_; }
  QLabel* FontColorLabel() const { return fontColorLabel_; }
  TAmbrelColorPickerCombo* ColorCombo() const { return colorCombo_; }
  QGroupBox* PreviewBox() const { return previewBox_; }
  QLabel* PreviewPanel() const { return previewPanel_; }
  QGroupBox* EffectsBox() const { return effectsBox_; }
  TAmbrelCheckBox* UnderlineBox() const { return underlineBox_; }
  TAmbrelCheckBox* StrikeOutBox() const { return strikeOutBox_; }
  TAmbrelButton* OKButton() const { return okButton_; }
  TAmbrelButton* CancelButton() const { return cancelButton_; }
  TEPosSaver* PosSaver() const { return posSaver_; }

  const QFont& PreviewFont() const { return previewFont_; }
  TColor PreviewColor() const { return previewColor_; }
  void SetPreviewColor(TColor v);

  // What a click on each list does; also run when a list is set in code.
  void FamilyClicked();
  void StyleClicked();
  void SizeClicked();
  void EffectsChanged();

  void done(int result) override;

private:
  void showPreview();

  QLineEdit* familyEdit_;
  TAmbrelFontList* fontList_;
  QLineEdit* styleEdit_;
  QListWidget* styleList_;
  QLineEdit* sizeEdit_;
  QListWidget* sizeList_;
  QLabel *fontNameLabel_, *fontStyleLabel_, *fontSizeLabel_, *fontColorLabel_;
  TAmbrelColorPickerCombo* colorCombo_;
  QGroupBox* previewBox_;
  QLabel* previewPanel_;
  QGroupBox* effectsBox_;
  TAmbrelCheckBox *underlineBox_, *strikeOutBox_;
  TAmbrelButton *okButton_, *cancelButton_;
  TEPosSaver* posSaver_;
  QFont previewFont_;
  TColor previewColor_ = clWindowText;
};

class TAmbrelHTMLFontDialog : public QObject {
  Q_OBJECT

public:
  explicit TAmbrelHTMLFontDialog(QObject* owner = nullptr);
  ~TAmbrelHTMLFontDialog() override;

  const QString& Caption() const { return caption_; }
  void SetCaption(const QString& v);
  const QString& OKCaption() const { return okCaption_; }
  void SetOKCaption(const QString& v);
  const QString& CancelCaption() const { return cancelCaption_; }
  void SetCancelCaption(const QString& v);
  const QString& FontNameLabel() const { return fontNameLabel_; }
  void SetFontNameLabel(const QString& v);
  const QString& FontStyleLabel() const { return fontStyleLabel_; }
  void SetFontStyleLabel(const QString& v);
  const QString& FontSizeLabel() const { return fontSizeLabel_; }
  void SetFontSizeLabel(const QString& v);
  const QString& FontColorLabel() const { return fontColorLabel_; }
  void SetFontColorLabel(const QString& v);
  const QString& EfectBoxLabel() const { return efectBoxLabel_; }
  void SetEfectBoxLabel(const QString& v);
  const QString& UnderlineLabel() const { return underlineLabel_; }
  void SetUnderlineLabel(const QString& v);
  const QString& StrikeOutLabel() const { return strikeOutLabel_; }
  void SetStrikeOutLabel(const QString& v);
  const QString& PreviewLabel() const { return previewLabel_; }
  void SetPreviewLabel(const QString& v);
  TAmbrelHTMLFont& Font() { return font_; }
  const TAmbrelHTMLFont& Font() const { return font_; }
  void SetFont(const TAmbrelHTMLFont& v) { font_ = v; }
  // Where the window keeps its geometry; without a file it opens centred.
  const std::string& PosIniName() const { return posIniName_; }
  void SetPosIniName(const std::string& v) { posIniName_ = v; }
  const std::string& PosIniSection() const { return posIniSection_; }
  void SetPosIniSection(const std::string& v) { posIniSection_ = v; }

  // True when the window closed with OK; the font then holds the choice.
  bool Execute();
  // Colour, name, the size's points and the styles of the font; Color
  // receives the colour when given. Nothing without a font.
  void AssignToFont(QFont* font, TColor* color = nullptr) const;

  TAmbrelHTMLFontForm* Window() const { return window_; }
  TAmbrelHTMLColorDialog* ColorDialog() const { return colorDialog_; }
  // What the combo's "More ..." button does.
  void MoreColors();

signals:
  void OnExecute();

private:
  friend class TAmbrelHTMLFont;
  void createWindow();
  void refresh();
  void applyTexts();
  void textChanged(QString& field, const QString& v);

  QString caption_ = QStringLiteral("Font ...");
  QString okCaption_ = QStringLiteral("OK");
  QString cancelCaption_ = QStringLiteral("Cancel");
  QString fontNameLabel_ = QStringLiteral("F&ont name:");
  QString fontStyleLabel_ = QStringLiteral("&Style:");
  QString fontSizeLabel_ = QStringLiteral("Si&ze:");
  QString fontColorLabel_ = QStringLiteral("&Color:");
  QString efectBoxLabel_ = QStringLiteral(" Efects: ");
  QString underlineLabel_ = QStringLiteral("&Underline");
  QString strikeOutLabel_ = QStringLiteral("Strike&Out");
  QString previewLabel_ = QStringLiteral(" Preview: ");
  std::string posIniName_;
  std::string posIniSection_ = "HTMLFontDialog";
  TAmbrelHTMLFontForm* window_ = nullptr;  // owned
  TAmbrelHTMLColorDialog* colorDialog_;    // owned through the object tree
  TAmbrelHTMLFont font_;
};

}  // namespace qx
