#pragma once
// What the controller asks of the property inspector, its window and the
// condition editor. The inspector installs its implementation at start-up;
// without one the base below answers: nothing is shown, nothing is running,
// nothing is locked. Tests install a recording fake.

#include <string>

namespace qx {

class TBaseElement;
class TOMNode;
class TProperty;

class TInspectorServices {
public:
  virtual ~TInspectorServices() = default;

  // --- the inspector binding ---
  // Shows a node (element, page, multi-selection); nil shows nothing.
  // Does nothing while the binding is locked.
  virtual void InspectNode(TOMNode* /*node*/) {}
  // Shows the current node again (common values of a multi-selection recomputed).
  virtual void Reinspect() {}
  // Whether the binding may rebuild now.
  virtual bool CanRefresh() const { return false; }
  // The node shown, or nil.
  virtual TOMNode* ShownNode() const { return nullptr; }
  // Commits the value being typed before the shown node changes.
  virtual void PostPendingEdit() {}
  // Writes a new element name into the Name row.
  virtual void SetNameRowText(const std::string& /*text*/) {}
  // Focuses the row of that property of the inspected element.
  virtual void FocusPropertyRow(TProperty* /*property*/) {}
  // Empties the caption of the property editor window.
  virtual void ClearCaption() {}

  // --- the property editor window and the value editors ---
  // The window exists (and is not being destroyed).
  virtual bool PropertyEditorExists() const { return false; }
  // The window is showing, not being hidden or destroyed.
  virtual bool IsPropertyEditorShowing() const { return false; }
  // The inspector runs a value dialog of one of its rows.
  virtual bool IsValueDialogRunning() const { return false; }
  // A value editor runs outside the inspector (the property runner).
  virtual bool IsPropertyRunnerRunning() const { return false; }
  // Runs the value editor of one property outside the inspector (the main
  // window's property runner, or a temporary one); true when it wrote a value.
  virtual bool RunPropertyRunner(TBaseElement* /*element*/, TProperty* /*property*/) { return false; }
  // "left", "top", "width" or "height" while the number row writes that
  // part of a "rect"; empty otherwise.
  virtual std::string RectPartBeingWritten() const { return std::string(); }

  // --- the inspector lock: no refresh while it is set ---
  virtual bool IsInspectorLocked() const { return false; }

  // --- the condition editor ("Conditions") ---
  // The condition panel element the editor is bound to, or nil.
  virtual TOMNode* ConditionEditorPanel() const { return nullptr; }
  virtual bool IsConditionEditorShowing() const { return false; }
  // A condition's "test" or "genprecond" changed in the model.
  virtual void ConditionValueChanged(TOMNode* /*condition*/, const std::string& /*name*/,
                                     const std::string& /*value*/) {}
  // A condition of the bound panel got a new name.
  virtual void ConditionRenamed(TOMNode* /*condition*/, const std::string& /*newName*/) {}
  // Reads the bound panel again (after undo and redo).
  virtual void RefreshConditionEditor() {}
  // Unbinds the editor from its panel and closes it when it is showing.
  virtual void CloseConditionEditor() {}
};

// The installed services; the base that does nothing when none is installed.
// The installer keeps ownership; nullptr uninstalls.
void SetInspectorServices(TInspectorServices* services);
TInspectorServices& InspectorServices();

}  // namespace qx
