/*
 * Fills the program's shared hooks and factories at start, one named step after another. Each step
 * runs through a wrapper that turns a standard exception into a line on standard error, so the
 * later steps still run; a halt request passes through and ends the start. Order counts inside the
 * steps: the batch case clears the log window hook after the build windows are installed. An
 * adapter class lets the XML data viewer drive the studio's XML editor form without knowing its
 * type.
 */
#include "studio/services.h"

#include <cstdio>
#include <exception>
#include <memory>

#include "compiler/expr/evaluator.h"
#include "compiler/richtext/rvfprinter.h"
#include "controller/richtextevents.h"
#include "deploy/buildrun.h"
#include "deploy/buildsubsystem.h"
#include "deploy/gui/buildprogress.h"
#include "deploy/gui/wizardform.h"
#include "deploy/server/localserver.h"
#include "deploy/server/wizardfile.h"
#include "foundation/buildstate.h"
#include "foundation/qtstring.h"
#include "foundation/uiservices.h"
#include "inspector/core/processlist.h"
#include "inspector/datasourcepicker.h"
#include "inspector/dialogs/colordialogs.h"
#include "inspector/dialogs/registerdialogs.h"
#include "inspector/xmleditorform.h"
#include "pagemodel/objectmodelservices.h"
#include "studio/libexplorer.h"
#include "studio/propertyeditor.h"
#include "studio/startup.h"
#include "studio/xmldataviewer.h"

namespace qx {

namespace {

// A throw abandons the rest of that step: if RegisterDataSourceDialogs fails, the three
// WizardCallbacks assignments after it are not reached.
template <class F>
void Step(const char* what, F&& f) {
  try {
    f();
  } catch (const EHaltRequested&) {
    throw;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "start-up step %s skipped: %s\n", what, e.what());
  }
}

}  // namespace

namespace {

// The XML data viewer shows its files in the studio's XML editor, without
// waiting for it.
class TXmlEditorFormWindow : public TXmlEditorWindow {
public:
  TXmlEditorFormWindow() : form_(std::make_unique<TXmlEditorForm>()) { form_->setModal(false); }
  // Lends the form; the adapter keeps ownership, so the pointer is good while this object lives.
  QWidget* Window() override { return form_.get(); }
  void SetReadOnly(bool readOnly) override { form_->SetReadOnly(readOnly); }
  void SetText(const QString& text) override { form_->SetText(FromQString(text)); }
  QString Text() const override { return ToQString(form_->GetText()); }
  void FormatXml() override { form_->FormatXml(true); }
  void SetModified(bool modified) override { form_->SetModified(modified); }
  bool Modified() const override { return form_->Modified(); }
  bool ReadOnly() const override { return form_->ReadOnly(); }

private:
  std::unique_ptr<TXmlEditorForm> form_;
};

}  // namespace

void InstallXmlDataViewerEditor() {
  // The parent widget offered by the caller is not used: the form's lifetime follows the returned
  // pointer.
  SetXmlEditorFactory(
      [](QWidget*) -> std::unique_ptr<TXmlEditorWindow> { return std::make_unique<TXmlEditorFormWindow>(); });
}

void InstallStudioServices() {
  Step("core", [] { StartCoreServices(); });
  // The bullet pictures of rich texts: builds write them as the pages' bullet images.
  Step("rich-text bullets", [] { SetRichBulletImages(DrawBulletImages()); });
  Step("expressions", [] {
    InstallExpressionServices();
    // process-list() reads "proclist" values in page compiles and batch builds alike.
    InstallProcessListModel();
  });
  Step("build subsystem", [] {
    InstallBuildSubsystem();
    InstallWizardDefinitionReader();
    // Asks BuildMode() at each call, whereas the log window hook below is settled once, by the
    // mode at start.
    BuildRunHooks().InBuildMode = [] { return BuildMode(); };
  });
  Step("build windows", [] {
    InstallBuildProgressDialog();
    // In a batch the log is on standard output; no log window waits for a click.
    if (BuildMode()) BuildRunHooks().ShowLatestBuildLog = nullptr;
  });
  Step("value dialogs", [] {
    RegisterChooserDialogs();
    RegisterDataSourceDialogs();
    InstallXmlDataViewerEditor();
    WizardCallbacks().EditColor = WizardEditColor;
    WizardCallbacks().PickPaletteColor = WizardPickPaletteColor;
    WizardCallbacks().PickDataSource = WizardPickDataSource;
  });
  Step("property editor", [] { InstallPropertyEditorWindow(); });
  Step("library explorer", [] { InstallLibraryExplorerWindow(); });
  Step("local server", [] {
    // A server that is already set stays, so running the step again does not replace it.
    if (!LocalServer()) SetLocalServer(std::make_unique<TWizTomcat>());
  });
}

}  // namespace qx
