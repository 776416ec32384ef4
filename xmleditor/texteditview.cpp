/*
 * Shows and edits the text of a TTextStore in a scroll area, laying out lines only when they are
 * needed. Input events become store edits or moves of caret and anchor; the store's changed signal
 * returns through StoreChanged, which shifts both ends, drops the cached layouts and adjusts bars
 * and gutter. LayoutOf supplies the geometry for painting, hit testing and caret moves, cached by
 * line number until ClearLayouts. The vertical bar counts text lines, the horizontal one pixels.
 * Columns beyond a line's end are held in extra_, which SetSelection resets, so it has to be set
 * after a move.
 */
#include "xmleditor/texteditview.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <algorithm>
#include <cmath>

#include "foundation/gui/winutils.h"
#include "xmleditor/editorsettings.h"
#include "xmleditor/textcommands.h"

namespace qx {

namespace {

// Layouts kept between paints; more are dropped before the next paint.
constexpr std::size_t kKeptLayouts = 1000;

// QChar and char16_t have the same layout, so the cast needs no conversion. The QString takes its
// own copy and may outlive the view it came from.
QString ToQ(std::u16string_view s) {
  return QString(reinterpret_cast<const QChar*>(s.data()), static_cast<qsizetype>(s.size()));
}

std::u16string FromQ(const QString& s) {
  return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size()));
}

bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t';
}

}  // namespace

TTextEditGutter::TTextEditGutter(TTextEditView* view) : QWidget(view), view_(view) {}

// Only the width matters: the view places the gutter itself and gives it its own full height.
QSize TTextEditGutter::sizeHint() const {
  return {view_->GutterWidthNow(), 0};
}

// Painting is left to the view, which knows the line heights and the scroll position the numbers
// must follow.
void TTextEditGutter::paintEvent(QPaintEvent* event) {
  view_->PaintGutter(event);
}

TTextEditView::TTextEditView(QWidget* parent)
    : QAbstractScrollArea(parent), ownStore_(std::make_unique<TTextStore>()), gutter_(new TTextEditGutter(this)) {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The frame shows its own menu on a right-button press.
  setContextMenuPolicy(Qt::PreventContextMenu);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setBackgroundRole(QPalette::Base);
  // store_ has to be set before anything asks for lines or layouts; the view's own store serves
  // until another is given.
  SetStore(ownStore_.get());
  UpdateGutterWidth();
  UpdateMargins();
}

TTextEditView::~TTextEditView() {
  // A store from outside can outlive the view, so the link is cut before the members go.
  disconnect(storeConnection_);
}

// A null store brings back the view's own one. A store from outside is not owned here and must
// stay alive while it is set. Caret, selection and scroll position start again at 0, since old
// positions mean nothing in another text.
void TTextEditView::SetStore(TTextStore* store) {
  if (!store) store = ownStore_.get();
  if (store == store_) return;
  disconnect(storeConnection_);
  store_ = store;
  storeConnection_ = connect(store_, &TTextStore::changed, this, &TTextEditView::StoreChanged);
  caret_ = anchor_ = 0;
  desiredX_ = -1;
  widestStale_ = true;
  // The cache is keyed by line number alone, so layouts of the former store would be taken for
  // lines of the new one.
  ClearLayouts();
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  UpdateGutterWidth();
  UpdateScrollBars();
  viewport()->update();
  gutter_->update();
  emit cursorPositionChanged();
}

// --- caret and selection ------------------------------------------------------

std::u16string TTextEditView::SelectedText() const {
  return store_->Text(SelectionStart(), SelectionEnd());
}

// Both ends are clamped to the text, so callers may pass positions such as caret_ - 1 or caret_ +
// 1 unchecked. The free-space columns and the remembered x of vertical moves are dropped; whoever
// wants to keep them sets them again afterwards.
void TTextEditView::SetSelection(int anchor, int position) {
  const int length = store_->Length();
  // Worked out before the ends change, so that giving up a selection is signalled as well as
  // making one.
  const bool hadSelection = HasSelection() || anchor != position;
  const int oldCaret = caret_;
  anchor_ = std::clamp(anchor, 0, length);
  caret_ = std::clamp(position, 0, length);
  desiredX_ = -1;
  extra_ = 0;
  RestartBlink();
  viewport()->update();
  if (hadSelection) emit selectionChanged();
  if (caret_ != oldCaret) emit cursorPositionChanged();
}

void TTextEditView::SelectAll() {
  SetSelection(0, store_->Length());
}

// Lines count from 1 for callers and from 0 in the store; SetCaretPosition turns them back and
// takes a line below 1 as the first.
int TTextEditView::CaretLine() const {
  return store_->LineOf(caret_) + 1;
}

// Columns in the free space beside the text count too, though the store has no characters there.
int TTextEditView::CaretColumn() const {
  return store_->ColumnOf(caret_) + extra_;
}

void TTextEditView::SetCaretPosition(int line, int column) {
  SetCaret(store_->PositionOf(std::max(1, line) - 1, column));
  EnsureCaretVisible();
}

void TTextEditView::MoveTo(int position, bool keepAnchor, bool keepColumn) {
  // SetSelection resets desiredX_, so it is saved here for vertical moves that keep their column.
  const int x = desiredX_;
  SetSelection(keepAnchor ? anchor_ : position, position);
  if (keepColumn) desiredX_ = x;
  EnsureCaretVisible();
}

// --- editing ---------------------------------------------------------------------

void TTextEditView::ReplaceSelection(std::u16string_view text, TUndoMerge merge) {
  // With nothing selected this is a plain insertion at the caret, and with an empty text a plain
  // deletion. StoreChanged shifts the caret during the call; the final place is the position
  // Replace returns.
  const int end = store_->Replace(SelectionStart(), SelectionEnd(), text, merge);
  MoveTo(end, false);
}

void TTextEditView::Undo() {
  int position = 0;
  // The store reports through position where the caret belongs; when it has nothing to undo the
  // caret stays as it is.
  if (!readOnly_ && store_->Undo(position)) MoveTo(position, false);
}

void TTextEditView::Redo() {
  int position = 0;
  if (!readOnly_ && store_->Redo(position)) MoveTo(position, false);
}

void TTextEditView::Copy() const {
  if (HasSelection()) QApplication::clipboard()->setText(ToQ(SelectedText()));
}

