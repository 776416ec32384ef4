/*
 * Reads a wizard's element file and brings the files it requires into the local server's ROOT
 * application, copying a file when its target is stale or missing. The constructor parses the
 * definition; Deploy turns the required items into tasks in BuildRun().CopyList, and ApplyCopyList
 * carries them out and reports to the build list. The file-level deployment pointer hands
 * ApplyCopyList the run's list and tree, and wizardItem_ collects the outputs as dependencies.
 * Deploy swaps the shared copy list and helper build list for its own while it runs, so the task
 * methods must find that list in place.
 */
#include "deploy/server/wizardfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <exception>
#include <memory>

#include "compiler/emit/links.h"
#include "deploy/buildlist.h"
#include "deploy/buildrun.h"
#include "deploy/copytasks.h"
#include "deploy/deptree.h"
#include "deploy/filedates.h"
#include "deploy/runstate.h"
#include "deploy/server/localserver.h"
#include "deploy/texttranslate.h"
#include "foundation/copylist.h"
#include "foundation/eventlog.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "model/dictionaries.h"
#include "model/property.h"
#include "model/qxaxparser.h"
#include "model/varpool.h"
#include "pagemodel/project.h"

namespace qx {

namespace {

// Marks tasks that came from a mask. ApplyCopyList tests the tag for non-zero to choose between
// the dependency tree and plain file dates.
constexpr int kMaskTaskTag = 1;

QString Native(const std::string& path) {
  return ToQString(ToNativePath(path));
}

// Runs in one pass with a single fallback point, the last "*" seen. For "*.js" and "a.min.js" the
// first "." matches, "j" fails against "m", and the star grows until the second "." lets the rest
// match.
bool WildcardMatch(std::string_view mask, std::string_view name) {
  // "*" and "?" without regard to case, as masks of file names match.
  size_t m = 0, n = 0, star = std::string::npos, mark = 0;
  // Folds A to Z alone; other bytes must be equal.
  auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); };
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || lower(mask[m]) == lower(name[n]))) {
      ++m;
      ++n;
    } else if (m < mask.size() && mask[m] == '*') {
      star = m++;
      mark = n;
    } else if (star != std::string::npos) {
      // On a mismatch the last star swallows one more character and the mask restarts just behind
      // it. Earlier stars need no second try, since the last one can cover whatever they would
      // have covered.
      m = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

// Makes a prefix relative to the ROOT application: "/js/lib" becomes "js\lib". A lone "\" is left
// alone, and both callers turn it into an empty target, the application's root folder.
std::string NormalisedTargetPrefix(const std::string& prefix) {
  std::string t = BackslashesForSlashes(prefix);
  if (t != "\\" && !t.empty() && t[0] == '\\') t.erase(0, 1);
  return t;
}

// The ROOT application's build list and dependency tree while a deployment runs.
struct TDeployment {
  std::unique_ptr<TBuildList> list;
  // The tree holds a raw pointer to the list. Members are destroyed in reverse order, so declaring
  // the tree second lets it go first.
  std::unique_ptr<TDepTree> tree;
};
// Points at the local object in Deploy while that runs and is null otherwise; ApplyCopyList checks
// for null before using it.
TDeployment* deployment = nullptr;

}  // namespace

// The service extension is set before the early return, so it applies even without a project, a
// configuration or build parameters.
void SetWizardBuildVariables() {
  SetServiceExtension("doms");
  TProject* project = CurrentProject();
  TDepConfig* config = project ? project->GetActiveDepConfig() : nullptr;
  TProperty* parameters = config ? config->SubProperties().Find("build-parameters") : nullptr;
  if (!parameters) return;
  for (int i = 0; i < parameters->SubProperties().Count(); ++i) {
    const TProperty* p = parameters->SubProperties().GetItem(i);
    const std::string type = p->GetAttr("bptype");
    // The source byte records what kind of parameter it was. A "pwd" parameter named db becomes
    // "s:db" with source '1', the value sysinfo.h calls kSysinfoPassword.
    const char source = type == "pwd" ? '1' : type == "qxpwd" ? '2' : '0';
    BuildVarPool().SetVariable("s:" + p->GetName(), p->GetValue(), source);
  }
}

