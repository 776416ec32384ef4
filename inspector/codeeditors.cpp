/*
 * Provides two modal code editors, one for scripts and one for code in a selectable syntax, on a
 * common frame with menus, a text memo, a status bar and search. Signals of the memo and the
 * clipboard all lead to RefreshState, which derives the panels and the enabled actions from the
 * current state. An opening runs through showEvent, which calls the editor's Shown hook, and every
 * way out runs through done, which may ask about unsaved changes and calls Closed. Adapters at the
 * end put both editors behind the text dialog interface and build each window only when it is
 * first needed.
 */
#include "inspector/codeeditors.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QTextBlock>
#include <QToolBar>
#include <QVBoxLayout>
#include <type_traits>

#include "controller/controllermessages.h"
#include "designer/quickedit.h"
#include "foundation/nativepath.h"
#include "foundation/pathorganizer.h"
#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/strutils.h"
#include "foundation/uiservices.h"
#include "inspector/codehighlighters.h"
#include "inspector/dialogconventions.h"
#include "inspector/peditform.h"
#include "inspector/propedit.h"
#include "inspector/valuedialogs.h"
#include "model/element.h"
#include "pagemodel/wizard.h"
#include "xmleditor/editorsettings.h"
#include "xmleditor/findreplaceform.h"
#include "xmleditor/textcommands.h"
#include "xmleditor/textsearch.h"
#include "xmleditor/textview.h"
#include "xmleditor/xmlhighlighter.h"

