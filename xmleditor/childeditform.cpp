/*
 * Joins a text view, a tree view and a message bar to one document inside an MDI window. The views
 * work on the document's text store; the frame hears of changes through SendToFrame and gives its
 * orders through Perform, which is also how a new name can arrive while a save-as query is still
 * open. Loading, saving and batch edits are bracketed by flags and counters that hold back state
 * messages or the handling of outside file changes. The tree is a snapshot of the text, built at
 * once for small texts and on a worker thread for large ones.
 */
#include "xmleditor/childeditform.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QShortcut>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>

#include "foundation/dom.h"
#include "foundation/domparser.h"
#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/gui/winutils.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "foundation/uiservices.h"
#include "foundation/widestrings.h"
#include "xmleditor/definedexts.h"
#include "xmleditor/domtree.h"
#include "xmleditor/editorutils.h"
#include "xmleditor/textcommands.h"
#include "xmleditor/texteditview.h"
#include "xmleditor/xmlhighlighter.h"
#include "xmleditor/xmltextparse.h"

namespace qx {

namespace {

// The hourglass for the duration of a scope.
class TWaitCursor {
public:
  TWaitCursor() {
    // Without a widgets application there is no cursor to override. set_ keeps the destructor from
    // popping a cursor that was not pushed.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
      QApplication::setOverrideCursor(Qt::WaitCursor);
      set_ = true;
    }
  }
  ~TWaitCursor() {
    if (set_) QApplication::restoreOverrideCursor();
  }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;

private:
  bool set_ = false;
};

// Sets a flag for the duration of a scope and restores it afterwards.
class TFlagScope {
public:
  // The old value is restored, not false, so an inner scope on the same flag leaves it set until
  // the outer one ends.
  explicit TFlagScope(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
  ~TFlagScope() { flag_ = old_; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

private:
  bool& flag_;
  bool old_;
};

bool IsKnownCharset(const std::string& name) {
  return IsKnownEncodingW(Utf8ToWide(name));
}

bool FileExists(const std::string& name) {
  return !name.empty() && FileStampOf(name).Size != -1;
}

// Holds a widget's painting for the duration of a scope.
class TUpdatesHeld {
public:
  // Remembers the earlier state, so holding a widget that is already held does not turn its
  // painting on too early. The widget must outlive the scope.
  explicit TUpdatesHeld(QWidget* widget) : widget_(widget), was_(widget->updatesEnabled()) {
    widget_->setUpdatesEnabled(false);
  }
  ~TUpdatesHeld() { widget_->setUpdatesEnabled(was_); }
  TUpdatesHeld(const TUpdatesHeld&) = delete;
  TUpdatesHeld& operator=(const TUpdatesHeld&) = delete;

private:
  QWidget* widget_;
  bool was_;
};

constexpr int kMaxIndent = 20;

}  // namespace

// What the parse on the worker thread shares with the window. The window
// reads the result only after the thread finished; Line and Cancelled are
// read and written while it runs.
struct TChildEditForm::TParseJob {
  // Set by the window and polled by the parser's callback; nothing is interrupted by force.
  std::atomic<bool> Cancelled{false};
  std::atomic<int> Line{0};
  // At least 1, since ShowParseProgress divides by it.
  int Lines = 1;
  bool Expand = false;
  std::unique_ptr<TAXDomDocument> Result;
  // Stays false when the error came out of a cancelled parse, so that no message is shown for it.
  bool Failed = false;
  std::string Error;
  int ErrorLine = -1, ErrorColumn = -1;
};

TChildEditForm::TChildEditForm(TDocMessageTarget* frame, QWidget* parent) : QMdiSubWindow(parent), frame_(frame) {
  creating_ = true;
  setObjectName("ChildEditForm");
  setAttribute(Qt::WA_DeleteOnClose);

  auto* content = new QWidget;
  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  notebook_ = new QStackedWidget(content);
  textView_ = new TTextEditView(notebook_);
  textView_->setObjectName("UniMemo");
  textView_->SetStore(document_.TextStore());
  document_.TextStore()->SetUndoLimits(kUndoLevels, kUndoBytes);
  textView_->setFont(QFont("Segoe UI", 13));
  domTreeList_ = new TDomTreeList(notebook_);
  notebook_->addWidget(textView_);
  notebook_->addWidget(domTreeList_);
  messageBar_ = new TMessageBar(content);
  layout->addWidget(notebook_, 1);
  layout->addWidget(messageBar_);
  setWidget(content);
  highlighter_ = new TXmlHighlighter(this);
  // Highlighting is done on demand: the view names the lines it is about to paint and the
  // highlighter works on that range. With no store attached to the highlighter the text is drawn
  // plain.
  textView_->OnBeforePaint = [this](int first, int last) {
    if (HasHighlighter()) highlighter_->HighlightRange(first, last);
  };
  textView_->LineFormats = [this](int line, const QString& text) {
    return HasHighlighter() ? highlighter_->LineFormats(line, text) : QList<QTextLayout::FormatRange>();
  };
  parseTimer_ = new QTimer(this);
  parseTimer_->setInterval(200);
  connect(parseTimer_, &QTimer::timeout, this, [this] { ShowParseProgress(); });
  auto* cancel = new QShortcut(QKeySequence(Qt::Key_Escape), this, [this] { CancelParse(); });
  // Escape works while the focus is in this window or one of its children. CancelParse does
  // nothing when no parse is running.
  cancel->setContext(Qt::WidgetWithChildrenShortcut);
  cancel->setObjectName("scCancelParse");  // named in the frame's shortcut check
  connect(highlighter_, &TXmlHighlighter::repaintNeeded, textView_, &TTextEditView::FormatsChanged);
  // White space stays in the data; errors raise with their position.
  saxParser_ = std::make_unique<TAXCustomUniSaxParser>();
  saxParser_->RaiseErrors = true;
  saxParser_->IgnoreWhiteSpaces = false;
  domParser_ = std::make_unique<TAXDomParser>();
  domParser_->SetRaiseErrors(true);
  domParser_->SetIgnoreWhiteSpaces(false);
  domParser_->NormalizeData = false;
  textView_->OnTagClosed = [this] { CloseXmlTag(); };
  ApplyEditorOptions(editorOptionFlags_);

  auto notify = [this] { NotifyDocumentState(); };
  connect(document_.TextStore(), &TTextStore::changed, this, notify);
  connect(document_.TextStore(), &TTextStore::modificationChanged, this, notify);
  connect(textView_, &TTextEditView::cursorPositionChanged, this, notify);
  connect(textView_, &TTextEditView::selectionChanged, this, notify);
  connect(textView_, &TTextEditView::entered, this, notify);
  connect(textView_, &TTextEditView::mousePressed, this, notify);
  connect(textView_, &TTextEditView::contextMenuRequested, this, [this] { SendToFrame(WM_DOC_CONTEXT_MENU); });
  connect(this, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates old, Qt::WindowStates now) {
    // The exclusive or picks out a change of the active bit, so maximizing alone sends nothing,
    // while losing activation is reported just like gaining it.
    if ((old ^ now) & Qt::WindowActive) SendToFrame(WM_DOC_ACTIVATED);
  });
  document_.OnFolderChanged = [this] { CheckOutsideChange(); };

