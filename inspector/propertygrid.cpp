/*
 * Shows a tree of captioned rows as a two-column property grid and edits the values in place. The
 * grid owns the nodes and each node its row; the model and delegate reach them through the node
 * pointer kept in the model index. A typed value goes from the editor through setModelData and
 * setData to CommitText, which validates and stores it, and RowChanged then refreshes the view.
 * Changes to the tree run as a model reset between StructureBegin and StructureEnd, which
 * BeginUpdate and EndUpdate can stretch over many calls.
 */
#include "inspector/propertygrid.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QToolTip>
#include <algorithm>

namespace qx {

// --- rows -----------------------------------------------------------------------------

TInspectorRow::~TInspectorRow() = default;

// A row that belongs to no grid changes silently, so it can be filled before AddRow takes it.
void TInspectorRow::Changed() {
  if (grid_) grid_->RowChanged(this);
}

void TInspectorRow::SetCaption(const QString& caption) {
  if (caption_ == caption) return;
  caption_ = caption;
  Changed();
}

// Setting the text the row already has returns before Changed(), so a handler that writes the same
// value back starts no further refresh. Nothing is validated here; that happens in CommitText.
void TInspectorRow::SetText(const QString& text) {
  if (text_ == text) return;
  text_ = text;
  Changed();
}

void TInspectorRow::SetReadOnly(bool readOnly) {
  if (readOnly_ == readOnly) return;
  readOnly_ = readOnly;
  Changed();
}

void TInspectorRow::SetIsCategory(bool isCategory) {
  if (isCategory_ == isCategory) return;
  isCategory_ = isCategory;
  Changed();
}

void TInspectorRow::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  Changed();
}

void TInspectorRow::SetPasswordChar(QChar c) {
  passwordChar_ = c;
  Changed();
}

// The text as painted in the value cell. With a password char, "abc" and '*' give "***", so the
// length still shows. For a multi-line row only the first line is returned: "one\r\ntwo" gives
// "one", with the '\r' before the break cut off as well.
QString TInspectorRow::DisplayText() const {
  if (!passwordChar_.isNull()) return QString(text_.size(), passwordChar_);
  if (!multiLine_) return text_;
  QString first = text_.section(QLatin1Char('\n'), 0, 0);
  if (first.endsWith(QLatin1Char('\r'))) first.chop(1);
  return first;
}

// Gives the tooltip text, or an empty string when the cell already shows everything. A password
// row gets no hint, since the hint would show the plain text. The text counts as cut if it has
// further lines or is wider than cellWidth.
QString TInspectorRow::HintText(int cellWidth, const QFontMetrics& metrics) const {
  if (!showHint_ || !passwordChar_.isNull() || text_.isEmpty()) return QString();
  const bool cut = DisplayText() != text_;
  if (!cut && metrics.horizontalAdvance(text_) <= cellWidth) return QString();
  // A multi-line text of 140 characters becomes its first 100 plus "...", 103 in all; one of
  // exactly 100 is returned whole.
  if (multiLine_ && text_.size() > 100) return text_.left(100) + QStringLiteral("...");
  return text_;
}

// The base row accepts the text as it is. An override may rewrite the text or clear the flag, and
// CommitText honours both.
void TInspectorRow::ValidateEdit(QString&, bool&) {}

TInspectorNode* TInspectorNode::Child(int index) const {
  return index >= 0 && index < Count() ? children_[static_cast<size_t>(index)].get() : nullptr;
}

// --- editors --------------------------------------------------------------------------

TInspectorEdit::TInspectorEdit(TInspectorRow* row, QWidget* parent) : QWidget(parent), row_(row) {
  setAutoFillBackground(true);
}

// Takes the field that a subclass has built and completes the editor around it. It belongs in the
// constructor and runs once per editor, because it creates the layout. The focus proxy sends focus
// given to the editor on to the field, and the event filter carries the field's focus loss back.
void TInspectorEdit::SetField(QWidget* field, bool withButton) {
  field_ = field;
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(field, 1);
  if (withButton) {
    button_ = new QToolButton(this);
    button_->setText(QStringLiteral("..."));
    // Without a focus policy a click on the button leaves the focus in the field, so the click
    // itself does not look like leaving the editor.
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setAutoRaise(false);
    layout->addWidget(button_, 0, Qt::AlignTop);
    connect(button_, &QToolButton::clicked, this, &TInspectorEdit::ClickButton);
  }
  setFocusProxy(field);
  field->installEventFilter(this);
}

void TInspectorEdit::ClickButton() {
  // The row's dialog runs a loop of its own, in which the grid closes this
  // editor (the dialog takes the focus). The button's press is still being
  // handled on it then, so the editor goes only after the handlers returned.
  struct TClicking {
    TInspectorEdit* edit;
    explicit TClicking(TInspectorEdit* e) : edit(e) { ++edit->clicking_; }
    ~TClicking() {
      if (--edit->clicking_ == 0 && edit->released_) edit->deleteLater();
    }
  } clicking(this);
  // The edit handler of the row runs before its button handler, and both may open dialogs. The
  // multi-line editor calls this from the keyboard too, so it also works in an editor that was
  // built without a button.
  TInspectorRow* row = row_;
  if (row->OnEditButtonClick) row->OnEditButtonClick(row);
  if (row->OnButtonClick) row->OnButtonClick(row);
}

