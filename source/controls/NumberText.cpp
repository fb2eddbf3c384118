#include "controls/NumberText.h"

#include <charconv>
#include <cmath>

namespace zorvel::controls
{
namespace
{
juce::String toChars (double value, std::chars_format format, int precision)
{
    if (! std::isfinite (value))
        value = 0.0;

    char buffer[400];
    const auto result = std::to_chars (buffer, buffer + sizeof (buffer), value, format, precision);
    if (result.ec != std::errc())
        return "0";

    return juce::String (buffer, (size_t) (result.ptr - buffer));
}

bool isDigit (juce::juce_wchar c) noexcept { return c >= '0' && c <= '9'; }
} // namespace

juce::String formatFixed (double value, int decimals)
{
    return toChars (value, std::chars_format::fixed, juce::jlimit (0, 17, decimals));
}

juce::String formatGeneral (double value)
{
    return toChars (value, std::chars_format::general, 6);
}

juce::String formatWhole (double value)
{
    return juce::String (juce::roundToInt (std::isfinite (value) ? value : 0.0));
}

std::optional<LeadingNumber> readLeadingNumber (const juce::String& text)
{
    // Only plain ASCII decimal forms are scanned; the span found is handed to the
    // locale-free converter, which therefore never sees "nan", "inf" or hex.
    const auto utf8 = text.toStdString();
    const int size = (int) utf8.size();
    int i = 0;

    if (i < size && (utf8[(size_t) i] == '+' || utf8[(size_t) i] == '-'))
        ++i;

    const int mantissaStart = i;
    int digits = 0;

    while (i < size && isDigit (utf8[(size_t) i]))
        ++i, ++digits;

    if (i < size && utf8[(size_t) i] == '.')
    {
        ++i;
        while (i < size && isDigit (utf8[(size_t) i]))
            ++i, ++digits;
    }

    if (digits == 0)
        return std::nullopt;

    // An exponent counts only with at least one digit ("1e" is 1 followed by "e").
    if (i < size && (utf8[(size_t) i] == 'e' || utf8[(size_t) i] == 'E'))
    {
        int j = i + 1;
        if (j < size && (utf8[(size_t) j] == '+' || utf8[(size_t) j] == '-'))
            ++j;

        if (j < size && isDigit (utf8[(size_t) j]))
        {
            while (j < size && isDigit (utf8[(size_t) j]))
                ++j;
            i = j;
        }
    }

    // from_chars takes no leading "+"; the sign is put back by hand.
    const bool negative = utf8[0] == '-';
    double magnitude = 0.0;
    const char* first = utf8.data() + mantissaStart;
    const char* last = utf8.data() + i;
    const auto result = std::from_chars (first, last, magnitude, std::chars_format::general);

    if (result.ec != std::errc() || result.ptr != last || ! std::isfinite (magnitude))
        return std::nullopt;

    return LeadingNumber { negative ? -magnitude : magnitude, i };
}
} // namespace zorvel::controls
