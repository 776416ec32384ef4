/*
 * Declares an action control and the object through which its attributes are read and written,
 * several of them as words. The two are tied together: the control owns the holder, and the holder
 * points back to the control and forwards alignment, colour, dock, kind, value and source to it.
 * Id, name and the anchors object stay in the holder. The panel class next to them adds no state
 * and publishes what its base already has.
 */
#pragma once
// The plain panel element (TEBandSim), a container with nothing of its own,
// and the action element (TEAction): a push button, a picture or one line of
// text by its Kind, with the attribute holder TActionHTMLAttributes.

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

#include "elements/alertcontrols.h"
#include "elements/custompanel.h"
#include "elements/formcontrolrules.h"

namespace qx {

class TEBandSim : public TECustomPanel {
  Q_OBJECT
  Q_PROPERTY(qx::TEPanelHTMLAttributes* HTMLAttributes READ HTMLAttributes)
  Q_PROPERTY(int MinHeight READ MinHeight WRITE SetMinHeight)
  Q_PROPERTY(int MinWidth READ MinWidth WRITE SetMinWidth)
  Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)

public:
  explicit TEBandSim(QWidget* parent = nullptr);
  TEPanelHTMLAttributes* HTMLAttributes() const { return PanelAttributes(); }

protected:
  void resizeEvent(QResizeEvent* e) override;
};

class TEAction;

class TActionHTMLAttributes : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString Align READ Align WRITE SetAlign)
  Q_PROPERTY(qx::TEAnchors* Anchors READ Anchors)
  Q_PROPERTY(int Bgcolor READ Bgcolor WRITE SetBgcolor)
  Q_PROPERTY(QString Dock READ Dock WRITE SetDock)
  Q_PROPERTY(QString Kind READ Kind WRITE SetKind)
  Q_PROPERTY(QString Value READ Value WRITE SetValue)
  Q_PROPERTY(QString Source READ Source WRITE SetSource)
  Q_PROPERTY(QString Id READ Id WRITE SetId)
  Q_PROPERTY(QString Name READ Name WRITE SetName)

public:
  explicit TActionHTMLAttributes(TEAction* control);
  ~TActionHTMLAttributes() override;
  TEAction* Control() const { return control_; }

  QString Align() const;
  void SetAlign(const QString& v);
  TEAnchors* Anchors() const { return anchors_.get(); }
  void SetAnchors(const TEAnchors& v) { anchors_->Assign(v); }
  TColor Bgcolor() const;
  void SetBgcolor(TColor v);
  QString Dock() const;
  void SetDock(const QString& v);
  QString Kind() const;
  void SetKind(const QString& v);
  QString Value() const;
  void SetValue(const QString& v);
  QString Source() const;
  void SetSource(const QString& v);
  QString Id() const { return id_; }
  void SetId(const QString& v) { id_ = v; }
  QString Name() const { return name_; }
  void SetName(const QString& v) { name_ = v; }

  // Copies Id, Name and the anchors; the control-backed values stay with their control.
  void Assign(const TActionHTMLAttributes& source);

private:
  // Not owned. The control must outlive the holder, which its destructor ensures by releasing the
  // holder first.
  TEAction* control_;
  QString id_, name_;
  // The anchors object also has the control as QObject parent. Deleting it through this pointer
  // takes it off the parent's child list, so Qt does not delete it a second time.
  std::unique_ptr<TEAnchors> anchors_;
};

class TEAction : public TECustomControl {
  Q_OBJECT
  Q_PROPERTY(TEActionType ActionType READ ActionType WRITE SetActionType)
  Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(qx::TActionHTMLAttributes* HTMLAttributes READ HTMLAttributes)
  Q_PROPERTY(bool Selected READ Selected WRITE SetSelected)
  Q_PROPERTY(QString Source READ Source WRITE SetSource)

public:
  enum TEActionType { tatButton, tatImage, tatText };
  Q_ENUM(TEActionType)

  explicit TEAction(QWidget* parent = nullptr);
  ~TEAction() override;

  TEActionType ActionType() const { return actionType_; }
  void SetActionType(TEActionType value);
  QString Source() const { return source_; }
  // Loads an existing file (a failed load keeps the former picture and raises);
  // a missing file empties the picture.
  void SetSource(const QString& fileName);
  void ReloadPicture();
  // Gives the control the picture's size once and restores the automatic-size setting; limit caps
  // either side at 400 if that setting was off.
  void FitToPicture(bool limit);
  const QImage& Picture() const { return picture_; }
  // Does not change Source(), so a picture set directly has no link to the file name.
  void SetPicture(const QImage& image);

  bool Selected() const { return selected_; }
  void SetSelected(bool value);
  // 0 left, 1 right, 2 centre.
  int TextAlignment() const { return textAlignment_; }
  void SetTextAlignment(int value);
  QString Caption() const { return caption_; }
  void SetCaption(const QString& value);
  bool AutoSize() const { return autoSize_; }
  // Switching off leaves the size as it stands; switching on fits an image control at once.
  void SetAutoSize(bool value);

  // Paint draws this text, so an override changes what is shown without touching Caption().
  virtual QString GetDisplayText() const { return caption_; }
  // May change the offered size to the picture's.
  bool CanAutoSize(int& width, int& height) const;

  TActionHTMLAttributes* HTMLAttributes() const { return attributes_.get(); }

  void SetShowFlat(bool value) override;
  void SetBounds(int left, int top, int width, int height) override;
  void SetBorderWidth(int value) override;

  // The requested flat look, applied to the picture and text kinds.
  bool RequestedFlat() const { return requestedFlat_; }

  // Called after the base class has handled the event; an empty one is skipped.
  std::function<void(QWidget*)> OnMouseEnter, OnMouseLeave;

protected:
  void Paint(QPainter& painter) override;
  void paintEvent(QPaintEvent* e) override;
  void changeEvent(QEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

private:
  int buttonHeight() const;
  int textHeight(int given) const;
  void reapplyBounds();
  void applyAutoSize();

  TEActionType actionType_ = tatButton;
  QString source_;
  QString caption_;
  QImage picture_;
  int textAlignment_ = 0;
  // What was asked for, which can differ from the effective look while the kind is button.
  bool requestedFlat_ = false;
  bool selected_ = false;
  bool autoSize_ = false;
  // True from start to end of a paint event; SetPicture and nested paint events check it.
  bool painting_ = false;
  // Set by a paint event that arrived during another, and cleared when the outer one asks for the
  // update().
  bool repaintRequested_ = false;
  bool leftPressed_ = false;
  std::unique_ptr<TActionHTMLAttributes> attributes_;
};

}  // namespace qx
