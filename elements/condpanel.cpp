/*
 * Runs a panel that shows one tab at a time out of a list of conditions. The list owns the
 * conditions, a condition owns its tab, and the panel is the tab's Qt parent, so deletion can
 * start from either end and is guarded by flags and by clearing OnRemove. A tab is selected
 * through SetTabIndex, except that during loading the index is just stored and EndLoading checks
 * it. The panel also passes its flat look and alert state to the tabs and remembers a height for
 * unrolling.
 */
#include "elements/condpanel.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <algorithm>

#include "elements/elementmap.h"
#include "elements/formcontrolrules.h"
#include "foundation/exceptions.h"
#include "foundation/qtstring.h"

namespace qx {

QX_DECLARE_ELEMENT_CLASS(TEConditionPanel);
QX_DECLARE_ELEMENT_CLASS(TEConditionTab);

// --- tab ----------------------------------------------------------------------------------

TEConditionTab::TEConditionTab(QWidget* owner) : TECustomPanel(owner) {
  SetDockable(false);
  int b = 0;
  if (TElementFamily* family = AsElementFamily(owner)) b = family->BorderWidth();
  const QRect r = BoundsRect();
  // Inside an owner with a border of 1 the tab starts at 198 x 38; without a family owner b stays
  // 0 and it is 200 x 40.
  SetBounds(r.x(), r.y(), 200 - 2 * b, 40 - 2 * b);
  f_.CanAlert = false;
  f_.Alert = false;
  hide();
  setFocusPolicy(Qt::NoFocus);
}

TEConditionTab::~TEConditionTab() {
  BeginDestroy();
  if (OnRemove) {
    // tabRemoved clears OnRemove during this call. Moving the function into a local first keeps
    // the running one alive and makes sure it is called once.
    auto notify = std::move(OnRemove);
    OnRemove = nullptr;
    notify(this);
  }
}

TEConditionPanel* TEConditionTab::Panel() const {
  return qobject_cast<TEConditionPanel*>(parentWidget());
}

// The argument is ignored: a tab does not raise an alert of its own and gets a true value from
// MirrorPanelAlert.
void TEConditionTab::SetAlert(bool) {
  f_.Alert = false;
  f_.CanAlert = false;
  RedrawFrame();
}

void TEConditionTab::SetCanAlert(bool) {
  const bool wasAlert = f_.Alert;
  f_.CanAlert = false;
  if (!wasAlert) return;
  f_.Alert = false;
  if (IsLoading()) return;
  if (auto* parent = qobject_cast<TECustomControl*>(parentWidget())) parent->SetAlert(parent->CheckOverlaps());
}

// Writes the flag directly, since SetAlert would clear it.
void TEConditionTab::MirrorPanelAlert(bool alert) {
  if (f_.Alert == alert) return;
  f_.Alert = alert;
  update();
}

void TEConditionTab::changeEvent(QEvent* e) {
  TECustomPanel::changeEvent(e);
  if (e->type() == QEvent::PaletteChange) update();
}

bool TEConditionTab::event(QEvent* e) {
  // Outside the design state mouse hits pass through to what lies below.
  if (e->type() == QEvent::ParentChange) {
    // A tab that lands on another panel takes over its look and alert before the base class
    // handles the event.
    if (TEConditionPanel* panel = Panel()) {
      TECustomPanel::SetShowFlat(panel->GetShowFlat());
      MirrorPanelAlert(panel->GetAlert());
    }
  }
  return TECustomPanel::event(e);
}

// --- condition ----------------------------------------------------------------------------

TECondition::TECondition(TEConditions* collection) : collection_(collection) {}

TECondition::~TECondition() {
  destroying_ = true;
  TEConditionTab* tab = tab_;
  tab_ = nullptr;
  if (tab && !tab->IsDestroying()) {
    // The callback is cleared before the delete, otherwise the tab's destructor would report back
    // to the list. A tab already being destroyed is left to finish by itself.
    tab->OnRemove = nullptr;
    delete tab;
  }
}

QString TECondition::Caption() const {
  return tab_ ? tab_->Caption() : QString();
}
void TECondition::SetCaption(const QString& v) {
  if (tab_) tab_->SetCaption(v);
}
TColor TECondition::Color() const {
  return tab_ ? tab_->GetColor() : clNone;
}
void TECondition::SetColor(TColor v) {
  if (tab_) tab_->SetColor(v);
}
QString TECondition::Test() const {
  return tab_ ? tab_->Test() : QString();
}
void TECondition::SetTest(const QString& v) {
  if (tab_) tab_->SetTest(v);
}
TEBorderProperties* TECondition::Border() const {
  return tab_ ? tab_->Border() : nullptr;
}
TEPanelHTMLAttributes* TECondition::HTMLAttributes() const {
  return tab_ ? tab_->HTMLAttributes() : nullptr;
}

void TECondition::Assign(const TECondition& source) {
  if (&source == this) return;
  SetCaption(source.Caption());
  SetColor(source.Color());
  if (tab_ && source.tab_) tab_->setFont(source.tab_->font());
}

// --- conditions ---------------------------------------------------------------------------

TEConditions::TEConditions(TEConditionPanel* panel) : panel_(panel) {}

TEConditions::~TEConditions() {
  // Set before the items go, so that tabRemoved returns at once if it is reached.
  destroying_ = true;
  items_.clear();
}

TECondition* TEConditions::GetCondition(int index) const {
  if (index < 0 || index >= Count()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return items_[static_cast<std::size_t>(index)].get();
}

TECondition* TEConditions::Add() {
  auto item = std::make_unique<TECondition>(this);
  auto* tab = new TEConditionTab(panel_);
  tab->setParent(panel_);
  tab->SetAlign(alClient);
  tab->OnRemove = [this](TEConditionTab* t) { tabRemoved(t); };
  item->tab_ = tab;
  items_.push_back(std::move(item));
  TECondition* result = items_.back().get();
  // During loading the stored index must survive, so the new tab is not selected.
  if (!panel_->IsLoading()) panel_->SetTabIndex(Count() - 1);
  return result;
}

TECondition* TEConditions::AddTab(TEConditionTab* tab) {
  // Add() supplies an item with a fresh tab, which is then exchanged for the given one. Both links
  // between item and fresh tab are cut before the delete, so the item stays in the list.
  TECondition* item = Add();
  TEConditionTab* created = item->tab_;
  item->tab_ = nullptr;
  if (created) {
    created->OnRemove = nullptr;
    delete created;
  }
  item->tab_ = tab;
  tab->OnRemove = [this](TEConditionTab* t) { tabRemoved(t); };
  tab->setParent(panel_);
  tab->SetAlign(alClient);
  tab->TECustomPanel::SetShowFlat(panel_->GetShowFlat());
  if (panel_->GetAlert() && !tab->UpdateListedState()) tab->update();
  if (!panel_->IsLoading()) panel_->SetTabIndex(IndexOfTab(tab));
  return item;
}

int TEConditions::IndexOfTab(const TEConditionTab* tab) const {
  if (!tab) return -1;
  for (int i = 0; i < Count(); ++i)
    if (items_[static_cast<std::size_t>(i)]->tab_ == tab) return i;
  return -1;
}

void TEConditions::Delete(int index) {
  if (index < 0 || index >= Count()) return;
  // The item leaves the list before it is destroyed, so code running during the destruction cannot
  // find it by index. With three conditions before, index 0 is selected afterwards; with one, the
  // index becomes -1.
  std::unique_ptr<TECondition> item = std::move(items_[static_cast<std::size_t>(index)]);
  const int before = Count();
  items_.erase(items_.begin() + index);
  item.reset();
  if (destroying_) return;
  // More than one condition listed before (the one removed included) selects the first.
  if (before > 1)
    panel_->SetTabIndex(0);
  else
    panel_->tabIndex_ = -1;
}

void TEConditions::Clear() {
  while (Count() > 0) Delete(Count() - 1);
}

void TEConditions::tabRemoved(TEConditionTab* tab) {
  if (destroying_ || panel_->IsDestroying()) return;
  const int index = IndexOfTab(tab);
  if (index < 0) return;
  TECondition* condition = items_[static_cast<std::size_t>(index)].get();
  if (condition->Destroying()) return;
  tab->OnRemove = nullptr;
  // The tab is already in its destructor; clearing this pointer keeps the condition from deleting
  // it again.
  condition->tab_ = nullptr;
  Delete(index);
}

// --- holder -------------------------------------------------------------------------------

TECondPanelHTMLAttributes::TECondPanelHTMLAttributes(TEConditionPanel* panel)
    : panel_(panel), anchors_(std::make_unique<TEAnchors>(panel)) {}

TECondPanelHTMLAttributes::~TECondPanelHTMLAttributes() = default;

QString TECondPanelHTMLAttributes::Dock() const {
  return DockWordOf(panel_);
}

void TECondPanelHTMLAttributes::SetDock(const QString& v) {
  if (!panel_) return;
  panel_->SetAlign(static_cast<TAlign>(TextToDock(FromQString(v.trimmed()))));
}

int TECondPanelHTMLAttributes::Height() const {
  return panel_ ? panel_->height() : 0;
}
void TECondPanelHTMLAttributes::SetHeight(int v) {
  if (!panel_) return;
  const QRect r = panel_->BoundsRect();
  // A rolled-up panel keeps its height of 2 whatever is passed, see SetBounds.
  panel_->SetBounds(r.x(), r.y(), r.width(), v);
}
int TECondPanelHTMLAttributes::Width() const {
  return panel_ ? panel_->width() : 0;
}
void TECondPanelHTMLAttributes::SetWidth(int v) {
  if (!panel_) return;
  const QRect r = panel_->BoundsRect();
  panel_->SetBounds(r.x(), r.y(), v, r.height());
}
bool TECondPanelHTMLAttributes::Rollup() const {
  return panel_ && panel_->RolledUp();
}
void TECondPanelHTMLAttributes::SetRollup(bool v) {
  if (panel_) panel_->SetRollup(v);
}
int TECondPanelHTMLAttributes::UnrolledHeight() const {
  return panel_ ? panel_->UnrolledHeight() : 0;
}
void TECondPanelHTMLAttributes::SetUnrolledHeight(int v) {
  if (panel_) panel_->SetUnrolledHeightValue(v);
}
QString TECondPanelHTMLAttributes::HandlePos() const {
  return ToQString(HandlePosToText(panel_ ? panel_->HandlePos() : 0));
}
void TECondPanelHTMLAttributes::SetHandlePos(const QString& v) {
  if (panel_) panel_->SetHandlePos(TextToHandlePos(FromQString(v)));
}

void TECondPanelHTMLAttributes::Assign(const TECondPanelHTMLAttributes& source) {
  if (&source == this) return;
  // The remembered height comes first because SetRollup(false) takes its height from it. SetHeight
  // follows the rollup state, so a copied rolled-up panel has height 2 and can still open to the
  // full height.
  SetUnrolledHeight(source.UnrolledHeight());
  SetRollup(source.Rollup());
  SetHeight(source.Height());
  SetWidth(source.Width());
  anchors_->Assign(*source.Anchors());
  SetDock(source.Dock());
}

// --- panel --------------------------------------------------------------------------------

TEConditionPanel::TEConditionPanel(QWidget* parent) : TECustomControl(parent) {
  const QRect r = BoundsRect();
  SetBounds(r.x(), r.y(), 200, 36);
  setFocusPolicy(Qt::StrongFocus);
  attributes_ = std::make_unique<TECondPanelHTMLAttributes>(this);
  conditions_ = std::make_unique<TEConditions>(this);
  tabIndex_ = -1;
  // Stored tabs are read back by class name.
  static const bool registered = (RegisterClass("TEConditionTab"), true);
  (void)registered;
}

TEConditionPanel::~TEConditionPanel() {
  // From here on SetBounds and the icon and handle updates return at once, so deleting the tabs
  // cannot rebuild anything.
  BeginDestroy();
  conditions_.reset();
  attributes_.reset();
  delete alertIcon_;
  delete handle_;
}

TEConditionTab* TEConditionPanel::GetActiveTab() const {
  // The list is null while the constructor sets the first bounds and again during destruction, and
  // the index can be out of range during loading.
  if (!conditions_ || conditions_->Count() == 0 || tabIndex_ < 0 || tabIndex_ >= conditions_->Count()) return nullptr;
  return conditions_->GetCondition(tabIndex_)->Tab();
}

void TEConditionPanel::showTab(TEConditionTab* tab) {
  tab->raise();
  tab->show();
  tab->SetAlign(alClient);
  AlignChildControls(this);
  if (GetAlert() && !tab->UpdateListedState()) tab->update();
}

void TEConditionPanel::SetTabIndex(int value) {
  if (IsLoading()) {
    // Stored unchecked, because the tab may not have been read yet.
    tabIndex_ = value;
    return;
  }
  const int count = conditions_ ? conditions_->Count() : 0;
  if (value >= 0 && value < count) {
    const int oldIndex = tabIndex_;
    TEConditionTab* newTab = nullptr;
    TECondition* c = conditions_->GetCondition(value);
    if (!c->Destroying() && c->Tab()) {
      newTab = c->Tab();
    } else {
      // The wanted condition has no usable tab, so the first one that has is taken; if none has,
      // the index becomes -1.
      value = 0;
      for (int i = 0; i < count; ++i) {
        TECondition* other = conditions_->GetCondition(i);
        if (!other->Destroying() && other->Tab()) {
          newTab = other->Tab();
          value = i;
          break;
        }
      }
    }
    tabIndex_ = newTab ? value : -1;
    TEConditionTab* oldTab = nullptr;
    if (oldIndex >= 0 && oldIndex < count) {
      TEConditionTab* t = conditions_->GetCondition(oldIndex)->Tab();
      if (t && t->parentWidget() == this && t != newTab) oldTab = t;
    }
    QWidget* focus = QApplication::focusWidget();
    const bool focusInside = focus && focus != this && isAncestorOf(focus);
    // Hiding the old tab would drop the focus from a control inside it, so the panel takes the
    // focus first and hands it to the new tab at the end.
    if (focusInside) setFocus();
    if (newTab) showTab(newTab);
    if (oldTab && !oldTab->IsDestroying()) oldTab->hide();
    if (focusInside && newTab) newTab->setFocus();
  } else if (value == -1 && count == 0) {
    // Other out-of-range values leave the selection alone; -1 is accepted for an empty list.
    tabIndex_ = -1;
  }
  update();
}

void TEConditionPanel::ShowControl(QWidget* control) {
  auto* tab = qobject_cast<TEConditionTab*>(control);
  const int index = conditions_->IndexOfTab(tab);
  if (index >= 0) SetTabIndex(index);
  if (tab) {
    tab->TECustomPanel::SetShowFlat(GetShowFlat());
    if (GetAlert() && !tab->UpdateListedState()) tab->update();
  }
}

void TEConditionPanel::BeginLoading() {
  // Loading is switched on before Clear(), so the deletions do not select and show a tab in
  // between.
  SetLoading(true);
  conditions_->Clear();
}

void TEConditionPanel::EndLoading() {
  SetLoading(false);
  const int count = conditions_->Count();
  if (tabIndex_ < 0 || tabIndex_ >= count) {
    tabIndex_ = -1;
    for (int i = 0; i < count; ++i)
      if (TEConditionTab* t = conditions_->GetCondition(i)->Tab()) t->hide();
  } else {
    for (int i = 0; i < count; ++i)
      if (TEConditionTab* t = conditions_->GetCondition(i)->Tab(); t && i != tabIndex_) t->hide();
    if (TEConditionTab* t = GetActiveTab()) showTab(t);
  }
  update();
}

void TEConditionPanel::SetRollup(bool value) {
  if (value == rolledUp_) return;
  rolling_ = true;
  // rolledUp_ must change before SetBounds, which forces the height to 2 while it is set. rolling_
  // keeps SetBounds from recording a height: a panel of 120 goes to 2 and comes back to 120.
  rolledUp_ = value;
  try {
    const QRect r = BoundsRect();
    SetBounds(r.x(), r.y(), r.width(), value ? 2 : unrolledHeight_);
  } catch (...) {
    rolling_ = false;
    throw;
  }
  rolling_ = false;
  // This has to follow SetBounds, which may create the handle again from HandlePos(); rolling up
  // removes it.
  UpdateHandleControl(value);
  UpdateAlertIcon(false);
}

void TEConditionPanel::SetBounds(int left, int top, int width, int height) {
  if (IsDestroying()) return;
  if (rolledUp_) height = 2;
  TECustomControl::SetBounds(left, top, width, height);
  // Takes the height the base class really gave, which can differ from the one asked for.
  if (!rolling_ && !rolledUp_) unrolledHeight_ = this->height();
  UpdateHandleControl(HandlePos() == 0);
  UpdateAlertIcon(false);
}

QRect TEConditionPanel::ClientRect() const {
  QRect r = TECustomControl::ClientRect();
  if (rolledUp_) r.setHeight(0);
  return r;
}

void TEConditionPanel::GetBorderFill(TColor& color, Qt::BrushStyle& style) const {
  if (rolledUp_) {
    color = clBtnShadow;
    style = Qt::SolidPattern;
    return;
  }
  TECustomControl::GetBorderFill(color, style);
}

bool TEConditionPanel::CheckOverlaps() {
  // A panel that is rolled up or being updated reports no overlap. Otherwise being outside the
  // parent is enough, or the first tab with a conflict.
  if (rolledUp_ || UpdateCount() > 0 || IsDestroying()) return false;
  bool result = IsOutsideParent();
  for (QObject* child : children()) {
    if (result) break;
    auto* tab = qobject_cast<TEConditionTab*>(child);
    if (!tab || tab->IsDestroying()) continue;
    result = tab->CheckOverlaps() || tab->HasConflicts();
  }
  return result;
}

void TEConditionPanel::SetAlert(bool value) {
  TECustomControl::SetAlert(value);
  // The tabs copy GetAlert() and not value, because the base class may have settled on something
  // else.
  for (QObject* child : children())
    if (auto* tab = qobject_cast<TEConditionTab*>(child)) tab->MirrorPanelAlert(GetAlert());
  if (tabIndex_ >= 0)
    if (TEConditionTab* tab = GetActiveTab(); tab && !tab->UpdateListedState()) tab->update();
}

void TEConditionPanel::AlertChanged() {
  UpdateAlertIcon(false);
}

void TEConditionPanel::AlignControls() {
  TECustomControl::AlignControls();
  // Layout in the middle of a bulk update leaves the alert alone; it is judged again once the
  // update count is back at 0.
  if (UpdateCount() == 0 && !IsDestroying()) {
    SetAlert(GetCanAlert() && CheckOverlaps());
    UpdateAlertIcon(false);
  }
}

void TEConditionPanel::SetShowFlat(bool value) {
  TECustomControl::SetShowFlat(value);
  for (QObject* child : children())
    if (auto* tab = qobject_cast<TEConditionTab*>(child); tab && !tab->IsDestroying())
      tab->TECustomPanel::SetShowFlat(value);
}

void TEConditionPanel::SetHandlePos(int code) {
  TECustomControl::SetHandlePos(code);
}

void TEConditionPanel::UpdateAlertIcon(bool recreate) {
  if (IsDestroying()) return;
  // The icon needs three things at once: an alert, design mode and an unrolled panel.
  const bool show = !rolledUp_ && GetAlert() && IsDesigning();
  if (show) {
    if (recreate && alertIcon_) {
      delete alertIcon_;
      alertIcon_ = nullptr;
    }
    if (!alertIcon_) alertIcon_ = new TEAlertControl(this);
    alertIcon_->Place();
    alertIcon_->raise();
    alertIcon_->SetNoDesignVisible(false);
    alertIcon_->show();
  } else if (alertIcon_) {
    alertIcon_->SetNoDesignVisible(IsDesigning());
    alertIcon_->hide();
    if (recreate) {
      delete alertIcon_;
      alertIcon_ = nullptr;
    }
  }
}

void TEConditionPanel::UpdateHandleControl(bool hide) {
  if (IsDestroying()) return;
  if (IsDesigning() && !hide && HandlePos() != 0) {
    if (!handle_) handle_ = new TEHandleControl(this);
    handle_->SetPosition(HandlePos());
    handle_->Place();
    handle_->raise();
    handle_->SetNoDesignVisible(false);
    handle_->show();
  } else if (handle_) {
    // Unlike the alert icon, the handle is deleted when not needed, so a later call makes a new
    // one.
    delete handle_;
    handle_ = nullptr;
  }
}

void TEConditionPanel::Paint(QPainter& painter) {
  TECustomControl::Paint(painter);
  if (conditions_ && conditions_->Count() == 0) DrawMarker(painter, 3, 3);
}

void TEConditionPanel::changeEvent(QEvent* e) {
  TECustomControl::changeEvent(e);
  if (e->type() == QEvent::ParentChange) {
    // Without a parent the handle goes, and the alert icon is discarded or rebuilt.
    UpdateHandleControl(HandlePos() == 0 || !parentWidget());
    UpdateAlertIcon(!parentWidget());
  }
}

}  // namespace qx
