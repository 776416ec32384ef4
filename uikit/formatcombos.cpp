/*
 * Fills one combo with the installed font families and another with named colours. The colour
 * combo keeps its colour and text apart from the current index, so it can show a colour that no
 * item stands for. An index change runs ChooseItem, which sets both and emits ColorChanged, unless
 * showing_ tells that the program itself is changing the list. The items and the closed combo are
 * painted by the same PaintColorItem.
 */
#include "uikit/formatcombos.h"

#include <QAbstractItemView>
#include <QFontDatabase>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "foundation/qtstring.h"

namespace qx {

namespace {

// Red is the lowest byte and blue the third: 0x00800000 gives red 0, green 0 and blue 128.
// ColorToRGB comes first because a system colour holds an index instead of channels.
QColor ToQColor(TColor c) {
  const TColor rgb = ColorToRGB(c);
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// A negative value that names no system colour has nothing to show.
bool HasSwatch(TColor c) {
  if (c >= 0) return true;
  // Dropping the top bit leaves the index of the system colour: 0x80000005 gives 5, which has a
  // swatch if 5 is below COLOR_COUNT.
  const int index = static_cast<int>(static_cast<std::uint32_t>(c) & 0x7FFFFFFF);
  return index < COLOR_COUNT;
}

std::string TextOf(TColor c) {
  // No colour reads as the automatic entry rather than the white its bits spell.
  return c == clNone ? TFormatColorCombo::StandardEntries().front() : ColorToHtmlName(c);
}

class TColorItemDelegate : public QStyledItemDelegate {
public:
  explicit TColorItemDelegate(TFormatColorCombo* combo) : QStyledItemDelegate(combo), combo_(combo) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    const bool focused = option.state & QStyle::State_HasFocus;
    PaintColorItem(*painter, option.rect, index.data(Qt::DisplayRole).toString(), combo_->ItemColor(index.row()), true,
                   option.palette, selected, focused);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    // Room for the swatch and the gaps around it, 38 pixels more than the text alone needs.
    s.setWidth(s.width() + TFormatColorCombo::kSwatchWidth + 8);
    s.setHeight(std::max(s.height(), 18));
    return s;
  }

private:
  TFormatColorCombo* combo_;
};

}  // namespace

void PaintColorItem(QPainter& painter, const QRect& rect, const QString& text, TColor color, bool drawSwatch,
                    const QPalette& palette, bool selected, bool focused) {
  painter.save();
  painter.fillRect(rect, selected ? palette.color(QPalette::Highlight) : palette.color(QPalette::Base));
  int textLeft = rect.left() + 2;
  if (drawSwatch) {
    // A frame, an inner frame in the button-shadow colour, then the colour itself.
    const QRect swatch(rect.left() + 2, rect.top() + 2, TFormatColorCombo::kSwatchWidth, rect.height() - 4);
    painter.setPen(palette.color(QPalette::WindowText));
    painter.setBrush(Qt::NoBrush);
    // A rectangle drawn with a one-pixel pen covers one pixel more to the right and below, hence
    // the -1.
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
    painter.setPen(ToQColor(clBtnShadow));
    painter.drawRect(swatch.adjusted(1, 1, -2, -2));
    // No colour leaves the frame empty, with the row's background showing through.
    if (color != clNone) painter.fillRect(swatch.adjusted(2, 2, -2, -2), ToQColor(color));
    textLeft = swatch.right() + 5;
  }
  painter.setPen(selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text));
  const QRect textRect(textLeft, rect.top(), rect.right() - textLeft, rect.height());
  painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);
  if (focused) {
    painter.setPen(QPen(palette.color(QPalette::WindowText), 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
  }
  painter.restore();
}

// --- font names -------------------------------------------------------------------------------------

TFontNameCombo::TFontNameCombo(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  setMaxVisibleItems(12);
  addItems(QFontDatabase::families());
  // Adding items to an empty combo selects the first one; a new combo must not claim a font.
  setCurrentIndex(-1);
  // As wide as a usual family name, not as the longest one installed: the
  // format bar must fit the screen. The list shows the names whole.
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  setMinimumContentsLength(13);
  view()->setMinimumWidth(view()->sizeHintForColumn(0) + view()->verticalScrollBar()->sizeHint().width());
}

// --- colours ----------------------------------------------------------------------------------------

const std::vector<std::string>& TFormatColorCombo::StandardEntries() {
  // The order matters: index 0 is the automatic entry, and the others are turned into colours by
  // their text. The number of entries must stay equal to kStandardCount.
  static const std::vector<std::string> entries = {"Auto",   "Black", "Maroon",  "Green",  "Olive", "Navy",
                                                   "Purple", "Teal",  "Gray",    "Silver", "Red",   "Lime",
                                                   "Yellow", "Blue",  "Fuchsia", "Aqua",   "White"};
  return entries;
}

TFormatColorCombo::TFormatColorCombo(QWidget* parent) : QComboBox(parent) {
  for (const std::string& e : StandardEntries()) addItem(ToQString(e));
  setItemDelegate(new TColorItemDelegate(this));
  setMinimumContentsLength(8);
  customText_ = TextOf(color_);
  // Connected after the items are in, so filling the combo does not count as a choice. Only an
  // index changed outside SetColor and SetCustomColors runs the rule.
  connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!showing_) ChooseItem(index);
  });
}

// Index 0 is no colour. An index outside the list, or a text that cannot be read as a colour,
// answers the combo's own colour.
TColor TFormatColorCombo::ItemColor(int index) const {
  if (index <= 0 || index >= count()) return index == 0 ? clNone : color_;
  const TColor c = TextToColorOrNone(FromQString(itemText(index)));
  return c == clNone ? color_ : c;
}

// ColorChanged is emitted even when the colour stays the same; only a negative index does nothing.
void TFormatColorCombo::ChooseItem(int index) {
  if (index < 0) return;
  if (index >= kStandardCount) {
    // A custom colour: a text that is no colour leaves the colour as it was.
    const TColor c = TextToColorOrNone(FromQString(itemText(index)));
    if (c != clNone) color_ = c;
  } else {
    color_ = ItemColor(index);
  }
  customText_ = TextOf(color_);
  update();
  emit ColorChanged();
}

void TFormatColorCombo::SetColor(TColor color) {
  // Keeps outside listeners of the combo quiet as well, so showing a colour is not taken for a
  // choice.
  const QSignalBlocker quiet(this);
  showing_ = true;
  color_ = color;
  int at = -1;
  // Only the standard entries are searched. A colour found just among the custom ones leaves the
  // index at -1, and the edit part shows it from color_ and customText_.
  for (int i = 0; i < std::min(count(), kStandardCount); ++i)
    if (ItemColor(i) == color) {
      at = i;
      break;
    }
  setCurrentIndex(at);
  showing_ = false;
  customText_ = TextOf(color_);
  update();
}

void TFormatColorCombo::SetCustomColors(const std::vector<std::string>& entries) {
  const QSignalBlocker quiet(this);
  showing_ = true;
  while (count() > kStandardCount) removeItem(count() - 1);
  for (const std::string& e : entries) addItem(ToQString(e));
  showing_ = false;
}

// The style draws only the frame and the arrow. The edit part comes from color_ and customText_,
// not from the current item, and goes without a swatch for an unknown system colour.
void TFormatColorCombo::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  option.currentText.clear();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  const QRect edit = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  PaintColorItem(painter, edit, ToQString(customText_), color_, HasSwatch(color_), palette(), false, false);
}

}  // namespace qx
