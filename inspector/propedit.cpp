/*
 * Ties one model node to the rows of an inspector grid and carries values both ways between them.
 * Inspecting a node builds a descriptor tree, makes a row for each property that passes the
 * category filter, and records row and property node at the same index of two parallel lists.
 * Edits come back through the grid's callbacks, find their property node through those lists and
 * are written inside an undo group, after which the row is set up again from the model. An update
 * count and the inspecting and clearing flags hold off nested rebuilds. A notifier on the node
 * reports its destruction, so rows lose their nodes before anything can write to them.
 */
#include "inspector/propedit.h"

#include <QApplication>
#include <QPointer>
#include <algorithm>
#include <atomic>
#include <exception>

#include "controller/membership.h"
#include "elements/elementcontrols.h"
#include "foundation/colorutils.h"
#include "foundation/locales.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "foundation/sysutils.h"
#include "foundation/uiservices.h"
#include "foundation/vocabulary.h"
#include "foundation/xmltext.h"
#include "inspector/filevalues.h"
#include "inspector/propertygrid.h"
#include "inspector/rowclasses.h"
#include "model/element.h"
#include "model/selectors.h"
#include "model/varpool.h"
#include "pagemodel/descriptors.h"
#include "pagemodel/multielement.h"
#include "pagemodel/pageutils.h"
#include "pagemodel/vpage.h"

namespace qx {

namespace {

// Shared by every binding in the process. CanRefresh reads it, so while it is set InspectNode,
// live row changes and SetRowTextByPath return without doing anything.
std::atomic<bool> g_inspectorLocked{false};

const char* const kNameCaption = "Name";
const char* const kInstanceCaption = "Component Instance";
const char* const kConditionsCaption = "Conditions";
const char* const kViewConditions = "View Conditions";
const char* const kInvalidInstance = ":^ characters are invalid in component instance.";
// WriteBack compares row captions with this text: an empty entry in such a row is not written, so
// the model keeps its value.
const char* const kFamilyCaption = "Family";
// A single element of this type gets the conditions row at the end of its rows; a multi selection
// does not.
constexpr int kConditionPanelKind = 7;
constexpr int kButtonKind = 27;

// Rows of these types show their type name in brackets instead of a value. That label must not
// reach the model, so SetupRow also makes them read-only.
bool IsBracketCode(int code) {
  return code == 11 || code == 17 || code == 19 || code == 23 || code == 25 || code == 35 || code == 44;
}

bool IsNoHintCode(int code) {
  return code == 9 || code == 27 || code == 29 || code == 31 || code == 32 || code == 33 || code == 62 || code == 63;
}

// Read-only whatever the property's own flags say. SetupRow applies this after the general tests
// and before the exception for code 61.
bool IsAlwaysReadOnlyCode(int code) {
  return code == 9 || code == 10 || code == 24 || code == 26 || code == 27 || code == 29 || code == 31 || code == 32 ||
         code == 62 || code == 63;
}

// The whole trimmed text has to be a number: " 12 " gives 12, while "12px" and an empty text give
// 0.
int ToIntOrZero(const std::string& text) {
  bool ok = false;
  const int v = ToQString(Trim(text)).toInt(&ok);
  return ok ? v : 0;
}

// Only text that counts as boolean is changed, so "True" becomes "true"; other text, such as a
// macro call, passes through as typed.
std::string BooleanWord(const std::string& text) {
  return IsBooleanText(text) ? LowerCase(Trim(text)) : text;
}

// Gives the owner only when it is a property but not an element. For "left" inside "rect" that is
// the rect property; for a property owned directly by the element it is null.
TProperty* OwnerProperty(const TProperty* prop) {
  auto* owner = prop ? dynamic_cast<TProperty*>(prop->GetOwner()) : nullptr;
  return owner && !AsElement(owner) ? owner : nullptr;
}

// The entry "n. text" of a numbered list; -1 when the text starts with no number.
int EntryNumber(const std::string& entry) {
  // Only the first ". " counts, so "2. St. Ives" gives 2 and later dots belong to the text.
  const size_t dot = entry.find(". ");
  if (dot == std::string::npos) return -1;
  bool ok = false;
  const int n = ToQString(entry.substr(0, dot)).toInt(&ok);
  return ok ? n : -1;
}

// Numbers start at 1 while the lists are indexed from 0; WriteBack takes the one off again when it
// turns an entry back into a value.
QStringList Numbered(const std::vector<std::string>& list) {
  QStringList out;
  for (size_t i = 0; i < list.size(); ++i) out << ToQString(std::to_string(i + 1) + ". " + list[i]);
  return out;
}

// Runs Fn with the value raised and puts it back afterwards, also on errors.
template <class T, class Fn>
void WithValue(T& slot, T value, Fn&& fn) {
  // The old value is copied, so nested calls on the same slot unwind to the value of the enclosing
  // call and not to a default.
  const T old = slot;
  slot = value;
  try {
    fn();
  } catch (...) {
    slot = old;
    throw;
  }
  slot = old;
}

}  // namespace

// Locking leaves the rows on screen as they are. A finished edit still goes through DoEdited,
// which does not ask for the lock.
void SetInspectorLocked(bool locked) {
  g_inspectorLocked = locked;
}

bool IsInspectorLocked() {
  return g_inspectorLocked;
}

// --- life -----------------------------------------------------------------------------

TPropEdit::TPropEdit(TInspectorGrid* inspector) : inspector_(inspector) {
  if (!inspector_) return;
  // The handlers found here are kept so that ours can call them in turn and the destructor can put
  // them back. The colour and draw handlers are not kept; the destructor simply empties them.
  savedExit_ = inspector_->OnExit;
  savedEdited_ = inspector_->OnEdited;
  savedEditValidate_ = inspector_->OnEditValidate;
  savedChangeNode_ = inspector_->OnChangeNode;
  inspector_->OnEditValidate = [this](TInspectorRow* row, QString& text, bool& accept) {
    // The earlier handler is asked first and may change the text or refuse it. DoEditValidate gets
    // its result and does nothing once accept is false.
    accept = true;
    if (savedEditValidate_) savedEditValidate_(row, text, accept);
    std::string t = FromQString(text);
    DoEditValidate(row, t, accept);
    text = ToQString(t);
  };
  inspector_->OnEdited = [this](TInspectorRow* row) { DoEdited(row); };
  inspector_->OnExit = [this] { DoExit(); };
  inspector_->OnGetEditColor = [this](TInspectorRow* row, QColor& c) { DoGetEditColor(row, c); };
  inspector_->OnDrawValue = [this](TInspectorRow* row, TInspectorDrawInfo& info) { DoDrawValue(row, info); };
  inspector_->OnChangeNode = [this](TInspectorNode* o, TInspectorNode* n) { DoChangeNode(o, n); };
}

TPropEdit::~TPropEdit() {
  destroying_ = true;
  if (inspector_) {
    // The old handlers go back before the editor is hidden and the rows are cleared, so nothing
    // the grid raises during that work enters this half-destroyed object through them.
    inspector_->OnExit = savedExit_;
    inspector_->OnEdited = savedEdited_;
    inspector_->OnEditValidate = savedEditValidate_;
    inspector_->OnChangeNode = savedChangeNode_;
    inspector_->OnGetEditColor = nullptr;
    inspector_->OnDrawValue = nullptr;
    // The rows call back into this binding; they go with it.
    inspector_->HideEditor();
    inspector_->ClearRows();
  }
  // The inspected node may live longer than this binding. Left registered, the notifier would call
  // back into a deleted object.
  if (notified_ && notifier_) notified_->RemoveNotifier(notifier_.get());
  notified_ = nullptr;
  rows_.clear();
  rowNodes_.clear();
  delete descriptor_;
  descriptor_ = nullptr;
}

// --- state ----------------------------------------------------------------------------

bool TPropEdit::CanRefresh() const {
  // False while rows are being built or cleared, inside an update, without a grid or under the
  // global lock. Some refresh methods take a force flag to pass this test.
  return !clearing_ && !inspecting_ && updateCount_ <= 0 && inspector_ && !IsInspectorLocked();
}

void TPropEdit::BeginUpdate() {
  // Only the outermost call resets the flag; a nested one must keep a clear that was already asked
  // for inside the running update.
  if (updateCount_ == 0) pendingClear_ = false;
  ++updateCount_;
}

void TPropEdit::EndUpdate() {
  // A surplus call leaves the count at zero, so it cannot make a later BeginUpdate look nested or
  // unbalanced.
  if (updateCount_ > 0) --updateCount_;
  // Carries out the clear that NodeDestroyed put off. For example, if a write destroys the node,
  // the count is 1 and the rows stay; they go here once it has dropped to 0, because ClearRows
  // refuses to work before that.
  if (updateCount_ == 0 && pendingClear_) {
    pendingClear_ = false;
    // The node is gone already; the rows it left go now.
    inspecting_ = false;
    TOMNode* none = nullptr;
    // Has to be null before ClearRows, which otherwise tries to commit a modified editor to the
    // node.
    node_ = none;
    ClearRows();
    if (OnPropertyFocused) OnPropertyFocused(this, nullptr);
    DoChangeNode(nullptr, nullptr);
  }
}

// Turns a category letter into a bit number for the row filter: 'f' gives 2 and so the mask 0x04.
// Letter 0 stands for no category and gives 4, and an unknown letter gives 6.
int TPropEdit::CategoryBit(char letter) {
  switch (letter) {
    case 'a': return 0;
    case 'v': return 1;
    case 'f': return 2;
    case 'e': return 3;
    case 0: return 4;
    case 'd': return 5;
    default: return 6;
  }
}

// A multi selection holding exactly one element counts as that element; with none or several the
// result is null.
TBaseElement* TPropEdit::SingleElement() const {
  if (auto* multi = dynamic_cast<TMultiElement*>(node_))
    return multi->GetElementCount() == 1 ? multi->GetElement(0) : nullptr;
  return AsElement(node_);
}

// Edits open their undo group on this page. It is null for a node that is not an element, and the
// callers then write without a group.
TBaseElement* TPropEdit::GetUndoPage() const {
  if (auto* multi = dynamic_cast<TMultiElement*>(node_)) return multi->HistoryPage();
  TBaseElement* e = AsElement(node_);
  if (!e) return nullptr;
  return e->IsPage() ? e : e->GetPage();
}

// A linear search through the parallel lists. The name, instance and conditions rows are not
// registered, so they give null, as do rows whose node has been destroyed.
TPropNode* TPropEdit::GetRowNode(const TInspectorRow* row) const {
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i] == row) return rowNodes_[i];
  return nullptr;
}

