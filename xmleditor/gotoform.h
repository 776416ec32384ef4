#pragma once
// The Go To dialog: a line (from 1) and a column (from 0) for the caret of
// the active document. Made for each use.

#include <QDialog>

class QSpinBox;

namespace qx {

class TEPosSaver;

class TGotoForm : public QDialog {
  Q_OBJECT

public:
  explicit TGotoForm(QWidget* parent = nullptr);

  QSpinBox* LineBox() const { return line_; }
  QSpinBox* ColumnBox() const { return column_; }
  int Line() const;
  int Column() const;
  // Keeps the position before it closes.
  void done(int result) override;

private:
  QSpinBox* line_;
  QSpinBox* column_;
  TEPosSaver* posSaver_;
};

}  // namespace qx