// Called by the delegate in place of deleting the editor. During a click it only sets released_,
// and the outermost TClicking then deletes the editor; a counter is used because a handler's event
// loop can bring in another click.
void TInspectorEdit::Release() {
  if (clicking_ > 0)
    released_ = true;
  else
    deleteLater();
}

void TInspectorEdit::MarkModified() {
  modified_ = true;
  emit Edited();
}

// A focus loss to a popup, such as a context menu or a drop-down list, is not passed on, so the
// editor stays open beneath it.
bool TInspectorEdit::eventFilter(QObject* watched, QEvent* event) {
  // The view's delegate watches this widget, not the field inside it: a focus
  // leaving the field for a window outside the editor is passed on as ours.
  if (watched == field_ && event->type() == QEvent::FocusOut) {
    auto* fe = static_cast<QFocusEvent*>(event);
    if (fe->reason() != Qt::PopupFocusReason) {
      QFocusEvent mine(QEvent::FocusOut, fe->reason());
      QCoreApplication::sendEvent(this, &mine);
    }
  }
  return QWidget::eventFilter(watched, event);
}

TInspectorLineEdit::TInspectorLineEdit(TInspectorRow* row, QWidget* parent, bool withButton)
    : TInspectorEdit(row, parent), line_(new QLineEdit(this)) {
  line_->setFrame(false);
  if (!row->PasswordChar().isNull()) line_->setEchoMode(QLineEdit::Password);
  SetField(line_, withButton);
  // textEdited is emitted for typing but not for setText(), so filling the editor from the row
  // does not mark it modified.
  connect(line_, &QLineEdit::textEdited, this, [this] { MarkModified(); });
}

QString TInspectorLineEdit::Text() const {
  return line_->text();
}
void TInspectorLineEdit::SetText(const QString& text) {
  line_->setText(text);
}
void TInspectorLineEdit::SetReadOnly(bool readOnly) {
  line_->setReadOnly(readOnly);
}

// Lets Up and Down step the number in a spin row. Returning true consumes the key, so neither the
// line edit nor the view acts on it; in other rows and in read-only editors the key takes its
// normal way.
bool TInspectorLineEdit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == line_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    auto* spin = dynamic_cast<TInspectorTextSpinRow*>(Row());
    if (spin && !line_->isReadOnly() && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
      bool ok = false;
      // Text that is no number counts as 0, so Up on an empty field gives 1 if the limits allow
      // it.
      int value = line_->text().trimmed().toInt(&ok);
      value += key->key() == Qt::Key_Up ? 1 : -1;
      // The step is made first and then pulled back into range: with limits 1 and 10, Up at 10
      // gives 11 and then 10 again. A MaxValue of 0 means no upper limit.
      if (value < spin->MinValue) value = spin->MinValue;
      if (spin->MaxValue != 0 && value > spin->MaxValue) value = spin->MaxValue;
      // setText() emits no textEdited, so the change has to be marked by hand or it would not be
      // committed.
      line_->setText(QString::number(value));
      MarkModified();
      return true;
    }
  }
  return TInspectorEdit::eventFilter(watched, event);
}

TdxInspectorButtonMultiEdit::TdxInspectorButtonMultiEdit(TInspectorRow* row, QWidget* parent, bool withButton)
    : TInspectorEdit(row, parent), memo_(new QPlainTextEdit(this)) {
  memo_->setFrameShape(QFrame::NoFrame);
  // Tab moves the focus on instead of putting a tab character into the text.
  memo_->setTabChangesFocus(true);
  SetField(memo_, withButton);
  // Unlike the line edit's textEdited, textChanged also fires when the program sets the text.
  // SetText therefore raises the qxFilling property around the fill, and only changes outside it
  // count as edits.
  connect(memo_, &QPlainTextEdit::textChanged, this, [this] {
    if (memo_->property("qxFilling").toBool()) return;
    MarkModified();
  });
}

QString TdxInspectorButtonMultiEdit::Text() const {
  return memo_->toPlainText();
}
void TdxInspectorButtonMultiEdit::SetText(const QString& text) {
  memo_->setProperty("qxFilling", true);
  memo_->setPlainText(text);
  memo_->setProperty("qxFilling", false);
}
void TdxInspectorButtonMultiEdit::SetReadOnly(bool readOnly) {
  memo_->setReadOnly(readOnly);
}

bool TdxInspectorButtonMultiEdit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == memo_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Masking the modifiers drops the keypad flag, so Enter on the numeric keypad is treated like
    // Return.
    const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (enter && mods == Qt::ShiftModifier) {
      ClickButton();
      return true;
    }
    // Ctrl+Enter stays here: it neither posts nor closes the editor.
    if (enter && mods == Qt::ControlModifier) return true;
  }
  return TInspectorEdit::eventFilter(watched, event);
}

