#include "inspector/dialogs/paramseditors.h"

#include <qdrawutil.h>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "foundation/gui/ambrelbutton.h"
#include "foundation/qtstring.h"
#include "foundation/resourceguard.h"
#include "foundation/strutils.h"
#include "foundation/uiservices.h"
#include "foundation/widestrings.h"
#include "inspector/dialogconventions.h"
#include "inspector/dialogs/dialogsupport.h"
#include "inspector/dialogs/listgrid.h"
#include "pagemodel/xmlvalues.h"
#include "uikit/mac/imagelist.h"
#include "uikit/mac/macbutton.h"
#include "uikit/possaver.h"

namespace qx {

namespace {
TParamsEditorForm* g_paramsEditorForm = nullptr;
TEventQueueEditorForm* g_eventQueueEditorForm = nullptr;
TParamsEditorForm::TValueEditor& ValueEditorHook() {
  static TParamsEditorForm::TValueEditor hook;
  return hook;
}

constexpr int kButtonColumn = 2;

// Escaped in its UTF-16 form; the result is ASCII with character references.
std::string EscapeParamText(const std::string& text) {
  return WideToUtf8(XmlEscapeWide(Utf8ToWide(text)));
}

// The "..." cell, drawn on the focused row only.
class TButtonCellDelegate : public QStyledItemDelegate {
public:
  explicit TButtonCellDelegate(TListGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (index.row() != grid_->FocusedRow()) {
      painter->fillRect(option.rect, option.palette.base());
      return;
    }
    const QRect r = option.rect;
    painter->fillRect(r, option.palette.button());
    painter->setPen(option.palette.color(QPalette::WindowText));
    painter->drawText(r, Qt::AlignCenter, "...");
    qDrawShadePanel(painter, r, option.palette, false, 1);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return QStyledItemDelegate::sizeHint(option, index).expandedTo(QSize(20, 18));
  }

private:
  TListGrid* grid_;
};
}  // namespace

// --- the shared list dialog --------------------------------------------------------------

TListEditorForm::TListEditorForm(QWidget* parent, const char* name, const char* caption, const QStringList& columns,
                                 const char* section, const char* addHint, const char* deleteHint)
    : TRollUpForm(parent) {
  setObjectName(name);
  setWindowTitle(caption);
  SetScaled(false);
  resize(420, 300);

  grid_ = new TListGrid(this, columns);
  grid_->setObjectName(columns.size() > 1 ? "ParamsTreeList" : "StringsTreeList");
  grid_->SetButtonFaceBorders(true);

  TCustomImageList* images = TListGrid::MakeRowButtonImages(this);
  auto rowButton = [&](const char* objectName, const char* text, const char* hint, int image) {
    TmacSpeedButton* b = TListGrid::MakeRowButton(this, objectName, hint, image, images);
    if (text) {
      b->SetCaption(text);
      b->SetShowCaption(true);
      b->SetImageLayout(milLeft);
      b->setFixedSize(72, 22);
    }
    return b;
  };
  add_ = rowButton("AddButton", "&Add", addHint, 0);
  delete_ = rowButton("DeleteButton", "&Delete", deleteHint, 1);
  up_ = rowButton("MoveUpButton", nullptr, "Move selected up", 2);
  down_ = rowButton("MoveDownButton", nullptr, "Move selected down", 3);
  // OK and Cancel act only as the active control (see done), so neither is
  // the default button that Enter in a cell would press.
  ok_ = MakeDialogButton(this, "OKButton", "&OK", mrNone);
  cancel_ = MakeDialogButton(this, "CancelButton", "&Cancel", mrNone);

  auto* tools = new QHBoxLayout;
  tools->setSpacing(2);
  tools->addWidget(add_);
  tools->addWidget(delete_);
  tools->addWidget(up_);
  tools->addWidget(down_);
  tools->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addLayout(tools);
  layout->addWidget(grid_, 1);
  layout->addLayout(buttons);

  grid_->OnValidate = [this](int row, int column, const std::string& text, std::string& message) {
    if (column != 0 || grid_->FocusedRow() < 0) return true;
    message = CheckName(row, text);
    return message.empty();
  };
  grid_->OnStateChanged = [this] { UpdateButtons(); };
  connect(add_, &TmacCustomControl::OnClick, this, [this] { grid_->AddRow(); });
  connect(delete_, &TmacCustomControl::OnClick, this, [this] { grid_->DeleteFocusedRow(); });
  connect(up_, &TmacCustomControl::OnClick, this, [this] { grid_->MoveFocusedUp(); });
  connect(down_, &TmacCustomControl::OnClick, this, [this] { grid_->MoveFocusedDown(); });
  connect(ok_, &QAbstractButton::clicked, this, [this] {
    if (ok_->hasFocus()) done(mrOk);
  });
  connect(cancel_, &QAbstractButton::clicked, this, [this] {
    if (cancel_->hasFocus()) done(mrCancel);
  });

  Loaded();
  conventions_ = new TDialogConventions(this, section);
  UpdateButtons();
}

std::string TListEditorForm::CheckName(int row, const std::string& name) const {
  const std::string stripped = Trim(name);
  if (stripped.empty()) return "Parameter name can not be blank.";
  for (int r = 0; r < grid_->RowCount(); ++r)
    if (r != row && SameText(Trim(grid_->Cell(r, 0)), stripped))
      return "A parameter with name \"" + stripped + "\" already exists.";
  return {};
}

void TListEditorForm::SetReadOnly(bool readOnly) {
  if (readOnly == readOnly_) return;
  readOnly_ = readOnly;
  ok_->setEnabled(!readOnly);
  grid_->SetReadOnly(readOnly);
  conventions_->SetReadOnly(readOnly);
  UpdateButtons();
}

void TListEditorForm::UpdateButtons() {
  grid_->UpdateButtons(add_, delete_, up_, down_);
}

void TListEditorForm::done(int result) {
  if (result == mrOk && readOnly_) result = mrCancel;
  if (result == mrOk) grid_->CloseEditor();
  conventions_->PosSaver()->SavePosition();
  TRollUpForm::done(result);
}

// --- params --------------------------------------------------------------------------------

std::string ParamsValueFromRows(const std::vector<std::pair<std::string, std::string>>& rows) {
  std::string out;
  for (const auto& [cellName, value] : rows) {
    if (!out.empty()) out += "\r\n";
    const std::string name = Trim(cellName);
    const std::string attribute = name.empty() ? std::string() : " name=\"" + EscapeParamText(name) + "\"";
    if (value.empty())
      out += "<param" + attribute + "/>";
    else
      out += "<param" + attribute + ">" + EscapeParamText(value) + "</param>";
  }
  return out;
}

TParamsEditorForm::TParamsEditorForm(QWidget* parent)
    : TListEditorForm(parent, "ParamsEditorForm", "Params", {"Name", "Value", ""}, "ParamsEditor", "Add new option",
                      "Delete selected option") {
  grid_->SetEditableColumns(2);
  grid_->SetMemoColumn(1);
  grid_->setItemDelegateForColumn(kButtonColumn, new TButtonCellDelegate(grid_));
  grid_->header()->setStretchLastSection(false);
  grid_->header()->setSectionResizeMode(1, QHeaderView::Stretch);
  grid_->header()->setSectionResizeMode(kButtonColumn, QHeaderView::Fixed);
  grid_->setColumnWidth(0, 130);
  grid_->setColumnWidth(kButtonColumn, 20);
  grid_->viewport()->installEventFilter(this);
}

TParamsEditorForm::~TParamsEditorForm() {
  if (g_paramsEditorForm == this) g_paramsEditorForm = nullptr;
}

void TParamsEditorForm::LoadValue(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  if (!text.empty()) {
    std::vector<std::string> names, values;
    ParseParametersValue(text, names, values);
    for (size_t i = 0; i < names.size(); ++i) rows.push_back({names[i], i < values.size() ? values[i] : ""});
  }
  grid_->SetRows(rows);
  UpdateButtons();
}

std::string TParamsEditorForm::GetValue() const {
  std::vector<std::pair<std::string, std::string>> rows;
  for (int r = 0; r < grid_->RowCount(); ++r) rows.emplace_back(grid_->Cell(r, 0), grid_->Cell(r, 1));
  return ParamsValueFromRows(rows);
}

std::pair<std::string, std::string> TParamsEditorForm::ColumnCaptions() const {
  return {FromQString(grid_->headerItem()->text(0)), FromQString(grid_->headerItem()->text(1))};
}

void TParamsEditorForm::SetColumnCaptions(const std::string& name, const std::string& value) {
  grid_->headerItem()->setText(0, ToQString(name));
  grid_->headerItem()->setText(1, ToQString(value));
}

void TParamsEditorForm::SetValueEditor(TValueEditor editor) {
  ValueEditorHook() = std::move(editor);
}

void TParamsEditorForm::EditRowValue(int row) {
  if (row < 0 || row >= grid_->RowCount() || readOnly_) return;
  if (!ValueEditorHook() || !CheckSystemResources(10)) return;
  grid_->CloseEditor();
  std::string value = grid_->Cell(row, 1);
  if (ValueEditorHook()(value)) grid_->SetCell(row, 1, value);
}

bool TParamsEditorForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_->viewport() && event->type() == QEvent::MouseButtonPress) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QModelIndex index = grid_->indexAt(mouse->position().toPoint());
    if (index.isValid() && index.column() == kButtonColumn) {
      grid_->SetFocusedRow(index.row());
      EditRowValue(index.row());
      return true;
    }
  }
  return TListEditorForm::eventFilter(watched, event);
}

