#pragma once
// Our own property grid: a tree of rows with a caption column and a value
// column, each row edited in place by an editor that its kind chooses. The
// grid knows nothing of the object model; the inspector binding, the
// image-map editor's panel and the option dialogs fill it with rows and take
// its events.
//
// Rows are owned by their nodes and the nodes by the grid. The events are
// std::function members rather than signals so that a binding can take one
// over, keep the previous handler and give it back.

#include <QColor>
#include <QPointer>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLineEdit;
class QPainter;
class QPlainTextEdit;
class QToolButton;

namespace qx {

class TInspectorGrid;
class TInspectorNode;
class TInspectorRow;

// What a caption or value is drawn with; the handlers may change it.
struct TInspectorDrawInfo {
  QColor Background;
  QColor Foreground;
  QFont Font;
  bool Selected = false;
};

enum class TInspectorRowKind {
  Text,    // one-line text
  Spin,    // number with minimum and maximum, Up and Down step
  Pick,    // editable list
  Button,  // text with a "..." button
  Mru,     // most-recently-used list with a "..." button
  Blob,    // multi-line text without button
};

class TInspectorRow {
public:
  virtual ~TInspectorRow();
  TInspectorRow(const TInspectorRow&) = delete;
  TInspectorRow& operator=(const TInspectorRow&) = delete;

  virtual TInspectorRowKind Kind() const { return TInspectorRowKind::Text; }

  TInspectorNode* Node() const { return node_; }
  TInspectorGrid* Grid() const { return grid_; }

  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption);
  QString Text() const { return text_; }
  void SetText(const QString& text);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly);
  bool IsCategory() const { return isCategory_; }
  void SetIsCategory(bool isCategory);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool showHint) { showHint_ = showHint; }
  // A password character hides the text everywhere and never shows a hint.
  QChar PasswordChar() const { return passwordChar_; }
  void SetPasswordChar(QChar c);
  // A multi-line row keeps line breaks; its hint is cut to 100 characters.
  bool MultiLine() const { return multiLine_; }

  // The text drawn in the value cell (password characters, first line).
  QString DisplayText() const;
  // The hint for a cell of this width, empty when the value fits or the row
  // shows none.
  QString HintText(int cellWidth, const QFontMetrics& metrics) const;

  // Validation of an edit, after the grid's OnEditValidate accepted it; a row
  // class may change the text or refuse it.
  virtual void ValidateEdit(QString& text, bool& accept);
  // Called when the row's defaults come back and before its list drops down.
  virtual void RestoreDefaults() {}

  // The row's own button (also what a click key of its editor presses).
  std::function<void(TInspectorRow*)> OnButtonClick;
  // The editor's button: the "..." of a button row, the drop-down of a list.
  std::function<void(TInspectorRow*)> OnEditButtonClick;
  // The editor's text changed through its list.
  std::function<void(TInspectorRow*)> OnChange;
  std::function<void(TInspectorRow*, TInspectorDrawInfo&)> OnDrawCaption;

protected:
  TInspectorRow() = default;
  bool multiLine_ = false;

private:
  friend class TInspectorGrid;
  void Changed();

  TInspectorNode* node_ = nullptr;
  TInspectorGrid* grid_ = nullptr;
  QString caption_;
  QString text_;
  bool readOnly_ = false;
  bool isCategory_ = false;
  bool visible_ = true;
  bool showHint_ = true;
  QChar passwordChar_;
};

class TInspectorTextRow : public TInspectorRow {};

class TInspectorTextSpinRow : public TInspectorRow {
public:
  TInspectorRowKind Kind() const override { return TInspectorRowKind::Spin; }
  int MinValue = 0;
  int MaxValue = 0;  // 0: no upper limit
};

class TInspectorTextPickRow : public TInspectorRow {
public:
  TInspectorRowKind Kind() const override { return TInspectorRowKind::Pick; }
  QStringList Items;
  // Only entries may be chosen and the text cannot be cleared.
  bool ListOnly = false;
};

class TInspectorTextButtonRow : public TInspectorRow {
public:
  TInspectorRowKind Kind() const override { return TInspectorRowKind::Button; }
};

class TInspectorTextMRURow : public TInspectorRow {
public:
  TInspectorRowKind Kind() const override { return TInspectorRowKind::Mru; }
  QStringList Items;
  // The colour an entry's text stands for; invalid for none. With it every
  // entry gets a swatch.
  std::function<QColor(const QString&)> SwatchColor;
};

