/*
 * Edits private copies of a project's deployment configurations and writes them back when OK is
 * clicked. The first showEvent makes the copies and ShowCopy loads one into the fields; StoreShown
 * must move the fields back into that copy before another is shown, cloned, built or published.
 * changed_ and publishChanged_ record which copies OkClick has to put into the project, and
 * updating_ silences the signal handlers while code fills the controls. Encrypted parameter values
 * stay out of the copies: they wait in pendingSecrets_ under the configuration's name until OK
 * hands them to the secret store.
 */
#include "deploy/gui/depconfigdialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "deploy/buildrun.h"
#include "deploy/gui/publishdeploy.h"
#include "deploy/gui/publishdialog.h"
#include "deploy/publish/publishsettings.h"
#include "foundation/exceptions.h"
#include "foundation/gui/ambrelbutton.h"
#include "foundation/gui/filedialogs.h"
#include "foundation/gui/winutils.h"
#include "foundation/namecheck.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/strutils.h"
#include "foundation/uiservices.h"
#include "pagemodel/project.h"

namespace qx {

namespace {

// The two captions are also accepted as stored values of the "generate" setting, so changing their
// text changes what ReadGenerate recognises.
const char* const kAllPages = "All pages";
const char* const kMasterPages = "Master pages only";
// Stands for any non-empty encrypted value, whatever its length, so the table does not reveal how
// long the value is.
const char* const kMask = "********";

std::string Text(const QLineEdit* e) {
  return Trim(e->text().toStdString());
}

// Walks the whole page tree below the given page. The set drops duplicates and leaves the codes
// sorted for the list.
void CollectLanguages(const TEPage& page, std::set<std::string>& codes) {
  for (const std::string& c : page.GetAlternates())
    if (!c.empty()) codes.insert(c);
  for (int i = 0; i < page.SubPages().Count(); ++i)
    if (auto* p = dynamic_cast<TEPage*>(page.SubPages().GetItem(i))) CollectLanguages(*p, codes);
}

// Returns the node that holds the build parameters, or null when it is absent and create is false.
// Creating writes an empty value first, because that is what makes the node exist, and then looks
// it up again.
TProperty* Parameters(TDepConfig* c, bool create) {
  TProperty* params = c->SubProperties().Find("build-parameters");
  if (!params && create) {
    c->SetSubValue("build-parameters", "");
    params = c->SubProperties().Find("build-parameters");
  }
  return params;
}

std::string ModateNow() {
  return std::to_string(DosDateTimeNow());
}

}  // namespace

// Without a project argument the current project is used. That may be null too, which is why later
// methods test project_. The controls stay empty here; showEvent fills them.
TFormDepConfigSettings::TFormDepConfigSettings(QWidget* parent, TProject* project)
    : QDialog(parent), project_(project ? project : CurrentProject()) {
  setObjectName("FormDepConfigSettings");
  // F1 looks the name up among the studio's help topics.
  setProperty("HelpContext", 1);
  setWindowTitle("Deployment");
  resize(596, 591);

  auto* bar = new QToolBar("Main", this);
  cmbConfigList = new QComboBox(bar);
  cmbConfigList->setEditable(true);
  // Typed text renames the shown configuration in ComboTextChanged, so Enter must not add it to
  // the list as a new item.
  cmbConfigList->setInsertPolicy(QComboBox::NoInsert);
  cmbConfigList->setMinimumWidth(210);
  bar->addWidget(cmbConfigList);
  actCloneConfig = bar->addAction("Clone");
  actCloneConfig->setToolTip("Clone Configuration");
  actDeleteConfig = bar->addAction("Delete");
  actDeleteConfig->setToolTip("Delete Configuration");
  actBuild = bar->addAction("Build");
  actPublish = bar->addAction("Publish");
  actOpenBuilFolder = bar->addAction("Open Folder");
  actOpenBuilFolder->setToolTip("Open Build Folder");

  ActiveConfig = new QCheckBox("Active Configuration", this);

  auto* web = new QGroupBox("Web Application", this);
  auto* wf = new QFormLayout(web);
  ApplName = new QLineEdit(web);
  wf->addRow("Application Name:", ApplName);
  SubAppl = new QCheckBox("Sub-Application", web);
  SubApplName = new QLineEdit(web);
  auto* subRow = new QHBoxLayout;
  subRow->addWidget(SubAppl);
  subRow->addWidget(new QLabel("Name:", web));
  subRow->addWidget(SubApplName, 1);
  wf->addRow(subRow);
  BuildDir = new QLineEdit(web);
  auto* buildBrowse = new QToolButton(web);
  buildBrowse->setText("...");
  auto* buildRow = new QHBoxLayout;
  buildRow->addWidget(BuildDir, 1);
  buildRow->addWidget(buildBrowse);
  wf->addRow("Build Directory:", buildRow);
  GenerationPickEdit = new QComboBox(web);
  GenerationLabel = new QLabel("Generate:", web);
  wf->addRow(GenerationLabel, GenerationPickEdit);
  ServiceExtension = new QComboBox(web);
  ServiceExtension->setEditable(true);
  ServiceExtension->addItems({"doms", "doms.jsp"});
  wf->addRow("Service Extension: ", ServiceExtension);

  auto* params = new QGroupBox("Build Parameters", this);
  auto* pl = new QVBoxLayout(params);
  BuildParmsInspector = new QTableWidget(0, 2, params);
  BuildParmsInspector->setHorizontalHeaderLabels({"Name", "Value"});
  BuildParmsInspector->horizontalHeader()->setStretchLastSection(true);
  BuildParmsInspector->verticalHeader()->setVisible(false);
  BuildParmsInspector->setSelectionBehavior(QAbstractItemView::SelectRows);
  BuildParmsInspector->setSelectionMode(QAbstractItemView::SingleSelection);
  pl->addWidget(BuildParmsInspector);
  auto* addRow = new QHBoxLayout;
  editName = new QLineEdit(params);
  EncryptionCheckbox = new QCheckBox("Encrypted", params);
  btnAdd = new TAmbrelButton(params);
  btnAdd->SetCaption("Add");
  btnRemove = new TAmbrelButton(params);
  btnRemove->SetCaption("Remove");
  addRow->addWidget(editName, 1);
  addRow->addWidget(EncryptionCheckbox);
  addRow->addWidget(btnAdd);
  addRow->addWidget(btnRemove);
  pl->addLayout(addRow);

  auto* server = new QGroupBox("Test Server", this);
  auto* sf = new QFormLayout(server);
  JDKHome = new QLineEdit(server);
  TomcatHome = new QLineEdit(server);
  auto* jdkBrowse = new QToolButton(server);
  jdkBrowse->setText("...");
  auto* tomcatBrowse = new QToolButton(server);
  tomcatBrowse->setText("...");
  auto* jdkRow = new QHBoxLayout;
  jdkRow->addWidget(JDKHome, 1);
  jdkRow->addWidget(jdkBrowse);
  auto* tomcatRow = new QHBoxLayout;
  tomcatRow->addWidget(TomcatHome, 1);
  tomcatRow->addWidget(tomcatBrowse);
  sf->addRow("JDK Home:", jdkRow);
  sf->addRow("Tomcat Home:", tomcatRow);
  MaxHeapSize = new QSpinBox(server);
  // 0 means no heap size is set: a missing setting shows as 0, and StoreShown writes nothing while
  // it stays so.
  MaxHeapSize->setRange(0, 65536);
  MaxHeapSize->setSingleStep(64);
  MaxHeapSize->setSuffix(" M");
  sf->addRow("Max. Heap Size:", MaxHeapSize);
  PortClass = new QComboBox(server);
  // The empty entry at index 0 means no port class; ShowCopy falls back to it for a value that is
  // not in the list.
  PortClass->addItem("");
  for (char c = 'A'; c <= 'O'; ++c) PortClass->addItem(QString(QChar(c)));
  sf->addRow("Port Class:", PortClass);
  EnableJavaDebug = new QCheckBox("Enable Java Debugging", server);
  sf->addRow(EnableJavaDebug);

  btnOK = new TAmbrelButton(this);
  btnOK->SetCaption("OK");
  btnCancel = new TAmbrelButton(this);
  btnCancel->SetCaption("Cancel");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);

  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(bar);
  layout->addWidget(ActiveConfig);
  layout->addWidget(web);
  layout->addWidget(params, 1);
  layout->addWidget(server);
  layout->addLayout(buttons);

