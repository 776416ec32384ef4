#pragma once
// The "Metas" and "Options" list dialogs of "metas" and "options" values,
// over the shared list frame, and the stored forms they write.

#include <functional>
#include <string>
#include <vector>

#include "inspector/dialogs/paramseditors.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace qx {

inline constexpr const char* kHttpEquivType = "System (http-equiv)";
inline constexpr const char* kUserDefinedType = "User defined";

struct TMetaRow {
  std::string Type, Name, Value;
};
struct TOptionRow {
  std::string Choice, Value;
  bool Selected = false;
};

// Names and values escaped as wide XML text (characters from 256 up as
// character references); lines joined with CR LF.
std::string MetasValueFromRows(const std::vector<TMetaRow>& rows);
std::vector<TMetaRow> MetaRowsFromValue(const std::string& text);
std::string OptionsValueFromRows(const std::vector<TOptionRow>& rows);
std::vector<TOptionRow> OptionRowsFromValue(const std::string& text);

class TMetaEditorForm : public TListEditorForm {
  Q_OBJECT

public:
  explicit TMetaEditorForm(QWidget* parent = nullptr);
  void SetValue(const std::string& text);
  std::string GetValue() const;
};

class TOptionsEditorForm : public TListEditorForm {
  Q_OBJECT

public:
  explicit TOptionsEditorForm(QWidget* parent = nullptr);
  void SetValue(const std::string& text);
  std::string GetValue() const;
  bool Selected(int row) const;
  void SetSelected(int row, bool on);
};

// "New Data Source": a new internal script or an external file for the
// Scripts dialog; the two boxes exclude each other.
class TNewScriptForm : public TUnscaledForm {
  Q_OBJECT

public:
  explicit TNewScriptForm(QWidget* parent = nullptr);
  bool IsInternal() const;
  std::string GetExternalPath() const;
  QCheckBox* InternalBox() const { return internal_; }
  QCheckBox* ExternalBox() const { return external_; }
  QLineEdit* PathEdit() const { return path_; }
  QPushButton* OKButton() const { return ok_; }
  // The path button's chooser when set (tests).
  std::function<bool(std::string& file)> OnChooseFile;

private:
  void UpdateOk();
  QCheckBox* internal_;
  QCheckBox* external_;
  QLineEdit* path_;
  QPushButton* ok_;
};

// The "Scripts" dialog: external script files first, then embedded scripts;
// each row's button opens the file chooser or the script editor.
class TScriptEditorForm : public TListEditorForm {
  Q_OBJECT

public:
  static constexpr const char* kEmbeddedText = "embedded script";
  static constexpr const char* kScriptFilter = "JScript files (*.js)|*.js|All files (*.*)|*.*";

  explicit TScriptEditorForm(QWidget* parent = nullptr);
  void SetScripts(const std::vector<std::string>& scripts) { scripts_ = scripts; }
  void SetSources(const std::vector<std::string>& sources) { sources_ = sources; }
  // The edited lists after OK.
  const std::vector<std::string>& Scripts() const { return scripts_; }
  const std::vector<std::string>& Sources() const { return sources_; }
  // Fills the rows from the given lists, which are then cleared.
  void FillRows();
  bool IsEmbedded(int row) const;
  std::string Script(int row) const;
  void AppendExternal(const std::string& file);
  void AppendEmbedded(const std::string& script);
  // The row's button: the file chooser or the script editor.
  void OpenEntry(int row);

  // The file chooser and the script editor when set (tests); otherwise the
  // project-aware open dialog and the shared script editor.
  std::function<bool(std::string& file)> OnChooseFile;
  std::function<bool(std::string& script)> OnEditScript;
  // Add's choice when set (tests): true for OK, with the internal flag and path.
  std::function<bool(bool& internal, std::string& path)> OnNewScript;
  void AddScript();

  void done(int result) override;

protected:
  void showEvent(QShowEvent* event) override;

private:
  std::vector<std::string> scripts_, sources_;
};

void RegisterListEditors();

}  // namespace qx