class TInspectorTextBlobRow : public TInspectorRow {
public:
  TInspectorTextBlobRow() { multiLine_ = true; }
  TInspectorRowKind Kind() const override { return TInspectorRowKind::Blob; }
};

// A button row whose editor is multi-line.
class TInspectorMultiTextButtonRow : public TInspectorTextButtonRow {
public:
  TInspectorMultiTextButtonRow() { multiLine_ = true; }
};

class TInspectorNode {
public:
  TInspectorRow* Row() const { return row_.get(); }
  TInspectorNode* Parent() const { return parent_; }
  int Count() const { return static_cast<int>(children_.size()); }
  TInspectorNode* Child(int index) const;
  bool Expanded() const { return expanded_; }

private:
  friend class TInspectorGrid;
  std::unique_ptr<TInspectorRow> row_;
  TInspectorNode* parent_ = nullptr;
  std::vector<std::unique_ptr<TInspectorNode>> children_;
  bool expanded_ = false;
};

// --- in-place editors ------------------------------------------------------------------

// A field with an optional "..." button; the grid reads and writes its text
// and whether the user changed it.
class TInspectorEdit : public QWidget {
  Q_OBJECT
public:
  TInspectorEdit(TInspectorRow* row, QWidget* parent);

  virtual QString Text() const = 0;
  virtual void SetText(const QString& text) = 0;
  virtual void SetReadOnly(bool readOnly) = 0;
  bool Modified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }
  TInspectorRow* Row() const { return row_; }
  QToolButton* Button() const { return button_; }
  QWidget* Field() const { return field_; }
  // Presses the "..." button: the editor's event, then the row's.
  void ClickButton();
  // The grid is done with the editor: it goes at once, or once the press of
  // its button has been handled.
  void Release();

signals:
  void Edited();

protected:
  void SetField(QWidget* field, bool withButton);
  bool eventFilter(QObject* watched, QEvent* event) override;
  void MarkModified();

private:
  TInspectorRow* row_;
  QWidget* field_ = nullptr;
  QToolButton* button_ = nullptr;
  bool modified_ = false;
  int clicking_ = 0;
  bool released_ = false;
};

class TInspectorLineEdit : public TInspectorEdit {
  Q_OBJECT
public:
  TInspectorLineEdit(TInspectorRow* row, QWidget* parent, bool withButton);
  QString Text() const override;
  void SetText(const QString& text) override;
  void SetReadOnly(bool readOnly) override;
  QLineEdit* Line() const { return line_; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QLineEdit* line_;
};

// The multi-line button edit: it keeps Enter; Up and Down (also with Shift)
// move the caret and Ctrl+Enter stays in it; Shift+Enter presses the button.
class TdxInspectorButtonMultiEdit : public TInspectorEdit {
  Q_OBJECT
public:
  TdxInspectorButtonMultiEdit(TInspectorRow* row, QWidget* parent, bool withButton);
  QString Text() const override;
  void SetText(const QString& text) override;
  void SetReadOnly(bool readOnly) override;
  QPlainTextEdit* Memo() const { return memo_; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QPlainTextEdit* memo_;
};

class TInspectorComboEdit : public TInspectorEdit {
  Q_OBJECT
public:
  TInspectorComboEdit(TInspectorRow* row, QWidget* parent, bool withButton);
  QString Text() const override;
  void SetText(const QString& text) override;
  void SetReadOnly(bool readOnly) override;
  QComboBox* Combo() const { return combo_; }
  void SetItems(const QStringList& items);

protected:
  QComboBox* combo_;
  bool filling_ = false;
};

// The colour list: each entry with a 30-pixel swatch of the colour it names.
class TdxInspectorColorEdit : public TInspectorComboEdit {
  Q_OBJECT
public:
  TdxInspectorColorEdit(TInspectorTextMRURow* row, QWidget* parent);
};

// Draws a colour list entry: background, swatch (outer frame, inner frame in
// the button-shadow colour, the colour), the text 1 pixel right of it, and
// the focus rectangle of a focused entry.
void DrawColorEntry(QPainter* painter, const QRect& rect, const QString& text, const QColor& color,
                    const QColor& background, const QColor& foreground, bool focused);
inline constexpr int kSwatchWidth = 30;

// --- the grid --------------------------------------------------------------------------

class TInspectorGrid : public QTreeView {
  Q_OBJECT
public:
  explicit TInspectorGrid(QWidget* parent = nullptr);
  ~TInspectorGrid() override;

