/*
 * Links the main window's format bar and menus with the focused rich-text editor, in both
 * directions. Toward the window, callbacks handed to SetRichTextHost show the caret's state on
 * combos and buttons, and UpdateRichTextActions turns a snapshot of the editor into action states.
 * Toward the editor, a triggered action looks up the controller and the editor at that moment and
 * passes the operation on. The update counters keep the directions apart: style and alignment
 * handlers do nothing while the format count is above zero. InstallRichTextCommands sets this up
 * and looks actions up by name, so they must exist before it runs.
 */
#include "studio/richtextcommands.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPointer>
#include <QSignalBlocker>
#include <exception>
#include <functional>
#include <string>

#include "controller/activepage.h"
#include "controller/projecthandler.h"
#include "controller/richtextevents.h"
#include "elements/richtext.h"
#include "foundation/colorutils.h"
#include "foundation/qtstring.h"
#include "foundation/richdoc/richedit.h"
#include "studio/actions.h"
#include "studio/actionsmain.h"
#include "studio/mainform.h"
#include "studio/richtextactions.h"
#include "studio/richtextitemcommands.h"
#include "studio/richtexttablecommands.h"

namespace qx {

namespace {

constexpr const char* kPopupName = "RVEditPopupMenu";

// The text styles of the main window's rich-text style, the items of the hidden "Style:" combo.
const char* const kStyleNames[] = {"Normal text", "Heading", "Subheading", "Keywords"};

// Shows a state without announcing it: with signals blocked, code listening to toggled or changed
// does not take the display for a user's choice. Null is accepted because a lookup by name may
// find no action.
void SetChecked(QAction* action, bool on) {
  if (!action) return;
  const QSignalBlocker quiet(action);
  action->setChecked(on);
}

// The search ignores case, so "arial" selects an entry "Arial". Text that is not in the list goes
// into the edit field of an editable combo; a fixed list keeps its current entry.
void ShowComboText(QWidget* control, const std::string& text) {
  auto* combo = qobject_cast<QComboBox*>(control);
  if (!combo) return;
  const QSignalBlocker quiet(combo);
  const int at = combo->findText(ToQString(text), Qt::MatchFixedString);
  if (at >= 0)
    combo->setCurrentIndex(at);
  else if (combo->isEditable())
    combo->setEditText(ToQString(text));
}

// "Automatic" stands for clNone, the same word that ComboColor reads back as clNone from the
// colour combos.
std::string ColorText(TColor c) {
  return c == clNone ? std::string("Automatic") : ColorToHtmlName(c);
}

// Reads the flat layout with a stack of open menus, whose last element receives the next entry.
// With "A", ">More", "B", "<", "C", the popup gets A, the sub-menu More and C, while B lands in
// More. A name without an action is skipped, so the layout may list more than the window offers.
QMenu* BuildPopup(TMainForm* form, TMainActions& actions) {
  auto* menu = new QMenu(form);
  menu->setObjectName(QString::fromLatin1(kPopupName));
  std::vector<QMenu*> open{menu};
  for (const char* entry : RichTextPopupLayout()) {
    const std::string e = entry;
    if (e == "-") {
      open.back()->addSeparator();
    } else if (e[0] == '>') {
      open.push_back(open.back()->addMenu(ToQString(e.substr(1))));
    } else if (e == "<") {
      // The popup itself is never popped, so open.back() stays valid even after a surplus "<".
      if (open.size() > 1) open.pop_back();
    } else if (QAction* action = actions.Action(e)) {
      // The menu shares the action and does not own it, so a state applied to the action shows
      // here and wherever else it is placed.
      open.back()->addAction(action);
    }
  }
  return menu;
}

}  // namespace

// The focus widget need not be the element itself, so it is first mapped to its outer editor. A
// result that is not a TECustomRichViewEdit, null included, gives null.
QWidget* FocusedRichTextEditor() {
  QWidget* focus = QApplication::focusWidget();
  if (!focus) return nullptr;
  QWidget* outer = GetOuterRichTextEditor(focus);
  return qobject_cast<TECustomRichViewEdit*>(outer) ? outer : nullptr;
}

// Finds the menu by the object name BuildPopup gave it; the name is the only link between the two.
QMenu* RichTextPopupMenu(TMainForm* form) {
  return form ? form->findChild<QMenu*>(QString::fromLatin1(kPopupName)) : nullptr;
}

void UpdateRichTextActions(TMainForm* form, QWidget* control, bool fromPopup) {
  if (!form) return;
  TMainFormCommands& commands = form->Commands();
  TUpdateCounters& counters = commands.States().Counters;
  counters.BeginFormatControlsUpdate();
  // A failure is caught and logged here so that the closing EndFormatControlsUpdate still runs.
  // Without it the begin and end calls would no longer pair up.
  try {
    const TRichTextSnapshot s = TakeRichTextSnapshot(control, form->Controller() != nullptr);
    TRuleResult r;
    RichTextActionRules(s, r, fromPopup);
    // Must stand between the rules and Apply: it takes back what the rules have just enabled in R,
    // and Apply then sets the actions from the final result.
    DisableCommandsWithoutOperation(r);
    commands.Actions().Apply(r);
  } catch (const std::exception& e) {
    qWarning("Rich-text actions: %s", e.what());
  }
  counters.EndFormatControlsUpdate();
}

void InstallRichTextCommands(TMainForm* form, TMainFormCommands* commands) {
  if (!form || !commands) return;
  TMainActions& actions = commands->Actions();
  QMenu* popup = BuildPopup(form, actions);
  // "Unmerge" is linked into no menu and no bar.
  auto* unmerge = new QMenu(QStringLiteral("Unmerge"), form);
  unmerge->setObjectName(QStringLiteral("Menu_RVTableUnmerge"));
  for (const char* name : {"actRVTableUnmergeRows", "actRVTableUnmergeColumns", "actRVTableUnmergeRowsAndColumns"})
    if (QAction* action = actions.Action(name)) unmerge->addAction(action);
  // The states are refreshed each time the menu is about to open, for the editor focused at that
  // moment.
  QObject::connect(popup, &QMenu::aboutToShow, form,
                   [form] { UpdateRichTextActions(form, FocusedRichTextEditor(), true); });

  auto* styles = new QComboBox(form);  // "Style:", never shown
  styles->setObjectName(QStringLiteral("Menu_RVFStyleCombo"));
  styles->hide();
  for (const char* name : kStyleNames) styles->addItem(QString::fromLatin1(name));

  // The host is the program's; it goes with the window.
  QObject::connect(form, &QObject::destroyed, [] { SetRichTextHost({}); });
  // The callbacks keep plain pointers to the window, its commands, the popup and the hidden combo.
  // That is why the host is emptied when the window is destroyed.
  TRichTextHost h;
  h.BeginFormatControlsUpdate = [commands] { commands->States().Counters.BeginFormatControlsUpdate(); };
  h.EndFormatControlsUpdate = [commands] { commands->States().Counters.EndFormatControlsUpdate(); };
  h.UpdateRichTextActions = [form](QWidget* c, bool p) { UpdateRichTextActions(form, c, p); };
  h.PopupRichTextMenu = [popup](const QPoint& at) { popup->popup(at); };
  // The caller can only ask for enabling: the action stays disabled unless its operation is built,
  // the same limit UpdateRichTextActions applies to the rules.
  h.EnableItemProperties = [commands](bool on) {
    if (QAction* a = commands->Actions().Action("actRVFormatItemProperties"))
      a->setEnabled(on && RichCommandHasOperation("actRVFormatItemProperties"));
  };
  // The index follows the order of kStyleNames: 0 is "Normal text" and 3 is "Keywords". An index
  // of -1 leaves the combo without a selection.
  h.ShowStyleItem = [styles](int i) {
    const QSignalBlocker quiet(styles);
    styles->setCurrentIndex(i);
  };
  h.StyleItemCount = [styles] { return styles->count(); };
  h.ShowFontName = [commands](const std::string& n) { ShowComboText(commands->Actions().Control("FontName"), n); };
  h.ShowFontSize = [commands](const std::string& s) { ShowComboText(commands->Actions().Control("FontSize"), s); };
  h.ShowStyleMarks = [commands](bool b, bool i, bool u, bool s) {
    SetChecked(commands->Actions().Action("actFormatBold1"), b);
    SetChecked(commands->Actions().Action("actFormatItalic1"), i);
    SetChecked(commands->Actions().Action("actFormatUnderlined1"), u);
    SetChecked(commands->Actions().Action("actFormatStrikeOut1"), s);
  };
  h.ShowFontColor = [commands](TColor c) { ShowComboText(commands->Actions().Control("FontColor"), ColorText(c)); };
  h.ShowBackColor = [commands](TColor c) {
    ShowComboText(commands->Actions().Control("BackgroundColor"), ColorText(c));
  };
  // Each of the four marks is written, so the previous one is cleared without relying on an action
  // group. With raCenter only the centre button ends up checked; a value equal to none of the four
  // unchecks them all.
  h.ShowAlignment = [commands](int a) {
    SetChecked(commands->Actions().Action("actFormatAlgnLeft1"), a == raLeft);
    SetChecked(commands->Actions().Action("actFormatAlgnCenter1"), a == raCenter);
    SetChecked(commands->Actions().Action("actFormatAlgnRight1"), a == raRight);
    SetChecked(commands->Actions().Action("actFormatAlgnTiled1"), a == raJustify);
  };
  h.ShowListMarks = [commands](bool plain, bool numbering) {
    SetChecked(commands->Actions().Action("actRVPlainBullets"), plain);
    SetChecked(commands->Actions().Action("actRVNumberBullets"), numbering);
  };
  // The images are drawn on the first call only; later calls copy the vector, whose QImages share
  // their pixel data.
  h.BulletImages = [] {
    static const std::vector<QImage> images = DrawBulletImages();
    return images;
  };
  SetRichTextHost(h);

  // The style marks and alignments act on the focused rich-text editor.
  struct Toggle {
    const char* name;
    // The conversion codes sent when the button has just become checked or unchecked.
    int on, off;
  };
  const Toggle toggles[] = {{"actFormatBold1", rcBoldOn, rcBoldOff},
                            {"actFormatItalic1", rcItalicOn, rcItalicOff},
                            {"actFormatUnderlined1", rcUnderlineOn, rcUnderlineOff},
                            {"actFormatStrikeOut1", rcStrikeOutOn, rcStrikeOutOff}};
  for (const Toggle& t : toggles) {
    QAction* action = actions.Action(t.name);
    if (!action) continue;
    // The connection uses triggered, which setChecked does not emit, so showing a state cannot
    // start a conversion. CHECKED is already the new state: clicking an unchecked Bold arrives as
    // true and sends rcBoldOn. T is captured by copy because the table is local to the
    // installation.
    QObject::connect(action, &QAction::triggered, form, [form, commands, t](bool checked) {
      TProjectHandler* controller = form->Controller();
      QWidget* editor = FocusedRichTextEditor();
      // While the bar is being filled from the caret, nothing may be written back to the text.
      if (!controller || !editor || controller->SyncingFormatBar || commands->States().Counters.Format() > 0) return;
      controller->ApplyTextConversion(editor, checked ? t.on : t.off);
      // Clicking a control may have moved the focus; giving it back lets typing go on and lets the
      // next command find the editor through FocusedRichTextEditor.
      editor->setFocus();
    });
  }
  const std::pair<const char*, int> aligns[] = {{"actFormatAlgnLeft1", rpAlignLeft},
                                                {"actFormatAlgnCenter1", rpAlignCenter},
                                                {"actFormatAlgnRight1", rpAlignRight},
                                                {"actFormatAlgnTiled1", rpAlignJustify}};
  for (const auto& [name, code] : aligns) {
    QAction* action = actions.Action(name);
    if (!action) continue;
    // The checked argument is ignored, so pressing an alignment that is already set applies it
    // again and does not remove it.
    QObject::connect(action, &QAction::triggered, form, [form, commands, code = code] {
      TProjectHandler* controller = form->Controller();
      QWidget* editor = FocusedRichTextEditor();
      if (!controller || !editor || commands->States().Counters.Format() > 0) return;
      controller->ApplyParaConversion(editor, code);
      editor->setFocus();
    });
  }
  // The list commands act on the focused rich-text editor of the active page window.
  const auto listCommand = [form](const char* name, const std::function<void(TProjectHandler&, QWidget*)>& run) {
    // Controller and editor are looked up when the command runs, and without either nothing
    // happens. An exception becomes a warning and does not travel on into Qt's event handling.
    // NAME is kept as a pointer, so it has to outlive the handler, as string literals do.
    return [form, name, run] {
      TProjectHandler* controller = form->Controller();
      QWidget* editor = GetActiveRichTextEditor();
      if (!controller || !editor) return;
      try {
        run(*controller, editor);
      } catch (const std::exception& e) {
        qWarning("%s: %s", name, e.what());
      }
    };
  };
  const auto showLists = [commands](bool plain, bool numbering) {
    SetChecked(commands->Actions().Action("actRVPlainBullets"), plain);
    SetChecked(commands->Actions().Action("actRVNumberBullets"), numbering);
  };
  actions.SetHandler("actRVBulletsAndNumbering",
                     listCommand("Bullets and numbering", [showLists](TProjectHandler& c, QWidget* e) {
                       bool plain = false, numbering = false;
                       // The two flags are filled by the call and shown only when it returns true;
                       // otherwise the buttons keep their marks.
                       if (c.BulletsAndNumbering(e, plain, numbering, false)) showLists(plain, numbering);
                     }));
  actions.SetHandler("actRVBulletItemProperties",
                     listCommand("List item properties", [](TProjectHandler& c, QWidget* e) {
                       bool plain = false, numbering = false;
                       // The same call with its last argument true. The result and both flags are
                       // dropped, so this command does not update the list buttons itself.
                       c.BulletsAndNumbering(e, plain, numbering, true);
                     }));
  actions.SetHandler("actRVPlainBullets",
                     listCommand("Plain bullets", [commands, showLists](TProjectHandler& c, QWidget* e) {
                       bool plain = false, numbering = false;
                       // The click has already flipped the action, so isChecked() is the state
                       // asked for, not the one before the click.
                       const bool on = commands->Actions().Action("actRVPlainBullets")->isChecked();
                       if (c.SetPlainBullets(e, plain, numbering, on)) showLists(plain, numbering);
                     }));
  actions.SetHandler("actRVNumberBullets",
                     listCommand("Numbering", [commands, showLists](TProjectHandler& c, QWidget* e) {
                       bool plain = false, numbering = false;
                       const bool on = commands->Actions().Action("actRVNumberBullets")->isChecked();
                       // Both marks are rewritten from the outcome, so a list that changes from
                       // plain to numbered updates both buttons.
                       if (c.SetNumbering(e, plain, numbering, on)) showLists(plain, numbering);
                     }));
  // Failures of the indent commands go no further.
  actions.SetHandler("actRVIncreaseIndent", listCommand("Increase Indent", [](TProjectHandler& c, QWidget* e) {
                       c.ChangeListIndent(e, true);
                     }));
  actions.SetHandler("actRVDecreaseIndent", listCommand("Decrease Indent", [](TProjectHandler& c, QWidget* e) {
                       c.ChangeListIndent(e, false);
                     }));
  InstallRichTextItemCommands(form, commands);
  InstallRichTextTableCommands(form, commands);
  // Background picture of the rich text: a command without effect.
  actions.SetHandler("actRVFormatBackGroudPicture", [] {});
}

}  // namespace qx
