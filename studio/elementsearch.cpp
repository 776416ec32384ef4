/*
 * Searches the element trees of open pages by name or by property value and lists the hits in a
 * tool window, from which they can be selected in the designer. Search picks the page windows,
 * searchPage reads the options and calls SearchPage, and TWalker passes its matches to AddHit,
 * which adds a row and registers the nodes with TEFoundElements. The walk lets events run between
 * its steps, so running_ is the stop flag, and the guards and QPointers are there because nodes,
 * windows or the form may vanish meanwhile. Rows hold raw node addresses; notifiers, the model
 * link and window signals take rows away. InstallElementSearch ties this to the menu command and
 * expects the element actions to exist already.
 */
#include "studio/elementsearch.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <set>

#include "controller/activepage.h"
#include "controller/inspectorservices.h"
#include "controller/membership.h"
#include "controller/pagebinding.h"
#include "controller/projecthandler.h"
#include "designer/formdesigner.h"
#include "designer/pageform.h"
#include "elements/elementmap.h"
#include "foundation/qtstring.h"
#include "foundation/richdoc/richdoc.h"
#include "foundation/richdoc/richdocstream.h"
#include "foundation/richdoc/richdocxml.h"
#include "foundation/settings.h"
#include "foundation/strutils.h"
#include "model/element.h"
#include "model/objectmodel.h"
#include "model/page.h"
#include "model/property.h"
#include "pagemodel/vpage.h"
#include "studio/actionsmain.h"
#include "studio/elementactions.h"
#include "studio/mainform.h"
#include "uikit/possaver.h"