namespace {

// Draws the entries of a colour list with their swatches.
class TSwatchDelegate : public QStyledItemDelegate {
public:
  TSwatchDelegate(TInspectorTextMRURow* row, QObject* parent) : QStyledItemDelegate(parent), row_(row) {}
  // Draws one list entry from the display text of its index. If the row has no SwatchColor, the
  // colour stays invalid and DrawColorEntry leaves out the swatch and its indent.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& pal = option.palette;
    const QString text = index.data(Qt::DisplayRole).toString();
    const QColor color = row_->SwatchColor ? row_->SwatchColor(text) : QColor();
    DrawColorEntry(painter, option.rect, text, color, selected ? pal.highlight().color() : pal.base().color(),
                   selected ? pal.highlightedText().color() : pal.text().color(),
                   option.state & QStyle::State_HasFocus);
  }

private:
  TInspectorTextMRURow* row_;
};

}  // namespace

// Shared by the drop-down list and the value cell so that both look alike. An invalid colour draws
// the text alone from the left edge. The painter's pen and brush are restored on return.
void DrawColorEntry(QPainter* painter, const QRect& rect, const QString& text, const QColor& color,
                    const QColor& background, const QColor& foreground, bool focused) {
  painter->save();
  painter->fillRect(rect, background);
  int textLeft = rect.left();
  if (color.isValid()) {
    // The swatch is two one-pixel frames around a filled core. In a rect of height 10 with top 0,
    // the outer frame spans rows 1 to 8, the inner one 2 to 7 and the colour 3 to 6. drawRect()
    // paints one pixel more than the given width and height, hence the extra -1 adjustments.
    const QRect outer(rect.left() + 1, rect.top() + 1, kSwatchWidth - 2, rect.height() - 2);
    painter->setPen(foreground);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(outer.adjusted(0, 0, -1, -1));
    const QRect inner = outer.adjusted(1, 1, -1, -1);
    painter->setPen(QApplication::palette().color(QPalette::Dark));
    painter->drawRect(inner.adjusted(0, 0, -1, -1));
    painter->fillRect(inner.adjusted(1, 1, -1, -1), color);
    textLeft = rect.left() + kSwatchWidth;
  }
  painter->setPen(foreground);
  painter->drawText(QRect(textLeft + 1, rect.top(), rect.right() - textLeft, rect.height()),
                    Qt::AlignLeft | Qt::AlignVCenter, text);
  if (focused) {
    QPen pen(foreground, 1, Qt::DotLine);
    painter->setPen(pen);
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
  }
  painter->restore();
}

namespace {
// A combo box that tells its row before the list drops down.
class TDropCombo : public QComboBox {
public:
  TDropCombo(TInspectorEdit* edit, QWidget* parent) : QComboBox(parent), edit_(edit) {}
  // Rebuilds the list each time it opens. OnEditButtonClick runs before Items is read, so a
  // handler can supply fresh entries just in time.
  void showPopup() override {
    TInspectorRow* row = edit_->Row();
    row->RestoreDefaults();
    if (row->OnEditButtonClick) row->OnEditButtonClick(row);
    if (auto* combo = dynamic_cast<TInspectorComboEdit*>(edit_)) {
      // SetItems clears the selection, so the current text is saved before and put back after.
      // Both calls run under filling_ and do not mark the editor modified.
      const QString text = combo->Text();
      if (auto* pick = dynamic_cast<TInspectorTextPickRow*>(row))
        combo->SetItems(pick->Items);
      else if (auto* mru = dynamic_cast<TInspectorTextMRURow*>(row))
        combo->SetItems(mru->Items);
      combo->SetText(text);
    }
    QComboBox::showPopup();
  }

private:
  TInspectorEdit* edit_;
};
}  // namespace

TInspectorComboEdit::TInspectorComboEdit(TInspectorRow* row, QWidget* parent, bool withButton)
    : TInspectorEdit(row, parent), combo_(new TDropCombo(this, this)) {
  auto* pick = dynamic_cast<TInspectorTextPickRow*>(row);
  const bool listOnly = pick && pick->ListOnly;
  // A list-only pick row gets a combo without a line edit, which is why lineEdit() is tested
  // before use further down.
  combo_->setEditable(!listOnly);
  combo_->setInsertPolicy(QComboBox::NoInsert);
  combo_->setFrame(false);
  if (pick) SetItems(pick->Items);
  if (auto* mru = dynamic_cast<TInspectorTextMRURow*>(row)) SetItems(mru->Items);
  SetField(combo_, withButton);
  if (combo_->lineEdit()) {
    combo_->lineEdit()->installEventFilter(this);
    connect(combo_->lineEdit(), &QLineEdit::textEdited, this, [this] { MarkModified(); });
  }
  // Handles a pick from the list. OnChange fires at once, before any commit: the row still holds
  // its old text then, and the new one is in the editor. Typing marks the editor modified but does
  // not call OnChange.
  connect(combo_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (filling_ || index < 0) return;
    MarkModified();
    if (Row()->OnChange) Row()->OnChange(Row());
  });
}

// Replaces the entries and leaves none selected. filling_ keeps the index changes made by clear()
// and addItems() from looking like a pick by the user.
void TInspectorComboEdit::SetItems(const QStringList& items) {
  filling_ = true;
  combo_->clear();
  combo_->addItems(items);
  combo_->setCurrentIndex(-1);
  filling_ = false;
}

