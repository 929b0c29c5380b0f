/*
 * Walks delimiter-separated tokens of a source string. m_Position holds the index of the delimiter
 * bounding the current token, with -1 and the length acting as virtual delimiters at the two ends.
 * Next looks forward from that delimiter for the next one, Previous looks backward, and both copy
 * the text between the two through TakeTokenBetween. Finish clears the token and marks the walk as
 * ended.
 */
#include "Core/CharStringTokenizer.h"

namespace Zephal::Core {

CCharStringTokenizer::CCharStringTokenizer(const CCharString& source, char delimiter)
    : m_Source(&source), m_Delimiter(delimiter)
{
}

void CCharStringTokenizer::First()
{
    // An empty source yields no token at all, not a single empty one.
    if (m_Source->GetLength() == 0) {
        Finish();
        return;
    }
    m_Direction = 1;
    m_Position = 0;
    m_End = false;
    m_Token.SetString("");
    // A leading delimiter: the first token is the empty text before it.
    if (m_Source->GetString()[0] == m_Delimiter)
        return;
    // -1 acts as a virtual delimiter before the text, so Next reads up to the first real
    // delimiter. For "p,q", that reads "p".
    m_Position = -1;
    Next();
}

void CCharStringTokenizer::Last()
{
    const int length = m_Source->GetLength();
    if (length == 0) {
        Finish();
        return;
    }
    m_Direction = -1;
    m_Position = length;
    m_End = false;
    m_Token.SetString("");
    Previous();
}

void CCharStringTokenizer::Next()
{
    if (m_Direction < 0) {
        m_Direction = 1;
        // Coming from a backward walk, this inner call re-reads the current token from its other
        // side; the outer call then takes the following one.
        Next();
    }
    const int length = m_Source->GetLength();
    if (m_Position >= length) {
        Finish();
        return;
    }
    const int start = m_Position;
    // The search skips the bounding delimiter itself; when no further delimiter exists, the length
    // serves as the closing one.
    int stop = m_Source->FindChar(m_Delimiter, start + 1);
    if (stop < 0)
        stop = length;
    m_Position = stop;
    TakeTokenBetween(start, stop);
}

void CCharStringTokenizer::Previous()
{
    if (m_Direction > 0) {
        m_Direction = -1;
        Previous();
    }
    if (m_Position < 0) {
        Finish();
        return;
    }
    if (m_Position == 0) {
        // The empty token before a leading delimiter.
        m_Position = -1;
        m_Token.SetString("");
        return;
    }
    const int stop = m_Position;
    // With no earlier delimiter, ReverseFindChar gives -1, which is the virtual start.
    const int start = m_Source->ReverseFindChar(m_Delimiter, stop - 1);
    m_Position = start;
    TakeTokenBetween(start, stop);
}

void CCharStringTokenizer::Finish()
{
    m_Direction = 0;
    m_Token.SetString("");
    m_End = true;
    // length + 1 sits past every real position, so a further Next finishes at once.
    m_Position = m_Source->GetLength() + 1;
}

void CCharStringTokenizer::TakeTokenBetween(int start, int stop)
{
    // Adjacent delimiters, as at 1 and 2 in "p,,q", give an empty token.
    if (stop - 1 >= start + 1)
        m_Source->GetSubString(start + 1, stop - 1, m_Token);
    else
        m_Token.SetString("");
}

}  // namespace Zephal::Core
