/*
 * Keeps a tree of style values for one control: a root object creates four parts, and the
 * alignment part in turn holds separate margin and padding values. Callers reach a part through
 * the root's getters and change it in place, or hand a whole part to a root setter, which copies
 * its contents. Most setters only store their value and leave the control alone; the colour part
 * instead passes background and foreground on to the control. Numeric texts go through
 * AcceptStyleNumber, so a rejected text silently leaves the earlier one standing.
 */
#pragma once
// The style description that the attribute holders of the form controls,
// the label, the image and the lines own: alignment with margin and padding,
// colours and background placement, font families and size, and text
// properties, in the vocabulary of cascading style sheets. Enumerations are
// stored by position, in the order given.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "foundation/colorutils.h"

namespace qx {

// The text of a numeric style value: blank clears it, a whole number 0..32767
// is stored unchanged, anything else leaves the old value (answers false).
bool AcceptStyleNumber(const QString& text, QString& stored);

// The font colour of a control (its palette's text colour) and setting it.
TColor ControlFontColor(const QWidget* control);
// Changes the control's own palette and asks for a repaint; a null control is ignored.
void SetControlFontColor(QWidget* control, TColor color);

// Four side values, used once for the margin and once for the padding. Setting a side only stores
// the number and does not move or resize the control.
class TFormElementAlignmentValues : public QObject {
  Q_OBJECT
  Q_PROPERTY(uint Bottom READ Bottom WRITE SetBottom)
  Q_PROPERTY(uint Left READ Left WRITE SetLeft)
  Q_PROPERTY(uint Right READ Right WRITE SetRight)
  Q_PROPERTY(uint Top READ Top WRITE SetTop)

public:
  // An owner must be left out when a smart pointer holds the object, as in
  // TFormElementAlignmentStyle, since otherwise both would delete it.
  explicit TFormElementAlignmentValues(QWidget* control, QObject* owner = nullptr)
      : QObject(owner), control_(control) {}
  std::uint32_t Bottom() const { return bottom_; }
  void SetBottom(std::uint32_t v) { bottom_ = v; }
  std::uint32_t Left() const { return left_; }
  void SetLeft(std::uint32_t v) { left_ = v; }
  std::uint32_t Right() const { return right_; }
  void SetRight(std::uint32_t v) { right_ = v; }
  std::uint32_t Top() const { return top_; }
  void SetTop(std::uint32_t v) { top_ = v; }
  // Copies the four sides only; the target stays tied to its own control.
  void Assign(const TFormElementAlignmentValues& s);

private:
  QPointer<QWidget> control_;
  std::uint32_t bottom_ = 0, left_ = 0, right_ = 0, top_ = 0;
};

// Owns its margin and padding objects for its whole life, so the pointers it returns are never
// null and must not be deleted by the caller.
class TFormElementAlignmentStyle : public QObject {
  Q_OBJECT
  Q_PROPERTY(TFormAlignmentFloat Floating READ Floating WRITE SetFloating)
  Q_PROPERTY(qx::TFormElementAlignmentValues* Margin READ Margin)
  Q_PROPERTY(qx::TFormElementAlignmentValues* Padding READ Padding)

public:
  // The default fafNone is the last position, 2, not 0, so a zeroed value would read as fafLeft.
  enum TFormAlignmentFloat { fafLeft, fafRight, fafNone };
  Q_ENUM(TFormAlignmentFloat)

