/*
 * Declares a design-time control that keeps its picture and display flags in plain fields, plus a
 * tree of QObject holders that publishes those values as Qt properties. The control owns the root
 * holder, the root owns the anchors and the design holder, and the design holder owns the border
 * holder. Each holder declared here carries a raw pointer back to the one control. That makes the
 * control the shared state, and the holders must not outlive it.
 */
#pragma once
// The raw-HTML element. The designer does not render the HTML code; it shows
// a design picture instead: the picture chosen for the element (centred,
// stretched or tiled on the element's background colour) or the built-in
// icon of an HTML page. Small tiled pictures are pre-tiled into a cache of at
// least 50 x 50 pixels.

#include <QImage>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "elements/alertcontrols.h"
#include "elements/customcontrol.h"

namespace qx {

class TECustomHTMLControl;

class THTMLDesignAttrBorder : public QObject {
  Q_OBJECT
  Q_PROPERTY(int Color READ Color WRITE SetColor)
  Q_PROPERTY(int Width READ Width WRITE SetWidth)

public:
  // No QObject parent is passed, so lifetime rests on the unique_ptr in THTMLDesignAttributes and
  // not on Qt's parent-child deletion.
  explicit THTMLDesignAttrBorder(TECustomHTMLControl* control) : control_(control) {}
  TColor Color() const;
  void SetColor(TColor v);
  int Width() const;
  void SetWidth(int v);
  void Assign(const THTMLDesignAttrBorder& source);

private:
  // The only field here: colour and width have no storage in this holder.
  TECustomHTMLControl* control_;
};

class THTMLDesignAttributes : public QObject {
  Q_OBJECT
  Q_PROPERTY(int BgColor READ BgColor WRITE SetBgColor)
  Q_PROPERTY(qx::THTMLDesignAttrBorder* Border READ Border)
  Q_PROPERTY(QString Image READ Image WRITE SetImage)
  Q_PROPERTY(bool DisplayImage READ DisplayImage WRITE SetDisplayImage)
  Q_PROPERTY(bool Stretch READ Stretch WRITE SetStretch)
  Q_PROPERTY(bool Tile READ Tile WRITE SetTile)
  Q_PROPERTY(bool UseDefault READ UseDefault WRITE SetUseDefault)

public:
  explicit THTMLDesignAttributes(TECustomHTMLControl* control);
  ~THTMLDesignAttributes() override;
  TColor BgColor() const;
  void SetBgColor(TColor v);
  THTMLDesignAttrBorder* Border() const { return border_.get(); }
  QString Image() const { return image_; }
  void SetImage(const QString& v);
  bool DisplayImage() const;
  void SetDisplayImage(bool v);
  bool Stretch() const;
  void SetStretch(bool v);
  bool Tile() const;
  void SetTile(bool v);
  bool UseDefault() const;
  void SetUseDefault(bool v);
  // BgColor, Border, Image, DisplayImage, Stretch, Tile, UseDefault.
  void Assign(const THTMLDesignAttributes& source);

private:
  TECustomHTMLControl* control_;
  // The one property value stored in this holder. It is a string of its own, apart from the QImage
  // in the control's picture_, while the colour and the four flags have no field here.
  QString image_;
  std::unique_ptr<THTMLDesignAttrBorder> border_;
};

class THTMLControlHTMLAttributes : public QObject {
  Q_OBJECT
  Q_PROPERTY(qx::TEAnchors* Anchors READ Anchors)
  Q_PROPERTY(QString Dock READ Dock WRITE SetDock)
  Q_PROPERTY(qx::THTMLDesignAttributes* DesignProps READ DesignProps)

public:
  explicit THTMLControlHTMLAttributes(TECustomHTMLControl* control);
  ~THTMLControlHTMLAttributes() override;
  TEAnchors* Anchors() const { return anchors_.get(); }
  QString Dock() const;
  // "none" while the control may not align.
  void SetDock(const QString& v);
  THTMLDesignAttributes* DesignProps() const { return design_.get(); }
  // Anchors, Dock, DesignProps.
  void Assign(const THTMLControlHTMLAttributes& source);

private:
  TECustomHTMLControl* control_;
  std::unique_ptr<TEAnchors> anchors_;
  std::unique_ptr<THTMLDesignAttributes> design_;
};

class TECustomHTMLControl : public TECustomControl {
  Q_OBJECT

public:
  explicit TECustomHTMLControl(QWidget* parent = nullptr);
  ~TECustomHTMLControl() override;

  bool CanAlign() const { return canAlign_; }
  // Stores the flag and nothing more: no layout pass or repaint follows from this call.
  void SetCanAlign(bool v) { canAlign_ = v; }
  bool DisplayImage() const { return displayImage_; }
  void SetDisplayImage(bool v);
  bool UseDefaultImage() const { return useDefaultImage_; }
  void SetUseDefaultImage(bool v);
  bool Stretch() const { return stretch_; }
  void SetStretch(bool v);
  bool Tile() const { return tile_; }
  void SetTile(bool v);
  // Returns a reference to the member, so a caller that needs the image beyond the next SetPicture
  // should take a copy.
  const QImage& Picture() const { return picture_; }
  // Takes the picture (rebuilds the tile cache).
  void SetPicture(const QImage& image);
  // Null until a cache has been built. The control keeps ownership, so don't hold the pointer
  // across a call that rebuilds the cache.
  const QImage* TileCache() const { return tileCache_.get(); }
  THTMLControlHTMLAttributes* HTMLAttributes() const { return attributes_.get(); }
  void SetColor(TColor v) override;

  // The picture is not empty and at least 1 x 1.
  bool PictureUsable() const;

  // Either hook may be unset. Calling an empty std::function throws, so test it before the call.
  std::function<void(QWidget*)> OnMouseEnter, OnMouseLeave;

protected:
  void Paint(QPainter& painter) override;
  void paintEvent(QPaintEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void changeEvent(QEvent* e) override;

private:
  void rebuildTileCache();
  bool canAlign_ = true;
  bool displayImage_ = true;
  bool useDefaultImage_ = true;
  bool stretch_ = false;
  bool tile_ = false;
  QImage picture_;
  std::unique_ptr<QImage> tileCache_;
  bool buildingCache_ = false;
  bool painting_ = false;
  bool repaintPending_ = false;
  // Declared last and therefore destroyed first among the members, while the fields that the
  // holders reach through their back pointers still exist.
  std::unique_ptr<THTMLControlHTMLAttributes> attributes_;
};

// Adds no state or behaviour: it publishes the inherited accessors as Qt properties, so a new
// setting needs its field above and its Q_PROPERTY here.
class TEHTMLControl : public TECustomHTMLControl {
  Q_OBJECT
  Q_PROPERTY(bool CanAlign READ CanAlign WRITE SetCanAlign)
  Q_PROPERTY(bool DisplayImage READ DisplayImage WRITE SetDisplayImage)
  Q_PROPERTY(bool UseDefaultImage READ UseDefaultImage WRITE SetUseDefaultImage)
  Q_PROPERTY(bool Stretch READ Stretch WRITE SetStretch)
  Q_PROPERTY(bool Tile READ Tile WRITE SetTile)
  Q_PROPERTY(qx::THTMLControlHTMLAttributes* HTMLAttributes READ HTMLAttributes)

public:
  explicit TEHTMLControl(QWidget* parent = nullptr) : TECustomHTMLControl(parent) {}
};

}  // namespace qx
