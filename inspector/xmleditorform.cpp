/*
 * Edits XML text in a form built on the code editors' frame, whose memo holds the text and whose
 * actions and menus are extended here. The XML commands share one path: clear the message bar,
 * copy the memo's text out as UTF-16, pass it to a parser that lives as long as the form, then
 * show the error and move the caret to it, or change the memo through a text cursor. Import and
 * Export turn exceptions from LoadFile and SaveFile into bar messages. RefreshState sets which
 * actions are enabled, and several commands test that state before acting, so it must follow
 * changes to the text, selection or read-only flag. The adapter and EditParamValue at the end
 * offer the form to the value dialogs and the params editor.
 */
#include "inspector/xmleditorform.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMenuBar>
#include <QSaveFile>
#include <QStatusBar>
#include <QStyle>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "controller/controllermessages.h"
#include "foundation/domparser.h"
#include "foundation/exceptions.h"
#include "foundation/gui/filedialogs.h"
#include "foundation/gui/winutils.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "foundation/uiservices.h"
#include "foundation/unisax.h"
#include "foundation/widestrings.h"
#include "inspector/dialogconventions.h"
#include "inspector/dialogs/paramseditors.h"
#include "inspector/valuedialogs.h"
#include "uikit/utf8check.h"
#include "xmleditor/encodingdialogs.h"
#include "xmleditor/textcommands.h"
#include "xmleditor/textview.h"
#include "xmleditor/xmlhighlighter.h"
#include "xmleditor/xmltextparse.h"

namespace qx {

// Works from the surest evidence to the weakest: a byte-order mark, then a sample that looks like
// UTF-8, then plain ASCII, and last the 8-bit code page, which can take text the earlier tests
// turned down. Empty input matches no mark and comes back as an empty string.
std::string DecodeImportedBytes(std::string_view bytes) {
  // The two marks are FF FE and FE FF, which differ in the lowest bit of each byte. Once the first
  // byte is FF or FE, the second must therefore equal the first with that bit flipped: FF ^ 01 =
  // FE and FE ^ 01 = FF. The size test comes first because both bytes are read.
  if (bytes.size() >= 2 &&
      (static_cast<unsigned char>(bytes[0]) == 0xFF || static_cast<unsigned char>(bytes[0]) == 0xFE) &&
      static_cast<unsigned char>(bytes[1]) == (static_cast<unsigned char>(bytes[0]) ^ 0x01)) {
    const bool bigEndian = static_cast<unsigned char>(bytes[0]) == 0xFE;
    std::u16string text;
    text.reserve((bytes.size() - 2) / 2);
    // Starts after the two mark bytes and needs a full pair, so an odd last byte is dropped. The
    // bytes 00 41 after a big-endian mark give (00 << 8) | 41 = U+0041, and 41 00 after a
    // little-endian mark gives the same character.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
      const auto a = static_cast<unsigned char>(bytes[i]);
      const auto b = static_cast<unsigned char>(bytes[i + 1]);
      text += static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    }
    return WideToUtf8(text);
  }
  // The mark is cut off here, so it does not end up as an invisible character at the start of the
  // memo.
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") return std::string(bytes.substr(3));
  const std::string_view head = bytes.substr(0, 1000);
  // With 1000 bytes or fewer, head is the whole input and this asks for a substring that starts
  // exactly at the end, which string_view allows and answers with an empty view.
  const std::string_view following = bytes.substr(head.size(), 5);
  // Only the sample is judged. Bytes beyond it are passed on as UTF-8 without being looked at.
  if (LooksLikeUtf8(head, following)) return std::string(bytes);
  // Pure ASCII reads the same either way.
  bool ascii = true;
  for (char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) {
      ascii = false;
      break;
    }
  if (ascii) return std::string(bytes);
  return WideToUtf8(Windows1252ToWide(bytes));
}

