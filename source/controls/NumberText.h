#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** Numbers as the controls show and read them: "." as the decimal point, "-" for
    negatives, no grouping, whatever the process locale says (a host may set it
    from the user's, with a comma as the decimal mark). */
namespace zorvel::controls
{
/** Fixed point with exactly `decimals` decimals, correctly rounded ("2.43", "-7.5", "0.0"). */
juce::String formatFixed (double value, int decimals);

/** At most six significant digits, trailing zeros and a trailing point removed,
    exponent form for very large or very small values ("250", "256.7", "1e+07"). */
juce::String formatGeneral (double value);

/** The value rounded to the nearest whole number (halves to the even neighbour). */
juce::String formatWhole (double value);

/** The decimal number at the start of the text (optional sign, digits, optional
    point and digits, optional exponent), with the number of characters it took.
    Nothing when the text does not start with such a number, or when the number is
    out of range. "nan", "inf" and hexadecimal forms are not numbers here; a "0x"
    prefix reads as the number 0 followed by other text. */
struct LeadingNumber
{
    double value = 0.0;
    int length = 0;
};

std::optional<LeadingNumber> readLeadingNumber (const juce::String& text);
} // namespace zorvel::controls