void TTextEditView::Cut() {
  if (readOnly_ || !HasSelection()) return;
  Copy();
  ReplaceSelection({});
}

bool TTextEditView::CanPaste() const {
  // The clipboard may have no data object at all, hence the null test before hasText.
  const QMimeData* data = QApplication::clipboard()->mimeData();
  return !readOnly_ && data && data->hasText();
}

void TTextEditView::Paste() {
  if (readOnly_) return;
  const QString text = QApplication::clipboard()->text();
  // Padding is evaluated before the replacement starts, while extra_ still holds the free-space
  // columns that the edit resets.
  if (!text.isEmpty()) ReplaceSelection(Padding() + FromQ(text));
}

// The blanks that bridge the gap between the line's end and a caret in the free space: with extra_
// at 3, three blanks go in and the text lands where the caret was shown. Without eoPutExtraSpaces
// the text joins the line's end directly.
std::u16string TTextEditView::Padding() const {
  if (extra_ <= 0 || HasSelection() || !(editOptions_ & eoPutExtraSpaces)) return {};
  return std::u16string(static_cast<std::size_t>(extra_), u' ');
}

// Free space beside the text needs lines that do not wrap and a caret that does not run on into
// the next line.
bool TTextEditView::VirtualSpace() const {
  return !wordWrap_ && !(editOptions_ & eoWrapCaret);
}

// Call this after MoveTo or SetSelection, which set extra_ back to 0. Where free space is not
// allowed, or with a selection, the request falls to 0.
void TTextEditView::SetExtraColumns(int columns) {
  extra_ = VirtualSpace() && !HasSelection() ? std::max(0, columns) : 0;
  RestartBlink();
  viewport()->update();
  if (extra_ > 0) EnsureCaretVisible();
}

// x is measured in the text, without margin and scrolling. The gap is rounded to the nearest
// column: with the line ending at 80, characters 8 wide and x at 100, 20 / 8 + 0.5 gives 3. The
// first row is enough, as SetExtraColumns drops the result when lines wrap.
int TTextEditView::ColumnsBeyondEnd(int line, qreal x) const {
  const QTextLayout& layout = LayoutOf(line);
  const qreal end = layout.lineAt(0).cursorToX(static_cast<int>(layout.text().size()));
  return x > end ? static_cast<int>((x - end) / CharWidth() + 0.5) : 0;
}

void TTextEditView::CharRight(bool select) {
  const int end = store_->LineEnd(store_->LineOf(caret_));
  if (caret_ == end && !(editOptions_ & eoWrapCaret)) {
    // The caret stays in its line; beside the text it goes on into the free space.
    const int extra = extra_ + 1;
    if (!select) {
      // This clears extra_, which is why the new count was taken beforehand.
      MoveTo(caret_, false);
      SetExtraColumns(extra);
    }
    return;
  }
  // At the end of a line this steps over the break into the next line; at the end of the text
  // SetSelection clamps it.
  MoveTo(caret_ + 1, select);
}

// Goes back through the free space one column at a time before it moves over characters. At the
// start of a line the caret stops unless eoWrapCaret lets it pass to the line above.
void TTextEditView::CharLeft(bool select) {
  if (extra_ > 0 && !select) {
    const int extra = extra_ - 1;
    MoveTo(caret_, false);
    SetExtraColumns(extra);
    return;
  }
  if (caret_ == store_->LineStart(store_->LineOf(caret_)) && !(editOptions_ & eoWrapCaret)) {
    if (!select) MoveTo(caret_, false);
    return;
  }
  MoveTo(caret_ - 1, select);
}

void TTextEditView::Type(const QString& text) {
  if (overwrite_ && !HasSelection()) {
    // Over the characters of the line, never over its break.
    const int lineEnd = store_->LineEnd(store_->LineOf(caret_));
    // Overwriting selects the characters to be replaced: in "abc" with the caret at 1, typing two
    // characters puts the anchor at 3. At the line's end the anchor stays on the caret, so nothing
    // counts as selected and Padding still applies.
    anchor_ = std::min(lineEnd, caret_ + static_cast<int>(text.size()));
  }
  ReplaceSelection(Padding() + FromQ(text), TUndoMerge::Typing);
}

void TTextEditView::NewLine() {
  // The deletions and the insertion below are separate store edits; the group ties them together.
  // Each path must reach EndEditGroup, so don't return early in between.
  store_->BeginEditGroup();
  // Any selection goes first, so that the text read below ends where the break will be put.
  ReplaceSelection({});
  const int line = store_->LineOf(caret_);
  const int start = store_->LineStart(line);
  std::u16string before = store_->Text(start, caret_);
  if (editOptions_ & eoDiscardTrailingSpaces) {
    std::size_t keep = before.size();
    while (keep > 0 && IsBlank(before[keep - 1])) --keep;
    if (keep < before.size()) {
      // Only the blanks directly before the caret go; what follows the caret moves to the new line
      // as it is.
      SetSelection(start + static_cast<int>(keep), caret_);
      ReplaceSelection({});
      // Kept in step with the store, because the indent is copied from it. A line of blanks alone
      // is emptied here and so hands no indent on.
      before.resize(keep);
    }
  }
  std::u16string insert = u"\n";
  if (editOptions_ & eoAutoIndent)
    for (char16_t c : before) {
      if (!IsBlank(c)) break;
      insert += c;
    }
  ReplaceSelection(insert);
  store_->EndEditGroup();
}

// Backspace in the leading blanks of a line goes back to the indent of the
// nearest line above that is indented less.
bool TTextEditView::Unindent() {
  // False means that nothing was changed, and keyPressEvent then deletes a single character
  // instead.
  if (HasSelection()) return false;
  const int line = store_->LineOf(caret_);
  const int column = caret_ - store_->LineStart(line);
  if (column == 0) return false;
  const std::u16string text = store_->LineText(line);
  // All text before the caret must be blanks; a tab counts as other text and leaves the key to the
  // normal deletion.
  for (int i = 0; i < column; ++i)
    if (text[static_cast<std::size_t>(i)] != u' ') return false;
  int target = 0;
  for (int l = line - 1; l >= 0; --l) {
    const std::u16string above = store_->LineText(l);
    int indent = 0;
    while (indent < static_cast<int>(above.size()) && above[static_cast<std::size_t>(indent)] == u' ') ++indent;
    if (indent == static_cast<int>(above.size())) continue;  // blank lines say nothing
    // With the caret at column 6 and lines above indented by 8 and then 4, the 8 is passed over
    // and the 4 becomes the target, so two blanks go. When no line qualifies the target stays 0.
    if (indent < column) {
      target = indent;
      break;
    }
  }
  SetSelection(caret_ - (column - target), caret_);
  ReplaceSelection({});
  return true;
}