QString TInspectorComboEdit::Text() const {
  return combo_->currentText();
}

void TInspectorComboEdit::SetText(const QString& text) {
  filling_ = true;
  // MatchFixedString ignores case, so "red" finds the entry "Red". An editable combo then gets
  // "red" back through setEditText(), which must come after setCurrentIndex() because that writes
  // the entry's own spelling into the field. A list-only combo shows "Red", or nothing if there is
  // no match.
  const int i = combo_->findText(text, Qt::MatchFixedString);
  if (combo_->isEditable()) {
    combo_->setCurrentIndex(i);
    combo_->setEditText(text);
  } else {
    // A list-only editor cannot hold a text that is no entry.
    combo_->setCurrentIndex(i);
  }
  filling_ = false;
}

// An editable combo is locked through its line edit and stays enabled. A list-only combo has no
// line edit, so it is disabled instead.
void TInspectorComboEdit::SetReadOnly(bool readOnly) {
  if (combo_->lineEdit()) combo_->lineEdit()->setReadOnly(readOnly);
  combo_->setEnabled(!readOnly || combo_->isEditable());
}

TdxInspectorColorEdit::TdxInspectorColorEdit(TInspectorTextMRURow* row, QWidget* parent)
    : TInspectorComboEdit(row, parent, true) {
  combo_->setItemDelegate(new TSwatchDelegate(row, combo_));
}

// --- the model ------------------------------------------------------------------------

class TInspectorGrid::TModel : public QAbstractItemModel {
public:
  explicit TModel(TInspectorGrid* grid) : QAbstractItemModel(grid), grid_(grid) {}

  // Puts the node pointer into the index, the same one for both columns. NodeOf casts it back, so
  // an index must not be used after its node is destroyed.
  QModelIndex index(int row, int column, const QModelIndex& parent) const override {
    const auto& list = grid_->Children(parent.isValid() ? grid_->NodeOf(parent) : nullptr);
    if (row < 0 || row >= static_cast<int>(list.size()) || column < 0 || column > 1) return QModelIndex();
    return createIndex(row, column, list[static_cast<size_t>(row)].get());
  }
  QModelIndex parent(const QModelIndex& child) const override {
    TInspectorNode* node = grid_->NodeOf(child);
    if (!node || !node->Parent()) return QModelIndex();
    return grid_->IndexOf(node->Parent());
  }
  int rowCount(const QModelIndex& parent) const override {
    // Only column 0 has child rows, as Qt's tree views expect; without this test the children
    // would also hang below the value cell.
    if (parent.isValid() && parent.column() != 0) return 0;
    return static_cast<int>(grid_->Children(parent.isValid() ? grid_->NodeOf(parent) : nullptr).size());
  }
  int columnCount(const QModelIndex&) const override { return 2; }
  QVariant data(const QModelIndex& index, int role) const override {
    TInspectorNode* node = grid_->NodeOf(index);
    if (!node) return QVariant();
    TInspectorRow* row = node->Row();
    if (role == Qt::DisplayRole) return index.column() == 0 ? row->Caption() : row->DisplayText();
    if (role == Qt::EditRole) return row->Text();
    return QVariant();
  }
  // Returns false if validation refuses the text. The dataChanged signal is not sent here but by
  // RowChanged, once the row has really changed.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    TInspectorNode* node = grid_->NodeOf(index);
    if (!node || role != Qt::EditRole) return false;
    return grid_->CommitText(node->Row(), value.toString());
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Value cells of read-only rows and categories are editable too as far as the view is
    // concerned; createEditor opens a locked editor for them.
    if (index.column() == 1) f |= Qt::ItemIsEditable;
    return f;
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QVariant();
    return section == 0 ? QStringLiteral("Property") : QStringLiteral("Value");
  }
  void BeginReset() { beginResetModel(); }
  void EndReset() { endResetModel(); }
  void RowData(const QModelIndex& first, const QModelIndex& last) { emit dataChanged(first, last); }

private:
  TInspectorGrid* grid_;
};

// --- the delegate ---------------------------------------------------------------------

