#pragma once
// The rich-text item commands of the controller: paragraph properties,
// picture properties and insertion, bookmarks, hyperlinks and horizontal
// lines on the focused rich-text element, each one undo step of its editor.
// The commands themselves are members of TProjectHandler (projecthandler.h);
// the link editor, which lives above the controller, comes through a hook.

#include <functional>
#include <string>

namespace qx {

class TOMNode;
class TProject;
class TRVItemDialog;

// The five fields of a link text, in their stored order.
struct TRichLinkFields {
  std::string Value;
  std::string Site;
  std::string Target;
  std::string CssClass;
  std::string AccessKey;

  bool operator==(const TRichLinkFields&) const = default;
};

// What the link editor ("Edit Href") is given and gives back.
struct TRichLinkRequest {
  TProject* Project = nullptr;
  TOMNode* Element = nullptr;  // the rich-text element
  TRichLinkFields Fields;
  bool ClassEnabled = true;
  bool ClearVisible = false;  // the Clear button shows and may be pressed
};
// 1 OK with the fields as the user left them, 3 Clear; anything else changes nothing.
using TRichLinkEditor = std::function<int(TRichLinkRequest& request)>;
// The one the studio installed; empty: the command does nothing.
TRichLinkEditor& RichLinkEditor();

// Runs the item dialogs modally and answers their modal result (1 OK, 2 Cancel,
// 3 a third button); tests answer in their place.
std::function<int(TRVItemDialog& form)>& RichItemDialogRunner();

// The fields of a link text: stripped of blanks, cut at every ">", each piece
// stripped again and without its leading "<"; missing ones empty.
TRichLinkFields SplitLinkTag(const std::string& text);
// "<value><site><target><class><access key>", each field stripped of blanks at both ends.
std::string JoinLinkTag(const TRichLinkFields& fields);

}  // namespace qx
