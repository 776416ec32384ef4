#include "inspector/datasourcepicker.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "foundation/gui/ambrelbutton.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/qtstring.h"
#include "foundation/resourceguard.h"
#include "foundation/strutils.h"
#include "foundation/uiservices.h"
#include "inspector/dialogconventions.h"
#include "inspector/dialogs/dialogsupport.h"
#include "inspector/launchers.h"
#include "model/elementloader.h"
#include "model/varpool.h"
#include "pagemodel/insertionservices.h"
#include "pagemodel/project.h"
#include "uikit/possaver.h"

namespace qx {

namespace {

TDatasourceSelectForm* g_pickerForm = nullptr;

const char* const kThisPage = "{This Page}";
const char* const kCurrentPageMacro = "%vof(PAGE_NAME)";

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  if (from.empty()) return text;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

bool Contains(const std::string& text, const std::string& part) {
  return LowerCase(text).find(LowerCase(part)) != std::string::npos;
}

std::vector<std::string> SplitOutside(const std::string& text, char delim) {
  TItemParserEx parser(text, delim, true);
  std::vector<std::string> items;
  while (!parser.Eof()) items.push_back(parser.Next());
  return items;
}

// ":\Site1\folder\name.qxpa" as "folder/name"; other texts with slashes.
std::string FolderAndName(const std::string& page) {
  std::string p = page;
  if (StartsWithText(p, ":\\")) {
    const size_t second = p.find('\\', 2);
    if (second != std::string::npos) {
      p = p.substr(second + 1);
      p = p.substr(0, p.size() - ExtractFileExt(p).size());
    }
  }
  return Replaced(p, "\\", "/");
}

int SequenceOf(const QTreeWidgetItem* row) {
  return ToIntDef(FromQString(row->text(TDatasourceSelectForm::HiddenListOrder)), 0);
}

// Sorted by the sorted column's text without regard to case; the order
// column by its numbers, so that the tenth comes after the ninth.
class TPickerRow : public QTreeWidgetItem {
public:
  using QTreeWidgetItem::QTreeWidgetItem;
  bool operator<(const QTreeWidgetItem& other) const override {
    const int column = treeWidget() ? treeWidget()->sortColumn() : TDatasourceSelectForm::NameColumn;
    if (column == TDatasourceSelectForm::ListOrder) {
      const int a = ToIntDef(FromQString(text(column)), 0), b = ToIntDef(FromQString(other.text(column)), 0);
      if (a != b) return a < b;
      return text(TDatasourceSelectForm::NameColumn)
                 .compare(other.text(TDatasourceSelectForm::NameColumn), Qt::CaseInsensitive) < 0;
    }
    return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
  }
};

}  // namespace

std::vector<std::unique_ptr<TIValues>>& ReadBackValues() {
  static std::vector<std::unique_ptr<TIValues>> values;
  return values;
}

std::vector<TFormatToken> SplitFormatTokens(const std::string& format) {
  std::vector<TFormatToken> tokens;
  std::string literal;
  for (size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (c == '%' && i + 1 < format.size() && std::string("npifeo").find(format[i + 1]) != std::string::npos) {
      if (tokens.empty()) {
        tokens.push_back({literal, format.substr(i, 2), ""});
      } else {
        tokens.back().Suffix = literal;
        tokens.push_back({"", format.substr(i, 2), ""});
      }
      literal.clear();
      ++i;
      continue;
    }
    literal += c;
  }
  if (!tokens.empty())
    tokens.back().Suffix = literal;
  else if (!literal.empty())
    tokens.push_back({literal, "", ""});  // a format without tokens: all literal
  return tokens;
}

TDatasourceSelectForm::TDatasourceSelectForm(QWidget* owner) : TUnscaledForm(owner) {
  setObjectName("DatasourceSelectForm");
  // F1 finds the window by this name among the help's bookmarks.
  setProperty("HelpContext", 1);
  setWindowTitle("?? List");
  SetScaled(false);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setMinimumSize(400, 180);
  setMaximumWidth(600);
  resize(520, 300);
  ReadBackValues().clear();

  list_ = new QTreeWidget(this);
  list_->setObjectName("DSTreeList");
  list_->setRootIsDecorated(false);
  list_->setColumnCount(ColumnCount);
  list_->setHeaderLabels({"", "Name", "Element", "Html Id", "", "Form Name", "Defined In", "Order", ""});
  list_->setIconSize(QSize(18, 18));
  list_->setAllColumnsShowFocus(true);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->header()->setSectionResizeMode(IconColumn, QHeaderView::Fixed);
  list_->setColumnWidth(IconColumn, 40);
  list_->setColumnWidth(NameColumn, 140);
  list_->setColumnHidden(ElmPath, true);
  list_->setColumnHidden(PageName, true);
  list_->setColumnHidden(HiddenListOrder, true);
  list_->headerItem()->setTextAlignment(ListOrder, Qt::AlignCenter);
  list_->setSortingEnabled(true);
  list_->sortByColumn(ListOrder, Qt::AscendingOrder);
  list_->installEventFilter(this);

  sourceEdit_ = new QLineEdit(this);
  sourceEdit_->setObjectName("SourceEdit");
  sourceEdit_->setReadOnly(true);
  connect(sourceEdit_, &QLineEdit::textChanged, this, [this](const QString& text) { value_ = FromQString(text); });

  cbShowThisPage_ = new QCheckBox("Definitions of this page only", this);
  cbShowThisPage_->setObjectName("cbShowThisPage");
  cbShowThisPage_->setChecked(true);
  connect(cbShowThisPage_, &QCheckBox::toggled, this, [this] {
    if (filling_) return;
    FillList();
    SelectReadBackValues();
  });

  ok_ = MakeDialogButton(this, "OKButton", "&OK", mrOk);
  cancel_ = MakeDialogButton(this, "CancelButton", "&Cancel", mrCancel);
  cancel_->SetCancel(true);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(cbShowThisPage_);
  bottom->addStretch(1);
  bottom->addWidget(ok_);
  bottom->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(list_, 1);
  layout->addWidget(sourceEdit_);
  layout->addLayout(bottom);

  connect(list_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
    if (current && !filling_ && !readOnly_) BuildValue();
  });
  connect(list_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* row) { DSTreeListClick(row); });
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* row) { DSTreeListDblClick(row); });

  Loaded();
  conventions_ = new TDialogConventions(this, "DatasourceSelect");
}