  connect(SubAppl, &QCheckBox::toggled, SubApplName, &QWidget::setEnabled);
  connect(cmbConfigList, &QComboBox::editTextChanged, this, &TFormDepConfigSettings::ComboTextChanged);
  // Picking an item whose text is already in the edit field emits no editTextChanged, so the
  // switch is also made here. When the signal did come, the second call finds the configuration
  // shown already and returns.
  connect(cmbConfigList, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    const QString text = cmbConfigList->itemText(index);
    cmbConfigList->setEditText(text);
    ComboTextChanged(text);
  });
  connect(actCloneConfig, &QAction::triggered, this, &TFormDepConfigSettings::CloneConfig);
  connect(actDeleteConfig, &QAction::triggered, this, &TFormDepConfigSettings::DeleteConfig);
  connect(actBuild, &QAction::triggered, this, &TFormDepConfigSettings::BuildShown);
  connect(actPublish, &QAction::triggered, this, &TFormDepConfigSettings::PublishShown);
  // Holding Shift opens the folder of generated page settings instead of the web application's
  // root.
  connect(actOpenBuilFolder, &QAction::triggered, this,
          [this] { OpenBuildFolder(QApplication::keyboardModifiers() & Qt::ShiftModifier); });
  connect(btnAdd, &QPushButton::clicked, this, &TFormDepConfigSettings::AddParameter);
  connect(btnRemove, &QPushButton::clicked, this, &TFormDepConfigSettings::RemoveParameter);
  connect(btnOK, &QPushButton::clicked, this, &TFormDepConfigSettings::OkClick);
  connect(btnCancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
  // itemChanged also fires when code fills the table, hence the updating_ test. Only column 1, the
  // value, can be edited by the user.
  connect(BuildParmsInspector, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (updating_ || item->column() != 1) return;
    EditParameter(item->row(), item->text().toStdString());
  });
  connect(buildBrowse, &QToolButton::clicked, this, [this] { BrowseFolder(BuildDir, "Select Build Directory"); });
  connect(jdkBrowse, &QToolButton::clicked, this, [this] { BrowseFolder(JDKHome, "Select JDK Home Directory"); });
  connect(tomcatBrowse, &QToolButton::clicked, this,
          [this] { BrowseFolder(TomcatHome, "Select Tomcat Home Directory"); });
}

