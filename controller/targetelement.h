#pragma once
// What the format, anchor, dock and background commands and the main
// window's format bar ask: the edit state of a page window, what an element
// kind can take, its font, background and border look, and the inspector
// refresh that follows the selection. The element the commands act on is
// TProjectHandler::GetTargetElement.

#include <QWidget>
#include <string>

#include "foundation/colorutils.h"

namespace qx {

class TBaseElement;
class TOMNode;
class TPageForm;

struct TFontBarState {
  std::string Family;
  int Size = 0;  // points
  TColor Color = clNone;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool LineThrough = false;
  int Alignment = 4;  // 0 left, 1 right, 2 center, 3 justify, 4 none
};

// All false for a missing, dying, loading or locked window or one without a
// page. DesignMode tells whether the window is in the form designer's state.
void GetPageEditState(TPageForm* window, bool& canEdit, bool& textFocused, bool& canFindNext, bool& canUndo,
                      bool& canRedo, bool& designMode);
bool CanDockElement(const TBaseElement* element);
bool CanAnchorElement(const TBaseElement* element);
TColor GetElementBackColor(TBaseElement* element);
void GetElementFontState(TBaseElement* element, TFontBarState& state);
// False for none and for script, dummy, condition-tab, XSL and XSL-template controls.
bool IsLayoutElementControl(const QWidget* control);
void RefreshActivePageSelection();
// The inspector commits its pending edit and shows nothing.
void ClearPropertyEditor();
void ClearPropertyEditorFor(TOMNode* node);
void SetInspectorNameText(const std::string& text);
void ReinspectPropertyEditor();

}  // namespace qx
