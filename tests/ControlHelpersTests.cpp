/*
 * Checks two small helpers against known answers. A table of modifier flags is turned into mouse
 * events on a 50 x 50 component, whose modifiers go to isPopupMenuClick. randomIntBelow runs
 * beside a plain juce::Random of the same seed, so both its results and its use of the random
 * stream are compared.
 */
#include "WidgetTestSupport.h"
#include "controls/PointerInput.h"
#include "controls/RandomDraw.h"

#include <gtest/gtest.h>

using zorvel::test::mouseEventOn;

TEST (PopupClick, RightButtonOrControlLeftOpensAMenu)
{
    juce::Component target;
    target.setSize (50, 50);
    struct Case { int flags; bool popup; };
    const Case cases[] = {
        { juce::ModifierKeys::rightButtonModifier, true },
        { juce::ModifierKeys::rightButtonModifier | juce::ModifierKeys::ctrlModifier, true },
        { juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier, true },
        { juce::ModifierKeys::leftButtonModifier, false },
        { juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier, false },
        { juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier, false },
        { juce::ModifierKeys::middleButtonModifier, false },
        { juce::ModifierKeys::ctrlModifier, false }, // a key without a button is no click
        { 0, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (zorvel::controls::isPopupMenuClick (mouseEventOn (target, { 10, 10 }, juce::ModifierKeys (c.flags), { 10, 10 }).mods), c.popup)
            << c.flags;
}

TEST (RandomDraw, BoundsBelowOneGiveZeroAndKeepTheStreamInStep)
{
    // The two generators agree later only if each randomIntBelow call advances its stream exactly
    // as the matching nextInt does.
    juce::Random random (42), reference (42);
    for (const int bound : { 0, -1, -1000, 1, std::numeric_limits<int>::min() })
    {
        EXPECT_EQ (randomIntBelow (random, bound), 0) << bound;
        // nextInt (1) can only return 0 but still takes one draw, so a helper that returned early
        // without drawing would fail in the second loop.
        reference.nextInt (1);
    }
    // Valid bounds draw exactly what the class library draws.
    for (const int bound : { 2, 5, 38, 7500, std::numeric_limits<int>::max() })
        for (int k = 0; k < 50; ++k)
        {
            const int value = randomIntBelow (random, bound);
            EXPECT_EQ (value, reference.nextInt (bound));
            EXPECT_GE (value, 0);
            EXPECT_LT (value, bound);
        }
}
