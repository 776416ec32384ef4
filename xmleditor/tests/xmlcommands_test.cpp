// The parser commands of the document window: well-formedness check, tree
// view, pretty format and normalise.

#include <gtest/gtest.h>
#include <QFontMetrics>
#include <QTest>
#include <ostream>

#include "foundation/testing/testutil.h"
#include "foundation/widestrings.h"
#include "xmleditor/childeditform.h"
#include "xmleditor/domtree.h"
#include "xmleditor/texteditview.h"
#include "xmleditor/textstore.h"

namespace qx {
namespace {

using test::Recorder;

// The window stands alone, with no main form and no file: SetText feeds the document and the
// commands are called directly. Caret lines count from 1 and columns from 0.
class XmlCommands : public ::testing::Test {
protected:
  void SetUp() override { Recorder().Calls.clear(); }
  void SetText(const char* text) { window_.Document().SetText(Utf8ToWide(text)); }
  std::string Text() const { return QString::fromStdU16String(window_.TextView()->Store()->ToString()).toStdString(); }
  std::string Message() const { return window_.MessageBar()->Text().toStdString(); }
  int Beeps() const {
    int n = 0;
    for (const auto& call : Recorder().Calls) n += call.kind == "beep" ? 1 : 0;
    return n;
  }
  TChildEditForm window_{nullptr};
};

struct CheckCase {
  const char* name;
  const char* text;
  int kind;
  const char* message;
  int line, column;  // the caret after the check
};
void PrintTo(const CheckCase& c, std::ostream* os) {
  *os << c.name;
}

// WithParamInterface adds only the parameter, since XmlCommands already derives from Test;
// TestWithParam would bring in a second Test base.
class WellFormedCheck : public XmlCommands, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(WellFormedCheck, ReportsInTheBarAndPutsTheCaretAtTheError) {
  const CheckCase& c = GetParam();
  SetText(c.text);
  // This is also the place the well-formed case expects afterwards, so success must not move the
  // caret.
  window_.TextView()->SetCaretPosition(1, 0);
  window_.CheckWellFormed();
  EXPECT_EQ(window_.MessageBar()->Kind(), c.kind);
  EXPECT_EQ(Message(), c.message);
  EXPECT_FALSE(window_.MessageBar()->isHidden());
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(window_.CaretLine(), c.line);
  EXPECT_EQ(window_.CaretColumn(), c.column);
}

// Positions lie just behind the markup that shows the error: <a/><b/> is reported at 8, after all
// its eight characters, and the second line <b></a> at 7, after the end tag that has no partner.
const CheckCase kCheckCases[] = {
    {"WellFormed", "<?xml version=\"1.0\"?>\n<a x=\"1\">t<b/></a>", mkWellformed, "Document is well formed.", 1, 0},
    {"Empty", "", mkError, "Empty document. Line 1, Position 0.", 1, 0},
    {"TwoRootsNoWrapping", "<a/><b/>", mkError, "Document can not have more than one root. Line 1, Position 8.", 1, 8},
    {"EndTagWithoutStart", "<a>\n<b></a>", mkError, "Closed element does not have an opened pair. Line 2, Position 7.",
     2, 7},
};

INSTANTIATE_TEST_SUITE_P(Table, WellFormedCheck, ::testing::ValuesIn(kCheckCases),
                         [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

// Every row as "indent name = value (kind)", depth first.
void CollectRows(const QAbstractItemModel& model, const QModelIndex& parent, int depth,
                 std::vector<std::string>& rows) {
  // Asking the model for a row count makes the rows of that level if they are missing, so this
  // walk fills in the whole tree.
  for (int i = 0; i < model.rowCount(parent); ++i) {
    const QModelIndex name = model.index(i, 0, parent), value = model.index(i, 1, parent);
    rows.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') + name.data().toString().toStdString() +
                   " = " + value.data().toString().toStdString() + " (" + std::to_string(TDomTreeList::RowKind(name)) +
                   ")");
    // Children hang on the index in column 0, so name and not value is the parent.
    CollectRows(model, name, depth + 1, rows);
  }
}
std::vector<std::string> Rows(const TDomTreeList* tree) {
  std::vector<std::string> rows;
  if (tree->model()) CollectRows(*tree->model(), {}, 0, rows);
  return rows;
}

TEST_F(XmlCommands, TreeViewListsTheDocumentExpanded) {
  SetText(
      "<?xml version=\"1.0\"?>\n<?style sheet?>\n<!--note-->\n<r id=\"7\" t='x'>\n  hi\n  <e/>"
      "<![CDATA[<raw>]]>\n</r>");
  window_.SwitchView(1);
  EXPECT_EQ(window_.CurrentView(), 1);
  EXPECT_TRUE(window_.ShowsTreeView());
  // The XML declaration has no row, and neither has the line break before </r>, as text of white
  // space alone is left out. The text around hi keeps its breaks and blanks.
  const std::vector<std::string> expected = {
      "DOM =  (-1000)",
      "  style = sheet (-1004)",
      "  #comment = note (-1005)",
      "  r =  (-1001)",
      "    id = 7 (-1003)",
      "    t = x (-1003)",
      "    #text = \n  hi\n   (-1002)",
      "    e =  (-1001)",
      "    #cdata-section = <raw> (-1006)",
  };
  EXPECT_EQ(Rows(window_.DomTreeList()), expected);
  const QAbstractItemModel* model = window_.DomTreeList()->model();
  const QModelIndex dom = model->index(0, 0), root = model->index(2, 0, dom);
  EXPECT_TRUE(window_.DomTreeList()->isExpanded(dom));
  EXPECT_TRUE(window_.DomTreeList()->isExpanded(root));

  // The tree is not made again while it shows; the text view drops it.
  SetText("<broken");
  // This text would raise an error if it were parsed, so the clear bar shows that asking for the
  // current view again starts no parse.
  window_.SwitchView(1);
  EXPECT_EQ(window_.MessageBar()->Kind(), mkClear);
  EXPECT_EQ(window_.DomTreeList()->TopLevelCount(), 1);
  window_.SwitchView(0);
  EXPECT_TRUE(window_.ShowsTextView());
  EXPECT_EQ(window_.DomTreeList()->TopLevelCount(), 0);
}

// A large text: the rows of a level are made only when it is opened, and the
// parse runs on its own thread, cancelled by the text view.
TEST_F(XmlCommands, LargeTreeParsesAsideAndMakesRowsOnDemand) {
  // Both limits are static and so shared by all windows; they are saved here and put back at the
  // end. Zero sends the text to the parse thread and keeps the tree from being opened in full.
  const std::size_t limit = TChildEditForm::AsyncParseLimit, expandLimit = TDomTreeList::ExpandAllLimit;
  TChildEditForm::AsyncParseLimit = 0;
  TDomTreeList::ExpandAllLimit = 0;
  std::string text = "<r>";
  for (int i = 0; i < 2000; ++i) text += "<e n=\"" + std::to_string(i) + "\"><f>t</f></e>";
  text += "</r>";
  SetText(text.c_str());
  std::vector<std::string> progress;
  window_.OnParseProgress = [&](const std::string& t) { progress.push_back(t); };
  window_.SwitchView(1);
  // SwitchView returns with the parse under way; the wait below runs the event loop, which lets
  // the result reach the window.
  EXPECT_TRUE(window_.Parsing());
  EXPECT_TRUE(window_.IsReadOnly()) << "the text keeps still while its tree is made";
  EXPECT_TRUE(QTest::qWaitFor([&] { return !window_.Parsing(); }, 60000));
  ASSERT_TRUE(window_.ShowsTreeView());
  EXPECT_FALSE(window_.IsReadOnly());
  ASSERT_FALSE(progress.empty());
  EXPECT_NE(progress.front().find("Parsing"), std::string::npos) << progress.front();
  EXPECT_EQ(progress.back(), "");
  const TDomTreeModel* model = window_.DomTreeList()->Model();
  // "DOM" and the root, opened; the root's rows come when they are asked for.
  const QModelIndex root = model->index(0, 0, model->index(0, 0));
  EXPECT_TRUE(window_.DomTreeList()->isExpanded(root));
  // Rows are counted as they are made: DOM and the root give 2, the row count of the root adds its
  // 2000 elements, and that of one element adds its attribute and its child, which makes 2004.
  EXPECT_EQ(model->RowsMade(), 2u);
  EXPECT_EQ(model->rowCount(root), 2000);
  EXPECT_EQ(model->RowsMade(), 2002u);
  const QModelIndex e = model->index(5, 0, root);
  EXPECT_TRUE(model->hasChildren(e));
  EXPECT_EQ(model->rowCount(e), 2);  // the attribute and <f>
  EXPECT_EQ(model->index(0, 1, e).data().toString(), "5");
  EXPECT_EQ(model->RowsMade(), 2004u);

  // Cancelled: the text stays, with nothing in the bar.
  window_.SwitchView(0);
  // The call before dropped the finished tree, so this one starts a new parse, and the next
  // cancels it before its result can show.
  window_.SwitchView(1);
  window_.SwitchView(0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !window_.Parsing(); }, 60000));
  EXPECT_TRUE(window_.ShowsTextView());
  EXPECT_EQ(window_.MessageBar()->Kind(), mkClear);
  EXPECT_EQ(window_.DomTreeList()->TopLevelCount(), 0);