class TInspectorGrid::TDelegate : public QStyledItemDelegate {
public:
  explicit TDelegate(TInspectorGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

  // Picks the editor by the row's kind. A new kind needs its own case here, since edit is used
  // without a null test after the switch, and a row of kind Mru has to be a TInspectorTextMRURow
  // because of the static cast.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
    TInspectorNode* node = grid_->NodeOf(index);
    if (!node || index.column() != 1) return nullptr;
    TInspectorRow* row = node->Row();
    TInspectorEdit* edit = nullptr;
    switch (row->Kind()) {
      case TInspectorRowKind::Text:
      case TInspectorRowKind::Spin: edit = new TInspectorLineEdit(row, parent, false); break;
      case TInspectorRowKind::Button:
        if (row->MultiLine())
          edit = new TdxInspectorButtonMultiEdit(row, parent, true);
        else
          edit = new TInspectorLineEdit(row, parent, true);
        break;
      case TInspectorRowKind::Blob: edit = new TdxInspectorButtonMultiEdit(row, parent, false); break;
      case TInspectorRowKind::Pick: edit = new TInspectorComboEdit(row, parent, false); break;
      case TInspectorRowKind::Mru:
        edit = new TdxInspectorColorEdit(static_cast<TInspectorTextMRURow*>(row), parent);
        break;
    }
    edit->SetReadOnly(row->ReadOnly() || row->IsCategory());
    // This calls OnEditing before the view has asked setEditorData to fill the editor, so a
    // handler reading EditorText() does not see the row's text yet.
    grid_->EditorOpened(edit);
    return edit;
  }
  // Goes through Release because the view may close the editor while its button click is still
  // running; deleting it here would pull it away from under ClickButton.
  void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
    if (auto* edit = qobject_cast<TInspectorEdit*>(editor))
      edit->Release();
    else
      QStyledItemDelegate::destroyEditor(editor, index);
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* edit = static_cast<TInspectorEdit*>(editor);
    // Only when it opens: a refresh of the row must not undo what is typed.
    if (edit->property("qxFilled").toBool()) return;
    // Marks the editor as filled, so later calls from the view return early. From then on
    // RowChanged brings new row text into the editor, and only while the user has typed nothing.
    edit->setProperty("qxFilled", true);
    if (TInspectorNode* node = grid_->NodeOf(index)) edit->SetText(node->Row()->Text());
    edit->SetModified(false);
  }
  // An untouched editor writes nothing, so merely moving through the rows triggers neither
  // validation nor OnEdited.
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    auto* edit = static_cast<TInspectorEdit*>(editor);
    if (!edit->Modified()) return;
    model->setData(index, edit->Text(), Qt::EditRole);
  }
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override {
    QRect r = option.rect;
    if (auto* multi = dynamic_cast<TdxInspectorButtonMultiEdit*>(editor)) {
      // The memo gets room for about four lines whatever the row height: with a font height of 16
      // that is 16 * 4 + 6 = 70 pixels. It is raised so that it covers the rows below it.
      r.setHeight(std::max(r.height(), multi->fontMetrics().height() * 4 + 6));
      multi->raise();
    }
    editor->setGeometry(r);
  }
  // Collects colours and font in info first, lets the handlers change them, and draws only
  // afterwards. The text is taken before the handlers run, so changes they make to info affect the
  // look and not the words.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    TInspectorNode* node = grid_->NodeOf(index);
    if (!node) return;
    TInspectorRow* row = node->Row();
    TInspectorDrawInfo info;
    info.Font = option.font;
    info.Selected = option.state & QStyle::State_Selected;
    info.Background = row->IsCategory() ? grid_->ButtonFaceColor() : option.palette.base().color();
    info.Foreground = option.palette.text().color();
    // Only the caption cell shows the selection; the value cell keeps its normal colours.
    if (info.Selected && index.column() == 0) {
      info.Background = option.palette.highlight().color();
      info.Foreground = option.palette.highlightedText().color();
    }
    if (row->IsCategory()) info.Font.setBold(true);
    QString text;
    if (index.column() == 0) {
      text = row->Caption();
      if (row->OnDrawCaption) row->OnDrawCaption(row, info);
    } else {
      text = row->DisplayText();
      // OnGetEditColor comes first, so OnDrawValue sees the background it chose and has the last
      // word.
      if (grid_->OnGetEditColor) grid_->OnGetEditColor(row, info.Background);
      if (grid_->OnDrawValue) grid_->OnDrawValue(row, info);
    }
    painter->save();
    painter->fillRect(option.rect, info.Background);
    auto* mru = dynamic_cast<TInspectorTextMRURow*>(row);
    if (index.column() == 1 && mru && mru->SwatchColor && !row->Text().isEmpty()) {
      painter->setFont(info.Font);
      DrawColorEntry(painter, option.rect, text, mru->SwatchColor(row->Text()), info.Background, info.Foreground,
                     false);
    } else {
      painter->setFont(info.Font);
      painter->setPen(info.Foreground);
      // The margins of 3 and 2 pixels make up the 5 taken off the width for eliding. viewportEvent
      // subtracts the same 5, so a hint appears when the text has been shortened; change both
      // together.
      painter->drawText(option.rect.adjusted(3, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                        QFontMetrics(info.Font).elidedText(text, Qt::ElideRight, option.rect.width() - 5));
    }
    painter->setPen(option.palette.mid().color());
    // The lines along the bottom and right edge of each cell form the grid.
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter->restore();
  }

private:
  TInspectorGrid* grid_;
};

// --- the grid -------------------------------------------------------------------------

TInspectorGrid::TInspectorGrid(QWidget* parent)
    : QTreeView(parent), model_(new TModel(this)), delegate_(new TDelegate(this)) {
  setModel(model_);
  setItemDelegate(delegate_);
  // CurrentChanged makes the editor open as soon as a row gets the focus, without a second click
  // or key.
  setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked |
                  QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  header()->setSectionsMovable(false);
  header()->setStretchLastSection(true);
  // Narrow windows: the value column may become as narrow as the caption column.
  header()->setMinimumSectionSize(20);
  header()->setSectionResizeMode(0, QHeaderView::Interactive);
  header()->resizeSection(0, 140);
  header()->hide();
  setIndentation(12);
  connect(qApp, &QApplication::focusChanged, this, &TInspectorGrid::FocusChanged);
}

