// The looks the options choose for the menus and the tree's column header.
// The desktop draws menus and headers its own way; these style sheets give
// each option a look of its own: the "XP Style" menus against the
// desktop's standard ones, menu shadows, and four header styles with or
// without highlighting the section under the mouse.

#include "mainwindow/MainForm.h"

#include "library/ui/ColorConvert.h"
#include "mainwindow/TaskTreeView.h"

#include <QHeaderView>
#include <QMenu>

using namespace Qt::StringLiterals;

namespace {

// Light menus with a blue frame round the item under the mouse.
const QString XpMenuSheet =
    u"QMenu { background: #fcfcf9; border: 1px solid #8a867a; padding: 1px; }"
    "QMenu::item { color: #000000; padding: 3px 22px 3px 28px; border: 1px solid transparent; }"
    "QMenu::item:selected { background: #c1d2ee; border-color: #316ac5; }"
    "QMenu::item:disabled { color: #a7a6aa; }"
    "QMenu::separator { height: 1px; background: #c5c2b8; margin: 3px 2px 3px 28px; }"
    // A checked command with a picture shows it framed.
    "QMenu::icon:checked { background: #e1e6f5; border: 1px solid #316ac5; }"_s;

struct THeaderLook {
    QString Section;
    QString Hot;
};

// By HeaderStyle: 0 thick buttons, 1 flat buttons, 2 plates, 3 XP style.
THeaderLook HeaderLook(int style)
{
    switch (style) {
    case 0:
        return {u"background: #d4d0c8; border-top: 2px solid #ffffff; border-left: 2px solid #ffffff;"
                " border-right: 2px solid #808080; border-bottom: 2px solid #808080; padding: 0 3px;"_s,
                u"background: #e6e3dd;"_s};
    case 1:
        return {u"background: #d4d0c8; border: none; border-right: 1px solid #a0a0a0;"
                " border-bottom: 1px solid #a0a0a0; padding: 0 4px;"_s,
                u"background: #e6e3dd;"_s};
    case 2:
        return {u"background: #d4d0c8; border: 1px solid #808080; border-radius: 3px; margin: 1px;"
                " padding: 0 3px;"_s,
                u"background: #e6e3dd; border-color: #404040;"_s};
    default:
        return {u"background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #ffffff, stop: 1 #ebeadb);"
                " border: none; border-right: 1px solid #c7c5b2; border-bottom: 3px solid #e2dece;"
                " padding: 0 4px;"_s,
                u"background: #fafaf6; border-bottom: 3px solid #f9b119;"_s};
    }
}

} // namespace

void TTodoMainForm::ApplyMenuStyle()
{
    const TTdAppOptions& options = Options();
    for (QMenu* const menu : findChildren<QMenu*>()) {
        menu->setStyleSheet(options.MenuXPStyle ? XpMenuSheet : QString());
        menu->setWindowFlag(Qt::NoDropShadowWindowHint, !options.MenuShadows);
    }
}

void TTodoMainForm::ApplyHeaderStyle()
{
    const TTdAppOptions& options = Options();
    const THeaderLook look = HeaderLook(options.HeaderStyle);
    // The sheet draws the sections, so it carries the header font's colour too.
    const QString color = u" color: "_s + BgrToQColor(options.ColHeaderFont.Color).name() + u";"_s;
    QString sheet = u"QHeaderView::section { "_s + look.Section + color + u" }"_s;
    if (options.HeaderHotTrack)
        sheet += u" QHeaderView::section:hover { "_s + look.Hot + u" }"_s;
    QHeaderView* const header = VTree->header();
    header->setStyleSheet(sheet);
    header->setAttribute(Qt::WA_Hover, options.HeaderHotTrack);
}
