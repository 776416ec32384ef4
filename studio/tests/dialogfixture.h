#pragma once
// What the settings-dialog tests share: a throw-away user whose main.ini
// names a library and a projects folder of its own, a fresh path organizer
// over them, and a way to answer a modal dialog that a command opens.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>

#include "foundation/nativepath.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/testing/tempuser.h"
#include "foundation/testing/testutil.h"

namespace qx::test {

class DialogUser {
public:
  DialogUser() {
    QDir().mkpath(user.Native("inst"));
    qputenv("QX_INSTALL_DIR", user.Native("inst").toUtf8());
    for (const char* folder : {"lib/cpn/forms", "lib/tpl", "work/shop"}) QDir().mkpath(user.Native(folder));
    WriteIniString("Paths", "Library", user.Studio("lib"));
    WriteIniString("Paths", "Projects", user.Studio("work"));
    SetPathOrganizer(nullptr);
    PathOrganizer().SetProjectDir(user.Studio("work/shop") + "\\");
    Recorder().Calls.clear();
    Recorder().Answers.clear();
  }
  ~DialogUser() {
    SetPathOrganizer(nullptr);
    Recorder().Answers.clear();
    qunsetenv("QX_INSTALL_DIR");
  }
  DialogUser(const DialogUser&) = delete;
  DialogUser& operator=(const DialogUser&) = delete;

  std::string Studio(const std::string& rel) const { return user.Studio(ToQString(rel)); }
  QString Native(const std::string& rel) const { return user.Native(ToQString(rel)); }
  void Touch(const std::string& rel, const std::string& text = "x") const {
    QDir().mkpath(QFileInfo(Native(rel)).path());
    QFile f(Native(rel));
    f.open(QIODevice::WriteOnly);
    f.write(text.data(), static_cast<qint64>(text.size()));
  }
  std::string Read(const std::string& studioPath) const {
    QFile f(ToQString(ToNativePath(studioPath)));
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll().toStdString();
  }

  TempUser user;
};

// Runs Answer on the next modal dialog of type T once it shows, from the event loop.
template <class T>
void WhenModal(std::function<void(T&)> answer, int timeoutMs = 5000) {
  auto* timer = new QTimer;
  auto* elapsed = new int(0);
  QObject::connect(timer, &QTimer::timeout, [timer, elapsed, answer, timeoutMs] {
    *elapsed += 20;
    if (auto* dialog = dynamic_cast<T*>(QApplication::activeModalWidget()); dialog && dialog->isVisible()) {
      timer->stop();
      timer->deleteLater();
      delete elapsed;
      answer(*dialog);
      return;
    }
    if (*elapsed > timeoutMs) {
      timer->stop();
      timer->deleteLater();
      delete elapsed;
      if (QWidget* other = QApplication::activeModalWidget()) other->close();
    }
  });
  timer->start(20);
}

}  // namespace qx::test
