/*
 * Runs the "Edit Href" dialog, where a link is typed, picked from a tree of the project's sites,
 * folders, pages and files, or made by the browse, parameters and e-mail dialogs. The link edit is
 * where these routes meet: choosing a tree node replaces the path in it and keeps a query already
 * there, and also a bookmark unless the node brings its own. A caller binds project and element,
 * sets the values, runs the dialog and reads the result. FormClose takes over the edited text and
 * then unbinds both, so they must be bound again before the next showing. Which nodes were
 * expanded is remembered by caption and outlives each rebuilding of the tree.
 */
#include "inspector/linkeditor.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "controller/controllerlists.h"
#include "elements/htmltables.h"
#include "foundation/eventlog.h"
#include "foundation/gui/ambrelbutton.h"
#include "foundation/gui/winutils.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/resourceguard.h"
#include "foundation/richdoc/richdoc.h"
#include "foundation/richdoc/richdocstream.h"
#include "foundation/richdoc/richdocxml.h"
#include "foundation/strutils.h"
#include "foundation/uiservices.h"
#include "inspector/dialogconventions.h"
#include "inspector/dialogs/dialogsupport.h"
#include "inspector/dialogs/opendialogs.h"
#include "inspector/linkdialogs.h"
#include "model/element.h"
#include "model/notify.h"
#include "model/page.h"
#include "model/serveritemtypes.h"
#include "pagemodel/descriptors.h"
#include "pagemodel/pageutils.h"
#include "pagemodel/project.h"
#include "uikit/possaver.h"

namespace qx {

namespace {
// The one form VisualURLEditorForm() hands out. The destructor sets it back to null, so that the
// next call makes a new form instead of returning a dead pointer.
TVisualURLEditorForm* g_visualURLEditorForm = nullptr;

// An item without this role reads as tag 0, which the code below takes as "no kind".
constexpr int kTagRole = Qt::UserRole;
// The address of the TOMNode behind the item, kept as a number; 0 for bookmarks, which have no
// object of their own. The item does not own the object.
constexpr int kObjectRole = Qt::UserRole + 1;
// Set on site items only: their text is GetCaption(), while this role holds GetName().
constexpr int kSiteNameRole = Qt::UserRole + 2;
const char* kDisplayPrefix = "display.doms?pg=";

// The order of siblings by kind: project, site, bookmark, folder, pages, files.
int TagRank(int tag) {
  switch (tag) {
    case lnProject: return 0;
    case lnSite: return 1;
    case lnBookmark: return 2;
    case lnFolder: return 3;
    // The three page kinds share one rank, so pages sort among themselves by caption whatever
    // their state.
    case lnPageGenerated:
    case lnPageLoaded:
    case lnPageNotGenerated: return 4;
    case lnFile: return 5;
    default: return 6;
  }
}

class TLinkTreeItem : public QTreeWidgetItem {
public:
  using QTreeWidgetItem::QTreeWidgetItem;
  // Kind decides first, then the caption without regard to case: a folder "zoo" (rank 3) stands
  // before a page "about" (rank 4). Qt sorts items stably, so two items for which this answers
  // false both ways stay in the order in which they were added.
  bool operator<(const QTreeWidgetItem& other) const override {
    const int a = data(0, kTagRole).toInt(), b = other.data(0, kTagRole).toInt();
    if (a == 0 || b == 0) return false;
    if (TagRank(a) != TagRank(b)) return TagRank(a) < TagRank(b);
    // Bookmarks keep the order of the page.
    if (a == lnBookmark) return false;
    return QString::compare(text(0), other.text(0), Qt::CaseInsensitive) < 0;
  }
};

// The pictures of the eight node kinds, 16 x 16.
QIcon NodeImage(int tag) {
  // The shapes below use half-pixel coordinates because a one-pixel antialiased line then covers
  // whole pixels and stays sharp.
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  auto page = [&p](const QColor& fill, const QColor& mark) {
    QPainterPath sheet;
    sheet.moveTo(3.5, 1.5);
    sheet.lineTo(10.5, 1.5);
    sheet.lineTo(13.5, 4.5);
    sheet.lineTo(13.5, 14.5);
    sheet.lineTo(3.5, 14.5);
    sheet.closeSubpath();
    p.fillPath(sheet, fill);
    p.setPen(QColor(96, 96, 96));
    p.drawPath(sheet);
    // An invalid colour means a sheet without a mark, as for pages that are not generated and for
    // files.
    if (mark.isValid()) p.fillRect(QRectF(5.5, 7, 6, 5), mark);
  };
  switch (tag) {
    case lnProject:
      p.fillRect(QRectF(1.5, 3.5, 13, 10), QColor(0, 64, 160));
      p.fillRect(QRectF(3, 5, 10, 2), QColor(255, 255, 255));
      break;
    case lnSite:
      p.setBrush(QColor(64, 144, 224));
      p.setPen(QColor(0, 64, 128));
      p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
      p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
      p.drawEllipse(QRectF(5, 1.5, 6, 13));
      break;
    case lnPageGenerated: page(Qt::white, QColor(64, 128, 255)); break;
    case lnPageLoaded: page(Qt::white, QColor(0, 160, 0)); break;
    case lnPageNotGenerated: page(QColor(208, 208, 208), QColor()); break;
    case lnFolder: {
      QPainterPath folder;
      folder.moveTo(1.5, 3.5);
      folder.lineTo(6.5, 3.5);
      folder.lineTo(8, 5);
      folder.lineTo(14.5, 5);
      folder.lineTo(14.5, 13.5);
      folder.lineTo(1.5, 13.5);
      folder.closeSubpath();
      p.fillPath(folder, QColor(240, 200, 80));
      p.setPen(QColor(160, 120, 0));
      p.drawPath(folder);
      break;
    }
    case lnFile:
      page(Qt::white, QColor());
      p.setPen(QColor(128, 128, 128));
      for (int y = 6; y <= 12; y += 2) p.drawLine(5, y, 12, y);
      break;
    case lnBookmark: {
      QPainterPath flag;
      flag.moveTo(4, 2);
      flag.lineTo(13, 5);
      flag.lineTo(4, 8);
      flag.closeSubpath();
      p.fillPath(flag, QColor(208, 0, 0));
      p.setPen(QPen(QColor(64, 64, 64), 1.5));
      p.drawLine(QPointF(4, 2), QPointF(4, 14.5));
      break;
    }
    // An unknown tag leaves the picture transparent; the delegate reserves the same room for it,
    // so the captions still line up.
    default: break;
  }
  return QIcon(QPixmap::fromImage(image));
}

// The explorer trees' cell painting: the picture, then the caption box.
class TLinkTreeDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem o = option;
    initStyleOption(&o, index);
    const QIcon icon = qvariant_cast<QIcon>(index.data(Qt::DecorationRole));
    const int size = 16;
    // The base class's paint is not called, so the row gets the plain base colour here and a
    // selection shows only as far as DrawTreeNodeText draws it.
    painter->fillRect(option.rect, option.palette.base());
    icon.paint(painter, QRect(o.rect.left() + 1, o.rect.top() + (o.rect.height() - size) / 2, size, size));
    QStyleOptionViewItem text = option;
    // The picture takes the 16 pixels from left + 1, and the text starts at left + 19, which
    // leaves a gap of two pixels.
    text.rect.setLeft(o.rect.left() + size + 3);
    DrawTreeNodeText(painter, text, index.data(Qt::DisplayRole).toString());
  }
};