TFormDepConfigSettings::~TFormDepConfigSettings() = default;

// The pointers are borrowed: the dialog owns the copies, and deleting a configuration or clicking
// OK can end their life.
std::vector<TDepConfig*> TFormDepConfigSettings::Copies() const {
  std::vector<TDepConfig*> out;
  for (const auto& c : copies_) out.push_back(c.get());
  return out;
}

// Null when no copy has the name, which OkClick takes to mean that the configuration was deleted.
TDepConfig* TFormDepConfigSettings::CopyNamed(const std::string& name) const {
  for (const auto& c : copies_)
    if (c->GetName() == name) return c.get();
  return nullptr;
}

void TFormDepConfigSettings::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Showing the dialog again must not make fresh copies, since that would throw away the edits
  // made so far.
  if (shownOnce_) return;
  shownOnce_ = true;
  for (TAmbrelButton* b : {btnAdd, btnRemove, btnOK, btnCancel}) b->SetMouseEnterColor(GetButtonHoverColor());
  // The order matters: ShowCopy selects the generation item by its data, so that list has to be
  // filled first, and it needs the copies.
  FillGeneration();
  CopyConfigurations();
  TDepConfig* active = nullptr;
  for (auto& c : copies_)
    if (!active && c->IsActive()) active = c.get();
  // Opens on the first active copy, else on the first one, and on nothing when the project has no
  // configurations.
  ShowCopy(active ? active : (copies_.empty() ? nullptr : copies_.front().get()));
  UpdateActions();
}

// --- generate ---------------------------------------------------------------------------------------

void TFormDepConfigSettings::FillGeneration() {
  std::set<std::string> codes;
  if (project_ && project_->Sites().Count() > 0)
    if (TProjectSite* site = project_->Sites().GetItem(0)) CollectLanguages(*site, codes);
  // Only the project's first site is searched. Each item carries the value to be stored: empty for
  // all pages, "m*" for master pages, otherwise the language code. With no languages the choice is
  // disabled.
  languages_.assign(codes.begin(), codes.end());
  GenerationPickEdit->clear();
  GenerationPickEdit->addItem(kAllPages, QString());
  GenerationPickEdit->addItem(kMasterPages, QString("m*"));
  for (const std::string& c : languages_)
    GenerationPickEdit->addItem(ToQString("'" + c + "' variants only"), ToQString(c));
  GenerationPickEdit->setCurrentIndex(0);
  GenerationPickEdit->setEnabled(!languages_.empty());
  GenerationLabel->setEnabled(!languages_.empty());
}

// Turns a stored value, either a caption or a bare code, into an item's data. "'de' variants only"
// has quotes at 0 and 3 and gives "de"; a plain "de" or "m*" is short enough to pass unchanged. An
// unclosed quote, a quoted code that is not two characters long, or longer text without quotes
// gives the empty string, which means all pages.
std::string TFormDepConfigSettings::ReadGenerate(const std::string& stored) {
  if (stored.empty() || stored == kAllPages) return "";
  // The item's own value, so that the caption read back selects that item again.
  if (stored == kMasterPages) return "m*";
  const size_t q = stored.find('\'');
  if (q != std::string::npos) {
    const size_t q2 = stored.find('\'', q + 1);
    const std::string code = q2 == std::string::npos ? std::string() : stored.substr(q + 1, q2 - q - 1);
    return code.size() == 2 ? code : std::string();
  }
  return stored.size() <= 2 ? stored : std::string();
}

// No selection reads as the empty string, the same as "All pages".
std::string TFormDepConfigSettings::SelectedGenerate() const {
  const int i = GenerationPickEdit->currentIndex();
  return i < 0 ? std::string() : GenerationPickEdit->itemData(i).toString().toStdString();
}

// --- copies ---------------------------------------------------------------------------------------------

