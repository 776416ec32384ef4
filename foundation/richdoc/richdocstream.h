#pragma once
// The stream form of rich text, the older "streamvalue" of rich-text elements.
// The studio's stream text is its XML form written on one line (richdocxml.h);
// as a property value every character from 0 to 32 is escaped as "#0x$HH;".
// Stream texts of the original platform's own binary format cannot be read:
// reading one logs a warning and fails.

#include <string>
#include <string_view>

#include "foundation/richdoc/richdoc.h"

namespace qx {

// The stream text of Data, not escaped.
std::string WriteRichStreamText(const TRichData& data);
// Loads a stream text whose escapes are already decoded, as ReadRichXml does. A
// text that is not the XML form (the platform's binary format) logs a warning
// and answers false; Data then stays as it was.
bool ReadRichStreamText(std::string_view text, TRichData& data);

// The property value: the stream text, escaped; and back.
std::string WriteRichStreamValue(const TRichData& data);
bool ReadRichStreamValue(std::string_view value, TRichData& data);

}  // namespace qx