  // An error found aside goes to the bar and the caret, as at once.
  SetText("<a>\n  <b>\n</a>");
  window_.SwitchView(1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !window_.Parsing(); }, 60000));
  EXPECT_EQ(window_.CurrentView(), 0);
  EXPECT_EQ(window_.MessageBar()->Kind(), mkError);
  EXPECT_EQ(window_.CaretLine(), 3);
  TChildEditForm::AsyncParseLimit = limit;
  TDomTreeList::ExpandAllLimit = expandLimit;
}

TEST_F(XmlCommands, TreeViewOfMalformedTextStaysOnTheText) {
  SetText("<a>\n  <b>\n</a>");
  // No wait is needed here: with the usual limit so short a text is parsed within the call.
  window_.SwitchView(1);
  EXPECT_EQ(window_.CurrentView(), 0);
  EXPECT_EQ(window_.MessageBar()->Kind(), mkError);
  EXPECT_NE(Message().find("Line 3, Position"), std::string::npos) << Message();
  EXPECT_EQ(window_.CaretLine(), 3);
  EXPECT_EQ(window_.DomTreeList()->TopLevelCount(), 0);
}

TEST_F(XmlCommands, LongValuesAreCutForDrawingOnly) {
  const QString value(101, 'v');
  const QFontMetrics metrics(window_.DomTreeList()->font());
  const int i = metrics.horizontalAdvance('i');
  // Only values of more than 100 characters are cut: 101 of them shrink to 11, while 100 come back
  // whole at the same width.
  EXPECT_EQ(TDomTreeList::DisplayValue(value, 10 * i, metrics).size(), 11);
  EXPECT_EQ(TDomTreeList::DisplayValue(value.left(100), 10 * i, metrics), value.left(100));
  SetText(("<a v=\"" + std::string(101, 'v') + "\"/>").c_str());
  window_.SwitchView(1);
  const QAbstractItemModel* model = window_.DomTreeList()->model();
  // From the inside out: DOM, the root element below it, then column 1 of the root's first row,
  // its attribute. The model still holds all 101 characters.
  const QModelIndex attribute = model->index(0, 1, model->index(0, 0, model->index(0, 0)));
  EXPECT_EQ(attribute.data().toString(), value);
}

