/*
 * Carries the framework's system parameters from a sysinfo.xml template into the "s:" variables of
 * a pool and from there into the built application. ReadSysinfoTemplate picks a template and lets
 * TSysinfoParser set the variables; WriteSysinfo later has TQXConfig write that scope out. The
 * pool is the link between the two, so variables set between these steps appear in the file too. A
 * variable's source byte carries the type attribute through. ReadBuiltSysinfoParam uses neither
 * pool nor parser and scans the built file as text.
 */
#include "deploy/sysinfo.h"

#include <QFile>
#include <algorithm>
#include <vector>

#include "deploy/buildlist.h"
#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "foundation/xmltext.h"
#include "model/qxaxparser.h"
#include "model/varpool.h"

namespace qx {
namespace {

// Row kind of an error in the build dialog.
constexpr int kErrorRow = 7;

// False leaves bytes untouched. An empty file counts as read.
bool ReadFileBytes(const std::string& fileName, std::string& bytes) {
  QFile f(ToQString(ToNativePath(fileName)));
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray data = f.readAll();
  bytes.assign(data.constData(), static_cast<size_t>(data.size()));
  return true;
}

bool FileExistsAt(const std::string& fileName) {
  return QFile::exists(ToQString(ToNativePath(fileName)));
}

// Keeps the trailing backslash: "a\b\c.xml" gives "a\b\". A bare file name gives an empty folder.
std::string FolderOf(const std::string& fileName) {
  const size_t at = fileName.rfind('\\');
  return at == std::string::npos ? std::string() : fileName.substr(0, at + 1);
}

}  // namespace

// --- writer --------------------------------------------------------------------------

TQXConfig::TQXConfig(int scope, TVarPool* pool) : scope_(scope), pool_(pool ? pool : &VarPool()) {}

std::string TQXConfig::Text() const {
  // GetSelectedItem works on the pool's current selection, so the scope must be selected first.
  // The method is const, yet it changes the selection of the shared pool.
  pool_->SelectScope(scope_);
  std::vector<TVarItem*> items;
  for (int i = 0, n = pool_->GetScopeCount(scope_); i < n; ++i)
    if (TVarItem* item = pool_->GetSelectedItem(i)) items.push_back(item);
  if (items.empty()) return {};
  // Restores the order of creation, whatever order the pool lists its items in.
  std::stable_sort(items.begin(), items.end(),
                   [](const TVarItem* a, const TVarItem* b) { return a->Sequence < b->Sequence; });
  std::string text = "<root>\r\n  <systemParameters>\r\n";
  for (const TVarItem* item : items) {
    std::string type;
    if (item->Source == kSysinfoSystemProperty)
      type = " type=\"System.property\"";
    else if (item->Source == kSysinfoPassword)
      type = " type=\"password\"";
    // A stacked variable is written with its top value.
    std::string value = item->Value;
    // Cuts at the first delimiter, which leaves the text in front of it as the top value.
    if (const size_t at = value.find(kStackDelimiter); at != std::string::npos) value.erase(at);
    text += "    <param name=\"" + item->Name + "\"" + type + ">" + EscapeXmlText(value) + "</param>\r\n";
  }
  text += "  </systemParameters>\r\n</root>\r\n";
  return text;
}

int TQXConfig::Write(const std::string& fileName) const {
  const std::string text = Text();
  // With no variables nothing is touched: a file from an earlier run stays, and the result is
  // still 0.
  if (text.empty()) return 0;
  try {
    CreateFolderTree(FolderOf(fileName));
    ClearReadOnlyAttr(fileName);
    SaveTextAsUtf8File(text, fileName, true);
    return 0;
  } catch (const std::exception&) {
    return -1;
  }
}

// --- template reader -----------------------------------------------------------------

TSysinfoParser::TSysinfoParser(TVarPool* pool) : pool_(pool ? pool : &VarPool()) {}

// Name and type are remembered at the start tag and used at the end tag, when the value is
// complete. A param "a" of type "password" with text "x" sets "s:a" to "x" with source '1'. An
// unknown or absent type gives a blank source, which Text writes without a type attribute.
std::string TSysinfoParser::Parse(const std::string& text) {
  TQXAXParser parser;
  std::string name, type, error;
  parser.OnStartElement = [&](std::string_view element, TESAXAttributes& attributes, bool&, std::string&,
                              std::string&) {
    if (element != "param") return;
    name = attributes.GetValueByName("name");
    type = attributes.GetValueByName("type");
  };
  parser.OnEndElementData = [&](const std::string& element, const std::string& characters, bool,
                                const std::string& cdata, const std::string&) {
    if (element != "param") return;
    char source = ' ';
    if (type == "System.property")
      source = kSysinfoSystemProperty;
    else if (type == "password")
      source = kSysinfoPassword;
    pool_->SetVariable("s:" + name, characters + cdata, source);
  };
  parser.OnError = [&](const ESAXError& e) { error = Format("%s. Line: %d", e.what(), e.Line); };
  try {
    parser.ParseText(text, "sysinfo.xml");
  } catch (const std::exception& e) {
    // The message from OnError has the line number, so the exception's own text is a fallback.
    if (error.empty()) error = e.what();
  }
  return error;
}

// --- build steps ---------------------------------------------------------------------

std::string SysinfoTemplateFile(const TSysinfoRun& run) {
  const std::string own = run.ProjectDir + "sysinfo.xml";
  // The check for an empty folder matters: without it the bare name "sysinfo.xml" would be looked
  // up in the current directory.
  if (!run.ProjectDir.empty() && FileExistsAt(own)) return own;
  const std::string shipped = run.LibraryDir + "sys\\quillon\\ROOT\\WEB-INF\\QX-INF\\config\\sysinfo.xml";
  if (!run.LibraryDir.empty() && FileExistsAt(shipped)) return shipped;
  return {};
}

void ReadSysinfoTemplate(const TSysinfoRun& run) {
  const std::string file = SysinfoTemplateFile(run);
  std::string bytes;
  // A missing or unreadable template is no error: no row is added and the pool stays as it is.
  if (file.empty() || !ReadFileBytes(file, bytes)) return;
  const std::string error = TSysinfoParser().Parse(TextFileBytesToUtf8(bytes));
  if (error.empty() || !run.AddRow) return;
  run.AddRow(Format("Error in reading \"%s\"", ToDisplayPath(file)), kErrorRow);
  run.AddRow("  " + error, kErrorRow);
}

// Writes the compile pool's "s:" variables and keeps the dependency item and build list in step
// with the result. The list gets the path relative to the web application, such as
// "WEB-INF\QX-INF\config\sysinfo.xml".
bool WriteSysinfo(const TSysinfoRun& run) {
  const std::string name = run.ConfigSubPath + "sysinfo.xml";
  const std::string file = run.WebAppDir + name;
  if (run.ClearSysinfoItem) run.ClearSysinfoItem();
  try {
    CreateFolderTree(FolderOf(file));
    ClearReadOnlyAttr(file);
  } catch (const std::exception&) {
    // The write below fails and says so.
  }
  const int result = TQXConfig(vsS).Write(file);
  if (result == 0) {
    if (run.ForgetSysinfoItem) run.ForgetSysinfoItem();
  } else if (run.ProjectBuildList) {
    // After a failed write the entry is kept in the list, although the run ends with an error.
    run.ProjectBuildList->Keep(name, 1);
  }
  if (result == -1) {
    if (run.EndBuildWithError) run.EndBuildWithError(Format("Unable to create file \"%s\"", ToDisplayPath(file)));
    return false;
  }
  // Success also covers having nothing to write, so the file is recorded only if it is really
  // there.
  if (FileExistsAt(file) && run.ProjectBuildList) run.ProjectBuildList->Add(name, 1);
  return true;
}

std::string ReadBuiltSysinfoParam(const std::string& webAppDir, const std::string& name) {
  std::string bytes;
  if (!ReadFileBytes(AppendBackslash(webAppDir) + "WEB-INF\\QX-INF\\config\\sysinfo.xml", bytes)) return {};
  const std::string text = TextFileBytesToUtf8(bytes);
  const std::string tag = "<param name=\"" + name + "\">";
  size_t start = 0;
  // The last line may lack a line feed; end is then the text's size, and the next start lies one
  // past it and ends the loop.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = Trim(text.substr(start, end - start));
    if (StartsWithText(line, tag)) {
      // The value may run on over further lines up to the closing tag.
      const size_t from = start + text.substr(start, end - start).find(tag) + tag.size();
      // Searches the whole text and not just the line, so a value may span lines. Without a
      // closing tag the rest of the file is returned.
      const size_t close = text.find("</param>", from);
      return close == std::string::npos ? text.substr(from) : text.substr(from, close - from);
    }
    start = end + 1;
  }
  return {};
}

}  // namespace qx
