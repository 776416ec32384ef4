#pragma once
// The main window with the sample project open and its Shop\home page in a
// page window of the window's own area, an inspector that counts what it is
// told, and the format dialogs answered by the test.

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include "controller/inspectorservices.h"
#include "controller/pagebinding.h"
#include "designer/formdesigner.h"
#include "designer/pageform.h"
#include "pagemodel/vpage.h"
#include "studio/actionsgui.h"
#include "studio/actionsmain.h"
#include "studio/richtextformatdialogs.h"
#include "studio/tests/explorerfixture.h"

namespace qx::test {

class CountingInspector : public TInspectorServices {
public:
  void InspectNode(TOMNode* node) override {
    ++inspected;
    shown = node;
  }
  bool CanRefresh() const override { return true; }
  bool IsPropertyEditorShowing() const override { return true; }
  bool PropertyEditorExists() const override { return true; }
  TOMNode* ShownNode() const override { return shown; }
  int inspected = 0;
  TOMNode* shown = nullptr;
};

class RichMainWindowTest : public ExplorerWindowTest {
protected:
  void SetUp() override {
    ExplorerWindowTest::SetUp();
    savedDialogs = FormatDialogs();
    SetInspectorServices(&inspector);
  }

  void TearDown() override {
    FormatDialogs() = savedDialogs;
    delete window;
    SetInspectorServices(nullptr);
    ExplorerWindowTest::TearDown();
  }

  // The shop open, the main window shown, Shop\home in a page window.
  void OpenHome() {
    OpenShop();
    Show();
    home = dynamic_cast<TVPage*>(Site("Shop")->SubPages().Find("home"));
    ASSERT_NE(home, nullptr);
    window = new TPageForm();
    QMdiSubWindow* sub = form->MdiArea()->addSubWindow(window);
    sub->resize(860, 560);
    sub->show();
    window->AttachPage(home);
    form->MdiArea()->setActiveSubWindow(sub);
    QApplication::processEvents();
    ASSERT_TRUE(window->IsPageLoaded());
  }

  // The element of that name anywhere below Root.
  static TBaseElement* Find(TBaseElement* root, const std::string& name) {
    TElementList& children = root->Children();
    for (int i = 0; i < children.Count(); ++i) {
      TBaseElement* e = children.GetElement(i);
      if (!e) continue;
      if (e->GetName() == name) return e;
      if (TBaseElement* below = Find(e, name)) return below;
    }
    return nullptr;
  }
  QWidget* Control(const std::string& name) { return ElementControlWidget(Find(home, name)); }

  TMainActions& Actions() { return form->Commands().Actions(); }

  TFormatDialogs savedDialogs;
  CountingInspector inspector;
  TVPage* home = nullptr;
  TPageForm* window = nullptr;
};

}  // namespace qx::test
