// zorvel-lv2-scale-points BUNDLE_DIR
//
// Run after JUCE's LV2 helper has written the bundle's Turtle files (a post-build step of
// the LV2 target): gives every choice and switch parameter's scale points their values in
// the parameter's own units, from the parameter table. Exit 1 with a one-line reason when
// dsp.ttl does not describe the table's parameters the way the helper writes them.

#include "Lv2ScalePoints.h"

#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: zorvel-lv2-scale-points BUNDLE_DIR" << std::endl;
        return 2;
    }

    int parameters = 0;
    if (const auto error = zorvel::lv2::rewriteBundleScalePoints (argv[1], parameters); ! error.empty())
    {
        std::cerr << "zorvel-lv2-scale-points: " << error << std::endl;
        return 1;
    }

    std::cout << "zorvel-lv2-scale-points: scale points of " << parameters << " parameters written" << std::endl;
    return 0;
}
