#include "inspector/listeditors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QHeaderView>
#include <QStyledItemDelegate>

#include "compiler/compilesettings.h"
#include "controller/controllermessages.h"
#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/resourceguard.h"
#include "inspector/codeeditors.h"
#include "inspector/dialogs/opendialogs.h"
#include "uikit/mac/macbutton.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "foundation/uiservices.h"
#include "foundation/widestrings.h"
#include "inspector/dialogs/listgrid.h"
#include "inspector/valuedialogs.h"
#include "pagemodel/xmlvalues.h"

namespace qx {

namespace {

std::string Escape(const std::string& text) {
  return WideToUtf8(XmlEscapeWide(Utf8ToWide(text)));
}

std::string NameAttribute(const std::string& name) {
  return name.empty() ? std::string() : " name=\"" + Escape(name) + "\"";
}

// The pick list of the metas' type column.
class TTypeDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* box = new QComboBox(parent);
    box->addItems({kHttpEquivType, kUserDefinedType});
    return box;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    static_cast<QComboBox*>(editor)->setCurrentText(index.data().toString());
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    model->setData(index, static_cast<QComboBox*>(editor)->currentText());
  }
};

}  // namespace

std::string MetasValueFromRows(const std::vector<TMetaRow>& rows) {
  std::string out;
  for (const TMetaRow& row : rows) {
    if (!out.empty()) out += "\r\n";
    const std::string head =
        "<meta" + NameAttribute(row.Name) + (SameText(row.Type, kHttpEquivType) ? " ishttp=\"true\"" : "");
    if (row.Value.empty())
      out += head + EmptyElementTerminator() + ">";
    else
      out += head + ">" + Escape(row.Value) + "</meta>";
  }
  return out;
}

std::vector<TMetaRow> MetaRowsFromValue(const std::string& text) {
  std::vector<std::string> names, contents;
  TBooleanList http;
  ParseMetasValue(Trim(text), names, contents, http);
  std::vector<TMetaRow> rows;
  for (size_t i = 0; i < names.size(); ++i)
    rows.push_back({static_cast<int>(i) < http.Count() && http.GetItem(static_cast<int>(i)) ? kHttpEquivType : kUserDefinedType, names[i],
                    i < contents.size() ? contents[i] : std::string()});
  return rows;
}

std::string OptionsValueFromRows(const std::vector<TOptionRow>& rows) {
  std::string out;
  for (const TOptionRow& row : rows) {
    if (!out.empty()) out += "\r\n";
    const std::string head = "<option" + NameAttribute(row.Choice) + (row.Selected ? " selected=\"true\"" : "");
    if (row.Value.empty())
      out += head + "/>";
    else
      out += head + ">" + Escape(row.Value) + "</option>";
  }
  return out;
}

std::vector<TOptionRow> OptionRowsFromValue(const std::string& text) {
  std::vector<std::string> values, captions;
  TBooleanList selected;
  ParseOptionsValue(text, values, captions, selected);
  std::vector<TOptionRow> rows;
  for (size_t i = 0; i < values.size(); ++i)
    rows.push_back({values[i], i < captions.size() ? captions[i] : std::string(), static_cast<int>(i) < selected.Count() && selected.GetItem(static_cast<int>(i))});
  return rows;
}

TMetaEditorForm::TMetaEditorForm(QWidget* parent)
    : TListEditorForm(parent, "MetaEditorForm", "Metas", {"Type", "Name", "Value"}, "MetaEditor", "Add new meta",
                      "Delete selected meta") {
  grid_->setItemDelegateForColumn(0, new TTypeDelegate(grid_));
  grid_->setColumnWidth(0, 140);
  grid_->OnRowCommand = [this](const std::string& which) {
    if (which == "add") {
      const int row = grid_->FocusedRow();
      if (row >= 0 && grid_->Cell(row, 0).empty()) grid_->SetCell(row, 0, kUserDefinedType);
    }
    UpdateButtons();
  };
}

