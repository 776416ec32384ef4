// The rich-text round trip in the real main window on the sample project: a
// rich-text element placed on Shop\home, double-clicked into live editing,
// typed into, formatted from the format bar, stored when the surface is
// clicked, and the same again after the page is closed and opened.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>

#include "controller/richtextlists.h"
#include "designer/dialogs/listdialogs.h"
#include "elements/richtext.h"
#include "foundation/qtstring.h"
#include "foundation/richdoc/richdocqt.h"
#include "foundation/richdoc/richdocxml.h"
#include "foundation/richdoc/richedit.h"
#include "studio/richtextcommands.h"
#include "studio/tests/richmainfixture.h"

namespace qx::test {
namespace {

// Pictures for people to look at, when asked for: the screen, menus included.
void Shoot(QWidget* w, const char* name) {
  const QByteArray folder = qgetenv("QX_RICH_SHOTS");
  if (folder.isEmpty()) return;
  QApplication::processEvents();
  QScreen* screen = QGuiApplication::primaryScreen();
  const QString file = QString::fromUtf8(folder) + "/" + name;
  if (screen && QGuiApplication::platformName() != "offscreen")
    screen->grabWindow(0).save(file);
  else
    w->grab().save(file);
}

class RichRoundTrip : public RichMainWindowTest {
protected:
  // Presses a command's button on the Format bar.
  void Press(const char* action) {
    QToolBar* bar = form->FindBar("Format");
    ASSERT_NE(bar, nullptr);
    QAction* a = Actions().Action(action);
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->isEnabled()) << action;
    QWidget* button = bar->widgetForAction(a);
    ASSERT_NE(button, nullptr) << action;
    ASSERT_TRUE(button->isVisible()) << action;
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
  }
  TECustomRichViewEdit* Editor() { return qobject_cast<TECustomRichViewEdit*>(Control("Notes")); }
  void Select(const char* from, const char* to = nullptr) {
    TECustomRichViewEdit* e = Editor();
    QTextCursor c(e->document());
    c.setPosition(e->document()->find(QString::fromUtf8(from)).selectionStart());
    c.setPosition(e->document()->find(QString::fromUtf8(to ? to : from)).selectionEnd(), QTextCursor::KeepAnchor);
    e->SetEditCursor(c);
    QApplication::processEvents();
  }
  void Caret(const char* word) {
    TECustomRichViewEdit* e = Editor();
    QTextCursor c = e->document()->find(QString::fromUtf8(word));
    c.setPosition(c.selectionStart() + 1);
    e->SetEditCursor(c);
    QApplication::processEvents();
  }
  int StyleAt(const char* word) {
    QTextCursor c = Editor()->document()->find(QString::fromUtf8(word));
    c.setPosition(c.selectionStart() + 1);
    return RichTextStyleNoOf(c.charFormat());
  }
  // Closes the page window and the project, and opens both again.
  void Reopen() {
    ASSERT_TRUE(window->SavePage());
    delete window;
    window = nullptr;
    ASSERT_TRUE(form->Controller()->CloseProject());
    OpenHome();
  }
};

TEST_F(RichRoundTrip, TypedBoldAndBulletedTextComesBackAfterReopening) {
  OpenHome();
  form->resize(1800, 900);
  QApplication::setActiveWindow(form.get());
  // A rich-text element placed below the content panel.
  home->BeginUndoGroup();
  TBaseElement* notes = home->Children().AddElement("Notes", 21);
  ASSERT_NE(notes, nullptr);
  notes->SetSubValueByPath("rect.left", "20");
  notes->SetSubValueByPath("rect.top", "450");
  notes->SetSubValueByPath("rect.width", "420");
  notes->SetSubValueByPath("rect.height", "130");
  home->EndUndoGroup();
  QApplication::processEvents();
  TECustomRichViewEdit* e = Editor();
  ASSERT_NE(e, nullptr);

  // A double click takes the page into live editing.
  ASSERT_TRUE(window->IsDesignMode());
  QTest::mouseDClick(e, Qt::LeftButton, Qt::NoModifier, QPoint(30, 20));
  QApplication::processEvents();
  EXPECT_FALSE(window->IsDesignMode());
  ASSERT_TRUE(e->AcceptsChanges());
  e->setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(e->hasFocus());
  QTest::keyClicks(e, "Fresh shoes arrive daily");
  QTest::keyClick(e, Qt::Key_Return);
  QTest::keyClicks(e, "Hats and bags");
  QTest::keyClick(e, Qt::Key_Return);
  QTest::keyClicks(e, "Free delivery");
  QApplication::processEvents();

  // Bold on the format bar: one bold style appended, the bar shows it at the caret.
  const std::size_t styles = e->Data().Style.TextStyles.size();
  Select("shoes");
  Press("actFormatBold1");
  ASSERT_EQ(e->Data().Style.TextStyles.size(), styles + 1);
  const int bold = StyleAt("shoes");
  ASSERT_EQ(bold, static_cast<int>(styles));
  EXPECT_TRUE(e->Data().Style.TextStyles[bold].Bold);
  EXPECT_FALSE(e->Data().Style.TextStyles[bold].Standard);
  EXPECT_EQ(StyleAt("Fresh"), 0);
  Caret("arrive");
  EXPECT_FALSE(Actions().Action("actFormatBold1")->isChecked());
  Caret("shoes");
  EXPECT_TRUE(Actions().Action("actFormatBold1")->isChecked());

  // Plain bullets on the two last lines.
  Select("Hats", "delivery");
  Press("actRVPlainBullets");
  EXPECT_TRUE(Actions().Action("actRVPlainBullets")->isChecked());
  EXPECT_NE(e->document()->find("Hats").block().textList(), nullptr);
  EXPECT_EQ(e->document()->find("Fresh").block().textList(), nullptr);

  // A link and a bookmark for the picture; their commands belong to other work.
  Select("arrive");
  form->Controller()->ApplyTextConversion(e, rcMakeLink);
  {
    QTextCursor c = e->document()->find("daily");
    c.setPosition(c.selectionStart());
    c.setPosition(c.position() + 1, QTextCursor::KeepAnchor);
    QTextCharFormat f = c.charFormat();
    RichSetCheckpoint(f, TRichCheckpoint{"offers", "", false});
    c.setCharFormat(f);
  }
  Caret("shoes");
  Shoot(form.get(), "rich-live-editing.png");
  // A recomputation, as a window activation or a reported change makes, leaves the
  // editor's own state on the format bar.
  for (bool full : {true, false}) {
    if (full)
      form->UpdateActionStates(nullptr);
    else
      form->Commands().RefreshCommandStates(false);
    EXPECT_TRUE(Actions().Action("actFormatBold1")->isEnabled()) << full;
    EXPECT_TRUE(Actions().Action("actFormatBold1")->isChecked()) << full;
    EXPECT_TRUE(Actions().Control("FontName")->isEnabled()) << full;
    EXPECT_EQ(qobject_cast<QComboBox*>(Actions().Control("FontName"))->currentText(), "Verdana") << full;
    EXPECT_TRUE(Actions().Action("actRVPlainBullets")->isEnabled()) << full;
    EXPECT_FALSE(Actions().Action("actRVPlainBullets")->isChecked()) << full;
    EXPECT_TRUE(Actions().Action("actFormatAlgnLeft1")->isChecked()) << full;
  }
  // The context menu, as the right mouse button opens it.
  const QPoint inside = e->cursorRect().center();
  QTest::mouseClick(e->viewport(), Qt::RightButton, Qt::NoModifier, inside);
  QMenu* menu = RichTextPopupMenu(form.get());
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000));
  Shoot(form.get(), "rich-context-menu.png");
  // The menu leaves the editor as it was: still editing, the format bar on.
  EXPECT_TRUE(Actions().Action("actFormatBold1")->isEnabled());
  EXPECT_TRUE(Actions().Action("actFormatBold1")->isChecked());
  EXPECT_TRUE(Actions().Control("FontName")->isEnabled());
  EXPECT_EQ(qobject_cast<QComboBox*>(Actions().Control("FontName"))->currentText(), "Verdana");
  EXPECT_FALSE(window->IsDesignMode());
  EXPECT_TRUE(e->hasFocus() || QApplication::focusWidget() == e);
  // Nor is the text stored yet: that waits until the editor is left.
  EXPECT_EQ(notes->FindByPath("xmlvalue")->GetValue(), "");
  menu->close();
  QApplication::processEvents();

  // A click on the surface stores the text without its wrapper.
  QTest::mouseClick(window->Page(), Qt::LeftButton, Qt::NoModifier, QPoint(700, 620));
  QApplication::processEvents();
  const std::string stored = notes->FindByPath("xmlvalue")->GetValue();
  EXPECT_EQ(stored.rfind("<richdata", 0), 0u) << stored;
  EXPECT_EQ(stored.find("CDATA"), std::string::npos);
  EXPECT_NE(stored.find("shoes"), std::string::npos);

  Reopen();
  e = Editor();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->toPlainText(), "Fresh shoes arrive daily\nHats and bags\nFree delivery");
  const int back = StyleAt("shoes");
  ASSERT_GE(back, 0);
  EXPECT_TRUE(e->Data().Style.TextStyles.at(back).Bold);
  EXPECT_FALSE(e->Data().Style.TextStyles.at(StyleAt("Fresh")).Bold);
  EXPECT_TRUE(e->Data().Style.TextStyles.at(StyleAt("arrive")).Jump);
  // The two lines are a bulleted list at level 0.
  for (const char* word : {"Hats", "Free"}) {
    TRichMarker m;
    ASSERT_TRUE(RichBlockMarker(e->document()->find(word).block(), m)) << word;
    EXPECT_EQ(m.Level, 0);
    const TRichListLevel* level = e->Data().Style.ListLevel(m.ListNo, 0);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->ListType, ltBullet);
    EXPECT_EQ(level->FormatString, kRichBulletDisc);
  }
  EXPECT_EQ(e->document()->find("Hats").block().textList(), e->document()->find("Free").block().textList());
  EXPECT_EQ(e->document()->find("Fresh").block().textList(), nullptr);
}