void TFormDepConfigSettings::CopyConfigurations() {
  copies_.clear();
  changed_.clear();
  // Clearing and filling an editable combo box changes its text, which would otherwise reach
  // ComboTextChanged as if the user had typed it.
  updating_ = true;
  cmbConfigList->clear();
  if (project_) {
    for (int i = 0; i < project_->DepConfigs().Count(); ++i) {
      TDepConfig* orig = project_->DepConfigs().GetItem(i);
      auto copy = MakeNode<TDepConfig>();
      copy->Assign(orig, true);
      copy->SetName(orig->GetName());
      // Being copied is not an edit, so the flag is cleared.
      copy->SetModified(false);
      // Items are added in the order of copies_, and the other methods rely on it: an index in the
      // box is the index of the copy. Cloning and deleting keep the two in step.
      cmbConfigList->addItem(ToQString(copy->GetCaption()));
      copies_.push_back(std::move(copy));
    }
  }
  bool anyActive = false;
  for (auto& c : copies_) anyActive = anyActive || c->IsActive();
  // Some copy has to be active, so the first one is marked when the project names none.
  if (!anyActive && !copies_.empty()) copies_.front()->SetAttr("active", "true");
  updating_ = false;
}

// Loads a copy into all the fields. Whatever they held is overwritten, so the caller runs
// StoreShown first if it is still wanted. A null copy only clears shown_ and leaves the fields as
// they are.
void TFormDepConfigSettings::ShowCopy(TDepConfig* copy) {
  shown_ = copy;
  updating_ = true;
  if (!copy) {
    updating_ = false;
    return;
  }
  ApplName->setText(ToQString(copy->GetApplicationName()));
  const std::string sub = copy->GetSubApplication();
  SubAppl->setChecked(!sub.empty());
  SubApplName->setText(ToQString(sub));
  SubApplName->setEnabled(!sub.empty());
  ServiceExtension->setEditText(ToQString(NonEmptyOr(copy->GetSubValue("service-extension"), "doms")));
  const std::string gen = ReadGenerate(copy->GetSubValue("generate"));
  GenerationPickEdit->setCurrentIndex(GenerationPickEdit->findData(ToQString(gen)));
  // Folders read natively; typed back in either form, stored in the studio's.
  BuildDir->setText(ToQString(ToDisplayPath(copy->GetSubValue("build-dir"))));
  JDKHome->setText(ToQString(ToDisplayPath(copy->GetSubValue("jdk-home"))));
  TomcatHome->setText(ToQString(ToDisplayPath(copy->GetSubValue("tomcat-home"))));
  MaxHeapSize->setValue(ToIntDef(copy->GetSubValue("java-heap-size"), 0));
  // findText returns -1 for an unknown class, and max turns that into index 0, the empty entry.
  PortClass->setCurrentIndex(std::max(0, PortClass->findText(ToQString(copy->GetSubValue("port-class")))));
  EnableJavaDebug->setChecked(copy->GetSubValue("enable-java-debug") == "true");
  ActiveConfig->setChecked(copy->IsActive());
  // The active configuration cannot be unticked; it stops being active when another one is ticked.
  ActiveConfig->setEnabled(!copy->IsActive());
  BuildParmsInspector->setRowCount(0);
  if (TProperty* params = Parameters(copy, false)) {
    for (int i = 0; i < params->SubProperties().Count(); ++i) {
      auto* p = dynamic_cast<TProperty*>(params->SubProperties().GetItem(i));
      if (!p) continue;
      // A heap size kept among the build parameters gets no row and counts only when the setting
      // of its own is 0. With that at 0 and a parameter of 512 the field shows 512, and StoreShown
      // then writes 512 to the setting, because it differs from 0.
      if (p->GetName() == "java-heap-size") {
        if (MaxHeapSize->value() == 0) MaxHeapSize->setValue(ToIntDef(p->GetValue(), 0));
        continue;
      }
      const bool encrypted = p->GetAttr("bptype") == "pwd";
      std::string value = p->GetValue();
      if (encrypted) {
        // A value typed in this session but not yet stored comes before the one in the store.
        // AddRow uses it only to choose between the mask and an empty cell.
        auto pending = pendingSecrets_.find(copy->GetName());
        const bool typed = pending != pendingSecrets_.end() && pending->second.count(p->GetName());
        value = typed ? pending->second.at(p->GetName()) : GetBuildParameterValue(*copy, *p);
      }
      AddRow(p->GetName(), value, encrypted);
    }
  }
  const int index = static_cast<int>(
      std::find_if(copies_.begin(), copies_.end(), [&](const NodePtr<TDepConfig>& c) { return c.get() == copy; }) -
      copies_.begin());
  cmbConfigList->setCurrentIndex(index);
  cmbConfigList->setEditText(ToQString(copy->GetCaption()));
  updating_ = false;
}

