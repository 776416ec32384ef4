#pragma once
// The editor's document window: one MDI child of the frame per open file or
// new document. It shows its document (TEditDocument) in a text view, loads
// and saves it in the five encodings, asks before a save whose encoding
// differs from the declared one, before losing characters to ANSI, before
// closing with changes and when another program changed the file, and talks to
// the frame only through the document messages.

#include <QMdiSubWindow>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "xmleditor/docmessages.h"
#include "xmleditor/editdocument.h"
#include "xmleditor/editorsettings.h"

class QStackedWidget;
class QThread;
class QTimer;

namespace qx {

class TAXDomDocument;
class TAXDomElement;
class TAXDomParser;
class TAXCustomUniSaxParser;
class TDomTreeList;
class TTextEditView;
class TMessageBar;
class TXmlHighlighter;

// What the frame hands every document: its font, highlighter colours, tab and
// indent widths, option word and gutter colours.
struct TDocumentAppearance {
  std::string FontName = "Verdana";
  int FontSize = 10;
  std::array<THighlightElement, HighlightElementCount> Elements = DefaultHighlightElements();
  int TabStops = 8;
  int BlockIndent = 2;
  std::uint16_t EditorOptionFlags = DefaultEditorOptionFlags;
  TColor GutterColor = 16239525;
  TColor GutterFontColor = 0;
};

class TChildEditForm : public QMdiSubWindow, public TDocMessageTarget {
  Q_OBJECT

public:
  // How far back the text's undo history reaches.
  static constexpr int kUndoLevels = 1024;
  static constexpr std::size_t kUndoBytes = 524288;

  // Frame: where the window's messages go; none for a window without a frame.
  explicit TChildEditForm(TDocMessageTarget* frame, QWidget* parent = nullptr);
  // Stops the watch and tells the frame.
  ~TChildEditForm() override;

  TEditDocument& Document() { return document_; }
  const TEditDocument& Document() const { return document_; }
  TTextEditView* TextView() const { return textView_; }
  TXmlHighlighter* EditorHighlighter() const { return highlighter_; }
  bool HasHighlighter() const;

  // --- loading and saving -----------------------------------------------------

  // Asks to save changes first; Success tells whether the file was read.
  // Answers the encoding found (the current one when nothing was read).
  TEncodingCode LoadDocument(const std::string& fileName, bool& success);
  // The last load expanded tabs, so the text differs from the file.
  bool TabsConvertedOnLoad() const { return tabsConvertedOnLoad_; }
  // Writes the text to FileName in Code (ecNone: the document's encoding).
  // Raises when the file cannot be written.
  bool SaveDocument(const std::string& fileName, int code);
  bool SaveToFile(const std::string& fileName);
  // The Save command: asks the frame for a name when the document has none or
  // its file is read-only.
  bool Save();
  bool SaveAs();

  std::string GetDocumentName() const { return document_.GetDocumentName(); }
  std::string GetDocumentExt() const { return document_.GetDocumentExt(); }
  // The name as a person reads it: a file's path in the native form.
  std::string ShownName() const;
  void UpdateDocumentCaption();
  // The highlighter and, for a new document, the encoding that go with the
  // document's extension.
  void ApplyFileType(bool newDocument);
  std::string GetDeclaredEncoding();
  // Compares the file with the stamp last seen; asks to reload when another
  // program changed it.
  void CheckOutsideChange();
  void ToggleFileReadOnly();
  void RefreshFileStamp();

  void NotifyDocumentState();
  void BeginDocumentUpdate();
  void EndDocumentUpdate();
  // mrYes, mrNo or mrCancel; mrNo without asking while AskOnClose is clear.
  int AskSaveChanges();
  // The close request: whether the window may close.
  bool CloseQuery();

  bool AskOnClose() const { return askOnClose_; }
  void SetAskOnClose(bool v) { askOnClose_ = v; }
  bool Closing() const { return closing_; }
  bool Destroying() const { return destroying_; }

  // --- state the frame shows --------------------------------------------------

  bool IsModified() const { return document_.Modified(); }
  void SetModified(bool v) { document_.SetModified(v); }
  // The text view's read-only state.
  bool IsReadOnly() const;
  bool HasSelection() const;
  bool TextIsEmpty() const { return document_.IsEmpty(); }
  bool CanUndo() const;
  bool CanRedo() const;
  bool UndoListEmpty() const;
  bool WordWrap() const;
  bool GutterVisible() const;
  bool ShowsTextView() const;
  bool ShowsTreeView() const;
  // 0 while the text shows, 1 while the tree does.
  int CurrentView() const;
  // Line from 1, column from 0.
  int CaretLine() const;
  int CaretColumn() const;
  std::u16string SelectedText() const;
  // Not read-only, and the clipboard holds text.
  bool CanPaste() const;
  // Not read-only, and the text has a character.
  bool CanDeleteLine() const;
  int TextLength() const;
  std::u16string WordAtCaret() const;

