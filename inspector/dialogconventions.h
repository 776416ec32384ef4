#pragma once
// What every value dialog does alike, in one helper the dialog makes at the
// end of its constructor (after its children exist):
// - its geometry lives in positions.ini under its own section; without that
//   section it centres itself on its first show;
// - at every show a top within 30 pixels of the screen's bottom moves to
//   screen height - 100, a left within 50 pixels of the right edge to screen
//   width - 100;
// - its in-house buttons take the hover colour on show and when the system
//   colours change;
// - Escape closes it without a result (a child that uses Escape itself, an
//   open drop-down or an in-place editor, takes it first);
// - the page window's quick-edit mode: F2 or a mouse press in it ends the
//   mode; while the mode is on, releasing F3 or Alt+S closes it;
// - the read-only mode, which the dialog applies to its controls.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <functional>
#include <string>

class QDialog;

namespace qx {

class TEPosSaver;

class TDialogConventions : public QObject {
public:
  TDialogConventions(QDialog* dialog, const std::string& section);
  ~TDialogConventions() override;

  TEPosSaver* PosSaver() const { return posSaver_; }
  const std::string& Section() const { return section_; }

  bool ReadOnly() const { return readOnly_; }
  // Runs OnReadOnlyChanged only when the state changes.
  void SetReadOnly(bool readOnly);
  std::function<void(bool readOnly)> OnReadOnlyChanged;

  // The top-left corner after the on-screen rule for a screen of that size.
  static QPoint KeepReachable(QPoint topLeft, QSize screen);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Shown();
  void ApplyHoverColor();
  bool IsInside(QObject* object) const;

  // The dialog, when it is still one: events reach the filter while the
  // dialog's own destructor runs, and a typed pointer to it then is no dialog.
  QDialog* Dialog() const;

  QPointer<QObject> dialog_;
  TEPosSaver* posSaver_ = nullptr;
  std::string section_;
  bool centreOnShow_ = false;
  bool readOnly_ = false;
  bool watchingApp_ = false;
};

}  // namespace qx
