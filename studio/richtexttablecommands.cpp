/*
 * Binds the table actions to command codes of the project handler and supplies the dialogs that
 * the table and repeat dialogs call. TableCommandActions is the single list of name and code
 * pairs, and the install function walks it to register one handler for each name. A handler finds
 * the controller and the editor when it runs, passes the code to TableCommand and returns the
 * focus to the editor. New tables and bullet lists have controller methods of their own and are
 * registered apart from the list. The dialog slots are filled before the handlers are registered,
 * and only where they are empty.
 */
#include "studio/richtexttablecommands.h"

#include <QWidget>
#include <exception>
#include <functional>

#include "controller/activepage.h"
#include "controller/projecthandler.h"
#include "controller/richtexttables.h"
#include "designer/repeatdialog.h"
#include "designer/tabledialogs.h"
#include "foundation/exceptions.h"
#include "inspector/dialogs/colordialogs.h"
#include "inspector/valuedialogs.h"
#include "pagemodel/project.h"
#include "studio/actionsmain.h"
#include "studio/mainform.h"
#include "studio/richtextcommands.h"

namespace qx {

namespace {

// A text value dialog of the registry on Value; false when none is registered or it was cancelled.
template <TValueDialogKind K>
bool RunTextDialog(std::string& value, const std::function<void(typename TValueDialogTraits<K>::Interface&)>& prepare) {
  // K picks the dialog interface at compile time, so the prepare function gets the concrete type
  // and needs no cast.
  auto* dialog = ValueDialog<K>();
  if (!dialog) return false;
  // Preparation comes before the text, so a dialog that needs a project has it when the value
  // arrives.
  if (prepare) prepare(*dialog);
  dialog->SetText(value);
  // Only a modal result of 1 counts as accepted; with any other result the caller's value stays
  // untouched.
  if (dialog->ShowModal() != 1) return false;
  value = dialog->GetText();
  return true;
}

// Each slot is tested on its own, so a caller may replace one dialog and still get the standard
// ones for the rest.
void InstallTableDialogServices() {
  if (!TableDialogColorPalette())
    TableDialogColorPalette() = [](TColor& color, bool withAuto, QPoint at, QWidget* caller) {
      return ExecuteColorPalette(color, false, withAuto, at, caller);
    };
  TRepeatDialogServices& s = RepeatDialogServices();
  if (!s.Sort)
    s.Sort = [](std::string& value, QWidget*) { return RunTextDialog<TValueDialogKind::RepeatSort>(value, nullptr); };
  if (!s.Parameters)
    s.Parameters = [](std::string& value, QWidget*) {
      return RunTextDialog<TValueDialogKind::RepeatParameters>(value, nullptr);
    };
  if (!s.Datasources)
    s.Datasources = [](std::string& value, QWidget*) {
      return RunTextDialog<TValueDialogKind::DatasourceSelect>(value, [](TDatasourceValueDialog& d) {
        // The project is read each time the dialog opens, not at install, so the dialog follows a
        // change of project.
        d.SetProject(CurrentProject());
        d.SetSelectionRule(std::string());
      });
    };
}

}  // namespace

const std::vector<TTableCommandAction>& TableCommandActions() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. Several names may share a code: actRVTableInsertRowAbove and actRVPopupTableInsertRow
  // both run tcInsertRowAbove. A new table command that needs only a code is added here and gets
  // its handler from the install loop.
  static const std::vector<TTableCommandAction> actions = {
      {"actRVPopupTableAddRow", tcAddRow},
      {"actRVPopupAddColumn", tcAddColumn},
      {"actRVTableInsertRowAbove", tcInsertRowAbove},
      {"actRVPopupTableInsertRow", tcInsertRowAbove},
      {"actRVTableInsertRowBelow", tcInsertRowBelow},
      {"actRVTableInsertColumnLeft", tcInsertColumnLeft},
      {"actRVPopupTableInsertColumn", tcInsertColumnLeft},
      {"actRVTableInsertColumnRight", tcInsertColumnRight},
      {"actRVTableDeleteRows", tcDeleteRows},
      {"actRVPopupTableDeleteRows", tcDeleteRows},
      {"actRVTableDeleteColumns", tcDeleteColumns},
      {"actRVPopupTableDeleteColumns", tcDeleteColumns},
      {"actRVTableMergeCells", tcMergeCells},
      {"actRVPopupTableMergeCells", tcMergeCells},
      {"actRVPopupTableSplit", tcSplit},
      {"actRVTableSplitVertically", tcSplitVertically},
      {"actRVTableSplitHorizontally", tcSplitHorizontally},
      {"actRVTableUnmergeRows", tcUnmergeRows},
      {"actRVTableUnmergeColumns", tcUnmergeColumns},
      {"actRVTableUnmergeRowsAndColumns", tcUnmergeRowsAndColumns},
      {"actRVInsertBulletItem", tcInsertBulletItem},
      {"actRVDeleteBulletItem", tcDeleteBulletItem},
      {"actRVTableProperties", tcTableProperties},
      {"actRVPopupTableProperties", tcTableProperties},
      {"actRVCellProperties", tcCellProperties},
      {"actRVPopupCellProperties", tcCellProperties},
      {"actRVTableRepeat", tcTableRepeat},
      {"actRVPopupTableRepeat", tcTableRepeat},
      {"actRVVertAlignTop", tcVAlignTop},
      {"actRVPopupVertAlignTop", tcVAlignTop},
      {"actRVVertAlignMid", tcVAlignMiddle},
      {"actRVPopupVertAlignMid", tcVAlignMiddle},
      {"actRVVertAlignBottom", tcVAlignBottom},
      {"actRVPopupVertAlignBottom", tcVAlignBottom},
      {"actRVVertAlignDefault", tcVAlignDefault},
      {"actRVPopupVertAlignDefault", tcVAlignDefault},
  };
  return actions;
}