TInspectorGrid::~TInspectorGrid() {
  // The focus leaves this widget while its base class destroys it; by then it
  // is no grid any more and must hear nothing.
  disconnect(qApp, &QApplication::focusChanged, this, &TInspectorGrid::FocusChanged);
  // Handlers of a binding may be gone already.
  OnEditValidate = nullptr;
  OnEdited = nullptr;
  OnExit = nullptr;
  OnGetEditColor = nullptr;
  OnDrawValue = nullptr;
  OnChangeNode = nullptr;
  // The editor has to close while the model still has its rows, so this precedes the reset.
  HideEditor();
  // The view below asks the model while it goes; it must find no rows.
  model_->BeginReset();
  lastFocused_ = nullptr;
  rows_.clear();
  top_.clear();
  model_->EndReset();
  // From here on RowChanged and currentChanged return before they touch the view or call a
  // handler.
  restructuring_ = true;
}

TInspectorNode* TInspectorGrid::NodeOf(const QModelIndex& index) const {
  return index.isValid() ? static_cast<TInspectorNode*>(index.internalPointer()) : nullptr;
}

const std::vector<std::unique_ptr<TInspectorNode>>& TInspectorGrid::Children(const TInspectorNode* node) const {
  return node ? node->children_ : top_;
}

// Searches the siblings of the node and then climbs to the root the same way, so the cost grows
// with depth and list length. Returns an invalid index for null or for a node that is not in its
// parent's list.
QModelIndex TInspectorGrid::IndexOf(const TInspectorNode* node, int column) const {
  if (!node) return QModelIndex();
  const auto& list = Children(node->Parent());
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == node) return model_->index(static_cast<int>(i), column, IndexOf(node->Parent()));
  return QModelIndex();
}

// Opens a model reset, or joins the one already open in a batch. Text typed in an open editor is
// dropped, so a caller that wants to keep it calls PostEditor first.
void TInspectorGrid::StructureBegin() {
  if (resetting_) return;
  // Outside a batch the focused node is remembered here and focused again by StructureEnd. Inside
  // a batch only SetFocusedNode, called once the reset is open, supplies the node.
  if (updateCount_ == 0) focusedBefore_ = lastFocused_;
  HideEditor();
  resetting_ = true;
  model_->BeginReset();
}

// Closes the reset unless a batch is open; EndUpdate calls it again when the count is back at 0.
void TInspectorGrid::StructureEnd() {
  if (updateCount_ > 0 || !resetting_) return;
  resetting_ = false;
  restructuring_ = true;
  model_->EndReset();
  // A reset makes the view forget hidden and expanded rows, so both are set again from the nodes.
  // This needs valid indexes and so follows EndReset.
  for (const auto& node : top_) ApplyState(node.get());
  restructuring_ = false;
  TInspectorNode* focused = focusedBefore_;
  focusedBefore_ = nullptr;
  lastFocused_ = nullptr;
  // restructuring_ is set around setCurrentIndex so that regaining the old focus is not reported
  // through OnChangeNode. currentChanged then leaves lastFocused_ alone, so it is set by hand.
  if (focused && IndexOfRow(focused->Row()) >= 0) {
    restructuring_ = true;
    setCurrentIndex(IndexOf(focused, 1));
    restructuring_ = false;
    lastFocused_ = focused;
  }
}

// Takes ownership and returns a plain pointer that stays valid until the row or one of its
// ancestors is removed, or the grid is cleared or destroyed. Without a batch each call costs a
// full model reset, so wrap long fills in BeginUpdate and EndUpdate.
TInspectorRow* TInspectorGrid::AddRow(std::unique_ptr<TInspectorRow> row, TInspectorNode* parent) {
  StructureBegin();
  auto node = std::make_unique<TInspectorNode>();
  TInspectorRow* raw = row.get();
  raw->grid_ = this;
  raw->node_ = node.get();
  node->row_ = std::move(row);
  node->parent_ = parent;
  (parent ? parent->children_ : top_).push_back(std::move(node));
  rows_.push_back(raw);
  StructureEnd();
  return raw;
}

TInspectorRow* TInspectorGrid::AddRowFirst(std::unique_ptr<TInspectorRow> row) {
  StructureBegin();
  auto node = std::make_unique<TInspectorNode>();
  TInspectorRow* raw = row.get();
  raw->grid_ = this;
  raw->node_ = node.get();
  node->row_ = std::move(row);
  top_.insert(top_.begin(), std::move(node));
  // rows_ lists the rows in the order they were added, not as displayed. After adding A and B and
  // then C first, TopNode(0) belongs to C, but Row(2) is C.
  rows_.push_back(raw);
  StructureEnd();
  return raw;
}

TInspectorRow* TInspectorGrid::Row(int index) const {
  return index >= 0 && index < RowCount() ? rows_[static_cast<size_t>(index)] : nullptr;
}

int TInspectorGrid::IndexOfRow(const TInspectorRow* row) const {
  auto it = std::find(rows_.begin(), rows_.end(), row);
  return it == rows_.end() ? -1 : static_cast<int>(it - rows_.begin());
}

