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
#include <string>

#include "xmleditor/docmessages.h"
#include "xmleditor/editdocument.h"
#include "xmleditor/editorsettings.h"

class QListWidget;
class QStackedWidget;
class QTreeWidget;

namespace qx {

class TEditorTextView;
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
  // Frame: where the window's messages go; none for a window without a frame.
  explicit TChildEditForm(TDocMessageTarget* frame, QWidget* parent = nullptr);
  // Stops the watch and tells the frame.
  ~TChildEditForm() override;

  TEditDocument& Document() { return document_; }
  const TEditDocument& Document() const { return document_; }
  TEditorTextView* TextView() const { return textView_; }
  TXmlHighlighter* EditorHighlighter() const { return highlighter_; }
  bool HasHighlighter() const;

  // --- loading and saving -----------------------------------------------------

  // Asks to save changes first; Success tells whether the file was read.
  // Answers the encoding found (the current one when nothing was read).
  TEncodingCode LoadDocument(const std::string& fileName, bool& success);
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
  int CaretLine() const;
  int CaretColumn() const;
  std::u16string SelectedText() const;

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
  void SetWordWrap(bool on);
  void SetGutterVisible(bool on);
  void ShowTextView();
  // Empties the text and its undo history.
  void ClearText();

  // The frame's appearance settings.
  void ApplySettings(const TDocumentAppearance& appearance);
  std::uint16_t EditorOptionFlags() const { return editorOptionFlags_; }
  int BlockIndent() const { return blockIndent_; }
  int TabStops() const { return tabStops_; }

  // The message bar below the text.
  void ClearMessages();

  std::intptr_t Perform(const TDocMessage& message) override;
  void Post(const TDocMessage& message) override;

protected:
  void closeEvent(QCloseEvent* event) override;

private:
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
  TEditorTextView* textView_;
  QTreeWidget* domTreeList_;
  QListWidget* messagePanel_;
  TXmlHighlighter* highlighter_;

  std::uint16_t editorOptionFlags_ = DefaultEditorOptionFlags;
  int blockIndent_ = 2;
  int tabStops_ = 8;
  bool askOnClose_ = true;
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
