#pragma once
// A small button-like field that shows a colour swatch and, optionally, a
// caption naming the colour. It opens nothing itself: its users open their
// colour drop-down from OnMouseDown and write the choice back into
// SelectedColor. An automatic colour can carry a caption of its own.

#include <QString>
#include <functional>

#include "uikit/mac/maccollection.h"

namespace qx {

enum TmacCSelectorStyle { mcssButton, mcssCombo, mcssMac, mcssOffice2kCombo, mcssPopupButton };

// The name of one of the class library's 41 named colours without its "cl"
// (the 16 basic colours and the system colours clScrollBar to clInfoBk);
// empty for any other value.
QString NamedColorCaption(TColor color);

class TmacColorSelector : public TmacCustomControl {
  Q_OBJECT

public:
  explicit TmacColorSelector(QWidget* parent = nullptr);

  TmacNotifyEvent<TmacColorSelector> OnChange;
  // Lets the owner replace the computed caption.
  std::function<void(TmacColorSelector* sender, QString& caption)> OnGetCaption;
  TmacMouseEvent<TmacColorSelector> OnMouseDown, OnMouseUp;

  TColor SelectedColor() const { return selectedColor_; }
  void SetSelectedColor(TColor v);
  bool ShowCaption() const { return showCaption_; }
  void SetShowCaption(bool v);
  bool ShowFocus() const { return showFocus_; }
  void SetShowFocus(bool v);
  TmacCSelectorStyle Style() const { return style_; }
  void SetStyle(TmacCSelectorStyle v);

  // While it is selected, SelectedColor follows it.
  TColor AutomaticColor() const { return automaticColor_; }
  void SetAutomaticColor(TColor v);
  // Empty reads as "( Auto )".
  QString AutomaticCaption() const;
  void SetAutomaticCaption(const QString& v) { automaticCaption_ = v; }
  bool UseAutomaticColor() const { return useAutomaticColor_; }
  void SetUseAutomaticColor(bool v);
  bool ShowAutomaticCaption() const { return showAutomaticCaption_; }
  void SetShowAutomaticCaption(bool v);
  // The swatch colour while SelectedColor is clNone.
  TColor NoneColor() const { return noneColor_; }
  void SetNoneColor(TColor v);

  // The computed caption; initially "Black".
  const QString& ColorCaption() const { return colorCaption_; }
  // The automatic colour is the selected one.
  bool AutomaticSelected() const { return useAutomaticColor_ && selectedColor_ == automaticColor_; }
  // The colour of the swatch.
  TColor DisplayColor() const { return selectedColor_ == clNone ? noneColor_ : selectedColor_; }
  // The left button went down on the control and the pointer is over it.
  bool IsPressed() const { return leftPressed_ && Hot(); }

  virtual QString GetAutomaticCaption() const;
  // The caption that is painted; empty for none.
  virtual QString GetPaintCaption() const;

protected:
  virtual void PaintButton(QPainter& canvas);
  virtual void PaintCombo(QPainter& canvas);
  virtual void PaintMac(QPainter& canvas);
  virtual void PaintOffice2kCombo(QPainter& canvas);
  virtual void PaintPopupButton(QPainter& canvas);
  virtual void DoChange();
  virtual void UpdateCaption();

  void Paint(QPainter& canvas) override;
  void MouseCaptureDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseCaptureUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void CancelCapture() override;

private:
  // Fills and frames the swatch; limited to 32 pixels while a caption shows.
  TmacRect paintSwatch(QPainter& canvas, TmacRect swatch, TColor outer, TColor inner, bool limit);
  void paintCaption(QPainter& canvas, const TmacRect& rect);
  void paintFocus(QPainter& canvas, TmacRect rect);

  TColor selectedColor_ = 0x000000;
  bool showCaption_ = false, showFocus_ = false;
  TmacCSelectorStyle style_ = mcssCombo;
  TColor automaticColor_ = clNone;
  QString automaticCaption_ = QStringLiteral("( Auto )");
  bool useAutomaticColor_ = false, showAutomaticCaption_ = false;
  TColor noneColor_ = clWindow;
  QString colorCaption_ = QStringLiteral("Black");
  bool leftPressed_ = false;
};

}  // namespace qx
