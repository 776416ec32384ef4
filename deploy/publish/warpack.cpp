/*
 * Lists the folders and files below a base folder, enters them in a new ZIP through libzip and
 * then puts the finished archive in the WAR's place. Adding an entry only queues it: file contents
 * are read and compressed inside zip_close, which is also where progress is reported. If packing
 * fails, an existing WAR is left as it was.
 */
#include "deploy/publish/warpack.h"

#include <zip.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <vector>

#include "foundation/eventlog.h"
#include "foundation/nativepath.h"

namespace qx {

namespace {
QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

void ZipProgress(zip_t*, double done, void* data) {
  // libzip reports a fraction from 0.0 to 1.0; the cast cuts off the rest, so 0.259 arrives as 25.
  auto* hook = static_cast<const std::function<void(int)>*>(data);
  if (hook && *hook) (*hook)(static_cast<int>(done * 100.0));
}
}  // namespace

TWarResult PackWarFile(const std::string& folder, const std::string& warName,
                       const std::function<void(int percent)>& progress) {
  const QString base = QDir::cleanPath(Q(ToNativePath(folder)));
  const QString war = QFileInfo(Q(ToNativePath(warName))).absoluteFilePath();
  const QString zipName = war + ".zip";
  if (base.isEmpty() || !QFileInfo(base).isDir()) return TWarResult::Failed;

  // Folders first so that each keeps its own entry, then the files; links are
  // not followed, so nothing outside the folder gets in.
  std::vector<QString> dirs, files;
  QDirIterator it(base, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QFileInfo fi = it.fileInfo();
    if (fi.isSymLink()) continue;
    const QString abs = fi.absoluteFilePath();
    // The WAR may lie inside the folder being packed; neither an old one nor the temporary ZIP may
    // become an entry.
    if (abs == war || abs == zipName) continue;
    if (fi.isDir())
      dirs.push_back(path);
    else if (fi.isFile() && !fi.fileName().startsWith("@."))
      files.push_back(path);
  }
  // Sorting puts a folder ahead of its sub-folders ("a" before "a/b") and makes the entry order
  // independent of the directory scan.
  std::sort(dirs.begin(), dirs.end());
  std::sort(files.begin(), files.end());

  QFile::remove(zipName);
  int err = 0;
  zip_t* z = zip_open(QFile::encodeName(zipName).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!z) return TWarResult::Failed;
  const QDir root(base);
  bool ok = true;
  for (const QString& d : dirs) {
    const QByteArray rel = root.relativeFilePath(d).toUtf8();
    if (zip_dir_add(z, rel.constData(), ZIP_FL_ENC_UTF_8) < 0) ok = false;
  }
  for (const QString& f : files) {
    const QByteArray rel = root.relativeFilePath(f).toUtf8();
    zip_source_t* src = zip_source_file(z, QFile::encodeName(f).constData(), 0, 0);
    if (!src) {
      ok = false;
      continue;
    }
    if (zip_file_add(z, rel.constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
      // The archive owns a source once it is added; after a failed add it is still ours to free.
      zip_source_free(src);
      ok = false;
    }
  }
  if (progress)
    zip_register_progress_callback_with_state(z, 0.01, &ZipProgress, nullptr,
                                              const_cast<std::function<void(int)>*>(&progress));
  // When ok is false zip_close is skipped, so an archive with missing entries is not written.
  if (!ok || zip_close(z) != 0) {
    zip_discard(z);  // after a failed close the handle is still ours
    QFile::remove(zipName);
    GetEventHandler()->AddEvent("The WAR file \"" + ToDisplayPath(warName) + "\" could not be written.", 2);
    return TWarResult::Failed;
  }
  // QFile::rename does not overwrite, so the old WAR has to go first.
  if (QFileInfo::exists(war) && !QFile::remove(war)) return TWarResult::CannotReplace;
  if (!QFile::rename(zipName, war)) return TWarResult::Failed;
  return TWarResult::Written;
}

}  // namespace qx
