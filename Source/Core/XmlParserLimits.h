#pragma once

namespace Zephal::Serialization {

// TinyXML parses recursively (one level of recursion per element level) and checks duplicate
// attributes by a linear search. Stored documents are untrusted, so before TinyXML sees a text it is
// checked against these limits.
constexpr int kMaxXmlDepth = 1000;
constexpr int kMaxXmlAttributes = 4096;

// Walks text (NUL-terminated) the way TinyXML's parser in UTF-8 mode walks it, without building
// anything, and returns false when an element would lie deeper than kMaxXmlDepth or carry more than
// kMaxXmlAttributes attributes. Where TinyXML would stop with a syntax error the walk stops too (the
// limits hold for everything TinyXML would build). The text must hold no NUL before its end and be
// followed by at least four more NUL bytes, as the parser's own multi-byte steps may pass the first.
bool IsWithinXmlParserLimits(const char* text);

// What the walk of IsWithinXmlParserLimits finds: the deepest element level and the most attributes
// of one element that TinyXML could build from text, counted up to the given limits (a result above
// a limit means "more than the limit").
struct CXmlNesting
{
    int depth = 0;
    int attributes = 0;
};
CXmlNesting MeasureXmlNesting(const char* text, int depthLimit, int attributeLimit);

// True when TinyXML would read the text back as a tag or attribute name.
bool IsXmlName(const char* text);

}  // namespace Zephal::Serialization