// Builds in dependency order: parsers and highlighter, then the actions, then the menus and
// toolbar that show them, then the connections, then the message bar. RefreshState comes last
// because it touches the actions made here.
TXmlEditorForm::TXmlEditorForm(QWidget* parent) : TCodeEditorFrame("CodeMemo", "XmlEditor", "", parent) {
  setObjectName("XmlEditorForm");
  // F1 finds the window by this name among the help's bookmarks.
  setProperty("HelpContext", 1);
  setWindowTitle("XML Editor");
  SetPanelCount(4);
  // One parser of each kind is made here and reused by the commands. The SAX parser serves the
  // well-formedness check and the element search, the DOM parser the formatting.
  sax_ = std::make_unique<TAXCustomUniSaxParser>();
  sax_->RaiseErrors = true;
  sax_->IgnoreWhiteSpaces = false;
  dom_ = std::make_unique<TAXDomParser>();
  dom_->SetRaiseErrors(true);
  dom_->SetIgnoreWhiteSpaces(false);

  highlighter_ = new TXmlHighlighter(this);
  highlighter_->setDocument(memo_->document());
  // Highlighting is driven by painting: the memo reports the range of lines it is about to draw
  // and that range is coloured then, so the work follows what is visible and not the length of the
  // text.
  memo_->OnBeforePaint = [this](int first, int last) { highlighter_->HighlightRange(first, last); };
  connect(highlighter_, &TXmlHighlighter::repaintNeeded, memo_->viewport(), qOverload<>(&QWidget::update));
  // Completes a start tag after its ">" has gone in. CloseTag calls the same handler, so the menu
  // command and typing give the same result.
  memo_->OnTagClosed = [this] {
    // The view has typed the ">" already.
    if (!actXMLCloseTag->isEnabled()) return;
    // The caret position can be used as an index into the plain text, since both count UTF-16
    // units and a line break counts as one in each. An empty name means there is nothing to close.
    const std::u16string name = FindOpenTagName(memo_->toPlainText().toStdU16String(), memo_->textCursor().position());
    if (name.empty()) return;
    QTextCursor c = memo_->textCursor();
    // The position is kept before the insertion because inserting moves this cursor behind the new
    // text. With the caret at 3 after "<b>" and the name "b", "</b>" fills 3 to 7 and the caret
    // goes back to 3, between the two tags.
    const int at = c.position();
    c.insertText(QString::fromStdU16String(u"</" + name + u">"));
    c.setPosition(at);
    memo_->setTextCursor(c);
  };

  // Makes an action owned by the form and adds it to the form as well. The second step matters: a
  // shortcut with this context works while the focus is in a widget the action was added to, or in
  // a child of one, so the keys stay limited to this editor.
  auto make = [this](const char* name, const char* text, QKeySequence keys = {}) {
    auto* a = new QAction(QString::fromUtf8(text), this);
    a->setObjectName(name);
    if (!keys.isEmpty()) a->setShortcut(keys);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
    return a;
  };
  actFileImport = make("actFileImport", "Import...");
  actFileExport = make("actFileExport", "Export...");
  actFormatWordWrap = make("actFormatWordWrap", "Word wrap");
  // Being checkable makes the triggered signal carry the new state, which the word wrap connection
  // below passes on to the memo.
  actFormatWordWrap->setCheckable(true);
  actXMLCloseTag = make("actXMLCloseTag", "Close tag");
  actXMLSelectTag = make("actXMLSelectTag", "Select current tag", QKeySequence(Qt::CTRL | Qt::Key_T));
  actXMLValidateWellForm = make("actXMLValidateWellForm", "Validate well-formed", QKeySequence(Qt::Key_F9));
  actXMLPrettyFormat = make("actXMLPrettyFormat", "Pretty format", QKeySequence(Qt::CTRL | Qt::Key_F9));
  actFormatIncreaseIndent =
      make("actFormatIncreaseIndent", "Increase indent", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I));
  actFormatDecreaseIndent =
      make("actFormatDecreaseIndent", "Decrease indent", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_U));
  actXMLNormalizeData = make("actXMLNormalizeData", "Normalize data");
  actSearchGotoLine = make("actSearchGotoLine", "Goto line", QKeySequence(Qt::CTRL | Qt::Key_G));

  // No Open or Save As here; New asks and clears.
  actFileNew->setVisible(true);
  // QMenu::clear deletes actions that the menu itself owns and that are used nowhere else. The
  // frame's New, Save and Close are added again below, so they must belong to another owner.
  FileMenu()->clear();
  FileMenu()->addAction(actFileNew);
  FileMenu()->addAction(actFileImport);
  FileMenu()->addAction(actFileExport);
  FileMenu()->addSeparator();
  FileMenu()->addAction(actFileSave);
  FileMenu()->addAction(actFileClose);
  // The gutter switch moves from the Edit menu to the View menu made below.
  EditMenu()->removeAction(actViewGutter);
  SearchMenu()->addAction(actSearchGotoLine);
  QMenu* view = MenuBar()->addMenu("View");
  view->addAction(actViewGutter);
  // The look goes with the numbers when they come back.
  connect(actViewGutter, &QAction::triggered, this, [this] { ApplyGutterLook(); });
  QMenu* xml = MenuBar()->addMenu("XML");
  for (QAction* a : {actXMLValidateWellForm, actXMLSelectTag, actXMLCloseTag}) xml->addAction(a);
  xml->addSeparator();
  for (QAction* a : {actXMLPrettyFormat, actXMLNormalizeData}) xml->addAction(a);
  QMenu* format = MenuBar()->addMenu("Format");
  for (QAction* a : {actFormatIncreaseIndent, actFormatDecreaseIndent, actFormatWordWrap}) format->addAction(a);
  for (QAction* a :
       {actXMLValidateWellForm, actXMLSelectTag, actXMLPrettyFormat, actFormatIncreaseIndent, actFormatDecreaseIndent})
    Bar()->addAction(a);

  connect(actFileNew, &QAction::triggered, this, [this] { FileNew(); });
  connect(actFileImport, &QAction::triggered, this, [this] { Import(); });
  connect(actFileExport, &QAction::triggered, this, [this] { Export(); });
  connect(actFormatWordWrap, &QAction::triggered, this, [this](bool on) { memo_->SetWordWrap(on); });
  connect(actXMLCloseTag, &QAction::triggered, this, [this] { CloseTag(); });
  connect(actXMLSelectTag, &QAction::triggered, this, [this] { SelectCurrentTag(); });
  connect(actXMLValidateWellForm, &QAction::triggered, this, [this] { ValidateWellFormed(); });
  connect(actXMLPrettyFormat, &QAction::triggered, this, [this] { FormatXml(false); });
  connect(actXMLNormalizeData, &QAction::triggered, this, [this] { FormatXml(true); });
  connect(actFormatIncreaseIndent, &QAction::triggered, this, [this] { IncreaseIndent(); });
  connect(actFormatDecreaseIndent, &QAction::triggered, this, [this] { DecreaseIndent(); });
  connect(actSearchGotoLine, &QAction::triggered, this, [this] { GotoLine(); });
  // Commands that change the text make an old message out of date, so they empty the bar too. The
  // frame's own handlers for these actions stay connected.
  for (QAction* a : {actEditUndo, actEditRedo, actEditCut, actEditPaste})
    connect(a, &QAction::triggered, this, [this] { ClearMessage(); });

  messagePanel_ = new QFrame(this);
  messagePanel_->setObjectName("MessagePanel");
  messagePanel_->setFrameShape(QFrame::StyledPanel);
  messagePanel_->setAutoFillBackground(true);
  auto* row = new QHBoxLayout(messagePanel_);
  row->setContentsMargins(4, 2, 2, 2);
  messageIcon_ = new QLabel(messagePanel_);
  informPanel_ = new QLabel(messagePanel_);
  informPanel_->setObjectName("InformPanel");
  informPanel_->setWordWrap(true);
  informPanel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  closeMessage_ = new QToolButton(messagePanel_);
  closeMessage_->setObjectName("CloseMessageButton");
  closeMessage_->setToolTip("Close message bar");
  closeMessage_->setAutoRaise(true);
  closeMessage_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
  // Closing hides the panel and keeps its text and error flag, so MessageText and MessageIsError
  // still answer with the last message.
  connect(closeMessage_, &QToolButton::clicked, messagePanel_, &QWidget::hide);
  row->addWidget(messageIcon_);
  row->addWidget(informPanel_, 1);
  row->addWidget(closeMessage_, 0, Qt::AlignTop);
  messagePanel_->hide();
  // Inserting at the status bar's index pushes the status bar down by one. If it stood at 2, the
  // panel takes 2 and the status bar moves to 3.
  MainLayout()->insertWidget(MainLayout()->indexOf(StatusBar()), messagePanel_);
  // The tab stop is measured in pixels and follows the memo's font. With a space 7 pixels wide and
  // a tab width of 2, tabs stop at multiples of 14.
  memo_->setTabStopDistance(memo_->fontMetrics().horizontalAdvance(QLatin1Char(' ')) * tabWidth_);

  RefreshState();
}

