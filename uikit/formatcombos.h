#pragma once
// The combos of the format bar that the formatting commands tell apart by
// class: the font-name combo (the installed fonts) and the colour combos
// (text, background and border colour). A colour combo lists the automatic
// colour and 16 standard colours, then the user's custom colours; it keeps
// a colour of its own and the text its edit part shows, and draws a
// 30-pixel swatch in front of every item.

#include <QComboBox>
#include <QStyledItemDelegate>
#include <string>
#include <vector>

#include "foundation/colorutils.h"

namespace qx {

class TFontNameCombo : public QComboBox {
  Q_OBJECT

public:
  explicit TFontNameCombo(QWidget* parent = nullptr);
};

class TFormatColorCombo : public QComboBox {
  Q_OBJECT

public:
  // The automatic colour and the 16 standard colours: the combo's first 17 entries.
  static const std::vector<std::string>& StandardEntries();
  static constexpr int kStandardCount = 17;
  static constexpr int kSwatchWidth = 30;

  explicit TFormatColorCombo(QWidget* parent = nullptr);

  TColor Color() const { return color_; }
  // Shows a colour without running the change rule: the standard entry of
  // that colour when there is one, else the colour as custom-colour text.
  void SetColor(TColor color);
  // What the edit part shows.
  const std::string& CustomColorText() const { return customText_; }
  // Keeps the first 17 entries and appends these.
  void SetCustomColors(const std::vector<std::string>& entries);
  // The colour an item stands for: its text as a colour, none for the
  // automatic entry, the combo's colour when the text is none.
  TColor ItemColor(int index) const;

  // The change rule of a chosen item (the combo runs it when its index changes).
  void ChooseItem(int index);

signals:
  // After the change rule ran: the combo's colour and text are the new ones.
  void ColorChanged();

protected:
  void paintEvent(QPaintEvent* e) override;

private:
  TColor color_ = clNone;
  std::string customText_;
  bool showing_ = false;
};

// Draws the swatch of a colour in front of a text, as the colour combos do;
// no swatch when DrawSwatch is false.
void PaintColorItem(QPainter& painter, const QRect& rect, const QString& text, TColor color, bool drawSwatch,
                    const QPalette& palette, bool selected, bool focused);

}  // namespace qx
