#pragma once

#include "Core/CharString.h"

namespace Zephal::Core {

// Walks the delimiter-separated tokens of a string in either direction. n delimiters give n + 1
// tokens, empty ones included: 'p,,q,' with ',' yields 'p', '', 'q', '' forwards and '', 'q', '', 'p'
// backwards. Reversing the walk re-reads the current token from the other side first, so Previous
// after 'q' in 'p,q,r' yields 'p'. The source is not owned and must outlive the tokenizer.
class CCharStringTokenizer
{
public:
    CCharStringTokenizer(const CCharString& source, char delimiter);

    void First();
    void Last();
    void Next();
    void Previous();
    const CCharString& GetToken() const { return m_Token; }
    // True once the walk has run past the last token in its direction.
    bool IsEnd() const { return m_End; }

private:
    void Finish();
    // token := source[start + 1 .. stop - 1], or "" when that range is empty.
    void TakeTokenBetween(int start, int stop);

    CCharString m_Token;
    const CCharString* m_Source;
    char m_Delimiter;
    int m_Position = 0;   // the delimiter bounding the token on the side the walk comes from
    int m_Direction = 0;  // 1 forwards, -1 backwards, 0 idle or finished
    bool m_End = false;
};

}  // namespace Zephal::Core
