/*
 * Lists the XML data files of the open project's web application and shows a chosen one, formatted
 * and read-only, in a single reusable editor window. RefreshFolder works out the folder from the
 * host callbacks and fillList reads it into the list; a one-second timer, started when the form is
 * shown, repeats this so that new files and an opened or closed project show up. An empty folder_
 * means there is no folder, and filling, opening and clearing then do nothing. A double click or
 * Enter runs through OpenSelected to OpenDataFile, which decodes the bytes, hands the text to the
 * editor and has it formatted.
 */
#include "studio/xmldataviewer.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QStringDecoder>
#include <QToolButton>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "foundation/nativepath.h"
#include "foundation/qtstring.h"
#include "foundation/resourceguard.h"
#include "foundation/widestrings.h"

namespace qx {

// The constructor sets this pointer and the destructor clears it, so it is null while no form
// exists.
TXmlDataViewerForm* XmlDataViewerForm = nullptr;

namespace {

constexpr const char* kDataSubFolder = "WEB-INF\\QX-INF\\pageXml";

QString native(const std::string& studioPath) {
  return ToQString(ToNativePath(studioPath));
}

// Stands in when no factory is installed. The text edit has no parent, so the unique_ptr is its
// only owner and it goes when the form drops its editor.
class TPlainXmlEditor : public TXmlEditorWindow {
public:
  TPlainXmlEditor() : edit_(std::make_unique<QPlainTextEdit>()) {
    edit_->setWindowFlag(Qt::Window);
    edit_->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit_->resize(640, 480);
  }
  QWidget* Window() override { return edit_.get(); }
  void SetReadOnly(bool readOnly) override { edit_->setReadOnly(readOnly); }
  void SetText(const QString& text) override { edit_->setPlainText(text); }
  QString Text() const override { return edit_->toPlainText(); }
  void FormatXml() override {
    // Re-indenting is a view change, allowed on a read-only text.
    edit_->setPlainText(FormatXmlText(edit_->toPlainText()));
  }
  void SetModified(bool modified) override { edit_->document()->setModified(modified); }
  bool Modified() const override { return edit_->document()->isModified(); }
  bool ReadOnly() const override { return edit_->isReadOnly(); }

private:
  std::unique_ptr<QPlainTextEdit> edit_;
};

// Empty until SetXmlEditorFactory is called; OpenDataFile tests for that and falls back to the
// plain editor.
TXmlEditorFactory& editorFactory() {
  static TXmlEditorFactory factory;
  return factory;
}

bool isValidUtf8(const QByteArray& bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8);
  const QString decoded = decoder.decode(bytes);
  return !decoder.hasError() && !decoded.isNull();
}

}  // namespace

TXmlDataViewerHost& GetXmlDataViewerHost() {
  static TXmlDataViewerHost host;
  return host;
}

// A factory set after the first file was opened has no effect on a form that already holds its
// editor, because OpenDataFile creates one only when it has none.
void SetXmlEditorFactory(TXmlEditorFactory factory) {
  editorFactory() = std::move(factory);
}

QString FormatXmlText(const QString& text) {
  QXmlStreamReader reader(text);
  QString out;
  QXmlStreamWriter writer(&out);
  writer.setAutoFormatting(true);
  writer.setAutoFormattingIndent(2);
  while (!reader.atEnd()) {
    reader.readNext();
    if (reader.hasError()) break;
    // Old indentation is dropped so that the writer's own line breaks do not add to it: "<a>
    // <b>1</b> </a>" puts b on its own line, two blanks in.
    if (reader.isWhitespace()) continue;
    // No declaration is added to a text that had none.
    if (reader.isStartDocument() && reader.documentVersion().isEmpty()) continue;
    writer.writeCurrentToken(reader);
  }
  // What was written up to the error is thrown away, so a broken file is shown whole.
  if (reader.hasError()) return text;
  if (out.startsWith('\n')) out.remove(0, 1);
  return out;
}

QString DecodeDataFile(const QByteArray& bytes) {
  const qsizetype lineEnd = bytes.indexOf('\n');
  // Without a line break the whole content counts as the first line.
  const QByteArray firstLine = bytes.left(lineEnd < 0 ? bytes.size() : lineEnd).toLower();
  if (firstLine.contains("utf-8") || isValidUtf8(bytes)) return QString::fromUtf8(bytes);
  // For example, a lone byte E9 between ASCII letters is not valid UTF-8 and becomes an e with
  // acute accent here.
  return QString::fromStdU16String(Windows1252ToWide(std::string_view(bytes.constData(), bytes.size())));
}

TXmlDataViewerForm::TXmlDataViewerForm(QWidget* owner) : TDockToolForm(owner, "XmlDataViewer") {
  setWindowTitle("Page Xml Data Files");
  BorderPanel()->setToolTip("Page Xml Data Files");
  GutterPanel()->setToolTip("Event log");
  ClearLogsButton()->setToolTip("Delete all the files");
  GutterPanel()->installEventFilter(this);

  list_ = new QListWidget(this);
  list_->setViewMode(QListView::ListMode);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  list_->setEnabled(false);
  list_->installEventFilter(this);
  SetContent(list_);
  connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { OpenSelected(true); });
  connect(list_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) { renameItem(item); });
  connect(ClearLogsButton(), &QToolButton::clicked, this, [this] { ClearLogsButtonClick(); });

  timer_.setInterval(1000);
  connect(&timer_, &QTimer::timeout, this, [this] { Timer1Timer(); });
  XmlDataViewerForm = this;
}