// Appends a row to the table only; the copies are not touched.
void TFormDepConfigSettings::AddRow(const std::string& name, const std::string& value, bool encrypted) {
  // ShowCopy calls this with updating_ already set, AddParameter without. Restoring the earlier
  // value keeps the handlers silent for the rest of ShowCopy.
  const bool was = updating_;
  updating_ = true;
  const int row = BuildParmsInspector->rowCount();
  BuildParmsInspector->insertRow(row);
  // The caption is the build variable the parameter becomes.
  auto* nameItem = new QTableWidgetItem(ToQString("s:" + name));
  // The caption has a prefix, as in "s:dbhost" for dbhost, so the bare name is kept as item data,
  // with the encrypted flag in the next role. Code that needs the name reads it from there.
  nameItem->setData(Qt::UserRole, ToQString(name));
  nameItem->setData(Qt::UserRole + 1, encrypted);
  nameItem->setFlags(nameItem->flags() & ~Qt::ItemIsEditable);
  BuildParmsInspector->setItem(row, 0, nameItem);
  auto* valueItem = new QTableWidgetItem(encrypted ? (value.empty() ? QString() : QString(kMask)) : ToQString(value));
  BuildParmsInspector->setItem(row, 1, valueItem);
  updating_ = was;
}

// Writes a setting and marks the copy as changed, but only when something differs. An equal
// non-empty value is still written if the copy has no property of that key, so that it becomes
// explicit.
void TFormDepConfigSettings::Put(TDepConfig* copy, const std::string& key, const std::string& value) {
  if (copy->GetSubValue(key) == value && (value.empty() || copy->SubProperties().Find(key))) return;
  StoreTextSetting(*copy, key, value);
  changed_.insert(copy);
}

// Moves the fields into the shown copy. Each value is compared before it is written, so merely
// looking at a configuration does not mark it as changed.
void TFormDepConfigSettings::StoreShown() {
  TDepConfig* c = shown_;
  if (!c) return;
  if (ActiveConfig->isChecked() && !c->IsActive()) {
    // All copies lose the flag before this one gets it, so no two are active at once.
    for (auto& other : copies_) other->SetActive(false);
    c->SetAttr("active", "true");
    changed_.insert(c);
  }
  if (c->GetApplicationName() != Text(ApplName)) {
    c->SetApplicationName(Text(ApplName));
    changed_.insert(c);
  }
  // Unticking the box drops the name even if text is still in the field.
  const std::string sub = SubAppl->isChecked() ? Text(SubApplName) : std::string();
  if (c->GetSubApplication() != sub) {
    c->SetSubApplication(sub);
    changed_.insert(c);
  }
  // An empty value reads as "doms": showing it is no change.
  const std::string extension = Trim(ServiceExtension->currentText().toStdString());
  if (NonEmptyOr(c->GetSubValue("service-extension"), "doms") != extension) Put(c, "service-extension", extension);
  // Both sides are compared as item data, so a stored "'de' variants only" with the "de" item
  // selected is left as it is and not rewritten.
  if (ReadGenerate(c->GetSubValue("generate")) != SelectedGenerate()) Put(c, "generate", SelectedGenerate());
  Put(c, "build-dir", FromDisplayPath(Text(BuildDir)));
  Put(c, "jdk-home", FromDisplayPath(Text(JDKHome)));
  Put(c, "tomcat-home", FromDisplayPath(Text(TomcatHome)));
  // Compared as numbers, so a missing setting and a 0 in the field count as equal.
  if (ToIntDef(c->GetSubValue("java-heap-size"), 0) != MaxHeapSize->value())
    Put(c, "java-heap-size", std::to_string(MaxHeapSize->value()));
  Put(c, "port-class", PortClass->currentText().toStdString());
  const bool debug = EnableJavaDebug->isChecked();
  // A missing setting counts as false, so an unticked box adds no entry.
  if ((c->GetSubValue("enable-java-debug") == "true") != debug) {
    c->SetSubValue("enable-java-debug", debug ? "true" : "false");
    changed_.insert(c);
  }
}

// Call this after anything that changes the number of copies or rows, the shown copy or its
// changed state.
void TFormDepConfigSettings::UpdateActions() {
  actDeleteConfig->setEnabled(copies_.size() > 1);
  btnRemove->setEnabled(BuildParmsInspector->rowCount() > 0);
  bool publishable = false;
  // Publish needs a finished build: it shows only when the copy has no recorded changes and its
  // web application folder holds a web.xml.
  if (shown_ && !CopyChanged(shown_)) {
    const std::string webXml = PathOrganizer().GetWebAppDir(&shown_->PathView()) + "WEB-INF\\web.xml";
    publishable = QFileInfo::exists(ToQString(ToNativePath(webXml)));
  }
  actPublish->setVisible(publishable);
}

// --- combo, clone and delete -------------------------------------------------------------------------------

