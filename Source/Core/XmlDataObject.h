#pragma once

#include "Core/DataStream.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

class TiXmlDocument;
class TiXmlElement;

namespace Zephal::Core {
class CCharString;
}

namespace Zephal::Serialization {

// The text stream: a data object over one element of an XML document (which it does not own). Every
// value is stored as text and parsed by the read operation, so kinds convert (an int reads as a
// float); numbers are written and read in the C locale whatever the process locale. Without an
// element (after a failed load) every operation fails.
class CXmlBaseDataObject : public virtual IReadWriteDataStream
{
public:
    // How one level maps to XML.
    enum ELayoutMode
    {
        kLayoutElements = 0,       // a child element per name: <name>text</name>
        kLayoutTypedElements = 1,  // <INTEGER name="name">text</INTEGER>, <OBJECT name="name">...
        kLayoutAttributes = 2,     // values as attributes of the level's element, objects as elements
    };

    CXmlBaseDataObject(TiXmlElement* element, int layoutMode);
    CXmlBaseDataObject(const CXmlBaseDataObject&) = delete;
    CXmlBaseDataObject& operator=(const CXmlBaseDataObject&) = delete;
    ~CXmlBaseDataObject() override;

    // Numbers whose text does not parse leave the destination as it was and still succeed; a value
    // without text (or with an empty one) fails.
    bool ReadBool(const char* name, bool& value) const override;
    bool ReadInt(const char* name, int& value) const override;
    bool ReadFloat(const char* name, float& value) const override;
    bool ReadDouble(const char* name, double& value) const override;
    // A stored value without text reads as "".
    bool ReadString(const char* name, char*& text) const override;
    // Decodes the value's Base64 text. No text gives a null block of size 0; text that is not Base64
    // fails.
    bool ReadData(const char* name, void*& data, int& size) const override;
    bool ReadObject(const char* name, IDeSerialize& object) const override;

    bool HasValue(const char* name) const;

    // Each write first removes what the level holds under the name and then appends the value last.
    // Names that cannot be read back (not XML names, where the layout makes them tags or attributes)
    // are refused.
    bool WriteBool(const char* name, const bool& value) override;
    bool WriteInt(const char* name, const int& value) override;
    bool WriteFloat(const char* name, const float& value) override;
    bool WriteDouble(const char* name, const double& value) override;
    // A null text is refused.
    bool WriteString(const char* name, const char* text) override;
    bool WriteData(const char* name, const void* data, int size) override;
    bool WriteObject(const char* name, const ISerialize& object) override;

    bool Remove(const char* name);
    void Clear();

    int GetLayoutMode() const { return m_LayoutMode; }

protected:
    void SetElement(TiXmlElement* element);

private:
    TiXmlElement* FindChild(const char* name) const;
    const char* FindAttribute(const char* name) const;
    // The text of a scalar value; false when the name holds nothing.
    bool FindValueText(const char* name, const char*& text) const;
    template <class T>
    bool ReadNumber(const char* name, T& value) const;
    bool WriteValueText(const char* name, const char* tag, const char* text);
    TiXmlElement* AppendChild(const char* name, const char* tag);
    bool IsWritableName(const char* name) const;
    void ForgetIndex() const;

    TiXmlElement* m_Element;
    int m_LayoutMode;
    // Lookups by name, built on first use, so that reading n values of one level costs O(n).
    mutable std::unordered_map<std::string_view, TiXmlElement*> m_Index;
    mutable bool m_IndexBuilt = false;
    mutable bool m_IndexHasDuplicates = false;
};

// Owns the document of an XML data object; a base of CXmlDataObject so that the document exists before
// the data object is built over it.
class CXmlDocHolder
{
protected:
    explicit CXmlDocHolder(const char* rootName);
    ~CXmlDocHolder();

    std::unique_ptr<TiXmlDocument> m_Document;
};

// A data object over a document of its own: the declaration <?xml version="1.0" encoding="utf-8" ?>
// and a root element. Saved as a file (one element per line, four blanks per level) or as the compact
// memory form; loaded from either, whatever the root's name.
class CXmlDataObject : private CXmlDocHolder, public CXmlBaseDataObject
{
public:
    explicit CXmlDataObject(const char* rootName, int layoutMode = kLayoutElements);
    ~CXmlDataObject() override;

    // Settings and preset files are small: a larger file is not one of them.
    static constexpr long kMaxFileSize = 2L * 1024 * 1024;

    // Replace the document by the one read; false (and no element) when it cannot be read, is not a
    // regular file (a pipe, a device, a folder), is larger than kMaxFileSize, does not parse or
    // nests beyond the parser's limits. Never blocks on the file and never throws.
    bool LoadFile(const char* path);
    // The text need not end in a NUL.
    bool LoadFromMemory(const char* text, int length);

    // Saves the file form as the file's whole new content (see CoreUtilities::SaveFileWhole): a
    // reader sees the old file or the new one, a failed save leaves the old one whole, and only a
    // regular file (or nothing) is replaced. False on failure, with the cause in reason when given.
    bool SaveFile(const char* path) const;
    bool SaveFile(const char* path, Core::CCharString* reason) const;
    // The compact form and a NUL, as a new array that the caller frees with array delete.
    bool SaveToMemory(char*& text) const;

    // The length in bytes of the text the document was last loaded from; 0 after a failed load or
    // before any. Stored counts are checked against it: a list cannot hold more entries than fit.
    long GetLoadedSize() const { return m_LoadedSize; }

private:
    bool Parse(std::string& text);

    long m_LoadedSize = 0;
};

}  // namespace Zephal::Serialization
