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

// The exit status, or -1 when it did not end by itself, -2 when it did not
// start, -3 when it crashed. Standard output and error are kept.
inline int RunStudioProgram(const QStringList& args, const QString& folder, std::string& out, std::string& err,
                            bool setPlatform = true) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("DISPLAY");
  env.remove("WAYLAND_DISPLAY");
  env.remove("QX_INSTALL_DIR");
  if (setPlatform)
    env.insert("QT_QPA_PLATFORM", "offscreen");
  else
    env.remove("QT_QPA_PLATFORM");
  env.insert("HOME", folder + "/home");
  env.insert("XDG_CONFIG_HOME", folder + "/home/.config");
  env.insert("XDG_RUNTIME_DIR", folder);
  env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
  p.setProcessEnvironment(env);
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
