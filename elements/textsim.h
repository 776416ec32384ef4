/*
 * Declares widgets that hold typed text and, beside the first three, a QObject that presents the
 * widget as a set of HTML-style properties. Each such widget owns its attribute object through a
 * unique_ptr, and the attribute object points back at the widget with a plain pointer. Plain data
 * such as ids, names and titles is kept in the attribute object. Properties like the text, the
 * read-only flag and the background colour have no field there, so a new attribute needs a
 * decision on which side stores it.
 */
#pragma once
// The elements whose content is text typed on the design surface: the text
// input (TEEditBoxSim), the text area (TEMultiEditBoxSim), the text element
// (TETextField) and its word-wrapping variant (TEHtmlField). They are real
// edit widgets on the text-input bases, so the user can type into them while
// the page window is in live editing; the controller reads the typed text
// back through HTMLAttributes.Value. A word-wrapping text element shows a
// multi-line edit over its single-line base (the stand-in for recreating the
// platform's edit window with another style).

#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <memory>

#include "elements/alertcontrols.h"
#include "elements/custominput.h"
#include "elements/formcontrolrules.h"
#include "elements/formstyle.h"

namespace qx {

// The attribute classes come first and name the widgets just as pointers, so these declarations
// are enough. The widgets follow, when the attribute classes are already complete types for their
// unique_ptr members.
class TEEditBoxSim;
class TEMultiEditBoxSim;
class TETextField;

// Id, Name, Source, TabIndex, Kind and Disabled are fields of this object. Value, ReadOnly,
// Bgcolor, Align and Dock have none, which is why their accessors are defined out of line.
class TEditBoxHTMLAttributes : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString Id READ Id WRITE SetId)
  Q_PROPERTY(QString Name READ Name WRITE SetName)
  Q_PROPERTY(QString Value READ Value WRITE SetValue)
  Q_PROPERTY(QString Kind READ Kind WRITE SetKind)
  Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
  Q_PROPERTY(bool Disabled READ Disabled WRITE SetDisabled)
  Q_PROPERTY(QString Source READ Source WRITE SetSource)
  Q_PROPERTY(QString TabIndex READ TabIndex WRITE SetTabIndex)
  Q_PROPERTY(int Bgcolor READ Bgcolor WRITE SetBgcolor)
  Q_PROPERTY(QString Align READ Align WRITE SetAlign)
  Q_PROPERTY(QString Dock READ Dock WRITE SetDock)
  Q_PROPERTY(qx::TEAnchors* Anchors READ Anchors)

public:
  explicit TEditBoxHTMLAttributes(TEEditBoxSim* control);
  ~TEditBoxHTMLAttributes() override;
  QString Id() const { return id_; }
  // Stored exactly as given: neither the id nor the name is checked for blanks or for duplicates
  // on the page.
  void SetId(const QString& v) { id_ = v; }
  QString Name() const { return name_; }
  void SetName(const QString& v) { name_ = v; }
  QString Value() const;
  void SetValue(const QString& v);
  QString Kind() const { return kind_; }
  // "hidden", "password" or "normal" (any case); any other text is ignored.
  void SetKind(const QString& v);
  bool ReadOnly() const;
  void SetReadOnly(bool v);
  // Stored only: the edit stays enabled on the design surface.
  bool Disabled() const { return disabled_; }
  void SetDisabled(bool v) { disabled_ = v; }
  QString Source() const { return source_; }
  void SetSource(const QString& v) { source_ = v; }
  QString TabIndex() const { return tabIndex_; }
  // The helper receives the field itself and decides what goes into it, so TabIndex() may differ
  // from the text passed in. Writing tabIndex_ directly would skip that step.
  void SetTabIndex(const QString& v) { ApplyTabIndexText(v, tabIndex_); }
  // The property is declared as int, so code that reads it by name gets the bare colour number
  // with red in the low byte: pure red is 255, pure blue 16711680.
  TColor Bgcolor() const;
  void SetBgcolor(TColor v);
  QString Align() const;
  void SetAlign(const QString& v);
  QString Dock() const;
  void SetDock(const QString& v);
  TEAnchors* Anchors() const { return anchors_.get(); }
  // Style is not among the declared properties, so C++ callers reach it here while a lookup by
  // property name does not find it. The pointer stays owned by this object.
  TFormElementStyleAttributes* Style() const { return style_.get(); }
  // Disabled, Id, Name, ReadOnly, Source, TabIndex, Kind, Value.
  void Assign(const TEditBoxHTMLAttributes& source);

