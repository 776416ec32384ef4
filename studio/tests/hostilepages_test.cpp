// Hostile page files opened as a user opens a page, in the main window on the
// sample project: the studio ends the read soon, with the reader's errors in
// the event log. CTest gives each test of the HostileInput suite a time limit
// (cmake/QxHelpers.cmake); the pages are sized so that the studio as it was
// took more than ten times that limit.

#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeWidget>

#include "designer/pageform.h"
#include "foundation/eventlog.h"
#include "foundation/nativepath.h"
#include "foundation/testing/testutil.h"
#include "studio/tests/explorerfixture.h"

namespace qx::test {
namespace {

class HostileInput : public ExplorerWindowTest {
protected:
  void TearDown() override {
    if (form) {
      form->ClosingAllPages = true;
      for (QMdiSubWindow* sub : form->MdiArea()->subWindowList()) delete sub;
      form->ClosingAllPages = false;
    }
    ExplorerWindowTest::TearDown();
  }
  // Puts Text into the page file right after its "<elements>" line.
  void Insert(const std::string& rel, const std::string& text) {
    QFile f(ToQString(Native(rel)));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    f.close();
    const qsizetype at = bytes.indexOf("<elements>");
    ASSERT_GE(at, 0);
    bytes.insert(at + 10, QByteArray::fromStdString(text));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }
  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    TVantorEventHandler* log = GetEventHandler();
    for (int i = 0; i < log->Count(); ++i)
      if (log->GetItem(i)->Level() >= 3) out.push_back(log->GetItem(i)->Text());
    return out;
  }
};

// Twelve panels with property tags nested 2,000 deep on the contact page (170
// KB; about 5 minutes as it was).
TEST_F(HostileInput, APageWithPropertyTagsNestedThousandsDeep) {
  std::string panels;
  for (int i = 0; i < 12; ++i)
    panels +=
        "\r\n<panel name=\"Deep" + std::to_string(i) + "\">" + Repeat("<x>", 2000) + Repeat("</x>", 2000) + "</panel>";
  Insert("shop/Shop/contact.qxpa", panels);
  Show();
  OpenShop();
  QTreeWidgetItem* node = Find("Web Shop/contact");
  ASSERT_NE(node, nullptr);
  tree->setCurrentItem(node);
  tree->setFocus();
  GetEventHandler()->Clear();
  QTest::keyClick(tree, Qt::Key_Return);
  QApplication::processEvents();
  // The page does not open; the log tells why, panel by panel (lines 6 to 17), as the status bar says to look.
  const std::vector<std::string> errors = Errors();
  ASSERT_EQ(errors.size(), 13u);
  const std::string file = ToDisplayPath(":\\Shop\\contact.qxpa");
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(errors[i], "Properties are nested deeper than 256 levels. File \"" + file + "\" Line \"" +
                             std::to_string(6 + i) + "\".");
  EXPECT_EQ(errors[12], "Error loading page: \"" + file + "\".");
  EXPECT_TRUE(form->MdiArea()->subWindowList().empty());
}

}  // namespace
}  // namespace qx::test
