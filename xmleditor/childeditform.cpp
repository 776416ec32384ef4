#include "xmleditor/childeditform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QListWidget>
#include <QPlainTextDocumentLayout>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "foundation/format.h"
#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "foundation/uiservices.h"
#include "foundation/widestrings.h"
#include "xmleditor/definedexts.h"
#include "xmleditor/textview.h"
#include "xmleditor/xmlhighlighter.h"

namespace qx {

namespace {

// The hourglass for the duration of a scope.
class TWaitCursor {
public:
  TWaitCursor() {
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

std::u16string ToWide(const QString& s) {
  return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size()));
}

}  // namespace

TChildEditForm::TChildEditForm(TDocMessageTarget* frame, QWidget* parent) : QMdiSubWindow(parent), frame_(frame) {
  creating_ = true;
  setObjectName("ChildEditForm");
  setAttribute(Qt::WA_DeleteOnClose);

  auto* content = new QWidget;
  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  notebook_ = new QStackedWidget(content);
  textView_ = new TEditorTextView(notebook_);
  textView_->setObjectName("UniMemo");
  QTextDocument* text = document_.TextDocument();
  text->setDocumentLayout(new QPlainTextDocumentLayout(text));
  textView_->setDocument(text);
  textView_->setFont(QFont("Segoe UI", 13));
  domTreeList_ = new QTreeWidget(notebook_);
  domTreeList_->setObjectName("DOMTreeList");
  domTreeList_->setHeaderLabels({"Name", "Value"});
  notebook_->addWidget(textView_);
  notebook_->addWidget(domTreeList_);
  messagePanel_ = new QListWidget(content);
  messagePanel_->setObjectName("MessagePanel");
  messagePanel_->hide();
  layout->addWidget(notebook_, 1);
  layout->addWidget(messagePanel_);
  setWidget(content);
  highlighter_ = new TXmlHighlighter(this);

  auto notify = [this] { NotifyDocumentState(); };
  connect(textView_, &QPlainTextEdit::textChanged, this, notify);
  connect(textView_, &QPlainTextEdit::cursorPositionChanged, this, notify);
  connect(textView_, &QPlainTextEdit::selectionChanged, this, notify);
  connect(textView_, &QPlainTextEdit::modificationChanged, this, notify);
  connect(textView_, &TEditorTextView::entered, this, notify);
  connect(textView_, &TEditorTextView::mousePressed, this, notify);
  connect(textView_, &TEditorTextView::contextMenuRequested, this, [this] { SendToFrame(WM_DOC_CONTEXT_MENU); });
  connect(this, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates old, Qt::WindowStates now) {
    if ((old ^ now) & Qt::WindowActive) SendToFrame(WM_DOC_ACTIVATED);
  });
  document_.OnFolderChanged = [this] { CheckOutsideChange(); };

  document_.SetPageNumber(static_cast<int>(SendToFrame(WM_DOC_QUERY_NUMBER)));
  setWindowTitle(ToQString(GetDocumentName()));
  SendToFrame(WM_DOC_CREATED, GetDocumentName());
  creating_ = false;
  loaded_ = true;
  NotifyDocumentState();
}

TChildEditForm::~TChildEditForm() {
  destroying_ = true;
  // The frame hears nothing more from a window that is going.
  disconnect(this, &QMdiSubWindow::windowStateChanged, this, nullptr);
  document_.SetClosing(true);
  document_.StopWatch();
  SendToFrame(WM_DOC_DESTROYED, GetDocumentName());
  // The view goes before the document it shows.
  delete highlighter_;
  delete widget();
}

bool TChildEditForm::HasHighlighter() const {
  return highlighter_->document() != nullptr;
}

// --- loading and saving ---------------------------------------------------------

