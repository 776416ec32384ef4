#pragma once
// The design surface of a page window: the page itself, white (or the page
// colour) with an optional tiled background picture, a dotted grid and
// dash-dot-dot markers of the common screen sizes. It keeps the alert list
// of its direct element children, sizes itself to its content but never
// below the page's minimum size, and holds the page's HTML attributes and
// meta tags. Also the scroll box that hosts it and the painter of the eight
// selection handles.

#include <QFont>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "elements/elementfamily.h"

namespace qx {

class TBaseElement;
class TCustomDesignHolder;

class TEPageMetaTag {
public:
  std::string Name;
  std::string Value;
};

// The page's meta tags (HTTP or user).
class TEPageMetaTags : public QObject {
  Q_OBJECT

public:
  explicit TEPageMetaTags(TCustomDesignHolder* surface, QObject* owner = nullptr);
  int Count() const { return static_cast<int>(items_.size()); }
  TEPageMetaTag& Add();
  TEPageMetaTag& Item(int index) { return items_.at(static_cast<size_t>(index)); }
  void Clear() { items_.clear(); }
  // Its name, or the collection's default when the name is empty.
  std::string DisplayName(int index) const;
  void Assign(const TEPageMetaTags& source) { items_ = source.items_; }

private:
  TCustomDesignHolder* surface_;
  std::vector<TEPageMetaTag> items_;
};

class TPageHTMLAttributes : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString Id READ Id WRITE SetId)
  Q_PROPERTY(QString Name READ Name WRITE SetName)
  Q_PROPERTY(QString Title READ Title WRITE SetTitle)
  Q_PROPERTY(QString Background READ Background WRITE SetBackground)
  Q_PROPERTY(int BgColor READ BgColor WRITE SetBgColor)
  Q_PROPERTY(int TextColor READ TextColor WRITE SetTextColor)
  Q_PROPERTY(int LinkColor READ LinkColor WRITE SetLinkColor)
  Q_PROPERTY(int ActiveLinkColor READ ActiveLinkColor WRITE SetActiveLinkColor)
  Q_PROPERTY(int VisitedLinkColor READ VisitedLinkColor WRITE SetVisitedLinkColor)
  Q_PROPERTY(qx::TEPageMetaTags* HTTPMetaTags READ HTTPMetaTags)
  Q_PROPERTY(qx::TEPageMetaTags* UserMetaTags READ UserMetaTags)

public:
  explicit TPageHTMLAttributes(TCustomDesignHolder* surface);
  QString Id() const { return id_; }
  void SetId(const QString& v) { id_ = v; }
  QString Name() const { return name_; }
  void SetName(const QString& v) { name_ = v; }
  QString Title() const { return title_; }
  void SetTitle(const QString& v) { title_ = v; }
  QString Background() const { return background_; }
  // Loads an existing picture file; "Image format can not be recognized."
  // (EqxSafeException) for an unreadable one, the old value restored.
  void SetBackground(const QString& v);
  TColor BgColor() const;
  void SetBgColor(TColor v);
  TColor TextColor() const;
  void SetTextColor(TColor v);
  TColor LinkColor() const { return linkColor_; }
  void SetLinkColor(TColor v) { linkColor_ = v; }
  TColor ActiveLinkColor() const { return activeLinkColor_; }
  void SetActiveLinkColor(TColor v) { activeLinkColor_ = v; }
  TColor VisitedLinkColor() const { return visitedLinkColor_; }
  void SetVisitedLinkColor(TColor v) { visitedLinkColor_ = v; }
  TEPageMetaTags* HTTPMetaTags() const;
  TEPageMetaTags* UserMetaTags() const;

private:
  TCustomDesignHolder* surface_;
  QString id_, name_, title_, background_;
  TColor linkColor_ = 0x00FF0000;
  TColor activeLinkColor_ = 0x000000FF;
  TColor visitedLinkColor_ = 0x00800080;
};

class TCustomDesignHolder : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int Color READ GetColor WRITE SetColor)
  Q_PROPERTY(QFont Font READ font WRITE setFont)