// The memo belongs to the base class and outlives this object's own members. Its callbacks capture
// this form, so they are removed first, and the highlighter lets go of the document. The
// destructor is defined here because the header only declares the parser types, and deleting them
// through unique_ptr needs the full types.
TXmlEditorForm::~TXmlEditorForm() {
  memo_->OnBeforePaint = nullptr;
  memo_->OnTagClosed = nullptr;
  highlighter_->setDocument(nullptr);
}

int TXmlEditorForm::AskSaveChanges() {
  return ConfirmSaveCode();
}

void TXmlEditorForm::SetReadOnly(bool readOnly) {
  TCodeEditorFrame::SetReadOnly(readOnly);
}

void TXmlEditorForm::SetModified(bool modified) {
  memo_->document()->setModified(modified);
  RefreshState();
}

// The frame's version runs first because the lines below set some of the frame's own actions
// again, such as Replace, Cut and Find, and the stricter rules here have to win.
void TXmlEditorForm::RefreshState() {
  TCodeEditorFrame::RefreshState();
  if (!actXMLCloseTag) return;
  const bool hasLine = !memo_->document()->isEmpty();
  // Commands that rewrite text need some text and a memo that can be edited. The read-only flag of
  // the form and that of the memo are tested separately.
  const bool e = hasLine && !readOnly_ && !memo_->isReadOnly();
  for (QAction* a : {actSearchReplace, actFormatIncreaseIndent, actFormatDecreaseIndent, actXMLCloseTag,
                     actXMLPrettyFormat, actXMLNormalizeData})
    a->setEnabled(e);
  actEditCut->setEnabled(e && memo_->textCursor().hasSelection());
  // These commands only read or select, so they stay available in a read-only editor as long as
  // there is text.
  for (QAction* a : {actSearchFind, actSearchGotoLine, actXMLSelectTag, actXMLValidateWellForm}) a->setEnabled(hasLine);
  // Import and New depend on the read-only flag alone, since they make sense in an empty editor
  // too.
  actFileImport->setEnabled(!readOnly_);
  actFileNew->setEnabled(!readOnly_);
  PanelText(0);
}

