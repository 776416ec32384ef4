/*
 * Connects the main window's layout actions to the operations that align, size, stack, dock and
 * anchor elements, and builds the designer's layout sub-menus from those same actions.
 * InstallLayoutCommands runs first: it sets the handlers and creates the TLayoutCommands object as
 * a child of the command object, where UpdateLayoutActions later finds it. The anchor and dock
 * handlers pass the check marks to the controller and then write the outcome back to the marks. A
 * shared busy flag keeps those writes from starting another command or refresh. Stacking bypasses
 * the controller and moves an element and its control together.
 */
#include "studio/layoutactions.h"

#include <QAction>
#include <QMenu>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QWidget>

#include "controller/activepage.h"
#include "controller/elementcommands.h"
#include "controller/explorernodes.h"
#include "controller/layoutcommands.h"
#include "controller/pagebinding.h"
#include "controller/projecthandler.h"
#include "designer/formdesigner.h"
#include "designer/pageform.h"
#include "elements/customcontrol.h"
#include "elements/tabindexdialog.h"
#include "model/element.h"
#include "pagemodel/vpage.h"
#include "studio/actionsmain.h"
#include "studio/mainform.h"

namespace qx {

namespace {

// The index is the position of the flag in the calls to SetAnchors and SetDocking: 0 left, 1 top,
// 2 right, 3 bottom. Another order here would send a check mark to the wrong side.
constexpr const char* kAnchorNames[4] = {"actAnchorLeft", "actAnchorTop", "actAnchorRight", "actAnchorBottom"};
// By dock code: none, top, bottom, left, right, client.
constexpr const char* kDockNames[6] = {"actDockNone", "actDockTop",   "actDockBottom",
                                       "actDockLeft", "actDockRight", "actDockClient"};

// The nearest element above the element.
TBaseElement* ParentElement(const TBaseElement* element) {
  // The walk starts at the owner, so the element itself is not a possible answer; owners that are
  // not elements are stepped over.
  for (TOMNode* n = element->GetOwner(); n; n = n->GetOwner())
    if (IsElementKind(n->GetKind())) return dynamic_cast<TBaseElement*>(n);
  return nullptr;
}

// A TECustomControl is restacked by its own method; QWidget::raise serves the other controls.
void ControlToFront(QWidget* control) {
  if (auto* custom = qobject_cast<TECustomControl*>(control))
    custom->BringToFront();
  else
    control->raise();
}

void ControlToBack(QWidget* control) {
  if (auto* custom = qobject_cast<TECustomControl*>(control))
    custom->SendToBack();
  else
    control->lower();
}

// The re-entrance flag the anchor and dock commands share with the state refresh.
class TLayoutCommands : public QObject {
public:
  // Being a child of commands settles the lifetime: the handlers and the LayoutState hook hold a
  // bare pointer to this object, and it is deleted together with the command object.
  TLayoutCommands(TMainForm* form, TMainFormCommands* commands)
      : QObject(commands), form_(form), actions_(commands->Actions()) {
    setObjectName(QStringLiteral("LayoutCommands"));
  }

  bool Busy() const { return busy_; }

  void Anchor(QAction* action) {
    if (busy_) {
      // Nothing at all: the check mark the click flipped goes back.
      const QSignalBlocker quiet(action);
      action->setChecked(!action->isChecked());
      return;
    }
    // Held through the controller call, so that a Read or Update reached from it returns at once.
    // The guard clears the flag even when the controller throws.
    busy_ = true;
    const auto clear = qScopeGuard([this] { busy_ = false; });
    bool flags[4];
    // The click has already flipped its action, so these are the states the user wants, not the
    // former ones.
    for (int i = 0; i < 4; ++i) flags[i] = actions_.Action(kAnchorNames[i])->isChecked();
    if (TProjectHandler* controller = form_->Controller())
      controller->SetAnchors(flags[0], flags[1], flags[2], flags[3]);
    else
      flags[0] = flags[1] = flags[2] = flags[3] = false;
    // Sets the marks to the flags as they stand after the call; without a controller that clears
    // the four of them.
    ShowAnchors(flags);
  }