  // Setters of the frame and of Go To: the caret line is given from 1 and
  // kept within the text, the column kept within the caret's line.
  void ReplaceSelection(std::u16string_view text);
  void SetCaretLine(int line);
  void SetCaretColumn(int column);

  // --- commands -------------------------------------------------------------

  void Undo();
  void Redo();
  void UndoAll();
  void ClearUndo();
  void Cut();
  void Copy();
  void Paste();
  void DeleteSelection();
  void SelectAll();
  // On for a document of a defined extension asks first.
  void SetWordWrap(bool on);
  void SetGutterVisible(bool on);
  // Empties the text and its undo history; not modified.
  void ResetDocument();

  // Inserts the end tag of the element open before the caret, the caret
  // between the two tags.
  void CloseXmlTag();
  std::u16string FindOpenTagName() const;
  // By N blanks (at most 20) on every line of the selection.
  void IncreaseIndent(int n);
  void DecreaseIndent(int n);
  // Every line but the first.
  void ConvertTabsToSpaces();
  void DeleteCurrentLine();

  // --- parser commands ------------------------------------------------------

  // Kind 0 (no icon), 1 (well formed) or 2 (error); 1 and 2 beep and show
  // the bar.
  void ShowMessageBar(const std::string& text, int kind);
  void ClearMessages() { ShowMessageBar({}, 0); }
  void CheckWellFormed();
  // 0 the text, 1 the tree of the parsed text.
  void SwitchView(int view);
  // Replaces the text by its indented form; with Normalize the data is
  // trimmed too.
  void PrettyFormat(bool normalize);
  void SelectCurrentTag();
  // Shows the tree of a document (the tree owns it then); false when that
  // failed. ExpandAll: every row opened, else the top two levels.
  bool ShowTree(std::unique_ptr<TAXDomDocument> document, bool expandAll);
  // A text longer than this (in characters) is parsed for its tree on a
  // worker thread, with its progress reported and Esc or Text View
  // cancelling it; a shorter one at once.
  static inline std::size_t AsyncParseLimit = 256 * 1024;
  bool Parsing() const;
  void CancelParse();
  // The progress of a parse for the tree, and its end (an empty text).
  std::function<void(const std::string& text)> OnParseProgress;
  TMessageBar* MessageBar() const { return messageBar_; }
  TDomTreeList* DomTreeList() const { return domTreeList_; }

  // --- appearance -----------------------------------------------------------

  void ApplySettings(const TDocumentAppearance& appearance);
  void SetFontName(const std::string& name);
  void SetFontSize(int size);
  // The highlighter's kinds of text; the default text's colours and style
  // become the view's own.
  void SetHighlighterColors(const std::array<THighlightElement, HighlightElementCount>& elements);
  void SetTabWidth(int width);
  void SetIndentWidth(int width) { blockIndent_ = width; }
  void ApplyEditorOptions(std::uint16_t flags);
  void SetGutterColor(TColor color);
  void SetGutterFontColor(TColor color);
  std::uint16_t EditorOptionFlags() const { return editorOptionFlags_; }
  int BlockIndent() const { return blockIndent_; }
  int TabStops() const { return tabStops_; }

  std::intptr_t Perform(const TDocMessage& message) override;
  void Post(const TDocMessage& message) override;

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  void CaretToError(int line, int column);
  std::u16string ViewText() const;
  void ReplaceLines(int first, int last, const std::u16string& text, int selStart, int selEnd);
  void ChangeIndent(int n, bool increase);
  std::intptr_t SendToFrame(TDocMessageId id, const std::string& text = {}, TSaveAsQuery* query = nullptr);
  bool AskChangeEncoding();
  bool AskReload();
  void ShowNoWriteAccess();
  void InsertDeclaration(const std::string& encoding);
  void SetExtension(const std::string& extension);
  void Refresh();

  TDocMessageTarget* frame_;
  TEditDocument document_;
  QStackedWidget* notebook_;
  TTextEditView* textView_;
  TDomTreeList* domTreeList_;
  TMessageBar* messageBar_;
  TXmlHighlighter* highlighter_;
  std::unique_ptr<TAXCustomUniSaxParser> saxParser_;
  std::unique_ptr<TAXDomParser> domParser_;
  struct TParseJob;
  void StartParse(std::u16string text);
  void ShowParseProgress();
  void ParseFinished(const std::shared_ptr<TParseJob>& job);
  std::shared_ptr<TParseJob> parse_;
  QThread* parseThread_ = nullptr;
  QTimer* parseTimer_ = nullptr;

  std::uint16_t editorOptionFlags_ = DefaultEditorOptionFlags;
  int blockIndent_ = 2;
  int tabStops_ = 8;
  bool askOnClose_ = true;
  bool tabsConvertedOnLoad_ = false;
  bool creating_ = false;
  bool loaded_ = false;
  bool closing_ = false;
  bool loading_ = false;
  bool busy_ = false;
  bool askingReload_ = false;
  bool destroying_ = false;
  int updateCount_ = 0;
};

}  // namespace qx
