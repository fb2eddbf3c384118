#include "controls/InterfaceFont.h"

#include "ZorvelFontData.h"

namespace zorvel::controls
{
namespace
{
/** The two decoded faces, made on first use and released with the class library's
    other shut-down objects. */
class InterfaceTypefaces : private juce::DeletedAtShutdown
{
public:
    InterfaceTypefaces()
        : regular (juce::Typeface::createSystemTypefaceFor (ZorvelFontData::DejaVuSans_ttf, (size_t) ZorvelFontData::DejaVuSans_ttfSize)),
          bold (juce::Typeface::createSystemTypefaceFor (ZorvelFontData::DejaVuSansBold_ttf, (size_t) ZorvelFontData::DejaVuSansBold_ttfSize))
    {
    }

    ~InterfaceTypefaces() override { clearSingletonInstance(); }

    const juce::Typeface::Ptr regular, bold;

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (InterfaceTypefaces)
};

JUCE_IMPLEMENT_SINGLETON (InterfaceTypefaces)
} // namespace

juce::Typeface::Ptr interfaceTypeface (bool bold)
{
    auto* faces = InterfaceTypefaces::getInstance();
    return bold ? faces->bold : faces->regular;
}

juce::Font interfaceFont (float height, int styleFlags)
{
    const bool bold = (styleFlags & juce::Font::bold) != 0;
    if (auto typeface = interfaceTypeface (bold))
        return juce::Font (typeface).withHeight (height);

    return juce::Font (height, bold ? juce::Font::bold : juce::Font::plain);
}

juce::Typeface::Ptr InterfaceLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    // The default names stand for whatever the class library would pick on this
    // machine; our own family name may come back from a font whose style was changed.
    const auto name = font.getTypefaceName();
    const auto regular = interfaceTypeface (false);

    if (regular != nullptr
        && (name == juce::Font::getDefaultSansSerifFontName() || name == juce::Font::getDefaultSerifFontName()
            || name == regular->getName()))
        if (auto typeface = interfaceTypeface (font.isBold()))
            return typeface;

    return LookAndFeel_V4::getTypefaceForFont (font);
}
} // namespace zorvel::controls
