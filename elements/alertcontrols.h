#pragma once
// The alert icon a container shows at its top-left corner while it is in
// alert, the 15 x 15 handle by which a covered container is grabbed in the
// form designer, and TEAnchors, the Anchors attribute of the attribute
// holders (four flags over the control's anchors). Icon and handle pass their
// mouse events on to the container.

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace qx {

class TEAlertControl : public QWidget {
  Q_OBJECT

public:
  explicit TEAlertControl(QWidget* container);
  // Every placement puts the icon at (0, 0), 14 x 14.
  void Place();
  // The csNoDesignVisible state: hidden while the container is designed.
  bool NoDesignVisible() const { return noDesignVisible_; }
  void SetNoDesignVisible(bool v) { noDesignVisible_ = v; }

protected:
  void paintEvent(QPaintEvent* e) override;
  bool event(QEvent* e) override;

private:
  bool noDesignVisible_ = true;
};

class TEHandleControl : public QWidget {
  Q_OBJECT

public:
  explicit TEHandleControl(QWidget* container);
  int Position() const { return position_; }
  // Stores the code and places the handle again when it changed.
  void SetPosition(int code);
  // 15 x 15 at the corner of the position code inside the parent's client area.
  void Place();
  bool NoDesignVisible() const { return noDesignVisible_; }
  void SetNoDesignVisible(bool v) { noDesignVisible_ = v; }

protected:
  void paintEvent(QPaintEvent* e) override;
  bool event(QEvent* e) override;

private:
  int position_ = 0;
  bool noDesignVisible_ = true;
};

// Sends a mouse event of Child to its parent at the same spot; true when the
// parent took it.
bool ForwardMouseToParent(QWidget* child, QEvent* e);

class TEAnchors : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool Left READ Left WRITE SetLeft)
  Q_PROPERTY(bool Top READ Top WRITE SetTop)
  Q_PROPERTY(bool Right READ Right WRITE SetRight)
  Q_PROPERTY(bool Bottom READ Bottom WRITE SetBottom)

public:
  explicit TEAnchors(QWidget* control, QObject* owner = nullptr);
  QWidget* Control() const { return control_; }
  bool Left() const;
  void SetLeft(bool v);
  bool Top() const;
  void SetTop(bool v);
  bool Right() const;
  void SetRight(bool v);
  bool Bottom() const;
  void SetBottom(bool v);
  // Takes the other's control's anchors as a whole (left and top without a control).
  void Assign(const TEAnchors& source);

private:
  bool get(int bit) const;
  void set(int bit, bool on);
  QPointer<QWidget> control_;
};

}  // namespace qx
