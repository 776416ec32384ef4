// Binding a page to its window: one control per element from the element
// map, named, placed and wired; values from the model onto the controls; the
// controls' geometry and typed content back into the model.
#include <QFontDatabase>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include "controller/tests/bindingfixture.h"
#include "elements/condpanel.h"
#include "elements/customcontrol.h"
#include "elements/custompanel.h"
#include "elements/elementcontrols.h"
#include "elements/imagesim.h"
#include "elements/richtext.h"
#include "elements/textsim.h"
#include "foundation/strutils.h"
#include "model/geometry.h"

namespace qx::test {
namespace {

// Opens the bind project afresh for each test and shows its "fixture" page, so the tests may
// change elements freely. The fatal assertions stop a test before it runs on a page that did not
// load.
class PageBindingTest : public BindingTest {
protected:
  void SetUp() override {
    BindingTest::SetUp();
    OpenProject(Work("bind/bind.qxpr"));
    page = Page("Site1", "fixture");
    ASSERT_NE(page, nullptr);
    window = Show(page);
    ASSERT_TRUE(window->IsPageLoaded());
  }

  // Looked up anew on each call, from the element to its current control; null when the element
  // has none.
  QWidget* Control(const std::string& name) { return ElementControlWidget(Find(page, name)); }
  TBaseElement* Element(const std::string& name) { return Find(page, name); }

  TVPage* page = nullptr;
  TPageForm* window = nullptr;
};

// The order in which rows reach the explorer stands for the order in which elements are made.
// "Second" precedes "First" because the tabs follow the file, not their seq values.
TEST_F(PageBindingTest, ElementsAreMadeLastToFirstAndConditionTabsFirstToLast) {
  const std::vector<std::string> expected = {"Broken", "Notes", "Loose", "Plan", "Switch",
                                             "Second", "First", "Box",   "Send", "Name"};
  EXPECT_EQ(explorerTree->added, expected);
  // A depth of zero means that each begin of a tree update met its end.
  EXPECT_EQ(explorerTree->depth, 0);
}

// The numbers follow the order of creation: "Loose" is made before "Name", so it gets editbox1 and
// "Name" editbox2. The same holds for "Broken" and "Notes".
TEST_F(PageBindingTest, ControlNamesComeFromTypeNamesAndElementsKeepTheirs) {
  const std::vector<std::pair<std::string, std::string>> names = {
      {"Box", "panel1"},  {"Name", "editbox2"},  {"Send", "button1"},    {"Switch", "condpanel1"},
      {"Plan", "image1"}, {"Loose", "editbox1"}, {"Notes", "richtext2"}, {"Broken", "richtext1"}};
  for (const auto& [element, control] : names) {
    SCOPED_TRACE(element);
    QWidget* c = Control(element);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->objectName().toStdString(), control);
    // Checks the link backwards, from the control to its element.
    EXPECT_EQ(GetElementControlNode(c), Element(element));
    EXPECT_EQ(Element(element)->GetName(), element);
  }
  // Conditions are named among the components of their panel.
  EXPECT_EQ(Control("Second")->objectName().toStdString(), "condition1");
  // "Second" was made first and took condition1, which leaves condition2 for "First".
  EXPECT_EQ(Control("First")->objectName().toStdString(), "condition2");
}

TEST_F(PageBindingTest, AKindWithoutMapRowGetsARowButNoControl) {
  // No file can hold such an element; the model can.
  TBaseElement* lost = page->Children().AddElement("Lost", 10);
  ASSERT_NE(lost, nullptr);
  EXPECT_EQ(lost->GetElementType(), 10);
  // The explorer row must not depend on a control being made.
  EXPECT_TRUE(explorerTree->HasNode(lost));
  EXPECT_EQ(Control("Lost"), nullptr);
  EXPECT_EQ(ElementTypeName(10), "johndoe");
  // No component has this name yet, so the counter starts at 1.
  EXPECT_EQ(MakeElementName(window, nullptr, ElementTypeName(10)), "johndoe1");
}

TEST_F(PageBindingTest, StoredRectsArePlacedAndANegativeRightKeepsTheCreationSize) {
  EXPECT_EQ(ControlBounds(Control("Box")), QRect(10, 10, 400, 200));
  EXPECT_EQ(ControlBounds(Control("Plan")), QRect(450, 10, 120, 90));
  // Form controls keep the height of their line box.
  EXPECT_EQ(ControlBounds(Control("Name")).topLeft(), QPoint(10, 10));
  EXPECT_EQ(ControlBounds(Control("Name")).width(), 150);
  // The rect of "Name" is relative to the panel that contains it, so (10, 10) is measured inside
  // "Box".
  EXPECT_EQ(Control("Name")->parentWidget(), Control("Box"));
  // An edit box outside the page supplies the creation width, so the test needs no fixed number
  // that would vary with style or font.
  TEEditBoxSim fresh;
  const QRect loose = ControlBounds(Control("Loose"));
  EXPECT_EQ(loose.topLeft(), QPoint(100, 420));
  EXPECT_EQ(loose.width(), ControlBounds(&fresh).width());
}

TEST_F(PageBindingTest, TheConditionFirstBySeqShowsAndTheImageShowsItsMap) {
  auto* panel = qobject_cast<TEConditionPanel*>(Control("Switch"));
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->Conditions()->Count(), 2);
  // The active tab is "First", although "Second" comes first in the file.
  EXPECT_EQ(panel->GetActiveTab(), Control("First"));
  auto* image = qobject_cast<TEImageSim*>(Control("Plan"));
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(image->HasMap());
}

