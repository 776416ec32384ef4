#pragma once
// The "Project Properties" dialog: the open project's "projectprops",
// "pagedefaults" and "pagedesign" groups, edited on a copy that goes back
// into the project only on OK. The copy is a scratch element whose groups
// start from the project definition's defaults and take the project's
// values; merging never removes anything, so values the definition does not
// know survive.

#include <functional>
#include <memory>
#include <string>

#include "foundation/gui/filedialogs.h"
#include "model/node.h"

namespace qx {

class TAmbrelButton;
class TBaseElement;
class TEPosSaver;
class TInspectorGrid;
class TOMDef;
class TProject;
class TProperty;
class TPropEdit;

// Adds the definition's "attrs" attributes the property lacks, gives it the
// definition's default, type and link, and fills its sub-properties from the
// child definitions, recursively.
void FillPropertyFromDefinition(TProperty* property, TOMDef* def);
// The target takes the source's value, attributes and sub-properties
// (found by name or added), recursively; nothing is removed from it.
void MergePropertyInto(const TProperty* source, TProperty* target);
// The scratch element of a project: file ":\@.qxpr", the three groups filled
// from their definitions and merged with the project's values.
NodePtr<TBaseElement> BuildProjectPropsCopy(TProject* project);
// On OK: every group of the copy merged into the project.
void MergeProjectPropsCopy(const TBaseElement* copy, TProject* project);
// A stored path made absolute for a chooser: project or library notation, else
// relative to the inspected node's file; the stored text when nothing resolves.
std::string ResolveDialogPath(const std::string& stored, const std::string& referrer);

class TProjectPropsForm : public TUnscaledForm {
public:
  explicit TProjectPropsForm(QWidget* parent = nullptr);
  ~TProjectPropsForm() override;

  void SetProject(TProject* project);
  TProject* Project() const { return project_; }
  TBaseElement* Scratch() const { return scratch_.get(); }
  TInspectorGrid* Inspector() const { return inspector_; }
  TPropEdit& PropEdit() const { return *propEdit_; }
  TAmbrelButton* OKButton() const { return ok_; }
  TAmbrelButton* CancelButton() const { return cancel_; }

  // The choosers the value-editor hooks open; the program's unless a test puts others in.
  std::function<bool(const std::string& initialDir, const std::string& title, std::string& folder)> SelectFolder;
  std::function<bool(const std::string& initialDir, std::string& file)> SelectCtdFile;

  void done(int result) override;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void installHooks();

  TProject* project_ = nullptr;
  NodePtr<TBaseElement> scratch_;
  TInspectorGrid* inspector_;
  std::unique_ptr<TPropEdit> propEdit_;
  TAmbrelButton* ok_;
  TAmbrelButton* cancel_;
  TEPosSaver* posSaver_;
  bool centreOnShow_ = false;
};

}  // namespace qx
