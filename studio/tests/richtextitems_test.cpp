// The rich-text link commands end to end in the real main window on the
// sample project: a word of Shop\home's "Welcome" linked to the catalogue
// page through "Hyperlink..." (the link editor answered by the test), stored
// in "xmlvalue", shown again after reopening and removed by "Clear Link".
#include <gtest/gtest.h>

#include <QAction>
#include <QTextCursor>

#include "elements/richtext.h"
#include "foundation/richdoc/richdocqt.h"
#include "inspector/valuedialogs.h"
#include "studio/richtextcommands.h"
#include "studio/tests/richmainfixture.h"

namespace qx::test {
namespace {

// The link editor as the user fills it in: the page picked in its tree.
class PickingLinkEditor : public TLinkValueDialog {
public:
  // The setters keep what the command passes in and the getters hand it back. Only Execute changes
  // anything, namely the value, so whatever else the link ends up with came from the command
  // itself.
  void SetCaption(const std::string& c) override { caption = c; }
  void SetProject(TProject* p) override { project = p; }
  void SetElement(TOMNode* e) override { element = e; }
  void SetValue(const std::string& t) override { value = t; }
  void SetSite(const std::string& t) override { site = t; }
  void SetTarget(const std::string& t) override { target = t; }
  void SetAccessKey(const std::string& t) override { key = t; }
  void SetCssClass(const std::string& t) override { cls = t; }
  void SetRestrictions(TProperty*, TProperty*, TProperty*, TProperty*, TProperty*) override {}
  bool Execute() override {
    ++runs;
    value = "catalog.qxpa";
    return true;
  }
  std::string GetValue() const override { return value; }
  std::string GetSite() const override { return site; }
  std::string GetTarget() const override { return target; }
  std::string GetCssClass() const override { return cls; }
  std::string GetAccessKey() const override { return key; }

  // Static because the registered function makes a new editor for each request, and the test looks
  // at these afterwards without holding that object. They outlast a test, so the run counter has
  // to be set to 0 before use.
  static inline int runs = 0;
  static inline TProject* project = nullptr;
  static inline TOMNode* element = nullptr;
  std::string caption, value, site, target, key, cls;
};

class RichLinkRoad : public RichMainWindowTest {
protected:
  void TearDown() override {
    // The registration is global and would otherwise still answer link requests in later tests.
    RegisterValueDialog<TValueDialogKind::VisualURLEditor>(nullptr);
    RichMainWindowTest::TearDown();
  }
  TECustomRichViewEdit* Welcome() { return qobject_cast<TECustomRichViewEdit*>(Control("Welcome")); }
  void SelectWord(const char* word) {
    TECustomRichViewEdit* e = Welcome();
    e->setFocus();
    // The search returns a cursor with the word selected, so setting it as the edit cursor selects
    // the word.
    e->SetEditCursor(e->document()->find(QString::fromUtf8(word)));
    QApplication::processEvents();
  }
  QTextCharFormat FormatOf(const char* word) {
    QTextCursor c = Welcome()->document()->find(QString::fromUtf8(word));
    // A cursor reports the format of the character before it. One step into the word that is the
    // word's first letter; at its start it could be the text in front.
    c.setPosition(c.selectionStart() + 1);
    return c.charFormat();
  }
  void Run(const char* action) {
    QAction* a = Actions().Action(action);
    ASSERT_NE(a, nullptr);
    // Brings the actions up to date with the selection just made, so the enabled check speaks of
    // the current word.
    form->UpdateActionStates(nullptr);
    ASSERT_TRUE(a->isEnabled()) << action;
    Actions().Execute(a);
    QApplication::processEvents();
  }
  std::string Stored() { return Find(home, "Welcome")->FindByPath("xmlvalue")->GetValue(); }
};

TEST_F(RichLinkRoad, HyperlinkStoredReopenedAndCleared) {
  RegisterValueDialog<TValueDialogKind::VisualURLEditor>([] { return std::make_unique<PickingLinkEditor>(); });
  PickingLinkEditor::runs = 0;
  OpenHome();
  form->resize(1400, 900);
  // Qt gives keyboard focus only inside the active window, and SelectWord relies on focus.
  QApplication::setActiveWindow(form.get());
  window->SetDesignerActive(false);
  ASSERT_NE(Welcome(), nullptr);
  SelectWord("week");
  Run("actEditHyperlink");
  ASSERT_EQ(PickingLinkEditor::runs, 1);
  EXPECT_EQ(PickingLinkEditor::element, Find(home, "Welcome"));
  const QTextCharFormat linked = FormatOf("week");
  EXPECT_TRUE(linked.isAnchor());
  // The picked page fills the first of five fields, and the other four are empty.
  EXPECT_EQ(RichTagOf(linked), "<catalog.qxpa><><><><>");
  EXPECT_TRUE(Welcome()->Data().Style.TextStyle(RichTextStyleNoOf(linked)).Jump);
  EXPECT_FALSE(FormatOf("Every").isAnchor());
  // Inside the XML the tag's brackets are escaped, so "<catalog.qxpa>" is looked for as
  // "&lt;catalog.qxpa&gt;".
  EXPECT_NE(Stored().find("&lt;catalog.qxpa&gt;&lt;&gt;&lt;&gt;&lt;&gt;&lt;&gt;"), std::string::npos) << Stored();

  // Closed and opened again, the word is still the link.
  ASSERT_TRUE(window->SavePage());
  delete window;
  // The fixture's TearDown deletes this pointer too. Cleared here, it does no harm if a check
  // fails before OpenHome sets a new window.
  window = nullptr;
  ASSERT_TRUE(form->Controller()->CloseProject());
  OpenHome();
  window->SetDesignerActive(false);
  ASSERT_TRUE(FormatOf("week").isAnchor());
  EXPECT_EQ(RichTagOf(FormatOf("week")), "<catalog.qxpa><><><><>");

  SelectWord("week");
  Run("actRVClearLink");
  EXPECT_FALSE(FormatOf("week").isAnchor());
  // Clearing must remove the tag as well as the link format, or the target would stay behind in
  // the text.
  EXPECT_EQ(RichTagOf(FormatOf("week")), "");
  EXPECT_EQ(Stored().find("catalog.qxpa&gt;"), std::string::npos) << Stored();
}

}  // namespace
}  // namespace qx::test
