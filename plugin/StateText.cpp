#include "StateText.h"

#include <cstring>

namespace velmora
{
namespace
{
constexpr unsigned long lastCodePoint = 0x10ffff;

// RFC 3629: no overlong forms, no surrogates, nothing past U+10FFFF, and no
// character cut off at the end. A zero byte would end the framework's string
// early and leave it parsing a cut document.
bool isUtf8WithoutZero (const unsigned char* bytes, std::size_t length) noexcept
{
    std::size_t i = 0;

    while (i < length)
    {
        const unsigned lead = bytes[i];

        if (lead == 0)
            return false;

        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        std::size_t following = 0;
        unsigned low = 0x80, high = 0xbf;  // the range of the first following byte

        if (lead >= 0xc2 && lead <= 0xdf)      following = 1;
        else if (lead == 0xe0)                 { following = 2; low = 0xa0; }
        else if (lead >= 0xe1 && lead <= 0xec) following = 2;
        else if (lead == 0xed)                 { following = 2; high = 0x9f; }
        else if (lead >= 0xee && lead <= 0xef) following = 2;
        else if (lead == 0xf0)                 { following = 3; low = 0x90; }
        else if (lead >= 0xf1 && lead <= 0xf3) following = 3;
        else if (lead == 0xf4)                 { following = 3; high = 0x8f; }
        else                                   return false;

        if (length - i <= following || bytes[i + 1] < low || bytes[i + 1] > high)
            return false;

        for (std::size_t k = 2; k <= following; ++k)
            if ((bytes[i + k] & 0xc0) != 0x80)
                return false;

        i += following + 1;
    }

    return true;
}

enum class Markup
{
    none,
    skipped,
    unterminated
};

// A cursor over the text. Where JUCE's parser would take a construct in more
// than one way (an entity it cannot read, an attribute without quotes, a
// name after white space), the cursor refuses the text instead, so that what
// it accepts JUCE reads with the same nesting.
class Cursor
{
public:
    Cursor (const char* text, std::size_t length) noexcept : at (text), end (text + length) {}

    bool atEnd() const noexcept { return at == end; }
    char peek() const noexcept { return at != end ? *at : '\0'; }

    bool startsWith (const char* prefix) const noexcept
    {
        const auto n = std::strlen (prefix);
        return (std::size_t) (end - at) >= n && std::memcmp (at, prefix, n) == 0;
    }

    void skip (std::size_t n) noexcept { at += n; }

    bool take (char c) noexcept
    {
        if (peek() != c)
            return false;

        ++at;
        return true;
    }

    // Steps over `opener`, then past the first `terminator` after it, as JUCE
    // skips comments, processing instructions and CDATA sections.
    bool skipSection (const char* opener, const char* terminator) noexcept
    {
        skip (std::strlen (opener));
        const auto n = std::strlen (terminator);

        for (; (std::size_t) (end - at) >= n; ++at)
        {
            if (std::memcmp (at, terminator, n) == 0)
            {
                at += n;
                return true;
            }
        }

        return false;
    }

    // At a comment, a processing instruction or (in an element's content) a
    // CDATA section: past its end.
    Markup skipMarkup (bool inContent) noexcept
    {
        static constexpr const char* sections[][2] { { "<!--", "-->" }, { "<?", "?>" }, { "<![CDATA[", "]]>" } };

        for (std::size_t i = 0; i < (inContent ? 3u : 2u); ++i)
            if (startsWith (sections[i][0]))
                return skipSection (sections[i][0], sections[i][1]) ? Markup::skipped : Markup::unterminated;

        return Markup::none;
    }

    void skipSpace() noexcept
    {
        while (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r')
            ++at;
    }

    // One or more of the ASCII characters JUCE's names are made of.
    bool name() noexcept
    {
        const auto* start = at;

        while (isNameChar (peek()))
            ++at;

        return at != start;
    }

    // At '&': one of the five named references or a numeric one.
    bool reference() noexcept
    {
        static constexpr const char* named[] { "&amp;", "&quot;", "&apos;", "&lt;", "&gt;" };

        for (const auto* entity : named)
        {
            if (startsWith (entity))
            {
                skip (std::strlen (entity));
                return true;
            }
        }

        if (! startsWith ("&#"))
            return false;

        at += 2;
        const bool hex = take ('x');
        unsigned long code = 0;
        int digits = 0;

        for (;; ++at, ++digits)
        {
            const int digit = digitValue (peek(), hex);

            if (digit < 0)
                break;

            code = code * (hex ? 16u : 10u) + (unsigned long) digit;

            if (code > lastCodePoint)
                return false;
        }

        return digits > 0 && take (';');
    }

    // At a quote: an attribute's value up to the same quote.
    bool quoted() noexcept
    {
        const char quote = peek();

        if (quote != '"' && quote != '\'')
            return false;

        ++at;

        while (! atEnd() && *at != quote)
        {
            if (*at != '&')
                ++at;
            else if (! reference())
                return false;
        }

        return take (quote);
    }

private:
    static bool isNameChar (char c) noexcept
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
               || c == '_' || c == '-' || c == ':' || c == '.';
    }

    static int digitValue (char c, bool hex) noexcept
    {
        if (c >= '0' && c <= '9')
            return c - '0';

        if (hex && c >= 'a' && c <= 'f')
            return c - 'a' + 10;

        if (hex && c >= 'A' && c <= 'F')
            return c - 'A' + 10;

        return -1;
    }

    const char* at;
    const char* end;
};

// The root element and everything in it, counting how deep elements nest.
// JUCE reads nothing after the root's end.
bool isElementTreeWithin (Cursor& text, int maxDepth) noexcept
{
    int depth = 0;

    for (;;)
    {
        // At an element's name, just after its '<'.
        if (++depth > maxDepth || ! text.name())
            return false;

        for (;;)
        {
            text.skipSpace();

            if (text.startsWith ("/>"))
            {
                text.skip (2);
                --depth;
                break;
            }

            if (text.take ('>'))
                break;

            if (! text.name())
                return false;

            text.skipSpace();

            if (! text.take ('='))
                return false;

            text.skipSpace();

            if (! text.quoted())
                return false;
        }

        // The content, up to the next element's name or the root's end.
        for (;;)
        {
            if (depth == 0)
                return true;

            if (text.atEnd())
                return false;

            const auto markup = text.skipMarkup (true);

            if (markup == Markup::unterminated)
                return false;

            if (markup == Markup::skipped)
                continue;

            if (text.startsWith ("</"))
            {
                if (! text.skipSection ("</", ">"))
                    return false;

                --depth;
            }
            else if (text.take ('<'))
            {
                break;
            }
            else if (text.peek() == '&')
            {
                if (! text.reference())
                    return false;
            }
            else
            {
                text.skip (1);  // a byte of text
            }
        }
    }
}
}

bool isReadableStateText (const char* text, std::size_t length, int maxDepth) noexcept
{
    if (text == nullptr || ! isUtf8WithoutZero (reinterpret_cast<const unsigned char*> (text), length))
        return false;

    Cursor cursor (text, length);

    // Before the root: white space, comments and the XML declaration.
    for (auto markup = Markup::skipped; markup == Markup::skipped;)
    {
        cursor.skipSpace();
        markup = cursor.skipMarkup (false);

        if (markup == Markup::unterminated)
            return false;
    }

    return cursor.take ('<') && isElementTreeWithin (cursor, maxDepth);
}
}
