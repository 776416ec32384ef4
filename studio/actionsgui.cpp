/*
 * Builds one QAction per row of the command table, then hangs these same objects into menus,
 * toolbars and the shortcut editor, so a state set once shows everywhere. The constructor must
 * come first: it fills actions_ in table order, and lookups by name as well as Apply rely on that
 * order. Plain items and toolbar controls come into being only while the bars are filled, are kept
 * by name, and stay disabled until a rule result enables them. A user's trigger passes through
 * Execute to the handler registered under the action's object name, while Apply carries rule
 * results back onto actions and controls.
 */
#include "studio/actionsgui.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>

#include "foundation/colorutils.h"
#include "foundation/qtstring.h"
#include "studio/actionrules.h"
#include "studio/actions.h"
#include "uikit/actionicons.h"
#include "uikit/formatcombos.h"
#include "uikit/shortcuts/shortcutkeys.h"
#include "uikit/shortcuts/shortcutsform.h"
#include "uikit/toolbartips.h"

namespace qx {

namespace {

// Groups in which exactly one command stays checked; the others may have none.
bool IsStrictGroup(int group) {
  return group == 1 || group == 2 || group == 6;
}

QString Text(const char* text) {
  return ToQString(text);
}

// The size combo's items: the HTML sizes with their points.
const char* const kFontSizeItems[] = {"0  (12 pt)", "1  (  8 pt)", "2  (10 pt)", "3  (12 pt)",
                                      "4  (14 pt)", "5  (18 pt)",  "6  (24 pt)", "7  (36 pt)"};

// The captions of the format bar's combos.
const char* ControlCaption(const std::string& name) {
  static const std::pair<const char*, const char*> kCaptions[] = {{"FontName", "Font:"},
                                                                  {"FontSize", "Size:"},
                                                                  {"FontColor", "Color:"},
                                                                  {"BackgroundColor", "Background color:"},
                                                                  {"BorderColor", "Border color:"},
                                                                  {"BorderWidth", "Border width:"}};
  // Null for a control without a caption, such as CurrentTemplate; AddItems then leaves its tip
  // and accessible name alone.
  for (const auto& [control, caption] : kCaptions)
    if (name == control) return caption;
  return nullptr;
}

}  // namespace

// One action per table row, pushed without skipping any, so that actions_[i] belongs to row i. The
// object name is the command name, which Execute later uses to find the handler.
TMainActions::TMainActions(QMainWindow* window) : QObject(window), window_(window) {
  const std::vector<TActionDef>& table = MainActionTable();
  actions_.reserve(table.size());
  for (const TActionDef& def : table) {
    auto* action = new QAction(window);
    action->setObjectName(Text(def.Name));
    // The table marks "no text" by an empty string, so the first character is tested; the pointers
    // themselves must not be null.
    action->setText(Text(*def.MenuCaption ? def.MenuCaption : def.Caption));
    if (*def.Hint) {
      action->setToolTip(Text(def.Hint));
      action->setStatusTip(Text(def.Hint));
      action->setProperty(kBarItemDescription, Text(def.Hint));
    }
    if (IsObjectInsertAction(def.Name)) action->setProperty(kBarItemInsertObject, true);
    action->setCheckable(def.Flags & afCheckable);
    action->setChecked(def.Flags & afChecked);
    action->setEnabled(!(def.Flags & afDisabled));
    action->setVisible(!(def.Flags & afHidden));
    action->setIcon(StudioActionIcon(def.Name));
    if (def.ImageIndex >= 0) SetActionImage(action, def.ImageIndex);
    if (*def.ShortCut) action->setShortcut(ShortcutValueToKeySequence(TextToShortcut(def.ShortCut)));
    if (def.Scope == TShortcutScope::Window) {
      // Live wherever the focus is inside the window, also when in no menu.
      action->setShortcutContext(Qt::WindowShortcut);
      window->addAction(action);
    } else {
      // Not added to the window here: SetShortcutScopes attaches it to the explorer or the page
      // area. With window-wide contexts, the two commands on F2 would be ambiguous and Qt would
      // trigger neither.
      action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    if (def.Group) {
      // A reference into the map: the first command of a group finds a null slot and fills it,
      // later ones join that group. Group 0 means no group and doesn't get here.
      QActionGroup*& group = groups_[def.Group];
      if (!group) {
        group = new QActionGroup(this);
        // Exclusive keeps the checked command checked when it is clicked again; ExclusiveOptional
        // lets that click clear it, leaving the group with none.
        group->setExclusionPolicy(IsStrictGroup(def.Group) ? QActionGroup::ExclusionPolicy::Exclusive
                                                           : QActionGroup::ExclusionPolicy::ExclusiveOptional);
      }
      group->addAction(action);
    }
    // Qt flips a checkable action before it emits triggered, so a handler reads the new check
    // state. setChecked does not emit triggered, so the checks set by Apply run no handler.
    connect(action, &QAction::triggered, this, [this, action] { Execute(action); });
    actions_.push_back(action);
  }
}

QAction* TMainActions::Action(std::string_view name) const {
  const TActionDef* def = FindActionDef(name);
  // The row's distance from the start of the table is its index in actions_: the fourth row gives
  // 3 and so actions_[3]. This needs FindActionDef to point into that same table. An unknown name
  // gives null.
  return def ? actions_[static_cast<size_t>(def - MainActionTable().data())] : nullptr;
}

QAction* TMainActions::Item(const std::string& name) const {
  const auto it = items_.find(name);
  return it == items_.end() ? nullptr : it->second;
}

QWidget* TMainActions::Control(const std::string& name) const {
  const auto it = controls_.find(name);
  // The map holds QPointers, so a control deleted together with its toolbar reads as null here
  // instead of dangling.
  return it == controls_.end() ? nullptr : it->second.data();
}

void TMainActions::SetHandler(std::string_view name, std::function<void()> handler) {
  // Setting a name again replaces its handler, and an empty function leaves the command without
  // one. The name is not checked against the table.
  handlers_[std::string(name)] = std::move(handler);
}

bool TMainActions::Execute(QAction* action) {
  if (!action || !action->isEnabled() || !action->isVisible()) return false;
  const auto it = handlers_.find(FromQString(action->objectName()));
  // A command without a handler still counts as run: AfterExecute follows and the answer is true.
  // False means only that the action was null, disabled or hidden.
  if (it != handlers_.end() && it->second) it->second();
  // Destroying is read after the handler, so a handler that sets it also keeps AfterExecute from
  // running.
  if (!Destroying && AfterExecute) AfterExecute();
  return true;
}

void TMainActions::Run(std::string_view name) {
  // Skips AfterExecute too, so a caller that needs the save commands recomputed has to see to it.
  // A name without a handler does nothing.
  const auto it = handlers_.find(name);
  if (it != handlers_.end() && it->second) it->second();
}

QAction* TMainActions::PlainItem(const std::string& entry) {
  const size_t bar = entry.find('|');
  // For "#Name|Caption" the bar is at 5: four characters from 1 give "Name", and the caption
  // starts at 6. The entry must contain the bar.
  const std::string name = entry.substr(1, bar - 1);
  // An item named in several bars is one shared action, so its state agrees in all of them; the
  // caption of the first entry met is the one kept.
  if (QAction* known = Item(name)) return known;
  auto* item = new QAction(ToQString(entry.substr(bar + 1)), window_);
  item->setObjectName(ToQString(name));
  // rfind with position 0 can match only at the start, which makes this a prefix test.
  if (name.rfind("PageStatus", 0) == 0) {
    // The page status items: one pressed at a time.
    if (!statusGroup_) statusGroup_ = new QActionGroup(this);
    item->setCheckable(true);
    item->setChecked(name == "PageStatusCompleted");
    item->setEnabled(false);
    statusGroup_->addAction(item);
  } else {
    item->setEnabled(false);  // lists and links filled by their own commands
  }
  items_[name] = item;
  return item;
}

// Chooses the widget by name; a name not listed here becomes an empty editable combo. The control
// is registered under its name, which is how Apply reaches it, and a second control of the same
// name would take over the entry.
QWidget* TMainActions::MakeControl(const std::string& name, QWidget* parent) {
  QWidget* control = nullptr;
  if (name == "CurrentTemplate") {
    auto* field = new QLineEdit(parent);
    field->setReadOnly(true);
    field->setPlaceholderText(QStringLiteral("Current Template:"));
    control = field;
  } else if (name == "FontName") {
    control = new TFontNameCombo(parent);
  } else if (name == "FontColor" || name == "BackgroundColor" || name == "BorderColor") {
    control = new TFormatColorCombo(parent);
  } else {
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    // Text typed and confirmed with Enter stays in the field and is not added to the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    if (name == "FontSize") {
      for (const char* size : kFontSizeItems) combo->addItem(QString::fromLatin1(size));
      combo->setEditText(QStringLiteral("3  (12 pt)"));
      // Room for the longest size shown, "1  (  8 pt)".
      combo->setMinimumContentsLength(11);
    } else if (name == "BorderWidth") {
      for (int i = 0; i <= 7; ++i) combo->addItem(QString::number(i));
      combo->setEditText(QStringLiteral("0"));
      combo->setMinimumContentsLength(3);
    }
    control = combo;
  }
  control->setObjectName(ToQString(name));
  control->setEnabled(false);
  controls_[name] = control;
  return control;
}

// Reads entries from position at until the list or the current sub-menu ends. The flag must match
// the target's real type, since the casts are unchecked. An entry that names no command is passed
// over, and so is a control entry in a menu.
void TMainActions::AddItems(QWidget* target, const std::vector<const char*>& items, size_t& at, bool menu) {
  auto* asMenu = menu ? static_cast<QMenu*>(target) : nullptr;
  auto* asBar = menu ? nullptr : static_cast<QToolBar*>(target);
  while (at < items.size()) {
    const std::string entry = items[at++];
    if (entry == "<") return;
    if (entry == "-") {
      if (asMenu)
        asMenu->addSeparator();
      else
        asBar->addSeparator();
    } else if (entry[0] == '>') {
      auto* sub = new QMenu(ToQString(entry.substr(1)), target);
      sub->setIcon(ThemeIcon(SubMenuIconName(entry.substr(1))));
      // The position is shared by reference, so the nested call moves it on for this one. With
      // ">Sub", "actA", "<", "actB" the nested call reads entries 1 and 2 and returns at "<" with
      // the position at 3, where this loop goes on with "actB".
      AddItems(sub, items, at, true);
      if (asMenu) {
        asMenu->addMenu(sub);
      } else {
        asBar->addAction(sub->menuAction());
        // The button exists only once the action is in the bar. Its action merely stands for the
        // sub-menu, so a plain click has to open it; by default a tool button opens its menu only
        // after a long press.
        if (auto* button = qobject_cast<QToolButton*>(asBar->widgetForAction(sub->menuAction())))
          button->setPopupMode(QToolButton::InstantPopup);
      }
    } else if (entry[0] == '@') {
      if (asBar) {
        QWidget* control = MakeControl(entry.substr(1), asBar);
        // A combo's caption is its tip and its name for screen readers: as
        // labels in front of the combos the format bar would not fit a
        // 1366-pixel screen.
        if (const char* caption = ControlCaption(entry.substr(1))) {
          control->setToolTip(Text(caption));
          control->setAccessibleName(Text(caption));
        }
        asBar->addWidget(control);
      }
    } else if (entry[0] == '#') {
      target->addAction(PlainItem(entry));
    } else if (QAction* action = Action(entry)) {
      target->addAction(action);
      // The port item's caption is what it tells: the port the server runs on.
      if (asBar && entry == "actShowTomcatPort")
        if (auto* button = qobject_cast<QToolButton*>(asBar->widgetForAction(action)))
          button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
  }
}

void TMainActions::FillMenuBar(QMenuBar* bar) {
  for (const TBarDef& def : MainMenus()) {
    QMenu* menu = bar->addMenu(Text(def.Caption));
    menu->setObjectName(Text(def.Name));
    size_t at = 0;
    AddItems(menu, def.Items, at, true);
  }
}

std::vector<QToolBar*> TMainActions::AddToolbars(QMainWindow* window) {
  std::vector<QToolBar*> bars;
  for (const TBarDef& def : MainToolbars()) {
    if (def.Items.empty()) continue;  // the menu bar
    QToolBar* bar = window->addToolBar(Text(def.Caption));
    bar->setObjectName(Text(def.Name));
    size_t at = 0;
    AddItems(bar, def.Items, at, false);
    ShowShortcutsInToolTips(bar);
    bars.push_back(bar);
  }
  return bars;
}

// Window-wide commands were already attached in the constructor. Either widget may be null, and
// its commands are then left unattached.
void TMainActions::SetShortcutScopes(QWidget* explorer, QWidget* pageArea) {
  for (const TActionDef& def : MainActionTable()) {
    QAction* action = Action(def.Name);
    if (def.Scope == TShortcutScope::Explorer && explorer) explorer->addAction(action);
    if (def.Scope == TShortcutScope::PageWindow && pageArea) pageArea->addAction(action);
  }
}

void TMainActions::FillBarManager(TBarManager& manager) const {
  for (const std::string& category : ActionCategories()) {
    // The command without category is not offered for customising.
    TBarCategory& bar = manager.AddCategory(category.empty() ? "(none)" : category, !category.empty());
    // Walks the whole table for each category, so the items keep their table order inside it. The
    // comparison is by text, because category is a std::string.
    for (const TActionDef& def : MainActionTable())
      if (def.Category == category) bar.Items.emplace_back(Action(def.Name));
  }
}

// States and touched marks are indexed like the command table, and so like actions_. An optional
// without a value means the rules decided nothing, and that property keeps what it had.
void TMainActions::Apply(const TRuleResult& result) {
  const std::vector<TActionState>& states = result.States();
  const std::vector<bool>& touched = result.Touched();
  for (size_t i = 0; i < states.size(); ++i) {
    if (!touched[i]) continue;
    const TActionState& state = states[i];
    QAction* action = actions_[i];
    if (state.Enabled) action->setEnabled(*state.Enabled);
    if (state.Visible) action->setVisible(*state.Visible);
    if (state.Checked) action->setChecked(*state.Checked);
    if (state.Caption) action->setText(ToQString(*state.Caption));
    if (state.Hint) {
      action->setToolTip(ToQString(*state.Hint));
      action->setStatusTip(ToQString(*state.Hint));
    }
    if (state.ImageIndex) SetActionImage(action, *state.ImageIndex);
  }

  const TControlStates& c = result.Controls;
  const auto enable = [this](const char* name, const std::optional<bool>& on) {
    // Does nothing when the toolbar control does not exist or the rules left it undecided, so a
    // result can be applied before the toolbars are made.
    if (QWidget* control = Control(name); control && on) control->setEnabled(*on);
  };
  enable("FontName", c.FontNameEnabled);
  enable("FontSize", c.FontSizeEnabled);
  enable("FontColor", c.FontColorEnabled);
  enable("BackgroundColor", c.BackgroundColorEnabled);
  enable("BorderColor", c.BorderColorEnabled);
  enable("BorderWidth", c.BorderWidthEnabled);
  enable("CurrentTemplate", c.TemplateFieldEnabled);
  // Values the program writes are no user input: the controls stay silent.
  const auto show = [this](const char* name, const std::optional<std::string>& text) {
    auto* combo = qobject_cast<QComboBox*>(Control(name));
    if (!combo || !text) return;
    const QSignalBlocker quiet(combo);
    // The colour combo is tested first because it is a QComboBox as well and would otherwise be
    // handled as text.
    if (auto* colour = qobject_cast<TFormatColorCombo*>(combo)) {
      colour->SetColor(TextToColorOrNone(*text));
    } else if (combo->isEditable()) {
      combo->setEditText(ToQString(*text));
    } else {
      // A fixed list cannot show a text it lacks: empty text and a failed search (-1) both select
      // entry 0. MatchFixedString ignores case.
      const int at = text->empty() ? 0 : combo->findText(ToQString(*text), Qt::MatchFixedString);
      combo->setCurrentIndex(at < 0 ? 0 : at);
    }
  };
  show("FontName", c.FontName);
  show("FontSize", c.FontSize);
  show("FontColor", c.FontColor);
  show("BackgroundColor", c.BackgroundColor);
  show("BorderColor", c.BorderColor);
  if (auto* width = qobject_cast<QComboBox*>(Control("BorderWidth")); width && c.BorderWidth) {
    const QSignalBlocker quiet(width);
    width->setEditText(QString::number(*c.BorderWidth));
  }
  if (c.AeroMenuVisible) Action("actDwmOff")->setVisible(*c.AeroMenuVisible);
  if (QAction* browsers = Item("Menu_PreviewInBrowser"); browsers && c.BrowsersListEnabled)
    browsers->setEnabled(*c.BrowsersListEnabled);
  static const char* const kStatus[] = {"PageStatusCompleted", "PageStatusUnderConstruction", "PageStatusNeedsReview",
                                        "PageStatusOutOfDate"};
  for (int i = 0; i < 4; ++i) {
    QAction* item = Item(kStatus[i]);
    if (!item) continue;
    const QSignalBlocker quiet(item);
    if (c.PageStatusEnabled) item->setEnabled(*c.PageStatusEnabled);
    // The status is an index into kStatus: 2 checks PageStatusNeedsReview and unchecks the other
    // three. A value outside 0 to 3 matches none of them.
    if (c.PageStatus) item->setChecked(*c.PageStatus == i);
  }
}

}  // namespace qx
