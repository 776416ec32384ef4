/*
 * Turns an address clicked in a First Aid page into a decision: go back, run a command or let the
 * page load. BeforeNavigate keeps the list of pages shown and a one-shot flag between calls, so it
 * must see the navigations in order. Arguments leave it unexpanded; ExpandFirstAidPath is a
 * separate step.
 */
#include "studio/firstaid.h"

#include <algorithm>
#include <cctype>

namespace qx {

namespace {

// Only s is folded, so word must be lower case; pos must not exceed s.size(), or the unsigned
// subtraction wraps.
bool startsWithNoCase(const std::string& s, std::size_t pos, const std::string& word) {
  if (s.size() - pos < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[pos + i])) != word[i]) return false;
  return true;
}

// Stepping past the inserted text ends the loop even when to contains from; from must not be
// empty.
std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
  for (std::size_t pos = 0; (pos = s.find(from, pos)) != std::string::npos; pos += to.size())
    s.replace(pos, from.size(), to);
  return s;
}

}  // namespace

std::string FirstAidLinkArgument(const std::string& address) {
  const std::size_t open = address.find('\'');
  if (open == std::string::npos) return "";
  const std::size_t close = address.find('\'', open + 1);
  if (close == std::string::npos) return "";
  // "x('run a b.txt')" gives "run a b.txt" here and "a b.txt" in the end: later blanks stay.
  const std::string quoted = address.substr(open + 1, close - open - 1);
  const std::size_t blank = quoted.find(' ');
  if (blank == std::string::npos) return "";
  return quoted.substr(blank + 1);
}

std::string ExpandFirstAidPath(const std::string& argument, const std::string& projectsDir,
                               const std::string& libraryDir, const std::string& installDir) {
  // With "C:\qx\" installed, "$qx/bin" gives "C:\qx\bin", not a doubled backslash.
  std::string install = installDir;
  if (!install.empty() && install.back() == '\\') install.pop_back();
  const std::string text = replaceAll(argument, "/", "\\");
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    if (startsWithNoCase(text, i, "$prjs")) {
      out += projectsDir;
      i += 5;
    } else if (startsWithNoCase(text, i, "$lib")) {
      out += libraryDir;
      i += 4;
    } else if (startsWithNoCase(text, i, "$qx")) {
      out += install;
      i += 3;
    } else {
      out += text[i++];
    }
  }
  return out;
}

TFirstAidDecision TFirstAidLinks::BeforeNavigate(const std::string& url) {
  TFirstAidDecision d;
  // The navigation that follows a step back passes unexamined and unrecorded, once.
  if (internalNavigation_) {
    internalNavigation_ = false;
    return d;
  }
  // Decoded first because the markers and the argument split rely on real blanks.
  const std::string address = replaceAll(url, "%20", " ");
  if (address.find("history.go") != std::string::npos) {
    d.cancel = true;
    // With A, B the list shrinks to A and A is opened; a single page stays put, cancelled with no
    // target.
    if (history_.size() > 1) {
      internalNavigation_ = true;
      history_.pop_back();
      d.navigateTo = history_.back();
    }
    return d;
  }
  internalNavigation_ = false;
  const std::pair<const char*, TFirstAidAction> markers[] = {{"#open_prj ", TFirstAidAction::OpenProject},
                                                             {"#shell_open ", TFirstAidAction::ShellOpen},
                                                             {"#open_help ", TFirstAidAction::OpenHelp}};
  for (const auto& [marker, action] : markers) {
    if (address.find(marker) != std::string::npos) {
      d.argument = FirstAidLinkArgument(address);
      // A command without an argument yields None, and its address is not recorded either.
      if (!d.argument.empty()) d.action = action;
      return d;
    }
  }
  if (address.find("#open_config_settings") != std::string::npos) {
    d.action = TFirstAidAction::OpenConfigSettings;
    return d;
  }
  // Reloading the current page adds no second entry, so going back really changes page.
  if (!address.empty() && (history_.empty() || history_.back() != address)) history_.push_back(address);
  return d;
}

}  // namespace qx