  explicit TFormElementAlignmentStyle(QWidget* control, QObject* owner = nullptr);
  TFormAlignmentFloat Floating() const { return floating_; }
  void SetFloating(TFormAlignmentFloat v) { floating_ = v; }
  TFormElementAlignmentValues* Margin() const { return margin_.get(); }
  // Copies the sides into the existing margin object instead of replacing it, so a pointer
  // obtained earlier from Margin sees the new values.
  void SetMargin(const TFormElementAlignmentValues& v) { margin_->Assign(v); }
  TFormElementAlignmentValues* Padding() const { return padding_.get(); }
  void SetPadding(const TFormElementAlignmentValues& v) { padding_->Assign(v); }
  void Assign(const TFormElementAlignmentStyle& s);

private:
  QPointer<QWidget> control_;
  TFormAlignmentFloat floating_ = fafNone;
  std::unique_ptr<TFormElementAlignmentValues> margin_, padding_;
};

// Mixes two kinds of values: background and foreground are read from and written to the control,
// while attachment, image, position and repeat are kept in fields here. Two colour styles made for
// the same control therefore show the same colours but can differ in all else.
class TFormElementColorStyle : public QObject {
  Q_OBJECT
  Q_PROPERTY(TElementAttachmentStyle Attachment READ Attachment WRITE SetAttachment)
  Q_PROPERTY(int Background READ Background WRITE SetBackground)
  Q_PROPERTY(QString BkImage READ BkImage WRITE SetBkImage)
  Q_PROPERTY(int Foreground READ Foreground WRITE SetForeground)
  Q_PROPERTY(TAttachmentHorzPos HorizontalPos READ HorizontalPos WRITE SetHorizontalPos)
  Q_PROPERTY(TAttachmentRepeatStyle RepeatStyle READ RepeatStyle WRITE SetRepeatStyle)
  Q_PROPERTY(TAttachmentVertPos VerticalPos READ VerticalPos WRITE SetVerticalPos)

public:
  enum TElementAttachmentStyle { easFixed, easScroll };
  Q_ENUM(TElementAttachmentStyle)
  enum TAttachmentHorzPos { ahpLeft, ahpCenter, ahpRight };
  Q_ENUM(TAttachmentHorzPos)
  enum TAttachmentRepeatStyle { arsNoRepeat, arsRepeat, arsRepeatX, arsRepeatY };
  Q_ENUM(TAttachmentRepeatStyle)
  enum TAttachmentVertPos { avpBottom, avpCenter, avpTop };
  Q_ENUM(TAttachmentVertPos)

  explicit TFormElementColorStyle(QWidget* control, QObject* owner = nullptr) : QObject(owner), control_(control) {}
  TElementAttachmentStyle Attachment() const { return attachment_; }
  void SetAttachment(TElementAttachmentStyle v) { attachment_ = v; }
  // The control's colour for the form-control simulators and the raw-HTML
  // element; clWindow (reads) and nothing (writes) for any other control.
  TColor Background() const;
  // The colour is not remembered here, so a write that the control does not take is lost and does
  // not reappear when read.
  void SetBackground(TColor v);
  QString BkImage() const { return bkImage_; }
  // Only the text is stored; the image is neither loaded nor checked here.
  void SetBkImage(const QString& v) { bkImage_ = v; }
  // The control's font colour likewise; clWindowText for other controls.
  TColor Foreground() const;
  void SetForeground(TColor v);
  TAttachmentHorzPos HorizontalPos() const { return horzPos_; }
  void SetHorizontalPos(TAttachmentHorzPos v) { horzPos_ = v; }
  TAttachmentRepeatStyle RepeatStyle() const { return repeat_; }
  void SetRepeatStyle(TAttachmentRepeatStyle v) { repeat_ = v; }
  TAttachmentVertPos VerticalPos() const { return vertPos_; }
  void SetVerticalPos(TAttachmentVertPos v) { vertPos_ = v; }
  // Besides copying the fields, this recolours the control when it forwards its colours.
  void Assign(const TFormElementColorStyle& s);
  // Whether the control forwards its colours.
  bool ForwardsColors() const;

private:
  // The guarded pointer turns null when the control is destroyed. ForwardsColors tests for that,
  // so the colour getters then give their defaults and the setters do nothing.
  QPointer<QWidget> control_;
  // The starting values describe a fixed, centred image that does not repeat.
  TElementAttachmentStyle attachment_ = easFixed;
  QString bkImage_;
  TAttachmentHorzPos horzPos_ = ahpCenter;
  TAttachmentRepeatStyle repeat_ = arsNoRepeat;
  TAttachmentVertPos vertPos_ = avpCenter;
};

// Font families and size as texts. They are independent of the control's real font, which is
// neither read nor changed here.
class TFormElementFontStyle : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString Primary READ Primary WRITE SetPrimary)
  Q_PROPERTY(QString Secondary READ Secondary WRITE SetSecondary)
  Q_PROPERTY(QString Size READ Size WRITE SetSize)