// The only place where the two lists grow. Both must always change together, since an index into
// one is used for the other.
void TPropEdit::RegisterRow(TInspectorRow* row, TPropNode* node) {
  rows_.push_back(row);
  rowNodes_.push_back(node);
}

TInspectorRow* TPropEdit::NameRow() const {
  return nameRow_;
}
TInspectorRow* TPropEdit::InstanceRow() const {
  return instanceRow_;
}
TInspectorRow* TPropEdit::ConditionsRow() const {
  return conditionsRow_;
}

// Returns null when the property has no row, for instance because the category filter left it out
// or it is hidden.
TInspectorRow* TPropEdit::FindPropertyRow(const TProperty* property) const {
  if (!property) return nullptr;
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rowNodes_[i] && rowNodes_[i]->Prop() == property) return rows_[i];
  return nullptr;
}

// --- inspecting -----------------------------------------------------------------------

void TPropEdit::InspectNode(TOMNode* newNode) {
  // Refuses nested calls through CanRefresh. With no old and no new node there is nothing to build
  // or to clear.
  if (!CanRefresh() || (!newNode && !node_)) return;
  bool show = inspector_ != nullptr;
  // With CheckVisibility on, a hidden inspector gets no rows: show turns false, the new node is
  // dropped below and the binding ends up empty.
  if (show && CheckVisibility && newNode) {
    if (OnQueryVisible)
      OnQueryVisible(this, show);
    else
      show = inspector_->isVisible();
  }
  // The pending edit has to be posted before inspecting_ is set, because DoEdited ignores edits
  // made while it is true. Multi selections are left out of this step.
  if (!dynamic_cast<TMultiElement*>(node_)) {
    try {
      CommitEditor();
    } catch (const std::exception&) {
      // A failed commit leaves the model as it was; the new node shows anyway.
    }
  }
  elementRules_ = 0;
  readOnly_ = false;
  // From here CanRefresh is false, so a callback raised while the rows change cannot start a
  // second inspection inside this one.
  inspecting_ = true;
  if (show) {
    inspector_->BeginUpdate();
    if (OnBeforeInspect) OnBeforeInspect(node_);
  }
  if (notified_ && notifier_) notified_->RemoveNotifier(notifier_.get());
  notified_ = nullptr;
  {
    // ClearRows refuses while inspecting only through CanRefresh; it runs here.
    ClearRows();
  }
  if (show) {
    if (OnInspecting) OnInspecting(newNode);
  } else {
    newNode = nullptr;
  }
  if (!newNode) {
    node_ = nullptr;
    if (OnPropertyFocused) OnPropertyFocused(this, nullptr);
    if (show) inspector_->EndUpdate();
    // Reset before the callbacks that follow, so that they may inspect or refresh again.
    inspecting_ = false;
    if (show && OnAfterInspect) OnAfterInspect(nullptr);
    DoChangeNode(nullptr, nullptr);
    return;
  }
  auto* element = AsElement(newNode);
  try {
    // If the lock state cannot be found out, the node is treated as read-only. A node that is not
    // an element starts out editable.
    readOnly_ = element ? IsElementInLockedPage(element) : false;
  } catch (const std::exception&) {
    readOnly_ = true;
  }
  node_ = newNode;
  // One notifier serves the binding for life and moves from node to node; notified_ remembers
  // where it hangs at the moment.
  if (!notifier_) {
    notifier_ = std::make_unique<TOMNodeNotifier>();
    notifier_->OnRelease = [this](TOMNode* node) { NodeDestroyed(node); };
  }
  node_->AddNotifier(notifier_.get());
  notified_ = node_;
  bool componentPart = false;
  if (element) {
    // Inside a definition file the rules stay 0 and the descriptor is built unrestricted;
    // elsewhere the element's rules can lock single parts of its rect.
    componentPart = element->IsInsideDefinitionFile();
    if (!componentPart) elementRules_ = GetElementRules(element);
  }
  delete descriptor_;
  // A node that is not an element has no descriptor and therefore no property rows, but it can
  // still get the fixed name and instance rows.
  descriptor_ = element ? new TElmNode(nullptr, componentPart ? dmUnrestricted : dmRestricted, element) : nullptr;
  // The order of these steps sets the order of the rows: instance row, then properties, then
  // conditions. The name row is added at the front, so it may come second here.
  EnsureInstanceRow();
  if (showNameRow_) EnsureNameRow();
  const int c = CategoryBit(category_);
  // Letter 'a' has bit 0 and gives a filter of 0, which shows everything. 'v' gives 0x02, and 'd'
  // gives 0x20, which AddPropertyRows treats as "only marked multi properties".
  const unsigned filter = (c >= 1 && c <= 7) ? (1u << c) : 0u;
  if (descriptor_) {
    TPropNode* prop = nullptr;
    while (descriptor_->GetNextProperty(prop, false)) AddPropertyRows(prop, nullptr, filter);
  }
  EnsureConditionsRow(element && !dynamic_cast<TMultiElement*>(element) &&
                      element->GetElementType() == kConditionPanelKind);
  UpdateCaption();
  if (OnDescriptorBuilt) OnDescriptorBuilt(descriptor_);
  if (show) inspector_->EndUpdate();
  // Must come before OnAfterInspect and DoChangeNode, whose handlers would otherwise find every
  // refresh refused.
  inspecting_ = false;
  if (show && OnAfterInspect) OnAfterInspect(node_);
  // All grid nodes are new at this point, so the change is reported without an old node.
  DoChangeNode(nullptr, inspector_->FocusedNode());
}

