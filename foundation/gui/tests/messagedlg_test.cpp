#include "foundation/gui/messagedlg.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <vector>

#include "foundation/gui/ambrelbutton.h"
#include "foundation/gui/tests/guitestutil.h"
#include "foundation/gui/winutils.h"

namespace qx {
namespace {

std::vector<TAmbrelButton*> ButtonsLeftToRight(QWidget* form) {
  std::vector<TAmbrelButton*> list;
  for (TAmbrelButton* b : form->findChildren<TAmbrelButton*>()) list.push_back(b);
  std::sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
  return list;
}

TAmbrelButton* NextButtonInTabOrder(QWidget* w) {
  for (QWidget* n = w->nextInFocusChain(); n && n != w; n = n->nextInFocusChain())
    if (auto* b = qobject_cast<TAmbrelButton*>(n)) return b;
  return nullptr;
}

std::vector<std::string> Names(const std::vector<TAmbrelButton*>& buttons) {
  std::vector<std::string> names;
  for (auto* b : buttons) names.push_back(b->objectName().toStdString());
  return names;
}

TEST(MessageDialog, ButtonsStandInTheirFixedOrderWithHelpRightmost) {
  struct Case {
    TMsgDlgButtons buttons;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {mbYesNoCancel, {"Yes", "No", "Cancel"}},
      {MsgButton(mbHelp), {"Help"}},
      {MsgButton(mbHelp) | mbOKCancel, {"OK", "Cancel", "Help"}},
      {MsgButton(mbAll) | MsgButton(mbYesToAll) | MsgButton(mbNoToAll) | MsgButton(mbHelp) | MsgButton(mbIgnore),
       {"YesToAll", "NoToAll", "Ignore", "All", "Help"}},
  };
  for (const Case& c : cases) {
    auto form = CreateQXMessageDialog("", "Text", TMsgDlgType::mtConfirmation, c.buttons);
    const auto buttons = ButtonsLeftToRight(form.get());
    EXPECT_EQ(Names(buttons), c.order);
    // Equal widths, one row, and the tab order runs left to right.
    for (size_t i = 1; i < buttons.size(); ++i) {
      EXPECT_EQ(buttons[i]->y(), buttons[0]->y());
      EXPECT_EQ(buttons[i]->width(), buttons[0]->width());
      EXPECT_GT(buttons[i]->x(), buttons[i - 1]->x() + buttons[i - 1]->width() - 1);
      EXPECT_EQ(NextButtonInTabOrder(buttons[i - 1]), buttons[i]);
    }
    // The buttons sit below the text and inside the form.
    auto* label = form->findChild<QLabel*>("Message");
    ASSERT_NE(label, nullptr);
    EXPECT_GT(buttons.front()->y(), label->geometry().bottom());
    EXPECT_LE(buttons.back()->geometry().right(), form->width());
    EXPECT_GE(buttons.front()->x(), 0);
  }
}

TEST(MessageDialog, DefaultAndCancelButtons) {
  struct Case {
    TMsgDlgButtons buttons;
    const char* defaultButton;  // "" for none
    const char* cancelButton;
  };
  const Case cases[] = {
      {mbYesNoCancel, "Yes", "Cancel"},
      {mbYesNo, "Yes", "No"},
      {mbOKCancel, "OK", "Cancel"},
      {mbOKOnly, "OK", "OK"},
      {MsgButton(mbRetry) | MsgButton(mbCancel), "Retry", "Cancel"},
      // Retry and OK are named but neither is in the set.
      {MsgButton(mbAbort) | MsgButton(mbIgnore), "", ""},
  };
  for (const Case& c : cases) {
    auto form = CreateQXMessageDialog("", "Text", TMsgDlgType::mtWarning, c.buttons);
    std::string def, cancel;
    int defaults = 0;
    for (TAmbrelButton* b : form->findChildren<TAmbrelButton*>()) {
      if (b->Default()) def = b->objectName().toStdString(), ++defaults;
      if (b->Cancel()) cancel = b->objectName().toStdString();
    }
    EXPECT_EQ(def, c.defaultButton) << c.buttons;
    EXPECT_LE(defaults, 1);
    EXPECT_EQ(cancel, c.cancelButton) << c.buttons;
  }
}

TEST(MessageDialog, CaptionsModalResultsAndNames) {
  auto form = CreateQXMessageDialog("", "Text", TMsgDlgType::mtError, mbYesNoCancel);
  EXPECT_EQ(form->windowTitle(), "Error");
  auto* yes = form->findChild<TAmbrelButton*>("Yes");
  ASSERT_NE(yes, nullptr);
  EXPECT_EQ(yes->Caption(), "&Yes");
  EXPECT_EQ(yes->ModalResult(), mrYes);
  EXPECT_EQ(form->findChild<TAmbrelButton*>("Cancel")->ModalResult(), mrCancel);
  EXPECT_NE(form->findChild<QLabel*>("Image"), nullptr);

  auto custom = CreateQXMessageDialog("", "Text", TMsgDlgType::mtCustom, mbOKOnly);
  EXPECT_EQ(custom->windowTitle(), "");
  EXPECT_EQ(custom->findChild<QLabel*>("Image"), nullptr);
  EXPECT_EQ(CreateQXMessageDialog("Mine", "Text", TMsgDlgType::mtError, mbOKOnly)->windowTitle(), "Mine");
}

TEST(MessageDialog, OneWordGivesTheMinimumWidthAndLongTextWraps) {
  auto small = CreateQXMessageDialog("", "Done", TMsgDlgType::mtInformation, mbOKOnly);
  EXPECT_EQ(small->width(), 280);

  QString longText;
  for (int i = 0; i < 200; ++i) longText += "word ";
  auto big = CreateQXMessageDialog("", longText.toStdString(), TMsgDlgType::mtInformation, mbOKOnly);
  const int half = QGuiApplication::primaryScreen()->geometry().width() / 2;
  auto* label = big->findChild<QLabel*>("Message");
  EXPECT_LE(label->width(), half);
  EXPECT_GT(label->width(), half / 2);
  EXPECT_GT(label->height(), 3 * label->fontMetrics().height());
  // Text right of the icon.
  EXPECT_GT(label->x(), big->findChild<QLabel*>("Image")->geometry().right());
}

TEST(MessageDialog, CentresOnALargeParentElseOnTheScreen) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  QWidget parent;
  parent.setGeometry(screen.left() + 10, screen.top() + 10, screen.width() - 40, screen.height() - 40);
  auto onParent = CreateQXMessageDialog("", "Text", TMsgDlgType::mtInformation, mbOKOnly, &parent);
  const QRect client(parent.mapToGlobal(QPoint(0, 0)), parent.size());
  EXPECT_EQ(onParent->geometry().center().x() / 2, client.center().x() / 2);
  EXPECT_EQ(onParent->geometry().center().y() / 2, client.center().y() / 2);

