// The shipped sample as a new user first sees it, in the real main window:
// every page of every site opens from the explorer with no element marked as
// lying outside its parent or over another one. A marked element in the
// sample looks like a fault of the studio to somebody who has changed nothing.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "studio/tests/studiofixture.h"

namespace qx::test {
namespace {

class SamplePagesTest : public StudioTest {};

// The controls of the window that show the alert, each as "class at x,y wxh".
std::vector<std::string> AlertedControls(QWidget* window) {
  std::vector<std::string> out;
  for (QWidget* c : window->findChildren<QWidget*>()) {
    if (!c->property("Alert").toBool()) continue;
    const QRect r = c->geometry();
    out.push_back(std::string(c->metaObject()->className()) + " at " + std::to_string(r.x()) + "," +
                  std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" + std::to_string(r.height()));
  }
  return out;
}

TEST_F(SamplePagesTest, EveryPageOpensWithoutAnAlertedElement) {
  OpenSample();
  std::vector<TEPage*> pages;
  const std::function<void(TEPage*)> collect = [&](TEPage* page) {
    for (int i = 0; i < page->SubPages().Count(); ++i) {
      TEPage* sub = page->SubPages().GetItem(i);
      pages.push_back(sub);
      collect(sub);
    }
  };
  for (int i = 0; i < Controller()->Project()->Sites().Count(); ++i)
    collect(Controller()->Project()->Sites().GetItem(i));
  ASSERT_GE(pages.size(), 7u);
  for (TEPage* page : pages) {
    TPageForm* w = OpenFromExplorer(page);
    ASSERT_NE(w, nullptr) << page->GetFileName();
    EXPECT_EQ(AlertedControls(w), std::vector<std::string>{}) << page->GetFileName();
  }
}

}  // namespace
}  // namespace qx::test
