/*
 * Fills a sorted list with the font families of the font database and paints each row through a
 * delegate, which asks for the family's kind and draws the matching icon before the name. Mouse
 * moves choose the row a hint belongs to; showHintFor then gives the one shared hint window its
 * header, font and text, measures it and shows it. Keys, clicks, the wheel, vertical scrolling,
 * loss of focus and the mouse leaving hide it again. The measuring and the painting of the hint
 * use the same paddings and must change together.
 */
#include "uikit/fontcontrols.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>
#include <algorithm>
#include <initializer_list>

#include "foundation/gui/ambrelbutton.h"
#include "foundation/gui/winutils.h"
#include "uikit/mac/macdraw.h"

namespace qx {

namespace {

constexpr TColor kHighlightText = SystemColor(COLOR_HIGHLIGHTTEXT);
constexpr TColor kInfoBk = SystemColor(COLOR_INFOBK);
constexpr TColor kInfoText = SystemColor(COLOR_INFOTEXT);
// The frame heights a hint is raised by: a single border, or none.
constexpr int kDialogFrameHeight = 3;
constexpr int kBorderHeight = 1;
const QString kNone = QStringLiteral("<none>");

QColor Q(TColor c) {
  return ColorToQColor(c);
}

bool IsNone(const QString& text) {
  return text.compare(kNone, Qt::CaseInsensitive) == 0;
}

QFont HeaderFont() {
  QFont f(QStringLiteral("Arial"));
  f.setPointSize(8);
  f.setBold(true);
  return f;
}

int SampleHeight(const QFont& f) {
  return QFontMetrics(f).size(Qt::TextSingleLine, QStringLiteral(u"Ayg\u00C2")).height();
}

using Stroke = std::initializer_list<QPoint>;

// The glyph strokes of each kind, relative to the glyph's origin.
void DrawGlyph(QPainter& p, TAmbrelFontKind kind, QPoint at, TColor color) {
  // Each stroke is a run of joined lines whose points are shifted by the glyph's origin. A stroke
  // needs at least one point, as the first is read before the loop; a single point draws nothing.
  auto draw = [&](std::initializer_list<Stroke> strokes) {
    for (const Stroke& s : strokes) {
      auto it = s.begin();
      QPoint from = *it + at;
      for (++it; it != s.end(); ++it) {
        CanvasLine(&p, from, *it + at, color);
        from = *it + at;
      }
    }
  };
  switch (kind) {
    case afkTrueType:
      draw({{{0, 0}, {7, 0}, {7, 4}},
            {{6, 1}, {7, 1}},
            {{0, 0}, {0, 4}},
            {{0, 1}, {2, 1}},
            {{1, 0}, {1, 1}},
            {{6, 0}, {6, 1}},
            {{3, 0}, {3, 8}},
            {{4, 0}, {4, 8}},
            {{1, 8}, {7, 8}}});
      break;
    case afkDevice:
      draw({{{0, 0}, {6, 0}},
            {{1, 0}, {1, 8}},
            {{2, 0}, {2, 8}},
            {{0, 8}, {6, 8}},
            {{5, 0}, {5, 2}},
            {{5, 7}, {5, 8}},
            {{6, 1}, {6, 8}},
            {{7, 2}, {7, 7}}});
      break;
    case afkVariableRaster:
      draw({{{0, 0}, {6, 0}},
            {{1, 0}, {1, 8}},
            {{2, 0}, {2, 8}},
            {{0, 8}, {4, 8}},
            {{5, 0}, {5, 5}},
            {{6, 1}, {6, 4}},
            {{1, 4}, {6, 4}}});
      break;
    case afkVector:
      draw({{{0, 0}, {4, 0}},
            {{6, 0}, {10, 0}},
            {{1, 0}, {1, 2}},
            {{2, 0}, {2, 4}},
            {{3, 2}, {3, 6}},
            {{4, 4}, {4, 9}},
            {{5, 6}, {5, 9}},
            {{6, 4}, {6, 6}},
            {{7, 0}, {7, 4}},
            {{8, 0}, {8, 2}}});
      break;
    case afkOther:
      draw(
          {{{0, 0}, {4, 0}}, {{1, 0}, {1, 8}}, {{2, 0}, {2, 8}}, {{5, 0}, {8, 0}}, {{6, 0}, {6, 8}}, {{2, 8}, {6, 8}}});
      break;
  }
}

// Each row draws itself: the kind icon and the name; no focus rectangle.
class FontRowDelegate : public QStyledItemDelegate {
public:
  explicit FontRowDelegate(TAmbrelFontList* list) : QStyledItemDelegate(list), list_(list) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    // The list has uniform item sizes, so one answer serves for all rows; changeEvent lays the
    // items out again when the height changes.
    return QSize(option.rect.width(), list_->ItemHeight());
  }

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool marked = option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
    // The icon is an opaque image, so it gets the row's own background; otherwise a selected row
    // would show a pale square behind it.
    const QColor back = marked ? Q(clHighlight) : list_->palette().color(QPalette::Base);
    QRect row = option.rect;
    p->fillRect(row, back);
    const QString name = index.data(Qt::DisplayRole).toString();
    p->drawImage(row.left() + 2, row.top() + 2, FontKindIcon(TAmbrelFontList::FontKindOf(name), QColorToColor(back)));
    // The icon takes 12 pixels after a margin of 2, which leaves 6 pixels before the name at 20.
    row.setLeft(row.left() + 20);
    p->setFont(list_->font());
    p->setPen(marked ? Q(kHighlightText) : list_->palette().color(QPalette::Text));
    p->drawText(row, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
  }

private:
  TAmbrelFontList* list_;
};

}  // namespace

