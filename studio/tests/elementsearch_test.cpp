// "Search element..." over the sample project's pages in their windows: the
// match rule, the rich text, the rows and their paths, rows going with their
// window or element, stopping a search and Locate.
#include "studio/elementsearch.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>

#include "controller/pagebinding.h"
#include "controller/projecthandler.h"
#include "designer/formdesigner.h"
#include "designer/pageform.h"
#include "foundation/richdoc/richdoc.h"
#include "foundation/richdoc/richdocstream.h"
#include "model/property.h"
#include "pagemodel/vpage.h"
#include "studio/tests/explorerfixture.h"

namespace qx::test {
namespace {

// Checks the text match on its own with a table of cases, then the search form over real page
// windows. The fixture opens pages as MDI windows, gets the form through the main window's command
// and drives it by its controls, so a search takes the path of a user's click. A click returns
// when its search has ended, and the rows are read straight after it. Rows depend on the open
// windows and their elements, so tests that close or delete something wait for the event loop to
// catch up.
TEST(SearchMatch, WholeWordsAreSeparatedOnlyByBlanksTabsAndLineBreaks) {
  const struct {
    const char* text;
    const char* search;
    bool whole, caseSensitive, matches;
  } cases[] = {
      {"a box", "box", true, false, true},      {"checkbox", "box", true, false, false},
      {"box-1", "box", true, false, false},     {"box\tbox", "box", true, false, true},
      {"one\r\nbox", "box", true, false, true}, {"boxes box", "box", true, false, true},
      {"checkbox", "box", false, false, true},  {"Title", "TITLE", false, false, true},
      {"Title", "TITLE", false, true, false},   {"Title", "", false, false, false},
      {"", "x", false, false, false},           {"bo", "box", false, false, false},
  };
  // A hyphen does not end a word, so "box-1" fails, while "boxes box" matches because the scan
  // goes on after a hit that is only part of a word. An empty search text matches nothing here.
  for (const auto& c : cases)
    EXPECT_EQ(SearchTextMatches(c.text, c.search, c.whole, c.caseSensitive), c.matches)
        << c.text << " / " << c.search << " whole " << c.whole << " case " << c.caseSensitive;
}

class ElementSearchTest : public ExplorerWindowTest {
protected:
  void SetUp() override {
    ExplorerWindowTest::SetUp();
    OpenShop();
    Show();
  }
  void TearDown() override {
    // The form goes first, since its rows refer to elements shown in the windows deleted next.
    // Deleting a null pointer does nothing, which covers a test that never opened the form.
    delete ElementSearchForm;
    // The page windows go while their controller is there.
    for (QMdiSubWindow* sub : form->MdiArea()->subWindowList()) delete sub;
    QApplication::processEvents();
    ExplorerWindowTest::TearDown();
  }