namespace qx {

// --- the common frame -------------------------------------------------------------

TCodeEditorFrame::TCodeEditorFrame(const char* memoName, const std::string& positionsSection,
                                   const std::string& fontSection, QWidget* parent)
    : TRollUpForm(parent), search_(std::make_unique<TSearchSettings>()), fontSection_(fontSection) {
  menuBar_ = new QMenuBar(this);
  fileMenu_ = menuBar_->addMenu("&File");
  editMenu_ = menuBar_->addMenu("&Edit");
  searchMenu_ = menuBar_->addMenu("&Search");
  auto make = [this](const char* name, const char* text, QKeySequence keys = {}) {
    auto* a = new QAction(QString::fromUtf8(text), this);
    a->setObjectName(name);
    if (!keys.isEmpty()) a->setShortcut(keys);
    // The shortcut works only while the focus is in this window or its children. That needs the
    // action to belong to the window itself, hence the addAction below, besides any menu it is put
    // in.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
    return a;
  };
  actFileNew = make("actFileNew", "&New");
  actFileOpen = make("actFileOpen", "&Open...");
  actFileSave = make("actFileSave", "&Save", QKeySequence(Qt::CTRL | Qt::Key_S));
  actFileSaveAs = make("actFileSaveAs", "Save &As...");
  actFileClose = make("actFileClose", "&Close");
  actEditUndo = make("actEditUndo", "&Undo", QKeySequence::Undo);
  actEditRedo = make("actEditRedo", "&Redo", QKeySequence::Redo);
  actEditCut = make("actEditCut", "Cu&t", QKeySequence::Cut);
  actEditCopy = make("actEditCopy", "&Copy", QKeySequence::Copy);
  actEditPaste = make("actEditPaste", "&Paste", QKeySequence::Paste);
  actSearchFind = make("actSearchFind", "&Find...", QKeySequence(Qt::CTRL | Qt::Key_F));
  actSearchFindNext = make("actSearchFindNext", "Find &Next", QKeySequence(Qt::Key_F3));
  actSearchReplace = make("actSearchReplace", "&Replace...", QKeySequence(Qt::CTRL | Qt::Key_R));
  actViewGutter = make("actViewGutter", "Show/Hide line numbers");
  // New, Open and Save As do nothing in these dialogs; they are not offered.
  for (QAction* a : {actFileNew, actFileOpen, actFileSaveAs}) a->setVisible(false);
  fileMenu_->addAction(actFileSave);
  fileMenu_->addAction(actFileClose);
  for (QAction* a : {actEditUndo, actEditRedo}) editMenu_->addAction(a);
  editMenu_->addSeparator();
  for (QAction* a : {actEditCut, actEditCopy, actEditPaste}) editMenu_->addAction(a);
  editMenu_->addSeparator();
  editMenu_->addAction(actViewGutter);
  for (QAction* a : {actSearchFind, actSearchFindNext, actSearchReplace}) searchMenu_->addAction(a);

  bar_ = new QToolBar(this);
  bar_->setObjectName("Bar");
  bar_->setIconSize(QSize(16, 16));

  memo_ = new TEditorTextView(this);
  memo_->setObjectName(memoName);
  memo_->SetWordWrap(false);

  statusBar_ = new QStatusBar(this);
  statusBar_->setObjectName("StatusBar");
  statusBar_->setSizeGripEnabled(false);
  // The panels must exist before RefreshState can show anything; until then it returns at once.
  SetPanelCount(3);

  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  layout_->setMenuBar(menuBar_);
  layout_->addWidget(bar_);
  layout_->addWidget(memo_, 1);
  layout_->addWidget(statusBar_);

  connect(actEditUndo, &QAction::triggered, this, [this] {
    if (actEditUndo->isEnabled()) memo_->undo();
  });
  connect(actEditRedo, &QAction::triggered, this, [this] {
    if (actEditRedo->isEnabled()) memo_->redo();
  });
  connect(actEditCut, &QAction::triggered, this, [this] {
    if (actEditCut->isEnabled()) memo_->cut();
  });
  connect(actEditCopy, &QAction::triggered, this, [this] {
    if (actEditCopy->isEnabled()) memo_->copy();
  });
  connect(actEditPaste, &QAction::triggered, this, [this] {
    if (actEditPaste->isEnabled()) memo_->paste();
  });
  connect(actSearchFind, &QAction::triggered, this, [this] { Find(); });
  connect(actSearchFindNext, &QAction::triggered, this, [this] { FindNext(); });
  connect(actSearchReplace, &QAction::triggered, this, [this] { Replace(); });
  connect(actViewGutter, &QAction::triggered, this, [this] { memo_->SetGutterVisible(!memo_->GutterVisible()); });
  // Save goes straight to done(mrOk) and asks nothing, while Close passes through closeEvent and
  // done(mrCancel), which asks when the text was changed.
  connect(actFileSave, &QAction::triggered, this, [this] { done(mrOk); });
  connect(actFileClose, &QAction::triggered, this, [this] { close(); });

  // One handler serves all these signals because RefreshState works everything out afresh and
  // keeps no partial state. The clipboard is watched too, as Paste depends on what it holds.
  auto refresh = [this] { RefreshState(); };
  connect(memo_, &QPlainTextEdit::cursorPositionChanged, this, refresh);
  connect(memo_, &QPlainTextEdit::selectionChanged, this, refresh);
  connect(memo_, &QPlainTextEdit::textChanged, this, refresh);
  connect(memo_, &QPlainTextEdit::undoAvailable, this, refresh);
  connect(memo_, &QPlainTextEdit::redoAvailable, this, refresh);
  connect(memo_, &QPlainTextEdit::modificationChanged, this, refresh);
  connect(QApplication::clipboard(), &QClipboard::dataChanged, this, refresh);

  resize(640, 440);
  conventions_ = new TDialogConventions(this, positionsSection);
  Loaded();
}

TCodeEditorFrame::~TCodeEditorFrame() = default;

// Replaces all labels, so pointers to old ones become invalid. RefreshState writes three panels in
// a row from FirstPositionPanel() on, so the count must be at least that index plus three.
void TCodeEditorFrame::SetPanelCount(int count) {
  for (QLabel* l : panels_) delete l;
  panels_.clear();
  for (int i = 0; i < count; ++i) {
    auto* label = new QLabel(statusBar_);
    label->setObjectName(QString("Panel%1").arg(i));
    label->setMinimumWidth(i == count - 1 ? 80 : 70);
    // In the four-panel layout the first label takes the spare width, and the other three stay
    // narrow.
    if (i == 0 && count == 4)
      statusBar_->addWidget(label, 1);
    else
      statusBar_->addWidget(label);
    panels_.push_back(label);
  }
}

std::string TCodeEditorFrame::GetText() const {
  return FromQString(memo_->toPlainText());
}

void TCodeEditorFrame::SetText(const std::string& text) {
  memo_->setPlainText(ToQString(text));
  // Without this and the next call, Undo could lead back to the text of an earlier use, and done
  // would take freshly loaded text for an edited one.
  memo_->document()->clearUndoRedoStacks();
  memo_->document()->setModified(false);
  RefreshState();
}

void TCodeEditorFrame::SetReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  memo_->setReadOnly(readOnly);
  RefreshState();
}

