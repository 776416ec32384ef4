#pragma once
// The graphic-text elements: a caption shown as a picture (a nine-slice skin,
// an inner image and the caption). The picture comes from the same painter
// the page compiler writes the page's image files with
// (compiler/grtext/grtextpainter.h), so the design surface shows what the
// browser will. The control keeps the painter in step with its caption,
// font, colour and size, repaints from a cached image while the painter is
// not dirty, and sizes itself to the caption on request. TEDummyText differs
// only in its painter's default skin and its initial size.

#include <QImage>
#include <QObject>
#include <QString>
#include <memory>

#include "compiler/grtext/grtextpainter.h"
#include "elements/alertcontrols.h"
#include "elements/customcontrol.h"

namespace qx {

class TEGraphicText;

class TEGraphicSlicesAttrs : public QObject {
  Q_OBJECT
  Q_PROPERTY(int Left READ Left WRITE SetLeft)
  Q_PROPERTY(int Top READ Top WRITE SetTop)
  Q_PROPERTY(int Bottom READ Bottom WRITE SetBottom)
  Q_PROPERTY(int Right READ Right WRITE SetRight)

public:
  explicit TEGraphicSlicesAttrs(TEGraphicText* control) : control_(control) {}
  int Left() const;
  void SetLeft(int v);
  int Top() const;
  void SetTop(int v);
  int Bottom() const;
  void SetBottom(int v);
  int Right() const;
  void SetRight(int v);
  // All four with one notification.
  void Assign(const TEGraphicSlicesAttrs& source);

private:
  TEGraphicSlices* slices() const;
  TEGraphicText* control_;
};

class TEGraphicInnerImageAttrs : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString Source READ Source WRITE SetSource)
  Q_PROPERTY(int Left READ Left WRITE SetLeft)
  Q_PROPERTY(int Top READ Top WRITE SetTop)
  Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)

public:
  explicit TEGraphicInnerImageAttrs(TEGraphicText* control) : control_(control) {}
  QString Source() const { return source_; }
  // A different path loads the picture (a missing or unreadable file clears it).
  void SetSource(const QString& v);
  int Left() const;
  void SetLeft(int v);
  int Top() const;
  void SetTop(int v);
  bool Transparent() const;
  void SetTransparent(bool v);
  // Left, Top, Transparent, then Source, with one notification at the end.
  void Assign(const TEGraphicInnerImageAttrs& source);

private:
  TEGraphicInnerImage* inner() const;
  TEGraphicText* control_;
  QString source_;
};

class TEGraphicTextHTMLAttributes : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString Align READ Align WRITE SetAlign)
  Q_PROPERTY(qx::TEAnchors* Anchors READ Anchors)
  Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
  Q_PROPERTY(int BgColor READ BgColor WRITE SetBgColor)
  Q_PROPERTY(qx::TEGraphicInnerImageAttrs* InnerImage READ InnerImage)
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(QString Dock READ Dock WRITE SetDock)
  Q_PROPERTY(bool Grayout READ Grayout WRITE SetGrayout)
  Q_PROPERTY(int Height READ Height WRITE SetHeight)
  Q_PROPERTY(qx::TEGraphicSlicesAttrs* Slices READ Slices)
  Q_PROPERTY(QString Source READ Source WRITE SetSource)
  Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
  Q_PROPERTY(bool UseDefPic READ UseDefPic WRITE SetUseDefPic)
  Q_PROPERTY(QString VAlign READ VAlign WRITE SetVAlign)
  Q_PROPERTY(QString Value READ Caption WRITE SetCaption)
  Q_PROPERTY(int Width READ Width WRITE SetWidth)
  Q_PROPERTY(bool Multiline READ Multiline WRITE SetMultiline)

