/*
 * Keeps a document's text, turns it into file bytes and back, and watches the folder its file lies
 * in. ReadFile changes no document: it decodes through DecodeDocumentBytes, and its results go in
 * through SetText, SetEncoding and SetFilePrint. WriteFile takes the way back through Text and
 * EncodeDocumentText. Both yield a print of the raw bytes, by which FileBytesOfText later tells
 * whether the file still holds the text. A watch lives from CreateWatch until StopWatch or its own
 * end, then passes into retired_ to be freed from the event loop.
 */
#include "xmleditor/editdocument.h"

#include <QFile>
#include <QSaveFile>
#include <QTimer>
#include <cstring>

#include "foundation/dirwatch.h"
#include "foundation/exceptions.h"
#include "foundation/format.h"
#include "foundation/nativepath.h"
#include "foundation/pathfuncs.h"
#include "foundation/projectutils.h"
#include "foundation/qtstring.h"
#include "foundation/strutils.h"
#include "foundation/unisax.h"
#include "foundation/widestrings.h"
#include "uikit/utf8check.h"
#include "xmleditor/definedexts.h"
#include "xmleditor/textstore.h"

namespace qx {

namespace {

// The UTF-8 test looks at this many bytes, and at a few more only to finish a
// sequence cut there.
constexpr std::size_t kTestedBytes = 1000;
// A rest of up to 1004 bytes is handed over whole, a longer one only by its first 5: a file of
// 2004 bytes passes 1004, one of 2005 passes 5.
constexpr std::size_t kFollowingWhole = 1004;
constexpr std::size_t kFollowingCut = 5;

// An odd last byte is dropped: 5 bytes give 2 units.
std::u16string Utf16Units(std::string_view bytes, bool bigEndian) {
  std::u16string text(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto a = static_cast<unsigned char>(bytes[2 * i]), b = static_cast<unsigned char>(bytes[2 * i + 1]);
    text[i] = static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
  }
  return text;
}

// One StartWatch and one CreateWatch at a time over all documents.
bool g_startingWatch = false;
bool g_creatingWatch = false;

}  // namespace

// Byte-order marks are tried first, then the UTF-8 test, then the declaration. A file holding only
// a mark gives empty text with the mark's encoding.
TEncodingCode DecodeDocumentBytes(std::string_view bytes, bool xmlType, std::u16string& text) {
  text.clear();
  const std::size_t n = bytes.size();
  auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (n >= 2 && at(0) == 0xFF && at(1) == 0xFE) {
    text = Utf16Units(bytes.substr(2), false);
    return ecUtf16LE;
  }
  if (n >= 2 && at(0) == 0xFE && at(1) == 0xFF) {
    text = Utf16Units(bytes.substr(2), true);
    return ecUtf16BE;
  }
  if (n > 2 && at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) {
    text = Utf8ToWide(bytes.substr(3));
    return ecUtf8Bom;
  }
  if (n == 0) return ecAnsi;
  std::string_view following;
  if (n > kTestedBytes)
    following =
        bytes.substr(kTestedBytes, n - kTestedBytes <= kFollowingWhole ? std::string_view::npos : kFollowingCut);
  if (LooksLikeUtf8(bytes.substr(0, kTestedBytes), following)) {
    text = Utf8ToWide(bytes);
    return ecUtf8;
  }
  // This is the result for ANSI, and it also lets the declaration be parsed, whose ASCII
  // characters read the same in Windows-1252 and UTF-8. If that names UTF-8, the raw bytes are
  // decoded anew.
  text = Windows1252ToWide(bytes);
  // Plain ASCII at the start says nothing: the declaration may still name UTF-8.
  if (xmlType && SameText(DeclaredEncodingOf(text), "utf-8")) {
    text = Utf8ToWide(bytes);
    return ecUtf8;
  }
  return ecAnsi;
}

// ecAnsi and ecUtf8 get no mark, so reading such a file back rests on the tests in
// DecodeDocumentBytes.
std::string EncodeDocumentText(std::u16string_view text, TEncodingCode code) {
  std::string mark;
  switch (code) {
    case ecUtf8Bom: mark = "\xEF\xBB\xBF"; break;
    case ecUtf16LE: mark = "\xFF\xFE"; break;
    case ecUtf16BE: mark = "\xFE\xFF"; break;
    default: break;
  }
  return mark + EncodeWideText(text, code);
}

std::string DeclaredEncodingOf(std::u16string_view text) {
  TAXCustomUniSaxParser parser;
  parser.RaiseErrors = false;
  // Only the declaration can name the encoding, and it comes before any element.
  parser.OnStartElement = [](std::u16string_view, int, int, bool& canContinue) { canContinue = false; };
  try {
    parser.Parse(text);
  } catch (const std::exception& e) {
    qWarning("declared encoding: %s", e.what());
    return "";
  }
  return WideToUtf8(parser.Encoding());
}

TEditDocument::TEditDocument(QObject* parent) : QObject(parent), text_(new TTextStore(this)) {}

TEditDocument::~TEditDocument() {
  // closing_ is set first so that no new watch can start. StopWatch only moves the watch to
  // retired_, and its timer will not fire once this object is gone, so the watches are freed here.
  closing_ = true;
  StopWatch();
  retired_.clear();
}

std::u16string TEditDocument::Text() const {
  const std::u16string_view raw = text_->View();
  std::u16string out;
  // Each break grows by the length of lineBreak_ less one: with CR LF the 3 characters of "a\nb"
  // become 4.
  out.reserve(raw.size() + static_cast<std::size_t>(text_->LineCount()) * (lineBreak_.size() - 1));
  for (std::size_t from = 0; from <= raw.size();) {
    const std::size_t br = raw.find(u'\n', from);
    out.append(raw.substr(from, br == std::u16string_view::npos ? std::u16string_view::npos : br - from));
    if (br == std::u16string_view::npos) break;
    out += lineBreak_;
    from = br + 1;
  }
  return out;
}

void TEditDocument::SetText(std::u16string text) {
  // Read before the text is moved away below. Only the first break counts: "a\r\nb\nc" makes CR LF
  // the break of every line. A text without one leaves lineBreak_ as it was.
  const std::size_t br = text.find_first_of(u"\r\n");
  if (br != std::u16string::npos)
    lineBreak_ = text[br] == u'\n' ? u"\n" : (br + 1 < text.size() && text[br + 1] == u'\n') ? u"\r\n" : u"\r";
  // The store takes the characters over; NUL characters become blanks there.
  text_->SetText(std::move(text));
}

bool TEditDocument::IsEmpty() const {
  return text_->IsEmpty();
}

bool TEditDocument::Modified() const {
  return text_->Modified();
}

void TEditDocument::SetModified(bool v) {
  text_->SetModified(v);
}

void TEditDocument::ClearUndo() {
  text_->ClearUndo();
}

std::string TEditDocument::GetDocumentName() const {
  if (!fileName_.empty()) return fileName_;
  // Page number 0 with the extension "xml" gives "New page 1.xml".
  std::string name = Format("New page %d", pageNumber_ + 1);
  const std::string ext = Trim(defaultExt_);
  if (!ext.empty()) name += "." + ext;
  return name;
}

std::string TEditDocument::GetDocumentExt() const {
  std::string ext = ExtractFileExt(GetDocumentName());
  if (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
  return Trim(ext);
}

void TEditDocument::RefreshFileStamp() {
  fileStamp_ = FileStampOf(GetDocumentName());
}

bool TEditDocument::IsReadOnly() const {
  // An Attr of -1 has every bit set and would pass the attribute test, so it is ruled out first.
  return (fileStamp_.Attr != -1 && (fileStamp_.Attr & faReadOnly)) || IsReadOnlyFile(GetDocumentName(), true);
}

TEditDocument::TFilePrint TEditDocument::PrintOf(std::string_view bytes) {
  // std::hash promises equal values only within one run of the program, so a print must not be
  // kept for a later run.
  return {static_cast<std::int64_t>(bytes.size()), std::hash<std::string_view>()(bytes)};
}

bool TEditDocument::ReadFile(const std::string& fileName, std::u16string& text, TEncodingCode& code,
                             TFilePrint* print) {
  QFile file(ToQString(ToNativePath(fileName)));
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return false;
  if (print) *print = PrintOf(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  std::string ext = LowerCase(ExtractFileExt(fileName));
  if (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
  const bool xmlType = ext == "xml" || ext == "xsl" || GetDefinedExtensions().IndexOf(ext) >= 0;
  code =
      DecodeDocumentBytes(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), xmlType, text);
  return true;
}

void TEditDocument::WriteFile(const std::string& fileName, TEncodingCode code) {
  // Replacing a file by renaming would pass over its write protection.
  if (IsReadOnlyFile(fileName, false))
    throw EFileCreateError(Format("Cannot create file \"%s\". %s", ToDisplayPath(fileName), std::strerror(EACCES)));
  const std::string bytes = EncodeDocumentText(Text(), code);
  // QSaveFile writes to a temporary file and puts it in the target's place only in commit, so a
  // failed open or a short write leaves the target alone.
  QSaveFile file(ToQString(ToNativePath(fileName)));
  const bool ok = file.open(QIODevice::WriteOnly) &&
                  file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size()) &&
                  file.commit();
  if (!ok)
    throw EFileCreateError(
        Format("Cannot create file \"%s\". %s", ToDisplayPath(fileName), FromQString(file.errorString())));
  // Reached only after the commit, so a failed save keeps the old print. The modified flag, name
  // and encoding are left to the caller.
  filePrint_ = PrintOf(bytes);
}

bool TEditDocument::FileBytesOfText(std::string& bytes) const {
  if (fileName_.empty() || filePrint_.Size < 0 || Modified()) return false;
  QFile file(ToQString(ToNativePath(fileName_)));
  // The size is compared first, so a file of another length is not read at all.
  if (!file.open(QIODevice::ReadOnly) || file.size() != filePrint_.Size) return false;
  const QByteArray read = file.readAll();
  if (file.error() != QFileDevice::NoError) return false;
  std::string held(read.constData(), static_cast<std::size_t>(read.size()));
  if (!(PrintOf(held) == filePrint_)) return false;
  bytes = std::move(held);
  return true;
}

// --- folder watch ---------------------------------------------------------------

void TEditDocument::StartWatch() {
  if (closing_) return;
  // A call for this document that arrives while the loop below runs only sets startPending_, and
  // the loop goes round again. After a suspension StartWatch must be called:
  // SetWatchSuspended(false) alone starts nothing.
  if (watchSuspended_ || g_startingWatch) {
    startPending_ = true;
    return;
  }
  g_startingWatch = true;
  do {
    startPending_ = false;
    CreateWatch(PathAppendBackslash(ExtractFilePath(GetDocumentName())));
    if (watch_) watch_->Resume();
  } while (startPending_ && !watchSuspended_ && !closing_);
  g_startingWatch = false;
}

void TEditDocument::CreateWatch(const std::string& folder) {
  if (g_creatingWatch) return;
  g_creatingWatch = true;
  StopWatch();
  if (!closing_ && !watchSuspended_ && !folder.empty() && FolderExists(folder)) {
    watch_ = std::make_unique<TQXDirectoryWatch>();
    watch_->SetFolder(folder);
    watch_->SetWatchSubtree(false);
    watch_->SetNotifyFilter(ChangeKind(ckFileName) | ChangeKind(ckAttributes) | ChangeKind(ckSize) |
                            ChangeKind(ckLastWrite));
    watch_->OnChange = [this](TQXDirectoryWatch* sender) { WatchChanged(sender); };
    watch_->OnTerminate = [this](TQXDirectoryWatch* sender) { WatchTerminated(sender); };
  }
  g_creatingWatch = false;
}

void TEditDocument::StopWatch() {
  if (!watch_) return;
  // The handlers come off before Stop so that it cannot call back into the document.
  watchStopping_ = true;
  watch_->OnChange = nullptr;
  watch_->OnTerminate = nullptr;
  watch_->Stop();
  Retire(std::move(watch_));
  watchStopping_ = false;
}

bool TEditDocument::IsWatching() const {
  return watch_ && watch_->IsWatching();
}

void TEditDocument::WatchChanged(TQXDirectoryWatch* sender) {
  if (sender != watch_.get() || watchSuspended_) return;
  // While the handler runs, further changes are dropped. The count keeps retired watches from
  // being freed if the handler runs an event loop of its own, as a message box does.
  ++callbacks_;
  watchSuspended_ = true;
  try {
    if (OnFolderChanged) OnFolderChanged();
  } catch (const std::exception& e) {
    qWarning("outside change: %s", e.what());
  }
  watchSuspended_ = false;
  --callbacks_;
  ClearRetiredLater();
}

void TEditDocument::WatchTerminated(TQXDirectoryWatch* sender) {
  if (sender != watch_.get()) return;
  ++callbacks_;
  // The watch that ended is the one calling, so it is moved to retired_ and not destroyed here.
  // StartWatch then makes a new one.
  Retire(std::move(watch_));
  if (!watchStopping_ && !closing_) StartWatch();
  --callbacks_;
  ClearRetiredLater();
}

void TEditDocument::Retire(std::unique_ptr<TQXDirectoryWatch> watch) {
  retired_.push_back(std::move(watch));
  ClearRetiredLater();
}

void TEditDocument::ClearRetiredLater() {
  if (retired_.empty()) return;
  // A stopped watch waits for its thread when it is freed; that thread may be
  // the one whose call is running now, so it is freed from the event loop.
  QTimer::singleShot(0, this, [this] {
    // If a call is still running the watches stay, and the end of that call schedules this again.
    if (callbacks_ == 0) retired_.clear();
  });
}

}  // namespace qx
