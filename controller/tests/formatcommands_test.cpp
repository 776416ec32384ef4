// The format bar's commands on the fixture page: the property branch on
// selected elements, the rich-text branch on a focused editor in live
// editing, and the anchors and docking of the target element.

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "controller/dockanchors.h"
#include "controller/richtextevents.h"
#include "controller/tests/layoutfixture.h"
#include "elements/richtext.h"
#include "model/objectmodel.h"
#include "pagemodel/multielement.h"
#include "uikit/formatcombos.h"

namespace qx::test {
namespace {

// Runs the format and layout commands of the project handler on a loaded page and reads the result
// back. With elements selected in the designer a command writes their properties, which Value
// returns by path. With the designer off and a rich-text editor focused, which FocusRichText
// arranges, it changes that editor's document, read through FormatOf. SetUp installs a host whose
// two callbacks count the format-bar updates, and TearDown removes it before the fixture they
// point to is gone. DockTest builds on this for anchors and docking.
class FormatTest : public LayoutTest {
protected:
  void SetUp() override {
    LayoutTest::SetUp();
    TRichTextHost h;
    h.BeginFormatControlsUpdate = [this] { ++raised; };
    // raised is the number of updates still open and lowered the number finished: one balanced
    // write takes raised from 0 to 1 and back and adds 1 to lowered.
    h.EndFormatControlsUpdate = [this] { --raised, ++lowered; };
    SetRichTextHost(h);
  }
  void TearDown() override {
    SetRichTextHost({});
    LayoutTest::TearDown();
  }

  std::string Value(const std::string& element, const std::string& path) {
    TProperty* p = Find(page, element)->FindByPath(path);
    return p ? p->GetValue() : std::string("<none>");
  }

  // Live editing with the caret in R1's editor and its first word selected.
  TECustomRichViewEdit* FocusRichText(const QString& word) {
    window->SetDesignerActive(false);
    auto* editor = qobject_cast<TECustomRichViewEdit*>(Control("R1"));
    if (!editor) return nullptr;
    editor->setFocus();
    QApplication::processEvents();
    QTextCursor c = editor->document()->find(word);
    editor->setTextCursor(c);
    // Null when the editor did not become the active one, as on a platform that gives no focus;
    // the caller then skips its test.
    return GetActiveRichTextEditor() == editor ? editor : nullptr;
  }

  static QTextCharFormat FormatOf(TECustomRichViewEdit* editor, const QString& word) {
    QTextCursor c = editor->document()->find(word);
    // One past the start, because charFormat describes the character before the cursor; at the
    // start itself it would be the one preceding the word.
    c.setPosition(c.selectionStart() + 1);
    return c.charFormat();
  }