// Replaces the whole state of the bar, so nothing of the previous message remains. An empty text
// leaves both text and icon blank. The open argument can show the panel but not hide it:
// ClearMessage passes false, and a panel that is already open stays open, empty.
void TXmlEditorForm::ShowMessageBar(const std::string& text, bool isError, bool open) {
  messageIsError_ = isError;
  // The palette is taken from the application again for each message, so the panel follows a
  // change of colours made while the form exists.
  messagePanel_->setPalette(QApplication::palette());
  informPanel_->clear();
  messageIcon_->clear();
  if (isError) MessageBeep();
  if (!text.empty()) {
    informPanel_->setText(ToQString(text));
    const QStyle::StandardPixmap image = isError ? QStyle::SP_MessageBoxCritical : QStyle::SP_MessageBoxInformation;
    messageIcon_->setPixmap(style()->standardIcon(image).pixmap(16, 16));
  }
  if (open && messagePanel_->isHidden()) messagePanel_->show();
}

QString TXmlEditorForm::MessageText() const {
  return informPanel_->text();
}

// Lines count from 1, as in the parser errors and the line dialog, and column 0 is the start of
// the line.
void TXmlEditorForm::CaretTo(int line, int column) {
  memo_->SetCaretPosition(line, column);
}

// Has three outcomes: a success message, an error message with the caret moved to the fault, or
// nothing shown when the check fails without a message. An empty memo is not checked.
void TXmlEditorForm::ValidateWellFormed() {
  ClearMessage();
  const std::u16string text = memo_->toPlainText().toStdU16String();
  if (text.empty()) return;
  TXmlTextError error;
  if (CheckXmlText(*sax_, text, true, error)) {
    ShowMessageBar("Document is well formed.", false, true);
  } else if (!error.Message.empty()) {
    ShowMessageBar(error.Message, true, true);
    // An error without a position has no line above 0, and the caret then stays where it was.
    if (error.Line > 0) CaretTo(error.Line, error.Column);
  }
}