TEST_F(XmlCommands, PrettyFormatAndNormalizeRewriteTheText) {
  const char* source =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- c --><r a=\"1\"><?pi data?><x>\tt  </x>"
      "<![CDATA[cd]]><y><z/></y></r>";
  SetText(source);
  window_.SetTabWidth(2);
  // With false, text inside an element keeps its blanks: the tab in x becomes two blanks, the tab
  // width, and the two behind t stay. With true the same text is trimmed to t.
  window_.PrettyFormat(false);
  EXPECT_EQ(Text(),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "<!-- c -->\n"
            "<r a=\"1\">\n"
            "  <?pi data?>\n"
            "  <x>  t  </x>\n"
            "  <![CDATA[cd]]>\n"
            "  <y>\n"
            "    <z/>\n"
            "  </y>\n"
            "</r>");
  EXPECT_TRUE(window_.IsModified());
  SetText(source);
  window_.PrettyFormat(true);
  EXPECT_EQ(Text(),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "<!-- c -->\n"
            "<r a=\"1\">\n"
            "  <?pi data?>\n"
            "  <x>t</x>\n"
            "  <![CDATA[cd]]>\n"
            "  <y>\n"
            "    <z/>\n"
            "  </y>\n"
            "</r>");
  EXPECT_EQ(window_.MessageBar()->Kind(), mkClear);
}

TEST_F(XmlCommands, PrettyFormatKeepsNoBreakSpacesAndUndoesInOneStep) {
  // A no-break space is content and not white space to be tidied, so it comes through unchanged.
  SetText("<r><x>a\u00A0b</x><y/></r>");
  window_.SetTabWidth(2);
  window_.PrettyFormat(false);
  EXPECT_EQ(Text(), "<r>\n  <x>a\u00A0b</x>\n  <y/>\n</r>");
  // One Undo takes back the whole rewrite, and the text counts as unmodified again because SetText
  // had left it so.
  window_.Undo();
  EXPECT_EQ(Text(), "<r><x>a\u00A0b</x><y/></r>");
  EXPECT_FALSE(window_.IsModified());
}

TEST_F(XmlCommands, PrettyFormatOfMalformedTextChangesNothing) {
  SetText("<a>\n<b></a>");
  // A failed parse leaves the text as it was, and the caret goes to the same position that the
  // well-formedness check reports for this text.
  window_.PrettyFormat(false);
  EXPECT_EQ(Text(), "<a>\n<b></a>");
  EXPECT_EQ(window_.MessageBar()->Kind(), mkError);
  EXPECT_EQ(window_.CaretLine(), 2);
  EXPECT_EQ(window_.CaretColumn(), 7);
}

}  // namespace
}  // namespace qx