TDatasourceSelectForm::~TDatasourceSelectForm() {
  if (g_pickerForm == this) g_pickerForm = nullptr;
}

void TDatasourceSelectForm::SetSource(const std::string& value) {
  value_ = TrimLeft(value);
  sourceEdit_->setText(ToQString(value_));
}

void TDatasourceSelectForm::SetReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  sourceEdit_->setReadOnly(true);
  ok_->setEnabled(!readOnly);
  if (readOnly)
    list_->setSelectionMode(QAbstractItemView::NoSelection);
  else
    list_->setSelectionMode(multiple_ ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
  if (conventions_) conventions_->SetReadOnly(readOnly);
}

TBaseElement* TDatasourceSelectForm::CurrentPage() const {
  const auto& active = ElementLoaderServices().ActivePage;
  return active ? active() : nullptr;
}

TBaseElement* TDatasourceSelectForm::ContextElement() const {
  TBaseElement* page = CurrentPage();
  if (!page || Trim(elementPath_).empty()) return nullptr;
  std::string path = Replaced(Replaced(Trim(elementPath_), "/", "."), "\\", ".");
  if (!path.empty() && path[0] == '.') path.erase(0, 1);
  TBaseElement* element = page;
  for (const std::string& name : SplitAndTrim(path, '.')) {
    if (name.empty()) continue;
    element = element->Children().FindLive(name);
    if (!element) return nullptr;
  }
  return element;
}

std::string TDatasourceSelectForm::CurrentPageFolderName() const {
  TBaseElement* page = CurrentPage();
  return page ? FolderAndName(page->GetFileName()) : std::string();
}

std::string TDatasourceSelectForm::NormalisedPage(const std::string& page) const {
  std::string p = Trim(page);
  if (p == kCurrentPageMacro || p == std::string("/") + kCurrentPageMacro) return CurrentPageFolderName();
  p = FolderAndName(p);
  if (!p.empty() && p[0] == '/') p.erase(0, 1);
  return p;
}