bool TCodeEditorFrame::Modified() const {
  return memo_->document()->isModified();
}

QString TCodeEditorFrame::PanelText(int panel) const {
  // An index outside the current panels gives an empty string, so callers need not know the count.
  return panel >= 0 && panel < static_cast<int>(panels_.size()) ? panels_[panel]->text() : QString();
}

// Sets the three status panels and the actions from the memo, the clipboard and the search state.
// It is called on every caret move and must not change the text or the caret, whose signals lead
// back here.
void TCodeEditorFrame::RefreshState() {
  if (panels_.empty()) return;
  const int p = FirstPositionPanel();
  const QTextCursor caret = memo_->textCursor();
  // Qt counts lines and columns from 0, the panel from 1: a caret at the very start shows "1: 1".
  // Find compares this text to learn whether the caret moved.
  panels_[p]->setText(QString("%1: %2").arg(caret.blockNumber() + 1).arg(caret.positionInBlock() + 1));
  panels_[p + 1]->setText(memo_->overwriteMode() ? "Overwrite" : "Insert");
  // Read-only wins over modified, so the panel shows "Modified" only for a text that can still be
  // edited.
  panels_[p + 2]->setText(readOnly_ || memo_->isReadOnly() ? "Read Only" : Modified() ? "Modified" : "");
  const bool writable = !readOnly_ && !memo_->isReadOnly();
  const bool hasLine = !memo_->document()->isEmpty();
  const bool selected = caret.hasSelection();
  actEditUndo->setEnabled(writable && memo_->document()->isUndoAvailable());
  actEditRedo->setEnabled(writable && memo_->document()->isRedoAvailable());
  actEditCut->setEnabled(writable && selected);
  // Copy needs just a selection; unlike Cut, it also works in a read-only text.
  actEditCopy->setEnabled(selected);
  const QClipboard* clipboard = QApplication::clipboard();
  actEditPaste->setEnabled(writable && clipboard && !clipboard->text().isEmpty());
  actSearchFind->setEnabled(hasLine);
  // Find Next needs a search that moved the caret since the window was opened, as well as a text
  // to look for.
  actSearchFindNext->setEnabled(hasLine && searchDone_ && !search_->FindText.empty());
  actSearchReplace->setEnabled(hasLine && writable);
}

namespace {

// The memo as the find dialog's search sees it.
class TMemoSearchTarget final : public TSearchTarget {
public:
  // The extra cursor lives as long as the target, so that BeginEditGroup and EndEditGroup act on
  // the same one. Edit blocks count for the whole document, so replacements made through other
  // cursors in between join into one undo step.
  TMemoSearchTarget(QPlainTextEdit* memo, bool readOnly) : memo_(memo), readOnly_(readOnly), group_(memo->document()) {}
  bool IsReadOnly() const override { return readOnly_ || memo_->isReadOnly(); }
  int Find(const TTextSearch& search, int from, bool forward) const override {
    // The text is taken as UTF-16 because cursor positions count UTF-16 units; an offset found
    // here can be used as a position without conversion.
    return FindInText(memo_->toPlainText().toStdU16String(), search, from, forward);
  }
  int Position() const override { return memo_->textCursor().position(); }
  void SetSelection(int anchor, int caret) override {
    QTextCursor c(memo_->document());
    // The first call sets both ends and the second moves only the caret, so a caret before the
    // anchor gives a backward selection.
    c.setPosition(anchor);
    c.setPosition(caret, QTextCursor::KeepAnchor);
    memo_->setTextCursor(c);
  }
  void SetCaret(int position) override { SetSelection(position, position); }
  void EnsureCaretVisible() override { memo_->ensureCursorVisible(); }
  int Replace(int from, int to, const std::u16string& text) override {
    QTextCursor c(memo_->document());
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    c.insertText(QString::fromStdU16String(text));
    // The cursor ends up behind the inserted text, where a search can go on: replacing positions 4
    // to 7 with "ab" returns 6.
    return c.position();
  }
  void BeginEditGroup() override { group_.beginEditBlock(); }
  void EndEditGroup() override { group_.endEditBlock(); }

private:
  QPlainTextEdit* memo_;
  bool readOnly_;
  QTextCursor group_;
};

}  // namespace

