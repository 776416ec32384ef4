// The link editor and the params and event-queue editors in the
// value-dialog registry.

#include <memory>

#include "foundation/qtstring.h"
#include "inspector/dialogs/paramseditors.h"
#include "inspector/dialogs/registerdialogs.h"
#include "inspector/linkeditor.h"
#include "inspector/valuedialogs.h"

namespace qx {

namespace {

class TLinkEditorAdapter : public TLinkValueDialog {
public:
  ~TLinkEditorAdapter() override { delete VisualURLEditorForm(); }
  void SetCaption(const std::string& caption) override { Form()->setWindowTitle(ToQString(caption)); }
  void SetProject(TProject* project) override { Form()->SetProject(project); }
  void SetElement(TOMNode* element) override { Form()->SetElement(element); }
  void SetValue(const std::string& text) override { Form()->SetValue(text); }
  void SetSite(const std::string& text) override { Form()->SetSite(text); }
  void SetTarget(const std::string& text) override { Form()->SetTarget(text); }
  void SetAccessKey(const std::string& text) override { Form()->SetAccessKey(text); }
  void SetCssClass(const std::string& text) override { Form()->SetCssClass(text); }
  void SetRestrictions(TProperty* valueProp, TProperty* targetProp, TProperty* classProp, TProperty* accessKeyProp,
                       TProperty* siteProp) override {
    Form()->SetRestrictions(valueProp, targetProp, classProp, accessKeyProp, siteProp);
  }
  bool Execute() override { return Form()->Execute(); }
  std::string GetValue() const override { return Form()->GetValue(); }
  std::string GetSite() const override { return Form()->GetSite(); }
  std::string GetTarget() const override { return Form()->GetTarget(); }
  std::string GetCssClass() const override { return Form()->GetCssClass(); }
  std::string GetAccessKey() const override { return Form()->GetAccessKey(); }

private:
  static TVisualURLEditorForm* Form() { return VisualURLEditorForm(); }
};

// The params and event-queue editors alike.
template <class Form, Form* (*TheForm)()>
class TListEditorAdapter : public TTextValueDialog {
public:
  explicit TListEditorAdapter(const char* generic) : generic_(generic) {}
  ~TListEditorAdapter() override { delete TheForm(); }
  void SetReadOnly(bool readOnly) override { TheForm()->SetReadOnly(readOnly); }
  std::string GenericCaption() const override { return generic_; }
  std::string Caption() const override { return FromQString(TheForm()->windowTitle()); }
  void SetCaption(const std::string& caption) override { TheForm()->setWindowTitle(ToQString(caption)); }
  void SetText(const std::string& text) override { TheForm()->LoadValue(text); }
  std::string GetText() const override { return TheForm()->GetValue(); }
  int ShowModal() override { return TheForm()->exec(); }
  std::pair<std::string, std::string> ColumnCaptions() const override {
    if constexpr (std::is_same_v<Form, TParamsEditorForm>) return TheForm()->ColumnCaptions();
    return {};
  }
  void SetColumnCaptions(const std::string& name, const std::string& value) override {
    if constexpr (std::is_same_v<Form, TParamsEditorForm>) TheForm()->SetColumnCaptions(name, value);
  }

private:
  const char* generic_;
};

}  // namespace

void RegisterLinkAndListDialogs() {
  RegisterValueDialog<TValueDialogKind::VisualURLEditor>([] { return std::make_unique<TLinkEditorAdapter>(); });
  RegisterValueDialog<TValueDialogKind::ParamsEditor>(
      [] { return std::make_unique<TListEditorAdapter<TParamsEditorForm, ParamsEditorForm>>("Params"); });
  RegisterValueDialog<TValueDialogKind::EventQueueEditor>(
      [] { return std::make_unique<TListEditorAdapter<TEventQueueEditorForm, EventQueueEditorForm>>("Event Queue"); });
}

}  // namespace qx