namespace qx {

// The one search window: set by the constructor, reset by the destructor, and tested by
// ShowElementSearch before it creates another.
TElementSearchForm* ElementSearchForm = nullptr;

namespace {

// Elements of this kind have their xmlvalue and streamvalue read as a rich document instead of
// being compared as plain property text.
constexpr int kRichTextKind = 21;
// Row data: the hit, its element (none for a page hit) and its page.
constexpr int kNodeRole = Qt::UserRole;
// Null for a page hit, so code that needs an element must fall back to the node itself, as Locate
// does.
constexpr int kElementRole = Qt::UserRole + 1;
// Compared as a plain address in PageGone, which finds the rows to drop without touching the page.
constexpr int kPageRole = Qt::UserRole + 2;

// Plain values break words at white space only: a whole-word search for "total" misses "total,"
// here, while IsRichDelimiter would accept the comma.
bool IsWordBreak(QChar c) {
  return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

// The rich-text engine's word delimiters.
bool IsRichDelimiter(QChar c) {
  static const QString delimiters = QStringLiteral(" \t\r\n.;,:(){}\"/\\<>!?[]+-=*&^%$#@~`'|");
  return delimiters.contains(c);
}

// Finds an occurrence with a break or the text's edge on both sides. For "cat" in "concat cat" the
// first find is at 3, preceded by "n", so the search resumes at 6 and succeeds at 7, where the
// text ends. The search text must not be empty, or the position would not advance; both public
// match functions turn an empty one away beforehand.
bool FindWord(const QString& text, const QString& search, bool (*isBreak)(QChar)) {
  qsizetype from = 0;
  while (true) {
    const qsizetype at = text.indexOf(search, from);
    if (at < 0) return false;
    const qsizetype end = at + search.size();
    const bool before = at == 0 || isBreak(text[at - 1]);
    const bool after = end >= text.size() || isBreak(text[end]);
    if (before && after) return true;
    from = end;
  }
}

// A text made up of the given characters alone yields an empty string. Once the first search has
// succeeded the last one must succeed too, so the length cannot wrap.
std::string StripEnds(const std::string& text, const char* chars) {
  const size_t first = text.find_first_not_of(chars);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(chars) - first + 1);
}

// For a case-insensitive search the caller passes the search text already in upper case, because
// only the document's text is raised here. Text items are tested one by one, so words split over
// two items do not match together. Tables are searched cell by cell through recursion, which
// covers nested tables as well.
bool DocumentMatches(const TRichDocument& document, const QString& search, bool wholeWords, bool caseSensitive) {
  for (const auto& item : document) {
    if (item->IsText()) {
      QString text = ToQString(static_cast<const TRichTextItem&>(*item).Text);
      if (!caseSensitive) text = text.toUpper();
      if (wholeWords ? FindWord(text, search, IsRichDelimiter) : text.contains(search)) return true;
    } else if (const auto* table = dynamic_cast<const TRichTableItem*>(item.get())) {
      for (const auto& row : table->Rows)
        for (const auto& cell : row)
          if (cell && DocumentMatches(cell->Document, search, wholeWords, caseSensitive)) return true;
    }
  }
  return false;
}

// Splits at anything but letters and digits and lowers the case: "Req;HID=1" gives "req", "hid"
// and "1".
std::vector<std::string> RuleWords(const std::string& rules) {
  std::vector<std::string> words;
  std::string word;
  // The added comma ends the last word, which would otherwise never be pushed.
  for (char c : rules + ",") {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  return words;
}

// Compares complete words, so a rule word such as "hide" or "history" does not hide a property.
bool HasHiddenWord(const std::string& rules) {
  for (const std::string& w : RuleWords(rules))
    if (w == "hi" || w == "hid" || w == "hidden") return true;
  return false;
}

bool SameNoCase(const std::string& a, const char* b) {
  return QString::compare(ToQString(a), QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// Clears Gone when the node is released while it is being walked.
class TAliveGuard {
public:
  // The node must not be null. The notifier's callback holds this object's address, which is why
  // the guard can be neither copied nor assigned.
  explicit TAliveGuard(TOMNode* node) : node_(node) {
    notifier_.OnRelease = [this](TOMNode*) { gone_ = true; };
    node_->AddNotifier(&notifier_);
  }
  // A released node must not be touched again, so the notifier is removed only while the node
  // still exists.
  ~TAliveGuard() {
    if (!gone_) node_->RemoveNotifier(&notifier_);
  }
  TAliveGuard(const TAliveGuard&) = delete;
  TAliveGuard& operator=(const TAliveGuard&) = delete;
  // The order matters: the node is asked only when it has not been released. A node whose
  // destruction has begun already counts as gone.
  bool Alive() const { return !gone_ && !node_->IsDestroying(); }

private:
  TOMNode* node_;
  bool gone_ = false;
  TOMNodeNotifier notifier_;
};

// Walks one page depth first and reports matches through add_. It keeps references to the options
// and the callback, so both must outlive it; SearchPage holds it on the stack for a single walk.
class TWalker {
public:
  TWalker(const TElementSearchOptions& options, const std::function<void(TOMNode*)>& add) : o_(options), add_(add) {}

  // The form's callback processes pending events, so after this call nodes may have been freed or
  // lists changed. That is why the walk asks its guard again after calling it. Without a callback
  // the walk runs to its end.
  bool keepGoing() const { return !o_.KeepGoing || o_.KeepGoing(); }

  // The kind filter decides only what is reported, not where the walk goes: a search for one kind
  // still descends through parents of other kinds.
  void names(TBaseElement* node) {
    if (!node || o_.Text.empty() || node->IsDestroying()) return;
    TAliveGuard guard(node);
    if (!keepGoing() || !guard.Alive()) return;
    if ((o_.Kind == 0 || node->GetElementType() == o_.Kind) &&
        SearchTextMatches(node->GetName(), o_.Text, o_.WholeWords, o_.CaseSensitive))
      add_(node);
    if (!keepGoing() || !guard.Alive()) return;
    // The guard is asked before the children are read, and the count is taken anew each round,
    // since handling the previous child may have freed this node or changed its list.
    for (int i = 0; guard.Alive() && i < node->Children().Count(); ++i) {
      names(node->Children().GetElement(i));
      if (!keepGoing()) return;
    }
  }

  // Looks at the element's own properties first, then at its children. As with names, an element
  // of the wrong kind has its properties skipped but its children visited.
  void values(TBaseElement* element) {
    if (!element || element->IsDestroying()) return;
    TAliveGuard guard(element);
    if (!keepGoing() || !guard.Alive()) return;
    if (o_.Kind == 0 || element->GetElementType() == o_.Kind) {
      // The document may be stored under two properties. This flag has it parsed once and the
      // element, not the property, reported at most once for it.
      bool richDone = false;
      TOMPropList& properties = element->SubProperties();
      for (int i = 0; guard.Alive() && i < properties.Count(); ++i) {
        // Events first: what they free is not looked at afterwards.
        if (!keepGoing() || !guard.Alive() || i >= properties.Count()) break;
        TProperty* property = properties.GetItem(i);
        if (!property || property->IsDestroying()) break;
        // Entries of element kind are not properties to compare; elements are reached through
        // Children() in the loop below.
        if (IsElementKind(property->GetKind())) continue;
        const std::string name = property->GetName();
        // With an empty search text the two document properties take the ordinary route through
        // valueOf, which can report them as empty values.
        if (element->GetElementType() == kRichTextKind && !o_.Text.empty() &&
            (SameNoCase(name, "streamvalue") || SameNoCase(name, "xmlvalue"))) {
          if (!richDone && RichTextElementMatches(element, o_.Text, o_.WholeWords, o_.CaseSensitive)) add_(element);
          richDone = true;
          continue;
        }
        valueOf(property);
      }
    }
    for (int i = 0; guard.Alive() && i < element->Children().Count(); ++i) {
      if (!keepGoing() || !guard.Alive()) return;
      values(element->Children().GetElement(i));
    }
  }

private:
  // Reports the property and then its sub-properties. A hidden property ends the descent, so
  // nothing below it is searched even if it is not hidden itself.
  void valueOf(TProperty* property) {
    if (IsHiddenFromSearch(property)) return;
    TAliveGuard guard(property);
    if (!keepGoing() || !guard.Alive()) return;
    const std::string value = property->GetValue();
    // An empty search text finds empty values. SearchTextMatches refuses an empty search text, so
    // the first half of the condition is the only way to such a hit.
    if ((o_.Text.empty() && value.empty()) || SearchTextMatches(value, o_.Text, o_.WholeWords, o_.CaseSensitive))
      add_(property);
    TOMPropList& subs = property->SubProperties();
    for (int i = 0; guard.Alive() && i < subs.Count(); ++i) {
      TProperty* sub = subs.GetItem(i);
      if (!sub || sub->IsDestroying()) break;
      if (!IsElementKind(sub->GetKind())) valueOf(sub);
    }
  }

  const TElementSearchOptions& o_;
  const std::function<void(TOMNode*)>& add_;
};

// Gives the element a hit belongs to: the node itself, or the owning element of a property. Other
// nodes give null.
TBaseElement* HitElement(TOMNode* node) {
  if (!node) return nullptr;
  if (IsElementKind(node->GetKind())) return AsElement(node);
  auto* property = dynamic_cast<TProperty*>(node);
  return property ? AsElement(property->GetOwnerElement()) : nullptr;
}

}  // namespace

// --- matching --------------------------------------------------------------------------------------

bool SearchTextMatches(const std::string& text, const std::string& search, bool wholeWords, bool caseSensitive) {
  // An empty side never matches; the search for empty values is settled by TWalker before it gets
  // here.
  if (search.empty() || text.empty()) return false;
  // Identical texts match under every option, including whole words, before any conversion is
  // done.
  if (text == search) return true;
  if (text.size() < search.size()) return false;
  QString t = ToQString(text), s = ToQString(search);
  if (!caseSensitive) {
    t = t.toCaseFolded();
    s = s.toCaseFolded();
  }
  // Without whole words "order" is found in "OrderId" when case is ignored; with whole words it is
  // not, because the "i" that follows is no break.
  return wholeWords ? FindWord(t, s, IsWordBreak) : t.contains(s);
}

// Tries the XML form first and falls back to the stream form when the XML is empty or cannot be
// read. If neither can be loaded, the element does not match.
bool RichTextElementMatches(const TProperty* element, const std::string& search, bool wholeWords, bool caseSensitive) {
  if (!element || search.empty()) return false;
  TRichData data;
  bool loaded = false;
  std::string xml = StripEnds(element->SubProperties().GetValue("xmlvalue"), "\r\n ");
  // The opening mark has 9 characters and the closing one 3, so 12 are taken off in all: a wrapped
  // text of 20 characters keeps the 8 from position 9 on. Anything shorter than 12 becomes empty
  // and leaves the decision to the stream value.
  if (xml.size() >= 9 && QString::fromStdString(xml.substr(0, 9)).toUpper() == "<![CDATA[") {
    xml = xml.size() >= 12 ? xml.substr(9, xml.size() - 12) : std::string();
    xml = xml.substr(0, xml.find_last_not_of(" \t\r\n") == std::string::npos ? 0 : xml.find_last_not_of(" \t\r\n") + 1);
  }
  if (!xml.empty()) loaded = ReadRichXml(xml, data);
  if (!loaded) {
    const std::string stream = element->SubProperties().GetValue("streamvalue");
    if (stream.empty() || !ReadRichStreamValue(stream, data)) return false;
  }
  QString s = ToQString(search);
  // Upper case, not case folding, because DocumentMatches raises the document's text the same way;
  // the two sides must agree.
  if (!caseSensitive) s = s.toUpper();
  return DocumentMatches(data.Document, s, wholeWords, caseSensitive);
}

// Decides from the definition's attributes and the property's own rules. A null property counts as
// hidden, so callers need no test of their own.
bool IsHiddenFromSearch(const TProperty* property) {
  if (!property) return true;
  const TOMDef* def = property->GetDefinition();
  if (def) {
    for (const std::string& item : SplitAndTrim(def->GetAttribute("hin"), ','))
      if (SameNoCase(item, "a")) return true;
  }
  // A property's own rules replace those of its definition and are not added to them: if its own
  // rules lack a hidden word, it is searched although the definition's rules would hide it.
  if (const TAttribute* own = property->Attributes().Find("rules")) {
    if (HasHiddenWord(own->GetValue())) return true;
  } else if (def && HasHiddenWord(def->GetAttribute("rules"))) {
    return true;
  }
  // A property made from a template definition is hidden as long as it bears the definition's
  // name; under another name it is searched.
  return def && SameNoCase(def->GetAttribute("istemplate"), "true") && property->GetName() == def->GetName();
}

// Builds the text from the node upward, putting each owner in front: a property Color inside Style
// of Button1 on Page1 gives "Page1 : Button1 : Style.Color". AddHit uses the result to recognise
// duplicates, so a change of format also changes which hits are merged.
std::string FoundDisplayPath(const TOMNode* node) {
  if (!node) return {};
  const int kind = node->GetKind();
  if (kind == okPage || kind == okSite) return node->GetName() + " (Page)";
  std::string path;
  if (IsElementKind(kind)) {
    path = node->GetName();
  } else if (const auto* property = dynamic_cast<const TProperty*>(node)) {
    path = property->GetCaption();
  } else {
    path = node->GetName();
  }
  for (const TOMNode* owner = node->GetOwner(); owner; owner = owner->GetOwner()) {
    const int k = owner->GetKind();
    if (IsElementKind(k)) {
      path = owner->GetName() + " : " + path;
      // The path starts at the page, site or project; owners above it are left out.
      if (k == okPage || k == okSite || k == okProject) break;
    } else if (const auto* property = dynamic_cast<const TProperty*>(owner)) {
      path = property->GetCaption() + "." + path;
    }
  }
  return path;
}

// Searches names only when there is a text to look for; otherwise it walks the values, where an
// empty text has a meaning. A node that is not an element, or is being destroyed, yields nothing.
void SearchPage(TOMNode* page, const TElementSearchOptions& options, const std::function<void(TOMNode*)>& add) {
  TBaseElement* root = AsElement(page);
  if (!root || root->IsDestroying()) return;
  TWalker walker(options, add);
  if (options.Names && !options.Text.empty())
    walker.names(root);
  else
    walker.values(root);
}

// --- the found-list bookkeeping ------------------------------------------------------------------

TEFoundEntry::TEFoundEntry(TEFoundElements* owner, TOMNode* node, bool page) : owner_(owner), node_(node), page_(page) {
  // The node is forgotten before anyone is told, so the destructor will not try to remove its
  // notifier from a node that is going away. Nothing is reported while this entry or the whole
  // list is being taken down.
  notifier_.OnRelease = [this](TOMNode* gone) {
    node_ = nullptr;
    if (destroying_ || !owner_ || owner_->Clearing()) return;
    if (page_) {
      if (owner_->OnPageGone) owner_->OnPageGone(gone);
    } else if (owner_->OnElementGone) {
      owner_->OnElementGone(gone);
    }
  };
  if (node_) node_->AddNotifier(&notifier_);
}

// The flag goes up first so that a release arriving during the destruction is not passed on to the
// owner.
TEFoundEntry::~TEFoundEntry() {
  destroying_ = true;
  if (node_) node_->RemoveNotifier(&notifier_);
}

TEFoundElements::~TEFoundElements() {
  Clear();
}

// Keeps one entry, and so one notifier, per node however many hits it has. Either argument may be
// null; a page hit brings no element.
void TEFoundElements::Register(TOMNode* element, TOMNode* page) {
  if (element &&
      std::none_of(elements_.begin(), elements_.end(), [element](const auto& e) { return e->Node() == element; }))
    elements_.push_back(std::make_unique<TEFoundElement>(this, element));
  if (page && !HasPage(page)) pages_.push_back(std::make_unique<TEFoundPage>(this, page));
}

bool TEFoundElements::HasPage(const TOMNode* page) const {
  return std::any_of(pages_.begin(), pages_.end(), [page](const auto& p) { return p->Node() == page; });
}

void TEFoundElements::RemovePage(const TOMNode* page) {
  // Erasing the entry destroys it, which also takes its notifier off a page that still exists.
  std::erase_if(pages_, [page](const auto& p) { return p->Node() == page; });
}

// The flag is up while the entries are destroyed, so they do not call back into the window about
// rows it is clearing itself.
void TEFoundElements::Clear() {
  clearing_ = true;
  elements_.clear();
  pages_.clear();
  clearing_ = false;
}

// --- the window ------------------------------------------------------------------------------------

TElementSearchForm::TElementSearchForm(QWidget* parent)
    : TUnscaledForm(parent), foundElements_(std::make_unique<TEFoundElements>()) {
  ElementSearchForm = this;
  setObjectName("ElementSearchForm");
  // F1 finds the window by this name among the help's bookmarks.
  setProperty("HelpContext", 1);
  setWindowTitle("Search element...");
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setSizeGripEnabled(true);
  setMinimumSize(448, 294);
  resize(448, 340);

  auto* label1 = new QLabel("&Search for:", this);
  searchEdit_ = new QLineEdit(this);
  searchEdit_->setObjectName("SearchEdit");
  label1->setBuddy(searchEdit_);
  const auto button = [this](const char* name, const char* hint, QStyle::StandardPixmap icon) {
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setIcon(style()->standardIcon(icon));
    b->setAutoRaise(true);
    // The buttons start disabled; updateSearchButton, updateLocateButton and the result handling
    // turn them on.
    b->setEnabled(false);
    return b;
  };
  searchButton_ = button("SearchButton", "Start search...", QStyle::SP_FileDialogContentsView);
  clearButton_ = button("ClearSearchButton", "Clear search result", QStyle::SP_DialogResetButton);
  locateButton_ = button("LocateButton", "Locate selected elements", QStyle::SP_ArrowRight);

  auto* label2 = new QLabel("&Found elements:", this);
  found_ = new QTreeWidget(this);
  found_->setObjectName("FoundElementsTreeList");
  found_->setColumnCount(2);
  found_->setColumnHidden(1, true);
  found_->setHeaderHidden(true);
  found_->setRootIsDecorated(false);
  found_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  found_->setUniformRowHeights(true);
  label2->setBuddy(found_);

  namesRadio_ = new QRadioButton("&Names", this);
  namesRadio_->setObjectName("NamesRadioButton");
  valuesRadio_ = new QRadioButton("&Values", this);
  valuesRadio_->setObjectName("ValuesRadioButton");
  valuesRadio_->setChecked(true);
  caseBox_ = new QCheckBox("&Case sensitive", this);
  caseBox_->setObjectName("CaseCheckBox");
  wholeBox_ = new QCheckBox("&Whole words only", this);
  wholeBox_->setObjectName("WholeWordsCheckBox");
  auto* label5 = new QLabel("Element &type:", this);
  typeCombo_ = new QComboBox(this);
  typeCombo_->setObjectName("TypeComboBox");
  label5->setBuddy(typeCombo_);
  activeRadio_ = new QRadioButton("&Active page", this);
  activeRadio_->setObjectName("ActivePageRadioButton");
  openedRadio_ = new QRadioButton("All &opened pages", this);
  openedRadio_->setObjectName("OpenedPagesRadioButton");
  openedRadio_->setChecked(true);

  // The kinds that may be searched for, by display name.
  std::map<QString, int> kinds;
  // The map sorts the kinds by display name, and of two rows with the same name only the first is
  // kept.
  for (int row = 1; row <= 24; ++row)
    if (const TElementMapRow* r = ElementMapRow(row); r && r->Search) kinds.emplace(r->DisplayName, r->Kind);
  // The data value 0 stands for any kind, which is what TWalker tests for.
  typeCombo_->addItem("<All element types>", 0);
  for (const auto& [name, kind] : kinds) typeCombo_->addItem(name, kind);

  auto* top = new QHBoxLayout;
  top->addWidget(searchEdit_, 1);
  top->addWidget(searchButton_);
  top->addWidget(clearButton_);
  top->addWidget(locateButton_);

  auto* searchIn = new QVBoxLayout;
  searchIn->addWidget(new QLabel("Search in:", this));
  searchIn->addWidget(namesRadio_);
  searchIn->addWidget(valuesRadio_);
  // Radio buttons under one parent exclude each other. Each pair therefore gets a widget of its
  // own, to which setLayout moves the buttons; otherwise choosing a page range would clear the
  // choice between names and values.
  auto* searchInBox = new QWidget(this);
  searchInBox->setLayout(searchIn);
  auto* options = new QVBoxLayout;
  options->addWidget(new QLabel("Options:", this));
  options->addWidget(caseBox_);
  options->addWidget(wholeBox_);
  auto* pages = new QVBoxLayout;
  pages->addWidget(activeRadio_);
  pages->addWidget(openedRadio_);
  auto* pagesBox = new QWidget(this);
  pagesBox->setLayout(pages);

  auto* side = new QVBoxLayout;
  side->addWidget(searchInBox);
  side->addLayout(options);
  side->addWidget(label5);
  side->addWidget(typeCombo_);
  side->addWidget(pagesBox);
  side->addStretch(1);

  auto* grid = new QGridLayout(this);
  grid->addWidget(label1, 0, 0, 1, 2);
  grid->addLayout(top, 1, 0, 1, 2);
  grid->addWidget(label2, 2, 0);
  grid->addWidget(found_, 3, 0);
  grid->addLayout(side, 3, 1);
  grid->setColumnStretch(0, 1);
  grid->setRowStretch(3, 1);

  connect(searchEdit_, &QLineEdit::textChanged, this, [this] {
    // Typing stops a running search.
    running_ = false;
    updateSearchButton();
  });
  searchEdit_->installEventFilter(this);
  // The clicked signal comes from the user and not from setChecked, so Reset has to update the
  // search button itself.
  for (QRadioButton* r : {namesRadio_, valuesRadio_, activeRadio_, openedRadio_})
    connect(r, &QRadioButton::clicked, this, [this] {
      updateSearchButton();
      searchEdit_->setFocus();
    });
  connect(searchButton_, &QToolButton::clicked, this, &TElementSearchForm::Search);
  connect(clearButton_, &QToolButton::clicked, this, &TElementSearchForm::ClearResults);
  connect(locateButton_, &QToolButton::clicked, this, &TElementSearchForm::Locate);
  connect(found_, &QTreeWidget::itemDoubleClicked, this, [this] { Locate(); });
  connect(found_, &QTreeWidget::itemSelectionChanged, this, &TElementSearchForm::updateLocateButton);
  connect(found_, &QTreeWidget::currentItemChanged, this, &TElementSearchForm::updateLocateButton);

  foundElements_->OnElementGone = [this](TOMNode* element) { ElementGone(element); };
  // Serves both extraction and deletion in the model. Nodes that are not elements are ignored
  // here.
  const auto taken = [this](TOMNode*, TOMNode* node, TOMNodeList*) {
    if (node && IsElementKind(node->GetKind())) ElementTaken(node);
  };
  modelLink_.OnNodeExtracted = taken;
  modelLink_.OnNodeDeleted = taken;
  RegisterNotifyLink(&modelLink_);
  foundElements_->OnPageGone = [this](TOMNode* page) { PageGone(page); };

  posSaver_ = new TEPosSaver(this);
  // One handler sets the ini file and section for both loading and saving. If the section is
  // missing, centreOnShow_ is raised and showEvent centres the window the first time.
  posSaver_->OnLoad = [this](TEPosSaver*) {
    posSaver_->SetIniName(GetPositionsIniPath());
    posSaver_->SetIniSection("ElementSearch");
  };
  posSaver_->OnSave = posSaver_->OnLoad;
  posSaver_->OnSectionNotFound = [this](TEPosSaver*) { centreOnShow_ = true; };
  Loaded();
  posSaver_->Loaded();
  updateSearchButton();
}

TElementSearchForm::~TElementSearchForm() {
  running_ = false;
  // The rows go before the bookkeeping, which lets go of its nodes quietly.
  found_->clear();
  foundElements_->Clear();
  // Only the registered window resets the pointer, so destroying another instance would leave it
  // intact.
  if (ElementSearchForm == this) ElementSearchForm = nullptr;
}

// The node is stored as an integer address. A null row gives null, which lets Locate pass on
// currentItem() without a test.
TOMNode* TElementSearchForm::RowNode(const QTreeWidgetItem* row) {
  return row ? reinterpret_cast<TOMNode*>(row->data(0, kNodeRole).value<quintptr>()) : nullptr;
}

// Puts back the text, the options and the kind, but leaves the choice between the active page and
// the opened pages as the user had it.
void TElementSearchForm::Reset() {
  ClearResults();
  searchEdit_->clear();
  valuesRadio_->setChecked(true);
  caseBox_->setChecked(false);
  wholeBox_->setChecked(false);
  typeCombo_->setCurrentIndex(0);
  updateSearchButton();
}

void TElementSearchForm::updateSearchButton() {
  // A value search may start without a text because it then looks for empty values; a name search
  // needs one.
  searchButton_->setEnabled(valuesRadio_->isChecked() || !searchEdit_->text().isEmpty());
}

void TElementSearchForm::updateLocateButton() {
  locateButton_->setEnabled(found_->topLevelItemCount() > 0 &&
                            (found_->currentItem() || found_->selectedItems().size() > 1));
}

// Runs the search to its end before returning, yet can be entered again from the events processed
// meanwhile; that second call only clears running_. Clicking the button or pressing Enter during a
// search thus stops it.
void TElementSearchForm::Search() {
  if (running_) {
    // A second click stops the search at its next check.
    running_ = false;
    return;
  }
  running_ = true;
  if (openedRadio_->isChecked()) {
    ClearResults();
    std::vector<TPageForm*> windows;
    if (PageWindows) {
      windows = PageWindows();
    } else if (QMdiArea* area = PageWindowArea()) {
      for (QMdiSubWindow* sub : area->subWindowList())
        if (auto* window = qobject_cast<TPageForm*>(sub->widget())) windows.push_back(window);
    }
    // A window may close while a page is being searched. Its QPointer then turns null and the loop
    // passes over it. The windows are taken from the last to the first.
    std::vector<QPointer<TPageForm>> alive(windows.begin(), windows.end());
    for (auto it = alive.rbegin(); it != alive.rend() && running_; ++it)
      if (*it && !(*it)->IsDestroying() && (*it)->PageModel() && !(*it)->PageModel()->IsDestroying())
        searchPage((*it)->PageModel());
  } else if (TPageForm* window = GetActivePageForm()) {
    // The old results are cleared only when there is an active page window; without one they stay.
    ClearResults();
    if (window->PageModel()) searchPage(window->PageModel());
  }
  running_ = false;
}

// Accepts only a page that has finished loading. The options are read once here, so changing a box
// during the walk has no effect on the current page.
void TElementSearchForm::searchPage(TOMNode* page) {
  auto* element = AsElement(page);
  if (!element || element->IsDestroying() || !dynamic_cast<TEPage*>(element) ||
      !dynamic_cast<TEPage*>(element)->IsLoaded())
    return;
  TElementSearchOptions options;
  options.Text = FromQString(searchEdit_->text());
  options.Names = namesRadio_->isChecked();
  options.WholeWords = wholeBox_->isChecked();
  options.CaseSensitive = caseBox_->isChecked();
  options.Kind = typeCombo_->currentData().toInt();
  QPointer<TElementSearchForm> self(this);
  // Called before the walker's steps. Processing events keeps the window responsive and lets
  // typing, a second click or closing the window clear running_, which the next line then reports.
  options.KeepGoing = [self] {
    QApplication::processEvents();
    return self && self->running_;
  };
  SearchPage(page, options, [self](TOMNode* hit) {
    if (self) self->AddHit(hit);
  });
  // If the window was destroyed during the walk, its members must not be used any more.
  if (!self) return;
  clearButton_->setEnabled(found_->topLevelItemCount() > 0);
  updateLocateButton();
}

// The displayed path identifies a row, so a hit whose path is already listed is dropped, even if
// it is another node.
void TElementSearchForm::AddHit(TOMNode* node) {
  const QString path = ToQString(FoundDisplayPath(node));
  for (int i = 0; i < found_->topLevelItemCount(); ++i)
    if (found_->topLevelItem(i)->text(0) == path) return;
  const bool pageHit = node->GetKind() == okPage || node->GetKind() == okSite;
  TBaseElement* element = pageHit ? nullptr : HitElement(node);
  TOMNode* page = pageHit ? node : (element ? element->GetPage() : nullptr);
  auto* row = new QTreeWidgetItem(found_);
  row->setText(0, path);
  row->setText(1, QString::number(reinterpret_cast<quintptr>(page)));
  row->setData(0, kNodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(node)));
  row->setData(0, kElementRole, QVariant::fromValue(reinterpret_cast<quintptr>(element)));
  row->setData(0, kPageRole, QVariant::fromValue(reinterpret_cast<quintptr>(page)));
  foundElements_->Register(element, page);
  watchWindowOf(page);
}

// Closing a page window takes its rows away; the page itself stays.
void TElementSearchForm::watchWindowOf(TOMNode* page) {
  // The first hit in a page window connects its signals, and the mark left on the window keeps
  // later hits from connecting them again. The page pointer caught in the handlers serves only as
  // a key for PageGone.
  auto* window = qobject_cast<TPageForm*>(FindPageFormOfNode(dynamic_cast<TEPage*>(page)));
  if (!window || window->property("qxSearchWatched").toBool()) return;
  window->setProperty("qxSearchWatched", true);
  QPointer<TElementSearchForm> self(this);
  connect(window, &QObject::destroyed, this, [self, page] {
    if (self) self->PageGone(page);
  });
  connect(window, &TPageForm::PageWindowDestroyed, this, [self, page] {
    if (self) self->PageGone(page);
  });
}

// Goes from the last row to the first, so removing one does not shift those still to be tested. A
// row taken out of the tree belongs to the caller, hence the delete.
void TElementSearchForm::removeRows(const std::function<bool(const QTreeWidgetItem*)>& which) {
  for (int i = found_->topLevelItemCount() - 1; i >= 0; --i)
    if (which(found_->topLevelItem(i))) delete found_->takeTopLevelItem(i);
  clearButton_->setEnabled(found_->topLevelItemCount() > 0);
  updateLocateButton();
}

// Uses the element's address only for comparison, since the element may be on its way out. Testing
// both roles also removes the rows of its properties, whose element role holds the same address.
void TElementSearchForm::ElementGone(TOMNode* element) {
  const QVariant key = QVariant::fromValue(reinterpret_cast<quintptr>(element));
  removeRows([&key](const QTreeWidgetItem* row) {
    return row->data(0, kNodeRole) == key || row->data(0, kElementRole) == key;
  });
}

// The rows of the element and of everything below it; the row elements are
// alive (a freed element has lost its rows already).
void TElementSearchForm::ElementTaken(TOMNode* element) {
  if (found_->topLevelItemCount() == 0) return;
  // Climbs from the row's element through its owners: taking out Panel1 removes the row of a
  // Button1 inside it and of any property of that button.
  removeRows([element](const QTreeWidgetItem* row) {
    auto* own = reinterpret_cast<TOMNode*>(row->data(0, kElementRole).value<quintptr>());
    if (RowNode(row) == element) return true;
    for (const TOMNode* n = own; n; n = n->GetOwner())
      if (n == element) return true;
    return false;
  });
}

void TElementSearchForm::PageGone(TOMNode* page) {
  // Closing a window can report the same page twice, through two signals. The first call
  // unregisters the page, so the second stops here.
  if (found_->topLevelItemCount() == 0 || !foundElements_->HasPage(page)) return;
  // The running search is stopped too, so it does not go on adding rows for a page that has just
  // gone.
  running_ = false;
  foundElements_->RemovePage(page);
  const QVariant key = QVariant::fromValue(reinterpret_cast<quintptr>(page));
  removeRows([&key](const QTreeWidgetItem* row) { return row->data(0, kPageRole) == key; });
}

void TElementSearchForm::ClearResults() {
  found_->clear();
  foundElements_->Clear();
  clearButton_->setEnabled(false);
  locateButton_->setEnabled(false);
}

// With selected rows it gathers their controls per page window and selects them there; with none
// it falls back to the current row. Rows without a control or page window are skipped, and only
// windows in design mode have their selection changed.
void TElementSearchForm::Locate() {
  const QList<QTreeWidgetItem*> selected = found_->selectedItems();
  const auto rowElement = [](const QTreeWidgetItem* row) -> TBaseElement* {
    TOMNode* node = RowNode(row);
    if (!node) return nullptr;
    // A page hit has no stored element, so the page itself is taken as the element.
    if (node->GetKind() == okPage || node->GetKind() == okSite) return AsElement(node);
    return reinterpret_cast<TBaseElement*>(row->data(0, kElementRole).value<quintptr>());
  };
  const auto windowOf = [](TBaseElement* element) -> TPageForm* {
    if (!element) return nullptr;
    auto* page = dynamic_cast<TEPage*>(element->IsPage() ? element : element->GetPage());
    return qobject_cast<TPageForm*>(FindPageFormOfNode(page));
  };
  // Inside the MDI area the frame window has to be restored and activated; a page window standing
  // alone is only restored when minimized.
  const auto bringForward = [](TPageForm* window) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
      if (sub->isMinimized()) sub->showNormal();
      if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
    } else if (window->isMinimized()) {
      window->showNormal();
    }
  };
  if (!selected.isEmpty()) {
    std::vector<TPageSelector> selectors;
    TProperty* lastProperty = nullptr;
    TBaseElement* lastElement = nullptr;
    for (const QTreeWidgetItem* row : selected) {
      TBaseElement* element = rowElement(row);
      QWidget* control = element ? ElementControlWidget(element) : nullptr;
      TPageForm* window = windowOf(element);
      if (!control || !window) continue;
      // Keeps one entry per window and each control once, because hits on several properties of an
      // element lead to the same control.
      auto it = std::find_if(selectors.begin(), selectors.end(),
                             [window](const TPageSelector& s) { return s.Window == window; });
      if (it == selectors.end()) it = selectors.insert(selectors.end(), TPageSelector{window, {}});
      if (std::find(it->Controls.begin(), it->Controls.end(), control) == it->Controls.end())
        it->Controls.push_back(control);
      TOMNode* node = RowNode(row);
      // The last usable row wins. If it is an element hit the property becomes null and the
      // inspector is left alone.
      lastProperty = IsElementKind(node->GetKind()) ? nullptr : dynamic_cast<TProperty*>(node);
      lastElement = element;
    }
    for (TPageSelector& s : selectors) {
      if (!s.Window || s.Window->IsDestroying() || !s.Window->IsDesignMode()) continue;
      if (TFormDesigner* designer = s.Window->PageDesigner()) {
        // The old selection goes first. The page's own control is not added, so a page hit alone
        // leaves nothing selected.
        designer->ClearSelection();
        for (QWidget* control : s.Controls)
          if (control != s.Window->Page()) designer->AddToSelection(control);
      }
      if (auto* sub = qobject_cast<QMdiSubWindow*>(s.Window->parentWidget()); sub && sub->isMinimized())
        sub->showNormal();
      if (lastProperty && lastElement) {
        InspectorServices().InspectNode(lastElement);
        InspectorServices().FocusPropertyRow(lastProperty);
      }
    }
    // Of several windows, the one of the first usable row comes to the front.
    if (!selectors.empty() && selectors.front().Window) bringForward(selectors.front().Window);
    return;
  }
  QTreeWidgetItem* focused = found_->currentItem();
  TBaseElement* element = rowElement(focused);
  QWidget* control = element ? ElementControlWidget(element) : nullptr;
  TPageForm* window = windowOf(element);
  if (!control || !window || window->IsDestroying() || !window->IsDesignMode()) return;
  if (TFormDesigner* designer = window->PageDesigner()) {
    designer->ClearSelection();
    if (control != window->Page()) designer->Select(control);
  }
  bringForward(window);
}

void TElementSearchForm::showEvent(QShowEvent* event) {
  TUnscaledForm::showEvent(event);
  if (centreOnShow_) {
    centreOnShow_ = false;
    if (QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
  }
  // Kept on the screen.
  if (QScreen* screen = this->screen()) {
    // Pulls back a saved position beyond the right or bottom edge. On a 1920 by 1080 screen,
    // (1900, 1060) exceeds the limits 1870 and 1050 and becomes (1820, 980).
    const QSize size = screen->size();
    QPoint at = pos();
    if (at.y() > size.height() - 30) at.setY(size.height() - 100);
    if (at.x() > size.width() - 50) at.setX(size.width() - 100);
    move(at);
  }
  searchEdit_->setFocus();
  // With the old text selected, typing replaces it at once.
  searchEdit_->selectAll();
}

// Stops a running search and drops the rows with their notifiers, so a closed window no longer
// follows any nodes.
void TElementSearchForm::closeEvent(QCloseEvent* event) {
  running_ = false;
  ClearResults();
  TUnscaledForm::closeEvent(event);
}

void TElementSearchForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  TUnscaledForm::keyPressEvent(event);
}

bool TElementSearchForm::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses in the search box are looked at; other events go on to the base class.
  if (watched == searchEdit_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // The Enter is swallowed; it starts the search when Search may run.
      if (searchButton_->isEnabled()) Search();
      return true;
    }
  }
  return TUnscaledForm::eventFilter(watched, event);
}

