/*
 * Wires the format bar to the project controller in two passes. The first gives the mark,
 * alignment and hyperlink actions their handlers; the second connects the combos, which have to
 * exist by then. Except for the hyperlink, a handler starts by testing its update counter or flag,
 * because forwarding a value the program has just written would send it straight back into the
 * project. The controller is fetched from the form at each event and not kept, so a handler that
 * finds none forwards nothing.
 */
#include "studio/formatbarcommands.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>

#include "controller/projecthandler.h"
#include "studio/actionsmain.h"
#include "studio/mainform.h"
#include "studio/mainsettings.h"
#include "studio/richtextcommands.h"
#include "studio/richtextitemcommands.h"
#include "uikit/formatcombos.h"

namespace qx {

namespace {

// A guarded handler does nothing at all; the check mark the click flipped goes back.
void Unflip(QAction* action) {
  // The check mark has already changed when the handler runs, so inverting it restores the state
  // before the click. The blocker keeps this correction from being signalled as a further change.
  if (!action || !action->isCheckable()) return;
  const QSignalBlocker quiet(action);
  action->setChecked(!action->isChecked());
}

// The user finished a value in the combo: chose an item or typed one.
template <class F>
void OnComboChange(QComboBox* combo, QObject* context, F handler) {
  // The callers get the combo from a qobject_cast, which yields null for a missing control or one
  // of another class; such a control stays unconnected.
  if (!combo) return;
  QObject::connect(combo, &QComboBox::currentIndexChanged, context, handler);
  // Only an editable combo has a line edit. Its editingFinished comes on Return or when the focus
  // leaves, possibly after an index change for the same value, so a handler must bear being run
  // twice.
  if (QLineEdit* edit = combo->lineEdit()) QObject::connect(edit, &QLineEdit::editingFinished, context, handler);
}

}  // namespace

void InstallFormatBarCommands(TMainForm* form, TMainFormCommands* commands) {
  if (!form || !commands) return;
  TMainActions& actions = commands->Actions();
  // The handlers below keep a reference to these counters, so the command object has to outlive
  // them.
  TUpdateCounters& counters = commands->States().Counters;

  struct Mark {
    const char* name;
    void (TProjectHandler::*command)(bool);
  };
  const Mark marks[] = {{"actFormatBold1", &TProjectHandler::SetBold},
                        {"actFormatItalic1", &TProjectHandler::SetItalic},
                        {"actFormatUnderlined1", &TProjectHandler::SetUnderline},
                        {"actFormatStrikeOut1", &TProjectHandler::SetLineThrough}};
  for (const Mark& m : marks) {
    QAction* action = actions.Action(m.name);
    // The member pointer is copied into the closure because m refers to a local array that is gone
    // when the handler runs.
    actions.SetHandler(m.name, [form, &counters, action, command = m.command] {
      if (counters.Format() > 0) return Unflip(action);
      // A focused rich-text editor takes the mark through the rich-text commands.
      if (FocusedRichTextEditor()) return;
      if (TProjectHandler* controller = form->Controller()) (controller->*command)(action->isChecked());
    });
  }

  // The codes do not follow the order of the buttons: centre sends 2 and right sends 1.
  const std::pair<const char*, int> aligns[] = {
      {"actFormatAlgnLeft1", 0}, {"actFormatAlgnCenter1", 2}, {"actFormatAlgnRight1", 1}, {"actFormatAlgnTiled1", 3}};
  for (const auto& [name, code] : aligns) {
    QAction* action = actions.Action(name);
    actions.SetHandler(name, [form, &counters, action, code = code] {
      if (counters.Format() > 0) return Unflip(action);
      if (FocusedRichTextEditor()) return;
      TProjectHandler* controller = form->Controller();
      if (!controller) return;
      // Clicking the alignment that is already on would lift its button, hence the check mark set
      // again after the command.
      controller->SetTextAlignment(code);
      // One of the four buttons is down.
      action->setChecked(true);
    });
  }

  actions.SetHandler("actEditHyperlink", [form] {
    // A focused rich-text editor edits the link of its selection instead.
    if (RunRichTextHyperlink(form)) return;
    if (TProjectHandler* controller = form->Controller()) controller->EditElementHyperlink();
  });
}

void ConnectFormatBarControls(TMainForm* form, TMainFormCommands* commands) {
  if (!form || !commands) return;
  TMainActions& actions = commands->Actions();
  TUpdateCounters& counters = commands->States().Counters;
  auto* names = qobject_cast<TFontNameCombo*>(actions.Control("FontName"));
  OnComboChange(names, form, [form, &counters, names] {
    if (counters.Format() > 0) return;
    if (TProjectHandler* controller = form->Controller()) controller->SetFontFamily(names);
  });
  auto* sizes = qobject_cast<QComboBox*>(actions.Control("FontSize"));
  OnComboChange(sizes, form, [form, &counters, sizes] {
    if (counters.Format() > 0) return;
    if (TProjectHandler* controller = form->Controller()) controller->SetFontSize(sizes);
  });
  auto* styles = form->findChild<QComboBox*>(QStringLiteral("Menu_RVFStyleCombo"));
  // This combo is found by its object name in the form, and only its index signal is connected:
  // typed text alone starts no command.
  if (styles)
    QObject::connect(styles, &QComboBox::currentIndexChanged, form, [form, &counters, styles] {
      if (counters.Format() > 0) return;
      if (TProjectHandler* controller = form->Controller()) controller->ApplyRichTextStyle(styles);
    });

  struct Colour {
    const char* control;
    void (TProjectHandler::*command)(QWidget*);
    int guard;  // 0 format counter, 1 background counter, 2 border flag
  };
  const Colour colours[] = {{"FontColor", &TProjectHandler::SetFontColor, 0},
                            {"BackgroundColor", &TProjectHandler::SetElementBackground, 1},
                            {"BorderColor", &TProjectHandler::SetElementBorder, 2}};
  for (const Colour& c : colours) {
    auto* combo = qobject_cast<TFormatColorCombo*>(actions.Control(c.control));
    if (!combo) continue;
    QObject::connect(combo, &TFormatColorCombo::ColorChanged, form,
                     [form, &counters, combo, command = c.command, guard = c.guard] {
                       // Guards 0 and 1 are counters that can be raised several times over, guard
                       // 2 is a plain flag. The border colour shares that flag and its controller
                       // method with the border width below; the method receives the combo that
                       // changed.
                       const bool guarded = guard == 0   ? counters.Format() > 0
                                            : guard == 1 ? counters.Background() > 0
                                                         : counters.Border;
                       if (guarded) return;
                       if (TProjectHandler* controller = form->Controller()) (controller->*command)(combo);
                     });
  }
  auto* width = qobject_cast<QComboBox*>(actions.Control("BorderWidth"));
  OnComboChange(width, form, [form, &counters, width] {
    if (counters.Border) return;
    if (TProjectHandler* controller = form->Controller()) controller->SetElementBorder(width);
  });
  // The colour combos exist by now, so they can take the custom colours here.
  FillColorCombos(actions, form->CustomColors());
}

void FillColorCombos(TMainActions& actions, const std::vector<std::string>& customColors) {
  const std::vector<std::string> entries = ColorComboEntries({}, customColors);
  for (const char* name : {"FontColor", "BackgroundColor", "BorderColor"})
    if (auto* combo = qobject_cast<TFormatColorCombo*>(actions.Control(name))) combo->SetCustomColors(entries);
}

QMenu* MakeDesignerFormatMenu(TMainForm* form, QWidget* parent) {
  auto* menu = new QMenu(QStringLiteral("Format"), parent);
  menu->setObjectName(QStringLiteral("DesignerFormatMenu"));
  for (const char* name : {"actFormatBold1", "actFormatItalic1", "actFormatUnderlined1", "-", "actFormatAlgnLeft1",
                           "actFormatAlgnCenter1", "actFormatAlgnRight1"}) {
    // The names are compared as text, since equal literals need not share one address. An action
    // the form does not have is left out, and deleting the menu leaves the added actions alive
    // because it does not own them.
    if (std::string(name) == "-")
      menu->addSeparator();
    else if (QAction* action = form->Action(name))
      menu->addAction(action);
  }
  return menu;
}

}  // namespace qx
