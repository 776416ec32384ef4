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

QString ToQ(const std::u16string& s) {
  return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

// The row images: a letter on a coloured square, one per kind of item.
QIcon PaintRowImage(int index) {
  struct TImage {
    const char* letter;
    QColor color;
  };
  static const TImage images[] = {
      {"E", QColor(0, 96, 160)},  {"A", QColor(0, 128, 0)},   {"T", QColor(128, 128, 128)},
      {"P", QColor(128, 0, 128)}, {"C", QColor(128, 128, 0)}, {"D", QColor(160, 64, 0)},
  };
  const TImage& image = images[index];
  QPixmap pixmap(16, 16);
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
  static const std::array<QIcon, 6> images = {PaintRowImage(0), PaintRowImage(1), PaintRowImage(2),
                                              PaintRowImage(3), PaintRowImage(4), PaintRowImage(5)};
  return images[static_cast<std::size_t>(index)];
}

QTreeWidgetItem* AddRow(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& name, const QString& value, int kind,
                        int image) {
  auto* row = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
  row->setText(0, name);
  row->setText(1, value);
  row->setData(0, TDomTreeList::KindRole, kind);
  row->setIcon(0, RowImage(image));
  return row;
}

// Grid lines in the button-face colour, and long values cut for drawing.
class TDomRowDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem o(option);
    initStyleOption(&o, index);
    if (index.column() == 1) o.text = TDomTreeList::DisplayValue(o.text, o.rect.width(), o.fontMetrics);
    const QWidget* widget = o.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &o, painter, widget);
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
  const std::pair<const char*, QStyle::StandardPixmap> pages[] = {
      {"Clear", QStyle::SP_CustomBase},
      {"Wellformed", QStyle::SP_DialogApplyButton},
      {"Error", QStyle::SP_MessageBoxCritical},
  };
  for (const auto& [name, pixmap] : pages) {
    auto* page = new QLabel(icons_);
    page->setObjectName(name);
    if (pixmap != QStyle::SP_CustomBase) page->setPixmap(style->standardIcon(pixmap).pixmap(20, 20));
    icons_->addWidget(page);
  }
  text_ = new QLabel(this);
  text_->setWordWrap(true);
  text_->setTextFormat(Qt::PlainText);
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* close = new QToolButton(this);
  close->setObjectName("CloseButton");
  close->setAutoRaise(true);
  close->setToolTip("Close message bar");
  close->setIcon(style->standardIcon(QStyle::SP_TitleBarCloseButton));
  connect(close, &QToolButton::clicked, this, &QWidget::hide);
  layout->addWidget(icons_, 0, Qt::AlignTop);
  layout->addWidget(text_, 1);
  layout->addWidget(close, 0, Qt::AlignTop);
  hide();
}

void TMessageBar::ShowMessage(const QString& text, int kind) {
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

// --- tree view ----------------------------------------------------------------

TDomTreeList::TDomTreeList(QWidget* parent) : QTreeWidget(parent) {
  setObjectName("DOMTreeList");
  setColumnCount(2);
  setHeaderLabels({"Name", "Value"});
  header()->setSectionsMovable(false);
  header()->resizeSection(0, 208);
  header()->resizeSection(1, 476);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setItemDelegate(new TDomRowDelegate(this));
  setUniformRowHeights(true);
}

QTreeWidgetItem* TDomTreeList::FillDomTree(QTreeWidgetItem* parent, const TAXDomElement& element) {
  const bool document = dynamic_cast<const TAXDomDocument*>(&element) != nullptr;
  QTreeWidgetItem* row =
      AddRow(this, parent, document ? QString("DOM") : ToQ(element.Name()), {}, document ? drDocument : drElement, 0);
  for (int i = 0; i < element.AttributeCount(); ++i) {
    const TAXDomAttribute* a = element.GetAttribute(i);
    AddRow(this, row, ToQ(a->Name()), ToQ(a->Value()), drAttribute, 1);
  }
  for (int i = 0; i < element.ChildCount(); ++i) {
    const TAXDomTreeNode* child = element.GetChild(i);
    // Data items carry no name of their own here; the usual DOM names stand in.
    auto data = [&](const char* fallback, int kind, int image) {
      const auto* store = static_cast<const TAXDomDataStore*>(child);
      const QString name = child->Name().empty() ? QString(fallback) : ToQ(child->Name());
      AddRow(this, row, name, ToQ(store->Data()), kind, image);
    };
    switch (child->Kind()) {
      case sxElement: FillDomTree(row, *static_cast<const TAXDomElement*>(child)); break;
      case sxProcessingInstruction: data("", drProcessingInstruction, 3); break;
      case sxCData: data("#cdata-section", drCData, 5); break;
      case sxComment: data("#comment", drComment, 4); break;
      case sxCharData: data("#text", drCharData, 2); break;
      default: break;  // DTD parts have no row
    }
  }
  return row;
}

int TDomTreeList::RowKind(const QTreeWidgetItem* item) {
  return item ? item->data(0, KindRole).toInt() : 0;
}

QString TDomTreeList::DisplayValue(const QString& value, int columnWidth, const QFontMetrics& metrics) {
  if (value.size() <= ValueCutLength) return value;
  const int i = std::max(1, metrics.horizontalAdvance(QLatin1Char('i')));
  return value.left(columnWidth / i + 1);
}

}  // namespace qx