  void Dock(int code) {
    if (busy_) return;
    {
      // This block covers the check mark alone: whatever setChecked sets off finds the object
      // busy.
      busy_ = true;
      const auto clear = qScopeGuard([this] { busy_ = false; });
      actions_.Action(kDockNames[code])->setChecked(true);
    }
    TProjectHandler* controller = form_->Controller();
    {
      busy_ = true;
      const auto clear = qScopeGuard([this] { busy_ = false; });
      bool flags[4];
      for (int i = 0; i < 4; ++i) flags[i] = actions_.Action(kAnchorNames[i])->isChecked();
      if (controller)
        controller->SetDocking(code, flags[0], flags[1], flags[2], flags[3]);
      else
        flags[0] = flags[1] = flags[2] = flags[3] = false;
      ShowAnchors(flags);
    }
    // Must stay outside both blocks, because Update returns at once while the flag is set and the
    // offered sides and anchors would not be refreshed.
    if (controller) Update();
  }

  // The target's layout state; Known stays false while busy or without a controller.
  void Read(TLayoutSnapshot& layout) {
    if (busy_) return;
    TProjectHandler* controller = form_->Controller();
    if (!controller) return;
    busy_ = true;
    const auto clear = qScopeGuard([this] { busy_ = false; });
    try {
      int dock = 0;
      bool offered[5] = {}, anchors[4] = {};
      layout.AnchorsEditable = controller->GetDockAnchorState(dock, offered, anchors);
      // A dock code outside 0 to 5 has no entry in kDockNames and counts as none: 7, for instance,
      // becomes 0.
      layout.Dock = dock >= 0 && dock <= 5 ? dock : 0;
      for (int i = 0; i < 5; ++i) layout.Offered[i] = offered[i];
      for (int i = 0; i < 4; ++i) layout.Anchors[i] = anchors[i];
      // Set last, so that an exception from the controller can't leave a half-filled snapshot
      // marked as known.
      layout.Known = true;
    } catch (const std::exception&) {
      // The refresh ends quietly; the commands keep their states.
      layout = TLayoutSnapshot();
    }
  }

  void Update() {
    if (busy_) return;
    // Read takes and releases the busy flag itself, so Update may take it only afterwards; the
    // other way round Read would return at once and Known would stay false. The rules then turn
    // the snapshot into action states, which Apply writes under the flag.
    TActionSnapshot s;
    Read(s.Layout);
    if (!s.Layout.Known) return;
    busy_ = true;
    const auto clear = qScopeGuard([this] { busy_ = false; });
    TRuleResult result;
    LayoutRules(s, result);
    actions_.Apply(result);
  }

private:
  void ShowAnchors(const bool flags[4]) {
    for (int i = 0; i < 4; ++i) actions_.Action(kAnchorNames[i])->setChecked(flags[i]);
  }