// A selection is deleted as a whole, whatever the direction or unit. Otherwise the far end of the
// deletion is found first, and at either end of the text nothing happens.
void TTextEditView::DeleteAt(bool forward, bool word) {
  if (HasSelection()) {
    ReplaceSelection({});
    return;
  }
  const int other = forward ? (word ? WordRight(caret_) : caret_ + 1) : (word ? WordLeft(caret_) : caret_ - 1);
  if (other < 0 || other > store_->Length() || other == caret_) return;
  // The range is made by moving the anchor alone, so ReplaceSelection can remove it without a
  // selection being signalled first.
  anchor_ = other;
  // Single characters pass on their direction as the merge kind; word deletions ask for no
  // merging.
  ReplaceSelection({}, word ? TUndoMerge::None : forward ? TUndoMerge::Delete : TUndoMerge::Backspace);
}

// Skips separators, then the word before them: in "foo, bar" it goes from 8 to 5 and from there to
// 0. Line breaks are separators as well, but are excluded from the first loop, so one is crossed
// only when the move starts right behind it.
int TTextEditView::WordLeft(int position) const {
  int p = position;
  while (p > 0 && IsWordSeparator(store_->At(p - 1)) && store_->At(p - 1) != u'\n') --p;
  if (p == position && p > 0 && store_->At(p - 1) == u'\n') return p - 1;
  while (p > 0 && !IsWordSeparator(store_->At(p - 1))) --p;
  return p;
}

// Skips the rest of the word, then the separators after it, and so lands on the start of the next
// word: from 0 in "foo, bar" to 5. It stops before a line break and crosses it only when starting
// there.
int TTextEditView::WordRight(int position) const {
  const int length = store_->Length();
  int p = position;
  if (p < length && store_->At(p) == u'\n') return p + 1;
  while (p < length && !IsWordSeparator(store_->At(p))) ++p;
  while (p < length && IsWordSeparator(store_->At(p)) && store_->At(p) != u'\n') ++p;
  return p;
}

// --- options ---------------------------------------------------------------------

void TTextEditView::SetReadOnly(bool v) {
  readOnly_ = v;
  viewport()->update();
}

void TTextEditView::SetOverwriteMode(bool v) {
  overwrite_ = v;
  viewport()->update();
}

void TTextEditView::SetWordWrap(bool v) {
  if (v == wordWrap_) return;
  wordWrap_ = v;
  // The wrap mode is built into each layout, so they must go before UpdateScrollBars measures
  // lines again.
  ClearLayouts();
  if (v) horizontalScrollBar()->setValue(0);
  UpdateScrollBars();
  viewport()->update();
  gutter_->update();
}

void TTextEditView::SetTabStops(int v) {
  // At least one column, so that the tab distance in LayoutOf stays above zero.
  tabStops_ = std::max(1, v);
  ClearLayouts();
  viewport()->update();
}

void TTextEditView::SetEditOptions(std::uint16_t flags) {
  editOptions_ = flags;
  // Without the tab option the Tab key moves the focus; focusNextPrevChild and keyPressEvent both
  // go by this flag.
  tabChangesFocus_ = !(flags & eoUseTabCharacter);
  // With the Insert key switched off the user could not leave overwrite mode, so it ends here.
  if (!(flags & eoInsertKeyActive)) SetOverwriteMode(false);
}

void TTextEditView::SetGutterVisible(bool v) {
  if (v == gutterVisible_) return;
  gutterVisible_ = v;
  gutter_->setVisible(v);
  UpdateMargins();
}

void TTextEditView::SetGutterColor(TColor v) {
  gutterColor_ = v;
  gutter_->update();
}

void TTextEditView::SetGutterFontColor(TColor v) {
  gutterFontColor_ = v;
  gutter_->update();
}

void TTextEditView::FormatsChanged() {
  // Layouts take their formats from LineFormats when they are built, so new colours show only in
  // rebuilt ones.
  ClearLayouts();
  viewport()->update();
}

// --- layout ------------------------------------------------------------------------

int TTextEditView::CharWidth() const {
  // Never below 1, because ColumnsBeyondEnd divides by it.
  return std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('x')));
}

void TTextEditView::ClearLayouts() const {
  layouts_.clear();
}