// Copies caption and expansion of the items below item, level by level. Bookmarks are left out
// because they are not part of a freshly filled tree; they appear only when the Bookmarks button
// reads a page.
void WalkSave(QTreeWidgetItem* item, TLinkNodeStructure* into) {
  for (int i = 0; i < item->childCount(); ++i) {
    QTreeWidgetItem* child = item->child(i);
    const int tag = TVisualURLEditorForm::NodeTag(child);
    if (tag == 0 || tag == lnBookmark) continue;
    TLinkNodeStructure* s =
        into->AddChild(std::make_unique<TLinkNodeStructure>(FromQString(child->text(0)), child->isExpanded()));
    WalkSave(child, s);
  }
}

// The counterpart of WalkSave: matches items to saved nodes by caption within the same parent. An
// item with no saved node, such as a page added since, keeps its present expansion, and so does
// everything below it. Siblings with equal captions all get the state of the first one saved.
void WalkRestore(QTreeWidgetItem* item, const TLinkNodeStructure* from) {
  for (int i = 0; i < item->childCount(); ++i) {
    QTreeWidgetItem* child = item->child(i);
    if (TVisualURLEditorForm::NodeTag(child) == lnBookmark) continue;
    const TLinkNodeStructure* s = from->FindChild(FromQString(child->text(0)));
    if (!s) continue;
    child->setExpanded(s->Expanded());
    WalkRestore(child, s);
  }
}

// The link of a path below a site: one trailing "\" dropped, a leading one added.
std::string MakeSiteLink(std::string path) {
  // LinkFromNode builds its paths with a "\" after each part, so "docs\a.htm\" becomes
  // "\docs\a.htm". A path of nothing, or of a single "\", gives an empty link and not "\".
  if (!path.empty() && path.back() == '\\') path.pop_back();
  if (path.empty()) return path;
  return path[0] == '\\' ? path : "\\" + path;
}

bool IsDeletedElement(const TBaseElement* e) {
  return e->IsDeleted();
}
}  // namespace

// --- the expansion structure -----------------------------------------------------------------

TLinkNodeStructure::~TLinkNodeStructure() = default;

// Takes ownership and returns a plain pointer for further building. The pointer stays good when
// more children are added, since the vector moves only the owning pointers and not the nodes. Null
// is refused and gives null.
TLinkNodeStructure* TLinkNodeStructure::AddChild(std::unique_ptr<TLinkNodeStructure> child) {
  if (!child) return nullptr;
  TLinkNodeStructure* raw = child.get();
  children_.push_back(std::move(child));
  raw->parent_ = this;
  return raw;
}

// Takes the node out of its parent and hands its ownership to the caller; dropping the result
// destroys the node with its subtree. A root has no parent and gives null.
std::unique_ptr<TLinkNodeStructure> TLinkNodeStructure::Detach() {
  if (!parent_) return nullptr;
  auto& list = parent_->children_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == this) {
      // Ownership has to leave the list before the erase, which would otherwise destroy the very
      // object this method runs on.
      std::unique_ptr<TLinkNodeStructure> self = std::move(*it);
      list.erase(it);
      parent_ = nullptr;
      return self;
    }
  return nullptr;
}

// Compares through QString so that case is ignored for letters beyond ASCII too. The first match
// in the order of adding wins.
TLinkNodeStructure* TLinkNodeStructure::FindChild(const std::string& caption) const {
  const QString wanted = ToQString(caption);
  for (const auto& c : children_)
    if (QString::compare(ToQString(c->caption_), wanted, Qt::CaseInsensitive) == 0) return c.get();
  return nullptr;
}

// --- the bookmark collector -----------------------------------------------------------------

