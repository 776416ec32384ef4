/*
 * Shows a parsed document as a tree of names and values, and check results in a bar that can be
 * closed. ShowDocument takes over the document, wraps it in a new model and drops the previous
 * model. The model keeps row records whose addresses travel inside its indexes, and makes the
 * records below a row only when index or rowCount first needs them. Long values are shortened by
 * the delegate while painting, so the model itself still answers the full text.
 */
#include "xmleditor/domtree.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <array>

#include "foundation/dom.h"
#include "foundation/uiservices.h"

namespace qx {

namespace {

// The length is passed along because a string view need not end in a null. The result is a copy
// and does not depend on the document's memory.
QString ToQ(std::u16string_view s) {
  return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

// The row images: a letter on a coloured square, one per kind of item.
QIcon PaintRowImage(int index) {
  struct TImage {
    const char* letter;
    QColor color;
  };
  // The order must match the numbers ImageOf returns, and RowImage paints one icon for each entry.
  // A new kind of image therefore needs a change in all three places.
  static const TImage images[] = {
      {"E", QColor(0, 96, 160)},  {"A", QColor(0, 128, 0)},   {"T", QColor(128, 128, 128)},
      {"P", QColor(128, 0, 128)}, {"C", QColor(128, 128, 0)}, {"D", QColor(160, 64, 0)},
  };
  const TImage& image = images[index];
  QPixmap pixmap(16, 16);
  // A new pixmap has undefined content, so it is cleared first; the corners outside the rounded
  // square stay transparent.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(image.color);
  painter.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
  QFont font = painter.font();
  font.setPixelSize(11);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, image.letter);
  return QIcon(pixmap);
}

QIcon RowImage(int index) {
  // Pixmaps need the running application object, so the icons are painted on the first call and
  // not at program start. Later calls return shared copies. The index must be 0 to 5.
  static const std::array<QIcon, 6> images = {PaintRowImage(0), PaintRowImage(1), PaintRowImage(2),
                                              PaintRowImage(3), PaintRowImage(4), PaintRowImage(5)};
  return images[static_cast<std::size_t>(index)];
}

// Grid lines in the button-face colour, and long values cut for drawing.
class TDomRowDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem o(option);
    initStyleOption(&o, index);
    // Only this copy of the option is shortened, and it must happen after initStyleOption has
    // filled in the text and before the style draws it.
    if (index.column() == 1) o.text = TDomTreeList::DisplayValue(o.text, o.rect.width(), o.fontMetrics);
    const QWidget* widget = o.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &o, painter, widget);
    // The view uses the same painter for other cells, so the pen is put back afterwards. The lines
    // come after the item, otherwise its background could cover them.
    painter->save();
    painter->setPen(QApplication::palette().color(QPalette::Button));
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter->restore();
  }
};

}  // namespace

// --- message bar --------------------------------------------------------------

TMessageBar::TMessageBar(QWidget* parent) : QFrame(parent) {
  setObjectName("MessagePanel");
  setFrameShape(QFrame::StyledPanel);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  icons_ = new QStackedWidget(this);
  icons_->setFixedSize(24, 24);
  const QStyle* style = QApplication::style();
  // ShowMessage uses the message kind directly as a page index, so the order of these pages must
  // agree with the values of mkClear, mkWellformed and mkError.
  const std::pair<const char*, QStyle::StandardPixmap> pages[] = {
      {"Clear", QStyle::SP_CustomBase},
      {"Wellformed", QStyle::SP_DialogApplyButton},
      {"Error", QStyle::SP_MessageBoxCritical},
  };
  for (const auto& [name, pixmap] : pages) {
    auto* page = new QLabel(icons_);
    page->setObjectName(name);
    // SP_CustomBase serves here as the mark for a page without a picture.
    if (pixmap != QStyle::SP_CustomBase) page->setPixmap(style->standardIcon(pixmap).pixmap(20, 20));
    icons_->addWidget(page);
  }
  text_ = new QLabel(this);
  text_->setWordWrap(true);
  // Plain text keeps markup quoted in a message visible as typed; the label would otherwise guess
  // whether to render it as rich text.
  text_->setTextFormat(Qt::PlainText);
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* close = new QToolButton(this);
  close->setObjectName("CloseButton");
  close->setAutoRaise(true);
  close->setToolTip("Close message bar");
  close->setIcon(style->standardIcon(QStyle::SP_TitleBarCloseButton));
  // Closing only hides the bar; Text and Kind still answer the last message.
  connect(close, &QToolButton::clicked, this, &QWidget::hide);
  layout->addWidget(icons_, 0, Qt::AlignTop);
  layout->addWidget(text_, 1);
  layout->addWidget(close, 0, Qt::AlignTop);
  hide();
}