void TMetaEditorForm::SetValue(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  for (const TMetaRow& r : MetaRowsFromValue(text)) rows.push_back({r.Type, r.Name, r.Value});
  grid_->SetRows(rows);
  UpdateButtons();
}

std::string TMetaEditorForm::GetValue() const {
  std::vector<TMetaRow> rows;
  for (const auto& cells : grid_->Rows()) rows.push_back({cells.at(0), cells.at(1), cells.at(2)});
  return MetasValueFromRows(rows);
}

TOptionsEditorForm::TOptionsEditorForm(QWidget* parent)
    : TListEditorForm(parent, "OptionsEditorForm", "Options", {"Choice", "Value", "Selected"}, "OptionsEditor",
                      "Add new option", "Delete selected option") {
  grid_->SetEditableColumns(2);
  grid_->OnRowCommand = [this](const std::string& which) {
    if (which == "add") SetSelected(grid_->FocusedRow(), false);
    UpdateButtons();
  };
}

bool TOptionsEditorForm::Selected(int row) const {
  const QTreeWidgetItem* item = grid_->topLevelItem(row);
  return item && item->checkState(2) == Qt::Checked;
}

void TOptionsEditorForm::SetSelected(int row, bool on) {
  if (QTreeWidgetItem* item = grid_->topLevelItem(row)) {
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(2, on ? Qt::Checked : Qt::Unchecked);
  }
}

void TOptionsEditorForm::SetValue(const std::string& text) {
  const std::vector<TOptionRow> rows = OptionRowsFromValue(text);
  std::vector<std::vector<std::string>> cells;
  for (const TOptionRow& r : rows) cells.push_back({r.Choice, r.Value, ""});
  grid_->SetRows(cells);
  for (size_t i = 0; i < rows.size(); ++i) SetSelected(static_cast<int>(i), rows[i].Selected);
  UpdateButtons();
}

std::string TOptionsEditorForm::GetValue() const {
  std::vector<TOptionRow> rows;
  const auto cells = grid_->Rows();
  for (size_t i = 0; i < cells.size(); ++i)
    rows.push_back({cells[i].at(0), cells[i].at(1), Selected(static_cast<int>(i))});
  return OptionsValueFromRows(rows);
}

// --- scripts --------------------------------------------------------------------

namespace {
constexpr int kKindRole = Qt::UserRole + 1;
constexpr int kScriptRole = Qt::UserRole + 2;
}  // namespace

