#pragma once
// Publishing to a folder as a user does it through the main window: the
// publishing dialog gets the folder on its local page and Publish is pressed,
// the progress dialog is started once it lists what it will copy and closed
// when it is done. Whatever is still open after two minutes is cancelled, so
// that nothing hangs.

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

#include "deploy/gui/publishdialog.h"
#include "deploy/gui/publishprogress.h"
#include "foundation/gui/ambrelbutton.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "studio/buildcommands.h"
#include "studio/mainform.h"

namespace qx::test {

struct TPublishDriven {
  bool filled = false, started = false, closed = false;
};

// Idle: the test's wait for pending work before the window's Publish runs.
inline TPublishDriven PublishToFolderAsAUser(TMainForm& form, const QString& target,
                                             const std::function<void()>& idle) {
  TPublishDriven run;
  QTimer driver;
  driver.setInterval(200);
  QObject::connect(&driver, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible()) continue;
      if (auto* d = qobject_cast<TFormPublishing*>(w); d && !run.filled) {
        run.filled = true;
        d->Pages()->setCurrentIndex(TFormPublishing::pgLocal);
        d->LocalPublishDir->setText(ToQString(FromNativePath(target.toStdString())));
        QTest::mouseClick(d->btnPublish, Qt::LeftButton);
      } else if (auto* p = qobject_cast<TProgressDlg*>(w)) {
        // Started once the dialog has listed what it will copy.
        if (!run.started && !p->IsStarted() && p->FileTree()->topLevelItemCount() > 0) {
          run.started = true;
          QTest::mouseClick(p->StartButton(), Qt::LeftButton);
        } else if (p->IsFinished() && !run.closed) {
          run.closed = true;
          QTest::mouseClick(p->StartButton(), Qt::LeftButton);
        }
      }
    }
  });
  driver.start();
  QTimer::singleShot(120000, &driver, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) d->reject();
  });
  idle();
  form.UpdateActionStates();
  form.BuildCommands().Publish();
  driver.stop();
  return run;
}

}  // namespace qx::test