TWizardDefinitionFile::TWizardDefinitionFile(const std::string& fileName) : fileName_(fileName) {
  const std::string library = PathOrganizer().GetLibraryDir();
  // With the library at "L:\lib\", the file "L:\lib\a\b.x" gets the library name "\a\b.x". Deploy
  // strips the leading backslash again for the tree's item name.
  libraryName_ = StartsWithText(fileName, library) ? "\\" + fileName.substr(library.size()) : fileName;
  if (!QFileInfo(Native(fileName)).isFile()) return;

  TQXAXParser parser;
  bool first = true;
  bool inItems = false;
  TReqItem current;
  bool inItem = false;
  parser.OnStartElement = [&](std::string_view name, TESAXAttributes& attributes, bool&, std::string&, std::string&) {
    // The page type and wizard name come from the root element, whatever its name; the size is
    // taken just when the root is qx:wizard.
    if (first) {
      first = false;
      pageType_ = attributes.GetValueByName("pagetype");
      wizard_ = attributes.GetValueByName("wizard");
      if (name == "qx:wizard") {
        width_ = attributes.GetValueByName("wwidth");
        height_ = attributes.GetValueByName("wheight");
      }
    }
    if (name == "qx:reqitems") {
      inItems = true;
      // Created here and not at the first item, so that an empty qx:reqitems still differs from a
      // file without one. A second qx:reqitems adds to the same list.
      if (!items_) items_ = std::make_unique<std::vector<TReqItem>>();
    } else if (name == "item" && inItems) {
      // The prefixes are known at the start tag but the name is the element's text, so the item is
      // held in current until its end tag. inItem also guarantees that items_ exists by then.
      current = {"", attributes.GetValueByName("source-prefix"), attributes.GetValueByName("target-prefix")};
      inItem = true;
    }
  };
  parser.OnEndElementData = [&](const std::string& name, const std::string& characters, bool, const std::string& cdata,
                                const std::string&) {
    const std::string text = characters + cdata;
    // This marker in the text of an element overrides the pagetype attribute of the root.
    if (text.find("%check-in-config-page()") != std::string::npos) pageType_ = "config";
    if (name == "item" && inItem) {
      current.Name = Trim(text);
      items_->push_back(current);
      inItem = false;
    }
  };
  parser.OnError = [](const ESAXError&) {};
  try {
    parser.ParseFile(fileName);
  } catch (const std::exception& e) {
    // A parse failure is logged and does not leave the constructor; what the handlers had stored
    // by then stays.
    GetEventHandler()->AddEvent(e.what(), 1);
  }
}

// Walks the folder tree and applies the same masks at every level. sourceDir must end with a
// backslash because names are appended directly. With mask "*.js" and prefix "w\", the file
// "sub\a.js" below sourceDir gets the target "w\sub\a.js".
void TWizardDefinitionFile::AddMaskTasksOf(const std::string& sourceDir, const std::string& targetPrefix,
                                           const std::vector<std::string>& masks) {
  const QDir dir(Native(sourceDir));
  const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
  TCopyList& copies = *BuildRun().CopyList;
  for (const std::string& mask : masks) {
    for (const QFileInfo& entry : entries) {
      const std::string name = FromQString(entry.fileName());
      if (name == ".svn" || !WildcardMatch(mask, name)) continue;
      TCopyItem* task = copies.Add(sourceDir + name, targetPrefix + name, ckSystem);
      task->Tag = kMaskTaskTag;
      // The source path is stored as the output item's value; ApplyCopyList reads it back to
      // compare the source date with the target's.
      if (wizardItem_)
        if (TDepItem* dep = wizardItem_->AddDependency(dkOutput, targetPrefix + name)) dep->SetValue(sourceDir + name);
    }
  }
  for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
    if (sub == ".svn") continue;
    const std::string s = FromQString(sub);
    AddMaskTasksOf(sourceDir + s + "\\", targetPrefix + s + "\\", masks);
    // Pending events are handled between folders, so their handlers can run while the temporary
    // copy list is in place and half filled.
    QCoreApplication::processEvents();
  }
}

void TWizardDefinitionFile::AddMaskTasks(const TReqItem& item, const std::string& name) {
  std::string folderPart, masks = BackslashesForSlashes(name);
  const size_t slash = masks.rfind('\\');
  if (slash != std::string::npos) {
    folderPart = masks.substr(0, slash + 1);
    masks = masks.substr(slash + 1);
  }
  std::string target = NormalisedTargetPrefix(item.TargetPrefix);
  if (target == "\\") target.clear();
  target = PathAppendBackslash(target) + folderPart;
  const std::string prefix = BackslashesForSlashes(item.SourcePrefix);
  // An empty source prefix means the folder of the definition file, a leading backslash means the
  // library, and anything else is relative to the definition file.
  std::string source;
  if (prefix.empty())
    source = ExtractFilePath(fileName_);
  else if (prefix[0] == '\\')
    source = PathOrganizer().GetLibraryDir() + prefix.substr(1);
  else
    source = ExtractFilePath(fileName_) + prefix;
  source = PathAppendBackslash(source) + folderPart;
  try {
    AddMaskTasksOf(PathAppendBackslash(source), target, SplitAndTrim(masks, '|'));
  } catch (const std::exception& e) {
    // A failure ends this item alone: tasks added before it stay in the list and Deploy goes on
    // with the next item.
    GetEventHandler()->AddEvent(e.what(), 2);
  }
}