TNewScriptForm::TNewScriptForm(QWidget* parent) : TUnscaledForm(parent) {
  setObjectName("NewScriptForm");
  setWindowTitle("New Data Source");
  internal_ = new QCheckBox("Create new internal script", this);
  internal_->setObjectName("InternalBox");
  internal_->setChecked(true);
  external_ = new QCheckBox("Insert an external script", this);
  external_->setObjectName("ExternalBox");
  path_ = new QLineEdit(this);
  path_->setObjectName("PathEdit");
  auto* browse = new QPushButton("...", this);
  browse->setObjectName("PathButton");
  browse->setFixedWidth(28);
  ok_ = new QPushButton("&OK", this);
  ok_->setObjectName("OKButton");
  auto* cancel = new QPushButton("&Cancel", this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(internal_);
  layout->addWidget(external_);
  auto* pathRow = new QHBoxLayout;
  pathRow->addWidget(path_, 1);
  pathRow->addWidget(browse);
  layout->addLayout(pathRow);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(internal_, &QCheckBox::toggled, this, [this](bool on) {
    if (on) external_->setChecked(false);
    UpdateOk();
  });
  connect(external_, &QCheckBox::toggled, this, [this](bool on) {
    if (on) {
      internal_->setChecked(false);
      path_->setFocus();
    }
    UpdateOk();
  });
  connect(path_, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
  connect(browse, &QPushButton::clicked, this, [this] {
    std::string file;
    bool chosen = false;
    if (OnChooseFile) {
      chosen = OnChooseFile(file);
    } else {
      TOpenDialogForm* dialog = OpenDialogForm();
      dialog->SetFilter(TScriptEditorForm::kScriptFilter);
      dialog->setWindowTitle("Open JScript File");
      dialog->SetDefaultExt(".js");
      chosen = dialog->Execute();
      if (chosen) file = dialog->FileName();
    }
    if (chosen && !file.empty()) path_->setText(ToQString(file));
  });
  connect(ok_, &QPushButton::clicked, this, [this] { done(mrOk); });
  connect(cancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
  UpdateOk();
  Loaded();
}

bool TNewScriptForm::IsInternal() const {
  return internal_->isChecked() || !external_->isChecked();
}

std::string TNewScriptForm::GetExternalPath() const {
  return Trim(FromQString(path_->text()));
}

void TNewScriptForm::UpdateOk() {
  ok_->setEnabled(internal_->isChecked() || (external_->isChecked() && !GetExternalPath().empty()));
}

TScriptEditorForm::TScriptEditorForm(QWidget* parent)
    : TListEditorForm(parent, "ScriptEditorForm", "Scripts", {"Script"}, "ScriptEditor", "Add new script",
                      "Delete selected script") {
  grid_->SetEditableColumns(0);
  // Add asks what to add.
  disconnect(add_, nullptr, this, nullptr);
  connect(add_, &TmacCustomControl::OnClick, this, [this] { AddScript(); });
  grid_->OnRowCommand = [this](const std::string& which) {
    if (which == "add") {
      // The Insert key's empty row gives way to the question.
      grid_->CloseEditor();
      delete grid_->takeTopLevelItem(grid_->RowCount() - 1);
      AddScript();
    }
    UpdateButtons();
  };
  connect(grid_, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* item) { OpenEntry(grid_->indexOfTopLevelItem(item)); });
}

void TScriptEditorForm::AddScript() {
  if (readOnly_ || !CheckSystemResources(10)) return;
  bool internal = true;
  std::string path;
  bool ok = false;
  if (OnNewScript) {
    ok = OnNewScript(internal, path);
  } else {
    TNewScriptForm form(this);
    ok = form.exec() == mrOk;
    internal = form.IsInternal();
    path = form.GetExternalPath();
  }
  if (!ok) return;
  if (internal)
    AppendEmbedded("");
  else
    AppendExternal(path);
  grid_->SetFocusedRow(grid_->RowCount() - 1);
  UpdateButtons();
}

void TScriptEditorForm::AppendExternal(const std::string& file) {
  const int row = grid_->AppendRow({file});
  grid_->topLevelItem(row)->setData(0, kKindRole, 0);
}

void TScriptEditorForm::AppendEmbedded(const std::string& script) {
  const int row = grid_->AppendRow({kEmbeddedText});
  grid_->topLevelItem(row)->setData(0, kKindRole, 1);
  grid_->topLevelItem(row)->setData(0, kScriptRole, ToQString(script));
}

void TScriptEditorForm::FillRows() {
  grid_->SetRows({});
  for (const std::string& f : sources_) AppendExternal(f);
  for (const std::string& s : scripts_) AppendEmbedded(s);
  sources_.clear();
  scripts_.clear();
  UpdateButtons();
}

bool TScriptEditorForm::IsEmbedded(int row) const {
  const QTreeWidgetItem* item = grid_->topLevelItem(row);
  return item && item->data(0, kKindRole).toInt() == 1;
}

std::string TScriptEditorForm::Script(int row) const {
  const QTreeWidgetItem* item = grid_->topLevelItem(row);
  return item ? FromQString(item->data(0, kScriptRole).toString()) : std::string();
}

void TScriptEditorForm::OpenEntry(int row) {
  QTreeWidgetItem* item = grid_->topLevelItem(row);
  if (!item || readOnly_ || !CheckSystemResources(10)) return;
  if (IsEmbedded(row)) {
    std::string script = Script(row);
    bool ok = false;
    if (OnEditScript) {
      ok = OnEditScript(script);
    } else {
      TJsEditorForm editor;
      editor.SetText(script);
      ok = editor.exec() == mrOk;
      if (ok) script = editor.GetText();
    }
    if (ok) item->setData(0, kScriptRole, ToQString(script));
    return;
  }
  std::string file;
  bool chosen = false;
  if (OnChooseFile) {
    chosen = OnChooseFile(file);
  } else {
    TOpenDialogForm* dialog = OpenDialogForm();
    dialog->SetFilter(kScriptFilter);
    dialog->setWindowTitle("Open JScript File");
    dialog->SetDefaultExt(".js");
    chosen = dialog->Execute();
    if (chosen) file = dialog->FileName();
  }
  if (!chosen || file.empty()) return;
  const std::string stored = ToNotationPath(file, false);
  if (PathHasDrive(stored)) {
    ShowErrorBox(Format("Invalid file '%s'.\rIt is outside of the project or library paths.", ToDisplayPath(file)));
    return;
  }
  grid_->SetCell(row, 0, stored);
}

void TScriptEditorForm::showEvent(QShowEvent* event) {
  FillRows();
  TListEditorForm::showEvent(event);
}

void TScriptEditorForm::done(int result) {
  if (result == mrOk) {
    grid_->CloseEditor();
    scripts_.clear();
    sources_.clear();
    for (int row = 0; row < grid_->RowCount(); ++row) {
      if (IsEmbedded(row))
        scripts_.push_back(Script(row));
      else if (!Trim(grid_->Cell(row, 0)).empty())
        sources_.push_back(grid_->Cell(row, 0));
    }
  }
  TListEditorForm::done(result);
}

namespace {

class TScriptEditorAdapter : public TScriptListValueDialog {
public:
  ~TScriptEditorAdapter() override { delete form_; }
  TScriptEditorForm* form() {
    if (!form_) form_ = new TScriptEditorForm();
    return form_;
  }
  void SetReadOnly(bool readOnly) override { form()->SetReadOnly(readOnly); }
  void SetCaption(const std::string& caption) override { form()->setWindowTitle(ToQString(caption)); }
  void SetScripts(const std::vector<std::string>& scripts) override { form()->SetScripts(scripts); }
  void SetSources(const std::vector<std::string>& sources) override { form()->SetSources(sources); }
  int ShowModal() override { return form()->exec() == mrOk && !form()->ReadOnly() ? 1 : 0; }
  std::vector<std::string> Scripts() const override { return form_ ? form_->Scripts() : std::vector<std::string>{}; }
  std::vector<std::string> Sources() const override { return form_ ? form_->Sources() : std::vector<std::string>{}; }

private:
  TScriptEditorForm* form_ = nullptr;
};

template <typename Form>
class TListEditorAdapter : public TTextValueDialog {
public:
  explicit TListEditorAdapter(const char* generic) : generic_(generic) {}
  ~TListEditorAdapter() override { delete form_; }
  Form* form() const {
    if (!form_) form_ = new Form();
    return form_;
  }
  void SetReadOnly(bool readOnly) override { form()->SetReadOnly(readOnly); }
  std::string GenericCaption() const override { return generic_; }
  std::string Caption() const override { return FromQString(form()->windowTitle()); }
  void SetCaption(const std::string& caption) override { form()->setWindowTitle(ToQString(caption)); }
  void SetText(const std::string& text) override { form()->SetValue(text); }
  std::string GetText() const override { return form()->GetValue(); }
  int ShowModal() override { return form()->exec() == mrOk && !form()->ReadOnly() ? 1 : 0; }

private:
  mutable Form* form_ = nullptr;
  const char* generic_;
};

}  // namespace

void RegisterListEditors() {
  RegisterValueDialog<TValueDialogKind::MetaEditor>(
      [] { return std::make_unique<TListEditorAdapter<TMetaEditorForm>>("Meta editor"); });
  RegisterValueDialog<TValueDialogKind::OptionsEditor>(
      [] { return std::make_unique<TListEditorAdapter<TOptionsEditorForm>>("Option editor"); });
  RegisterValueDialog<TValueDialogKind::ScriptEditor>([] { return std::make_unique<TScriptEditorAdapter>(); });
}

}  // namespace qx
