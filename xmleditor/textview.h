#pragma once
// The plain-text view of the studio's value editors and of the options
// dialog's sample: a plain-text editor with a gutter of line numbers at its
// left, the right-margin line at column 120, and no menu of its own; a
// right-button press is reported for the frame's menu. The editor's document
// windows show their text in TTextEditView, which stays fast on large files.

#include <QPlainTextEdit>
#include <cstdint>
#include <functional>

#include "foundation/colorutils.h"

namespace qx {

class TEditorTextView;

// The width of a gutter of line numbers drawn with these metrics, right-aligned
// 4 pixels from its edge: the design width, wider when the number of the last
// of lineCount lines would not show whole.
int LineGutterWidth(int lineCount, const QFontMetrics& metrics);

class TLineGutter : public QWidget {
  Q_OBJECT

public:
  explicit TLineGutter(TEditorTextView* view);
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  TEditorTextView* view_;
};

class TEditorTextView : public QPlainTextEdit {
  Q_OBJECT

public:
  // The design width; a text with more lines widens the gutter until the
  // number of its last line shows whole.
  static constexpr int GutterWidth = 42;
  static constexpr int RightMarginColumn = 120;

  explicit TEditorTextView(QWidget* parent = nullptr);

  TLineGutter* Gutter() const { return gutter_; }
  int GutterWidthNow() const { return gutterWidth_; }
  bool GutterVisible() const { return gutterVisible_; }
  void SetGutterVisible(bool v);
  TColor GutterColor() const { return gutterColor_; }
  void SetGutterColor(TColor v);
  TColor GutterFontColor() const { return gutterFontColor_; }
  void SetGutterFontColor(TColor v);
  // A gutter painted as a vertical gradient from From at its top to To at
  // its bottom, with a line of LineColor along its right edge; off by
  // default (one colour, no line).
  void SetGutterGradient(TColor from, TColor to, TColor lineColor);
  bool GutterGradient() const { return gutterGradient_; }

  bool WordWrap() const { return lineWrapMode() != NoWrap; }
  void SetWordWrap(bool v) { setLineWrapMode(v ? WidgetWidth : NoWrap); }

  // Caret line from 1, column from 0.
  int CaretLine() const;
  int CaretColumn() const;
  // Line counted from 1 (0 or less: the first, limited to the last), column
  // limited to that line's length; the caret is scrolled into view.
  void SetCaretPosition(int line, int column);

  // The option word's editing bits. The view itself carries out auto indent,
  // discarding trailing blanks, backspace unindenting, the Insert key and
  // taking the Tab key; the other bits are kept, and the platform's own
  // selection and caret movement stand for them.
  std::uint16_t EditOptions() const { return editOptions_; }
  void SetEditOptions(std::uint16_t flags);

  // Run after a typed ">" replaced the selection; the key is the view's
  // alone while none is installed.
  std::function<void()> OnTagClosed;
  // Run before the text is painted with the numbers of the first and last
  // lines that show (the highlighter colours them then).
  std::function<void(int first, int last)> OnBeforePaint;

signals:
  // A right-button press with no key or other button held.
  void contextMenuRequested();
  void entered();
  void mousePressed();

protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  friend class TLineGutter;
  void PaintGutter(QPaintEvent* event);
  void UpdateMargins();
  void UpdateGutterWidth();
  void UpdateGutter(const QRect& rect, int dy);
  void NewLine();
  bool Unindent();

  TLineGutter* gutter_;
  bool gutterVisible_ = true;
  int gutterWidth_ = GutterWidth;
  TColor gutterColor_ = 16239525;
  TColor gutterFontColor_ = 0;
  bool gutterGradient_ = false;
  TColor gradientFrom_ = 0, gradientTo_ = 0, gutterLine_ = 0;
  std::uint16_t editOptions_ = 0;
};

}  // namespace qx
