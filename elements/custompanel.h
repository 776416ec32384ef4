#pragma once
// TECustomPanel: the base of the container elements (panel, form, repeat
// panel, condition tab). Adds to TECustomControl a tiled background picture,
// the roll-up state (a 2-pixel bar), minimum sizes, growth to fit the
// children, the alert icon and the corner handle. TEPanelHTMLAttributes is
// the attribute holder the containers publish as HTMLAttributes.

#include <QImage>
#include <QObject>
#include <QString>
#include <memory>

#include "elements/alertcontrols.h"
#include "elements/customcontrol.h"

namespace qx {

class TECustomPanel;

class TEPanelHTMLAttributes : public QObject {
  Q_OBJECT
  Q_PROPERTY(qx::TEAnchors* Anchors READ Anchors)
  Q_PROPERTY(QString Dock READ Dock WRITE SetDock)
  Q_PROPERTY(QString BackGround READ BackGround WRITE SetBackGround)
  Q_PROPERTY(int BgColor READ BgColor WRITE SetBgColor)
  Q_PROPERTY(int BorderColor READ BorderColor WRITE SetBorderColor)
  Q_PROPERTY(int BorderWidth READ BorderWidth WRITE SetBorderWidth)
  Q_PROPERTY(int Height READ Height WRITE SetHeight)
  Q_PROPERTY(QString Id READ Id WRITE SetId)
  Q_PROPERTY(int Width READ Width WRITE SetWidth)
  Q_PROPERTY(bool Rollup READ Rollup WRITE SetRollup)
  Q_PROPERTY(int UnrolledHeight READ UnrolledHeight WRITE SetUnrolledHeight)
  Q_PROPERTY(QString HandlePos READ HandlePos WRITE SetHandlePos)

public:
  explicit TEPanelHTMLAttributes(TECustomPanel* panel);
  ~TEPanelHTMLAttributes() override;
  TECustomPanel* Panel() const { return panel_; }

  TEAnchors* Anchors() const { return anchors_.get(); }
  void SetAnchors(const TEAnchors& v) { anchors_->Assign(v); }
  QString Dock() const;
  void SetDock(const QString& v);
  QString BackGround() const { return background_; }
  // Loads the picture of an existing file; raises EqxSafeException "Image
  // format can not be recognized." when it cannot be read (the old name stays).
  void SetBackGround(const QString& v);
  TColor BgColor() const;
  void SetBgColor(TColor v);
  TColor BorderColor() const;
  void SetBorderColor(TColor v);
  int BorderWidth() const;
  void SetBorderWidth(int v);
  int Height() const;
  void SetHeight(int v);
  QString Id() const { return id_; }
  void SetId(const QString& v) { id_ = v; }
  int Width() const;
  void SetWidth(int v);
  bool Rollup() const;
  void SetRollup(bool v);
  int UnrolledHeight() const;
  void SetUnrolledHeight(int v);
  QString HandlePos() const;
  void SetHandlePos(const QString& v);

  // UnrolledHeight, Rollup, Height, Width, Anchors, Dock, BackGround, BgColor,
  // BorderColor, BorderWidth, Id.
  void Assign(const TEPanelHTMLAttributes& source);

private:
  TECustomPanel* panel_;
  QString background_, id_;
  std::unique_ptr<TEAnchors> anchors_;
};

class TECustomPanel : public TECustomControl {
  Q_OBJECT

public:
  explicit TECustomPanel(QWidget* parent = nullptr);
  ~TECustomPanel() override;

  TEPanelHTMLAttributes* PanelAttributes() const { return attributes_.get(); }

  bool Dockable() const { return dockable_; }
  void SetDockable(bool v) { dockable_ = v; }

  bool RolledUp() const { return rolledUp_; }
  void SetRollup(bool value);
  int UnrolledHeight() const { return unrolledHeight_; }
  void SetUnrolledHeightValue(int v) { unrolledHeight_ = v < 0 ? 0 : v; }
  bool Rolling() const { return rolling_; }

  int MinHeight() const { return minHeight_; }
  void SetMinHeight(int v);
  int MinWidth() const { return minWidth_; }
  void SetMinWidth(int v);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);

  // The background picture; a change rebuilds the tile.
  const QImage& Picture() const { return picture_; }
  void SetPicture(const QImage& image, bool transparentSinglePixel = false);
  bool HasBackground() const { return hasBackground_; }
  const QImage* TileBitmap() const { return tile_.get(); }
  void UpdateBackground();

  TEAlertControl* AlertIcon() const { return alertIcon_; }
  TEHandleControl* HandleControl() const { return handle_; }

  // --- overrides ---
  void SetBounds(int left, int top, int width, int height) override;
  void AlignControls() override;
  void AdjustSize() override;
  bool CanResize(int& width, int& height) override;
  void SetHandlePos(int code) override;
  void GetBorderFill(TColor& color, Qt::BrushStyle& style) const override;
  bool CheckOverlaps() override;
  void AlertChanged() override;
  void UpdateAlertIcon(bool recreate) override;
  void UpdateHandleControl(bool hide) override;
  QRect ClientRect() const override;
  QPoint ClientOrigin() const override;
  void SetColor(TColor v) override;

protected:
  void Paint(QPainter& painter) override;
  void PaintBackground(QPainter& painter);
  void changeEvent(QEvent* e) override;
  void childEvent(QChildEvent* e) override;

private:
  std::unique_ptr<TEPanelHTMLAttributes> attributes_;
  bool dockable_ = true;
  QImage picture_;
  bool pictureTransparent1x1_ = false;
  bool hasBackground_ = false;
  std::unique_ptr<QImage> tile_;
  bool rebuilding_ = false;
  int unrolledHeight_ = 0;
  bool rolling_ = false;
  bool rolledUp_ = false;
  int minHeight_ = 1;
  int minWidth_ = 1;
  bool autoSize_ = false;
  bool painting_ = false;
  bool repaintRequested_ = false;
  TEAlertControl* alertIcon_ = nullptr;
  TEHandleControl* handle_ = nullptr;
};

}  // namespace qx
