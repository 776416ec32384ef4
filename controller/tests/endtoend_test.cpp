// The sample project as it ships, through the controller: a page bound in
// its window, changes both ways, undo, save and reopen.
#include <QImage>

#include "controller/tests/bindingfixture.h"
#include "elements/custompanel.h"
#include "elements/elementcontrols.h"
#include "foundation/strutils.h"
#include "model/geometry.h"

namespace qx::test {
namespace {

// One element and its control, flattened for comparison. The test takes a list of these before
// editing and another after saving and reopening; the defaulted == covers name, control name and
// bounds, so a field added here joins that comparison.
struct Placed {
  std::string Name;
  std::string Control;
  QRect Bounds;
  bool operator==(const Placed&) const = default;
};

// GoogleTest finds this through the argument's namespace and uses it to print readable records
// when the two lists differ.
std::ostream& operator<<(std::ostream& os, const Placed& p) {
  return os << p.Name << "/" << p.Control << " " << p.Bounds.x() << "," << p.Bounds.y() << " " << p.Bounds.width()
            << "x" << p.Bounds.height();
}

// Walks depth first, an element before its own children, so a changed order fails the comparison
// too. The root is not recorded, and an element without a control gets an empty control name and a
// null rectangle.
void Collect(TBaseElement* root, std::vector<Placed>& out) {
  TElementList& children = root->Children();
  for (int i = 0; i < children.Count(); ++i) {
    TBaseElement* e = children.GetElement(i);
    if (!e) continue;
    QWidget* c = ElementControlWidget(e);
    out.push_back({e->GetName(), c ? c->objectName().toStdString() : "", c ? ControlBounds(c) : QRect()});
    Collect(e, out);
  }
}

// Pictures for people to look at, when asked for.
void Shoot(QWidget* w, const char* name) {
  const QByteArray folder = qgetenv("QX_BINDING_SHOTS");
  if (folder.isEmpty()) return;
  w->grab().save(QString::fromUtf8(folder) + "/" + name);
}

TEST_F(BindingTest, TheSampleHomePageBindsChangesBothWaysAndComesBackAfterSaving) {
  OpenProject(shopFile);
  TVPage* home = Page("Shop", "home");
  ASSERT_NE(home, nullptr);
  TPageForm* window = Show(home);
  ASSERT_TRUE(window->IsPageLoaded());
  TBaseElement* content = Find(home, "Content");
  TBaseElement* query = Find(home, "Query");
  TBaseElement* go = Find(home, "Go");
  ASSERT_NE(content, nullptr);
  ASSERT_NE(query, nullptr);
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(ControlBounds(ElementControlWidget(content)), QRect(0, 110, 800, 330));
  // Form controls keep the height of their line box.
  EXPECT_EQ(ControlBounds(ElementControlWidget(query)).topLeft(), QPoint(10, 10));
  EXPECT_EQ(ControlBounds(ElementControlWidget(query)).width(), 300);
  EXPECT_EQ(ControlBounds(ElementControlWidget(go)).topLeft(), QPoint(320, 10));
  EXPECT_EQ(ControlBounds(ElementControlWidget(go)).width(), 90);
  EXPECT_FALSE(home->GetModified());
  Shoot(window, "binding-home.png");

  std::vector<Placed> before;
  // Taken before the edits, so the comparison at the end also needs both undos to have put the
  // values back.
  Collect(home, before);

  // The model changes, the control follows.
  home->BeginUndoGroup();
  // The group makes this change one undo step; moving the other control below makes the second.
  query->SetSubValueByPath("rect.width", "250");
  home->EndUndoGroup();
  EXPECT_EQ(ControlBounds(ElementControlWidget(query)).width(), 250);
  // The control moves, the model follows.
  SetControlBounds(ElementControlWidget(go), QRect(280, 12, 90, 26));
  TElementRect r;
  go->GetRect(r);
  EXPECT_EQ(QPoint(r.Left, r.Top), QPoint(280, 12));

  // The newest step goes first: Go returns from (280, 12) to (320, 10), then the width of Query
  // from 250 to 300.
  handler->Undo();
  handler->Undo();
  go->GetRect(r);
  EXPECT_EQ(QPoint(r.Left, r.Top), QPoint(320, 10));
  EXPECT_EQ(ControlBounds(ElementControlWidget(query)).width(), 300);

  if (auto* panel = qobject_cast<TECustomPanel*>(ElementControlWidget(Find(home, "Search")))) {
    if (qgetenv("QX_BINDING_SHOTS").size()) {
      // Read while the panel is still unrolled; both checks after unrolling it again compare with
      // this value.
      const int height = panel->height();
      panel->SetUnrolledHeightValue(height);
      panel->SetRollup(true);
      QApplication::processEvents();
      Shoot(window, "binding-home-rolled.png");
      panel->SetRollup(false);
      // Unrolled, the form has its height back, in the control and in the model.
      EXPECT_EQ(panel->height(), height);
      TElementRect unrolled;
      Find(home, "Search")->GetRect(unrolled);
      EXPECT_EQ(unrolled.Height, height);
    }
  }

  ASSERT_TRUE(window->SavePage());
  // The window goes before its project is closed, and home is looked up again afterwards because
  // the old pointer belongs to the closed project.
  delete window;
  ASSERT_TRUE(handler->CloseProject());
  OpenProject(shopFile);
  home = Page("Shop", "home");
  window = Show(home);
  ASSERT_TRUE(window->IsPageLoaded());
  std::vector<Placed> after;
  Collect(home, after);
  EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace qx::test