void TPropEdit::Reinspect() {
  if (auto* multi = dynamic_cast<TMultiElement*>(node_)) {
    // Tested before Refresh, so the members are not read again when InspectNode would refuse the
    // rebuild anyway.
    if (!CanRefresh()) return;
    multi->Refresh();
  }
  // The pointer is passed by value, which matters because ClearRows sets node_ to null halfway
  // through the rebuild.
  InspectNode(node_);
}

void TPropEdit::SetCategory(char letter) {
  if (letter == category_) return;
  // The filter works only while rows are made, so a change needs a full rebuild. If that is
  // refused at the moment, the letter is still kept for the next inspection.
  category_ = letter;
  InspectNode(node_);
}

void TPropEdit::SetShowNameRow(bool show) {
  if (show == showNameRow_) return;
  showNameRow_ = show;
  if (show)
    EnsureNameRow();
  else
    RemoveRowOf(nameRow_);
}

// Takes the member by reference so that it is nulled together with the row. The fixed rows are
// recognised by comparing pointers, and a stale one could match a later row.
void TPropEdit::RemoveRowOf(TInspectorRow*& row) {
  if (!row) return;
  if (inspector_) inspector_->RemoveRow(row);
  row = nullptr;
}

void TPropEdit::NodeDestroyed(TOMNode* node) {
  if (node != node_) return;
  // The node is going: nothing may write to it any more.
  notified_ = nullptr;
  if (inspector_) inspector_->HideEditor();
  // The entries are nulled and not erased, which keeps both lists the same length while the rows
  // are still on screen. This has to precede deleting the descriptor, whose nodes they point to.
  for (TPropNode*& n : rowNodes_) n = nullptr;
  delete descriptor_;
  descriptor_ = nullptr;
  // Inside an update ClearRows would refuse, so the clear is only noted and EndUpdate performs it.
  if (updateCount_ > 0) {
    pendingClear_ = true;
    node_ = nullptr;
    return;
  }
  if (!CanRefresh()) {
    node_ = nullptr;
    pendingClear_ = true;
    return;
  }
  // node_ is still set here and has to be: with both nodes null InspectNode returns at once and
  // the rows would stay. The editor is hidden already, so nothing is committed to the dying node.
  InspectNode(nullptr);
}

void TPropEdit::ClearRows() {
  // Committing the editor below can lead back here, and during an update the rows are still in use
  // by the caller.
  if (clearing_ || updateCount_ > 0) return;
  clearing_ = true;
  if (notified_ && notifier_) notified_->RemoveNotifier(notifier_.get());
  notified_ = nullptr;
  try {
    if (node_ && inspector_ && inspector_->EditorModified()) CommitEditor();
  } catch (const std::exception&) {
    // The rows go anyway.
  }
  if (inspector_) {
    try {
      inspector_->ClearRows();
    } catch (const std::exception&) {
      // Nothing of the grid throws today; the lists are emptied regardless.
    }
  }
  // The grid owns the rows and has dropped them, so these pointers must not survive.
  nameRow_ = instanceRow_ = conditionsRow_ = nullptr;
  rows_.clear();
  rowNodes_.clear();
  // Deleted after the node list is emptied, because that list points into the descriptor tree.
  delete descriptor_;
  descriptor_ = nullptr;
  if (OnCaptionChanged) OnCaptionChanged(std::string());
  node_ = nullptr;
  clearing_ = false;
}

// Adds the row of one property and then, by recursion, those of its sub-properties below it. A
// property that is hidden or filtered out takes its whole branch with it.
void TPropEdit::AddPropertyRows(TPropNode* propNode, TInspectorRow* parentRow, unsigned flags) {
  if (!propNode || !propNode->Prop()) return;
  TProperty* prop = propNode->Prop();
  TPropDesc desc;
  propNode->GetDescriptor(desc);
  if (desc.IsTemplate || (desc.Flags & 0x02) || IsNodeFlagHidden(prop) || prop->IsHidden()) return;
  const TRowClass rowClass = RowClassForType(desc.PropType);
  unsigned subFlags = flags;
  if (flags != 0) {
    // This filter keeps only multi properties with a marked member. It is handed down unchanged,
    // so sub-properties must pass the same test.
    if (flags & 0x20) {
      if (!IsMarkedMultiProperty(propNode)) return;
    } else if (!(flags & 0x01)) {
      const int b = CategoryBit(desc.Cat);
      if (b > 7 || !(flags & (1u << b))) return;
      // Sub-properties often carry no category of their own, so bit 4 is added for them. With
      // filter 0x04 a property of category 'f' passes and its children are tested against 0x14,
      // while one of category 'v' has bit 0x02 and is skipped.
      subFlags = flags | 0x10u | (b != 0 ? (1u << b) : 0u);
    }
  }
  TInspectorRow* row = inspector_->AddRow(CreateRow(rowClass), parentRow ? parentRow->Node() : nullptr);
  RegisterRow(row, propNode);
  const std::string caption = Trim(desc.Caption);
  // Without a caption the name is used with a capital first letter, so "dock" is shown as "Dock".
  row->SetCaption(ToQString(caption.empty() ? UpperFirstChar(desc.Name) : caption));
  const int code = desc.PropType;
  row->SetIsCategory(code == 10 || code == 35 || code == 43 || code == 53);
  SetupRow(row, propNode);
  TPropNode* child = nullptr;
  while (propNode->GetNextSubNode(child, false)) AddPropertyRows(child, row, subFlags);
}