  // --- rows ---
  // At the top level, as the first top-level row, or as a child of Parent.
  TInspectorRow* AddRow(std::unique_ptr<TInspectorRow> row, TInspectorNode* parent = nullptr);
  TInspectorRow* AddRowFirst(std::unique_ptr<TInspectorRow> row);
  template <class R>
  R* Add(TInspectorNode* parent = nullptr) {
    return static_cast<R*>(AddRow(std::make_unique<R>(), parent));
  }
  // Every row, in the order they were added.
  int RowCount() const { return static_cast<int>(rows_.size()); }
  TInspectorRow* Row(int index) const;
  int IndexOfRow(const TInspectorRow* row) const;
  // Removes the row with its children.
  void RemoveRow(TInspectorRow* row);
  void ClearRows();
  int TopCount() const { return static_cast<int>(top_.size()); }
  TInspectorNode* TopNode(int index) const;

  void BeginUpdate();
  void EndUpdate();
  bool IsUpdating() const { return updateCount_ > 0; }

  // --- focus ---
  TInspectorNode* FocusedNode() const;
  TInspectorRow* FocusedRow() const;
  void SetFocusedNode(TInspectorNode* node);
  void MakeNodeVisible(TInspectorNode* node);
  void SetExpanded(TInspectorNode* node, bool expanded);

  // --- the in-place editor ---
  bool HasEditor() const { return editor_ != nullptr; }
  TInspectorEdit* Editor() const { return editor_; }
  bool EditorModified() const;
  void SetEditorModified(bool modified);
  QString EditorText() const;
  void SetEditorText(const QString& text);
  // Validates the editor's text and gives it to the row (with OnEdited) when
  // it was changed; false when validation refused it.
  bool PostEditor();
  void HideEditor();
  // Opens the editor of the focused row.
  void ShowEditor();

  // --- drawing ---
  QColor ButtonFaceColor() const;
  // The user-caption colour against a background: purple, or white where the
  // background is purple or one of its channels lies within 20 of purple's.
  static QColor UserCaptionColor(const QColor& background);
  int DividerPosition() const;
  void SetDividerPosition(int x);

  // --- events ---
  std::function<void(TInspectorRow*, QString& text, bool& accept)> OnEditValidate;
  std::function<void(TInspectorRow*)> OnEdited;
  std::function<void()> OnExit;
  std::function<void(TInspectorRow*, QColor&)> OnGetEditColor;
  std::function<void(TInspectorRow*, TInspectorDrawInfo&)> OnDrawValue;
  std::function<void(TInspectorNode* oldNode, TInspectorNode* newNode)> OnChangeNode;
  // An in-place editor opens on the row.
  std::function<void(TInspectorRow*)> OnEditing;

  // For the model and the delegate.
  TInspectorNode* NodeOf(const QModelIndex& index) const;
  QModelIndex IndexOf(const TInspectorNode* node, int column = 0) const;
  const std::vector<std::unique_ptr<TInspectorNode>>& Children(const TInspectorNode* node) const;
  void EditorOpened(TInspectorEdit* editor);
  bool CommitText(TInspectorRow* row, QString text);
  void RowChanged(TInspectorRow* row);

protected:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  bool viewportEvent(QEvent* event) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
  class TModel;
  class TDelegate;
  void StructureBegin();
  void StructureEnd();
  void ApplyState(const TInspectorNode* node);
  void Forget(TInspectorNode* node);
  void FocusChanged(QWidget* old, QWidget* now);

  TModel* model_;
  TDelegate* delegate_;
  std::vector<std::unique_ptr<TInspectorNode>> top_;
  std::vector<TInspectorRow*> rows_;
  QPointer<TInspectorEdit> editor_;
  TInspectorNode* lastFocused_ = nullptr;
  TInspectorNode* focusedBefore_ = nullptr;
  bool resetting_ = false;
  bool hadFocus_ = false;
  int updateCount_ = 0;
  bool dirty_ = false;
  bool restructuring_ = false;
};

}  // namespace qx
