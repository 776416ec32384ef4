#pragma once
// Plays the user of the encoding file dialogs: each dialog that would run
// takes the next answer (a file and an encoding entry, or Cancel) and what it
// showed is kept for the test to look at.

#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QTest>
#include <QTreeView>
#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "foundation/nativepath.h"
#include "xmleditor/encodingdialogs.h"

namespace qx::test {

class FileDialogUser {
public:
  struct Answer {
    std::string File;   // studio notation; empty: Cancel
    int Encoding = -1;  // the entry picked before the answer; -1: none picked
  };
  struct Shown {
    QString Title, DefaultSuffix, Directory, Label;
    QStringList Items;  // empty without a list
    int Encoding = -1;
    bool ListVisible = false;
    // Columns of the detail view narrower than their captions or texts.
    QStringList CutColumns;
    int NameColumnWidth = 0;
    bool RowsLoaded = false;
  };

  FileDialogUser() {
    SetFileDialogExec([this](QFileDialog& dialog) { return Play(dialog); });
  }
  ~FileDialogUser() { SetFileDialogExec(nullptr); }
  FileDialogUser(const FileDialogUser&) = delete;
  FileDialogUser& operator=(const FileDialogUser&) = delete;

  std::deque<Answer> Answers;
  // Show each dialog until its list is filled and note the columns that cut their texts.
  bool MeasureColumns = false;
  std::vector<Shown> Dialogs;

private:
  int Play(QFileDialog& dialog) {
    Shown shown;
    shown.Title = dialog.windowTitle();
    shown.DefaultSuffix = dialog.defaultSuffix();
    shown.Directory = dialog.directory().absolutePath();
    auto* combo = dialog.findChild<QComboBox*>("ItemsCombo");
    if (combo) {
      for (int i = 0; i < combo->count(); ++i) shown.Items << combo->itemText(i);
      shown.Encoding = combo->currentIndex();
      shown.ListVisible = !combo->isHidden();
    }
    if (auto* label = dialog.findChild<QLabel*>("ComboLabel")) shown.Label = label->text();
    if (auto* tree = dialog.findChild<QTreeView*>("treeView"); tree && MeasureColumns) {
      // Shown until the folder's rows are in, as a user sees it.
      dialog.show();
      shown.RowsLoaded = QTest::qWaitFor([&] { return tree->model()->rowCount(tree->rootIndex()) > 0; }, 10000);
      QTest::qWait(100);
      QHeaderView* header = tree->header();
      shown.NameColumnWidth = header->sectionSize(0);
      for (int i = 0; i < header->count(); ++i) {
        const int needed =
            std::max(header->sectionSizeHint(i), static_cast<QAbstractItemView*>(tree)->sizeHintForColumn(i));
        if (header->sectionSize(i) < needed)
          shown.CutColumns << header->model()->headerData(i, Qt::Horizontal).toString();
      }
      dialog.hide();
    }
    Dialogs.push_back(shown);
    if (Answers.empty()) return QDialog::Rejected;
    const Answer answer = Answers.front();
    Answers.pop_front();
    if (combo && answer.Encoding >= 0) combo->setCurrentIndex(answer.Encoding);
    if (answer.File.empty()) return QDialog::Rejected;
    dialog.selectFile(QString::fromStdString(ToNativePath(answer.File)));
    return QDialog::Accepted;
  }
};

}  // namespace qx::test