  int raised = 0, lowered = 0;
};

TEST_F(FormatTest, StyleMarksWriteTheFontOfEverySelectedElement) {
  Select({"Edit1", "T1"});
  struct Case {
    const char* name;
    void (TProjectHandler::*command)(bool);
    bool on;
    const char* part;
    const char* value;
  };
  // The rows build on each other: line-through is set over the underline of the row before, and
  // switching it off gives "None" instead of bringing the underline back.
  const Case cases[] = {
      {"BoldOn", &TProjectHandler::SetBold, true, "font.weight", "Bold"},
      {"BoldOff", &TProjectHandler::SetBold, false, "font.weight", "Normal"},
      {"ItalicOn", &TProjectHandler::SetItalic, true, "font.style", "Italic"},
      {"UnderlineOn", &TProjectHandler::SetUnderline, true, "font.decoration", "Underline"},
      // The one "decoration" part: line-through replaces underline.
      {"LineThroughOn", &TProjectHandler::SetLineThrough, true, "font.decoration", "Line-through"},
      {"LineThroughOff", &TProjectHandler::SetLineThrough, false, "font.decoration", "None"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset per row so that one command must add exactly 1; raised is not reset, as it has to come
    // back to 0 by itself.
    lowered = 0;
    (handler.get()->*c.command)(c.on);
    for (const char* element : {"Edit1", "T1"}) {
      EXPECT_EQ(Value(element, c.part), c.value) << element;
      EXPECT_EQ(Value(element, "font.inherit"), "false") << element;
    }
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(lowered, 1) << "the format counters were raised around the write";
  }
}

TEST_F(FormatTest, TextAlignmentWritesLeftRightOrCenter) {
  Select({"T1"});
  // Both rows that expect "Left" follow another value, so a command that wrote nothing would fail.
  // Code 3 gives "Left" for a property, while the rich-text test below gets justified text from
  // it.
  const std::pair<int, const char*> cases[] = {{1, "Right"}, {2, "Center"}, {0, "Left"}, {1, "Right"}, {3, "Left"}};
  for (const auto& [code, value] : cases) {
    SCOPED_TRACE(code);
    handler->SetTextAlignment(code);
    EXPECT_EQ(Value("T1", "align"), value);
  }
  // The page itself is the target when nothing is selected.
  Select({});
  handler->SetTextAlignment(2);
  EXPECT_EQ(page->FindByPath("align")->GetValue(), "Center");
}

TEST_F(FormatTest, FontNameSizeAndColour) {
  Select({"Edit1"});
  TFontNameCombo names;
  names.clear();
  names.addItems({"Georgia", "Verdana"});
  names.setCurrentIndex(0);
  handler->SetFontFamily(&names);
  EXPECT_EQ(Value("Edit1", "font.family"), "Georgia");
  names.setCurrentIndex(-1);
  names.setEditText("Typed");
  handler->SetFontFamily(&names);
  EXPECT_EQ(Value("Edit1", "font.family"), "Georgia") << "no item chosen";
  // Any other class of sender is no font-name combo.
  QComboBox plain;
  plain.addItem("Arial");
  handler->SetFontFamily(&plain);
  EXPECT_EQ(Value("Edit1", "font.family"), "Georgia");

  QComboBox sizes;
  sizes.setEditable(true);
  // A display text is cut to its leading size number, a size with a unit is kept, and text that is
  // neither becomes "2".
  const std::pair<const char*, const char*> size_cases[] = {{"5  (18 pt)", "5"}, {"14pt", "14pt"}, {"huge", "2"}};
  for (const auto& [text, value] : size_cases) {
    sizes.setEditText(text);
    handler->SetFontSize(&sizes);
    EXPECT_EQ(Value("Edit1", "font.size"), value) << text;
  }
  EXPECT_EQ(handler->PendingFontSize, -1);

  TFormatColorCombo colours;
  colours.setCurrentIndex(10);  // Red
  handler->SetFontColor(&colours);
  EXPECT_EQ(Value("Edit1", "font.color"), "red");
  colours.setCurrentIndex(0);  // Auto: no colour
  handler->SetFontColor(&colours);
  EXPECT_EQ(Value("Edit1", "font.color"), "");
  EXPECT_EQ(handler->PendingTextColor, -1);
}

TEST_F(FormatTest, BackgroundAndBorder) {
  TFormatColorCombo colour;
  colour.setCurrentIndex(12);  // Yellow
  Select({"Edit1"});
  handler->SetElementBackground(&colour);
  EXPECT_EQ(Value("Edit1", "bgcolor"), "yellow");
  colour.setCurrentIndex(0);
  handler->SetElementBackground(&colour);
  EXPECT_EQ(Value("Edit1", "bgcolor"), "") << "the empty colour";

  // No common "bgcolor": each element gets its own.
  colour.setCurrentIndex(13);  // Blue
  // Edit1 keeps its colour in "bgcolor" and Box in "background.color", so the command has to find
  // the right path per element.
  Select({"Edit1", "Box"});
  handler->SetElementBackground(&colour);
  EXPECT_EQ(Value("Edit1", "bgcolor"), "blue");
  EXPECT_EQ(Value("Box", "background.color"), "blue");

  Select({"Box"});
  TFormatColorCombo border;
  border.setCurrentIndex(10);
  // The class of the sender decides: a colour combo writes border.color, a plain combo writes
  // border.width from its text.
  handler->SetElementBorder(&border);
  EXPECT_EQ(Value("Box", "border.color"), "red");
  QComboBox width;
  width.setEditable(true);
  width.setEditText("3");
  handler->SetElementBorder(&width);
  EXPECT_EQ(Value("Box", "border.width"), "3");
  width.setEditText("thick");
  handler->SetElementBorder(&width);
  EXPECT_EQ(Value("Box", "border.width"), "3") << "no number changes nothing";
  // Without a "border" property nothing is written.
  Select({"Edit1"});
  width.setEditText("2");
  handler->SetElementBorder(&width);
  EXPECT_EQ(Value("Edit1", "border.width"), "<none>");
}

TEST_F(FormatTest, NothingOnALockedOrMissingPage) {
  Select({"Edit1"});
  window->SetDesignerActive(false);
  window->hide();
  delete window;
  window = nullptr;
  // Edit1 was selected, yet the calls have no window to work on; the test passes if they simply
  // return.
  handler->SetBold(true);  // no page window at all
  handler->SetTextAlignment(1);
  SUCCEED();
}

TEST_F(FormatTest, RichTextTargetGoesThroughTheEditor) {
  TECustomRichViewEdit* editor = FocusRichText("Hello");
  if (!editor) GTEST_SKIP() << "no focus on this platform";
  handler->SetBold(true);
  EXPECT_EQ(FormatOf(editor, "Hello").fontWeight(), QFont::Bold);
  EXPECT_NE(FormatOf(editor, "world").fontWeight(), QFont::Bold);
  EXPECT_EQ(Value("R1", "font.weight"), "<none>") << "no property written";

  handler->SetTextAlignment(3);
  EXPECT_EQ(editor->document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);

  QComboBox sizes;
  sizes.setEditable(true);
  sizes.setEditText("5");
  handler->SetFontSize(&sizes);
  EXPECT_EQ(sizes.currentText(), "5  (18 pt)") << "the combo shows the display text";
  EXPECT_EQ(FormatOf(editor, "Hello").fontPointSize(), 18);
  EXPECT_EQ(handler->PendingFontSize, -1);

  // While the bar is synchronised from the editor, a combo change does not reach it.
  TFontNameCombo names;
  names.clear();
  names.addItems({"Courier New"});
  names.setCurrentIndex(0);
  const QString family = FormatOf(editor, "Hello").fontFamilies().toStringList().value(0);
  // Set and cleared by hand around one call. The same combo then works at once, which shows that
  // the flag alone held the first call back.
  handler->SyncingFormatBar = true;
  handler->SetFontFamily(&names);
  handler->SyncingFormatBar = false;
  EXPECT_EQ(FormatOf(editor, "Hello").fontFamilies().toStringList().value(0), family);
  handler->SetFontFamily(&names);
  EXPECT_EQ(FormatOf(editor, "Hello").fontFamilies().toStringList().value(0), "Courier New");
}

// --- anchors and docking --------------------------------------------------------------------------

struct DockState {
  // Starts at -1, which is no dock kind, so a test notices if the handler leaves it unset.
  int dock = -1;
  bool offered[5] = {};
  bool anchors[4] = {};
  bool editable = false;
  // Lists the set flags in the fixed order l, t, r, b; left and top alone give "lt". Flags in
  // DockTest uses the same order, so both compare with one expected string.
  std::string Anchors() const {
    std::string s;
    const char* names[4] = {"l", "t", "r", "b"};
    for (int i = 0; i < 4; ++i)
      if (anchors[i]) s += names[i];
    return s;
  }
  std::string Offered() const {
    std::string s;
    const char* names[5] = {"l", "t", "r", "b", "c"};
    for (int i = 0; i < 5; ++i)
      if (offered[i]) s += names[i];
    return s;
  }
};

class DockTest : public FormatTest {
protected:
  DockState State() {
    DockState s;
    s.editable = handler->GetDockAnchorState(s.dock, s.offered, s.anchors);
    return s;
  }
  static std::string Flags(bool l, bool t, bool r, bool b) {
    return std::string(l ? "l" : "") + (t ? "t" : "") + (r ? "r" : "") + (b ? "b" : "");
  }
};

TEST(DockRules, TableWordsAndOptions) {
  // The entries are sets of bits. Compared with the anchors that docking gives further down, none
  // is 3 and "lt", top is 7 and "ltr", left is 11 and "ltb": 4 adds right and 8 adds bottom, and
  // client, 15, has the four sides.
  const int expected[6] = {3, 7, 13, 11, 14, 15};
  for (int dock = 0; dock < 6; ++dock) {
    EXPECT_EQ(DockAnchorTable(dock), expected[dock]) << dock;
    EXPECT_EQ(DockKindOfWord(DockWordOfKind(dock)), dock);
  }
  // A word that is not matched exactly falls back to 0, the kind of "none".
  EXPECT_EQ(DockKindOfWord("Left"), 0) << "the words are lower case";
  bool offered[5];
  DockSidesOffered("none,left,right", offered);
  EXPECT_TRUE(offered[0] && offered[2]);
  EXPECT_FALSE(offered[1] || offered[3] || offered[4]);
  // offered still holds true at 0 and 2 from the call before, so this shows that the function
  // clears the five flags itself.
  DockSidesOffered("", offered);
  for (bool o : offered) EXPECT_FALSE(o);
}

TEST_F(DockTest, AnAnchorSwitchedOffWhileItsTwinIsOffTurnsTheTwinOn) {
  Select({"Box"});
  struct Case {
    bool l, t, r, b;
    const char* result;
  };
  // Opposite sides may not both be off. Without left and right the result has left on, as in the
  // first row, where {false, true, false, false} gives "lt"; without top and bottom it has top on,
  // as in the second.
  const Case cases[] = {{false, true, false, false, "lt"},
                        {true, false, false, false, "lt"},
                        {false, false, true, true, "rb"},
                        {true, true, true, true, "ltrb"}};
  for (const Case& c : cases) {
    // SetAnchors takes the flags by reference and writes the corrected set back, so it gets copies
    // and the row stays intact.
    bool l = c.l, t = c.t, r = c.r, b = c.b;
    EXPECT_TRUE(handler->SetAnchors(l, t, r, b));
    EXPECT_EQ(Flags(l, t, r, b), c.result);
    EXPECT_EQ(State().Anchors(), c.result);
    EXPECT_EQ(Value("Box", "anchors.right"), c.r ? "true" : "false");
  }
  EXPECT_TRUE(State().editable);
  EXPECT_EQ(State().Offered(), "ltrbc");
}

TEST_F(DockTest, DockingSetsTheAnchorsTheDockGives) {
  Select({"Box"});
  struct Case {
    int dock;
    const char* word;
    const char* anchors;
    bool anchorsEditable;
  };
  // Order matters for the last row: coming from the left dock, "none" has to take the bottom
  // anchor off again and let the anchors be edited.
  const Case cases[] = {
      {1, "top", "ltr", false}, {5, "client", "ltrb", false}, {3, "left", "ltb", false}, {0, "none", "lt", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    bool l, t, r, b;
    EXPECT_TRUE(handler->SetDocking(c.dock, l, t, r, b));
    EXPECT_EQ(Flags(l, t, r, b), c.anchors);
    EXPECT_EQ(Value("Box", "dock"), c.word);
    const DockState s = State();
    EXPECT_EQ(s.dock, c.dock);
    EXPECT_EQ(s.Anchors(), c.anchors);
    EXPECT_EQ(s.editable, c.anchorsEditable);
    EXPECT_EQ(Value("Box", "anchors.right"), std::string(c.anchors).find('r') != std::string::npos ? "true" : "false");
  }
  // A docked element keeps the dock's anchors whatever the toggles say.
  bool l = true, t = true, r = true, b = true;
  ASSERT_TRUE(handler->SetDocking(1, l, t, r, b));
  // The dock is still top, so SetAnchors refuses and puts left and right back to true.
  l = false, r = false;
  EXPECT_FALSE(handler->SetAnchors(l, t, r, b));
  EXPECT_EQ(Flags(l, t, r, b), "ltr");
}

TEST_F(DockTest, OneUndoRestoresDockAndAnchors) {
  Select({"Box"});
  // Taken before docking, so the single Undo is checked for the element's position and size as
  // well as its properties.
  const QRect before = Bounds("Box");
  bool l, t, r, b;
  ASSERT_TRUE(handler->SetDocking(2, l, t, r, b));
  EXPECT_EQ(Value("Box", "dock"), "bottom");
  EXPECT_EQ(Value("Box", "anchors.bottom"), "true");
  handler->Undo();
  EXPECT_EQ(Value("Box", "dock"), "none");
  EXPECT_NE(Value("Box", "anchors.bottom"), "true");
  EXPECT_EQ(Bounds("Box"), before);
  handler->Redo();
  EXPECT_EQ(Value("Box", "dock"), "bottom");
}

TEST_F(DockTest, WhatAnElementOffers) {
  // An XSL template can be anchored but offers no dock.
  Select({"X1"});
  DockState s = State();
  EXPECT_TRUE(s.editable);
  EXPECT_EQ(s.Offered(), "");
  bool l, t, r, b;
  EXPECT_FALSE(handler->SetDocking(1, l, t, r, b));
  EXPECT_EQ(Value("X1", "dock"), "none");

  // The dock definition's options decide the sides.
  Select({"Edit1"});
  TProperty* dock = Find(page, "Edit1")->SubProperties().Find("dock");
  ASSERT_NE(dock, nullptr);
  TOMDef* shared = dock->GetDefinition();
  // own and bare are locals that the property points to after SetDefinitionRaw, so the shared
  // definition must be back before they go out of scope. EXPECT rather than ASSERT in between
  // keeps an early return from skipping that.
  TOMDef own(nullptr, "dock");
  own.AddAttribute("options", "left,right");
  dock->SetDefinitionRaw(&own);
  EXPECT_EQ(State().Offered(), "lr");
  TOMDef bare(nullptr, "dock");
  dock->SetDefinitionRaw(&bare);
  EXPECT_EQ(State().Offered(), "") << "no options, no side";
  dock->SetDefinitionRaw(shared);

  // The page has no layout state.
  Select({});
  s = State();
  EXPECT_FALSE(s.editable);
  EXPECT_EQ(s.dock, 0);
  EXPECT_EQ(s.Offered(), "");
}

TEST_F(DockTest, HyperlinkRunsTheHrefEditorOfTheTarget) {
  std::vector<std::string> edited;
  // The hook outlasts this call and its lambda refers to the local edited, so it must be removed
  // again at the end of the test.
  SetElementHrefEditor([&edited](TBaseElement*, TProperty* href) {
    edited.push_back(href->GetName());
    return true;
  });
  Select({"T1"});
  // Forgets the calls made by Select, so what is recorded next comes from the hyperlink command.
  inspector.calls.clear();
  handler->EditElementHyperlink();
  EXPECT_EQ(edited, std::vector<std::string>{"href"});
  EXPECT_FALSE(inspector.calls.empty());
  EXPECT_EQ(inspector.shown, page->Selection());
  // An element without "href" runs nothing.
  Select({"Box"});
  handler->EditElementHyperlink();
  EXPECT_EQ(edited.size(), 1u);
  SetElementHrefEditor({});
}

}  // namespace
}  // namespace qx::test
