#pragma once

#include "Core/DataStream.h"
#include "Core/MemDataObject.h"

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

}  // namespace MathTests
