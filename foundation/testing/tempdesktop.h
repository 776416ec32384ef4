#pragma once
// A throw-away desktop for tests that open documents: the XDG configuration
// and data folders point into a temporary folder for the test's lifetime, so
// only the applications a test registers are there. The system's MIME
// database stays readable through a link. Old values come back afterwards.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtGlobal>
#include <string>
#include <vector>

namespace qx::test {

class TempDesktop {
public:
  TempDesktop() {
    const QString mime =
        QStandardPaths::locate(QStandardPaths::GenericDataLocation, "mime", QStandardPaths::LocateDirectory);
    for (const char* name : kVariables) saved_.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
    for (const char* sub : {"config", "etc", "data/applications", "share"}) QDir(dir_.path()).mkpath(sub);
    if (!mime.isEmpty()) QFile::link(mime, Native("share/mime"));
    qputenv("XDG_CONFIG_HOME", Native("config").toUtf8());
    qputenv("XDG_CONFIG_DIRS", Native("etc").toUtf8());
    qputenv("XDG_DATA_HOME", Native("data").toUtf8());
    qputenv("XDG_DATA_DIRS", Native("share").toUtf8());
    qunsetenv("XDG_CURRENT_DESKTOP");
  }
  ~TempDesktop() {
    for (const Saved& s : saved_) {
      if (s.set)
        qputenv(s.name, s.value);
      else
        qunsetenv(s.name);
    }
  }
  TempDesktop(const TempDesktop&) = delete;
  TempDesktop& operator=(const TempDesktop&) = delete;

  // A native path inside the temporary folder.
  QString Native(const QString& rel) const { return dir_.path() + "/" + rel; }

  void Write(const QString& rel, const QByteArray& text, bool executable = false) const {
    QDir().mkpath(QFileInfo(Native(rel)).absolutePath());
    QFile f(Native(rel));
    if (!f.open(QIODevice::WriteOnly)) return;
    f.write(text);
    f.close();
    if (executable) f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
  }

  // An application entry in the user's data folder, the default for a MIME type.
  void Register(const QString& mimeType, const QString& id, const QString& exec) {
    Write("data/applications/" + id,
          ("[Desktop Entry]\nType=Application\nName=" + id + "\nExec=" + exec + "\n").toUtf8());
    defaults_ += (mimeType + "=" + id + ";\n").toUtf8();
    Write("config/mimeapps.list", "[Default Applications]\n" + defaults_);
  }

  // A program that writes its working folder and arguments, one a line, to
  // "args.txt" beside it; answers its native path.
  QString FakeProgram(const QString& rel) const {
    const QString dir = QFileInfo(Native(rel)).absolutePath();
    Write(rel,
          ("#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"$a\"; done; } > '" + dir + "/args.tmp'\n/bin/mv '" + dir +
           "/args.tmp' '" + dir + "/args.txt'\n")
              .toUtf8(),
          true);
    return Native(rel);
  }

  // What the fake program of a folder recorded (waits for it to finish).
  std::vector<std::string> Recorded(const QString& folder) const {
    const QString path = Native(folder + "/args.txt");
    for (int i = 0; i < 1000 && !QFileInfo::exists(path); ++i) QThread::msleep(10);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {"<not run>"};
    std::vector<std::string> lines;
    for (const QString& l : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts))
      lines.push_back(l.toStdString());
    f.remove();
    return lines;
  }

private:
  static constexpr const char* kVariables[] = {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS",
                                               "XDG_CURRENT_DESKTOP"};
  struct Saved {
    const char* name;
    bool set;
    QByteArray value;
  };
  QTemporaryDir dir_;
  std::vector<Saved> saved_;
  QByteArray defaults_;
};

}  // namespace qx::test
