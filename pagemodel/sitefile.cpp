/*
 * Turns a site tree into the text of its site file and back. Writing runs from TSiteSaver's
 * constructor through BuildSiteText, where one builder walks template, pages, folders and items
 * and appends a line per node. Reading runs in TSiteLoader's constructor, where parser callbacks
 * feed StartElement and EndElement, which share a stack of open nodes whose top is the parent of
 * the next element. A null on that stack marks an element that was left out, and everything below
 * it is skipped. Both classes finish their work while being constructed and report problems to the
 * event log, so a caller gets no result back.
 */
#include "pagemodel/sitefile.h"

#include <QFileInfo>
#include <algorithm>
#include <memory>
#include <typeinfo>

#include "foundation/eventlog.h"
#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "foundation/xmltext.h"
#include "model/objectmodel.h"
#include "model/qxaxparser.h"
#include "pagemodel/elementutils.h"
#include "pagemodel/project.h"
#include "pagemodel/vpage.h"

namespace qx {

namespace {

// The file name comes first and the line number second; callers of Format must pass them in that
// order.
constexpr const char* kPosition = "File \"%s\" Line \"%d\".";

// The leading space lets calls be chained straight after a tag name. Only the value is escaped, so
// the name must already be valid XML.
std::string Attr(const std::string& name, const std::string& value) {
  return " " + name + "=\"" + EscapeXmlAttribute(value) + "\"";
}

// A blank condition gives no attribute at all rather than an empty one.
std::string GenPrecondAttr(const std::string& text) {
  const std::string t = Trim(text);
  return t.empty() ? std::string() : " genprecond=\"" + EscapeXmlText(t) + "\"";
}

// The name of an alternates entry "[:]name[?state]".
std::string AlternateName(const std::string& entry) {
  // ":de?2" loses its colon, then everything from the question mark on, and leaves "de". An entry
  // such as ":?2" has no name and gives an empty string, which callers test for.
  const std::string e = Trim(entry);
  return Trim(TextBefore(StartsWithText(e, ":") ? e.substr(1) : e, "?"));
}

// Joins a page's alternates with semicolons and drops entries without a name. With the entries "
// :de?2 " and ":?3" the result is ":de?2" when the mark is kept and "de?2" when it is not. The
// loop works on copies, so trimming does not reach the page's own entries.
std::string AlternatesText(const TProjectSite& site, const TEPage& page, bool withGenerateMark) {
  std::string text;
  for (std::string entry : site.GetAlternateEntries(page)) {
    entry = Trim(entry);
    if (!withGenerateMark && StartsWithText(entry, ":")) entry.erase(0, 1);
    if (AlternateName(entry).empty()) continue;
    AppendDelimited(text, entry, ";");
  }
  return text;
}

// Collects the child lines in body_, which is never cleared, so one builder serves one Build call;
// a second call would append the whole tree again.
class TSiteTextBuilder {
public:
  explicit TSiteTextBuilder(const TProjectSite& site) : site_(site) {}

  std::string Build() {
    std::string head = "<site" + Attr("name", site_.GetName()) + Attr("caption", site_.GetCaption());
    WriteTemplate();
    WritePages(site_.SubPages(), 1);
    WriteFolders(site_.Folders(), 1);
    WriteItems(site_.FileItems(), 1);
    // A site without any child line becomes a single self-closed tag, and only the other form
    // needs the closing line.
    if (body_.empty()) return head + "/>";
    return head + ">" + body_ + "\r\n</site>";
  }

private:
  // The line break goes in front of the text, not after it, so the body can follow the ">" of the
  // root tag directly. Level 2 gives a break, two tabs and the text.
  void Line(int level, const std::string& text) { body_ += "\r\n" + std::string(level, '\t') + text; }

  void WriteTemplate() {
    const TEPage* tmpl = site_.GetSiteTemplate();
    if (!tmpl || tmpl->GetAlternates().empty()) return;
    const std::string state = tmpl->GetPageState() > 0 ? std::to_string(tmpl->GetPageState()) : std::string();
    const std::string alternates = AlternatesText(site_, *tmpl, false);
    // Alternates may exist and still yield no text when none of them has a name; the tag is then
    // written only if there is a positive state.
    if (state.empty() && alternates.empty()) return;
    Line(1, "<template" + (state.empty() ? std::string() : Attr("state", state)) +
                (alternates.empty() ? std::string() : Attr("alternates", alternates)) + "/>");
  }

