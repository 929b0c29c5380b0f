#pragma once

#include "Core/DataStream.h"
#include "Core/MemDataObject.h"
#include "Core/XmlDataObject.h"

#include <cstring>

#include <functional>
#include <memory>
#include <vector>

namespace MathTests {

// A place where states are written and read back: a data object, and how to turn what was
// written into an independent object to read from (through the stored form of the back end).
struct Storage
{
    const char* name;
    std::function<std::unique_ptr<Zephal::Serialization::IReadWriteDataStream>()> make;
    std::function<std::unique_ptr<Zephal::Serialization::IReadWriteDataStream>(
        Zephal::Serialization::IReadWriteDataStream& written)>
        reopen;
};

// The memory object itself, and a copy made through its own stored form written into another
// memory object.
inline std::vector<Storage> MemoryStorages()
{
    using Zephal::Serialization::CMemDataObject;
    using Zephal::Serialization::IReadWriteDataStream;
    auto make = []() -> std::unique_ptr<IReadWriteDataStream> { return std::make_unique<CMemDataObject>(); };
    Storage same{"memory", make, [](IReadWriteDataStream& written) -> std::unique_ptr<IReadWriteDataStream> {
                     auto copy = std::make_unique<CMemDataObject>();
                     CMemDataObject carrier;
                     carrier.WriteObject("state", dynamic_cast<CMemDataObject&>(written));
                     if (!carrier.ReadObject("state", *copy))
                         return nullptr;
                     return copy;
                 }};
    return {same};
}

// An XML data object, and a new one loaded from the compact text that the first one saved.
inline Storage XmlStorage()
{
    using Zephal::Serialization::CXmlDataObject;
    using Zephal::Serialization::IReadWriteDataStream;
    return {"xml", []() -> std::unique_ptr<IReadWriteDataStream> { return std::make_unique<CXmlDataObject>("State"); },
            [](IReadWriteDataStream& written) -> std::unique_ptr<IReadWriteDataStream> {
                char* text = nullptr;
                if (!dynamic_cast<CXmlDataObject&>(written).SaveToMemory(text))
                    return nullptr;
                const std::unique_ptr<char[]> owned(text);
                auto loaded = std::make_unique<CXmlDataObject>("Other");
                if (!loaded->LoadFromMemory(text, static_cast<int>(std::strlen(text))))
                    return nullptr;
                return loaded;
            }};
}

inline std::vector<Storage> AllStorages()
{
    std::vector<Storage> storages = MemoryStorages();
    storages.push_back(XmlStorage());
    return storages;
}

}  // namespace MathTests