TEncodingCode TChildEditForm::LoadDocument(const std::string& fileName, bool& success) {
  success = false;
  TEncodingCode code = document_.Encoding();
  if (loaded_ && !creating_ && !loading_ && IsModified()) {
    const int answer = AskSaveChanges();
    if (answer == mrCancel) return code;
    if (answer == mrYes && !Save()) return code;
  }
  loading_ = true;
  document_.SetWatchSuspended(false);
  document_.StopWatch();
  {
    TWaitCursor wait;
    document_.SetText(u"");
    try {
      std::u16string text;
      TEncodingCode found = ecAnsi;
      if (TEditDocument::ReadFile(fileName, text, found)) {
        if (editorOptionFlags_ & eoConvertTabsToSpacesOnLoad) text = ExpandTabsW(text, tabStops_);
        document_.SetText(text);
        textView_->moveCursor(QTextCursor::Start);
        document_.SetFileName(fileName);
        document_.ClearFileStamp();
        RefreshFileStamp();
        textView_->setReadOnly(document_.IsReadOnly());
        document_.SetEncoding(found);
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
  document_.SetModified(false);
  loading_ = false;
  NotifyDocumentState();
  return code;
}

bool TChildEditForm::SaveDocument(const std::string& fileName, int code) {
  TEncodingCode target = code == ecNone ? document_.Encoding() : static_cast<TEncodingCode>(code);
  const TDefinedExtensionList& types = GetDefinedExtensions();
  const int type = types.IndexOf(GetDocumentExt());
  if (InformUnmatchingEncoding && type >= 0) {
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
  struct TRestart {
    TEditDocument& document;
    ~TRestart() {
      document.SetWatchSuspended(false);
      document.StartWatch();
    }
  } restart{document_};
  TWaitCursor wait;
  if (target == ecAnsi && !CanEncodeAsAnsi(document_.Text())) {
    const std::string caption = FromQString(QGuiApplication::applicationDisplayName());
    if (QXMessageDlg(caption,
                     "Text contains characters in unicode format which will be lost if you save it in ANSI format. "
                     "Do you want to save it in unicode format?",
                     TMsgDlgType::mtConfirmation, mbYesNo) == mrYes)
      target = ecUtf16LE;
  }
  document_.WriteFile(fileName, target);
  document_.SetEncoding(target);
  document_.SetFileName(fileName);
  document_.SetModified(false);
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
  const std::string oldName = document_.FileName();
  const TEncodingCode oldEncoding = document_.Encoding();
  bool result = false;
  try {
    const std::string& name = document_.FileName();
    if (name.empty() || (FileExists(name) && IsReadOnlyFile(name, true))) {
      TSaveAsQuery query{name, EncodingToChoiceIndex(oldEncoding)};
      if (SendToFrame(WM_DOC_QUERY_SAVE_AS, {}, &query) == 0) {
        SendToFrame(WM_DOC_NAME_CHANGED, GetDocumentName());
        return false;
      }
    }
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

void TChildEditForm::UpdateDocumentCaption() {
  std::string caption = GetDocumentName();
  if (document_.IsReadOnly()) caption += " - (Readonly)";
  setWindowTitle(ToQString(caption));
}

void TChildEditForm::ApplyFileType(bool newDocument) {
  const TDefinedExtensionList& types = GetDefinedExtensions();
  const int type = types.IndexOf(GetDocumentExt());
  const bool unsaved = newDocument && !FileExists(GetDocumentName());
  bool changed = false;
  if (type >= 0) {
    if (!HasHighlighter()) {
      highlighter_->setDocument(document_.TextDocument());
      changed = true;
    }
    if (unsaved) {
      const std::string& encoding = types.Items(type)->Encoding();
      if (SameText(encoding, "utf-8")) document_.SetEncoding(ecUtf8);
      if (SameText(encoding, "utf-16")) document_.SetEncoding(ecUtf16LE);
    }
  } else {
    if (HasHighlighter()) {
      highlighter_->setDocument(nullptr);
      changed = true;
    }
    if (unsaved) document_.SetEncoding(ecAnsi);
  }
  if (changed) Post({WM_DOC_REFRESH, this});
}

std::string TChildEditForm::GetDeclaredEncoding() {
  ClearMessages();
  TWaitCursor wait;
  try {
    return DeclaredEncodingOf(document_.Text());
  } catch (const std::exception& e) {
    messagePanel_->addItem(ToQString(e.what()));
    messagePanel_->show();
    return "";
  }
}

void TChildEditForm::CheckOutsideChange() {
  if (busy_ || askingReload_) return;
  TFlagScope busy(busy_);
  const std::string name = GetDocumentName();
  const TFileStamp entry = FileStampOf(name);
  if (entry.Size == -1) {
    document_.ClearFileStamp();
  } else if (document_.FileStamp().Size == -1 || SameSearchRec(document_.FileStamp(), entry)) {
    document_.SetFileStamp(entry);
  } else {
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
    changed = SetFileReadOnly(name, !IsReadOnlyFile(name, false), readOnly);
  } catch (const std::exception& e) {
    qWarning("read-only state of %s: %s", name.c_str(), e.what());
  }
  if (!changed) {
    ShowNoWriteAccess();
    return;
  }
  RefreshFileStamp();
  textView_->setReadOnly(document_.IsReadOnly());
  NotifyDocumentState();
}

void TChildEditForm::RefreshFileStamp() {
  document_.RefreshFileStamp();
  UpdateDocumentCaption();
}

void TChildEditForm::NotifyDocumentState() {
  if (loaded_ && !loading_ && !creating_ && updateCount_ == 0 && !destroying_) SendToFrame(WM_DOC_STATE_CHANGED);
}

void TChildEditForm::BeginDocumentUpdate() {
  ++updateCount_;
}

void TChildEditForm::EndDocumentUpdate() {
  if (updateCount_ > 0 && --updateCount_ == 0) NotifyDocumentState();
}

int TChildEditForm::AskSaveChanges() {
  if (!askOnClose_) return mrNo;
  const int answer = QXMessageDlg(
      "Confirmation", Format("File: \"%s\" has been modified.\rDo you want to save the changes?", GetDocumentName()),
      TMsgDlgType::mtConfirmation, mbYesNoCancel);
  return answer == mrYes || answer == mrNo ? answer : mrCancel;
}

bool TChildEditForm::CloseQuery() {
  closing_ = true;
  bool allowed = true;
  QTextCursor cursor = textView_->textCursor();
  cursor.clearSelection();
  textView_->setTextCursor(cursor);
  if (IsModified()) {
    switch (AskSaveChanges()) {
      case mrCancel: allowed = false; break;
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
    document_.SetWatchSuspended(true);
    document_.StopWatch();
  }
  document_.SetClosing(allowed);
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
                             GetDocumentName()),
                      TMsgDlgType::mtInformation, mbYesNo) == mrYes;
}

bool TChildEditForm::AskReload() {
  TFlagScope asking(askingReload_);
  ForceForegroundWindow(window());
  return QXMessageDlg("Confirmation", Format("File: \"%s\" changed. Do you want to reload?", GetDocumentName()),
                      TMsgDlgType::mtConfirmation, mbYesNo) == mrYes;
}

void TChildEditForm::ShowNoWriteAccess() {
  QXMessageDlg("Information", Format("File: \"%s\" has no write access.", GetDocumentName()),
               TMsgDlgType::mtInformation, mbOKOnly);
}

// --- state ------------------------------------------------------------------------

bool TChildEditForm::IsReadOnly() const {
  return textView_->isReadOnly();
}

bool TChildEditForm::HasSelection() const {
  return textView_->textCursor().hasSelection();
}

bool TChildEditForm::CanUndo() const {
  return document_.TextDocument()->isUndoAvailable();
}

bool TChildEditForm::CanRedo() const {
  return document_.TextDocument()->isRedoAvailable();
}

bool TChildEditForm::UndoListEmpty() const {
  const QTextDocument* text = document_.TextDocument();
  return text->availableUndoSteps() == 0 && text->availableRedoSteps() == 0;
}

bool TChildEditForm::WordWrap() const {
  return textView_->WordWrap();
}

bool TChildEditForm::GutterVisible() const {
  return textView_->GutterVisible();
}

bool TChildEditForm::ShowsTextView() const {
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

std::u16string TChildEditForm::SelectedText() const {
  std::u16string text = ToWide(textView_->textCursor().selectedText());
  for (char16_t& c : text)
    if (c == QChar::ParagraphSeparator) c = u'\n';
  return text;
}

// --- commands ---------------------------------------------------------------------

void TChildEditForm::Undo() {
  textView_->undo();
}

void TChildEditForm::Redo() {
  textView_->redo();
}

void TChildEditForm::UndoAll() {
  QTextDocument* text = document_.TextDocument();
  for (int steps = text->availableUndoSteps(); steps > 0 && text->isUndoAvailable(); --steps) text->undo();
}

void TChildEditForm::ClearUndo() {
  document_.ClearUndo();
  NotifyDocumentState();
}

void TChildEditForm::Cut() {
  textView_->cut();
}

void TChildEditForm::Copy() {
  textView_->copy();
}

void TChildEditForm::Paste() {
  textView_->paste();
}

void TChildEditForm::DeleteSelection() {
  if (IsReadOnly()) return;
  QTextCursor cursor = textView_->textCursor();
  cursor.removeSelectedText();
}

void TChildEditForm::SelectAll() {
  textView_->selectAll();
}

void TChildEditForm::SetWordWrap(bool on) {
  textView_->SetWordWrap(on);
  NotifyDocumentState();
}

void TChildEditForm::SetGutterVisible(bool on) {
  textView_->SetGutterVisible(on);
  NotifyDocumentState();
}

void TChildEditForm::ShowTextView() {
  notebook_->setCurrentIndex(0);
  NotifyDocumentState();
}

void TChildEditForm::ClearText() {
  document_.SetText(u"");
}

void TChildEditForm::ApplySettings(const TDocumentAppearance& appearance) {
  editorOptionFlags_ = appearance.EditorOptionFlags;
  blockIndent_ = appearance.BlockIndent;
  tabStops_ = appearance.TabStops;
  const QFont font(ToQString(appearance.FontName), appearance.FontSize);
  textView_->setFont(font);
  textView_->setTabStopDistance(tabStops_ * QFontMetricsF(font).horizontalAdvance(' '));
  textView_->SetGutterColor(appearance.GutterColor);
  textView_->SetGutterFontColor(appearance.GutterFontColor);
  highlighter_->SetElements(appearance.Elements);
  textView_->SetWordWrap(editorOptionFlags_ & eoWordWrap);
  textView_->SetGutterVisible(editorOptionFlags_ & eoShowGutter);
}

void TChildEditForm::ClearMessages() {
  messagePanel_->clear();
}

// --- messages ---------------------------------------------------------------------

std::intptr_t TChildEditForm::SendToFrame(TDocMessageId id, const std::string& text, TSaveAsQuery* query) {
  if (!frame_) return 0;
  TDocMessage message{id, this};
  message.Text = text;
  message.SaveAs = query;
  return frame_->Perform(message);
}

std::intptr_t TChildEditForm::Perform(const TDocMessage& message) {
  switch (message.Msg) {
    case WM_DOC_SAVE_TO:
      if (message.Text.empty()) return 0;
      try {
        return SaveDocument(message.Text, ChoiceIndexToEncoding(message.Value)) ? 1 : 0;
      } catch (const std::exception& e) {
        ShowErrorMessage(e.what());
        return 0;
      }
    case WM_DOC_SET_NUMBER: document_.SetPageNumber(message.Value); return 0;
    case WM_DOC_LOAD: {
      bool loaded = false;
      LoadDocument(message.Text, loaded);
      if (!loaded) ShowInformationMessage(Format("An error occured while loading file \"%s\".", message.Text));
      return loaded ? 1 : 0;
    }
    case WM_DOC_SET_FILE_NAME:
      document_.SetFileName(message.Text);
      setWindowTitle(ToQString(GetDocumentName()));
      return 0;
    case WM_DOC_SET_ENCODING:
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
  QTimer::singleShot(0, this, [this, message] { Perform(message); });
}

void TChildEditForm::SetExtension(const std::string& extension) {
  std::string ext = Trim(extension);
  if (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
  if (ext.empty()) return;
  document_.SetDefaultExt(ext);
  setWindowTitle(ToQString(GetDocumentName()));
  ApplyFileType(true);
  SendToFrame(WM_DOC_NAME_CHANGED, GetDocumentName());
}

void TChildEditForm::InsertDeclaration(const std::string& encoding) {
  const std::string name = Trim(encoding);
  if (name.empty()) return;
  QTextCursor cursor(document_.TextDocument());
  cursor.movePosition(QTextCursor::Start);
  cursor.insertText(ToQString(Format("<?xml version=\"1.0\" encoding=\"%s\"?>\r\n", name)));
  textView_->setTextCursor(QTextCursor(document_.TextDocument()));
}

void TChildEditForm::Refresh() {
  if (HasHighlighter()) highlighter_->rehighlight();
  textView_->viewport()->update();
}

}  // namespace qx
