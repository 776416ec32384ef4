#pragma once
// The window menu's two lists of open page windows: "Recent pages list" with
// the five newest, newest first, and "Other..." with the rest. A window that
// leaves the recent list is replaced by the first entry of the other list.

#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

namespace qx {

class TOpenPagesLists {
public:
  static constexpr int kRecentCount = 5;

  struct Entry {
    QPointer<QObject> Window;
    QString Caption;
  };

  void Added(QObject* window, const QString& caption);
  // An entry whose window is gone is removed.
  void Changed(QObject* window, const QString& caption);
  void Deleted(QObject* window);
  void Clear();

  const std::vector<Entry>& Recent() const { return recent_; }
  const std::vector<Entry>& Other() const { return other_; }
  int Count() const { return static_cast<int>(recent_.size() + other_.size()); }
  // "Other..." is offered only while it holds entries.
  bool OtherVisible() const { return !other_.empty(); }

private:
  // Removes the entry at Index of List; a shorter recent list takes the
  // first entry of the other list.
  void removeAt(std::vector<Entry>& list, std::size_t index);
  void dropDeadWindows();

  std::vector<Entry> recent_;
  std::vector<Entry> other_;
};

}  // namespace qx