QString TCodeEditorFrame::SearchText() const {
  return QString::fromStdU16String(search_->FindText);
}

bool TCodeEditorFrame::ShowFindDialog(int tab) {
  // Made on first use and then kept.
  if (!findDialog_) findDialog_ = new TFindReplaceForm(this, GetPositionsIniPath());
  // Qt marks line breaks in selected text with U+2029, which would not match the "\n" in the
  // searched text; the next line converts them.
  QString selected = memo_->textCursor().selectedText();
  selected.replace(QChar::ParagraphSeparator, u'\n');
  // A selection is offered as the text to find; without one, the last search text is.
  findDialog_->SetFindText(selected.isEmpty() ? search_->FindText : selected.toStdU16String());
  findDialog_->ShowTab(tab);
  // ExecDialog, when set, stands in for the modal loop and must return a dialog result.
  const int result = ExecDialog ? ExecDialog(*findDialog_) : findDialog_->exec();
  if (result != QDialog::Accepted) return false;
  *search_ = findDialog_->Settings();
  // The accepted settings decide between find and replace, not the tab the caller asked for.
  RunSearch(search_->IsReplace);
  return true;
}

void TCodeEditorFrame::RunSearch(bool replace) {
  TMemoSearchTarget target(memo_, readOnly_);
  // The qualifier is needed because the member SearchText() hides the free function of that name.
  qx::SearchText(target, *search_, replace);
}

void TCodeEditorFrame::Find() {
  if (!actSearchFind->isEnabled()) return;
  // The panel text serves as the caret's place. The memo's cursor signal updates it during the
  // search, so going from "3: 5" to "7: 2" counts as a find, and equal texts leave Find Next
  // disabled.
  const QString before = PanelText(FirstPositionPanel());
  // A cancelled dialog leaves the flag as it was.
  if (ShowFindDialog(ftFind)) searchDone_ = PanelText(FirstPositionPanel()) != before;
  RefreshState();
}

void TCodeEditorFrame::FindNext() {
  if (!actSearchFindNext->isEnabled()) return;
  // Repeats the stored search without a dialog, as a plain find even if the last run was a
  // replace.
  RunSearch(false);
  RefreshState();
}

void TCodeEditorFrame::Replace() {
  if (!actSearchReplace->isEnabled()) return;
  ShowFindDialog(ftReplace);
  RefreshState();
}

// Settles the final result before closing. OK on a changed text stays OK; any other result on a
// changed, writable text asks first, and Yes turns it into OK. Callers can therefore take mrOk to
// mean that there is new text to fetch.
void TCodeEditorFrame::done(int result) {
  if (result != mrOk && Modified() && !readOnly_) {
    const int answer = AskSaveChanges();
    // Returning before the base class is called keeps the window open with its text and caret as
    // they were.
    if (answer == mrCancel) return;
    result = answer == mrYes ? mrOk : mrCancel;
  }
  // An unchanged text is never written back.
  if (result == mrOk && !Modified()) result = mrCancel;
  // The window may be shown again with its caret where it was left, so it is put back at the top.
  memo_->moveCursor(QTextCursor::Start);
  memo_->ensureCursorVisible();
  Closed();
  TRollUpForm::done(result);
}

void TCodeEditorFrame::closeEvent(QCloseEvent* event) {
  // The title bar's close button and Close take the Cancel road and its question.
  event->ignore();
  // The event was refused above because done alone decides: it closes the window, or leaves it
  // open when the question is cancelled.
  done(mrCancel);
}

void TCodeEditorFrame::showEvent(QShowEvent* event) {
  // Each opening starts with no search, so Find Next stays disabled until a Find has moved the
  // caret.
  searchDone_ = false;
  search_->FindText.clear();
  if (!fontSection_.empty()) {
    QFont font = memo_->font();
    font.setFamily(ToQString(EditorFontFamily(ReadIniString(fontSection_, "Font.Name", "Courier New"))));
    const int size = ReadIniInteger(fontSection_, "Font.Size", 10);
    // Zero or a negative size keeps the memo's current size, since Qt accepts only point sizes
    // above 0.
    if (size > 0) font.setPointSize(size);
    memo_->setFont(font);
  }
  // Runs before RefreshState because an editor may change its read-only state here, which the
  // panels and actions must then show.
  Shown();
  loading_ = false;
  RefreshState();
  TRollUpForm::showEvent(event);
}