bool TRVF_BookmarkCollector::LoadElement(TBaseElement* element, TRichData& data) {
  if (!element) return false;
  try {
    // "xmlvalue" goes first. Once the element has it, "streamvalue" is not looked at, even if the
    // XML text turns out blank.
    if (TProperty* xml = element->SubProperties().Find("xmlvalue")) {
      std::string text = xml->GetValue();
      const auto blank = [](char c) { return c == ' ' || c == '\r' || c == '\n'; };
      while (!text.empty() && blank(text.back())) text.pop_back();
      size_t start = 0;
      while (start < text.size() && blank(text[start])) ++start;
      text.erase(0, start);
      if (text.empty()) return false;
      // The opening mark has 9 characters and the closing "]]>" has 3, hence the minimum of 12.
      // For "<![CDATA[<a/>]]>", 16 long, the 4 characters from position 9 are kept: "<a/>".
      if (text.size() >= 12 && UpperCase(text.substr(0, 9)) == "<![CDATA[")
        text = TrimRight(text.substr(9, text.size() - 12));
      return ReadRichXml(text, data);
    }
    if (TProperty* stream = element->SubProperties().Find("streamvalue"))
      return ReadRichStreamValue(stream->GetValue(), data);
  } catch (const std::exception& e) {
    // A document that cannot be read is logged and reported as false, so one bad element does not
    // stop the search through the rest of the page.
    GetEventHandler()->AddEvent(std::string("Bookmarks: ") + e.what(), 1);
  }
  return false;
}

// No value means that the element held no readable document; an empty list means that it was read
// and has no bookmarks.
std::optional<std::vector<std::string>> TRVF_BookmarkCollector::Collect(TBaseElement* element) {
  TRichData data;
  if (!LoadElement(element, data)) return std::nullopt;
  return RichCheckpointNames(data.Document);
}

// --- the dialog --------------------------------------------------------------------------------

TVisualURLEditorForm::TVisualURLEditorForm(QWidget* parent)
    : TUnscaledForm(parent), treeState_(std::make_unique<TLinkNodeStructure>()) {
  setObjectName("VisualURLEditorForm");
  // F1 finds the window by this name among the help's bookmarks.
  setProperty("HelpContext", 1);
  setWindowTitle("Edit Href");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  SetScaled(false);
  resize(470, 500);

  auto label = [this](const char* name, const char* caption) {
    auto* l = new QLabel(caption, this);
    l->setObjectName(name);
    return l;
  };
  valueLabel_ = label("ValueLabel", "&Value:");
  linkEdit_ = new QLineEdit(this);
  linkEdit_->setObjectName("LinkEdit");
  linkEdit_->setClearButtonEnabled(true);
  valueLabel_->setBuddy(linkEdit_);
  siteLabel_ = label("SiteLabel", "&Site:");
  sitePickEdit_ = new QComboBox(this);
  sitePickEdit_->setObjectName("SitePickEdit");
  siteLabel_->setBuddy(sitePickEdit_);
  targetLabel_ = label("TargetLabel", "Target &frame:");
  targetPickEdit_ = new QComboBox(this);
  targetPickEdit_->setObjectName("TargetPickEdit");
  targetPickEdit_->setEditable(true);
  targetPickEdit_->setInsertPolicy(QComboBox::NoInsert);
  targetLabel_->setBuddy(targetPickEdit_);
  for (const TTargetFrameRec& frame : TargetFrames()) targetPickEdit_->addItem(frame.DisplayName);
  // Adding the first item to an empty combo box selects it and puts its name into the edit, so the
  // text is emptied again. The change handler is connected further down, so target_ is not touched
  // by any of this.
  targetPickEdit_->setEditText(QString());
  classLabel_ = label("ClassLabel", "&Class:");
  classEdit_ = new QLineEdit(this);
  classEdit_->setObjectName("ClassEdit");
  classLabel_->setBuddy(classEdit_);
  // The class stays disabled until SetClassEnabled, SetRestrictions or ShowAllFields turns it on.
  classLabel_->setEnabled(false);
  classEdit_->setEnabled(false);
  accessKeyLabel_ = label("AccessKeyLabel", "Access Ke&y:");
  accessKeyEdit_ = new QLineEdit(this);
  accessKeyEdit_->setObjectName("AccessKeyEdit");
  accessKeyLabel_->setBuddy(accessKeyEdit_);
  // The site belongs to the link group but is not edited here.
  siteLabel_->hide();
  sitePickEdit_->hide();

  auto* heading = new QLabel(" Select a link from current project", this);
  heading->setObjectName("Panel2");
  heading->setFrameStyle(QFrame::Panel | QFrame::Raised);
  heading->setAutoFillBackground(true);
  tree_ = new QTreeWidget(this);
  tree_->setObjectName("PrjTreeList");
  tree_->setColumnCount(1);
  tree_->setHeaderLabels({"Name"});
  tree_->setHeaderHidden(true);
  tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
  tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree_->setExpandsOnDoubleClick(false);
  tree_->setIconSize(QSize(16, 16));
  tree_->setItemDelegate(new TLinkTreeDelegate(tree_));
  // Double clicks arrive at the viewport, but the focus arrives at the tree itself, so eventFilter
  // has to watch both.
  tree_->viewport()->installEventFilter(this);
  tree_->installEventFilter(this);

  browse_ = MakeDialogButton(this, "BrowseButton", "Br&owse...", mrNone);
  parameters_ = MakeDialogButton(this, "ParametersButton", "&Parameters...", mrNone);
  bookmarks_ = MakeDialogButton(this, "BookmarksButton", "&Bookmarks", mrNone);
  email_ = MakeDialogButton(this, "EmailButton", "&E-mail...", mrNone);
  for (TAmbrelButton* b : {browse_, parameters_, bookmarks_, email_}) b->setFixedSize(84, 22);
  bookmarks_->setEnabled(false);
  ok_ = MakeDialogButton(this, "OKButton", "&OK", mrOk);
  cancel_ = MakeDialogButton(this, "CancelButton", "&Cancel", mrCancel);
  cancel_->SetCancel(true);
  // Clear ends the dialog with mrAbort, for which Execute returns false just as for Cancel. A
  // caller that shows this button has to look at the result of exec() to tell the two apart.
  clear_ = MakeDialogButton(this, "ClearButton", "Clear", mrAbort);
  clear_->hide();

  auto* fields = new QGridLayout;
  fields->addWidget(valueLabel_, 0, 0);
  fields->addWidget(linkEdit_, 0, 1);
  fields->addWidget(siteLabel_, 1, 0);
  fields->addWidget(sitePickEdit_, 1, 1);
  fields->addWidget(targetLabel_, 2, 0);
  fields->addWidget(targetPickEdit_, 2, 1);
  fields->addWidget(classLabel_, 3, 0);
  fields->addWidget(classEdit_, 3, 1);
  fields->addWidget(accessKeyLabel_, 4, 0);
  fields->addWidget(accessKeyEdit_, 4, 1);
  auto* side = new QVBoxLayout;
  side->setSpacing(4);
  for (TAmbrelButton* b : {browse_, parameters_, bookmarks_, email_}) side->addWidget(b);
  side->addStretch(1);
  auto* treeRow = new QHBoxLayout;
  treeRow->addWidget(tree_, 1);
  treeRow->addLayout(side);
  auto* panel = new QVBoxLayout;
  panel->setSpacing(2);
  panel->addWidget(heading);
  panel->addLayout(treeRow, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(clear_);
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->addLayout(fields);
  layout->addLayout(panel, 1);
  layout->addLayout(buttons);

  // Switching off the tree's updates does double duty: besides the painting it silences this
  // handler, so that filling the tree or adding bookmarks does not overwrite the link edit.
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
    UpdateBookmarksButton();
    if (current && tree_->updatesEnabled()) LinkFromNode(current);
  });
  connect(browse_, &QAbstractButton::clicked, this, [this] { BrowseButtonClick(); });
  connect(parameters_, &QAbstractButton::clicked, this, [this] { ParametersButtonClick(); });
  connect(bookmarks_, &QAbstractButton::clicked, this, [this] { BookmarksButtonClick(); });
  connect(email_, &QAbstractButton::clicked, this, [this] { EmailButtonClick(); });
  connect(targetPickEdit_, &QComboBox::editTextChanged, this,
          [this](const QString& text) { target_ = FromQString(text); });
  connect(classEdit_, &QLineEdit::textChanged, this, [this](const QString& text) { cssClass_ = FromQString(text); });
  // Turns the chosen text into a site value and shows that value in its standard form. Setting the
  // text can raise the same signal again, and settingSite_ stops that second round.
  connect(sitePickEdit_, &QComboBox::currentTextChanged, this, [this](const QString& text) {
    if (settingSite_) return;
    settingSite_ = true;
    site_ = DisplayToSiteValue(FromQString(text));
    sitePickEdit_->setCurrentText(ToQString(SiteValueToDisplay(site_)));
    settingSite_ = false;
  });

  Loaded();
  // done() saves the window position through this object, so it must exist before the dialog is
  // first closed.
  conventions_ = new TDialogConventions(this, "VisualURLEditor");
}