// Builds the layout of a line on first use and keeps it in layouts_. The references handed out
// stay good while more lines are laid out, since each layout is held by its own pointer, but end
// with ClearLayouts; don't hold one across an edit.
QTextLayout& TTextEditView::LayoutOf(int line) const {
  line = std::clamp(line, 0, store_->LineCount() - 1);
  auto found = layouts_.find(line);
  if (found != layouts_.end()) return *found->second;
  const QString text = ToQ(store_->LineText(line));
  auto layout = std::make_unique<QTextLayout>(text, font());
  QTextOption option;
  option.setTabStopDistance(static_cast<qreal>(CharWidth() * tabStops_));
  option.setWrapMode(wordWrap_ ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
  layout->setTextOption(option);
  layout->setCacheEnabled(true);
  if (LineFormats) layout->setFormats(LineFormats(line, text));
  const int lineHeight = fontMetrics().height();
  const qreal width = std::max(1, viewport()->width() - 2 * TextMargin);
  layout->beginLayout();
  // Without a width the first line takes the whole text; with wrapping the loop adds rows until
  // the text is used up. An empty text still gets one row, so lineAt(0) can be used on each
  // layout.
  for (int i = 0;; ++i) {
    QTextLine l = layout->createLine();
    if (!l.isValid()) break;
    if (wordWrap_) l.setLineWidth(width);
    // Rows are set at the plain font height instead of their own, so that LineHeight can multiply
    // and PositionAt can divide by it.
    l.setPosition(QPointF(0, i * lineHeight));
  }
  layout->endLayout();
  return *layouts_.emplace(line, std::move(layout)).first->second;
}

// Without wrapping the answer needs no layout, which keeps walks over many lines cheap.
int TTextEditView::LineHeight(int line) const {
  const int lineHeight = fontMetrics().height();
  return wordWrap_ ? LayoutOf(line).lineCount() * lineHeight : lineHeight;
}

int TTextEditView::FirstVisibleLine() const {
  // The bar's value is a line number. It can lie beyond the last line for a moment after the text
  // has shrunk, until the range is adjusted.
  return std::min(verticalScrollBar()->value(), store_->LineCount() - 1);
}

int TTextEditView::LastVisibleLine() const {
  const int count = store_->LineCount(), height = viewport()->height();
  int line = FirstVisibleLine();
  // A line that shows only in part counts as visible: with a height of 100 and rows of 16, the
  // seventh line starts at 96 and is the last.
  for (int y = LineHeight(line); y < height && line + 1 < count; y += LineHeight(line)) ++line;
  return line;
}

// Gives -1 for a line above the view and for one that starts below it, so callers test for a
// negative value before they use it as a coordinate.
int TTextEditView::LineTop(int line) const {
  const int first = FirstVisibleLine(), height = viewport()->height();
  if (line < first) return -1;
  int y = 0;
  for (int l = first; l < line; ++l) {
    y += LineHeight(l);
    if (y >= height) return -1;
  }
  return y;
}

int TTextEditView::PositionAt(const QPoint& point) const {
  const int count = store_->LineCount();
  int line = FirstVisibleLine();
  int y = 0;
  if (point.y() < 0) {
    // A point above the view belongs to the line before the first visible one, so dragging out at
    // the top reaches further up. A point below the text falls to the last line.
    line = std::max(0, line - 1);
  } else {
    while (line + 1 < count && y + LineHeight(line) <= point.y()) y += LineHeight(line++);
  }
  const QTextLayout& layout = LayoutOf(line);
  // Clamped to the rows the line has, as the point may lie above the line or below the end of the
  // text.
  const int visual = std::clamp((point.y() - y) / fontMetrics().height(), 0, layout.lineCount() - 1);
  const qreal x = point.x() - TextMargin + horizontalScrollBar()->value();
  return store_->LineStart(line) + layout.lineAt(visual).xToCursor(x);
}

// Empty while the caret's line is out of view. The x adds the free-space columns to the text
// position, then the margin, less the horizontal scroll.
QRect TTextEditView::CaretRect() const {
  const int line = store_->LineOf(caret_);
  const int top = LineTop(line);
  if (top < 0) return {};
  const QTextLayout& layout = LayoutOf(line);
  const int column = caret_ - store_->LineStart(line);
  const QTextLine l = layout.lineForTextPosition(column);
  const int x =
      static_cast<int>(l.cursorToX(column)) + extra_ * CharWidth() + TextMargin - horizontalScrollBar()->value();
  return {x, top + static_cast<int>(l.y()), overwrite_ ? CharWidth() : 1, fontMetrics().height()};
}

// Scrolls by as little as needed vertically: a line above the view becomes the first one, a line
// below goes to the bottom.
void TTextEditView::EnsureCaretVisible() {
  const int line = store_->LineOf(caret_);
  const int height = std::max(1, viewport()->height());
  QScrollBar* bar = verticalScrollBar();
  const QTextLayout& layout = LayoutOf(line);
  const int column = caret_ - store_->LineStart(line);
  const QTextLine visual = layout.lineForTextPosition(column);
  if (line < bar->value()) {
    bar->setValue(line);
  } else {
    // The caret's line at the bottom: as many lines above it as fit.
    const int caretBottom = static_cast<int>(visual.y()) + fontMetrics().height();
    if (LineTop(line) < 0 || LineTop(line) + caretBottom > height) {
      int top = line, used = caretBottom;
      while (top > 0 && used + LineHeight(top - 1) <= height) used += LineHeight(--top);
      bar->setValue(top);
    }
  }
  if (!wordWrap_) {
    QScrollBar* hbar = horizontalScrollBar();
    const int x = static_cast<int>(visual.cursorToX(column)) + extra_ * CharWidth();
    // One character less than the room between the margins, so that a block caret at the right
    // edge still shows whole.
    const int width = viewport()->width() - 2 * TextMargin - CharWidth();
    // Horizontal jumps leave some context: going left puts the caret a quarter of the width in,
    // going right three quarters. With a width of 400 and x at 1000 the bar goes to 700.
    if (x < hbar->value())
      hbar->setValue(std::max(0, x - width / 4));
    else if (x > hbar->value() + width) {
      // A caret in the free space can lie beyond the widest line, and the bar would otherwise cut
      // the new value off at its maximum.
      if (x > hbar->maximum()) hbar->setMaximum(x);
      hbar->setValue(x - width * 3 / 4);
    }
  }
}

void TTextEditView::UpdateScrollBars() {
  const int count = store_->LineCount();
  const int height = viewport()->height();
  const int lineHeight = std::max(1, fontMetrics().height());
  // The last lines may show whole at the bottom, not further.
  int fit = 0;
  if (wordWrap_) {
    // Wrapped lines differ in height, so they are measured from the end upward, and only until the
    // view is full.
    for (int used = 0, l = count - 1; l >= 0 && used + LineHeight(l) <= height; --l) {
      used += LineHeight(l);
      ++fit;
    }
  } else {
    fit = height / lineHeight;
  }
  QScrollBar* bar = verticalScrollBar();
  // The top line can go no further than the point where the last lines fill the view: 100 lines
  // with 6 fitting give 0 to 94. Counting at least one as fitting keeps the last line reachable in
  // a very low view.
  bar->setRange(0, std::max(0, count - std::max(1, fit)));
  bar->setPageStep(std::max(1, height / lineHeight));
  bar->setSingleStep(1);

  QScrollBar* hbar = horizontalScrollBar();
  if (wordWrap_) {
    hbar->setRange(0, 0);
    return;
  }
  // Measuring each line is costly in a long text, so it is done only when the flag asks for it;
  // StoreChanged keeps the figure up for ordinary edits. The width is counted in characters and
  // turned into pixels below.
  if (widestStale_) {
    widestLine_ = 0;
    for (int l = 0; l < count; ++l) widestLine_ = std::max(widestLine_, store_->LineLength(l));
    widestStale_ = false;
  }
  const int width = viewport()->width();
  hbar->setRange(0, std::max(0, widestLine_ * CharWidth() + 2 * TextMargin + CharWidth() - width));
  hbar->setPageStep(std::max(1, width));
  hbar->setSingleStep(CharWidth());
}

void TTextEditView::StoreChanged(const TTextChange& c) {
  // The store already holds the new text, so the old length is worked back: 12 now, with 5 added
  // and 3 removed, means 10 before.
  const int lengthBefore = store_->Length() - c.Added + c.Removed;
  // Carries a position over the edit: one inside the removed stretch falls to its start, one
  // behind it shifts. With 3 removed and 5 added at 4, position 9 becomes 11. A pure insertion
  // exactly at the position leaves it in front of the new text.
  auto moved = [&](int p) {
    if (c.Position == 0 && c.Removed == lengthBefore && c.Removed > 0) return 0;  // a new text
    if (p > c.Position && p < c.Position + c.Removed) return c.Position;
    if (p >= c.Position + c.Removed && (c.Removed > 0 || p > c.Position)) return p + c.Added - c.Removed;
    return p;
  };
  const int oldCaret = caret_;
  // The line the free-space columns belonged to may have changed length.
  extra_ = 0;
  caret_ = std::clamp(moved(caret_), 0, store_->Length());
  anchor_ = std::clamp(moved(anchor_), 0, store_->Length());
  // A replacement of the whole text, which includes the first text put into an empty store, asks
  // for a full measurement. Other edits look only at the lines they touched and can only raise the
  // widest value.
  if (c.Position == 0 && c.Removed == lengthBefore) {
    widestStale_ = true;
  } else if (!widestStale_) {
    for (int l = c.Line; l <= c.Line + c.AddedLines; ++l) widestLine_ = std::max(widestLine_, store_->LineLength(l));
  }
  // Must come before UpdateScrollBars, which with word wrap measures lines through LayoutOf and
  // would meet layouts of the old text.
  ClearLayouts();
  UpdateGutterWidth();
  UpdateScrollBars();
  viewport()->update();
  gutter_->update();
  if (caret_ != oldCaret) emit cursorPositionChanged();
}

// --- vertical moves ----------------------------------------------------------------

int TTextEditView::VerticalMove(int lines, qreal x) const {
  const int count = store_->LineCount();
  int line = store_->LineOf(caret_);
  const int column = caret_ - store_->LineStart(line);
  const QTextLayout* layout = &LayoutOf(line);
  int visual = layout->lineForTextPosition(column).lineNumber();
  if (!wordWrap_) {
    // One row per line makes this plain arithmetic. Moving beyond the first or last line goes to
    // the very start or end of the text.
    const int target = line + lines;
    if (target < 0) return 0;
    if (target >= count) return store_->Length();
    return store_->LineStart(target) + LayoutOf(target).lineAt(0).xToCursor(x);
  }
  // With wrapping the steps are rows on the screen: first the remaining rows of the line, then the
  // first row of the next line. Moving up mirrors this and enters the line above at its last row.
  for (; lines > 0; --lines) {
    if (visual + 1 < layout->lineCount()) {
      ++visual;
    } else if (line + 1 < count) {
      layout = &LayoutOf(++line);
      visual = 0;
    } else {
      return store_->Length();
    }
  }
  for (; lines < 0; ++lines) {
    if (visual > 0) {
      --visual;
    } else if (line > 0) {
      layout = &LayoutOf(--line);
      visual = layout->lineCount() - 1;
    } else {
      return 0;
    }
  }
  return store_->LineStart(line) + layout->lineAt(visual).xToCursor(x);
}

// --- events ------------------------------------------------------------------------

void TTextEditView::keyPressEvent(QKeyEvent* event) {
  // Keys of the numeric pad carry a modifier of their own, which would spoil the comparisons with
  // NoModifier below.
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  // One row less than fits, so that a page keeps a line of the former view: a height of 100 with
  // rows of 16 gives 5. It is at least 1, so the key still moves in a low view.
  const int page = std::max(1, viewport()->height() / std::max(1, fontMetrics().height()) - 1);
  auto vertical = [&](int lines, bool keep) {
    // Without Keep column position every move aims at the caret's present column.
    const bool keepColumn = editOptions_ & eoKeepColumnPosition;
    const qreal x =
        keepColumn && desiredX_ >= 0 ? desiredX_ : CaretRect().x() - TextMargin + horizontalScrollBar()->value();
    const int target = VerticalMove(lines, x);
    desiredX_ = static_cast<int>(x);
    MoveTo(target, keep, keepColumn);
    // When the target line is shorter than the aimed column, the caret is shown beside the text in
    // that column. A growing selection stays on real characters.
    if (keepColumn && !keep) {
      SetExtraColumns(ColumnsBeyondEnd(store_->LineOf(caret_), x));
      desiredX_ = static_cast<int>(x);
    }
  };
  auto paging = [&](int lines, bool keep) {
    QScrollBar* bar = verticalScrollBar();
    // The view scrolls by as many lines as the caret then moves, which keeps the caret at about
    // the same height until the bar reaches an end.
    bar->setValue(bar->value() + lines);
    vertical(lines, keep);
  };
  // One row of the key table: the standard key, whether it extends the selection, and the move,
  // which is given that flag as its keepAnchor.
  struct TMove {
    QKeySequence::StandardKey Key;
    bool Select;
    std::function<void(bool)> Run;
  };
  const int line = store_->LineOf(caret_);
  // Keys are compared through QKeySequence, so the platform's own bindings apply. The lambdas
  // capture locals by reference and are run only within this call.
  const TMove moves[] = {
      {QKeySequence::MoveToNextChar, false, [&](bool k) { CharRight(k); }},
      {QKeySequence::SelectNextChar, true, [&](bool k) { CharRight(k); }},
      {QKeySequence::MoveToPreviousChar, false, [&](bool k) { CharLeft(k); }},
      {QKeySequence::SelectPreviousChar, true, [&](bool k) { CharLeft(k); }},
      {QKeySequence::MoveToNextWord, false, [&](bool k) { MoveTo(WordRight(caret_), k); }},
      {QKeySequence::SelectNextWord, true, [&](bool k) { MoveTo(WordRight(caret_), k); }},
      {QKeySequence::MoveToPreviousWord, false, [&](bool k) { MoveTo(WordLeft(caret_), k); }},
      {QKeySequence::SelectPreviousWord, true, [&](bool k) { MoveTo(WordLeft(caret_), k); }},
      {QKeySequence::MoveToNextLine, false, [&](bool k) { vertical(1, k); }},
      {QKeySequence::SelectNextLine, true, [&](bool k) { vertical(1, k); }},
      {QKeySequence::MoveToPreviousLine, false, [&](bool k) { vertical(-1, k); }},
      {QKeySequence::SelectPreviousLine, true, [&](bool k) { vertical(-1, k); }},
      {QKeySequence::MoveToNextPage, false, [&](bool k) { paging(page, k); }},
      {QKeySequence::SelectNextPage, true, [&](bool k) { paging(page, k); }},
      {QKeySequence::MoveToPreviousPage, false, [&](bool k) { paging(-page, k); }},
      {QKeySequence::SelectPreviousPage, true, [&](bool k) { paging(-page, k); }},
      {QKeySequence::MoveToStartOfLine, false, [&](bool k) { MoveTo(store_->LineStart(line), k); }},
      {QKeySequence::SelectStartOfLine, true, [&](bool k) { MoveTo(store_->LineStart(line), k); }},
      {QKeySequence::MoveToEndOfLine, false, [&](bool k) { MoveTo(store_->LineEnd(line), k); }},
      {QKeySequence::SelectEndOfLine, true, [&](bool k) { MoveTo(store_->LineEnd(line), k); }},
      {QKeySequence::MoveToStartOfDocument, false, [&](bool k) { MoveTo(0, k); }},
      {QKeySequence::SelectStartOfDocument, true, [&](bool k) { MoveTo(0, k); }},
      {QKeySequence::MoveToEndOfDocument, false, [&](bool k) { MoveTo(store_->Length(), k); }},
      {QKeySequence::SelectEndOfDocument, true, [&](bool k) { MoveTo(store_->Length(), k); }},
  };
  for (const TMove& move : moves)
    if (event->matches(move.Key)) {
      move.Run(move.Select);
      return;
    }
  // Selecting all and copying stand before the read-only test, because they leave the text alone.
  if (event->matches(QKeySequence::SelectAll)) return SelectAll();
  if (event->matches(QKeySequence::Copy)) return Copy();
  // A plain Insert is used up here even when the option is off.
  if (event->key() == Qt::Key_Insert && mods == Qt::NoModifier) {
    if (editOptions_ & eoInsertKeyActive) SetOverwriteMode(!overwrite_);
    return;
  }
  if (readOnly_) {
    // An ignored key goes on to the parent widget.
    event->ignore();
    return;
  }
  if (event->matches(QKeySequence::Cut)) return Cut();
  if (event->matches(QKeySequence::Paste)) return Paste();
  if (event->matches(QKeySequence::Undo)) return Undo();
  if (event->matches(QKeySequence::Redo)) return Redo();
  if (event->matches(QKeySequence::DeleteStartOfWord)) return DeleteAt(false, true);
  if (event->matches(QKeySequence::DeleteEndOfWord)) return DeleteAt(true, true);
  if (event->key() == Qt::Key_Backspace && (mods == Qt::NoModifier || mods == Qt::ShiftModifier)) {
    // In the free space beside the text there is nothing to delete: the caret goes back.
    if (extra_ > 0 && !HasSelection()) return CharLeft(false);
    if (mods == Qt::NoModifier && (editOptions_ & eoBackspaceUnindents) && Unindent()) return;
    return DeleteAt(false, false);
  }
  if (event->key() == Qt::Key_Delete && mods == Qt::NoModifier) return DeleteAt(true, false);
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Without either option, or with a modifier such as Shift, a bare break is enough and the line
    // is left untouched.
    if (mods == Qt::NoModifier && (editOptions_ & (eoAutoIndent | eoDiscardTrailingSpaces)))
      NewLine();
    else
      ReplaceSelection(u"\n");
    return;
  }
  if (event->key() == Qt::Key_Tab && mods == Qt::NoModifier) {
    if (tabChangesFocus_) {
      event->ignore();
      return;
    }
    return ReplaceSelection(Padding() + u"\t", TUndoMerge::Typing);
  }
  const QString text = event->text();
  // The print test keeps out control characters, which some keys deliver as their text.
  if (!text.isEmpty() && !(mods & Qt::ControlModifier) && text.front().isPrint()) {
    if (text == ">" && OnTagClosed) {
      // The bracket has to be in the store, with the caret behind it, before the callback runs, so
      // that the callback finds the finished tag. It is inserted without the Typing merge.
      ReplaceSelection(u">");
      OnTagClosed();
      return;
    }
    Type(text);
    return;
  }
  event->ignore();
}

