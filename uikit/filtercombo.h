#pragma once
// A drop-down list of file types built from a filter text of description and
// mask pairs separated by "|", the format of the file dialogs; it answers the
// mask of the chosen entry.

#include <QComboBox>
#include <QStringList>

namespace qx {

class TAmbrelFilterCombo : public QComboBox {
  Q_OBJECT

public:
  explicit TAmbrelFilterCombo(QWidget* parent = nullptr);

  static const QString DefaultFilter;

  const QString& Filter() const { return filter_; }
  // The same text in other letter case changes nothing.
  void SetFilter(const QString& v);
  // The mask of the chosen entry; without a choice the last entry is chosen
  // first; "*.*" for an empty list.
  QString GetMask();
  // Parallel to the items.
  const QStringList& Masks() const { return masks_; }

signals:
  // Only while an entry is selected.
  void OnChange();
  void OnClick();

private:
  void buildEntries();
  void changed();

  QString filter_;
  QStringList masks_;
};

}  // namespace qx
