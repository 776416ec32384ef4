#pragma once
// The form controls with a fixed look: push button, check box, radio button
// and label. Each paints itself like the browser's control, sizes itself
// from its font and caption and publishes the element's HTML attributes
// through the holder it owns. Radio buttons of one parent exclude each other.

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "elements/alertcontrols.h"
#include "elements/customcontrol.h"
#include "elements/formcontrolrules.h"
#include "elements/formstyle.h"

namespace qx {

class TEButtonSim;
class TECheckBoxSim;
class TERadioButtonSim;
class TELabelSim;

// The simulator states: the designer's, live editing, locked.
class TESimStates : public QObject {
  Q_OBJECT
public:
  enum TESimState { essDesign, essEdit, essLocked };
  Q_ENUM(TESimState)
  enum TELabelPos { lpLeft, lpRight };
  Q_ENUM(TELabelPos)
};
using TESimState = TESimStates::TESimState;
using TELabelPos = TESimStates::TELabelPos;
constexpr TESimState essDesign = TESimStates::essDesign;
constexpr TESimState essEdit = TESimStates::essEdit;
constexpr TESimState essLocked = TESimStates::essLocked;
constexpr TELabelPos lpLeft = TESimStates::lpLeft;
constexpr TELabelPos lpRight = TESimStates::lpRight;

// What the holders of the form controls share: Id, Name, Title, TabIndex,
// Dock and Anchors, and the style description.
class TFormControlHTMLAttributes : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString Id READ Id WRITE SetId)
  Q_PROPERTY(QString Name READ Name WRITE SetName)
  Q_PROPERTY(QString Title READ Title WRITE SetTitle)
  Q_PROPERTY(QString TabIndex READ TabIndex WRITE SetTabIndex)
  Q_PROPERTY(QString Dock READ Dock WRITE SetDock)
  Q_PROPERTY(qx::TEAnchors* Anchors READ Anchors)

public:
  TFormControlHTMLAttributes(QWidget* control, const QString& name);
  ~TFormControlHTMLAttributes() override;
  QWidget* Control() const { return control_; }

  QString Id() const { return id_; }
  void SetId(const QString& v) { id_ = v; }
  QString Name() const { return name_; }
  void SetName(const QString& v) { name_ = v; }
  QString Title() const { return title_; }
  void SetTitle(const QString& v) { title_ = v; }
  QString TabIndex() const { return tabIndex_; }
  void SetTabIndex(const QString& v) { ApplyTabIndexText(v, tabIndex_); }
  QString Dock() const { return DockWordOf(control_); }
  void SetDock(const QString& v) { SetDockWord(control_, v); }
  TEAnchors* Anchors() const { return anchors_.get(); }
  TFormElementStyleAttributes* Style() const { return style_.get(); }

private:
  QPointer<QWidget> control_;
  QString id_, name_, title_, tabIndex_;
  std::unique_ptr<TEAnchors> anchors_;
  std::unique_ptr<TFormElementStyleAttributes> style_;
};

class TButtonHTMLAttributes : public TFormControlHTMLAttributes {
  Q_OBJECT
  Q_PROPERTY(QString Value READ Value WRITE SetValue)
  Q_PROPERTY(QString Kind READ Kind WRITE SetKind)

public:
  explicit TButtonHTMLAttributes(TEButtonSim* control);
  QString Value() const;
  void SetValue(const QString& v);
  QString Kind() const { return kind_; }
  // "normal", "reset", "submit" (any case, trimmed); a caption still at the
  // old kind's default follows the new kind.
  void SetKind(const QString& v);

private:
  TEButtonSim* button_;
  QString kind_;
};