// Serves both the 0x20 filter and the underlining of captions. A null node or an ordinary property
// gives false.
bool TPropEdit::IsMarkedMultiProperty(const TPropNode* node) const {
  auto* multi = node ? dynamic_cast<TMultiProperty*>(node->Prop()) : nullptr;
  return multi && multi->AnyMemberMarked();
}

// --- rows -----------------------------------------------------------------------------

std::string TPropEdit::ShownText(TPropNode* node, const TPropDesc& desc, const std::string& text) {
  TProperty* prop = node->Prop();
  // The counterpart of WriteBack: where a type is shown in another form than it is stored,
  // WriteBack has to turn that form back. A new case here usually needs one there.
  switch (desc.PropType) {
    case 3: return BooleanWord(text);
    case 5: return ColorToDisplayText(text);
    case 7:
    case 8:
    case 36:
    case 37:
    case 50: return NormalizeFileValue(node_, prop, false);
    case 45: {
      // Index 0 is shown as "1. " and the site's text; a value that is not found gives an empty
      // text. EntryNumber later reads that leading number back.
      const int i = PageUtils().SiteValueToIndex(node_, desc.Value);
      return i < 0 ? std::string() : std::to_string(i + 1) + ". " + PageUtils().SiteValueToText(node_, desc.Value);
    }
    case 46: {
      const int i = PageUtils().ItemTypeValueToIndex(node_, desc.Value);
      return i < 0 ? std::string() : std::to_string(i + 1) + ". " + PageUtils().ItemTypeValueToText(node_, desc.Value);
    }
    case 47: return LanguageValueToText(desc.Value);
    case 48: return desc.Value.empty() ? DefaultCharsetCaption() : DescriptionForEncoding(desc.Value);
    default: return text;
  }
}

void TPropEdit::FillPickItems(TInspectorRow* row, TPropNode* node, const TPropDesc& desc) {
  auto* pick = dynamic_cast<TInspectorTextPickRow*>(row);
  if (!pick) return;
  const int code = desc.PropType;
  TProperty* prop = node->Prop();
  if (code == 3 || code == 13 || code == 14) {
    pick->Items.clear();
    std::vector<std::string> options = desc.Options;
    // A boolean without options of its own still needs a list to pick from.
    if (options.empty() && code == 3) options = {"True", "False"};
    for (const std::string& o : options) pick->Items << ToQString(o);
    // A target inside an owner of type 17 may hold a value that is not among the options. It is
    // put first in the list so that the current value can be picked again.
    if (code == 13 && SameText(desc.Name, "target")) {
      TProperty* owner = OwnerProperty(prop);
      const std::string value = Trim(desc.Value);
      if (owner && owner->GetValueType() == 17 && !value.empty() &&
          !pick->Items.contains(ToQString(value), Qt::CaseSensitive))
        pick->Items.prepend(ToQString(value));
    }
  } else if (code == 45) {
    FillSiteItems(row);
  } else if (code == 46) {
    FillServerItemTypeItems(row);
  } else if (code == 59) {
    pick->Items.clear();
    TBaseElement* element = SingleElement();
    // A selection of several elements has no single starting point for the selector, so its list
    // stays empty.
    if (!element) return;
    try {
      // The "restr" attribute holds the selector for the names offered. Macros in it are expanded
      // in the context of the property before it is applied to the element.
      const std::string selector = VarPool().ExpandText(prop->GetAttr("restr"), prop);
      std::unique_ptr<TElementSelection> names = SelectElementsByPath(element, selector, false);
      std::vector<std::string> sorted;
      if (names)
        for (const TSelectedElement& s : *names) sorted.push_back(s.Name);
      std::sort(sorted.begin(), sorted.end());
      for (const std::string& s : sorted) pick->Items << ToQString(s);
    } catch (const std::exception&) {
      // A selector that cannot be read lists nothing.
    }
  } else if (code == 60) {
    pick->Items.clear();
    std::vector<std::string> pages;
    ListSitePages(node_, pages);
    std::sort(pages.begin(), pages.end());
    for (const std::string& p : pages) pick->Items << ToQString(p);
  }
}

// Runs when a row is made and again after writes, so it sets text, limits, handlers and the
// read-only state afresh each time. Everything is read from the model, not from the old row.
void TPropEdit::SetupRow(TInspectorRow* row, TPropNode* node) {
  if (clearing_ || !row || !node || GetRowFamily(row) == TRowFamily::None) return;
  TProperty* prop = node->Prop();
  TPropDesc desc;
  node->GetDescriptor(desc);
  const std::string text = GetRowText(desc, prop ? prop->GetAttr("sample") : std::string());
  // A property with sub-properties is edited through its parts, so its own row is read-only. A
  // locked page, a missing property or either read-only flag has the same effect.
  bool readOnly = readOnly_ || node->HasSubProperties() || !prop || IsNodeFlagReadOnly(prop) || prop->IsReadOnly();
  // Worked out now and captured by value, so drawing does not have to ask the descriptor again.
  const bool userCaption = desc.UsrDefProps || !node->Def();
  row->OnDrawCaption = [this, userCaption](TInspectorRow* r, TInspectorDrawInfo& info) {
    if (userCaption)
      DrawUserCaption(r, info);
    else
      DrawCaption(r, info);
  };
  const int code = desc.PropType;
  std::string shown;
  if (IsBracketCode(code)) {
    shown = "[" + UpperFirstChar(PropertyTypeName(code)) + "]";
    readOnly = true;
  } else {
    shown = ShownText(node, desc, text);
  }
  if (IsAlwaysReadOnlyCode(code)) readOnly = true;
  // Comes after the tests above and overrides them: a row of this type is editable whatever they
  // decided.
  if (code == 61) readOnly = false;
  if (IsNoHintCode(code)) row->SetShowHint(false);
  if (code == 1) {
    auto* spin = dynamic_cast<TInspectorTextSpinRow*>(row);
    int lo = 0, hi = 0;
    ParseRange(desc.Range, lo, hi);
    TProperty* owner = OwnerProperty(prop);
    // An editable part of a rect gets an upper limit of 65535 if its range names none, and the
    // element's rules decide whether that part is locked.
    if (!readOnly && owner && owner->GetValueType() == 10) {
      if (hi == 0) hi = 65535;
      readOnly = IsRectPartLocked(desc.Name, elementRules_);
    }
    if (spin) {
      spin->MinValue = lo;
      spin->MaxValue = hi;
    }
  }
  if (auto* colour = dynamic_cast<TdxInspectorTextColorRow*>(row)) colour->FillItems();
  FillPickItems(row, node, desc);
  // The list is filled again at each click of the edit button, so it follows changes made since
  // the row was set up.
  if (code == 45) row->OnEditButtonClick = [this](TInspectorRow* r) { FillSiteItems(r); };
  if (code == 46) row->OnEditButtonClick = [this](TInspectorRow* r) { FillServerItemTypeItems(r); };
  // These types react while the editor is still open; DoRowChange decides which of the texts are
  // written at that stage.
  if (code == 3 || code == 5 || code == 13 || code == 14) row->OnChange = [this](TInspectorRow* r) { DoRowChange(r); };
  // The colour list has a "..." beside its drop-down too: it opens the palette.
  const TRowFamily family = GetRowFamily(row);
  if (family == TRowFamily::Button || family == TRowFamily::Color)
    row->OnButtonClick = [this](TInspectorRow* r) { RowButtonClicked(r); };
  row->SetText(ToQString(shown));
  row->SetReadOnly(readOnly);
}