private:
  // Not owned. The widget owns this object through its attributes_ member, so the pointer stays
  // valid for as long as the object is used through its widget, and a caller must not keep the
  // object longer than that.
  TEEditBoxSim* control_;
  // The text area's attributes start with the same name "T1", so a name alone does not tell two
  // new elements apart.
  QString id_, name_ = QStringLiteral("T1"), kind_ = QStringLiteral("normal"), source_, tabIndex_;
  bool disabled_ = false;
  std::unique_ptr<TEAnchors> anchors_;
  std::unique_ptr<TFormElementStyleAttributes> style_;
};

// Much like the text input's attributes, but Kind is fixed and there is no Assign, so copying from
// another text area has to go property by property.
class TMultiEditBoxHTMLAttributes : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString Id READ Id WRITE SetId)
  Q_PROPERTY(QString Name READ Name WRITE SetName)
  Q_PROPERTY(QString Value READ Value WRITE SetValue)
  Q_PROPERTY(QString Kind READ Kind)
  Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
  Q_PROPERTY(bool Disabled READ Disabled WRITE SetDisabled)
  Q_PROPERTY(QString Source READ Source WRITE SetSource)
  Q_PROPERTY(QString TabIndex READ TabIndex WRITE SetTabIndex)
  Q_PROPERTY(int Bgcolor READ Bgcolor WRITE SetBgcolor)
  Q_PROPERTY(QString Align READ Align WRITE SetAlign)
  Q_PROPERTY(QString Dock READ Dock WRITE SetDock)
  Q_PROPERTY(qx::TEAnchors* Anchors READ Anchors)

public:
  explicit TMultiEditBoxHTMLAttributes(TEMultiEditBoxSim* control);
  ~TMultiEditBoxHTMLAttributes() override;
  QString Id() const { return id_; }
  void SetId(const QString& v) { id_ = v; }
  QString Name() const { return name_; }
  void SetName(const QString& v) { name_ = v; }
  // The lines with CR LF breaks, read and written.
  QString Value() const;
  void SetValue(const QString& v);
  // A constant with no setter and no WRITE in the property: setting Kind by name through Qt's
  // property system fails and returns false.
  QString Kind() const { return QStringLiteral("textarea"); }
  bool ReadOnly() const;
  void SetReadOnly(bool v);
  bool Disabled() const { return disabled_; }
  // Writes the field and does not touch control_, so the widget gets no notice of the change from
  // here.
  void SetDisabled(bool v) { disabled_ = v; }
  QString Source() const { return source_; }
  void SetSource(const QString& v) { source_ = v; }
  QString TabIndex() const { return tabIndex_; }
  void SetTabIndex(const QString& v) { ApplyTabIndexText(v, tabIndex_); }
  TColor Bgcolor() const;
  void SetBgcolor(TColor v);
  QString Align() const;
  void SetAlign(const QString& v);
  QString Dock() const;
  void SetDock(const QString& v);
  TEAnchors* Anchors() const { return anchors_.get(); }
  TFormElementStyleAttributes* Style() const { return style_.get(); }

private:
  TEMultiEditBoxSim* control_;
  QString id_, name_ = QStringLiteral("T1"), source_, tabIndex_;
  bool disabled_ = false;
  std::unique_ptr<TEAnchors> anchors_;
  std::unique_ptr<TFormElementStyleAttributes> style_;
};

// Unlike the two classes above, this one has no Name, ReadOnly or Disabled, and it adds a title, a
// border colour, a size and the wrapping switches.
class TETextFieldHTMLAttributes : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString Id READ Id WRITE SetId)
  Q_PROPERTY(QString Title READ Title WRITE SetTitle)
  Q_PROPERTY(QString Value READ Value WRITE SetValue)
  Q_PROPERTY(int BgColor READ BgColor WRITE SetBgColor)
  Q_PROPERTY(QString Align READ Align WRITE SetAlign)
  Q_PROPERTY(QString VAlign READ VAlign WRITE SetVAlign)
  Q_PROPERTY(int BorderColor READ BorderColor WRITE SetBorderColor)
  Q_PROPERTY(uint Width READ Width WRITE SetWidth)
  Q_PROPERTY(uint Height READ Height WRITE SetHeight)
  Q_PROPERTY(bool Multiline READ Multiline WRITE SetMultiline)
  Q_PROPERTY(bool NoWrap READ NoWrap WRITE SetNoWrap)
  Q_PROPERTY(QString Dock READ Dock WRITE SetDock)
  Q_PROPERTY(qx::TEAnchors* Anchors READ Anchors)

