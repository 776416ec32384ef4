#pragma once
// The two views the parser commands of the document window report in: the
// message bar below the text (an icon, a word-wrapping text and a close
// button) and the tree view of a parsed document (rows of name and value,
// each with a kind code and an image).

#include <QFrame>
#include <QTreeWidget>

class QFontMetrics;
class QLabel;
class QStackedWidget;

namespace qx {

class TAXDomElement;

// The icon pages of the message bar.
enum TMessageKind : int { mkClear = 0, mkWellformed = 1, mkError = 2 };

class TMessageBar : public QFrame {
  Q_OBJECT

public:
  explicit TMessageBar(QWidget* parent = nullptr);

  // Kinds 1 and 2 beep and show the bar; kind 0 leaves it as it is.
  void ShowMessage(const QString& text, int kind);
  QString Text() const;
  int Kind() const;

private:
  QStackedWidget* icons_;
  QLabel* text_;
};

// Row kinds, kept as each row's data.
enum TDomRowKind : int {
  drDocument = -1000,
  drElement = -1001,
  drCharData = -1002,
  drAttribute = -1003,
  drProcessingInstruction = -1004,
  drComment = -1005,
  drCData = -1006,
};

class TDomTreeList : public QTreeWidget {
  Q_OBJECT

public:
  static constexpr int KindRole = Qt::UserRole;
  static constexpr int ValueCutLength = 100;

  explicit TDomTreeList(QWidget* parent = nullptr);

  // Adds the rows of an element (or of the document) under Parent, or at the
  // top without one; answers the element's row.
  QTreeWidgetItem* FillDomTree(QTreeWidgetItem* parent, const TAXDomElement& element);
  static int RowKind(const QTreeWidgetItem* item);
  // A value longer than ValueCutLength drawn in a column of that width: as
  // many characters as "i"s fit, and one more.
  static QString DisplayValue(const QString& value, int columnWidth, const QFontMetrics& metrics);
};

}  // namespace qx
