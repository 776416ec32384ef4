/*
 * Declares a form control that shows a picture and the property object through which HTML
 * attributes reach it. The control owns the object, and the object points back without owning the
 * control. Plain attributes such as id or title stay in the object as text, while the source is
 * also loaded into the control, and spacing, border and sizing flags are kept there. The control's
 * flags decide how the next resize or paint behaves.
 */
#pragma once
// The image element: the picture named by HTMLAttributes.Source (or a
// built-in placeholder when there is none), with the HTML attributes that
// change the layout (border, horizontal and vertical space) and an optional
// aspect-ratio lock while the user resizes it.

#include <QImage>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "elements/alertcontrols.h"
#include "elements/customcontrol.h"
#include "elements/formstyle.h"

namespace qx {

class TEImageSim;

// Created and destroyed by TEImageSim. Because control_ is a raw pointer, a caller must not use
// this object after the control is gone.
class TImageHTMLAttributes : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString Id READ Id WRITE SetId)
  Q_PROPERTY(QString Name READ Name WRITE SetName)
  Q_PROPERTY(QString Title READ Title WRITE SetTitle)
  Q_PROPERTY(QString Kind READ Kind WRITE SetKind)
  Q_PROPERTY(QString ClassID READ ClassID WRITE SetClassID)
  Q_PROPERTY(QString AlternateText READ AlternateText WRITE SetAlternateText)
  Q_PROPERTY(QString LongDescription READ LongDescription WRITE SetLongDescription)
  Q_PROPERTY(QString LowResSource READ LowResSource WRITE SetLowResSource)
  Q_PROPERTY(QString UseMap READ UseMap WRITE SetUseMap)
  Q_PROPERTY(QString Source READ Source WRITE SetSource)
  Q_PROPERTY(bool IsMap READ IsMap WRITE SetIsMap)
  Q_PROPERTY(qx::TEHyperLink* HyperLink READ HyperLink)
  Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
  Q_PROPERTY(bool KeepRatio READ KeepRatio WRITE SetKeepRatio)
  Q_PROPERTY(int Border READ Border WRITE SetBorder)
  Q_PROPERTY(uint HorizontalSpace READ HorizontalSpace WRITE SetHorizontalSpace)
  Q_PROPERTY(uint VerticalSpace READ VerticalSpace WRITE SetVerticalSpace)
  Q_PROPERTY(uint Width READ Width)
  Q_PROPERTY(uint Height READ Height)
  Q_PROPERTY(QString Dock READ Dock WRITE SetDock)
  Q_PROPERTY(qx::TEAnchors* Anchors READ Anchors)

public:
  explicit TImageHTMLAttributes(TEImageSim* control);
  ~TImageHTMLAttributes() override;

  QString Id() const { return id_; }
  void SetId(const QString& v) { id_ = v; }
  QString Name() const { return name_; }
  void SetName(const QString& v) { name_ = v; }
  QString Title() const { return title_; }
  void SetTitle(const QString& v) { title_ = v; }
  QString Kind() const { return kind_; }
  void SetKind(const QString& v) { kind_ = v; }
  QString ClassID() const { return classId_; }
  void SetClassID(const QString& v) { classId_ = v; }
  QString AlternateText() const { return alt_; }
  void SetAlternateText(const QString& v) { alt_ = v; }
  QString LongDescription() const { return longDesc_; }
  void SetLongDescription(const QString& v) { longDesc_ = v; }
  QString LowResSource() const { return lowRes_; }
  void SetLowResSource(const QString& v) { lowRes_ = v; }
  QString UseMap() const { return useMap_; }
  void SetUseMap(const QString& v) { useMap_ = v; }
  QString Source() const { return source_; }
  // Loads the picture file; an unreadable file puts the old source back and
  // raises EqxSafeException "Image format can not be recognized.".
  void SetSource(const QString& v);
  // Stores the text without loading (the reload command).
  void StoreSource(const QString& v) { source_ = v; }
  // Stored here and not passed to the control; the map marker follows TEImageSim's own HasMap
  // flag.
  bool IsMap() const { return isMap_; }
  void SetIsMap(bool v) { isMap_ = v; }
  TEHyperLink* HyperLink() const { return hyperLink_.get(); }
  bool AutoSize() const;
  void SetAutoSize(bool v);
  bool KeepRatio() const;
  void SetKeepRatio(bool v);
  int Border() const;
  void SetBorder(int v);
  uint HorizontalSpace() const;
  void SetHorizontalSpace(uint v);
  uint VerticalSpace() const;
  void SetVerticalSpace(uint v);
  uint Width() const;
  uint Height() const;
  QString Dock() const;
  void SetDock(const QString& v);
  TEAnchors* Anchors() const { return anchors_.get(); }
  // Has no Q_PROPERTY, so code that walks the meta-object properties does not see it.
  TFormElementStyleAttributes* Style() const { return style_.get(); }

