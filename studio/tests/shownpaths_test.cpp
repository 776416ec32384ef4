// Paths a person reads in the real main window on a copy of the sample: the
// page window's caption, the Property Editor's caption and the question when
// a changed page closes name files the way a file manager takes them, never
// in the studio's inner form.
#include <QMdiArea>
#include <QMdiSubWindow>

#include "controller/activepage.h"
#include "designer/pageform.h"
#include "foundation/uiservices.h"
#include "inspector/peditform.h"
#include "studio/actionsmain.h"
#include "studio/propertyeditor.h"
#include "studio/tests/explorerfixture.h"
#include "uikit/captionbar.h"

namespace qx::test {
namespace {

class ShownPathsTest : public ExplorerWindowTest {
protected:
  static void SetUpTestSuite() {
    ExplorerWindowTest::SetUpTestSuite();
    InstallPropertyEditorWindow();
  }
  void TearDown() override {
    if (form) {
      form->ClosingAllPages = true;
      for (QMdiSubWindow* sub : form->MdiArea()->subWindowList()) delete sub;
      form->ClosingAllPages = false;
    }
    ExplorerWindowTest::TearDown();
  }
  // Opens the page at a caption path from the explorer, as Return does.
  TPageForm* OpenPage(const std::string& path) {
    QTreeWidgetItem* node = Find(path);
    EXPECT_NE(node, nullptr) << path;
    if (!node) return nullptr;
    tree->setFocus();
    tree->setCurrentItem(node);
    form->Commands().UpdateExplorerActions();
    QTest::keyClick(tree, Qt::Key_Return);
    QApplication::processEvents();
    return GetActivePageForm();
  }
  static bool InnerForm(const std::string& text) {
    return text.find("Z:\\") != std::string::npos || text.find(":\\") != std::string::npos ||
           text.find('\\') != std::string::npos;
  }
};

TEST_F(ShownPathsTest, CaptionsNameTheFilesNatively) {
  Show();
  OpenShop();

  TPageForm* w = OpenPage("Web Shop/contact");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->PageModel()->GetFileName(), ":\\Shop\\contact.qxpa");
  EXPECT_EQ(FromQString(w->windowTitle()), Native("shop/Shop/contact.qxpa"));

  // The Property Editor shows the inspected element with the file it comes from.
  form->Controller()->NotifyChanged(true);
  QApplication::processEvents();
  TPEditForm* pedit = PEditForm();
  ASSERT_NE(pedit, nullptr);
  const std::string caption = FromQString(pedit->CaptionPanel()->Caption());
  EXPECT_FALSE(caption.empty());
  EXPECT_FALSE(InnerForm(caption)) << caption;
  EXPECT_EQ(caption.rfind('/', 0), 0u) << caption;
}

TEST_F(ShownPathsTest, TheQuestionForAChangedPageNamesItsFileNatively) {
  Show();
  OpenShop();
  TPageForm* w = OpenPage("Web Shop/contact");
  ASSERT_NE(w, nullptr);
  w->PageModel()->SetModified(true);
  Recorder().Calls.clear();
  Recorder().Answers.push_back(mrNo);
  w->parentWidget()->close();
  QApplication::processEvents();
  ASSERT_FALSE(Recorder().Calls.empty());
  EXPECT_EQ(Recorder().Calls.front().message,
            "\"" + Native("shop/Shop/contact.qxpa") + "\" has been modified.\r\rDo you want to save the changes?");
}

}  // namespace
}  // namespace qx::test
