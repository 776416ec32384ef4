#pragma once
// Files for the document tests: written and read byte for byte in a
// temporary folder, named in the studio's notation.

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "foundation/nativepath.h"

namespace qx::test {

class DocFiles {
public:
  // The studio name of a file in the folder.
  std::string Name(const QString& file) const { return FromNativePath(dir_.filePath(file).toStdString()); }
  std::string Write(const QString& file, const QByteArray& bytes) const {
    QFile f(dir_.filePath(file));
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    return Name(file);
  }
  static QByteArray Read(const std::string& name) {
    QFile f(QString::fromStdString(ToNativePath(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }

private:
  QTemporaryDir dir_;
};

}  // namespace qx::test
