#include "foundation/commandargs.h"

#include <array>
#include <string_view>
#include <utility>

#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/strutils.h"

namespace qx {

namespace {

// The texts the placeholders stand for.
struct TFileParts {
  std::string Full, FullWithoutExt, Name, Ext, Folder;
};

TFileParts PartsOf(const std::string& fileName) {
  TFileParts parts;
  if (fileName.empty()) return parts;
  const std::string ext = ExtractFileExt(fileName);
  const std::string name = ExtractFileName(fileName);
  parts.Full = ToNativePath(fileName);
  parts.FullWithoutExt = ToNativePath(fileName.substr(0, fileName.size() - ext.size()));
  parts.Name = name.substr(0, name.size() - ext.size());
  parts.Ext = ext;
  parts.Folder = ToNativePath(ExtractFilePath(fileName));
  return parts;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// One pass over an argument: what is put in is never looked at again.
// FirstDone: the first "%1" of the parameters has been dealt with.
std::string ExpandArgument(std::string_view text, const TFileParts& parts, bool& firstDone) {
  const std::array<std::pair<std::string_view, const std::string*>, 5> placeholders = {{
      {"%(ffn)", &parts.Full},
      {"%(ffnwe)", &parts.FullWithoutExt},
      {"%(fn)", &parts.Name},
      {"%(fe)", &parts.Ext},
      {"%(dn)", &parts.Folder},
  }};
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    if (!firstDone && text.substr(i, 2) == "%1") {
      firstDone = true;
      // "%10" and the like stay as written.
      if (i + 2 >= text.size() || !IsDigit(text[i + 2])) {
        out += parts.Full;
        i += 2;
        continue;
      }
    }
    bool replaced = false;
    for (const auto& [name, value] : placeholders) {
      if (text.substr(i, name.size()) != name) continue;
      out += *value;
      i += name.size();
      replaced = true;
      break;
    }
    if (!replaced) out += text[i++];
  }
  return out;
}

}  // namespace

// Blanks separate arguments, double quotes group them and are dropped; a
// quoted empty argument is one.
std::vector<std::string> SplitCommandArguments(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false, quoted = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

std::vector<std::string> ExpandToolParameters(const std::string& parameters, const std::string& fileName) {
  const TFileParts parts = PartsOf(fileName);
  const std::string text = Trim(parameters);
  if (text.empty()) return parts.Full.empty() ? std::vector<std::string>{} : std::vector<std::string>{parts.Full};
  std::vector<std::string> arguments;
  bool firstDone = false;
  for (const std::string& argument : SplitCommandArguments(text)) {
    std::string expanded = ExpandArgument(argument, parts, firstDone);
    // An argument made only of placeholders that stand for nothing goes;
    // an empty one written in quotes stays.
    if (expanded.empty() && !argument.empty()) continue;
    arguments.push_back(std::move(expanded));
  }
  return arguments;
}

}  // namespace qx
