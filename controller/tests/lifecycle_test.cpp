// Elements and controls over their life: creation for an inserted control,
// deletion with the control, undo and redo, cloning and saving a page as.
#include <QFile>
#include <QFileInfo>
#include <QResizeEvent>

#include "controller/elementcommands.h"
#include "controller/tests/bindingfixture.h"
#include "designer/elementinsertion.h"
#include "elements/elementcontrols.h"
#include "elements/elementmap.h"
#include "foundation/exceptions.h"
#include "foundation/strutils.h"
#include "model/geometry.h"

namespace qx::test {
namespace {

class LifeCycleTest : public BindingTest {
protected:
  void SetUp() override {
    BindingTest::SetUp();
    OpenProject(Work("bind/bind.qxpr"));
    page = Page("Site1", "fixture");
    ASSERT_NE(page, nullptr);
    window = Show(page);
    ASSERT_TRUE(window->IsPageLoaded());
  }

  QByteArray Bytes(const std::string& rel) {
    QFile f(ToQString(Native(rel)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  TVPage* page = nullptr;
  TPageForm* window = nullptr;
};

TEST_F(LifeCycleTest, AnInsertedPanelGetsUniqueNamesARowAndTheRectOfItsControl) {
  const int row = ElementKindIndexByCode(6);
  QWidget* control = CreateElementControlOnPage(window, row, nullptr, 500, 620, 120, 60);
  ASSERT_NE(control, nullptr);
  TBaseElement* element = handler->CreateElementForControl(page, 6, QRect(500, 620, 120, 60), control, window);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->GetName().rfind("panel", 0), 0u);
  EXPECT_EQ(page->Children().FindLive(element->GetName()), element);
  const std::string controlName = control->objectName().toStdString();
  EXPECT_EQ(controlName.rfind("panel", 0), 0u);
  EXPECT_NE(controlName, ElementControlWidget(Find(page, "Box"))->objectName().toStdString());
  EXPECT_TRUE(explorerTree->HasNode(element));
  EXPECT_EQ(ElementControlWidget(element), control);
  EXPECT_EQ(GetElementControlNode(control), element);
  TElementRect r;
  element->GetRect(r);
  const QRect b = ControlBounds(control);
  EXPECT_EQ(r, (TElementRect{620, 500, b.width(), b.height()}));
  // Exactly one control: the observer made none of its own.
  int panels = 0;
  for (QWidget* w : window->Page()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (GetElementControlNode(w) == element) ++panels;
  EXPECT_EQ(panels, 1);
}

TEST_F(LifeCycleTest, AnInsertionReleasesThePaletteButKeepsThePendingClass) {
  int released = 0;
  ElementCommandHost().ReleasePalette = [&] { ++released; };
  TInsertionContext& ctx = InsertionContext();
  ctx.InsertArmed = true;
  ctx.PendingClass = "TEPanelSim";
  QWidget* control = CreateElementControlOnPage(window, ElementKindIndexByCode(6), nullptr, 500, 620, 120, 60);
  ASSERT_NE(control, nullptr);
  TBaseElement* element = handler->CreateElementForControl(page, 6, QRect(500, 620, 120, 60), control, window);
  const bool armed = ctx.InsertArmed;
  const std::string pending = ctx.PendingClass;
  ElementCommandHost().ReleasePalette = nullptr;
  ResetInsertionContext();
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(released, 1);
  EXPECT_FALSE(armed);
  EXPECT_EQ(pending, "TEPanelSim");
}

TEST_F(LifeCycleTest, DeletingAContainerControlDeletesItsElementAndChildrenOnce) {
  QWidget* box = ElementControlWidget(Find(page, "Box"));
  ASSERT_NE(box, nullptr);
  delete box;
  EXPECT_EQ(page->Children().FindLive("Box"), nullptr);
  EXPECT_EQ(Find(page, "Name"), nullptr);
  EXPECT_EQ(Find(page, "Send"), nullptr);
  EXPECT_NE(Find(page, "Switch"), nullptr);
  EXPECT_TRUE(page->GetModified());
}

TEST_F(LifeCycleTest, UndoAndRedoEachRestoreModelAndControlsInOneStep) {
  TBaseElement* send = Find(page, "Send");
  QWidget* control = ElementControlWidget(send);
  SetControlBounds(control, QRect(250, 60, 80, 24));
  TElementRect r;
  send->GetRect(r);
  ASSERT_EQ(QPoint(r.Left, r.Top), QPoint(250, 60));
  ASSERT_TRUE(page->CanUndo());
  handler->Undo();
  send->GetRect(r);
  EXPECT_EQ(QPoint(r.Left, r.Top), QPoint(170, 10));
  EXPECT_EQ(ControlBounds(control).topLeft(), QPoint(170, 10));
  EXPECT_FALSE(handler->Undoing);
  ASSERT_TRUE(page->CanRedo());
  handler->Redo();
  send->GetRect(r);
  EXPECT_EQ(QPoint(r.Left, r.Top), QPoint(250, 60));
  EXPECT_EQ(ControlBounds(control).topLeft(), QPoint(250, 60));
  EXPECT_FALSE(handler->Redoing);
  EXPECT_EQ(host.gaugeStarts, host.gaugeStops);
}

// A full relayout sends each text area a resize from 0 x 0; nothing else does.
class RelayoutProbe : public QObject {
public:
  explicit RelayoutProbe(QWidget* watched) { watched->installEventFilter(this); }
  int relayouts = 0;

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize && static_cast<QResizeEvent*>(event)->oldSize() == QSize(0, 0)) ++relayouts;
    return false;
  }
};

TEST_F(LifeCycleTest, AnUndoLaysThePageOutAgainARedoDoesNot) {
  page->BeginUndoGroup();
  TBaseElement* area = page->Children().AddElement("Area", 20);
  page->EndUndoGroup();
  ASSERT_NE(area, nullptr);
  QWidget* areaControl = ElementControlWidget(area);
  ASSERT_NE(areaControl, nullptr);
  RelayoutProbe probe(areaControl);

  TBaseElement* send = Find(page, "Send");
  QWidget* control = ElementControlWidget(send);
  SetControlBounds(control, QRect(250, 60, 80, 24));
  ASSERT_TRUE(page->CanUndo());
  handler->Undo();
  EXPECT_EQ(ControlBounds(control).topLeft(), QPoint(170, 10));
  EXPECT_GE(probe.relayouts, 1);

  probe.relayouts = 0;
  ASSERT_TRUE(page->CanRedo());
  handler->Redo();
  EXPECT_EQ(ControlBounds(control).topLeft(), QPoint(250, 60));
  EXPECT_EQ(probe.relayouts, 0);
  EXPECT_EQ(ElementControlWidget(area), areaControl);
}

TEST_F(LifeCycleTest, UndoOfADeletionBringsTheControlBack) {
  delete ElementControlWidget(Find(page, "Send"));
  ASSERT_EQ(Find(page, "Send"), nullptr);
  handler->Undo();
  TBaseElement* send = Find(page, "Send");
  ASSERT_NE(send, nullptr);
  QWidget* control = ElementControlWidget(send);
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(ControlBounds(control).topLeft(), QPoint(170, 10));
  EXPECT_EQ(ControlBounds(control).width(), 80);
  handler->Redo();
  EXPECT_EQ(Find(page, "Send"), nullptr);
}

TEST_F(LifeCycleTest, ACloneIsNamedFromThePageAndCopiesItsFile) {
  TVPage* clone = handler->ClonePage(page, true);
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetName(), "fixture_clone 1");
  EXPECT_EQ(Bytes("bind/Site1/fixture_clone 1.qxpa"), Bytes("bind/Site1/fixture.qxpa"));
  EXPECT_EQ(clone->GetOwner(), page->GetOwner());
}

TEST_F(LifeCycleTest, ACloneWhoseFileExistsIsNotMade) {
  QFile f(ToQString(Native("bind/Site1/fixture_clone 1.qxpa")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("someone else's");
  f.close();
  EXPECT_EQ(handler->ClonePage(page, true), nullptr);
  EXPECT_EQ(Bytes("bind/Site1/fixture_clone 1.qxpa"), QByteArray("someone else's"));
  EXPECT_EQ(dynamic_cast<TEPage*>(page->GetOwner())->SubPages().Find("fixture_clone 1"), nullptr);
}

TEST_F(LifeCycleTest, APageWhoseFileLiesOutsideTheProjectIsNeitherClonedNorSavedAs) {
  TVPage* zero = Page("Site1", "zero");
  ASSERT_NE(zero, nullptr);
  auto* site = dynamic_cast<TEPage*>(zero->GetOwner());
  const int pages = site->SubPages().Count();
  // A page name as a site file written elsewhere may hold it.
  zero->SetName("..\\..\\outside");
  {
    QFile f(ToQString(Native("outside.qxpa")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<page/>");
  }
  struct Case {
    bool saveAs;
    const char* message;
  };
  for (const Case& c :
       {Case{false, "An error occurred while cloning page."}, Case{true, "An error occurred while saving page."}}) {
    SCOPED_TRACE(c.message);
    std::string raised;
    try {
      if (c.saveAs)
        handler->SavePageAs(zero, true);
      else
        handler->ClonePage(zero, true);
    } catch (const EQXDesignerErrorMessage& e) {
      raised = e.what();
    }
    EXPECT_EQ(raised, c.message);
  }
  EXPECT_EQ(handler->ClonePage(zero, false), nullptr);
  EXPECT_FALSE(QFileInfo::exists(ToQString(Native("outside_clone 1.qxpa"))));
  EXPECT_EQ(site->SubPages().Count(), pages);
}

TEST_F(LifeCycleTest, SaveAsWritesTheUnsavedStateAndLeavesTheSourceAlone) {
  const QByteArray before = Bytes("bind/Site1/fixture.qxpa");
  Find(page, "Name")->SetSubValueByPath("value", "Unsaved Zoe");
  ASSERT_TRUE(page->GetModified());
  TVPage* copy = handler->SavePageAs(page, true);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Bytes("bind/Site1/fixture.qxpa"), before);
  EXPECT_TRUE(Bytes("bind/Site1/fixture_clone 1.qxpa").contains("Unsaved Zoe"));
}

TEST_F(LifeCycleTest, TheProjectFileHandleIsHeldUntilReleased) {
  handler->ReopenProjectFileHandle();
  EXPECT_GT(handler->ProjectFileHandle(), 0);
  handler->ReleaseProjectFileHandle();
  EXPECT_EQ(handler->ProjectFileHandle(), 0);
}

}  // namespace
}  // namespace qx::test
