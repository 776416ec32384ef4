#pragma once
// The embedded-object element (a box with the object icon; the applet is the
// same control under another class name) and the file-upload input: a
// sunken text field followed by a push button with a caption, sized from
// its font.

#include <QFont>
#include <QObject>
#include <QString>
#include <memory>

#include "elements/alertcontrols.h"
#include "elements/customcontrol.h"

namespace qx {

class TEObjectSim : public TECustomControl {
  Q_OBJECT

public:
  explicit TEObjectSim(QWidget* parent = nullptr);

protected:
  void Paint(QPainter& painter) override;
  void resizeEvent(QResizeEvent* e) override;
};

class TEAppletSim : public TEObjectSim {
  Q_OBJECT

public:
  explicit TEAppletSim(QWidget* parent = nullptr) : TEObjectSim(parent) {}
};

class TEFileInput;

class TEFileboxHTMLAttributes : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString Id READ Id WRITE SetId)
  Q_PROPERTY(QString Name READ Name WRITE SetName)
  Q_PROPERTY(QString Source READ Source WRITE SetSource)
  Q_PROPERTY(QString TabIndex READ TabIndex WRITE SetTabIndex)
  Q_PROPERTY(QString Value READ Value WRITE SetValue)
  Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
  Q_PROPERTY(bool Disabled READ Disabled WRITE SetDisabled)
  Q_PROPERTY(int BgColor READ BgColor WRITE SetBgColor)
  Q_PROPERTY(QString Dock READ Dock WRITE SetDock)
  Q_PROPERTY(qx::TEAnchors* Anchors READ Anchors)

public:
  explicit TEFileboxHTMLAttributes(TEFileInput* control);
  ~TEFileboxHTMLAttributes() override;
  QString Id() const { return id_; }
  void SetId(const QString& v) { id_ = v; }
  QString Name() const { return name_; }
  void SetName(const QString& v) { name_ = v; }
  QString Source() const { return source_; }
  void SetSource(const QString& v) { source_ = v; }
  QString TabIndex() const { return tabIndex_; }
  void SetTabIndex(const QString& v) { tabIndex_ = v; }
  QString Value() const;
  void SetValue(const QString& v);
  bool ReadOnly() const;
  void SetReadOnly(bool v);
  bool Disabled() const;
  void SetDisabled(bool v);
  TColor BgColor() const;
  void SetBgColor(TColor v);
  QString Dock() const;
  void SetDock(const QString& v);
  TEAnchors* Anchors() const { return anchors_.get(); }
  // Disabled, Id, Name, ReadOnly, Source, TabIndex, Value.
  void Assign(const TEFileboxHTMLAttributes& source);

private:
  TEFileInput* control_;
  QString id_, name_, source_, tabIndex_;
  std::unique_ptr<TEAnchors> anchors_;
};

class TEFileInput : public TECustomControl {
  Q_OBJECT
  Q_PROPERTY(QString Text READ Text WRITE SetText)
  Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
  Q_PROPERTY(QString BtnCaption READ BtnCaption WRITE SetBtnCaption)
  Q_PROPERTY(QString ButtonFontName READ ButtonFontName WRITE SetButtonFontName)
  Q_PROPERTY(qx::TEFileboxHTMLAttributes* HTMLAttributes READ HTMLAttributes)

public:
  explicit TEFileInput(QWidget* parent = nullptr);
  ~TEFileInput() override;

  QString Text() const { return text_; }
  // Ignored while ReadOnly is set.
  void SetText(const QString& v);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool v) { readOnly_ = v; }
  QString BtnCaption() const { return btnCaption_; }
  void SetBtnCaption(const QString& v);
  QString ButtonFontName() const { return buttonFontName_; }
  void SetButtonFontName(const QString& v);
  TEFileboxHTMLAttributes* HTMLAttributes() const { return attributes_.get(); }

  // The measures of the field and the button.
  QRect FieldRect() const;
  int ButtonWidth() const { return buttonWidth_; }
  QFont ButtonFont() const;
  int LineBoxHeight() const;
  int EditHeight() const;

  void SetBounds(int left, int top, int width, int height) override;

protected:
  void Paint(QPainter& painter) override;
  void changeEvent(QEvent* e) override;
  void showEvent(QShowEvent* e) override;

private:
  void computeButtonWidth();
  void fitToButton();
  QString text_;
  bool readOnly_ = false;
  QString btnCaption_ = QStringLiteral("Browse...");
  QString buttonFontName_ = QStringLiteral("Arial");
  int buttonWidth_ = 0;
  bool sizing_ = false;
  std::unique_ptr<TEFileboxHTMLAttributes> attributes_;
};

}  // namespace qx
