// The usage-restrictions page of the Property Editor: the four element
// restrictions of the "restr" property and, per property, whether it is
// read-only or hidden in the inspector ("rules" attribute).
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <exception>

#include "foundation/eventlog.h"
#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "foundation/vocabulary.h"
#include "inspector/peditform.h"
#include "inspector/propedit.h"
#include "inspector/propertygrid.h"
#include "model/element.h"
#include "model/libcash.h"
#include "model/objectmodel.h"
#include "model/page.h"
#include "pagemodel/descriptors.h"
#include "pagemodel/multielement.h"
#include "pagemodel/pageutils.h"
#include "pagemodel/velement.h"
#include "pagemodel/vpage.h"
#include "pagemodel/vproperty.h"

namespace qx {

namespace {

// Column 0 of a tree row holds its TProperty under this role as a bare pointer. The row does not
// own the property.
constexpr int kPropertyRole = Qt::UserRole + 1;
// The order must match pickEdits_, which BuildRulesPage fills as no select, no delete, readonly,
// no new child. FillRulesPage also treats index 3 specially.
const char* const kRestrNames[4] = {"ns", "nd", "ro", "nc"};
// The bits Menu_ReadOnlyClick clears before it sets the new choice: 0x1A3 is reduced to 0x01.
constexpr std::uint16_t kFlagBits = 0x1FE;  // 0x02 to 0x100

// The two images of the "R" and "H" cells: 0 for "0", 1 for "1".
QPixmap RHImage(int index) {
  QPixmap pixmap(12, 12);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  if (index == 0) {
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1.4));
    p.drawEllipse(QRectF(2, 2, 8, 8));
  } else {
    p.setPen(QPen(QColor(0x10, 0x10, 0x10), 2));
    p.drawLine(QPointF(2, 6.5), QPointF(5, 9.5));
    p.drawLine(QPointF(5, 9.5), QPointF(10, 2.5));
  }
  return pixmap;
}

// Draws a "0" or "1" cell as its image, the background as the tree draws a
// selected or plain cell.
class TRHCellDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QString text = index.data(Qt::DisplayRole).toString();
    // Column 0 holds captions, so a property captioned "1" is still drawn as text. Empty cells,
    // which mean inherited, also take the standard path.
    if (index.column() == 0 || (text != "0" && text != "1")) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    const auto* tree = qobject_cast<const QTreeWidget*>(option.widget);
    const bool selected = option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
    QColor back = option.palette.color(QPalette::Base);
    if (selected)
      back = tree && !tree->hasFocus() ? option.palette.color(QPalette::Inactive, QPalette::Highlight)
                                       : option.palette.color(QPalette::Highlight);
    painter->fillRect(option.rect, back);
    const QPixmap image = RHImage(text == "1" ? 1 : 0);
    // Centres the image: in a cell 22 pixels wide the 12 pixel image starts 5 pixels from the
    // left.
    const QPoint at(option.rect.left() + (option.rect.width() - image.width()) / 2,
                    option.rect.top() + (option.rect.height() - image.height()) / 2);
    painter->drawPixmap(at, image);
  }
};

TProperty* PropertyOfRow(QTreeWidgetItem* row) {
  // A row without the role data gives null just as a null row does, so callers need a single
  // check.
  return row ? static_cast<TProperty*>(row->data(0, kPropertyRole).value<void*>()) : nullptr;
}

// The definition bound to the property, else the one its element kind gives
// for its path.
TOMDef* DefinitionOf(TProperty* p) {
  if (!p) return nullptr;
  if (TOMDef* d = p->GetDefinition()) return d;
  if (auto* vp = dynamic_cast<TVProperty*>(p); vp && vp->GetSource())
    if (TOMDef* d = vp->GetSource()->GetDefinition()) return d;
  auto* element = AsElement(p->GetOwnerElement());
  // A property without an owning element, or one that is its own owner, has no path to look up.
  if (!element || element == p) return nullptr;
  std::string subPath;
  // Each name gets a leading dot, so the path "font", "size" becomes ".font.size". An empty path
  // ends without a lookup.
  for (const std::string& name : PageUtils().GetPropertyPath(p)) subPath += "." + name;
  return subPath.empty() ? nullptr : GetSubDefinition(element->GetElementType(), subPath);
}