  TMainForm* form_;
  TMainActions& actions_;
  bool busy_ = false;
};

TLayoutCommands* LayoutCommandsOf(TMainForm* form) {
  if (!form) return nullptr;
  // This needs dynamic_cast: TLayoutCommands has no Q_OBJECT, so qobject_cast could not tell it
  // from other children.
  for (QObject* o : form->Commands().children())
    if (auto* commands = dynamic_cast<TLayoutCommands*>(o)) return commands;
  return nullptr;
}

// The element an explorer node stands for in the stacking commands.
TBaseElement* StackedElement(TOMNode* node) {
  // An element of type 8 gives way to the nearest element above it. If there is none, the result
  // is null and StackNode reports false.
  auto* element = dynamic_cast<TBaseElement*>(node);
  if (element && element->GetElementType() == 8) element = ParentElement(element);
  return element;
}

TPageForm* PageWindowOf(QWidget* control) {
  // The search begins with the control itself, so a page window passed in is its own answer.
  for (QWidget* w = control; w; w = w->parentWidget())
    if (auto* window = qobject_cast<TPageForm*>(w)) return window;
  return nullptr;
}

bool StackNode(TOMNode* node, bool front) {
  TBaseElement* element = StackedElement(node);
  // The checks come before the first change: a page, or an element without a control inside a page
  // window, is left alone both on screen and in the model.
  if (!element || element->IsPage()) return false;
  QWidget* control = ElementControlWidget(element);
  if (!control || !PageWindowOf(control)) return false;
  // Control and model have to move together: the front of the stack corresponds to the first place
  // in the element's list, the back to the last.
  if (front) {
    ControlToFront(control);
    element->MoveToFirst();
  } else {
    ControlToBack(control);
    element->MoveToLast();
  }
  return true;
}

TOMNode* FocusedExplorerObject(TMainForm* form) {
  QTreeWidget* tree = form->ExplorerTreeList();
  return tree ? NodeObject(tree->currentItem()) : nullptr;
}

}  // namespace

void InstallLayoutCommands(TMainForm* form, TMainFormCommands* commands) {
  if (!form || !commands) return;
  TMainActions& actions = commands->Actions();

  const std::pair<const char*, int> aligns[] = {{"actAlignToLeft", akAlignLefts},
                                                {"actAlignToRight", akAlignRights},
                                                {"actAlignHCenter", akAlignHorizontalCentres},
                                                {"actAlignCenterHorizontal", akCentreInParentHorizontally},
                                                {"actAlignSpaceHorizontallyEqually", akSpaceHorizontallyEqually},
                                                {"actAlignToTop", akAlignTops},
                                                {"actAlignToBottom", akAlignBottoms},
                                                {"actAlignVCenter", akAlignVerticalCentres},
                                                {"actAlignCenterVertical", akCentreInParentVertically},
                                                {"actAlignSpaceVerticallyEqually", akSpaceVerticallyEqually}};
  // The init-capture copies the code out of the structured binding, which a C++17 lambda can't
  // capture directly.
  for (const auto& [name, code] : aligns) actions.SetHandler(name, [code = code] { AlignSelectedElements(code); });

  const std::pair<const char*, void (*)()> plain[] = {{"actAlignSpaceHorizontally", &SpaceSelectionHorizontally},
                                                      {"actAlignSpaceVertically", &SpaceSelectionVertically},
                                                      {"actSizeHorizontally", &EqualizeSelectionWidths},
                                                      {"actSizeVertically", &EqualizeSelectionHeights},
                                                      {"actSizetoLeftMost", &SizeSelectionToLeftMost},
                                                      {"actSizetoRightMost", &SizeSelectionToRightMost},
                                                      {"actSizetoTopMost", &SizeSelectionToTopMost},
                                                      {"actSizetoBottomMost", &SizeSelectionToBottomMost},
                                                      {"actSizeShrinkContainer1", &ShrinkSelectedContainers},
                                                      {"actPanelRollUpDown", &ToggleSelectionRollUp}};
  for (const auto& [name, command] : plain) actions.SetHandler(name, command);

  const std::pair<const char*, int> resizes[] = {
      {"actSizeShrinkHeight", 0}, {"actSizeEnlargeHeight", 1}, {"actSizeShrinkWidth", 2}, {"actSizeEnlargeWidth", 3}};
  for (const auto& [name, kind] : resizes) actions.SetHandler(name, [kind = kind] { ResizeSelectedElements(kind); });
  // Grid, stacking and tab numbering are the element commands' (installed with them).
  actions.SetHandler("actElementBringToFront1", [form] { BringNodeElementToFront(FocusedExplorerObject(form)); });
  // The focused object is looked up when the action runs, not when the handler is installed.
  actions.SetHandler("actElementSendToBack1", [form] { SendNodeElementToBack(FocusedExplorerObject(form)); });

  auto* layout = new TLayoutCommands(form, commands);
  for (const char* name : kAnchorNames) {
    // Anchor needs the action itself, to undo the click when the commands are busy.
    QAction* action = actions.Action(name);
    actions.SetHandler(name, [layout, action] { layout->Anchor(action); });
  }
  // The loop index is the dock code, so the order of kDockNames decides which code an action
  // sends.
  for (int code = 0; code < 6; ++code) actions.SetHandler(kDockNames[code], [layout, code] { layout->Dock(code); });
  // Through this hook a snapshot made elsewhere takes its layout part from the same Read, under
  // the same busy flag.
  commands->LayoutState = [layout](TActionSnapshot& s) { layout->Read(s.Layout); };
}

void UpdateLayoutActions(TMainForm* form) {
  if (TLayoutCommands* layout = LayoutCommandsOf(form)) layout->Update();
}

bool BringNodeElementToFront(TOMNode* node) {
  return StackNode(node, true);
}

bool SendNodeElementToBack(TOMNode* node) {
  return StackNode(node, false);
}

const std::vector<std::string>& DesignerAlignmentMenuItems() {
  // Built at the first call; later callers get a reference to the same list.
  static const std::vector<std::string> items = {"actAlignToLeft",
                                                 "actAlignToRight",
                                                 "-",
                                                 "actAlignToTop",
                                                 "actAlignToBottom",
                                                 "-",
                                                 "actAlignHCenter",
                                                 "actAlignVCenter",
                                                 "-",
                                                 "actAlignSpaceHorizontally",
                                                 "actAlignSpaceVertically",
                                                 "actAlignSpaceHorizontallyEqually",
                                                 "actAlignSpaceVerticallyEqually",
                                                 "-",
                                                 "actAlignCenterHorizontal",
                                                 "actAlignCenterVertical"};
  return items;
}

const std::vector<std::string>& DesignerSizeMenuItems() {
  static const std::vector<std::string> items = {"actPanelRollUpDown",
                                                 "-",
                                                 "actSizeShrinkContainer1",
                                                 "-",
                                                 "actSizeHorizontally",
                                                 "actSizeVertically",
                                                 "-",
                                                 "actSizetoLeftMost",
                                                 "actSizetoRightMost",
                                                 "actSizetoTopMost",
                                                 "actSizetoBottomMost"};
  return items;
}

const std::vector<std::string>& DesignerDockMenuItems() {
  // The menu's order differs from that of the dock codes (left is code 3 but comes second). That
  // is harmless, as the entries are names and not indexes.
  static const std::vector<std::string> items = {
      "actDockNone", "actDockLeft",   "actDockRight", "actDockTop",     "actDockBottom",  "actDockClient",
      "-",           "actAnchorLeft", "actAnchorTop", "actAnchorRight", "actAnchorBottom"};
  return items;
}

QMenu* MakeDesignerLayoutMenu(TMainForm* form, const std::string& title, QWidget* parent) {
  // The title is compared exactly, so "size" or an unknown word gives no list and therefore no
  // menu.
  const std::vector<std::string>* items = title == "Alignment" ? &DesignerAlignmentMenuItems()
                                          : title == "Size"    ? &DesignerSizeMenuItems()
                                          : title == "Dock"    ? &DesignerDockMenuItems()
                                                               : nullptr;
  if (!form || !items) return nullptr;
  auto* menu = new QMenu(QString::fromStdString(title), parent);
  menu->setObjectName(QStringLiteral("Designer%1Menu").arg(QString::fromStdString(title)));
  // A name for which the form has no action is left out, while the separators around it stay. The
  // menu belongs to parent; with a null parent the caller has to delete it.
  for (const std::string& name : *items) {
    if (name == "-")
      menu->addSeparator();
    else if (QAction* action = form->Action(name.c_str()))
      menu->addAction(action);
  }
  return menu;
}

}  // namespace qx