TVisualURLEditorForm::~TVisualURLEditorForm() {
  // The tree is emptied while the form's members still exist, because losing the current item can
  // run the handler that updates the Bookmarks button.
  tree_->clear();
  if (g_visualURLEditorForm == this) g_visualURLEditorForm = nullptr;
}

// Null gives 0, so callers may pass the current item without checking that there is one.
int TVisualURLEditorForm::NodeTag(const QTreeWidgetItem* node) {
  return node ? node->data(0, kTagRole).toInt() : 0;
}

// --- binding --------------------------------------------------------------------------------

void TVisualURLEditorForm::SetProject(TProject* project) {
  // The project is borrowed, and the tree keeps addresses of its objects, so it must stay alive
  // until SetProject(nullptr) or the closing of the dialog. Null leaves an empty tree.
  project_ = project;
  hiddenFolders_.clear();
  if (project) {
    TServerItemTypeList& types = ServerItemTypes();
    // Site folders named like a server item type are left out of the tree by AddSiteNode.
    for (int i = 0; i < types.Count(); ++i)
      if (TServerItemType* type = types.GetItem(i)) hiddenFolders_.push_back(type->Name());
  }
  FillTree();
}

// Finds the name of the site the node belongs to, starting with the node itself and going up
// through the owners; it stays empty if there is none. SetSite and SetTarget convert their text
// only while an element is bound, so this call comes before them.
void TVisualURLEditorForm::SetElement(TOMNode* node) {
  element_ = node;
  elementSite_.clear();
  for (TOMNode* n = node; n; n = n->GetOwner())
    if (n->GetKind() == okSite) {
      elementSite_ = n->GetName();
      break;
    }
}

void TVisualURLEditorForm::SetValue(const std::string& text) {
  // Kept as given for now; FormClose replaces it with the normalized text of the edit.
  value_ = text;
  linkEdit_->setText(ToQString(text));
}

void TVisualURLEditorForm::SetSite(const std::string& text) {
  site_ = Trim(text);
  // Without an element there is no list of sites to number, so only the value is stored.
  if (!element_) return;
  settingSite_ = true;
  sitePickEdit_->setCurrentText(ToQString(SiteValueToDisplay(site_)));
  settingSite_ = false;
}

void TVisualURLEditorForm::SetTarget(const std::string& text) {
  target_ = Trim(text);
  std::string shown = target_;
  if (element_) shown = TargetValueToCaption(TargetCaptionToValue(target_));
  targetPickEdit_->setEditText(ToQString(shown));
  // The edit's change signal has stored the caption already, but Qt sends none when the box showed
  // that text before. Without this line target_ would then keep the raw value.
  target_ = shown;
}

void TVisualURLEditorForm::SetAccessKey(const std::string& text) {
  accessKey_ = text;
  accessKeyEdit_->setText(ToQString(text));
}

void TVisualURLEditorForm::SetCssClass(const std::string& text) {
  cssClass_ = text;
  classEdit_->setText(ToQString(text));
}