void InstallRichTextTableCommands(TMainForm* form, TMainFormCommands* commands) {
  if (!form || !commands) return;
  InstallTableDialogServices();
  TMainActions& actions = commands->Actions();
  // Each runs on the focused rich-text element; a designer message is shown, anything else logged.
  const auto command = [form](const char* name, std::function<void(TProjectHandler&, QWidget*)> run) {
    // The name is kept as a bare pointer, so it must outlive the handler; the names passed below
    // are string literals.
    return [form, name, run] {
      TProjectHandler* controller = form->Controller();
      QWidget* editor = FocusedRichTextEditor();
      // The active editor steps in when none has the focus, for example while a menu is open.
      if (!editor) editor = GetActiveRichTextEditor();
      if (!controller || !editor) return;
      try {
        run(*controller, editor);
      } catch (const EQXDesignerErrorMessage& e) {
        form->SystemEventsException(e);
      } catch (const std::exception& e) {
        qWarning("%s: %s", name, e.what());
      }
      if (editor) editor->setFocus();
    };
  };
  for (const TTableCommandAction& a : TableCommandActions()) {
    // The code is copied into the handler, which runs long after this loop has moved on.
    const int code = a.Code;
    actions.SetHandler(a.Name, command(a.Name, [code](TProjectHandler& c, QWidget* e) { c.TableCommand(e, code); }));
  }
  // One handler serves both the menu action and its context-menu twin, so the two cannot drift
  // apart.
  const auto insertTable = command("New table", [](TProjectHandler& c, QWidget* e) { c.InsertTable(e); });
  actions.SetHandler("actRVTableInsert", insertTable);
  actions.SetHandler("actRVPopupTableInsert", insertTable);
  actions.SetHandler("actRVInsertBulletList",
                     command("Bullet list", [](TProjectHandler& c, QWidget* e) { c.InsertListItemTable(e); }));
}

}  // namespace qx