public:
  explicit TFormElementFontStyle(QWidget* control, QObject* owner = nullptr) : QObject(owner), control_(control) {}
  QString Primary() const { return primary_; }
  // Family names are taken as given, without trimming or a check that such a font exists.
  void SetPrimary(const QString& v) { primary_ = v; }
  QString Secondary() const { return secondary_; }
  void SetSecondary(const QString& v) { secondary_ = v; }
  QString Size() const { return size_; }
  // The answer of the check is dropped, so a caller learns of a rejected text only by reading
  // back: after "12", writing "12px" leaves "12", while writing a blank clears it.
  void SetSize(const QString& v) { AcceptStyleNumber(v, size_); }
  void Assign(const TFormElementFontStyle& s);

private:
  QPointer<QWidget> control_;
  QString primary_, secondary_, size_;
};

// Text properties that are only recorded: three numeric texts that go through the number check,
// and seven enumerations stored as given. None of the setters repaints the control.
class TFormElementTextStyle : public QObject {
  Q_OBJECT
  Q_PROPERTY(TFElementTextDecoration Decoration READ Decoration WRITE SetDecoration)
  Q_PROPERTY(QString Indent READ Indent WRITE SetIndent)
  Q_PROPERTY(QString LetterSpacing READ LetterSpacing WRITE SetLetterSpacing)
  Q_PROPERTY(QString LineHeight READ LineHeight WRITE SetLineHeight)
  Q_PROPERTY(TFElementTextStyle Style READ Style WRITE SetStyle)
  Q_PROPERTY(TFElementTextAlignment TextAlignment READ TextAlignment WRITE SetTextAlignment)
  Q_PROPERTY(TFElementTextTransform Transform READ Transform WRITE SetTransform)
  Q_PROPERTY(TFElementTextVariant Variant READ Variant WRITE SetVariant)
  Q_PROPERTY(TFElementTextVertAlignment VerticalAlignment READ VerticalAlignment WRITE SetVerticalAlignment)
  Q_PROPERTY(TFElementTextWeight Weight READ Weight WRITE SetWeight)

public:
  // The neutral choice is not the first entry, as ftdNone is 2, so the fields below need their
  // explicit starting values. A new entry belongs at the end, because inserting one would shift
  // the positions of those after it.
  enum TFElementTextDecoration { ftdBlink, ftdLineThrough, ftdNone, ftdOverline, ftdUnderline };
  Q_ENUM(TFElementTextDecoration)
  enum TFElementTextStyle { ftsItalic, ftsNormal, ftsOblique };
  Q_ENUM(TFElementTextStyle)
  enum TFElementTextAlignment { ftaCenter, ftaLeft, ftaJustify, ftaRight };
  Q_ENUM(TFElementTextAlignment)
  enum TFElementTextTransform { fttCapitalize, fttLowercase, fttNone, fttUppercase };
  Q_ENUM(TFElementTextTransform)
  enum TFElementTextVariant { ftvNormal, ftvSmallCaps };
  Q_ENUM(TFElementTextVariant)
  enum TFElementTextVertAlignment {
    ftvaBase,
    ftvaBottom,
    ftvaMiddle,
    ftvaSub,
    ftvaSuper,
    ftvaTextBottom,
    ftvaTextTop,
    ftvaTop
  };
  Q_ENUM(TFElementTextVertAlignment)
  enum TFElementTextWeight {
    // The named weights occupy positions 0 to 3, so a numeric weight's position is not its number:
    // ftw100 is 4, ftw400 is 7 and ftw900 is 12. Code that needs the weight itself has to map the
    // entry, not cast it.
    ftwBold,
    ftwBolder,
    ftwLighter,
    ftwNormal,
    ftw100,
    ftw200,
    ftw300,
    ftw400,
    ftw500,
    ftw600,
    ftw700,
    ftw800,
    ftw900
  };
  Q_ENUM(TFElementTextWeight)

