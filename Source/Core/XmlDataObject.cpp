#include "Core/XmlDataObject.h"

#include "Core/Base64.h"
#include "Core/CharString.h"
#include "Core/Serializable.h"
#include "Core/WholeFileSave.h"
#include "Core/XmlParserLimits.h"

#include <tinyxml.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <locale>
#include <mutex>
#include <new>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zephal::Serialization {

namespace {

// Texts keep their blanks: TinyXML's white-space condensing is off for the whole process.
void KeepWhiteSpace()
{
    static std::once_flag once;
    std::call_once(once, [] { TiXmlBase::SetCondenseWhiteSpace(false); });
}

bool IsWrittenAsReference(unsigned char c)
{
    return c < 32 || c == '&' || c == '<' || c == '>' || c == '"' || c == '\'';
}

void AppendReference(unsigned char c, std::string& out)
{
    switch (c) {
    case '&':
        out += "&amp;";
        return;
    case '<':
        out += "&lt;";
        return;
    case '>':
        out += "&gt;";
        return;
    case '"':
        out += "&quot;";
        return;
    case '\'':
        out += "&apos;";
        return;
    default:
        char reference[8];
        std::snprintf(reference, sizeof(reference), "&#x%02X;", c);
        out += reference;
    }
}

// Escapes text for an element's text or an attribute value. Every ampersand is escaped, also one that
// looks like the start of a character reference, so that every text reads back as it was written.
// The parser takes a UTF-8 lead byte together with the bytes its sequence claims, whatever they are:
// a lead byte whose sequence would run into the end of the text or into markup is written as a
// character reference instead (it then reads back as that character in UTF-8), so that the document
// stays readable.
void AppendEscaped(const char* text, std::string& out)
{
    while (*text != '\0') {
        const auto c = static_cast<unsigned char>(*text);
        if (IsWrittenAsReference(c)) {
            AppendReference(c, out);
            ++text;
            continue;
        }
        const int length = TiXmlBase::utf8ByteTable[c];
        bool sequenceIntact = true;
        for (int i = 1; i < length && sequenceIntact; ++i)
            sequenceIntact = text[i] != '\0' && !IsWrittenAsReference(static_cast<unsigned char>(text[i]));
        if (!sequenceIntact) {
            AppendReference(c, out);
            ++text;
            continue;
        }
        const int taken = length < 1 ? 1 : length;
        out.append(text, static_cast<size_t>(taken));
        text += taken;
    }
}

// Prints a document in one of its two text forms: the file form (each element on its own line,
// indented by four blanks per level, an element holding only text on one line) or the compact form
// (nothing added between the nodes).
class CXmlPrinter
{
public:
    CXmlPrinter(bool indented, std::string& out) : m_Indented(indented), m_Out(out) {}

    void PrintDocument(const TiXmlDocument& document)
    {
        for (const TiXmlNode* node = document.FirstChild(); node != nullptr; node = node->NextSibling()) {
            PrintNode(*node, 0);
            if (m_Indented)
                m_Out += '\n';
        }
    }

private:
    void Indent(int depth)
    {
        if (m_Indented)
            m_Out.append(static_cast<size_t>(depth) * 4, ' ');
    }

    void PrintNode(const TiXmlNode& node, int depth)
    {
        if (const TiXmlElement* element = node.ToElement())
            PrintElement(*element, depth);
        else if (const TiXmlText* text = node.ToText())
            PrintText(*text, depth);
        else if (const TiXmlDeclaration* declaration = node.ToDeclaration())
            PrintDeclaration(*declaration);
        else if (const TiXmlComment* comment = node.ToComment())
            PrintMarkup("<!--", comment->Value(), "-->", depth);
        else
            PrintMarkup("<", node.Value(), ">", depth);
    }