// --- code samples -----------------------------------------------------------------

std::vector<TCodeSample> ParseCodeSamples(const std::string& text) {
  std::vector<TCodeSample> samples;
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Running i up to the size itself closes the last line even when no line break follows it.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\n' || text[i] == '\r') {
      lines.push_back(text.substr(start, i - start));
      // Steps over the second half of a CR LF pair, so "a\r\nb" gives two lines and not an empty
      // one between them.
      if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != "/**") continue;
    std::size_t end = i + 1;
    while (end < lines.size() && lines[end] != "/**/") ++end;
    // A block with no closing line is dropped, and nothing after it can be a complete sample
    // either.
    if (end == lines.size()) break;
    TCodeSample sample;
    for (std::size_t j = i; j < end; ++j) {
      if (!sample.Text.empty() || j > i) sample.Text += "\r\n";
      sample.Text += lines[j];
      // The title is the first " * " line with something after it: " * Open a page" gives "Open a
      // page". An empty one leaves the title empty, so the next such line is tried.
      if (sample.Title.empty() && lines[j].rfind(" * ", 0) == 0) sample.Title = Trim(lines[j].substr(3));
    }
    samples.push_back(std::move(sample));
    // The loop's own step then moves past the closing line.
    i = end;
  }
  return samples;
}

// --- the script editor --------------------------------------------------------------

TJsEditorForm::TJsEditorForm(QWidget* parent) : TCodeEditorFrame("JSMemo", "JsEditor", "JScript Editor", parent) {
  setObjectName("JsEditorForm");
  // F1 finds the window by this name among the help's bookmarks.
  setProperty("HelpContext", 1);
  setWindowTitle("JScript Editor");
  actFileSave->setText("Save and Close");
  highlighter_ = new TCodeHighlighter(TCodeLanguage::JavaScript, memo_->document());
  Bar()->addWidget(new QLabel("Code sample: ", Bar()));
  codeSample_ = new QComboBox(Bar());
  codeSample_->setObjectName("CodeSample");
  // Editable so that the prompt can stand in the box without being an item; NoInsert below keeps
  // typed text out of the list.
  codeSample_->setEditable(true);
  codeSample_->setMinimumWidth(220);
  codeSample_->setInsertPolicy(QComboBox::NoInsert);
  codeSample_->setEditText(kSamplesPrompt);
  Bar()->addWidget(codeSample_);
  // The activated signal comes only from a user's choice, so resetting the index in ChooseSample
  // does not call it again.
  connect(codeSample_, qOverload<int>(&QComboBox::activated), this, [this](int index) { ChooseSample(index); });
  QAction* tips = Bar()->addAction("Coding tips");
  tips->setObjectName("CodingTips");
  connect(tips, &QAction::triggered, this,
          [] { OpenHelpFile(PathOrganizer().InstallDir() + "help\\FirstAid\\javascriptcodingtips.htm", {}, 0); });
  QAction* api = Bar()->addAction("Quillon Face API");
  api->setObjectName("FaceApi");
  connect(api, &QAction::triggered, this,
          [] { OpenHelpFile(PathOrganizer().GetLibraryDir() + "sys\\quillon\\docs\\faceapi\\index.html", {}, 0); });
  loading_ = false;
  RefreshState();
}

TJsEditorForm::~TJsEditorForm() {
  // Detaches the highlighter while the memo and its document still exist; child widgets are
  // deleted later, in the base destructor.
  highlighter_->setDocument(nullptr);
}

int TJsEditorForm::AskSaveChanges() {
  return ConfirmSaveScript();
}

// Reads the file again at each opening. If it cannot be opened, the list is empty and only the
// prompt shows.
void TJsEditorForm::LoadSamples() {
  samples_.clear();
  QFile file(ToQString(ToNativePath(PathOrganizer().InstallDir() + "help\\CodeSamples.js")));
  if (file.open(QIODevice::ReadOnly)) {
    const QByteArray bytes = file.readAll();
    // The file is Unicode text: a UTF-16 mark decides, else UTF-8.
    QString text;
    if (bytes.startsWith("\xFF\xFE"))
      text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    else
      text = QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    // Item positions in the box equal indexes in this vector, which ChooseSample relies on; do not
    // sort or filter one without the other.
    samples_ = ParseCodeSamples(FromQString(text));
  }
  codeSample_->clear();
  for (const TCodeSample& s : samples_) codeSample_->addItem(ToQString(s.Title));
  codeSample_->setCurrentIndex(-1);
  codeSample_->setEditText(kSamplesPrompt);
}

