// The data-source picker, the repeat dialogs and the bind options dialog in
// the value-dialog registry; each adapter works on the program's one form of
// its dialog and frees it when the registry lets the adapter go.

#include <memory>

#include "foundation/qtstring.h"
#include "foundation/uiservices.h"
#include "inspector/bindoptionsdialog.h"
#include "inspector/datasourcepicker.h"
#include "inspector/launchers.h"
#include "inspector/repeatdialogs.h"
#include "inspector/valuedialogs.h"

namespace qx {

namespace {

// The adapter keeps no state: each call goes straight to the form that DatasourceSelectForm()
// hands out, so project, rule and source set through one adapter are still on the form when
// another one uses it.
class TDatasourcePickerAdapter : public TDatasourceValueDialog {
public:
  ~TDatasourcePickerAdapter() override { delete DatasourceSelectForm(); }
  void SetReadOnly(bool readOnly) override { DatasourceSelectForm()->SetReadOnly(readOnly); }
  std::string GenericCaption() const override { return "?? List"; }
  std::string Caption() const override { return DatasourcePickerCaption(); }
  // The picker takes its title from the shared caption text at every show.
  void SetCaption(const std::string& caption) override { DatasourcePickerCaption() = caption; }
  void SetText(const std::string& text) override { DatasourceSelectForm()->SetSource(text); }
  std::string GetText() const override { return DatasourceSelectForm()->Value(); }
  // OK gives 1 and every other result 0, so a caller cannot tell Cancel from a closed window.
  int ShowModal() override { return DatasourceSelectForm()->exec() == mrOk ? 1 : 0; }
  void SetProject(TProject* project) override { DatasourceSelectForm()->SetProject(project); }
  void SetSelectionRule(const std::string& rule) override { DatasourceSelectForm()->SetSelectionRule(rule); }
  int FillForRule() override { return DatasourceSelectForm()->FillForRule(); }
  // The index goes on unchanged as the form's own row number; no range is checked at this level.
  std::string CandidateValue(int index) const override { return DatasourceSelectForm()->RowValue(index); }
};

class TRepeatSortAdapter : public TTextValueDialog {
public:
  // RepeatSortForm() builds the form on demand, so there is an object to delete even when this
  // adapter was never used. The form's destructor resets the shared pointer, and the next call
  // builds a new form.
  ~TRepeatSortAdapter() override { delete RepeatSortForm(); }
  void SetReadOnly(bool readOnly) override { RepeatSortForm()->SetReadOnly(readOnly); }
  std::string GenericCaption() const override { return "Sort..."; }
  std::string Caption() const override { return FromQString(RepeatSortForm()->windowTitle()); }
  void SetCaption(const std::string& caption) override { RepeatSortForm()->setWindowTitle(ToQString(caption)); }
  void SetText(const std::string& text) override { RepeatSortForm()->SetSortValue(text); }
  std::string GetText() const override { return RepeatSortForm()->GetSortValue(); }
  int ShowModal() override { return RepeatSortForm()->exec() == mrOk ? 1 : 0; }
};

class TRepeatParametersAdapter : public TTextValueDialog {
public:
  ~TRepeatParametersAdapter() override { delete RepeatParametersForm(); }
  void SetReadOnly(bool readOnly) override { RepeatParametersForm()->SetReadOnly(readOnly); }
  std::string GenericCaption() const override { return "Define XSL Variable(s)"; }
  // Between SetText and the next show this can still be the title of the previous mode, because
  // the form renews its captions in its show event and not when the text is set.
  std::string Caption() const override { return FromQString(RepeatParametersForm()->windowTitle()); }
  // The mode text sets the caption at every show.
  void SetCaption(const std::string& /*caption*/) override {}
  // Setting the text also clears the form's mode. Code that wants the "XSL Variables" captions has
  // to call SetMode on the form after this call, and before the show.
  void SetText(const std::string& text) override { RepeatParametersForm()->SetParamsValue(text); }
  std::string GetText() const override { return RepeatParametersForm()->GetParamsValue(); }
  int ShowModal() override { return RepeatParametersForm()->exec() == mrOk ? 1 : 0; }
};

// Besides the common text dialog calls it passes on SetShowSelectedIf, which needs the wider
// TBindOptionsValueDialog interface.
class TBindOptionsAdapter : public TBindOptionsValueDialog {
public:
  ~TBindOptionsAdapter() override { delete BindOptionsToForm(); }
  void SetReadOnly(bool readOnly) override { BindOptionsToForm()->SetReadOnly(readOnly); }
  std::string GenericCaption() const override { return "Bind options to..."; }
  std::string Caption() const override { return FromQString(BindOptionsToForm()->windowTitle()); }
  void SetCaption(const std::string& caption) override { BindOptionsToForm()->setWindowTitle(ToQString(caption)); }
  void SetText(const std::string& text) override { BindOptionsToForm()->SetValue(text); }
  std::string GetText() const override { return BindOptionsToForm()->GetValue(); }
  int ShowModal() override { return BindOptionsToForm()->exec() == mrOk ? 1 : 0; }
  void SetShowSelectedIf(bool on) override { BindOptionsToForm()->SetShowSelectedIf(on); }
};

}  // namespace

// Registering builds no window. Each lambda makes its adapter when it is called, and since the
// adapters do nothing on construction, a repeat form comes into being at the first call that goes
// through its adapter.
void RegisterDataSourceDialogs() {
  RegisterValueDialog<TValueDialogKind::DatasourceSelect>([] { return std::make_unique<TDatasourcePickerAdapter>(); });
  RegisterValueDialog<TValueDialogKind::RepeatSort>([] { return std::make_unique<TRepeatSortAdapter>(); });
  RegisterValueDialog<TValueDialogKind::RepeatParameters>([] { return std::make_unique<TRepeatParametersAdapter>(); });
  RegisterValueDialog<TValueDialogKind::BindOptionsTo>([] { return std::make_unique<TBindOptionsAdapter>(); });
}

}  // namespace qx