// Names the keys the view wants for itself ahead of shortcuts. Copy, Cut, Paste, Undo and Redo are
// not among them, so a window's own actions can take those; keyPressEvent handles them otherwise.
bool TTextEditView::IsEditingKey(QKeyEvent* event) const {
  static const QKeySequence::StandardKey keys[] = {
      QKeySequence::MoveToNextChar,        QKeySequence::SelectNextChar,      QKeySequence::MoveToPreviousChar,
      QKeySequence::SelectPreviousChar,    QKeySequence::MoveToNextWord,      QKeySequence::SelectNextWord,
      QKeySequence::MoveToPreviousWord,    QKeySequence::SelectPreviousWord,  QKeySequence::MoveToNextLine,
      QKeySequence::SelectNextLine,        QKeySequence::MoveToPreviousLine,  QKeySequence::SelectPreviousLine,
      QKeySequence::MoveToNextPage,        QKeySequence::SelectNextPage,      QKeySequence::MoveToPreviousPage,
      QKeySequence::SelectPreviousPage,    QKeySequence::MoveToStartOfLine,   QKeySequence::SelectStartOfLine,
      QKeySequence::MoveToEndOfLine,       QKeySequence::SelectEndOfLine,     QKeySequence::MoveToStartOfDocument,
      QKeySequence::SelectStartOfDocument, QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument,
      QKeySequence::DeleteStartOfWord,     QKeySequence::DeleteEndOfWord,
  };
  for (QKeySequence::StandardKey key : keys)
    if (event->matches(key)) return true;
  // Shift is masked out, so that capitals and Shift with Backspace or Enter count as editing too.
  const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
  switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Insert:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab: return mods == Qt::NoModifier;
    default: break;
  }
  // Typed characters, as plain text editors take them; with Alt a key is the
  // menus' (their mnemonics).
  const QString text = event->text();
  return !text.isEmpty() && text.front().isPrint() && mods == Qt::NoModifier;
}

