/*
 * Turns the program's arguments into a file with a position, a yes or no on opening it in a
 * running editor, and the list sent to that editor. The three answers are worked out independently
 * from the same list. They share no state, leave the list unchanged and can be asked in any order.
 */
#include "xmleditor/commandline.h"

#include <QFileInfo>

#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"

namespace qx {

void ParseLineColumn(const QString& text, int& line, int& column) {
  QString rest = text.trimmed();
  column = -1;
  const qsizetype colon = rest.indexOf(':');
  if (colon >= 0) {
    // The column is taken before truncate drops it: "12:5" has its colon at 2, so "5" is read here
    // and "12" remains for the line.
    column = ToIntDef(Trim(FromQString(rest.mid(colon + 1))), -1);
    rest.truncate(colon);
  }
  line = ToIntDef(Trim(FromQString(rest)), -1);
}

std::optional<TCommandLineFile> CommandLineFile(const QStringList& arguments) {
  if (arguments.size() < 2) return std::nullopt;
  const QFileInfo file(arguments[1]);
  // A folder fails isFile just as a missing path does.
  if (arguments[1].isEmpty() || !file.isFile()) return std::nullopt;
  TCommandLineFile result;
  result.FileName = FromNativePath(FromQString(file.absoluteFilePath()));
  if (arguments.size() > 2) ParseLineColumn(arguments[2], result.Line, result.Column);
  return result;
}

bool IsNewWindowRequest(const QStringList& arguments) {
  // Each entry as given and without its switch character. The file is tested
  // as given: here an absolute path itself begins with "/".
  QStringList given, words;
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString text = arguments[i].trimmed();
    QString word = text;
    if (word.startsWith('-') || word.startsWith('/')) word = word.mid(1).trimmed();
    // Blank entries and a lone "-" or "/" go into neither list, so given and words keep matching
    // indexes.
    if (word.isEmpty()) continue;
    given << text;
    words << word;
  }
  if (given.size() < 2 || !QFileInfo(given[0]).isFile()) return false;
  for (qsizetype i = 1; i < words.size(); ++i)
    for (const char* sw : {"nw", "new", "newwindow"})
      if (words[i].compare(QLatin1String(sw), Qt::CaseInsensitive) == 0) return true;
  return false;
}

QStringList HandOverCommandLine(const QStringList& arguments) {
  QStringList line = arguments;
  if (line.size() > 1 && !line[1].isEmpty()) line[1] = QFileInfo(line[1].trimmed()).absoluteFilePath();
  return line;
}

}  // namespace qx
