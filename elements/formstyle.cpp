/*
 * Implements the number check, the colour access and the copying behind the style objects. Most
 * values are plain fields that Assign copies one by one, but background and foreground live in the
 * control, so copying them recolours the target control at once. Whether a control takes part in
 * this is decided by its class name in ForwardsColors, which the colour getters and setters
 * consult first.
 */
#include "elements/formstyle.h"

#include <QPalette>

#include "elements/elementfamily.h"
#include "foundation/gui/winutils.h"

namespace qx {

// True means the text was accepted, not that the value changed: a blank text answers true even
// when the stored text was already empty. Accepted numbers keep their surrounding blanks.
bool AcceptStyleNumber(const QString& text, QString& stored) {
  const QString t = text.trimmed();
  if (t.isEmpty()) {
    stored.clear();
    return true;
  }
  bool ok = false;
  const int n = t.toInt(&ok);
  if (!ok || n < 0 || n > 32767) return false;
  stored = text;
  return true;
}

TColor ControlFontColor(const QWidget* control) {
  if (!control) return clWindowText;
  return QColorToColor(control->palette().color(QPalette::WindowText));
}

void SetControlFontColor(QWidget* control, TColor color) {
  if (!control) return;
  QPalette p = control->palette();
  const QColor c = ColorToQColor(color);
  // Widgets draw their text with different palette roles, so all three get the colour.
  // ControlFontColor reads back WindowText, which must therefore stay among them.
  p.setColor(QPalette::WindowText, c);
  p.setColor(QPalette::Text, c);
  p.setColor(QPalette::ButtonText, c);
  control->setPalette(p);
  control->update();
}

void TFormElementAlignmentValues::Assign(const TFormElementAlignmentValues& s) {
  bottom_ = s.bottom_;
  left_ = s.left_;
  right_ = s.right_;
  top_ = s.top_;
}

TFormElementAlignmentStyle::TFormElementAlignmentStyle(QWidget* control, QObject* owner)
    : QObject(owner),
      control_(control),
      margin_(std::make_unique<TFormElementAlignmentValues>(control)),
      padding_(std::make_unique<TFormElementAlignmentValues>(control)) {}

void TFormElementAlignmentStyle::Assign(const TFormElementAlignmentStyle& s) {
  floating_ = s.floating_;
  // The values are copied into the existing objects, so pointers handed out by Margin and Padding
  // stay valid and the two styles share nothing afterwards.
  margin_->Assign(*s.margin_);
  padding_->Assign(*s.padding_);
}

namespace {
// The simulators whose style colours are their own colours.
constexpr const char* kColorForwardingClasses[] = {
    "qx::TEComboBoxSim", "qx::TEListBoxSim", "qx::TEButtonSim",       "qx::TERadioButtonSim",   "qx::TECheckBoxSim",
    "qx::TELabelSim",    "qx::TEEditBoxSim", "qx::TEMultiEditBoxSim", "qx::TECustomHTMLControl"};
}  // namespace

bool TFormElementColorStyle::ForwardsColors() const {
  if (!control_) return false;
  // The names are matched through the meta-object, so subclasses count as well. They must include
  // the namespace and follow any renaming of a class, as the compiler does not check them.
  for (const char* name : kColorForwardingClasses)
    if (control_->inherits(name)) return true;
  return false;
}

TColor TFormElementColorStyle::Background() const {
  if (!ForwardsColors()) return clWindow;
  if (auto* f = AsElementFamily(control_)) return f->GetColor();
  return QColorToColor(control_->palette().color(QPalette::Window));
}

void TFormElementColorStyle::SetBackground(TColor v) {
  if (!ForwardsColors()) return;
  if (auto* f = AsElementFamily(control_)) {
    f->SetColor(v);
    return;
  }
  QPalette p = control_->palette();
  // Background reads the Window role back; Base and Button are set along with it for widgets that
  // fill themselves from those roles.
  p.setColor(QPalette::Window, ColorToQColor(v));
  p.setColor(QPalette::Base, ColorToQColor(v));
  p.setColor(QPalette::Button, ColorToQColor(v));
  control_->setPalette(p);
}

TColor TFormElementColorStyle::Foreground() const {
  if (!ForwardsColors()) return clWindowText;
  return ControlFontColor(control_);
}

void TFormElementColorStyle::SetForeground(TColor v) {
  if (ForwardsColors()) SetControlFontColor(control_, v);
}

void TFormElementColorStyle::Assign(const TFormElementColorStyle& s) {
  attachment_ = s.attachment_;
  // Goes through the setter, so this object's own control is recoloured, or nothing happens if it
  // does not forward colours. A source that does not forward them supplies clWindow here and
  // clWindowText below.
  SetBackground(s.Background());
  bkImage_ = s.bkImage_;
  SetForeground(s.Foreground());
  horzPos_ = s.horzPos_;
  repeat_ = s.repeat_;
  vertPos_ = s.vertPos_;
}

void TFormElementFontStyle::Assign(const TFormElementFontStyle& s) {
  primary_ = s.primary_;
  secondary_ = s.secondary_;
  size_ = s.size_;
}

void TFormElementTextStyle::Assign(const TFormElementTextStyle& s) {
  decoration_ = s.decoration_;
  indent_ = s.indent_;
  letterSpacing_ = s.letterSpacing_;
  lineHeight_ = s.lineHeight_;
  style_ = s.style_;
  textAlignment_ = s.textAlignment_;
  transform_ = s.transform_;
  variant_ = s.variant_;
  vertAlignment_ = s.vertAlignment_;
  weight_ = s.weight_;
}

// The parts get the control but no QObject owner, because the unique pointers already delete them
// and a parent would be a second owner.
TFormElementStyleAttributes::TFormElementStyleAttributes(QWidget* control, QObject* owner)
    : QObject(owner),
      control_(control),
      alignment_(std::make_unique<TFormElementAlignmentStyle>(control)),
      color_(std::make_unique<TFormElementColorStyle>(control)),
      font_(std::make_unique<TFormElementFontStyle>(control)),
      text_(std::make_unique<TFormElementTextStyle>(control)) {}

TFormElementStyleAttributes::~TFormElementStyleAttributes() = default;

}  // namespace qx
