// The Property Editor window: controls, settings, docking, categories,
// remembered rows, locations, page renaming and drops. The host slots are in
// peditlaunchers.cpp, the usage-restrictions page in rulespage.cpp.
#include "inspector/peditform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

#include "controller/explorer.h"
#include "controller/membership.h"
#include "controller/projecthandler.h"
#include "designer/pageform.h"
#include "foundation/eventlog.h"
#include "foundation/format.h"
#include "foundation/inifile.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/uiservices.h"
#include "inspector/propedit.h"
#include "inspector/propertygrid.h"
#include "model/element.h"
#include "model/objectmodel.h"
#include "model/page.h"
#include "pagemodel/descriptors.h"
#include "pagemodel/multielement.h"
#include "pagemodel/project.h"
#include "pagemodel/velement.h"
#include "pagemodel/vpage.h"
#include "pagemodel/vproperty.h"
#include "uikit/captionbar.h"
#include "uikit/controlsizer.h"
#include "uikit/mac/mactabset.h"
#include "uikit/possaver.h"

namespace qx {

namespace {

// Set by the constructor and cleared by the destructor, the latter only while it still points at
// the form being destroyed.
TPEditForm* gPEditForm = nullptr;
// Borrowed from the form that was built while this was null; that form's binding_ owns the object.
TPropEdit* gSharedPropEdit = nullptr;

constexpr const char* kSection = "ObjInspector";
constexpr Qt::WindowFlags kFloatingFlags = Qt::Tool | Qt::WindowStaysOnTopHint;
// Indexed by tab position, so the order must match the tabs made in BuildControls: tab 2,
// Functional, is 'f', and the zero at index 4 is Other. SetCategory maps index to letter and
// CategoryIndex maps back.
const char kCategoryLetters[] = {'a', 'v', 'f', 'e', 0, 'd'};

// Turns a caught exception into an event log entry, so a failed read or write of settings does not
// stop the window from opening or closing.
void Ignore(const char* what, const std::exception& e) {
  GetEventHandler()->AddEvent(std::string(what) + ": " + e.what(), 1);
}

QToolButton* Button(QWidget* parent, const char* name, const char* text, const char* hint, bool checkable = false) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setText(text);
  b->setToolTip(hint);
  b->setAutoRaise(true);
  b->setCheckable(checkable);
  b->setFixedSize(22, 20);
  return b;
}

// The model page of a page, designer or not.
TBaseElement* ModelPageOf(TBaseElement* page) {
  // A null page fails the cast and comes back as null, so callers may pass the result of a failed
  // lookup.
  if (auto* vpage = dynamic_cast<TVPage*>(page)) return vpage->GetModelPage();
  return page;
}

// The model element of an element, designer or not.
TBaseElement* ModelElementOf(TBaseElement* element) {
  if (auto* vpage = dynamic_cast<TVPage*>(element)) return vpage->GetModelPage();
  if (auto* velement = dynamic_cast<TVElement*>(element)) return velement->GetSource();
  return element;
}

// The page an element lies on, walking the element owners; none when a
// non-element owner comes first. Designer pages give their model page.
TBaseElement* PageOfElement(TBaseElement* element) {
  // The walk starts at the element itself, so a page yields its own model page.
  for (TOMNode* n = element; n; n = n->GetOwner()) {
    auto* e = AsElement(n);
    if (!e) return nullptr;
    if (e->IsPage()) return ModelPageOf(e);
  }
  return nullptr;
}

// Unwraps a multiple selection that holds exactly one element. An empty selection or one of
// several elements gives null, and OnAfterInspect then shows no location.
TBaseElement* OnlyElement(TOMNode* node) {
  if (auto* multi = dynamic_cast<TMultiElement*>(node))
    return multi->GetElementCount() == 1 ? multi->GetElement(0) : nullptr;
  return AsElement(node);
}

// A site template, also as the base of the site's pages, which is a page of
// its own file rather than the template of the site.
bool IsTemplatePage(TBaseElement* page, TBaseElement* ownPage) {
  // The site is taken from the page or, when that has none, from ownPage. The comparison goes by
  // file name because a base page can be a different object from the site's template while both
  // come from one file; an empty file name does not count as a match.
  if (!page) return false;
  if (page->IsSiteTemplate()) return true;
  auto* site = dynamic_cast<TProjectSite*>(page->GetSite());
  if (!site && ownPage) site = dynamic_cast<TProjectSite*>(ownPage->GetSite());
  TBaseElement* templ = site ? site->GetSiteTemplate() : nullptr;
  return templ && !page->GetFileName().empty() && SameFileName(templ->GetFileName(), page->GetFileName());
}

// The test for the own page comes before the template test, so while the site template itself is
// inspected its own elements read "This Page". No page gives an empty text, which makes the caller
// hide the field.
std::string PlaceText(TBaseElement* page, TBaseElement* ownPage) {
  if (!page) return std::string();
  if (page == ownPage) return "This Page";
  if (IsTemplatePage(page, ownPage)) return "Site Template";
  const std::string file = page->GetFileName();
  return ToDisplayPath(file);
}

}  // namespace

TPEditForm* PEditForm() {
  return gPEditForm;
}

// Null before the first form exists and again once the form that supplied it is gone, so ask for
// it each time instead of keeping the pointer.
TPropEdit* SharedPropEdit() {
  return gSharedPropEdit;
}

// --- creation ------------------------------------------------------------------------------