// --- the main window's part ------------------------------------------------------------------------

void ShowElementSearch(TMainForm& form) {
  TProjectHandler* controller = form.Controller();
  TPageForm* window = nullptr;
  bool design = false;
  std::string lastSearch;
  // With a controller, its find context decides; without one, the active page window does. Either
  // way nothing opens unless the page is in design mode.
  if (controller) {
    if (!controller->GetFindContext(window, design, lastSearch) || !design) return;
  } else if (window = GetActivePageForm(); !window || !window->IsDesignMode()) {
    return;
  }
  if (!ElementSearchForm) new TElementSearchForm(&form);
  // A window already on screen keeps its text and results and is only brought forward; a hidden
  // one starts afresh.
  if (!ElementSearchForm->isVisible()) ElementSearchForm->Reset();
  ElementSearchForm->show();
  ElementSearchForm->raise();
  ElementSearchForm->activateWindow();
}

void InstallElementSearch(TMainForm& form) {
  TMainForm* f = &form;
  // The handler keeps a pointer to the main window, so that window must outlive the command.
  form.Commands().Actions().SetHandler("actEditSearch1", [f] { ShowElementSearch(*f); });
  // The commands that waited for this window and the library saves follow their rules now.
  if (TElementActions* actions = ElementActionsOf(form)) {
    // The earlier predicate is copied before it is replaced. Calling the member from inside the
    // new one would make it call itself.
    auto before = actions->OperationAvailable;
    actions->OperationAvailable = [before](const char* command) {
      static const std::set<std::string> ready = {"actEditSearch1", "actElementAddToLibrary",
                                                  "actElementAddToProjectLibrary", "actElementSaveToLibrary",
                                                  "actEditSysinfoFile"};
      // The names listed are available at once; for others the earlier predicate decides, and if
      // there was none the answer is no.
      return ready.count(command) > 0 || (before && before(command));
    };
  }
}

}  // namespace qx