bool TTextEditView::event(QEvent* event) {
  // Qt asks with ShortcutOverride before it triggers a shortcut; accepting makes the key arrive as
  // an ordinary key press instead.
  if (event->type() == QEvent::ShortcutOverride && IsEditingKey(static_cast<QKeyEvent*>(event))) {
    event->accept();
    return true;
  }
  return QAbstractScrollArea::event(event);
}

void TTextEditView::inputMethodEvent(QInputMethodEvent* event) {
  // Only committed text is entered, by the same way as typed keys, so overwrite mode and padding
  // hold for it too.
  if (!readOnly_ && !event->commitString().isEmpty()) Type(event->commitString());
  event->accept();
}

QVariant TTextEditView::inputMethodQuery(Qt::InputMethodQuery query) const {
  switch (query) {
    case Qt::ImCursorRectangle: return CaretRect();
    case Qt::ImEnabled: return !readOnly_;
    case Qt::ImCursorPosition: return CaretColumn();
    case Qt::ImSurroundingText: return ToQ(store_->LineText(store_->LineOf(caret_)));
    default: return QAbstractScrollArea::inputMethodQuery(query);
  }
}

// QWidget calls this for Tab before the key press handler; returning false lets the key go on to
// keyPressEvent, which inserts the tab.
bool TTextEditView::focusNextPrevChild(bool next) {
  // The Tab key is the text's while the view takes it.
  if (!tabChangesFocus_ && !readOnly_) return false;
  return QAbstractScrollArea::focusNextPrevChild(next);
}