TPEditForm::TPEditForm(QWidget* owner, TPEditHost host) : TUnscaledForm(owner), host_(std::move(host)), owner_(owner) {
  setObjectName("PEditForm");
  // F1 finds the window by this name among the help's bookmarks.
  setProperty("HelpContext", 1);
  setWindowTitle("Property Editor");
  setWindowFlags(kFloatingFlags);
  resize(undockWidth_, undockHeight_);
  // Must run first: the binding, the settings and the size grip all work on the controls created
  // here.
  BuildControls();
  posSaver_ = new TEPosSaver(this);
  auto name = [](TEPosSaver* saver) {
    saver->SetIniName(GetPositionsIniPath());
    saver->SetIniSection(kSection);
  };
  posSaver_->OnLoad = name;
  posSaver_->OnSave = name;
  LoadExpandedRows();
  posSaver_->Loaded();
  // Taken after the position saver has run, so this is the place the window returns to when it is
  // undocked for the first time.
  undockedPosition_ = geometry();
  // FormCreate
  gPEditForm = this;
  // The binding is tied to the grid for its whole life, so inspector_ must exist by now.
  binding_ = std::make_unique<TPropEdit>(inspector_);
  if (!gSharedPropEdit) gSharedPropEdit = binding_.get();
  FillHostSlots();
  // The hooks are in place before LoadSettings, which already switches the category through the
  // binding.
  binding_->OnBeforeInspect = [this](TOMNode* old) { OnBeforeInspect(old); };
  binding_->OnInspecting = [this](TOMNode* n) { OnInspecting(n); };
  binding_->OnDescriptorBuilt = [this](TElmNode* d) { OnDescriptorBuilt(d); };
  binding_->OnAfterInspect = [this](TOMNode* n) { OnAfterInspect(n); };
  binding_->OnPropertyFocused = [this](TPropEdit*, TProperty* p) { OnPropertyFocused(p); };
  binding_->OnCaptionChanged = [this](const std::string& c) { SetCaptionText(c); };
  binding_->OnQueryVisible = [this](TPropEdit*, bool& visible) { visible = IsShowing(); };
  binding_->OnValidatePageName = [this](TPropEdit*, const std::string& n, bool& accept) {
    std::string error;
    // The validation only fills in a text and the message box is raised here. A refusal without a
    // text, as after a rename the explorer turned down, stays silent.
    OnValidatePageName(n, accept, error);
    if (!accept && !error.empty()) QXMessageDlg("Information", error, TMsgDlgType::mtInformation, MsgButton(mbOK));
  };
  LoadSettings();
  // Until now RecordBounds ignored every move and resize and IsShowing answered false, so sizes
  // that occur during construction do not replace the loaded ones.
  loading_ = false;
}

TPEditForm::~TPEditForm() {
  // Done first, while the rules controls and the binding are still there.
  SetRulesTarget(nullptr);
  // FormDestroy
  destroying_ = true;
  if (gPEditForm == this) gPEditForm = nullptr;
  // Saved while the binding still tells the category.
  SaveSettings();
  // Cleared before the binding is deleted, so SharedPropEdit cannot hand out a dangling pointer.
  if (gSharedPropEdit == binding_.get()) gSharedPropEdit = nullptr;
  // The grid is a child widget that the base class destructor deletes later. Dropping the binding
  // here lets it shut down while its grid still exists.
  binding_.reset();
}

void TPEditForm::BuildControls() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  backPanel_ = new QWidget(this);
  backPanel_->setObjectName("BackPanel");
  outer->addWidget(backPanel_, 1);
  auto* back = new QVBoxLayout(backPanel_);
  back->setContentsMargins(1, 1, 1, 1);
  back->setSpacing(1);

  topPanel_ = new QWidget(backPanel_);
  topPanel_->setObjectName("TopPanel");
  auto* top = new QHBoxLayout(topPanel_);
  top->setContentsMargins(0, 0, 0, 0);
  top->setSpacing(1);
  captionPanel_ = new TAmbrelCaption(topPanel_);
  captionPanel_->setObjectName("CaptionPanel");
  captionPanel_->setToolTip("Shows type and caption of active element");
  captionPanel_->setFixedHeight(20);
  captionPanel_->SetCaption("Property Editor");
  QObject::connect(captionPanel_, &TAmbrelCaption::OnCloseClick, this, [this] { close(); });
  top->addWidget(captionPanel_, 1);
  dockLeft_ = Button(topPanel_, "DockLeft", "\u25c0", "Dock to the Left", true);
  dockRight_ = Button(topPanel_, "DockRight", "\u25b6", "Dock to the Right", true);
  helpButton_ = Button(topPanel_, "HelpButton", "?", "Help");
  rulesButton_ = Button(topPanel_, "RulesButton", "R", "Show Usage Restrictions", true);
  for (QToolButton* b : {dockLeft_, dockRight_, helpButton_, rulesButton_}) top->addWidget(b);
  QObject::connect(dockLeft_, &QToolButton::clicked, this, [this] {
    // Set before SetDocked, which for a docked window takes the target from this field and not
    // from the panel it sits in. That is how the right button moves a window docked on the left.
    dockSite_ = 1;
    SetDocked(true);
  });
  QObject::connect(dockRight_, &QToolButton::clicked, this, [this] {
    dockSite_ = 2;
    SetDocked(true);
  });
  QObject::connect(helpButton_, &QToolButton::clicked, this, [this] { HelpButtonClick(); });
  QObject::connect(rulesButton_, &QToolButton::clicked, this, [this] { RulesButtonClick(); });
  back->addWidget(topPanel_);

  propNotebook_ = new QStackedWidget(backPanel_);
  propNotebook_->setObjectName("PropNotebook");
  back->addWidget(propNotebook_, 1);
  auto* propPage = new QWidget(propNotebook_);
  propPage->setObjectName("PropEdit");
  auto* props = new QVBoxLayout(propPage);
  props->setContentsMargins(0, 0, 0, 0);
  props->setSpacing(1);

  categoryPanel_ = new QWidget(propPage);
  categoryPanel_->setObjectName("CategoryPanel");
  auto* cats = new QHBoxLayout(categoryPanel_);
  cats->setContentsMargins(0, 0, 0, 0);
  cats->setSpacing(1);
  categoryTabset_ = new TmacTabset(categoryPanel_);
  categoryTabset_->setObjectName("CategoryTabset");
  categoryTabset_->SetTabPosition(mtpTop);
  categoryTabset_->SetStyle(mtsWindows);
  categoryTabset_->SetButtonVisible(false);
  // Tabs as wide as their texts, with scroll arrows when the window is too narrow for all six.
  categoryTabset_->SetAutoSizeTabs(true);
  categoryTabset_->SetScrollButtons(true);
  categoryTabset_->SetAutoShowScrollers(true);
  categoryTabset_->setFixedHeight(22);
  // The order of the tabs is the order of kCategoryLetters, and the index is also what the
  // settings store as "Category". Moving a tab changes the meaning of saved settings.
  const std::pair<const char*, int> tabs[] = {{"All", 30},    {"Visual", 44}, {"Functional", 66},
                                              {"Events", 46}, {"Other", 40},  {"Dirty", 38}};
  for (const auto& [text, width] : tabs) {
    TmacTabsetPanel* tab = categoryTabset_->Tabs().Add();
    tab->SetText(text);
    tab->SetWidth(width);
  }
  // Selected before OnChange is assigned, so this first selection does not run
  // CategoryTabsetChange while there is no binding yet.
  categoryTabset_->SetSelected(0);
  categoryTabset_->OnChange = [this](TmacTabset*, int index, bool&) {
    // The window's own tab changes pass by.
    if (!ownTabChange_) CategoryTabsetChange(index);
  };
  cats->addWidget(categoryTabset_, 1);
  locationButton_ = Button(categoryPanel_, "LocationButton", "\u2302", "Show locations", true);
  cats->addWidget(locationButton_);
  // Stays hidden until OnAfterInspect reports a node to show.
  categoryPanel_->hide();
  props->addWidget(categoryPanel_);

  locationsPanel_ = new QWidget(propPage);
  locationsPanel_->setObjectName("LocationsPanel");
  auto* locs = new QVBoxLayout(locationsPanel_);
  locs->setContentsMargins(4, 2, 4, 2);
  locs->setSpacing(1);
  locatedInLabel_ = new QLabel("Element located in:", locationsPanel_);
  locatedInLabel_->setObjectName("LocatedInLabel");
  locatedInEdit_ = new QLineEdit(locationsPanel_);
  locatedInEdit_->setObjectName("LocatedInEdit");
  locatedInEdit_->setReadOnly(true);
  assignedInLabel_ = new QLabel("Property assigned in:", locationsPanel_);
  assignedInLabel_->setObjectName("AssignedInLabel");
  assignedInEdit_ = new QLineEdit(locationsPanel_);
  assignedInEdit_->setObjectName("AssignedInEdit");
  assignedInEdit_->setReadOnly(true);
  // The casts give the list one common element type; labels and edits together would not deduce.
  for (QWidget* w : {static_cast<QWidget*>(locatedInLabel_), static_cast<QWidget*>(locatedInEdit_),
                     static_cast<QWidget*>(assignedInLabel_), static_cast<QWidget*>(assignedInEdit_)})
    locs->addWidget(w);
  locationsPanel_->hide();
  props->addWidget(locationsPanel_);
  // Listens to toggled and not clicked, so the panel also follows when code changes the button's
  // state.
  QObject::connect(locationButton_, &QToolButton::toggled, this,
                   [this](bool down) { locationsPanel_->setVisible(down); });

  inspector_ = new TInspectorGrid(propPage);
  inspector_->setObjectName("dxInspector1");
  inspector_->setToolTip("Property editor");
  // The value column stretches to the edge: nothing to scroll sideways.
  inspector_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  inspector_->setAcceptDrops(true);
  inspector_->viewport()->setAcceptDrops(true);
  // In a Qt item view the mouse and drop events arrive at the viewport, not at the view, so the
  // filter has to sit there for eventFilter to see the drags.
  inspector_->viewport()->installEventFilter(this);
  inspector_->OnEditing = [this](TInspectorRow* row) { Editing(row); };
  props->addWidget(inspector_, 1);
  propNotebook_->addWidget(propPage);

  auto* rulesPage = new QWidget(propNotebook_);
  rulesPage->setObjectName("RulesEdit");
  BuildRulesPage(rulesPage);
  // The second page, index 1. FocusInspector tells the two pages apart by this index, so the order
  // of the two addWidget calls matters.
  propNotebook_->addWidget(rulesPage);

  statusBar1_ = new TAmbrelControlSizer(this);
  statusBar1_->setObjectName("StatusBar1");
  statusBar1_->installEventFilter(this);
  auto* grip = new QHBoxLayout;
  grip->setContentsMargins(0, 0, 0, 0);
  grip->addStretch(1);
  grip->addWidget(statusBar1_);
  outer->addLayout(grip);
  backPanel_->installEventFilter(this);
  topPanel_->installEventFilter(this);
  captionPanel_->installEventFilter(this);
  UpdateSizeGrip();
}