// Placing and filling the controls also fires their change signals; none of that may count as an
// edit by the user. Binding must be off again, too.
TEST_F(PageBindingTest, BindingLeavesThePageUnmodified) {
  EXPECT_FALSE(page->GetModified());
  EXPECT_FALSE(handler->Binding);
}

TEST_F(PageBindingTest, APageOfWidthZeroGivesASurfaceOfOneAndLimitsOfFive) {
  TPageForm* w = Show(Page("Site1", "zero"));
  ASSERT_TRUE(w->IsPageLoaded());
  // The surface keeps at least one pixel each way, while the window limits have a floor of their
  // own, 5.
  EXPECT_GE(w->Page()->width(), 1);
  EXPECT_GE(w->Page()->height(), 1);
  EXPECT_EQ(w->PageMinWidth(), 5);
  EXPECT_EQ(w->PageMinHeight(), 5);
}

// --- values from the model onto the controls -------------------------------------------------------

// Sets a value quietly, then tells the controller as the inspector does.
void Change(TProjectHandler& handler, TBaseElement* element, const std::string& path, const std::string& value) {
  // A fatal failure leaves only this helper; the calling test goes on.
  TProperty* p = element->FindByPath(path);
  ASSERT_NE(p, nullptr) << path;
  // Read before the write, because the controller is told the previous value.
  const std::string old = p->GetValue();
  // With the messenger paused the write raises no event, so the controller hears of the change
  // once, through the direct call below.
  PauseMessenger();
  p->SetValue(value);
  ResumeMessenger();
  handler.PropertyValueChanged(element, p, old);
}

TEST_F(PageBindingTest, EmptyValuesTakeTheDefaultsOfTheirType) {
  // integer: "0"
  Change(*handler, Element("Box"), "rect.left", "");
  EXPECT_EQ(ControlBounds(Control("Box")).x(), 0);
  // boolean: "false"
  TBaseElement* name = Element("Name");
  // Makes sure the property exists, since Change works on existing properties only.
  name->SetSubValueByPath("disabled", "true");
  // HTML attributes are not properties of the widget itself but of an object it holds under this
  // name.
  QObject* attrs = GetClassPropertyObject(Control("Name"), "htmlattributes");
  ASSERT_NE(attrs, nullptr);
  Change(*handler, name, "disabled", "true");
  EXPECT_TRUE(attrs->property("Disabled").toBool());
  Change(*handler, name, "disabled", "");
  EXPECT_FALSE(attrs->property("Disabled").toBool());
  // colour: stays empty, never black
  name->SetSubValueByPath("bgcolor", "red");
  Change(*handler, name, "bgcolor", "red");
  // The red component sits in the low byte of the colour number.
  EXPECT_EQ(attrs->property("Bgcolor").toInt(), 0x0000FF);
  Change(*handler, name, "bgcolor", "");
  // Zero would be black, so an empty text must not be turned into the number 0.
  EXPECT_NE(attrs->property("Bgcolor").toInt(), 0);
}

