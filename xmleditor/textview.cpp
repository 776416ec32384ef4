/*
 * Extends Qt's plain text editor with a line number gutter, a right margin line, and its own
 * handling of Enter, Backspace, Insert and ">". The gutter is a child widget lying in the
 * viewport's left margin; it hands its painting back to the view, which knows the visible blocks.
 * Changes in line count or font lead to UpdateGutterWidth, which sets the gutter's geometry and
 * the margin together, while scrolling and repainting reach the gutter through UpdateGutter. Lines
 * count from 1 for callers and in the gutter, but from 0 as Qt's block numbers and in
 * OnBeforePaint.
 */
#include "xmleditor/textview.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTextBlock>
#include <algorithm>

#include "foundation/gui/winutils.h"
#include "xmleditor/editorsettings.h"

namespace qx {

// As a child of the view, the gutter is deleted along with it.
TLineGutter::TLineGutter(TEditorTextView* view) : QWidget(view), view_(view) {}

QSize TLineGutter::sizeHint() const {
  return {view_->GutterWidthNow(), 0};
}

void TLineGutter::paintEvent(QPaintEvent* event) {
  view_->PaintGutter(event);
}

TEditorTextView::TEditorTextView(QWidget* parent) : QPlainTextEdit(parent), gutter_(new TLineGutter(this)) {
  setLineWrapMode(NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The frame shows its own menu on a right-button press.
  setContextMenuPolicy(Qt::PreventContextMenu);
  connect(this, &QPlainTextEdit::updateRequest, this, &TEditorTextView::UpdateGutter);
  connect(this, &QPlainTextEdit::blockCountChanged, this, &TEditorTextView::UpdateGutterWidth);
  UpdateGutterWidth();
  // Needed on its own, because UpdateGutterWidth returns before setting the margin when the width
  // is already right.
  UpdateMargins();
}

void TEditorTextView::SetGutterVisible(bool v) {
  if (v == gutterVisible_) return;
  gutterVisible_ = v;
  gutter_->setVisible(v);
  UpdateMargins();
}

// Shows only while no gradient is set, which PaintGutter prefers.
void TEditorTextView::SetGutterColor(TColor v) {
  gutterColor_ = v;
  gutter_->update();
}

void TEditorTextView::SetGutterGradient(TColor from, TColor to, TColor lineColor) {
  gutterGradient_ = true;
  gradientFrom_ = from;
  gradientTo_ = to;
  gutterLine_ = lineColor;
  gutter_->update();
}

void TEditorTextView::SetGutterFontColor(TColor v) {
  gutterFontColor_ = v;
  gutter_->update();
}

int TEditorTextView::CaretLine() const {
  return textCursor().blockNumber() + 1;
}

int TEditorTextView::CaretColumn() const {
  return textCursor().positionInBlock();
}

// Takes a line from 1 and a column from 0, as CaretLine and CaretColumn give them, and limits both
// to the text.
void TEditorTextView::SetCaretPosition(int line, int column) {
  QTextDocument* doc = document();
  const int index = std::clamp(line, 1, std::max(1, doc->blockCount())) - 1;
  const QTextBlock block = doc->findBlockByNumber(index);
  QTextCursor cursor(block);
  // A block's length counts its separator: "abc" has length 4, so column 10 ends up at 3, behind
  // the "c".
  const int length = std::max(0, block.length() - 1);
  cursor.setPosition(block.position() + std::clamp(column, 0, length));
  setTextCursor(cursor);
  ensureCursorVisible();
}

void TEditorTextView::SetEditOptions(std::uint16_t flags) {
  editOptions_ = flags;
  setTabChangesFocus(!(flags & eoUseTabCharacter));
  // With the option off the Insert key no longer switches modes, so overwriting would otherwise
  // stay on.
  if (!(flags & eoInsertKeyActive)) setOverwriteMode(false);
}

void TEditorTextView::keyPressEvent(QKeyEvent* event) {
  // Enter on the numeric keypad carries this modifier and would otherwise not count as a plain
  // Enter.
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  if (!isReadOnly()) {
    if (event->text() == ">" && OnTagClosed) {
      // Inserted before the callback runs, so that the callback finds the ">" already in the text.
      textCursor().insertText(">");
      OnTagClosed();
      return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && mods == Qt::NoModifier &&
        (editOptions_ & (eoAutoIndent | eoDiscardTrailingSpaces))) {
      NewLine();
      return;
    }
    if (event->key() == Qt::Key_Backspace && mods == Qt::NoModifier && (editOptions_ & eoBackspaceUnindents) &&
        Unindent())
      return;
  }
  // Plain Insert ends here even with the option off, so the base class never sees it; with Shift
  // or Ctrl it goes on to the base class.
  if (event->key() == Qt::Key_Insert && mods == Qt::NoModifier) {
    if (editOptions_ & eoInsertKeyActive) setOverwriteMode(!overwriteMode());
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void TEditorTextView::NewLine() {
  QTextCursor cursor = textCursor();
  // The edit block makes the removals, the break and the indent one undo step.
  cursor.beginEditBlock();
  cursor.removeSelectedText();
  // Read after the selection is gone, and kept as a copy: in a line of four blanks with both
  // options on, all four are removed below, yet the new line is still indented by four.
  const QString before = cursor.block().text().left(cursor.positionInBlock());
  if (editOptions_ & eoDiscardTrailingSpaces) {
    int keep = static_cast<int>(before.size());
    while (keep > 0 && (before[keep - 1] == ' ' || before[keep - 1] == '\t')) --keep;
    cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, static_cast<int>(before.size()) - keep);
    cursor.removeSelectedText();
  }
  QString indent;
  if (editOptions_ & eoAutoIndent)
    for (QChar c : before) {
      if (c != ' ' && c != '\t') break;
      indent += c;
    }
  cursor.insertBlock();
  cursor.insertText(indent);
  cursor.endEditBlock();
  // textCursor() gave a copy, so the view's caret moves only when it is set back.
  setTextCursor(cursor);
  ensureCursorVisible();
}

// Backspace in the leading blanks of a line goes back to the indent of the
// nearest line above that is indented less.
bool TEditorTextView::Unindent() {
  // Answers false where a plain Backspace should run: with a selection, at column 0, or with
  // anything but spaces before the caret, a tab included.
  QTextCursor cursor = textCursor();
  if (cursor.hasSelection()) return false;
  const int column = cursor.positionInBlock();
  const QString text = cursor.block().text();
  if (column == 0) return false;
  for (int i = 0; i < column; ++i)
    if (text[i] != ' ') return false;
  // With the caret at column 4 and lines indented 4, 8 and 2 going up, the first two are passed
  // over and the target is 2, so two spaces go. If no line is indented less, the target stays 0.
  int target = 0;
  for (QTextBlock b = cursor.block().previous(); b.isValid(); b = b.previous()) {
    const QString line = b.text();
    int indent = 0;
    while (indent < line.size() && line[indent] == ' ') ++indent;
    if (indent == line.size()) continue;  // blank lines say nothing
    if (indent < column) {
      target = indent;
      break;
    }
  }
  cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, column - target);
  cursor.removeSelectedText();
  setTextCursor(cursor);
  return true;
}

void TEditorTextView::resizeEvent(QResizeEvent* event) {
  // Told of a new width, Qt gives every line of the text a layout of its own
  // to lay it out again (for a large file a second's work and hundreds of
  // megabytes). Without wrapping no line changes with the width, so a width
  // is passed on only until the first one is known.
  if (lineWrapMode() == NoWrap && event->oldSize().width() > 0 && event->size().width() > 0) {
    // Giving the new width as the old one too makes this look like a change in height alone.
    QResizeEvent sameWidth(event->size(), QSize(event->size().width(), event->oldSize().height()));
    QPlainTextEdit::resizeEvent(&sameWidth);
  } else {
    QPlainTextEdit::resizeEvent(event);
  }
  const QRect r = contentsRect();
  // No layout manages the gutter, so it has to follow the view's size here.
  gutter_->setGeometry(r.left(), r.top(), gutterWidth_, r.height());
}

void TEditorTextView::paintEvent(QPaintEvent* event) {
  if (OnBeforePaint) {
    // The lines about to be drawn, and one more for a line cut at the bottom.
    QTextBlock block = firstVisibleBlock();
    const int first = block.blockNumber();
    qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
    const qreal bottom = viewport()->height();
    int last = first;
    while (block.isValid() && top <= bottom) {
      last = block.blockNumber();
      top += blockBoundingRect(block).height();
      block = block.next();
    }
    // Runs before the base class draws, so what it changes can still show in this paint. The
    // second number may lie past the text: five lines, all visible, give 0 and 5, though the last
    // block is 4.
    OnBeforePaint(first, last + 1);
  }
  QPlainTextEdit::paintEvent(event);
  // The right margin, dotted and silver.
  QPainter painter(viewport());
  // Adding the content offset makes the line scroll sideways with the text. The column is exact
  // only in a fixed-pitch font, as it is measured in "x" widths.
  const qreal x = fontMetrics().horizontalAdvance(QString(RightMarginColumn, 'x')) + contentOffset().x() +
                  document()->documentMargin();
  painter.setPen(QPen(QColor(192, 192, 192), 1, Qt::DotLine));
  painter.drawLine(QPointF(x, 0), QPointF(x, viewport()->height()));
}

void TEditorTextView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton && event->buttons() == Qt::RightButton &&
      event->modifiers() == Qt::NoModifier) {
    // The base class does not see this press, so caret and selection stay as they are for the
    // menu.
    emit contextMenuRequested();
    return;
  }
  QPlainTextEdit::mousePressEvent(event);
  // Sent after the base class has handled the press, so listeners find the caret already moved.
  emit mousePressed();
}