// The check box and radio button holders.
class TCheckHTMLAttributes : public TFormControlHTMLAttributes {
  Q_OBJECT
  Q_PROPERTY(QString Value READ Value WRITE SetValue)
  Q_PROPERTY(QString Kind READ Kind WRITE SetKind)
  Q_PROPERTY(QString Source READ Source WRITE SetSource)
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(qx::TESimStates::TELabelPos CaptionPos READ CaptionPos WRITE SetCaptionPos)
  Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
  Q_PROPERTY(bool Disabled READ Disabled WRITE SetDisabled)
  Q_PROPERTY(int BgColor READ BgColor WRITE SetBgColor)

public:
  TCheckHTMLAttributes(TECheckBoxSim* control, const QString& name, const QString& value, const QString& kind);
  QString Value() const { return value_; }
  void SetValue(const QString& v) { value_ = v; }
  QString Kind() const { return kind_; }
  // The kind is fixed: any text written keeps it.
  void SetKind(const QString&) {}
  QString Source() const { return source_; }
  void SetSource(const QString& v) { source_ = v; }
  QString Caption() const;
  void SetCaption(const QString& v);
  TELabelPos CaptionPos() const;
  void SetCaptionPos(TELabelPos v);
  bool Checked() const;
  void SetChecked(bool v);
  bool Disabled() const;
  void SetDisabled(bool v);
  TColor BgColor() const;
  void SetBgColor(TColor v);

private:
  TECheckBoxSim* check_;
  QString value_, kind_, source_;
};

class TCheckBoxHTMLAttributes : public TCheckHTMLAttributes {
  Q_OBJECT
public:
  explicit TCheckBoxHTMLAttributes(TECheckBoxSim* control);
};

class TRadioButtonHTMLAttributes : public TCheckHTMLAttributes {
  Q_OBJECT
public:
  explicit TRadioButtonHTMLAttributes(TERadioButtonSim* control);
};

class TLabelHTMLAttributes : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString Id READ Id)
  Q_PROPERTY(QString Name READ Name WRITE SetName)
  Q_PROPERTY(QString Title READ Title WRITE SetTitle)
  Q_PROPERTY(QString Value READ Value WRITE SetValue)

public:
  explicit TLabelHTMLAttributes(TELabelSim* control);
  ~TLabelHTMLAttributes() override;
  // The HTML Id of the control the label is for.
  QString Id() const;
  QString Name() const { return name_; }
  void SetName(const QString& v) { name_ = v; }
  QString Title() const { return title_; }
  void SetTitle(const QString& v) { title_ = v; }
  QString Value() const;
  void SetValue(const QString& v);
  TFormElementStyleAttributes* Style() const { return style_.get(); }

private:
  TELabelSim* label_;
  QString name_ = QStringLiteral("LB1"), title_;
  std::unique_ptr<TFormElementStyleAttributes> style_;
};

// What the four simulators share: caption, State and Selected, mouse events.
class TEFormControlSim : public TECustomControl {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(bool Selected READ Selected WRITE SetSelected)
  Q_PROPERTY(qx::TESimStates::TESimState State READ State WRITE SetState)
  Q_PROPERTY(bool Enabled READ isEnabled WRITE setEnabled)

public:
  QString Caption() const { return caption_; }
  virtual void SetCaption(const QString& v);
  bool Selected() const { return selected_; }
  // Only outside live editing.
  void SetSelected(bool v);
  TESimState State() const { return state_; }
  virtual void SetState(TESimState v);

  std::function<void(QWidget*)> OnMouseEnter, OnMouseLeave;

protected:
  TEFormControlSim(QWidget* parent, TESimState state);
  // Re-applies the current bounds so the sizing rule runs.
  void ReapplyBounds();
  // The line box height from the font's character height.
  int LineBoxHeight() const;
  void DrawSelectionHandles(QPainter& painter, const QRect& r);
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void changeEvent(QEvent* e) override;
  virtual void FontChanged();

  QString caption_;
  bool selected_ = false;
  TESimState state_;
};