void TDatasourceSelectForm::ParseRule() {
  ReadBackValues().clear();
  std::string rule = rule_;
  elementPath_.clear();
  if (const size_t at = rule.find("$$$"); at != std::string::npos) {
    elementPath_ = Trim(rule.substr(at + 3));
    rule.erase(at);
  }
  // The context element's first property is where the rule's expressions start.
  if (TBaseElement* context = ContextElement()) {
    TProperty* first = context->SubProperties().Count() > 0 ? context->SubProperties().GetItem(0) : context;
    rule = VarPool().ExpandText(rule, first);
  }
  siteMode_ = 0;
  multiple_ = false;
  pageRestricted_ = false;
  uniqueNames_ = false;
  std::string format, columns;
  if (!Trim(rule).empty()) {
    std::vector<std::string> items = SplitOutside(rule, ';');
    items.resize(5);
    kinds_ = Trim(items[0]);
    const std::string selection = Trim(ReplaceAllNoCase(items[3], "*as", ""));
    flags_ = Trim(items[1]);
    if (Contains(flags_, "*co")) {
      siteMode_ = Contains(flags_, "*ps") ? 1 : 2;
      flags_ = Trim(ReplaceAllNoCase(flags_, "*co", ""));
    }
    if (Contains(flags_, "*un")) {
      uniqueNames_ = true;
      flags_ = Trim(ReplaceAllNoCase(flags_, "*un", ""));
    }
    pageRestricted_ = !flags_.empty() && !SameText(flags_, "*ps");
    format = Trim(items[2]);
    columns = Trim(items[4]);
    multiple_ = SameText(selection, "*ms");
  } else {
    kinds_ = "DataSource,DataRequest";
    flags_ = "*ps";
    siteMode_ = 1;
    format = "/%n/item";
  }
  SetReadOnly(readOnly_);  // the list's selection mode
  std::string caption = DatasourcePickerCaption().empty() ? std::string("?? List") : DatasourcePickerCaption();
  if (multiple_) caption += " (Multiple Value Selection)";
  setWindowTitle(ToQString(caption));
  ReadValueBack(value_, format, true);
  filling_ = true;
  cbShowThisPage_->setChecked(false);
  filling_ = false;
  cbShowThisPage_->setVisible(SameText(flags_, "*ps"));
  ApplyColumns(format, columns);
}

void TDatasourceSelectForm::ApplyColumns(const std::string& format, const std::string& columns) {
  list_->setColumnHidden(NameColumn, false);
  list_->setColumnHidden(UnitColumn, false);
  auto shown = [&](const char* code) { return Contains(format, code) || Contains(columns, code); };
  list_->setColumnHidden(HtmlId, !shown("+i"));
  list_->setColumnHidden(FormName, !shown("+f"));
  list_->setColumnHidden(ElmPath, !shown("+e"));
  list_->setColumnHidden(ListOrder, !multiple_);
  const std::pair<const char*, Column> hides[] = {{"-n", NameColumn}, {"-u", UnitColumn}, {"-o", ListOrder},
                                                  {"-i", HtmlId},     {"-f", FormName},   {"-e", ElmPath}};
  for (const auto& [code, column] : hides)
    if (Contains(columns, code)) list_->setColumnHidden(column, true);
}

void TDatasourceSelectForm::FillList() {
  filling_ = true;
  list_->clear();
  if (!project_) {
    filling_ = false;
    return;
  }
  TBaseElement* page = CurrentPage();
  TProjectSite* site = page ? dynamic_cast<TProjectSite*>(page->GetSite()) : nullptr;
  if (!site && project_->Sites().Count() > 0) site = project_->Sites().GetItem(0);
  if (!site) {
    filling_ = false;
    return;
  }
  TLookupCache& cache = site->LookupCache();
  TLookupList entries;
  if ((pageRestricted_ || cbShowThisPage_->isChecked()) && page) {
    TBaseElement* root = page;
    if (pageRestricted_) {
      // The flags name an element relative to the context element.
      root = ContextElement() ? ContextElement() : page;
      std::string path = Replaced(Replaced(flags_, "/", "."), "\\", ".");
      for (const std::string& name : SplitAndTrim(path, '.')) {
        if (name.empty() || !root) continue;
        root = root->Children().FindLive(name);
      }
    }
    if (root) entries = cache.CollectPageNames(root, kinds_);
  } else {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
      entries = cache.GetLookupList(kinds_, siteMode_);
    } catch (...) {
      QApplication::restoreOverrideCursor();
      filling_ = false;
      throw;
    }
    QApplication::restoreOverrideCursor();
  }
  list_->setSortingEnabled(false);
  for (const auto& [key, entry] : entries) {
    auto* row = new TPickerRow(list_);
    if (!Trim(entry.IconFile).empty()) {
      const QString file = ToQString(ToNativePath(ResolveNotationPath(entry.IconFile, false)));
      if (QFileInfo(file).isFile()) row->setIcon(IconColumn, QIcon(file));
    }
    const std::string unit = key.substr(0, key.find('^'));
    row->setText(NameColumn, ToQString(entry.ElementName));
    row->setText(UnitColumn, ToQString(Replaced(entry.UnitCaption, "\\", "/")));
    row->setText(ElmPath, ToQString(entry.ElementPath));
    row->setText(HtmlId, ToQString(entry.HtmlId));
    row->setText(PageName, ToQString(unit == "00000" ? std::string(kCurrentPageMacro) : "/" + FolderAndName(unit)));
    row->setText(FormName, ToQString(entry.ProcessFormName));
    row->setTextAlignment(ListOrder, Qt::AlignCenter);
  }
  list_->setSortingEnabled(true);
  filling_ = false;
}

