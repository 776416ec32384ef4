/*
 * Reads a help reference entirely in the constructor: it streams through the XML, collects the
 * text and attribute of a helpfile element, then turns the name found into a path. The accessors
 * only return stored strings; the help name and bookmark stay empty when the file can't be opened.
 */
#include "studio/helpviewer.h"

#include <QFile>
#include <QXmlStreamReader>

#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"

namespace qx {

THFile::THFile(std::string xmlFileName) : xmlFileName_(std::move(xmlFileName)) {
  QFile file(ToQString(ToNativePath(xmlFileName_)));
  if (!file.open(QIODevice::ReadOnly)) return;
  QXmlStreamReader reader(&file);
  QString text;
  // Parse errors end the reading; what was found until then counts.
  while (!reader.atEnd() && !reader.hasError()) {
    switch (reader.readNext()) {
      case QXmlStreamReader::StartElement:
        // Text restarts at each opening tag, so whatever precedes helpfile stays out of the name.
        text.clear();
        if (reader.name() == QLatin1String("helpfile"))
          bookmark_ = FromQString(reader.attributes().value("helpbm").toString());
        break;
      case QXmlStreamReader::Characters: text += reader.text(); break;
      case QXmlStreamReader::EndElement:
        if (reader.name() == QLatin1String("helpfile")) helpFileName_ = FromQString(text.trimmed());
        break;
      default: break;
    }
  }
  if (helpFileName_ == "*") {
    helpFileName_ = PathOrganizer().GetHelpFile();
  } else if (!helpFileName_.empty() && !PathHasDrive(helpFileName_)) {
    // "\docs\a.rtf" is resolved as a project path, while "docs\a.rtf" is appended to the XML
    // file's folder.
    if (helpFileName_.rfind("\\", 0) == 0 || helpFileName_.rfind(":\\", 0) == 0)
      helpFileName_ = ResolveProjectPath(helpFileName_, false);
    else
      helpFileName_ = NormalizePath(ExtractFilePath(xmlFileName_) + helpFileName_);
  }
}

}  // namespace qx
