/*
 * Keeps the lists that several windows share and splits links into address, bookmark and query
 * parameters. The shared lists sit in one static holder: an accessor makes its list on first use,
 * and FreeControllerLists empties the holder so that a later call starts afresh. The shell
 * commands are read from the main ini file when they are made; the other lists start empty and
 * wait for their callers to fill them. ParseURLParams uses none of this state and gives a new
 * parameter list to its caller.
 */
#include "controller/controllerlists.h"

#include "foundation/eventlog.h"
#include "foundation/inifile.h"
#include "foundation/settings.h"
#include "foundation/strutils.h"
#include "foundation/sysexception.h"
#include "foundation/xmltext.h"

namespace qx {

namespace {

// Looks for the trimmed text from the front and adds it at the end when it is new. The spelling
// held first stays: with "Arial" at 0, adding " arial " returns 0 and changes nothing.
int AddUnique(std::vector<std::string>& items, const std::string& text) {
  const std::string value = Trim(text);
  if (value.empty()) return -1;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (SameText(items[i], value)) return static_cast<int>(i);
  items.push_back(value);
  return static_cast<int>(items.size()) - 1;
}

void LogFailure(const std::exception& e) {
  EQXSysException::LogTo(&e, GetEventHandler());
}

// A null pointer means that the list has not been made yet, or has been freed; the accessors test
// for just that.
struct TControllerLists {
  std::unique_ptr<TQXFontHistory> fonts;
  std::unique_ptr<TQXBrowsersList> browsers;
  std::unique_ptr<std::vector<std::string>> colors;
  std::unique_ptr<TCommandList> commands;
};

// Being local to the function, the holder is built at the first call, so its use does not depend
// on the order in which static objects are set up.
TControllerLists& Lists() {
  static TControllerLists lists;
  return lists;
}

// 0-based position of a delimiter outside quotes and brackets at or after From; npos when none.
std::size_t FindOutside(const std::string& text, std::size_t from, char delimiter) {
  // FindDelimiterOutsideNesting counts from 1 and gives 0 or less for no match, so both directions
  // are shifted here: from 0 is passed as 1, and a result of 5 comes back as 4.
  const int p = FindDelimiterOutsideNesting(text, static_cast<int>(from) + 1, delimiter);
  return p > 0 ? static_cast<std::size_t>(p - 1) : std::string::npos;
}

}  // namespace

// --- font history and browsers ------------------------------------------------------------------

int TQXFontHistory::Add(const std::string& name) {
  return AddUnique(items_, name);
}

std::string TQXFontHistory::GetFont(int index) const {
  return index >= 0 && index < Count() ? items_[index] : std::string();
}

void TQXFontHistory::Assign(std::vector<std::string>& list) {
  // Walks from the end, so that erasing an entry does not shift those still to be looked at. The
  // entries that remain keep their blanks and duplicates, unlike those that come in through Add.
  for (std::size_t i = list.size(); i-- > 0;)
    if (Trim(list[i]).empty()) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  items_ = list;
}

int TQXBrowsersList::Add(const std::string& entry) {
  return AddUnique(items_, entry);
}

std::string TQXBrowsersList::GetEntry(int index) const {
  return index >= 0 && index < Count() ? items_[index] : std::string();
}

// The name ends at the first ">", and a leading "<" is dropped: "<Test><test.exe>" gives "Test".
// An entry without ">" has no name.
std::string TQXBrowsersList::GetName(int index) const {
  const std::string entry = GetEntry(index);
  const std::size_t close = entry.find('>');
  if (close == std::string::npos) return "";
  std::string name = entry.substr(0, close);
  if (!name.empty() && name[0] == '<') name.erase(0, 1);
  return name;
}

std::string TQXBrowsersList::GetCommand(int index) const {
  const std::string entry = GetEntry(index);
  const std::size_t close = entry.find('>');
  if (close == std::string::npos) return "";
  // The search starts behind the name's ">", so the name's own bracket is not taken for the
  // command's. A missing last ">" is tolerated: "<A><b.exe" gives "b.exe".
  const std::size_t open = entry.find('<', close + 1);
  if (open == std::string::npos) return "";
  const std::size_t end = entry.find('>', open + 1);
  return entry.substr(open + 1, end == std::string::npos ? std::string::npos : end - open - 1);
}

void TQXBrowsersList::SetDefaultIndex(int index) {
  // With 3 entries the highest index is 4, as two choices come before them. The limit is taken
  // from the present count, so fill the list before setting the index.
  defaultIndex_ = index < 0 ? 0 : (index > Count() + 1 ? Count() + 1 : index);
}

// --- shell commands -----------------------------------------------------------------------------

TCommandItem* TCommandList::Add() {
  // The list owns the item. Items are held by pointer, so the returned address stays valid while
  // the list grows, until Clear or the end of the list.
  items_.push_back(std::make_unique<TCommandItem>());
  return items_.back().get();
}

TCommandItem* TCommandList::GetCommand(int index) const {
  return index >= 0 && index < Count() ? items_[index].get() : nullptr;
}

// The present items are dropped before the file is read, so a failed load does not bring them
// back. Sections are numbered from 1; one that is missing still yields an item, with empty texts.
void TCommandList::LoadFromIni(const std::string& fileName) {
  Clear();
  try {
    const TIniFile ini(fileName);
    const int count = ini.ReadInteger("CommandList", "Count", 0);
    for (int k = 1; k <= count; ++k) {
      const std::string section = "Command_" + std::to_string(k);
      TCommandItem* item = Add();
      item->SetCaption(ini.ReadString(section, "Caption", ""));
      item->SetApplication(ini.ReadString(section, "Application", ""));
      item->SetWorkingDir(ini.ReadString(section, "WorkingDir", ""));
      item->SetParameters(ini.ReadString(section, "Parameters", ""));
      item->OnExplorer = ini.ReadBool(section, "OnExplorer", false);
    }
  } catch (const std::exception& e) {
    LogFailure(e);
  }
}

void TCommandList::SaveToIni(const std::string& fileName) const {
  try {
    TIniFile ini(fileName);
    const int oldCount = ini.ReadInteger("CommandList", "Count", 0);
    // The sections of the earlier save go first, going by the old count, which therefore has to be
    // read before it is overwritten. Otherwise saving 2 commands over 5 would leave Command_3 to
    // Command_5 behind.
    for (int k = 1; k <= oldCount; ++k) ini.EraseSection("Command_" + std::to_string(k));
    ini.WriteInteger("CommandList", "Count", Count());
    for (int i = 0; i < Count(); ++i) {
      const std::string section = "Command_" + std::to_string(i + 1);
      const TCommandItem& item = *items_[i];
      ini.WriteString(section, "Caption", item.Caption());
      ini.WriteString(section, "Application", item.Application());
      ini.WriteString(section, "WorkingDir", item.WorkingDir());
      ini.WriteString(section, "Parameters", item.Parameters());
      ini.WriteBool(section, "OnExplorer", item.OnExplorer);
    }
  } catch (const std::exception& e) {
    LogFailure(e);
  }
}

// --- the singletons -----------------------------------------------------------------------------

TQXFontHistory& FontHistory() {
  if (!Lists().fonts) Lists().fonts = std::make_unique<TQXFontHistory>();
  return *Lists().fonts;
}

TQXBrowsersList& BrowsersList() {
  if (!Lists().browsers) Lists().browsers = std::make_unique<TQXBrowsersList>();
  return *Lists().browsers;
}

std::vector<std::string>& CustomColorList() {
  if (!Lists().colors) Lists().colors = std::make_unique<std::vector<std::string>>();
  return *Lists().colors;
}

TCommandList& ShellCommandList() {
  // The list is stored before it is loaded, and LoadFromIni catches its own failures, so an
  // unreadable file leaves a usable list and is not read again at each call.
  if (!Lists().commands) {
    Lists().commands = std::make_unique<TCommandList>();
    Lists().commands->LoadFromIni(GetMainIniPath());
  }
  return *Lists().commands;
}

// References handed out by the accessors dangle after this call, and nothing is saved here.
void FreeControllerLists() {
  Lists().fonts.reset();
  Lists().browsers.reset();
  Lists().commands.reset();
  Lists().colors.reset();
}

// --- link parameters ----------------------------------------------------------------------------

bool TURLParamList::Add(const std::string& name, const std::string& value) {
  // An empty value is accepted, and a repeated name is kept as a further entry in its place.
  const std::string n = Trim(name);
  if (n.empty()) return false;
  items_.push_back({n, Trim(value)});
  return true;
}

bool TURLParamList::GetParam(int index, std::string& name, std::string& value) const {
  // On false the caller's name and value are left as they were.
  if (index < 0 || index >= Count()) return false;
  name = items_[index].Name;
  value = items_[index].Value;
  return true;
}

std::unique_ptr<TURLParamList> ParseURLParams(const std::string& link, std::string& address, std::string& bookmark,
                                              std::string& query) {
  address = Trim(link);
  bookmark.clear();
  query.clear();
  if (address.empty()) return nullptr;

  // The bookmark is cut off first, so a "?" or "&" behind the "#" is not read as part of the
  // query.
  const std::size_t hash = address.find('#');
  if (hash != std::string::npos) {
    bookmark = address.substr(hash + 1);
    address.resize(hash);
  }
  const std::size_t mark = FindOutside(address, 0, '?');
  if (mark != std::string::npos) {
    query = Trim(address.substr(mark + 1));
    address = Trim(address.substr(0, mark));
    // A first piece without "=" belongs to the address ("page.doms?abc&").
    const std::size_t amp = FindOutside(query, 0, '&');
    // Traced for "page.doms?abc&x=1": the first piece is "abc", the address becomes
    // "page.doms?abc&" and the query "x=1". Without any "&", "abc" stays in the query and becomes
    // a parameter with no value.
    if (amp != std::string::npos) {
      const std::string first = query.substr(0, amp);
      if (FindOutside(first, 0, '=') == std::string::npos) {
        address += "?" + first + "&";
        query = query.substr(amp + 1);
      }
    }
  }

  auto list = std::make_unique<TURLParamList>();
  for (std::size_t start = 0; !query.empty() && start <= query.size();) {
    std::size_t end = FindOutside(query, start, '&');
    if (end == std::string::npos) end = query.size();
    const std::string piece = Trim(query.substr(start, end - start));
    // After the last piece this is one past the size, which ends the loop. A trailing "&" leaves
    // start equal to the size and gives one more, empty piece, which is skipped.
    start = end + 1;
    if (piece.empty()) continue;
    // The first "=" splits the piece, so later ones stay in the value: "a=b=c" gives "a" and
    // "b=c".
    const std::size_t eq = FindOutside(piece, 0, '=');
    if (eq == std::string::npos)
      list->Add(piece, "");
    else
      list->Add(piece.substr(0, eq), piece.substr(eq + 1));
  }

  // Building the query anew from the list drops empty pieces and blanks: "a=1&&b" comes back as
  // "a=1&b=". A name with "(" and no value, such as "f(x)", gets no "=".
  query.clear();
  for (int i = 0; i < list->Count(); ++i) {
    std::string name, value;
    list->GetParam(i, name, value);
    if (!query.empty()) query += "&";
    query += (name.find('(') != std::string::npos && value.empty()) ? name : name + "=" + value;
  }

  // Strips "#" at both ends and puts one back in front: "#top#" becomes "#top", and a bookmark of
  // nothing but "#" becomes empty.
  std::size_t first = bookmark.find_first_not_of('#');
  if (first == std::string::npos)
    bookmark.clear();
  else
    bookmark = "#" + bookmark.substr(first, bookmark.find_last_not_of('#') - first + 1);

  // Null means no parameters, not a failure: address, bookmark and query are already set.
  if (list->Count() == 0) return nullptr;
  return list;
}

}  // namespace qx