void TXmlEditorForm::SelectCurrentTag() {
  ClearMessage();
  const std::u16string text = memo_->toPlainText().toStdU16String();
  if (text.empty()) return;
  TXmlElementSpan span;
  TXmlTextError error;
  const QTextCursor caret = memo_->textCursor();
  // The caret is converted to the search's terms: block numbers count from 0 and lines from 1, so
  // 1 is added, while the column is passed as it is. A false result means the text could not be
  // parsed. A true result can still come without an element, which is the separate Found test
  // below.
  if (!FindXmlElementAt(*sax_, text, true, caret.blockNumber() + 1, caret.positionInBlock(), span, error)) {
    ShowMessageBar(error.Message, true, true);
    if (error.Line > 0) CaretTo(error.Line, error.Column);
    return;
  }
  if (!span.Found) return;
  QTextDocument* doc = memo_->document();
  // Turns a line and column into a document position and keeps it inside the line. A block's
  // length includes its line break, so length - 1 is the end of its text: for "<a/>" starting at
  // 10 the length is 5, and column 9 is held to 4, giving 14. The inner max keeps the upper bound
  // of clamp from falling below the lower one when the block does not exist and has length 0.
  auto position = [doc](int line, int column) {
    const QTextBlock block = doc->findBlockByNumber(std::max(0, line - 1));
    return block.position() + std::clamp(column, 0, std::max(0, block.length() - 1));
  };
  QTextCursor selection(doc);
  // The first call sets both anchor and caret, and the second moves only the caret. The element
  // ends up selected with the caret at its end.
  selection.setPosition(position(span.StartLine, span.StartColumn));
  selection.setPosition(position(span.EndLine, span.EndColumn), QTextCursor::KeepAnchor);
  memo_->setTextCursor(selection);
  // Cut depends on a selection, which has just changed.
  RefreshState();
}