void TEditorTextView::focusInEvent(QFocusEvent* event) {
  QPlainTextEdit::focusInEvent(event);
  emit entered();
}

void TEditorTextView::PaintGutter(QPaintEvent* event) {
  QPainter painter(gutter_);
  if (gutterGradient_) {
    // The gradient spans the whole gutter, whatever part is repainted.
    QLinearGradient gradient(0, 0, 0, gutter_->height());
    gradient.setColorAt(0, ColorToQColor(gradientFrom_));
    gradient.setColorAt(1, ColorToQColor(gradientTo_));
    painter.fillRect(event->rect(), gradient);
    painter.setPen(ColorToQColor(gutterLine_));
    painter.drawLine(gutter_->width() - 1, event->rect().top(), gutter_->width() - 1, event->rect().bottom());
  } else {
    painter.fillRect(event->rect(), ColorToQColor(gutterColor_));
  }
  painter.setPen(ColorToQColor(gutterFontColor_));
  painter.setFont(font());
  QTextBlock block = firstVisibleBlock();
  int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
  const int lineHeight = fontMetrics().height();
  // Walks only from the first visible block to the bottom of the repainted area, so the cost does
  // not depend on the length of the text.
  while (block.isValid() && top <= event->rect().bottom()) {
    const int bottom = top + qRound(blockBoundingRect(block).height());
    if (block.isVisible() && bottom >= event->rect().top())
      painter.drawText(0, top, gutterWidth_ - 4, lineHeight, Qt::AlignRight, QString::number(block.blockNumber() + 1));
    block = block.next();
    top = bottom;
  }
}