void TTextEditView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton && event->buttons() == Qt::RightButton &&
      event->modifiers() == Qt::NoModifier) {
    // Returns before the caret is moved, so the menu opens with the selection as it was;
    // mousePressed is not emitted for it.
    emit contextMenuRequested();
    return;
  }
  const int at = PositionAt(event->position().toPoint());
  if (event->button() == Qt::LeftButton && tripleClick_.isActive()) {
    tripleClick_.stop();
    const int line = store_->LineOf(at);
    // The third click takes the whole line with its break, by ending at the start of the next
    // line. The last line has no break and ends at its own end.
    SetSelection(store_->LineStart(line),
                 line + 1 < store_->LineCount() ? store_->LineStart(line + 1) : store_->LineEnd(line));
    ShareSelection();
  } else if (event->button() == Qt::LeftButton) {
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    MoveTo(at, extend);
    // A click beside the text puts the caret into the free space there, but not when Shift extends
    // the selection.
    if (!extend && VirtualSpace())
      SetExtraColumns(
          ColumnsBeyondEnd(store_->LineOf(at), event->position().x() - TextMargin + horizontalScrollBar()->value()));
    dragging_ = true;
  } else if (event->button() == Qt::MiddleButton && !readOnly_ && QApplication::clipboard()->supportsSelection()) {
    const QString text = QApplication::clipboard()->text(QClipboard::Selection);
    // The caret goes to the click first, so the text lands there and does not replace the present
    // selection.
    SetCaret(at);
    if (!text.isEmpty()) ReplaceSelection(FromQ(text));
  }
  emit mousePressed();
}

void TTextEditView::mouseMoveEvent(QMouseEvent* event) {
  // A double or triple click does not set dragging_, so small movements after it don't disturb the
  // word or line it selected.
  if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return;
  dragPoint_ = event->position().toPoint();
  MoveTo(PositionAt(dragPoint_), true);
  // Outside the view no further events come while the mouse rests, so a timer keeps the selection
  // growing; it stops once the mouse is back.
  if (dragPoint_.y() < 0 || dragPoint_.y() >= viewport()->height())
    autoScroll_.start(50, this);
  else
    autoScroll_.stop();
}

void TTextEditView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (dragging_) ShareSelection();
  dragging_ = false;
  autoScroll_.stop();
}

void TTextEditView::ShareSelection() const {
  QClipboard* clipboard = QApplication::clipboard();
  // An empty selection leaves the shared one as it is, and platforms without such a clipboard are
  // passed over.
  if (HasSelection() && clipboard->supportsSelection()) clipboard->setText(ToQ(SelectedText()), QClipboard::Selection);
}

void TTextEditView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const int at = PositionAt(event->position().toPoint());
  // A large word runs between blanks; a word also ends at the separators.
  const bool large = editOptions_ & eoLargeWordSelect;
  const auto ends = [large](char16_t c) { return large ? IsBlank(c) || c == u'\n' : IsWordSeparator(c); };
  // Grows both ways from the click: in "a.b c" at 2 the plain rule selects "b" and the large one
  // "a.b". Both rules stop at line breaks.
  int start = at, end = at;
  while (start > 0 && !ends(store_->At(start - 1))) --start;
  while (end < store_->Length() && !ends(store_->At(end))) ++end;
  SetSelection(start, end);
  ShareSelection();
  dragging_ = false;
  // A press within this time counts as the third click in mousePressEvent.
  tripleClick_.start(QApplication::doubleClickInterval(), this);
}

void TTextEditView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  RestartBlink();
  viewport()->update();
  emit entered();
}

void TTextEditView::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  blink_.stop();
  viewport()->update();
}

void TTextEditView::RestartBlink() {
  // Shown at once, so the caret stays visible while it moves or text is typed.
  caretShown_ = true;
  // The flash time covers a full cycle of on and off, so the timer runs at half of it: 1000 ms
  // toggles every 500. Zero or less means a caret that does not blink.
  const int flash = QApplication::cursorFlashTime();
  if (hasFocus() && flash > 0)
    blink_.start(flash / 2, this);
  else
    blink_.stop();
}

void TTextEditView::timerEvent(QTimerEvent* event) {
  // The timer ran out without another press, so the next click is a first one again.
  if (event->timerId() == tripleClick_.timerId()) {
    tripleClick_.stop();
    return;
  }
  if (event->timerId() == autoScroll_.timerId()) {
    if (!dragging_) {
      autoScroll_.stop();
      return;
    }
    // One line further each tick, above or below, at the mouse's column.
    const int line = std::clamp(store_->LineOf(caret_) + (dragPoint_.y() < 0 ? -1 : 1), 0, store_->LineCount() - 1);
    const qreal x = dragPoint_.x() - TextMargin + horizontalScrollBar()->value();
    // The move scrolls the view through EnsureCaretVisible, which is what carries the selection
    // on.
    MoveTo(store_->LineStart(line) + LayoutOf(line).lineAt(0).xToCursor(x), true);
    return;
  }
  if (event->timerId() != blink_.timerId()) return QAbstractScrollArea::timerEvent(event);
  caretShown_ = !caretShown_;
  // Only the caret's own area is repainted, one pixel wider on both sides.
  viewport()->update(CaretRect().adjusted(-1, 0, 1, 0));
}