// The result is built in a separate string, so a text that fails to parse leaves the memo
// untouched and gets a message instead.
void TXmlEditorForm::FormatXml(bool normalize) {
  ClearMessage();
  const std::u16string text = memo_->toPlainText().toStdU16String();
  if (text.empty()) return;
  std::u16string out;
  TXmlTextError error;
  if (!FormatXmlText(*dom_, text, true, tabWidth_, normalize, out, error)) {
    ShowMessageBar(error.Message, true, true);
    if (error.Line > 0) CaretTo(error.Line, error.Column);
    return;
  }
  // One update, one undo step.
  QTextCursor all(memo_->document());
  // Replacing a selection of everything is an ordinary edit and can be undone, whereas setting the
  // plain text anew would throw the undo history away.
  all.select(QTextCursor::Document);
  all.insertText(QString::fromStdU16String(out));
  // A new cursor stands at position 0, so the caret goes to the start. The old position would
  // point to some unrelated place in the rearranged text.
  memo_->setTextCursor(QTextCursor(memo_->document()));
  RefreshState();
}

void TXmlEditorForm::CloseTag() {
  if (!actXMLCloseTag->isEnabled()) return;
  ClearMessage();
  // The memo's caret is pushed behind the inserted character, which is where the handler called
  // next expects it. A selection would be replaced by the ">".
  memo_->textCursor().insertText(">");
  memo_->OnTagClosed();
}

// Shifts the lines touched by the selection, or the caret's line when there is none. Testing the
// increase action is enough for both directions, because RefreshState gives the two actions the
// same state.
void TXmlEditorForm::ShiftLines(bool increase) {
  if (!actFormatIncreaseIndent->isEnabled()) return;
  QTextCursor sel = memo_->textCursor();
  QTextDocument* doc = memo_->document();
  const int first = doc->findBlock(sel.selectionStart()).blockNumber();
  int last = doc->findBlock(sel.selectionEnd()).blockNumber();
  // A selection that stops at the very start of a line covers none of its characters, so that line
  // is left out. Selecting from block 2 to column 0 of block 5 shifts blocks 2 to 4. The first
  // test keeps at least one line.
  if (last > first && sel.selectionEnd() == doc->findBlockByNumber(last).position()) --last;
  QTextCursor edit(doc);
  // The edit block applies to the document, not just to this cursor, so the changes made through
  // the other cursors in the loop are undone together in one step.
  edit.beginEditBlock();
  for (int n = first; n <= last; ++n) {
    const QTextBlock block = doc->findBlockByNumber(n);
    const std::u16string line = block.text().toStdU16String();
    int removed = 0;
    const std::u16string changed =
        increase ? IndentLine(line, tabWidth_, tabWidth_) : OutdentLine(line, tabWidth_, tabWidth_, removed);
    // A line that comes back the same is skipped, so an outdent with nothing to remove makes no
    // edit and does not mark the text as modified.
    if (changed == line) continue;
    QTextCursor c(block);
    // The selection ends before the line break, so the replacement keeps the number of lines, and
    // the block numbers used by the loop stay valid.
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.insertText(QString::fromStdU16String(changed));
  }
  edit.endEditBlock();
  QTextCursor keep(doc);
  // Selects the shifted lines in full, so that repeating the command works on the same lines. The
  // end is the last block's position plus length - 1: a block at 40 with 6 characters has length 7
  // and ends at 46.
  keep.setPosition(doc->findBlockByNumber(first).position());
  keep.setPosition(doc->findBlockByNumber(last).position() + doc->findBlockByNumber(last).length() - 1,
                   QTextCursor::KeepAnchor);
  memo_->setTextCursor(keep);
  RefreshState();
}

void TXmlEditorForm::IncreaseIndent() {
  ShiftLines(true);
}

void TXmlEditorForm::DecreaseIndent() {
  ShiftLines(false);
}

void TXmlEditorForm::GotoLine() {
  if (!actSearchFind->isEnabled()) return;
  int line = memo_->textCursor().blockNumber() + 1;
  bool ok = false;
  // The hook receives the current line and may change it, and its result takes the place of the
  // dialog's OK. The dialog limits the number to the existing lines, from 1 to the block count.
  if (OnAskLine)
    ok = OnAskLine(line);
  else
    line = QInputDialog::getInt(this, "Goto line", "Line number:", line, 1, memo_->document()->blockCount(), 1, &ok);
  if (ok) CaretTo(line, 0);
}

