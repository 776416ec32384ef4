/*
 * Declares two line controls, a property object for each, and two panels built on a common panel
 * base. A line control owns its property object, which points back and forwards colours and sizes,
 * so a value set through either one is the same value. The line controls override the resize,
 * border and flat-look hooks because one of their dimensions follows from the line settings. The
 * panels add little beyond constructors and access to the attribute object their base supplies.
 */
#pragma once
// The horizontal rule and the vertical line simulators with their attribute
// holders, and the two containers with no look of their own: the HTML form
// panel ("form") and the repeat panel.

#include <QObject>
#include <QString>
#include <memory>

#include "elements/customcontrol.h"
#include "elements/custompanel.h"
#include "elements/formstyle.h"

namespace qx {

class TEHLineSim;
class TEVLineSim;

// Id, name and title are held here; the other writable attributes are read from and written to the
// line control.
class THLineHTMLAttributes : public QObject {
  Q_OBJECT
  Q_PROPERTY(int BgColor READ BgColor WRITE SetBgColor)
  Q_PROPERTY(int Color READ Color WRITE SetColor)
  Q_PROPERTY(QString Id READ Id WRITE SetId)
  Q_PROPERTY(QString Name READ Name WRITE SetName)
  Q_PROPERTY(bool NoShade READ NoShade WRITE SetNoShade)
  Q_PROPERTY(int Size READ Size WRITE SetSize)
  Q_PROPERTY(QString Title READ Title WRITE SetTitle)
  Q_PROPERTY(QString Kind READ Kind)
  Q_PROPERTY(int Width READ Width WRITE SetWidth)

public:
  explicit THLineHTMLAttributes(TEHLineSim* line);
  ~THLineHTMLAttributes() override;
  TColor BgColor() const;
  void SetBgColor(TColor v);
  TColor Color() const;
  void SetColor(TColor v);
  QString Id() const { return id_; }
  void SetId(const QString& v) { id_ = v; }
  QString Name() const { return name_; }
  void SetName(const QString& v) { name_ = v; }
  bool NoShade() const;
  void SetNoShade(bool v);
  int Size() const;
  void SetSize(int v);
  QString Title() const { return title_; }
  void SetTitle(const QString& v) { title_ = v; }
  // Fixed for this element type; the property has no setter.
  QString Kind() const { return QStringLiteral("hr"); }
  int Width() const;
  void SetWidth(int v);
  TFormElementStyleAttributes* Style() const { return style_.get(); }

private:
  TEHLineSim* line_;
  QString id_, name_ = QStringLiteral("hline"), title_;
  std::unique_ptr<TFormElementStyleAttributes> style_;
};

// Height can be set here, while the width has no attribute because the control derives it.
class TVLineHTMLAttributes : public QObject {
  Q_OBJECT
  Q_PROPERTY(int BgColor READ BgColor WRITE SetBgColor)
  Q_PROPERTY(int Color READ Color WRITE SetColor)
  Q_PROPERTY(int Height READ Height WRITE SetHeight)
  Q_PROPERTY(QString Id READ Id WRITE SetId)
  Q_PROPERTY(int LineSpace READ LineSpace WRITE SetLineSpace)
  Q_PROPERTY(QString Name READ Name WRITE SetName)
  Q_PROPERTY(int Size READ Size WRITE SetSize)
  Q_PROPERTY(QString Kind READ Kind)

public:
  explicit TVLineHTMLAttributes(TEVLineSim* line);
  ~TVLineHTMLAttributes() override;
  TColor BgColor() const;
  void SetBgColor(TColor v);
  TColor Color() const;
  void SetColor(TColor v);
  int Height() const;
  void SetHeight(int v);
  QString Id() const { return id_; }
  void SetId(const QString& v) { id_ = v; }
  int LineSpace() const;
  void SetLineSpace(int v);
  QString Name() const { return name_; }
  void SetName(const QString& v) { name_ = v; }
  int Size() const;
  void SetSize(int v);
  QString Kind() const { return QStringLiteral("vline"); }
  TFormElementStyleAttributes* Style() const { return style_.get(); }

private:
  TEVLineSim* line_;
  QString id_, name_ = QStringLiteral("hline");
  std::unique_ptr<TFormElementStyleAttributes> style_;
};

class TEHLineSim : public TECustomControl {
  Q_OBJECT
  Q_PROPERTY(qx::THLineHTMLAttributes* HTMLAttributes READ HTMLAttributes)

public:
  explicit TEHLineSim(QWidget* parent = nullptr);
  ~TEHLineSim() override;
  THLineHTMLAttributes* HTMLAttributes() const { return attributes_.get(); }
  TColor LineColor() const { return lineColor_; }
  // A colour equal to the background switches Paint to the groove or shadow look.
  void SetLineColor(TColor v);
  int LineSize() const { return size_; }
  // Taken only when it differs and lies in 1..1000.
  void SetLineSize(int v);
  bool NoShade() const { return noShade_; }
  // Makes a visible difference only while the line colour equals the background colour.
  void SetNoShade(bool v);
  // Size + 14 + 2 x border width, + 2 with the flat look.
  int ForcedHeight() const;
  // Overridden because the flat look adds 2 pixels to the required height.
  void SetShowFlat(bool v) override;
  void SetBorderWidth(int v) override;

protected:
  void Paint(QPainter& painter) override;
  void resizeEvent(QResizeEvent* e) override;
  // Checks the height again after bounds are applied, so a taller request does not last.
  void BoundsApplied(const QRect& old, const QRect& now) override;
  void KeepForcedSize();

private:
  // Equals the background colour set in the constructor, so a new rule starts as a groove.
  TColor lineColor_ = clWindow;
  // Thickness of the rule alone, without the free space above and below.
  int size_ = 2;
  bool noShade_ = false;
  std::unique_ptr<THLineHTMLAttributes> attributes_;
};

// The vertical counterpart of TEHLineSim: the width is derived and the height is free. It has no
// NoShade switch, so a line in the background colour is drawn as a groove.
class TEVLineSim : public TECustomControl {
  Q_OBJECT
  Q_PROPERTY(qx::TVLineHTMLAttributes* HTMLAttributes READ HTMLAttributes)

public:
  explicit TEVLineSim(QWidget* parent = nullptr);
  ~TEVLineSim() override;
  TVLineHTMLAttributes* HTMLAttributes() const { return attributes_.get(); }
  TColor LineColor() const { return lineColor_; }
  void SetLineColor(TColor v);
  int LineSize() const { return size_; }
  void SetLineSize(int v);
  int LineSpace() const { return lineSpace_; }
  // Limited to 0..500.
  void SetLineSpace(int v);
  // 2 x line space + size + 2 x border width, + 2 with the flat look.
  int ForcedWidth() const;
  void SetShowFlat(bool v) override;
  void SetBorderWidth(int v) override;

protected:
  void Paint(QPainter& painter) override;
  void resizeEvent(QResizeEvent* e) override;
  void BoundsApplied(const QRect& old, const QRect& now) override;
  void KeepForcedSize();

private:
  TColor lineColor_ = clWindow;
  int size_ = 2;
  // Pixels on each side of the line, hence counted twice in ForcedWidth().
  int lineSpace_ = 2;
  std::unique_ptr<TVLineHTMLAttributes> attributes_;
};

class TEFormPanel : public TECustomPanel {
  Q_OBJECT
  Q_PROPERTY(qx::TEPanelHTMLAttributes* HTMLAttributes READ HTMLAttributes)
  Q_PROPERTY(int MinHeight READ MinHeight WRITE SetMinHeight)
  Q_PROPERTY(int MinWidth READ MinWidth WRITE SetMinWidth)
  Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)

public:
  explicit TEFormPanel(QWidget* parent = nullptr);
  // Forwards to the base class's PanelAttributes(), so this class holds no attribute object of its
  // own.
  TEPanelHTMLAttributes* HTMLAttributes() const { return PanelAttributes(); }

protected:
  // Asks for a repaint of the whole panel after the base has handled the resize.
  void resizeEvent(QResizeEvent* e) override;
};

// Like TEFormPanel, but it declares no minimum-size or auto-size properties itself.
class TERepeatPanel : public TECustomPanel {
  Q_OBJECT
  Q_PROPERTY(qx::TEPanelHTMLAttributes* HTMLAttributes READ HTMLAttributes)

public:
  explicit TERepeatPanel(QWidget* parent = nullptr);
  TEPanelHTMLAttributes* HTMLAttributes() const { return PanelAttributes(); }
};

}  // namespace qx