// Puts the sample on the clipboard and leaves the text alone; the focus then goes to the memo,
// ready for a paste. The box returns to its prompt, so the same sample can be chosen again.
void TJsEditorForm::ChooseSample(int index) {
  if (index >= 0 && index < static_cast<int>(samples_.size()))
    QApplication::clipboard()->setText(ToQString(samples_[index].Text));
  memo_->setFocus();
  codeSample_->setCurrentIndex(-1);
  codeSample_->setEditText(kSamplesPrompt);
}

void TJsEditorForm::Shown() {
  LoadSamples();
}

// --- the Code Editor -----------------------------------------------------------------

THighlightEditorForm::THighlightEditorForm(QWidget* parent)
    : TCodeEditorFrame("CodeMemo", "HighlightEditor", "Highlight Editor", parent) {
  setObjectName("HighlightEditorForm");
  setWindowTitle("Code Editor");
  actFileSave->setText("&Save and Close");
  actEditWordWrap = new QAction("Word wrap", this);
  actEditWordWrap->setObjectName("actEditWordWrap");
  actEditWordWrap->setCheckable(true);
  EditMenu()->addAction(actEditWordWrap);
  connect(actEditWordWrap, &QAction::triggered, this, [this](bool on) { memo_->SetWordWrap(on); });
  queryWizard_ = new QPushButton("Query Wizard", Bar());
  queryWizard_->setObjectName("QueryWizardButton");
  Bar()->addWidget(queryWizard_);
  connect(queryWizard_, &QPushButton::clicked, this, [this] { QueryWizard(); });
  // Comes after the button is made, because ApplyRules sets its visibility.
  ApplyRules();
  loading_ = false;
  RefreshState();
}

THighlightEditorForm::~THighlightEditorForm() {
  if (highlighter_) highlighter_->setDocument(nullptr);
  if (auto* xml = qobject_cast<TXmlHighlighter*>(xmlRules_)) xml->setDocument(nullptr);
  // The paint hook may hold a plain pointer to the XML highlighter, so it is cleared before the
  // members go.
  memo_->OnBeforePaint = nullptr;
}

void THighlightEditorForm::SetSyntax(int code) {
  if (code == syntax_) return;
  TCodeLanguage language;
  // An unknown code leaves the current syntax and its highlighting in place.
  if (!CodeLanguageOf(code, language)) return;
  syntax_ = code;
  ApplyRules();
}

// Swaps the highlighting for the one syntax_ calls for. The old highlighter is detached and
// deleted first, so that two never format the same document.
void THighlightEditorForm::ApplyRules() {
  TCodeLanguage language = TCodeLanguage::Plain;
  CodeLanguageOf(syntax_, language);
  if (highlighter_) {
    highlighter_->setDocument(nullptr);
    delete highlighter_;
    highlighter_ = nullptr;
  }
  // Cleared before the XML highlighter is deleted, as the hook calls it through a plain pointer.
  memo_->OnBeforePaint = nullptr;
  if (auto* xml = qobject_cast<TXmlHighlighter*>(xmlRules_)) {
    xml->setDocument(nullptr);
    delete xml;
    xmlRules_ = nullptr;
  }
  if (language == TCodeLanguage::Xml) {
    auto* xml = new TXmlHighlighter(this);
    xml->setDocument(memo_->document());
    // XML is highlighted on demand, for the lines about to be painted; the other languages use a
    // highlighter tied to the document.
    memo_->OnBeforePaint = [xml](int first, int last) { xml->HighlightRange(first, last); };
    connect(xml, &TXmlHighlighter::repaintNeeded, memo_->viewport(), qOverload<>(&QWidget::update));
    xmlRules_ = xml;
  } else if (language != TCodeLanguage::Plain) {
    highlighter_ = new TCodeHighlighter(language, memo_->document());
  }
  // Bit 0x80 is ignored here, so codes 0x06 and 0x86 both show the button.
  queryWizard_->setVisible((syntax_ & ~0x80) == 6);
  memo_->viewport()->update();
}

