#pragma once
// The "XML Editor" of XML-valued properties (XSL code, XML data, the page
// layouts), on the code editors' frame: a well-formedness check, pretty
// formatting and normalising, selecting the current element, closing tags
// as ">" is typed, indenting, going to a line, and importing and exporting
// files. Its messages go to a message bar above the status bar.

#include <memory>
#include <string>
#include <string_view>

#include "inspector/codeeditors.h"

class QFrame;
class QToolButton;

namespace qx {

class TAXCustomUniSaxParser;
class TAXDomParser;
class TXmlHighlighter;

// An imported file's bytes as text: a UTF-16 or UTF-8 byte-order mark
// decides; otherwise bytes whose first 1000 (with up to 5 more to finish a
// cut sequence) look like UTF-8 are decoded as UTF-8, and any others are
// taken as 8-bit text (Windows-1252).
std::string DecodeImportedBytes(std::string_view bytes);
// The import dialog (an existing file) or the export dialog (which asks before
// replacing one), both with the encoding list.
bool ChooseXmlFile(bool exporting, QWidget* owner, std::string& fileName);

class TXmlEditorForm : public TCodeEditorFrame {
  Q_OBJECT

public:
  static constexpr const char* kImportFilter = "Xml files (*.xml)|*.xml|Xsl files (*.xsl)|*.xsl|All files (*.*)|*.*";

  explicit TXmlEditorForm(QWidget* parent = nullptr);
  ~TXmlEditorForm() override;

  void SetReadOnly(bool readOnly) override;
  void SetModified(bool modified);
  void RefreshState() override;

  // Pretty format (false) or Normalize data (true) of the whole text.
  void FormatXml(bool normalize);
  void ValidateWellFormed();
  void SelectCurrentTag();
  void CloseTag();
  void IncreaseIndent();
  void DecreaseIndent();
  void GotoLine();
  void FileNew();
  // Reads a file into the memo; false (text unchanged) when it cannot be read.
  bool LoadFile(const std::string& fileName);
  bool SaveFile(const std::string& fileName);
  void Import();
  void Export();

  // Message kinds of the bar.
  void ShowMessageBar(const std::string& text, bool isError, bool open);
  QFrame* MessagePanel() const { return messagePanel_; }
  QString MessageText() const;
  bool MessageIsError() const { return messageIsError_; }

  // The file choices and the go-to line when set (tests); otherwise they ask.
  std::function<bool(std::string& fileName)> OnChooseImportFile;
  std::function<bool(std::string& fileName)> OnChooseExportFile;
  std::function<bool(int& line)> OnAskLine;
  // The New question when set; true means Yes.
  std::function<bool()> OnConfirmNew;

  QAction* actFileImport;
  QAction* actFileExport;
  QAction* actFormatWordWrap;
  QAction* actXMLCloseTag;
  QAction* actXMLSelectTag;
  QAction* actXMLValidateWellForm;
  QAction* actXMLPrettyFormat;
  QAction* actFormatIncreaseIndent;
  QAction* actFormatDecreaseIndent;
  QAction* actXMLNormalizeData;
  QAction* actSearchGotoLine;

  int TabWidth() const { return tabWidth_; }

protected:
  int AskSaveChanges() override;
  int FirstPositionPanel() const override { return 1; }
  void Shown() override;
  void Closed() override;

private:
  void CaretTo(int line, int column);
  void ClearMessage() { ShowMessageBar({}, false, false); }
  void ShiftLines(bool increase);
  void ApplyGutterLook();

  TXmlHighlighter* highlighter_;
  std::unique_ptr<TAXCustomUniSaxParser> sax_;
  std::unique_ptr<TAXDomParser> dom_;
  QFrame* messagePanel_;
  QLabel* informPanel_;
  QLabel* messageIcon_;
  QToolButton* closeMessage_;
  bool messageIsError_ = false;
  int tabWidth_ = 2;
};

// The params editor's value editor: a new XML editor titled "Code editor" on
// the value; true (and the edited text) after OK.
bool EditParamValue(std::string& value);

// The registry's XML editor, and the params editor's value button.
void RegisterXmlEditor();

}  // namespace qx