public:
  explicit TCustomDesignHolder(QWidget* parent = nullptr);
  ~TCustomDesignHolder() override;

  // --- the form designer's design state of the page's controls ---
  bool DesignMode() const { return designMode_; }
  void SetDesignMode(bool on);

  // --- overlap check ---
  bool CheckOverlaps();
  bool IsAlertCheckRunning() const { return checking_; }
  void CheckOverlapsIf(bool flag) {
    if (flag) CheckOverlaps();
  }
  const QList<QPointer<QWidget>>& AlertList() const { return alertList_; }
  void RefreshAlerts();
  void BeginDesignUpdate();
  void EndDesignUpdate();
  bool IsUpdating() const { return designUpdating_ > 0; }
  int UpdateCounter() const { return updateCounter_; }
  bool IsLoading() const { return loading_; }
  void SetLoading(bool on) { loading_ = on; }
  bool IsDestroying() const { return destroying_; }
  bool SettingBounds() const { return settingBounds_; }

  // --- published values ---
  QString FileName() const { return fileName_; }
  void SetFileName(const QString& v);
  bool FixTopLeft() const { return fixTopLeft_; }
  void SetFixTopLeft(bool v);
  int GridX() const { return gridX_; }
  void SetGridX(int v);
  int GridY() const { return gridY_; }
  void SetGridY(int v);
  TColor GridColor() const { return gridColor_; }
  void SetGridColor(TColor v);
  bool ShowGrid() const { return showGrid_; }
  void SetShowGrid(bool v);
  TColor ResMarkersColor() const { return resMarkersColor_; }
  void SetResMarkersColor(TColor v);
  bool ShowResMarkers() const { return showResMarkers_; }
  void SetShowResMarkers(bool v);
  QFont MarkerFont() const { return markerFont_; }
  void SetMarkerFont(const QFont& f);
  int MinWidth() const { return minWidth_; }
  void SetMinWidth(int v);
  int MinHeight() const { return minHeight_; }
  void SetMinHeight(int v);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  bool Modified() const { return modified_; }
  void SetModified(bool v);
  TColor GetColor() const { return color_; }
  void SetColor(TColor v);

  TBaseElement* Page() const { return page_; }
  void SetPage(TBaseElement* page) { page_ = page; }

  // --- background ---
  void SetShowBackground(bool flag);
  bool ShowBackground() const { return showBackground_; }
  bool HasBackground() const { return hasBackground_; }
  void SetPicture(const QImage& image, bool transparentSinglePixel = false);
  const QImage* BackgroundTile() const { return backgroundTile_.get(); }
  const QImage& GridTile() const { return gridTile_; }
  // The multiplier of the grid tile for a step.
  static int GridTileMultiplier(int step);

  // The screen-size markers drawn for a client size, in order.
  static std::vector<QSize> MarkersFor(const QSize& client);

  void SetBounds(int left, int top, int width, int height);
  // The size changed: anchored children follow, aligned ones are laid out again.
  void ClientResized();

  // --- events ---
  std::function<void(TCustomDesignHolder*)> OnFileNameChange, OnGridChanged, OnModify, OnResize, OnScrollHorz,
      OnScrollVert, OnMouseEnter, OnMouseLeave;
  // After the surface sized itself to content: the change of client width and height.
  std::function<void(TCustomDesignHolder*, int dw, int dh)> OnAutoSize;
  // Asked before SetBounds changes the size: false keeps the size; may replace the width or height.
  std::function<bool(TCustomDesignHolder*, int& width, int& height)> OnCanResize;

  // Lays out the aligned children, then the overlap check and the alert refresh.
  void AlignControls();
  void DisableAlign() { alignDisabled_ = true; }
  void EnableAlign();

protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void changeEvent(QEvent* e) override;
  void childEvent(QChildEvent* e) override;
  bool event(QEvent* e) override;

  void BuildGridTile();
  void UpdateBackgroundTile();
  void AutoSizeToContent();

private:
  friend class TPageHTMLAttributes;
  bool designMode_ = false;
  QList<QPointer<QWidget>> alertList_;
  QImage gridTile_;
  QImage picture_;
  bool pictureTransparent1x1_ = false;
  std::unique_ptr<QImage> backgroundTile_;
  bool hasBackground_ = false;
  bool showBackground_ = false;
  bool rebuilding_ = false;
  QFont markerFont_;
  QString fileName_;
  bool fixTopLeft_ = false;
  int gridX_ = 8, gridY_ = 8;
  TColor gridColor_ = 0x00808080;
  bool showGrid_ = true;
  TColor resMarkersColor_ = 0x00808080;
  bool showResMarkers_ = true;
  int minWidth_ = 0, minHeight_ = 0;
  bool autoSize_ = false;
  bool modified_ = false;
  int updateCounter_ = 0;
  int designUpdating_ = 0;
  bool painting_ = false, repaintPending_ = false;
  bool checking_ = false;
  bool settingBounds_ = false;
  bool loading_ = false;
  bool destroying_ = false;
  bool alignDisabled_ = false;
  bool aligning_ = false;
  QSize lastTileSize_;
  TColor color_ = clBtnFace;
  TBaseElement* page_ = nullptr;
  QSize lastClientSize_;
};

class TDesignHolder : public TCustomDesignHolder {
  Q_OBJECT
  Q_PROPERTY(qx::TPageHTMLAttributes* HTMLAttributes READ HTMLAttributes)
  Q_PROPERTY(qx::TEPageMetaTags* HTTPMetaTags READ HTTPMetaTags)
  Q_PROPERTY(qx::TEPageMetaTags* UserMetaTags READ UserMetaTags)

public:
  explicit TDesignHolder(QWidget* parent = nullptr);
  ~TDesignHolder() override;
  TPageHTMLAttributes* HTMLAttributes() const { return attributes_.get(); }
  TEPageMetaTags* HTTPMetaTags() const { return httpMeta_.get(); }
  TEPageMetaTags* UserMetaTags() const { return userMeta_.get(); }

private:
  std::unique_ptr<TPageHTMLAttributes> attributes_;
  std::unique_ptr<TEPageMetaTags> httpMeta_, userMeta_;
};

// The design surface the widget lies on (itself included), or nullptr.
TCustomDesignHolder* FindDesignHolder(const QWidget* control);

// The scroll box of the page window.
class TDesignScrlBox : public QScrollArea {
  Q_OBJECT

public:
  explicit TDesignScrlBox(QWidget* parent = nullptr);
  bool Flat() const { return flat_; }
  void SetFlat(bool v);
  // Scroll ranges follow the content again.
  void Relayout();
  std::function<void(TDesignScrlBox*)> OnScrollHorz, OnScrollVert;

protected:
  void scrollContentsBy(int dx, int dy) override;
  // The wheel goes to the window's focused control first; the box scrolls
  // only when that control leaves the wheel alone.
  void wheelEvent(QWheelEvent* event) override;

private:
  bool flat_ = true;
  bool forwarding_ = false;
};

// Eight black 5 x 5 squares at the corners and side middles of Rect.
void PaintSelectionHandles(QPainter& painter, const QRect& rect);

}  // namespace qx
