/*
 * Splits a filter text into drop-down entries and a parallel list of masks, so that the current
 * index finds the mask. Both lists are rebuilt together whenever the filter changes. A user's
 * choice emits OnClick and then OnChange; a new filter emits OnChange alone.
 */
#include "uikit/filtercombo.h"

namespace qx {

namespace {
constexpr int kRowHeight = 16;
}

const QString TAmbrelFilterCombo::DefaultFilter = QStringLiteral("All files (*.*)|*.*");

TAmbrelFilterCombo::TAmbrelFilterCombo(QWidget* parent) : QComboBox(parent), filter_(DefaultFilter) {
  setEditable(false);
  buildEntries();
  // A choice of the user: the click first, then the change.
  connect(this, &QComboBox::activated, this, [this] {
    emit OnClick();
    changed();
  });
}

void TAmbrelFilterCombo::SetFilter(const QString& v) {
  // File names compare without letter case here, and so do filters.
  if (v.compare(filter_, Qt::CaseInsensitive) == 0) return;
  filter_ = v;
  buildEntries();
  changed();
}

void TAmbrelFilterCombo::buildEntries() {
  clear();
  masks_.clear();
  QString rest = filter_;
  // Each pass takes one description and its mask off the front: "A|*.a|B|*.b" gives A with *.a,
  // then B with *.b. A last description with no bar after it is dropped.
  for (qsizetype bar = rest.indexOf(QLatin1Char('|')); bar >= 0; bar = rest.indexOf(QLatin1Char('|'))) {
    const QString description = rest.left(bar);
    rest.remove(0, bar + 1);
    const qsizetype next = rest.indexOf(QLatin1Char('|'));
    const QString mask = next < 0 ? rest : rest.left(next);
    rest.remove(0, next < 0 ? rest.size() : next + 1);
    addItem(description);
    setItemData(count() - 1, QSize(0, kRowHeight), Qt::SizeHintRole);
    masks_.append(mask);
  }
  if (count() > 0) setCurrentIndex(0);
}

QString TAmbrelFilterCombo::GetMask() {
  if (currentIndex() < 0 && count() > 0) setCurrentIndex(count() - 1);
  if (count() == 0) return QStringLiteral("*.*");
  return masks_.value(currentIndex());
}

void TAmbrelFilterCombo::changed() {
  if (currentIndex() >= 0) emit OnChange();
}

}  // namespace qx