void TPropEdit::EnsureNameRow() {
  if (nameRow_ || !inspector_) return;
  auto made = std::make_unique<TdxInspectorNameRow>();
  made->SetCaption(QString::fromLatin1(kNameCaption));
  nameRow_ = inspector_->AddRowFirst(std::move(made));
  UpdateNameRow();
}

void TPropEdit::UpdateNameRow() {
  auto* row = dynamic_cast<TdxInspectorNameRow*>(nameRow_);
  // EnsureNameRow makes the row and calls back here. That second call finds the row, so the
  // recursion ends after one round; without a grid no row is made and it stops at once.
  if (!row) {
    EnsureNameRow();
    return;
  }
  auto* element = AsElement(node_);
  // A page is not checked by the rules for element names; its name goes through OnValidatePageName
  // in DoEditValidate instead.
  row->CheckElementNames = !(element && element->IsPage());
  row->SetText(node_ ? ToQString(node_->GetName()) : QString());
  row->SetReadOnly(readOnly_ || !node_ || node_->IsNameLocked());
  UpdateCaption();
}

// Changes only the text shown in the row and does not rename the node.
void TPropEdit::SetNameRowText(const std::string& text) {
  if (!nameRow_) EnsureNameRow();
  if (nameRow_) nameRow_->SetText(ToQString(text));
  UpdateCaption();
}

// The instance is the part of "qxcref" between the first colon and the next caret: "lib:nav^3" and
// "lib:nav" both give "nav", and "lib" gives an empty name.
std::string TPropEdit::GetInstanceName() const {
  auto* prop = dynamic_cast<TProperty*>(node_);
  TAttribute* a = prop ? prop->Attributes().Find("qxcref") : nullptr;
  if (!a) return std::string();
  const std::string value = a->GetValue();
  const size_t colon = value.find(':');
  if (colon == std::string::npos) return std::string();
  const size_t caret = value.find('^', colon + 1);
  return value.substr(colon + 1, caret == std::string::npos ? std::string::npos : caret - colon - 1);
}

void TPropEdit::SetInstanceName(const std::string& name) {
  // Both characters delimit the name inside the attribute, so a name containing one could not be
  // read back.
  if (name.find(':') != std::string::npos || name.find('^') != std::string::npos) {
    QXMessageDlg("Warning", kInvalidInstance, TMsgDlgType::mtWarning, mbOKOnly);
    return;
  }
  auto* prop = dynamic_cast<TProperty*>(node_);
  TAttribute* a = prop ? prop->Attributes().Find("qxcref") : nullptr;
  const std::string old = GetInstanceName();
  if (!a || old.empty()) return;
  std::string value = a->GetValue();
  // The search includes both delimiters so that only the instance part can match: renaming "nav"
  // to "top" turns "nav:nav^3" into "nav:top^3". A value without the caret is left as it is.
  const std::string from = ":" + old + "^";
  const size_t at = value.find(from);
  if (at == std::string::npos) return;
  value.replace(at, from.size(), ":" + name + "^");
  prop->SetAttr("qxcref", value);
}

void TPropEdit::EnsureInstanceRow() {
  auto* prop = dynamic_cast<TProperty*>(node_);
  // Only a node carrying the "qxcref" attribute has an instance to show; for others an existing
  // row is removed.
  const bool wanted = prop && prop->Attributes().Find("qxcref");
  if (!wanted) {
    RemoveRowOf(instanceRow_);
    return;
  }
  if (!instanceRow_) {
    auto made = std::make_unique<TdxInspectorQXCrefRow>();
    made->SetCaption(QString::fromLatin1(kInstanceCaption));
    instanceRow_ = inspector_->AddRow(std::move(made));
  }
  instanceRow_->SetText(ToQString(GetInstanceName()));
  instanceRow_->SetReadOnly(readOnly_);
}

void TPropEdit::EnsureConditionsRow(bool wanted) {
  if (!wanted) {
    RemoveRowOf(conditionsRow_);
    return;
  }
  if (conditionsRow_) return;
  auto made = std::make_unique<TdxInspectorConditionRow>();
  made->SetCaption(QString::fromLatin1(kConditionsCaption));
  made->SetText(QString::fromLatin1(kViewConditions));
  made->SetReadOnly(true);
  made->OnButtonClick = [this](TInspectorRow* r) { RowButtonClicked(r); };
  conditionsRow_ = inspector_->AddRow(std::move(made));
}

void TPropEdit::RowButtonClicked(TInspectorRow* row) {
  // The conditions row belongs to no property and is not registered, so it is told apart by its
  // pointer.
  if (row == conditionsRow_)
    ShowConditions();
  else
    EditProperty(row);
}

void TPropEdit::FillSiteItems(TInspectorRow* row) {
  auto* pick = dynamic_cast<TInspectorTextPickRow*>(row);
  if (!pick) return;
  std::vector<std::string> list;
  PageUtils().GetSiteList(node_, list);
  pick->Items = Numbered(list);
}

void TPropEdit::FillServerItemTypeItems(TInspectorRow* row) {
  auto* pick = dynamic_cast<TInspectorTextPickRow*>(row);
  if (!pick) return;
  std::vector<std::string> list;
  PageUtils().GetItemTypeList(node_, list);
  pick->Items = Numbered(list);
}

void TPropEdit::UpdateCaption() {
  if (!OnCaptionChanged) return;
  int kind = 0;
  // The descriptor's kind is preferred, then the element's own type; a node that is neither keeps
  // 0.
  if (descriptor_) {
    TElmDesc d;
    descriptor_->GetDescriptor(d);
    kind = d.Kind;
  } else if (auto* e = AsElement(node_)) {
    kind = e->GetElementType();
  }
  OnCaptionChanged(node_ ? GetInspectorCaption(node_, kind) : std::string());
}

std::string TPropEdit::GetElementHelpTopic() {
  // The leading :: is needed: inside the class the plain name finds this member and not the free
  // function.
  return ::qx::GetElementHelpTopic(node_);
}

std::string TPropEdit::GetRowHelpTopic(const TInspectorRow* row) {
  if (!row || row->Grid() != inspector_) return std::string();
  // The name row has no property node, hence the fixed topic. The instance and conditions rows end
  // up with an empty one.
  if (row == nameRow_) return "prop.name";
  TPropNode* n = GetRowNode(row);
  return n ? GetPropertyHelpTopic(n->Prop()) : std::string();
}

void TPropEdit::FocusPropertyRow(TProperty* property) {
  TInspectorRow* row = FindPropertyRow(property);
  if (!row || !inspector_) return;
  inspector_->MakeNodeVisible(row->Node());
  inspector_->SetFocusedNode(row->Node());
}

// --- drawing --------------------------------------------------------------------------

void TPropEdit::DrawCaption(TInspectorRow* row, TInspectorDrawInfo& info) {
  if (IsMarkedMultiProperty(GetRowNode(row))) info.Font.setUnderline(true);
}