// --- settings -------------------------------------------------------------------------------

void TPEditForm::LoadExpandedRows() {
  try {
    // Without the file, as on a first run, no rows are remembered.
    if (!QFileInfo::exists(ToQString(ToNativePath(GetMainIniPath())))) return;
    const TIniFile ini(GetMainIniPath());
    const int count = ini.ReadInteger(kSection, "NodeCount", 0);
    // The keys count from Node_1. A blank or absent entry is skipped and the rest are still read.
    for (int n = 1; n <= count; ++n) {
      const std::string caption = Trim(ini.ReadString(kSection, "Node_" + std::to_string(n), ""));
      if (!caption.empty()) expandedRows_.insert(caption);
    }
  } catch (const std::exception& e) {
    Ignore("Expanded rows not read", e);
  }
}

void TPEditForm::LoadSettings() {
  int category = 0;
  try {
    const TIniFile ini(GetPositionsIniPath());
    StartDocked = ini.ReadBool(kSection, "Docked", true);
    // A docked start forces a visible one: with Visible=0 and Docked=1 the result is still true.
    StartVisible = ini.ReadBool(kSection, "Visible", true) || StartDocked;
    dockSite_ = ini.ReadInteger(kSection, "DockedSite", 1);
    dockedBounds_.setHeight(ini.ReadInteger(kSection, "DockedHeight", 180));
    dockedBounds_.setWidth(ini.ReadInteger(kSection, "DockedWidth", 210));
    dockedTo_ = ini.ReadInteger(kSection, "DockedTo", 1);
    const int divider = ini.ReadInteger(kSection, "DivPos", -1);
    // A negative value stands for no stored divider; the column then starts at half the grid's
    // current width.
    inspector_->SetDividerPosition(divider < 0 ? inspector_->width() / 2 : divider);
    category = ini.ReadInteger(kSection, "Category", 0);
  } catch (const std::exception& e) {
    Ignore("Property Editor settings not read", e);
  }
  // Outside the try block, so a failed read still leaves a valid category, by default 0 for All.
  SetCategory(category);
}

void TPEditForm::LoadDockedSizes() {
  try {
    if (!QFileInfo::exists(ToQString(ToNativePath(GetPositionsIniPath())))) return;
    const TIniFile ini(GetPositionsIniPath());
    // Settings from a session that did not end docked leave all sizes as they are.
    if (!ini.ReadBool(kSection, "Docked", true)) return;
    // The current value serves as the default, so a missing key changes nothing.
    undockWidth_ = ini.ReadInteger(kSection, "UndockedWidth", undockWidth_);
    undockHeight_ = ini.ReadInteger(kSection, "UndockedHeight", undockHeight_);
    dockedBounds_.setHeight(ini.ReadInteger(kSection, "DockedHeight", 374));
    dockedBounds_.setWidth(ini.ReadInteger(kSection, "DockedWidth", 208));
    const int divider = ini.ReadInteger(kSection, "DivPos", -1);
    inspector_->SetDividerPosition(divider < 0 ? inspector_->width() / 2 : divider);
  } catch (const std::exception& e) {
    Ignore("Property Editor sizes not read", e);
  }
}

