/*
 * Extends the controller fixture so that a test can open a project, show its pages and read back
 * what the controller told the explorer and the inspector. SetUp hands the handler a TreeExplorer
 * in place of the recording one and installs the inspector; OpenProject then opens the file and
 * seeds rows for the project, its sites and pages. Element rows come later through AddElementNode,
 * which needs the parent's row to exist. Show makes the page windows, and TearDown deletes them
 * before the inspector and the project go.
 */
#pragma once
// A controller with the binding fixture project open, an explorer that keeps
// its rows as a small tree, a recording inspector, and page windows shown
// the way the studio shows them.

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "controller/activepage.h"
#include "controller/inspectorservices.h"
#include "controller/pagebinding.h"
#include "controller/tests/controllerfixture.h"
#include "designer/pageform.h"
#include "elements/elementfamily.h"
#include "foundation/strutils.h"
#include "model/notify.h"
#include "pagemodel/vpage.h"

namespace qx::test {

// The explorer's rows as the controller sees them: each row holds its model
// node; rows are made under rows only.
class TreeExplorer : public TExplorerSeam {
public:
  struct Row {
    TOMNode* Parent = nullptr;
    std::vector<TOMNode*> Children;
    std::string Caption;
  };

  // Makes a fresh row with no children, so a parent has to be added before its children. A parent
  // without a row is still stored in the new row but gets no child entry.
  void AddRow(TOMNode* parent, TOMNode* node, const std::string& caption) {
    rows[node] = Row{parent, {}, caption};
    if (parent && rows.count(parent)) rows[parent].Children.push_back(node);
  }
  bool HasNode(const TOMNode* node) const override { return rows.count(const_cast<TOMNode*>(node)) > 0; }
  // Unlike AddRow this ignores an element whose parent has no row, so the added list names just
  // the elements that really got one.
  void AddElementNode(TOMNode* parent, TOMNode* element) override {
    if (!rows.count(parent)) return;
    AddRow(parent, element, element->GetName());
    added.push_back(element->GetName());
  }
  void ElementNodeRemoved(TOMNode* element) override { Drop(element); }
  void PageNodeRemoved(TOMNode*, TOMNode* page) override { Drop(page); }
  void FileNodeRemoved(TOMNode*, TOMNode* item) override { Drop(item); }
  void FolderNodeRemoved(TOMNode*, TOMNode* folder) override { Drop(folder); }
  // Returns a copy, so a caller can drop rows while it walks the result.
  std::vector<TOMNode*> ChildNodes(const TOMNode* node) const override {
    auto it = rows.find(const_cast<TOMNode*>(node));
    return it == rows.end() ? std::vector<TOMNode*>{} : it->second.Children;
  }
  void SetElementNodeText(TOMNode* node, const std::string& caption) override {
    if (rows.count(node)) rows[node].Caption = caption;
  }
  void SetProjectNodeText(const std::string& caption) override { projectCaption = caption; }
  void BeginUpdate() override { ++depth; }
  void EndUpdate() override { --depth; }

  // Removes the whole subtree, children first, then unlinks the row from its parent. Unknown nodes
  // are ignored. Nodes serve only as map keys here and are not dereferenced.
  void Drop(TOMNode* node) {
    auto it = rows.find(node);
    if (it == rows.end()) return;
    // Walks a copy because each nested Drop erases its node from this row's Children.
    for (TOMNode* child : std::vector<TOMNode*>(it->second.Children)) Drop(child);
    if (TOMNode* parent = rows[node].Parent; parent && rows.count(parent)) {
      auto& siblings = rows[parent].Children;
      siblings.erase(std::remove(siblings.begin(), siblings.end(), node), siblings.end());
    }
    rows.erase(node);
  }

  std::string projectCaption;
  std::map<TOMNode*, Row> rows;
  std::vector<std::string> added;  // element rows in the order they were made
  int depth = 0;
};

// The inspector, its window and the condition editor, recording what they are told.
class RecordingInspector : public TInspectorServices {
public:
  void InspectNode(TOMNode* node) override {
    shown = node;
    calls.push_back(node ? "inspect " + node->GetName() : "inspect none");
  }
  void Reinspect() override { calls.push_back("reinspect"); }
  bool CanRefresh() const override { return bound; }
  TOMNode* ShownNode() const override { return shown; }
  void PostPendingEdit() override { calls.push_back("post"); }
  void SetNameRowText(const std::string& text) override { calls.push_back("name " + text); }
  void ClearCaption() override { calls.push_back("caption"); }
  bool PropertyEditorExists() const override { return bound; }
  bool IsPropertyEditorShowing() const override { return showing; }
  bool IsValueDialogRunning() const override { return valueDialog; }
  std::string RectPartBeingWritten() const override { return rectPart; }
  bool IsInspectorLocked() const override { return locked; }
  TOMNode* ConditionEditorPanel() const override { return conditionPanel; }
  // Derived from conditionPanel, so a test opens the editor by setting that pointer, and
  // CloseConditionEditor makes this answer false.
  bool IsConditionEditorShowing() const override { return conditionPanel != nullptr; }
  void ConditionValueChanged(TOMNode*, const std::string& name, const std::string& value) override {
    calls.push_back("condition " + name + "=" + value);
  }
  void ConditionRenamed(TOMNode*, const std::string& newName) override { calls.push_back("renamed " + newName); }
  void RefreshConditionEditor() override { calls.push_back("refresh conditions"); }
  void CloseConditionEditor() override {
    calls.push_back("close conditions");
    conditionPanel = nullptr;
  }