    void PrintElement(const TiXmlElement& element, int depth)
    {
        Indent(depth);
        m_Out += '<';
        m_Out += element.Value();
        for (const TiXmlAttribute* attribute = element.FirstAttribute(); attribute != nullptr;
             attribute = attribute->Next())
            PrintAttribute(attribute->Name(), attribute->Value());
        const TiXmlNode* first = element.FirstChild();
        if (first == nullptr) {
            m_Out += " />";
            return;
        }
        m_Out += '>';
        if (first == element.LastChild() && first->ToText() != nullptr && !first->ToText()->CDATA()) {
            PrintNode(*first, depth + 1);
        } else {
            for (const TiXmlNode* child = first; child != nullptr; child = child->NextSibling()) {
                if (m_Indented && child->ToText() == nullptr)
                    m_Out += '\n';
                PrintNode(*child, depth + 1);
            }
            if (m_Indented)
                m_Out += '\n';
            Indent(depth);
        }
        m_Out += "</";
        m_Out += element.Value();
        m_Out += '>';
    }

    void PrintAttribute(const char* name, const char* value)
    {
        const char quote = std::strchr(value, '"') != nullptr ? '\'' : '"';
        m_Out += ' ';
        m_Out += name;
        m_Out += '=';
        m_Out += quote;
        AppendEscaped(value, m_Out);
        m_Out += quote;
    }

    void PrintText(const TiXmlText& text, int depth)
    {
        if (!text.CDATA()) {
            AppendEscaped(text.Value(), m_Out);
            return;
        }
        if (m_Indented)
            m_Out += '\n';
        Indent(depth);
        m_Out += "<![CDATA[";
        m_Out += text.Value();
        m_Out += "]]>";
        if (m_Indented)
            m_Out += '\n';
    }

    void PrintDeclaration(const TiXmlDeclaration& declaration)
    {
        m_Out += "<?xml ";
        PrintDeclarationPart("version", declaration.Version());
        PrintDeclarationPart("encoding", declaration.Encoding());
        PrintDeclarationPart("standalone", declaration.Standalone());
        m_Out += "?>";
    }

    void PrintDeclarationPart(const char* name, const char* value)
    {
        if (value == nullptr || *value == '\0')
            return;
        m_Out += name;
        m_Out += "=\"";
        AppendEscaped(value, m_Out);
        m_Out += "\" ";
    }

    void PrintMarkup(const char* start, const char* value, const char* end, int depth)
    {
        Indent(depth);
        m_Out += start;
        m_Out += value;
        m_Out += end;
    }