// Draws the glyph twice, first as a grey shadow at the corner and then in the kind's colour 4 to
// the right and 3 down. The strokes of the TrueType glyph reach 7 across and 8 down, so its second
// copy ends at 11 by 11, the last pixel of the 12 by 12 icon.
QImage FontKindIcon(TAmbrelFontKind kind, TColor background) {
  QImage icon(12, 12, QImage::Format_RGB32);
  icon.fill(Q(background));
  QPainter p(&icon);
  const bool trueType = kind == afkTrueType;
  TColor color = 0x00FF0000;  // blue
  switch (kind) {
    case afkTrueType: color = clWindowFrame; break;
    case afkDevice: color = 0x00800000; break;          // navy
    case afkVariableRaster: color = 0x000000FF; break;  // red
    case afkVector: color = 0x00008000; break;          // green
    case afkOther: break;
  }
  DrawGlyph(p, kind, QPoint(0, 0), trueType ? clBtnShadow : 0x00808080);
  DrawGlyph(p, kind, QPoint(4, 3), color);
  return icon;
}

// --- TAmbrelFontHintWindow ----------------------------------------------------------------

TAmbrelFontHintWindow::TAmbrelFontHintWindow(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint), color_(kInfoBk), fontColor_(kInfoText) {
  // The hint must not take the activation from the list's window, since the list hides it on
  // losing the focus.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TAmbrelFontHintWindow::SetText(const QString& v) {
  text_ = v;
  update();
}

void TAmbrelFontHintWindow::SetColor(TColor v) {
  color_ = v;
  update();
}

void TAmbrelFontHintWindow::SetFontColor(TColor v) {
  fontColor_ = v;
  update();
}

// Measures with the window's current font and header, so both must be set before the call. A text
// of 100 by 15 with a header 120 wide and 14 high gives a width of max(106, 128) = 128 and a
// height of 17 + 22 = 39.
QRect TAmbrelFontHintWindow::CalcHintRect(int maxWidth, const QString& text) const {
  const QString t = text.trimmed();
  if (t.isEmpty() || IsNone(t)) return QRect();
  const QRect r = QFontMetrics(font()).boundingRect(QRect(0, 0, maxWidth, 0), Qt::AlignLeft | Qt::TextWordWrap, t);
  int w = r.width() + 6, h = r.height() + 2;
  const QString header = header_.trimmed();
  if (!header.isEmpty()) {
    const QFont hf = HeaderFont();
    h += SampleHeight(hf) + 8;
    w = std::max(w, QFontMetrics(hf).horizontalAdvance(header) + 8);
  }
  return QRect(0, 0, w, h);
}

void TAmbrelFontHintWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Q(color_));
  // The one-pixel border of a hint window lies around its client area.
  DrawOutlineRect(&p, rect(), Q(clWindowFrame));
  const QRect client = rect().adjusted(1, 1, -1, -1);
  p.translate(client.topLeft());
  // Moves the rectangle 2 to the right and keeps its width: a client 100 wide gives a left edge of
  // 2 and a width of 100.
  QRect r = QRect(0, 0, client.width(), client.height()).adjusted(2, 1, 2, 0);
  p.setPen(Q(fontColor_));
  const QString header = header_.trimmed();
  if (!header.isEmpty()) {
    const QFont hf = HeaderFont();
    const int sample = SampleHeight(hf);
    p.setFont(hf);
    p.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, header_);
    // For that client the end is 2 + 100 - 2 = 100, and the rule fills columns 1 to 99, up to the
    // client's right edge.
    const int lineEnd = r.x() + r.width() - 2;  // left out, as a canvas line's end
    p.fillRect(QRect(1, sample + 4, lineEnd - 1, 1), Q(fontColor_));
    // With a header 14 high the rule lies at 18 and the text starts at 23. The 8 added here is the
    // 8 that CalcHintRect reserves.
    r.setTop(r.top() + sample + 8);
  }
  p.setFont(font());
  p.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text_);
}

// --- TAmbrelFontList ---------------------------------------------------------------------

TAmbrelFontList::TAmbrelFontList(QWidget* parent)
    : QListWidget(parent), hintColor_(kInfoBk), hintFontColor_(kInfoText), hint_(new TAmbrelFontHintWindow(this)) {
  // Sorting is on before the fonts are loaded, so each name goes in at its place. The hint window
  // exists by then too, as scrolling reaches HideHint, which uses it unchecked.
  setSortingEnabled(true);
  setUniformItemSizes(true);
  setMouseTracking(true);
  // Without tracking, moves would arrive only while a button is down and no hint would follow the
  // mouse.
  viewport()->setMouseTracking(true);
  // The view does not take over a delegate; the list owns this one as its parent.
  setItemDelegate(new FontRowDelegate(this));
  hint_->setFont(hintFont_);
  LoadScreenFonts();
}

TAmbrelFontList::~TAmbrelFontList() = default;

void TAmbrelFontList::LoadScreenFonts() {
  setUpdatesEnabled(false);
  clear();
  for (const QString& family : QFontDatabase::families())
    if (!QFontDatabase::isPrivateFamily(family)) addItem(family);
  setUpdatesEnabled(true);
}

// The first match wins, so a smoothly scalable family counts as TrueType whatever its pitch. Only
// fixed-pitch families reach the last test: a scalable one is afkVector, any other afkOther. No
// path answers afkDevice.
TAmbrelFontKind TAmbrelFontList::FontKindOf(const QString& family) {
  // The font database stands in for the text metrics' pitch-and-family byte.
  if (QFontDatabase::isSmoothlyScalable(family)) return afkTrueType;
  if (!QFontDatabase::isFixedPitch(family)) return afkVariableRaster;
  if (QFontDatabase::isScalable(family)) return afkVector;
  return afkOther;
}

void TAmbrelFontList::SetTTonly(bool v) {
  if (v == ttOnly_) return;
  ttOnly_ = v;
  // Runs from the end because taking a row out moves the later ones up. takeItem hands the item
  // over, so it is deleted here. Switching back brings no removed font back; LoadScreenFonts does
  // that.
  for (int i = count() - 1; i >= 0; --i) {
    const QString name = item(i)->text();
    if (name.compare(QStringLiteral("default"), Qt::CaseInsensitive) == 0 || (v && FontKindOf(name) != afkTrueType))
      delete takeItem(i);
  }
  setCurrentRow(0);
}

void TAmbrelFontList::SetHintColor(TColor v) {
  hintColor_ = v;
  hint_->SetColor(v);
}

void TAmbrelFontList::SetHintFont(const QFont& v) {
  hintFont_ = v;
  hint_->setFont(v);
}