  document_.SetPageNumber(static_cast<int>(SendToFrame(WM_DOC_QUERY_NUMBER)));
  setWindowTitle(ToQString(ShownName()));
  SendToFrame(WM_DOC_CREATED, GetDocumentName());
  // Until both flags have these values NotifyDocumentState drops its messages, so signals raised
  // during the set-up do not reach the frame. The call below reports the first state.
  creating_ = false;
  loaded_ = true;
  NotifyDocumentState();
}

TChildEditForm::~TChildEditForm() {
  // Signals raised while the parts are taken down still arrive at NotifyDocumentState, which sends
  // nothing once this is set.
  destroying_ = true;
  // The frame hears nothing more from a window that is going.
  disconnect(this, &QMdiSubWindow::windowStateChanged, this, nullptr);
  document_.SetClosing(true);
  document_.StopWatch();
  SendToFrame(WM_DOC_DESTROYED, GetDocumentName());
  if (parseThread_) {
    // The worker looks at the flag once per 1024 closed elements, so wait() lasts until the next
    // look or the end of the parse. A finished signal already queued for this window is dropped
    // with it, so ParseFinished does not run on a destroyed form.
    parse_->Cancelled = true;
    parseThread_->wait();
    delete parseThread_;
  }
  // The view goes before the document it shows.
  textView_->OnBeforePaint = nullptr;
  textView_->LineFormats = nullptr;
  delete highlighter_;
  // Left to the base class, the content would be deleted after the member document_ is gone, with
  // the view still pointing at its store.
  delete widget();
}

bool TChildEditForm::HasHighlighter() const {
  return highlighter_->Store() != nullptr;
}

// --- loading and saving ---------------------------------------------------------

TEncodingCode TChildEditForm::LoadDocument(const std::string& fileName, bool& success) {
  // Returns the encoding found in the file, or the document's present one when the user cancels,
  // the save before loading fails or the file can't be read; success tells the cases apart. A
  // cancel leaves the document untouched.
  success = false;
  TEncodingCode code = document_.Encoding();
  if (loaded_ && !creating_ && !loading_ && IsModified()) {
    const int answer = AskSaveChanges();
    if (answer == mrCancel) return code;
    // An answer of No falls through and gives up the changes.
    if (answer == mrYes && !Save()) return code;
  }
  loading_ = true;
  bool tabsConverted = false;
  document_.SetWatchSuspended(false);
  document_.StopWatch();
  {
    TWaitCursor wait;
    document_.SetText(u"");
    document_.SetFilePrint({});
    try {
      std::u16string text;
      TEncodingCode found = ecAnsi;
      TEditDocument::TFilePrint print;
      if (TEditDocument::ReadFile(fileName, text, found, &print)) {
        document_.SetFilePrint(print);
        tabsConverted = false;
        if ((editorOptionFlags_ & eoConvertTabsToSpacesOnLoad) && text.find(u'\t') != std::u16string::npos) {
          text = ExpandTabsW(text, tabStops_);
          tabsConverted = true;
        }
        document_.SetText(std::move(text));
        textView_->SetCaret(0);
        document_.SetFileName(fileName);
        document_.ClearFileStamp();
        RefreshFileStamp();
        textView_->SetReadOnly(document_.IsReadOnly());
        document_.SetEncoding(found);
        // Loading counts neither as an undo step nor as a change by the user.
        document_.ClearUndo();
        document_.SetModified(false);
        NotifyDocumentState();
        SendToFrame(WM_DOC_NAME_CHANGED, GetDocumentName());
        ApplyFileType(false);
        code = found;
        success = true;
      }
    } catch (const std::exception& e) {
      qWarning("loading %s: %s", fileName.c_str(), e.what());
      document_.SetText(u"");
    }
  }
  UpdateDocumentCaption();
  document_.SetWatchSuspended(false);
  document_.StartWatch();
  document_.ClearUndo();
  // The text differs from the file: saving the expanded tabs is the user's
  // decision, so the document shows as changed.
  document_.SetModified(success && tabsConverted);
  tabsConvertedOnLoad_ = success && tabsConverted;
  loading_ = false;
  // The file's bytes and the text's copies made on the way are free now.
  ReleaseFreedMemory();
  // Calls made while loading_ was set were dropped, so the frame gets one message with the final
  // state.
  NotifyDocumentState();
  return code;
}

bool TChildEditForm::SaveDocument(const std::string& fileName, int code) {
  // ecNone stands for the document's own encoding. A file that can't be written is reported by an
  // exception from WriteFile, and callers such as Save and Perform deal with it.
  TEncodingCode target = code == ecNone ? document_.Encoding() : static_cast<TEncodingCode>(code);
  const TDefinedExtensionList& types = GetDefinedExtensions();
  const int type = types.IndexOf(GetDocumentExt());
  if (InformUnmatchingEncoding && type >= 0) {
    // A known charset declared in the text comes first, then the default of the file type, and
    // without either ANSI is assumed. For example, a text that declares "utf-8" and is to be saved
    // as ANSI makes wanted ecUtf8, and the user is asked; Yes switches the target and No keeps it.
    const std::string declared = Trim(GetDeclaredEncoding());
    std::string typed = declared;
    if (!IsKnownCharset(typed)) {
      typed = types.Items(type)->Encoding();
      if (!IsKnownCharset(typed)) typed.clear();
    }
    TEncodingCode wanted = SameText(typed, "utf-8") ? ecUtf8 : SameText(typed, "utf-16") ? ecUtf16LE : ecAnsi;
    // A type's default alone does not make an ANSI document UTF-8.
    if (wanted == ecUtf8 && target == ecAnsi && declared.empty()) wanted = ecAnsi;
    if (wanted != target && AskChangeEncoding()) target = wanted;
  }

  document_.SetWatchSuspended(true);
  document_.StopWatch();
  // The destructor resumes the watch on an exception too. While the watch is stopped, the form's
  // own write is not reported as an outside change.
  struct TRestart {
    TEditDocument& document;
    ~TRestart() {
      document.SetWatchSuspended(false);
      document.StartWatch();
    }
  } restart{document_};
  TWaitCursor wait;
  // Tested after the encoding question, because its answer may have turned the target into ANSI or
  // away from it. Answering No here saves as ANSI all the same.
  if (target == ecAnsi && !CanEncodeAsAnsi(document_.Text())) {
    const std::string caption = ApplicationTitle();
    if (QXMessageDlg(caption,
                     "Text contains characters in unicode format which will be lost if you save it in ANSI format. "
                     "Do you want to save it in unicode format?",
                     TMsgDlgType::mtConfirmation, mbYesNo) == mrYes)
      target = ecUtf16LE;
  }
  // Name, encoding and modified mark change after the write, so an exception here leaves a
  // document that still counts as unsaved.
  document_.WriteFile(fileName, target);
  document_.SetEncoding(target);
  document_.SetFileName(fileName);
  document_.SetModified(false);
  // Takes the stamp of the file just written. With the old stamp the next CheckOutsideChange would
  // see a difference and offer to reload the user's own save.
  RefreshFileStamp();
  if (!(editorOptionFlags_ & eoUndoAfterSave)) document_.ClearUndo();
  SendToFrame(WM_DOC_NAME_CHANGED, GetDocumentName());
  UpdateDocumentCaption();
  return true;
}

bool TChildEditForm::SaveToFile(const std::string& fileName) {
  return SaveDocument(fileName, document_.Encoding());
}

bool TChildEditForm::Save() {
  // Copies, because the save-as query can change name and encoding through Perform, and a failed
  // write has to put both back.
  const std::string oldName = document_.FileName();
  const TEncodingCode oldEncoding = document_.Encoding();
  bool result = false;
  try {
    const std::string& name = document_.FileName();
    // A document without a name or with a write-protected file goes to the save-as query. A named
    // file that no longer exists is written anew without a question.
    if (name.empty() || (FileExists(name) && IsReadOnlyFile(name, true))) {
      TSaveAsQuery query{name, EncodingToChoiceIndex(oldEncoding)};
      if (SendToFrame(WM_DOC_QUERY_SAVE_AS, {}, &query) == 0) {
        SendToFrame(WM_DOC_NAME_CHANGED, GetDocumentName());
        return false;
      }
    }
    // The name is read again, since the query may have set it. If it is still empty nothing is
    // written and the result stays false.
    if (!document_.FileName().empty()) result = SaveToFile(document_.FileName());
  } catch (...) {
    document_.SetFileName(oldName);
    document_.SetEncoding(oldEncoding);
    SendToFrame(WM_DOC_NAME_CHANGED, GetDocumentName());
    throw;
  }
  SendToFrame(WM_DOC_NAME_CHANGED, GetDocumentName());
  return result;
}

bool TChildEditForm::SaveAs() {
  // Keeps CheckOutsideChange from asking about a reload while the save-as query is open or the
  // file is being written.
  TFlagScope busy(busy_);
  const std::string oldName = document_.FileName();
  const TEncodingCode oldEncoding = document_.Encoding();
  TSaveAsQuery query{oldName, EncodingToChoiceIndex(oldEncoding)};
  if (SendToFrame(WM_DOC_QUERY_SAVE_AS, {}, &query) == 0 || document_.FileName().empty()) return false;
  try {
    return SaveToFile(document_.FileName());
  } catch (...) {
    // The document names no file that was not written.
    document_.SetFileName(oldName);
    document_.SetEncoding(oldEncoding);
    UpdateDocumentCaption();
    SendToFrame(WM_DOC_NAME_CHANGED, GetDocumentName());
    throw;
  }
}

std::string TChildEditForm::ShownName() const {
  return ToDisplayPath(GetDocumentName());
}

void TChildEditForm::UpdateDocumentCaption() {
  std::string caption = ShownName();
  if (document_.IsReadOnly()) caption += " - (Readonly)";
  setWindowTitle(ToQString(caption));
}

// Attaches the highlighter when the extension is on the defined list and detaches it otherwise.
// The default encoding of the type is applied just to a new document that has no file yet; a
// loaded one keeps the encoding that was found in it.
void TChildEditForm::ApplyFileType(bool newDocument) {
  const TDefinedExtensionList& types = GetDefinedExtensions();
  const int type = types.IndexOf(GetDocumentExt());
  const bool unsaved = newDocument && !FileExists(GetDocumentName());
  bool changed = false;
  if (type >= 0) {
    if (!HasHighlighter()) {
      highlighter_->SetStore(document_.TextStore());
      changed = true;
    }
    if (unsaved) {
      const std::string& encoding = types.Items(type)->Encoding();
      if (SameText(encoding, "utf-8")) document_.SetEncoding(ecUtf8);
      if (SameText(encoding, "utf-16")) document_.SetEncoding(ecUtf16LE);
    }
  } else {
    if (HasHighlighter()) {
      highlighter_->SetStore(nullptr);
      changed = true;
    }
    if (unsaved) document_.SetEncoding(ecAnsi);
  }
  // Posted rather than done at once, so the repaint waits until the load or extension change that
  // led here has finished.
  if (changed) Post({WM_DOC_REFRESH, this});
}

// A text whose declaration can't be read gives an empty result and a line in the message bar;
// SaveDocument then treats it as undeclared.
std::string TChildEditForm::GetDeclaredEncoding() {
  ClearMessages();
  TWaitCursor wait;
  try {
    return DeclaredEncodingOf(document_.Text());
  } catch (const std::exception& e) {
    ShowMessageBar(e.what(), mkError);
    return "";
  }
}

void TChildEditForm::CheckOutsideChange() {
  // A notice can arrive again while the question or the reload below is running, or during SaveAs
  // and ToggleFileReadOnly. It is dropped then, and these methods refresh the stamp themselves
  // where they changed the file.
  if (busy_ || askingReload_) return;
  TFlagScope busy(busy_);
  const std::string name = GetDocumentName();
  const TFileStamp entry = FileStampOf(name);
  if (entry.Size == -1) {
    // The file is gone for now. With no stamp kept, its return is accepted by the next branch
    // without a question.
    document_.ClearFileStamp();
  } else if (document_.FileStamp().Size == -1 || SameSearchRec(document_.FileStamp(), entry)) {
    document_.SetFileStamp(entry);
  } else {
    // Stored before asking, so that declining the reload does not bring up the same question at
    // the next notice.
    document_.SetFileStamp(entry);
    if (AskReload()) {
      bool loaded = false;
      LoadDocument(name, loaded);
    }
    RefreshFileStamp();
  }
}

void TChildEditForm::ToggleFileReadOnly() {
  const std::string name = document_.FileName();
  if (!FileExists(name)) return;
  TFlagScope busy(busy_);
  bool changed = false;
  try {
    bool readOnly = false;
    // A false result and an exception end alike in the message about missing write access; the
    // exception's text goes to the log.
    changed = SetFileReadOnly(name, !IsReadOnlyFile(name, false), readOnly);
  } catch (const std::exception& e) {
    qWarning("read-only state of %s: %s", name.c_str(), e.what());
  }
  if (!changed) {
    ShowNoWriteAccess();
    return;
  }
  RefreshFileStamp();
  textView_->SetReadOnly(document_.IsReadOnly());
  NotifyDocumentState();
}

void TChildEditForm::RefreshFileStamp() {
  document_.RefreshFileStamp();
  UpdateDocumentCaption();
}

void TChildEditForm::NotifyDocumentState() {
  if (loaded_ && !loading_ && !creating_ && updateCount_ == 0 && !destroying_) SendToFrame(WM_DOC_STATE_CHANGED);
}

// Calls nest. State messages are held back until the outermost EndDocumentUpdate, which sends a
// single one for the whole batch.
void TChildEditForm::BeginDocumentUpdate() {
  ++updateCount_;
}

void TChildEditForm::EndDocumentUpdate() {
  // A call without a matching Begin does nothing, since the count does not go below zero.
  if (updateCount_ > 0 && --updateCount_ == 0) NotifyDocumentState();
}

int TChildEditForm::AskSaveChanges() {
  // With askOnClose_ off the changes are given up without a question, both on closing and in
  // LoadDocument.
  if (!askOnClose_) return mrNo;
  const int answer = QXMessageDlg(
      "Confirmation", Format("File: \"%s\" has been modified.\rDo you want to save the changes?", ShownName()),
      TMsgDlgType::mtConfirmation, mbYesNoCancel);
  // A box dismissed in some other way counts as Cancel, so that it does not discard the changes.
  return answer == mrYes || answer == mrNo ? answer : mrCancel;
}

bool TChildEditForm::CloseQuery() {
  closing_ = true;
  bool allowed = true;
  textView_->SetCaret(textView_->Position());
  if (IsModified()) {
    switch (AskSaveChanges()) {
      case mrCancel: allowed = false; break;
      // A failed write shows its error and keeps the window open, so the text is not lost with it.
      case mrYes: try { allowed = Save();
        } catch (const std::exception& e) {
          ShowErrorMessage(e.what());
          allowed = false;
        }
        break;
      default: break;
    }
  }
  if (allowed) {
    // Stopped once the window is sure to go; after a cancel the watch runs on as before.
    document_.SetWatchSuspended(true);
    document_.StopWatch();
  }
  document_.SetClosing(allowed);
  // True while the questions are open, and afterwards just when the close goes ahead.
  closing_ = allowed;
  return allowed;
}

void TChildEditForm::closeEvent(QCloseEvent* event) {
  if (!CloseQuery()) {
    event->ignore();
    return;
  }
  QMdiSubWindow::closeEvent(event);
}

bool TChildEditForm::AskChangeEncoding() {
  ForceForegroundWindow(window());
  return QXMessageDlg("Information",
                      Format("Typed or defined default encoding does not match save encoding for\r'%s'.\r\r"
                             "Do yo want to change file's save encoding to typed encoding?",
                             ShownName()),
                      TMsgDlgType::mtInformation, mbYesNo) == mrYes;
}

bool TChildEditForm::AskReload() {
  TFlagScope asking(askingReload_);
  ForceForegroundWindow(window());
  return QXMessageDlg("Confirmation", Format("File: \"%s\" changed. Do you want to reload?", ShownName()),
                      TMsgDlgType::mtConfirmation, mbYesNo) == mrYes;
}

void TChildEditForm::ShowNoWriteAccess() {
  QXMessageDlg("Information", Format("File: \"%s\" has no write access.", ShownName()), TMsgDlgType::mtInformation,
               mbOKOnly);
}

// --- state ------------------------------------------------------------------------

bool TChildEditForm::IsReadOnly() const {
  return textView_->IsReadOnly();
}

bool TChildEditForm::HasSelection() const {
  return textView_->HasSelection();
}

bool TChildEditForm::CanUndo() const {
  return document_.TextStore()->IsUndoAvailable();
}

bool TChildEditForm::CanRedo() const {
  return document_.TextStore()->IsRedoAvailable();
}

bool TChildEditForm::UndoListEmpty() const {
  const TTextStore* text = document_.TextStore();
  return !text->IsUndoAvailable() && !text->IsRedoAvailable();
}

bool TChildEditForm::WordWrap() const {
  return textView_->WordWrap();
}

bool TChildEditForm::GutterVisible() const {
  return textView_->GutterVisible();
}

bool TChildEditForm::ShowsTextView() const {
  // The page numbers follow the order in which the constructor added the views: 0 is the text, 1
  // the tree.
  return notebook_->currentIndex() == 0;
}

bool TChildEditForm::ShowsTreeView() const {
  return notebook_->currentIndex() == 1;
}

int TChildEditForm::CaretLine() const {
  return textView_->CaretLine();
}

int TChildEditForm::CaretColumn() const {
  return textView_->CaretColumn();
}

int TChildEditForm::CurrentView() const {
  return notebook_->currentIndex() == 1 ? 1 : 0;
}

bool TChildEditForm::CanPaste() const {
  if (IsReadOnly()) return false;
  const QMimeData* data = QApplication::clipboard()->mimeData();
  return data && data->hasText();
}

bool TChildEditForm::CanDeleteLine() const {
  return !IsReadOnly() && TextLength() > 0;
}

int TChildEditForm::TextLength() const {
  return document_.TextStore()->Length();
}

std::u16string TChildEditForm::WordAtCaret() const {
  const TTextStore* text = document_.TextStore();
  const int line = text->LineOf(textView_->Position());
  // WordAt takes a single line, so the position becomes a column in it: position 25 in a line that
  // starts at 20 is column 5.
  return WordAt(text->LineText(line), textView_->Position() - text->LineStart(line));
}

void TChildEditForm::ReplaceSelection(std::u16string_view text) {
  textView_->ReplaceSelection(text);
}

void TChildEditForm::SetCaretLine(int line) {
  textView_->SetCaretPosition(line, textView_->CaretColumn());
}

void TChildEditForm::SetCaretColumn(int column) {
  textView_->SetCaretPosition(textView_->CaretLine(), column);
}

std::u16string TChildEditForm::SelectedText() const {
  return textView_->SelectedText();
}

// --- commands ---------------------------------------------------------------------

void TChildEditForm::Undo() {
  textView_->Undo();
}

void TChildEditForm::Redo() {
  textView_->Redo();
}

void TChildEditForm::UndoAll() {
  TTextStore* text = document_.TextStore();
  {
    TUpdatesHeld held(textView_);
    int caret = textView_->Position();
    // Runs until the store has nothing left to undo, handing the caret from step to step. Painting
    // is held meanwhile, so the view shows just the final text and not the steps in between.
    while (text->Undo(caret)) {
    }
    textView_->SetCaret(caret);
  }
  textView_->EnsureCaretVisible();
}

void TChildEditForm::ClearUndo() {
  document_.ClearUndo();
  NotifyDocumentState();
}

void TChildEditForm::Cut() {
  textView_->Cut();
}

void TChildEditForm::Copy() {
  textView_->Copy();
}

void TChildEditForm::Paste() {
  textView_->Paste();
}

void TChildEditForm::DeleteSelection() {
  if (IsReadOnly()) return;
  if (textView_->HasSelection()) textView_->ReplaceSelection({});
}

void TChildEditForm::SelectAll() {
  textView_->SelectAll();
}

void TChildEditForm::SetWordWrap(bool on) {
  // A refusal passes false on, so wrapping is then off even if it was on before. Turning it off
  // does not ask.
  bool wrap = on;
  std::string ext = ExtractFileExt(document_.FileName());
  if (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
  if (on && GetDefinedExtensions().IndexOf(ext) >= 0)
    wrap = ConfirmMessage("XML does not allow word wrapping. Continue to set word wrap?");
  textView_->SetWordWrap(wrap);
  NotifyDocumentState();
}

void TChildEditForm::SetGutterVisible(bool on) {
  if (on == textView_->GutterVisible()) return;
  textView_->SetGutterVisible(on);
  NotifyDocumentState();
}

void TChildEditForm::ResetDocument() {
  document_.SetText(u"");
  // Cleared after the text is emptied, so that emptying it is neither an undo step nor a change.
  document_.ClearUndo();
  document_.SetModified(false);
}

std::u16string TChildEditForm::FindOpenTagName() const {
  // Only the text before the caret counts.
  return qx::FindOpenTagName(document_.TextStore()->Prefix(textView_->Position()), textView_->Position());
}

void TChildEditForm::CloseXmlTag() {
  const std::u16string name = FindOpenTagName();
  if (name.empty()) return;
  const std::u16string end = u"</" + name + u">";
  textView_->ReplaceSelection(end);
  // Puts the caret back between the two tags: after "<a>" it stands at 3, the inserted "</a>"
  // moves it to 7, and going back 4 returns it to 3.
  textView_->SetCaret(textView_->Position() - static_cast<int>(end.size()));
}

void TChildEditForm::IncreaseIndent(int n) {
  ChangeIndent(n, true);
}

void TChildEditForm::DecreaseIndent(int n) {
  ChangeIndent(n, false);
}

// Works on whole lines and needs a selection. Example: in "ab", "cd" with positions 1 to 4
// selected and n = 2, the first line moves start to 2 + 1 = 3. The second line then begins at 3 +
// 2 = 5, so end becomes 5 + 2 + 1 = 8. Both ends still stand after the same letters, a and c.
void TChildEditForm::ChangeIndent(int n, bool increase) {
  if (n <= 0) return;
  n = std::min(n, kMaxIndent);
  if (!textView_->HasSelection()) return;
  const TTextStore* doc = document_.TextStore();
  const int selStart = textView_->SelectionStart(), selEnd = textView_->SelectionEnd();
  const int firstBlock = doc->LineOf(selStart);
  int lastBlock = doc->LineOf(selEnd);
  // A selection that ends at the start of a line leaves that line alone.
  if (lastBlock != firstBlock && selEnd == doc->LineStart(lastBlock)) --lastBlock;
  // A position keeps its character: columns move by the blanks put in front
  // or taken away and by the tabs expanded before them.
  auto column = [&](const std::u16string& line, int at, int removed) {
    const int expanded = static_cast<int>(ExpandTabsW(std::u16string_view(line).substr(0, at), tabStops_).size());
    // The lower limit catches a position inside the blanks that are taken away: column 2 of a line
    // that loses 4 blanks becomes 0 instead of slipping into the line before.
    return increase ? n + expanded : std::max(0, expanded - removed);
  };
  std::u16string result;
  int totalDelta = 0, removedAny = 0, start = selStart, end = selEnd;
  for (int b = firstBlock; b <= lastBlock; ++b) {
    const std::u16string line = doc->LineText(b);
    const int position = doc->LineStart(b);
    int removed = 0;
    const std::u16string changed = increase ? IndentLine(line, n, tabStops_) : OutdentLine(line, n, tabStops_, removed);
    removedAny += removed;
    const int lineStart = position + totalDelta;
    if (b == firstBlock) start = lineStart + column(line, selStart - position, removed);
    if (b == lastBlock && selEnd <= doc->LineEnd(b)) end = lineStart + column(line, selEnd - position, removed);
    // The store still holds the old text during the loop, so positions in it are shifted by what
    // the earlier lines gained or lost.
    totalDelta += static_cast<int>(changed.size()) - static_cast<int>(line.size());
    if (b != firstBlock) result += u'\n';
    result += changed;
  }
  // No line had a blank to give up, so the text is left alone and no undo step arises.
  if (!increase && removedAny == 0) return;
  // A selection that ends on a line left alone moves with the text before it.
  if (selEnd > doc->LineEnd(lastBlock)) end = selEnd + totalDelta;
  ReplaceLines(firstBlock, lastBlock, result, start, end);
}

// Replaces lines First to Last in one edit, then selects SelStart to SelEnd
// (kept within the text).
void TChildEditForm::ReplaceLines(int first, int last, const std::u16string& text, int selStart, int selEnd) {
  TTextStore* doc = document_.TextStore();
  BeginDocumentUpdate();
  {
    TUpdatesHeld held(textView_);
    // The range stops before the break of the last line, so Text carries breaks just between its
    // lines and not at its end.
    doc->Replace(doc->LineStart(first), doc->LineEnd(last), text);
    textView_->SetSelection(selStart, selEnd);
  }
  textView_->viewport()->update();
  EndDocumentUpdate();
}

void TChildEditForm::ConvertTabsToSpaces() {
  TTextStore* doc = document_.TextStore();
  // The group makes the replacements one step for Undo.
  doc->BeginEditGroup();
  for (int b = 1; b < doc->LineCount(); ++b) {
    const std::u16string line = doc->LineText(b);
    if (line.find(u'\t') == std::u16string::npos) continue;
    doc->Replace(doc->LineStart(b), doc->LineEnd(b), ExpandTabsW(line, tabStops_));
  }
  doc->EndEditGroup();
  NotifyDocumentState();
}

void TChildEditForm::DeleteCurrentLine() {
  TTextStore* doc = document_.TextStore();
  if (TextLength() == 0 && doc->LineCount() < 2) return;
  BeginDocumentUpdate();
  {
    TUpdatesHeld held(textView_);
    // A line that has another after it goes with its own break, and a sole line is just emptied.
    // For the last line of "a", "b" the range is 2 - 1 = 1 to 3, which leaves "a" without an empty
    // line below it.
    const int block = doc->LineOf(textView_->SelectionStart());
    int from = 0, to = 0;
    if (block + 1 < doc->LineCount()) {
      from = doc->LineStart(block);
      to = doc->LineStart(block + 1);
    } else if (block > 0) {
      // The last line goes with the break before it.
      from = doc->LineStart(block) - 1;
      to = doc->LineEnd(block);
    } else {
      to = doc->LineEnd(block);
    }
    doc->Replace(from, to, {});
    textView_->SetCaret(doc->LineStart(doc->LineOf(from)));
  }
  textView_->viewport()->update();
  EndDocumentUpdate();
}

// --- parser commands ----------------------------------------------------------

std::u16string TChildEditForm::ViewText() const {
  return document_.TextStore()->ToString();
}

void TChildEditForm::CaretToError(int line, int column) {
  textView_->SetCaretPosition(line, column);
}

void TChildEditForm::ShowMessageBar(const std::string& text, int kind) {
  messageBar_->ShowMessage(ToQString(text), kind);
}

void TChildEditForm::CheckWellFormed() {
  ShowMessageBar({}, mkClear);
  TWaitCursor wait;
  // The document as it is on disk while the text is the file's (so that what a
  // lenient reading for the view replaced is checked too), else as saving would
  // write it.
  std::string bytes;
  try {
    if (!document_.FileBytesOfText(bytes)) bytes = EncodeDocumentText(document_.Text(), document_.Encoding());
  } catch (const std::exception& e) {
    ShowMessageBar(e.what(), mkError);
    return;
  }
  TXmlTextError error;
  if (CheckXmlBytes(*saxParser_, bytes, error)) {
    ShowMessageBar("Document is well formed.", mkWellformed);
  } else if (!error.Message.empty()) {
    ShowMessageBar(error.Message, mkError);
    CaretToError(error.Line, error.Column);
  }
}

void TChildEditForm::SwitchView(int view) {
  // While a large text is parsed for its tree, Text View cancels that.
  if (parse_) {
    // A request for the tree while it is already being made is ignored.
    if (view == 0) CancelParse();
    return;
  }
  if (view == CurrentView()) return;
  if (view == 0) {
    notebook_->setCurrentIndex(0);
    // The tree is thrown away on the way back to the text, so the next switch parses the text as
    // it is then and can't show an outdated tree.
    domTreeList_->Clear();
    ReleaseFreedMemory();
    NotifyDocumentState();
    return;
  }
  ShowMessageBar({}, mkClear);
  // Reports the state on each way out of the rest of this method, the early returns included.
  struct TNotify {
    TChildEditForm* form;
    ~TNotify() { form->NotifyDocumentState(); }
  } notify{this};
  TWaitCursor wait;
  std::u16string text;
  try {
    text = ViewText();
  } catch (const std::exception& e) {
    ShowMessageBar(e.what(), mkError);
    Refresh();
    return;
  }
  if (text.size() > AsyncParseLimit) {
    // The text view stays in front for now; ParseFinished brings up the tree when the worker is
    // done.
    StartParse(std::move(text));
    return;
  }
  try {
    std::unique_ptr<TAXDomDocument> document = domParser_->ParseText(text, true);
    // The page is turned after the tree was filled. If ShowTree fails, the user stays in the text
    // view.
    if (document && ShowTree(std::move(document), true)) notebook_->setCurrentIndex(1);
  } catch (const Exception& e) {
    ShowMessageBar(e.what(), mkError);
    CaretToError(domParser_->ErrorLine(), domParser_->ErrorColumn());
  }
}

void TChildEditForm::StartParse(std::u16string text) {
  auto job = std::make_shared<TParseJob>();
  // Counted here on the window's thread, because the worker must not touch the text store.
  job->Lines = std::max(1, document_.TextStore()->LineCount());
  job->Expand = text.size() <= TDomTreeList::ExpandAllLimit;
  parse_ = job;
  // The tree must show the text it was made from.
  textView_->SetReadOnly(true);
  // The lambda owns the text and shares the job, so the worker uses nothing of the window. It also
  // has a parser of its own, set up like domParser_, which the window may go on using meanwhile.
  parseThread_ = QThread::create([job, text = std::move(text)] {
    TAXDomParser parser;
    parser.SetRaiseErrors(true);
    parser.SetIgnoreWhiteSpaces(false);
    parser.NormalizeData = false;
    int ended = 0;
    parser.OnEndElement = [&job, &ended](std::u16string_view, int line, int, bool& go) {
      // The low ten bits are zero at 1024, 2048 and so on, so progress and cancel are handled once
      // per 1024 closed elements and cost the parse little.
      if ((++ended & 1023) != 0) return;
      job->Line = line;
      if (job->Cancelled) go = false;
    };
    try {
      job->Result = parser.ParseText(text, true);
    } catch (const std::exception& e) {
      // Stopping the parser may end in an exception too; after a cancel that is no error to
      // report.
      job->Failed = !job->Cancelled;
      job->Error = e.what();
      job->ErrorLine = parser.ErrorLine();
      job->ErrorColumn = parser.ErrorColumn();
    }
    // Frees a tree that nobody wants while still on the worker, which keeps the window responsive
    // for a large one.
    if (job->Cancelled) job->Result.reset();
  });
  // With this as the receiver the call is queued to the window's thread, where ParseFinished may
  // touch widgets. Connected before start(), so that a very short parse is not missed.
  connect(parseThread_, &QThread::finished, this, [this, job] { ParseFinished(job); });
  parseThread_->start();
  parseTimer_->start();
  ShowParseProgress();
}

void TChildEditForm::ShowParseProgress() {
  if (!parse_ || !OnParseProgress) return;
  const int percent = static_cast<int>(100LL * parse_->Line / parse_->Lines);
  OnParseProgress(Format("Parsing %s for the tree view: %d %% (Esc cancels)", ShownName(), std::min(percent, 99)));
}

void TChildEditForm::CancelParse() {
  // Just leaves a mark. The parse still counts as running and the text stays read-only until
  // ParseFinished comes.
  if (parse_) parse_->Cancelled = true;
}

bool TChildEditForm::Parsing() const {
  return parse_ != nullptr;
}

void TChildEditForm::ParseFinished(const std::shared_ptr<TParseJob>& job) {
  if (job != parse_) return;
  parseTimer_->stop();
  // The finished signal is sent shortly before the thread really ends, and deleting a QThread that
  // still runs aborts the program.
  parseThread_->wait();
  delete parseThread_;
  parseThread_ = nullptr;
  // From here on Parsing() is false and SwitchView works again; the job parameter keeps the result
  // alive for the rest of this method.
  parse_.reset();
  // Lifts the lock that StartParse put on the text, unless the document itself is read-only.
  textView_->SetReadOnly(document_.IsReadOnly());
  if (OnParseProgress) OnParseProgress(job->Cancelled ? "Tree view cancelled." : "");
  // A cancel that came after the parser's last look at it still counts.
  if (job->Cancelled) {
    job->Result.reset();
  } else if (job->Failed) {
    ShowMessageBar(job->Error, mkError);
    CaretToError(job->ErrorLine, job->ErrorColumn);
  } else if (job->Result && ShowTree(std::move(job->Result), job->Expand)) {
    notebook_->setCurrentIndex(1);
  }
  ReleaseFreedMemory();
  NotifyDocumentState();
}

bool TChildEditForm::ShowTree(std::unique_ptr<TAXDomDocument> document, bool expandAll) {
  TUpdatesHeld held(domTreeList_);
  try {
    // The tree takes over the document. An exception while it is being filled goes to the log, and
    // the false result keeps the caller in the text view.
    domTreeList_->ShowDocument(std::move(document), expandAll);
    return true;
  } catch (const std::exception& e) {
    qWarning("tree view: %s", e.what());
    return false;
  }
}

void TChildEditForm::PrettyFormat(bool normalize) {
  ShowMessageBar({}, mkClear);
  TWaitCursor wait;
  BeginDocumentUpdate();
  struct TEnd {
    TChildEditForm* form;
    ~TEnd() { form->EndDocumentUpdate(); }
  } end{this};
  std::u16string lines;
  TXmlTextError error;
  // The formatted text is built apart from the store, so a text that does not parse stays exactly
  // as it was and just gets the error and the caret.
  if (!FormatXmlText(*domParser_, ViewText(), false, tabStops_, normalize, lines, error)) {
    ShowMessageBar(error.Message, mkError);
    CaretToError(error.Line, error.Column);
    Refresh();
    return;
  }
  {
    TUpdatesHeld held(textView_);
    TTextStore* text = document_.TextStore();
    // One replacement of the whole text, so that a single Undo brings back the old layout.
    text->Replace(0, text->Length(), lines);
    textView_->SetCaret(0);
  }
  Refresh();
}

void TChildEditForm::SelectCurrentTag() {
  ShowMessageBar({}, mkClear);
  TWaitCursor wait;
  TXmlElementSpan span;
  TXmlTextError error;
  if (!FindXmlElementAt(*saxParser_, ViewText(), false, textView_->CaretLine(), textView_->CaretColumn(), span,
                        error)) {
    ShowMessageBar(error.Message, mkError);
    CaretToError(error.Line, error.Column);
    NotifyDocumentState();
    return;
  }
  if (span.Found) {
    const TTextStore* doc = document_.TextStore();
    auto position = [doc](int line, int column) { return doc->PositionOf(std::max(0, line - 1), column); };
    textView_->SetSelection(position(span.StartLine, span.StartColumn), position(span.EndLine, span.EndColumn));
  }
  NotifyDocumentState();
}

// --- appearance -------------------------------------------------------------------

void TChildEditForm::ApplySettings(const TDocumentAppearance& appearance) {
  SetFontName(appearance.FontName);
  SetFontSize(appearance.FontSize);
  SetHighlighterColors(appearance.Elements);
  // The two font setters above applied the old tab width once more; the new one takes its place
  // here.
  SetTabWidth(appearance.TabStops);
  SetIndentWidth(appearance.BlockIndent);
  ApplyEditorOptions(appearance.EditorOptionFlags);
  SetGutterColor(appearance.GutterColor);
  SetGutterFontColor(appearance.GutterFontColor);
}

void TChildEditForm::SetFontName(const std::string& name) {
  QFont font = textView_->font();
  font.setFamily(ToQString(EditorFontFamily(name)));
  textView_->setFont(font);
  // Set again with the same value, so that the view's tab stops follow the new font.
  SetTabWidth(tabStops_);
  Refresh();
}

void TChildEditForm::SetFontSize(int size) {
  QFont font = textView_->font();
  // A size of zero or less keeps the present one, as QFont accepts just positive point sizes.
  if (size > 0) font.setPointSize(size);
  textView_->setFont(font);
  SetTabWidth(tabStops_);
  Refresh();
}

void TChildEditForm::SetHighlighterColors(const std::array<THighlightElement, HighlightElementCount>& elements) {
  highlighter_->SetElements(elements);
  // The default text's colours and style are the view's own.
  const THighlightElement& text = elements[1];
  QPalette palette = textView_->palette();
  // A colour of -1 means none was chosen, and the palette keeps the one it has.
  if (text.Background != -1) palette.setColor(QPalette::Base, ColorToQColor(text.Background));
  if (text.Foreground != -1) palette.setColor(QPalette::Text, ColorToQColor(text.Foreground));
  textView_->setPalette(palette);
  QFont font = textView_->font();
  font.setBold(text.Bold);
  font.setItalic(text.Italic);
  font.setUnderline(text.Underline);
  font.setStrikeOut(text.Strikeout);
  textView_->setFont(font);
  Refresh();
}

void TChildEditForm::SetTabWidth(int width) {
  tabStops_ = width;
  textView_->SetTabStops(std::max(1, width));
}

void TChildEditForm::ApplyEditorOptions(std::uint16_t flags) {
  editorOptionFlags_ = flags;
  textView_->SetEditOptions(flags);
  // Set directly on the view, past SetWordWrap and its question, so applying stored options does
  // not open a dialog.
  textView_->SetWordWrap(flags & eoWordWrap);
  if (flags & eoUseSyntaxHighlighting) {
    // Highlighting is on exactly while the highlighter has a store, which is what HasHighlighter
    // tests; the check avoids attaching the same store twice.
    if (!HasHighlighter()) highlighter_->SetStore(document_.TextStore());
  } else if (HasHighlighter()) {
    highlighter_->SetStore(nullptr);
  }
  SetGutterVisible(flags & eoShowGutter);
  NotifyDocumentState();
}

void TChildEditForm::SetGutterColor(TColor color) {
  textView_->SetGutterColor(color);
}

void TChildEditForm::SetGutterFontColor(TColor color) {
  textView_->SetGutterFontColor(color);
}

// --- messages ---------------------------------------------------------------------

std::intptr_t TChildEditForm::SendToFrame(TDocMessageId id, const std::string& text, TSaveAsQuery* query) {
  // Without a frame the answer is 0, which Save and SaveAs take for a cancelled query.
  if (!frame_) return 0;
  TDocMessage message{id, this};
  message.Text = text;
  // Points to a variable on the caller's stack, so the receiver may use it during this call but
  // must not keep it.
  message.SaveAs = query;
  return frame_->Perform(message);
}

std::intptr_t TChildEditForm::Perform(const TDocMessage& message) {
  switch (message.Msg) {
    case WM_DOC_SAVE_TO:
      if (message.Text.empty()) return 0;
      try {
        // Tells the frame 1 for saved and 0 for not. An exception is turned into a message box
        // here and does not travel on into the frame.
        return SaveDocument(message.Text, ChoiceIndexToEncoding(message.Value)) ? 1 : 0;
      } catch (const std::exception& e) {
        ShowErrorMessage(e.what());
        return 0;
      }
    case WM_DOC_SET_NUMBER: document_.SetPageNumber(message.Value); return 0;
    case WM_DOC_LOAD: {
      bool loaded = false;
      LoadDocument(message.Text, loaded);
      if (!loaded)
        ShowInformationMessage(Format("An error occured while loading file \"%s\".", ToDisplayPath(message.Text)));
      return loaded ? 1 : 0;
    }
    case WM_DOC_SET_FILE_NAME:
      document_.SetFileName(message.Text);
      setWindowTitle(ToQString(ShownName()));
      return 0;
    case WM_DOC_SET_ENCODING:
      // An index that stands for no encoding leaves the document's as it is.
      if (const TEncodingCode code = ChoiceIndexToEncoding(message.Value); code != ecNone) document_.SetEncoding(code);
      return 0;
    case WM_DOC_SET_EXTENSION: SetExtension(message.Text); return 0;
    case WM_DOC_INSERT_DECLARATION: InsertDeclaration(message.Text); return 0;
    case WM_DOC_SET_MODIFIED: SetModified(message.Value != 0); return 0;
    case WM_DOC_REFRESH: Refresh(); return 0;
    default: return 0;
  }
}

void TChildEditForm::Post(const TDocMessage& message) {
  // Runs on the next turn of the event loop with a copy of the message. If the window is destroyed
  // first the call is dropped. A SaveAs pointer must not be posted, since its query would be gone
  // by then.
  QTimer::singleShot(0, this, [this, message] { Perform(message); });
}

void TChildEditForm::SetExtension(const std::string& extension) {
  std::string ext = Trim(extension);
  if (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
  if (ext.empty()) return;
  // Set before the calls below, which build the title from the document name and choose
  // highlighter and encoding by the extension.
  document_.SetDefaultExt(ext);
  setWindowTitle(ToQString(ShownName()));
  ApplyFileType(true);
  SendToFrame(WM_DOC_NAME_CHANGED, GetDocumentName());
}

void TChildEditForm::InsertDeclaration(const std::string& encoding) {
  const std::string name = Trim(encoding);
  if (name.empty()) return;
  document_.TextStore()->Insert(0, Utf8ToWide(Format("<?xml version=\"1.0\" encoding=\"%s\"?>\r\n", name)));
  textView_->SetCaret(0);
}

void TChildEditForm::Refresh() {
  // The formats are renewed first and the view is told afterwards, so it lays out its lines with
  // the new ones.
  if (HasHighlighter()) highlighter_->rehighlight();
  textView_->FormatsChanged();
}

}  // namespace qx