void TMessageBar::ShowMessage(const QString& text, int kind) {
  // An unknown kind is treated as mkClear. That changes the text and the icon but neither shows
  // nor hides the bar, and it makes no sound.
  icons_->setCurrentIndex(kind == mkWellformed || kind == mkError ? kind : mkClear);
  text_->setText(text);
  if (kind == mkWellformed || kind == mkError) {
    MessageBeep();
    show();
  }
}

QString TMessageBar::Text() const {
  return text_->text();
}

int TMessageBar::Kind() const {
  return icons_->currentIndex();
}

// --- tree model ---------------------------------------------------------------

struct TDomTreeModel::TRow {
  // Points into the document the model owns; null only for the invisible top row.
  const TAXDomItem* Item = nullptr;
  TRow* Parent = nullptr;
  int Number = 0;  // the row's place under its parent
  int Kind = 0;
  // True once Children is final, which includes rows that can have no children at all.
  bool Filled = false;
  // Held by pointer so that a record keeps its address when the vector grows or moves; model
  // indexes store that address.
  std::vector<std::unique_ptr<TRow>> Children;
};

namespace {

// The document row shares the element's image through the default case.
int ImageOf(int kind) {
  switch (kind) {
    case drAttribute: return 1;
    case drCharData: return 2;
    case drProcessingInstruction: return 3;
    case drComment: return 4;
    case drCData: return 5;
    default: return 0;
  }
}

// The row kind of a child item; 0 for the items that give no row.
int RowKindOf(const TAXDomTreeNode& node) {
  switch (node.Kind()) {
    case sxElement: return drElement;
    case sxProcessingInstruction: return drProcessingInstruction;
    case sxCData: return drCData;
    case sxComment: return drComment;
    case sxCharData: return drCharData;
    default: return 0;  // DTD parts have no row
  }
}

}  // namespace

TDomTreeModel::TDomTreeModel(std::unique_ptr<TAXDomDocument> document, QObject* parent)
    : QAbstractItemModel(parent), document_(std::move(document)), top_(std::make_unique<TRow>()) {
  // The top row stands for the invalid index and has no item, so it must count as filled before
  // FillDomTree or hasChildren can look at it. Without a document it stays empty and the model has
  // no rows.
  top_->Filled = true;
  if (document_) {
    auto dom = std::make_unique<TRow>();
    dom->Item = document_.get();
    dom->Parent = top_.get();
    dom->Kind = drDocument;
    top_->Children.push_back(std::move(dom));
    rowsMade_ = 1;
  }
}

// Defined here because destroying the rows needs the complete TRow type.
TDomTreeModel::~TDomTreeModel() = default;

TDomTreeModel::TRow* TDomTreeModel::RowOf(const QModelIndex& index) const {
  return index.isValid() ? static_cast<TRow*>(index.internalPointer()) : top_.get();
}

void TDomTreeModel::FillDomTree(TRow& row) const {
  if (row.Filled) return;
  row.Filled = true;
  if (row.Kind != drDocument && row.Kind != drElement) return;
  // The cast relies on the test above: only document and element rows get this far.
  const auto& element = static_cast<const TAXDomElement&>(*row.Item);
  auto add = [&](const TAXDomItem* item, int kind) {
    auto child = std::make_unique<TRow>();
    child->Item = item;
    child->Parent = &row;
    // The size before the push is the row's own place, which parent() later uses without
    // searching.
    child->Number = static_cast<int>(row.Children.size());
    child->Kind = kind;
    // Data items and attributes have no rows below them.
    child->Filled = kind != drElement;
    row.Children.push_back(std::move(child));
  };
  row.Children.reserve(static_cast<std::size_t>(element.AttributeCount() + element.ChildCount()));
  // Attributes come first, then the children that give a row. With two attributes, a DTD part and
  // an element, the attributes get places 0 and 1 and the element gets 2, so a place is not an
  // index into the document's children.
  for (int i = 0; i < element.AttributeCount(); ++i) add(element.GetAttribute(i), drAttribute);
  for (int i = 0; i < element.ChildCount(); ++i) {
    const TAXDomTreeNode* child = element.GetChild(i);
    if (const int kind = RowKindOf(*child)) add(child, kind);
  }
  rowsMade_ += row.Children.size();
}

QModelIndex TDomTreeModel::index(int row, int column, const QModelIndex& parent) const {
  if (column < 0 || column > 1 || row < 0) return {};
  TRow* p = RowOf(parent);
  FillDomTree(*p);
  if (row >= static_cast<int>(p->Children.size())) return {};
  // Both columns of a row carry the same record address; only the column number tells them apart.
  return createIndex(row, column, p->Children[static_cast<std::size_t>(row)].get());
}

QModelIndex TDomTreeModel::parent(const QModelIndex& child) const {
  if (!child.isValid()) return {};
  TRow* p = RowOf(child)->Parent;
  // Rows directly below the invisible top row must report no parent, since the view knows that row
  // only as the invalid index.
  if (!p || p == top_.get()) return {};
  return createIndex(p->Number, 0, p);
}

