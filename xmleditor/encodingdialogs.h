#pragma once
// File dialogs with a labelled drop-down list under the standard controls
// (the editor's save dialog offers the five encodings in it), captions of
// their own for the standard controls and a switch for the places bar. The
// editor saves through the save dialog; the studio's XML editor dialog uses
// the open dialog for its import and export. This file needs nothing of the
// editor program, so the studio links it from the editor's library.
//
// Paths are in the studio's notation.

#include <QStringList>
#include <functional>
#include <string>

class QFileDialog;
class QWidget;

namespace qx {

// The save dialog's list, in choice-index order.
extern const char* const EncodingChoiceNames[5];

// Texts that replace those of the standard controls; an empty one leaves the
// dialog's own. This platform's file dialog has no read-only check and no
// Help button, so ReadOnlyText and HelpText have nothing to replace.
struct TAmbrelDlgCaptions {
  std::string OKText, SaveText, CancelText, DriveText, FileNameText, FileTypeText, ReadOnlyText, HelpText;
};

enum TOpenOption : unsigned {
  ofOverwritePrompt = 0x1,
  ofPathMustExist = 0x2,
  ofFileMustExist = 0x4,
  // The plain dialog: no list, whatever PanelVisible says.
  ofOldStyleDialog = 0x8,
};

class TAmbrelOpenDialog {
public:
  TAmbrelOpenDialog() = default;
  virtual ~TAmbrelOpenDialog() = default;

  // Those of every file dialog. Filter: "description|mask|..."; DefaultExt
  // without the dot; FileName in: the proposed file, out: the chosen one.
  std::string Title, Filter, DefaultExt, InitialDir, FileName;
  unsigned Options = 0;

  std::string LabelCaption = ":";
  QStringList ComboItems;
  // Follows every pick of the user, also in a dialog that is then cancelled.
  int ComboItemIndex = 0;
  bool PanelVisible = false;
  bool ShowPlacesBar = true;
  TAmbrelDlgCaptions Captions;

  // True when the user confirmed a file.
  bool Execute(QWidget* owner = nullptr);

protected:
  virtual bool IsSaveDialog() const { return false; }
};

class TAmbrelSaveDialog : public TAmbrelOpenDialog {
public:
  TAmbrelSaveDialog() { PanelVisible = true; }

protected:
  bool IsSaveDialog() const override { return true; }
};

// Runs the prepared dialog in place of its exec() and answers its result;
// tests install one to play the user. None: exec(). Answers the previous one.
using TFileDialogExec = std::function<int(QFileDialog& dialog)>;
TFileDialogExec SetFileDialogExec(TFileDialogExec exec);

}  // namespace qx
