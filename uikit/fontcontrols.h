#pragma once
// A sorted list of the installed screen fonts. Each row shows a small icon of
// the kind of font and its name; while the mouse rests on a row a hint beside
// the list shows the name as a bold header over a sample set in that font. A
// switch limits the list to outline (TrueType) fonts.

#include <QFont>
#include <QImage>
#include <QListWidget>
#include <QWidget>

#include "foundation/colorutils.h"

namespace qx {

// Tested in this order: an outline font, else a variable-pitch raster font,
// else a scaled bitmap font, else a device font, else anything else. This
// platform has no device fonts.
enum TAmbrelFontKind { afkTrueType, afkVariableRaster, afkVector, afkDevice, afkOther };

// The hint beside a font list: a bold header line over the sample text.
class TAmbrelFontHintWindow : public QWidget {
  Q_OBJECT

public:
  explicit TAmbrelFontHintWindow(QWidget* owner);

  const QString& Header() const { return header_; }
  void SetHeader(const QString& v) { header_ = v; }
  // The hint text (the window's caption).
  const QString& Text() const { return text_; }
  void SetText(const QString& v);
  TColor Color() const { return color_; }
  void SetColor(TColor v);
  TColor FontColor() const { return fontColor_; }
  void SetFontColor(TColor v);

  // The window's size for that text at most MaxWidth wide; empty when the text
  // is empty or "<none>".
  QRect CalcHintRect(int maxWidth, const QString& text) const;

protected:
  void paintEvent(QPaintEvent* e) override;

private:
  QString header_, text_;
  TColor color_;
  TColor fontColor_;
};

class TAmbrelFontList : public QListWidget {
  Q_OBJECT

public:
  explicit TAmbrelFontList(QWidget* parent = nullptr);
  ~TAmbrelFontList() override;

  // Keeps only outline fonts; either way "default" goes and the first row is selected.
  bool TTonly() const { return ttOnly_; }
  void SetTTonly(bool v);
  bool ShowItemsHint() const { return showItemsHint_; }
  void SetShowItemsHint(bool v) { showItemsHint_ = v; }
  // "<none>" (any case) switches the hint off.
  const QString& ItemsHint() const { return itemsHint_; }
  void SetItemsHint(const QString& v) { itemsHint_ = v; }
  // The sample is set in the row's font.
  bool UseItemAsFont() const { return useItemAsFont_; }
  void SetUseItemAsFont(bool v) { useItemAsFont_ = v; }
  TColor HintColor() const { return hintColor_; }
  void SetHintColor(TColor v);
  const QFont& HintFont() const { return hintFont_; }
  void SetHintFont(const QFont& v);
  TColor HintFontColor() const { return hintFontColor_; }
  void SetHintFontColor(TColor v);

  // 16 at creation, then twice the point size of the list's font.
  int ItemHeight() const { return itemHeight_; }
  // The items become the installed screen fonts again.
  void LoadScreenFonts();
  static TAmbrelFontKind FontKindOf(const QString& family);
  TAmbrelFontHintWindow* HintWindow() const { return hint_; }
  // The row the hint shows, -1 for none.
  int HintRow() const { return hintRow_; }
  void HideHint();

signals:
  void OnMouseEnter();
  void OnMouseExit();

protected:
  void changeEvent(QEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;

private:
  void showHintFor(int row);

  bool ttOnly_ = false;
  bool showItemsHint_ = true;
  QString itemsHint_ = QStringLiteral("ABCDEabcde ...");
  bool useItemAsFont_ = true;
  TColor hintColor_;
  QFont hintFont_;
  TColor hintFontColor_;
  int itemHeight_ = 16;
  int hintRow_ = -1;
  TAmbrelFontHintWindow* hint_;  // owned through the parent chain
};

// The font-kind icon of a row: the kind's letter twice, the second offset.
QImage FontKindIcon(TAmbrelFontKind kind, TColor background);

}  // namespace qx
