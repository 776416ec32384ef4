#pragma once
// The qxstudio program run as a child process, as a user starts it from a
// shell without a display: its home, settings and run-time folders below one
// folder of the test (home/, home/.config/), that folder its working folder.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <string>

namespace qx::test {

// What the program finds for a screen: nothing at all, Qt's offscreen
// platform, or a DISPLAY that no X server answers (with Qt left to choose its
// platform, or told to use xcb).
enum class Screen { kNoDisplay, kOffscreen, kDeadDisplay, kDeadDisplayXcb };

// The environment the program is started with: home, settings and run-time
// folders below Folder, the screen as given.
inline QProcessEnvironment StudioProgramEnvironment(const QString& folder, Screen screen = Screen::kOffscreen) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("DISPLAY");
  env.remove("WAYLAND_DISPLAY");
  env.remove("QX_INSTALL_DIR");
  env.remove("QT_QPA_PLATFORM");
  if (screen == Screen::kOffscreen) env.insert("QT_QPA_PLATFORM", "offscreen");
  if (screen == Screen::kDeadDisplay || screen == Screen::kDeadDisplayXcb) env.insert("DISPLAY", ":4711");
  if (screen == Screen::kDeadDisplayXcb) env.insert("QT_QPA_PLATFORM", "xcb");
  env.insert("HOME", folder + "/home");
  env.insert("XDG_CONFIG_HOME", folder + "/home/.config");
  env.insert("XDG_RUNTIME_DIR", folder);
  env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
  return env;
}

// The exit status, or -1 when it did not end by itself, -2 when it did not
// start, -3 when it crashed. Standard output and error are kept.
inline int RunStudioProgram(const QStringList& args, const QString& folder, std::string& out, std::string& err,
                            Screen screen = Screen::kOffscreen) {
  QProcess p;
  p.setProcessEnvironment(StudioProgramEnvironment(folder, screen));
  p.setWorkingDirectory(folder);
  p.start(QX_STUDIO_PROGRAM, args);
  if (!p.waitForStarted(60000)) return -2;
  const bool ended = p.waitForFinished(300000);
  out = p.readAllStandardOutput().toStdString();
  err = p.readAllStandardError().toStdString();
  if (!ended) {
    p.kill();
    p.waitForFinished(10000);
    return -1;
  }
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -3;
}

}  // namespace qx::test