// Without a property, shownWhenNil decides both whether the field is seen and whether it can be
// used. With one, its hidden and read-only flags decide separately, so a field can be visible but
// disabled.
void TVisualURLEditorForm::ApplyRestriction(QWidget* edit, QLabel* label, TProperty* prop, bool shownWhenNil) {
  const bool visible = prop ? !IsNodeFlagHidden(prop) : shownWhenNil;
  const bool enabled = prop ? !IsNodeFlagReadOnly(prop) : shownWhenNil;
  for (QWidget* w : {edit, static_cast<QWidget*>(label)}) {
    w->setVisible(visible);
    w->setEnabled(enabled);
  }
}

void TVisualURLEditorForm::SetRestrictions(TProperty* valueProp, TProperty* targetProp, TProperty* classProp,
                                           TProperty* accessKeyProp, TProperty* /*siteProp*/) {
  // Value and target are basic to a link and stay usable without a property; access key and class
  // appear only when the element has one for them.
  ApplyRestriction(linkEdit_, valueLabel_, valueProp, true);
  ApplyRestriction(targetPickEdit_, targetLabel_, targetProp, true);
  ApplyRestriction(accessKeyEdit_, accessKeyLabel_, accessKeyProp, false);
  ApplyRestriction(classEdit_, classLabel_, classProp, false);
}

// Undoes the effect of SetRestrictions on a form that is used again. The site fields are not in
// the list and stay hidden.
void TVisualURLEditorForm::ShowAllFields() {
  for (QWidget* w : std::initializer_list<QWidget*>{linkEdit_, valueLabel_, targetPickEdit_, targetLabel_,
                                                    accessKeyEdit_, accessKeyLabel_, classEdit_, classLabel_}) {
    w->setVisible(true);
    w->setEnabled(true);
  }
}

void TVisualURLEditorForm::SetClearVisible(bool visible) {
  clear_->setVisible(visible);
}
void TVisualURLEditorForm::SetClearEnabled(bool enabled) {
  clear_->setEnabled(enabled);
}
void TVisualURLEditorForm::SetClassEnabled(bool enabled) {
  classEdit_->setEnabled(enabled);
  classLabel_->setEnabled(enabled);
}

// True for OK only; any other way of closing gives false.
bool TVisualURLEditorForm::Execute() {
  return exec() == mrOk;
}

std::string TVisualURLEditorForm::GetTarget() const {
  // The round trip through the value brings typed text to its standard caption: a frame's target
  // and its caption in any case both give the caption, and an empty text gives "Default". An
  // unknown frame name comes back trimmed.
  if (isVisible())
    return TargetValueToCaption(Trim(TargetCaptionToValue(Trim(FromQString(targetPickEdit_->currentText())))));
  return target_;
}

// --- targets and sites -------------------------------------------------------------------------

std::string TVisualURLEditorForm::TargetValueToCaption(const std::string& text) {
  const std::string t = Trim(text);
  if (t.empty()) return "Default";
  for (const TTargetFrameRec& frame : TargetFrames())
    if (t == frame.Target) return frame.DisplayName;
  return t;
}

std::string TVisualURLEditorForm::TargetCaptionToValue(const std::string& text) {
  const std::string t = Trim(text);
  for (const TTargetFrameRec& frame : TargetFrames())
    if (SameText(t, frame.DisplayName)) return frame.Target;
  return t;
}

void TVisualURLEditorForm::FillSiteItems() {
  // Clearing and filling the box changes its current text; the flag keeps the handler from taking
  // that for a choice and overwriting site_.
  settingSite_ = true;
  sitePickEdit_->clear();
  if (element_) {
    std::vector<std::string> list;
    PageUtils().GetSiteList(element_, list);
    // Numbered from 1, as in "1. Main"; DisplayToSiteValue reads this number back.
    for (size_t i = 0; i < list.size(); ++i) sitePickEdit_->addItem(ToQString(std::to_string(i + 1) + ". " + list[i]));
    sitePickEdit_->setCurrentText(ToQString(SiteValueToDisplay(site_)));
  }
  settingSite_ = false;
}

std::string TVisualURLEditorForm::SiteValueToDisplay(const std::string& value) const {
  if (!element_) return {};
  // The first entry of the box stands for the element's own site, so its text is taken as it is.
  // Other values go through their index, where index 1 shows as "2. " and the text.
  if (value == elementSite_ && sitePickEdit_->count() > 0) return FromQString(sitePickEdit_->itemText(0));
  const int index = PageUtils().SiteValueToIndex(element_, value);
  if (index < 0) return {};
  return std::to_string(index + 1) + ". " + PageUtils().SiteValueToText(element_, value);
}

std::string TVisualURLEditorForm::DisplayToSiteValue(const std::string& text) const {
  if (!element_) return site_;
  // Only the number counts, not the name behind it: "3. News" gives 3 and so index 2. Text without
  // ". " is tried as a number as a whole, and anything that is not a positive number ends up as
  // index -1.
  const size_t dot = text.find(". ");
  const int number = ToIntDef(Trim(text.substr(0, dot)), -1);
  return PageUtils().GetSiteByIndex(element_, number > 0 ? number - 1 : -1);
}

// --- the tree ------------------------------------------------------------------------------

std::string TVisualURLEditorForm::GetProjectCaption() const {
  if (!project_) return {};
  const std::string name = Trim(project_->GetName());
  // A project titled "@" is shown by the name of its folder: a project file in C:\Sites\Shop gives
  // "Shop". Directly on a drive there is no folder name to show, so "@" stays.
  if (ExtractFileTitle(name) != "@") return name;
  const std::string folder = PathStripBackslash(ExtractFilePath(project_->GetFileName()));
  if (folder.empty() || folder.back() == ':' || folder.back() == '\\') return "@";
  return ExtractFileName(folder);
}

