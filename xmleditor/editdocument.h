#pragma once
// The document behind an editor window: its text, the file it came from, the
// encoding it is written in, its modified state and undo history, the file's
// directory entry as last seen and the watch on the file's folder. The window
// (TChildEditForm) decides when to load, save, ask and reload; the document
// holds the state and does the reading, writing and watching.
//
// Line breaks: the text store keeps lines, not their breaks, so the document
// remembers the first break of a loaded file and writes every line with it;
// text that has none (a new document) is written with CR LF.
//
// File names are in the studio's notation.

#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xmleditor/editorutils.h"
#include "xmleditor/encodings.h"

namespace qx {

class TQXDirectoryWatch;
class TTextStore;

// The encoding of a file's bytes and its text. With XmlType an ANSI-looking
// file whose XML declaration names "utf-8" is read as UTF-8 after all.
TEncodingCode DecodeDocumentBytes(std::string_view bytes, bool xmlType, std::u16string& text);
// The bytes of a text in an encoding, with the encoding's byte-order mark.
std::string EncodeDocumentText(std::u16string_view text, TEncodingCode code);
// The encoding the XML declaration of a text names, as far as the text parses;
// empty when it names none or one that is no known charset.
std::string DeclaredEncodingOf(std::u16string_view text);

class TEditDocument : public QObject {
  Q_OBJECT

public:
  explicit TEditDocument(QObject* parent = nullptr);
  // Stops the watch.
  ~TEditDocument() override;

  // The text as the view edits it.
  TTextStore* TextStore() const { return text_; }
  // The text with the document's line breaks.
  std::u16string Text() const;
  // Replaces the text (NUL characters become blanks); its first line break
  // becomes the document's. The undo history starts afresh.
  void SetText(std::u16string text);
  bool IsEmpty() const;
  bool Modified() const;
  void SetModified(bool v);
  void ClearUndo();

  // Empty for a new document.
  const std::string& FileName() const { return fileName_; }
  void SetFileName(const std::string& v) { fileName_ = v; }
  TEncodingCode Encoding() const { return encoding_; }
  void SetEncoding(TEncodingCode v) { encoding_ = v; }
  int PageNumber() const { return pageNumber_; }
  void SetPageNumber(int v) { pageNumber_ = v; }
  const std::string& DefaultExt() const { return defaultExt_; }
  void SetDefaultExt(const std::string& v) { defaultExt_ = v; }

  // FileName, or "New page " with PageNumber + 1 and "." DefaultExt.
  std::string GetDocumentName() const;
  // The name's extension without its dot and blanks.
  std::string GetDocumentExt() const;

  const TFileStamp& FileStamp() const { return fileStamp_; }
  void SetFileStamp(const TFileStamp& v) { fileStamp_ = v; }
  void ClearFileStamp() { fileStamp_ = TFileStamp(); }
  // The entry of the document's file now; cleared when it is missing.
  void RefreshFileStamp();
  // The stamp has the read-only attribute, or the file cannot be written.
  bool IsReadOnly() const;

  // What a file held: its size and a hash of its bytes (size -1: unknown).
  struct TFilePrint {
    std::int64_t Size = -1;
    std::size_t Hash = 0;
    bool operator==(const TFilePrint&) const = default;
  };
  static TFilePrint PrintOf(std::string_view bytes);

  // Reads a file into Text and Code, and what it held into Print when given;
  // false when it cannot be opened or read.
  static bool ReadFile(const std::string& fileName, std::u16string& text, TEncodingCode& code,
                       TFilePrint* print = nullptr);
  // Writes the text to a file in an encoding, replacing the file whole and at
  // once. Raises EFileCreateError naming the file; the old file is then intact.
  // The file's print becomes that of the bytes written.
  void WriteFile(const std::string& fileName, TEncodingCode code);
  // The print of the file the text was last read from or written to.
  void SetFilePrint(const TFilePrint& v) { filePrint_ = v; }
  // The bytes of the document's file, when the text is unchanged since it was
  // read from them or written as them and the file still holds them; false
  // otherwise (the text then differs from the file, or may).
  bool FileBytesOfText(std::string& bytes) const;

  // The folder watch. Nothing starts while suspended or once the document
  // closes; a start asked for meanwhile happens when the suspension ends
  // through StartWatch. OnFolderChanged runs on the GUI thread for a change in
  // the folder of GetDocumentName, except while suspended.
  bool WatchSuspended() const { return watchSuspended_; }
  void SetWatchSuspended(bool v) { watchSuspended_ = v; }
  void SetClosing(bool v) { closing_ = v; }
  void StartWatch();
  void StopWatch();
  bool IsWatching() const;
  std::function<void()> OnFolderChanged;

private:
  void CreateWatch(const std::string& folder);
  void WatchChanged(TQXDirectoryWatch* sender);
  void WatchTerminated(TQXDirectoryWatch* sender);
  void Retire(std::unique_ptr<TQXDirectoryWatch> watch);
  void ClearRetiredLater();

  TTextStore* text_;
  std::u16string lineBreak_ = u"\r\n";
  std::string fileName_;
  TEncodingCode encoding_ = ecAnsi;
  int pageNumber_ = 0;
  std::string defaultExt_ = "xml";
  TFileStamp fileStamp_;
  TFilePrint filePrint_;

  std::unique_ptr<TQXDirectoryWatch> watch_;
  // Stopped watches, freed once no call of theirs runs.
  std::vector<std::unique_ptr<TQXDirectoryWatch>> retired_;
  int callbacks_ = 0;  // watch calls running now
  bool watchSuspended_ = false;
  bool watchStopping_ = false;
  bool startPending_ = false;
  bool closing_ = false;
};

}  // namespace qx
