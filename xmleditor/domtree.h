#pragma once
// The two views the parser commands of the document window report in: the
// message bar below the text (an icon, a word-wrapping text and a close
// button) and the tree view of a parsed document (rows of name and value,
// each with a kind code and an image).

#include <QAbstractItemModel>
#include <QFrame>
#include <QTreeView>
#include <memory>

class QFontMetrics;
class QLabel;
class QStackedWidget;

namespace qx {

class TAXDomDocument;
class TAXDomElement;
class TAXDomItem;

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

// The rows of a parsed document: "DOM" at the top, under an element its
// attributes and then its child items. It owns the document. Rows are made
// one level at a time, when their parent is first asked for them (a view asks
// when it expands the parent), so a large document shows as fast as it
// parses and only what was opened takes memory.
class TDomTreeModel : public QAbstractItemModel {
  Q_OBJECT

public:
  static constexpr int KindRole = Qt::UserRole;

  explicit TDomTreeModel(std::unique_ptr<TAXDomDocument> document, QObject* parent = nullptr);
  ~TDomTreeModel() override;

  const TAXDomDocument* Document() const { return document_.get(); }
  // Rows made so far (the levels opened).
  std::size_t RowsMade() const { return rowsMade_; }

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  bool hasChildren(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
  struct TRow;
  TRow* RowOf(const QModelIndex& index) const;
  // The rows of an element (or of the document): its attributes, then its
  // child items; DTD parts give none.
  void FillDomTree(TRow& row) const;

  std::unique_ptr<TAXDomDocument> document_;
  std::unique_ptr<TRow> top_;  // above "DOM"; no index of its own
  mutable std::size_t rowsMade_ = 0;
};

class TDomTreeList : public QTreeView {
  Q_OBJECT

public:
  static constexpr int KindRole = TDomTreeModel::KindRole;
  static constexpr int ValueCutLength = 100;
  // Documents of at most this many bytes of text show fully expanded; larger
  // ones open the document and its root element only.
  static inline std::size_t ExpandAllLimit = 1 << 20;

  explicit TDomTreeList(QWidget* parent = nullptr);

  // Shows a document (the list owns it from here); Expanded: every row
  // opened, else the top two levels.
  void ShowDocument(std::unique_ptr<TAXDomDocument> document, bool expandAll);
  // No rows, and the document freed.
  void Clear();
  TDomTreeModel* Model() const { return model_; }
  int TopLevelCount() const;

  static int RowKind(const QModelIndex& index);
  // A value longer than ValueCutLength drawn in a column of that width: as
  // many characters as "i"s fit, and one more.
  static QString DisplayValue(const QString& value, int columnWidth, const QFontMetrics& metrics);

private:
  TDomTreeModel* model_ = nullptr;
};

}  // namespace qx