// Compares whole parts, trimmed and without regard to case: "b, A" contains "a", but "ab" does
// not.
bool ListHasItem(const std::string& list, const char* item) {
  size_t start = 0;
  while (start <= list.size()) {
    const size_t comma = list.find(',', start);
    const std::string part = Trim(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (SameText(part, item)) return true;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return false;
}

}  // namespace

// Builds the widgets once; FillRulesPage gives them their contents. The positions in pickEdits_
// and rulesItems_ are a contract with the handlers below, which find their meaning by index.
void TPEditForm::BuildRulesPage(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(1);
  rulesPanel_ = new QWidget(page);
  rulesPanel_->setObjectName("RulesPanel");
  // The panel stays disabled until RulesButtonClick turns the page on.
  rulesPanel_->setEnabled(false);
  layout->addWidget(rulesPanel_, 1);
  auto* rules = new QVBoxLayout(rulesPanel_);
  rules->setContentsMargins(0, 0, 0, 0);
  rules->setSpacing(2);
  auto* heading = new QLabel(" Usage Restrictions", rulesPanel_);
  heading->setObjectName("PropRulesCapPanel");
  heading->setAutoFillBackground(true);
  heading->setBackgroundRole(QPalette::Mid);
  heading->setFixedHeight(18);
  rules->addWidget(heading);

  auto* grid = new QGridLayout;
  grid->setContentsMargins(4, 2, 4, 2);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(2);
  const char* labels[4][2] = {{"SelectLabel", "No Select:"},
                              {"Label3", "No Delete:"},
                              {"Label1", "Readonly:"},
                              {"AddChildLabel", "No New Child:"}};
  const char* names[4] = {"NoSelectPickEdit", "NoDeletePickEdit", "ReadonlyPickEdit", "NoAddChildPickEdit"};
  for (int i = 0; i < 4; ++i) {
    auto* label = new QLabel(labels[i][1], rulesPanel_);
    label->setObjectName(labels[i][0]);
    auto* edit = new QComboBox(rulesPanel_);
    edit->setObjectName(names[i]);
    edit->addItems({"true", "false", "inherited"});
    // addItems selects the first entry by itself, so the choice is cleared again. This happens
    // before the signal is connected and therefore does not reach NoSelectPickEditChange.
    edit->setCurrentIndex(-1);
    edit->setEnabled(false);
    // The four boxes share one handler, which finds the restriction by looking up the box's
    // pointer in pickEdits_.
    QObject::connect(edit, &QComboBox::currentTextChanged, this, [this, edit] { NoSelectPickEditChange(edit); });
    pickEdits_[i] = edit;
    grid->addWidget(label, i, 0);
    grid->addWidget(edit, i, 1);
  }
  grid->setColumnStretch(1, 1);
  rules->addLayout(grid);

  propsTreeList_ = new QTreeWidget(rulesPanel_);
  propsTreeList_->setObjectName("PropsTreeList");
  propsTreeList_->setColumnCount(3);
  propsTreeList_->setHeaderLabels({"Property", "R", "H"});
  propsTreeList_->header()->setStretchLastSection(false);
  propsTreeList_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  propsTreeList_->header()->setSectionResizeMode(1, QHeaderView::Fixed);
  propsTreeList_->header()->setSectionResizeMode(2, QHeaderView::Fixed);
  propsTreeList_->setColumnWidth(1, 22);
  propsTreeList_->setColumnWidth(2, 22);
  // setItemDelegate does not take ownership; the tree deletes the delegate because it is its
  // parent.
  propsTreeList_->setItemDelegate(new TRHCellDelegate(propsTreeList_));
  propsTreeList_->setContextMenuPolicy(Qt::PreventContextMenu);
  // Mouse events arrive at the viewport and key events at the tree itself, so the filter is needed
  // on both.
  propsTreeList_->viewport()->installEventFilter(this);
  propsTreeList_->installEventFilter(this);
  rules->addWidget(propsTreeList_, 1);

  rulesPopupMenu_ = new QMenu(this);
  rulesPopupMenu_->setObjectName("RulesPopupMenu");
  rulesPopupMenu_->setToolTipsVisible(true);
  const char* items[6][3] = {{"Menu_ReadOnly", "True", "Readonly"},
                             {"Menu_NotReadonly", "False", "Not readonly"},
                             {"Menu_InheritedReadonly", "Inherited", "Inherits readonly from parent"},
                             {"Menu_Hidden", "True", "Hidden"},
                             {"Menu_NotHidden", "False", "Not hidden"},
                             {"Menu_InheritedHidden", "Inherited", "Inherits hidden from parent"}};
  for (int group = 0; group < 2; ++group) {
    QAction* heading = rulesPopupMenu_->addAction(group == 0 ? "Readonly" : "Hidden");
    heading->setEnabled(false);
    auto* exclusive = new QActionGroup(rulesPopupMenu_);
    exclusive->setExclusive(true);
    for (int k = 0; k < 3; ++k) {
      // Items 0 to 2 are the readonly choices and 3 to 5 the hidden ones, each in the order true,
      // false, inherited. Group 1 with k = 0 gives 3, "Menu_Hidden".
      const int i = group * 3 + k;
      QAction* a = rulesPopupMenu_->addAction(items[i][1]);
      a->setObjectName(items[i][0]);
      a->setToolTip(items[i][2]);
      a->setCheckable(true);
      a->setChecked(k == 2);
      exclusive->addAction(a);
      // triggered is emitted for a user's choice but not by setChecked, so preparing the check
      // marks does not start the handler.
      QObject::connect(a, &QAction::triggered, this, [this] { Menu_ReadOnlyClick(); });
      rulesItems_[i] = a;
    }
  }
  QObject::connect(rulesPopupMenu_, &QMenu::aboutToShow, this, [this] { RulesPopupMenuPopup(); });
  // This also lets go of the row when the menu closes without a choice.
  QObject::connect(rulesPopupMenu_, &QMenu::aboutToHide, this, [this] {
    // The chosen item's handler runs after the menu hides.
    QMetaObject::invokeMethod(
        this, [this] { popupNode_ = nullptr; }, Qt::QueuedConnection);
  });
}

// --- the target ------------------------------------------------------------------------------

TBaseElement* TPEditForm::RulesNodeOf(TOMNode* node) {
  // Pages and elements stand for themselves, and a multi-selection counts only when it holds
  // exactly one element. Everything else, null included, has no rules to edit.
  if (dynamic_cast<TVPage*>(node) || dynamic_cast<TVElement*>(node)) return AsElement(node);
  if (auto* multi = dynamic_cast<TMultiElement*>(node); multi && multi->GetElementCount() == 1)
    if (dynamic_cast<TVElement*>(multi->GetElement(0))) return multi->GetElement(0);
  return nullptr;
}

// Any element will do, but a page depends on its model page: without one the answer is no, a
// standard definition or a page without a base is fine, and otherwise the base must be a standard
// definition.
bool TPEditForm::CanEditRules(TOMNode* node) {
  if (!node) return false;
  TBaseElement* e = RulesNodeOf(node);
  if (auto* vpage = dynamic_cast<TVPage*>(e)) {
    TBaseElement* m = vpage->GetModelPage();
    if (!m) return false;
    if (m->IsStandardDefinition()) return true;
    if (TBaseElement* base = m->GetBase()) return base->IsStandardDefinition();
    return true;
  }
  return e != nullptr;
}

void TPEditForm::UpdateRulesTarget() {
  // Leaving the rules tab sets the target to null, which also detaches the notifier. The tab must
  // therefore be switched before this is called.
  SetRulesTarget(propNotebook_->currentIndex() == 1 && binding_ ? binding_->Node() : nullptr);
}

void TPEditForm::SetRulesTarget(TOMNode* node) {
  try {
    TBaseElement* n = RulesNodeOf(node);
    // The notifier moves only when the target changes, but the page is refilled in either case, so
    // calling this again with the same node refreshes it.
    if (n != rulesTarget_) {
      // The old target has to drop the notifier while rulesTarget_ still points to it; otherwise
      // it would keep a pointer to a notifier that may be deleted below.
      if (rulesTarget_ && rulesNotifier_) rulesTarget_->RemoveNotifier(rulesNotifier_.get());
      rulesTarget_ = n;
      if (n) {
        if (!rulesNotifier_) {
          rulesNotifier_ = std::make_unique<TOMNodeNotifier>();
          rulesNotifier_->OnRelease = [this](TOMNode*) { RulesTargetDestroyed(); };
        }
        n->AddNotifier(rulesNotifier_.get());
      } else {
        rulesNotifier_.reset();
      }
    }
  } catch (...) {
    // Even after a failure the page is filled to match whatever target is now set, and then the
    // exception goes on.
    FillRulesPage();
    throw;
  }
  FillRulesPage();
}

void TPEditForm::RulesTargetDestroyed() {
  // The released node drops its notifiers itself.
  rulesNotifier_.reset();
  // Cleared before the refill, so FillRulesPage finds no target and empties the page without
  // touching the node being released.
  rulesTarget_ = nullptr;
  FillRulesPage();
}

// --- filling -------------------------------------------------------------------------------------

std::uint16_t TPEditForm::GetRuleFlags(TProperty* property) {
  // 0x01 marks "no property" and makes RulesPopupMenuPopup disable its items. A property without
  // the attribute gives 0, which means that both settings are inherited.
  if (!property) return 0x01;
  TAttribute* rules = property->Attributes().Find("rules");
  if (!rules) return 0;
  return ParsePropertyFlags(rules->GetValue());
}

// One matching test is enough to leave the property out of the tree. Without a definition, only
// the support check and the property's own "editable" attribute count.
bool TPEditForm::HiddenFromRules(TProperty* property) {
  if (!IsSupportedProperty(property)) return true;
  TOMDef* d = DefinitionOf(property);
  if (!d) {
    const std::string editable = Trim(property->GetAttr("editable"));
    return SameText(editable, "false") || SameText(editable, "ineditor");
  }
  if (ParsePropertyFlags(Trim(d->GetAttribute("rules"))) & 0x02) return true;
  const std::string attrs = d->GetAttribute("attrs");
  // A non-empty "attrs" list must name "rules" for the property to appear; an empty one sets no
  // limit. The added comma lets the last entry match: "id,rules" is searched as "id,rules,".
  if (!attrs.empty() && (attrs + ",").find("rules,") == std::string::npos) return true;
  const std::string editable = Trim(d->GetAttribute("editable"));
  if (SameText(editable, "false") || SameText(editable, "ineditor")) return true;
  if (SameText(Trim(d->GetAttribute("usrdefprops")), "true")) return true;
  // Only the property that bears the definition's own name is left out here; others that resolve
  // to the same definition go on to the next test.
  if (SameText(Trim(d->GetAttribute("istemplate")), "true") && SameText(property->GetName(), d->GetName())) return true;
  if (ListHasItem(d->GetAttribute("hin"), "a")) return true;
  return false;
}

void TPEditForm::SetRuleCells(QTreeWidgetItem* row, std::uint16_t f) {
  // An empty cell means inherited, and the "0" bit wins when both bits of a pair are set. 0x24
  // shows "1" under R, from 0x20, and "0" under H, from 0x04.
  row->setText(1, (f & 0x40) ? "0" : (f & 0x20) ? "1" : "");
  row->setText(2, (f & 0x04) ? "0" : (f & 0x02) ? "1" : "");
}

void TPEditForm::AddRuleRows(TProperty* property, QTreeWidgetItem* parentRow) {
  TOMPropList& subs = property->SubProperties();
  for (int i = 0; i < subs.Count(); ++i) {
    auto* s = dynamic_cast<TProperty*>(subs.GetItem(i));
    // The skip comes before the recursive call, so a hidden property takes its whole subtree with
    // it.
    if (!s || HiddenFromRules(s)) continue;
    const std::string caption = CapitalizeFirst(LowerCase(s->GetCaption()));
    auto* row = parentRow ? new QTreeWidgetItem(parentRow) : new QTreeWidgetItem(propsTreeList_);
    row->setText(0, ToQString(caption));
    // The pointer is valid only as long as the target's properties live; the rows are thrown away
    // whenever FillRulesPage runs.
    row->setData(0, kPropertyRole, QVariant::fromValue(static_cast<void*>(s)));
    SetRuleCells(row, GetRuleFlags(s));
    AddRuleRows(s, row);
  }
}

void TPEditForm::FillRulesPage() {
  // The earlier value is restored at the end instead of plain false, so a fill inside another
  // update does not end that update's guard. While it is set, the changes made to the boxes are
  // not written back to the element.
  const bool wasUpdating = rulesUpdating_;
  rulesUpdating_ = true;
  // clear() deletes the rows, so the pointer to the menu's row must go first.
  popupNode_ = nullptr;
  propsTreeList_->setUpdatesEnabled(false);
  try {
    propsTreeList_->clear();
    TProperty* restr = nullptr;
    // Without an editable target restr stays null; the tree is then left empty and the loop below
    // disables all four boxes.
    if (rulesTarget_ && rulesTarget_->HasSubProperties() && CanEditRules(rulesTarget_)) {
      restr = rulesTarget_->SubProperties().Find("restr");
      AddRuleRows(rulesTarget_, nullptr);
    }
    const bool page = rulesTarget_ && rulesTarget_->IsPage();
    for (int i = 0; i < 4; ++i) {
      QComboBox* edit = pickEdits_[i];
      TProperty* sub = restr ? restr->SubProperties().Find(kRestrNames[i]) : nullptr;
      if (!sub) {
        edit->setEnabled(false);
        edit->setCurrentIndex(-1);
        continue;
      }
      edit->setEnabled(true);
      const std::string v = Trim(sub->GetValue());
      // Any value other than true or false, an empty one included, is shown as "inherited".
      std::string shown = SameText(v, "true") ? "true" : SameText(v, "false") ? "false" : "inherited";
      // A page never shows "inherited": its first three restrictions read "false" instead, and the
      // fourth, "nc", reads "true".
      if (page && shown == "inherited") shown = i == 3 ? "true" : "false";
      edit->setCurrentText(ToQString(shown));
    }
  } catch (...) {
    // Without this an exception would leave the tree unpainted and the handlers blocked.
    propsTreeList_->setUpdatesEnabled(true);
    rulesUpdating_ = wasUpdating;
    throw;
  }
  propsTreeList_->setUpdatesEnabled(true);
  rulesUpdating_ = wasUpdating;
}

// --- the popup menu -------------------------------------------------------------------------------

void TPEditForm::PopupRulesMenu(QTreeWidgetItem* row, QPoint screenPoint, bool exec) {
  if (!row || !PropertyOfRow(row)) return;
  // Must be set before exec, because the menu's aboutToShow handler reads the row to set the check
  // marks.
  popupNode_ = row;
  if (exec) {
    rulesPopupMenu_->exec(screenPoint);
  } else {
    // With exec false the items are prepared for the row but no menu opens.
    RulesPopupMenuPopup();
  }
}

void TPEditForm::RulesPopupMenuPopup() {
  rulesUpdating_ = true;
  TProperty* p = PropertyOfRow(popupNode_);
  // Without a row the flags are 0x01, which leads to the branch that disables and unchecks every
  // item.
  const std::uint16_t f = p ? GetRuleFlags(p) : 0x01;
  if (f & 0x01) {
    for (QAction* a : rulesItems_) {
      a->setEnabled(false);
      // Released: an exclusive group keeps one item down, so it is opened first.
      a->actionGroup()->setExclusive(false);
      a->setChecked(false);
      a->actionGroup()->setExclusive(true);
    }
  } else {
    for (QAction* a : rulesItems_) a->setEnabled(true);
    // Within an exclusive group the later check wins, so with both 0x20 and 0x40 set item 1 stays
    // checked, in line with the "0" that SetRuleCells shows.
    rulesItems_[0]->setChecked(f & 0x20);
    rulesItems_[1]->setChecked(f & 0x40);
    rulesItems_[2]->setChecked(!(f & 0x60));
    rulesItems_[3]->setChecked(f & 0x02);
    rulesItems_[4]->setChecked(f & 0x04);
    rulesItems_[5]->setChecked(!(f & 0x06));
  }
  rulesUpdating_ = false;
}

// Serves all six items. It reads the checked state of both groups instead of asking which item was
// clicked, so the setting that was not touched is written again along with the new one.
void TPEditForm::Menu_ReadOnlyClick() {
  TProperty* p = PropertyOfRow(popupNode_);
  if (rulesUpdating_ || !p) return;
  rulesUpdating_ = true;
  try {
    // Bits outside kFlagBits are kept. "Inherited" adds no bit; "False" for readonly with "True"
    // for hidden adds 0x40 and 0x02, giving 0x42.
    std::uint16_t f = p->GetRules() & ~kFlagBits;
    if (rulesItems_[1]->isChecked())
      f |= 0x40;
    else if (rulesItems_[0]->isChecked())
      f |= 0x20;
    if (rulesItems_[4]->isChecked())
      f |= 0x04;
    else if (rulesItems_[3]->isChecked())
      f |= 0x02;
    const std::string text = PropertyFlagsToText(f, true);
    TAttribute* old = p->Attributes().Find("rules");
    // A missing attribute counts as a change even if the new text is empty. Choosing the current
    // setting again writes nothing.
    if (!old || old->GetValue() != text) {
      // Makes RulesButtonClick inspect the node again when the page is left.
      rulesChanged_ = true;
      p->SetRules(f);
      // The numeric rules and the attribute text are written together, because this page reads its
      // cells from the attribute while the next click starts from GetRules.
      p->SetAttr("rules", text);
      if (auto* vp = dynamic_cast<TVProperty*>(p)) vp->Reset(true);
      p->ReparseRules();
      // The cells are set from the text parsed back, just as GetRuleFlags would read it, so the
      // row shows what was stored.
      SetRuleCells(popupNode_, ParsePropertyFlags(text));
      propsTreeList_->viewport()->update();
    }
  } catch (...) {
    rulesUpdating_ = false;
    popupNode_ = nullptr;
    throw;
  }
  rulesUpdating_ = false;
  popupNode_ = nullptr;
}

void TPEditForm::NoSelectPickEditChange(QComboBox* edit) {
  // FillRulesPage also changes the boxes, and this test keeps those changes from being written to
  // the element.
  if (rulesUpdating_ || !rulesTarget_) return;
  rulesUpdating_ = true;
  try {
    TProperty* restr = rulesTarget_->SubProperties().Find("restr");
    if (restr && restr->HasSubProperties()) {
      int i = 0;
      while (i < 4 && pickEdits_[i] != edit) ++i;
      // A box not found in pickEdits_ leaves i at 4 and nothing is written.
      TProperty* sub = i < 4 ? restr->SubProperties().Find(kRestrNames[i]) : nullptr;
      if (sub) {
        std::string value = LowerCase(FromQString(edit->currentText()));
        // On a page, choosing "inherited" stores "false"; on an element it stores "inherited".
        if (value != "true" && value != "false") value = rulesTarget_->IsPage() ? "false" : "inherited";
        sub->SetValue(value);
      }
    }
  } catch (...) {
    rulesUpdating_ = false;
    throw;
  }
  rulesUpdating_ = false;
}

// --- the toggle -----------------------------------------------------------------------------------

void TPEditForm::RulesButtonClick() {
  const bool down = rulesButton_->isChecked();
  rulesPanel_->setEnabled(down);
  propNotebook_->setCurrentIndex(down ? 1 : 0);
  // Follows the tab switch because UpdateRulesTarget decides by the current tab.
  UpdateRulesTarget();
  if (down) {
    PostPendingEdit();
    propsTreeList_->setFocus();
  } else {
    inspector_->setFocus();
  }
  // The inspector is reloaded only on the way back from the rules page, and only if a rule was
  // changed there.
  if (rulesChanged_ && !down && binding_) {
    TOMNode* node = binding_->Node();
    if (auto* multi = dynamic_cast<TMultiElement*>(node)) {
      // Clear empties the selection, so its members are copied first and then added back in the
      // same order before the node is inspected again.
      std::vector<TBaseElement*> members;
      for (int i = 0; i < multi->GetElementCount(); ++i) members.push_back(multi->GetElement(i));
      multi->Clear();
      for (TBaseElement* e : members) multi->AddElement(e);
    }
    binding_->InspectNode(node);
  }
}

}  // namespace qx