void TTextEditView::scrollContentsBy(int, int) {
  // The vertical bar counts lines, not pixels, so the shown picture can't simply be shifted by the
  // given distance; both parts are drawn anew.
  viewport()->update();
  gutter_->update();
}

void TTextEditView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  const QRect r = contentsRect();
  gutter_->setGeometry(r.left(), r.top(), gutterWidth_, r.height());
  // Only wrapped layouts depend on the width of the view.
  if (wordWrap_) ClearLayouts();
  UpdateScrollBars();
}

void TTextEditView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    ClearLayouts();
    // Forced, because the number of digits is the same while their width in the new font is not.
    UpdateGutterWidth(true);
    UpdateScrollBars();
  }
}

// --- painting ------------------------------------------------------------------------

void TTextEditView::paintEvent(QPaintEvent* event) {
  // The cache is trimmed here, before any layout reference is taken for this paint; trimming
  // inside the loop would pull layouts away while they are in use.
  if (layouts_.size() > kKeptLayouts) ClearLayouts();
  const int count = store_->LineCount(), height = viewport()->height();
  const int first = FirstVisibleLine();
  // The callback is told the first visible line and the one after the last, and can prepare them
  // before they are drawn.
  if (OnBeforePaint) OnBeforePaint(first, LastVisibleLine() + 1);
  QPainter painter(viewport());
  painter.fillRect(event->rect(), palette().base());
  painter.setPen(palette().text().color());
  const QPointF origin(TextMargin - horizontalScrollBar()->value(), 0);
  const int selStart = SelectionStart(), selEnd = SelectionEnd();
  const int caretLine = store_->LineOf(caret_);
  const bool showCaret = hasFocus() && caretShown_;
  int y = 0;
  for (int line = first; line < count && y < height; ++line) {
    const QTextLayout& layout = LayoutOf(line);
    const int start = store_->LineStart(line);
    const int length = static_cast<int>(layout.text().size());
    QList<QTextLayout::FormatRange> selection;
    // The selection is cut down to this line in the line's own columns: for a line at 10 with 5
    // characters and a selection from 12 to 30, it starts at 2 and is 3 long.
    if (selStart < selEnd && selStart <= start + length && selEnd > start) {
      QTextLayout::FormatRange range;
      range.start = std::max(0, selStart - start);
      range.length = std::min(selEnd - start, length) - range.start;
      range.format.setBackground(palette().highlight());
      range.format.setForeground(palette().highlightedText());
      selection.append(range);
    }
    const QPointF at(origin.x(), y);
    layout.draw(&painter, at, selection);
    // A selected line break shows as one selected blank after the line.
    if (selStart < selEnd && selStart <= start + length && selEnd > start + length && line + 1 < count) {
      const QTextLine last = layout.lineAt(layout.lineCount() - 1);
      // With Full line select the selection fills the rest of the line.
      const qreal width = (editOptions_ & eoFullLineSelect)
                              ? std::max<qreal>(CharWidth(), viewport()->width() - at.x() - last.naturalTextWidth())
                              : CharWidth();
      painter.fillRect(QRectF(at.x() + last.naturalTextWidth(), y + last.y(), width, last.height()),
                       palette().highlight());
    }
    if (showCaret && line == caretLine) {
      // Beyond the text there is no character position for the layout to draw a cursor at, so the
      // caret's rectangle is filled directly.
      if (extra_ > 0)
        painter.fillRect(CaretRect(), palette().text());
      else
        layout.drawCursor(&painter, at, caret_ - start, overwrite_ ? CharWidth() : 1);
    }
    y += LineHeight(line);
  }
  // The right margin, dotted and silver.
  const qreal x = origin.x() + static_cast<qreal>(CharWidth()) * RightMarginColumn;
  painter.setPen(QPen(QColor(192, 192, 192), 1, Qt::DotLine));
  painter.drawLine(QPointF(x, 0), QPointF(x, height));
}

// Walks the lines with the same first line and heights as paintEvent, so each number stands beside
// the first row of its line, also when lines wrap.
void TTextEditView::PaintGutter(QPaintEvent* event) {
  QPainter painter(gutter_);
  painter.fillRect(event->rect(), ColorToQColor(gutterColor_));
  painter.setPen(ColorToQColor(gutterFontColor_));
  painter.setFont(font());
  const int count = store_->LineCount(), height = viewport()->height();
  const int lineHeight = fontMetrics().height();
  int y = 0;
  for (int line = FirstVisibleLine(); line < count && y < height; ++line) {
    // Lines above the area to repaint are not drawn, but their height still counts for those
    // below.
    if (y + lineHeight >= event->rect().top())
      painter.drawText(0, y, gutterWidth_ - 4, lineHeight, Qt::AlignRight, QString::number(line + 1));
    y += LineHeight(line);
  }
}

void TTextEditView::UpdateMargins() {
  // The margin keeps the viewport clear of the gutter, which lies beside it; hidden, it takes no
  // room.
  setViewportMargins(gutterVisible_ ? gutterWidth_ : 0, 0, 0, 0);
}

void TTextEditView::UpdateGutterWidth(bool fontChanged) {
  int digits = 1;
  // Counts the digits of the highest line number: 1234 is divided three times and gives 4.
  for (int n = std::max(1, store_ ? store_->LineCount() : 1); n >= 10; n /= 10) ++digits;
  // This runs on each change of the text, and most edits leave the digit count alone, so the width
  // is measured only when the count or the font changes.
  if (digits == gutterDigits_ && !fontChanged) return;
  gutterDigits_ = digits;
  // The numbers are drawn in the text's font.
  const int width = LineGutterWidth(store_ ? store_->LineCount() : 1, fontMetrics());
  if (width == gutterWidth_ && gutter_->width() == width) return;
  gutterWidth_ = width;
  const QRect r = contentsRect();
  gutter_->setGeometry(r.left(), r.top(), gutterWidth_, r.height());
  UpdateMargins();
}

}  // namespace qx
