#pragma once

#include "Core/DynamicObject.h"
#include "Core/Ownership.h"
#include "SkinParser/ObjectLookup.h"

#include <string>
#include <vector>

namespace ZephalTest {

// A dynamic object that writes "deleted <name>" into a journal when it dies.
class CTrackedObject : public Zephal::Runtime::CDynamicObject
{
public:
    CTrackedObject(std::vector<std::string>& journal, std::string name) : m_Journal(journal), m_Name(std::move(name)) {}
    ~CTrackedObject() override { m_Journal.push_back("deleted " + m_Name); }

private:
    std::vector<std::string>& m_Journal;
    std::string m_Name;
};

// Offers object (not owned) as each listed interface kind of a skin object.
template <class... TInterfaces, class T>
void OfferAs(Zephal::Runtime::CDynamicObject& skinObject, T& object)
{
    (skinObject.AddMember(new Zephal::Core::TOwnership<TInterfaces>(&object, 0),
                          Zephal::SkinEngine::TObjectKind<TInterfaces>::kInterfaceId),
     ...);
}

}  // namespace ZephalTest
