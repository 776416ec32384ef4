#pragma once
// The pictures of the two programs' commands. Each command names an icon by
// its standard freedesktop icon name; the desktop's own icon theme
// draws it, and where that theme has no such icon (or no theme is set, as
// under a virtual display) Debian's breeze theme does. The few names that
// start with "qx-" are pictures of our own, compiled into the program.
//
// The numbered images are the ones a command switches at run time (the full
// screen command, the template command, the local server's port item).

#include <QIcon>
#include <string_view>

class QAction;

namespace qx {

// Breeze as the fallback theme, the icon folders of the XDG data folders on
// the search path, and breeze as the theme itself when the platform names
// none; a theme the desktop names stays. The first lookup below runs it too.
void InstallIconTheme();

// The icon of that name: ours for a "qx-" name, else the theme's. Null when
// neither theme has it.
QIcon ThemeIcon(std::string_view iconName);

// The icon names of the commands, by command name; empty for a command the
// table does not know. The studio's table also holds the library explorer's
// commands; a palette or insert command takes its element kind's icon.
std::string_view StudioActionIconName(std::string_view actionName);
std::string_view EditorActionIconName(std::string_view actionName);
QIcon StudioActionIcon(std::string_view actionName);
QIcon EditorActionIcon(std::string_view actionName);

// The icon name of a sub-menu of the studio's menus and toolbars, by its
// caption ("Insert", "&Reopen"); empty for one the table does not know.
std::string_view SubMenuIconName(std::string_view caption);

// A numbered image; empty or null for a number the table does not know.
std::string_view ImageIconName(int imageNumber);
QIcon ImageIcon(int imageNumber);
// Gives the command the numbered image (as its icon and its "qxImageIndex").
void SetActionImage(QAction* action, int imageNumber);

// The icon of an element kind (the model's kind code): the one the palette,
// the insert menus and the project explorer show.
std::string_view ElementKindIconName(int kind);
QIcon ElementKindIcon(int kind);

// The library explorer's fixed images: 0 folder, 1 open folder, 2 component
// folder, 3 element definition.
std::string_view LibraryImageIconName(int index);
QIcon LibraryImageIcon(int index);

// The icon drawn into a square picture of Size pixels (transparent around it).
QImage IconPicture(const QIcon& icon, int size);

}  // namespace qx