// Adds one file. Folders within the item's name count for the source but not for an explicit
// target: name "a/b.js" with target prefix "\js" arrives as "js\b.js".
void TWizardDefinitionFile::AddPlainTask(const TReqItem& item) {
  const std::string prefix = BackslashesForSlashes(item.SourcePrefix);
  std::string source;
  if (!prefix.empty() && prefix[0] == '\\')
    source = PathOrganizer().GetLibraryDir() + PathAppendBackslash(prefix.substr(1)) + BackslashesForSlashes(item.Name);
  else
    source = ExtractFilePath(fileName_) + (prefix.empty() ? "" : PathAppendBackslash(prefix)) +
             BackslashesForSlashes(item.Name);
  std::string target = NormalisedTargetPrefix(item.TargetPrefix);
  if (target == "\\") target.clear();
  // Without a target prefix a library file goes where a build would put it: its library path.
  if (item.TargetPrefix.empty()) {
    const std::string library = PathOrganizer().GetLibraryDir();
    target = StartsWithText(source, library) ? ExtractFilePath(source.substr(library.size())) : "";
  }
  const std::string targetFile = PathAppendBackslash(target) + ExtractFileName(source);
  // The target must stay relative, because ApplyCopyList puts the ROOT folder in front of it:
  // "\b.js" becomes "b.js".
  const std::string cleanTarget = targetFile.size() > 1 && targetFile[0] == '\\' ? targetFile.substr(1) : targetFile;
  TCopyItem* task = BuildRun().CopyList->Add(source, cleanTarget, ckNormal);
  task->AddName("index.qxpa:/x");
  if (wizardItem_)
    if (TDepItem* dep = wizardItem_->AddDependency(dkOutput, cleanTarget)) dep->SetValue(source);
}

// Returns the weight of the files really copied: two scripts and one .jar give 12, while
// up-to-date files add nothing.
int TWizardDefinitionFile::ApplyCopyList() {
  const std::string root = PathOrganizer().GetTomcatRootAppDir();
  TCopyList& copies = *BuildRun().CopyList;
  TBuildList* list = deployment ? deployment->list.get() : nullptr;
  int weight = 0;
  for (int i = 0; i < copies.Count(); ++i) {
    const TCopyItem* task = copies.GetItem(i);
    if (task->Target.find("sys\\quillon\\ROOT") != std::string::npos) continue;
    const std::string target = root + task->Target;
    // A name from the wizard file never writes outside the ROOT application.
    if (!IsPathInside(target, root)) {
      GetEventHandler()->AddEvent(
          "The wizard's file \"" + ToDisplayPath(task->Target) + "\" lies outside the application", 2);
      continue;
    }
    // The folder has to exist first, since QFile::copy does not create it.
    QDir().mkpath(QFileInfo(Native(target)).path());
    // Tasks of mask lists follow the dependency tree; the others the file dates,
    // a missing target being the oldest of files. A missing source copies nothing.
    const std::int64_t sourceDate = FileDateOf(task->Source);
    bool copy = false;
    if (task->Tag != 0) {
      TDepItem* item = deployment && deployment->tree ? deployment->tree->Find(dkOutput, task->Target) : nullptr;
      // The item names its source as its value: a target older than it is stale too.
      copy = sourceDate >= 0 && (!item || item->IsOutOfDate() || FileDateOf(item->Value()) > item->OwnDate());
    } else {
      const std::int64_t targetDate = FileDateOf(target);
      // Equal dates count as up to date; the source must be strictly newer.
      copy = sourceDate >= 0 && (targetDate < 0 || sourceDate > targetDate);
    }
    if (!copy) {
      // An up-to-date target is still reported, so the list knows that this run wants it.
      if (list) list->Keep(task->Target, task->Kind);
      continue;
    }
    const QString to = Native(target);
    if (QFileInfo::exists(to)) {
      // QFile::copy refuses to overwrite, so the old target must go first, and a read-only file
      // may resist removal until it is made writable.
      QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::WriteOwner);
      QFile::remove(to);
    }
    // Library files name their dictionary: "*" only strips the text-id markers.
    std::string dictionary;
    const std::string library = PathOrganizer().GetLibraryDir();
    if (TDictPool* pool = DictPool(); pool && !library.empty() && IsPathInside(task->Source, library))
      dictionary = pool->GetDictionaryFile(task->Source.substr(library.size()));
    // The dictionary is checked first, so a library script that has one is converted and not
    // compacted. Compacting needs an installed hook; without it scripts are copied as they are.
    const auto& compact = BuildRunHooks().CompactScriptCopy;
    bool ok = false;
    if (!dictionary.empty()) {
      std::unique_ptr<TQXDict> dict;
      if (dictionary != "*") dict = std::make_unique<TQXDict>(dictionary);
      ConvertTextIds(task->Source, target, dict.get());
      ok = true;
    } else if (EndsWithText(task->Target, ".js") && compact) {
      ok = compact(task->Source, target);
    } else {
      ok = QFile::copy(Native(task->Source), to);
    }
    if (!ok)
      throw EFileCreateError("Cannot copy \"" + ToDisplayPath(task->Source) + "\" to \"" + ToDisplayPath(target) +
                             "\".");
    // Recorded after the copy succeeded; a failed copy throws before this and ends the loop,
    // leaving earlier copies in place.
    if (list) list->Add(task->Target, task->Kind);
    weight += EndsWithText(task->Target, ".jar") ? 10 : 1;
  }
  return weight;
}

