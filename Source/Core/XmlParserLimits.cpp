/*
 * Mirrors TinyXML's parser in UTF-8 mode closely enough to count element depth and attributes per
 * element without building a tree, so a text can be measured before the recursive parser sees it.
 * CParserWalk moves one pointer through the text. Run switches between the document level, where
 * only nodes may appear, and element content. WalkNode dispatches each '<' by its prefix, and
 * WalkStartTag raises the depth and counts attributes, while end tags and self-closing tags lower
 * it. The walk ends where the parser would stop, or as soon as a count passes its limit; the
 * maxima seen are the result.
 */
#include "Core/XmlParserLimits.h"

#include <tinyxml.h>

#include <cctype>
#include <cstring>

namespace Zephal::Serialization {

namespace {

// The character classes of TinyXML's parser (it classifies through the C library, bytes from 127 up
// count as letters).
bool IsSpace(char c)
{
    // The cast to unsigned char keeps bytes from 128 up out of the negative range that isspace
    // does not accept; newline and carriage return are also tested directly.
    return std::isspace(static_cast<unsigned char>(c)) || c == '\n' || c == '\r';
}

bool IsNameStart(char c)
{
    const auto u = static_cast<unsigned char>(c);
    // Bytes from 127 up count as name starts, so a multi-byte UTF-8 name is accepted the way the
    // parser accepts it.
    return u >= 127 || std::isalpha(u) || c == '_';
}

bool IsNameChar(char c)
{
    const auto u = static_cast<unsigned char>(c);
    // After the first character, '-', '.' and ':' are also allowed, so "a-b.c:d" walks as one
    // name.
    return u >= 127 || std::isalnum(u) || c == '_' || c == '-' || c == '.' || c == ':';
}

bool IsReferenceDigit(char c, bool hexadecimal)
{
    // Hex letters count only in a reference opened by "&#x"; in a decimal reference, an 'a' fails
    // the digit check.
    return (c >= '0' && c <= '9') || (hexadecimal && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
}

bool StartsWith(const char* p, const char* tag)
{
    // Compares only up to the end of tag; a shorter p fails at its NUL, because no tag character
    // is NUL.
    for (; *tag != '\0'; ++p, ++tag)
        if (*p != *tag)
            return false;
    return true;
}

bool StartsWithIgnoringCase(const char* p, const char* tag)
{
    // Tests p's NUL explicitly, so a text that ends in the middle of a tag is never compared past
    // its terminator.
    for (; *tag != '\0'; ++p, ++tag)
        if (*p == '\0' ||
            std::tolower(static_cast<unsigned char>(*p)) != std::tolower(static_cast<unsigned char>(*tag)))
            return false;
    return true;
}

// The walk's state is the current position, the depth of open elements and two flags: m_Stopped
// where the parser would end, and m_Exceeded once a limit is passed.
class CParserWalk
{
public:
    CParserWalk(const char* text, int depthLimit, int attributeLimit)
        : m_P(text), m_DepthLimit(depthLimit), m_AttributeLimit(attributeLimit)
    {
    }

    CXmlNesting Run()
    {
        while (!m_Stopped && !m_Exceeded) {
            // Depth 0 means outside every element, where only nodes and spaces may appear.
            if (m_Depth == 0)
                WalkDocumentLevel();
            else
                WalkContent();
        }
        // When a limit is passed, the matching maximum is one above it, which the caller reads as
        // more than the limit.
        return m_Found;
    }

private:
    void Stop() { m_Stopped = true; }

    // Spaces and the byte-order marks the parser skips with them.
    void SkipSpace()
    {
        while (*m_P != '\0') {
            const auto* u = reinterpret_cast<const unsigned char*>(m_P);
            // u[2] is read only after u[1] has matched, so this test never reads past a NUL.
            if (u[0] == 0xEF && ((u[1] == 0xBB && u[2] == 0xBF) || (u[1] == 0xBF && (u[2] == 0xBE || u[2] == 0xBF)))) {
                m_P += 3;
                continue;
            }
            if (!IsSpace(*m_P))
                return;
            ++m_P;
        }
    }

    // One character of text as the parser takes it: a UTF-8 lead byte takes its whole sequence, an
    // ampersand the entity or character reference it starts.
    void SkipCharacter()
    {
        if (*m_P == '&') {
            SkipReference();
            return;
        }
        // The length comes from the parser's own table for the lead byte; each byte it covers is
        // checked for a NUL before the walk steps over them.
        const int length = TiXmlBase::utf8ByteTable[static_cast<unsigned char>(*m_P)];
        for (int i = 0; i < length; ++i) {
            if (m_P[i] == '\0') {
                Stop();  // the parser steps past the end and finds only NULs
                return;
            }
        }
        // A length below 1 still advances one byte, so the walk keeps moving.
        m_P += length < 1 ? 1 : length;
    }

    // Skips a construct that starts at the current position with start and ends with end; the end
    // is looked for only after the whole start ("<!-->" opens a comment, it does not close one).
    void SkipConstruct(const char* start, const char* end)
    {
        // For "<!-->", skipping "<!--" first leaves ">", so "-->" is searched for only after it.
        m_P += std::strlen(start);
        SkipPast(end);
    }

    // TinyXML finds the end of a character reference at the next ';' anywhere after it and checks only
    // the digits back to the nearest 'x' (or '#'): a reference can so hide any markup without ';'.
    void SkipReference()
    {
        // The test on m_P[2] keeps a "&#" at the very end from being taken as a reference; it then
        // matches no entity and advances one byte.
        if (m_P[1] == '#' && m_P[2] != '\0') {
            const bool hexadecimal = m_P[2] == 'x';
            if (hexadecimal && m_P[3] == '\0') {
                Stop();
                return;
            }
            // The search spans any markup: "&#12<b>3;" ends at the ';' but then fails the digit
            // check at '>'.
            const char* end = std::strchr(m_P + (hexadecimal ? 3 : 2), ';');
            if (end == nullptr) {
                Stop();
                return;
            }
            // Walks back from the ';' to the 'x' or '#'; for "&#x1F;" it checks 'F' and then '1'.
            for (const char* q = end - 1; *q != (hexadecimal ? 'x' : '#'); --q) {
                if (!IsReferenceDigit(*q, hexadecimal)) {
                    Stop();  // the parser fails on the reference
                    return;
                }
            }
            // The reference and everything up to its ';' are skipped as one character.
            m_P = end + 1;
            return;
        }
        // Only these five named entities are taken whole; any other '&' is a single plain byte.
        for (const char* entity : {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"}) {
            if (StartsWith(m_P, entity)) {
                m_P += std::strlen(entity);
                return;
            }
        }
        ++m_P;
    }

    void SkipPast(const char* end)
    {
        // On success m_P ends just past end; a missing end stops the walk at the NUL.
        while (*m_P != '\0' && !StartsWith(m_P, end))
            ++m_P;
        if (*m_P == '\0')
            Stop();
        else
            m_P += std::strlen(end);
    }

    void WalkDocumentLevel()
    {
        // Spaces and byte-order marks between top-level nodes are skipped first.
        SkipSpace();
        if (*m_P != '<') {
            Stop();  // the parser ends the document at the first thing that is not a node
            return;
        }
        WalkNode();
    }

    void WalkContent()
    {
        if (*m_P == '\0') {
            Stop();
            return;
        }
        if (*m_P != '<') {
            // Text runs to the next '<'; SkipCharacter may stop the walk inside it, at a bad
            // reference or a cut-off sequence.
            while (!m_Stopped && *m_P != '\0' && *m_P != '<')
                SkipCharacter();
            return;
        }
        if (StartsWith(m_P, "</")) {
            // Any "</" closes one level without reading the name.
            --m_Depth;
            SkipConstruct("</", ">");
            return;
        }
        WalkNode();
    }

    void WalkNode()
    {
        // The declaration prefix is matched in any case and the others exactly; "<!--" and
        // "<![CDATA[" are tried before the general "<!".
        if (StartsWithIgnoringCase(m_P, "<?xml"))
            WalkDeclaration();
        else if (StartsWith(m_P, "<!--"))
            SkipConstruct("<!--", "-->");
        else if (StartsWith(m_P, "<![CDATA["))
            SkipConstruct("<![CDATA[", "]]>");
        else if (StartsWith(m_P, "<!"))
            SkipConstruct("<", ">");
        else if (IsNameStart(m_P[1]))
            WalkStartTag();
        else
            SkipConstruct("<", ">");
    }

    void WalkStartTag()
    {
        // The maximum is raised before the check, so passing the limit records limit + 1.
        if (++m_Depth > m_Found.depth)
            m_Found.depth = m_Depth;
        if (m_Depth > m_DepthLimit) {
            m_Exceeded = true;
            return;
        }
        ++m_P;
        SkipSpace();
        // A missing name stops the walk, and the loop below then exits at once.
        SkipName();
        int attributes = 0;
        while (!m_Stopped) {
            SkipSpace();
            if (*m_P == '\0') {
                Stop();
            } else if (*m_P == '/') {
                if (m_P[1] != '>') {
                    Stop();
                    return;
                }
                // A self-closing tag opens and closes its level in one step.
                m_P += 2;
                --m_Depth;
                return;
            } else if (*m_P == '>') {
                ++m_P;
                return;
            } else {
                // Attributes are counted per tag; the counter restarts at each start tag.
                if (++attributes > m_Found.attributes)
                    m_Found.attributes = attributes;
                if (attributes > m_AttributeLimit) {
                    m_Exceeded = true;
                    return;
                }
                WalkAttribute();
            }
        }
    }

    void SkipName()
    {
        if (!IsNameStart(*m_P)) {
            Stop();
            return;
        }
        while (IsNameChar(*m_P))
            ++m_P;
    }

    void WalkAttribute()
    {
        SkipSpace();
        SkipName();
        if (m_Stopped)
            return;
        SkipSpace();
        if (*m_P != '=') {
            Stop();
            return;
        }
        ++m_P;
        SkipSpace();
        if (*m_P == '\'' || *m_P == '"') {
            // A quoted value runs to the matching quote, taking references and UTF-8 sequences
            // whole.
            const char quote = *m_P++;
            while (!m_Stopped && *m_P != '\0' && *m_P != quote)
                SkipCharacter();
            if (!m_Stopped && *m_P == quote)
                ++m_P;
            else
                Stop();
            return;
        }
        // An unquoted value runs to a space, '/' or '>'; a quote inside it stops the walk.
        while (*m_P != '\0' && !IsSpace(*m_P) && *m_P != '/' && *m_P != '>') {
            if (*m_P == '\'' || *m_P == '"') {
                Stop();
                return;
            }
            ++m_P;
        }
        if (*m_P == '\0')
            Stop();
    }

    void WalkDeclaration()
    {
        // Steps over the five characters of "<?xml".
        m_P += 5;
        while (!m_Stopped && *m_P != '\0') {
            if (*m_P == '>') {
                ++m_P;
                return;
            }
            SkipSpace();
            // Only these three names are walked as attributes; any other word is skipped to the
            // next space or '>'.
            if (StartsWithIgnoringCase(m_P, "version") || StartsWithIgnoringCase(m_P, "encoding") ||
                StartsWithIgnoringCase(m_P, "standalone")) {
                WalkAttribute();
            } else {
                while (*m_P != '\0' && *m_P != '>' && !IsSpace(*m_P))
                    ++m_P;
            }
        }
        // Reached only when the text ends before the declaration is closed.
        Stop();
    }

    const char* m_P;
    const int m_DepthLimit;
    const int m_AttributeLimit;
    CXmlNesting m_Found;
    int m_Depth = 0;
    bool m_Stopped = false;
    bool m_Exceeded = false;
};

}  // namespace

CXmlNesting MeasureXmlNesting(const char* text, int depthLimit, int attributeLimit)
{
    return CParserWalk(text, depthLimit, attributeLimit).Run();
}

bool IsWithinXmlParserLimits(const char* text)
{
    // The same limits bound the walk, so it stops as soon as either one is passed.
    const CXmlNesting found = MeasureXmlNesting(text, kMaxXmlDepth, kMaxXmlAttributes);
    return found.depth <= kMaxXmlDepth && found.attributes <= kMaxXmlAttributes;
}

bool IsXmlName(const char* text)
{
    // A null or empty text is not a name; an empty one fails the first character test.
    if (text == nullptr || !IsNameStart(*text))
        return false;
    for (++text; *text != '\0'; ++text)
        if (!IsNameChar(*text))
            return false;
    return true;
}

}  // namespace Zephal::Serialization
