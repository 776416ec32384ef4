#pragma once
// A throw-away user for tests that touch settings or the documents folder:
// HOME and XDG_CONFIG_HOME point into a temporary folder for the test's
// lifetime, and the old values come back afterwards.

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <QtGlobal>
#include <string>

#include "foundation/nativepath.h"

namespace qx::test {

class TempUser {
public:
  TempUser() : oldHome_(Save("HOME")), oldConfig_(Save("XDG_CONFIG_HOME")) {
    QDir(dir_.path()).mkpath("home/.config");
    qputenv("HOME", Native("home").toUtf8());
    qputenv("XDG_CONFIG_HOME", Native("home/.config").toUtf8());
  }
  ~TempUser() {
    Restore("HOME", oldHome_);
    Restore("XDG_CONFIG_HOME", oldConfig_);
  }
  TempUser(const TempUser&) = delete;
  TempUser& operator=(const TempUser&) = delete;

  // A native path inside the temporary folder.
  QString Native(const QString& rel) const { return dir_.path() + "/" + rel; }
  // The same in studio notation ("Z:\tmp\...").
  std::string Studio(const QString& rel) const { return FromNativePath(Native(rel).toStdString()); }
  std::string HomeStudio() const { return Studio("home"); }

private:
  struct Saved {
    bool set;
    QByteArray value;
  };
  static Saved Save(const char* name) { return {qEnvironmentVariableIsSet(name), qgetenv(name)}; }
  static void Restore(const char* name, const Saved& s) {
    if (s.set)
      qputenv(name, s.value);
    else
      qunsetenv(name);
  }

  QTemporaryDir dir_;
  Saved oldHome_, oldConfig_;
};

}  // namespace qx::test
