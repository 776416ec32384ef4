#pragma once
// Three small dialogs of the editor's frame: the modified files to save when
// several close together, the file type of a new document, and the about box.

#include <QDialog>
#include <string>
#include <utility>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;
class QTreeWidget;

namespace qx {

class TChildEditForm;
class TDefinedExtension;
class TEPosSaver;

// "Modified Files": one marked row per document; kept for the whole run.
class TModifiedFilesForm : public QDialog {
  Q_OBJECT

public:
  using TEntry = std::pair<std::string, TChildEditForm*>;

  explicit TModifiedFilesForm(QWidget* parent = nullptr);

  void Clear();
  // Every row starts marked.
  void Fill(const std::vector<TEntry>& entries);
  // The marked rows in row order.
  std::vector<TEntry> Result() const;
  void MarkAll();
  void UnmarkAll();

  QListWidget* List() const { return list_; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void SetAllMarks(bool marked);

  QListWidget* list_;
};

// "New...": the defined file types, in their order.
class TNewAsForm : public QDialog {
  Q_OBJECT

public:
  explicit TNewAsForm(QWidget* parent = nullptr);

  // The focused row, -1 for none.
  int ChosenIndex() const;
  void done(int result) override;

  QTreeWidget* TypeList() const { return list_; }

private:
  QTreeWidget* list_;
  TEPosSaver* posSaver_;
};

// The row text of a file type: its description, else "Xxx File" after the
// extension, with " (*.ext)" unless the text already names ".ext".
std::string NewTypeCaption(const TDefinedExtension& type);

// The about box: the program's picture, its version and a link to its site.
class TAboutForm : public QDialog {
  Q_OBJECT

public:
  explicit TAboutForm(QWidget* parent = nullptr);

  QLabel* VersionLabel() const { return version_; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QLabel* version_;
};

// "v" major.minor " (Build " release.build ")" of the program's version.
std::string AboutVersionText();

// The product's web site, shown by the about box and opened by the Help menu.
inline constexpr const char* ProductWebSite = "https://www.example.com/quillon/";

}  // namespace qx