void THighlightEditorForm::SetReadOnly(bool readOnly) {
  // The caller's wish is kept apart from the state in force, so that Shown can work it out again
  // once hover editing starts or ends.
  wantReadOnly_ = readOnly;
  TCodeEditorFrame::SetReadOnly(readOnly || HoverEditActive());
}

void THighlightEditorForm::Shown() {
  TCodeEditorFrame::SetReadOnly(wantReadOnly_ || HoverEditActive());
  queryWizard_->setVisible((syntax_ & ~0x80) == 6);
}

void THighlightEditorForm::Closed() {
  // Ends hover editing with the window, so it does not make the next opening read-only.
  SetHoverEditActive(false);
}

int THighlightEditorForm::AskSaveChanges() {
  return ConfirmSaveCode();
}

std::function<void()>& THighlightEditorForm::QueryWizardHook() {
  // Returned by reference so that a caller can install its own wizard; while it is empty,
  // QueryWizard runs the built-in one.
  static std::function<void()> hook;
  return hook;
}

void THighlightEditorForm::QueryWizard() {
  try {
    if (QueryWizardHook()) {
      QueryWizardHook()();
    } else {
      // The "conn" of the element shown in the inspector.
      std::string conn;
      // With no inspector, no node, or a node that is not a TBaseElement, conn stays empty and the
      // wizard still runs.
      if (TPropEdit* binding = SharedPropEdit(); binding && binding->Node())
        if (auto* element = dynamic_cast<TBaseElement*>(binding->Node())) conn = element->GetSubValue("conn");
      RunQueryWizard(conn);
    }
  } catch (const std::exception& e) {
    // Errors stop here because an exception must not leave a Qt slot and pass through the event
    // loop.
    qWarning("Query Wizard: %s", e.what());
  }
  RefreshState();
  memo_->setFocus();
}

// --- the shared instances --------------------------------------------------------------

namespace {

// A text dialog over one of the frames, made on first use.
template <typename Form>
class TCodeEditorAdapter : public TTextValueDialog {
public:
  TCodeEditorAdapter(const char* generic) : generic_(generic) {}
  // The form is made without a parent, so the adapter owns it; if it was never made, deleting null
  // does nothing.
  ~TCodeEditorAdapter() override { delete form_; }
  Form* form() const {
    // Every call that needs the window goes through here, even a const one such as Caption(),
    // hence the mutable pointer. GenericCaption() answers without building it.
    if (!form_) form_ = new Form();
    return form_;
  }
  void SetReadOnly(bool readOnly) override { form()->SetReadOnly(readOnly); }
  std::string GenericCaption() const override { return generic_; }
  std::string Caption() const override { return FromQString(form()->windowTitle()); }
  void SetCaption(const std::string& caption) override { form()->setWindowTitle(ToQString(caption)); }
  void SetText(const std::string& text) override { form()->SetText(text); }
  std::string GetText() const override { return form()->GetText(); }
  int ShowModal() override {
    const int result = form()->exec();
    // Reports 1 only for an accepted, writable text; since done turns OK on an unchanged text into
    // Cancel, 1 also means that the text was changed.
    return result == mrOk && !form()->ReadOnly() ? 1 : 0;
  }
  void SetSyntax(int syntax) override {
    // Only the Code Editor takes a syntax; for the other form the call is not even compiled. A
    // negative code keeps the current syntax.
    if constexpr (std::is_same_v<Form, THighlightEditorForm>) {
      if (syntax >= 0) form()->SetSyntax(syntax);
    }
  }

private:
  mutable Form* form_ = nullptr;
  const char* generic_;
};

}  // namespace

// Registers a maker for each kind of dialog. Even a finished adapter holds no window yet, as its
// form waits for the first use.
void RegisterCodeEditors() {
  RegisterValueDialog<TValueDialogKind::HighlightEditor>(
      [] { return std::make_unique<TCodeEditorAdapter<THighlightEditorForm>>("Code editor"); });
  RegisterValueDialog<TValueDialogKind::JsEditor>(
      [] { return std::make_unique<TCodeEditorAdapter<TJsEditorForm>>("JScript editor"); });
}

}  // namespace qx