void TPropEdit::DrawUserCaption(TInspectorRow* row, TInspectorDrawInfo& info) {
  DrawCaption(row, info);
  // Added on top of the underline from DrawCaption. The colour is derived from the background
  // already set in info.
  if (HighlightUserCaptions) info.Foreground = TInspectorGrid::UserCaptionColor(info.Background);
}

void TPropEdit::DoGetEditColor(TInspectorRow* row, QColor& color) {
  // The open editor and the drawn value use the same test and colour, so a read-only row looks
  // alike in both states.
  if (readOnly_ || (row && row->ReadOnly())) color = inspector_->ButtonFaceColor();
}

void TPropEdit::DoDrawValue(TInspectorRow* row, TInspectorDrawInfo& info) {
  if (readOnly_ || (row && row->ReadOnly())) info.Background = inspector_->ButtonFaceColor();
}

// Also called directly by InspectNode and EndUpdate, where rows were replaced without the user
// moving. Fixed rows are reported to OnPropertyFocused as null.
void TPropEdit::DoChangeNode(TInspectorNode* oldNode, TInspectorNode* newNode) {
  if (OnPropertyFocused) {
    TPropNode* n = newNode ? GetRowNode(newNode->Row()) : nullptr;
    OnPropertyFocused(this, n ? n->Prop() : nullptr);
  }
  if (savedChangeNode_) savedChangeNode_(oldNode, newNode);
}

void TPropEdit::DoExit() {
  // The pending edit is written first, so the earlier exit handler finds the model up to date.
  FlushEdit();
  if (savedExit_) savedExit_();
}

// --- editing --------------------------------------------------------------------------

void TPropEdit::FlushEdit() {
  // Unlike CommitEditor this swallows errors, so leaving the grid does not throw because of a
  // value the model refused.
  if (clearing_ || !node_ || !inspector_ || !inspector_->HasEditor() || !inspector_->EditorModified()) return;
  try {
    // Posting the editor runs the write-back through OnEdited once.
    CommitEditor();
    inspector_->SetEditorModified(false);
  } catch (const std::exception&) {
    // The rows stay as they are.
  }
}

void TPropEdit::CommitEditor() {
  // A depth above zero means a write is already running; posting the editor again from inside it
  // would write the same edit twice.
  if (!node_ || editDepth_ != 0 || !inspector_ || !inspector_->HasEditor() || !inspector_->EditorModified()) return;
  // Posting can destroy the focused widget, and the QPointer then turns null. If the widget
  // survives, is visible and has lost the focus, it gets it back below.
  QPointer<QWidget> focused = QApplication::focusWidget();
  std::exception_ptr error;
  try {
    if (inspector_->FocusedRow()) inspector_->PostEditor();
  } catch (...) {
    // Held back so that the editor is hidden and the focus restored before the caller sees the
    // error.
    error = std::current_exception();
  }
  inspector_->HideEditor();
  if (focused && focused != QApplication::focusWidget() && focused->isVisible()) focused->setFocus();
  if (error) std::rethrow_exception(error);
}

void TPropEdit::DoEditValidate(TInspectorRow* row, std::string& text, bool& accept) {
  if (!accept || !row || row != nameRow_ || !OnValidatePageName) return;
  auto* element = AsElement(node_);
  if (!element || !element->IsPage()) return;
  // While an editor is open its text is checked, not the text handed in.
  const std::string name = inspector_->HasEditor() ? FromQString(inspector_->EditorText()) : text;
  OnValidatePageName(this, name, accept);
  if (!accept) {
    // After a refusal the editor, its modified flag and the outgoing text all return to the row's
    // old text, so no later commit can bring the refused name back.
    inspector_->SetEditorText(row->Text());
    inspector_->SetEditorModified(false);
    text = FromQString(row->Text());
  }
}

void TPropEdit::ShowValue(TInspectorRow* row, TPropNode* node) {
  SetupRow(row, node);
}

void TPropEdit::WriteBack(TInspectorRow* row, TPropNode* node, const TPropDesc& desc, bool& dockChanged) {
  TProperty* prop = node->Prop();
  std::string text = FromQString(row->Text());
  const int code = desc.PropType;
  auto write = [&](const std::string& value) {
    // Writing is followed by a full row setup, so the row shows what the model kept, which need
    // not be what was typed.
    node->SetValueText(value);
    ShowValue(row, node);
  };
  switch (code) {
    case 1: {
      // Text that is not a whole number counts as 0 and is then fitted into the limits.
      int value = ToIntOrZero(text);
      int lo = 0, hi = 0;
      if (auto* spin = dynamic_cast<TInspectorTextSpinRow*>(row)) {
        lo = spin->MinValue;
        hi = spin->MaxValue;
      } else {
        ParseRange(desc.Range, lo, hi);
      }
      // A limit of 0 means there is none. With limits 1 and 100 an entry of 250 becomes 100; with
      // a lower limit of 0 an entry of -5 stays -5.
      if (lo != 0 && value < lo) value = lo;
      if (hi != 0 && value > hi) value = hi;
      TProperty* owner = OwnerProperty(prop);
      const bool rectPart = owner && owner->GetValueType() == 10;
      // For the duration of the write these members say that a rect part is being edited and which
      // one, such as "left". Both are put back even if the write fails.
      WithValue(rectEditInProgress_, rectPart, [&] {
        WithValue(rectEditPart_, rectPart ? LowerCase(desc.Name) : std::string(),
                  [&] { write(std::to_string(value)); });
      });
      return;
    }
    case 3: write(BooleanWord(text)); return;
    // "Auto" is only the shown form of an empty colour value.
    case 5: write(SameText(Trim(text), "Auto") ? std::string() : text); return;
    case 7:
    case 8:
    case 36:
    case 37:
    case 50: write(TypedFileValue(node_, code, text)); return;
    case 13:
    case 14:
    case 20: {
      // Read before the write, as it is the only way to tell afterwards whether the dock really
      // changed. The caller then refreshes the rect and anchor rows.
      const std::string old = prop->GetValue();
      write(text);
      if (prop->GetOwner() == node_ && SameText(desc.Name, "dock") && !SameText(old, prop->GetValue()))
        dockChanged = true;
      auto* element = AsElement(node_);
      if (element && element->GetElementType() == kButtonKind && SameText(desc.Name, "kind")) {
        // As long as the value row shows one of the three standard words, it follows the kind:
        // "Submit" turns into "Reset" when the kind becomes "reset", while "Send" stays. Only the
        // row's text changes here.
        TProperty* valueProp = element->SubProperties().Find("value");
        if (TInspectorRow* valueRow = FindPropertyRow(valueProp)) {
          const std::string shown = FromQString(valueRow->Text());
          if (SameText(shown, "Button") || SameText(shown, "Reset") || SameText(shown, "Submit"))
            valueRow->SetText(ToQString(UpperFirstChar(LowerCase(prop->GetValue()))));
        }
      }
      return;
    }
    case 45:
    case 46: {
      // "3. Home" gives 3 and so index 2. Text without a leading number, or with a number below 1,
      // clears the value.
      const int n = EntryNumber(text);
      const std::string value = n <= 0       ? std::string()
                                : code == 45 ? PageUtils().GetSiteByIndex(node_, n - 1)
                                             : PageUtils().GetItemTypeByIndex(node_, n - 1);
      write(value);
      return;
    }
    case 47: write(LanguageTextToValue(text)); return;
    case 48: write(EncodingForDescription(text)); return;
    case 49:
      // Empty text and text containing '%' or '@' is written as typed; other text gets the marker
      // in front and is scrambled before it is stored.
      if (!text.empty() && text.find('%') == std::string::npos && text.find('@') == std::string::npos)
        write(ScramblePassword(ScrambleMarker() + text));
      else
        write(text);
      return;
    default:
      if (text.empty() && row->Caption() == QLatin1String(kFamilyCaption)) return;
      write(text);
      return;
  }
}