// A three-level bulleted list and a numbered list starting at 3, made with the
// list commands, for the picture and for the stored form.
TEST_F(RichRoundTrip, NestedAndNumberedListsComeBackWithTheirLevelsAndNumbers) {
  OpenHome();
  form->resize(1800, 900);
  QApplication::setActiveWindow(form.get());
  TECustomRichViewEdit* e = qobject_cast<TECustomRichViewEdit*>(Control("Welcome"));
  ASSERT_NE(e, nullptr);
  e->setObjectName("WelcomeEditor");
  TBaseElement* welcome = Find(home, "Welcome");
  welcome->SetSubValueByPath("rect.height", "190");
  window->SetDesignerActive(false);
  // Fresh text in place of the sample's.
  TRichData d = e->Data();
  d.Document.Clear();
  for (const char* line : {"Shoes", "Boots", "Sandals", "Bags", "Order", "Pay", "Wait"}) {
    auto t = std::make_unique<TRichTextItem>(line, 0);
    t->Start = rsParagraph;
    d.Document.Add(std::move(t));
  }
  e->LoadData(d);
  e->setFocus();
  TProjectHandler* c = form->Controller();
  auto caret = [&](const char* word) {
    QTextCursor cur = e->document()->find(word);
    cur.setPosition(cur.selectionStart() + 1);
    e->SetEditCursor(cur);
  };
  auto select = [&](const char* from, const char* to) {
    QTextCursor cur(e->document());
    cur.setPosition(e->document()->find(from).selectionStart());
    cur.setPosition(e->document()->find(to).selectionEnd(), QTextCursor::KeepAnchor);
    e->SetEditCursor(cur);
  };
  bool plain = false, numbering = false;
  select("Shoes", "Bags");
  c->SetPlainBullets(e, plain, numbering, true);
  caret("Boots");
  c->ChangeListIndent(e, true);
  caret("Sandals");
  c->ChangeListIndent(e, true);
  c->ChangeListIndent(e, true);
  select("Order", "Wait");
  ListDialogRunner() = [](TRV_NewListItemForm& f) {
    f.SetActivePage(1);
    f.SetNumberKind(2);
    f.SetStartFrom(3);
    return true;
  };
  EXPECT_TRUE(c->BulletsAndNumbering(e, plain, numbering, false));
  ListDialogRunner() = [](TRV_NewListItemForm& f) { return f.Execute(); };
  EXPECT_TRUE(numbering);
  caret("Bags");
  QApplication::processEvents();
  Shoot(form.get(), "rich-lists.png");

  // Stored, and read again into a fresh editor.
  const std::string stored = e->GetXmlValue();
  TERichViewEdit other;
  other.SetXmlValue(stored);
  ASSERT_FALSE(other.XmlLoadFailed());
  struct Shown {
    int level;
    std::string bullet;  // or the number type
    int start;
    bool operator==(const Shown&) const = default;
  };
  auto shown = [](TECustomRichViewEdit& editor, const char* word) {
    TRichMarker m;
    EXPECT_TRUE(RichBlockMarker(editor.document()->find(word).block(), m)) << word;
    const TRichListLevel* l = editor.Data().Style.ListLevel(m.ListNo, m.Level);
    if (!l) return Shown{-1, "", 0};
    return Shown{m.Level, l->Numbered() ? std::to_string(l->ListType) : l->FormatString, l->StartFrom};
  };
  const struct {
    const char* word;
    Shown expected;
  } cases[] = {
      {"Shoes", {0, kRichBulletDisc, 1}},           {"Boots", {1, kRichBulletCircle, 1}},
      {"Sandals", {2, kRichBulletSquare, 1}},       {"Bags", {0, kRichBulletDisc, 1}},
      {"Order", {0, std::to_string(ltDecimal), 3}}, {"Wait", {0, std::to_string(ltDecimal), 3}},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(shown(*e, k.word), k.expected) << k.word;
    EXPECT_EQ(shown(other, k.word), k.expected) << k.word;
  }
  // "Bags" counts on after the deeper levels; "Wait" is the third number.
  QTextBlock wait = other.document()->find("Wait").block();
  EXPECT_EQ(wait.textList()->itemNumber(wait), 2);
  EXPECT_EQ(other.document()->find("Bags").block().textList(), other.document()->find("Shoes").block().textList());
}

}  // namespace
}  // namespace qx::test