void TXmlEditorForm::FileNew() {
  if (readOnly_) return;
  ClearMessage();
  if (!Modified()) return;
  // The hook stands in for the message box. Without it, an answer other than Yes keeps the text.
  const bool yes = OnConfirmNew ? OnConfirmNew()
                                : QXMessageDlg("Code Editor", "Code has been modified. Do you want to continue?",
                                               TMsgDlgType::mtWarning, mbYesNo) == mrYes;
  if (yes) memo_->clear();
}

// Replaces the memo's text with the decoded file. A file that cannot be opened ends in an
// exception, which Import shows in the bar, and the text is unchanged then.
bool TXmlEditorForm::LoadFile(const std::string& fileName) {
  QFile file(ToQString(ToNativePath(fileName)));
  if (!file.open(QIODevice::ReadOnly)) throw Exception("Cannot open file \"" + ToDisplayPath(fileName) + "\".");
  const QByteArray bytes = file.readAll();
  if (bytes.isEmpty()) return true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The view is made with an explicit size, since UTF-16 files contain zero bytes that would end a
  // C string early.
  const std::string text = DecodeImportedBytes(std::string_view(bytes.constData(), bytes.size()));
  // One undo step, like an edit.
  QTextCursor all(memo_->document());
  // Because the text arrives as an edit and not as a fresh document, it can be undone and the
  // document counts as modified afterwards.
  all.select(QTextCursor::Document);
  all.insertText(ToQString(text));
  QApplication::restoreOverrideCursor();
  RefreshState();
  return true;
}

// Writes the text as UTF-8 without a byte-order mark. QSaveFile collects the data in a temporary
// file and puts it in place on commit, so a failure on the way leaves an existing file as it was.
bool TXmlEditorForm::SaveFile(const std::string& fileName) {
  QSaveFile file(ToQString(ToNativePath(fileName)));
  if (!file.open(QIODevice::WriteOnly)) throw Exception("Cannot create file \"" + ToDisplayPath(fileName) + "\".");
  // The lines as they are, with the platform's line breaks of the original.
  QByteArray bytes = memo_->toPlainText().toUtf8();
  // The plain text has single line feeds as breaks, so this cannot double a carriage return that
  // ends a line.
  bytes.replace("\n", "\r\n");
  // The result is not tested here because QSaveFile remembers a write error and makes commit fail.
  file.write(bytes);
  if (!file.commit()) throw Exception("Cannot write file \"" + ToDisplayPath(fileName) + "\".");
  return true;
}

// The name is both input and output: it presets the dialog and is overwritten only when the user
// confirms. The choice in the encoding list is not handed back to the caller.
bool ChooseXmlFile(bool exporting, QWidget* owner, std::string& fileName) {
  // The open and save dialogs with the encoding list; the text keeps its own encoding either way.
  std::unique_ptr<TAmbrelOpenDialog> dialog =
      exporting ? std::make_unique<TAmbrelSaveDialog>() : std::make_unique<TAmbrelOpenDialog>();
  dialog->Title = exporting ? "Export..." : "Import...";
  dialog->Filter = TXmlEditorForm::kImportFilter;
  dialog->DefaultExt = exporting ? "xml" : "";
  // Export lets the user name a new file but asks before replacing one, while Import insists on an
  // existing file.
  dialog->Options = exporting ? ofOverwritePrompt | ofPathMustExist : ofPathMustExist | ofFileMustExist;
  dialog->LabelCaption = "&Encoding:";
  for (const char* name : EncodingChoiceNames) dialog->ComboItems << QString::fromLatin1(name);
  dialog->PanelVisible = true;
  dialog->FileName = fileName;
  if (!dialog->Execute(owner)) return false;
  fileName = dialog->FileName;
  return true;
}