TEST_F(PageBindingTest, VisibleAndEnabledFalseLeaveTheControlUsable) {
  TBaseElement* name = Element("Name");
  for (const char* path : {"visible", "enabled"}) {
    SCOPED_TRACE(path);
    // Starts from "true", so that the next line is a real change to "false".
    name->SetSubValueByPath(path, "true");
    Change(*handler, name, path, "false");
    EXPECT_TRUE(Control("Name")->isVisible());
    EXPECT_TRUE(Control("Name")->isEnabled());
  }
}

// "Name" lies in "Box" and must take the panel's family; "Loose" lies directly on the page and
// must take the page's.
TEST_F(PageBindingTest, AnInheritingFontShowsTheOwnersAtOnceAndThePageEndsTheChain) {
  // Families the platform has, so that the controls can take them.
  const QStringList families = QFontDatabase::families();
  // Box, page and element each need a different family, or the test could not tell whose font is
  // shown.
  if (families.size() < 3) GTEST_SKIP() << "fewer than three font families";
  const std::string box = families[0].toStdString(), pageFont = families[1].toStdString(),
                    own = families[2].toStdString();
  PauseMessenger();
  page->SetSubValueByPath("font.family", pageFont);
  ResumeMessenger();
  Change(*handler, Element("Box"), "font.family", box);
  struct Case {
    const char* element;
    std::string family;
  };
  for (const Case& c : {Case{"Name", box}, Case{"Loose", pageFont}}) {
    SCOPED_TRACE(c.element);
    // The control first gets a third family, so turning on inheritance has a visible effect.
    Change(*handler, Element(c.element), "font.family", own);
    ASSERT_EQ(Control(c.element)->font().family().toStdString(), own);
    Change(*handler, Element(c.element), "font.inherit", "true");
    EXPECT_EQ(Control(c.element)->font().family().toStdString(), c.family);
  }
}

TEST_F(PageBindingTest, AFontSizeReachesTheControlAndIsStoredNormalisedWithoutAnEvent) {
  TBaseElement* name = Element("Name");
  Change(*handler, name, "font.size", "14pt");
  EXPECT_EQ(Control("Name")->font().pointSize(), 14);
  // Starts after the first change, so it watches only the value that needs normalising.
  ValueWatch watch;
  Change(*handler, name, "font.size", "  16pt ");
  EXPECT_EQ(name->FindByPath("font.size")->GetValue(), "16pt");
  EXPECT_EQ(Control("Name")->font().pointSize(), 16);
  // The trimmed text replaces the typed one without an event; otherwise the write would look like
  // a second edit.
  EXPECT_TRUE(watch.changed.empty());
}

// The range ends show in the cases: a width of 3 becomes 5 and 9999 becomes 2500; a height of
// 40000 becomes 32000.
TEST_F(PageBindingTest, PageSizesAreClampedAndTheWindowMinimumFollows) {
  struct Case {
    const char* path;
    const char* typed;
    int shown;
  };
  for (const Case& c : {Case{"rect.width", "3", 5}, Case{"rect.width", "9999", 2500},
                        Case{"rect.height", "40000", 32000}, Case{"rect.height", "3", 5}}) {
    SCOPED_TRACE(std::string(c.path) + " " + c.typed);
    // A page without elements: nothing keeps its surface larger.
    TVPage* zero = Page("Site1", "zero");
    // The page stays open between the cases, so its window is reused after the first one.
    TPageForm* w = WindowShowingPage(zero) ? WindowShowingPage(zero) : Show(zero);
    // Change needs an existing property; 100 is within the limits and so does not disturb the
    // case.
    if (!zero->FindByPath(c.path)) zero->SetSubValueByPath(c.path, "100");
    Change(*handler, zero, c.path, c.typed);
    const bool width = std::string(c.path) == "rect.width";
    EXPECT_EQ(width ? w->PageMinWidth() : w->PageMinHeight(), c.shown);
  }
}

// A caption that equals the old kind is replaced by the name of the new one: "Submit" becomes
// "Reset". "Send" names no kind and is kept.
TEST_F(PageBindingTest, AButtonCaptionFollowsItsKindOnlyWhileItNamesTheKind) {
  inspector.shown = Element("Send");
  struct Case {
    const char* caption;
    const char* after;
  };
  for (const Case& c : {Case{"Submit", "Reset"}, Case{"Send", "Send"}}) {
    SCOPED_TRACE(c.caption);
    TBaseElement* send = Element("Send");
    PauseMessenger();
    // Each round resets the kind, because the one before left it at "reset".
    send->SetSubValueByPath("kind", "Submit");
    send->SetSubValueByPath("value", c.caption);
    ResumeMessenger();
    Change(*handler, send, "kind", "reset");
    EXPECT_EQ(send->FindByPath("value")->GetValue(), c.after);
  }
}

