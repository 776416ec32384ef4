#pragma once
// The editor's options dialog: the editing options, the colours and font of
// the text view with a live sample, the desktop's file associations of the
// editor, and the XML types with their default encodings. The frame hands
// its values in before the dialog runs and takes them back after OK; the
// dialog itself writes the association list's extra extensions (when it is
// freed, after OK or Cancel) and the associations (on OK).

#include <QDialog>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "xmleditor/editorsettings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace qx {

class TAmbrelColorPickerCombo;
class TEditorTextView;
class TEPosSaver;
class TXmlHighlighter;

// The colour categories of the colours page.
enum TColorCategory : int {
  ccBracket = 0,
  ccComment = 1,
  ccAttribute = 2,
  ccValue = 3,
  ccKeywords = 4,
  ccInstruction = 5,
  ccSpecialChars = 6,
  ccDefaultText = 7,
  ccGutter = 8,
  ccGutterText = 9,
  ccWebUrl = 10,
  ccEmailUrl = 11,
  ccFtpUrl = 12,
  ccNntpUrl = 13,
  ccOtherUrl = 14,
};

// The sample's lines, top to bottom.
extern const char* const OptionsSampleLines[9];
// The category a click on the sample picks: Line from 0, Column the character
// clicked; Current when the click names none.
int SampleCategoryAt(int line, int column, int current);

class TxOptionsForm : public QDialog {
  Q_OBJECT

public:
  explicit TxOptionsForm(QWidget* parent = nullptr);
  // Writes the extra extensions back to the settings file.
  ~TxOptionsForm() override;

  // --- values the frame hands in and takes back -----------------------------------

  // Font, highlight elements and gutter colours.
  void SetEditorSettings(const TEditorSettings& settings);
  TEditorSettings EditorSettings() const;
  void SetOptionFlags(std::uint16_t flags);
  std::uint16_t OptionFlags() const { return flags_; }
  void SetBlockIndent(int v);
  int BlockIndent() const;
  void SetTabStops(int v);
  int TabStops() const;
  // After OK: the XML types changed and were saved.
  bool ExtensionsChanged() const { return extensionsChanged_; }

  // OK takes the inform check, the XML types and the associations.
  void done(int result) override;

  // --- pages ------------------------------------------------------------------

  void ShowPage(int row);
  int Page() const;

  // Colours page: a category is selected and edited as the controls do it.
  void SelectCategory(int category);
  int Category() const { return category_; }
  void SetForegroundColor(TColor color);
  void SetBackgroundColor(TColor color);
  // Bit 1 bold, 2 italic, 4 underline, 8 strike-out.
  void SetStyleBit(int bit, bool on);
  void SetSampleFontName(const std::string& name);
  void SetSampleFontSize(const std::string& size);
  // A click on the sample's text at a line and character.
  void ClickSample(int line, int column);

  // Associations page.
  void RefreshAssociations();
  // The mark of a row, as a click on its check image.
  void SetRegistrationMark(int row, bool marked);
  void MarkAllAssociations(bool marked);
  void RegisterNewExtension(const std::string& extension);
  // The selected row.
  void RemoveRegisteredExtension();
  const std::vector<std::string>& ExtraExtensions() const { return extraExtensions_; }

  // XML types page.
  void FillTypes();
  void SelectType(int row);
  // From the three fields.
  void AddType();
  void OverwriteType();
  void RemoveType();
  void MoveType(int to);

  // --- parts the tests look at ------------------------------------------------------

  QListWidget* PageList() const { return pageList_; }
  QLabel* CaptionBar() const { return caption_; }
  QCheckBox* OptionCheck(int bit) const { return optionChecks_.at(static_cast<std::size_t>(bit)); }
  QListWidget* ElementList() const { return elementList_; }
  TAmbrelColorPickerCombo* ForegroundPicker() const { return foreground_; }
  TAmbrelColorPickerCombo* BackgroundPicker() const { return background_; }
  QCheckBox* StyleCheck(int index) const { return styleChecks_.at(static_cast<std::size_t>(index)); }
  TEditorTextView* Sample() const { return sample_; }
  TXmlHighlighter* SampleHighlighter() const { return sampleHighlighter_; }
  QTreeWidget* AssociationList() const { return associations_; }
  QTreeWidget* TypeList() const { return types_; }
  QLineEdit* TypeExtensionEdit() const { return typeExtension_; }
  QLineEdit* TypeDescriptionEdit() const { return typeDescription_; }
  QComboBox* TypeEncodingBox() const { return typeEncoding_; }
  QCheckBox* InformCheck() const { return informCheck_; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QWidget* CreateGeneralPage();
  QWidget* CreateColorsPage();
  QWidget* CreateAssociationsPage();
  QWidget* CreateTypesPage();
  void ShowCategory();
  void ShowFont();
  void UpdateSample();
  // The element a category edits; -1 for the two gutter categories.
  static int ElementOf(int category);
  void AddAssociationRow(const std::string& extension, bool removable);
  void UpdateAssociationButtons();
  void ApplyAssociations();
  void WriteExtraExtensions();
  QTreeWidgetItem* NewTypeRow(const std::string& extension, const std::string& description, const std::string& encoding,
                              bool locked);
  int TypeRowOf(const std::string& extension) const;
  void UpdateTypeButtons();
  void RebuildDefinedExtensions();
  void TypesChanged();

  std::uint16_t flags_ = 1975;
  std::array<THighlightElement, HighlightElementCount> elements_ = DefaultHighlightElements();
  std::string fontName_ = "Verdana";
  int fontSize_ = 10;
  TColor gutterColor_ = 16239525;
  TColor gutterFontColor_ = 0;
  int category_ = ccBracket;
  TColor shownForeground_ = clNone, shownBackground_ = clNone;
  bool showing_ = false;  // values go into the controls: no change
  bool associationsChanged_ = false;
  bool typesChanged_ = false;
  bool extensionsChanged_ = false;
  std::vector<std::string> extraExtensions_;
  std::vector<std::string> toUnregister_;
  std::string ownCommand_;

  QListWidget* pageList_;
  QLabel* caption_;
  QStackedWidget* pages_;
  std::array<QCheckBox*, 15> optionChecks_{};
  QSpinBox* blockIndent_ = nullptr;
  QSpinBox* tabStops_ = nullptr;
  QListWidget* elementList_ = nullptr;
  TAmbrelColorPickerCombo* foreground_ = nullptr;
  TAmbrelColorPickerCombo* background_ = nullptr;
  std::array<QCheckBox*, 4> styleChecks_{};
  QComboBox* fontNameBox_ = nullptr;
  QComboBox* fontSizeBox_ = nullptr;
  TEditorTextView* sample_ = nullptr;
  TXmlHighlighter* sampleHighlighter_ = nullptr;
  QTreeWidget* associations_ = nullptr;
  QLineEdit* newExtension_ = nullptr;
  QPushButton* registerNew_ = nullptr;
  QPushButton* removeRegistered_ = nullptr;
  QTreeWidget* types_ = nullptr;
  QLineEdit* typeExtension_ = nullptr;
  QLineEdit* typeDescription_ = nullptr;
  QComboBox* typeEncoding_ = nullptr;
  QCheckBox* informCheck_ = nullptr;
  QPushButton* addType_ = nullptr;
  QPushButton* overwriteType_ = nullptr;
  QPushButton* removeType_ = nullptr;
  QPushButton* typeUp_ = nullptr;
  QPushButton* typeDown_ = nullptr;
  TEPosSaver* posSaver_;
};

}  // namespace qx
