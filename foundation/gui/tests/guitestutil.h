#pragma once
// Helpers of the widget tests: a modal dialog is answered by a timer that
// clicks one of its buttons once the dialog runs.

#include <gtest/gtest.h>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace qx::test {

// Runs Action on the active modal widget as soon as there is one.
inline void WhenModal(std::function<void(QWidget*)> action, int attempts = 200) {
  QTimer::singleShot(10, [action, attempts] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) {
      if (attempts > 0)
        WhenModal(action, attempts - 1);
      else
        ADD_FAILURE() << "no modal dialog appeared";
      return;
    }
    action(w);
  });
}

// Runs Action on the active modal widget once it is a Dialog: another modal
// window that is up first (the one that opens it) is waited past.
template <class Dialog>
void WhenModalDialog(std::function<void(Dialog*)> action, int attempts = 1000) {
  QTimer::singleShot(10, [action, attempts] {
    auto* w = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
    if (!w) {
      if (attempts > 0)
        WhenModalDialog<Dialog>(action, attempts - 1);
      else
        ADD_FAILURE() << "the modal dialog did not appear";
      return;
    }
    action(w);
  });
}

// Clicks the button of that object name on the next modal dialog.
inline void ClickWhenModal(const QString& buttonName) {
  WhenModal([buttonName](QWidget* w) {
    auto* b = w->findChild<QPushButton*>(buttonName);
    if (!b) {
      ADD_FAILURE() << "no button " << buttonName.toStdString();
      w->close();
      return;
    }
    QTest::mouseClick(b, Qt::LeftButton);
  });
}

}  // namespace qx::test
