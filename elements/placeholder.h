#pragma once
// The placeholder elements: scripts, XSL code, XSL templates, style sheets
// (and the dummy control) have no look of their own in the browser, so the
// design surface shows each as a small fixed-size white box with the icon of
// its kind and, when wanted, a colour swatch at its left edge. The five
// members differ only in their icon, their holder class and whether the flat
// look may be switched on; TECustomPlaceholderControl holds the behaviour.

#include <QObject>
#include <QString>
#include <memory>

#include "elements/alertcontrols.h"
#include "elements/customcontrol.h"

namespace qx {

class TECustomPlaceholderControl;

// The holders of the five members are alike.
class TPlaceholderHTMLAttributes : public QObject {
  Q_OBJECT
  Q_PROPERTY(qx::TEAnchors* Anchors READ Anchors)
  Q_PROPERTY(int BgColor READ BgColor WRITE SetBgColor)
  Q_PROPERTY(bool ColorSign READ ColorSign WRITE SetColorSign)

public:
  explicit TPlaceholderHTMLAttributes(TECustomPlaceholderControl* control);
  ~TPlaceholderHTMLAttributes() override;
  TECustomPlaceholderControl* Control() const { return control_; }

  TEAnchors* Anchors() const { return anchors_.get(); }
  void SetAnchors(const TEAnchors& v) { anchors_->Assign(v); }
  TColor BgColor() const;
  void SetBgColor(TColor v);
  bool ColorSign() const;
  void SetColorSign(bool v);
  // Anchors, BgColor and ColorSign.
  void Assign(const TPlaceholderHTMLAttributes& source);

private:
  TECustomPlaceholderControl* control_;
  std::unique_ptr<TEAnchors> anchors_;
};

class TScriptHTMLAttributes : public TPlaceholderHTMLAttributes {
  Q_OBJECT
public:
  using TPlaceholderHTMLAttributes::TPlaceholderHTMLAttributes;
};
class TDummyHTMLAttributes : public TPlaceholderHTMLAttributes {
  Q_OBJECT
public:
  using TPlaceholderHTMLAttributes::TPlaceholderHTMLAttributes;
};
class TXSLHTMLAttributes : public TPlaceholderHTMLAttributes {
  Q_OBJECT
public:
  using TPlaceholderHTMLAttributes::TPlaceholderHTMLAttributes;
};
class TXSLTempHTMLAttributes : public TPlaceholderHTMLAttributes {
  Q_OBJECT
public:
  using TPlaceholderHTMLAttributes::TPlaceholderHTMLAttributes;
};
class TCSSHTMLAttributes : public TPlaceholderHTMLAttributes {
  Q_OBJECT
public:
  using TPlaceholderHTMLAttributes::TPlaceholderHTMLAttributes;
};

class TECustomPlaceholderControl : public TECustomControl {
  Q_OBJECT
  Q_PROPERTY(int BackColor READ BackColor WRITE SetBackColor)
  Q_PROPERTY(int DefHeight READ DefHeight WRITE SetDefHeight)
  Q_PROPERTY(int DefWidth READ DefWidth WRITE SetDefWidth)
  Q_PROPERTY(bool ColorSign READ ColorSign WRITE SetColorSign)
  Q_PROPERTY(qx::TPlaceholderHTMLAttributes* HTMLAttributes READ HTMLAttributes)

public:
  ~TECustomPlaceholderControl() override;

  TColor BackColor() const { return backColor_; }
  void SetBackColor(TColor v);
  int DefHeight() const { return defHeight_; }
  void SetDefHeight(int v);
  int DefWidth() const { return defWidth_; }
  void SetDefWidth(int v);
  bool ColorSign() const { return colorSign_; }
  void SetColorSign(bool v);
  TPlaceholderHTMLAttributes* HTMLAttributes() const { return attributes_.get(); }
  // Copies the given holder (the XSL member ignores it).
  virtual void SetHTMLAttributes(const TPlaceholderHTMLAttributes& v);
  // The member's icon (null when none).
  const QImage& Icon() const;

  void SetBounds(int left, int top, int width, int height) override;
  void SetShowFlat(bool value) override;
  bool ShowsFlatFrame() const override { return false; }

protected:
  TECustomPlaceholderControl(QWidget* parent, const char* iconName, bool flatAllowed);
  // The subclasses create their own holder class.
  void SetAttributes(std::unique_ptr<TPlaceholderHTMLAttributes> attributes);
  void Paint(QPainter& painter) override;
  void resizeEvent(QResizeEvent* e) override;

private:
  QSize sizeByRule() const;
  const char* iconName_;
  bool flatAllowed_;
  int defHeight_ = 20;
  int defWidth_ = 20;
  TColor backColor_ = clNone;
  bool colorSign_ = false;
  bool resizing_ = false;
  std::unique_ptr<TPlaceholderHTMLAttributes> attributes_;
};

class TECustomScriptControl : public TECustomPlaceholderControl {
  Q_OBJECT
public:
  explicit TECustomScriptControl(QWidget* parent = nullptr);
};
class TEScriptControl : public TECustomScriptControl {
  Q_OBJECT
public:
  explicit TEScriptControl(QWidget* parent = nullptr) : TECustomScriptControl(parent) {}
};

class TECustomDummyControl : public TECustomPlaceholderControl {
  Q_OBJECT
public:
  explicit TECustomDummyControl(QWidget* parent = nullptr);
};
class TEDummyControl : public TECustomDummyControl {
  Q_OBJECT
public:
  explicit TEDummyControl(QWidget* parent = nullptr) : TECustomDummyControl(parent) {}
};

class TECustomXSLControl : public TECustomPlaceholderControl {
  Q_OBJECT
public:
  explicit TECustomXSLControl(QWidget* parent = nullptr);
  void SetHTMLAttributes(const TPlaceholderHTMLAttributes&) override {}
};
class TEXSLControl : public TECustomXSLControl {
  Q_OBJECT
public:
  explicit TEXSLControl(QWidget* parent = nullptr) : TECustomXSLControl(parent) {}
};

class TECustomXSLTemplateControl : public TECustomPlaceholderControl {
  Q_OBJECT
public:
  explicit TECustomXSLTemplateControl(QWidget* parent = nullptr);
};
class TEXSLTemplateControl : public TECustomXSLTemplateControl {
  Q_OBJECT
public:
  explicit TEXSLTemplateControl(QWidget* parent = nullptr) : TECustomXSLTemplateControl(parent) {}
};

class TECustomCSSControl : public TECustomPlaceholderControl {
  Q_OBJECT
public:
  explicit TECustomCSSControl(QWidget* parent = nullptr);
};
class TECSSControl : public TECustomCSSControl {
  Q_OBJECT
public:
  explicit TECSSControl(QWidget* parent = nullptr) : TECustomCSSControl(parent) {}
};

}  // namespace qx