void TPEditForm::SaveSettings() {
  try {
    TIniFile ini(GetPositionsIniPath());
    // CategoryIndex asks the binding and falls back to 0 without one, which is why the destructor
    // saves before it resets the binding.
    ini.WriteInteger(kSection, "Category", CategoryIndex());
    ini.WriteInteger(kSection, "DockedWidth", dockedBounds_.width());
    ini.WriteInteger(kSection, "DockedHeight", dockedBounds_.height());
    ini.WriteInteger(kSection, "DockedTo", dockedTo_);
    ini.WriteInteger(kSection, "DivPos", inspector_->DividerPosition());
    ini.WriteInteger(kSection, "UndockedWidth", undockWidth_);
    ini.WriteInteger(kSection, "UndockedHeight", undockHeight_);
    TIniFile main(GetMainIniPath());
    // Read before the new count overwrites it, because the loop at the end needs it to find
    // surplus keys.
    const int old = main.ReadInteger(kSection, "NodeCount", 0);
    main.WriteInteger(kSection, "NodeCount", static_cast<int>(expandedRows_.size()));
    int n = 0;
    for (const std::string& caption : expandedRows_) main.WriteString(kSection, "Node_" + std::to_string(++n), caption);
    // Removes the entries left from a longer list: with 5 rows stored before and 3 now, Node_1 to
    // Node_3 are rewritten and Node_4 and Node_5 deleted.
    for (int k = n + 1; k <= old; ++k) main.DeleteKey(kSection, "Node_" + std::to_string(k));
  } catch (const std::exception& e) {
    Ignore("Property Editor settings not written", e);
  }
}

// --- docking --------------------------------------------------------------------------------

bool TPEditForm::IsDocked() const {
  // Derived from the widget state and not from a flag. A floating window also has a parent, its
  // owner, but is a window of its own; a docked one is a plain child widget.
  return !isWindow() && parentWidget() != nullptr;
}

int TPEditForm::GetDockSite() const {
  // For a docked window the actual panel decides, 1 for left and 2 for right. A floating window,
  // or one in some other parent, answers with the remembered site.
  if (IsDocked() && host_.DockPanel) {
    if (parentWidget() == host_.DockPanel(1)) return 1;
    if (parentWidget() == host_.DockPanel(2)) return 2;
  }
  return dockSite_;
}

void TPEditForm::Reparent(QWidget* panel) {
  // Changing the parent hides and shows the widget and changes its geometry. While this flag is
  // set, showEvent, hideEvent and RecordBounds do not take that for something the user did.
  reparenting_ = true;
  // Read before setParent, which hides the widget. A docked window counts as visible even when its
  // panel is hidden, so undocking brings it back on screen.
  const bool wasVisible = isVisible() || IsDocked();
  QWidget* old = IsDocked() ? parentWidget() : nullptr;
  if (panel) {
    // The plain widget type drops the tool window flags; with them the form would remain a
    // separate window despite its parent.
    setParent(panel, Qt::Widget);
    if (!panel->layout()) {
      auto* l = new QVBoxLayout(panel);
      l->setContentsMargins(0, 0, 0, 0);
    }
    panel->layout()->addWidget(this);
    // The panel and the dock that holds it show with the window.
    for (QWidget* w = panel; w && !w->isWindow(); w = w->parentWidget())
      if (w->isHidden()) w->show();
  } else {
    if (old && old->layout()) old->layout()->removeWidget(this);
    // Floating again, the form belongs to its first owner and needs the window flags given anew.
    setParent(owner_, kFloatingFlags);
  }
  // An old panel left empty is hidden, with the dock widget around it, so no blank area remains. A
  // panel that still holds another widget stays.
  if (old && old != panel && old->layout() && old->layout()->count() == 0) {
    old->hide();
    if (QWidget* dock = old->parentWidget(); qobject_cast<QDockWidget*>(dock)) dock->hide();
  }
  if (wasVisible) show();
  reparenting_ = false;
  UpdateSizeGrip();
}

void TPEditForm::SetDocked(bool dock) {
  // While the main window is going down there are no panels to move to or from. A host that does
  // not supply this slot is treated as alive.
  if (host_.MainWindowAlive && !host_.MainWindowAlive()) return;
  if (!dock) {
    if (IsDocked()) {
      // The docked size is noted before the window leaves the panel, for the next docking.
      dockedBounds_.setSize(size());
      // A stored position left of or above the screen origin is pulled in: a left of -40 becomes
      // 0.
      int left = undockedPosition_.left(), top = undockedPosition_.top();
      if (left < 0) left = 0;
      if (top < 0) top = 0;
      Reparent(nullptr);
      setGeometry(left, top, undockWidth_, undockHeight_);
      raise();
    }
  } else {
    // A dock button of a docked window moves it to the button's site.
    const int site = (IsDocked() ? dockSite_ : GetDockSite()) == 2 ? 2 : 1;
    // With no panel for the site the window stays where it is; DockButtonClick checks IsDocked
    // afterwards for this case.
    QWidget* panel = host_.DockPanel ? host_.DockPanel(site) : nullptr;
    if (panel) {
      // Moving from one panel to the other must not overwrite the floating size with a docked one.
      if (!IsDocked()) {
        undockWidth_ = width();
        undockHeight_ = height();
      }
      if (site == 1 && host_.ExplorerPanelHeight) {
        const int e = host_.ExplorerPanelHeight();
        const bool firstStart = host_.FirstStart && host_.FirstStart();
        // Keeps the form from crowding out the explorer above it. With an explorer height of 300
        // the limit is 200: a window 250 high shrinks to 150, while one 180 high keeps its height
        // unless this is the first start.
        if (firstStart || height() >= e / 3 * 2) {
          int h = e / 2;
          if (h < 10) h = height() / 2;
          if (h < height()) resize(width(), h);
        }
      }
      // Taken before Reparent, because the panel's layout is free to change the height.
      const int h = height();
      if (parentWidget() != panel) Reparent(panel);
      if (site == 1) {
        // The panel under the explorer takes the window's height.
        if (auto* splitter = qobject_cast<QSplitter*>(panel->parentWidget())) {
          QList<int> sizes = splitter->sizes();
          const int index = splitter->indexOf(panel);
          // Both parts share the splitter's height less its handle; before
          // the first layout the sizes count as proportions.
          int total = splitter->height() - splitter->handleWidth();
          // Reached with a useful total only after the first layout; otherwise a substitute is
          // made. For h = 200 and an explorer height of 300 it is max(300, 400) = 400, which gives
          // each part 200.
          if (total <= h && host_.ExplorerPanelHeight) total = std::max(host_.ExplorerPanelHeight(), 2 * h);
          // The other part is found as 1 - index, which holds only for a splitter of exactly two
          // parts. With a total of 600 and h = 200 the form gets 200 and its neighbour 400.
          if (index >= 0 && sizes.size() == 2 && total > h) {
            sizes[index] = h;
            sizes[1 - index] = total - h;
            splitter->setSizes(sizes);
          }
        } else {
          panel->resize(panel->width(), h);
        }
      }
      dockedBounds_.setSize(size());
      dockSite_ = site;
      dockedTo_ = site;
    }
  }
  // Handles pending layout and show events before returning, so callers must expect other event
  // handlers to have run in the meantime.
  QCoreApplication::processEvents();
  // The buttons are checkable and a click has just pressed them; they serve as plain commands, so
  // both are released again.
  dockLeft_->setChecked(false);
  dockRight_->setChecked(false);
}

