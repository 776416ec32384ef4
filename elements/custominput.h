#pragma once
// The two text-input families: TECustomInput (a single-line edit; base of the
// edit box and the text elements) and TECustomMultiInput (a plain-text memo;
// base of the text area). Both keep the element feature set of
// TElementFamily on real edit widgets so that text can be typed in the page
// window, draw the element frame over their border (a sunken 3D edge while
// the flat look is off) and normalise line breaks to CR LF.

#include <QLineEdit>
#include <QPlainTextEdit>
#include <string>

#include "elements/elementfamily.h"
#include "uikit/controltypes.h"

namespace qx {

// Every lone CR or LF becomes CR LF.
std::string NormalizeLineBreaks(const std::string& text);

// The alert, flat and border rules both inputs follow.
struct TInputFrameRules;

class TECustomInput : public QLineEdit, public TElementFamily {
  Q_OBJECT
  Q_PROPERTY(qx::TEBorderProperties* Border READ Border)
  Q_PROPERTY(qx::TEBoundsProperties* BoundsProps READ BoundsProps)
  Q_PROPERTY(qx::TEGroupProperties* Group READ Group)
  Q_PROPERTY(int Color READ GetColor WRITE SetColor)
  Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)
  Q_PROPERTY(QFont Font READ font WRITE setFont)

public:
  explicit TECustomInput(QWidget* parent = nullptr);
  ~TECustomInput() override;

  // --- family ---
  void SetAlert(bool value) override;
  void SetCanAlert(bool value) override;
  void SetShowFlat(bool value) override;
  void SetBorderWidth(int value) override;
  void RedrawFrame() override { PaintBorderFrame(); }
  bool UpdateListedState() override;
  void SetBounds(int left, int top, int width, int height) override;
  void EndDesignUpdate() override;
  // Only the not-selectable flag makes an input transparent to the mouse.
  void DesignStateChanged() override {
    setAttribute(Qt::WA_TransparentForMouseEvents, (f_.DesignFlags & dfNotSelectable) != 0);
  }
  TColor GetColor() const override { return color_; }
  void SetColor(TColor v) override;
  bool ParentColor() const { return parentColor_; }
  void SetParentColor(bool v);

  // --- text ---
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment v);
  int LeftIndent() const { return leftIndent_; }
  void SetLeftIndent(int v);
  int RightIndent() const { return rightIndent_; }
  void SetRightIndent(int v);
  // The edit window's margins (left, right) by the alignment table.
  QPair<int, int> EditMargins() const;
  std::string Text() const;
  void SetText(const std::string& text);
  TColor ParentBackColor() const { return parentBackColor_; }

  // --- hooks for the text elements ---
  virtual void PaintBorderDecoration(QPainter& /*painter*/, int /*part*/) {}
  virtual void PaintBorderDecoration2(QPainter& /*painter*/, int /*part*/) {}
  virtual bool HasBorderDecoration() const { return false; }
  virtual int BorderQuery() const { return 0; }
  virtual bool SkipsBorderFill() const { return false; }
  virtual void SetParentBackColor(TColor c) { parentBackColor_ = c; }
  virtual void FlatChanged() {}
  virtual QRect FrameRect(const QRect& r) const { return r; }
  virtual bool DrawsSunkenEdge() const { return !f_.Flat; }
  virtual bool ShowsFlatFrame() const { return true; }
  virtual int AdjustResizeHeight(int height) const { return height; }
  // The layout refresh step.
  virtual void RefreshLayout() {}
  virtual bool CanResize(int& width, int& height);

  // Repaints the frame over the widget.
  void PaintBorderFrame() { update(); }

protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void changeEvent(QEvent* e) override;
  bool event(QEvent* e) override;
  // The frame drawn over the painted edit.
  virtual void DrawBorderFrame(QPainter& painter);

private:
  friend struct TInputFrameRules;
  void updateMargins();
  void updateTransparency();
  TColor color_ = clWhite;
  bool parentColor_ = false;
  TAlignment alignment_ = taLeftJustify;
  int leftIndent_ = 0;
  int rightIndent_ = 0;
  TColor parentBackColor_ = clWhite;
  bool normalizing_ = false;
};

class TECustomMultiInput : public QPlainTextEdit, public TElementFamily {
  Q_OBJECT
  Q_PROPERTY(qx::TEBorderProperties* Border READ Border)
  Q_PROPERTY(qx::TEBoundsProperties* BoundsProps READ BoundsProps)
  Q_PROPERTY(qx::TEGroupProperties* Group READ Group)
  Q_PROPERTY(int Color READ GetColor WRITE SetColor)
  Q_PROPERTY(QFont Font READ font WRITE setFont)

public:
  explicit TECustomMultiInput(QWidget* parent = nullptr);
  ~TECustomMultiInput() override;

  void SetAlert(bool value) override;
  void SetCanAlert(bool value) override;
  void SetShowFlat(bool value) override;
  void SetBorderWidth(int value) override;
  void RedrawFrame() override { PaintBorderFrame(); }
  bool UpdateListedState() override;
  void SetBounds(int left, int top, int width, int height) override;
  void EndDesignUpdate() override;
  void DesignStateChanged() override {
    setAttribute(Qt::WA_TransparentForMouseEvents, (f_.DesignFlags & dfNotSelectable) != 0);
  }
  TColor GetColor() const override { return color_; }
  // Recolours the edit; outside design mode the selection and caret survive.
  void SetColor(TColor v) override;

  // Text with CR LF line breaks.
  std::string Text() const;
  void SetText(const std::string& text);

  virtual void FlatChanged() {}
  virtual void RefreshLayout() {}
  virtual bool CanResize(int& width, int& height);
  void PaintBorderFrame() { update(); }

protected:
  bool event(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  virtual void DrawBorderFrame(QPainter& painter);

private:
  friend struct TInputFrameRules;
  void updateMargins();
  void applyColor();
  TColor color_ = clWhite;
};

}  // namespace qx