public:
  explicit TETextFieldHTMLAttributes(TETextField* control);
  ~TETextFieldHTMLAttributes() override;
  QString Id() const { return id_; }
  void SetId(const QString& v) { id_ = v; }
  QString Title() const { return title_; }
  void SetTitle(const QString& v) { title_ = v; }
  QString Value() const;
  void SetValue(const QString& v);
  TColor BgColor() const;
  void SetBgColor(TColor v);
  QString Align() const;
  void SetAlign(const QString& v);
  QString VAlign() const { return valign_; }
  // As with the tab index, the helper decides what is stored; valign_ holds "baseline" to begin
  // with.
  void SetVAlign(const QString& v) { ApplyVAlignText(v, valign_); }
  TColor BorderColor() const;
  void SetBorderColor(TColor v);
  // Sizes are unsigned here, while SetBounds of the widget takes int. A negative int passed to
  // SetWidth turns into a huge number (-1 becomes 4294967295 with a 32-bit uint), so callers must
  // check the sign first.
  uint Width() const;
  void SetWidth(uint v);
  uint Height() const;
  void SetHeight(uint v);
  bool Multiline() const;
  void SetMultiline(bool v);
  // Not stored, but always the opposite of Multiline, so the two cannot disagree. SetNoWrap(true)
  // is SetMultiline(false); when a loader sets both properties, the one set last wins.
  bool NoWrap() const { return !Multiline(); }
  void SetNoWrap(bool v) { SetMultiline(!v); }
  QString Dock() const;
  void SetDock(const QString& v);
  TEAnchors* Anchors() const { return anchors_.get(); }

private:
  TETextField* control_;
  QString id_, title_, valign_ = QStringLiteral("baseline");
  std::unique_ptr<TEAnchors> anchors_;
};

// How an edit control cases what it shows: "ecNormal", "ecUpperCase" or
// "ecLowerCase" (any case; other texts are ignored).
enum class TEditCharCase { Normal, Upper, Lower };
QString CharCaseText(TEditCharCase value);
bool CharCaseFromText(const QString& text, TEditCharCase& value);
// The text comes in by const reference and the cased text is the result, so a caller has to put
// the result back into its widget.
QString ApplyCharCase(TEditCharCase value, const QString& text);