TEST_F(PageBindingTest, ARightAnchorStoresTheCurrentRightDistance) {
  TBaseElement* name = Element("Name");
  // Creates the anchor switched off, so that turning it on is what stores the distance.
  name->SetSubValueByPath("anchors.right", "false");
  TProperty* right = name->FindByPath("anchors.right");
  ASSERT_NE(right, nullptr);
  ASSERT_EQ(dynamic_cast<TProperty*>(right->GetOwner())->GetValueType(), 53);
  Change(*handler, name, "anchors.right", "true");
  QWidget* box = Control("Box");
  // The distance runs from the right edge of "Name", left 10 plus width 150, to the edge of the
  // panel's client area. A client width of 400 would give 240.
  const int expected = ClientRectOf(box).width() - (10 + 150);
  EXPECT_EQ(name->FindByPath("anchors.right")->GetAttr("distance"), std::to_string(expected));
}

// --- the controls' values back into the model --------------------------------------------------

TEST_F(PageBindingTest, MovingAControlWritesItsRectAndTheObserverDoesNotCopyItBack) {
  ValueWatch watch;
  QWidget* send = Control("Send");
  SetControlBounds(send, QRect(200, 60, 80, 24));
  TElementRect r;
  Element("Send")->GetRect(r);
  // The control may settle on another size than asked for, so the model is compared with its
  // actual bounds; only the position must match the request.
  const QRect b = ControlBounds(send);
  EXPECT_EQ(b.topLeft(), QPoint(200, 60));
  // TElementRect lists top before left, the reverse of QRect.
  EXPECT_EQ(r, (TElementRect{b.y(), b.x(), b.width(), b.height()}));
  // No value event may arise, or the controller would write the rect back onto the control that
  // was just moved.
  EXPECT_TRUE(watch.changed.empty());
  EXPECT_TRUE(page->GetModified());
}

TEST_F(PageBindingTest, DraggingWithTheDesignOverlayWritesTheRect) {
  QWidget* send = Control("Send");
  ASSERT_TRUE(window->IsDesignMode());
  const QPoint start(5, 5);
  QTest::mousePress(send, Qt::LeftButton, {}, start);
  // Four steps of (10, 12) add up to the (40, 48) at which the button is released.
  for (int step = 1; step <= 4; ++step) {
    // The event carries the held left button; without it the move would be plain hovering. The
    // global point is worked out at each step, from where the control is by then.
    QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(10 * step, 12 * step)),
                     QPointF(send->mapToGlobal(start + QPoint(10 * step, 12 * step))), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(send, &move);
  }
  QTest::mouseRelease(send, Qt::LeftButton, {}, start + QPoint(40, 48));
  QApplication::processEvents();
  const QRect b = ControlBounds(send);
  // "Send" would still be at (170, 10) if the drag had done nothing. The exact end point is left
  // open; the model only has to agree with the control.
  ASSERT_NE(b.topLeft(), QPoint(170, 10));
  TElementRect r;
  Element("Send")->GetRect(r);
  EXPECT_EQ(QPoint(r.Left, r.Top), b.topLeft());
}

TEST_F(PageBindingTest, ARolledUpPanelStoresHeightTwoAndItsUnrolledHeight) {
  auto* box = qobject_cast<TECustomPanel*>(Control("Box"));
  ASSERT_NE(box, nullptr);
  // Set before rolling up, so that the full height is known when the panel shrinks.
  box->SetUnrolledHeightValue(200);
  box->SetRollup(true);
  TElementRect r;
  Element("Box")->GetRect(r);
  // The rect takes the rolled-up height, so the 200 has to survive in a property of its own.
  EXPECT_EQ(r.Height, 2);
  // Kind 6 may define either property or neither; what it does not define must not appear in the
  // model.
  const bool defined = GetSubDefinition(6, ".unrolledheight") || GetSubDefinition(6, ".rollup");
  TProperty* unrolled = Element("Box")->FindByPath("unrolledheight");
  TProperty* rollup = Element("Box")->FindByPath("rollup");
  if (GetSubDefinition(6, ".unrolledheight")) {
    ASSERT_NE(unrolled, nullptr);
    EXPECT_EQ(unrolled->GetValue(), "200");
    EXPECT_EQ(unrolled->GetAttr("rules"), "hid");
  } else {
    EXPECT_EQ(unrolled, nullptr);
  }
  if (GetSubDefinition(6, ".rollup")) {
    ASSERT_NE(rollup, nullptr);
    EXPECT_EQ(rollup->GetValue(), "true");
    EXPECT_EQ(rollup->GetAttr("rules"), "hid");
  } else {
    EXPECT_EQ(rollup, nullptr);
  }
  // At least one has to be defined, or both branches above would merely confirm that nothing was
  // stored.
  EXPECT_TRUE(defined);
}