// Does nothing in a read-only editor, where the action is disabled. A cancelled choice leaves the
// text as it is.
void TXmlEditorForm::Import() {
  if (!actFileImport->isEnabled()) return;
  ClearMessage();
  std::string fileName;
  const bool chosen = OnChooseImportFile ? OnChooseImportFile(fileName) : ChooseXmlFile(false, this, fileName);
  if (!chosen) return;
  try {
    LoadFile(fileName);
  } catch (const std::exception& e) {
    ShowMessageBar(e.what(), true, true);
  }
}

void TXmlEditorForm::Export() {
  std::string fileName;
  const bool chosen = OnChooseExportFile ? OnChooseExportFile(fileName) : ChooseXmlFile(true, this, fileName);
  if (!chosen) return;
  // Looks for a dot only behind the last slash or backslash, so dots in folder names do not count.
  // For "C:\a.b\page" the search starts at index 7, finds none, and the name becomes
  // "C:\a.b\page.xml". Without a separator, npos + 1 wraps to 0 and the whole name is searched.
  if (fileName.find('.', fileName.find_last_of("\\/") + 1) == std::string::npos) fileName += ".xml";
  try {
    SaveFile(fileName);
  } catch (const std::exception& e) {
    ShowMessageBar(e.what(), true, true);
  }
}

void TXmlEditorForm::ApplyGutterLook() {
  memo_->SetGutterColor(clWindow);
  memo_->SetGutterGradient(clBtnFace, clBtnShadow, clBtnShadow);
}

// Runs for each showing. The same form can be shown again, so the search state is put back and the
// gutter colours are set anew.
void TXmlEditorForm::Shown() {
  searchDone_ = false;
  ApplyGutterLook();
}

void TXmlEditorForm::Closed() {
  // The form may be kept and shown again, and it should then open without an old message.
  messagePanel_->hide();
}

}  // namespace qx

namespace qx {

namespace {

// Offers the form under the general interface of the text value dialogs. The form is made on first
// use, and the destructor deletes it because it has no parent widget to do so.
class TXmlEditorAdapter : public TTextValueDialog {
public:
  ~TXmlEditorAdapter() override { delete form_; }
  // Const getters such as Caption and GetText also need the form, so this method is const and the
  // pointer mutable. Callers can rely on a non-null result.
  TXmlEditorForm* form() const {
    if (!form_) form_ = new TXmlEditorForm();
    return form_;
  }
  void SetReadOnly(bool readOnly) override { form()->SetReadOnly(readOnly); }
  std::string GenericCaption() const override { return "XML editor"; }
  std::string Caption() const override { return FromQString(form()->windowTitle()); }
  void SetCaption(const std::string& caption) override { form()->setWindowTitle(ToQString(caption)); }
  void SetText(const std::string& text) override { form()->SetText(text); }
  std::string GetText() const override { return form()->GetText(); }
  int ShowModal() override {
    const int result = form()->exec();
    // A read-only editor reports 0 even after OK, so the caller does not take over a text that
    // could not be edited.
    return result == mrOk && !form()->ReadOnly() ? 1 : 0;
  }

private:
  mutable TXmlEditorForm* form_ = nullptr;
};

}  // namespace

// Uses a new form for each call, so no undo history or message carries over from the previous
// value. The caller's string is written only after OK and stays as it was on any other result.
bool EditParamValue(std::string& value) {
  TXmlEditorForm form;
  form.setWindowTitle("Code editor");
  form.SetReadOnly(false);
  form.SetText(value);
  if (form.exec() != mrOk) return false;
  value = form.GetText();
  return true;
}

void RegisterXmlEditor() {
  // The registry gets a factory, so each request makes a separate adapter with a form of its own.
  RegisterValueDialog<TValueDialogKind::XmlEditor>([] { return std::make_unique<TXmlEditorAdapter>(); });
  // The params editor's button cell edits the row's value in a new XML editor.
  TParamsEditorForm::SetValueEditor(EditParamValue);
}

}  // namespace qx
