#include "studio/toolcommands.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QTreeWidget>
#include <exception>

#include "controller/controllerlists.h"
#include "controller/explorernodes.h"
#include "controller/membership.h"
#include "controller/projecthandler.h"
#include "foundation/commandargs.h"
#include "foundation/gui/winutils.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/pathorganizer.h"
#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/resourceguard.h"
#include "foundation/settings.h"
#include "foundation/strutils.h"
#include "foundation/xmltext.h"
#include "model/page.h"
#include "pagemodel/project.h"
#include "studio/actionsgui.h"
#include "studio/actionsmain.h"
#include "studio/dialogs/dialogcommands.h"
#include "studio/editorprogram.h"
#include "studio/explorertree.h"
#include "studio/mainform.h"
#include "studio/pagecommands.h"

namespace qx {

namespace {

bool IsFile(const std::string& path) {
  return !path.empty() && QFileInfo(ToQString(ToNativePath(path))).isFile();
}

bool IsFolder(const std::string& path) {
  return !path.empty() && QFileInfo(ToQString(ToNativePath(path))).isDir();
}

std::string ProjectFolder() {
  return PathAppendBackslash(PathOrganizer().ProjectDir());
}

std::string Resolved(const std::string& path) {
  return path.empty() || PathHasDrive(path) ? path : ResolveProjectPath(path, false);
}

// The last steps of both rules: a text without a dynamic macro call is read as a URL path.
std::string Finished(const std::string& path) {
  return ContainsMacroCall(path) ? path : UrlToPath(path);
}

// The folder (trailing backslash) that holds a file item, by the node it is listed under.
std::string FileItemFolder(const QTreeWidgetItem* node) {
  const QTreeWidgetItem* parent = node->parent();
  TOMNode* owner = NodeObject(parent);
  switch (GetNodeKind(parent)) {
    case nkSite: return owner ? ProjectFolder() + owner->GetName() + "\\" : std::string();
    case nkFolder: return owner ? PathAppendBackslash(Resolved(GetNodeFolderPath(owner))) : std::string();
    case nkPage:
    case nkVariantPage: return ExtractFilePath(Resolved(GetPageFileName(dynamic_cast<TEPage*>(owner))));
    default: return {};
  }
}

TEPage* PageOf(const QTreeWidgetItem* node) {
  return dynamic_cast<TEPage*>(NodeObject(node));
}

}  // namespace

// --- the file and folder of an explorer node ----------------------------------------------------

std::string GetNodeFileName(const QTreeWidgetItem* node, TProjectHandler* controller) {
  if (!node || !controller || !controller->Project()) return {};
  try {
    std::string file;
    switch (GetNodeKind(node)) {
      case nkProject: file = ProjectFolder() + ExtractFileName(controller->GetProjectFileName()); break;
      case nkFolder: file = PathAppendBackslash(Resolved(GetNodeFolderPath(NodeObject(node)))); break;
      case nkSite: {
        auto* site = dynamic_cast<TProjectSite*>(NodeObject(node));
        if (!site) return {};
        const std::string listed = site->GetListedFileName();
        file = listed.empty() ? ProjectFolder() + site->GetName() + ".qxsi"
               : PathHasDrive(listed) || listed[0] == '\\' || listed[0] == ':' ? Resolved(listed)
                                                                               : ProjectFolder() + listed;
        break;
      }
      case nkSiteTemplate:
      case nkDataSourcePage:
        if (TEPage* page = PageOf(node)) file = Resolved(page->GetFileName());
        break;
      case nkPage:
      case nkVariantPage:
        if (TEPage* page = PageOf(node)) file = Resolved(GetPageFileName(page));
        break;
      case nkFileItem: {
        const std::string folder = FileItemFolder(node);
        if (!folder.empty() && NodeObject(node)) file = folder + NodeObject(node)->GetName();
        break;
      }
      default: return {};
    }
    return file.empty() ? file : Finished(file);
  } catch (const std::exception&) {
    return {};
  }
}

std::string GetNodeFolderName(const QTreeWidgetItem* node, TProjectHandler* controller) {
  if (!node || !controller || !controller->Project()) return {};
  try {
    std::string folder;
    switch (GetNodeKind(node)) {
      case nkProject: folder = ProjectFolder(); break;
      case nkFolder: folder = GetNodeFileName(node, controller); break;
      case nkSite:
        if (TOMNode* site = NodeObject(node)) folder = ProjectFolder() + site->GetName() + "\\";
        break;
      case nkSiteTemplate:
      case nkDataSourcePage:
        if (TEPage* page = PageOf(node)) folder = ExtractFilePath(Resolved(page->GetFileName()));
        break;
      case nkPage:
      case nkVariantPage:
        if (TEPage* page = PageOf(node)) folder = ExtractFilePath(Resolved(GetPageFileName(page)));
        break;
      case nkFileItem: folder = FileItemFolder(node); break;
      default: return {};
    }
    return folder.empty() ? folder : Finished(folder);
  } catch (const std::exception&) {
    return {};
  }
}

// --- starting a command ----------------------------------------------------------------------------

std::optional<TCommandLaunch> PrepareCommand(const TCommandItem& command, const std::string* fileName) {
  const std::string application = Trim(command.Application());
  if (!FindInSearchPath(application)) return std::nullopt;
  TCommandLaunch launch;
  launch.Program = ToNativePath(application);
  // Found now, where the check found it.
  if (application.find_first_of("\\/:") == std::string::npos)
    if (const QString found = QStandardPaths::findExecutable(ToQString(application)); !found.isEmpty())
      launch.Program = FromQString(found);
  std::string folder = Trim(command.WorkingDir());
  if (!folder.empty() && !IsFolder(FromDisplayPath(folder))) folder.clear();
  // A misspelt or empty working folder: the program's own.
  launch.WorkingDir = folder.empty() ? FromQString(QFileInfo(ToQString(launch.Program)).absolutePath())
                                     : ToNativePath(FromDisplayPath(folder));
  launch.Arguments =
      fileName ? ExpandToolParameters(command.Parameters(), *fileName) : SplitCommandArguments(command.Parameters());
  return launch;
}

bool StartCommand(const TCommandLaunch& launch) {
  QStringList arguments;
  for (const std::string& argument : launch.Arguments) arguments << ToQString(argument);
  if (QProcess::startDetached(ToQString(launch.Program), arguments, ToQString(launch.WorkingDir))) return true;
  qWarning("command %s did not start", launch.Program.c_str());
  return false;
}

// --- the commands ----------------------------------------------------------------------------------

TToolCommands::TToolCommands(TMainForm& form) : QObject(&form), form_(form) {
  setObjectName("ToolCommands");
  TMainActions& a = form.Commands().Actions();
  toolMenu_ = new QMenu(&form);
  toolMenu_->setObjectName("ToolItemsMenu");
  if (QAction* item = a.Item("Menu_ToolItems")) item->setMenu(toolMenu_);
  // The explorer's "Shell" sub-menus end with this list.
  sentToMenu_ = new QMenu(&form);
  sentToMenu_->setObjectName("SentToItemsMenu");
  sentToItem_ = new QAction("Shell Commands", &form);
  sentToItem_->setObjectName("Menu_SentToItems");
  sentToItem_->setMenu(sentToMenu_);
  browsersMenu_ = new QMenu(&form);
  browsersMenu_->setObjectName("BrowsersMenu");
  if (QAction* item = a.Item("Menu_PreviewInBrowser")) item->setMenu(browsersMenu_);

  a.SetHandler("actShellOpen1", [this] { OpenWithAssociatedProgram(); });
  a.SetHandler("actShellSendToQxEdit1", [this] { OpenWithEditor(); });
  a.SetHandler("actShellOpenFolder1", [this] { OpenFolder(); });
  const auto shellMenu = [this](int mode) {
    auto* tree = qobject_cast<TExplorerTreeList*>(form_.ExplorerTreeList());
    ShowShellMenu(mode, tree ? tree->LastReleasePoint() : QCursor::pos());
  };
  a.SetHandler("actWinShellFile", [shellMenu] { shellMenu(smmFile); });
  a.SetHandler("actWinShellFolder", [shellMenu] { shellMenu(smmFolder); });
  a.SetHandler("actWinShellFileandFolder", [shellMenu] { shellMenu(smmFileAndFolder); });
  if (auto* tree = qobject_cast<TExplorerTreeList*>(form.ExplorerTreeList()))
    tree->Hooks().ShowShellMenu = [this](QTreeWidgetItem*, const QPoint& point, Qt::KeyboardModifiers keys) {
      const bool shift = keys & Qt::ShiftModifier, ctrl = keys & Qt::ControlModifier;
      ShowShellMenu(shift && ctrl ? smmFileAndFolder : ctrl ? smmFolder : smmFile, point);
    };
  if (QTreeWidget* tree = form.ExplorerTreeList())
    connect(tree, &QTreeWidget::currentItemChanged, this, [this] { UpdateShellMenuCommands(); });
  StudioDialogHooks().ShellCommandsChanged = [this] { FillShellCommandMenus(); };
  StudioDialogHooks().BrowsersChanged = [this] { FillBrowserMenu(); };
  FillShellCommandMenus();
  FillBrowserMenu();
}

TToolCommands::~TToolCommands() {
  // The dialogs' hooks point at this object.
  StudioDialogHooks().ShellCommandsChanged = nullptr;
  StudioDialogHooks().BrowsersChanged = nullptr;
}

QTreeWidgetItem* TToolCommands::selectedNode() const {
  QTreeWidget* tree = form_.ExplorerTreeList();
  return tree ? tree->currentItem() : nullptr;
}

TProjectHandler* TToolCommands::controller() const {
  return form_.Controller();
}

void TToolCommands::FillShellCommandMenus() {
  try {
    toolMenu_->clear();
    sentToMenu_->clear();
    const TCommandList& list = ShellCommandList();
    for (int i = 0; i < list.Count(); ++i) {
      const TCommandItem* command = list.GetCommand(i);
      if (!command) continue;
      const bool explorer = command->OnExplorer;
      QAction* entry = (explorer ? sentToMenu_ : toolMenu_)->addAction(LiteralMenuText(ToQString(command->Caption())));
      entry->setData(i);
      connect(entry, &QAction::triggered, this,
              [this, i, explorer] { explorer ? RunExplorerCommand(i) : RunToolCommand(i); });
    }
    if (QAction* item = form_.Commands().Actions().Item("Menu_ToolItems")) item->setEnabled(!toolMenu_->isEmpty());
    sentToItem_->setEnabled(!sentToMenu_->isEmpty());
    emit ShellCommandMenusFilled();
  } catch (const std::exception& e) {
    qWarning("shell command lists not rebuilt: %s", e.what());
  }
}

void TToolCommands::FillBrowserMenu() {
  browsersMenu_->clear();
  auto* group = new QActionGroup(browsersMenu_);
  const TQXBrowsersList& browsers = BrowsersList();
  std::vector<std::string> captions = {"Internal Web Browser", "Default System Web Browser"};
  for (int i = 0; i < browsers.Count(); ++i) captions.push_back(browsers.GetName(i));
  for (int i = 0; i < static_cast<int>(captions.size()); ++i) {
    QAction* entry = browsersMenu_->addAction(LiteralMenuText(ToQString(captions[static_cast<size_t>(i)])));
    entry->setCheckable(true);
    entry->setChecked(i == browsers.DefaultIndex());
    entry->setData(i);
    group->addAction(entry);
    connect(entry, &QAction::triggered, this, [this, i] { PreviewInBrowser(i); });
  }
}

std::string TToolCommands::GetNodeFileName() const {
  return qx::GetNodeFileName(selectedNode(), controller());
}

std::string TToolCommands::GetNodeFolderName() const {
  return qx::GetNodeFolderName(selectedNode(), controller());
}

void TToolCommands::RunToolCommand(int index) {
  try {
    const TCommandItem* command = ShellCommandList().GetCommand(index);
    if (!command) return;
    if (const auto launch = PrepareCommand(*command, nullptr)) StartCommand(*launch);
  } catch (const std::exception& e) {
    qWarning("tool command not run: %s", e.what());
  }
}

void TToolCommands::RunExplorerCommand(int index) {
  try {
    if (!selectedNode() || !controller() || !controller()->Project()) return;
    const std::string file = GetNodeFileName();
    if (!IsFile(file) && !IsFolder(file)) return;
    const TCommandItem* command = ShellCommandList().GetCommand(index);
    if (!command) return;
    if (const auto launch = PrepareCommand(*command, &file)) StartCommand(*launch);
  } catch (const std::exception& e) {
    qWarning("shell command not run: %s", e.what());
  }
}

void TToolCommands::OpenWithAssociatedProgram() {
  try {
    const std::string file = GetNodeFileName();
    if (IsFile(file))
      qx::OpenWithAssociatedProgram(file);
    else if (IsFolder(file))
      ShellOpen(file, file);
  } catch (const std::exception& e) {
    qWarning("associated program not started: %s", e.what());
  }
}

void TToolCommands::OpenWithEditor() {
  const std::string file = GetNodeFileName();
  if (IsFile(file)) OpenInEditorProgram(file, 0, 0);
}

void TToolCommands::OpenFolder() {
  const std::string folder = GetNodeFolderName();
  if (IsFolder(folder)) ShellOpen(folder, folder);
}

void TToolCommands::PreviewInBrowser(int index) {
  form_.PageCommands().PreviewActivePage(index);
  // The tick stays on the default browser.
  const int preferred = BrowsersList().DefaultIndex();
  const QList<QAction*> entries = browsersMenu_->actions();
  for (int i = 0; i < entries.size(); ++i) entries[i]->setChecked(i == preferred);
}

// --- the shell menu ------------------------------------------------------------------------------

int TToolCommands::ShellMenuState() const {
  QTreeWidgetItem* node = selectedNode();
  const std::string file = GetNodeFileName();
  if (file.empty()) return smsNone;
  if (GetNodeKind(node) == nkProject) return smsFileAndFolder;
  if (file.back() == '\\') return IsFolder(file) ? smsFolder : smsNone;
  int state = IsFile(file) ? smsFile : smsNone;
  // A page's or site's child folder.
  if (IsFolder(file.substr(0, file.size() - ExtractFileExt(file).size()))) state |= smsFolder;
  return state;
}

void TToolCommands::UpdateShellMenuCommands() {
  QAction* file = form_.Action("actWinShellFile");
  QAction* folder = form_.Action("actWinShellFolder");
  QAction* both = form_.Action("actWinShellFileandFolder");
  if (!file || !folder || !both) return;
  const int state = ShellMenuState();
  const std::string name = GetNodeFileName();
  const auto quoted = [](const std::string& path) { return "\"" + ExtractFileName(PathStripBackslash(path)) + "\""; };
  if (state & smsFile) file->setText(ToQString("File " + quoted(name) + " Menu ... SHIFT+Right Click"));
  if (state == smsFileAndFolder) {
    const bool project = GetNodeKind(selectedNode()) == nkProject;
    const std::string own = project ? ProjectFolder() : name.substr(0, name.size() - ExtractFileExt(name).size());
    folder->setText(ToQString("Folder " + quoted(own) + " Menu ... CTRL+Right Click"));
    if (project) {
      std::string files = quoted(name);
      if (TProject* p = controller() ? controller()->Project() : nullptr)
        for (int i = 0; i < p->Sites().Count(); ++i)
          if (TProjectSite* site = p->Sites().GetItem(i)) files += " and \"" + site->GetName() + ".qxsi\"";
      both->setText(ToQString("Menu On Files " + files + " ... CTRL+SHIFT+Right Click"));
    } else {
      both->setText(
          ToQString("File " + quoted(name) + " and Folder " + quoted(own) + " Menu ... CTRL+SHIFT+Right Click"));
    }
  } else if (state == smsFolder) {
    folder->setText(ToQString("Folder " + quoted(name) + " Menu ... CTRL+Right Click"));
  }
  for (auto [action, on] : {std::pair{file, (state & smsFile) != 0}, std::pair{folder, (state & smsFolder) != 0},
                            std::pair{both, state == smsFileAndFolder}}) {
    action->setVisible(on);
    action->setEnabled(on);
  }
}

bool TToolCommands::ShowShellMenu(int mode, const QPoint& screenPoint) {
  const int state = ShellMenuState();
  if (mode == smmFile && state != smsFile && state != smsFileAndFolder) return false;
  if (mode == smmFolder && state != smsFolder && state != smsFileAndFolder) return false;
  const std::string file = GetNodeFileName();
  if (file.empty()) return false;
  std::vector<std::string> names = {file};
  if (GetNodeKind(selectedNode()) == nkProject) {
    if (mode == smmFileAndFolder) {
      if (TProject* project = controller()->Project())
        for (int i = 0; i < project->Sites().Count(); ++i)
          if (TProjectSite* site = project->Sites().GetItem(i))
            names.push_back(ProjectFolder() + site->GetName() + ".qxsi");
    } else if (mode == smmFolder) {
      names = {ProjectFolder()};
    }
  } else if (file.back() != '\\') {
    const std::string child = file.substr(0, file.size() - ExtractFileExt(file).size());
    if (IsFolder(child)) {
      if (mode == smmFileAndFolder) names.push_back(child);
      if (mode == smmFolder) names = {child};
    }
  }
  shellNames_ = names;
  // The desktop has no shell menu to borrow: a small one of our own.
  delete shellMenu_;
  shellMenu_ = new QMenu(&form_);
  shellMenu_->setObjectName("ShellMenu");
  shellMenu_->setAttribute(Qt::WA_DeleteOnClose);
  QStringList shown;
  for (const std::string& name : names) shown << ToQString(ToDisplayPath(PathStripBackslash(name)));
  shellMenu_->addSection(shown.size() == 1 ? QFileInfo(shown.front()).fileName()
                                           : QString("%1 items").arg(shown.size()));
  shellMenu_->addAction("Open", this, [names] {
    for (const std::string& name : names) ShellOpen(name);
  });
  shellMenu_->addAction("Open Containing Folder", this, [names] {
    const std::string folder = ExtractFilePath(PathStripBackslash(names.front()));
    ShellOpen(folder, folder);
  });
  shellMenu_->addAction("Copy Path", this, [shown] { QGuiApplication::clipboard()->setText(shown.join('\n')); });
  shellMenu_->popup(screenPoint);
  return true;
}

// --- installation ----------------------------------------------------------------------------------

TToolCommands* InstallToolCommands(TMainForm& form) {
  if (TToolCommands* known = ToolCommandsOf(form)) return known;
  return new TToolCommands(form);
}

TToolCommands* ToolCommandsOf(TMainForm& form) {
  return form.findChild<TToolCommands*>("ToolCommands", Qt::FindDirectChildrenOnly);
}

}  // namespace qx