int TDomTreeModel::rowCount(const QModelIndex& parent) const {
  // By Qt's convention only column 0 has rows below it.
  if (parent.column() > 0) return 0;
  TRow* p = RowOf(parent);
  FillDomTree(*p);
  return static_cast<int>(p->Children.size());
}

int TDomTreeModel::columnCount(const QModelIndex&) const {
  return 2;
}

bool TDomTreeModel::hasChildren(const QModelIndex& parent) const {
  if (parent.column() > 0) return false;
  const TRow* p = RowOf(parent);
  // Attribute and data rows are marked filled when made, so a row that passes this test is a
  // document or an element and the cast below holds.
  if (p->Filled) return !p->Children.empty();
  // Answered without making the rows: the view asks this of every row it shows.
  const auto& element = static_cast<const TAXDomElement&>(*p->Item);
  return element.AttributeCount() > 0 || element.ChildCount() > 0;
}

QVariant TDomTreeModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const TRow& row = *RowOf(index);
  if (role == KindRole) return row.Kind;
  if (role == Qt::DecorationRole) return index.column() == 0 ? QVariant(RowImage(ImageOf(row.Kind))) : QVariant();
  // The tooltip gets the same full text as the display role, so a value cut in painting can still
  // be read there.
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
  if (index.column() == 0) {
    if (row.Kind == drDocument) return QString("DOM");
    const std::u16string_view name = row.Item->Name();
    // Data items carry no name of their own here; the usual DOM names stand in.
    if (name.empty()) {
      switch (row.Kind) {
        case drCData: return QString("#cdata-section");
        case drComment: return QString("#comment");
        case drCharData: return QString("#text");
        default: return QString();
      }
    }
    return ToQ(name);
  }
  // The row kind decides which class the item is cast to. Once attributes, the document and
  // elements are dealt with, only data items remain.
  if (row.Kind == drAttribute) return ToQ(static_cast<const TAXDomAttribute*>(row.Item)->Value());
  if (row.Kind == drDocument || row.Kind == drElement) return QString();
  return ToQ(static_cast<const TAXDomDataStore*>(row.Item)->Data());
}

QVariant TDomTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return section == 0 ? QString("Name") : section == 1 ? QString("Value") : QVariant();
}

// --- tree view ----------------------------------------------------------------

TDomTreeList::TDomTreeList(QWidget* parent) : QTreeView(parent) {
  setObjectName("DOMTreeList");
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The view does not take ownership of a delegate, so the parent is what frees it.
  setItemDelegate(new TDomRowDelegate(this));
  // Rows of one height let the view place a row without measuring the others.
  setUniformRowHeights(true);
  // Installs an empty model, so model_ is set from construction on.
  Clear();
}

void TDomTreeList::ShowDocument(std::unique_ptr<TAXDomDocument> document, bool expandAll) {
  TDomTreeModel* old = model_;
  model_ = new TDomTreeModel(std::move(document), this);
  setModel(model_);
  // The old model goes only after the view has switched to the new one, as setModel neither frees
  // it nor may be left pointing at it. On the first call it is null and nothing happens.
  delete old;
  header()->setSectionsMovable(false);
  // Sections exist only once a model with columns is set, so the widths are applied after
  // setModel, each time a document is shown.
  header()->resizeSection(0, 208);
  header()->resizeSection(1, 476);
  if (model_->rowCount() == 0) return;
  if (expandAll) {
    // Opening everything makes the row records of the whole document at once; the path below makes
    // only those it opens. The parameter hides the method, hence this.
    this->expandAll();
    return;
  }
  const QModelIndex dom = model_->index(0, 0);
  // By default the DOM row and the elements directly under it are opened, and deeper levels wait
  // for the user.
  expand(dom);
  for (int i = 0; i < model_->rowCount(dom); ++i) {
    const QModelIndex child = model_->index(i, 0, dom);
    if (RowKind(child) == drElement) expand(child);
  }
}

void TDomTreeList::Clear() {
  ShowDocument(nullptr, false);
}

int TDomTreeList::TopLevelCount() const {
  return model_ ? model_->rowCount() : 0;
}

int TDomTreeList::RowKind(const QModelIndex& index) {
  return index.isValid() ? index.data(KindRole).toInt() : 0;
}

QString TDomTreeList::DisplayValue(const QString& value, int columnWidth, const QFontMetrics& metrics) {
  if (value.size() <= ValueCutLength) return value;
  // At least 1, so that a font reporting no width for the letter cannot cause a division by zero.
  const int i = std::max(1, metrics.horizontalAdvance(QLatin1Char('i')));
  // Counts how many narrow letters fit, plus one for a partly visible one. A column 476 wide and
  // an "i" of 3 give 158 + 1, so 159 characters are kept; left() returns the whole value if it is
  // shorter.
  return value.left(columnWidth / i + 1);
}

}  // namespace qx