  parent.setGeometry(screen.left(), screen.top(), 100, 50);
  auto onScreen = CreateQXMessageDialog("", "Text", TMsgDlgType::mtInformation, mbOKOnly, &parent);
  EXPECT_EQ(onScreen->geometry().center().x() / 2, screen.center().x() / 2);
  EXPECT_EQ(onScreen->geometry().center().y() / 2, screen.center().y() / 2);
}

TEST(MessageDialog, AnswersTheButtonPressed) {
  struct Case {
    TMsgDlgButtons buttons;
    const char* click;
    int expected;
  };
  const Case cases[] = {{mbYesNoCancel, "No", mrNo},
                        {mbYesNoCancel, "Cancel", mrCancel},
                        {mbOKOnly, "OK", mrOk},
                        {MsgButton(mbAbort) | MsgButton(mbRetry) | MsgButton(mbIgnore), "Ignore", mrIgnore}};
  QtUIServices services;
  for (const Case& c : cases) {
    test::ClickWhenModal(c.click);
    EXPECT_EQ(services.MessageDlg("", "Question?", TMsgDlgType::mtConfirmation, c.buttons), c.expected) << c.click;
  }
}

TEST(MessageDialog, KeysAnswerThroughTheirButtons) {
  QtUIServices services;
  // Escape presses the cancel button (here No), Enter the focused one.
  test::WhenModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
  EXPECT_EQ(services.MessageDlg("", "Question?", TMsgDlgType::mtConfirmation, mbYesNo), mrNo);
  test::WhenModal([](QWidget* w) { QTest::keyClick(w->focusWidget(), Qt::Key_Return); });
  EXPECT_EQ(services.MessageDlg("", "Question?", TMsgDlgType::mtConfirmation, mbYesNo), mrYes);
  // Without a cancel button Escape does nothing; closing the window answers cancel.
  test::WhenModal([](QWidget* w) {
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    w->close();
  });
  EXPECT_EQ(services.MessageDlg("", "x", TMsgDlgType::mtWarning, MsgButton(mbAbort) | MsgButton(mbIgnore)), mrCancel);
}

TEST(MessageDialog, HelpButtonShowsTheFormsHelpContext) {
  int shown = -1;
  SetApplicationHelpHook([&](int context) { shown = context; });
  auto form = CreateQXMessageDialog("", "Text", TMsgDlgType::mtInformation, MsgButton(mbHelp) | mbOKOnly);
  form->SetHelpContext(42);
  form->findChild<TAmbrelButton*>("Help")->click();
  EXPECT_EQ(shown, 42);
  SetApplicationHelpHook(nullptr);
}

TEST(MessageDialog, ShowingRecoloursTheButtons) {
  SetButtonHoverColor(0x0000FF);  // red
  auto form = CreateQXMessageDialog("", "Text", TMsgDlgType::mtInformation, mbYesNo, nullptr, true);
  auto* yes = form->findChild<TAmbrelButton*>("Yes");
  EXPECT_TRUE(yes->Flat());
  EXPECT_EQ(yes->DefaultFrameColor(), clHighlight);
  SetButtonHoverColor(0x00FF00);  // green
  form->show();
  EXPECT_EQ(yes->MouseEnterColor(), 0x00FF00);
  EXPECT_EQ(yes->MouseEnterFontColor(), QColorToColor(yes->palette().color(QPalette::ButtonText)));
  EXPECT_FALSE(yes->grab().isNull());
  form->hide();
  SetButtonHoverColor(clBtnFace);
}

}  // namespace
}  // namespace qx