  bool bound = true;
  bool showing = true;
  bool valueDialog = false;
  bool locked = false;
  std::string rectPart;
  TOMNode* shown = nullptr;
  TOMNode* conditionPanel = nullptr;
  // One list for the different calls, so a test can check their order as well as their text.
  std::vector<std::string> calls;
};

// Counts the value changes that reach observers registered after the controller's.
class ValueWatch {
public:
  // The link is registered by address and its callback captures this, so the object must stay
  // where it was built. Create it after the handler if it is to come later in the chain.
  ValueWatch() {
    link_.OnValueChanged = [this](TOMNode* node, const std::string&, const std::string&) {
      changed.push_back(node ? node->GetName() : std::string());
    };
    RegisterNotifyLink(&link_);
  }
  ~ValueWatch() { UnregisterNotifyLink(&link_); }
  std::vector<std::string> changed;

private:
  TOMNotifyLink link_;
};

class BindingTest : public ControllerTest {
protected:
  void SetUp() override {
    ControllerTest::SetUp();
    ASSERT_TRUE(CopyFolderTree(FromNativePath(std::string(QX_TEST_DATA) + "/bind"), user.Studio("work/bind")));
    auto tree = std::make_unique<TreeExplorer>();
    // The raw pointer is taken before the move; the handler owns the tree from then on, and the
    // pointer is good only while the handler keeps it.
    explorerTree = tree.get();
    handler->SetExplorer(std::move(tree));
    SetInspectorServices(&inspector);
    ASSERT_EQ(PageWindowServices() != nullptr, true);
  }

  void TearDown() override {
    // Windows go first, while handler and inspector still exist. The loop runs over a copy, so it
    // does not depend on the window list staying unchanged during the deletes.
    for (TPageForm* w : std::vector<TPageForm*>(PageWindows())) delete w;
    SetPageWindowArea(nullptr);
    // The inspector is a member of this fixture, so the global pointer to it must not outlive the
    // test.
    SetInspectorServices(nullptr);
    ControllerTest::TearDown();
  }

  // Opens a project the way the main window does and gives its site and pages rows.
  void OpenProject(const std::string& file) {
    // A failed assertion here leaves only this helper, not the calling test, so callers should
    // check what they need afterwards.
    ASSERT_TRUE(OpenTwoPasses(file));
    TProject* project = handler->Project();
    ASSERT_NE(project, nullptr);
    explorerTree->AddRow(nullptr, project, "Project");
    for (int i = 0; i < project->Sites().Count(); ++i) AddPageRows(project, project->Sites().GetItem(i));
  }

  void AddPageRows(TOMNode* parent, TEPage* page) {
    explorerTree->AddRow(parent, page, page->GetName());
    TEPageList& subs = page->SubPages();
    for (int i = 0; i < subs.Count(); ++i) AddPageRows(page, dynamic_cast<TEPage*>(subs.GetItem(i)));
  }

  // Walks down from the site one name at a time, with backslashes between names. A missing site or
  // name gives null, as does a page that is not a TVPage.
  TVPage* Page(const std::string& site, const std::string& path) {
    TProjectSite* s = handler->Project()->Sites().FindByName(site);
    if (!s) return nullptr;
    TEPage* page = s;
    for (const std::string& part : SplitAndTrim(path, '\\')) {
      page = page ? page->SubPages().Find(part) : nullptr;
    }
    return dynamic_cast<TVPage*>(page);
  }

  TPageForm* Show(TVPage* page) {
    auto* w = new TPageForm();
    w->resize(1000, 800);
    w->show();
    try {
      w->AttachPage(page);
    } catch (const std::exception& e) {
      // The event log often holds the detail behind the exception, so its lines join the failure
      // message before the exception goes on to the test.
      std::string lines;
      for (int i = 0; i < GetEventHandler()->Count(); ++i) lines += "\n  " + GetEventHandler()->GetItem(i)->Text();
      ADD_FAILURE() << e.what() << lines;
      throw;
    }
    QApplication::processEvents();
    return w;
  }

  // The element of that name anywhere below the page.
  static TBaseElement* Find(TBaseElement* root, const std::string& name) {
    // Depth first: an element is compared before its own descendants, and the first match wins.
    // The root itself is not compared.
    TElementList& children = root->Children();
    for (int i = 0; i < children.Count(); ++i) {
      TBaseElement* e = children.GetElement(i);
      if (!e) continue;
      if (e->GetName() == name) return e;
      if (TBaseElement* below = Find(e, name)) return below;
    }
    return nullptr;
  }

  TreeExplorer* explorerTree = nullptr;
  RecordingInspector inspector;
};

}  // namespace qx::test
