#pragma once
// Keeps a form's bounds, window state and floating size in a section of an
// INI file (the per-user "positions.ini" in the studio): read while the form
// is built, the floating size on its first show, all of it written when the
// form agrees to close. Keeping the form on the screen is the form's business.
//
// The owning form is the first window or dock widget up the owner chain. A
// form is docked when it is a dock widget that does not float.

#include <QObject>
#include <QPointer>
#include <functional>
#include <string>

#include <QWidget>

namespace qx {

enum TWindowState { wsNormal, wsMinimized, wsMaximized };

// The size a dock widget takes when it floats: its own size while it floats,
// else the size it floated with last (its current size when it never did).
// Setting it resizes a floating dock widget at once.
int UndockWidth(const QWidget* form);
int UndockHeight(const QWidget* form);
void SetUndockWidth(QWidget* form, int width);
void SetUndockHeight(QWidget* form, int height);

class TEPosSaver : public QObject {
public:
  // Owner is the form or an object below it; a non-widget owner (a data module)
  // writes the position when it is destroyed instead of when the form closes.
  explicit TEPosSaver(QObject* owner);
  ~TEPosSaver() override;

  using TNotifyEvent = std::function<void(TEPosSaver* sender)>;
  // OnLoad and OnSave are where the form names the file and section.
  TNotifyEvent OnLoad, OnAfterLoad, OnSave, OnAfterSave, OnSectionNotFound;

  bool Active() const { return active_; }
  void SetActive(bool v) { active_ = v; }
  const std::string& IniName() const { return iniName_; }  // studio notation
  void SetIniName(const std::string& v) { iniName_ = v; }
  const std::string& IniSection() const { return iniSection_; }
  void SetIniSection(const std::string& v) { iniSection_ = v; }

  // The fallbacks for missing keys and the values last applied. While
  // FrmLeft is negative none of the four bounds reaches the form.
  int FrmLeft() const { return left_; }
  void SetFrmLeft(int v);
  int FrmTop() const { return top_; }
  void SetFrmTop(int v);
  int FrmWidth() const { return width_; }
  void SetFrmWidth(int v);
  int FrmHeight() const { return height_; }
  void SetFrmHeight(int v);
  TWindowState FrmState() const { return state_; }
  void SetFrmState(TWindowState v);

  bool Docked() const { return docked_; }  // the dock state last read or written
  int UndockedWidth() const { return undockedWidth_; }
  void SetUndockedWidth(int v);
  int UndockedHeight() const { return undockedHeight_; }
  void SetUndockedHeight(int v);

  QWidget* OwningForm() const;

  // Called by the owner once it is built: hooks the form and reads the position.
  void Loaded();
  virtual void LoadPosition();
  // Run once, on the form's first show.
  virtual void LoadDockState();
  virtual void SavePosition();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  bool hasFile() const;

  bool active_ = true;
  std::string iniName_, iniSection_;
  int left_ = -1, top_ = -1, width_ = -1, height_ = -1;
  TWindowState state_ = wsNormal;
  bool docked_ = false;
  int undockedHeight_ = -1, undockedWidth_ = -1;
  QPointer<QWidget> hookedForm_;  // the form whose close and show the saver watches
  QPointer<QObject> hookedModule_;
  bool showHooked_ = false;
  bool floating_ = false;  // the dock widget has settled as a floating window
};

}  // namespace qx