void TEditorTextView::UpdateMargins() {
  setViewportMargins(gutterVisible_ ? gutterWidth_ : 0, 0, 0, 0);
}

int LineGutterWidth(int lineCount, const QFontMetrics& metrics) {
  int digits = 1;
  // One digit up to 9, two from 10, four for 1234. The 8 pixels added below include the 4 that
  // PaintGutter leaves free at the right.
  for (int n = std::max(1, lineCount); n >= 10; n /= 10) ++digits;
  return std::max<int>(TEditorTextView::GutterWidth, metrics.horizontalAdvance(QString(digits, '9')) + 8);
}

void TEditorTextView::UpdateGutterWidth() {
  // The numbers are drawn in the text's font.
  const int width = LineGutterWidth(blockCount(), fontMetrics());
  // Most changes in line count keep the number of digits and stop here. The gutter's real width is
  // compared too, since gutterWidth_ may match before the geometry was ever set.
  if (width == gutterWidth_ && gutter_->width() == width) return;
  gutterWidth_ = width;
  const QRect r = contentsRect();
  gutter_->setGeometry(r.left(), r.top(), gutterWidth_, r.height());
  UpdateMargins();
}

void TEditorTextView::changeEvent(QEvent* event) {
  QPlainTextEdit::changeEvent(event);
  // Checked after the base class has handled the event, so that the new font is the one measured.
  if (event->type() == QEvent::FontChange) UpdateGutterWidth();
}

void TEditorTextView::UpdateGutter(const QRect& rect, int dy) {
  // A scroll shifts the pixels already drawn and repaints only what comes into view; otherwise the
  // strip beside the changed text is redrawn.
  if (dy)
    gutter_->scroll(0, dy);
  else
    gutter_->update(0, rect.y(), gutter_->width(), rect.height());
}

}  // namespace qx