int TDatasourceSelectForm::FillForRule() {
  ParseRule();
  FillList();
  return list_->topLevelItemCount();
}

void TDatasourceSelectForm::ReadValueBack(const std::string& value, const std::string& format, bool rebuild) {
  if (rebuild) template_.clear();
  ReadBackValues().clear();
  const std::vector<TFormatToken> tokens = SplitFormatTokens(format);
  std::vector<std::string> items = SplitOutside(value, ',');
  if (items.empty()) items.push_back(std::string());
  bool first = true;
  for (const std::string& item : items) {
    auto record = std::make_unique<TIValues>();
    std::string rest = item;
    for (size_t k = 0; k < tokens.size(); ++k) {
      const TFormatToken& token = tokens[k];
      if (!token.Prefix.empty() && rest.compare(0, token.Prefix.size(), token.Prefix) != 0) continue;
      rest.erase(0, token.Prefix.size());
      std::string match;
      bool matched = false;
      if (!token.Suffix.empty()) {
        if (const size_t at = rest.find(token.Suffix); at != std::string::npos) {
          match = rest.substr(0, at);
          rest.erase(0, at + token.Suffix.size());
          matched = true;
        }
      } else if (k + 1 == tokens.size()) {
        match = rest;
        rest.clear();
        matched = true;
      }
      if (!matched) continue;
      if (token.Token == "%n")
        record->Name = match;
      else if (token.Token == "%p")
        record->Page = NormalisedPage(match);
      else if (token.Token == "%i")
        record->HtmlId = match;
      else if (token.Token == "%f")
        record->FormName = match;
      else if (token.Token == "%e")
        record->ElmPath = match;
    }
    if (rebuild && first) {
      for (const TFormatToken& token : tokens) template_ += token.Prefix + token.Token + token.Suffix;
      // Text after the format's last literal stays in the value.
      template_ += rest;
    }
    first = false;
    ReadBackValues().push_back(std::move(record));
  }
}

bool TDatasourceSelectForm::RowShadowed(const QTreeWidgetItem* row) const {
  if (!uniqueNames_ || row->text(UnitColumn) == kThisPage) return false;
  for (int i = 0; i < list_->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* other = list_->topLevelItem(i);
    if (other->text(UnitColumn) == kThisPage && other->text(NameColumn) == row->text(NameColumn)) return true;
  }
  return false;
}

bool TDatasourceSelectForm::RowHidden(const QTreeWidgetItem* row) const {
  if (!uniqueNames_) return false;
  if (SameText(flags_, "*ps")) return RowShadowed(row);
  if (!flags_.empty() || row->text(UnitColumn) != kThisPage) return false;
  // Ambiguous: a name of this page that another page defines too.
  for (int i = 0; i < list_->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* other = list_->topLevelItem(i);
    if (other->text(UnitColumn) != kThisPage && other->text(NameColumn) == row->text(NameColumn)) return true;
  }
  return false;
}

void TDatasourceSelectForm::SelectReadBackValues() {
  filling_ = true;
  list_->setSortingEnabled(false);
  list_->clearSelection();
  for (int i = 0; i < list_->topLevelItemCount(); ++i) list_->topLevelItem(i)->setText(HiddenListOrder, QString());
  int number = 0;
  for (const auto& record : ReadBackValues()) {
    ++number;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
      QTreeWidgetItem* row = list_->topLevelItem(i);
      if (RowShadowed(row)) continue;
      auto fits = [&](const std::string& want, Column column) {
        return want.empty() || FromQString(row->text(column)) == want;
      };
      if (!fits(record->Name, NameColumn) || !fits(record->HtmlId, HtmlId) || !fits(record->FormName, FormName) ||
          !fits(record->ElmPath, ElmPath))
        continue;
      if (!record->Page.empty() && !SameText(NormalisedPage(FromQString(row->text(PageName))), record->Page)) continue;
      if (record->Name.empty() && record->HtmlId.empty() && record->FormName.empty() && record->ElmPath.empty() &&
          record->Page.empty())
        break;  // an empty record selects nothing
      if (!multiple_) list_->clearSelection();
      row->setSelected(true);
      list_->selectionModel()->setCurrentIndex(list_->indexFromItem(row), QItemSelectionModel::NoUpdate);
      row->setText(HiddenListOrder, QString::number(number));
      break;
    }
  }
  // Rows picked later come after the ones read back.
  counter_ = number;
  Renumber();
  list_->setSortingEnabled(true);
  filling_ = false;
}