    bool m_Indented;
    std::string& m_Out;
};

// Stream extraction in the C locale: leading blanks skipped, the longest valid prefix used. The
// destination changes only when a value was extracted.
template <class T>
void ParseNumber(const char* text, T& value)
{
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    T parsed{};
    in >> parsed;
    if (!in.fail())
        value = parsed;
}

// Replaces CR LF and lone CR by LF, as files are read.
void NormaliseNewlines(std::string& text)
{
    size_t to = 0;
    for (size_t from = 0; from < text.size(); ++from) {
        if (text[from] == '\r') {
            text[to++] = '\n';
            if (from + 1 < text.size() && text[from + 1] == '\n')
                ++from;
        } else {
            text[to++] = text[from];
        }
    }
    text.resize(to);
}

// Reads a regular file of at most maxSize bytes. Opened without blocking, so that a pipe cannot hang
// the caller; a file that grows while it is read fails too.
bool ReadRegularFile(const char* path, long maxSize, std::string& text)
{
    const int file = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0)
        return false;
    struct stat info = {};
    bool ok = fstat(file, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= maxSize;
    if (ok) {
        // One byte more than the file holds tells whether it grew.
        text.resize(static_cast<size_t>(info.st_size) + 1);
        size_t length = 0;
        for (ssize_t count = 1; count > 0 && length < text.size(); length += static_cast<size_t>(count)) {
            count = read(file, text.data() + length, text.size() - length);
            if (count < 0) {
                ok = false;
                break;
            }
        }
        text.resize(length);
        ok = ok && length <= static_cast<size_t>(info.st_size);
    }
    close(file);
    return ok;
}

char* CopyText(const char* text)
{
    const size_t length = text != nullptr ? std::strlen(text) : 0;
    char* copy = new char[length + 1];
    if (length > 0)
        std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

const char* const kTypedTags[] = {"BOOL", "INTEGER", "FLOAT", "DOUBLE", "STRING", "DATA", "OBJECT"};
enum ETypedTag
{
    kBoolTag,
    kIntegerTag,
    kFloatTag,
    kDoubleTag,
    kStringTag,
    kDataTag,
    kObjectTag
};

}  // namespace

CXmlBaseDataObject::CXmlBaseDataObject(TiXmlElement* element, int layoutMode)
    : m_Element(element),
      m_LayoutMode(layoutMode == kLayoutTypedElements || layoutMode == kLayoutAttributes ? layoutMode : kLayoutElements)
{
}

CXmlBaseDataObject::~CXmlBaseDataObject() = default;

void CXmlBaseDataObject::SetElement(TiXmlElement* element)
{
    m_Element = element;
    ForgetIndex();
}

void CXmlBaseDataObject::ForgetIndex() const
{
    m_Index.clear();
    m_IndexBuilt = false;
    m_IndexHasDuplicates = false;
}

namespace {

// The name under which a child element holds its value: its tag, or in the typed layout its "name".
const char* KeyOf(const TiXmlElement& child, int layoutMode)
{
    return layoutMode == CXmlBaseDataObject::kLayoutTypedElements ? child.Attribute("name") : child.Value();
}

}  // namespace

TiXmlElement* CXmlBaseDataObject::FindChild(const char* name) const
{
    if (m_Element == nullptr || name == nullptr)
        return nullptr;
    if (!m_IndexBuilt) {
        for (TiXmlElement* child = m_Element->FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement()) {
            const char* key = KeyOf(*child, m_LayoutMode);
            // The first child of a name is the one that holds its value.
            if (key != nullptr && !m_Index.emplace(key, child).second)
                m_IndexHasDuplicates = true;
        }
        m_IndexBuilt = true;
    }
    const auto found = m_Index.find(name);
    return found != m_Index.end() ? found->second : nullptr;
}

const char* CXmlBaseDataObject::FindAttribute(const char* name) const
{
    if (m_Element == nullptr || name == nullptr || m_LayoutMode != kLayoutAttributes)
        return nullptr;
    return m_Element->Attribute(name);
}

bool CXmlBaseDataObject::FindValueText(const char* name, const char*& text) const
{
    if (m_LayoutMode == kLayoutAttributes) {
        text = FindAttribute(name);
        return text != nullptr;
    }
    const TiXmlElement* child = FindChild(name);
    if (child == nullptr)
        return false;
    text = child->GetText();
    return true;
}

bool CXmlBaseDataObject::HasValue(const char* name) const
{
    return FindAttribute(name) != nullptr || FindChild(name) != nullptr;
}

template <class T>
bool CXmlBaseDataObject::ReadNumber(const char* name, T& value) const
{
    const char* text = nullptr;
    if (!FindValueText(name, text) || text == nullptr || *text == '\0')
        return false;
    ParseNumber(text, value);
    return true;
}

bool CXmlBaseDataObject::ReadBool(const char* name, bool& value) const
{
    return ReadNumber(name, value);
}

bool CXmlBaseDataObject::ReadInt(const char* name, int& value) const
{
    return ReadNumber(name, value);
}

bool CXmlBaseDataObject::ReadFloat(const char* name, float& value) const
{
    return ReadNumber(name, value);
}

bool CXmlBaseDataObject::ReadDouble(const char* name, double& value) const
{
    return ReadNumber(name, value);
}

bool CXmlBaseDataObject::ReadString(const char* name, char*& text) const
{
    const char* stored = nullptr;
    if (!FindValueText(name, stored))
        return false;
    text = CopyText(stored);
    return true;
}

bool CXmlBaseDataObject::ReadData(const char* name, void*& data, int& size) const
{
    const char* stored = nullptr;
    if (!FindValueText(name, stored))
        return false;
    if (stored == nullptr || *stored == '\0') {
        data = nullptr;
        size = 0;
        return true;
    }
    int decodedSize = 0;
    unsigned char* decoded = CoreUtilities::Base64Decode(stored, decodedSize);
    if (decoded == nullptr)
        return false;
    data = decoded;
    size = decodedSize;
    return true;
}

bool CXmlBaseDataObject::ReadObject(const char* name, IDeSerialize& object) const
{
    TiXmlElement* child = FindChild(name);
    if (child == nullptr)
        return false;
    const CXmlBaseDataObject level(child, m_LayoutMode);
    return object.DeSerialize(level);
}

bool CXmlBaseDataObject::IsWritableName(const char* name) const
{
    if (m_Element == nullptr || name == nullptr)
        return false;
    return m_LayoutMode == kLayoutTypedElements || IsXmlName(name);
}

TiXmlElement* CXmlBaseDataObject::AppendChild(const char* name, const char* tag)
{
    const bool typed = m_LayoutMode == kLayoutTypedElements;
    auto* child = new TiXmlElement(typed ? tag : name);
    if (typed)
        child->SetAttribute("name", name);
    m_Element->LinkEndChild(child);
    if (m_IndexBuilt)
        m_Index.emplace(KeyOf(*child, m_LayoutMode), child);
    return child;
}

bool CXmlBaseDataObject::WriteValueText(const char* name, const char* tag, const char* text)
{
    if (!IsWritableName(name) || text == nullptr)
        return false;
    Remove(name);
    if (m_LayoutMode == kLayoutAttributes)
        m_Element->SetAttribute(name, text);
    else
        AppendChild(name, tag)->LinkEndChild(new TiXmlText(text));
    return true;
}

bool CXmlBaseDataObject::WriteBool(const char* name, const bool& value)
{
    return WriteValueText(name, kTypedTags[kBoolTag], value ? "1" : "0");
}

bool CXmlBaseDataObject::WriteInt(const char* name, const int& value)
{
    char text[16];
    const auto [end, error] = std::to_chars(text, text + sizeof(text) - 1, value);
    if (error != std::errc())
        return false;
    *end = '\0';
    return WriteValueText(name, kTypedTags[kIntegerTag], text);
}

bool CXmlBaseDataObject::WriteFloat(const char* name, const float& value)
{
    // The float widened to double, as the C conversion %.11g writes it.
    char text[32];
    const auto [end, error] =
        std::to_chars(text, text + sizeof(text) - 1, static_cast<double>(value), std::chars_format::general, 11);
    if (error != std::errc())
        return false;
    *end = '\0';
    return WriteValueText(name, kTypedTags[kFloatTag], text);
}

bool CXmlBaseDataObject::WriteDouble(const char* name, const double& value)
{
    // As the C conversion %.20g writes it.
    char text[40];
    const auto [end, error] = std::to_chars(text, text + sizeof(text) - 1, value, std::chars_format::general, 20);
    if (error != std::errc())
        return false;
    *end = '\0';
    return WriteValueText(name, kTypedTags[kDoubleTag], text);
}

bool CXmlBaseDataObject::WriteString(const char* name, const char* text)
{
    return WriteValueText(name, kTypedTags[kStringTag], text);
}

bool CXmlBaseDataObject::WriteData(const char* name, const void* data, int size)
{
    if (!IsWritableName(name))
        return false;
    const std::unique_ptr<char[]> text(CoreUtilities::Base64Encode(data, size));
    return text != nullptr && WriteValueText(name, kTypedTags[kDataTag], text.get());
}

bool CXmlBaseDataObject::WriteObject(const char* name, const ISerialize& object)
{
    if (!IsWritableName(name))
        return false;
    Remove(name);
    CXmlBaseDataObject level(AppendChild(name, kTypedTags[kObjectTag]), m_LayoutMode);
    return object.Serialize(level);
}

bool CXmlBaseDataObject::Remove(const char* name)
{
    if (m_Element == nullptr || name == nullptr)
        return false;
    if (m_LayoutMode == kLayoutAttributes)
        m_Element->RemoveAttribute(name);
    TiXmlElement* child = FindChild(name);
    if (child == nullptr)
        return true;
    // The index's keys live in the elements: drop the key before its element goes.
    m_Index.erase(name);
    if (m_IndexHasDuplicates)
        ForgetIndex();
    m_Element->RemoveChild(child);
    return true;
}

void CXmlBaseDataObject::Clear()
{
    if (m_Element == nullptr)
        return;
    ForgetIndex();
    m_Element->Clear();
    if (m_LayoutMode == kLayoutAttributes) {
        while (const TiXmlAttribute* attribute = m_Element->FirstAttribute())
            m_Element->RemoveAttribute(attribute->Name());
    }
}

CXmlDocHolder::CXmlDocHolder(const char* rootName) : m_Document(std::make_unique<TiXmlDocument>())
{
    KeepWhiteSpace();
    m_Document->LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", ""));
    m_Document->LinkEndChild(new TiXmlElement(rootName != nullptr ? rootName : ""));
}

CXmlDocHolder::~CXmlDocHolder() = default;

CXmlDataObject::CXmlDataObject(const char* rootName, int layoutMode)
    : CXmlDocHolder(rootName), CXmlBaseDataObject(m_Document->RootElement(), layoutMode)
{
}

CXmlDataObject::~CXmlDataObject()
{
    // The elements go with the document: forget them first.
    SetElement(nullptr);
}

bool CXmlDataObject::Parse(std::string& text)
{
    // The parser reads a C string, but its multi-byte steps can jump over a NUL: cut the text at its
    // first NUL, so that the parser and the limit check see the same text, and give the parser's
    // steps more NULs to land on.
    text.resize(std::strlen(text.c_str()));
    text.append(8, '\0');
    if (!IsWithinXmlParserLimits(text.c_str()))
        return false;
    m_Document->Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (m_Document->Error()) {
        m_Document->Clear();
        return false;
    }
    TiXmlElement* root = m_Document->RootElement();
    SetElement(root);
    return root != nullptr;
}

bool CXmlDataObject::LoadFile(const char* path)
{
    m_Document->Clear();
    SetElement(nullptr);
    m_LoadedSize = 0;
    try {
        std::string text;
        if (path == nullptr || !ReadRegularFile(path, kMaxFileSize, text))
            return false;
        const long size = static_cast<long>(text.size());
        NormaliseNewlines(text);
        if (!Parse(text))
            return false;
        m_LoadedSize = size;
        return true;
    } catch (const std::bad_alloc&) {
        m_Document->Clear();
        SetElement(nullptr);
        return false;
    }
}

bool CXmlDataObject::LoadFromMemory(const char* text, int length)
{
    m_Document->Clear();
    SetElement(nullptr);
    m_LoadedSize = 0;
    if (text == nullptr || length < 0)
        return false;
    // Copied: the text need not end in a NUL.
    std::string copy(text, static_cast<size_t>(length));
    if (!Parse(copy))
        return false;
    m_LoadedSize = length;
    return true;
}

bool CXmlDataObject::SaveFile(const char* path) const
{
    return SaveFile(path, nullptr);
}

bool CXmlDataObject::SaveFile(const char* path, Core::CCharString* reason) const
{
    std::string cause;
    bool saved = false;
    try {
        std::string out;
        CXmlPrinter(true, out).PrintDocument(*m_Document);
        saved = CoreUtilities::SaveFileWhole(path, out.data(), out.size(), &cause);
    } catch (const std::bad_alloc&) {
        cause = "out of memory";
    }
    if (!saved && reason != nullptr)
        reason->SetString(cause.c_str());
    return saved;
}

bool CXmlDataObject::SaveToMemory(char*& text) const
{
    std::string out;
    CXmlPrinter(false, out).PrintDocument(*m_Document);
    char* copy = new (std::nothrow) char[out.size() + 1];
    if (copy == nullptr)
        return false;
    std::memcpy(copy, out.data(), out.size());
    copy[out.size()] = '\0';
    text = copy;
    return true;
}

}  // namespace Zephal::Serialization