void TFormDepConfigSettings::ComboTextChanged(const QString& qtext) {
  if (updating_ || !shown_) return;
  const std::string text = qtext.toStdString();
  TDepConfig* named = nullptr;
  for (auto& c : copies_)
    if (c->GetCaption() == text) named = c.get();
  if (!named) {
    // A new text renames the shown configuration's caption; its name stays.
    shown_->SetCaption(text);
    changed_.insert(shown_);
    const int index = static_cast<int>(
        std::find_if(copies_.begin(), copies_.end(), [&](const NodePtr<TDepConfig>& c) { return c.get() == shown_; }) -
        copies_.begin());
    // Keeps the list entry equal to the caption. Changing the current item can change the edit
    // text as well, hence the guard.
    updating_ = true;
    cmbConfigList->setItemText(index, qtext);
    updating_ = false;
    return;
  }
  if (named == shown_) return;
  // Must come before ShowCopy, which overwrites the fields.
  StoreShown();
  ShowCopy(named);
  UpdateActions();
}

void TFormDepConfigSettings::CloneConfig() {
  if (!shown_) return;
  // The clone is made from the copy, so edits still in the fields have to be stored there first.
  StoreShown();
  int highest = 0;
  // Finds the highest number in use: DepConfig1 and DepConfig3 give DepConfig4. Names without a
  // readable number after the nine letters are ignored.
  auto consider = [&](const std::string& name) {
    if (name.rfind("DepConfig", 0) != 0) return;
    std::int32_t n = 0;
    if (TryReadInteger(name.substr(9), n)) highest = std::max(highest, n);
  };
  for (auto& c : copies_) consider(c->GetName());
  // The project's own list is searched too. The name of a configuration deleted here is still in
  // it, and reusing that name would make OkClick take the clone for the deleted one.
  if (project_)
    for (int i = 0; i < project_->DepConfigs().Count(); ++i) consider(project_->DepConfigs().GetItem(i)->GetName());
  auto clone = MakeNode<TDepConfig>();
  clone->Assign(shown_, true);
  const std::string name = "DepConfig" + std::to_string(highest + 1);
  clone->SetName(name);
  clone->SetActive(false);
  // Assign took over the active mark as well, and a clone must not become a second active
  // configuration.
  clone->SetAttr("active", "");
  clone->SetCaption(shown_->GetCaption() + " Cloned");
  // The store is not touched until OK, so the origin is noted here. The order is kept because a
  // clone can itself be cloned.
  cloneOrigin_[name] = shown_->GetName();
  cloneOrder_.push_back(name);
  // Secrets typed into the source but not yet stored go along.
  auto pending = pendingSecrets_.find(shown_->GetName());
  if (pending != pendingSecrets_.end()) pendingSecrets_[name] = pending->second;
  TDepConfig* made = clone.get();
  changed_.insert(made);
  updating_ = true;
  cmbConfigList->addItem(ToQString(made->GetCaption()));
  updating_ = false;
  copies_.push_back(std::move(clone));
  ShowCopy(made);
  UpdateActions();
}

void TFormDepConfigSettings::DeleteConfig() {
  // At least one configuration has to remain, so front() below is always valid. The project's own
  // entry goes only on OK.
  if (!shown_ || copies_.size() <= 1) return;
  const bool wasActive = shown_->IsActive();
  auto it =
      std::find_if(copies_.begin(), copies_.end(), [&](const NodePtr<TDepConfig>& c) { return c.get() == shown_; });
  const int index = static_cast<int>(it - copies_.begin());
  // The two sets hold raw pointers, so the copy is taken out before it is destroyed; a later copy
  // at the same address would otherwise count as changed.
  changed_.erase(shown_);
  publishChanged_.erase(shown_);
  pendingSecrets_.erase(shown_->GetName());
  updating_ = true;
  cmbConfigList->removeItem(index);
  updating_ = false;
  copies_.erase(it);
  shown_ = nullptr;
  TDepConfig* first = copies_.front().get();
  // The active mark passes to the first remaining copy, which then has to be written back on OK.
  if (wasActive) {
    first->SetAttr("active", "true");
    changed_.insert(first);
  }
  ShowCopy(first);
  UpdateActions();
}

// --- build parameters -------------------------------------------------------------------------------

