#include "foundation/gui/winutils.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QFrame>
#include <QLineEdit>
#include <QScreen>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>

namespace qx {
namespace {

TEST(FindTextPos, Table) {
  struct Case {
    const char *find, *text;
    bool matchCase, wholeWord, forward;
    int expected;
  };
  const Case cases[] = {
      {"", "abc", false, false, true, 0},
      {"abc", "", false, false, true, 0},
      {"ABC", "abc", false, false, true, 1},
      {"ABC", "abc", true, false, true, 0},
      {"abcd", "abc", false, false, true, 0},
      {"lo", "hello lo", false, false, true, 4},
      {"lo", "hello lo", false, true, true, 7},
      {"word", "word and more", false, true, true, 1},
      {"more", "word and\tmore", false, true, true, 10},
      {"and", "sandy and", false, true, true, 7},
      {"x", "xyz", false, true, true, 0},
      {"lo", "hello lo", false, false, false, 7},
      {"lo", "lo hello", false, false, false, 7},
      {"lo", "lo hello", false, true, false, 1},
      {"LO", "lo hello", true, true, false, 0},
      {"ab", "ab abc", false, true, false, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindTextPos(c.find, c.text, c.matchCase, c.wholeWord, c.forward), c.expected)
        << c.find << " in " << c.text << " case " << c.matchCase << " word " << c.wholeWord << " fwd " << c.forward;
}

TEST(Captions, AmpersandsShownAsWritten) {
  const struct {
    const char* caption;
    const char* single;
    const char* literal;
  } cases[] = {
      {"Align & Size", "Align && Size", "Align && Size"},
      {"Dock & Anchors", "Dock && Anchors", "Dock && Anchors"},
      {"Save && Close", "Save && Close", "Save &&&& Close"},
      {"Plain", "Plain", "Plain"},
      {"", "", ""},
      {"A&B", "A&&B", "A&&B"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShowSingleAmpersand(c.caption), QString(c.single)) << c.caption;
    EXPECT_EQ(LiteralMenuText(c.caption), QString(c.literal)) << c.caption;
  }
}

TEST(ProgramColours, HoverAndCaptionColours) {
  EXPECT_EQ(GetButtonHoverColor(), clBtnFace);
  SetButtonHoverColor(0x00FF00);
  EXPECT_EQ(GetButtonHoverColor(1, 2, 3, 4), 0x00FF00);
  SetButtonHoverColor(clBtnFace);

  EXPECT_FALSE(ReadGradientCaptionsSetting());
  UpdateCaptionColors();
  EXPECT_EQ(ActiveCaptionColor(), clActiveCaption);
  EXPECT_EQ(InactiveCaptionColor(), clInactiveCaption);

  EXPECT_EQ(ColorToQColor(0x0000FF), QColor(255, 0, 0));
  EXPECT_FALSE(ColorToQColor(clNone).isValid());
  EXPECT_EQ(ColorToQColor(clBtnFace), QGuiApplication::palette().color(QPalette::Button));
  InstallPaletteSystemColors();
  const QColor face = QGuiApplication::palette().color(QPalette::Button);
  EXPECT_EQ(ColorToRGB(clBtnFace), (face.blue() << 16) | (face.green() << 8) | face.red());
  SetSystemColorResolver(nullptr);
}

TEST(Controls, ContainmentAndOwnership) {
  QWidget form;
  auto* panel = new QWidget(&form);
  auto* edit = new QLineEdit(panel);
  QWidget other;
  EXPECT_TRUE(ContainsControl(&form, &form));
  EXPECT_TRUE(ContainsControl(&form, edit));
  EXPECT_FALSE(ContainsControl(panel, &form));
  EXPECT_FALSE(ContainsControl(&other, edit));
  EXPECT_FALSE(ContainsControlDeep(&form, &form));
  EXPECT_TRUE(ContainsControlDeep(&form, edit));
  EXPECT_TRUE(IsChildOf(&form, edit));
  EXPECT_FALSE(IsChildOf(edit, edit));
  EXPECT_TRUE(OwnsComponent(&form, edit));
  EXPECT_FALSE(OwnsComponent(edit, &form));
  EXPECT_FALSE(ContainsControl(nullptr, edit));

  EXPECT_TRUE(IsLiveForm(&form));
  EXPECT_FALSE(IsLiveForm(panel));
  EXPECT_FALSE(IsFormShowing(&form));
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.activateWindow();
  edit->setFocus();
  EXPECT_TRUE(IsFormShowing(&form));
  EXPECT_TRUE(FormHasFocus(&form));
  EXPECT_TRUE(HasFocusWithin(panel));
  EXPECT_FALSE(HasFocusWithin(&other));

  auto* closing = new QWidget;
  EXPECT_TRUE(IsLiveForm(closing));
  delete closing;
  EXPECT_FALSE(IsLiveForm(closing));
}

TEST(Controls, ActionsFramesAndNodeChains) {
  QAction action;
  EXPECT_TRUE(IsActionEnabledAndVisible(&action));
  action.setVisible(false);
  EXPECT_FALSE(IsActionEnabledAndVisible(&action));
  EXPECT_FALSE(IsActionEnabledAndVisible(nullptr));

  QFrame frame;
  SetClientEdge(&frame, true);
  EXPECT_EQ(frame.frameShadow(), QFrame::Sunken);
  SetClientEdge(&frame, false);
  EXPECT_EQ(frame.frameShape(), QFrame::NoFrame);

  struct Node {
    Node* next = nullptr;
  };
  Node a, b, c, d;
  a.next = &b;
  b.next = &c;
  auto next = [](const Node* n) { return n->next; };
  EXPECT_TRUE(IsInNodeChain(&c, &a, next));
  EXPECT_FALSE(IsInNodeChain(&a, &a, next));
  EXPECT_FALSE(IsInNodeChain(&d, &a, next));
  EXPECT_FALSE(IsInNodeChain(&a, &b, next));
}

TEST(Windows, KeepRectOnScreenMovesWithoutResizing) {
  const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
  struct Case {
    QRect rect;
  };
  const QRect cases[] = {QRect(avail.left() - 50, avail.top() + 10, 100, 80),
                         QRect(avail.right() - 10, avail.bottom() - 10, 100, 80),
                         QRect(avail.left() + 5, avail.top() + 5, 100, 80)};
  for (QRect r : cases) {
    const QSize size = r.size();
    QRect work;
    KeepRectOnScreen(r, work);
    EXPECT_EQ(work, avail);
    EXPECT_EQ(r.size(), size);
    EXPECT_TRUE(avail.contains(r)) << r.x() << "," << r.y();
  }
  EXPECT_EQ(GetTaskbarEdge(), 0);
  EXPECT_FALSE(SetTaskbarBehind(true));
}

TEST(Windows, CaptionAndTopMost) {
  QWidget form;
  HideCaption(&form);
  EXPECT_FALSE(form.windowFlags() & Qt::WindowTitleHint);
  ShowCaption(&form);
  EXPECT_TRUE(form.windowFlags() & Qt::WindowTitleHint);
  form.setGeometry(20, 30, 200, 100);
  SetWindowTopMost(&form, true);
  EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(form.geometry().size(), QSize(200, 100));
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(GetNormalBounds(&form).size(), QSize(200, 100));
}

TEST(Windows, SendShortCutToFocusTypesIntoTheFocusedEdit) {
  QWidget form;
  auto* edit = new QLineEdit(&form);
  new QVBoxLayout(&form);
  form.layout()->addWidget(edit);
  edit->setText("abc");
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QApplication::setActiveWindow(&form);
  edit->setFocus();
  int changes = 0;
  QObject::connect(edit, &QLineEdit::textChanged, [&] { ++changes; });
  SendShortCutToFocus(QKeySequence(Qt::CTRL | Qt::Key_A));
  SendShortCutToFocus(QKeySequence(Qt::Key_Delete));
  EXPECT_EQ(edit->text(), "");
  EXPECT_EQ(changes, 1);
  SendShortCutToFocus(QKeySequence());
}

TEST(ExplorerTrees, NodesUnderParentsAndLiveNodes) {
  QStandardItemModel model;
  auto* site = new QStandardItem("site");
  auto* page = new QStandardItem("page");
  site->appendRow(page);
  model.appendRow(site);
  model.appendRow(new QStandardItem("other"));
  QTreeView tree;
  tree.setModel(&model);
  const QModelIndex siteIdx = model.index(0, 0), pageIdx = page->index(), otherIdx = model.index(1, 0);
  EXPECT_TRUE(IsTreeNodeUnder(siteIdx, pageIdx));
  EXPECT_FALSE(IsTreeNodeUnder(otherIdx, pageIdx));
  EXPECT_FALSE(IsTreeNodeUnder(pageIdx, siteIdx));
  EXPECT_TRUE(IsTreeNodeUnder(QModelIndex(), siteIdx));
  EXPECT_TRUE(IsTreeListNode(&tree, pageIdx));
  QStandardItemModel otherModel;
  otherModel.appendRow(new QStandardItem("x"));
  EXPECT_FALSE(IsTreeListNode(&tree, otherModel.index(0, 0)));

  const QPersistentModelIndex live(pageIdx);
  EXPECT_TRUE(IsLiveTreeNode(live));
  model.removeRow(0);
  EXPECT_FALSE(IsLiveTreeNode(live));
}

}  // namespace
}  // namespace qx