  TPageForm* Open(const std::string& name) {
    TVPage* page = dynamic_cast<TVPage*>(Site("Shop")->SubPages().Find(name));
    EXPECT_NE(page, nullptr);
    auto* w = new TPageForm();
    form->AttachPageWindow(w);
    QMdiSubWindow* sub = form->MdiArea()->addSubWindow(w);
    // Makes close() destroy the sub-window together with its page form, which the test on closing
    // a window relies on.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->resize(700, 500);
    sub->show();
    w->AttachPage(page);
    form->MdiArea()->setActiveSubWindow(sub);
    QApplication::processEvents();
    return w;
  }
  // Depth first, a child before its descendants; the root's own name is not compared, and null
  // means no such element.
  static TBaseElement* Element(TBaseElement* root, const std::string& name) {
    for (int i = 0; i < root->Children().Count(); ++i) {
      TBaseElement* e = root->Children().GetElement(i);
      if (e->GetName() == name) return e;
      if (TBaseElement* below = Element(e, name)) return below;
    }
    return nullptr;
  }
  TElementSearchForm* Searcher() {
    // The states are brought up to date with the pages just opened before the command is run.
    form->UpdateActionStates();
    EXPECT_TRUE(form->ExecuteCommand("actEditSearch1"));
    EXPECT_NE(ElementSearchForm, nullptr);
    return ElementSearchForm;
  }
  // Sets the controls before the click, because the search reads its options from them. A new
  // search replaces the rows of the one before.
  void Find(TElementSearchForm* s, const QString& text, bool names = false, bool whole = false) {
    (names ? s->NamesRadioButton() : s->ValuesRadioButton())->setChecked(true);
    s->WholeWordsCheckBox()->setChecked(whole);
    s->SearchEdit()->setText(text);
    s->SearchButton()->click();
  }
  static QStringList Rows(const TElementSearchForm* s) {
    QStringList rows;
    for (int i = 0; i < s->FoundElementsTreeList()->topLevelItemCount(); ++i)
      rows << s->FoundElementsTreeList()->topLevelItem(i)->text(0);
    return rows;
  }
};

TEST_F(ElementSearchTest, SearchIsEnabledForValuesAndForNamesWithText) {
  Open("contact");
  TElementSearchForm* s = Searcher();
  ASSERT_TRUE(s && s->isVisible());
  EXPECT_EQ(s->windowTitle(), "Search element...");
  EXPECT_TRUE(s->SearchButton()->isEnabled());
  s->NamesRadioButton()->click();
  // A name search needs text, whereas a value search may run with an empty one.
  EXPECT_FALSE(s->SearchButton()->isEnabled());
  s->SearchEdit()->setText("Send");
  EXPECT_TRUE(s->SearchButton()->isEnabled());
  s->SearchEdit()->clear();
  s->ValuesRadioButton()->click();
  EXPECT_TRUE(s->SearchButton()->isEnabled());
}

TEST_F(ElementSearchTest, NamesAndValuesListTheirPathsOnce) {
  TPageForm* contact = Open("contact");
  TElementSearchForm* s = Searcher();
  // Upper case on purpose: the form ignores case unless told otherwise. One row means that only
  // the element's own name counted.
  Find(s, "YOURNAME", true);
  ASSERT_EQ(Rows(s).size(), 1);
  EXPECT_TRUE(Rows(s)[0].startsWith("contact : ")) << Rows(s)[0].toStdString();
  EXPECT_TRUE(Rows(s)[0].endsWith(" : YourName")) << Rows(s)[0].toStdString();
  Find(s, "contact", true);
  // A page that is itself the hit has no path below it, so it is shown with its kind instead.
  EXPECT_TRUE(Rows(s).contains("contact (Page)")) << Rows(s).join("|").toStdString();
  // Two hits with one display path make one row.
  TBaseElement* send = Element(contact->PageModel(), "Send");
  ASSERT_NE(send, nullptr);
  TProperty* value = send->SubProperties().Find("value");
  ASSERT_NE(value, nullptr);
  s->ClearResults();
  // Three hits give two rows: the repeated property is dropped, while the element itself has a
  // shorter path and keeps a row of its own.
  s->AddHit(value);
  s->AddHit(value);
  s->AddHit(send);
  EXPECT_EQ(Rows(s),
            (QStringList{"contact : Message : Send : " + ToQString(value->GetCaption()), "contact : Message : Send"}));
}

TEST_F(ElementSearchTest, RichTextIsSearchedInsideItsCdataAndElseInItsStream) {
  TPageForm* home = Open("home");
  TElementSearchForm* s = Searcher();
  Find(s, "catalogue", false, true);
  EXPECT_TRUE(Rows(s).filter(QRegularExpression(" : Welcome$")).size() == 1) << Rows(s).join("|").toStdString();
  // "catalog" is only the front part of "catalogue", so a whole-word search must pass over the
  // same text.
  Find(s, "catalog", false, true);
  EXPECT_TRUE(Rows(s).filter(QRegularExpression(" : Welcome$")).isEmpty()) << Rows(s).join("|").toStdString();
  // An empty xmlvalue: the stream form is read.
  TBaseElement* welcome = Element(home->PageModel(), "Welcome");
  ASSERT_NE(welcome, nullptr);
  TRichData data;
  data.Document.Add(std::make_unique<TRichTextItem>("Streamed greetings", 0));
  // The stream is read only when xmlvalue is empty, so it has to be emptied or the old text would
  // still be the one searched.
  welcome->SubProperties().FindOrAdd("xmlvalue")->SetValue("");
  welcome->SubProperties().FindOrAdd("streamvalue")->SetValue(WriteRichStreamValue(data));
  EXPECT_TRUE(RichTextElementMatches(welcome, "GREETINGS", true, false));
  // Neither whole words nor case restrict this search, so a miss proves that the old text is no
  // longer used.
  EXPECT_FALSE(RichTextElementMatches(welcome, "catalogue", false, false));
  Find(s, "greetings");
  EXPECT_EQ(Rows(s).filter(QRegularExpression(" : Welcome$")).size(), 1) << Rows(s).join("|").toStdString();
}

TEST_F(ElementSearchTest, ClosingAPageWindowTakesItsRowsAndLeavesThePage) {
  TPageForm* contact = Open("contact");
  Open("home");
  TElementSearchForm* s = Searcher();
  // A single letter in the names is enough to get rows from both pages.
  Find(s, "e", true);
  const QStringList before = Rows(s);
  ASSERT_FALSE(before.filter(QRegularExpression("^contact")).isEmpty());
  ASSERT_FALSE(before.filter(QRegularExpression("^home")).isEmpty());
  // Taken before the window closes, because contact is destroyed with it while the page stays in
  // the project.
  TEPage* page = dynamic_cast<TEPage*>(contact->PageModel());
  qobject_cast<QMdiSubWindow*>(contact->parentWidget())->close();
  // The window is deleted through the event loop, so the rows and the stored hits vanish some time
  // after close() returns.
  ASSERT_TRUE(WaitFor(
      [&] { return Rows(s).filter(QRegularExpression("^contact")).isEmpty() && !s->FoundElements().HasPage(page); }));
  EXPECT_FALSE(Rows(s).filter(QRegularExpression("^home")).isEmpty());
  // The same object as before and not a page loaded anew.
  EXPECT_EQ(Site("Shop")->SubPages().Find("contact"), page);
}

TEST_F(ElementSearchTest, DeletingAnElementTakesItsRowsAndItsPropertyRows) {
  TPageForm* contact = Open("contact");
  TElementSearchForm* s = Searcher();
  // Deletes through the controller, as the designer does, and waits until the model has lost the
  // element. The assertions inside leave only this lambda, not the test.
  const auto remove = [&](const char* name) {
    TBaseElement* element = Element(contact->PageModel(), name);
    ASSERT_NE(element, nullptr) << name;
    form->Controller()->DeleteElementOfControl(ElementControlWidget(element));
    ASSERT_TRUE(WaitFor([&] { return Element(contact->PageModel(), name) == nullptr; }, 3000)) << name;
  };
  Find(s, "Label", true);
  // Not limited to whole words, so "Label" is found inside NameLabel and TopicLabel.
  ASSERT_EQ(Rows(s).filter(QRegularExpression(" : (Name|Topic)Label$")).size(), 2) << Rows(s).join("|").toStdString();
  remove("NameLabel");
  EXPECT_TRUE(Rows(s).filter("NameLabel").isEmpty()) << Rows(s).join("|").toStdString();
  EXPECT_EQ(Rows(s).filter(QRegularExpression(" : TopicLabel$")).size(), 1);
  // Property rows go with their element.
  Find(s, "Topic", false, true);
  // The separator after the name picks rows below the element, which are its properties, and
  // leaves out the element's own row.
  ASSERT_FALSE(Rows(s).filter(" : TopicLabel : ").isEmpty()) << Rows(s).join("|").toStdString();
  remove("TopicLabel");
  EXPECT_TRUE(Rows(s).filter("TopicLabel").isEmpty()) << Rows(s).join("|").toStdString();
  // The page itself is untouched by the search.
  EXPECT_NE(Element(contact->PageModel(), "YourName"), nullptr);
}

TEST_F(ElementSearchTest, SearchWhileASearchRunsStopsIt) {
  Open("contact");
  Open("home");
  TElementSearchForm* s = Searcher();
  // An empty value search lists many rows although SearchTextMatches refuses an empty text. The
  // full count is the measure for the stopped search.
  Find(s, "");
  const int all = Rows(s).size();
  ASSERT_GT(all, 5);
  // The second click comes while the first search handles its events.
  QTimer::singleShot(0, s, [s] { s->SearchButton()->click(); });
  s->SearchButton()->click();
  EXPECT_FALSE(s->Running());
  // Fewer rows than the full run shows that the search ended early and did not just run twice.
  EXPECT_LT(Rows(s).size(), all);
}

TEST_F(ElementSearchTest, LocateSelectsTheElementsOfTwoRowsInTheirWindows) {
  TPageForm* contact = Open("contact");
  TPageForm* home = Open("home");
  TElementSearchForm* s = Searcher();
  Find(s, "e", true);
  QTreeWidget* list = s->FoundElementsTreeList();
  QTreeWidgetItem* a = nullptr;
  QTreeWidgetItem* b = nullptr;
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    const QString path = list->topLevelItem(i)->text(0);
    if (path.endsWith(" : YourName")) a = list->topLevelItem(i);
    if (path.endsWith(" : Welcome")) b = list->topLevelItem(i);
  }
  ASSERT_TRUE(a && b) << Rows(s).join("|").toStdString();
  a->setSelected(true);
  b->setSelected(true);
  EXPECT_TRUE(s->LocateButton()->isEnabled());
  s->LocateButton()->click();
  // Each window selects its own element. contact was opened before home and is not the active
  // window, so Locate has to reach beyond that one.
  EXPECT_EQ(contact->PageDesigner()->Selection(),
            QList<QWidget*>{ElementControlWidget(Element(contact->PageModel(), "YourName"))});
  EXPECT_EQ(home->PageDesigner()->Selection(),
            QList<QWidget*>{ElementControlWidget(Element(home->PageModel(), "Welcome"))});
  // With QX_SHOT_DIR set, the window's picture goes there.
  if (const QString dir = qEnvironmentVariable("QX_SHOT_DIR"); !dir.isEmpty())
    s->grab().save(dir + "/element-search.png");
}

}  // namespace
}  // namespace qx::test