TEST_F(PageBindingTest, LeavingAnEditBoxInLiveEditingWritesItsValue) {
  // Leaves design mode, because typing into the controls belongs to live editing.
  window->SetDesignerActive(false);
  ASSERT_FALSE(window->IsDesignMode());
  auto* edit = qobject_cast<QLineEdit*>(Control("Name"));
  ASSERT_NE(edit, nullptr);
  window->activateWindow();
  edit->setFocus();
  QApplication::processEvents();
  // The typed text replaces the old value, so the model must hold exactly "Bea".
  edit->selectAll();
  QTest::keyClicks(edit, "Bea");
  Control("Loose")->setFocus();
  QApplication::processEvents();
  // Called directly as well, so the result does not hang on whether the platform delivers the
  // focus change.
  handler->ElementExited(edit);
  EXPECT_EQ(Element("Name")->FindByPath("value")->GetValue(), "Bea");
}

TEST(StripCData, RemovesTheWrapperAndTheBlanksAroundIt) {
  struct Case {
    const char* in;
    const char* out;
  };
  // The wrapper is found in any letter case, and blanks at the end of its content go too: "abc  "
  // becomes "abc". Text before the wrapper means it does not enclose the whole, so that string
  // stays as it is.
  for (const Case& c : {Case{"\r\n<![CDATA[<richdata/>]]>", "<richdata/>"}, Case{"  <![cdata[abc  ]]>", "abc"},
                        Case{"<richdata/>", "<richdata/>"}, Case{"\n\n<![CDATA[]]>", ""},
                        Case{"text <![CDATA[x]]>", "text <![CDATA[x]]>"}}) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(TProjectHandler::StripCData(c.in), c.out);
  }
}