void TPEditForm::DockButtonClick() {
  if (IsDocked()) {
    SetDocked(false);
    dockLeft_->setChecked(false);
    dockRight_->setChecked(false);
    return;
  }
  // Kept aside because the next steps overwrite them. A window floating at 300 by 500 is first set
  // to the docked size, say 210 by 180, and SetDocked would record that as its floating size; the
  // old values are put back once docking has succeeded.
  const int w = undockWidth_, h = undockHeight_;
  setGeometry(x(), y(), dockedBounds_.width(), dockedBounds_.height());
  // Site 2 is kept; anything else, including the -1 that RecordBounds stores for an unknown
  // parent, docks to the left.
  dockSite_ = dockedTo_ == 2 ? 2 : 1;
  SetDocked(true);
  if (IsDocked()) {
    undockWidth_ = w;
    undockHeight_ = h;
  }
}

void TPEditForm::DockIfFloating() {
  // DockButtonClick toggles, so without this test a docked window would float.
  if (IsDocked()) return;
  DockButtonClick();
  FocusInspector();
}

void TPEditForm::UpdateSizeGrip() {
  statusBar1_->setVisible(!IsDocked());
}

void TPEditForm::RecordBounds() {
  // Geometry is passing through intermediate values at these times and must not become the
  // remembered one.
  if (reparenting_ || loading_) return;
  if (IsDocked()) {
    dockedBounds_ = geometry();
    if (host_.DockPanel && parentWidget() == host_.DockPanel(1))
      dockedTo_ = 1;
    else if (host_.DockPanel && parentWidget() == host_.DockPanel(2))
      dockedTo_ = 2;
    else
      dockedTo_ = -1;
  } else if (isVisible()) {
    // Only a visible floating window is recorded, so sizes given to a hidden one do not count as
    // the user's choice.
    undockedPosition_ = geometry();
    undockWidth_ = width();
    undockHeight_ = height();
  }
}

// --- show, size, keys -------------------------------------------------------------------------

int TPEditForm::DividerPosFor(int width) {
  // The share of the name column falls as the window widens: at 600 it is 0.25 + 0.3 * 0.5 = 0.4,
  // so 240; at 1200 it is a quarter, so 300. Beyond 1200 only a tenth of the excess counts, which
  // slows the fall: at 2000, c is 1280 and the share 0.23, so 460.
  double c = width;
  if (width < 50)
    c = 50;
  else if (width > 1200)
    c = 1200 + (width - 1200) * 0.1;
  return static_cast<int>(std::nearbyint(width * (0.25 + 0.3 * (1 - c / 1200))));
}

void TPEditForm::PlaceDivider() {
  // The same width leaves the divider alone, so a position the user dragged survives until the
  // window's width changes.
  if (width() == dividerWidth_) return;
  inspector_->SetDividerPosition(DividerPosFor(width()));
  dividerWidth_ = width();
}

void TPEditForm::FormShow() {
  // Hiding a floating window or closing any empties the grid, so the host is asked to hand over
  // the current selection again.
  if (host_.RefreshInspectorSelection) host_.RefreshInspectorSelection();
  if (!IsDocked()) {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QSize s = screen ? screen->size() : QSize(1024, 768);
    // The position is checked only when the screen area differs from the one last seen, not at
    // each show.
    if (s.width() * s.height() != screenArea_) {
      QPoint p = pos();
      // Brings back a window that would lie almost off the screen: on a screen 1080 high, a top at
      // 1060 is within 30 of the edge and becomes 980.
      if (s.height() < p.y() + 30) p.setY(s.height() - 100);
      if (s.width() < p.x() + 50) p.setX(s.width() - 100);
      if (p != pos()) move(p);
      screenArea_ = s.width() * s.height();
    }
  }
  dockLeft_->setChecked(false);
  dockRight_->setChecked(false);
  PlaceDivider();
  // From now on resizeEvent may place the divider; earlier resizes come from building the window.
  shownOnce_ = true;
}

void TPEditForm::setVisible(bool visible) {
  // A docked window shows with its panel and the dock that holds the panel.
  if (visible && IsDocked() && !reparenting_)
    for (QWidget* w = parentWidget(); w && !w->isWindow(); w = w->parentWidget())
      if (w->isHidden()) w->show();
  // Called after the parents are shown: a child with a hidden ancestor would only be marked for
  // showing and get its show event later.
  TUnscaledForm::setVisible(visible);
}

void TPEditForm::showEvent(QShowEvent* event) {
  TUnscaledForm::showEvent(event);
  // A show caused by Reparent is no new opening, so the selection and the position are left alone.
  if (!reparenting_) FormShow();
  UpdateSizeGrip();
}

void TPEditForm::hideEvent(QHideEvent* event) {
  TUnscaledForm::hideEvent(event);
  // A floating window lets go of its node when hidden. A docked one keeps it here and gives it up
  // only in closeEvent.
  if (!reparenting_ && !destroying_ && binding_ && !IsDocked()) binding_->InspectNode(nullptr);
}

void TPEditForm::closeEvent(QCloseEvent* event) {
  // The edit has to be posted while the node is still inspected; InspectNode(nullptr) below takes
  // its target away.
  PostPendingEdit();
  SetRulesTarget(nullptr);
  if (binding_) binding_->InspectNode(nullptr);
  // Marks the present width as handled, so opening the window again at this width keeps the
  // divider.
  dividerWidth_ = width();
  if (IsDocked()) {
    // A docked window closes by leaving its panel hidden.
    hide();
    if (QWidget* panel = parentWidget()) {
      panel->hide();
      if (QWidget* dock = panel->parentWidget(); qobject_cast<QDockWidget*>(dock)) dock->hide();
    }
    // The form and its panel are already hidden by hand, so Qt is told not to carry out the close
    // itself.
    event->ignore();
    return;
  }
  event->accept();
  hide();
}

void TPEditForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // Ctrl+Esc closes the floating window; Esc alone never closes it.
    if (event->modifiers() == Qt::ControlModifier && !IsDocked()) close();
    // Accepted even when nothing was closed, so Esc does not travel on to the parent widgets.
    event->accept();
    return;
  }
  TUnscaledForm::keyPressEvent(event);
}

void TPEditForm::resizeEvent(QResizeEvent* event) {
  TUnscaledForm::resizeEvent(event);
  if (host_.RefreshActivePageSelection) host_.RefreshActivePageSelection();
  RecordBounds();
  if (shownOnce_) PlaceDivider();
  UpdateSizeGrip();
}

void TPEditForm::moveEvent(QMoveEvent* event) {
  TUnscaledForm::moveEvent(event);
  RecordBounds();
}

void TPEditForm::FocusInspector() {
  // Controls that are not visible get no focus. This matters for SetCategory, which comes here
  // while the window is still being constructed.
  if (propNotebook_->currentIndex() == 1) {
    if (propsTreeList_->isVisible()) propsTreeList_->setFocus();
  } else if (inspector_->isVisible()) {
    inspector_->setFocus();
  }
}

bool TPEditForm::eventFilter(QObject* watched, QEvent* event) {
  // Only moves the focus; the press goes on to its widget, so dragging the size grip still works.
  if ((watched == backPanel_ || watched == topPanel_ || watched == statusBar1_) &&
      event->type() == QEvent::MouseButtonPress)
    FocusInspector();
  // A double click on the caption floats a docked window and docks a floating one.
  if (watched == captionPanel_ && event->type() == QEvent::MouseButtonDblClick) {
    // DockButtonClick undocks in this branch. The other way goes through DockIfFloating, which
    // also moves the focus to the grid after docking.
    if (IsDocked())
      DockButtonClick();
    else
      DockIfFloating();
    return true;
  }
  // The null test is needed because filters are installed on the property grid before the rules
  // page and its tree exist.
  if (propsTreeList_ && watched == propsTreeList_->viewport() && event->type() == QEvent::MouseButtonPress) {
    auto* press = static_cast<QMouseEvent*>(event);
    if (press->button() == Qt::RightButton) {
      const QPoint at = press->position().toPoint();
      if (QTreeWidgetItem* row = propsTreeList_->itemAt(at)) {
        // The row under the pointer is made current first, so the menu and the selection refer to
        // the same row.
        propsTreeList_->setCurrentItem(row);
        const QRect r = propsTreeList_->visualItemRect(row);
        PopupRulesMenu(row, propsTreeList_->viewport()->mapToGlobal(QPoint(at.x() + 1, r.top())), true);
        return true;
      }
    }
  }
  if (propsTreeList_ && watched == propsTreeList_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Menu) {
    if (QTreeWidgetItem* row = propsTreeList_->currentItem()) {
      const QRect r = propsTreeList_->visualItemRect(row);
      // The Menu key has no mouse position, so the menu opens just past the row's text: with a
      // text 80 wide, a row starting at 20 and an indentation of 20, x is 80 + 20 + 20 + 6 = 126.
      const int textWidth = propsTreeList_->fontMetrics().horizontalAdvance(row->text(0));
      const int indent = propsTreeList_->indentation();
      PopupRulesMenu(
          row, propsTreeList_->viewport()->mapToGlobal(QPoint(textWidth + r.left() + indent + 5 + 1, r.top())), true);
      return true;
    }
  }
  if (watched == inspector_->viewport()) {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (drag->mimeData()->hasFormat(kXmlNodeMimeType))
          drag->acceptProposedAction();
        else
          drag->ignore();
        return true;
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // Foreign data is left to the viewport's own handling.
        if (!drop->mimeData()->hasFormat(kXmlNodeMimeType)) return false;
        // The payload is a list of fields separated by tabs, of which only the first, the node
        // text, is used here.
        const QString data = QString::fromUtf8(drop->mimeData()->data(kXmlNodeMimeType));
        const QModelIndex index = inspector_->indexAt(drop->position().toPoint());
        TInspectorNode* node = inspector_->NodeOf(index);
        if (node) DropOnRow(node->Row(), FromQString(data.section('\t', 0, 0)));
        drop->acceptProposedAction();
        return true;
      }
      default: break;
    }
  }
  return TUnscaledForm::eventFilter(watched, event);
}

void TPEditForm::PostPendingEdit() {
  try {
    // A value that cannot be committed is logged and not thrown, so closing the window or
    // switching the category still goes through.
    if (binding_ && inspector_) binding_->CommitEditor();
  } catch (const std::exception& e) {
    Ignore("Pending edit not posted", e);
  }
}

std::string TPEditForm::GetFocusedRowHelp() {
  if (!binding_ || !binding_->Node()) return std::string();
  return binding_->GetRowHelpTopic(inspector_->FocusedRow());
}

void TPEditForm::SetCaptionText(const std::string& text) {
  captionPanel_->SetCaption(ToQString(text));
}

bool TPEditForm::IsShowing() const {
  if (loading_ || destroying_) return false;
  // A window in the middle of Reparent is briefly hidden but counts as showing, so the binding,
  // which asks through OnQueryVisible, does not treat docking as disappearance.
  if (isVisible() || reparenting_) return true;
  return false;
}

void TPEditForm::HelpButtonClick() {
  try {
    // File and topic come from the last OnAfterInspect; with no file set, the general help file
    // opens.
    OpenHelpFile(helpFile_.empty() ? GetHelpFilePath() : helpFile_, helpTopic_, 0);
  } catch (const std::exception& e) {
    Ignore("Help not opened", e);
  }
}

// --- categories and remembered rows ------------------------------------------------------------

int TPEditForm::CategoryIndex() const {
  // The reverse lookup of SetCategory. A letter outside the table gives 0, the All tab.
  if (!binding_) return 0;
  for (int i = 0; i < 6; ++i)
    if (kCategoryLetters[i] == binding_->Category()) return i;
  return 0;
}

void TPEditForm::CategoryTabsetChange(int index) {
  if (index < 0 || index >= categoryTabset_->Tabs().Count()) index = 0;
  SetCategory(index);
}

void TPEditForm::ExpandAll() {
  std::function<void(TInspectorNode*)> expand = [&](TInspectorNode* node) {
    // The parent is opened before its children are visited, so the whole tree opens from the top
    // down.
    if (node->Count() > 0) inspector_->SetExpanded(node, true);
    for (int i = 0; i < node->Count(); ++i) expand(node->Child(i));
  };
  for (int i = 0; i < inspector_->TopCount(); ++i) expand(inspector_->TopNode(i));
}