// Without a parent the node becomes a top-level item. The tree owns the new item in both cases,
// while the object is only referred to.
QTreeWidgetItem* TVisualURLEditorForm::AddNode(QTreeWidgetItem* parent, int tag, const std::string& caption,
                                               TOMNode* object) {
  auto* item = parent ? new TLinkTreeItem(parent) : new TLinkTreeItem(tree_);
  item->setText(0, ToQString(caption));
  item->setData(0, kTagRole, tag);
  item->setData(0, kObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(object)));
  item->setIcon(0, NodeImage(tag));
  return item;
}

void TVisualURLEditorForm::AddFolderNode(QTreeWidgetItem* parent, TOMNode* node) {
  auto* folder = static_cast<TEFolder*>(node);
  QTreeWidgetItem* item = AddNode(parent, lnFolder, folder->GetName(), folder);
  for (int i = 0; i < folder->SubFolders().Count(); ++i) AddFolderNode(item, folder->SubFolders().GetItem(i));
  for (int i = 0; i < folder->Items().Count(); ++i) {
    TFileItem* file = folder->Items().GetItem(i);
    AddNode(item, lnFile, file->GetName(), file);
  }
}

void TVisualURLEditorForm::AddPageNode(QTreeWidgetItem* parent, TOMNode* node) {
  auto* page = static_cast<TEPage*>(node);
  // An alternate page is skipped together with its subpages and files.
  if (page->IsAlternatePage()) return;
  // Being excluded from generation outranks being loaded. The tag is a snapshot taken when the
  // tree is filled and does not follow the page afterwards.
  const int tag = !page->GetGenerate() ? lnPageNotGenerated : page->IsLoaded() ? lnPageLoaded : lnPageGenerated;
  QTreeWidgetItem* item = AddNode(parent, tag, page->GetName(), page);
  for (int i = 0; i < page->SubPages().Count(); ++i) AddPageNode(item, page->SubPages().GetItem(i));
  for (int i = 0; i < page->FileItems().Count(); ++i) {
    TFileItem* file = page->FileItems().GetItem(i);
    AddNode(item, lnFile, file->GetName(), file);
  }
}

void TVisualURLEditorForm::AddSiteNode(QTreeWidgetItem* parent, TOMNode* node) {
  auto* site = static_cast<TProjectSite*>(node);
  QTreeWidgetItem* item = AddNode(parent, lnSite, site->GetCaption(), site);
  item->setData(0, kSiteNameRole, ToQString(site->GetName()));
  for (int i = 0; i < site->Folders().Count(); ++i) {
    TEFolder* folder = site->Folders().GetItem(i);
    // The names are checked for folders directly below the site only; a nested folder of the same
    // name is shown.
    const bool hidden = std::any_of(hiddenFolders_.begin(), hiddenFolders_.end(),
                                    [&](const std::string& name) { return SameText(name, folder->GetName()); });
    if (!hidden) AddFolderNode(item, folder);
  }
  for (int i = 0; i < site->SubPages().Count(); ++i) AddPageNode(item, site->SubPages().GetItem(i));
  for (int i = 0; i < site->FileItems().Count(); ++i) {
    TFileItem* file = site->FileItems().GetItem(i);
    AddNode(item, lnFile, file->GetName(), file);
  }
  // The default for sites that are new to the saved state; RestoreTreeState closes the others
  // again if they were closed.
  item->setExpanded(true);
}

void TVisualURLEditorForm::SortTree() {
  tree_->sortItems(0, Qt::AscendingOrder);
}

void TVisualURLEditorForm::FillTree() {
  // Also keeps the current-item handler from touching the link edit while the old items go.
  tree_->setUpdatesEnabled(false);
  tree_->clear();
  if (project_) {
    QTreeWidgetItem* root = AddNode(nullptr, lnProject, GetProjectCaption(), project_);
    for (int i = 0; i < project_->Sites().Count(); ++i) AddSiteNode(root, project_->Sites().GetItem(i));
    root->setExpanded(true);
    SortTree();
  }
  tree_->setUpdatesEnabled(true);
  RestoreTreeState();
  // Saving right after restoring brings the stored structure into line with the tree now shown:
  // captions that are gone drop out and new ones come in.
  SaveTreeState();
  UpdateBookmarksButton();
}

void TVisualURLEditorForm::SaveTreeState() {
  treeState_->Clear();
  WalkSave(tree_->invisibleRootItem(), treeState_.get());
}

void TVisualURLEditorForm::RestoreTreeState() {
  WalkRestore(tree_->invisibleRootItem(), treeState_.get());
}

void TVisualURLEditorForm::UpdateBookmarksButton() {
  const int tag = NodeTag(tree_->currentItem());
  bookmarks_->setEnabled(tag == lnPageGenerated || tag == lnPageLoaded || tag == lnPageNotGenerated);
}

// --- choosing a node -------------------------------------------------------------------------