class TEButtonSim : public TEFormControlSim {
  Q_OBJECT
  Q_PROPERTY(int FixWidth READ FixWidth WRITE SetFixWidth)
  Q_PROPERTY(int FixHeight READ FixHeight WRITE SetFixHeight)
  Q_PROPERTY(qx::TButtonHTMLAttributes* HTMLAttributes READ HTMLAttributes)

public:
  explicit TEButtonSim(QWidget* parent = nullptr);
  ~TEButtonSim() override;
  int FixWidth() const { return fixWidth_; }
  void SetFixWidth(int v);
  int FixHeight() const { return fixHeight_; }
  void SetFixHeight(int v);
  TButtonHTMLAttributes* HTMLAttributes() const { return attributes_.get(); }
  void SetCaption(const QString& v) override;
  void SetState(TESimState v) override;
  void SetBounds(int left, int top, int width, int height) override;

protected:
  void Paint(QPainter& painter) override;
  void mousePressEvent(QMouseEvent* e) override;

private:
  int fixWidth_ = -1;
  int fixHeight_ = -1;
  std::unique_ptr<TButtonHTMLAttributes> attributes_;
};

class TECheckBoxSim : public TEFormControlSim {
  Q_OBJECT
  Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
  Q_PROPERTY(qx::TCheckHTMLAttributes* HTMLAttributes READ HTMLAttributes)

public:
  explicit TECheckBoxSim(QWidget* parent = nullptr);
  ~TECheckBoxSim() override;
  bool Checked() const { return checked_; }
  virtual void SetChecked(bool v);
  TELabelPos CaptionPos() const { return captionPos_; }
  void SetCaptionPos(TELabelPos v);
  TCheckHTMLAttributes* HTMLAttributes() const { return attributes_.get(); }
  void SetState(TESimState v) override;
  void SetBounds(int left, int top, int width, int height) override;
  void ResetControl() override;
  bool Pressed() const { return pressed_; }

protected:
  TECheckBoxSim(QWidget* parent, bool radio);
  void Paint(QPainter& painter) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  // Radio buttons click only in live editing and never clear themselves.
  virtual void Clicked();
  // The offset of the box from a caption on the left.
  int CaptionOffset() const;
  int BoxShift() const;

  bool checked_ = false;
  bool pressed_ = false;
  bool pointerInside_ = false;
  TELabelPos captionPos_ = lpRight;
  std::unique_ptr<TCheckHTMLAttributes> attributes_;
};

class TERadioButtonSim : public TECheckBoxSim {
  Q_OBJECT

public:
  explicit TERadioButtonSim(QWidget* parent = nullptr);
  // Checking one clears the other radio buttons of the same parent.
  void SetChecked(bool v) override;
  void SetState(TESimState v) override { state_ = v; }

protected:
  void Paint(QPainter& painter) override;
  void Clicked() override;
};

class TELabelSim : public TEFormControlSim {
  Q_OBJECT
  Q_PROPERTY(QWidget* LabeledTo READ LabeledTo WRITE SetLabeledTo)
  Q_PROPERTY(qx::TLabelHTMLAttributes* HTMLAttributes READ HTMLAttributes)

public:
  explicit TELabelSim(QWidget* parent = nullptr);
  ~TELabelSim() override;
  QWidget* LabeledTo() const { return labeledTo_; }
  // Nil, or a button, check box, radio button, combo box, list box, edit box
  // or text area; any other control is ignored.
  void SetLabeledTo(QWidget* control);
  TLabelHTMLAttributes* HTMLAttributes() const { return attributes_.get(); }
  void SetState(TESimState v) override;
  void SetCaption(const QString& v) override {
    captionSet_ = true;
    TEFormControlSim::SetCaption(v);
  }
  // The size the label takes from its font and caption.
  QSize SizeByCaption() const;

protected:
  void Paint(QPainter& painter) override;
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

private:
  QPointer<QWidget> labeledTo_;
  bool captionSet_ = false;
  std::unique_ptr<TLabelHTMLAttributes> attributes_;
};

// The HTML Id that the holder of a form-control simulator stores; empty for other controls.
QString FormControlHtmlId(const QWidget* control);

}  // namespace qx
