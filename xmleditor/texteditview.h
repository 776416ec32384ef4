#pragma once
// The text view over a TTextStore: it lays out and paints only the lines that
// show, so that the size of the text costs nothing while it is not drawn. The
// vertical scroll bar counts lines of the text (a wrapped line scrolls as
// one), which keeps scrolling free of any layout of the lines out of sight.
//
// Beside the text: a gutter of line numbers at the left, the right-margin line
// at column 120, the caret and selection moved by keys and mouse, typing with
// overwrite, the editing bits of the option word (auto indent, discarding
// trailing blanks, backspace unindenting, the Insert key, taking the Tab key,
// full line select, keeping the column, large word select, the free space
// beside the text that Put extra spaces fills and Wrap caret leaves out),
// the clipboard and the store's undo history. Colours come from a hook that
// gives each drawn line its format ranges.

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QList>
#include <QTextLayout>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/colorutils.h"
#include "xmleditor/textstore.h"
#include "xmleditor/textview.h"

namespace qx {

class TTextEditView;

class TTextEditGutter : public QWidget {
  Q_OBJECT

public:
  explicit TTextEditGutter(TTextEditView* view);
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  TTextEditView* view_;
};

class TTextEditView : public QAbstractScrollArea {
  Q_OBJECT

public:
  // The design width; a text with more lines widens the gutter until the
  // number of its last line shows whole.
  static constexpr int GutterWidth = TEditorTextView::GutterWidth;
  static constexpr int RightMarginColumn = TEditorTextView::RightMarginColumn;
  // Space between the gutter and the text.
  static constexpr int TextMargin = 4;

  explicit TTextEditView(QWidget* parent = nullptr);
  ~TTextEditView() override;

  // The text shown; the view makes one of its own until it is given one.
  // A given store is not owned and must outlive the view or be replaced.
  TTextStore* Store() const { return store_; }
  void SetStore(TTextStore* store);

  // The caret and the other end of the selection, as positions of the store.
  int Position() const { return caret_; }
  int Anchor() const { return anchor_; }
  bool HasSelection() const { return caret_ != anchor_; }
  int SelectionStart() const { return std::min(caret_, anchor_); }
  int SelectionEnd() const { return std::max(caret_, anchor_); }
  std::u16string SelectedText() const;
  // Both limited to the text; the caret is not scrolled into view.
  void SetSelection(int anchor, int position);
  void SetCaret(int position) { SetSelection(position, position); }
  void SelectAll();
  // Caret line from 1, column from 0 (beside the end of a line: the column it stands in).
  int CaretLine() const;
  int CaretColumn() const;
  // The columns between the end of the caret's line and the caret.
  int ExtraColumns() const { return extra_; }
  // Line counted from 1 (0 or less: the first, limited to the last), column
  // limited to that line's length; the caret is scrolled into view.
  void SetCaretPosition(int line, int column);

  // Replaces the selection by a text (one undo step unless Merge joins it to
  // the step before); the caret ends after it.
  void ReplaceSelection(std::u16string_view text, TUndoMerge merge = TUndoMerge::None);
  void Undo();
  void Redo();
  void Cut();
  void Copy() const;
  void Paste();
  bool CanPaste() const;

  void EnsureCaretVisible();
  // Lines from 0: the first that shows, the last that shows at least in part.
  int FirstVisibleLine() const;
  int LastVisibleLine() const;

  bool IsReadOnly() const { return readOnly_; }
  void SetReadOnly(bool v);
  bool OverwriteMode() const { return overwrite_; }
  void SetOverwriteMode(bool v);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool v);
  // Tab stops in characters.
  int TabStops() const { return tabStops_; }
  void SetTabStops(int v);
  bool TabChangesFocus() const { return tabChangesFocus_; }
  void SetTabChangesFocus(bool v) { tabChangesFocus_ = v; }

  TTextEditGutter* Gutter() const { return gutter_; }
  int GutterWidthNow() const { return gutterWidth_; }
  bool GutterVisible() const { return gutterVisible_; }
  void SetGutterVisible(bool v);
  TColor GutterColor() const { return gutterColor_; }
  void SetGutterColor(TColor v);
  TColor GutterFontColor() const { return gutterFontColor_; }
  void SetGutterFontColor(TColor v);