void TVisualURLEditorForm::LinkFromNode(QTreeWidgetItem* node) {
  // Climbs from the node to its site, putting each caption in front of the path. A page a.htm in
  // folder docs gives "docs\a.htm\" and then "\docs\a.htm"; its bookmark top starts as "#top" and
  // ends as "\docs\a.htm#top".
  if (!node) return;
  std::string path, siteName;
  bool reachedSite = false;
  for (QTreeWidgetItem* n = node; n; n = n->parent()) {
    const int tag = NodeTag(n);
    const std::string caption = FromQString(n->text(0));
    if (tag == lnSite) {
      siteName = FromQString(n->data(0, kSiteNameRole).toString());
      reachedSite = true;
      break;
    }
    if (tag == lnProject) break;
    if (tag == lnBookmark) {
      if (n != node) {  // a bookmark only ever starts the path
        path.clear();
        reachedSite = true;
        break;
      }
      path = "#" + caption;
    } else if (!path.empty() && path[0] == '#') {
      path = caption + path;
    } else {
      path = caption + "\\" + path;
    }
  }
  // The project node has no site above it, so choosing it leaves the edit alone.
  if (!reachedSite) return;
  const std::string link = MakeSiteLink(path);
  if (siteName.empty() && link.empty()) {
    linkEdit_->clear();
    return;
  }
  std::string newPath, newMark, oldLink, oldMark;
  SplitAtFirst(link, "#", newPath, newMark);
  SplitAtFirst(FromQString(linkEdit_->text()), "#", oldLink, oldMark);
  // A bookmark chosen in the tree wins; otherwise the one already typed is carried over to the new
  // path.
  const std::string bookmark = !newMark.empty() ? "#" + newMark : !oldMark.empty() ? "#" + oldMark : "";
  std::string text;
  // In a display link the page is itself a parameter, so only the text up to the first "&" is
  // exchanged: "display.doms?pg=\a.htm&x=1" becomes "display.doms?pg=\b.htm&x=1".
  if (StartsWithText(oldLink, kDisplayPrefix)) {
    const std::string rest = TextAfterFirst(oldLink.substr(std::string(kDisplayPrefix).size()), "&", "");
    text = kDisplayPrefix + newPath + (rest.empty() ? "" : "&" + rest) + bookmark;
  } else if (oldLink.find('?') != std::string::npos) {
    // The old query moves to the new path: "\a.htm?x=1#top" with page b.htm chosen becomes
    // "\b.htm?x=1#top".
    text = newPath + "?" + TextAfterFirst(oldLink, "?", "") + bookmark;
  } else {
    text = newPath + bookmark;
  }
  linkEdit_->setText(ToQString(text));
}

void TVisualURLEditorForm::TreeDoubleClickAt(const QPoint& point) {
  QTreeWidgetItem* item = tree_->itemAt(point);
  if (!item || item != tree_->currentItem()) return;
  QRect caption = tree_->visualItemRect(item);
  // Widens the item's area by the picture and one pixel, 17 in all. A double click further left,
  // among the branch lines, is ignored.
  caption.setLeft(caption.left() - tree_->iconSize().width() - 1);
  if (!caption.contains(point)) return;
  // The link must be written before done(), which reads the edit and then empties the tree,
  // destroying this item.
  LinkFromNode(item);
  done(mrOk);
}

bool TVisualURLEditorForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tree_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    TreeDoubleClickAt(static_cast<QMouseEvent*>(event)->position().toPoint());
    return true;
  }
  // Coming back to the tree applies its current node again, so a path typed in the meantime gives
  // way to it. The event is not consumed, and the tree still handles its focus as usual.
  if (watched == tree_ && event->type() == QEvent::FocusIn && tree_->currentItem()) LinkFromNode(tree_->currentItem());
  return TUnscaledForm::eventFilter(watched, event);
}

// --- bookmarks ---------------------------------------------------------------------------------

void TVisualURLEditorForm::CollectBookmarks(TBaseElement* element, std::vector<std::string>& list) {
  if (!element) return;
  // Names are trimmed, empty ones dropped, and repeats kept once, with case making a difference.
  // The order in which they are found is preserved and becomes their order in the tree.
  auto add = [&list](const std::string& name) {
    const std::string n = Trim(name);
    if (!n.empty() && std::find(list.begin(), list.end(), n) == list.end()) list.push_back(n);
  };
  for (int i = 0; i < element->Children().Count(); ++i) {
    TBaseElement* child = element->Children().GetElement(i);
    if (!child || IsDeletedElement(child)) continue;
    const int kind = child->GetElementType();
    // Elements of this kind hold a rich document, whose bookmarks the collector reads; the next
    // kind names a single bookmark in a property. Neither is searched further down, while other
    // kinds are walked through for what they contain.
    if (kind == 21) {
      if (auto names = collector_.Collect(child))
        for (const std::string& n : *names) add(n);
    } else if (kind == 19) {
      add(child->SubProperties().GetValue("bookmark"));
    } else {
      CollectBookmarks(child, list);
    }
  }
}

void TVisualURLEditorForm::BookmarksButtonClick() {
  QTreeWidgetItem* node = tree_->currentItem();
  const int tag = NodeTag(node);
  if (tag != lnPageGenerated && tag != lnPageLoaded) return;
  // The bookmarks of this page are in the tree already, so the first one is selected instead of
  // adding them all again.
  for (int i = 0; i < node->childCount(); ++i)
    if (NodeTag(node->child(i)) == lnBookmark) {
      node->setExpanded(true);
      tree_->setCurrentItem(node->child(i));
      return;
    }
  // Only AddPageNode gives out these two tags, so the stored address is that of a page.
  auto* page = reinterpret_cast<TEPage*>(node->data(0, kObjectRole).value<quintptr>());
  if (!page) return;
  std::vector<std::string> names;
  {
    // The block sets the lifetime of the lock: loading, searching and resetting happen under it,
    // and the tree is changed after it is released.
    TOMNotificationLock lock;
    bool loadedHere = false;
    try {
      if (tag == lnPageGenerated) {
        page->LoadFromFile(page->GetFileName(), "");
        // Set only once the load has returned, so that the reset below undoes a load made here and
        // leaves a page that was loaded before as it was.
        loadedHere = true;
      }
      CollectBookmarks(page, names);
    } catch (const std::exception& e) {
      GetEventHandler()->AddEvent(std::string("Bookmarks: ") + e.what(), 1);
    }
    if (loadedHere) {
      try {
        page->ResetPage();
      } catch (const std::exception& e) {
        GetEventHandler()->AddEvent(std::string("Bookmarks: ") + e.what(), 1);
      }
    }
  }
  tree_->setUpdatesEnabled(false);
  QTreeWidgetItem* first = nullptr;
  for (const std::string& name : names) {
    QTreeWidgetItem* item = AddNode(node, lnBookmark, name, nullptr);
    if (!first) first = item;
  }
  // Moves the bookmarks, rank 2, ahead of the subpages and files that were in the node before.
  // Among themselves they keep their order, so first is still the topmost one.
  node->sortChildren(0, Qt::AscendingOrder);
  node->setExpanded(true);
  tree_->setUpdatesEnabled(true);
  // Comes after the updates are on again, because the handler then also writes the link to this
  // first bookmark into the edit.
  if (first) tree_->setCurrentItem(first);
}