void TAmbrelFontList::SetHintFontColor(TColor v) {
  hintFontColor_ = v;
  hint_->SetFontColor(v);
}

void TAmbrelFontList::HideHint() {
  hint_->hide();
}

void TAmbrelFontList::changeEvent(QEvent* e) {
  QListWidget::changeEvent(e);
  if (e->type() != QEvent::FontChange) return;
  int points = font().pointSize();
  // A font set in pixels has a point size of -1, so the points are worked out: 16 pixels at 96 dpi
  // are 16 * 72 / 96 = 12 points, and a row becomes 24 high.
  if (points <= 0) points = RoundHalfEven(font().pixelSize() * 72.0 / logicalDpiY());
  itemHeight_ = 2 * points;
  // The delegate's size hint has changed, and the view must ask for it again.
  doItemsLayout();
}

void TAmbrelFontList::enterEvent(QEnterEvent* e) {
  QListWidget::enterEvent(e);
  emit OnMouseEnter();
}

void TAmbrelFontList::leaveEvent(QEvent* e) {
  QListWidget::leaveEvent(e);
  HideHint();
  emit OnMouseExit();
}

void TAmbrelFontList::mouseMoveEvent(QMouseEvent* e) {
  QListWidget::mouseMoveEvent(e);
  if (!showItemsHint_) return;
  const QModelIndex index = indexAt(e->position().toPoint());
  const int row = index.isValid() ? index.row() : -1;
  if (row < 0) {
    HideHint();
    hintRow_ = -1;
    return;
  }
  // hintRow_ keeps its row when a key or a click hides the hint, so the hint does not pop up again
  // at the next small move. It returns after the mouse has been on another row or on empty space.
  if (row == hintRow_) return;
  hintRow_ = row;
  showHintFor(row);
}

// With the sample "ABCDEabcde ..." the row Arial gets the header "Arial :" over that sample. With
// an empty sample the name itself is the text.
void TAmbrelFontList::showHintFor(int row) {
  const QString name = item(row)->text();
  QString text = name;
  if (!itemsHint_.isEmpty()) {
    hint_->SetHeader(IsNone(itemsHint_) ? name : name + QStringLiteral(" :"));
    text = itemsHint_;
  }
  if (text.isEmpty() || IsNone(text)) return HideHint();
  QFont f = hintFont_;
  if (useItemAsFont_) f.setFamily(name);
  // Font, header and text are set before CalcHintRect, which measures with the window's own font
  // and header.
  hint_->setFont(f);
  hint_->SetFontColor(hintFontColor_);
  hint_->SetText(text);
  const int maxWidth = screen() ? screen()->geometry().width() : 1024;
  const QRect r = hint_->CalcHintRect(maxWidth, text);
  const int border = frameShape() == QFrame::NoFrame ? kBorderHeight : kDialogFrameHeight;
  // The hint stands at the right edge of the viewport near its top, whichever row it is for,
  // raised by 3 pixels, or by 1 when the list has no frame.
  const QPoint at = viewport()->mapToGlobal(QPoint(viewport()->width(), -border));
  hint_->setGeometry(QRect(at, r.size()));
  hint_->show();
}

void TAmbrelFontList::mousePressEvent(QMouseEvent* e) {
  HideHint();
  QListWidget::mousePressEvent(e);
}

void TAmbrelFontList::keyPressEvent(QKeyEvent* e) {
  HideHint();
  QListWidget::keyPressEvent(e);
}

void TAmbrelFontList::wheelEvent(QWheelEvent* e) {
  HideHint();
  QListWidget::wheelEvent(e);
}

void TAmbrelFontList::focusOutEvent(QFocusEvent* e) {
  HideHint();
  QListWidget::focusOutEvent(e);
}

void TAmbrelFontList::scrollContentsBy(int dx, int dy) {
  // Vertical scrolling puts another row under a resting mouse, so the hint would name the wrong
  // font; sideways scrolling keeps the row.
  if (dy != 0) HideHint();
  QListWidget::scrollContentsBy(dx, dy);
}

}  // namespace qx