  // Writes each page with its sub-pages before its file items, calling itself one level deeper for
  // the sub-pages. Attributes that would only state a default are left out to keep the tags short.
  void WritePages(const TEPageList& pages, int level) {
    for (int i = 0; i < pages.Count(); ++i) {
      const TEPage* page = pages.GetItem(i);
      if (!page) continue;
      std::string tag = "<page" + Attr("name", page->GetName());
      // Either kind of page gets this mark in addition to its own flag below; the loader sets the
      // page kind from the two specific flags, not from this one.
      if (page->IsConfigOrAjaxSourcePage()) tag += Attr("lookup", "true");
      if (page->IsConfigPage()) tag += Attr("confpage", "true");
      if (page->IsAjaxSourcePage()) tag += Attr("ajaxsourcepage", "true");
      // Only the negative is written, because StartTag takes any value other than "false", a
      // missing one included, as true.
      if (!page->GetGenerate()) tag += Attr("generate", "false");
      tag += GenPrecondAttr(page->GetGenPrecondition());
      if (page->GetPageState() > 0) tag += Attr("state", std::to_string(page->GetPageState()));
      // An alternate page does not list alternates itself; they are written on the page it belongs
      // to, with the colon mark kept.
      if (!page->IsAlternatePage() && !page->GetAlternates().empty())
        tag += Attr("alternates", AlternatesText(site_, *page, true));
      if (page->SubPages().Count() == 0 && page->FileItems().Count() == 0) {
        Line(level, tag + "/>");
        continue;
      }
      Line(level, tag + ">");
      WritePages(page->SubPages(), level + 1);
      WriteItems(page->FileItems(), level + 1);
      Line(level, "</page>");
    }
  }

  void WriteFolders(const TEFolderList& folders, int level) {
    for (int i = 0; i < folders.Count(); ++i) {
      const TEFolder* folder = folders.GetItem(i);
      if (!folder) continue;
      // The executable flag has no attribute of its own: it travels as a colon before the name, so
      // an executable folder "bin" is written as ":bin". StartTag strips the colon again before it
      // checks the name.
      const std::string tag = "<folder" + Attr("name", (folder->IsExecutable() ? ":" : "") + folder->GetName()) +
                              GenPrecondAttr(folder->GetGenPrecondition());
      if (folder->SubFolders().Count() == 0 && folder->Items().Count() == 0) {
        Line(level, tag + "/>");
        continue;
      }
      Line(level, tag + ">");
      WriteFolders(folder->SubFolders(), level + 1);
      WriteItems(folder->Items(), level + 1);
      Line(level, "</folder>");
    }
  }

  void WriteItems(const TFileItemList& items, int level) {
    for (int i = 0; i < items.Count(); ++i)
      if (const TFileItem* item = items.GetItem(i)) Line(level, "<item" + Attr("name", item->GetName()) + "/>");
  }