// --- browse, parameters, e-mail -----------------------------------------------------------

bool TVisualURLEditorForm::CheckChosenFile(const std::string& fileName, std::string& message) const {
  // Only the folder of the file itself is compared: with the project in C:\P, C:\P\a.htm is
  // refused and C:\P\Main\a.htm accepted. LinkForFile takes the first folder below the project as
  // the site's, and a file in the root has none.
  const std::string folder = PathAppendBackslash(ExtractFilePath(fileName));
  const std::string project = PathAppendBackslash(PathOrganizer().ProjectDir());
  if (!project.empty() && SameText(folder, project)) {
    message =
        "Selecting a file from project root is not allowed.\rPlease select a file from a folder other than the "
        "project root.";
    return false;
  }
  return true;
}

std::string TVisualURLEditorForm::LinkForFile(const std::string& fileName) const {
  const std::string f = Trim(fileName);
  const std::string library = PathAppendBackslash(PathOrganizer().GetLibraryDir());
  const std::string project = PathAppendBackslash(PathOrganizer().ProjectDir());
  // The library goes first, which matters if it lies inside the project. With the library in
  // C:\Lib, C:\Lib\img\a.png gives "\img\a.png".
  if (!library.empty() && StartsWithText(f, library)) {
    std::string rest = f.substr(library.size());
    while (!rest.empty() && rest[0] == '\\') rest.erase(0, 1);
    return "\\" + rest;
  }
  if (!project.empty() && StartsWithText(f, project)) {
    std::string siteFolder, rest;
    // The site's folder is dropped, since links start at the site: with the project in C:\P,
    // C:\P\Main\img\a.png gives "\img\a.png".
    SplitAtFirst(f.substr(project.size()), "\\", siteFolder, rest);
    return MakeSiteLink(rest);
  }
  // A file outside both folders is linked by its full path.
  return f;
}

void TVisualURLEditorForm::BrowseButtonClick() {
  if (!CheckSystemResources(10)) return;
  TOpenDialogForm* dialog = OpenDialogForm();
  dialog->SetSiteFolder(elementSite_);
  dialog->SelectGroupByKind(7);  // "Project and Library"
  dialog->SelectSideBarItem(0);
  dialog->SetFilter("All files (*.*)|*.*");
  dialog->SetCaption("Open");
  dialog->SetFileName("");
  dialog->SetDefaultExt("");
  dialog->OnValidateFile = [this](TOpenDialogForm*, const std::string& file, std::string& message, bool& accept) {
    accept = CheckChosenFile(file, message);
  };
  const bool ok = dialog->Execute();
  const std::string chosen = dialog->FileName();
  // The handler holds the address of this form, and the dialog is not destroyed here, so the
  // handler must not stay behind in it.
  dialog->OnValidateFile = nullptr;
  // Only an existing file is taken over; a folder or a name that is not on disk leaves the edit
  // unchanged.
  if (ok && QFileInfo(ToQString(ToNativePath(Trim(chosen)))).isFile())
    linkEdit_->setText(ToQString(LinkForFile(chosen)));
}

void TVisualURLEditorForm::ParametersButtonClick() {
  if (!CheckSystemResources(10)) return;
  TURLParamsForm* form = URLParamsForm(this);
  form->SetLink(Trim(FromQString(linkEdit_->text())));
  if (form->exec() == mrOk) linkEdit_->setText(ToQString(Trim(form->GetLink())));
}

void TVisualURLEditorForm::EmailButtonClick() {
  if (!CheckSystemResources(10)) return;
  TEmailURLForm* form = EmailURLForm(this);
  form->SetLink(FromQString(linkEdit_->text()));
  if (form->exec() == mrOk) linkEdit_->setText(ToQString(form->GetLink()));
}

// --- show and close ----------------------------------------------------------------------------

void TVisualURLEditorForm::showEvent(QShowEvent* event) {
  TUnscaledForm::showEvent(event);
  // The list depends on the bound element, so it is filled anew at each showing and not in the
  // constructor.
  FillSiteItems();
  if (linkEdit_->isEnabled() && linkEdit_->isVisible()) linkEdit_->setFocus();
  ok_->SetDefault(true);
}

// Runs for every way of closing, Cancel included, so value_ and the access key then hold the
// edited text as well. Target and class need no step here because their change handlers have
// stored them already.
void TVisualURLEditorForm::FormClose() {
  value_ = NormalizeURLLink(FromQString(linkEdit_->text()));
  accessKey_ = FromQString(accessKeyEdit_->text());
  SaveTreeState();
  SetElement(nullptr);
  // Unbinding empties the tree, and with it the saved expansion; keep it.
  std::unique_ptr<TLinkNodeStructure> kept = std::move(treeState_);
  // An empty structure has to stand in, because SetProject runs FillTree, which restores from
  // treeState_ and then clears and refills it.
  treeState_ = std::make_unique<TLinkNodeStructure>();
  SetProject(nullptr);
  treeState_ = std::move(kept);
}

void TVisualURLEditorForm::done(int result) {
  // Comes before the base class ends the dialog, so the results are in place when exec() returns.
  FormClose();
  conventions_->PosSaver()->SavePosition();
  TUnscaledForm::done(result);
}

// The form is made without a parent on the first call and then used again, so settings of one use,
// such as restrictions or a visible Clear button, last until the next caller changes them.
TVisualURLEditorForm* VisualURLEditorForm() {
  if (!g_visualURLEditorForm) g_visualURLEditorForm = new TVisualURLEditorForm();
  return g_visualURLEditorForm;
}

}  // namespace qx