void TPEditForm::SetCategory(int index) {
  // SetSelected below raises the tabset's OnChange; this flag keeps that from calling SetCategory
  // a second time. Each way out of the method must reset it.
  ownTabChange_ = true;
  if (!binding_) {
    ownTabChange_ = false;
    return;
  }
  inspector_->BeginUpdate();
  try {
    if (index < 0 || index > 5) index = 0;
    // Posted before the switch, since the rows of the old category, and the open editor with them,
    // may be replaced.
    PostPendingEdit();
    binding_->SetCategory(kCategoryLetters[index]);
    FocusInspector();
    if (categoryTabset_->Selected() != index) categoryTabset_->SetSelected(index);
    // Functional, Events and Dirty, indexes 2, 3 and 5, are shown fully open. Their state is not
    // the user's choice, so it must not flow into expandedRows_.
    rememberExpansion_ = !(index == 2 || index == 3 || index == 5);
  } catch (...) {
    // Balances BeginUpdate before passing the exception on; otherwise the grid would stay frozen.
    inspector_->EndUpdate();
    ownTabChange_ = false;
    throw;
  }
  inspector_->EndUpdate();
  if (!rememberExpansion_) ExpandAll();
  ownTabChange_ = false;
}

void TPEditForm::RememberExpandedRows() {
  if (!rememberExpansion_) return;
  for (int i = 0; i < inspector_->RowCount(); ++i) {
    TInspectorRow* row = inspector_->Row(i);
    if (!row->Node() || row->Node()->Count() == 0) continue;
    // The caption alone is the key, so a row opened on one element also opens on the next element
    // that has a row of that caption. Captions not in the present grid keep their remembered
    // state.
    const std::string caption = FromQString(row->Caption());
    if (row->Node()->Expanded())
      expandedRows_.insert(caption);
    else
      expandedRows_.erase(caption);
  }
}

void TPEditForm::RestoreExpandedRows() {
  // With nothing remembered the grid stays as the binding built it, instead of having every row
  // closed.
  if (expandedRows_.empty()) return;
  for (int i = 0; i < inspector_->RowCount(); ++i) {
    TInspectorRow* row = inspector_->Row(i);
    if (!row->Node() || row->Node()->Count() == 0) continue;
    // Works both ways: a row whose caption is not remembered is closed.
    inspector_->SetExpanded(row->Node(), expandedRows_.count(FromQString(row->Caption())) > 0);
  }
}

// --- the binding's hooks ------------------------------------------------------------------------

void TPEditForm::OnBeforeInspect(TOMNode* oldNode) {
  // Without an old node there are no rows whose state could be worth keeping, and a binding that
  // is shutting down is not asked for them.
  if (oldNode && binding_ && !binding_->Destroying()) RememberExpandedRows();
}

void TPEditForm::OnInspecting(TOMNode*) {
  // Rebuilding the rows moves the focus, which can reach Editing. The flag keeps editPath_ at the
  // row the user last edited, so OnDescriptorBuilt can find it again.
  restoringPath_ = true;
  SetRulesTarget(nullptr);
}

void TPEditForm::OnDescriptorBuilt(TElmNode* descriptor) {
  restoringPath_ = false;
  if (!descriptor) return;
  restoringPath_ = true;
  RestoreExpandedRows();
  std::string path = editPath_;
  // A closing dot on the path guarantees that each find below hits, so the last caption needs no
  // special case.
  if (!path.empty() && path.back() != '.') path += '.';
  TInspectorNode* match = nullptr;
  size_t start = 0;
  while (start < path.size()) {
    const size_t dot = path.find('.', start);
    // Takes one caption per pass and looks for it below the previous match: for "Font.Size." first
    // Font among the top nodes, then Size among the children of Font. If Size is missing on the
    // new element, the focus stays on Font.
    const std::string caption = path.substr(start, dot - start);
    start = dot + 1;
    if (caption.empty()) break;
    TInspectorNode* found = nullptr;
    const int count = match ? match->Count() : inspector_->TopCount();
    for (int i = 0; i < count && !found; ++i) {
      TInspectorNode* n = match ? match->Child(i) : inspector_->TopNode(i);
      if (SameText(FromQString(n->Row()->Caption()), caption)) found = n;
    }
    if (!found) break;
    match = found;
    // The parent is opened before the focus goes to the node, which would otherwise lie inside a
    // closed branch.
    if (match->Parent()) inspector_->SetExpanded(match->Parent(), true);
    inspector_->SetFocusedNode(match);
    // The first child is scrolled in before the node itself, so if both do not fit the node is the
    // one that stays in view.
    if (match->Expanded() && match->Count() > 0) inspector_->MakeNodeVisible(match->Child(0));
    inspector_->MakeNodeVisible(match);
  }
  restoringPath_ = false;
}

void TPEditForm::Editing(TInspectorRow* row) {
  if (!binding_ || !binding_->Node() || restoringPath_ || !row) return;
  std::string path;
  // Climbs from the row to the top and puts each caption in front: "Size." becomes "Font.Size.".
  for (TInspectorNode* n = row->Node(); n; n = n->Parent()) path = FromQString(n->Row()->Caption()) + "." + path;
  editPath_ = path;
}

void TPEditForm::OnAfterInspect(TOMNode* node) {
  rulesChanged_ = false;
  restoringPath_ = false;
  helpFile_.clear();
  helpTopic_.clear();
  if (!binding_ || binding_->Destroying()) {
    SetRulesTarget(nullptr);
    return;
  }
  // "Element located in:"
  std::string located;
  TBaseElement* element = OnlyElement(node);
  // Location is a matter of elements on a page, so for a page itself the field stays hidden.
  if (element && element->IsPage()) element = nullptr;
  if (element) {
    TBaseElement* ownPage = PageOfElement(element);
    TBaseElement* e = ModelElementOf(element);
    TBaseElement* place = nullptr;
    int guard = 0;
    // Keeps the page of the last base that has a base of its own, so the root of the chain is left
    // out: for e, b1, b2 and a root it is the page of b2. The limit of 64 steps ends a chain that
    // runs in a circle.
    for (TBaseElement* b = e; b && guard < 64; b = b->GetBase(), ++guard)
      if (b->GetBase() && PageOfElement(b)) place = PageOfElement(b);
    located = PlaceText(place, ownPage);
  }
  locatedInEdit_->setText(ToQString(located));
  locatedInEdit_->setVisible(!located.empty());
  locatedInLabel_->setVisible(!located.empty());
  // Blank until OnPropertyFocused reports a property of the new node.
  assignedInEdit_->clear();
  assignedInEdit_->hide();
  assignedInLabel_->hide();
  // Help.
  const std::string ref = binding_->GetElementHelpTopic();
  const size_t mark = ref.find(":*?*:");
  if (mark != std::string::npos) {
    // The reference holds file and topic around a five character mark: "guide.chm:*?*:intro" gives
    // the file guide.chm and the topic intro.
    helpFile_ = ref.substr(0, mark);
    helpTopic_ = ref.substr(mark + 5);
  } else {
    helpFile_ = ref;
  }
  if (helpFile_.empty()) {
    helpTopic_.clear();
    helpFile_ = GetHelpFilePath();
  } else if (StartsWithText(helpFile_, "topic::")) {
    // The prefix is seven characters long, so "topic::intro" leaves intro, to be looked up in the
    // general help file.
    helpTopic_ = helpFile_.substr(7);
    helpFile_ = GetHelpFilePath();
  }
  if (node) RestoreExpandedRows();
  if (!loading_ && !destroying_) {
    categoryPanel_->setVisible(binding_->Node() != nullptr);
    // Asks whether the panel would show within this form, which also holds while the form itself
    // is hidden.
    if (categoryPanel_->isVisibleTo(this)) {
      const int tab = CategoryIndex();
      rememberExpansion_ = !(tab == 2 || tab == 3);
      if (!rememberExpansion_) ExpandAll();
    }
  }
  // OnInspecting cleared the rules target; it is set again only now that the new node is in place.
  UpdateRulesTarget();
}

