#include "model/libcash.h"

#include <QFileInfo>

#include "foundation/eventlog.h"
#include "foundation/nativepath.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/strutils.h"
#include "model/qxaxparser.h"

namespace qx {

// --- JDBC driver list ------------------------------------------------------------------

namespace {

struct TJdbcLists {
  std::string Classes;
  std::string Urls;
  std::string Error;
};

TJdbcLists& Jdbc() {
  static TJdbcLists lists;
  return lists;
}

bool FileExists(const std::string& path) {
  return QFileInfo(ToQString(ToNativePath(path))).isFile();
}

std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

void AppendItem(std::string& list, const std::string& item) {
  if (!list.empty()) list += ',';
  list += item;
}

// The reader of the driver list: the text of every "class" and "dburl"
// element, wherever it stands.
class TJdbcDriversParser {
public:
  void Parse(const std::string& fileName) {
    TJdbcLists& lists = Jdbc();
    parser_.OnEndElementData = [&lists](const std::string& name, const std::string& characters, bool,
                                        const std::string&, const std::string&) {
      if (name == "dburl") {
        // The patterns hold placeholders in angle brackets; they are shown inside markup.
        std::string url = Trim(characters);
        url = ReplaceAll(url, "<", "&lt;");
        url = ReplaceAll(url, ">", "&gt;");
        AppendItem(lists.Urls, url);
      } else if (name == "class") {
        AppendItem(lists.Classes, Trim(characters));
      }
    };
    parser_.OnError = [&lists](const ESAXError& e) {
      lists.Error = e.Message() + ". " + "Line" + ": " + std::to_string(e.Line);
    };
    parser_.ParseFile(fileName);
  }

private:
  TQXAXParser parser_;
};

std::string FindJdbcDriversFile() {
  const std::string name = "conf\\jdbcdrivers.xml";
  std::string candidate = GetProgramFolder() + name;
  if (FileExists(candidate)) return candidate;
  if (!PathOrganizerExists()) return "";
  candidate = PathOrganizer().GetLibraryDir() + name;
  if (FileExists(candidate)) return candidate;
  candidate = PathOrganizer().InstallDir() + name;
  if (FileExists(candidate)) return candidate;
  return "";
}

}  // namespace

std::string JdbcDriverClasses() {
  return Jdbc().Classes;
}
std::string JdbcDriverUrls() {
  return Jdbc().Urls;
}
std::string JdbcDriversError() {
  return Jdbc().Error;
}

std::string ReadJdbcDrivers() {
  TJdbcLists& lists = Jdbc();
  std::string fileName;
  try {
    fileName = FindJdbcDriversFile();
  } catch (const std::exception& e) {
    GetEventHandler()->AddEvent(Format("The JDBC driver list could not be looked for: %s", e.what()), 1);
  }
  if (fileName.empty()) return lists.Error;
  lists = TJdbcLists();
  try {
    TJdbcDriversParser().Parse(fileName);
  } catch (const std::exception& e) {
    // A broken driver list must not keep the studio from starting.
    GetEventHandler()->AddEvent(Format("The JDBC driver list \"%s\" could not be read: %s", fileName, e.what()), 1);
  }
  return lists.Error;
}

}  // namespace qx
