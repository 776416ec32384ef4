#include "compiler/pagecommands.h"

#include <optional>
#include <vector>

#include "foundation/strutils.h"

namespace qx {

namespace {

constexpr const char* kCrLf = "\r\n";

std::string Attribute(const char* name, const std::optional<std::string>& value) {
  return value ? std::string(" ") + name + "=\"" + *value + "\"" : std::string();
}

// The text between the first "(" and the next ")".
std::string Parenthesised(const std::string& item) {
  const size_t open = item.find('(');
  if (open == std::string::npos) return {};
  const size_t close = item.find(')', open + 1);
  return item.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

}  // namespace

std::string BuildParamXml(const std::string& definition) {
  const size_t open = definition.find('(');
  if (open == std::string::npos) return {};
  std::optional<std::string> scope, mandatory, encrypted, nonBlank, notAllowed, initialValue;
  TItemParserEx flags(StripEnds(definition.substr(open)), ' ', false);
  while (!flags.Eof()) {
    const std::string flag = flags.Next();
    // Runs of blanks separate; they make no flag.
    if (flag.empty()) continue;
    if (flag == "MAN")
      mandatory = "true";
    else if (flag == "PVAR")
      scope = "p";
    else if (flag == "SVAR")
      scope = "s";
    else if (flag == "NB")
      nonBlank = "true";
    else if (flag == "NA")
      notAllowed = "true";
    else if (flag == "ENC")
      encrypted = "true";
    else if (StartsWithText(flag, "ENC/"))
      encrypted = Trim(flag.substr(4));
    else
      initialValue = StripEnds(flag);
  }
  return "<param" + Attribute("name", definition.substr(0, open)) + Attribute("scope", scope) +
         Attribute("mandatory", mandatory) + Attribute("encrypted", encrypted) + Attribute("nonBlank", nonBlank) +
         Attribute("notAllowed", notAllowed) + Attribute("initialValue", initialValue) + " />";
}

std::string BuildCommandXml(const std::string& definition) {
  const size_t colon = definition.find(':');
  if (colon == std::string::npos) return {};
  const std::string name = Trim(definition.substr(0, colon));
  if (name.empty()) return {};
  std::optional<std::string> clearSession, clearPage;
  std::string params;
  bool hasParams = false;
  TItemParserEx items(definition.substr(colon + 1), ',', false);
  while (!items.Eof()) {
    const std::string item = Trim(items.Next());
    if (SameText(item, "CLEARSVARS")) {
      clearSession = "true";
    } else if (StartsWithText(item, "CLEARSVARS(")) {
      clearSession = Parenthesised(item);
    } else if (SameText(item, "CLEARPVARS")) {
      clearPage = "true";
    } else if (StartsWithText(item, "CLEARPVARS(")) {
      clearPage = Parenthesised(item);
    } else {
      params += std::string(kCrLf) + "    " + BuildParamXml(item);
      hasParams = true;
    }
  }
  const std::string start = "<command" + Attribute("name", name) + Attribute("clearSessionVars", clearSession) +
                            Attribute("clearPageVars", clearPage);
  if (!hasParams) return start + " />";
  return start + ">" + params + kCrLf + "  </command>";
}

std::string BuildCommandsXml(const std::string& text) {
  std::string out;
  if (text.find("</command>") == std::string::npos) {
    std::string flat = text;
    for (char& c : flat)
      if (c == '\r' || c == '\n') c = ' ';
    size_t start = 0;
    for (;;) {
      const size_t semi = flat.find(';', start);
      const std::string command =
          BuildCommandXml(flat.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
      if (!command.empty()) {
        if (!out.empty()) out += std::string(kCrLf) + kCrLf + "  ";
        out += command;
      }
      if (semi == std::string::npos) break;
      start = semi + 1;
    }
    return out;
  }
  // Ready XML: blank lines dropped, a line between two commands.
  const std::vector<std::string> lines = Lines(text);
  bool written = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (Trim(lines[i]).empty()) continue;
    if (written) out += std::string("  ") + kCrLf + "  ";
    out += "  " + lines[i];
    written = true;
    if (lines[i].find("</command") != std::string::npos && i + 1 < lines.size()) out += std::string(kCrLf) + "  ";
  }
  return out;
}

}  // namespace qx