void TPEditForm::OnPropertyFocused(TProperty* property) {
  std::string text;
  if (property && !AsElement(property)) {
    TBaseElement* element = nullptr;
    // Climbs from a nested property to the nearest element around it and gives up at the first
    // owner that is not a property.
    for (TOMNode* n = property; n && !element; n = n->GetOwner()) {
      if (!dynamic_cast<TProperty*>(n)) break;
      element = AsElement(n);
    }
    TBaseElement* ownPage = element ? PageOfElement(element) : nullptr;
    TProperty* p = property;
    if (auto* multi = dynamic_cast<TMultiElement*>(element)) {
      p = nullptr;
      // For a single selected element its own property is looked up by dotted name. With several
      // selected p stays null, so no place is shown.
      if (multi->GetElementCount() == 1) p = multi->GetElement(0)->FindByPath(property->GetDottedName());
      ownPage = multi->GetElementCount() == 1 ? PageOfElement(multi->GetElement(0)) : nullptr;
    }
    // A designer property is replaced by its model source, since the page and the file are read
    // from the model.
    if (auto* vp = dynamic_cast<TVProperty*>(p); vp && vp->GetSource()) p = vp->GetSource();
    if (p) {
      TBaseElement* owner = AsElement(p->GetOwnerElement());
      TBaseElement* model = owner ? ModelElementOf(owner) : nullptr;
      TBaseElement* page = model ? (model->IsPage() ? ModelPageOf(model) : PageOfElement(model)) : nullptr;
      if (page && page == ownPage)
        text = "This Page";
      else if (IsTemplatePage(page, ownPage))
        text = "Site Template";
      else if (model && !model->IsDefinition() && !model->IsStandardDefinition()) {
        // Reached only for an element that is no definition; for definitions the text stays empty
        // and the field is hidden.
        const std::string file = p->GetFilePath();
        text = ToDisplayPath(file);
      }
    }
  }
  assignedInEdit_->setText(ToQString(text));
  assignedInEdit_->setVisible(!text.empty());
  assignedInLabel_->setVisible(!text.empty());
}

// --- page renaming and drops -------------------------------------------------------------------

void TPEditForm::OnValidatePageName(const std::string& newName, bool& accept, std::string& errorText) {
  if (!binding_) return;
  auto* page = dynamic_cast<TEPage*>(AsElement(binding_->Node()));
  if (!page) {
    if (auto* vpage = dynamic_cast<TVPage*>(AsElement(binding_->Node()))) page = vpage->GetModelPage();
  }
  // Leaves accept as the caller set it, since an unchanged name needs no renaming.
  if (!page || newName == page->GetName()) return;
  try {
    TProjectHandler* handler = ProjectHandler();
    auto* explorer = handler ? dynamic_cast<TProjectExplorer*>(&handler->Explorer()) : nullptr;
    TExplorerNode* treeNode = explorer ? explorer->NodeOf(page) : nullptr;
    if (treeNode && explorer->CanRenamePageNode(treeNode, newName)) {
      QTreeWidget* tree = treeNode->treeWidget();
      // Painting is held back while the tree changes, and both the normal and the exception path
      // must turn it on again.
      if (tree) tree->setUpdatesEnabled(false);
      // A copy that RenamePageNode works on; the window title below uses the name as it stands
      // after that call.
      std::string name = newName;
      bool renamed = false;
      try {
        renamed = explorer->RenamePageNode(treeNode, name);
      } catch (...) {
        if (tree) tree->setUpdatesEnabled(true);
        throw;
      }
      if (tree) tree->setUpdatesEnabled(true);
      // A rename that was refused leaves errorText empty, so the user gets no second message from
      // here.
      accept = renamed;
      if (renamed) {
        QCoreApplication::processEvents();
        handler->SaveProject();
        if (auto* window = dynamic_cast<TPageForm*>(FindPageFormOfNode(page))) {
          // An open designer window follows the new name; for a variant, "Home" becomes "Home -
          // [Variant]".
          window->SetPageName(window->IsVariantPage() ? name + " - [Variant]" : name);
          window->SetPageModified(true);
        }
      }
    } else {
      accept = false;
      // Also the answer when the page has no node in the project explorer, because the rename can
      // only go through that node.
      errorText = Format("\"%s\" is not a valid page name.", newName);
    }
  } catch (const std::exception& e) {
    accept = false;
    errorText = e.what();
  }
}

std::string TPEditForm::DropOnRow(TInspectorRow* row, const std::string& nodeText) {
  // An empty result means that nothing was changed; otherwise the text written to the row is
  // returned.
  if (!binding_ || !row) return std::string();
  TPropNode* node = binding_->GetRowNode(row);
  if (!node || !node->Prop()) return std::string();
  const std::string type = node->Def() ? Trim(node->Def()->GetAttribute("type")) : std::string();
  std::string text = nodeText;
  // Rows of type datasource or xsltest take the node text as it is. Other rows, and those without
  // a type, get it wrapped: "order/total" becomes "$vof(order/total)".
  if (type.empty() || std::string("datasource xsltest").find(type) == std::string::npos) text = "$vof(" + text + ")";
  // The value goes to the property first and then to the row, so the grid shows the new text
  // without being rebuilt.
  node->SetValueText(text);
  row->SetText(ToQString(text));
  return text;
}

}  // namespace qx
