/*
 * Connects rich-text actions to methods of the project handler and fills the slots for the link
 * editor, the picture chooser and the colour palette. The install function puts an adapter into a
 * slot only if it is empty, then registers one handler for each action. A handler looks up the
 * controller and the editor when it runs, calls one controller method and gives the focus back to
 * the editor. RunRichTextHyperlink follows the same path but is called directly, and its result
 * says whether a focused editor took the command.
 */
#include "studio/richtextitemcommands.h"

#include <QObject>
#include <exception>
#include <functional>

#include "controller/activepage.h"
#include "controller/projecthandler.h"
#include "controller/richtextitems.h"
#include "designer/dialogs/bookmarkdialogs.h"
#include "designer/dialogs/paragraphdialogs.h"
#include "foundation/exceptions.h"
#include "inspector/dialogs/colordialogs.h"
#include "inspector/valuedialogs.h"
#include "studio/actionsmain.h"
#include "studio/mainform.h"
#include "studio/richtextcommands.h"
#include "studio/richtextformatdialogs.h"

namespace qx {

namespace {

// The value dialogs' link editor, with the rich text's five fields.
int ProgramLinkEditor(TRichLinkRequest& request) {
  TLinkValueDialog* editor = ValueDialog<TValueDialogKind::VisualURLEditor>();
  // Without a registered dialog the answer is 2, the same as after a cancel, and the request stays
  // as it was.
  if (!editor) return 2;
  editor->SetCaption("Edit Href");
  editor->SetProject(request.Project);
  editor->SetElement(request.Element);
  editor->SetValue(request.Fields.Value);
  editor->SetSite(request.Fields.Site);
  editor->SetTarget(request.Fields.Target);
  editor->SetCssClass(request.Fields.CssClass);
  editor->SetAccessKey(request.Fields.AccessKey);
  if (!editor->Execute()) return 2;
  // The fields are written back only after the dialog was accepted, so a cancelled edit cannot
  // leave half of the new values in the request.
  request.Fields = {editor->GetValue(), editor->GetSite(), editor->GetTarget(), editor->GetCssClass(),
                    editor->GetAccessKey()};
  return 1;
}

bool ProgramPictureChooser(const TRichPictureRequest& request, std::string& chosen) {
  // The dialogs are looked up on each call, so a chooser put in place after the install is still
  // used.
  const TFormatDialogs& dialogs = FormatDialogs();
  if (!dialogs.ChoosePicture) return false;
  TPictureChooserRequest r;
  r.SiteFolder = request.SiteFolder;
  r.GroupKind = request.GroupKind;
  r.Filter = request.Filter;
  r.SideBarItem = request.SideBarItem;
  r.Caption = request.Caption;
  r.FileName = request.FileName;
  return dialogs.ChoosePicture(r, chosen);
}

}  // namespace

void InstallRichTextItemCommands(TMainForm* form, TMainFormCommands* commands) {
  if (!form || !commands) return;
  // The shared dialogs, unless something else was put in their place.
  if (!RichLinkEditor()) RichLinkEditor() = ProgramLinkEditor;
  // A chooser set earlier by a test or another module is kept, and a second install changes
  // nothing here.
  if (!RichPictureChooser()) RichPictureChooser() = ProgramPictureChooser;
  if (!RichColorPalette())
    RichColorPalette() = [](TColor& color, bool withAuto, QPoint at, QWidget* caller) {
      return ExecuteColorPalette(color, false, withAuto, at, caller);
    };
  TMainActions& actions = commands->Actions();
  // Each runs on the focused rich-text element; a designer message is shown, anything else logged.
  const auto command = [form](const char* name, std::function<void(TProjectHandler&, QWidget*)> run) {
    return [form, name, run] {
      // The controller and the editor are asked for at run time, since both can differ from those
      // at install time.
      TProjectHandler* controller = form->Controller();
      QWidget* editor = FocusedRichTextEditor();
      // A menu or dialog may hold the focus by now, so the active editor is the second choice.
      if (!editor) editor = GetActiveRichTextEditor();
      if (!controller || !editor) return;
      try {
        run(*controller, editor);
      } catch (const EQXDesignerErrorMessage& e) {
        form->SystemEventsException(e);
      } catch (const std::exception& e) {
        qWarning("%s: %s", name, e.what());
      }
      // The focus goes back after a failed command too, because both catch blocks end here.
      if (editor) editor->setFocus();
    };
  };
  actions.SetHandler("actRVParagraphProperties",
                     command("Paragraph", [](TProjectHandler& c, QWidget* e) { c.ParagraphProperties(e); }));
  actions.SetHandler("actRVFormatItemProperties",
                     command("Item properties", [](TProjectHandler& c, QWidget* e) { c.ItemProperties(e); }));
  actions.SetHandler("actRVInsertPicture",
                     command("Picture", [](TProjectHandler& c, QWidget* e) { c.InsertPicture(e); }));
  actions.SetHandler("actRVInsertBookmark",
                     command("Bookmark", [](TProjectHandler& c, QWidget* e) { c.EditBookmark(e); }));
  actions.SetHandler("actRVClearLink",
                     command("Clear Link", [](TProjectHandler& c, QWidget* e) { c.EditHyperlink(e, true); }));
  actions.SetHandler("actRVInsertLine", command("Line", [](TProjectHandler& c, QWidget* e) { c.InsertLine(e); }));
}

// "Hyperlink..." with a focused rich-text editor (formatbarcommands.cpp asks).
bool RunRichTextHyperlink(TMainForm* form) {
  QWidget* editor = FocusedRichTextEditor();
  TProjectHandler* controller = form ? form->Controller() : nullptr;
  if (!editor) return false;
  // True although nothing was done: a rich-text editor has the focus, so the caller must not treat
  // the command as one for another element.
  if (!controller) return true;
  try {
    controller->EditHyperlink(editor, false);
  } catch (const EQXDesignerErrorMessage& e) {
    form->SystemEventsException(e);
  } catch (const std::exception& e) {
    qWarning("Hyperlink: %s", e.what());
  }
  editor->setFocus();
  return true;
}

}  // namespace qx
