#pragma once
// Projects written by the benchmarks' generator (bench/genproject.py), for
// tests that need more pages than the sample has.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <string>

namespace qx::test {

// Writes a project of that many pages into the folder (a native path), with
// its project file gen.qxpr and its site in Gen; a failure is a fatal one.
inline void GenerateProject(const QString& folder, int pages) {
  QProcess gen;
  gen.start("/usr/bin/python3",
            {QX_SOURCE_ROOT "/bench/genproject.py", "--pages", QString::number(pages), "--out", folder});
  ASSERT_TRUE(gen.waitForFinished(120000)) << "the generator did not finish: " << gen.errorString().toStdString();
  ASSERT_EQ(gen.exitCode(), 0) << gen.readAllStandardError().toStdString();
}

// Writes the text at the start of the page file's own element list, not the
// nested lists of its panels and forms: an element the page adds or overrides.
inline void InsertIntoPageElements(const QString& pageFile, const std::string& text) {
  QFile f(pageFile);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << pageFile.toStdString();
  QByteArray content = f.readAll();
  f.close();
  const QByteArray list = "\n\t<elements>\r\n";
  const qsizetype at = content.indexOf(list);
  ASSERT_GE(at, 0) << content.toStdString();
  content.insert(at + list.size(), QByteArray::fromStdString(text));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << pageFile.toStdString();
  ASSERT_EQ(f.write(content), content.size());
}

}  // namespace qx::test