void TFormDepConfigSettings::AddParameter() {
  const std::string name = Text(editName);
  // The heap size has a field of its own, and ShowCopy would not list a parameter of this name.
  if (name == "java-heap-size") {
    ShowMessage("Use \"Max. Heap Size\" field.", TMsgDlgType::mtWarning);
    return;
  }
  if (name.empty()) return;
  if (!IsValidIdentifierName(name)) {
    ShowMessage("Name is invalid.", TMsgDlgType::mtWarning);
    return;
  }
  const bool encrypted = EncryptionCheckbox->isChecked();
  // The parameter goes into every copy, not just the shown one. Copies that already have it keep
  // their value and type.
  for (auto& c : copies_) {
    TProperty* params = Parameters(c.get(), true);
    if (!params || params->SubProperties().Find(name)) continue;
    params->SetSubValue(name, "");
    TProperty* p = params->SubProperties().Find(name);
    if (encrypted) p->SetAttr("bptype", "pwd");
    p->SetAttr("modate", ModateNow());
    changed_.insert(c.get());
  }
  // The shown copy may have had the parameter already; then its row stays and no second one is
  // added.
  for (int r = 0; r < BuildParmsInspector->rowCount(); ++r)
    if (BuildParmsInspector->item(r, 0)->data(Qt::UserRole).toString().toStdString() == name) return;
  AddRow(name, "", encrypted);
  // Puts the cursor on the new value cell, so the value can be typed next.
  BuildParmsInspector->setCurrentCell(BuildParmsInspector->rowCount() - 1, 1);
  UpdateActions();
}

void TFormDepConfigSettings::RemoveParameter() {
  const int row = BuildParmsInspector->currentRow();
  if (row < 0) return;
  const std::string name = BuildParmsInspector->item(row, 0)->data(Qt::UserRole).toString().toStdString();
  // Like adding, removing applies to every copy.
  for (auto& c : copies_) {
    TProperty* params = Parameters(c.get(), false);
    if (!params) continue;
    if (TProperty* p = params->SubProperties().Find(name)) {
      params->SubProperties().Remove(p);
      changed_.insert(c.get());
    }
    // A value typed earlier must go too, or OK would store a secret for a parameter that no longer
    // exists.
    auto pending = pendingSecrets_.find(c->GetName());
    if (pending != pendingSecrets_.end()) pending->second.erase(name);
  }
  BuildParmsInspector->removeRow(row);
  UpdateActions();
}

// Stores the text typed into a value cell in the shown copy. The row's item data decides whether
// it is kept as plain text or as a pending secret.
void TFormDepConfigSettings::EditParameter(int row, const std::string& typed) {
  if (!shown_ || row < 0 || row >= BuildParmsInspector->rowCount()) return;
  QTableWidgetItem* nameItem = BuildParmsInspector->item(row, 0);
  const std::string name = nameItem->data(Qt::UserRole).toString().toStdString();
  const bool encrypted = nameItem->data(Qt::UserRole + 1).toBool();
  const std::string text = Trim(typed);
  TProperty* params = Parameters(shown_, true);
  TProperty* p = params->SubProperties().Find(name);
  if (!p) {
    params->SetSubValue(name, "");
    p = params->SubProperties().Find(name);
    if (encrypted) p->SetAttr("bptype", "pwd");
  }
  // Writing the trimmed or masked text back into the cell fires itemChanged again, which would
  // call this method a second time.
  updating_ = true;
  if (encrypted) {
    // The configuration keeps no trace of the value; the secret store gets it on OK.
    if (!(text == kMask && pendingSecrets_[shown_->GetName()].count(name) == 0))
      pendingSecrets_[shown_->GetName()][name] = text;
    p->SetValue("");
    BuildParmsInspector->item(row, 1)->setText(text.empty() ? QString() : QString(kMask));
  } else {
    p->SetValue(text);
    BuildParmsInspector->item(row, 1)->setText(ToQString(text));
  }
  updating_ = false;
  p->SetAttr("modate", ModateNow());
  changed_.insert(shown_);
  UpdateActions();
}

// --- build, publish, folder ---------------------------------------------------------------------------

void TFormDepConfigSettings::BuildShown() {
  if (IsBusy() || !shown_) return;
  try {
    StoreShown();
    if (OnBuild)
      OnBuild(shown_);
    else
      BuildDeployment(shown_, false);
  } catch (const std::exception&) {
    // The build reports its own failures.
  }
  // The build may have created the web.xml that Publish depends on.
  UpdateActions();
}

// Lists the direct settings as lines such as "port-class=B", for comparing a copy before and after
// publishing. Values nested below a setting, such as single build parameters, are not included. A
// null copy gives an empty text.
std::string TFormDepConfigSettings::SettingsText(const TDepConfig* copy) {
  std::string text;
  if (!copy) return text;
  const TOMPropList& settings = copy->SubProperties();
  for (int i = 0; i < settings.Count(); ++i)
    if (const TProperty* p = dynamic_cast<const TProperty*>(settings.GetItem(i)))
      text += p->GetName() + "=" + p->GetValue() + "\n";
  return text;
}