void TDatasourceSelectForm::Renumber() {
  const bool sorting = list_->isSortingEnabled();
  list_->setSortingEnabled(false);
  std::vector<QTreeWidgetItem*> selected;
  for (int i = 0; i < list_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = list_->topLevelItem(i);
    if (row->isSelected()) {
      if (row->text(HiddenListOrder).isEmpty()) row->setText(HiddenListOrder, QString::number(++counter_));
      selected.push_back(row);
    } else {
      row->setText(HiddenListOrder, QString());
    }
    row->setText(ListOrder, QString());
  }
  std::stable_sort(selected.begin(), selected.end(),
                   [](const QTreeWidgetItem* a, const QTreeWidgetItem* b) { return SequenceOf(a) < SequenceOf(b); });
  int order = 0;
  for (QTreeWidgetItem* row : selected) row->setText(ListOrder, QString::number(++order));
  list_->setSortingEnabled(sorting);
}

std::string TDatasourceSelectForm::RowPart(const QTreeWidgetItem* row, Column column) const {
  if (RowHidden(row)) return "???";
  const std::string part = Trim(FromQString(row->text(column)));
  return part.empty() && column != NameColumn ? std::string("???") : part;
}

std::string TDatasourceSelectForm::RowValue(int index) const {
  const QTreeWidgetItem* row = list_->topLevelItem(index);
  if (!row) return {};
  std::string text = template_;
  text = Replaced(text, "%n", RowPart(row, NameColumn));
  text = Replaced(text, "%p", RowPart(row, PageName));
  text = Replaced(text, "%i", RowPart(row, HtmlId));
  text = Replaced(text, "%f", RowPart(row, FormName));
  text = Replaced(text, "%e", RowPart(row, ElmPath));
  text = Replaced(text, "%o", RowPart(row, ListOrder));
  return text;
}

void TDatasourceSelectForm::BuildValue() {
  Renumber();
  std::vector<std::pair<int, std::string>> results;
  const int count = list_->topLevelItemCount();
  for (int i = 0; i < count; ++i) {
    QTreeWidgetItem* row = list_->topLevelItem(i);
    if (row->isSelected() || (count == 1 && InsertionLookupMode())) results.emplace_back(SequenceOf(row), RowValue(i));
  }
  if (results.empty()) return;
  std::stable_sort(results.begin(), results.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string value;
  for (const auto& [sequence, text] : results) AppendDelimited(value, text, ",");
  sourceEdit_->setText(ToQString(value));
  value_ = value;
}

void TDatasourceSelectForm::DSTreeListClick(QTreeWidgetItem* row) {
  if (readOnly_ || !row) return;
  BuildValue();
  if (!multiple_) done(mrOk);
}

void TDatasourceSelectForm::DSTreeListDblClick(QTreeWidgetItem* row) {
  if (readOnly_ || !row) return;
  BuildValue();
  done(mrOk);
}

bool TDatasourceSelectForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && event->type() == QEvent::FocusIn && !filling_ && !readOnly_ && list_->currentItem())
    BuildValue();
  return TUnscaledForm::eventFilter(watched, event);
}

void TDatasourceSelectForm::showEvent(QShowEvent* event) {
  TUnscaledForm::showEvent(event);
  counter_ = 0;
  FillForRule();
  filling_ = true;
  list_->setFocus();
  filling_ = false;
  SelectReadBackValues();
  ok_->SetDefault(true);
}

void TDatasourceSelectForm::done(int result) {
  if (conventions_) conventions_->PosSaver()->SavePosition();
  TUnscaledForm::done(result);
}

TDatasourceSelectForm* DatasourceSelectForm() {
  if (!g_pickerForm) g_pickerForm = new TDatasourceSelectForm();
  return g_pickerForm;
}

bool WizardPickDataSource(const std::string& source, const std::string& caption, const std::string& value,
                          std::string& chosen) {
  if (!CheckSystemResources(10)) return false;
  TDatasourceSelectForm* form = DatasourceSelectForm();
  const std::string oldCaption = DatasourcePickerCaption();
  if (!caption.empty()) DatasourcePickerCaption() = caption;
  form->SetProject(CurrentProject());
  form->SetSource(value);
  form->SetSelectionRule(source);
  const bool ok = form->exec() == mrOk;
  chosen = form->Value();
  DatasourcePickerCaption() = oldCaption;
  form->SetSource(std::string());
  form->SetSelectionRule(std::string());
  FreeAndNilOnWin9x(g_pickerForm);
  return ok;
}

}  // namespace qx