TXmlDataViewerForm::~TXmlDataViewerForm() {
  // A newer form may have taken over the pointer, and it must not be cleared for that one.
  if (XmlDataViewerForm == this) XmlDataViewerForm = nullptr;
  SaveDockSizes();
}

void TXmlDataViewerForm::RefreshFolder() {
  auto& host = GetXmlDataViewerHost();
  const bool open = host.ProjectOpen && host.ProjectOpen();
  std::string webApp = open && host.WebAppDir ? host.WebAppDir() : std::string();
  if (open && !webApp.empty()) {
    list_->setEnabled(true);
    if (webApp.back() != '\\') webApp += '\\';
    // With "C:\app" the result is "C:\app\WEB-INF\QX-INF\pageXml\"; OpenDataFile relies on the
    // trailing backslash when it appends a name.
    folder_ = webApp + kDataSubFolder + "\\";
    QDir().mkpath(native(folder_));
    fillList(true);
    list_->setVisible(true);
  } else {
    list_->setEnabled(false);
    folder_.clear();
    listed_.clear();
    list_->clear();
    list_->setVisible(false);
  }
}

void TXmlDataViewerForm::fillList(bool force) {
  if (folder_.empty()) return;
  const QStringList names = QDir(native(folder_)).entryList({"*.xml"}, QDir::Files, QDir::Name);
  // Leaves an unchanged list alone, so the timer does not wipe the user's selection every second.
  if (!force && names == listed_) return;
  listed_ = names;
  // Setting flags and data on a listed item signals itemChanged, and renameItem would take the
  // half-built row for a rename from an empty name.
  QSignalBlocker block(list_);
  list_->clear();
  for (const QString& name : names) {
    auto* item = new QListWidgetItem(name, list_);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    // Keeps the name on disk beside the editable text, so renameItem can tell the old name from
    // the typed one.
    item->setData(Qt::UserRole, name);
  }
}

void TXmlDataViewerForm::renameItem(QListWidgetItem* item) {
  const QString oldName = item->data(Qt::UserRole).toString();
  const QString newName = item->text();
  if (newName == oldName) return;
  // A typed name stays a plain file name inside the data folder.
  const bool plain =
      !newName.isEmpty() && !newName.contains('/') && !newName.contains('\\') && newName != "." && newName != "..";
  const QDir dir(native(folder_));
  // QFile::rename does not overwrite, so a name already taken fails and the old text is put back.
  if (plain && QFile::rename(dir.filePath(oldName), dir.filePath(newName))) {
    QSignalBlocker block(list_);
    item->setData(Qt::UserRole, newName);
    // Forces the next timer tick to refill the list, which also brings it back into name order.
    listed_.clear();
  } else {
    QSignalBlocker block(list_);
    item->setText(oldName);
  }
}

void TXmlDataViewerForm::Timer1Timer() {
  auto& host = GetXmlDataViewerHost();
  const bool open = host.ProjectOpen && host.ProjectOpen();
  // An open project whose folder is unknown leaves the list disabled, so the refresh is tried
  // again on each tick.
  if (list_->isEnabled() != open)
    RefreshFolder();
  else
    fillList();  // the framework adds files while the application runs
}

void TXmlDataViewerForm::OpenSelected(bool requireExisting) {
  const QList<QListWidgetItem*> selected = list_->selectedItems();
  if (selected.size() != 1) return;
  const QString name = selected.front()->text();
  if (requireExisting && !QFile::exists(QDir(native(folder_)).filePath(name))) return;
  OpenDataFile(name);
}

void TXmlDataViewerForm::OpenDataFile(const QString& name) {
  if (!CheckSystemResources(10) || folder_.empty()) return;
  QFile file(native(folder_ + FromQString(name)));
  if (!file.open(QIODevice::ReadOnly)) return;  // the editor stays as it was
  const QByteArray bytes = file.readAll();
  if (!editor_) editor_ = editorFactory() ? editorFactory()(window()) : std::make_unique<TPlainXmlEditor>();
  if (!editor_) return;
  editor_->Window()->setWindowTitle("XML editor - " + name);
  editor_->SetReadOnly(false);
  editor_->SetText(DecodeDataFile(bytes));
  // Formatting follows the lock because FormatXml must work on a read-only text; clearing the
  // modified mark comes last so that loading does not count as an edit.
  editor_->SetReadOnly(true);
  editor_->FormatXml();
  editor_->SetModified(false);
  editor_->Window()->show();
  editor_->Window()->raise();
}

void TXmlDataViewerForm::ClearLogsButtonClick() {
  if (folder_.empty()) return;
  const QDir dir(native(folder_));
  // Removes the files by their listed names, so one written since the last fill survives and
  // appears in the refill.
  for (int i = 0; i < list_->count(); ++i) QFile::remove(dir.filePath(list_->item(i)->text()));
  fillList(true);
}

void TXmlDataViewerForm::showEvent(QShowEvent* event) {
  TDockToolForm::showEvent(event);
  timer_.start();
  RefreshFolder();
}

bool TXmlDataViewerForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == GutterPanel() && event->type() == QEvent::MouseButtonPress) {
    RefreshFolder();
  } else if (watched == list_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter)) {
      OpenSelected(false);
      // Enter is consumed here, while a press on the gutter is still passed on after its refresh.
      return true;
    }
  }
  return TDockToolForm::eventFilter(watched, event);
}

}  // namespace qx