  explicit TFormElementTextStyle(QWidget* control, QObject* owner = nullptr) : QObject(owner), control_(control) {}
  TFElementTextDecoration Decoration() const { return decoration_; }
  void SetDecoration(TFElementTextDecoration v) { decoration_ = v; }
  QString Indent() const { return indent_; }
  // Negative numbers are rejected as well, so "-5" leaves the earlier indent in place; the same
  // holds for letter spacing and line height.
  void SetIndent(const QString& v) { AcceptStyleNumber(v, indent_); }
  QString LetterSpacing() const { return letterSpacing_; }
  void SetLetterSpacing(const QString& v) { AcceptStyleNumber(v, letterSpacing_); }
  QString LineHeight() const { return lineHeight_; }
  void SetLineHeight(const QString& v) { AcceptStyleNumber(v, lineHeight_); }
  TFElementTextStyle Style() const { return style_; }
  void SetStyle(TFElementTextStyle v) { style_ = v; }
  TFElementTextAlignment TextAlignment() const { return textAlignment_; }
  void SetTextAlignment(TFElementTextAlignment v) { textAlignment_ = v; }
  TFElementTextTransform Transform() const { return transform_; }
  void SetTransform(TFElementTextTransform v) { transform_ = v; }
  TFElementTextVariant Variant() const { return variant_; }
  void SetVariant(TFElementTextVariant v) { variant_ = v; }
  TFElementTextVertAlignment VerticalAlignment() const { return vertAlignment_; }
  void SetVerticalAlignment(TFElementTextVertAlignment v) { vertAlignment_ = v; }
  TFElementTextWeight Weight() const { return weight_; }
  void SetWeight(TFElementTextWeight v) { weight_ = v; }
  // Numeric texts are copied without a new check, since the source could only have obtained them
  // through the same setters.
  void Assign(const TFormElementTextStyle& s);

private:
  QPointer<QWidget> control_;
  TFElementTextDecoration decoration_ = ftdNone;
  // An empty text means that no value is set, which differs from a stored "0".
  QString indent_, letterSpacing_, lineHeight_;
  TFElementTextStyle style_ = ftsNormal;
  TFElementTextAlignment textAlignment_ = ftaLeft;
  TFElementTextTransform transform_ = fttNone;
  TFElementTextVariant variant_ = ftvNormal;
  TFElementTextVertAlignment vertAlignment_ = ftvaMiddle;
  TFElementTextWeight weight_ = ftwNormal;
};

// Owned (unpublished) by the attribute holders; created and freed with them.
class TFormElementStyleAttributes : public QObject {
  Q_OBJECT
  Q_PROPERTY(qx::TFormElementAlignmentStyle* Alignment READ Alignment)
  Q_PROPERTY(qx::TFormElementColorStyle* Color READ Color)
  Q_PROPERTY(qx::TFormElementFontStyle* Font READ Font)
  Q_PROPERTY(qx::TFormElementTextStyle* Text READ Text)

public:
  // Builds all four parts at once for the same control, so their getters never return null. The
  // control may be destroyed earlier, since each part holds it by a guarded pointer.
  explicit TFormElementStyleAttributes(QWidget* control, QObject* owner = nullptr);
  ~TFormElementStyleAttributes() override;
  // Null once the control has been destroyed, even though this object may still exist.
  QWidget* Control() const { return control_; }
  TFormElementAlignmentStyle* Alignment() const { return alignment_.get(); }
  // Like the three setters below, this copies into the existing part, so the passed object stays
  // the caller's and may be discarded afterwards.
  void SetAlignment(const TFormElementAlignmentStyle& v) { alignment_->Assign(v); }
  TFormElementColorStyle* Color() const { return color_.get(); }
  // The one setter here that reaches the control: the copied background and foreground are applied
  // to it when its class forwards colours.
  void SetColor(const TFormElementColorStyle& v) { color_->Assign(v); }
  TFormElementFontStyle* Font() const { return font_.get(); }
  void SetFont(const TFormElementFontStyle& v) { font_->Assign(v); }
  TFormElementTextStyle* Text() const { return text_.get(); }
  void SetText(const TFormElementTextStyle& v) { text_->Assign(v); }

private:
  QPointer<QWidget> control_;
  std::unique_ptr<TFormElementAlignmentStyle> alignment_;
  std::unique_ptr<TFormElementColorStyle> color_;
  std::unique_ptr<TFormElementFontStyle> font_;
  std::unique_ptr<TFormElementTextStyle> text_;
};

}  // namespace qx