void TFormDepConfigSettings::PublishShown() {
  if (IsBusy() || !shown_) return;
  TDepConfig* published = shown_;
  // Taken before the publishing dialog opens, because that dialog may write to the copy.
  const std::string before = SettingsText(published);
  try {
    StoreShown();
    if (OnPublish) {
      OnPublish(shown_);
    } else {
      TFormPublishing dlg(this);
      dlg.InitForm(shown_);
      dlg.SetPublishingMode(true);
      if (dlg.exec() == QDialog::Accepted && dlg.Published()) PublishDeployment(shown_, nullptr, false, this);
    }
  } catch (const std::exception&) {
    // Publishing reports its own failures.
  }
  // The publishing settings stored by the Publishing dialog go to the project on OK; they
  // need no new build, so Publish stays offered.
  if (SettingsText(published) != before) publishChanged_.insert(published);
  TProject* p = project_;
  // Points the shared path organizer at the project's active configuration again, or at none if
  // there is none, so that later path lookups do not use the dialog's copy.
  PathOrganizer().SetConfiguration(p && p->GetActiveDepConfig() ? &p->GetActiveDepConfig()->PathView() : nullptr);
  UpdateActions();
}

void TFormDepConfigSettings::OpenBuildFolder(bool pagesFolder) {
  if (!shown_) return;
  // Makes a build directory that was just typed count for the folder to be opened.
  StoreShown();
  PathOrganizer().SetConfiguration(&shown_->PathView());
  std::string folder = PathOrganizer().GetWebAppDir();
  if (pagesFolder) folder += "WEB-INF\\QX-INF\\config\\pages\\";
  bool ok = false;
  try {
    // A folder that does not exist yet is created, so this also works before the first build.
    ok = PathFolderExists(folder) || PathCreateFolderTree(folder);
  } catch (const std::exception&) {
    ok = false;
  }
  if (ok)
    ShellOpen(folder);
  else
    ShowMessage("An error occurred while creating folder \"" + ToDisplayPath(folder) + "\".", TMsgDlgType::mtError);
  TProject* p = project_;
  // Undoes the SetConfiguration above. The catch makes sure this line is reached even when
  // creating the folder throws.
  PathOrganizer().SetConfiguration(p && p->GetActiveDepConfig() ? &p->GetActiveDepConfig()->PathView() : nullptr);
}

// Macros are expanded to give the folder dialog a real starting place, and folded back in the
// result so that the field keeps them. Cancelling leaves the field alone.
void TFormDepConfigSettings::BrowseFolder(QLineEdit* edit, const char* title) {
  std::string folder;
  if (SelectFolderDialog(PathOrganizer().ExpandMacros(FromDisplayPath(Text(edit))), title, folder, this))
    edit->setText(ToQString(ToDisplayPath(PathOrganizer().FoldMacros(folder))));
}

// --- OK ---------------------------------------------------------------------------------------------------

void TFormDepConfigSettings::OkClick() {
  // A value still in its editor counts.
  BuildParmsInspector->setCurrentIndex(QModelIndex());
  StoreShown();
  // Without a project nothing is stored, yet the dialog still closes as accepted.
  if (project_) {
    TDepConfigList& list = project_->DepConfigs();
    // Runs backwards because Remove shifts the entries behind the removed one. The secrets go
    // first, while the configuration they belong to still exists.
    for (int i = list.Count() - 1; i >= 0; --i) {
      TDepConfig* orig = list.GetItem(i);
      if (!CopyNamed(orig->GetName())) {
        RemoveConfigSecrets(*orig);
        list.Remove(orig);
      }
    }
    for (auto& copy : copies_) {
      // An unchanged copy is skipped, so the project's own object stays in the list and pointers
      // to it remain valid.
      if (!CopyChanged(copy.get()) && !publishChanged_.count(copy.get())) continue;
      const std::string name = copy->GetName();
      if (TDepConfig* old = list.Find(name)) list.Remove(old);
      list.Add(copy);
    }
    // Clones keep the passwords of what they were made from.
    for (const std::string& name : cloneOrder_) {
      // Runs in the order of cloning: if DepConfig2 came from DepConfig1 and DepConfig3 from
      // DepConfig2, the second step finds the secrets the first has just copied. If the origin was
      // deleted, nothing is copied.
      TDepConfig* from = list.Find(cloneOrigin_[name]);
      TDepConfig* to = list.Find(name);
      if (from && to) CopyConfigSecrets(*from, *to);
    }
    // Comes after the copying above, so a value typed for a clone wins over the one taken from its
    // origin.
    for (const auto& [configName, secrets] : pendingSecrets_) {
      TDepConfig* c = list.Find(configName);
      if (!c) continue;
      for (const auto& [param, value] : secrets) StoreConfigSecret(*c, BuildParameterSecretName(param), value);
    }
    // Exactly one active configuration, the one the user chose.
    TDepConfig* active = nullptr;
    for (int i = 0; i < list.Count(); ++i)
      if (!active && list.GetItem(i)->IsActive()) active = list.GetItem(i);
    if (active) active->SetActive(true);
  }
  // Drops entries left empty when their node went to the project's list; CopyNamed and the other
  // loops use each entry without a null test.
  copies_.erase(std::remove_if(copies_.begin(), copies_.end(), [](const NodePtr<TDepConfig>& c) { return !c; }),
                copies_.end());
  done(QDialog::Accepted);
}

}  // namespace qx
