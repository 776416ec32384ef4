#pragma once
// The private messages between the editor's frame window and its document
// windows. They keep the numbers the two sides have always used; the frame
// and the documents talk through nothing else. Encodings travel as choice
// indexes of the save dialog's list, never as codes.

#include <cstdint>
#include <string>

namespace qx {

class TChildEditForm;

enum TDocMessageId : int {
  WM_DOC_CREATED = 0x52C,             // doc -> frame, Text: display name
  WM_DOC_DESTROYED = 0x52D,           // doc -> frame, Text: display name
  WM_DOC_RESERVED = 0x52E,            // never sent
  WM_DOC_NEXT = 0x52F,                // doc -> frame, posted
  WM_DOC_PREVIOUS = 0x530,            // doc -> frame, posted
  WM_DOC_QUERY_SAVE_AS = 0x531,       // doc -> frame, SaveAs; answers 1 when a name was chosen
  WM_DOC_SAVE_TO = 0x532,             // frame -> doc, Value: choice index, Text: file; 1 on success
  WM_DOC_SET_NUMBER = 0x533,          // frame -> doc, Value: page number
  WM_DOC_QUERY_NUMBER = 0x534,        // doc -> frame; answers the page number
  WM_DOC_LOAD = 0x535,                // frame -> doc, Text: file; above 0 on success
  WM_DOC_ACTIVATED = 0x536,           // doc -> frame, on activation and deactivation
  WM_DOC_STATE_CHANGED = 0x537,       // doc -> frame
  WM_DOC_SET_FILE_NAME = 0x538,       // frame -> doc, Text: file
  WM_DOC_SET_ENCODING = 0x539,        // frame -> doc, Value: choice index
  WM_DOC_NAME_CHANGED = 0x53A,        // doc -> frame, Text: display name
  WM_DOC_CONTEXT_MENU = 0x53B,        // doc -> frame
  WM_DOC_SET_EXTENSION = 0x53C,       // frame -> doc, Text: extension
  WM_DOC_INSERT_DECLARATION = 0x53D,  // frame -> doc, Text: encoding name
  WM_DOC_SET_MODIFIED = 0x53E,        // frame -> doc, Value: 0 or 1
  WM_DOC_REFRESH = 0x53F,             // frame -> doc, and doc to itself
};

// The record of WM_DOC_QUERY_SAVE_AS: the document's file name and the choice
// index of its encoding.
struct TSaveAsQuery {
  std::string FileName;
  int EncodingIndex = -1;
};

struct TDocMessage {
  TDocMessage(TDocMessageId msg, TChildEditForm* doc = nullptr) : Msg(msg), Doc(doc) {}

  TDocMessageId Msg;
  TChildEditForm* Doc = nullptr;  // the document the message comes from or is about
  int Value = 0;                  // a number, a choice index or a flag
  std::string Text;               // a file name, display name, extension or encoding name
  TSaveAsQuery* SaveAs = nullptr;
};

// Either side of the protocol.
class TDocMessageTarget {
public:
  virtual ~TDocMessageTarget() = default;
  // Handles the message at once and answers its result.
  virtual std::intptr_t Perform(const TDocMessage& message) = 0;
  // Handles it once the current event has been handled.
  virtual void Post(const TDocMessage& message) = 0;
};

}  // namespace qx