private:
  // Not owned. SetSource and the forwarding accessors test it for null before use.
  TEImageSim* control_;
  QString id_, name_, title_, kind_, classId_, alt_, longDesc_, lowRes_, useMap_, source_;
  bool isMap_ = false;
  std::unique_ptr<TEHyperLink> hyperLink_;
  std::unique_ptr<TEAnchors> anchors_;
  std::unique_ptr<TFormElementStyleAttributes> style_;
};

class TEImageSim : public TECustomControl {
  Q_OBJECT
  Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
  Q_PROPERTY(int BorderColor READ BorderColor WRITE SetBorderColor)
  Q_PROPERTY(bool Empty3DFrame READ Empty3DFrame WRITE SetEmpty3DFrame)
  Q_PROPERTY(bool HasMap READ HasMap WRITE SetHasMap)
  Q_PROPERTY(qx::TImageHTMLAttributes* HTMLAttributes READ HTMLAttributes)

public:
  explicit TEImageSim(QWidget* parent = nullptr);
  ~TEImageSim() override;

  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  TColor BorderColor() const { return borderColor_; }
  void SetBorderColor(TColor v);
  bool Empty3DFrame() const { return empty3DFrame_; }
  void SetEmpty3DFrame(bool v);
  bool HasMap() const { return hasMap_; }
  void SetHasMap(bool v);
  TImageHTMLAttributes* HTMLAttributes() const { return attributes_.get(); }

  int HtmlBorder() const { return htmlBorder_; }
  void SetHtmlBorder(int v);
  int HorizontalSpace() const { return hspace_; }
  void SetHorizontalSpace(int v);
  int VerticalSpace() const { return vspace_; }
  void SetVerticalSpace(int v);
  bool KeepRatio() const { return keepRatio_; }
  // Takes effect at the next SetBounds; the current size is not corrected.
  void SetKeepRatio(bool v) { keepRatio_ = v; }
  bool Stretch() const { return stretch_; }
  // Sets the flag without a repaint, so the caller has to refresh the control.
  void SetStretch(bool v);
  // Set by the controller while it creates the simulator and copies the model's values.
  bool AutoSizeBlocked() const { return autoSizeBlock_; }
  // Lifting the block does not catch up on a fit that was held back; that takes a later SetPicture
  // or turning auto-size on anew.
  void SetAutoSizeBlocked(bool v) { autoSizeBlock_ = v; }

  const QImage& Picture() const { return picture_; }
  void SetPicture(const QImage& image);
  bool HasPicture() const { return !picture_.isNull() && picture_.width() > 0 && picture_.height() > 0; }

  // Without limit, or with auto-size already on, the 400-pixel caps do not apply and the control
  // may become as large as the picture.
  void FitToPicture(bool limit);
  // Does nothing without a picture, so a source whose file was missing is not tried again by this
  // call.
  void ReloadPicture();
  // The auto-size answer: may change the offered size.
  bool CanAutoSize(int& width, int& height) const;

  // Width and height may come out different from the request while keepRatio_ is on.
  void SetBounds(int left, int top, int width, int height) override;

  // Both may stay empty; the event handlers test them before the call and pass this control.
  std::function<void(QWidget*)> OnMouseEnter, OnMouseLeave;

protected:
  void Paint(QPainter& painter) override;
  void paintEvent(QPaintEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;

private:
  void applyAutoSize();
  bool autoSize_ = false;
  TColor borderColor_ = clWindowFrame;
  bool empty3DFrame_ = false;
  bool hasMap_ = false;
  // Pixels on each side, as with the two spaces below, so a change counts twice in the outer size.
  int htmlBorder_ = 0;
  int hspace_ = 0;
  int vspace_ = 0;
  // On by default, so code that sets both dimensions exactly has to switch it off for that call.
  bool keepRatio_ = true;
  bool stretch_ = true;
  bool autoSizeBlock_ = false;
  // True while paintEvent runs; SetPicture then skips update(), and a nested paintEvent sets
  // repaintRequested_ instead of drawing.
  bool painting_ = false;
  bool repaintRequested_ = false;
  QImage picture_;
  std::unique_ptr<TImageHTMLAttributes> attributes_;
};

}  // namespace qx
