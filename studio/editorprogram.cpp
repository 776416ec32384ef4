#include "studio/editorprogram.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStringList>

#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/qtstring.h"
#include "foundation/resourceguard.h"
#include "foundation/settings.h"

namespace qx {

namespace {

bool IsFile(const std::string& path) {
  return QFileInfo(ToQString(ToNativePath(path))).isFile();
}

}  // namespace

std::string EditorProgramPath() {
  const std::string folder = GetProgramFolder();
  const std::string beside = folder + "qxedit";
  if (IsFile(beside)) return beside;
  // Run from the build tree, each program has a folder of its own there.
  const std::string parent = ExtractFilePath(PathStripBackslash(folder));
  if (SamePathText(ExtractFileName(PathStripBackslash(folder)), "studio") && !parent.empty() &&
      IsFile(parent + "xmleditor\\qxedit"))
    return parent + "xmleditor\\qxedit";
  return beside;
}

TEditorStart PrepareEditorStart(const std::string& fileName, int line, int column, bool shiftHeld) {
  if (!IsFile(fileName)) throw EqxSafeException(Format("File: '%s' can not be found.", ToDisplayPath(fileName)));
  const std::string program = EditorProgramPath();
  if (!IsFile(program))
    throw EqxSafeException(Format("qxedit.exe can not be located at '%s'.", ToDisplayPath(program)));
  TEditorStart start;
  start.Program = ToNativePath(program);
  start.Arguments = {ToNativePath(fileName), std::to_string(line) + ":" + std::to_string(column)};
  // Shift held: the editor may take the file into a window it already has.
  if (!shiftHeld) start.Arguments.push_back("-nw");
  const std::string folder = ExtractFilePath(fileName);
  start.WorkingDir = folder.empty() ? std::string() : ToNativePath(folder);
  return start;
}

void OpenInEditorProgram(const std::string& fileName, int line, int column) {
  if (!CheckSystemResources(10)) return;
  const bool shift = QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
  const TEditorStart start = PrepareEditorStart(fileName, line, column, shift);
  QStringList arguments;
  for (const std::string& argument : start.Arguments) arguments << ToQString(argument);
  if (!QProcess::startDetached(ToQString(start.Program), arguments, ToQString(start.WorkingDir)))
    qWarning("editor program %s did not start", start.Program.c_str());
}

}  // namespace qx