int TWizardDefinitionFile::Deploy() {
  TPathOrganizer& po = PathOrganizer();
  const std::string root = po.GetTomcatRootAppDir();
  TDeployment run;
  run.list = std::make_unique<TBuildList>(blkServerRoot);
  run.tree = std::make_unique<TDepTree>(root, run.list.get());
  run.tree->Load();
  deployment = &run;
  TBuildList* previousHelper = HelperBuildList();
  SetHelperBuildList(run.list.get());
  std::unique_ptr<TCopyList> previousCopies = std::move(BuildRun().CopyList);
  BuildRun().CopyList = std::make_unique<TCopyList>();
  // Puts the shared state back on every way out, exceptions included. It is declared after run and
  // so destroyed before it, which clears the helper list and the deployment pointer while the list
  // and tree still exist.
  struct TRestore {
    TBuildList* helper;
    std::unique_ptr<TCopyList>& copies;
    std::unique_ptr<TCopyList> previous;
    ~TRestore() {
      SetHelperBuildList(helper);
      copies = std::move(previous);
      deployment = nullptr;
    }
  } restore{previousHelper, BuildRun().CopyList, std::move(previousCopies)};

  SetWizardBuildVariables();
  const std::string name = libraryName_.size() > 1 && libraryName_[0] == '\\' ? libraryName_.substr(1) : libraryName_;
  // An item already in the loaded tree is reused, otherwise one is added below the host. If
  // neither is possible, wizardItem_ is null and the tasks are added without dependencies.
  wizardItem_ = run.tree->Find(dkPageFile, name);
  if (wizardItem_) {
    wizardItem_->RemoveChildren({dkPageFile}, true);
  } else if (TDepItem* host = run.tree->Host()) {
    wizardItem_ = host->AddDependency(dkPageFile, name);
  }
  if (items_) {
    for (const TReqItem& item : *items_) {
      // A name is read as masks when it contains "*" or "?"; otherwise the whole text is one file
      // name.
      if (item.Name.find_first_of("*?") != std::string::npos)
        AddMaskTasks(item, item.Name);
      else
        AddPlainTask(item);
    }
  }
  const int weight = ApplyCopyList();
  DeleteRemovedHelperFiles();
  // Runs after ApplyCopyList has reported kept and copied targets. Counting down keeps the
  // remaining indexes valid, as a deletion shifts the entries behind it.
  for (int i = run.list->Count() - 1; i >= 0; --i)
    if (run.list->Items(i)->Obsolete) run.list->DeleteAt(i);
  run.tree->Save();
  run.list->Save();
  wizardItem_ = nullptr;
  return weight;
}

void InstallWizardDefinitionReader() {
  // Starts from the services already installed and replaces one entry, so the others survive.
  TWizardServices services = WizardServices();
  services.ReadWizardFile = [](const std::string& fileName) -> std::unique_ptr<TWizardFile> {
    return std::make_unique<TWizardDefinitionFile>(fileName);
  };
  SetWizardServices(std::move(services));
}

}  // namespace qx