// The read-only accessors named in the property list are not declared here; they come from the
// base class. The visible height depends on the font, so LineBoxHeight, EditHeight and SetBounds
// have to be changed with each other in mind.
class TEEditBoxSim : public TECustomInput {
  Q_OBJECT
  Q_PROPERTY(QString Text READ FieldText WRITE SetFieldText)
  Q_PROPERTY(bool ReadOnly READ isReadOnly WRITE setReadOnly)
  Q_PROPERTY(QString CharCase READ CharCase WRITE SetCharCase)
  Q_PROPERTY(bool Ctl3D READ Ctl3D WRITE SetCtl3D)
  Q_PROPERTY(qx::TEditBoxHTMLAttributes* HTMLAttributes READ HTMLAttributes)

public:
  explicit TEEditBoxSim(QWidget* parent = nullptr);
  ~TEEditBoxSim() override;
  QString FieldText() const;
  void SetFieldText(const QString& v);
  bool Ctl3D() const { return ctl3D_; }
  // Keeps the flag and nothing more: no repaint or new layout is asked for here.
  void SetCtl3D(bool v) { ctl3D_ = v; }
  // The text is rebuilt from the stored enum, so the letter case used in the call to SetCharCase
  // is not kept.
  QString CharCase() const { return CharCaseText(charCase_); }
  void SetCharCase(const QString& v);
  TEditBoxHTMLAttributes* HTMLAttributes() const { return attributes_.get(); }
  // The line box height of the font.
  int LineBoxHeight() const;
  // The height of the visible field at the bottom of the line box.
  int EditHeight() const;
  void SetBounds(int left, int top, int width, int height) override;
  bool DrawsSunkenEdge() const override { return true; }
  bool ShowsFlatFrame() const override { return false; }

protected:
  // Qt reports a changed font through this event, and the line box height is a function of the
  // font.
  void changeEvent(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

private:
  void applyHeight();
  TEditCharCase charCase_ = TEditCharCase::Normal;
  bool ctl3D_ = true;
  bool inHeight_ = false;
  // Declared last and so destroyed first among these members: the other fields still exist while
  // the attribute object goes away.
  std::unique_ptr<TEditBoxHTMLAttributes> attributes_;
};

// Works like the single-line input, but its text goes in and out with CR LF breaks, whereas Qt's
// own plain text uses a bare LF. Code that compares or measures the text must know which form it
// holds.
class TEMultiEditBoxSim : public TECustomMultiInput {
  Q_OBJECT
  Q_PROPERTY(QString Lines READ Lines WRITE SetLines)
  Q_PROPERTY(bool ReadOnly READ isReadOnly WRITE setReadOnly)
  Q_PROPERTY(QString CharCase READ CharCase WRITE SetCharCase)
  Q_PROPERTY(qx::TMultiEditBoxHTMLAttributes* HTMLAttributes READ HTMLAttributes)

public:
  explicit TEMultiEditBoxSim(QWidget* parent = nullptr);
  ~TEMultiEditBoxSim() override;
  // The text with CR LF line breaks.
  QString Lines() const;
  void SetLines(const QString& v);
  // Alignment is not declared as a property of this class; it is a C++ accessor over a field that
  // starts as left-justified.
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment v);
  QString CharCase() const { return CharCaseText(charCase_); }
  void SetCharCase(const QString& v);
  TMultiEditBoxHTMLAttributes* HTMLAttributes() const { return attributes_.get(); }

protected:
  void keyPressEvent(QKeyEvent* e) override;
  // Qt passes pasted and dropped text through this hook. A rule for typed characters placed just
  // in keyPressEvent would miss text dropped with the mouse.
  void insertFromMimeData(const QMimeData* source) override;

private:
  TEditCharCase charCase_ = TEditCharCase::Normal;
  TAlignment alignment_ = taLeftJustify;
  std::unique_ptr<TMultiEditBoxHTMLAttributes> attributes_;
};

// One field with two possible editors: the single-line base, and a multi-line edit while
// word-wrapping. Code that reads or writes the text should use FieldText and SetFieldText instead
// of talking to one of the editors.
class TETextField : public TECustomInput {
  Q_OBJECT
  Q_PROPERTY(QString Text READ FieldText WRITE SetFieldText)
  Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
  Q_PROPERTY(int LeftIndent READ LeftIndent WRITE SetLeftIndent)
  Q_PROPERTY(int RightIndent READ RightIndent WRITE SetRightIndent)
  Q_PROPERTY(int MaxLength READ maxLength WRITE setMaxLength)
  Q_PROPERTY(qx::TETextFieldHTMLAttributes* HTMLAttributes READ HTMLAttributes)

public:
  explicit TETextField(QWidget* parent = nullptr);
  ~TETextField() override;
  // The text with CR LF line breaks (several lines only while word-wrapping).
  QString FieldText() const;
  void SetFieldText(const QString& v);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool v);
  // The multi-line edit shown while word-wrapping (nullptr otherwise).
  QPlainTextEdit* WrapEdit() const { return wrapEdit_; }
  TETextFieldHTMLAttributes* HTMLAttributes() const { return attributes_.get(); }
  int LineBoxHeight() const;
  void SetBounds(int left, int top, int width, int height) override;
  bool DrawsSunkenEdge() const override { return false; }

protected:
  void keyPressEvent(QKeyEvent* e) override;
  // Qt does not resize a child that has no layout along with its parent, which matters for the
  // multi-line edit shown over this field.
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;
  void showEvent(QShowEvent* e) override;

private:
  void applyHeight();
  bool wordWrap_ = false;
  bool inHeight_ = false;
  // A QPointer does not own the edit and turns null when the edit is destroyed. Ask WrapEdit()
  // again after a call to SetWordWrap instead of keeping the raw pointer.
  QPointer<QPlainTextEdit> wrapEdit_;
  std::unique_ptr<TETextFieldHTMLAttributes> attributes_;
};

// Declares nothing but a constructor, so what sets it apart from its base at run time is done
// there. SetWordWrap is inherited and can still change the wrapping later. Q_OBJECT gives it a
// class name of its own in the meta-object.
class TEHtmlField : public TETextField {
  Q_OBJECT

public:
  explicit TEHtmlField(QWidget* parent = nullptr);
};

}  // namespace qx