// Writes one part of a font through the element, not through the property node. The caller must
// have checked that the property's owner is a font, since font is used without a test. With live
// set the text comes from the open editor, otherwise from the row.
bool TPropEdit::FontRule(TInspectorRow* row, TPropNode* node, bool live) {
  TProperty* prop = node->Prop();
  TProperty* font = OwnerProperty(prop);
  TPropDesc desc;
  node->GetDescriptor(desc);
  const std::string name = LowerCase(desc.Name);
  // The size list is a combo or a drop-down, as the definitions have it.
  const bool sizeList = name == "size" && (desc.PropType == 13 || desc.PropType == 14);
  // A size is written only when the edit is finished, where the text is also normalised.
  if (live && sizeList) return true;
  std::string text = live ? FromQString(inspector_->EditorText()) : FromQString(row->Text());
  if (!live && sizeList) text = NormalizeFontSizeText(text);
  TProperty* inherit = font->SubProperties().Find("inherit");
  TInspectorRow* refresh = nullptr;
  // Decided before the write, because writing a part ends inheriting and the old state would be
  // lost. The other font rows need new texts when inheriting is switched on or was on so far.
  if ((name == "inherit" && SameText(Trim(text), "true")) ||
      (inherit && inherit->GetValueType() == 3 && SameText(Trim(inherit->GetValue()), "true")))
    refresh = FindPropertyRow(font);
  TBaseElement* element = AsElement(prop->GetOwnerElement());
  if (!element) return true;
  WithValue(editingTypeCode_, desc.PropType, [&] {
    // Keeps CommitEditor from posting the editor again while the element reacts to the change.
    ++editDepth_;
    try {
      // Writing a part takes the inherited values over and ends inheriting.
      element->SetFontPart(name, text, name != "inherit");
    } catch (...) {
      --editDepth_;
      throw;
    }
    --editDepth_;
  });
  // During a live change the editor is still open, so the row is not set up under it.
  if (!live) ShowValue(row, node);
  if (refresh) RefreshSubRows(refresh);
  // Forced, because both callers are inside an update at this point and CanRefresh would say no.
  RefreshRectRows(false, true);
  if (auto* colour = dynamic_cast<TdxInspectorTextColorRow*>(row)) colour->FillItems();
  return true;
}

void TPropEdit::AfterFontSubEdit(TPropNode* node) {
  TProperty* prop = node->Prop();
  TProperty* font = OwnerProperty(prop);
  // The "inherit" part itself is left out; otherwise switching it on would be undone right here.
  if (!font || SameText(prop->GetName(), "inherit") || !SameText(font->GetName(), "font")) return;
  TProperty* inherit = font->SubProperties().Find("inherit");
  if (!inherit) return;
  if (SameText(Trim(inherit->GetValue()), "true")) {
    if (TBaseElement* element = AsElement(prop->GetOwnerElement())) element->SetFontPart("inherit", "false", false);
  }
  // Catches values other than "true" as well, such as an empty one, so that the property reads
  // "false" explicitly once a part has been edited.
  if (!SameText(inherit->GetValue(), "false")) inherit->SetValue("false");
  if (TInspectorRow* inheritRow = FindPropertyRow(inherit)) inheritRow->SetText(QStringLiteral("false"));
}

// Undo group and update are opened before the write and closed after it on every path. An error is
// therefore stored, both are closed, and only then is it thrown on.
void TPropEdit::DoEdited(TInspectorRow* row) {
  TBaseElement* undoPage = GetUndoPage();
  if (undoPage) undoPage->BeginUndoGroupNamed("set-value");
  BeginUpdate();
  bool dockChanged = false;
  bool callPrevious = true;
  std::exception_ptr error;
  try {
    // Text set while rows are being built is not an edit by the user and must not be written to
    // the model.
    if (!inspecting_ && row) {
      const TRowFamily family = GetRowFamily(row);
      TPropNode* node = GetRowNode(row);
      if (family != TRowFamily::None && node && node->Prop()) {
        TProperty* prop = node->Prop();
        TProperty* owner = OwnerProperty(prop);
        TPropDesc desc;
        node->GetDescriptor(desc);
        if (owner && SameText(owner->GetName(), "font") && owner->GetValueType() == 19) {
          FontRule(row, node, false);
          // Font parts are handled completely by FontRule; the earlier edit handler is not told
          // about them.
          callPrevious = false;
        } else {
          WithValue(editingTypeCode_, desc.PropType, [&] {
            ++editDepth_;
            try {
              WriteBack(row, node, desc, dockChanged);
            } catch (...) {
              --editDepth_;
              throw;
            }
            --editDepth_;
          });
        }
        AfterFontSubEdit(node);
      } else if (family != TRowFamily::None && !node && row->Node() && !row->Node()->Parent()) {
        // The fixed rows have no property node and sit at the top level. The conditions row
        // matches neither test, so nothing is written for it.
        if (row == instanceRow_) {
          try {
            SetInstanceName(FromQString(row->Text()));
          } catch (...) {
            row->SetText(ToQString(GetInstanceName()));
            throw;
          }
          // Read back from the model, so a refused name is replaced by the one still in force.
          row->SetText(ToQString(GetInstanceName()));
        } else if (row == nameRow_) {
          const std::string text = Trim(FromQString(row->Text()));
          auto* element = AsElement(node_);
          try {
            // An empty name is not written and neither is that of a page. UpdateNameRow then
            // restores the text from the model.
            if (!text.empty() && node_ && !(element && element->IsPage())) node_->SetName(text);
          } catch (...) {
            UpdateNameRow();
            throw;
          }
          UpdateNameRow();
        }
      }
    }
  } catch (...) {
    error = std::current_exception();
  }
  EndUpdate();
  // Has to wait for EndUpdate, since these unforced refreshes do nothing during an update. It
  // still runs inside the undo group.
  if (dockChanged) {
    RefreshRectRows(true, false);
    RefreshAnchorRows(false);
  }
  if (undoPage) undoPage->EndUndoGroupNamed("set-value");
  if (error) std::rethrow_exception(error);
  // Not reached after an error, so the earlier handler hears only of edits that went through.
  if (callPrevious && savedEdited_) savedEdited_(row);
}