  const TProjectSite& site_;
  std::string body_;
};

// A name with a drive is taken as it is. Otherwise a plain "Site1.qxsi" first becomes
// ":\Site1.qxsi", while a name that already starts with a colon or backslash is resolved
// unchanged. The empty test must come first, since the others read the first character.
std::string AbsoluteFile(const std::string& fileName) {
  if (PathHasDrive(fileName)) return fileName;
  return ResolveNotationPath(
      fileName.empty() || fileName[0] == ':' || fileName[0] == '\\' ? fileName : ":\\" + fileName, false);
}

}  // namespace

// "." and ".." are tested by themselves because they would address an existing folder instead of
// naming a new entry. Callers remove marks such as the colon of an executable folder beforehand.
bool IsSafeItemName(const std::string& name) {
  return IsValidPathName(name) && name != "." && name != ".." && !PathHasDrive(name);
}

void LogUnsafeName(const std::string& name, const std::string& position) {
  const std::string message = Format("The name \"%s\" can not be used for a file or folder; it is left out.", name);
  // The position is empty when no parse is running, as for the name check in TSiteLoader's
  // constructor; the message then stands alone.
  GetEventHandler()->AddEvent(position.empty() ? message : message + " " + position, 3);
}

std::string SiteNameFromFile(const std::string& fileName) {
  return ExtractFileTitle(fileName);
}

std::string BuildSiteText(const TProjectSite& site) {
  return TSiteTextBuilder(site).Build();
}

// --- writing -----------------------------------------------------------------------------------

TSiteSaver::TSiteSaver(const TProjectSite& site, const std::string& fileName) {
  // Declared outside the try block so that the handler can name the resolved file. It is still
  // empty if resolving itself threw, and the handler then falls back to the name passed in.
  std::string file;
  try {
    file = AbsoluteFile(fileName);
    // A refused file ends the save before any folder is created.
    if (!CheckProjectFile(file)) return;
    const std::string folder = ExtractFilePath(file);
    if (!folder.empty() && !PathFolderExists(folder) && !PathCreateFolderTree(folder)) {
      GetEventHandler()->AddEvent("Cannot create site root directory.", 3);
      return;
    }
    SaveTextAsUtf8File(BuildSiteText(site) + "\r\n", file, true);
  } catch (const std::exception&) {
    GetEventHandler()->AddEvent(Format("Unable to save file \"%s\"", ToDisplayPath(file.empty() ? fileName : file)), 3);
  }
}

// --- reading -----------------------------------------------------------------------------------

TSiteLoader::TSiteLoader(TProjectSite& site, const std::string& fileName) : site_(site) {
  // This check comes before anything is changed: with an unusable name the site keeps its old name
  // and is not marked as loaded.
  const std::string name = SiteNameFromFile(fileName);
  if (!IsSafeItemName(name)) {
    LogUnsafeName(name, "");
    return;
  }
  site_.SetName(name);
  // The folder part of the argument is dropped here, so "sub\Site1.qxsi" is read as
  // ":\Site1.qxsi".
  fileName_ = ":\\" + ExtractFileName(fileName);
  TQXAXParser parser;
  // parser_ points to a local object. It is set only so that Position can ask for the current
  // line, and must be null again before the constructor ends.
  parser_ = &parser;
  // The bottom entry stands for the site itself and stays for the whole parse; EndElement never
  // pops it.
  nodes_.push_back(&site_);
  parser.OnStartElement = [this](std::string_view tag, TESAXAttributes& attributes, bool& accumulate,
                                 std::string& jumpStart, std::string& jumpEnd) {
    StartElement(std::string(tag), attributes, accumulate, jumpStart, jumpEnd);
  };
  parser.OnEndElementData = [this](const std::string&, const std::string& characters, bool accumulated,
                                   const std::string&, const std::string&) { EndElement(characters, accumulated); };
  parser.OnError = [this](const ESAXError& e) {
    // Uses the line carried by the error, whereas Log asks the parser for its current one.
    GetEventHandler()->AddEvent(e.Message() + " " + Format(kPosition, ToDisplayPath(fileName_), e.Line), 4);
  };
  try {
    // The scope object lives exactly as long as the parse and also ends when an exception leaves
    // the block.
    TVPage::TListedPagesScope listedPages;
    parser.ParseFile(ResolveNotationPath(fileName_, false));
  } catch (const std::exception& e) {
    Log(e.what(), 3);
  }
  parser_ = nullptr;
  // Cleared after the parse, so that changes made by the reading itself do not count as edits.
  // These lines also run after a caught exception, so a site read only in part is marked loaded
  // too.
  site_.SetModified(false);
  site_.SetLoaded(true);
}

TSiteLoader::~TSiteLoader() = default;

std::string TSiteLoader::Position() const {
  return parser_ ? Format(kPosition, ToDisplayPath(fileName_), parser_->GetState().Line) : std::string();
}

void TSiteLoader::Log(const std::string& message, int level) {
  const std::string position = Position();
  GetEventHandler()->AddEvent(position.empty() ? message : message + " " + position, level);
}

// Pushes exactly one entry per element, whatever happens, because EndElement pops one for each.
// Under a null parent the element is not looked at and becomes null as well, which is how a
// refused node takes its subtree with it.
void TSiteLoader::StartElement(const std::string& tag, TESAXAttributes& attributes, bool& accumulate,
                               std::string& jumpStart, std::string& jumpEnd) {
  accumulate = false;
  jumpStart.clear();
  jumpEnd.clear();
  const size_t depth = nodes_.size();
  if (nodes_.back()) {
    try {
      StartTag(tag, attributes, parser_ ? parser_->GetState().Path : std::string());
    } catch (const std::exception& e) {
      // The model refused the node (a name taken twice, ...); its subtree is left out.
      if (typeid(e) != typeid(EOMInternalError) && typeid(e) != typeid(EOMUserError)) Log(e.what(), 3);
      // Removes a node that was pushed before the exception, so that the null entry below takes
      // its place.
      nodes_.resize(depth);
    }
  }
  if (nodes_.size() == depth) nodes_.push_back(nullptr);
}

// Accepts an element by pushing its node; every return without a push leaves the element and its
// subtree out. The first element is handled apart, the others must pass the site definitions
// first.
void TSiteLoader::StartTag(const std::string& tag, TESAXAttributes& attributes, const std::string& path) {
  TOMNode* current = nodes_.back();
  if (!rootDone_) {
    // Set before the tag is checked, so a wrong first element is not followed by a second try with
    // one of its children.
    rootDone_ = true;
    if (tag != "site") {
      Log(Format("The first element \"%s\" is invalid. Expected element is: \"site\"", tag), 3);
      return;
    }
    const std::string name = attributes.GetValueByName("name");
    if (!name.empty()) {
      if (!IsSafeItemName(name)) {
        LogUnsafeName(name, Position());
        return;
      }
      // A name in the file replaces the one taken from the file name. This has to precede the
      // caption, which is compared with the final name: for name "shop" and caption "shop" no
      // separate caption is set.
      site_.SetName(name);
    }
    const std::string caption = attributes.GetValueByName("caption");
    if (!caption.empty() && caption != site_.GetName()) site_.SetCaption(caption);
    nodes_.push_back(&site_);
    return;
  }
  TObjectModel* model = SiteDefinitions();
  // Looked up by the whole path, so a tag that is known in one place can still be refused in
  // another.
  TOMDef* def = model ? model->FindDefinition(path) : nullptr;
  if (!def) {
    Log(Format("Invalid Element or Property \"%s\" detected", tag), 3);
    return;
  }
  {
    // The attributes are tried out on a throwaway property first, so a refused element has not
    // touched the site.
    NodePtr<TProperty> scratch = MakeNode<TProperty>();
    for (int i = 0; i < attributes.Count(); ++i)
      scratch->Attributes().SetValue(attributes.GetName(i), attributes.GetValue(i));
    if (std::unique_ptr<TRC> rc = TObjectModel::CheckAttributes(scratch.get(), def)) {
      Log(rc->Message, 3);
      return;
    }
  }
  const std::string name = attributes.GetValueByName("name");
  if (tag == "template") {
    TEPage* tmpl = site_.GetSiteTemplate();
    // Only the first template directly under the site counts; another one is skipped without a
    // message.
    if (path != ".site.template" || templateDone_ || !tmpl) return;
    templateDone_ = true;
    const int state = ToIntDef(Trim(attributes.GetValueByName("state")), 0);
    if (state > 0) tmpl->SetPageState(state);
    std::vector<std::string> alternates;
    if (ReadAlternates(attributes.GetValueByName("alternates"), alternates))
      site_.SetAlternateEntries(*tmpl, alternates);
    nodes_.push_back(tmpl);
    return;
  }
  if (tag == "page") {
    auto* parent = NodeCast<TEPage>(current);
    if (!parent) return;
    if (!IsSafeItemName(name)) {
      LogUnsafeName(name, Position());
      return;
    }
    TEPage* page = parent->SubPages().AddPage(name);
    if (!page) return;
    page->SetGenerate(attributes.GetValueByName("generate") != "false");
    page->SetGenPrecondition(attributes.GetValueByName("genprecond"));
    if (attributes.GetValueByName("confpage") == "true") page->SetConfigPage(true);
    if (attributes.GetValueByName("ajaxsourcepage") == "true") page->SetAjaxSourcePage(true);
    const std::string id = Trim(attributes.GetValueByName("id"));
    if (!id.empty())
      if (std::int32_t n = 0; TryReadInteger("$" + id, n) && n != 0) page->SetIdNumber(static_cast<std::uint32_t>(n));
    const int state = ToIntDef(Trim(attributes.GetValueByName("state")), 0);
    if (state > 0) page->SetPageState(state);
    std::vector<std::string> alternates;
    if (ReadAlternates(attributes.GetValueByName("alternates"), alternates))
      site_.SetAlternateEntries(*page, alternates);
    nodes_.push_back(page);
    return;
  }
  if (tag == "item") {
    if (!IsSafeItemName(name)) {
      LogUnsafeName(name, Position());
      return;
    }
    TFileItemList* items = nullptr;
    if (auto* page = NodeCast<TEPage>(current))
      items = &page->FileItems();
    else if (auto* folder = dynamic_cast<TEFolder*>(current))
      items = &folder->Items();
    if (!items) return;
    // An item listed twice resolves to the one already there instead of being added again.
    TFileItem* item = items->Find(name);
    if (!item) item = items->Add(name);
    nodes_.push_back(item);
    return;
  }
  if (tag == "folder") {
    std::string folderName = name;
    const bool executable = StartsWithText(folderName, ":");
    if (executable) {
      folderName.erase(0, 1);
      // The executable mark is accepted only on a folder directly under the site; deeper down the
      // folder is dropped with its contents.
      if (path != ".site.folder") {
        Log(Format("Executable folder \"%s\" is mislocated.", folderName), 3);
        return;
      }
    }
    if (!IsSafeItemName(folderName)) {
      LogUnsafeName(folderName, Position());
      return;
    }
    TEFolder* folder = nullptr;
    if (current == &site_)
      folder = site_.Folders().FindOrAdd(folderName);
    else if (auto* parent = dynamic_cast<TEFolder*>(current))
      folder = parent->SubFolders().FindOrAdd(folderName);
    if (!folder) return;
    // A folder listed twice is merged into one: the contents add up, while the flag and the
    // precondition of the later tag replace the earlier ones.
    folder->SetExecutable(executable);
    folder->SetGenPrecondition(attributes.GetValueByName("genprecond"));
    nodes_.push_back(folder);
    return;
  }
}

// On false the callers leave the alternates alone. On true they set the list, even if the filter
// has emptied it. From "de;..;:en?2" only ".." is removed, and the others keep their marks and
// states.
bool TSiteLoader::ReadAlternates(const std::string& text, std::vector<std::string>& entries) {
  if (!SplitSemicolonsSorted(text, entries)) return false;
  // Each name becomes the file "_.<name>.qxpa" beside the page's own files.
  entries.erase(std::remove_if(entries.begin(), entries.end(),
                               [this](const std::string& entry) {
                                 const std::string name = AlternateName(entry);
                                 // Entries without a name pass here without a message;
                                 // AlternatesText drops them when the site is written.
                                 if (name.empty() || IsSafeItemName(name)) return false;
                                 LogUnsafeName(name, Position());
                                 return true;
                               }),
                entries.end());
  return true;
}

void TSiteLoader::EndElement(const std::string& characters, bool accumulated) {
  if (nodes_.size() <= 1) return;
  TOMNode* node = nodes_.back();
  nodes_.pop_back();
  // Only the character data of parameter nodes counts; the blanks between tags do not.
  auto* parameter = NodeCast<TEParameter>(node);
  // The parameter test must come first: for a skipped element node is null, and the kind tests
  // would dereference it.
  if (!parameter || Trim(characters).empty() || IsElementKind(node->GetKind()) || node->GetKind() == okFolder) return;
  parameter->SetValue(accumulated ? characters : UnescapeSpaces(characters));
}

}  // namespace qx