TEST_F(PageBindingTest, RichTextTypedInLiveEditingIsStoredWithoutTheWrapper) {
  window->SetDesignerActive(false);
  auto* notes = qobject_cast<TECustomRichViewEdit*>(Control("Notes"));
  ASSERT_NE(notes, nullptr);
  // Leaving it untouched writes nothing.
  const std::string stored = Element("Notes")->FindByPath("xmlvalue")->GetValue();
  handler->ElementExited(notes);
  EXPECT_EQ(Element("Notes")->FindByPath("xmlvalue")->GetValue(), stored);
  // Edits the document directly, so neither focus nor key events are needed.
  QTextCursor cursor(notes->document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(" world");
  handler->ElementExited(notes);
  const std::string value = Element("Notes")->FindByPath("xmlvalue")->GetValue();
  // A find limited to position 0 is a test for the beginning of the text.
  EXPECT_EQ(value.rfind("<richdata", 0), 0u) << value;
  // The insertion joins the stored "Hello", which shows that the old text was kept and extended.
  EXPECT_NE(value.find("Hello world"), std::string::npos) << value;
  EXPECT_EQ(value.find("CDATA"), std::string::npos);
}

TEST_F(PageBindingTest, RichTextThatCannotBeReadIsReadOnlyAndKeepsItsStoredText) {
  window->SetDesignerActive(false);
  auto* broken = qobject_cast<TECustomRichViewEdit*>(Control("Broken"));
  ASSERT_NE(broken, nullptr);
  EXPECT_TRUE(broken->isReadOnly());
  const std::string stored = Element("Broken")->FindByPath("xmlvalue")->GetValue();
  // Read-only stops the user's input, not a cursor on the document. The document therefore really
  // changes, and both ways of writing back have to refuse it.
  QTextCursor(broken->document()).insertText("typed");
  handler->ElementExited(broken);
  handler->CommitFocusedEditor();
  EXPECT_EQ(Element("Broken")->FindByPath("xmlvalue")->GetValue(), stored);
  bool noticed = false;
  // The event list must name the element, so that the user learns which text could not be read.
  for (int i = 0; i < GetEventHandler()->Count(); ++i)
    if (GetEventHandler()->GetItem(i)->Text().find("Broken") != std::string::npos) noticed = true;
  EXPECT_TRUE(noticed);
}

// --- placeholder pictures ---------------------------------------------------------------------------

// The project with the explorer the studio uses: element rows carry icons.
class PlaceholderIconTest : public BindingTest {
protected:
  void SetUp() override {
    BindingTest::SetUp();
    // The handler of the base fixture goes first, so that two handlers never exist side by side.
    handler.reset();
    tree = std::make_unique<QTreeWidget>();
    handler = std::make_unique<TProjectHandler>(tree.get());
    handler->SetHost(host.Make());
  }

  // A file below the copied project, written whole.
  void Put(const std::string& rel, const std::string& text) {
    // Truncating replaces an existing file completely. It is closed when Put returns, so the text
    // can be read from then on.
    QFile f(ToQString(Native(rel)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.data(), static_cast<qint64>(text.size()));
  }

  std::unique_ptr<QTreeWidget> tree;
};

TEST_F(PlaceholderIconTest, AScriptWhoseDefinitionNamesAnIconShowsThatPicture) {
  QDir().mkpath(ToQString(Native("bind/defs")));
  // Red, with the white bottom-left pixel that marks the transparent colour.
  QImage picture(16, 16, QImage::Format_RGB32);
  picture.fill(Qt::red);
  // In a picture 16 pixels high the bottom row is 15.
  picture.setPixel(0, 15, qRgb(255, 255, 255));
  ASSERT_TRUE(picture.save(ToQString(Native("bind/defs/code.bmp")), "BMP"));
  // The leading ":\" stands for the project's folder, here "bind", where the picture was saved
  // under "defs".
  Put("bind/defs/code.qxel", "<script name=\"Code\">\n\t<iconfile>:\\defs\\code.bmp</iconfile>\n</script>\n");
  // Replaces the "zero" page before the project is opened. "Own" is based on the definition with
  // the icon; "Plain" has no definition and serves as the comparison.
  Put("bind/Site1/zero.qxpa",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?qxf version=\"1.3\"?>\n<page>\n\t<rect>\n"
      "\t\t<width>400</width>\n\t\t<height>300</height>\n\t</rect>\n\t<elements>\n"
      "\t\t<script name=\"Own\" basedon=\":\\defs\\code.qxel\">\n\t\t\t<rect>\n\t\t\t\t<left>10</left>\n"
      "\t\t\t\t<top>10</top>\n\t\t\t</rect>\n\t\t</script>\n"
      "\t\t<script name=\"Plain\">\n\t\t\t<rect>\n\t\t\t\t<left>60</left>\n"
      "\t\t\t\t<top>10</top>\n\t\t\t</rect>\n\t\t</script>\n\t</elements>\n</page>\n");
  ASSERT_TRUE(OpenTwoPasses(Work("bind/bind.qxpr")));
  TVPage* zero = Page("Site1", "zero");
  ASSERT_NE(zero, nullptr);
  TPageForm* w = Show(zero);
  ASSERT_TRUE(w->IsPageLoaded());

  auto* own = qobject_cast<TECustomControl*>(ElementControlWidget(Find(zero, "Own")));
  ASSERT_NE(own, nullptr);
  ASSERT_NE(own->DesignImage(), nullptr);
  const QImage shown = *own->DesignImage();
  // The picture gains a pixel on each side: 16 + 2 = 18.
  EXPECT_EQ(shown.size(), QSize(18, 18));
  // Samples the middle, away from the border and the transparent corner; the mask drops the alpha
  // byte.
  EXPECT_EQ(shown.pixel(9, 9) & 0xFFFFFFu, 0xFF0000u);
  // Without an icon of its own the control keeps its class's picture.
  auto* plain = qobject_cast<TECustomControl*>(ElementControlWidget(Find(zero, "Plain")));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->DesignImage(), nullptr);
  // Saves a picture of the window for viewing when the variable names a folder; the test result
  // does not depend on it.
  if (const QByteArray folder = qgetenv("QX_BINDING_SHOTS"); !folder.isEmpty())
    w->grab().save(QString::fromUtf8(folder) + "/placeholder-icons.png");
}

}  // namespace
}  // namespace qx::test
