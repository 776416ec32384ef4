#pragma once
// The "Page Xml Data Files" tool window: the XML data files the running
// application's framework writes for every page it serves, listed from the
// web application's "WEB-INF\QX-INF\pageXml" folder, opened formatted and
// read-only, and deleted on request.

#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "studio/toolwindow.h"

class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;

namespace qx {

// The project's side; installed by the main window.
struct TXmlDataViewerHost {
  std::function<bool()> ProjectOpen;
  // The active configuration's web application folder (studio notation); empty when unknown.
  std::function<std::string()> WebAppDir;
};
TXmlDataViewerHost& GetXmlDataViewerHost();

// The XML editor window the viewer opens its files in.
class TXmlEditorWindow {
public:
  virtual ~TXmlEditorWindow() = default;
  virtual QWidget* Window() = 0;
  virtual void SetReadOnly(bool readOnly) = 0;
  virtual void SetText(const QString& text) = 0;
  virtual QString Text() const = 0;
  virtual void FormatXml() = 0;
  virtual void SetModified(bool modified) = 0;
  virtual bool Modified() const = 0;
  virtual bool ReadOnly() const = 0;
};

// Installed by the studio to use its XML editor window; a plain read-only
// text window serves when none is installed.
using TXmlEditorFactory = std::function<std::unique_ptr<TXmlEditorWindow>(QWidget* owner)>;
void SetXmlEditorFactory(TXmlEditorFactory factory);

// XML text re-indented by one blank pair per level; text that is not
// well-formed comes back as it was.
QString FormatXmlText(const QString& text);
// A data file's bytes as text: UTF-8 when the first line, lower-cased, says
// "utf-8"; otherwise as they stand (UTF-8, or Windows-1252 when not valid UTF-8).
QString DecodeDataFile(const QByteArray& bytes);

class TXmlDataViewerForm : public TDockToolForm {
public:
  explicit TXmlDataViewerForm(QWidget* owner);
  ~TXmlDataViewerForm() override;

  static bool ReadVisibleSetting() { return TDockToolForm::ReadVisibleSetting("XmlDataViewer"); }
  static bool ReadDockedSetting() { return TDockToolForm::ReadDockedSetting("XmlDataViewer"); }

  void RefreshFolder();
  void OpenDataFile(const QString& name);
  void Timer1Timer();
  void ClearLogsButtonClick();
  // Double click or Enter on the list.
  void OpenSelected(bool requireExisting);

  QListWidget* Jam1() const { return list_; }
  QTimer& Timer1() { return timer_; }
  // The listed folder, studio notation with a trailing backslash; empty when none.
  const std::string& Folder() const { return folder_; }
  TXmlEditorWindow* XmlEditorWindow() const { return editor_.get(); }

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void fillList(bool force = false);
  void renameItem(QListWidgetItem* item);

  QListWidget* list_ = nullptr;
  QTimer timer_;
  std::string folder_;
  QStringList listed_;
  std::unique_ptr<TXmlEditorWindow> editor_;
};

extern TXmlDataViewerForm* XmlDataViewerForm;

}  // namespace qx