public:
  explicit TEGraphicTextHTMLAttributes(TEGraphicText* control);
  ~TEGraphicTextHTMLAttributes() override;

  QString Align() const;
  void SetAlign(const QString& v);
  TEAnchors* Anchors() const { return anchors_.get(); }
  bool AutoSize() const;
  void SetAutoSize(bool v);
  TColor BgColor() const;
  void SetBgColor(TColor v);
  TEGraphicInnerImageAttrs* InnerImage() const { return inner_.get(); }
  QString Caption() const;
  void SetCaption(const QString& v);
  QString Dock() const;
  void SetDock(const QString& v);
  bool Grayout() const;
  void SetGrayout(bool v);
  int Height() const;
  void SetHeight(int v);
  TEGraphicSlicesAttrs* Slices() const { return slices_.get(); }
  QString Source() const { return source_; }
  // A different path loads the skin picture (a missing or unreadable file clears it).
  void SetSource(const QString& v);
  bool Transparent() const;
  void SetTransparent(bool v);
  bool UseDefPic() const;
  void SetUseDefPic(bool v);
  QString VAlign() const;
  void SetVAlign(const QString& v);
  int Width() const;
  void SetWidth(int v);
  bool Multiline() const;
  void SetMultiline(bool v);

  // AutoSize, Height, Width, Source, InnerImage, Slices.
  void Assign(const TEGraphicTextHTMLAttributes& source);

private:
  TEGraphicText* control_;
  std::unique_ptr<TEGraphicInnerImageAttrs> inner_;
  std::unique_ptr<TEGraphicSlicesAttrs> slices_;
  QString source_;
  std::unique_ptr<TEAnchors> anchors_;
};

class TEGraphicText : public TECustomControl {
  Q_OBJECT
  Q_PROPERTY(int Alignment READ Alignment WRITE SetAlignment)
  Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(bool Grayout READ Grayout WRITE SetGrayout)
  Q_PROPERTY(qx::TEGraphicTextHTMLAttributes* HtmlAttributes READ HtmlAttributes)
  Q_PROPERTY(int Layout READ Layout WRITE SetLayout)
  Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
  Q_PROPERTY(bool UseDefPic READ UseDefPic WRITE SetUseDefPic)
  Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)

public:
  explicit TEGraphicText(QWidget* parent = nullptr);
  ~TEGraphicText() override;

  TEGraphicTextPainter& Painter() const { return *painter_; }
  TEGraphicTextHTMLAttributes* HtmlAttributes() const { return attributes_.get(); }

  // taLeftJustify, taRightJustify, taCenter.
  int Alignment() const { return painter_->Alignment(); }
  void SetAlignment(int v) { painter_->SetAlignment(v); }
  // tlTop, tlCenter, tlBottom.
  int Layout() const { return painter_->Layout(); }
  void SetLayout(int v) { painter_->SetLayout(static_cast<TTextLayout>(v)); }
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  QString Caption() const { return caption_; }
  void SetCaption(const QString& v);
  bool Grayout() const { return painter_->Grayout(); }
  void SetGrayout(bool v);
  bool Transparent() const { return painter_->Transparent(); }
  void SetTransparent(bool v);
  bool UseDefPic() const { return painter_->UseDefPic(); }
  void SetUseDefPic(bool v);
  bool WordWrap() const { return painter_->WordWrap(); }
  void SetWordWrap(bool v) { painter_->SetWordWrap(v); }
  TEGraphicPicture& Picture() const { return painter_->Picture(); }
  TEGraphicSlices& Slices() const { return painter_->Slices(); }
  TEGraphicInnerImage& InnerImage() const { return painter_->InnerImage(); }

  // The auto-size rule; true when the size changed.
  bool ApplyAutoSize();
  // The cached image of the client size (after the last render).
  const QImage& CachedImage() const { return cache_; }

  void SetColor(TColor v) override;
  bool ShowsFlatFrame() const override { return !painter_->HasSkin(); }

protected:
  // The dummy element puts its own painter in place.
  void ReplacePainter(std::unique_ptr<TEGraphicTextPainter> painter);
  void Paint(QPainter& painter) override;
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;
  void showEvent(QShowEvent* e) override;

private:
  void painterChanged();
  void updatePainterColor();
  void updatePainterFont();
  void updatePainterSize();
  TColor backgroundColor() const;

  std::unique_ptr<TEGraphicTextPainter> painter_;
  QImage cache_;
  QString caption_;
  bool autoSize_ = false;
  bool inAutoSize_ = false;
  std::unique_ptr<TEGraphicTextHTMLAttributes> attributes_;
};

class TEDummyText : public TEGraphicText {
  Q_OBJECT

public:
  explicit TEDummyText(QWidget* parent = nullptr);
};

}  // namespace qx
