// Starting a browser on a generated preview file: the internal browser, the
// desktop's opener or an entry of the preview-browser list, started with an
// argument list so that no shell reads the file name.

#include <QFileInfo>
#include <algorithm>

#include "compiler/xslprinter.h"
#include "controller/controllerlists.h"
#include "controller/controllermessages.h"
#include "controller/pagecommands.h"
#include "controller/projecthandler.h"
#include "foundation/eventlog.h"
#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/strutils.h"
#include "foundation/uiservices.h"

namespace qx {

namespace {

// Words separated by blanks; a double-quoted stretch belongs to its word and loses its quotes.
std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false, inWord = false;
  for (char ch : text) {
    if (ch == '"') {
      quoted = !quoted;
      inWord = true;
    } else if ((ch == ' ' || ch == '\t') && !quoted) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += ch;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

std::string Unquoted(std::string text) {
  text = Trim(text);
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
  return Trim(text);
}

}  // namespace

void ShowXsltInvalid(const std::string& fileName) {
  QXMessageDlg("Error",
               Format("\"%s\" is invalid for XSLT processing.\rPlease check if this file exists in the given "
                      "application path.",
                      ToDisplayPath(fileName)),
               TMsgDlgType::mtError, mbOKOnly);
}

TBrowserCommand SplitBrowserCommand(const std::string& entry, const std::string& file) {
  TBrowserCommand command;
  std::string p = Trim(entry);
  if (p.empty()) {
    command.Arguments.push_back(file);
    return command;
  }
  std::replace(p.begin(), p.end(), '\'', '"');
  const std::string lower = LowerCase(p);
  std::size_t k = lower.find(".exe");
  if (k == std::string::npos) k = lower.find(".bat");
  std::string program, arguments;
  if (k != std::string::npos) {
    // The cut after the extension; a closing quote belongs to the program.
    std::size_t end = k + 4;
    if (end < p.size() && p[end] == '"') ++end;
    program = Trim(p.substr(0, end));
    arguments = end < p.size() ? Trim(p.substr(end)) : std::string();
  } else {
    // Programs here have no extension: the first word is the program.
    std::size_t end = 0;
    if (p[0] == '"') {
      end = p.find('"', 1);
      end = end == std::string::npos ? p.size() : end + 1;
    } else {
      end = p.find_first_of(" \t");
      if (end == std::string::npos) end = p.size();
    }
    program = Trim(p.substr(0, end));
    arguments = Trim(p.substr(end));
  }
  command.Program = Unquoted(program);
  // Without arguments the file is the one argument.
  if (arguments.empty()) arguments = "%1";
  for (const std::string& word : SplitWords(arguments)) command.Arguments.push_back(ReplaceAllNoCase(word, "%1", file));
  return command;
}

bool TProjectHandler::OpenInBrowser(const std::string& fileName) {
  std::string entry;
  if (browserChoice_ >= 2) entry = Trim(BrowsersList().GetCommand(browserChoice_ - 2));
  const QFileInfo info(ToQString(ToNativePath(fileName)));
  if (info.isFile() && info.size() == 0) {
    const std::string text =
        Format("XSLT Process Failed. Probably your operating system does not support current encoding \"%s\".",
               XSLPrinter().Encoding());
    if (host_.AddSystemEvent)
      host_.AddSystemEvent(text, -1);
    else
      GetEventHandler()->AddEvent(text, -1);
  }
  if (!info.isFile()) return false;
  if (browserChoice_ == 0) {
    if (host_.ShowInInternalBrowser) host_.ShowInInternalBrowser(fileName);
    return true;
  }
  const TBrowserCommand command = SplitBrowserCommand(entry, ToNativePath(fileName));
  if (StartProgram)
    StartProgram(command.Program, command.Arguments);
  else
    RunProgram(command.Program, command.Arguments);
  return true;
}

}  // namespace qx
