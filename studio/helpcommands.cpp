/*
 * Decides which help topic belongs to the place where the user is, and connects the Help menu, the
 * message dialogs and the document viewers to it. F1 arrives through the main window's hook in
 * ShowContextHelp, which tries the special windows first and then builds a topic from help
 * contexts and component names. Questions about other windows go through one shared host object
 * whose functions can be replaced one by one. The viewers are installed with the main window and
 * removed when it is destroyed.
 */
#include "studio/helpcommands.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMdiArea>
#include <QPointer>
#include <QTreeWidget>
#include <QUrl>

#include "controller/activepage.h"
#include "designer/pageform.h"
#include "foundation/gui/messagedlg.h"
#include "foundation/nativepath.h"
#include "foundation/pathorganizer.h"
#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/settings.h"
#include "foundation/strutils.h"
#include "inspector/peditform.h"
#include "studio/aboutform.h"
#include "studio/actionsgui.h"
#include "studio/actionsmain.h"
#include "studio/dialogs/dialogcommon.h"
#include "studio/helpbookmarks.h"
#include "studio/helpviewerform.h"
#include "studio/internalbrowser.h"
#include "studio/libexplorer.h"
#include "studio/mainform.h"

namespace qx {

namespace {

// A widget without the property gives an invalid variant, which reads as 0, the same as having no
// context.
int HelpContextOf(const QWidget* w) {
  return w ? w->property(kHelpContextProperty).toInt() : 0;
}

bool IsLibraryExplorer(QWidget* w) {
  const auto& host = GetContextHelpHost();
  // The function is tested first because calling an empty std::function throws.
  return host.IsLibraryExplorer && host.IsLibraryExplorer(w);
}

// True says that the widget is the inspector, even when the reference comes back empty because the
// property has none.
bool InspectorReference(QWidget* w, std::string& reference) {
  const auto& host = GetContextHelpHost();
  return host.InspectorHelpReference && host.InspectorHelpReference(w, reference);
}

// The form that holds a control: the page window, the inspector or the
// library explorer it sits in (they may be docked inside the main window),
// else its top-level window.
QWidget* FormOf(QWidget* control) {
  // The first match on the way up wins, so a page window docked in the main window is returned and
  // not the main window. A null control gives null.
  for (QWidget* w = control; w; w = w->parentWidget()) {
    std::string reference;
    if (qobject_cast<TPageForm*>(w) || IsLibraryExplorer(w) || InspectorReference(w, reference) || w->isWindow())
      return w;
  }
  return nullptr;
}

// "file:*?*:topic": the part before the separator is a help file of its own.
void SplitReference(const std::string& reference, std::string& helpFile, std::string& topic) {
  // "a:*?*:b" gives the file "a" and the topic "b". Without a separator helpFile keeps what the
  // caller put there; with nothing before the separator it becomes empty, and the caller has to
  // fill it again.
  const size_t at = reference.find(kHelpFileTopicSeparator);
  if (at == std::string::npos) {
    topic = reference;
    return;
  }
  helpFile = Trim(reference.substr(0, at));
  topic = reference.substr(at + std::string(kHelpFileTopicSeparator).size());
}

void Swallowed(const std::function<void()>& step) {
  // Only exceptions derived from std::exception stop here; others pass through.
  try {
    step();
  } catch (const std::exception&) {
    // The help commands never fail the user's work.
  }
}

void OpenInInternalBrowser(const std::string& page) {
  const QString url = QUrl::fromLocalFile(ToQString(ToNativePath(page))).toString();
  // Without a main window there is nothing to host the browser, so the page goes to the desktop's
  // program.
  if (!MainForm) {
    OpenWithAssociatedProgram(page);
    return;
  }
  MainForm->ShowInternalBrowser();
  if (InternalBrowserForm) InternalBrowserForm->Navigate(url);
}

void ShowInHelpViewer(const std::string& file) {
  // The viewer is made at the first request and used again for later files.
  if (!HelpViewerForm) HelpViewerForm = new THelpViewerForm(MainForm);
  HelpViewerForm->show();
  HelpViewerForm->raise();
  HelpViewerForm->ShowHelpFile(file);
}

}  // namespace

TContextHelpHost& GetContextHelpHost() {
  // Built at the first call and shared from then on. Callers get a reference and read the
  // functions at the moment of use, so a replaced one takes effect at once.
  static TContextHelpHost host = [] {
    TContextHelpHost h;
    h.InspectorHelpReference = [](QWidget* form, std::string& reference) {
      auto* pedit = dynamic_cast<TPEditForm*>(form);
      if (!pedit) return false;
      // The inspector keeps its reference split; joined again the way it was written.
      reference =
          pedit->HelpTopic().empty() ? std::string() : pedit->HelpFile() + kHelpFileTopicSeparator + pedit->HelpTopic();
      return true;
    };
    // The null test matters while no library explorer exists: a null form would otherwise equal
    // the null LibExplorerForm.
    h.IsLibraryExplorer = [](QWidget* form) { return form && form == LibExplorerForm; };
    h.ShowLibraryElementHelp = [](QWidget* form) {
      auto* library = dynamic_cast<TLibExplorerForm*>(form);
      bool failed = false;
      // Help counts as shown only if the explorer reports it and did not set the failure flag;
      // otherwise the caller opens the explorer's general page.
      return library && library->ShowElementHelp(false, failed) && !failed;
    };
    h.ShellOpen = [](const std::string& address) { ShellOpen(address); };
    return h;
  }();
  return host;
}

void TMainForm::ShowContextHelp(bool& handled) {
  try {
    // 1.
    std::string topic;
    int context = 1;
    bool inspector = false;
    std::string helpFile;
    // Starts with the program's own help file; an inspector reference may replace it further down.
    SetApplicationHelpFile(helpFile);
    QWidget* contextControl = nullptr;
    QWidget* focused = QApplication::focusWidget();
    if (focused) {
      // 2.
      QWidget* form = FormOf(focused);
      std::string reference;
      // The order of these tests matters. The explorers and the page window have help of their own
      // and return at once, and only what remains is resolved through references and help
      // contexts.
      if (IsLibraryExplorer(form)) {
        const auto& host = GetContextHelpHost();
        bool shown = false;
        try {
          shown = host.ShowLibraryElementHelp && host.ShowLibraryElementHelp(form);
        } catch (const std::exception&) {
          shown = false;  // asked without raising
        }
        if (!shown) OpenHelpFile(helpFile, kLibraryExplorerHelpTopic, 1);
        handled = true;
        return;
      }
      if (auto* page = qobject_cast<TPageForm*>(form)) {
        if (!page->ShowElementHelp()) OpenHelpFile(helpFile, kPageContextHelpTopic, 1);
        handled = true;
        return;
      }
      // Only the tree itself counts; focus elsewhere in the main window goes on to the help
      // contexts.
      if (form == this && focused == explorerTree_) {
        OpenHelpFile(helpFile, kProjectExplorerHelpTopic, 1);
        handled = true;
        return;
      }
      if (InspectorReference(form, reference)) {
        SplitReference(reference, helpFile, topic);
        inspector = !topic.empty();
      }
      // Without a topic from the inspector, the nearest widget upwards with a context other than 0
      // decides. The search can run out of parents and leave null, which skips steps 4 and 5.
      if (topic.empty()) {
        contextControl = focused;
        while (contextControl && HelpContextOf(contextControl) == 0) contextControl = contextControl->parentWidget();
      }
    } else {
      // 3.
      QWidget* active = QApplication::activeWindow();
      std::string reference;
      if (active && InspectorReference(active, reference)) {
        SplitReference(reference, helpFile, topic);
        inspector = !topic.empty();
      }
      contextControl = active;
    }
    // 4.
    if (contextControl && HelpContextOf(contextControl) != 1) {
      context = HelpContextOf(contextControl);
      contextControl = nullptr;
    }
    // 5. The component names from the control up to its form.
    if (contextControl) {
      // Each name goes in front of what was gathered so far and leaves a dot at the end. For a
      // form FontEditorForm that carries the marker itself, the text is "fonteditorform." and,
      // once the last dot is cut, "fonteditorform", which the table turns into "prop.font".
      for (QWidget* w = contextControl; w; w = w->parentWidget()) {
        const std::string name = LowerCase(FromQString(w->objectName()));
        if (!name.empty()) topic = name + "." + topic;
        if (w == FormOf(contextControl)) break;
      }
      if (!topic.empty() && topic.front() == '.') topic.erase(0, 1);
      if (!topic.empty() && topic.back() == '.') topic.pop_back();
    }
    // 6.
    if (!inspector && !topic.empty()) {
      topic = FindHelpBookmark(topic);
      if (!topic.empty()) {
        SetApplicationHelpFile(helpFile);
        context = 1;
      }
    }
    // 7.
    if (helpFile.empty()) SetApplicationHelpFile(helpFile);
    OpenHelpFile(helpFile, topic, context);
    handled = true;
  } catch (const std::exception&) {
    // 8.
    handled = true;
  }
}

bool TMainForm::SystemEventsHelp(int command, int data, bool& callHelp) {
  // Only the old help engine took these requests, and it has no viewer here.
  (void)command;
  (void)data;
  callHelp = false;
  return false;
}

void InstallHelpCommands(TMainForm& form) {
  // The hooks and handlers hold this guarded pointer, which turns null when the window is
  // destroyed, so a late call does nothing.
  QPointer<TMainForm> main = &form;
  TMainActions& a = form.Commands().Actions();
  a.SetHandler("actHelpVantor1", [] {
    Swallowed([] {
      std::string helpFile;
      SetApplicationHelpFile(helpFile);
      OpenHelpFile(helpFile, "", 1);
    });
  });
  a.SetHandler("actHelpPageDesignShortcuts", [] {
    Swallowed([] {
      std::string helpFile;
      SetApplicationHelpFile(helpFile);
      OpenHelpFile(helpFile, kPageDesignShortcutsHelpTopic, 1);
    });
  });
  a.SetHandler("actHelpQuillonHomePage1", [] { Swallowed([] { GetContextHelpHost().ShellOpen(kMakerWebAddress); }); });
  a.SetHandler("actElementHelp", [] {
    Swallowed([] {
      if (TPageForm* page = GetActivePageForm()) page->ShowElementHelp();
    });
  });
  a.SetHandler("actHelpNeedFor1", [] {});
  // The two plain menu items carry no command of the table.
  if (QAction* faceApi = form.FindAction("RUZOHelp")) {
    faceApi->setEnabled(true);
    QObject::connect(faceApi, &QAction::triggered, &form, [] {
      Swallowed([] {
        // Only the existence test needs the native form of the path; the opener receives the
        // backslash form.
        const std::string doc = PathOrganizer().GetLibraryDir() + "sys\\quillon\\docs\\faceapi\\index.html";
        // A missing document is not reported.
        if (QFileInfo(ToQString(ToNativePath(doc))).isFile()) GetContextHelpHost().ShellOpen(doc);
      });
    });
  }
  if (QAction* support = form.FindAction("Menu_TechSupport")) {
    support->setEnabled(true);
    QObject::connect(support, &QAction::triggered, &form,
                     [] { Swallowed([] { GetContextHelpHost().ShellOpen(kMakerSupportAddress); }); });
  }
  // The program's steps, unless the window was given others (tests).
  TMainFormHooks& hooks = form.Hooks();
  if (!hooks.ShowContextHelp)
    hooks.ShowContextHelp = [main] {
      bool handled = false;
      if (main) main->ShowContextHelp(handled);
    };
  a.SetHandler("actStartWelcome", [main] {
    if (main) main->ShowFirstAid(false);
  });
  a.SetHandler("actOpenStartPage", [main] {
    if (main) main->ShowStartPage(false);
  });
  SetHtmlHelpViewer(OpenInInternalBrowser);
  SetRtfHelpViewer(ShowInHelpViewer);
  // The Help button of the message dialogs.
  SetApplicationHelpHook([](int context) {
    Swallowed([context] {
      std::string helpFile;
      SetApplicationHelpFile(helpFile);
      OpenHelpFile(helpFile, "", context);
    });
  });
  // The lambda captures nothing of the form because destroyed is emitted when its derived parts
  // are already gone. Clearing the three hooks keeps help requests after that from reaching for
  // viewers of a closed window.
  QObject::connect(&form, &QObject::destroyed, [] {
    SetHtmlHelpViewer(nullptr);
    SetRtfHelpViewer(nullptr);
    SetApplicationHelpHook(nullptr);
  });
}

// These hooks can be filled before the main window is built, so they look up MainForm when they
// run. They pass true where the menu commands pass false to the same methods.
void InstallProgramHelpHooks(TMainFormHooks& hooks) {
  hooks.ShowFirstAid = [] {
    if (MainForm) MainForm->ShowFirstAid(true);
  };
  hooks.ShowStartPage = [] {
    if (MainForm) MainForm->ShowStartPage(true);
  };
}

}  // namespace qx
