#pragma once
// The "Options" dialog: the per-user settings of main.ini (the IDE font, the
// three main folders, the start values of the local server's port scan, the
// page-design defaults of new projects and the extensions FTP publishing
// sends as text), one row each under five categories.

#include <QStyledItemDelegate>
#include <functional>
#include <string>

#include "foundation/gui/filedialogs.h"
#include "studio/mainsettings.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace qx {

class TAmbrelButton;
class TEPosSaver;

// A row tied to main.ini.
struct TIniSectionRec {
  const char* RowName;
  const char* Section;
  const char* Key;
  const char* Default;
};
inline constexpr int kIniSectionCount = 17;
extern const TIniSectionRec IniSectionMap[kIniSectionCount];

struct TResolutionMapRec {
  const char* Width;
  const char* Height;
};
extern const TResolutionMapRec ResolutionMap[6];

// The rows' kinds.
enum class TOptionRowKind { Category, Pick, Spin, Path, Check, Color, Ftp };

class TSystemOptionsForm : public TUnscaledForm {
public:
  explicit TSystemOptionsForm(QWidget* parent = nullptr);
  ~TSystemOptionsForm() override;

  // The main window's new-project defaults, which the page-design rows show.
  void SetPageDefaults(const TPageDesign& defaults) { defaults_ = defaults; }
  // What the main window takes from the rows after OK.
  TPageDesign TakePageDefaults(const TPageDesign& old) const;
  bool LibraryChanged() const { return libraryChanged_; }

  // --- rows, by their names ("FontName", "ResWidthRow", ...) ---
  QTreeWidget* Inspector() const { return inspector_; }
  QTreeWidgetItem* Row(const std::string& name) const;
  std::string RowText(const std::string& name) const;
  void SetRowText(const std::string& name, const std::string& text);
  static TOptionRowKind KindOf(const QTreeWidgetItem* row);
  static std::string NameOf(const QTreeWidgetItem* row);
  // An edit of a row as its in-place editor hands it over.
  void EditRow(const std::string& name, const std::string& text);
  // The "..." of a path, colour or FTP row; the check rows toggle.
  void RowButtonClick(const std::string& name);

  // --- the steps ---
  void LoadOptions();
  void SyncResolution();
  void ResolutionRowChange();
  void ResHeightRowValidate(const std::string& name, const std::string& text);
  void SaveOptions();
  void MarkModified();

  TAmbrelButton* OKButton() const { return ok_; }
  TAmbrelButton* CancelButton() const { return cancel_; }

  // The folder chooser of the path rows; the program's unless a test puts another in.
  std::function<bool(const std::string& initialDir, const std::string& title, std::string& folder)> SelectFolder;

  void done(int result) override;

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  class TDelegate;
  QTreeWidgetItem* addCategory(const char* caption, const char* hint = nullptr);
  QTreeWidgetItem* addRow(QTreeWidgetItem* category, const char* caption, const char* name, TOptionRowKind kind,
                          int minValue = 0, int maxValue = 0, int step = 1, int maxLength = 0);
  void pathsButtonClick(QTreeWidgetItem* row);
  void colorButtonClick(QTreeWidgetItem* row);
  void ftpButtonClick(QTreeWidgetItem* row);
  void clampRow(QTreeWidgetItem* row, std::string text);
  void setResolutionFromSizes();

  QTreeWidget* inspector_;
  TDelegate* delegate_;
  TAmbrelButton* ok_;
  TAmbrelButton* cancel_;
  TEPosSaver* posSaver_;
  TPageDesign defaults_;
  std::string libraryAtShow_;
  bool libraryChanged_ = false;
  bool inResolutionChange_ = false;
  bool inSizeValidate_ = false;
  bool centreOnShow_ = false;
  bool loading_ = false;
};

}  // namespace qx
