// The page window in the studio as its main routine assembles it, on a copy
// of the sample: what was typed into an element is kept when the window is
// minimised or left with the window keys of the MDI area, which step through
// the windows at once; the application's hints reach the status bar; a
// rich-text element left for another text input, or for design mode, shows
// no selection; a new rich-text element takes the font of the panel it is put
// into; and saving names the page after its file.

#include <QAction>
#include <QFontInfo>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <vector>

#include "controller/pagebinding.h"
#include "elements/richtext.h"
#include "studio/actionsmain.h"
#include "studio/tests/explorerfixture.h"
#include "studio/tests/studiofixture.h"
#include "uikit/mac/imagelist.h"
#include "uikit/statusbar.h"

namespace qx::test {
namespace {

class PageWindowStudio : public StudioTest {
protected:
  static QWidget* Control(TPageForm* w, const std::string& name) {
    return ElementControlWidget(FindElementBelow(w->PageModel(), name));
  }
  QMdiSubWindow* Frame(TPageForm* w) const { return qobject_cast<QMdiSubWindow*>(w->parentWidget()); }
  // F2, the main window's switch between design mode and live editing.
  static void ToggleEditState() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2); }
  static std::string Value(TPageForm* w, const std::string& name) {
    return FindElementBelow(w->PageModel(), name)->FindByPath("value")->GetValue();
  }
  // Live editing in the window, the caret at the end of the edit box Query.
  static QLineEdit* EditQuery(TPageForm* w) {
    w->setFocus();
    if (w->IsDesignMode()) ToggleEditState();
    auto* query = qobject_cast<QLineEdit*>(Control(w, "Query"));
    if (!query || w->IsDesignMode()) return nullptr;
    QTest::mouseClick(query, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    query->end(false);
    return query;
  }
};

// Ctrl+Tab and Ctrl+Shift+Tab: the main window activates the next or the
// previous page window on the key press, with the typed text kept.
TEST_F(PageWindowStudio, TheWindowKeysKeepTheTypedTextAndStepAtOnce) {
  OpenSample();
  TPageForm* contact = OpenFromExplorer(Page("Shop", "contact"));
  TPageForm* home = OpenFromExplorer(Page("Shop", "home"));
  ASSERT_NE(contact, nullptr);
  ASSERT_NE(home, nullptr);
  ASSERT_EQ(form->MdiArea()->activeSubWindow(), Frame(home));
  QLineEdit* query = EditQuery(home);
  ASSERT_NE(query, nullptr);
  ASSERT_EQ(QApplication::focusWidget(), query);
  QTest::keyClicks(query, " now");
  ASSERT_EQ(Value(home, "Query"), "shoes < 50 EUR") << "not kept before the key";
  QTest::keyPress(query, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(form->MdiArea()->activeSubWindow(), Frame(contact)) << "the next window, without waiting for Ctrl";
  EXPECT_EQ(Value(home, "Query"), "shoes < 50 EUR now");
  QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Control);
  QTest::keyPress(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(form->MdiArea()->activeSubWindow(), Frame(home)) << "the previous window";
  QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Control);
}

TEST_F(PageWindowStudio, MinimisingKeepsTheTypedText) {
  OpenSample();
  TPageForm* home = OpenFromExplorer(Page("Shop", "home"));
  ASSERT_NE(home, nullptr);
  QLineEdit* query = EditQuery(home);
  ASSERT_NE(query, nullptr);
  QTest::keyClicks(query, "!");
  Frame(home)->showMinimized();
  QApplication::processEvents();
  EXPECT_EQ(Value(home, "Query"), "shoes < 50 EUR!");
}

// A hint of the application, here of a tool button, shows in the first panel of the status bar.
TEST_F(PageWindowStudio, HintsShowInTheStatusBar) {
  OpenSample();
  ASSERT_NE(OpenFromExplorer(Page("Shop", "home")), nullptr);
  QAction* save = form->Action("actFileSavePage1");
  ASSERT_NE(save, nullptr);
  save->setStatusTip("Saves the page");
  QWidget* button = nullptr;
  for (QToolButton* b : form->findChildren<QToolButton*>())
    if (b->defaultAction() == save) button = b;
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(save->showStatusText(button));
  EXPECT_EQ(form->MainStatusBar()->Panels().GetItem(0)->Text(), "Saves the page");
}

// The rich-text element keeps no selection once the editing moved on to
// another text input, or the window went back to design mode.
TEST_F(PageWindowStudio, ARichTextElementLeftBehindShowsNoSelection) {
  OpenSample();
  TPageForm* home = OpenFromExplorer(Page("Shop", "home"));
  ASSERT_NE(home, nullptr);
  auto* welcome = qobject_cast<TECustomRichViewEdit*>(Control(home, "Welcome"));
  auto* query = qobject_cast<QLineEdit*>(Control(home, "Query"));
  ASSERT_NE(welcome, nullptr);
  ASSERT_NE(query, nullptr);
  home->setFocus();
  ToggleEditState();
  ASSERT_FALSE(home->IsDesignMode());
  auto selectAllOfWelcome = [&] {
    QTest::mouseClick(welcome->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    ASSERT_EQ(QApplication::focusWidget(), welcome);
    welcome->selectAll();
    ASSERT_TRUE(welcome->textCursor().hasSelection());
  };
  selectAllOfWelcome();
  QTest::mouseClick(query, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_EQ(QApplication::focusWidget(), query) << "the click went on into the edit box";
  EXPECT_FALSE(home->IsDesignMode());
  EXPECT_FALSE(welcome->textCursor().hasSelection());

  selectAllOfWelcome();
  ToggleEditState();
  ASSERT_TRUE(home->IsDesignMode());
  EXPECT_FALSE(welcome->textCursor().hasSelection());
}

// "Richtext" on the palette, a click into the panel Content: the new element's
// styles are made from the panel's font, not from its own default one.
TEST_F(PageWindowStudio, ANewRichTextElementTakesTheFontOfItsPanel) {
  OpenSample();
  TPageForm* home = OpenFromExplorer(Page("Shop", "home"));
  ASSERT_NE(home, nullptr);
  ASSERT_TRUE(home->IsDesignMode());
  TBaseElement* content = FindElementBelow(home->PageModel(), "Content");
  QWidget* panel = ElementControlWidget(content);
  ASSERT_NE(panel, nullptr);
  const QString family = QFontInfo(panel->font()).family();
  ASSERT_NE(family, "Verdana") << "the default of the element would pass";
  std::vector<TBaseElement*> before;
  for (int i = 0; i < content->Children().Count(); ++i) before.push_back(content->Children().GetElement(i));
  auto* button = qobject_cast<QToolButton*>(
      form->FindBar("BasicElements")->widgetForAction(form->Action("actPaletteInsertRichedit1")));
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
  QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, QPoint(600, 20));
  QApplication::processEvents();
  ASSERT_EQ(content->Children().Count(), static_cast<int>(before.size()) + 1);
  TERichViewEdit* rich = nullptr;
  for (int i = 0; i < content->Children().Count(); ++i)
    if (TBaseElement* e = content->Children().GetElement(i); std::find(before.begin(), before.end(), e) == before.end())
      rich = qobject_cast<TERichViewEdit*>(ElementControlWidget(e));
  ASSERT_NE(rich, nullptr);
  rich->ReadBack();
  ASSERT_FALSE(rich->Data().Style.TextStyles.empty());
  EXPECT_EQ(QString::fromStdString(rich->Data().Style.TextStyles[0].FontName), family);
  EXPECT_EQ(QString::fromStdString(rich->Data().Style.TextStyles[1].FontName), family) << "the heading too";
}

// The page's name follows its file's base name when it is saved.
TEST_F(PageWindowStudio, SavingNamesThePageAfterItsFile) {
  OpenSample();
  TVPage* contact = Page("Shop", "contact");
  TPageForm* w = OpenFromExplorer(contact);
  ASSERT_NE(w, nullptr);
  contact->SetName("contact.qxpa");
  ASSERT_EQ(contact->GetName(), "contact.qxpa");
  w->SetPageModified(true);
  form->Commands().UpdateActionStates();
  form->ExecuteCommand("actFileSavePage1");
  QApplication::processEvents();
  EXPECT_EQ(contact->GetName(), "contact");
  EXPECT_FALSE(w->NeedsSave());
  EXPECT_FALSE(ReadFile("Shop/contact.qxpa").empty());
}

}  // namespace
}  // namespace qx::test