// Writes certain values while the editor is still open; the finished edit comes later through
// DoEdited. Half-typed text must not reach the model, so colours and options are compared with
// their lists first.
void TPropEdit::DoRowChange(TInspectorRow* row) {
  if (!CanRefresh() || !inspector_->HasEditor() || !row) return;
  TPropNode* node = GetRowNode(row);
  if (!node || !node->Prop()) return;
  std::string text = FromQString(inspector_->EditorText());
  if (ToQString(text) == row->Text()) return;
  TPropDesc desc;
  node->GetDescriptor(desc);
  TBaseElement* undoPage = GetUndoPage();
  if (undoPage) undoPage->BeginUndoGroupNamed("set-value");
  BeginUpdate();
  std::exception_ptr error;
  try {
    TProperty* owner = OwnerProperty(node->Prop());
    const TRowFamily family = GetRowFamily(row);
    if (owner && SameText(owner->GetName(), "font") && owner->GetValueType() == 19) {
      FontRule(row, node, true);
    } else if (family == TRowFamily::Color && desc.PropType == 5) {
      auto* colour = dynamic_cast<TInspectorTextMRURow*>(row);
      // An exact match is tried first, then one ignoring case. A partly typed colour that matches
      // no entry is left for the final edit.
      const int i = colour ? colour->Items.indexOf(ToQString(text), 0) : -1;
      bool listed = i >= 0;
      if (!listed && colour)
        for (const QString& item : colour->Items)
          listed = listed || item.compare(ToQString(text), Qt::CaseInsensitive) == 0;
      if (listed) {
        WithValue(editingTypeCode_, desc.PropType,
                  [&] { node->SetValueText(SameText(Trim(text), "Auto") ? std::string() : text); });
      }
    } else if (family == TRowFamily::Pick && desc.PropType == 3) {
      text = BooleanWord(text);
      inspector_->SetEditorText(ToQString(text));
      WithValue(editingTypeCode_, desc.PropType, [&] { node->SetValueText(text); });
    } else if (family == TRowFamily::Pick && (desc.PropType == 13 || desc.PropType == 14)) {
      for (const std::string& option : desc.Options) {
        if (!SameText(option, text)) continue;
        // The option's own spelling replaces what was typed, in the editor as well as in the
        // model.
        inspector_->SetEditorText(ToQString(option));
        // A dock change waits for the finished edit, because only DoEdited notices it and
        // refreshes the rect and anchor rows.
        if (!SameText(desc.Name, "dock"))
          WithValue(editingTypeCode_, desc.PropType, [&] { node->SetValueText(option); });
        break;
      }
    }
  } catch (...) {
    error = std::current_exception();
  }
  EndUpdate();
  if (undoPage) undoPage->EndUndoGroupNamed("set-value");
  if (error) std::rethrow_exception(error);
}

// --- refreshing -----------------------------------------------------------------------

void TPropEdit::RefreshSubRows(TInspectorRow* row) {
  if (!row || !row->Node()) return;
  TInspectorNode* n = row->Node();
  for (int i = 0; i < n->Count(); ++i) {
    TInspectorRow* child = n->Child(i)->Row();
    TPropNode* pn = GetRowNode(child);
    if (!pn || !pn->Prop()) continue;
    const std::string value = pn->Prop()->GetValue();
    // A macro call is shown exactly as stored; other values get a capital first letter.
    child->SetText(ToQString(ContainsMacroCall(value) ? value : UpperFirstChar(value)));
  }
}

void TPropEdit::RefreshChildRows(TInspectorRow* row) {
  if (!row || !row->Node()) return;
  TInspectorNode* n = row->Node();
  for (int i = 0; i < n->Count(); ++i) {
    TInspectorRow* child = n->Child(i)->Row();
    if (TPropNode* pn = GetRowNode(child)) SetupRow(child, pn);
  }
}

void TPropEdit::RefreshRectRows(bool updateInspector, bool force) {
  // Force only replaces the CanRefresh test; grid, node and descriptor are needed in either case.
  if (!(CanRefresh() || force) || !inspector_ || !node_ || !descriptor_) return;
  if (auto* multi = dynamic_cast<TMultiElement*>(node_); multi && multi->GetElementCount() == 0) return;
  BeginUpdate();
  if (updateInspector) inspector_->BeginUpdate();
  TProperty* rect = nullptr;
  // The first registered property of type 10 named "rect" is taken; if there is none, the rows
  // stay as they are.
  for (TPropNode* pn : rowNodes_)
    if (pn && pn->Prop() && pn->Prop()->GetValueType() == 10 && SameText(pn->Prop()->GetName(), "rect")) {
      rect = pn->Prop();
      break;
    }
  if (rect) {
    for (const char* name : {"left", "top", "width", "height"}) {
      TProperty* sub = rect->SubProperties().Find(name);
      if (!sub) continue;
      const QString caption = ToQString(UpperFirstChar(sub->GetCaption()));
      // The caption is compared as well as the property. Values are shown as whole numbers, so an
      // empty or unreadable one appears as 0.
      for (size_t i = 0; i < rows_.size(); ++i)
        if (rowNodes_[i] && rowNodes_[i]->Prop() == sub &&
            rows_[i]->Caption().compare(caption, Qt::CaseInsensitive) == 0)
          rows_[i]->SetText(QString::number(ToIntOrZero(sub->GetValue())));
    }
  }
  if (updateInspector) inspector_->EndUpdate();
  EndUpdate();
}

void TPropEdit::RefreshAnchorRows(bool force) {
  if (!(CanRefresh() || force) || !inspector_ || !node_ || !descriptor_) return;
  // A page is left out, so its rows are not searched for anchors.
  if (auto* e = AsElement(node_); e && e->IsPage()) return;
  BeginUpdate();
  inspector_->BeginUpdate();
  TProperty* anchors = nullptr;
  for (TPropNode* pn : rowNodes_)
    if (pn && pn->Prop() && pn->Prop()->GetValueType() == 53 && SameText(pn->Prop()->GetName(), "anchors")) {
      anchors = pn->Prop();
      break;
    }
  if (anchors) {
    for (const char* name : {"left", "top", "right", "bottom"}) {
      TProperty* sub = anchors->SubProperties().Find(name);
      if (!sub) continue;
      for (size_t i = 0; i < rows_.size(); ++i)
        if (rowNodes_[i] && rowNodes_[i]->Prop() == sub) rows_[i]->SetText(ToQString(BooleanWord(sub->GetValue())));
    }
  }
  inspector_->EndUpdate();
  EndUpdate();
}

// Follows a path such as "font;size" down from the inspected node and sets the text of that
// property's row. Nothing is written to the model, and an unknown name ends the search without
// effect.
void TPropEdit::SetRowTextByPath(const std::string& path, const std::string& text) {
  if (!CanRefresh() || !inspector_ || !node_ || Trim(path).empty()) return;
  BeginUpdate();
  auto* current = dynamic_cast<TProperty*>(node_);
  for (const std::string& name : SplitAndTrim(path, ';')) {
    if (name.empty() || !current) {
      current = nullptr;
      break;
    }
    current = current->SubProperties().Find(name);
  }
  if (current && current != node_) {
    // If several rows show the property, the last one gets the text.
    TInspectorRow* last = nullptr;
    for (size_t i = 0; i < rows_.size(); ++i)
      if (rowNodes_[i] && rowNodes_[i]->Prop() == current) last = rows_[i];
    if (last) last->SetText(ToQString(text));
  }
  EndUpdate();
}

}  // namespace qx
