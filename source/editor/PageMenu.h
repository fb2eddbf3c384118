#pragma once

#include "editor/Pages.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zorvel::editor
{
/** The page navigation menu as it opens at a level: one item per page the level
    offers, with the ids 1, 2, ... in menu order, the current page ticked. */
struct PageNavigationMenu
{
    juce::PopupMenu menu;
    std::vector<Page> pages;   // the level's pages when the menu opened, in id order
    bool compact = false;      // the base level's smaller look

    /** The page a menu result chooses: none for a dismissed menu (0 or less) or an id past the list. */
    std::optional<Page> pageFor (int result) const;
};

PageNavigationMenu buildPageNavigationMenu (Level level, int currentPage);
} // namespace zorvel::editor