TInspectorNode* TInspectorGrid::TopNode(int index) const {
  return index >= 0 && index < TopCount() ? top_[static_cast<size_t>(index)].get() : nullptr;
}

// Drops the plain pointers to a node and its whole subtree from rows_ and the two focus fields. It
// must run before the node is destroyed, since it reads the children and the row.
void TInspectorGrid::Forget(TInspectorNode* node) {
  for (auto& child : node->children_) Forget(child.get());
  rows_.erase(std::remove(rows_.begin(), rows_.end(), node->Row()), rows_.end());
  if (lastFocused_ == node) lastFocused_ = nullptr;
  if (focusedBefore_ == node) focusedBefore_ = nullptr;
}

void TInspectorGrid::RemoveRow(TInspectorRow* row) {
  if (!row || row->grid_ != this) return;
  StructureBegin();
  TInspectorNode* node = row->Node();
  Forget(node);
  auto& list = node->parent_ ? node->parent_->children_ : top_;
  // Keeps the removed node alive until the function returns. Outside a batch the reset has then
  // ended, and the view holds no index into the node.
  std::unique_ptr<TInspectorNode> owned;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == node) {
      owned = std::move(*it);
      list.erase(it);
      break;
    }
  StructureEnd();
}

// The old nodes move into a local vector for the same reason as in RemoveRow: they are destroyed
// after StructureEnd, when the model already shows an empty tree.
void TInspectorGrid::ClearRows() {
  StructureBegin();
  lastFocused_ = nullptr;
  focusedBefore_ = nullptr;
  rows_.clear();
  std::vector<std::unique_ptr<TInspectorNode>> old;
  old.swap(top_);
  StructureEnd();
}

// Batches nest: the reset ends with the last EndUpdate. It starts only with the first change to
// the tree, so a batch that changes nothing but texts ends in a simple repaint.
void TInspectorGrid::BeginUpdate() {
  ++updateCount_;
}

void TInspectorGrid::EndUpdate() {
  // An EndUpdate without a matching BeginUpdate is ignored, so the count cannot drop below 0.
  if (updateCount_ == 0) return;
  if (--updateCount_ > 0) return;
  if (resetting_) {
    StructureEnd();
  } else if (dirty_) {
    viewport()->update();
  }
  dirty_ = false;
}

void TInspectorGrid::ApplyState(const TInspectorNode* node) {
  const QModelIndex index = IndexOf(node);
  setRowHidden(index.row(), index.parent(), !node->Row()->Visible());
  if (node->expanded_) expand(index);
  for (const auto& child : node->children_) ApplyState(child.get());
}

void TInspectorGrid::RowChanged(TInspectorRow* row) {
  // During a batch or a rebuild the indexes may not be usable, so the change is only noted in
  // dirty_.
  if (updateCount_ > 0 || restructuring_ || resetting_) {
    dirty_ = true;
    return;
  }
  const QModelIndex index = IndexOf(row->Node());
  if (!index.isValid()) return;
  setRowHidden(index.row(), index.parent(), !row->Visible());
  model_->RowData(index, IndexOf(row->Node(), 1));
  if (editor_ && editor_->Row() == row) {
    // Text the user has begun to type is kept even if the row changes underneath. SetText can mark
    // nothing by itself, but the flag is cleared again so that the refreshed editor counts as
    // untouched.
    if (!editor_->Modified()) {
      editor_->SetText(row->Text());
      editor_->SetModified(false);
    }
    editor_->SetReadOnly(row->ReadOnly() || row->IsCategory());
  }
}

TInspectorNode* TInspectorGrid::FocusedNode() const {
  return lastFocused_;
}

TInspectorRow* TInspectorGrid::FocusedRow() const {
  return lastFocused_ ? lastFocused_->Row() : nullptr;
}

void TInspectorGrid::SetFocusedNode(TInspectorNode* node) {
  // While the rows are rebuilt the focus is taken when the rebuild ends.
  if (resetting_) {
    focusedBefore_ = node;
    return;
  }
  if (!node) {
    setCurrentIndex(QModelIndex());
    return;
  }
  setCurrentIndex(IndexOf(node, 1));
}

void TInspectorGrid::MakeNodeVisible(TInspectorNode* node) {
  if (!node) return;
  // Opening the ancestors through SetExpanded also stores the state in the nodes, so it outlasts
  // the next reset.
  for (TInspectorNode* p = node->Parent(); p; p = p->Parent()) SetExpanded(p, true);
  scrollTo(IndexOf(node, 1));
}

void TInspectorGrid::SetExpanded(TInspectorNode* node, bool expanded) {
  if (!node) return;
  // The flag in the node is what ApplyState reads after a reset. While a reset is open only the
  // flag is set, as the view has no valid indexes then.
  node->expanded_ = expanded;
  if (!resetting_) setExpanded(IndexOf(node), expanded);
}

void TInspectorGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QModelIndex target = current;
  // The value column takes the focus so that the editor opens at once.
  if (current.isValid() && current.column() == 0) target = current.siblingAtColumn(1);
  QTreeView::currentChanged(target, previous);
  if (restructuring_) return;
  TInspectorNode* oldNode = lastFocused_;
  TInspectorNode* newNode = NodeOf(current);
  if (oldNode == newNode) return;
  lastFocused_ = newNode;
  if (target != current) {
    setCurrentIndex(target);
    return;
  }
  if (OnChangeNode) OnChangeNode(oldNode, newNode);
}

