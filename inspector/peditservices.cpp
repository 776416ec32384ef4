// The inspector services the controller calls, over the Property Editor
// window and its binding.
#include "controller/inspectorservices.h"
#include "inspector/conditioneditor.h"
#include "inspector/peditform.h"
#include "inspector/propedit.h"
#include "inspector/proprunner.h"
#include "model/element.h"

namespace qx {

namespace {

// Null means there is no editor window, or one already being destroyed. The members that call this
// test for null, so they then do nothing or answer false, null or empty.
TPropEdit* Binding() {
  TPEditForm* form = PEditForm();
  return form && !form->Destroying() ? form->Binding() : nullptr;
}

class TPEditServices : public TInspectorServices {
public:
  // A locked inspector drops the request here and does not queue it. Reinspect makes no such test
  // and goes through under the lock too.
  void InspectNode(TOMNode* node) override {
    if (IsInspectorLocked()) return;
    if (TPropEdit* b = Binding()) b->InspectNode(node);
  }
  void Reinspect() override {
    if (TPropEdit* b = Binding()) b->Reinspect();
  }
  bool CanRefresh() const override {
    TPropEdit* b = Binding();
    return b && b->CanRefresh();
  }
  TOMNode* ShownNode() const override {
    TPropEdit* b = Binding();
    return b ? b->Node() : nullptr;
  }
  void PostPendingEdit() override {
    if (TPEditForm* form = PEditForm()) form->PostPendingEdit();
  }
  void SetNameRowText(const std::string& text) override {
    if (TPropEdit* b = Binding()) b->SetNameRowText(text);
  }
  void FocusPropertyRow(TProperty* property) override {
    if (TPropEdit* b = Binding()) b->FocusPropertyRow(property);
  }
  void ClearCaption() override {
    if (TPEditForm* form = PEditForm()) form->SetCaptionText(std::string());
  }
  bool PropertyEditorExists() const override { return PEditForm() && !PEditForm()->Destroying(); }
  bool IsPropertyEditorShowing() const override { return PEditForm() && PEditForm()->IsShowing(); }
  // Either sign is enough: the binding reports a dialog, or its type code for the value being
  // edited is not 0.
  bool IsValueDialogRunning() const override {
    TPropEdit* b = Binding();
    return b && (b->InDialog() || b->EditingTypeCode() != 0);
  }
  bool IsPropertyRunnerRunning() const override {
    TPropRunner* runner = MainPropRunner();
    return runner && runner->EditingType() != 0;
  }
  // The qx:: prefix reaches the free function; a plain call would find this member again and
  // recurse without end. IsInspectorLocked below needs it for the same reason.
  bool RunPropertyRunner(TBaseElement* element, TProperty* property) override {
    return qx::RunPropertyRunner(element, property);
  }
  // Empty text stands for no rectangle edit in progress, and also for no binding.
  std::string RectPartBeingWritten() const override {
    TPropEdit* b = Binding();
    return b && b->RectEditInProgress() ? b->RectPartBeingWritten() : std::string();
  }
  bool IsInspectorLocked() const override { return qx::IsInspectorLocked(); }

  TOMNode* ConditionEditorPanel() const override {
    TConditionEditorForm* form = ExistingConditionEditorForm();
    return form ? form->Panel() : nullptr;
  }
  bool IsConditionEditorShowing() const override {
    TConditionEditorForm* form = ExistingConditionEditorForm();
    return form && form->isVisible();
  }
  // Just "test" and "genprecond" reach the form; another name passes both branches without effect.
  void ConditionValueChanged(TOMNode* condition, const std::string& name, const std::string& value) override {
    TConditionEditorForm* form = ExistingConditionEditorForm();
    if (!form) return;
    if (name == "test")
      form->UpdateTest(condition, value);
    else if (name == "genprecond")
      form->UpdateGenPrecond(condition, value);
  }
  void ConditionRenamed(TOMNode* condition, const std::string& newName) override {
    if (TConditionEditorForm* form = ExistingConditionEditorForm()) form->UpdateName(condition, newName);
  }
  void RefreshConditionEditor() override {
    if (TConditionEditorForm* form = ExistingConditionEditorForm()) form->RefreshList();
  }
  // Hiding does not destroy the form, so its element is cleared first and the hidden window is not
  // left holding it.
  void CloseConditionEditor() override {
    TConditionEditorForm* form = ExistingConditionEditorForm();
    if (!form) return;
    form->SetElement(nullptr);
    form->hide();
  }
};

}  // namespace

// Built on the first call and kept until the program ends. The object has no fields, so its
// answers are read from the windows at the time of each call.
TInspectorServices& PEditInspectorServices() {
  static TPEditServices services;
  return services;
}

}  // namespace qx
