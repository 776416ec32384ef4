#pragma once
// The element commands of the active page window: the palette's arming and
// release, the context menu's insertion, cut, copy and paste with their
// enabled states, the arrangement commands on the selection, and the edit
// commands (delete, select all, element paths, tab numbering, image size and
// reload, the text field's multi-line switch, the editors of an element and
// of one property, and locating the selection in the explorer). The main
// window's handlers call them; each does nothing when its conditions fail.
//
// What they need of the main window, the explorer and the property editor
// comes through TElementCommandHost; an empty hook does without.

#include <QPoint>
#include <functional>
#include <string>

class QWidget;

namespace qx {

class TBaseElement;
class TOMNode;
class TPageForm;
class TProjectHandler;
class TProperty;

struct TElementCommandHost {
  // The arrow action checked and its button down, every palette button raised
  // and every palette insert action unchecked.
  std::function<void()> ReleasePalette;
  // The palette's choice (message 2029) with the simulator class name: the
  // main window arms the form designer.
  std::function<void(const std::string& className)> PaletteChoice;
  // Focuses the node of the model object in the explorer; the tree takes the keyboard focus when asked.
  std::function<void(TOMNode* node, bool focusTree)> FocusExplorerNode;
  // Creates the property editor window when missing and shows it.
  std::function<bool()> ShowPropertyEditor;
  // Runs the editor of one property; true when it changed the value.
  std::function<bool(TBaseElement* element, TProperty* property)> EditProperty;
  // The "Conditions" editor on a condition panel.
  std::function<void(TBaseElement* panel)> ShowConditionEditor;
  // The tab-numbering dialog; false when cancelled. Default: the elements' dialog.
  std::function<bool(int& start, int& step)> AskTabIndexes;
};
TElementCommandHost& ElementCommandHost();

// Puts the controller's part of the insertion host of the page windows in place (and takes it out).
void InstallInsertionServices(TProjectHandler& handler);
void UninstallInsertionServices(TProjectHandler& handler);

// --- the active page ---
// The window is a live page window whose page can be edited now.
bool IsPageUsable(TPageForm* window);

// --- the palette ---
void SelectInsertTool(int kind);
void ReleaseInsertTool(bool clearPending);
void ArmPaletteCursor();
void ReleasePaletteCursor();
int PaletteCursorMark();

// --- insertion ---
void InsertElementFromPopup(int kind);
// Parent may be none; the new control or none.
QWidget* InsertElementAt(TPageForm* window, QWidget* parent, int kind);

// --- clipboard ---
void CutSelectionFromActivePage();
void CopySelectionFromActivePage();
// Forget: the Edit menu's paste (the default place); the context menu passes false (its point).
void PasteClipboardToActivePage(bool forgetPastePoint);
bool CanCopyOnPage(TPageForm* window);
bool CanCutOnPage(TPageForm* window);
bool CanPasteOnPage(TPageForm* window);
bool CanCopy();
bool CanPaste();
struct TEditStates {
  bool ElementSelected = false;
  bool CanCopy = false;
  bool CanSelectAll = false;
  bool CanPaste = false;
  bool CanCut = false;  // also Delete
};
TEditStates GetEditStates(TPageForm* window);

// --- arrangement ---
void ToggleDesignMode();
// 0 shrinks heights to the smallest, 1 grows them to the largest, 2 and 3 the same for widths.
void ResizeSelectedElements(int kind);
void BringSelectionToFront();
void SendSelectionToBack();
void AlignSelectionToGrid();
void DisableAlignTree(QWidget* control, bool recursive);
void EnableAlignTree(QWidget* control, bool recursive);
void ShowFirstConditionTab(QWidget* panel);
TBaseElement* GetActiveConditionElement(QWidget* panel);
TBaseElement* FindContainerForPaste(TBaseElement* element);

// --- edit commands ---
void DeleteSelection();
bool CanSelectAll();
void SelectAllElements();
// The paths of the selected elements as the clipboard gets them; empty for none.
std::string ElementPathText();
void CopyElementPath();
// A clipboard property's text for the clipboard: its page compiled for the context (HTML mode),
// the value expanded in the property's context, "\t" two blanks and "\n" a line feed (either case).
// Raises what the compile raises; the context is restored either way.
std::string ClipboardPropertyText(TProperty* property);
void CopyClipboardProperty(TProperty* property);
void NumberTabIndexes();
void SetOriginalImageSize();
void ReloadElementImage();
void ToggleTextFieldMultiLine();
// "true" in any case, blanks around it ignored, gives "False"; anything else "True".
std::string ToggledMultiLineValue(const std::string& value);
bool ShowInPropertyEditor(TOMNode* node);
void OpenElementEditor(TOMNode* node);
void RunPropertyEditor(TBaseElement* element, TProperty* property);
void FocusPropertyRow(TBaseElement* element, TProperty* property);
void LocateSelectedElement(bool focusExplorer);
void LocateControlInExplorer(QWidget* control, bool focusExplorer);

}  // namespace qx
