#pragma once
// The action link of a collection item that shows an action: the header
// columns and the tabs. The item gives Text, Enabled, ImageIndex, Visible
// (with their setters) and OnClick, and may give Hint; an item without a
// hint never links it.

#include <QAction>
#include <QObject>
#include <memory>

#include "uikit/mac/maccollection.h"

namespace qx {

template <class Item>
class TItemActionLink : public TmacCollectionActionLink {
public:
  TItemActionLink(Item* client, QAction* action) : TmacCollectionActionLink(action), client_(client) {}

  bool IsCaptionLinked() const override {
    return TActionLink::IsCaptionLinked() && client_->Text().compare(Former().caption, Qt::CaseInsensitive) == 0;
  }
  bool IsEnabledLinked() const override {
    return TActionLink::IsEnabledLinked() && client_->Enabled() == Former().enabled;
  }
  bool IsHintLinked() const override {
    if constexpr (kHasHint)
      return TActionLink::IsHintLinked() && client_->Hint() == Former().hint;
    else
      return false;
  }
  bool IsImageIndexLinked() const override {
    return TActionLink::IsImageIndexLinked() && client_->ImageIndex() == Former().imageIndex;
  }
  bool IsVisibleLinked() const override {
    return TActionLink::IsVisibleLinked() && client_->Visible() == Former().visible;
  }
  bool IsOnExecuteLinked() const override {
    return TActionLink::IsOnExecuteLinked() && ExecutesAction(client_->OnClick, Action());
  }

  // Item's SetAction: links it to Action (none unlinks) and lets Change take
  // the action's values now and after every change of the action.
  static void Link(Item* item, std::unique_ptr<TItemActionLink>& link, QAction* action,
                   std::function<void(QAction*)> change) {
    if (action == (link ? link->Action() : nullptr)) return;
    if (!action) {
      link.reset();
      return;
    }
    link = std::make_unique<TItemActionLink>(item, action);
    link->OnChange = change;
    QObject::connect(action, &QObject::destroyed, link.get(), [&link] { link.reset(); });
    change(action);
  }

  // Item's ActionChange: with CheckDefaults only the values the item still
  // has at their defaults follow the action.
  static void Take(Item& item, QAction* sender, bool checkDefaults) {
    if (!sender) return;
    if (!checkDefaults || item.Text().isEmpty()) item.SetText(sender->text());
    if (!checkDefaults || item.Enabled()) item.SetEnabled(sender->isEnabled());
    if (!checkDefaults || item.ImageIndex() == -1) item.SetImageIndex(TmacControlActionLink::ActionImageIndex(sender));
    if (!checkDefaults || item.Visible()) item.SetVisible(sender->isVisible());
    if (!checkDefaults || !item.OnClick) item.OnClick = TmacActionExecute{sender};
  }

protected:
  void SetCaption(const QString& v) override {
    if (IsCaptionLinked()) client_->SetText(v);
  }
  void SetEnabled(bool v) override {
    if (IsEnabledLinked()) client_->SetEnabled(v);
  }
  void SetHint(const QString& v) override {
    if constexpr (kHasHint)
      if (IsHintLinked()) client_->SetHint(v);
  }
  void SetImageIndex(int v) override {
    if (IsImageIndexLinked()) client_->SetImageIndex(v);
  }
  void SetVisible(bool v) override {
    if (IsVisibleLinked()) client_->SetVisible(v);
  }

private:
  static constexpr bool kHasHint = requires(Item * i) { i->Hint(); };
  Item* client_;
};

}  // namespace qx
