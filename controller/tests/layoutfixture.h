#pragma once
// The layout fixture page open in a page window in design mode: three
// buttons in a row, a panel with a 1-pixel border and two children, a panel
// holding another panel, a condition panel, a text, an XSL element and an
// edit box.

#include <QTimer>
#include <string>
#include <vector>

#include "controller/spacerform.h"
#include "controller/tests/bindingfixture.h"
#include "elements/elementfamily.h"
#include "foundation/gui/ambrelbutton.h"

namespace qx::test {

class LayoutTest : public BindingTest {
protected:
  void SetUp() override {
    BindingTest::SetUp();
    ASSERT_TRUE(CopyFolderTree(FromNativePath(std::string(QX_TEST_DATA) + "/layout"), user.Studio("work/layout")));
    OpenProject(Work("layout/layout.qxpr"));
    page = Page("Site1", "layout");
    ASSERT_NE(page, nullptr);
    window = Show(page);
    ASSERT_TRUE(window->IsPageLoaded());
    ASSERT_TRUE(window->IsDesignMode());
    window->activateWindow();
  }

  void TearDown() override {
    delete ExistingSpacerForm();
    BindingTest::TearDown();
  }

  QWidget* Control(const std::string& name) {
    TBaseElement* element = Find(page, name);
    return element ? ElementControlWidget(element) : nullptr;
  }

  void Select(const std::vector<std::string>& names) {
    window->PageDesigner()->ClearSelection();
    for (const std::string& n : names) {
      QWidget* c = Control(n);
      ASSERT_NE(c, nullptr) << n;
      ASSERT_TRUE(window->PageDesigner()->AddToSelection(c)) << n;
    }
  }

  QRect Bounds(const std::string& name) { return ControlBounds(Control(name)); }

  // The rectangle the page model holds for the element.
  QRect ModelRect(const std::string& name) {
    TElementRect r;
    Find(page, name)->GetRect(r);
    return QRect(r.Left, r.Top, r.Width, r.Height);
  }

  void Place(const std::string& name, int left, int top, int width, int height) {
    SetControlBounds(Control(name), QRect(left, top, width, height));
  }

  std::vector<int> Lefts(const std::vector<std::string>& names) {
    std::vector<int> out;
    for (const std::string& n : names) out.push_back(Bounds(n).x());
    return out;
  }

  // Answers the next "Space..." dialog: notes what it proposed, types Value, then OK or Cancel.
  void AnswerSpacer(int value, bool ok) {
    proposed = INT32_MIN;
    QTimer::singleShot(0, [this, value, ok] {
      TSpacerForm* form = ExistingSpacerForm();
      if (!form || !form->isVisible()) return;
      proposed = form->GetSpace();
      Shot(form, "space-dialog");
      form->SetSpace(value);
      (ok ? form->OKButton() : form->CancelButton())->click();
    });
  }

  // With QX_SHOT_DIR set, the widget's picture goes there as <name>.png.
  static void Shot(QWidget* widget, const char* name) {
    const QString dir = qEnvironmentVariable("QX_SHOT_DIR");
    if (!dir.isEmpty()) widget->grab().save(dir + "/" + name + ".png");
  }

  TVPage* page = nullptr;
  TPageForm* window = nullptr;
  int proposed = INT32_MIN;
};

}  // namespace qx::test
