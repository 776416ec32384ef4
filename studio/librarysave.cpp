#include "studio/librarysave.h"

#include <QFileInfo>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <exception>
#include <functional>

#include "controller/activepage.h"
#include "controller/controllermessages.h"
#include "designer/pageform.h"
#include "elements/elementfamily.h"
#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/resourceguard.h"
#include "foundation/strutils.h"
#include "model/element.h"
#include "model/node.h"
#include "pagemodel/project.h"
#include "pagemodel/vpage.h"
#include "studio/actionsmain.h"
#include "studio/dialogs/savedialog.h"
#include "studio/editorprogram.h"
#include "studio/mainform.h"

namespace qx {

namespace {

constexpr const char* kNoNotationName = "Save can not create a library name of element.";
constexpr const char* kFolderError = "An error occurred while creating folder \"%s\".";

TBaseElement* ElementOfControl(const QWidget* control) {
  TElementFamily* family = AsElementFamily(control);
  return family ? family->Element() : nullptr;
}

// The one selected control of the active page window in design mode; none otherwise.
QWidget* SingleSelectedControl() {
  TPageForm* window = GetActivePageForm();
  if (!window || window->IsDestroying() || !window->IsDesignMode()) return nullptr;
  const QList<QWidget*> selected = window->GetSelectedControls();
  return selected.size() == 1 ? selected.first() : nullptr;
}

// The element of a selected control; the page surface stands for the page.
TBaseElement* SelectedElement(QWidget* control) {
  if (!control) return nullptr;
  if (TBaseElement* element = ElementOfControl(control)) return element;
  TPageForm* window = GetActivePageForm();
  return window && control == window->Page() ? window->PageModel() : nullptr;
}

// Library saves go into the element library or the project's "plib", nowhere else.
bool IsLibraryTarget(const std::string& file) {
  const std::string library = PathOrganizer().GetLibraryDir();
  if (!library.empty() && IsPathInside(file, library)) return true;
  const std::string plib = GetProjectLibFolder();
  return !plib.empty() && IsPathInside(file, plib);
}

// A deep copy with its file values made absolute, then rebased to the target, written there.
void SaveCopy(TBaseElement* element, const std::string& target, const std::function<void(TBaseElement*)>& prepare) {
  NodePtr<TAttribute> clone = element->Clone(true);
  TBaseElement* copy = AsElement(clone.get());
  if (!copy) copy = element;
  if (prepare)
    prepare(copy);
  else
    copy->MakeFileValuesAbsolute();
  copy->RebaseFileValues(target);
  copy->SaveToFile(target, true);
}

// Made once and kept; it goes with the main window.
QPointer<TSaveDialogForm>& SaveDialog() {
  static QPointer<TSaveDialogForm> dialog;
  return dialog;
}

}  // namespace

bool& RememberedOpenWithEditor() {
  static bool on = false;
  return on;
}

bool SaveLibraryElement(std::string& message, bool confirmOverwrite) {
  message = "Saver can not find any element to save.";
  if (!CurrentProject()) return false;
  TBaseElement* element = SelectedElement(SingleSelectedControl());
  if (!element) return false;
  if (element->GetKind() == okPage || element->GetKind() == okSite) {
    message = "Pages can not be saved as element into library.";
    return false;
  }
  std::string target = element->GetDefinitionFile();
  if (target.empty()) {
    bool baseHasFile = false;
    for (TBaseElement* base = element->GetBase(); base && !baseHasFile; base = base->GetBase())
      baseHasFile = !base->GetFileName().empty();
    message = baseHasFile ? "Element is not loaded for editing purposes. To activate this action, drag the element "
                            "from library by pressing [Shift] key."
                          : "Element is not loaded for editing purposes. To activate this action, first add element "
                            "to library, then drag element from library by pressing [Shift] key and drop to page.";
    return false;
  }
  try {
    if (!PathHasDrive(target)) {
      message = kNoNotationName;
      target = ResolveProjectPath(target, false);
    }
    // The location comes from page data: only a library file may be overwritten.
    if (!IsLibraryTarget(target)) {
      message = kNoNotationName;
      return false;
    }
    const std::string folder = ExtractFilePath(target);
    if (!PathFolderExists(folder) && !PathCreateFolderTree(folder)) {
      message = Format(kFolderError, ToDisplayPath(folder));
      return false;
    }
    if (confirmOverwrite && QFileInfo(ToQString(ToNativePath(target))).isFile() && !ConfirmReplace(nullptr, target)) {
      message.clear();
      return true;
    }
    message = "An error occurred while saving element.";
    SaveCopy(element, target, nullptr);
    message.clear();
    return true;
  } catch (const std::exception& e) {
    qWarning("element not saved to %s: %s", target.c_str(), e.what());
    return false;
  }
}

bool AddElementToLibrary(QWidget* control, std::string& fileName, bool& openInEditor, bool toProjectLibrary) {
  fileName.clear();
  openInEditor = false;
  if (!CurrentProject() || !CheckSystemResources(10)) return false;
  if (toProjectLibrary) {
    const std::string plib = GetProjectLibFolder();
    if (plib.empty()) return false;
    if (!PathFolderExists(plib) && !PathCreateFolderTree(plib))
      throw EqxFatalException(Format(kFolderError, ToDisplayPath(plib)));
  }
  if (!control) control = SingleSelectedControl();
  TBaseElement* element = control ? ElementOfControl(control) : nullptr;
  if (!element) return false;

  QPointer<TSaveDialogForm>& dialog = SaveDialog();
  if (!dialog) dialog = new TSaveDialogForm(MainForm);
  dialog->DefaultExt = ".qxel";
  dialog->SetPlaceGroup(toProjectLibrary ? 9 : 4);
  dialog->SetFilter("Quillon Elements (*.qxel)|*.qxel");
  dialog->SetCaption("Save element as...");
  dialog->FileName.clear();
  dialog->SetShowOpenWithEditor(true);
  dialog->SetOpenWithEditor(RememberedOpenWithEditor());
  if (!dialog->Execute()) return false;
  const std::string chosen = dialog->FileName;
  const std::string folder = ExtractFilePath(chosen);
  if (chosen.empty() || !PathFolderExists(folder)) return false;
  RememberedOpenWithEditor() = dialog->GetOpenWithEditor();
  openInEditor = RememberedOpenWithEditor();
  fileName = chosen;
  try {
    SaveCopy(element, chosen, [element, &folder](TBaseElement* copy) {
      // Where the copy's relative values pointed before.
      if (copy->GetFileName().empty() && copy->GetDefinitionFile().empty()) {
        std::string from;
        try {
          from = ToNotationPath(ExtractFilePath(element->GetFileName()), false);
        } catch (const std::exception&) {
          from.clear();
        }
        copy->SetDefinitionFile(from);
      }
      copy->MakeFileValuesAbsolute();
      try {
        copy->SetDefinitionFile(ToNotationPath(folder, false));
      } catch (const std::exception&) {
      }
    });
    if (MainForm && MainForm->Hooks().ReloadLibrary) {
      try {
        MainForm->Hooks().ReloadLibrary();
      } catch (const std::exception& e) {
        qWarning("library view not refreshed: %s", e.what());
      }
    }
    if (openInEditor) OpenInEditorProgram(chosen, -1, -1);
  } catch (...) {
    openInEditor = false;
    throw;
  }
  return true;
}

bool SaveSelectedElementToLibrary(std::string& fileName, bool& openInEditor, bool toProjectLibrary) {
  return AddElementToLibrary(nullptr, fileName, openInEditor, toProjectLibrary);
}

void InstallLibrarySaveCommands(TMainForm& form) {
  TMainActions& a = form.Commands().Actions();
  TMainForm* f = &form;
  a.SetHandler("actElementSaveToLibrary", [] {
    std::string message;
    if (!SaveLibraryElement(message, false))
      ShowErrorBox(message.empty() ? "An error occurred while saving element." : message);
  });
  a.SetHandler("actElementAddToLibrary", [f] {
    try {
      std::string file;
      bool edit = false;
      SaveSelectedElementToLibrary(file, edit, false);
    } catch (const std::exception& e) {
      f->SystemEventsException(e);
    }
  });
  a.SetHandler("actElementAddToProjectLibrary", [] {
    try {
      std::string file;
      bool edit = false;
      SaveSelectedElementToLibrary(file, edit, true);
    } catch (const std::exception& e) {
      qWarning("element not added to the project library: %s", e.what());
    }
  });
}

}  // namespace qx
