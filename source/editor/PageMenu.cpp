/*
 * Fills the menu from a stored copy of the level's page list and decodes the result against that
 * copy, so an id keeps its meaning if the level changes while the menu is open.
 */
#include "editor/PageMenu.h"

namespace zorvel::editor
{
std::optional<Page> PageNavigationMenu::pageFor (int result) const
{
    // With the base level's two pages, 2 gives OUTPUT and 3 gives nothing.
    if (result <= 0 || result > (int) pages.size())
        return std::nullopt;
    return pages[(size_t) result - 1];
}

PageNavigationMenu buildPageNavigationMenu (Level level, int currentPage)
{
    PageNavigationMenu m;
    m.pages = pagesOfLevel (level);
    m.compact = level == Level::base;

    // Ids start at 1 because a popup menu reports 0 when it is dismissed.
    for (size_t i = 0; i < m.pages.size(); ++i)
        m.menu.addItem ((int) i + 1, pageTitle (m.pages[i]), true, m.pages[i] == currentPage);
    return m;
}
} // namespace zorvel::editor
