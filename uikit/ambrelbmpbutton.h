#pragma once
// The in-house push button with a picture per state, drawn off-screen and
// copied to the window in one step. It shares the roles, keys and default rule
// of TAmbrelButton, but answers its mnemonic also without Alt and keeps its own
// kind apart: it clears Default only on its own kind and on standard buttons.

#include <QImage>
#include <QPixmap>
#include <memory>

#include "foundation/gui/ambrelbutton.h"

namespace qx {

class TAmbrelBmpButton;

// The four pictures of a bitmap button. Assigning one copies the picture.
class TAmbrelBmpButtonBitmaps {
public:
  explicit TAmbrelBmpButtonBitmaps(TAmbrelBmpButton* button) : button_(button) {}

  const QImage& Bitmap() const { return bitmap_; }
  void SetBitmap(const QImage& v) { assign(bitmap_, v); }
  const QImage& DefaultBmp() const { return defaultBmp_; }
  void SetDefaultBmp(const QImage& v) { assign(defaultBmp_, v); }
  const QImage& DisabledBmp() const { return disabledBmp_; }
  void SetDisabledBmp(const QImage& v) { assign(disabledBmp_, v); }
  const QImage& FocusedBmp() const { return focusedBmp_; }
  void SetFocusedBmp(const QImage& v) { assign(focusedBmp_, v); }
  // Draw the chosen picture without the colour of its bottom-left pixel.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool v);

private:
  void assign(QImage& held, const QImage& v);

  TAmbrelBmpButton* button_;  // the owner
  QImage bitmap_, defaultBmp_, disabledBmp_, focusedBmp_;
  bool transparent_ = true;
};

class TAmbrelBmpButton : public TAmbrelCustomButton {
  Q_OBJECT

public:
  explicit TAmbrelBmpButton(QWidget* parent = nullptr);
  ~TAmbrelBmpButton() override;

  TAmbrelBmpButtonBitmaps& Bitmaps() { return *bitmaps_; }
  const TAmbrelBmpButtonBitmaps& Bitmaps() const { return *bitmaps_; }
  bool UseBitmaps() const { return useBitmaps_; }
  void SetUseBitmaps(bool v);
  TColor FocusRectColor() const { return focusRectColor_; }
  void SetFocusRectColor(TColor v);

  // The picture the current state shows (first match: disabled, focused,
  // default, else Bitmap); null while UseBitmaps is off.
  const QImage* ShownBitmap() const;
  bool DialogChar(const QString& typed) override;
  void DrawButton(QPainter& p) override;

protected:
  void ResetSiblingDefaults() override;
  bool YieldsDefaultTo(const QWidget* focused) const override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

private:
  void drawContent(QPainter& p);

  std::unique_ptr<TAmbrelBmpButtonBitmaps> bitmaps_;
  bool useBitmaps_ = false;
  TColor focusRectColor_ = clHighlight;
  QPixmap offscreen_;
};

}  // namespace qx
