#pragma once
// The shape the studio gives the lists of rich-text elements: every level k of
// a list it makes has its marker at k indent steps, its text 20 pixels further,
// and the bullet or number font; the bullets cycle through three characters.
// The list commands themselves are members of TProjectHandler (projecthandler.h).

#include <functional>
#include <optional>
#include <string>

#include "foundation/richdoc/richdoc.h"

namespace qx {

class TRV_NewListItemForm;

// The bullet of variant V: remainder 0 "l", 2 or -1 "n", any other the hollow circle.
std::string BulletOfVariant(int v);
// Level K of a bullet list, with the bullet of Variant.
TRichListLevel MakeBulletLevel(int k, int variant, int indentStep);
// Level K of a numbered list of ListType (ltDecimal ...) counting from StartFrom (1 when not positive).
TRichListLevel MakeNumberLevel(int k, int listType, int startFrom, int indentStep);
// Lists of LevelCount levels, not standard: level k has variant FirstVariant + k.
TRichListStyle MakeBulletList(int firstVariant, int levelCount, int indentStep);
TRichListStyle MakeNumberList(int listType, int startFrom, int levelCount, int indentStep);

// The kind of level Level of list ListNo: bullets "l", hollow circle, "n" are 1 to
// 3; decimal, upper Roman, upper letters, lower letters, lower Roman are 1 to 5 and
// numbered; 0 for another bullet and for a missing or negative level, with
// Numbered telling whether some level of the list is numbered. Numbered stays
// empty for a list that does not exist.
void GetListKind(const TRichStyleSheet& sheet, int listNo, int level, int& kind, std::optional<bool>& numbered);

// The marker font of a level: a bullet "Wingdings" 7 in the symbol set with one of
// the three bullets ("l" for another), a number "Verdana" 10. Answers whether it changed.
bool FixMarkerFont(TRichListLevel& level);
// Brings a level into the studio's shape as level K: marker indent rounded to the
// indent step (within Step x Count), left, first indent 0, text 20 further, the
// bullet or number font. Answers whether anything changed.
bool NormalizeListLevel(TRichListLevel& level, int k, int step, int count);

// Shows the "Bullets and Numbering" dialog modally; true after OK. Tests answer in its place.
std::function<bool(TRV_NewListItemForm& form)>& ListDialogRunner();

}  // namespace qx
