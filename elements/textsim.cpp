/*
 * Implements the edit box, the text area, the text element and its HTML variant, each with a
 * holder that presents the control as HTML attributes. The holders keep a plain pointer to their
 * control and pass most values straight through; many getters answer with a default when there is
 * no control. Text is cased and its line breaks adjusted on the way into the base class, which
 * stores it. Single-line controls get their height from the font: SetBounds enforces it, and font
 * changes and showing run it again.
 */
#include "elements/textsim.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextDocument>
#include <QTextOption>

#include "elements/elementmap.h"
#include "foundation/qtstring.h"

namespace qx {

QX_DECLARE_ELEMENT_CLASS(TEEditBoxSim);
QX_DECLARE_ELEMENT_CLASS(TEMultiEditBoxSim);
QX_DECLARE_ELEMENT_CLASS(TETextField);
QX_DECLARE_ELEMENT_CLASS(TEHtmlField);

namespace {

// Converts to the foundation's string type and back, since the line breaks are normalized there.
// "one\ntwo\rthree" becomes "one\r\ntwo\r\nthree".
QString crlf(const QString& text) {
  return ToQString(NormalizeLineBreaks(FromQString(text)));
}

}  // namespace

// --- edit box holder ----------------------------------------------------------------------

TEditBoxHTMLAttributes::TEditBoxHTMLAttributes(TEEditBoxSim* control)
    : control_(control),
      anchors_(std::make_unique<TEAnchors>(control)),
      style_(std::make_unique<TFormElementStyleAttributes>(control)) {}

// The anchors and the style object are deleted here, so their full types have to be known in this
// file.
TEditBoxHTMLAttributes::~TEditBoxHTMLAttributes() = default;

QString TEditBoxHTMLAttributes::Value() const {
  return control_ ? control_->FieldText() : QString();
}

void TEditBoxHTMLAttributes::SetValue(const QString& v) {
  // Text that is already shown is not set again. The comparison uses the text before casing, so
  // "abc" in an upper-case box showing "ABC" is still passed on, with the same result.
  if (control_ && v != control_->FieldText()) control_->SetFieldText(v);
}

// Case is ignored and the word is stored in lower case, so "HIDDEN" reads back as "hidden". An
// unknown word returns before the assignment at the end and leaves kind, echo mode and alert
// permission as they were. Without a control the kind is still remembered.
void TEditBoxHTMLAttributes::SetKind(const QString& v) {
  if (v.compare(kind_, Qt::CaseInsensitive) == 0) return;
  const QString w = v.toLower();
  if (w == QLatin1String("hidden")) {
    // A hidden input never counts as overlapping or sticking out.
    if (control_) {
      control_->setEchoMode(QLineEdit::Normal);
      control_->Border()->SetCanAlert(false);
    }
  } else if (w == QLatin1String("password")) {
    if (control_) {
      // Every known kind sets both echo mode and alert permission, so nothing is left over from
      // the kind before: going from "hidden" to "password" allows alerts again.
      control_->setEchoMode(QLineEdit::Password);
      control_->Border()->SetCanAlert(true);
    }
  } else if (w == QLatin1String("normal")) {
    if (control_) {
      control_->setEchoMode(QLineEdit::Normal);
      control_->Border()->SetCanAlert(true);
    }
  } else {
    return;
  }
  kind_ = w;
}

bool TEditBoxHTMLAttributes::ReadOnly() const {
  return control_ && control_->isReadOnly();
}
void TEditBoxHTMLAttributes::SetReadOnly(bool v) {
  if (control_) control_->setReadOnly(v);
}
TColor TEditBoxHTMLAttributes::Bgcolor() const {
  return control_ ? control_->GetColor() : clWindow;
}
void TEditBoxHTMLAttributes::SetBgcolor(TColor v) {
  if (control_) control_->SetColor(v);
}
QString TEditBoxHTMLAttributes::Align() const {
  return AlignmentWord(control_ ? control_->Alignment() : taLeftJustify);
}
void TEditBoxHTMLAttributes::SetAlign(const QString& v) {
  if (control_) control_->SetAlignment(AlignmentFromWord(v));
}
QString TEditBoxHTMLAttributes::Dock() const {
  return DockWordOf(control_);
}
void TEditBoxHTMLAttributes::SetDock(const QString& v) {
  SetDockWord(control_, v);
}

// Copies the input's own data; colour, alignment, dock, anchors and style stay as they are in the
// target. The value passes through SetFieldText and so takes on the casing mode of the target
// control.
void TEditBoxHTMLAttributes::Assign(const TEditBoxHTMLAttributes& source) {
  if (&source == this) return;
  SetDisabled(source.Disabled());
  SetId(source.Id());
  SetName(source.Name());
  SetReadOnly(source.ReadOnly());
  SetSource(source.Source());
  SetTabIndex(source.TabIndex());
  SetKind(source.Kind());
  SetValue(source.Value());
}

// --- text area holder ---------------------------------------------------------------------

TMultiEditBoxHTMLAttributes::TMultiEditBoxHTMLAttributes(TEMultiEditBoxSim* control)
    : control_(control),
      anchors_(std::make_unique<TEAnchors>(control)),
      style_(std::make_unique<TFormElementStyleAttributes>(control)) {}

TMultiEditBoxHTMLAttributes::~TMultiEditBoxHTMLAttributes() = default;

QString TMultiEditBoxHTMLAttributes::Value() const {
  return control_ ? control_->Lines() : QString();
}
void TMultiEditBoxHTMLAttributes::SetValue(const QString& v) {
  // The text is handed on without a comparison, so setting an equal value still reaches SetText.
  if (control_) control_->SetLines(v);
}
bool TMultiEditBoxHTMLAttributes::ReadOnly() const {
  return control_ && control_->isReadOnly();
}
void TMultiEditBoxHTMLAttributes::SetReadOnly(bool v) {
  if (control_) control_->setReadOnly(v);
}
TColor TMultiEditBoxHTMLAttributes::Bgcolor() const {
  return control_ ? control_->GetColor() : clWindow;
}
void TMultiEditBoxHTMLAttributes::SetBgcolor(TColor v) {
  if (control_) control_->SetColor(v);
}
QString TMultiEditBoxHTMLAttributes::Align() const {
  return AlignmentWord(control_ ? control_->Alignment() : taLeftJustify);
}
void TMultiEditBoxHTMLAttributes::SetAlign(const QString& v) {
  if (control_) control_->SetAlignment(AlignmentFromWord(v));
}
QString TMultiEditBoxHTMLAttributes::Dock() const {
  return DockWordOf(control_);
}
void TMultiEditBoxHTMLAttributes::SetDock(const QString& v) {
  SetDockWord(control_, v);
}

// --- text element holder ------------------------------------------------------------------

TETextFieldHTMLAttributes::TETextFieldHTMLAttributes(TETextField* control)
    : control_(control), anchors_(std::make_unique<TEAnchors>(control)) {}

TETextFieldHTMLAttributes::~TETextFieldHTMLAttributes() = default;

QString TETextFieldHTMLAttributes::Value() const {
  return control_ ? control_->FieldText() : QString();
}
void TETextFieldHTMLAttributes::SetValue(const QString& v) {
  if (control_) control_->SetFieldText(v);
}
TColor TETextFieldHTMLAttributes::BgColor() const {
  return control_ ? control_->GetColor() : clWindow;
}
void TETextFieldHTMLAttributes::SetBgColor(TColor v) {
  if (control_) control_->SetColor(v);
}
QString TETextFieldHTMLAttributes::Align() const {
  return AlignmentWord(control_ ? control_->Alignment() : taLeftJustify);
}
void TETextFieldHTMLAttributes::SetAlign(const QString& v) {
  if (control_) control_->SetAlignment(AlignmentFromWord(v));
}
TColor TETextFieldHTMLAttributes::BorderColor() const {
  return control_ ? control_->Border()->FlatColor() : clSilver;
}
void TETextFieldHTMLAttributes::SetBorderColor(TColor v) {
  if (control_) control_->Border()->SetFlatColor(v);
}
// 100 by 22 is the size reported as long as there is no control.
uint TETextFieldHTMLAttributes::Width() const {
  return control_ ? static_cast<uint>(control_->width()) : 100u;
}
void TETextFieldHTMLAttributes::SetWidth(uint v) {
  if (!control_) return;
  const QRect r = control_->BoundsRect();
  // Goes through SetBounds with the other three values unchanged, so the control's own rules for
  // its bounds apply to this change too.
  control_->SetBounds(r.x(), r.y(), static_cast<int>(v), r.height());
}
uint TETextFieldHTMLAttributes::Height() const {
  return control_ ? static_cast<uint>(control_->height()) : 22u;
}
// This has an effect mainly for multiline elements. A single-line element that has a window and is
// not loading replaces the value with its line box height.
void TETextFieldHTMLAttributes::SetHeight(uint v) {
  if (!control_) return;
  const QRect r = control_->BoundsRect();
  control_->SetBounds(r.x(), r.y(), r.width(), static_cast<int>(v));
}
// There is no separate flag; multiline is simply the control's word wrap state.
bool TETextFieldHTMLAttributes::Multiline() const {
  return control_ && control_->WordWrap();
}
void TETextFieldHTMLAttributes::SetMultiline(bool v) {
  if (control_) control_->SetWordWrap(v);
}
QString TETextFieldHTMLAttributes::Dock() const {
  return DockWordOf(control_);
}
void TETextFieldHTMLAttributes::SetDock(const QString& v) {
  SetDockWord(control_, v);
}

// --- edit box -----------------------------------------------------------------------------

QString CharCaseText(TEditCharCase value) {
  switch (value) {
    case TEditCharCase::Upper: return "ecUpperCase";
    case TEditCharCase::Lower: return "ecLowerCase";
    default: return "ecNormal";
  }
}

// The word is trimmed and compared without regard to case. On an unknown word the value is not
// touched, so callers can pass their member directly and keep the old mode.
bool CharCaseFromText(const QString& text, TEditCharCase& value) {
  const QString t = text.trimmed();
  for (const TEditCharCase v : {TEditCharCase::Normal, TEditCharCase::Upper, TEditCharCase::Lower})
    if (t.compare(CharCaseText(v), Qt::CaseInsensitive) == 0) {
      value = v;
      return true;
    }
  return false;
}

// The result can be longer than the input, since "ß" in upper case becomes "SS"; positions in the
// old text need not fit the new one.
QString ApplyCharCase(TEditCharCase value, const QString& text) {
  if (value == TEditCharCase::Upper) return text.toUpper();
  if (value == TEditCharCase::Lower) return text.toLower();
  return text;
}

TEEditBoxSim::TEEditBoxSim(QWidget* parent) : TECustomInput(parent) {
  setFocusPolicy(Qt::ClickFocus);  // TabStop off
  f_.Flat = false;
  const QRect r = BoundsRect();
  // Without a window the 26 is kept for now, because the line box rule in SetBounds waits for one;
  // showEvent applies it later.
  SetBounds(r.x(), r.y(), 120, 26);
  // The holder is made last, so attributes_ is still empty while the base class and the SetBounds
  // call above are at work.
  attributes_ = std::make_unique<TEditBoxHTMLAttributes>(this);
}

TEEditBoxSim::~TEEditBoxSim() {
  BeginDestroy();
  // The holder keeps a plain pointer to this control, so it is released while the control's own
  // members and base still exist.
  attributes_.reset();
}

QString TEEditBoxSim::FieldText() const {
  return ToQString(Text());
}

void TEEditBoxSim::SetFieldText(const QString& v) {
  // The cased text is what gets stored. "Mixed Case" in upper-case mode is kept as "MIXED CASE",
  // and the original spelling is gone.
  SetText(FromQString(ApplyCharCase(charCase_, v)));
}

void TEEditBoxSim::SetCharCase(const QString& v) {
  if (!CharCaseFromText(v, charCase_)) return;
  // Sets the current text once more so that it is cased by the new mode. Going back to ecNormal
  // leaves the text as it is shown, because the earlier spelling was not kept.
  SetFieldText(FieldText());
}

void TEEditBoxSim::keyPressEvent(QKeyEvent* e) {
  // Pasted text is cased like typed text.
  if (charCase_ != TEditCharCase::Normal && e->matches(QKeySequence::Paste) && !isReadOnly()) {
    // This has to come before the general key handling, where the base class would paste the
    // clipboard uncased. insert replaces a selection just as a normal paste does. A read-only box
    // does not get here.
    insert(ApplyCharCase(charCase_, QApplication::clipboard()->text()));
    e->accept();
    return;
  }
  // Keys that carry no text, such as the arrows, have nothing to case and go on unchanged.
  if (charCase_ == TEditCharCase::Normal || e->text().isEmpty()) return TECustomInput::keyPressEvent(e);
  // The text of an existing event cannot be replaced, so a copy with the cased text is sent on.
  // Key and modifiers are kept, so shortcuts are still recognised.
  QKeyEvent cased(e->type(), e->key(), e->modifiers(), ApplyCharCase(charCase_, e->text()), e->isAutoRepeat(),
                  static_cast<ushort>(e->count()));
  TECustomInput::keyPressEvent(&cased);
  // Qt looks at the original event to decide whether the parent gets the key as well, so the
  // answer given to the copy is carried back.
  e->setAccepted(cased.isAccepted());
}

int TEEditBoxSim::LineBoxHeight() const {
  return FormLineBoxHeight(FontCellHeight(font()), BorderWidth());
}

int TEEditBoxSim::EditHeight() const {
  return FormEditHeight(font(), ctl3D_, BorderWidth());
}

void TEEditBoxSim::SetBounds(int left, int top, int width, int height) {
  // The height passed in is dropped once the control has a window: a request for 200 by 90 gives a
  // width of 200 and the height of one line. During loading the given height is kept.
  if (!IsLoading() && HasWindow(this)) height = LineBoxHeight();
  TECustomInput::SetBounds(left, top, width, height);
}

// Runs SetBounds again with the current rectangle, whose height is then replaced by the rule
// there. The flag stops a second run if the resize leads back here through another event.
void TEEditBoxSim::applyHeight() {
  if (inHeight_) return;
  inHeight_ = true;
  const QRect r = BoundsRect();
  SetBounds(r.x(), r.y(), r.width(), r.height());
  inHeight_ = false;
}

void TEEditBoxSim::changeEvent(QEvent* e) {
  TECustomInput::changeEvent(e);
  // The base class handles the event first, and the height is then measured with the new font.
  if (e->type() == QEvent::FontChange) applyHeight();
}

void TEEditBoxSim::showEvent(QShowEvent* e) {
  TECustomInput::showEvent(e);
  // A box that was sized before it had a window still has its old height, so the rule is applied
  // now.
  applyHeight();
}

// --- text area ----------------------------------------------------------------------------

TEMultiEditBoxSim::TEMultiEditBoxSim(QWidget* parent) : TECustomMultiInput(parent) {
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  const QRect r = BoundsRect();
  SetBounds(r.x(), r.y(), 120, 117);
  attributes_ = std::make_unique<TMultiEditBoxHTMLAttributes>(this);
}

TEMultiEditBoxSim::~TEMultiEditBoxSim() {
  BeginDestroy();
  attributes_.reset();
}

QString TEMultiEditBoxSim::Lines() const {
  return ToQString(Text());
}

void TEMultiEditBoxSim::SetLines(const QString& v) {
  SetText(FromQString(crlf(ApplyCharCase(charCase_, v))));
}

void TEMultiEditBoxSim::SetCharCase(const QString& v) {
  if (!CharCaseFromText(v, charCase_)) return;
  SetLines(Lines());
}

// There is no paste branch as in the edit box, because pasted text arrives through
// insertFromMimeData.
void TEMultiEditBoxSim::keyPressEvent(QKeyEvent* e) {
  if (charCase_ == TEditCharCase::Normal || e->text().isEmpty()) return TECustomMultiInput::keyPressEvent(e);
  QKeyEvent cased(e->type(), e->key(), e->modifiers(), ApplyCharCase(charCase_, e->text()), e->isAutoRepeat(),
                  static_cast<ushort>(e->count()));
  TECustomMultiInput::keyPressEvent(&cased);
  e->setAccepted(cased.isAccepted());
}

void TEMultiEditBoxSim::insertFromMimeData(const QMimeData* source) {
  // Without a casing mode, and for data that has no text, the source goes to the base class
  // unchanged, a null pointer included.
  if (charCase_ == TEditCharCase::Normal || !source || !source->hasText())
    return TECustomMultiInput::insertFromMimeData(source);
  // Pasted and dropped text is cased like typed text.
  QMimeData cased;
  // The replacement carries text and nothing else, so with a casing mode on, other formats in the
  // source do not reach the base class.
  cased.setText(ApplyCharCase(charCase_, source->text()));
  TECustomMultiInput::insertFromMimeData(&cased);
}

void TEMultiEditBoxSim::SetAlignment(TAlignment v) {
  alignment_ = v;
  // The document's current option is copied and changed, so that its other settings, such as
  // wrapping and tabs, are kept.
  QTextOption option = document()->defaultTextOption();
  option.setAlignment(v == taRightJustify ? Qt::AlignRight : v == taCenter ? Qt::AlignHCenter : Qt::AlignLeft);
  document()->setDefaultTextOption(option);
}

// --- text element -------------------------------------------------------------------------

TETextField::TETextField(QWidget* parent) : TECustomInput(parent) {
  const QRect r = BoundsRect();
  SetBounds(r.x(), r.y(), 127, 26);
  attributes_ = std::make_unique<TETextFieldHTMLAttributes>(this);
}

TETextField::~TETextField() {
  BeginDestroy();
  attributes_.reset();
}

QString TETextField::FieldText() const {
  // While the inner editor exists it is the source of the text, with its LF breaks turned into CR
  // LF. Otherwise the base class holds the single line.
  if (wrapEdit_) return crlf(wrapEdit_->toPlainText());
  return ToQString(Text());
}

void TETextField::SetFieldText(const QString& v) {
  if (wrapEdit_) {
    // Both sides are normalized, so texts that differ just in the kind of line break count as
    // equal. Skipping setPlainText then keeps the caret and the undo history, which it would
    // reset.
    if (crlf(wrapEdit_->toPlainText()) != crlf(v)) wrapEdit_->setPlainText(QString(v).remove(u'\r'));
  }
  // The single-line base keeps the text too, for what reads it there.
  SetText(FromQString(v));
}

int TETextField::LineBoxHeight() const {
  return FormLineBoxHeight(FontCellHeight(font()), BorderWidth());
}

void TETextField::SetBounds(int left, int top, int width, int height) {
  // Multiline elements keep the height they are given; the line box applies to the single-line
  // form.
  if (!wordWrap_ && !IsLoading() && HasWindow(this)) height = LineBoxHeight();
  TECustomInput::SetBounds(left, top, width, height);
}

void TETextField::applyHeight() {
  if (inHeight_) return;
  inHeight_ = true;
  const QRect r = BoundsRect();
  SetBounds(r.x(), r.y(), r.width(), r.height());
  inHeight_ = false;
}

void TETextField::SetWordWrap(bool v) {
  if (v == wordWrap_) return;
  // The text is read before anything is switched, because FieldText picks its source by whether
  // the inner editor exists.
  const QString text = FieldText();
  wordWrap_ = v;
  if (v) {
    // The element is the parent and therefore owns the inner editor, which lies on top of it and
    // takes over the typing.
    auto* edit = new QPlainTextEdit(this);
    edit->setFrameShape(QFrame::NoFrame);
    edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setFont(font());
    edit->setPlainText(QString(text).remove(u'\r'));
    // Leaves 2 pixels free at the sides and 1 above and below, so 127 by 26 gives an editor of 123
    // by 24. resizeEvent uses the same margins and has to be changed together with this line.
    edit->setGeometry(rect().adjusted(2, 1, -2, -1));
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    edit->show();
    // Connected after the first fill, so that filling does not count as an edit. From here on,
    // each change in the inner editor is copied to the base class with CR LF breaks.
    connect(edit, &QPlainTextEdit::textChanged, this, [this] {
      if (wrapEdit_) SetText(FromQString(crlf(wrapEdit_->toPlainText())));
    });
    wrapEdit_ = edit;
  } else {
    if (wrapEdit_) {
      // A single line edit cannot hold the breaks: they become blanks.
      QString single = text;
      // "one\r\ntwo" becomes "one two". FieldText has already turned all breaks into CR LF, so
      // this one replacement covers them.
      single.replace(QLatin1String("\r\n"), QLatin1String(" "));
      delete wrapEdit_.data();
      // The pointer has to be empty before the text is set, so that FieldText reads from the base
      // class again.
      wrapEdit_ = nullptr;
      SetText(FromQString(single));
    }
    // wordWrap_ is already off here, so SetBounds brings a tall multiline box back to the height
    // of one line.
    applyHeight();
  }
  // The height may have changed, so a docked element asks its parent to lay out the children
  // again.
  if (Align() != alNone) RequestParentAlign(this);
}

void TETextField::keyPressEvent(QKeyEvent* e) {
  // The single-line text element swallows Enter.
  if (!wordWrap_ && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
    // Accepting the event without passing it on keeps Enter out of the text and also stops it from
    // going up to the parent widget.
    e->accept();
    return;
  }
  TECustomInput::keyPressEvent(e);
}

void TETextField::resizeEvent(QResizeEvent* e) {
  TECustomInput::resizeEvent(e);
  if (wrapEdit_) wrapEdit_->setGeometry(rect().adjusted(2, 1, -2, -1));
}

void TETextField::changeEvent(QEvent* e) {
  TECustomInput::changeEvent(e);
  if (e->type() == QEvent::FontChange) {
    // The font is handed to the inner editor directly, as it was when the editor was created, so
    // that both keep the same one.
    if (wrapEdit_) wrapEdit_->setFont(font());
    applyHeight();
  }
}

void TETextField::showEvent(QShowEvent* e) {
  TECustomInput::showEvent(e);
  applyHeight();
}

TEHtmlField::TEHtmlField(QWidget* parent) : TETextField(parent) {
  // The base constructor has already made the holder, so this element starts with the inner editor
  // in place and keeps the height it is given.
  SetWordWrap(true);
}

}  // namespace qx