void TInspectorGrid::EditorOpened(TInspectorEdit* editor) {
  editor_ = editor;
  if (OnEditing && editor) OnEditing(editor->Row());
}

bool TInspectorGrid::EditorModified() const {
  return editor_ && editor_->Modified();
}

void TInspectorGrid::SetEditorModified(bool modified) {
  if (editor_) editor_->SetModified(modified);
}

QString TInspectorGrid::EditorText() const {
  return editor_ ? editor_->Text() : QString();
}

void TInspectorGrid::SetEditorText(const QString& text) {
  if (editor_) editor_->SetText(text);
}

// The one way for edited text into a row. The grid's handler is asked first and the row's own
// ValidateEdit only if that accepted; a refusal leaves the row and the editor's modified flag as
// they were. OnEdited runs after each accepted commit, even if the text equals the stored one.
bool TInspectorGrid::CommitText(TInspectorRow* row, QString text) {
  bool accept = true;
  if (OnEditValidate) OnEditValidate(row, text, accept);
  if (accept) row->ValidateEdit(text, accept);
  if (!accept) return false;
  // Must come before SetText: that leads to RowChanged, which copies the stored text into the
  // editor only if it is unmodified. A text that ValidateEdit rewrote thus shows up in the open
  // editor.
  if (editor_ && editor_->Row() == row) editor_->SetModified(false);
  row->SetText(text);
  if (OnEdited) OnEdited(row);
  return true;
}

// Commits without closing the editor. Returns false if no editor is open or the text was refused,
// and true if there was nothing to commit.
bool TInspectorGrid::PostEditor() {
  if (!editor_) return false;
  TInspectorEdit* edit = editor_;
  if (!edit->Modified()) return true;
  return CommitText(edit->Row(), edit->Text());
}

void TInspectorGrid::HideEditor() {
  if (!editor_) return;
  TInspectorEdit* edit = editor_;
  // Closing without a commit: posting is the caller's choice.
  edit->SetModified(false);
  closeEditor(edit, QAbstractItemDelegate::NoHint);
}

void TInspectorGrid::ShowEditor() {
  if (editor_ || !lastFocused_) return;
  edit(IndexOf(lastFocused_, 1));
}

QColor TInspectorGrid::ButtonFaceColor() const {
  return palette().color(QPalette::Button);
}

QColor TInspectorGrid::UserCaptionColor(const QColor& background) {
  const QColor purple(0x80, 0x00, 0x80);
  // One channel within 20 of the purple is enough to choose white. A background of (140, 200, 200)
  // gives white, as its red differs by only 12; (240, 240, 240) differs by at least 112 in each
  // channel and gives purple.
  auto near = [](int a, int b) { return std::abs(a - b) < 20; };
  if (background.rgb() == purple.rgb() || near(background.red(), purple.red()) ||
      near(background.green(), purple.green()) || near(background.blue(), purple.blue()))
    return Qt::white;
  return purple;
}

int TInspectorGrid::DividerPosition() const {
  return header()->sectionSize(0);
}

void TInspectorGrid::SetDividerPosition(int x) {
  header()->resizeSection(0, std::max(10, x));
}

// Answers tooltips itself, since the model has no tooltip role. Over captions, empty space and
// fully visible values, an older tip is hidden.
bool TInspectorGrid::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    TInspectorNode* node = NodeOf(index);
    if (node && index.column() == 1) {
      const QString hint = node->Row()->HintText(visualRect(index).width() - 5, fontMetrics());
      if (!hint.isEmpty()) {
        QToolTip::showText(help->globalPos(), hint, viewport(), visualRect(index));
        return true;
      }
    }
    QToolTip::hideText();
    event->ignore();
    return true;
  }
  return QTreeView::viewportEvent(event);
}

// Turns the application's focus changes into a single OnExit when the focus moves to a widget
// outside the grid. hadFocus_ survives a switch to another program: grid to none calls nothing,
// and none to a field elsewhere then calls OnExit.
void TInspectorGrid::FocusChanged(QWidget* old, QWidget* now) {
  auto inside = [this](QWidget* w) {
    for (; w; w = w->parentWidget())
      if (w == this) return true;
    return false;
  };
  if (inside(old) || inside(now)) hadFocus_ = true;
  // No focus at all (another program is active) and a drop-down list of an
  // editor, a window of its own, leave the focus ours.
  if (!now || now->window()->windowType() == Qt::Popup || inside(now)) return;
  if (!hadFocus_) return;
  // Cleared before the call, so focus changes caused by the handler do not trigger OnExit again
  // unless the grid had the focus in between.
  hadFocus_ = false;
  if (OnExit) OnExit();
}

void TInspectorGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  // Cleared before the base class runs, because a hint such as EditNextItem can open the next
  // editor in there, and EditorOpened would have its new pointer wiped out afterwards.
  if (editor == editor_) editor_ = nullptr;
  QTreeView::closeEditor(editor, hint);
}

}  // namespace qx