// --- event queue --------------------------------------------------------------------------

std::vector<std::string> SplitEventQueue(const std::string& text) {
  std::vector<std::string> items;
  if (text.empty()) return items;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    items.push_back(ReplaceAllNoCase(item, "*comma.", ","));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return items;
}

std::string EventQueueFromItems(const std::vector<std::string>& items) {
  std::string result;
  for (const std::string& row : items) {
    const std::string item = ReplaceAllNoCase(Trim(row), ",", "*comma.");
    result = result.empty() ? item : result + "," + item;
  }
  return result;
}

TEventQueueEditorForm::TEventQueueEditorForm(QWidget* parent)
    : TListEditorForm(parent, "EventQueueEditorForm", "Event Queue", {"Event Listeners"}, "EventQueueEditor",
                      "Add new listener", "Delete selected listener") {}

TEventQueueEditorForm::~TEventQueueEditorForm() {
  if (g_eventQueueEditorForm == this) g_eventQueueEditorForm = nullptr;
}

void TEventQueueEditorForm::LoadValue(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  for (std::string& item : SplitEventQueue(text)) rows.push_back({std::move(item)});
  grid_->SetRows(rows);
  UpdateButtons();
}

std::string TEventQueueEditorForm::GetValue() const {
  std::vector<std::string> items;
  for (int r = 0; r < grid_->RowCount(); ++r) items.push_back(grid_->Cell(r, 0));
  return EventQueueFromItems(items);
}

TParamsEditorForm* ParamsEditorForm() {
  if (!g_paramsEditorForm) g_paramsEditorForm = new TParamsEditorForm();
  return g_paramsEditorForm;
}

TEventQueueEditorForm* EventQueueEditorForm() {
  if (!g_eventQueueEditorForm) g_eventQueueEditorForm = new TEventQueueEditorForm();
  return g_eventQueueEditorForm;
}

}  // namespace qx
