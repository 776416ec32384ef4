#pragma once
// The in-house push button as the message dialog needs it: a caption, a modal
// result that closes its dialog, default and cancel roles, a flat style and
// the colours it takes while the mouse is over it or it has the focus.

#include <QColor>
#include <QPushButton>

namespace qx {

class TAmbrelButton : public QPushButton {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(int ModalResult READ ModalResult WRITE SetModalResult)
  Q_PROPERTY(bool Default READ Default WRITE SetDefault)
  Q_PROPERTY(bool Cancel READ Cancel WRITE SetCancel)
  Q_PROPERTY(bool Flat READ Flat WRITE SetFlat)
  Q_PROPERTY(QColor DefaultFrameColor READ DefaultFrameColor WRITE SetDefaultFrameColor)
  Q_PROPERTY(QColor MouseEnterColor READ MouseEnterColor WRITE SetMouseEnterColor)
  Q_PROPERTY(QColor FocusFontColor READ FocusFontColor WRITE SetFocusFontColor)
  Q_PROPERTY(QColor MouseEnterFontColor READ MouseEnterFontColor WRITE SetMouseEnterFontColor)

public:
  explicit TAmbrelButton(QWidget* parent = nullptr);

  QString Caption() const { return text(); }
  void SetCaption(const QString& v) { setText(v); }
  int ModalResult() const { return modalResult_; }
  void SetModalResult(int v) { modalResult_ = v; }
  bool Default() const { return isDefault(); }
  // Setting it clears Default on the other in-house buttons of the same parent.
  void SetDefault(bool v);
  bool Cancel() const { return cancel_; }
  void SetCancel(bool v) { cancel_ = v; }
  bool Flat() const { return isFlat(); }
  void SetFlat(bool v);
  QColor DefaultFrameColor() const { return defaultFrameColor_; }
  void SetDefaultFrameColor(const QColor& v);
  QColor MouseEnterColor() const { return mouseEnterColor_; }
  void SetMouseEnterColor(const QColor& v);
  QColor FocusFontColor() const { return focusFontColor_; }
  void SetFocusFontColor(const QColor& v);
  QColor MouseEnterFontColor() const { return mouseEnterFontColor_; }
  void SetMouseEnterFontColor(const QColor& v);

protected:
  void paintEvent(QPaintEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;

private:
  void closeModalForm();

  int modalResult_ = 0;
  bool cancel_ = false;
  QColor defaultFrameColor_;
  QColor mouseEnterColor_;
  QColor focusFontColor_;
  QColor mouseEnterFontColor_;
};

}  // namespace qx
