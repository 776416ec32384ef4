#pragma once
// The code editors of text-valued properties: the common frame (the memo
// with its line gutter, the File, Edit and Search menus, the status bar, the
// undo, clipboard and search actions and the closing question), the script
// editor "JScript Editor" with its code samples, and the "Code Editor" whose
// highlighting follows a code.

#include <QAction>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/gui/rollupform.h"

class QComboBox;
class QDialog;
class QLabel;
class QMenuBar;
class QPushButton;
class QStatusBar;
class QSyntaxHighlighter;
class QToolBar;
class QVBoxLayout;

namespace qx {

class TCodeHighlighter;
class TDialogConventions;
class TEditorTextView;
class TFindReplaceForm;
struct TSearchSettings;

class TCodeEditorFrame : public TRollUpForm {
  Q_OBJECT

public:
  // MemoName names the memo ("JSMemo", "CodeMemo"); Section is the main.ini
  // section of the font, empty when no font is read.
  TCodeEditorFrame(const char* memoName, const std::string& positionsSection, const std::string& fontSection,
                   QWidget* parent = nullptr);
  ~TCodeEditorFrame() override;

  TEditorTextView* Memo() const { return memo_; }
  QStatusBar* StatusBar() const { return statusBar_; }
  QMenuBar* MenuBar() const { return menuBar_; }

  std::string GetText() const;
  // Replaces the text; the undo history goes and the text counts as unchanged.
  void SetText(const std::string& text);
  virtual void SetReadOnly(bool readOnly);
  bool ReadOnly() const { return readOnly_; }
  bool Modified() const;
  bool SearchDone() const { return searchDone_; }
  // The text of the last search, empty until one ran since the show.
  QString SearchText() const;

  // The texts of the status panels, from the left.
  QString PanelText(int panel) const;
  // Panels, enabling and checks after a change of the memo's state.
  virtual void RefreshState();

  // Runs the find dialog modally when set (tests), else exec().
  std::function<int(QDialog& dialog)> ExecDialog;
  // The editor's find dialog, made on first use and kept.
  TFindReplaceForm* FindDialog() const { return findDialog_; }

  QAction* actFileNew;
  QAction* actFileOpen;
  QAction* actFileSave;
  QAction* actFileSaveAs;
  QAction* actFileClose;
  QAction* actEditUndo;
  QAction* actEditRedo;
  QAction* actEditCut;
  QAction* actEditCopy;
  QAction* actEditPaste;
  QAction* actSearchFind;
  QAction* actSearchFindNext;
  QAction* actSearchReplace;
  QAction* actViewGutter;

  void Find();
  void FindNext();
  void Replace();

  void done(int result) override;

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // The closing question: mrYes, mrNo or mrCancel.
  virtual int AskSaveChanges() = 0;
  virtual void Shown() {}
  virtual void Closed() {}
  // The status bar's panels (the XML editor adds the hint panel in front).
  virtual int FirstPositionPanel() const { return 0; }
  void SetPanelCount(int count);

  QMenu* FileMenu() const { return fileMenu_; }
  QMenu* EditMenu() const { return editMenu_; }
  QMenu* SearchMenu() const { return searchMenu_; }
  QVBoxLayout* MainLayout() const { return layout_; }
  QToolBar* Bar() const { return bar_; }
  TDialogConventions* Conventions() const { return conventions_; }
  // Shows the find dialog on the tab and runs the search it confirms; false when cancelled.
  bool ShowFindDialog(int tab);
  void RunSearch(bool replace);

  TEditorTextView* memo_;
  bool readOnly_ = false;
  bool searchDone_ = false;
  bool loading_ = true;

private:
  TFindReplaceForm* findDialog_ = nullptr;
  std::unique_ptr<TSearchSettings> search_;
  QMenuBar* menuBar_;
  QMenu* fileMenu_;
  QMenu* editMenu_;
  QMenu* searchMenu_;
  QToolBar* bar_;
  QStatusBar* statusBar_;
  std::vector<QLabel*> panels_;
  QVBoxLayout* layout_;
  TDialogConventions* conventions_ = nullptr;
  std::string fontSection_;
};

// One sample of the samples file: its title and its lines.
struct TCodeSample {
  std::string Title;
  std::string Text;  // lines joined with CR LF
};
// The samples of a text: from a line "/**" to before a line "/**/", titled by
// the first " * " line with a non-blank rest.
std::vector<TCodeSample> ParseCodeSamples(const std::string& text);

class TJsEditorForm : public TCodeEditorFrame {
  Q_OBJECT

public:
  static constexpr const char* kSamplesPrompt = "Code samples:";

  explicit TJsEditorForm(QWidget* parent = nullptr);
  ~TJsEditorForm() override;

  QComboBox* CodeSample() const { return codeSample_; }
  const std::vector<TCodeSample>& Samples() const { return samples_; }
  // Reads "help\CodeSamples.js" of the install folder (a missing file: none).
  void LoadSamples();
  void ChooseSample(int index);

protected:
  int AskSaveChanges() override;
  void Shown() override;

private:
  TCodeHighlighter* highlighter_;
  QComboBox* codeSample_;
  std::vector<TCodeSample> samples_;
};

class THighlightEditorForm : public TCodeEditorFrame {
  Q_OBJECT

public:
  explicit THighlightEditorForm(QWidget* parent = nullptr);
  ~THighlightEditorForm() override;

  int Syntax() const { return syntax_; }
  // Codes outside the table keep the rules; the same code again does nothing.
  void SetSyntax(int code);
  // The rules now, none for plain text.
  TCodeHighlighter* Highlighter() const { return highlighter_; }
  bool XmlRules() const { return xmlRules_ != nullptr; }

  QPushButton* QueryWizardButton() const { return queryWizard_; }
  QAction* actEditWordWrap;
  // The caller's wish; the page window's preview flag makes it read-only too.
  void SetReadOnly(bool readOnly) override;
  void QueryWizard();
  // Runs the Query Wizard; installed by the studio, which owns the server.
  static std::function<void()>& QueryWizardHook();

protected:
  int AskSaveChanges() override;
  void Shown() override;
  void Closed() override;

private:
  void ApplyRules();
  int syntax_ = 1;
  bool wantReadOnly_ = false;
  TCodeHighlighter* highlighter_ = nullptr;
  QObject* xmlRules_ = nullptr;
  QPushButton* queryWizard_;
};

void RegisterCodeEditors();

}  // namespace qx