  // The option word's editing bits, as the document windows' text view takes
  // them: auto indent, discarding trailing blanks, backspace unindenting, the
  // Insert key, taking the Tab key, full line select, keeping the column,
  // large word select, putting extra spaces and wrapping the caret.
  std::uint16_t EditOptions() const { return editOptions_; }
  void SetEditOptions(std::uint16_t flags);

  // The colours of a line (from 0) about to be drawn.
  std::function<QList<QTextLayout::FormatRange>(int line, const QString& text)> LineFormats;
  // Run before the text is painted with the numbers (from 0) of the first and
  // last lines that show, and one more for a line cut at the bottom.
  std::function<void(int first, int last)> OnBeforePaint;
  // Run after a typed ">" replaced the selection; the key is the view's
  // alone while none is installed.
  std::function<void()> OnTagClosed;
  // The colours changed without a change of the text: lay out again.
  void FormatsChanged();

  // Where a point of the viewport falls in the text.
  int PositionAt(const QPoint& point) const;
  // The caret's rectangle in the viewport.
  QRect CaretRect() const;

signals:
  void cursorPositionChanged();
  void selectionChanged();
  // A right-button press with no key or other button held.
  void contextMenuRequested();
  void entered();
  void mousePressed();

protected:
  bool event(QEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void scrollContentsBy(int dx, int dy) override;

private:
  friend class TTextEditGutter;
  QTextLayout& LayoutOf(int line) const;
  int LineHeight(int line) const;
  int CharWidth() const;
  // The top of a line in the viewport when it shows (else -1).
  int LineTop(int line) const;
  void StoreChanged(const TTextChange& change);
  void UpdateScrollBars();
  void UpdateGutterWidth(bool fontChanged = false);
  void UpdateMargins();
  void PaintGutter(QPaintEvent* event);
  void MoveTo(int position, bool keepAnchor, bool keepColumn = false);
  int VerticalMove(int lines, qreal x) const;
  // Left and Right: across line ends only with Wrap caret; without it Right
  // goes on into the free space beside the text.
  void CharRight(bool select);
  void CharLeft(bool select);
  // Whether the caret may stand beside the end of a line (no word wrap, no Wrap caret).
  bool VirtualSpace() const;
  void SetExtraColumns(int columns);
  // How many columns X lies beyond the end of the line's text.
  int ColumnsBeyondEnd(int line, qreal x) const;
  // The blanks that Put extra spaces writes before text typed beside the line's end.
  std::u16string Padding() const;
  int WordLeft(int position) const;
  int WordRight(int position) const;
  void Type(const QString& text);
  void NewLine();
  bool Unindent();
  void DeleteAt(bool forward, bool word);
  void RestartBlink();
  // What the mouse selected goes to the X selection, for a middle-button paste.
  void ShareSelection() const;
  // The key is one the view handles itself, ahead of any shortcut.
  bool IsEditingKey(QKeyEvent* event) const;
  void ClearLayouts() const;

  std::unique_ptr<TTextStore> ownStore_;
  TTextStore* store_ = nullptr;
  QMetaObject::Connection storeConnection_;
  int caret_ = 0;
  int anchor_ = 0;
  // Where vertical moves aim, in pixels from the line's start; -1: the caret's.
  int desiredX_ = -1;
  // Columns the caret stands beyond the end of its line (at the line's end).
  int extra_ = 0;
  bool readOnly_ = false;
  bool overwrite_ = false;
  bool wordWrap_ = false;
  int tabStops_ = 8;
  bool tabChangesFocus_ = false;
  std::uint16_t editOptions_ = 0;
  // The widest line seen, in characters, for the horizontal scroll range.
  int widestLine_ = 0;
  bool widestStale_ = true;

  TTextEditGutter* gutter_;
  bool gutterVisible_ = true;
  int gutterWidth_ = GutterWidth;
  int gutterDigits_ = 0;
  TColor gutterColor_ = 16239525;
  TColor gutterFontColor_ = 0;

  QBasicTimer blink_;
  // Runs from a double click; a press meanwhile selects the line.
  QBasicTimer tripleClick_;
  // Runs while a drag holds the mouse above or below the text: the selection
  // goes on growing towards it.
  QBasicTimer autoScroll_;
  QPoint dragPoint_;
  bool caretShown_ = true;
  bool dragging_ = false;
  // Layouts of the lines drawn lately; every change of text or look drops them.
  mutable std::map<int, std::unique_ptr<QTextLayout>> layouts_;
};

}  // namespace qx
